#!/usr/bin/env bash
# Installs what is missing, builds, and starts crossdesk (arguments are passed on).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
exec "${BUILD_DIR:-$here/build}/src/crossdesk" "$@"
