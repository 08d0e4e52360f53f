<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en">
<context>
    <name>Accessibility</name>
    <message>
        <source>unknown element</source>
        <translation>unknown element</translation>
    </message>
    <message>
        <source>column %1, row %2</source>
        <translation>column %1, row %2</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>%1 columns, %2 rows</source>
        <translation>%1 columns, %2 rows</translation>
    </message>
    <message>
        <source>%1, in conflict with %2</source>
        <translation>%1, in conflict with %2</translation>
    </message>
    <message>
        <source>%1, changed from %2</source>
        <translation>%1, changed from %2</translation>
    </message>
    <message>
        <source>%1, new</source>
        <translation>%1, new</translation>
    </message>
    <message>
        <source>%1, reachable</source>
        <translation>%1, reachable</translation>
    </message>
</context>
<context>
    <name>ChangeBar</name>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Reload</translation>
    </message>
    <message>
        <source>&amp;Keep mine</source>
        <translation>&amp;Keep mine</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
</context>
<context>
    <name>ChangeCommands</name>
    <message>
        <source>Changes since the file</source>
        <translation>Changes since the file</translation>
    </message>
    <message>
        <source>Compare with…</source>
        <translation>Compare with…</translation>
    </message>
    <message>
        <source>Next change</source>
        <translation>Next change</translation>
    </message>
    <message>
        <source>Previous change</source>
        <translation>Previous change</translation>
    </message>
    <message>
        <source>Take theirs</source>
        <translation>Take theirs</translation>
    </message>
    <message>
        <source>Keep ours</source>
        <translation>Keep ours</translation>
    </message>
    <message numerus="yes">
        <source>%n conflicts resolved.</source>
        <translation><numerusform>%n conflict resolved.</numerusform><numerusform>%n conflicts resolved.</numerusform></translation>
    </message>
    <message>
        <source>No conflict here: the range holds none.</source>
        <translation>No conflict here: the range holds none.</translation>
    </message>
    <message>
        <source>Compare with</source>
        <translation>Compare with</translation>
    </message>
    <message>
        <source>«%1» is of another size: only the cells both levels have are compared, and the others are marked as new.</source>
        <translation>“%1” is of another size: only the cells both levels have are compared, and the others are marked as new.</translation>
    </message>
    <message>
        <source>No cell differs from the file.</source>
        <translation>No cell differs from the file.</translation>
    </message>
    <message>
        <source>Next conflict</source>
        <translation>Next conflict</translation>
    </message>
    <message>
        <source>Previous conflict</source>
        <translation>Previous conflict</translation>
    </message>
    <message numerus="yes">
        <source>%n conflict(s) left.</source>
        <translation><numerusform>%n conflict left.</numerusform><numerusform>%n conflicts left.</numerusform></translation>
    </message>
    <message>
        <source>No conflict is left.</source>
        <translation>No conflict is left.</translation>
    </message>
    <message>
        <source>Conflict %1 of %2.</source>
        <translation>Conflict %1 of %2.</translation>
    </message>
</context>
<context>
    <name>CommandFinder</name>
    <message>
        <source>Find a command</source>
        <translation>Find a command</translation>
    </message>
    <message>
        <source>Type a command's name</source>
        <translation>Type a command's name</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Commands</translation>
    </message>
    <message numerus="yes">
        <source>%n command(s)</source>
        <translation><numerusform>%n command</numerusform><numerusform>%n commands</numerusform></translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Out of memory</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Сохранить изменения уровня без имени?</source>
        <translation>Save the changes to the untitled level?</translation>
    </message>
    <message>
        <source>Сохранить изменения уровня «%1»?</source>
        <translation>Save the changes to the level “%1”?</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Discard</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Replace</translation>
    </message>
    <message>
        <source>Игровой уровень (*.xml)</source>
        <translation>Game level (*.xml)</translation>
    </message>
</context>
<context>
    <name>EditCommands</name>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>Fill region</source>
        <translation>Fill region</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Transpose</source>
        <translation>Transpose</translation>
    </message>
    <message>
        <source>Mirror left to right</source>
        <translation>Mirror left to right</translation>
    </message>
    <message>
        <source>Mirror top to bottom</source>
        <translation>Mirror top to bottom</translation>
    </message>
    <message>
        <source>Rotate clockwise</source>
        <translation>Rotate clockwise</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Replace…</translation>
    </message>
    <message>
        <source>Pick the element</source>
        <translation>Pick the element</translation>
    </message>
    <message>
        <source>The paste was cut at the level's edge.</source>
        <translation>The paste was cut at the level's edge.</translation>
    </message>
    <message>
        <source>Only a square range can be transposed or turned; this one is %1 × %2.</source>
        <translation>Only a square range can be transposed or turned; this one is %1 × %2.</translation>
    </message>
    <message numerus="yes">
        <source>%n cells changed.</source>
        <translation><numerusform>%n cell changed.</numerusform><numerusform>%n cells changed.</numerusform></translation>
    </message>
    <message>
        <source>No cell changed.</source>
        <translation>No cell changed.</translation>
    </message>
    <message>
        <source>«%1» at %2, %3 is no element: nothing was picked.</source>
        <translation>“%1” at %2, %3 is no element: nothing was picked.</translation>
    </message>
</context>
<context>
    <name>Element</name>
    <message>
        <source>wall</source>
        <translation>wall</translation>
    </message>
    <message>
        <source>hero</source>
        <translation>hero</translation>
    </message>
    <message>
        <source>enemy</source>
        <translation>enemy</translation>
    </message>
    <message>
        <source>coin</source>
        <translation>coin</translation>
    </message>
    <message>
        <source>empty floor</source>
        <translation>empty floor</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>New level</source>
        <translation>New level</translation>
    </message>
    <message>
        <source>Open level</source>
        <translation>Open level</translation>
    </message>
    <message>
        <source>Save level</source>
        <translation>Save level</translation>
    </message>
    <message>
        <source>New window</source>
        <translation>New window</translation>
    </message>
    <message>
        <source>Open in new window…</source>
        <translation>Open in new window…</translation>
    </message>
    <message>
        <source>Open folder…</source>
        <translation>Open folder…</translation>
    </message>
    <message>
        <source>Export picture…</source>
        <translation>Export picture…</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>No recent levels</source>
        <translation>No recent levels</translation>
    </message>
    <message>
        <source>«%1» no longer exists and is taken off the recent levels.</source>
        <translation>“%1” no longer exists and is taken off the recent levels.</translation>
    </message>
    <message>
        <source>«%1» already exists. Replace it?</source>
        <translation>“%1” already exists. Replace it?</translation>
    </message>
    <message>
        <source>«%1» was changed by another program since it was opened. Replace it?</source>
        <translation>“%1” was changed by another program since it was opened. Replace it?</translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>FilterDialog</name>
    <message>
        <source>Filter through a command</source>
        <translation>Filter through a command</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>The range's rows go to the command's standard input as text; what it prints becomes the range. No shell runs it: %f is the level's file, %d its folder.</source>
        <translation>The range's rows go to the command's standard input as text; what it prints becomes the range. No shell runs it: %f is the level's file, %d its folder.</translation>
    </message>
    <message>
        <source>&amp;Command:</source>
        <translation>&amp;Command:</translation>
    </message>
    <message>
        <source>&amp;Wait at most:</source>
        <translation>&amp;Wait at most:</translation>
    </message>
</context>
<context>
    <name>GameCommand</name>
    <message>
        <source>a ' quote is never closed</source>
        <translation>a ' quote is never closed</translation>
    </message>
    <message>
        <source>a " quote is never closed</source>
        <translation>a " quote is never closed</translation>
    </message>
    <message>
        <source>no game command is set</source>
        <translation>no game command is set</translation>
    </message>
    <message>
        <source>no filter command is set</source>
        <translation>no filter command is set</translation>
    </message>
</context>
<context>
    <name>GameCommandDialog</name>
    <message>
        <source>Game command</source>
        <translation>Game command</translation>
    </message>
    <message>
        <source>The &amp;command that starts the game. %f stands for the level's file and %d for its folder; with no %f the file is given last. Quotes work as in a shell; no shell runs it.</source>
        <translation>The &amp;command that starts the game. %f stands for the level's file and %d for its folder; with no %f the file is given last. Quotes work as in a shell; no shell runs it.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>This command cannot be used: %1.</source>
        <translation>This command cannot be used: %1.</translation>
    </message>
</context>
<context>
    <name>GameCommands</name>
    <message>
        <source>Run the game</source>
        <translation>Run the game</translation>
    </message>
    <message>
        <source>Game command…</source>
        <translation>Game command…</translation>
    </message>
    <message>
        <source>The game is still running. Stop it and start it again?</source>
        <translation>The game is still running. Stop it and start it again?</translation>
    </message>
    <message>
        <source>&amp;Stop and start again</source>
        <translation>&amp;Stop and start again</translation>
    </message>
    <message>
        <source>&amp;Let it run</source>
        <translation>&amp;Let it run</translation>
    </message>
    <message>
        <source>Run the game from here</source>
        <translation>Run the game from here</translation>
    </message>
</context>
<context>
    <name>GamePanel</name>
    <message>
        <source>there is no file «%1»</source>
        <translation>there is no file “%1”</translation>
    </message>
    <message>
        <source>«%1» is no program that may be run</source>
        <translation>“%1” is no program that may be run</translation>
    </message>
    <message>
        <source>no program «%1» is found in the folders of PATH</source>
        <translation>no program “%1” is found in the folders of PATH</translation>
    </message>
    <message>
        <source>the system would not start «%1»</source>
        <translation>the system would not start “%1”</translation>
    </message>
    <message>
        <source>The game</source>
        <translation>The game</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>&amp;Hide</source>
        <translation>&amp;Hide</translation>
    </message>
    <message>
        <source>The game's output</source>
        <translation>The game's output</translation>
    </message>
    <message>
        <source>The game was stopped.</source>
        <translation>The game was stopped.</translation>
    </message>
    <message>
        <source>The game crashed.</source>
        <translation>The game crashed.</translation>
    </message>
    <message>
        <source>The game ended with exit status %1.</source>
        <translation>The game ended with exit status %1.</translation>
    </message>
    <message>
        <source>The game cannot start: %1.</source>
        <translation>The game cannot start: %1.</translation>
    </message>
    <message>
        <source>Programs the game started still run; Stop ends them.</source>
        <translation>Programs the game started still run; Stop ends them.</translation>
    </message>
    <message>
        <source>The programs the game started were ended.</source>
        <translation>The programs the game started were ended.</translation>
    </message>
</context>
<context>
    <name>GenerateCommands</name>
    <message>
        <source>Generate…</source>
        <translation>Generate…</translation>
    </message>
    <message>
        <source>Scatter…</source>
        <translation>Scatter…</translation>
    </message>
    <message>
        <source>Filter through a command…</source>
        <translation>Filter through a command…</translation>
    </message>
    <message>
        <source>A range to generate into needs at least %1 × %1 cells.</source>
        <translation>A range to generate into needs at least %1 × %1 cells.</translation>
    </message>
    <message>
        <source>Generated with seed %1.</source>
        <translation>Generated with seed %1.</translation>
    </message>
    <message>
        <source>No free cell a hero reaches is left here.</source>
        <translation>No free cell a hero reaches is left here.</translation>
    </message>
    <message numerus="yes">
        <source>%n cell(s) scattered.</source>
        <translation><numerusform>%n cell scattered.</numerusform><numerusform>%n cells scattered.</numerusform></translation>
    </message>
    <message>
        <source>Running «%1»…</source>
        <translation>Running “%1”…</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>What it said on its error output:</source>
        <translation>What it said on its error output:</translation>
    </message>
</context>
<context>
    <name>GenerateDialog</name>
    <message>
        <source>Maze</source>
        <translation>Maze</translation>
    </message>
    <message>
        <source>Caves</source>
        <translation>Caves</translation>
    </message>
    <message>
        <source>Rooms</source>
        <translation>Rooms</translation>
    </message>
    <message>
        <source>&amp;New seed</source>
        <translation>&amp;New seed</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>As many as suit the size</source>
        <translation>As many as suit the size</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>&amp;Kind:</source>
        <translation>&amp;Kind:</translation>
    </message>
    <message>
        <source>&amp;Seed:</source>
        <translation>&amp;Seed:</translation>
    </message>
    <message>
        <source>&amp;Loops:</source>
        <translation>&amp;Loops:</translation>
    </message>
    <message>
        <source>&amp;Coins:</source>
        <translation>&amp;Coins:</translation>
    </message>
    <message>
        <source>&amp;Enemies:</source>
        <translation>&amp;Enemies:</translation>
    </message>
    <message>
        <source>%1 × %2 cells</source>
        <translation>%1 × %2 cells</translation>
    </message>
</context>
<context>
    <name>LevelCheck</name>
    <message numerus="yes">
        <source>%n hero(es)</source>
        <translation><numerusform>%n hero</numerusform><numerusform>%n heroes</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n coin(s)</source>
        <translation><numerusform>%n coin</numerusform><numerusform>%n coins</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n enem(y/ies)</source>
        <translation><numerusform>%n enemy</numerusform><numerusform>%n enemies</numerusform></translation>
    </message>
</context>
<context>
    <name>LevelDiff</name>
    <message>
        <source>size</source>
        <translation>size</translation>
    </message>
    <message>
        <source>added</source>
        <translation>added</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>removed</translation>
    </message>
    <message>
        <source>no change</source>
        <translation>no change</translation>
    </message>
    <message numerus="yes">
        <source>%n cells changed</source>
        <translation><numerusform>%n cell changed</numerusform><numerusform>%n cells changed</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n cells added</source>
        <translation><numerusform>%n cell added</numerusform><numerusform>%n cells added</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n cells removed</source>
        <translation><numerusform>%n cell removed</numerusform><numerusform>%n cells removed</numerusform></translation>
    </message>
    <message>
        <source>levels of different sizes do not merge (base %1, ours %2, theirs %3)</source>
        <translation>levels of different sizes do not merge (base %1, ours %2, theirs %3)</translation>
    </message>
    <message>
        <source>ours</source>
        <translation>ours</translation>
    </message>
    <message>
        <source>theirs</source>
        <translation>theirs</translation>
    </message>
    <message>
        <source>base</source>
        <translation>base</translation>
    </message>
    <message numerus="yes">
        <source>%n conflicts, kept in %1</source>
        <translation><numerusform>%n conflict, kept in %1</numerusform><numerusform>%n conflicts, kept in %1</numerusform></translation>
    </message>
    <message>
        <source>cannot merge as text: git does not start</source>
        <translation>cannot merge as text: git does not start</translation>
    </message>
    <message>
        <source>not a level (%1: %2); merged as text, as git merges it</source>
        <translation>not a level (%1: %2); merged as text, as git merges it</translation>
    </message>
    <message numerus="yes">
        <source>%n conflicts, not kept: the merged level went to standard output, and with no -o or --name there is no level to keep them beside</source>
        <translation><numerusform>%n conflict, not kept: the merged level went to standard output, and with no -o or --name there is no level to keep it beside</numerusform><numerusform>%n conflicts, not kept: the merged level went to standard output, and with no -o or --name there is no level to keep them beside</numerusform></translation>
    </message>
</context>
<context>
    <name>LevelFileError</name>
    <message>
        <source>File not found</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>File access denied</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Disk full</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>I/O error %1</translation>
    </message>
    <message>
        <source>The name is too long</source>
        <translation>The name is too long</translation>
    </message>
    <message>
        <source>This is a folder, not a file</source>
        <translation>This is a folder, not a file</translation>
    </message>
    <message>
        <source>A part of the path is not a folder</source>
        <translation>A part of the path is not a folder</translation>
    </message>
    <message>
        <source>Too many symbolic links</source>
        <translation>Too many symbolic links</translation>
    </message>
    <message>
        <source>The disk is read-only</source>
        <translation>The disk is read-only</translation>
    </message>
    <message>
        <source>File too large: a limit set for this program or this disk allows no file this big</source>
        <translation>File too large: a limit set for this program or this disk allows no file this big</translation>
    </message>
    <message>
        <source>There is no space left on the disk</source>
        <translation>There is no space left on the disk</translation>
    </message>
    <message>
        <source>Your disk quota is used up</source>
        <translation>Your disk quota is used up</translation>
    </message>
    <message>
        <source>You have no permission for this file or its folder</source>
        <translation>You have no permission for this file or its folder</translation>
    </message>
    <message>
        <source>The operation is not permitted on this file</source>
        <translation>The operation is not permitted on this file</translation>
    </message>
    <message>
        <source>The disk reported a read or write error</source>
        <translation>The disk reported a read or write error</translation>
    </message>
    <message>
        <source>The file is in use</source>
        <translation>The file is in use</translation>
    </message>
    <message>
        <source>The file is a running program</source>
        <translation>The file is a running program</translation>
    </message>
    <message>
        <source>Too many files are open</source>
        <translation>Too many files are open</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>The file and its folder are on different disks</source>
        <translation>The file and its folder are on different disks</translation>
    </message>
    <message>
        <source>The network file is no longer available</source>
        <translation>The network file is no longer available</translation>
    </message>
    <message>
        <source>System error: %1</source>
        <translation>System error: %1</translation>
    </message>
    <message>
        <source>Invalid level file: the file is larger than %1 MiB</source>
        <translation>Invalid level file: the file is larger than %1 MiB</translation>
    </message>
    <message>
        <source>Invalid level file: line %1 has no closing tag</source>
        <translation>Invalid level file: line %1 has no closing tag</translation>
    </message>
    <message>
        <source>Invalid level file: line %1 has spaces after the closing list tag</source>
        <translation>Invalid level file: line %1 has spaces after the closing list tag</translation>
    </message>
    <message>
        <source>Invalid level file: line %1 holds more than %2 cells</source>
        <translation>Invalid level file: line %1 holds more than %2 cells</translation>
    </message>
    <message>
        <source>Invalid level file: line %1 makes more than %2 columns</source>
        <translation>Invalid level file: line %1 makes more than %2 columns</translation>
    </message>
    <message>
        <source>Cannot paste: %1 at line %2, column %3 is no level element</source>
        <translation>Cannot paste: %1 at line %2, column %3 is no level element</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>The folder does not exist</source>
        <translation>The folder does not exist</translation>
    </message>
    <message>
        <source>Another program changed the file during the save</source>
        <translation>Another program changed the file during the save</translation>
    </message>
    <message>
        <source>Is a folder</source>
        <translation>Is a folder</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Too many links</source>
        <translation>Too many links</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Path not found</translation>
    </message>
    <message>
        <source>Disk error</source>
        <translation>Disk error</translation>
    </message>
    <message>
        <source>File in use</source>
        <translation>File in use</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Too many open files</translation>
    </message>
</context>
<context>
    <name>LevelFilter</name>
    <message>
        <source>line %1, column %2: «%3» is no element</source>
        <translation>line %1, column %2: “%3” is no element</translation>
    </message>
    <message>
        <source>it gave %1 rows of up to %2 cells for %3 rows of %4</source>
        <translation>it gave %1 rows of up to %2 cells for %3 rows of %4</translation>
    </message>
    <message>
        <source>The filter could not start: %1</source>
        <translation>The filter could not start: %1</translation>
    </message>
    <message>
        <source>The filter took too long and was stopped.</source>
        <translation>The filter took too long and was stopped.</translation>
    </message>
    <message>
        <source>The filter printed more than the range holds and was stopped.</source>
        <translation>The filter printed more than the range holds and was stopped.</translation>
    </message>
    <message>
        <source>The filter failed with exit status %1.</source>
        <translation>The filter failed with exit status %1.</translation>
    </message>
    <message>
        <source>The filter crashed.</source>
        <translation>The filter crashed.</translation>
    </message>
    <message>
        <source>The filter was stopped.</source>
        <translation>The filter was stopped.</translation>
    </message>
    <message>
        <source>The filter's output is no range: %1</source>
        <translation>The filter's output is no range: %1</translation>
    </message>
</context>
<context>
    <name>LevelPicture</name>
    <message>
        <source>Cannot write the picture: %1.</source>
        <translation>Cannot write the picture: %1.</translation>
    </message>
</context>
<context>
    <name>LevelProblem</name>
    <message>
        <source>the level has no hero</source>
        <translation>the level has no hero</translation>
    </message>
    <message>
        <source>another hero: the level already has one</source>
        <translation>another hero: the level already has one</translation>
    </message>
    <message>
        <source>the hero cannot reach this coin</source>
        <translation>the hero cannot reach this coin</translation>
    </message>
    <message>
        <source>«%1» is no element (1 cell)</source>
        <translation>“%1” is no element (1 cell)</translation>
    </message>
    <message>
        <source>«%1» is no element (%2 cells)</source>
        <translation>“%1” is no element (%2 cells)</translation>
    </message>
    <message>
        <source>this line is short of 1 cell, read as empty floor</source>
        <translation>this line is short of 1 cell, read as empty floor</translation>
    </message>
    <message>
        <source>this line is short of %1 cells, read as empty floor</source>
        <translation>this line is short of %1 cells, read as empty floor</translation>
    </message>
    <message>
        <source>the file holds no message line: it opens as one empty cell</source>
        <translation>the file holds no message line: it opens as one empty cell</translation>
    </message>
    <message>
        <source>the first line is not "&lt;messagelist&gt;"</source>
        <translation>the first line is not "&lt;messagelist&gt;"</translation>
    </message>
    <message>
        <source>a merge conflict: ours %1, theirs %2, base %3</source>
        <translation>a merge conflict: ours %1, theirs %2, base %3</translation>
    </message>
    <message>
        <source>the conflicts kept beside the level are stale: the level is no longer what the merge left, so they are not offered</source>
        <translation>the conflicts kept beside the level are stale: the level is no longer what the merge left, so they are not offered</translation>
    </message>
    <message>
        <source>the conflicts kept beside the level cannot be read</source>
        <translation>the conflicts kept beside the level cannot be read</translation>
    </message>
</context>
<context>
    <name>LevelSet</name>
    <message>
        <source>%1, not yet read</source>
        <translation>%1, not yet read</translation>
    </message>
    <message>
        <source>%1, %2 × %3, %4</source>
        <translation>%1, %2 × %3, %4</translation>
    </message>
    <message numerus="yes">
        <source>%n problems</source>
        <translation><numerusform>%n problem</numerusform><numerusform>%n problems</numerusform></translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>out of memory</translation>
    </message>
</context>
<context>
    <name>LevelSetCommands</name>
    <message>
        <source>New level here</source>
        <translation>New level here</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>New level here…</source>
        <translation>New level here…</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Delete…</source>
        <translation>Delete…</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Export pictures…</source>
        <translation>Export pictures…</translation>
    </message>
    <message>
        <source>Export sheet…</source>
        <translation>Export sheet…</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Redo %1</translation>
    </message>
    <message>
        <source>git's index follows.</source>
        <translation>git's index follows.</translation>
    </message>
    <message>
        <source>«%1» made.</source>
        <translation>“%1” made.</translation>
    </message>
    <message>
        <source>Move «%1» to the trash?</source>
        <translation>Move “%1” to the trash?</translation>
    </message>
    <message numerus="yes">
        <source>Move %n levels to the trash?</source>
        <translation><numerusform>Move %n level to the trash?</numerusform><numerusform>Move %n levels to the trash?</numerusform></translation>
    </message>
    <message>
        <source>Move to &amp;trash</source>
        <translation>Move to &amp;trash</translation>
    </message>
    <message numerus="yes">
        <source>%n levels moved to the trash; Undo brings them back.</source>
        <translation><numerusform>%n level moved to the trash; Undo brings it back.</numerusform><numerusform>%n levels moved to the trash; Undo brings them back.</numerusform></translation>
    </message>
    <message>
        <source>Only a numbered level moves.</source>
        <translation>Only a numbered level moves.</translation>
    </message>
    <message>
        <source>Nothing to swap with there.</source>
        <translation>Nothing to swap with there.</translation>
    </message>
    <message>
        <source>«%1» is now «%2».</source>
        <translation>“%1” is now “%2”.</translation>
    </message>
    <message>
        <source>Export pictures to</source>
        <translation>Export pictures to</translation>
    </message>
    <message numerus="yes">
        <source>Replace %n pictures there already?</source>
        <translation><numerusform>Replace %n picture there already?</numerusform><numerusform>Replace %n pictures there already?</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n pictures written.</source>
        <translation><numerusform>%n picture written.</numerusform><numerusform>%n pictures written.</numerusform></translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message numerus="yes">
        <source>The sheet of %n levels is written.</source>
        <translation><numerusform>The sheet of %n level is written.</numerusform><numerusform>The sheet of %n levels is written.</numerusform></translation>
    </message>
</context>
<context>
    <name>LevelSetEdits</name>
    <message>
        <source>«%1» exists already</source>
        <translation>“%1” exists already</translation>
    </message>
    <message>
        <source>«%1» cannot be renamed</source>
        <translation>“%1” cannot be renamed</translation>
    </message>
    <message>
        <source>«%1» cannot be moved to the trash</source>
        <translation>“%1” cannot be moved to the trash</translation>
    </message>
    <message>
        <source>«%1» cannot be written</source>
        <translation>“%1” cannot be written</translation>
    </message>
    <message>
        <source>«%1» is no name for a level in this folder</source>
        <translation>“%1” is no name for a level in this folder</translation>
    </message>
    <message>
        <source>New level %1</source>
        <translation>New level %1</translation>
    </message>
    <message>
        <source>«%1» cannot be read</source>
        <translation>“%1” cannot be read</translation>
    </message>
    <message>
        <source> copy</source>
        <translation> copy</translation>
    </message>
    <message>
        <source>Duplicate %1</source>
        <translation>Duplicate %1</translation>
    </message>
    <message>
        <source>Rename %1 to %2</source>
        <translation>Rename %1 to %2</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>Delete %1</translation>
    </message>
    <message numerus="yes">
        <source>Delete %n levels</source>
        <translation><numerusform>Delete %n level</numerusform><numerusform>Delete %n levels</numerusform></translation>
    </message>
    <message>
        <source>Move %1 up</source>
        <translation>Move %1 up</translation>
    </message>
    <message>
        <source>Move %1 down</source>
        <translation>Move %1 down</translation>
    </message>
</context>
<context>
    <name>LevelSetWindow</name>
    <message>
        <source>not a level</source>
        <translation>not a level</translation>
    </message>
    <message>
        <source>%1 × %2, %3</source>
        <translation>%1 × %2, %3</translation>
    </message>
    <message numerus="yes">
        <source>%n problems</source>
        <translation><numerusform>%n problem</numerusform><numerusform>%n problems</numerusform></translation>
    </message>
    <message>
        <source>%1 × %2</source>
        <translation>%1 × %2</translation>
    </message>
    <message>
        <source>Levels in «%1»</source>
        <translation>Levels in “%1”</translation>
    </message>
    <message>
        <source>Filter by name</source>
        <translation>Filter by name</translation>
    </message>
    <message>
        <source>&amp;Problems only</source>
        <translation>&amp;Problems only</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Levels</translation>
    </message>
    <message numerus="yes">
        <source>%n levels</source>
        <translation><numerusform>%n level</numerusform><numerusform>%n levels</numerusform></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>The folder is gone; it is shown again when it comes back.</source>
        <translation>The folder is gone; it is shown again when it comes back.</translation>
    </message>
    <message>
        <source>By name</source>
        <translation>By name</translation>
    </message>
    <message>
        <source>By size</source>
        <translation>By size</translation>
    </message>
    <message>
        <source>By problems</source>
        <translation>By problems</translation>
    </message>
    <message>
        <source>By time changed</source>
        <translation>By time changed</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>Renamed; git's index follows.</source>
        <translation>Renamed; git's index follows.</translation>
    </message>
    <message>
        <source>Renamed.</source>
        <translation>Renamed.</translation>
    </message>
</context>
<context>
    <name>PaintingCommands</name>
    <message>
        <source>No symmetry</source>
        <translation>No symmetry</translation>
    </message>
    <message>
        <source>Left and right</source>
        <translation>Left and right</translation>
    </message>
    <message>
        <source>Top and bottom</source>
        <translation>Top and bottom</translation>
    </message>
    <message>
        <source>Left, right, top and bottom</source>
        <translation>Left, right, top and bottom</translation>
    </message>
    <message>
        <source>Four-fold turn</source>
        <translation>Four-fold turn</translation>
    </message>
    <message>
        <source>Smaller brush</source>
        <translation>Smaller brush</translation>
    </message>
    <message>
        <source>Larger brush</source>
        <translation>Larger brush</translation>
    </message>
    <message>
        <source>Round brush</source>
        <translation>Round brush</translation>
    </message>
    <message>
        <source>Next symmetry</source>
        <translation>Next symmetry</translation>
    </message>
    <message>
        <source>Axes through the current cell</source>
        <translation>Axes through the current cell</translation>
    </message>
    <message>
        <source>Axes through the level's centre</source>
        <translation>Axes through the level's centre</translation>
    </message>
    <message>
        <source>Symmetry: %1</source>
        <translation>Symmetry: %1</translation>
    </message>
    <message>
        <source>Resize level…</source>
        <translation>Resize level…</translation>
    </message>
    <message>
        <source>Crop to range</source>
        <translation>Crop to range</translation>
    </message>
    <message>
        <source>Show reach</source>
        <translation>Show reach</translation>
    </message>
</context>
<context>
    <name>ProblemsList</name>
    <message>
        <source>The level has no problems.</source>
        <translation>The level has no problems.</translation>
    </message>
</context>
<context>
    <name>RecoveredDialog</name>
    <message>
        <source>Recovered levels</source>
        <translation>Recovered levels</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>&amp;Discard all</source>
        <translation>&amp;Discard all</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>&amp;Later</translation>
    </message>
    <message numerus="yes">
        <source>Unsaved changes to %n levels were recovered. Restore the ones chosen here, each in a window of its own; the others are offered again at the next start.</source>
        <translation><numerusform>Unsaved changes to %n level were recovered. Restore the ones chosen here, each in a window of its own; the others are offered again at the next start.</numerusform><numerusform>Unsaved changes to %n levels were recovered. Restore the ones chosen here, each in a window of its own; the others are offered again at the next start.</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>Discard the unsaved changes to all %n levels? They cannot be brought back.</source>
        <translation><numerusform>Discard the unsaved changes to the %n level? They cannot be brought back.</numerusform><numerusform>Discard the unsaved changes to all %n levels? They cannot be brought back.</numerusform></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>RecoveryCopy</name>
    <message>
        <source>the folder cannot be made</source>
        <translation>the folder cannot be made</translation>
    </message>
    <message>
        <source>the copy cannot be locked</source>
        <translation>the copy cannot be locked</translation>
    </message>
    <message>
        <source>No recovery copy can be kept in %1: %2</source>
        <translation>No recovery copy can be kept in %1: %2</translation>
    </message>
    <message>
        <source>the copy is cut short</source>
        <translation>the copy is cut short</translation>
    </message>
    <message>
        <source>the copy is not what was written</source>
        <translation>the copy is not what was written</translation>
    </message>
    <message>
        <source>its description is missing or cannot be read</source>
        <translation>its description is missing or cannot be read</translation>
    </message>
    <message>
        <source>No recovery copy can be kept: %1.</source>
        <translation>No recovery copy can be kept: %1.</translation>
    </message>
</context>
<context>
    <name>ReplaceDialog</name>
    <message>
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>«%1», no element</source>
        <translation>“%1”, no element</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Replace</translation>
    </message>
    <message>
        <source>&amp;with</source>
        <translation>&amp;with</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ResizeDialog</name>
    <message>
        <source>Resize level</source>
        <translation>Resize level</translation>
    </message>
    <message>
        <source>&amp;Keep the proportions</source>
        <translation>&amp;Keep the proportions</translation>
    </message>
    <message>
        <source>&amp;Columns:</source>
        <translation>&amp;Columns:</translation>
    </message>
    <message>
        <source>&amp;Rows:</source>
        <translation>&amp;Rows:</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Top right</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>Bottom right</translation>
    </message>
    <message>
        <source>Anchor</source>
        <translation>Anchor</translation>
    </message>
    <message>
        <source>New cells</source>
        <translation>New cells</translation>
    </message>
    <message>
        <source>Empty &amp;floor</source>
        <translation>Empty &amp;floor</translation>
    </message>
    <message>
        <source>&amp;Wall</source>
        <translation>&amp;Wall</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ScatterDialog</name>
    <message>
        <source>Scatter</source>
        <translation>Scatter</translation>
    </message>
    <message>
        <source>Coins</source>
        <translation>Coins</translation>
    </message>
    <message>
        <source>Enemies</source>
        <translation>Enemies</translation>
    </message>
    <message>
        <source>&amp;Element:</source>
        <translation>&amp;Element:</translation>
    </message>
    <message>
        <source>&amp;How many:</source>
        <translation>&amp;How many:</translation>
    </message>
    <message>
        <source>&amp;Seed:</source>
        <translation>&amp;Seed:</translation>
    </message>
    <message numerus="yes">
        <source>%n free cells a hero reaches.</source>
        <translation><numerusform>%n free cell a hero reaches.</numerusform><numerusform>%n free cells a hero reaches.</numerusform></translation>
    </message>
    <message>
        <source>&amp;Density:</source>
        <translation>&amp;Density:</translation>
    </message>
</context>
<context>
    <name>SelectTool</name>
    <message>
        <source>The cells moved past the level's edge were cut.</source>
        <translation>The cells moved past the level's edge were cut.</translation>
    </message>
</context>
<context>
    <name>StampTool</name>
    <message>
        <source>Copy a range first: the stamp is the cells last copied.</source>
        <translation>Copy a range first: the stamp is the cells last copied.</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>other %1</source>
        <translation>other %1</translation>
    </message>
    <message>
        <source>no problems</source>
        <translation>no problems</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message numerus="yes">
        <source>%n problems</source>
        <translation><numerusform>%n problem</numerusform><numerusform>%n problems</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n changed</source>
        <translation><numerusform>%n changed</numerusform><numerusform>%n changed</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n changed from «%1»</source>
        <translation><numerusform>%n changed from “%1”</numerusform><numerusform>%n changed from “%1”</numerusform></translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>Редактор уровней для Nibblor</source>
        <translation>Level editor for Nibblor</translation>
    </message>
    <message>
        <source>New level</source>
        <translation>New level</translation>
    </message>
    <message>
        <source>Open level</source>
        <translation>Open level</translation>
    </message>
    <message>
        <source>Save level</source>
        <translation>Save level</translation>
    </message>
    <message>
        <source>Стена</source>
        <translation>Wall</translation>
    </message>
    <message>
        <source>Action_elements_game</source>
        <translation>Action_elements_game</translation>
    </message>
    <message>
        <source>Nibblor</source>
        <translation>Nibblor</translation>
    </message>
    <message>
        <source>Плохой</source>
        <translation>Bad guy</translation>
    </message>
    <message>
        <source>Монета</source>
        <translation>Coin</translation>
    </message>
    <message>
        <source>Ластик</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>«%1» was changed by another program and has been read again.</source>
        <translation>“%1” was changed by another program and has been read again.</translation>
    </message>
    <message>
        <source>The file was changed by another program.</source>
        <translation>The file was changed by another program.</translation>
    </message>
    <message>
        <source>The file was deleted or moved away by another program. Save to keep the level.</source>
        <translation>The file was deleted or moved away by another program. Save to keep the level.</translation>
    </message>
    <message>
        <source>The file was changed by another program and cannot be read: %1</source>
        <translation>The file was changed by another program and cannot be read: %1</translation>
    </message>
    <message>
        <source>Changes other programs make to «%1» cannot be noticed.</source>
        <translation>Changes other programs make to “%1” cannot be noticed.</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Another program emptied the file or cut it short. Reload it, or keep your level.</source>
        <translation>Another program emptied the file or cut it short. Reload it, or keep your level.</translation>
    </message>
    <message>
        <source>The oldest undo steps were dropped to keep the history under %1 MB.</source>
        <translation>The oldest undo steps were dropped to keep the history under %1 MB.</translation>
    </message>
    <message>
        <source>Problems of the level</source>
        <translation>Problems of the level</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Tool</translation>
    </message>
    <message>
        <source>The game</source>
        <translation>The game</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Changes</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>The conflicts kept in «%1» belong to a merge the level no longer holds: they are not offered, and the file is left as it is.</source>
        <translation>The conflicts kept in “%1” belong to a merge the level no longer holds: they are not offered, and the file is left as it is.</translation>
    </message>
    <message>
        <source>Brush</source>
        <translation>Brush</translation>
    </message>
    <message>
        <source>Symmetry</source>
        <translation>Symmetry</translation>
    </message>
    <message>
        <source>Undo history</source>
        <translation>Undo history</translation>
    </message>
    <message>
        <source>The level as it began</source>
        <translation>The level as it began</translation>
    </message>
    <message>
        <source>untitled %1</source>
        <translation>untitled %1</translation>
    </message>
    <message>
        <source>Find a command…</source>
        <translation>Find a command…</translation>
    </message>
    <message>
        <source>tool bar</source>
        <translation>tool bar</translation>
    </message>
    <message>
        <source>grid's menu</source>
        <translation>grid's menu</translation>
    </message>
</context>
<context>
    <name>Tool</name>
    <message>
        <source>Paint</source>
        <translation>Paint</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Filled rectangle</source>
        <translation>Filled rectangle</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Filled ellipse</source>
        <translation>Filled ellipse</translation>
    </message>
    <message>
        <source>A click or a key paints the cell it reaches; a drag makes a range</source>
        <translation>A click or a key paints the cell it reaches; a drag makes a range</translation>
    </message>
    <message>
        <source>A click or a drag makes a range, painting nothing; a drag inside a range moves its cells</source>
        <translation>A click or a drag makes a range, painting nothing; a drag inside a range moves its cells</translation>
    </message>
    <message>
        <source>A line from the cell pressed to the cell let go</source>
        <translation>A line from the cell pressed to the cell let go</translation>
    </message>
    <message>
        <source>A rectangle's outline between the two cells</source>
        <translation>A rectangle's outline between the two cells</translation>
    </message>
    <message>
        <source>A filled rectangle between the two cells</source>
        <translation>A filled rectangle between the two cells</translation>
    </message>
    <message>
        <source>An ellipse's outline in the box between the two cells</source>
        <translation>An ellipse's outline in the box between the two cells</translation>
    </message>
    <message>
        <source>A filled ellipse in the box between the two cells</source>
        <translation>A filled ellipse in the box between the two cells</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Pencil</translation>
    </message>
    <message>
        <source>A stroke paints every cell the brush passes</source>
        <translation>A stroke paints every cell the brush passes</translation>
    </message>
    <message>
        <source>%1, round brush %2</source>
        <translation>%1, round brush %2</translation>
    </message>
    <message>
        <source>%1, brush %2</source>
        <translation>%1, brush %2</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>Stamp</translation>
    </message>
    <message>
        <source>The cells last copied, stamped where clicked; a drag stamps them along; Z turns, X mirrors</source>
        <translation>The cells last copied, stamped where clicked; a drag stamps them along; Z turns, X mirrors</translation>
    </message>
</context>
<context>
    <name>ToolBar</name>
    <message>
        <source>Key: %1</source>
        <translation>Key: %1</translation>
    </message>
    <message>
        <source>More tools</source>
        <translation>More tools</translation>
    </message>
</context>
<context>
    <name>Tw_h_new_level</name>
    <message>
        <source>Ширина и высота уровня</source>
        <translation>Width and height of the level</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>UndoStep</name>
    <message>
        <source>Flood fill</source>
        <translation>Flood fill</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>New level</source>
        <translation>New level</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Paint</source>
        <translation>Paint</translation>
    </message>
    <message>
        <source>Transpose</source>
        <translation>Transpose</translation>
    </message>
    <message>
        <source>Mirror left to right</source>
        <translation>Mirror left to right</translation>
    </message>
    <message>
        <source>Mirror top to bottom</source>
        <translation>Mirror top to bottom</translation>
    </message>
    <message>
        <source>Rotate clockwise</source>
        <translation>Rotate clockwise</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Filled rectangle</source>
        <translation>Filled rectangle</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Filled ellipse</source>
        <translation>Filled ellipse</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Take theirs</source>
        <translation>Take theirs</translation>
    </message>
    <message>
        <source>Keep ours</source>
        <translation>Keep ours</translation>
    </message>
    <message>
        <source>Resize level</source>
        <translation>Resize level</translation>
    </message>
    <message>
        <source>Crop to range</source>
        <translation>Crop to range</translation>
    </message>
    <message>
        <source>Stroke</source>
        <translation>Stroke</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>Stamp</translation>
    </message>
    <message>
        <source>Generate maze</source>
        <translation>Generate maze</translation>
    </message>
    <message>
        <source>Generate caves</source>
        <translation>Generate caves</translation>
    </message>
    <message>
        <source>Generate rooms</source>
        <translation>Generate rooms</translation>
    </message>
    <message>
        <source>Scatter coins</source>
        <translation>Scatter coins</translation>
    </message>
    <message>
        <source>Scatter enemies</source>
        <translation>Scatter enemies</translation>
    </message>
    <message>
        <source>Filter: %1</source>
        <translation>Filter: %1</translation>
    </message>
</context>
<context>
    <name>ViewCommands</name>
    <message>
        <source>Pictures</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Problems</source>
        <translation>Problems</translation>
    </message>
    <message>
        <source>History</source>
        <translation>History</translation>
    </message>
</context>
<context>
    <name>Windows</name>
    <message>
        <source>«%1» is open in another window, brought to the front.</source>
        <translation>“%1” is open in another window, brought to the front.</translation>
    </message>
    <message>
        <source>untitled level</source>
        <translation>untitled level</translation>
    </message>
    <message>
        <source>The recovery copy of «%1» cannot be used (%2) and was set aside in %3.</source>
        <translation>The recovery copy of “%1” cannot be used (%2) and was set aside in %3.</translation>
    </message>
    <message numerus="yes">
        <source>%n recovery copies cannot be used and were set aside in %1.</source>
        <translation><numerusform>%n recovery copy cannot be used and was set aside in %1.</numerusform><numerusform>%n recovery copies cannot be used and were set aside in %1.</numerusform></translation>
    </message>
    <message>
        <source>last changed %1</source>
        <translation>last changed %1</translation>
    </message>
    <message>
        <source>%1 × %2, %3, last changed %4</source>
        <translation>%1 × %2, %3, last changed %4</translation>
    </message>
    <message numerus="yes">
        <source>%n cells painted</source>
        <translation><numerusform>%n cell painted</numerusform><numerusform>%n cells painted</numerusform></translation>
    </message>
    <message>
        <source>Unsaved changes to «%1» (%2) were recovered. Restore them?</source>
        <translation>Unsaved changes to “%1” (%2) were recovered. Restore them?</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>&amp;Discard the copy</source>
        <translation>&amp;Discard the copy</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>&amp;Later</translation>
    </message>
    <message>
        <source>«%1», %2</source>
        <translation>“%1”, %2</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Check the level files and open no window: a warning line for each problem, then one summary line each. Exit status: 0 when every file is valid, 1 when any is not, 2 for a usage error.</source>
        <translation>Check the level files and open no window: a warning line for each problem, then one summary line each. Exit status: 0 when every file is valid, 1 when any is not, 2 for a usage error.</translation>
    </message>
    <message>
        <source>With --check: a level with warnings fails too (exit status 1).</source>
        <translation>With --check: a level with warnings fails too (exit status 1).</translation>
    </message>
    <message>
        <source>The level editor of Nibblor.</source>
        <translation>The level editor of Nibblor.</translation>
    </message>
    <message>
        <source>--check needs at least one file</source>
        <translation>--check needs at least one file</translation>
    </message>
    <message>
        <source>file</source>
        <translation>file</translation>
    </message>
    <message>
        <source>[file...]</source>
        <translation>[file...]</translation>
    </message>
    <message>
        <source>Write a PNG thumbnail of LEVEL no larger than SIZE pixels: nibblor-editor --thumbnail SIZE LEVEL.xml OUT.png.</source>
        <translation>Write a PNG thumbnail of LEVEL no larger than SIZE pixels: nibblor-editor --thumbnail SIZE LEVEL.xml OUT.png.</translation>
    </message>
    <message>
        <source>With --render: the cell size, 1 to 48 pixels.</source>
        <translation>With --render: the cell size, 1 to 48 pixels.</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>With --render: pictures, not letters.</source>
        <translation>With --render: pictures, not letters.</translation>
    </message>
    <message>
        <source>--render takes LEVEL and OUT</source>
        <translation>--render takes LEVEL and OUT</translation>
    </message>
    <message>
        <source>--cell-size takes 1 to 48</source>
        <translation>--cell-size takes 1 to 48</translation>
    </message>
    <message>
        <source>--thumbnail takes SIZE, LEVEL and OUT</source>
        <translation>--thumbnail takes SIZE, LEVEL and OUT</translation>
    </message>
    <message>
        <source>DISPLAY is not set</source>
        <translation>DISPLAY is not set</translation>
    </message>
    <message>
        <source>no X server answers at DISPLAY=%1</source>
        <translation>no X server answers at DISPLAY=%1</translation>
    </message>
    <message>
        <source>cannot open the display (%1); --check, --render and --thumbnail need none</source>
        <translation>cannot open the display (%1); --check, --render and --thumbnail need none</translation>
    </message>
    <message>
        <source>bad thumbnail size «%1»: --thumbnail takes SIZE (1 or more pixels), LEVEL and OUT</source>
        <translation>bad thumbnail size “%1”: --thumbnail takes SIZE (1 or more pixels), LEVEL and OUT</translation>
    </message>
    <message>
        <source>With --check of a folder: the level files in its subfolders too.</source>
        <translation>With --check of a folder: the level files in its subfolders too.</translation>
    </message>
    <message>
        <source>--check found no level file (*.xml) in «%1»</source>
        <translation>--check found no level file (*.xml) in “%1”</translation>
    </message>
    <message>
        <source>Start an editor of its own, even where one runs already: the files open here, not in the running editor.</source>
        <translation>Start an editor of its own, even where one runs already: the files open here, not in the running editor.</translation>
    </message>
    <message>
        <source>The level files to open, each in a window, and folders, each as its level set; with --check, the files and folders to check.</source>
        <translation>The level files to open, each in a window, and folders, each as its level set; with --check, the files and folders to check.</translation>
    </message>
    <message>
        <source>With --check or --diff: print one JSON document instead of lines.</source>
        <translation>With --check or --diff: print one JSON document instead of lines.</translation>
    </message>
    <message>
        <source>Print the cells that differ from OLD to NEW, one a line, and open no window: nibblor-editor --diff OLD NEW. Exit status as diff's: 0 the same, 1 different, 2 trouble.</source>
        <translation>Print the cells that differ from OLD to NEW, one a line, and open no window: nibblor-editor --diff OLD NEW. Exit status as diff's: 0 the same, 1 different, 2 trouble.</translation>
    </message>
    <message>
        <source>With --diff: write NEW's picture with the changed cells marked to OUT.png.</source>
        <translation>With --diff: write NEW's picture with the changed cells marked to OUT.png.</translation>
    </message>
    <message>
        <source>OUT.png</source>
        <translation>OUT.png</translation>
    </message>
    <message>
        <source>Print LEVEL as rows of letters, top to bottom, for git's textconv: nibblor-editor --textconv LEVEL.</source>
        <translation>Print LEVEL as rows of letters, top to bottom, for git's textconv: nibblor-editor --textconv LEVEL.</translation>
    </message>
    <message>
        <source>Merge OURS and THEIRS from BASE cell by cell, as git's merge driver: nibblor-editor --merge BASE OURS THEIRS [-o OUT] [--name PATH]. Exit status: 0 merged, 1 conflicts (kept beside the level), 2 trouble.</source>
        <translation>Merge OURS and THEIRS from BASE cell by cell, as git's merge driver: nibblor-editor --merge BASE OURS THEIRS [-o OUT] [--name PATH]. Exit status: 0 merged, 1 conflicts (kept beside the level), 2 trouble.</translation>
    </message>
    <message>
        <source>OUT</source>
        <translation>OUT</translation>
    </message>
    <message>
        <source>With --merge: the level's real path, for the messages and the conflicts kept beside it.</source>
        <translation>With --merge: the level's real path, for the messages and the conflicts kept beside it.</translation>
    </message>
    <message>
        <source>PATH</source>
        <translation>PATH</translation>
    </message>
    <message>
        <source>--diff takes OLD and NEW</source>
        <translation>--diff takes OLD and NEW</translation>
    </message>
    <message>
        <source>--textconv takes one LEVEL</source>
        <translation>--textconv takes one LEVEL</translation>
    </message>
    <message>
        <source>--merge takes BASE, OURS and THEIRS</source>
        <translation>--merge takes BASE, OURS and THEIRS</translation>
    </message>
    <message>
        <source>--picture goes with --diff, -o and --name with --merge</source>
        <translation>--picture goes with --diff, -o and --name with --merge</translation>
    </message>
    <message>
        <source>--strict and --recursive go with --check, --json with --check or --diff</source>
        <translation>--strict and --recursive go with --check, --json with --check or --diff</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>cannot write to standard output: %1</translation>
    </message>
    <message>
        <source>Open a new window with an untitled level, in the running editor where one runs.</source>
        <translation>Open a new window with an untitled level, in the running editor where one runs.</translation>
    </message>
    <message>
        <source>Ask for a folder to show as a level set, in the running editor where one runs.</source>
        <translation>Ask for a folder to show as a level set, in the running editor where one runs.</translation>
    </message>
    <message>
        <source>--generate takes maze, caves or rooms, not «%1»</source>
        <translation>--generate takes maze, caves or rooms, not “%1”</translation>
    </message>
    <message>
        <source>--generate takes KIND and OUT</source>
        <translation>--generate takes KIND and OUT</translation>
    </message>
    <message>
        <source>--size takes 3 to 255</source>
        <translation>--size takes 3 to 255</translation>
    </message>
    <message>
        <source>--coins and --enemies take 0 or more</source>
        <translation>--coins and --enemies take 0 or more</translation>
    </message>
    <message>
        <source>--braid takes 0 to 100</source>
        <translation>--braid takes 0 to 100</translation>
    </message>
    <message>
        <source>--seed takes a whole number 0 or more</source>
        <translation>--seed takes a whole number 0 or more</translation>
    </message>
    <message>
        <source>--filter takes COMMAND and one LEVEL</source>
        <translation>--filter takes COMMAND and one LEVEL</translation>
    </message>
    <message>
        <source>--timeout takes 1 to 3600 seconds</source>
        <translation>--timeout takes 1 to 3600 seconds</translation>
    </message>
    <message>
        <source>With --merge: the file the merged level is saved to; without it, standard output. With --filter: the file the level is saved to; without it, the level's own.</source>
        <translation>With --merge: the file the merged level is saved to; without it, standard output. With --filter: the file the level is saved to; without it, the level's own.</translation>
    </message>
    <message>
        <source>Write a new level made by KIND (maze, caves or rooms) to OUT, playable as made: nibblor-editor --generate KIND [--size N] [--seed S] [--coins N] [--enemies N] [--braid P] OUT.xml. Needs no display.</source>
        <translation>Write a new level made by KIND (maze, caves or rooms) to OUT, playable as made: nibblor-editor --generate KIND [--size N] [--seed S] [--coins N] [--enemies N] [--braid P] OUT.xml. Needs no display.</translation>
    </message>
    <message>
        <source>KIND</source>
        <translation>KIND</translation>
    </message>
    <message>
        <source>With --generate: the level's side, 3 to 255.</source>
        <translation>With --generate: the level's side, 3 to 255.</translation>
    </message>
    <message>
        <source>With --generate: the seed; the same seed and settings make the same level. Without it, one is chosen and printed.</source>
        <translation>With --generate: the seed; the same seed and settings make the same level. Without it, one is chosen and printed.</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>With --generate: how many coins.</source>
        <translation>With --generate: how many coins.</translation>
    </message>
    <message>
        <source>With --generate: how many enemies.</source>
        <translation>With --generate: how many enemies.</translation>
    </message>
    <message>
        <source>With --generate maze: the percentage of dead ends opened into loops, 0 to 100.</source>
        <translation>With --generate maze: the percentage of dead ends opened into loops, 0 to 100.</translation>
    </message>
    <message>
        <source>P</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Put LEVEL's rows through COMMAND (no shell; %f and %d its path and folder) and save what it prints as the level: nibblor-editor --filter 'COMMAND' LEVEL.xml [-o OUT]. Exit status: the command's when it fails, 1 when its output is no level of that size.</source>
        <translation>Put LEVEL's rows through COMMAND (no shell; %f and %d its path and folder) and save what it prints as the level: nibblor-editor --filter 'COMMAND' LEVEL.xml [-o OUT]. Exit status: the command's when it fails, 1 when its output is no level of that size.</translation>
    </message>
    <message>
        <source>COMMAND</source>
        <translation>COMMAND</translation>
    </message>
    <message>
        <source>With --filter: the seconds the command may run, 1 to 3600.</source>
        <translation>With --filter: the seconds the command may run, 1 to 3600.</translation>
    </message>
    <message>
        <source>%1 %2 × %3, seed %4, %5 coins, %6 enemies</source>
        <translation>%1 %2 × %3, seed %4, %5 coins, %6 enemies</translation>
    </message>
    <message>
        <source>Write a PNG picture of LEVEL to OUT: nibblor-editor --render LEVEL.xml OUT.png; of a folder, one sheet of all its levels. Needs no display.</source>
        <translation>Write a PNG picture of LEVEL to OUT: nibblor-editor --render LEVEL.xml OUT.png; of a folder, one sheet of all its levels. Needs no display.</translation>
    </message>
</context>
</TS>