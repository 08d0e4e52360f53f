# fish completion for nibblor-editor: its options, their arguments, level files and folders.
# Level files and folders only, as the editor opens them.
function __nibblor_editor_levels
    set -l typed (commandline -ct)
    for name in $typed*
        if test -d $name
            echo $name/
        else if string match -q -- '*.xml' $name
            echo $name
        end
    end
end
complete -c nibblor-editor -f -a '(__nibblor_editor_levels)'
complete -c nibblor-editor -s h -l help -d 'Print the options'
complete -c nibblor-editor -l help-all -d 'Print the options with those of Qt'
complete -c nibblor-editor -s v -l version -d 'Print the version'
complete -c nibblor-editor -l check -d 'Check level files, with no window'
complete -c nibblor-editor -l strict -d 'With --check: warnings fail too'
complete -c nibblor-editor -l json -d 'With --check or --diff: one JSON document'
complete -c nibblor-editor -l recursive -d 'With --check: the subfolders too'
complete -c nibblor-editor -l render -d 'Write a PNG picture of a level'
complete -c nibblor-editor -l thumbnail -x -a '128 256 512 1024' -d 'Write a PNG thumbnail'
complete -c nibblor-editor -l cell-size -x -a '1 2 3 4 6 8 12 16 20 24 32 40 48' -d 'With --render: the cell size'
complete -c nibblor-editor -l pictures -d 'With --render: pictures, not letters'
complete -c nibblor-editor -l diff -d 'The cells in which NEW differs from OLD'
complete -c nibblor-editor -l picture -r -a '(__fish_complete_suffix .png)' -d 'With --diff: a picture of the changes'
complete -c nibblor-editor -l textconv -d 'A level as rows of letters, for git'
complete -c nibblor-editor -l merge -d 'Merge OURS and THEIRS from BASE, cell by cell'
complete -c nibblor-editor -s o -l output -r -d 'With --merge: the merged level'
complete -c nibblor-editor -l name -r -d "With --merge: the level's real path"
complete -c nibblor-editor -l generate -x -a 'maze caves rooms' -d 'Write a new level made by a generator'
complete -c nibblor-editor -l size -x -d "With --generate: the level's side"
complete -c nibblor-editor -l seed -x -d 'With --generate: the seed'
complete -c nibblor-editor -l coins -x -d 'With --generate: how many coins'
complete -c nibblor-editor -l enemies -x -d 'With --generate: how many enemies'
complete -c nibblor-editor -l braid -x -d 'With --generate maze: the percentage of loops'
complete -c nibblor-editor -l filter -x -d 'Put the level through a command'
complete -c nibblor-editor -l timeout -x -d 'With --filter: the seconds it may run'
complete -c nibblor-editor -l new-instance -d 'An editor of its own'
complete -c nibblor-editor -l new-window -d 'A new window in the running editor'
complete -c nibblor-editor -l open-folder -d 'Ask for a folder in the running editor'
