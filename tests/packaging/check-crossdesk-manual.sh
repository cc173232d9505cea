#!/usr/bin/env bash
# crossdesk's manual page is written by hand: it must name every option that
# `crossdesk --help` lists, and no option the program does not have.
# Arguments: crossdesk, the page.
set -euo pipefail
crossdesk=$1
page=$2

failures=0
# Qt's own --help-all is left to --help.
help_options=$("$crossdesk" --help | grep -o -- '--[a-z][a-z-]*' | grep -vx -- '--help-all' | sort -u)
page_options=$(sed 's/\\-/-/g' "$page" | grep -o -- '--[a-z][a-z-]*' | sort -u)
while IFS= read -r option; do
    grep -qxF -- "$option" <<<"$page_options" || {
        echo "FAIL the page lacks $option"
        failures=$((failures + 1))
    }
done <<<"$help_options"
while IFS= read -r option; do
    grep -qxF -- "$option" <<<"$help_options" || {
        echo "FAIL the page names $option, which crossdesk --help does not list"
        failures=$((failures + 1))
    }
done <<<"$page_options"

((failures == 0)) && echo "crossdesk(1): ok ($(wc -l <<<"$help_options") options)"
exit $((failures > 0))
