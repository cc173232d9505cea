#!/usr/bin/env bash
# Makes the Debian package crossdesk_VERSION_ARCH.deb: a build for /usr in
# build-package/ (BUILD_DIR overrides), without tests or benchmarks, packed by
# CPack, which strips the programs and computes their dependencies with
# dpkg-shlibdeps. Optimised with debug information before stripping, as Debian
# builds its packages; the same flags as scripts/build.sh, so the compiler
# cache serves most of it. Prints the package's path.
# Install it with: sudo apt install ./build-package/package/crossdesk_*.deb
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build-package}"
werror="${CROSSDESK_WERROR:-OFF}"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCROSSDESK_WERROR="$werror"
cmake --build "$build" -j "$(nproc)"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >/dev/null
ls "$build"/package/crossdesk_*.deb
