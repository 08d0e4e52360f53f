<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="ru">
<context>
    <name>Accessibility</name>
    <message>
        <source>unknown element</source>
        <translation>неизвестный элемент</translation>
    </message>
    <message>
        <source>column %1, row %2</source>
        <translation>столбец %1, строка %2</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Уровень</translation>
    </message>
    <message>
        <source>%1 columns, %2 rows</source>
        <translation>столбцов: %1, строк: %2</translation>
    </message>
    <message>
        <source>%1, in conflict with %2</source>
        <translation>%1, в конфликте с: %2</translation>
    </message>
    <message>
        <source>%1, changed from %2</source>
        <translation>%1, было: %2</translation>
    </message>
    <message>
        <source>%1, new</source>
        <translation>%1, новая клетка</translation>
    </message>
    <message>
        <source>%1, reachable</source>
        <translation>%1, досягаема</translation>
    </message>
</context>
<context>
    <name>ChangeBar</name>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Перечитать</translation>
    </message>
    <message>
        <source>&amp;Keep mine</source>
        <translation>&amp;Оставить мой</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
</context>
<context>
    <name>ChangeCommands</name>
    <message>
        <source>Changes since the file</source>
        <translation>Изменения после файла</translation>
    </message>
    <message>
        <source>Compare with…</source>
        <translation>Сравнить с…</translation>
    </message>
    <message>
        <source>Next change</source>
        <translation>Следующее изменение</translation>
    </message>
    <message>
        <source>Previous change</source>
        <translation>Предыдущее изменение</translation>
    </message>
    <message>
        <source>Take theirs</source>
        <translation>Взять их вариант</translation>
    </message>
    <message>
        <source>Keep ours</source>
        <translation>Оставить наш вариант</translation>
    </message>
    <message numerus="yes">
        <source>%n conflicts resolved.</source>
        <translation><numerusform>Разрешён %n конфликт.</numerusform><numerusform>Разрешены %n конфликта.</numerusform><numerusform>Разрешено %n конфликтов.</numerusform></translation>
    </message>
    <message>
        <source>No conflict here: the range holds none.</source>
        <translation>Здесь нет конфликтов: в выделении их нет.</translation>
    </message>
    <message>
        <source>Compare with</source>
        <translation>Сравнение</translation>
    </message>
    <message>
        <source>«%1» is of another size: only the cells both levels have are compared, and the others are marked as new.</source>
        <translation>«%1» другого размера: сравниваются только клетки, которые есть в обоих уровнях, остальные отмечены как новые.</translation>
    </message>
    <message>
        <source>No cell differs from the file.</source>
        <translation>Ни одна клетка не отличается от файла.</translation>
    </message>
    <message>
        <source>Next conflict</source>
        <translation>Следующий конфликт</translation>
    </message>
    <message>
        <source>Previous conflict</source>
        <translation>Предыдущий конфликт</translation>
    </message>
    <message numerus="yes">
        <source>%n conflict(s) left.</source>
        <translation><numerusform>Остался %n конфликт.</numerusform><numerusform>Осталось %n конфликта.</numerusform><numerusform>Осталось %n конфликтов.</numerusform></translation>
    </message>
    <message>
        <source>No conflict is left.</source>
        <translation>Конфликтов не осталось.</translation>
    </message>
    <message>
        <source>Conflict %1 of %2.</source>
        <translation>Конфликт %1 из %2.</translation>
    </message>
</context>
<context>
    <name>CommandFinder</name>
    <message>
        <source>Find a command</source>
        <translation>Найти команду</translation>
    </message>
    <message>
        <source>Type a command's name</source>
        <translation>Введите название команды</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Команды</translation>
    </message>
    <message numerus="yes">
        <source>%n command(s)</source>
        <translation><numerusform>%n команда</numerusform><numerusform>%n команды</numerusform><numerusform>%n команд</numerusform></translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Out of memory</source>
        <translation>Не хватает памяти</translation>
    </message>
    <message>
        <source>Сохранить изменения уровня без имени?</source>
        <translation>Сохранить изменения уровня без имени?</translation>
    </message>
    <message>
        <source>Сохранить изменения уровня «%1»?</source>
        <translation>Сохранить изменения уровня «%1»?</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Не сохранять</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>О&amp;тмена</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Заменить</translation>
    </message>
    <message>
        <source>Игровой уровень (*.xml)</source>
        <translation>Игровой уровень (*.xml)</translation>
    </message>
</context>
<context>
    <name>EditCommands</name>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Заполнить</translation>
    </message>
    <message>
        <source>Fill region</source>
        <translation>Заполнить область</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Выделить всё</translation>
    </message>
    <message>
        <source>Transpose</source>
        <translation>Транспонировать</translation>
    </message>
    <message>
        <source>Mirror left to right</source>
        <translation>Отразить слева направо</translation>
    </message>
    <message>
        <source>Mirror top to bottom</source>
        <translation>Отразить сверху вниз</translation>
    </message>
    <message>
        <source>Rotate clockwise</source>
        <translation>Повернуть по часовой стрелке</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Заменить…</translation>
    </message>
    <message>
        <source>Pick the element</source>
        <translation>Взять элемент клетки</translation>
    </message>
    <message>
        <source>The paste was cut at the level's edge.</source>
        <translation>Вставка обрезана по краю уровня.</translation>
    </message>
    <message>
        <source>Only a square range can be transposed or turned; this one is %1 × %2.</source>
        <translation>Транспонировать и поворачивать можно только квадратное выделение; это — %1 × %2.</translation>
    </message>
    <message numerus="yes">
        <source>%n cells changed.</source>
        <translation><numerusform>Изменена %n клетка.</numerusform><numerusform>Изменены %n клетки.</numerusform><numerusform>Изменено %n клеток.</numerusform></translation>
    </message>
    <message>
        <source>No cell changed.</source>
        <translation>Ни одна клетка не изменилась.</translation>
    </message>
    <message>
        <source>«%1» at %2, %3 is no element: nothing was picked.</source>
        <translation>«%1» в %2, %3 — не элемент: ничего не взято.</translation>
    </message>
</context>
<context>
    <name>Element</name>
    <message>
        <source>wall</source>
        <translation>стена</translation>
    </message>
    <message>
        <source>hero</source>
        <translation>герой</translation>
    </message>
    <message>
        <source>enemy</source>
        <translation>враг</translation>
    </message>
    <message>
        <source>coin</source>
        <translation>монета</translation>
    </message>
    <message>
        <source>empty floor</source>
        <translation>пустой пол</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>New level</source>
        <translation>Новый уровень</translation>
    </message>
    <message>
        <source>Open level</source>
        <translation>Открыть уровень</translation>
    </message>
    <message>
        <source>Save level</source>
        <translation>Сохранить уровень</translation>
    </message>
    <message>
        <source>New window</source>
        <translation>Новое окно</translation>
    </message>
    <message>
        <source>Open in new window…</source>
        <translation>Открыть в новом окне…</translation>
    </message>
    <message>
        <source>Open folder…</source>
        <translation>Открыть папку…</translation>
    </message>
    <message>
        <source>Export picture…</source>
        <translation>Сохранить картинку…</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Уровни</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Открытие папки</translation>
    </message>
    <message>
        <source>No recent levels</source>
        <translation>Недавних уровней нет</translation>
    </message>
    <message>
        <source>«%1» no longer exists and is taken off the recent levels.</source>
        <translation>«%1» больше не существует и убран из недавних уровней.</translation>
    </message>
    <message>
        <source>«%1» already exists. Replace it?</source>
        <translation>«%1» уже существует. Заменить его?</translation>
    </message>
    <message>
        <source>«%1» was changed by another program since it was opened. Replace it?</source>
        <translation>«%1» изменён другой программой после открытия. Заменить его?</translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation>Картинка PNG (*.png)</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Закрыть окно</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выйти</translation>
    </message>
</context>
<context>
    <name>FilterDialog</name>
    <message>
        <source>Filter through a command</source>
        <translation>Фильтр через команду</translation>
    </message>
    <message>
        <source> s</source>
        <translation> с</translation>
    </message>
    <message>
        <source>The range's rows go to the command's standard input as text; what it prints becomes the range. No shell runs it: %f is the level's file, %d its folder.</source>
        <translation>Строки выделения подаются команде на стандартный ввод текстом; то, что она выведет, становится выделением. Оболочка не запускается: %f — файл уровня, %d — его папка.</translation>
    </message>
    <message>
        <source>&amp;Command:</source>
        <translation>&amp;Команда:</translation>
    </message>
    <message>
        <source>&amp;Wait at most:</source>
        <translation>&amp;Ждать не дольше:</translation>
    </message>
</context>
<context>
    <name>GameCommand</name>
    <message>
        <source>a ' quote is never closed</source>
        <translation>одинарная кавычка не закрыта</translation>
    </message>
    <message>
        <source>a " quote is never closed</source>
        <translation>двойная кавычка не закрыта</translation>
    </message>
    <message>
        <source>no game command is set</source>
        <translation>команда игры не задана</translation>
    </message>
    <message>
        <source>no filter command is set</source>
        <translation>команда фильтра не задана</translation>
    </message>
</context>
<context>
    <name>GameCommandDialog</name>
    <message>
        <source>Game command</source>
        <translation>Команда игры</translation>
    </message>
    <message>
        <source>The &amp;command that starts the game. %f stands for the level's file and %d for its folder; with no %f the file is given last. Quotes work as in a shell; no shell runs it.</source>
        <translation>К&amp;оманда, которая запускает игру. %f — файл уровня, %d — его папка; без %f файл передаётся последним. Кавычки действуют как в оболочке, но оболочка её не запускает.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>This command cannot be used: %1.</source>
        <translation>Эту команду нельзя использовать: %1.</translation>
    </message>
</context>
<context>
    <name>GameCommands</name>
    <message>
        <source>Run the game</source>
        <translation>Запустить игру</translation>
    </message>
    <message>
        <source>Game command…</source>
        <translation>Команда игры…</translation>
    </message>
    <message>
        <source>The game is still running. Stop it and start it again?</source>
        <translation>Игра ещё идёт. Остановить её и запустить снова?</translation>
    </message>
    <message>
        <source>&amp;Stop and start again</source>
        <translation>&amp;Остановить и запустить снова</translation>
    </message>
    <message>
        <source>&amp;Let it run</source>
        <translation>&amp;Пусть идёт</translation>
    </message>
    <message>
        <source>Run the game from here</source>
        <translation>Запустить игру отсюда</translation>
    </message>
</context>
<context>
    <name>GamePanel</name>
    <message>
        <source>there is no file «%1»</source>
        <translation>нет файла «%1»</translation>
    </message>
    <message>
        <source>«%1» is no program that may be run</source>
        <translation>«%1» — не программа, которую можно запустить</translation>
    </message>
    <message>
        <source>no program «%1» is found in the folders of PATH</source>
        <translation>программа «%1» не найдена в папках PATH</translation>
    </message>
    <message>
        <source>the system would not start «%1»</source>
        <translation>система не запустила «%1»</translation>
    </message>
    <message>
        <source>The game</source>
        <translation>Игра</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>О&amp;становить</translation>
    </message>
    <message>
        <source>&amp;Hide</source>
        <translation>&amp;Скрыть</translation>
    </message>
    <message>
        <source>The game's output</source>
        <translation>Вывод игры</translation>
    </message>
    <message>
        <source>The game was stopped.</source>
        <translation>Игра остановлена.</translation>
    </message>
    <message>
        <source>The game crashed.</source>
        <translation>Игра завершилась аварийно.</translation>
    </message>
    <message>
        <source>The game ended with exit status %1.</source>
        <translation>Игра завершилась с кодом %1.</translation>
    </message>
    <message>
        <source>The game cannot start: %1.</source>
        <translation>Игру нельзя запустить: %1.</translation>
    </message>
    <message>
        <source>Programs the game started still run; Stop ends them.</source>
        <translation>Программы, запущенные игрой, ещё работают; «Остановить» завершит их.</translation>
    </message>
    <message>
        <source>The programs the game started were ended.</source>
        <translation>Программы, запущенные игрой, завершены.</translation>
    </message>
</context>
<context>
    <name>GenerateCommands</name>
    <message>
        <source>Generate…</source>
        <translation>Создать…</translation>
    </message>
    <message>
        <source>Scatter…</source>
        <translation>Разбросать…</translation>
    </message>
    <message>
        <source>Filter through a command…</source>
        <translation>Фильтр через команду…</translation>
    </message>
    <message>
        <source>A range to generate into needs at least %1 × %1 cells.</source>
        <translation>Для создания в выделении нужно не меньше %1 × %1 клеток.</translation>
    </message>
    <message>
        <source>Generated with seed %1.</source>
        <translation>Создано с зерном %1.</translation>
    </message>
    <message>
        <source>No free cell a hero reaches is left here.</source>
        <translation>Здесь не осталось свободных клеток, до которых доходит герой.</translation>
    </message>
    <message numerus="yes">
        <source>%n cell(s) scattered.</source>
        <translation><numerusform>Разбросана %n клетка.</numerusform><numerusform>Разбросаны %n клетки.</numerusform><numerusform>Разбросано %n клеток.</numerusform></translation>
    </message>
    <message>
        <source>Running «%1»…</source>
        <translation>Выполняется «%1»…</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Остановить</translation>
    </message>
    <message>
        <source>What it said on its error output:</source>
        <translation>Что она вывела в поток ошибок:</translation>
    </message>
</context>
<context>
    <name>GenerateDialog</name>
    <message>
        <source>Maze</source>
        <translation>Лабиринт</translation>
    </message>
    <message>
        <source>Caves</source>
        <translation>Пещеры</translation>
    </message>
    <message>
        <source>Rooms</source>
        <translation>Комнаты</translation>
    </message>
    <message>
        <source>&amp;New seed</source>
        <translation>&amp;Новое зерно</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Создание уровня</translation>
    </message>
    <message>
        <source>As many as suit the size</source>
        <translation>Сколько подходит по размеру</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Предпросмотр</translation>
    </message>
    <message>
        <source>&amp;Kind:</source>
        <translation>&amp;Вид:</translation>
    </message>
    <message>
        <source>&amp;Seed:</source>
        <translation>&amp;Зерно:</translation>
    </message>
    <message>
        <source>&amp;Loops:</source>
        <translation>&amp;Петли:</translation>
    </message>
    <message>
        <source>&amp;Coins:</source>
        <translation>&amp;Монеты:</translation>
    </message>
    <message>
        <source>&amp;Enemies:</source>
        <translation>&amp;Враги:</translation>
    </message>
    <message>
        <source>%1 × %2 cells</source>
        <translation>%1 × %2 клеток</translation>
    </message>
</context>
<context>
    <name>LevelCheck</name>
    <message numerus="yes">
        <source>%n hero(es)</source>
        <translation><numerusform>%n герой</numerusform><numerusform>%n героя</numerusform><numerusform>%n героев</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n coin(s)</source>
        <translation><numerusform>%n монета</numerusform><numerusform>%n монеты</numerusform><numerusform>%n монет</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n enem(y/ies)</source>
        <translation><numerusform>%n враг</numerusform><numerusform>%n врага</numerusform><numerusform>%n врагов</numerusform></translation>
    </message>
</context>
<context>
    <name>LevelDiff</name>
    <message>
        <source>size</source>
        <translation>размер</translation>
    </message>
    <message>
        <source>added</source>
        <translation>добавлена</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>удалена</translation>
    </message>
    <message>
        <source>no change</source>
        <translation>без изменений</translation>
    </message>
    <message numerus="yes">
        <source>%n cells changed</source>
        <translation><numerusform>изменена %n клетка</numerusform><numerusform>изменены %n клетки</numerusform><numerusform>изменено %n клеток</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n cells added</source>
        <translation><numerusform>добавлена %n клетка</numerusform><numerusform>добавлены %n клетки</numerusform><numerusform>добавлено %n клеток</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n cells removed</source>
        <translation><numerusform>удалена %n клетка</numerusform><numerusform>удалены %n клетки</numerusform><numerusform>удалено %n клеток</numerusform></translation>
    </message>
    <message>
        <source>levels of different sizes do not merge (base %1, ours %2, theirs %3)</source>
        <translation>уровни разных размеров не сливаются (исходный %1, наш %2, их %3)</translation>
    </message>
    <message>
        <source>ours</source>
        <translation>наш</translation>
    </message>
    <message>
        <source>theirs</source>
        <translation>их</translation>
    </message>
    <message>
        <source>base</source>
        <translation>исходный</translation>
    </message>
    <message numerus="yes">
        <source>%n conflicts, kept in %1</source>
        <translation><numerusform>%n конфликт, сохранён в %1</numerusform><numerusform>%n конфликта, сохранены в %1</numerusform><numerusform>%n конфликтов, сохранены в %1</numerusform></translation>
    </message>
    <message>
        <source>cannot merge as text: git does not start</source>
        <translation>нельзя слить как текст: git не запускается</translation>
    </message>
    <message>
        <source>not a level (%1: %2); merged as text, as git merges it</source>
        <translation>не уровень (%1: %2); слит как текст, как сливает git</translation>
    </message>
    <message numerus="yes">
        <source>%n conflicts, not kept: the merged level went to standard output, and with no -o or --name there is no level to keep them beside</source>
        <translation><numerusform>%n конфликт не сохранён: слитый уровень выведен в стандартный вывод, а без -o или --name его не к чему положить</numerusform><numerusform>%n конфликта не сохранены: слитый уровень выведен в стандартный вывод, а без -o или --name их не к чему положить</numerusform><numerusform>%n конфликтов не сохранены: слитый уровень выведен в стандартный вывод, а без -o или --name их не к чему положить</numerusform></translation>
    </message>
</context>
<context>
    <name>LevelFileError</name>
    <message>
        <source>File not found</source>
        <translation>Файл не найден</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>Доступ к файлу запрещён</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Диск заполнен</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>Ошибка ввода-вывода %1</translation>
    </message>
    <message>
        <source>The name is too long</source>
        <translation>Имя слишком длинное</translation>
    </message>
    <message>
        <source>This is a folder, not a file</source>
        <translation>Это папка, а не файл</translation>
    </message>
    <message>
        <source>A part of the path is not a folder</source>
        <translation>Часть пути не является папкой</translation>
    </message>
    <message>
        <source>Too many symbolic links</source>
        <translation>Слишком много символических ссылок</translation>
    </message>
    <message>
        <source>The disk is read-only</source>
        <translation>Диск только для чтения</translation>
    </message>
    <message>
        <source>File too large: a limit set for this program or this disk allows no file this big</source>
        <translation>Файл слишком велик: ограничение для этой программы или этого диска не допускает такой файл</translation>
    </message>
    <message>
        <source>There is no space left on the disk</source>
        <translation>На диске не осталось места</translation>
    </message>
    <message>
        <source>Your disk quota is used up</source>
        <translation>Ваша дисковая квота исчерпана</translation>
    </message>
    <message>
        <source>You have no permission for this file or its folder</source>
        <translation>Нет прав на этот файл или его папку</translation>
    </message>
    <message>
        <source>The operation is not permitted on this file</source>
        <translation>Это действие с файлом не разрешено</translation>
    </message>
    <message>
        <source>The disk reported a read or write error</source>
        <translation>Диск сообщил об ошибке чтения или записи</translation>
    </message>
    <message>
        <source>The file is in use</source>
        <translation>Файл занят</translation>
    </message>
    <message>
        <source>The file is a running program</source>
        <translation>Файл — запущенная программа</translation>
    </message>
    <message>
        <source>Too many files are open</source>
        <translation>Открыто слишком много файлов</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Не хватает памяти</translation>
    </message>
    <message>
        <source>The file and its folder are on different disks</source>
        <translation>Файл и его папка на разных дисках</translation>
    </message>
    <message>
        <source>The network file is no longer available</source>
        <translation>Сетевой файл больше недоступен</translation>
    </message>
    <message>
        <source>System error: %1</source>
        <translation>Системная ошибка: %1</translation>
    </message>
    <message>
        <source>Invalid level file: the file is larger than %1 MiB</source>
        <translation>Неверный файл уровня: файл больше %1 МиБ</translation>
    </message>
    <message>
        <source>Invalid level file: line %1 has no closing tag</source>
        <translation>Неверный файл уровня: в строке %1 нет закрывающего тега</translation>
    </message>
    <message>
        <source>Invalid level file: line %1 has spaces after the closing list tag</source>
        <translation>Неверный файл уровня: в строке %1 пробелы после закрывающего тега списка</translation>
    </message>
    <message>
        <source>Invalid level file: line %1 holds more than %2 cells</source>
        <translation>Неверный файл уровня: в строке %1 больше %2 клеток</translation>
    </message>
    <message>
        <source>Invalid level file: line %1 makes more than %2 columns</source>
        <translation>Неверный файл уровня: строка %1 даёт больше %2 столбцов</translation>
    </message>
    <message>
        <source>Cannot paste: %1 at line %2, column %3 is no level element</source>
        <translation>Нельзя вставить: %1 в строке %2, столбце %3 — не элемент уровня</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Это не обычный файл</translation>
    </message>
    <message>
        <source>The folder does not exist</source>
        <translation>Папка не существует</translation>
    </message>
    <message>
        <source>Another program changed the file during the save</source>
        <translation>Другая программа изменила файл во время сохранения</translation>
    </message>
    <message>
        <source>Is a folder</source>
        <translation>Это папка</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Файл слишком велик</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Имя файла слишком длинное</translation>
    </message>
    <message>
        <source>Too many links</source>
        <translation>Слишком много ссылок</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Путь не найден</translation>
    </message>
    <message>
        <source>Disk error</source>
        <translation>Ошибка диска</translation>
    </message>
    <message>
        <source>File in use</source>
        <translation>Файл занят</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Открыто слишком много файлов</translation>
    </message>
</context>
<context>
    <name>LevelFilter</name>
    <message>
        <source>line %1, column %2: «%3» is no element</source>
        <translation>строка %1, столбец %2: «%3» — не элемент</translation>
    </message>
    <message>
        <source>it gave %1 rows of up to %2 cells for %3 rows of %4</source>
        <translation>он дал %1 строк до %2 клеток вместо %3 строк по %4</translation>
    </message>
    <message>
        <source>The filter could not start: %1</source>
        <translation>Фильтр не удалось запустить: %1</translation>
    </message>
    <message>
        <source>The filter took too long and was stopped.</source>
        <translation>Фильтр работал слишком долго и был остановлен.</translation>
    </message>
    <message>
        <source>The filter printed more than the range holds and was stopped.</source>
        <translation>Фильтр вывел больше, чем вмещает выделение, и был остановлен.</translation>
    </message>
    <message>
        <source>The filter failed with exit status %1.</source>
        <translation>Фильтр завершился с ошибкой, код выхода %1.</translation>
    </message>
    <message>
        <source>The filter crashed.</source>
        <translation>Фильтр аварийно завершился.</translation>
    </message>
    <message>
        <source>The filter was stopped.</source>
        <translation>Фильтр остановлен.</translation>
    </message>
    <message>
        <source>The filter's output is no range: %1</source>
        <translation>Вывод фильтра — не выделение: %1</translation>
    </message>
</context>
<context>
    <name>LevelPicture</name>
    <message>
        <source>Cannot write the picture: %1.</source>
        <translation>Не удалось записать картинку: %1.</translation>
    </message>
</context>
<context>
    <name>LevelProblem</name>
    <message>
        <source>the level has no hero</source>
        <translation>на уровне нет героя</translation>
    </message>
    <message>
        <source>another hero: the level already has one</source>
        <translation>ещё один герой: на уровне он уже есть</translation>
    </message>
    <message>
        <source>the hero cannot reach this coin</source>
        <translation>герой не может добраться до этой монеты</translation>
    </message>
    <message>
        <source>«%1» is no element (1 cell)</source>
        <translation>«%1» — не элемент (1 клетка)</translation>
    </message>
    <message>
        <source>«%1» is no element (%2 cells)</source>
        <translation>«%1» — не элемент (клеток: %2)</translation>
    </message>
    <message>
        <source>this line is short of 1 cell, read as empty floor</source>
        <translation>в этой строке не хватает 1 клетки, прочитана как пустой пол</translation>
    </message>
    <message>
        <source>this line is short of %1 cells, read as empty floor</source>
        <translation>в этой строке не хватает клеток: %1, прочитаны как пустой пол</translation>
    </message>
    <message>
        <source>the file holds no message line: it opens as one empty cell</source>
        <translation>в файле нет ни одной строки message: он открывается как одна пустая клетка</translation>
    </message>
    <message>
        <source>the first line is not "&lt;messagelist&gt;"</source>
        <translation>первая строка — не «&lt;messagelist&gt;»</translation>
    </message>
    <message>
        <source>a merge conflict: ours %1, theirs %2, base %3</source>
        <translation>конфликт слияния: наш %1, их %2, исходный %3</translation>
    </message>
    <message>
        <source>the conflicts kept beside the level are stale: the level is no longer what the merge left, so they are not offered</source>
        <translation>конфликты, сохранённые рядом с уровнем, устарели: уровень уже не тот, что оставило слияние, поэтому они не предлагаются</translation>
    </message>
    <message>
        <source>the conflicts kept beside the level cannot be read</source>
        <translation>конфликты, сохранённые рядом с уровнем, нельзя прочитать</translation>
    </message>
</context>
<context>
    <name>LevelSet</name>
    <message>
        <source>%1, not yet read</source>
        <translation>%1, ещё не прочитан</translation>
    </message>
    <message>
        <source>%1, %2 × %3, %4</source>
        <translation>%1, %2 × %3, %4</translation>
    </message>
    <message numerus="yes">
        <source>%n problems</source>
        <translation><numerusform>%n проблема</numerusform><numerusform>%n проблемы</numerusform><numerusform>%n проблем</numerusform></translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>не хватает памяти</translation>
    </message>
</context>
<context>
    <name>LevelSetCommands</name>
    <message>
        <source>New level here</source>
        <translation>Новый уровень здесь</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Имя:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открытие</translation>
    </message>
    <message>
        <source>New level here…</source>
        <translation>Новый уровень здесь…</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Дублировать</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Delete…</source>
        <translation>Удалить…</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Переместить выше</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Переместить ниже</translation>
    </message>
    <message>
        <source>Export pictures…</source>
        <translation>Экспорт картинок…</translation>
    </message>
    <message>
        <source>Export sheet…</source>
        <translation>Экспорт листа…</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Отменить: %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Повторить: %1</translation>
    </message>
    <message>
        <source>git's index follows.</source>
        <translation>Индекс git обновлён.</translation>
    </message>
    <message>
        <source>«%1» made.</source>
        <translation>Создан «%1».</translation>
    </message>
    <message>
        <source>Move «%1» to the trash?</source>
        <translation>Переместить «%1» в корзину?</translation>
    </message>
    <message numerus="yes">
        <source>Move %n levels to the trash?</source>
        <translation><numerusform>Переместить %n уровень в корзину?</numerusform><numerusform>Переместить %n уровня в корзину?</numerusform><numerusform>Переместить %n уровней в корзину?</numerusform></translation>
    </message>
    <message>
        <source>Move to &amp;trash</source>
        <translation>В &amp;корзину</translation>
    </message>
    <message numerus="yes">
        <source>%n levels moved to the trash; Undo brings them back.</source>
        <translation><numerusform>%n уровень перемещён в корзину; отмена вернёт его.</numerusform><numerusform>%n уровня перемещены в корзину; отмена вернёт их.</numerusform><numerusform>%n уровней перемещены в корзину; отмена вернёт их.</numerusform></translation>
    </message>
    <message>
        <source>Only a numbered level moves.</source>
        <translation>Перемещаются только уровни с номером.</translation>
    </message>
    <message>
        <source>Nothing to swap with there.</source>
        <translation>Там не с чем поменяться местами.</translation>
    </message>
    <message>
        <source>«%1» is now «%2».</source>
        <translation>«%1» теперь «%2».</translation>
    </message>
    <message>
        <source>Export pictures to</source>
        <translation>Экспорт картинок в</translation>
    </message>
    <message numerus="yes">
        <source>Replace %n pictures there already?</source>
        <translation><numerusform>Заменить %n картинку, которая там уже есть?</numerusform><numerusform>Заменить %n картинки, которые там уже есть?</numerusform><numerusform>Заменить %n картинок, которые там уже есть?</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n pictures written.</source>
        <translation><numerusform>Записана %n картинка.</numerusform><numerusform>Записаны %n картинки.</numerusform><numerusform>Записано %n картинок.</numerusform></translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation>Картинка PNG (*.png)</translation>
    </message>
    <message numerus="yes">
        <source>The sheet of %n levels is written.</source>
        <translation><numerusform>Лист из %n уровня записан.</numerusform><numerusform>Лист из %n уровней записан.</numerusform><numerusform>Лист из %n уровней записан.</numerusform></translation>
    </message>
</context>
<context>
    <name>LevelSetEdits</name>
    <message>
        <source>«%1» exists already</source>
        <translation>«%1» уже существует</translation>
    </message>
    <message>
        <source>«%1» cannot be renamed</source>
        <translation>«%1» не удаётся переименовать</translation>
    </message>
    <message>
        <source>«%1» cannot be moved to the trash</source>
        <translation>«%1» не удаётся переместить в корзину</translation>
    </message>
    <message>
        <source>«%1» cannot be written</source>
        <translation>«%1» не удаётся записать</translation>
    </message>
    <message>
        <source>«%1» is no name for a level in this folder</source>
        <translation>«%1» не подходит как имя уровня в этой папке</translation>
    </message>
    <message>
        <source>New level %1</source>
        <translation>новый уровень %1</translation>
    </message>
    <message>
        <source>«%1» cannot be read</source>
        <translation>«%1» не удаётся прочитать</translation>
    </message>
    <message>
        <source> copy</source>
        <translation> копия</translation>
    </message>
    <message>
        <source>Duplicate %1</source>
        <translation>дублирование %1</translation>
    </message>
    <message>
        <source>Rename %1 to %2</source>
        <translation>переименование %1 в %2</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>удаление %1</translation>
    </message>
    <message numerus="yes">
        <source>Delete %n levels</source>
        <translation><numerusform>удаление %n уровня</numerusform><numerusform>удаление %n уровней</numerusform><numerusform>удаление %n уровней</numerusform></translation>
    </message>
    <message>
        <source>Move %1 up</source>
        <translation>перемещение %1 выше</translation>
    </message>
    <message>
        <source>Move %1 down</source>
        <translation>перемещение %1 ниже</translation>
    </message>
</context>
<context>
    <name>LevelSetWindow</name>
    <message>
        <source>not a level</source>
        <translation>не уровень</translation>
    </message>
    <message>
        <source>%1 × %2, %3</source>
        <translation>%1 × %2, %3</translation>
    </message>
    <message numerus="yes">
        <source>%n problems</source>
        <translation><numerusform>%n проблема</numerusform><numerusform>%n проблемы</numerusform><numerusform>%n проблем</numerusform></translation>
    </message>
    <message>
        <source>%1 × %2</source>
        <translation>%1 × %2</translation>
    </message>
    <message>
        <source>Levels in «%1»</source>
        <translation>Уровни в «%1»</translation>
    </message>
    <message>
        <source>Filter by name</source>
        <translation>Отбор по имени</translation>
    </message>
    <message>
        <source>&amp;Problems only</source>
        <translation>Только с &amp;проблемами</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Уровни</translation>
    </message>
    <message numerus="yes">
        <source>%n levels</source>
        <translation><numerusform>%n уровень</numerusform><numerusform>%n уровня</numerusform><numerusform>%n уровней</numerusform></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 из %2</translation>
    </message>
    <message>
        <source>The folder is gone; it is shown again when it comes back.</source>
        <translation>Папки больше нет; она появится снова, когда вернётся.</translation>
    </message>
    <message>
        <source>By name</source>
        <translation>По имени</translation>
    </message>
    <message>
        <source>By size</source>
        <translation>По размеру</translation>
    </message>
    <message>
        <source>By problems</source>
        <translation>По проблемам</translation>
    </message>
    <message>
        <source>By time changed</source>
        <translation>По времени изменения</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Порядок</translation>
    </message>
    <message>
        <source>Renamed; git's index follows.</source>
        <translation>Переименовано; индекс git обновлён.</translation>
    </message>
    <message>
        <source>Renamed.</source>
        <translation>Переименовано.</translation>
    </message>
</context>
<context>
    <name>PaintingCommands</name>
    <message>
        <source>No symmetry</source>
        <translation>Без симметрии</translation>
    </message>
    <message>
        <source>Left and right</source>
        <translation>Слева и справа</translation>
    </message>
    <message>
        <source>Top and bottom</source>
        <translation>Сверху и снизу</translation>
    </message>
    <message>
        <source>Left, right, top and bottom</source>
        <translation>Слева, справа, сверху и снизу</translation>
    </message>
    <message>
        <source>Four-fold turn</source>
        <translation>Поворот на четверть</translation>
    </message>
    <message>
        <source>Smaller brush</source>
        <translation>Кисть меньше</translation>
    </message>
    <message>
        <source>Larger brush</source>
        <translation>Кисть больше</translation>
    </message>
    <message>
        <source>Round brush</source>
        <translation>Круглая кисть</translation>
    </message>
    <message>
        <source>Next symmetry</source>
        <translation>Следующая симметрия</translation>
    </message>
    <message>
        <source>Axes through the current cell</source>
        <translation>Оси через текущую клетку</translation>
    </message>
    <message>
        <source>Axes through the level's centre</source>
        <translation>Оси через центр уровня</translation>
    </message>
    <message>
        <source>Symmetry: %1</source>
        <translation>Симметрия: %1</translation>
    </message>
    <message>
        <source>Resize level…</source>
        <translation>Размер уровня…</translation>
    </message>
    <message>
        <source>Crop to range</source>
        <translation>Обрезать по выделению</translation>
    </message>
    <message>
        <source>Show reach</source>
        <translation>Показать досягаемость</translation>
    </message>
</context>
<context>
    <name>ProblemsList</name>
    <message>
        <source>The level has no problems.</source>
        <translation>На уровне нет проблем.</translation>
    </message>
</context>
<context>
    <name>RecoveredDialog</name>
    <message>
        <source>Recovered levels</source>
        <translation>Восстановленные уровни</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Восстановить</translation>
    </message>
    <message>
        <source>&amp;Discard all</source>
        <translation>&amp;Удалить все</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>&amp;Позже</translation>
    </message>
    <message numerus="yes">
        <source>Unsaved changes to %n levels were recovered. Restore the ones chosen here, each in a window of its own; the others are offered again at the next start.</source>
        <translation><numerusform>Восстановлены несохранённые изменения %n уровня. Восстановите выбранные здесь, каждый в своём окне; остальные будут предложены при следующем запуске.</numerusform><numerusform>Восстановлены несохранённые изменения %n уровней. Восстановите выбранные здесь, каждый в своём окне; остальные будут предложены при следующем запуске.</numerusform><numerusform>Восстановлены несохранённые изменения %n уровней. Восстановите выбранные здесь, каждый в своём окне; остальные будут предложены при следующем запуске.</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>Discard the unsaved changes to all %n levels? They cannot be brought back.</source>
        <translation><numerusform>Отбросить несохранённые изменения %n уровня? Вернуть их будет нельзя.</numerusform><numerusform>Отбросить несохранённые изменения всех %n уровней? Вернуть их будет нельзя.</numerusform><numerusform>Отбросить несохранённые изменения всех %n уровней? Вернуть их будет нельзя.</numerusform></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>О&amp;тмена</translation>
    </message>
</context>
<context>
    <name>RecoveryCopy</name>
    <message>
        <source>the folder cannot be made</source>
        <translation>папку нельзя создать</translation>
    </message>
    <message>
        <source>the copy cannot be locked</source>
        <translation>копию нельзя заблокировать</translation>
    </message>
    <message>
        <source>No recovery copy can be kept in %1: %2</source>
        <translation>Резервную копию нельзя хранить в %1: %2</translation>
    </message>
    <message>
        <source>the copy is cut short</source>
        <translation>копия обрезана</translation>
    </message>
    <message>
        <source>the copy is not what was written</source>
        <translation>копия не совпадает с записанной</translation>
    </message>
    <message>
        <source>its description is missing or cannot be read</source>
        <translation>её описание отсутствует или не читается</translation>
    </message>
    <message>
        <source>No recovery copy can be kept: %1.</source>
        <translation>Резервную копию сохранить нельзя: %1.</translation>
    </message>
</context>
<context>
    <name>ReplaceDialog</name>
    <message>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <source>«%1», no element</source>
        <translation>«%1», не элемент</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Заменить</translation>
    </message>
    <message>
        <source>&amp;with</source>
        <translation>&amp;на</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ResizeDialog</name>
    <message>
        <source>Resize level</source>
        <translation>Размер уровня</translation>
    </message>
    <message>
        <source>&amp;Keep the proportions</source>
        <translation>&amp;Сохранять пропорции</translation>
    </message>
    <message>
        <source>&amp;Columns:</source>
        <translation>&amp;Столбцов:</translation>
    </message>
    <message>
        <source>&amp;Rows:</source>
        <translation>С&amp;трок:</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Вверху слева</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Вверху</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Вверху справа</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Слева</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>В центре</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Справа</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>Внизу слева</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Внизу</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>Внизу справа</translation>
    </message>
    <message>
        <source>Anchor</source>
        <translation>Привязка</translation>
    </message>
    <message>
        <source>New cells</source>
        <translation>Новые клетки</translation>
    </message>
    <message>
        <source>Empty &amp;floor</source>
        <translation>&amp;Пустой пол</translation>
    </message>
    <message>
        <source>&amp;Wall</source>
        <translation>С&amp;тена</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ScatterDialog</name>
    <message>
        <source>Scatter</source>
        <translation>Разбросать</translation>
    </message>
    <message>
        <source>Coins</source>
        <translation>Монеты</translation>
    </message>
    <message>
        <source>Enemies</source>
        <translation>Враги</translation>
    </message>
    <message>
        <source>&amp;Element:</source>
        <translation>&amp;Элемент:</translation>
    </message>
    <message>
        <source>&amp;How many:</source>
        <translation>&amp;Сколько:</translation>
    </message>
    <message>
        <source>&amp;Seed:</source>
        <translation>&amp;Зерно:</translation>
    </message>
    <message numerus="yes">
        <source>%n free cells a hero reaches.</source>
        <translation><numerusform>%n свободная клетка, до которой доходит герой.</numerusform><numerusform>%n свободные клетки, до которых доходит герой.</numerusform><numerusform>%n свободных клеток, до которых доходит герой.</numerusform></translation>
    </message>
    <message>
        <source>&amp;Density:</source>
        <translation>&amp;Плотность:</translation>
    </message>
</context>
<context>
    <name>SelectTool</name>
    <message>
        <source>The cells moved past the level's edge were cut.</source>
        <translation>Клетки, вынесенные за край уровня, обрезаны.</translation>
    </message>
</context>
<context>
    <name>StampTool</name>
    <message>
        <source>Copy a range first: the stamp is the cells last copied.</source>
        <translation>Сначала скопируйте диапазон: штамп — это последние скопированные клетки.</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>other %1</source>
        <translation>прочие %1</translation>
    </message>
    <message>
        <source>no problems</source>
        <translation>нет проблем</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 пкс</translation>
    </message>
    <message numerus="yes">
        <source>%n problems</source>
        <translation><numerusform>%n проблема</numerusform><numerusform>%n проблемы</numerusform><numerusform>%n проблем</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n changed</source>
        <translation><numerusform>изменена %n</numerusform><numerusform>изменены %n</numerusform><numerusform>изменено %n</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n changed from «%1»</source>
        <translation><numerusform>изменена %n относительно «%1»</numerusform><numerusform>изменены %n относительно «%1»</numerusform><numerusform>изменено %n относительно «%1»</numerusform></translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>Редактор уровней для Nibblor</source>
        <translation>Редактор уровней для Nibblor</translation>
    </message>
    <message>
        <source>New level</source>
        <translation>Новый уровень</translation>
    </message>
    <message>
        <source>Open level</source>
        <translation>Открыть уровень</translation>
    </message>
    <message>
        <source>Save level</source>
        <translation>Сохранить уровень</translation>
    </message>
    <message>
        <source>Стена</source>
        <translation>Стена</translation>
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
        <translation>Плохой</translation>
    </message>
    <message>
        <source>Монета</source>
        <translation>Монета</translation>
    </message>
    <message>
        <source>Ластик</source>
        <translation>Ластик</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>«%1» was changed by another program and has been read again.</source>
        <translation>«%1» изменён другой программой и прочитан заново.</translation>
    </message>
    <message>
        <source>The file was changed by another program.</source>
        <translation>Файл изменён другой программой.</translation>
    </message>
    <message>
        <source>The file was deleted or moved away by another program. Save to keep the level.</source>
        <translation>Файл удалён или перемещён другой программой. Сохраните, чтобы не потерять уровень.</translation>
    </message>
    <message>
        <source>The file was changed by another program and cannot be read: %1</source>
        <translation>Файл изменён другой программой и не читается: %1</translation>
    </message>
    <message>
        <source>Changes other programs make to «%1» cannot be noticed.</source>
        <translation>Изменения «%1» другими программами не будут замечены.</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Инструменты</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Another program emptied the file or cut it short. Reload it, or keep your level.</source>
        <translation>Другая программа опустошила или обрезала файл. Перечитайте его или оставьте свой уровень.</translation>
    </message>
    <message>
        <source>The oldest undo steps were dropped to keep the history under %1 MB.</source>
        <translation>Самые старые шаги отмены удалены, чтобы история занимала меньше %1 МБ.</translation>
    </message>
    <message>
        <source>Problems of the level</source>
        <translation>Проблемы уровня</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Инструмент</translation>
    </message>
    <message>
        <source>The game</source>
        <translation>Игра</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Изменения</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>The conflicts kept in «%1» belong to a merge the level no longer holds: they are not offered, and the file is left as it is.</source>
        <translation>Конфликты из «%1» относятся к слиянию, которого уже нет в уровне: они не предлагаются, а файл оставлен как есть.</translation>
    </message>
    <message>
        <source>Brush</source>
        <translation>Кисть</translation>
    </message>
    <message>
        <source>Symmetry</source>
        <translation>Симметрия</translation>
    </message>
    <message>
        <source>Undo history</source>
        <translation>История изменений</translation>
    </message>
    <message>
        <source>The level as it began</source>
        <translation>Уровень в начале</translation>
    </message>
    <message>
        <source>untitled %1</source>
        <translation>без имени %1</translation>
    </message>
    <message>
        <source>Find a command…</source>
        <translation>Найти команду…</translation>
    </message>
    <message>
        <source>tool bar</source>
        <translation>панель инструментов</translation>
    </message>
    <message>
        <source>grid's menu</source>
        <translation>меню сетки</translation>
    </message>
</context>
<context>
    <name>Tool</name>
    <message>
        <source>Paint</source>
        <translation>Рисование</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Выделение</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Линия</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Прямоугольник</translation>
    </message>
    <message>
        <source>Filled rectangle</source>
        <translation>Закрашенный прямоугольник</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Эллипс</translation>
    </message>
    <message>
        <source>Filled ellipse</source>
        <translation>Закрашенный эллипс</translation>
    </message>
    <message>
        <source>A click or a key paints the cell it reaches; a drag makes a range</source>
        <translation>Щелчок или клавиша закрашивает клетку, до которой дошли; перетаскивание выделяет диапазон</translation>
    </message>
    <message>
        <source>A click or a drag makes a range, painting nothing; a drag inside a range moves its cells</source>
        <translation>Щелчок или перетаскивание выделяет диапазон, ничего не закрашивая; перетаскивание внутри диапазона переносит его клетки</translation>
    </message>
    <message>
        <source>A line from the cell pressed to the cell let go</source>
        <translation>Линия от клетки, где нажали, до клетки, где отпустили</translation>
    </message>
    <message>
        <source>A rectangle's outline between the two cells</source>
        <translation>Контур прямоугольника между двумя клетками</translation>
    </message>
    <message>
        <source>A filled rectangle between the two cells</source>
        <translation>Закрашенный прямоугольник между двумя клетками</translation>
    </message>
    <message>
        <source>An ellipse's outline in the box between the two cells</source>
        <translation>Контур эллипса в прямоугольнике между двумя клетками</translation>
    </message>
    <message>
        <source>A filled ellipse in the box between the two cells</source>
        <translation>Закрашенный эллипс в прямоугольнике между двумя клетками</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Карандаш</translation>
    </message>
    <message>
        <source>A stroke paints every cell the brush passes</source>
        <translation>Штрих закрашивает каждую клетку, по которой прошла кисть</translation>
    </message>
    <message>
        <source>%1, round brush %2</source>
        <translation>%1, круглая кисть %2</translation>
    </message>
    <message>
        <source>%1, brush %2</source>
        <translation>%1, кисть %2</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>Штамп</translation>
    </message>
    <message>
        <source>The cells last copied, stamped where clicked; a drag stamps them along; Z turns, X mirrors</source>
        <translation>Последние скопированные клетки ставятся там, где щёлкнули; перетаскивание ставит их вдоль пути; Z поворачивает, X отражает</translation>
    </message>
</context>
<context>
    <name>ToolBar</name>
    <message>
        <source>Key: %1</source>
        <translation>Клавиша: %1</translation>
    </message>
    <message>
        <source>More tools</source>
        <translation>Ещё инструменты</translation>
    </message>
</context>
<context>
    <name>Tw_h_new_level</name>
    <message>
        <source>Ширина и высота уровня</source>
        <translation>Ширина и высота уровня</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>UndoStep</name>
    <message>
        <source>Flood fill</source>
        <translation>заливку области</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>вставку</translation>
    </message>
    <message>
        <source>New level</source>
        <translation>новый уровень</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>открытие уровня</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>перечитывание файла</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>восстановление</translation>
    </message>
    <message>
        <source>Paint</source>
        <translation>рисование</translation>
    </message>
    <message>
        <source>Transpose</source>
        <translation>транспонирование</translation>
    </message>
    <message>
        <source>Mirror left to right</source>
        <translation>отражение слева направо</translation>
    </message>
    <message>
        <source>Mirror top to bottom</source>
        <translation>отражение сверху вниз</translation>
    </message>
    <message>
        <source>Rotate clockwise</source>
        <translation>поворот по часовой стрелке</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>заполнение</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>очистку</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>вырезание</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>копирование</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>перемещение</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>линию</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>прямоугольник</translation>
    </message>
    <message>
        <source>Filled rectangle</source>
        <translation>закрашенный прямоугольник</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>эллипс</translation>
    </message>
    <message>
        <source>Filled ellipse</source>
        <translation>закрашенный эллипс</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>замену</translation>
    </message>
    <message>
        <source>Take theirs</source>
        <translation>выбор их варианта</translation>
    </message>
    <message>
        <source>Keep ours</source>
        <translation>выбор нашего варианта</translation>
    </message>
    <message>
        <source>Resize level</source>
        <translation>изменение размера уровня</translation>
    </message>
    <message>
        <source>Crop to range</source>
        <translation>обрезку по выделению</translation>
    </message>
    <message>
        <source>Stroke</source>
        <translation>штрих</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>штамп</translation>
    </message>
    <message>
        <source>Generate maze</source>
        <translation>создание лабиринта</translation>
    </message>
    <message>
        <source>Generate caves</source>
        <translation>создание пещер</translation>
    </message>
    <message>
        <source>Generate rooms</source>
        <translation>создание комнат</translation>
    </message>
    <message>
        <source>Scatter coins</source>
        <translation>разброс монет</translation>
    </message>
    <message>
        <source>Scatter enemies</source>
        <translation>разброс врагов</translation>
    </message>
    <message>
        <source>Filter: %1</source>
        <translation>фильтр: %1</translation>
    </message>
</context>
<context>
    <name>ViewCommands</name>
    <message>
        <source>Pictures</source>
        <translation>Картинки</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Крупнее</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Мельче</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>Обычный размер</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Весь уровень</translation>
    </message>
    <message>
        <source>Problems</source>
        <translation>Проблемы</translation>
    </message>
    <message>
        <source>History</source>
        <translation>История</translation>
    </message>
</context>
<context>
    <name>Windows</name>
    <message>
        <source>«%1» is open in another window, brought to the front.</source>
        <translation>«%1» открыт в другом окне, оно выведено вперёд.</translation>
    </message>
    <message>
        <source>untitled level</source>
        <translation>уровень без имени</translation>
    </message>
    <message>
        <source>The recovery copy of «%1» cannot be used (%2) and was set aside in %3.</source>
        <translation>Резервную копию «%1» нельзя использовать (%2), она отложена в %3.</translation>
    </message>
    <message numerus="yes">
        <source>%n recovery copies cannot be used and were set aside in %1.</source>
        <translation><numerusform>%n резервную копию нельзя использовать, она отложена в %1.</numerusform><numerusform>%n резервные копии нельзя использовать, они отложены в %1.</numerusform><numerusform>%n резервных копий нельзя использовать, они отложены в %1.</numerusform></translation>
    </message>
    <message>
        <source>last changed %1</source>
        <translation>последнее изменение %1</translation>
    </message>
    <message>
        <source>%1 × %2, %3, last changed %4</source>
        <translation>%1 × %2, %3, последнее изменение %4</translation>
    </message>
    <message numerus="yes">
        <source>%n cells painted</source>
        <translation><numerusform>%n клетка закрашена</numerusform><numerusform>%n клетки закрашены</numerusform><numerusform>%n клеток закрашено</numerusform></translation>
    </message>
    <message>
        <source>Unsaved changes to «%1» (%2) were recovered. Restore them?</source>
        <translation>Найдены несохранённые изменения уровня «%1» (%2). Восстановить их?</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Восстановить</translation>
    </message>
    <message>
        <source>&amp;Discard the copy</source>
        <translation>&amp;Удалить копию</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>&amp;Позже</translation>
    </message>
    <message>
        <source>«%1», %2</source>
        <translation>«%1», %2</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Check the level files and open no window: a warning line for each problem, then one summary line each. Exit status: 0 when every file is valid, 1 when any is not, 2 for a usage error.</source>
        <translation>Проверить файлы уровней, не открывая окна: строка warning на каждую проблему, затем итоговая строка на файл. Код выхода: 0, если все файлы верны, 1, если нет, 2 при ошибке в командной строке.</translation>
    </message>
    <message>
        <source>With --check: a level with warnings fails too (exit status 1).</source>
        <translation>С --check: уровень с предупреждениями тоже не проходит (код выхода 1).</translation>
    </message>
    <message>
        <source>The level editor of Nibblor.</source>
        <translation>Редактор уровней Nibblor.</translation>
    </message>
    <message>
        <source>--check needs at least one file</source>
        <translation>--check нужен хотя бы один файл</translation>
    </message>
    <message>
        <source>file</source>
        <translation>файл</translation>
    </message>
    <message>
        <source>[file...]</source>
        <translation>[файл...]</translation>
    </message>
    <message>
        <source>Write a PNG thumbnail of LEVEL no larger than SIZE pixels: nibblor-editor --thumbnail SIZE LEVEL.xml OUT.png.</source>
        <translation>Записать миниатюру PNG уровня не больше РАЗМЕР пикселей: nibblor-editor --thumbnail РАЗМЕР УРОВЕНЬ.xml ВЫХОД.png.</translation>
    </message>
    <message>
        <source>With --render: the cell size, 1 to 48 pixels.</source>
        <translation>С --render: размер клетки, от 1 до 48 пикселей.</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>With --render: pictures, not letters.</source>
        <translation>С --render: картинки, а не буквы.</translation>
    </message>
    <message>
        <source>--render takes LEVEL and OUT</source>
        <translation>--render принимает УРОВЕНЬ и ВЫХОД</translation>
    </message>
    <message>
        <source>--cell-size takes 1 to 48</source>
        <translation>--cell-size принимает от 1 до 48</translation>
    </message>
    <message>
        <source>--thumbnail takes SIZE, LEVEL and OUT</source>
        <translation>--thumbnail принимает РАЗМЕР, УРОВЕНЬ и ВЫХОД</translation>
    </message>
    <message>
        <source>DISPLAY is not set</source>
        <translation>DISPLAY не задан</translation>
    </message>
    <message>
        <source>no X server answers at DISPLAY=%1</source>
        <translation>X-сервер не отвечает на DISPLAY=%1</translation>
    </message>
    <message>
        <source>cannot open the display (%1); --check, --render and --thumbnail need none</source>
        <translation>не удаётся открыть дисплей (%1); --check, --render и --thumbnail работают без него</translation>
    </message>
    <message>
        <source>bad thumbnail size «%1»: --thumbnail takes SIZE (1 or more pixels), LEVEL and OUT</source>
        <translation>неверный размер миниатюры «%1»: --thumbnail принимает SIZE (1 пиксель или больше), LEVEL и OUT</translation>
    </message>
    <message>
        <source>With --check of a folder: the level files in its subfolders too.</source>
        <translation>С --check папки: файлы уровней и в её подпапках.</translation>
    </message>
    <message>
        <source>--check found no level file (*.xml) in «%1»</source>
        <translation>--check не нашёл ни одного файла уровня (*.xml) в «%1»</translation>
    </message>
    <message>
        <source>Start an editor of its own, even where one runs already: the files open here, not in the running editor.</source>
        <translation>Запустить отдельный редактор, даже если один уже работает: файлы откроются здесь, а не в работающем редакторе.</translation>
    </message>
    <message>
        <source>The level files to open, each in a window, and folders, each as its level set; with --check, the files and folders to check.</source>
        <translation>Файлы уровней, которые нужно открыть, каждый в своём окне, и папки — каждая как набор уровней; с --check — файлы и папки для проверки.</translation>
    </message>
    <message>
        <source>With --check or --diff: print one JSON document instead of lines.</source>
        <translation>С --check или --diff: вывести один документ JSON вместо строк.</translation>
    </message>
    <message>
        <source>Print the cells that differ from OLD to NEW, one a line, and open no window: nibblor-editor --diff OLD NEW. Exit status as diff's: 0 the same, 1 different, 2 trouble.</source>
        <translation>Вывести клетки, которыми NEW отличается от OLD, по одной в строке, не открывая окна: nibblor-editor --diff OLD NEW. Код выхода как у diff: 0 одинаковы, 1 различаются, 2 ошибка.</translation>
    </message>
    <message>
        <source>With --diff: write NEW's picture with the changed cells marked to OUT.png.</source>
        <translation>С --diff: записать в OUT.png картинку NEW с отмеченными изменёнными клетками.</translation>
    </message>
    <message>
        <source>OUT.png</source>
        <translation>OUT.png</translation>
    </message>
    <message>
        <source>Print LEVEL as rows of letters, top to bottom, for git's textconv: nibblor-editor --textconv LEVEL.</source>
        <translation>Вывести LEVEL строками букв сверху вниз, для textconv в git: nibblor-editor --textconv LEVEL.</translation>
    </message>
    <message>
        <source>Merge OURS and THEIRS from BASE cell by cell, as git's merge driver: nibblor-editor --merge BASE OURS THEIRS [-o OUT] [--name PATH]. Exit status: 0 merged, 1 conflicts (kept beside the level), 2 trouble.</source>
        <translation>Слить OURS и THEIRS от BASE по клеткам, как драйвер слияния git: nibblor-editor --merge BASE OURS THEIRS [-o OUT] [--name PATH]. Код выхода: 0 слито, 1 конфликты (сохранены рядом с уровнем), 2 ошибка.</translation>
    </message>
    <message>
        <source>OUT</source>
        <translation>OUT</translation>
    </message>
    <message>
        <source>With --merge: the level's real path, for the messages and the conflicts kept beside it.</source>
        <translation>С --merge: настоящий путь уровня — для сообщений и для конфликтов, сохраняемых рядом с ним.</translation>
    </message>
    <message>
        <source>PATH</source>
        <translation>PATH</translation>
    </message>
    <message>
        <source>--diff takes OLD and NEW</source>
        <translation>--diff принимает OLD и NEW</translation>
    </message>
    <message>
        <source>--textconv takes one LEVEL</source>
        <translation>--textconv принимает один LEVEL</translation>
    </message>
    <message>
        <source>--merge takes BASE, OURS and THEIRS</source>
        <translation>--merge принимает BASE, OURS и THEIRS</translation>
    </message>
    <message>
        <source>--picture goes with --diff, -o and --name with --merge</source>
        <translation>--picture идёт с --diff, -o и --name — с --merge</translation>
    </message>
    <message>
        <source>--strict and --recursive go with --check, --json with --check or --diff</source>
        <translation>--strict и --recursive идут с --check, --json — с --check или --diff</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>нельзя писать в стандартный вывод: %1</translation>
    </message>
    <message>
        <source>Open a new window with an untitled level, in the running editor where one runs.</source>
        <translation>Открыть новое окно с безымянным уровнем — в работающем редакторе, если он есть.</translation>
    </message>
    <message>
        <source>Ask for a folder to show as a level set, in the running editor where one runs.</source>
        <translation>Спросить папку, чтобы показать её набор уровней, — в работающем редакторе, если он есть.</translation>
    </message>
    <message>
        <source>--generate takes maze, caves or rooms, not «%1»</source>
        <translation>--generate принимает maze, caves или rooms, а не «%1»</translation>
    </message>
    <message>
        <source>--generate takes KIND and OUT</source>
        <translation>--generate принимает KIND и OUT</translation>
    </message>
    <message>
        <source>--size takes 3 to 255</source>
        <translation>--size принимает от 3 до 255</translation>
    </message>
    <message>
        <source>--coins and --enemies take 0 or more</source>
        <translation>--coins и --enemies принимают 0 или больше</translation>
    </message>
    <message>
        <source>--braid takes 0 to 100</source>
        <translation>--braid принимает от 0 до 100</translation>
    </message>
    <message>
        <source>--seed takes a whole number 0 or more</source>
        <translation>--seed принимает целое число от 0</translation>
    </message>
    <message>
        <source>--filter takes COMMAND and one LEVEL</source>
        <translation>--filter принимает COMMAND и один LEVEL</translation>
    </message>
    <message>
        <source>--timeout takes 1 to 3600 seconds</source>
        <translation>--timeout принимает от 1 до 3600 секунд</translation>
    </message>
    <message>
        <source>With --merge: the file the merged level is saved to; without it, standard output. With --filter: the file the level is saved to; without it, the level's own.</source>
        <translation>С --merge: файл, в который сохраняется слитый уровень; без него — стандартный вывод. С --filter: файл, в который сохраняется уровень; без него — файл самого уровня.</translation>
    </message>
    <message>
        <source>Write a new level made by KIND (maze, caves or rooms) to OUT, playable as made: nibblor-editor --generate KIND [--size N] [--seed S] [--coins N] [--enemies N] [--braid P] OUT.xml. Needs no display.</source>
        <translation>Записать в OUT новый уровень вида KIND (maze, caves или rooms), проходимый сразу: nibblor-editor --generate KIND [--size N] [--seed S] [--coins N] [--enemies N] [--braid P] OUT.xml. Дисплей не нужен.</translation>
    </message>
    <message>
        <source>KIND</source>
        <translation>KIND</translation>
    </message>
    <message>
        <source>With --generate: the level's side, 3 to 255.</source>
        <translation>С --generate: сторона уровня, от 3 до 255.</translation>
    </message>
    <message>
        <source>With --generate: the seed; the same seed and settings make the same level. Without it, one is chosen and printed.</source>
        <translation>С --generate: зерно; то же зерно и те же настройки дают тот же уровень. Без него зерно выбирается и выводится.</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>With --generate: how many coins.</source>
        <translation>С --generate: сколько монет.</translation>
    </message>
    <message>
        <source>With --generate: how many enemies.</source>
        <translation>С --generate: сколько врагов.</translation>
    </message>
    <message>
        <source>With --generate maze: the percentage of dead ends opened into loops, 0 to 100.</source>
        <translation>С --generate maze: процент тупиков, открытых в петли, от 0 до 100.</translation>
    </message>
    <message>
        <source>P</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Put LEVEL's rows through COMMAND (no shell; %f and %d its path and folder) and save what it prints as the level: nibblor-editor --filter 'COMMAND' LEVEL.xml [-o OUT]. Exit status: the command's when it fails, 1 when its output is no level of that size.</source>
        <translation>Пропустить строки LEVEL через COMMAND (без оболочки; %f и %d — его путь и папка) и сохранить её вывод как уровень: nibblor-editor --filter 'COMMAND' LEVEL.xml [-o OUT]. Код выхода: код команды, если она завершилась с ошибкой, 1, если её вывод — не уровень того же размера.</translation>
    </message>
    <message>
        <source>COMMAND</source>
        <translation>COMMAND</translation>
    </message>
    <message>
        <source>With --filter: the seconds the command may run, 1 to 3600.</source>
        <translation>С --filter: сколько секунд может работать команда, от 1 до 3600.</translation>
    </message>
    <message>
        <source>%1 %2 × %3, seed %4, %5 coins, %6 enemies</source>
        <translation>%1 %2 × %3, зерно %4, монет: %5, врагов: %6</translation>
    </message>
    <message>
        <source>Write a PNG picture of LEVEL to OUT: nibblor-editor --render LEVEL.xml OUT.png; of a folder, one sheet of all its levels. Needs no display.</source>
        <translation>Записать картинку PNG уровня УРОВЕНЬ в ВЫХОД: nibblor-editor --render УРОВЕНЬ.xml ВЫХОД.png; для папки — один лист со всеми её уровнями. Дисплей не нужен.</translation>
    </message>
</context>
</TS>