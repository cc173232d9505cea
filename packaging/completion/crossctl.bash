# bash completion for crossctl: commands, options, choices and the known
# display serials of the data folder. crossctl itself answers
# (crossctl --complete INDEX WORD...), so the completion follows the program.
_crossctl() {
    local program=${COMP_WORDS[0]}
    [[ $program == "~/"* ]] && program=$HOME/${program#"~/"}
    local current=${COMP_WORDS[COMP_CWORD]}
    local -a reply
    mapfile -t reply < <("$program" --complete "$((COMP_CWORD - 1))" "${COMP_WORDS[@]:1}" 2>/dev/null)
    COMPREPLY=()
    case ${reply[0]-} in
    files)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$current")
        ;;
    folders)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "$current")
        ;;
    words)
        local word
        for word in "${reply[@]:1}"; do
            [[ $word == "$current"* ]] && COMPREPLY+=("$word")
        done
        ;;
    esac
}
complete -F _crossctl crossctl
