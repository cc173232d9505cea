#!/usr/bin/env bash
# Fuzzes one reader of outside files for a while with libFuzzer:
#   scripts/fuzz.sh READER SECONDS
# READER: settings, translation, program, bitmap, package or history.
# Builds the harness with clang, AddressSanitizer and UBSan into build-fuzz/
# (BUILD_DIR overrides), seeds it with tests/corpus/READER and keeps what it
# finds in build-fuzz/fuzz-corpus/READER. A crash leaves its input as
# crash-* in the current folder. Not part of CI.
set -euo pipefail
readers="settings translation program bitmap package history"
reader="${1:-}"
seconds="${2:-}"
if [[ -z "$reader" || -z "$seconds" || " $readers " != *" $reader "* ]]; then
    echo "usage: scripts/fuzz.sh READER SECONDS   (READER: ${readers// /, })" >&2
    exit 2
fi
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    echo "scripts/fuzz.sh needs clang and libFuzzer: apt-get install clang libclang-rt-14-dev" >&2
    exit 1
fi
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build-fuzz}"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCROSSDESK_FUZZ=ON -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target "fuzz_$reader" -j "$(nproc)"
corpus="$build/fuzz-corpus/$reader"
mkdir -p "$corpus"
seeds=()
[[ -d "$here/tests/corpus/$reader" ]] && seeds+=("$here/tests/corpus/$reader")
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$build/fuzz/fuzz_$reader" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    "$corpus" "${seeds[@]}"
