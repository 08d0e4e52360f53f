# bash completion for nibblor-editor: its options, their arguments, level files and folders.
_nibblor_editor() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local IFS=$'\n'
    case $prev in
        --cell-size) COMPREPLY=($(compgen -W $'1\n2\n3\n4\n6\n8\n12\n16\n20\n24\n32\n40\n48' -- "$cur")); return ;;
        --thumbnail) COMPREPLY=($(compgen -W $'128\n256\n512\n1024' -- "$cur")); return ;;
        --picture) COMPREPLY=($(compgen -f -X '!*.png' -- "$cur") $(compgen -d -- "$cur")); return ;;
        -o | --output | --name) COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --generate) COMPREPLY=($(compgen -W $'maze\ncaves\nrooms' -- "$cur")); return ;;
        --size | --seed | --coins | --enemies | --braid | --timeout | --filter) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W $'--help\n--help-all\n--version\n--check\n--strict\n--json\n--recursive\n--render\n--thumbnail\n--cell-size\n--pictures\n--diff\n--picture\n--textconv\n--merge\n--output\n--name\n--generate\n--size\n--seed\n--coins\n--enemies\n--braid\n--filter\n--timeout\n--new-instance\n--new-window\n--open-folder' -- "$cur"))
        return
    fi
    COMPREPLY=($(compgen -f -X '!*.xml' -- "$cur") $(compgen -d -- "$cur"))
}
complete -o filenames -F _nibblor_editor nibblor-editor
