#!/usr/bin/env bash
# Measures the CPU the desktop program uses while play-all runs the
# demonstration program for 30 seconds (argument: other seconds), on the
# offscreen platform and, when xvfb-run is there, on a virtual X display.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
seconds="${1:-30}"
cmake --build "$build" --target preview_cpu -j 2 >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/preview_cpu" "$seconds"
if command -v xvfb-run >/dev/null; then
    env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$build/bench/preview_cpu" "$seconds"
fi
