#!/usr/bin/env bash
# The completion scripts as a shell runs them: bash's function called with
# COMP_WORDS as bash sets them, and zsh's (when zsh is there) with stand-ins
# for its completion builtins. Arguments: crossctl, the scripts' folder.
set -euo pipefail
crossctl=$1
scripts=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/Regedit"
for serial in LD010-0006 GB310-0001; do
    printf '[system]\nusing=1\n' >"$data/Regedit/$serial.ini"
done

failures=0
expect() { # what, got, wanted
    if [[ $2 != "$3" ]]; then
        printf 'FAIL %s\n  got:    %s\n  wanted: %s\n' "$1" "${2//$'\n'/ }" "${3//$'\n'/ }"
        failures=$((failures + 1))
    fi
}

# shellcheck source=/dev/null
source "$scripts/crossctl.bash"
expect "registered" "$(complete -p crossctl)" "complete -F _crossctl crossctl"

# Completes the last word of a command line, as bash would.
bash_complete() {
    COMP_WORDS=("$crossctl" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _crossctl
    printf '%s\n' "${COMPREPLY[@]}"
}
expect "a command" "$(bash_complete disp)" "displays"
expect "sub-commands" "$(bash_complete displays '')" $'add\nlist\nremove'
expect "an option" "$(bash_complete clock --ser)" "--serial"
expect "serials of --data-dir" "$(bash_complete --data-dir "$data" clock --serial '')" \
    $'GB310-0001\nLD010-0006'
expect "serials by prefix" "$(bash_complete --data-dir "$data" clock --serial LD)" "LD010-0006"
expect "choices" "$(bash_complete program build a.json b.db --family H)" "HD"
mkdir -p "$data/programs" && touch "$data/programs/shop.db"
expect "files" "$(bash_complete program show "$data/programs/sh")" "$data/programs/shop.db"

if command -v zsh >/dev/null; then
    got=$(zsh -f -c '
        compadd() { shift 2; print -l -- "$@"; }  # drops "-Q --"
        _files() { print -- "(files)"; }
        words=("$1" --data-dir "$2" clock --serial "")
        CURRENT=6
        source "$3/_crossctl"
        words=("$1" program show x)
        CURRENT=4
        _crossctl' zsh "$crossctl" "$data" "$scripts")
    expect "zsh" "$got" $'GB310-0001\nLD010-0006\n(files)'
else
    echo "zsh is not installed: its script is not tried"
fi

((failures == 0)) && echo "completion: ok"
exit $((failures > 0))
