#!/usr/bin/env bash
# Writes the screenshots of the README (docs/screenshots/) under a virtual X
# display: the main window in French and English. Any window and language:
#   build/src/crossdesk --screenshot WINDOW FILE.png --language NAME
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
out="$here/docs/screenshots"
mkdir -p "$out"
cmake --build "$build" --target crossdesk -j 2 >/dev/null
for language in FRANCAIS ENGLISH; do
    env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$build/src/crossdesk" --screenshot tpform "$out/tpform-$language.png" --language "$language"
done
ls "$out"
