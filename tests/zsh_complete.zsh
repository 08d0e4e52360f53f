# Completes a command line in an interactive zsh of its own, as a Tab would, and
# prints the words the completion offered, one a line.
# Usage: zsh -f zsh_complete.zsh FUNCTIONS_DIR WORKING_DIR 'command line'
zmodload zsh/zpty
zpty z zsh -f -i
zpty -w z "unset zle_bracketed_paste; PS1='' PROMPT=''; cd ${(q)2}; fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w z "compadd() { if [[ \${@[1,(i)(-|--)]} == *-(O|A|D)\\ * ]]; then builtin compadd \"\$@\"; return; fi; local -a __hits; builtin compadd -A __hits \"\$@\"; print -rl -- \"@@\"\${^__hits}; builtin compadd \"\$@\" }"
zpty -w z "print @@ready"
wait_for() {
    for i in {1..400}; do
        while zpty -r -t z chunk 2>/dev/null; do out+=$chunk; done
        [[ $out == *$1* ]] && return 0
        sleep 0.05
    done
    return 1
}
out=''
wait_for $'@@ready\r' || { print -u2 "zsh never got ready"; exit 1; }
out=''
zpty -n -w z "$3"$'\t'
sleep 0.5
zpty -w z $'\C-u'"print @@""done"
wait_for '@@done' || { print -u2 "the completion never ended"; exit 1; }
zpty -d z
print -r -- "$out" | tr -d '\r' | grep -ao '@@[^[:cntrl:] ]*' | sed 's/^@@//' | grep -v -e '^done$' -e '^ready$' -e '^"' | sort -u
