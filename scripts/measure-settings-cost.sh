#!/usr/bin/env bash
# Measures what a large settings file costs a command: `crossctl send
# --dry-run` of a one-text program with a "tiaoping.ini" that holds a line
# of 20 MB (argument: other megabytes), and how often the command reads the
# file. Prints wall and user seconds and the number of reads.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
megabytes="${1:-20}"
cmake --build "$build" --target crossctl -j 2 >/dev/null
crossctl="$build/src/crossctl"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
echo '{"items": [{"type": "text", "text": "Pharmacie de garde"}]}' >"$work/program.json"
"$crossctl" --data-dir "$work/data" program build "$work/program.json" "$work/program.db" \
    --family HD >/dev/null
# The long line sits in the first section every command reads.
python3 - "$work/data/tiaoping.ini" "$megabytes" <<'PY'
import sys
path, megabytes = sys.argv[1], int(sys.argv[2])
text = open(path, encoding="utf-8").read()
text = text.replace("[system]\n", "[system]\nNote=" + "A" * (megabytes * 1000 * 1000) + "\n", 1)
open(path, "w", encoding="utf-8").write(text)
PY
send=(--data-dir "$work/data" send "$work/program.db" --serial LD010-0006 --dry-run
      --at 2021-01-03T09:05:07)
/usr/bin/time -f "send --dry-run with a ${megabytes} MB line: %e s wall, %U s user" \
    "$crossctl" "${send[@]}" >/dev/null
reads=$(QT_LOGGING_RULES="crossdesk.settings.files.debug=true" "$crossctl" "${send[@]}" 2>&1 \
    >/dev/null | grep -c "read .*tiaoping.ini" || true)
echo "tiaoping.ini read ${reads} time(s)"
