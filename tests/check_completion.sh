#!/bin/sh
# The completions for bash, zsh and fish, each asked as its shell asks it:
# the options, their arguments, and level files and folders only.
# Usage: check_completion.sh SOURCE_DIR
set -eu
src=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/levels"
touch "$work/a.xml" "$work/b.txt"
cd "$work"

bash_words() { # the words after "nibblor-editor", the last one being completed
    bash -c '. "$0"; COMP_WORDS=(nibblor-editor "$@"); COMP_CWORD=$#; _nibblor_editor; printf "%s\n" "${COMPREPLY[@]}" | sed "s,/$,," | sort -u' \
        "$src/res/completion/nibblor-editor.bash" "$@"
}
zsh_words() { zsh -f "$here/zsh_complete.zsh" "$src/res/completion" "$work" "nibblor-editor $*" | sed 's,/$,,' | sort -u; }
fish_words() {
    fish -c 'source $argv[1]; complete -C "nibblor-editor $argv[2]"' "$src/res/completion/nibblor-editor.fish" "$*" |
        cut -f1 | sed 's,/$,,' | sort -u
}
expect() { # shell, what is typed, the words expected
    shell=$1 typed=$2 wanted=$3
    case $typed in *' ') last='' ;; *) last=${typed##* } ;; esac
    if [ "$shell" = bash ]; then
        # shellcheck disable=SC2086
        set -- $typed
        [ -n "$last" ] || set -- "$@" ""
        got=$(bash_words "$@" | tr '\n' ' ')
    else
        got=$(${shell}_words "$typed" | tr '\n' ' ')
    fi
    [ "$got" = "$wanted" ] || { echo "FAIL: $shell, 'nibblor-editor $typed': got '$got', expected '$wanted'"; exit 1; }
}
for shell in bash zsh fish; do
    expect $shell '--new-' '--new-instance --new-window '
    expect $shell '--cell-size 1' '1 12 16 '
    expect $shell '--thumbnail ' '1024 128 256 512 '
    expect $shell '' 'a.xml levels '
    expect $shell 'lev' 'levels '
    expect $shell '--generate ' 'caves maze rooms '
    expect $shell '--gen' '--generate '
done
echo "bash, zsh and fish complete the options, their arguments, and level files and folders"
