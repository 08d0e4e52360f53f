#!/usr/bin/env python3
# Fills the translation files after lupdate: every text in both languages.
# Run from the project's root: python3 res/translations/fill.py
import xml.etree.ElementTree as ET

ru_of_en = {
    'More tools': 'Ещё инструменты',
    'Open a new window with an untitled level, in the running editor where one runs.':
        'Открыть новое окно с безымянным уровнем — в работающем редакторе, если он есть.',
    'Ask for a folder to show as a level set, in the running editor where one runs.':
        'Спросить папку, чтобы показать её набор уровней, — в работающем редакторе, если он есть.',
    'Find a command…': 'Найти команду…', 'Find a command': 'Найти команду', "Type a command's name": 'Введите название команды',
    'Commands': 'Команды', 'tool bar': 'панель инструментов', "grid's menu": 'меню сетки', 'Run the game from here': 'Запустить игру отсюда',
    'Close window': 'Закрыть окно', 'Quit': 'Выйти', 'untitled %1': 'без имени %1',
    'Next conflict': 'Следующий конфликт', 'Previous conflict': 'Предыдущий конфликт',
    'No conflict is left.': 'Конфликтов не осталось.', 'Conflict %1 of %2.': 'Конфликт %1 из %2.',
    'History': 'История', 'Undo history': 'История изменений', 'The level as it began': 'Уровень в начале',
    'No symmetry': 'Без симметрии', 'Left and right': 'Слева и справа', 'Top and bottom': 'Сверху и снизу',
    'Left, right, top and bottom': 'Слева, справа, сверху и снизу', 'Four-fold turn': 'Поворот на четверть',
    'Smaller brush': 'Кисть меньше', 'Larger brush': 'Кисть больше', 'Round brush': 'Круглая кисть',
    'Next symmetry': 'Следующая симметрия', 'Axes through the current cell': 'Оси через текущую клетку',
    "Axes through the level's centre": 'Оси через центр уровня', 'Symmetry: %1': 'Симметрия: %1',
    'Resize level…': 'Размер уровня…', 'Crop to range': 'Обрезать по выделению', 'Show reach': 'Показать досягаемость',
    'Resize level': 'Размер уровня', '&Keep the proportions': '&Сохранять пропорции', '&Columns:': '&Столбцов:',
    '&Rows:': 'С&трок:', 'Top left': 'Вверху слева', 'Top': 'Вверху', 'Top right': 'Вверху справа',
    'Left': 'Слева', 'Centre': 'В центре', 'Right': 'Справа', 'Bottom left': 'Внизу слева', 'Bottom': 'Внизу',
    'Bottom right': 'Внизу справа', 'Anchor': 'Привязка', 'New cells': 'Новые клетки',
    'Empty &floor': '&Пустой пол', '&Wall': 'С&тена', 'Resize': 'Изменить', 'Brush': 'Кисть', 'Symmetry': 'Симметрия',
    'Pencil': 'Карандаш', 'A stroke paints every cell the brush passes': 'Штрих закрашивает каждую клетку, по которой прошла кисть',
    '%1, round brush %2': '%1, круглая кисть %2', '%1, brush %2': '%1, кисть %2',
    'Stamp': 'Штамп',
    'The cells last copied, stamped where clicked; a drag stamps them along; Z turns, X mirrors':
        'Последние скопированные клетки ставятся там, где щёлкнули; перетаскивание ставит их вдоль пути; Z поворачивает, X отражает',
    'Copy a range first: the stamp is the cells last copied.':
        'Сначала скопируйте диапазон: штамп — это последние скопированные клетки.',
    'reachable': 'досягаемая', '%1, reachable': '%1, досягаема',
    'A click or a key paints the cell it reaches; a drag makes a range':
        'Щелчок или клавиша закрашивает клетку, до которой дошли; перетаскивание выделяет диапазон',
    'A click or a drag makes a range, painting nothing; a drag inside a range moves its cells':
        'Щелчок или перетаскивание выделяет диапазон, ничего не закрашивая; перетаскивание внутри диапазона переносит его клетки',
    'A line from the cell pressed to the cell let go': 'Линия от клетки, где нажали, до клетки, где отпустили',
    "A rectangle's outline between the two cells": 'Контур прямоугольника между двумя клетками',
    'A filled rectangle between the two cells': 'Закрашенный прямоугольник между двумя клетками',
    "An ellipse's outline in the box between the two cells": 'Контур эллипса в прямоугольнике между двумя клетками',
    'A filled ellipse in the box between the two cells': 'Закрашенный эллипс в прямоугольнике между двумя клетками',
    '«%1» is of another size: only the cells both levels have are compared, and the others are marked as new.':
        '«%1» другого размера: сравниваются только клетки, которые есть в обоих уровнях, остальные отмечены как новые.',
    'last changed %1': 'последнее изменение %1',
    '%1 × %2, %3, last changed %4': '%1 × %2, %3, последнее изменение %4',
    'Unsaved changes to «%1» (%2) were recovered. Restore them?':
        'Найдены несохранённые изменения уровня «%1» (%2). Восстановить их?',
    '«%1», %2': '«%1», %2',
    'Programs the game started still run; Stop ends them.': 'Программы, запущенные игрой, ещё работают; «Остановить» завершит их.',
    'The programs the game started were ended.': 'Программы, запущенные игрой, завершены.',
    'The folder is gone; it is shown again when it comes back.': 'Папки больше нет; она появится снова, когда вернётся.',
    'cannot write to standard output: %1': 'нельзя писать в стандартный вывод: %1',
    'cannot merge as text: git does not start': 'нельзя слить как текст: git не запускается',
    'not a level (%1: %2); merged as text, as git merges it': 'не уровень (%1: %2); слит как текст, как сливает git',
    'the conflicts kept beside the level are stale: the level is no longer what the merge left, so they are not offered':
        'конфликты, сохранённые рядом с уровнем, устарели: уровень уже не тот, что оставило слияние, поэтому они не предлагаются',
    'the conflicts kept beside the level cannot be read': 'конфликты, сохранённые рядом с уровнем, нельзя прочитать',
    'The conflicts kept in «%1» belong to a merge the level no longer holds: they are not offered, and the file is left as it is.':
        'Конфликты из «%1» относятся к слиянию, которого уже нет в уровне: они не предлагаются, а файл оставлен как есть.',
    '«%1» is open in another window, brought to the front.': '«%1» открыт в другом окне, оно выведено вперёд.',
    'Reload': 'Перечитать', 'Keep mine': 'Оставить мой',
    'wall': 'стена', 'hero': 'герой', 'enemy': 'враг', 'coin': 'монета', 'empty floor': 'пустой пол',
    'unknown element': 'неизвестный элемент',
    '%1 hero': '%1 герой', '%1 heroes': 'героев: %1', '%1 coin': '%1 монета', '%1 coins': 'монет: %1',
    '%1 enemy': '%1 враг', '%1 enemies': 'врагов: %1',
    'Flood fill': 'Заливка области', 'Paste': 'Вставить', 'New level': 'Новый уровень', 'Open': 'Открытие',
    'Restore': 'Восстановить', 'File not found': 'Файл не найден', 'File access denied': 'Доступ к файлу запрещён',
    'Disk full': 'Диск заполнен', 'I/O error %1': 'Ошибка ввода-вывода %1',
    'The name is too long': 'Имя слишком длинное', 'This is a folder, not a file': 'Это папка, а не файл',
    'A part of the path is not a folder': 'Часть пути не является папкой',
    'Too many symbolic links': 'Слишком много символических ссылок', 'The disk is read-only': 'Диск только для чтения',
    'File too large: a limit set for this program or this disk allows no file this big':
        'Файл слишком велик: ограничение для этой программы или этого диска не допускает такой файл',
    'There is no space left on the disk': 'На диске не осталось места',
    'Your disk quota is used up': 'Ваша дисковая квота исчерпана',
    'You have no permission for this file or its folder': 'Нет прав на этот файл или его папку',
    'The operation is not permitted on this file': 'Это действие с файлом не разрешено',
    'The disk reported a read or write error': 'Диск сообщил об ошибке чтения или записи',
    'The file is in use': 'Файл занят', 'The file is a running program': 'Файл — запущенная программа',
    'Too many files are open': 'Открыто слишком много файлов', 'Out of memory': 'Не хватает памяти',
    'The file and its folder are on different disks': 'Файл и его папка на разных дисках',
    'The network file is no longer available': 'Сетевой файл больше недоступен',
    'System error: %1': 'Системная ошибка: %1',
    'Invalid level file: the file is larger than %1 MiB': 'Неверный файл уровня: файл больше %1 МиБ',
    'Invalid level file: line %1 has no closing tag': 'Неверный файл уровня: в строке %1 нет закрывающего тега',
    'Invalid level file: line %1 has spaces after the closing list tag':
        'Неверный файл уровня: в строке %1 пробелы после закрывающего тега списка',
    'Invalid level file: line %1 holds more than %2 cells': 'Неверный файл уровня: в строке %1 больше %2 клеток',
    'Invalid level file: line %1 makes more than %2 columns':
        'Неверный файл уровня: строка %1 даёт больше %2 столбцов',
    'Cannot paste: %1 at line %2, column %3 is no level element':
        'Нельзя вставить: %1 в строке %2, столбце %3 — не элемент уровня',
    'Not a regular file': 'Это не обычный файл', 'The folder does not exist': 'Папка не существует',
    'Another program changed the file during the save': 'Другая программа изменила файл во время сохранения',
    'the level has no hero': 'на уровне нет героя', 'another hero: the level already has one': 'ещё один герой: на уровне он уже есть',
    'the hero cannot reach this coin': 'герой не может добраться до этой монеты',
    '«%1» is no element (1 cell)': '«%1» — не элемент (1 клетка)',
    '«%1» is no element (%2 cells)': '«%1» — не элемент (клеток: %2)',
    'this line is short of 1 cell, read as empty floor': 'в этой строке не хватает 1 клетки, прочитана как пустой пол',
    'this line is short of %1 cells, read as empty floor': 'в этой строке не хватает клеток: %1, прочитаны как пустой пол',
    'the file holds no message line: it opens as one empty cell':
        'в файле нет ни одной строки message: он открывается как одна пустая клетка',
    'the first line is not "<messagelist>"': 'первая строка — не "<messagelist>"',
    'Paint': 'Рисование', 'Transpose': 'Транспонировать', 'Mirror left to right': 'Отразить слева направо',
    'Mirror top to bottom': 'Отразить сверху вниз', 'Rotate clockwise': 'Повернуть по часовой стрелке',
    'the folder cannot be made': 'папку нельзя создать', 'the copy cannot be locked': 'копию нельзя заблокировать',
    'No recovery copy can be kept in %1: %2.': 'Резервную копию нельзя хранить в %1: %2.',
    'other %1': 'прочие %1', '%1 px': '%1 пкс', 'no problems': 'нет проблем', '1 problem': '1 проблема', '%1 problems': 'проблем: %1',
    'Open level': 'Открыть уровень', 'Save level': 'Сохранить уровень', 'Undo': 'Отменить', 'Redo': 'Повторить',
    'Pictures': 'Картинки', 'Zoom in': 'Крупнее', 'Zoom out': 'Мельче', 'Actual size': 'Обычный размер',
    'Fit': 'Весь уровень', 'Fill': 'Заполнить', 'Clear': 'Очистить', 'Copy': 'Копировать', 'Cut': 'Вырезать',
    'Problems': 'Проблемы',
    '«%1» was changed by another program and has been read again.': '«%1» изменён другой программой и прочитан заново.',
    'The file was changed by another program.': 'Файл изменён другой программой.',
    'The file was deleted or moved away by another program. Save to keep the level.':
        'Файл удалён или перемещён другой программой. Сохраните, чтобы не потерять уровень.',
    'The file was changed by another program and cannot be read: %1':
        'Файл изменён другой программой и не читается: %1',
    'Changes other programs make to «%1» cannot be noticed.': 'Изменения «%1» другими программами не будут замечены.',
    'untitled level': 'уровень без имени',
    'Unsaved changes to «%1» from «%2» were recovered. Restore them?':
        'Найдены несохранённые изменения «%1» от «%2». Восстановить их?',
    '«%1» was changed by another program since it was opened. Replace it?':
        '«%1» изменён другой программой после открытия. Заменить его?',
    '«%1» already exists. Replace it?': '«%1» уже существует. Заменить его?', 'Replace': 'Заменить',
    'OK': 'ОК', 'Cancel': 'Отмена',
    'Check the level files and open no window: a warning line for each problem, then one summary line each. Exit status: 0 when every file is valid, 1 when any is not, 2 for a usage error.':
        'Проверить файлы уровней, не открывая окна: строка warning на каждую проблему, затем итоговая строка на файл. Код выхода: 0, если все файлы верны, 1, если нет, 2 при ошибке в командной строке.',
    'With --check: a level with warnings fails too (exit status 1).':
        'С --check: уровень с предупреждениями тоже не проходит (код выхода 1).',
    'With --check: print one JSON document for all files instead of lines.':
        'С --check: вывести вместо строк один документ JSON обо всех файлах.',
    'The level editor of Nibblor.': 'Редактор уровней Nibblor.',
    'The level file to open; with --check, the files to check.': 'Файл уровня для открытия; с --check — файлы для проверки.',
    '--check needs at least one file': '--check нужен хотя бы один файл',
    '--strict and --json go with --check': '--strict и --json используются с --check',
    '--strict, --json and --recursive go with --check': '--strict, --json и --recursive используются с --check',
    'With --check of a folder: the level files in its subfolders too.': 'С --check папки: файлы уровней и в её подпапках.',
    'The level file to open; with --check, the files and folders to check.':
        'Файл уровня для открытия; с --check — файлы и папки для проверки.',
    '--check found no level file (*.xml) in «%1»': '--check не нашёл ни одного файла уровня (*.xml) в «%1»',
    'give at most one file to open': 'укажите не больше одного файла',
    'file': 'файл', '[file...]': '[файл...]', 'Fill region': 'Заполнить область',
    'column %1, row %2': 'столбец %1, строка %2', 'Level': 'Уровень', '%1 columns, %2 rows': 'столбцов: %1, строк: %2',
    '&Reload': '&Перечитать', '&Keep mine': '&Оставить мой', 'Key: %1': 'Клавиша: %1', '&Restore': '&Восстановить',
    '--cell-size takes 1 to 48': '--cell-size принимает от 1 до 48',
    '--render takes LEVEL and OUT': '--render принимает УРОВЕНЬ и ВЫХОД',
    '--thumbnail takes SIZE, LEVEL and OUT': '--thumbnail принимает РАЗМЕР, УРОВЕНЬ и ВЫХОД',
    'Cannot write the picture: %1': 'Не удалось записать картинку: %1',
    'Cannot write the picture: %1.': 'Не удалось записать картинку: %1.',
    'Export picture…': 'Сохранить картинку…', 'N': 'N', 'PNG picture (*.png)': 'Картинка PNG (*.png)',
    'With --render: pictures, not letters.': 'С --render: картинки, а не буквы.',
    'With --render: the cell size, 1 to 48 pixels.': 'С --render: размер клетки, от 1 до 48 пикселей.',
    'Write a PNG picture of LEVEL to OUT: nibblor-editor --render LEVEL.xml OUT.png; of a folder, one sheet of all its levels. Needs no display.':
        'Записать картинку PNG уровня УРОВЕНЬ в ВЫХОД: nibblor-editor --render УРОВЕНЬ.xml ВЫХОД.png; для папки — один лист со всеми её уровнями. Дисплей не нужен.',
    'Write a PNG thumbnail of LEVEL no larger than SIZE pixels: nibblor-editor --thumbnail SIZE LEVEL.xml OUT.png.':
        'Записать миниатюру PNG уровня не больше РАЗМЕР пикселей: nibblor-editor --thumbnail РАЗМЕР УРОВЕНЬ.xml ВЫХОД.png.',
    'Recent levels': 'Недавние уровни', 'No recent levels': 'Недавних уровней нет',
    '«%1» no longer exists and is taken off the recent levels.': '«%1» больше не существует и убран из недавних уровней.',
    "The paste was cut at the level's edge.": 'Вставка обрезана по краю уровня.',
    'DISPLAY is not set': 'DISPLAY не задан',
    'cannot open the display (%1); --check, --render and --thumbnail need none':
        'не удаётся открыть дисплей (%1); --check, --render и --thumbnail работают без него',
    'no X server answers at DISPLAY=%1': 'X-сервер не отвечает на DISPLAY=%1',
    'Tools': 'Инструменты', 'Status': 'Состояние',
    'Is a folder': 'Это папка', 'File too large': 'Файл слишком велик', 'File name too long': 'Имя файла слишком длинное',
    'Too many links': 'Слишком много ссылок', 'Path not found': 'Путь не найден', 'Disk error': 'Ошибка диска',
    'File in use': 'Файл занят', 'Too many open files': 'Открыто слишком много файлов',
    'Recovered levels': 'Восстановленные уровни', '&Discard all': '&Удалить все', '&Later': '&Позже',
    'No recovery copy can be kept: %1.': 'Резервную копию сохранить нельзя: %1.',
    'No recovery copy can be kept in %1: %2': 'Резервную копию нельзя хранить в %1: %2',
    'Another program emptied the file or cut it short. Reload it, or keep your level.':
        'Другая программа опустошила или обрезала файл. Перечитайте его или оставьте свой уровень.',
    'The recovery copy of «%1» cannot be used (%2) and was set aside in %3.':
        'Резервную копию «%1» нельзя использовать (%2), она отложена в %3.',
    '«%1» from «%2»': '«%1» от «%2»',
    'bad thumbnail size «%1»: --thumbnail takes SIZE (1 or more pixels), LEVEL and OUT':
        'неверный размер миниатюры «%1»: --thumbnail принимает SIZE (1 пиксель или больше), LEVEL и OUT',
    'the copy is cut short': 'копия обрезана', 'the copy is not what was written': 'копия не совпадает с записанной',
    'its description is missing or cannot be read': 'её описание отсутствует или не читается',
    'The oldest undo steps were dropped to keep the history under %1 MB.':
        'Самые старые шаги отмены удалены, чтобы история занимала меньше %1 МБ.',
    '&Discard the copy': '&Удалить копию',
    'Problems of the level': 'Проблемы уровня', 'The level has no problems.': 'На уровне нет проблем.',
    'Select': 'Выделение', 'Line': 'Линия', 'Rectangle': 'Прямоугольник',
    'Filled rectangle': 'Закрашенный прямоугольник', 'Ellipse': 'Эллипс', 'Filled ellipse': 'Закрашенный эллипс',
    'Tool': 'Инструмент', 'Pick the element': 'Взять элемент клетки', 'Replace…': 'Заменить…',
    'Select all': 'Выделить всё', '&with': '&на', '«%1», no element': '«%1», не элемент',
    '«%1» at %2, %3 is no element: nothing was picked.': '«%1» в %2, %3 — не элемент: ничего не взято.',
    'No cell changed.': 'Ни одна клетка не изменилась.',
    'Only a square range can be transposed or turned; this one is %1 × %2.':
        'Транспонировать и поворачивать можно только квадратное выделение; это — %1 × %2.',
    "The cells moved past the level's edge were cut.": 'Клетки, вынесенные за край уровня, обрезаны.',
    '&Discard': '&Не сохранять', '&Cancel': 'О&тмена', '&Replace': '&Заменить', '&Save': '&Сохранить',
}
# Several windows, the level set and the game.
ru_of_en.update({
    'New window': 'Новое окно', 'Open in new window…': 'Открыть в новом окне…',
    'Levels': 'Уровни', 'Run the game': 'Запустить игру', 'Game command…': 'Команда игры…', 'Game command': 'Команда игры',
    'The game': 'Игра', 'S&top': 'О&становить', '&Hide': '&Скрыть', "The game's output": 'Вывод игры',
    'The game was stopped.': 'Игра остановлена.', 'The game crashed.': 'Игра завершилась аварийно.',
    'The game ended with exit status %1.': 'Игра завершилась с кодом %1.',
    'The game cannot start: %1.': 'Игру нельзя запустить: %1.', 'there is no file «%1»': 'нет файла «%1»',
    '«%1» is no program that may be run': '«%1» — не программа, которую можно запустить',
    'no program «%1» is found in the folders of PATH': 'программа «%1» не найдена в папках PATH',
    'the system would not start «%1»': 'система не запустила «%1»',
    "The &command that starts the game. %f stands for the level's file and %d for its folder; with no %f the file is given last. Quotes work as in a shell; no shell runs it.":
        'К&оманда, которая запускает игру. %f — файл уровня, %d — его папка; без %f файл передаётся последним. '
        'Кавычки действуют как в оболочке, но оболочка её не запускает.',
    'This command cannot be used: %1.': 'Эту команду нельзя использовать: %1.',
    "a ' quote is never closed": 'одинарная кавычка не закрыта', 'a " quote is never closed': 'двойная кавычка не закрыта',
    'no game command is set': 'команда игры не задана',
    'The game is still running. Stop it and start it again?': 'Игра ещё идёт. Остановить её и запустить снова?',
    '&Stop and start again': '&Остановить и запустить снова', '&Let it run': '&Пусть идёт',
    'Start an editor of its own, even where one runs already: the files open here, not in the running editor.':
        'Запустить отдельный редактор, даже если один уже работает: файлы откроются здесь, а не в работающем редакторе.',
    'The level files to open, each in a window, and folders, each as its level set; with --check, the files and folders to check.':
        'Файлы уровней, которые нужно открыть, каждый в своём окне, и папки — каждая как набор уровней; '
        'с --check — файлы и папки для проверки.',
    '%1, not yet read': '%1, ещё не прочитан', '%1, %2 × %3, %4': '%1, %2 × %3, %4', 'out of memory': 'не хватает памяти',
    'not a level': 'не уровень', '%1 × %2, %3': '%1 × %2, %3', '%1 × %2': '%1 × %2', 'Levels in «%1»': 'Уровни в «%1»',
    'Filter by name': 'Отбор по имени', '&Problems only': 'Только с &проблемами', '%1 of %2': '%1 из %2',
    'Open folder…': 'Открыть папку…', 'Open folder': 'Открытие папки',
})
# Levels under version control.
ru_of_en.update({
    "Merge OURS and THEIRS from BASE cell by cell, as git's merge driver: nibblor-editor --merge BASE OURS THEIRS [-o OUT] [--name PATH]. Exit status: 0 merged, 1 conflicts (kept beside the level), 2 trouble.":
        'Слить OURS и THEIRS от BASE по клеткам, как драйвер слияния git: nibblor-editor --merge BASE OURS THEIRS '
        '[-o OUT] [--name PATH]. Код выхода: 0 слито, 1 конфликты (сохранены рядом с уровнем), 2 ошибка.',
    "Print LEVEL as rows of letters, top to bottom, for git's textconv: nibblor-editor --textconv LEVEL.":
        'Вывести LEVEL строками букв сверху вниз, для textconv в git: nibblor-editor --textconv LEVEL.',
    "Print the cells that differ from OLD to NEW, one a line, and open no window: nibblor-editor --diff OLD NEW. Exit status as diff's: 0 the same, 1 different, 2 trouble.":
        'Вывести клетки, которыми NEW отличается от OLD, по одной в строке, не открывая окна: nibblor-editor --diff '
        'OLD NEW. Код выхода как у diff: 0 одинаковы, 1 различаются, 2 ошибка.',
    "With --diff: write NEW's picture with the changed cells marked to OUT.png.":
        'С --diff: записать в OUT.png картинку NEW с отмеченными изменёнными клетками.',
    "With --merge: the level's real path, for the messages and the conflicts kept beside it.":
        'С --merge: настоящий путь уровня — для сообщений и для конфликтов, сохраняемых рядом с ним.',
    'With --merge: the file the merged level is saved to; without it, standard output.':
        'С --merge: файл, в который сохраняется слитый уровень; без него — стандартный вывод.',
    'With --check or --diff: print one JSON document instead of lines.':
        'С --check или --diff: вывести один документ JSON вместо строк.',
    '%1, in conflict with %2': '%1, в конфликте с: %2',
    '%1, changed from %2': '%1, было: %2', '%1, new': '%1, новая клетка',
    'Changes since the file': 'Изменения после файла', 'Compare with…': 'Сравнить с…', 'Compare with': 'Сравнение',
    'Next change': 'Следующее изменение', 'Previous change': 'Предыдущее изменение', 'Changes': 'Изменения',
    'Zoom': 'Масштаб', 'No cell differs from the file.': 'Ни одна клетка не отличается от файла.',
    '--diff takes OLD and NEW': '--diff принимает OLD и NEW',
    '--merge takes BASE, OURS and THEIRS': '--merge принимает BASE, OURS и THEIRS',
    '--picture goes with --diff, -o and --name with --merge': '--picture идёт с --diff, -o и --name — с --merge',
    '--strict and --recursive go with --check, --json with --check or --diff':
        '--strict и --recursive идут с --check, --json — с --check или --diff',
    '--textconv takes one LEVEL': '--textconv принимает один LEVEL',
    'Take theirs': 'Взять их вариант', 'Keep ours': 'Оставить наш вариант',
    'No conflict here: the range holds none.': 'Здесь нет конфликтов: в выделении их нет.',
    'OUT': 'OUT', 'OUT.png': 'OUT.png', 'PATH': 'PATH',
    'a merge conflict: ours %1, theirs %2, base %3': 'конфликт слияния: наш %1, их %2, исходный %3',
    'added': 'добавлена', 'removed': 'удалена', 'base': 'исходный', 'ours': 'наш', 'theirs': 'их',
    'no change': 'без изменений', 'size': 'размер',
    'levels of different sizes do not merge (base %1, ours %2, theirs %3)':
        'уровни разных размеров не сливаются (исходный %1, наш %2, их %3)',
})
ru_of_en.update({
    'Filter through a command': 'Фильтр через команду', ' s': ' с',
    "The range's rows go to the command's standard input as text; what it prints becomes the range. No shell runs it: %f is the level's file, %d its folder.":
        'Строки выделения подаются команде на стандартный ввод текстом; то, что она выведет, становится выделением. Оболочка не запускается: %f — файл уровня, %d — его папка.',
    '&Command:': '&Команда:', '&Wait at most:': '&Ждать не дольше:',
    'no filter command is set': 'команда фильтра не задана',
    'Generate…': 'Создать…', 'Scatter…': 'Разбросать…', 'Filter through a command…': 'Фильтр через команду…',
    'A range to generate into needs at least %1 × %1 cells.': 'Для создания в выделении нужно не меньше %1 × %1 клеток.',
    'Generated with seed %1.': 'Создано с зерном %1.',
    'No free cell a hero reaches is left here.': 'Здесь не осталось свободных клеток, до которых доходит герой.',
    'Running «%1»…': 'Выполняется «%1»…', '&Stop': '&Остановить',
    'What it said on its error output:': 'Что она вывела в поток ошибок:',
    'Maze': 'Лабиринт', 'Caves': 'Пещеры', 'Rooms': 'Комнаты', '&New seed': '&Новое зерно', 'Generate': 'Создание уровня',
    'As many as suit the size': 'Сколько подходит по размеру', 'Preview': 'Предпросмотр', '&Kind:': '&Вид:',
    '&Seed:': '&Зерно:', '&Loops:': '&Петли:', '&Coins:': '&Монеты:', '&Enemies:': '&Враги:',
    '%1 × %2 cells': '%1 × %2 клеток', 'line %1, column %2: «%3» is no element': 'строка %1, столбец %2: «%3» — не элемент',
    'The filter could not start: %1': 'Фильтр не удалось запустить: %1',
    'The filter took too long and was stopped.': 'Фильтр работал слишком долго и был остановлен.',
    'The filter printed more than the range holds and was stopped.': 'Фильтр вывел больше, чем вмещает выделение, и был остановлен.',
    'The filter failed with exit status %1.': 'Фильтр завершился с ошибкой, код выхода %1.',
    'The filter crashed.': 'Фильтр аварийно завершился.', 'The filter was stopped.': 'Фильтр остановлен.',
    "The filter's output is no range: %1": 'Вывод фильтра — не выделение: %1',
    'it gave %1 rows of up to %2 cells for %3 rows of %4': 'он дал %1 строк до %2 клеток вместо %3 строк по %4',
    'Scatter': 'Разбросать', 'Coins': 'Монеты', 'Enemies': 'Враги', '&Element:': '&Элемент:', '&How many:': '&Сколько:', '&Density:': '&Плотность:',
    '--generate takes maze, caves or rooms, not «%1»': '--generate принимает maze, caves или rooms, а не «%1»',
    '--generate takes KIND and OUT': '--generate принимает KIND и OUT', '--size takes 3 to 255': '--size принимает от 3 до 255',
    '--coins and --enemies take 0 or more': '--coins и --enemies принимают 0 или больше',
    '--braid takes 0 to 100': '--braid принимает от 0 до 100',
    '--seed takes a whole number 0 or more': '--seed принимает целое число от 0',
    '--filter takes COMMAND and one LEVEL': '--filter принимает COMMAND и один LEVEL',
    '--timeout takes 1 to 3600 seconds': '--timeout принимает от 1 до 3600 секунд',
    "With --merge: the file the merged level is saved to; without it, standard output. With --filter: the file the level is saved to; without it, the level's own.":
        'С --merge: файл, в который сохраняется слитый уровень; без него — стандартный вывод. С --filter: файл, в который сохраняется уровень; без него — файл самого уровня.',
    'Write a new level made by KIND (maze, caves or rooms) to OUT, playable as made: nibblor-editor --generate KIND [--size N] [--seed S] [--coins N] [--enemies N] [--braid P] OUT.xml. Needs no display.':
        'Записать в OUT новый уровень вида KIND (maze, caves или rooms), проходимый сразу: nibblor-editor --generate KIND [--size N] [--seed S] [--coins N] [--enemies N] [--braid P] OUT.xml. Дисплей не нужен.',
    'KIND': 'KIND', 'S': 'S', 'P': 'P', 'COMMAND': 'COMMAND',
    "With --generate: the level's side, 3 to 255.": 'С --generate: сторона уровня, от 3 до 255.',
    'With --generate: the seed; the same seed and settings make the same level. Without it, one is chosen and printed.':
        'С --generate: зерно; то же зерно и те же настройки дают тот же уровень. Без него зерно выбирается и выводится.',
    'With --generate: how many coins.': 'С --generate: сколько монет.',
    'With --generate: how many enemies.': 'С --generate: сколько врагов.',
    'With --generate maze: the percentage of dead ends opened into loops, 0 to 100.':
        'С --generate maze: процент тупиков, открытых в петли, от 0 до 100.',
    "Put LEVEL's rows through COMMAND (no shell; %f and %d its path and folder) and save what it prints as the level: nibblor-editor --filter 'COMMAND' LEVEL.xml [-o OUT]. Exit status: the command's when it fails, 1 when its output is no level of that size.":
        "Пропустить строки LEVEL через COMMAND (без оболочки; %f и %d — его путь и папка) и сохранить её вывод как уровень: nibblor-editor --filter 'COMMAND' LEVEL.xml [-o OUT]. Код выхода: код команды, если она завершилась с ошибкой, 1, если её вывод — не уровень того же размера.",
    'With --filter: the seconds the command may run, 1 to 3600.': 'С --filter: сколько секунд может работать команда, от 1 до 3600.',
    '%1 %2 × %3, seed %4, %5 coins, %6 enemies': '%1 %2 × %3, зерно %4, монет: %5, врагов: %6',
})
ru_of_en.update({
    'New level here': 'Новый уровень здесь', '&Name:': '&Имя:', 'New level here…': 'Новый уровень здесь…',
    'Duplicate': 'Дублировать', 'Rename': 'Переименовать', 'Delete…': 'Удалить…', 'Move up': 'Переместить выше',
    'Move down': 'Переместить ниже', 'Export pictures…': 'Экспорт картинок…', 'Export sheet…': 'Экспорт листа…',
    'Undo %1': 'Отменить: %1', 'Redo %1': 'Повторить: %1', "git's index follows.": 'Индекс git обновлён.',
    '«%1» made.': 'Создан «%1».', 'Move «%1» to the trash?': 'Переместить «%1» в корзину?',
    'Move to &trash': 'В &корзину', 'Only a numbered level moves.': 'Перемещаются только уровни с номером.',
    'Nothing to swap with there.': 'Там не с чем поменяться местами.', '«%1» is now «%2».': '«%1» теперь «%2».',
    'Export pictures to': 'Экспорт картинок в', '«%1» exists already': '«%1» уже существует',
    '«%1» cannot be renamed': '«%1» не удаётся переименовать',
    '«%1» cannot be moved to the trash': '«%1» не удаётся переместить в корзину',
    '«%1» cannot be written': '«%1» не удаётся записать',
    '«%1» is no name for a level in this folder': '«%1» не подходит как имя уровня в этой папке',
    'New level %1': 'новый уровень %1', '«%1» cannot be read': '«%1» не удаётся прочитать', ' copy': ' копия',
    'Duplicate %1': 'дублирование %1', 'Rename %1 to %2': 'переименование %1 в %2', 'Delete %1': 'удаление %1',
    'Move %1 up': 'перемещение %1 выше', 'Move %1 down': 'перемещение %1 ниже',
    'By name': 'По имени', 'By size': 'По размеру', 'By problems': 'По проблемам', 'By time changed': 'По времени изменения',
    'Sort': 'Порядок', "Renamed; git's index follows.": 'Переименовано; индекс git обновлён.', 'Renamed.': 'Переименовано.',
})
# The undo steps' names, as they follow "Отменить" and "Повторить".
ru_steps = {
    'Paint': 'рисование', 'Fill': 'заполнение', 'Clear': 'очистку', 'Cut': 'вырезание', 'Paste': 'вставку',
    'Flood fill': 'заливку области', 'New level': 'новый уровень', 'Open': 'открытие уровня',
    'Reload': 'перечитывание файла', 'Restore': 'восстановление', 'Transpose': 'транспонирование',
    'Mirror left to right': 'отражение слева направо', 'Mirror top to bottom': 'отражение сверху вниз',
    'Rotate clockwise': 'поворот по часовой стрелке',
    'Line': 'линию', 'Rectangle': 'прямоугольник', 'Filled rectangle': 'закрашенный прямоугольник',
    'Ellipse': 'эллипс', 'Filled ellipse': 'закрашенный эллипс', 'Move': 'перемещение', 'Copy': 'копирование',
    'Replace': 'замену', 'Stroke': 'штрих', 'Stamp': 'штамп', 'Resize level': 'изменение размера уровня',
    'Crop to range': 'обрезку по выделению', 'Take theirs': 'выбор их варианта', 'Keep ours': 'выбор нашего варианта',
    'Generate maze': 'создание лабиринта', 'Generate caves': 'создание пещер', 'Generate rooms': 'создание комнат',
    'Scatter coins': 'разброс монет', 'Scatter enemies': 'разброс врагов', 'Filter: %1': 'фильтр: %1',
}
en_of_ru = {
    'Игровой уровень (*.xml)': 'Game level (*.xml)',
    'Редактор уровней для Nibblor': 'Level editor for Nibblor',
    'Стена': 'Wall', 'Плохой': 'Bad guy', 'Монета': 'Coin', 'Ластик': 'Eraser',
    'Сохранить изменения уровня без имени?': 'Save the changes to the untitled level?',
    'Сохранить изменения уровня «%1»?': 'Save the changes to the level «%1»?',
    'Ширина и высота уровня': 'Width and height of the level',
}

# Texts with a count: the forms of each language, in Qt's order for it.
numerus = {
    '%n hero(es)': {'ru': ['%n герой', '%n героя', '%n героев'], 'en': ['%n hero', '%n heroes']},
    '%n coin(s)': {'ru': ['%n монета', '%n монеты', '%n монет'], 'en': ['%n coin', '%n coins']},
    '%n enem(y/ies)': {'ru': ['%n враг', '%n врага', '%n врагов'], 'en': ['%n enemy', '%n enemies']},
    '%n cells changed.': {'ru': ['Изменена %n клетка.', 'Изменены %n клетки.', 'Изменено %n клеток.'],
                          'en': ['%n cell changed.', '%n cells changed.']},
    '%n problems': {'ru': ['%n проблема', '%n проблемы', '%n проблем'], 'en': ['%n problem', '%n problems']},
    '%n cells changed': {'ru': ['изменена %n клетка', 'изменены %n клетки', 'изменено %n клеток'],
                         'en': ['%n cell changed', '%n cells changed']},
    '%n cells added': {'ru': ['добавлена %n клетка', 'добавлены %n клетки', 'добавлено %n клеток'],
                       'en': ['%n cell added', '%n cells added']},
    '%n cells removed': {'ru': ['удалена %n клетка', 'удалены %n клетки', 'удалено %n клеток'],
                         'en': ['%n cell removed', '%n cells removed']},
    '%n command(s)': {'ru': ['%n команда', '%n команды', '%n команд'], 'en': ['%n command', '%n commands']},
    '%n conflict(s) left.': {'ru': ['Остался %n конфликт.', 'Осталось %n конфликта.', 'Осталось %n конфликтов.'],
                             'en': ['%n conflict left.', '%n conflicts left.']},
    '%n conflicts resolved.': {'ru': ['Разрешён %n конфликт.', 'Разрешены %n конфликта.', 'Разрешено %n конфликтов.'],
                               'en': ['%n conflict resolved.', '%n conflicts resolved.']},
    '%n conflicts, kept in %1': {'ru': ['%n конфликт, сохранён в %1', '%n конфликта, сохранены в %1',
                                        '%n конфликтов, сохранены в %1'],
                                 'en': ['%n conflict, kept in %1', '%n conflicts, kept in %1']},
    '%n conflicts, not kept: the merged level went to standard output, and with no -o or --name there is no level to keep them beside': {
        'ru': ['%n конфликт не сохранён: слитый уровень выведен в стандартный вывод, а без -o или --name его не к чему положить',
               '%n конфликта не сохранены: слитый уровень выведен в стандартный вывод, а без -o или --name их не к чему положить',
               '%n конфликтов не сохранены: слитый уровень выведен в стандартный вывод, а без -o или --name их не к чему положить'],
        'en': ['%n conflict, not kept: the merged level went to standard output, and with no -o or --name there is no level to keep it beside',
               '%n conflicts, not kept: the merged level went to standard output, and with no -o or --name there is no level to keep them beside']},
    'Discard the unsaved changes to all %n levels? They cannot be brought back.': {
        'ru': ['Отбросить несохранённые изменения %n уровня? Вернуть их будет нельзя.',
               'Отбросить несохранённые изменения всех %n уровней? Вернуть их будет нельзя.',
               'Отбросить несохранённые изменения всех %n уровней? Вернуть их будет нельзя.'],
        'en': ['Discard the unsaved changes to the %n level? They cannot be brought back.',
               'Discard the unsaved changes to all %n levels? They cannot be brought back.']},
    '%n cells painted': {'ru': ['%n клетка закрашена', '%n клетки закрашены', '%n клеток закрашено'],
                         'en': ['%n cell painted', '%n cells painted']},
    '%n changed from «%1»': {'ru': ['изменена %n относительно «%1»', 'изменены %n относительно «%1»', 'изменено %n относительно «%1»'],
                              'en': ['%n changed from «%1»', '%n changed from «%1»']},
    '%n changed': {'ru': ['изменена %n', 'изменены %n', 'изменено %n'], 'en': ['%n changed', '%n changed']},
    '%n cell(s) scattered.': {'ru': ['Разбросана %n клетка.', 'Разбросаны %n клетки.', 'Разбросано %n клеток.'],
                              'en': ['%n cell scattered.', '%n cells scattered.']},
    '%n free cells a hero reaches.': {'ru': ['%n свободная клетка, до которой доходит герой.',
                                             '%n свободные клетки, до которых доходит герой.',
                                             '%n свободных клеток, до которых доходит герой.'],
                                      'en': ['%n free cell a hero reaches.', '%n free cells a hero reaches.']},
    'Move %n levels to the trash?': {'ru': ['Переместить %n уровень в корзину?', 'Переместить %n уровня в корзину?',
                                            'Переместить %n уровней в корзину?'],
                                     'en': ['Move %n level to the trash?', 'Move %n levels to the trash?']},
    '%n levels moved to the trash; Undo brings them back.': {
        'ru': ['%n уровень перемещён в корзину; отмена вернёт его.', '%n уровня перемещены в корзину; отмена вернёт их.',
               '%n уровней перемещены в корзину; отмена вернёт их.'],
        'en': ['%n level moved to the trash; Undo brings it back.', '%n levels moved to the trash; Undo brings them back.']},
    'Replace %n pictures there already?': {'ru': ['Заменить %n картинку, которая там уже есть?', 'Заменить %n картинки, которые там уже есть?',
                                                  'Заменить %n картинок, которые там уже есть?'],
                                           'en': ['Replace %n picture there already?', 'Replace %n pictures there already?']},
    '%n pictures written.': {'ru': ['Записана %n картинка.', 'Записаны %n картинки.', 'Записано %n картинок.'],
                             'en': ['%n picture written.', '%n pictures written.']},
    'The sheet of %n levels is written.': {'ru': ['Лист из %n уровня записан.', 'Лист из %n уровней записан.', 'Лист из %n уровней записан.'],
                                           'en': ['The sheet of %n level is written.', 'The sheet of %n levels is written.']},
    'Delete %n levels': {'ru': ['удаление %n уровня', 'удаление %n уровней', 'удаление %n уровней'],
                         'en': ['Delete %n level', 'Delete %n levels']},
    '%n levels': {'ru': ['%n уровень', '%n уровня', '%n уровней'], 'en': ['%n level', '%n levels']},
    'Unsaved changes to %n levels were recovered. Restore the ones chosen here, each in a window of its own; the others are offered again at the next start.': {
        'ru': ['Восстановлены несохранённые изменения %n уровня. Восстановите выбранные здесь, каждый в своём окне; остальные будут предложены при следующем запуске.',
               'Восстановлены несохранённые изменения %n уровней. Восстановите выбранные здесь, каждый в своём окне; остальные будут предложены при следующем запуске.',
               'Восстановлены несохранённые изменения %n уровней. Восстановите выбранные здесь, каждый в своём окне; остальные будут предложены при следующем запуске.'],
        'en': ['Unsaved changes to %n level were recovered. Restore the ones chosen here, each in a window of its own; the others are offered again at the next start.',
               'Unsaved changes to %n levels were recovered. Restore the ones chosen here, each in a window of its own; the others are offered again at the next start.'],
    },
    '%n recovery copies cannot be used and were set aside in %1.': {
        'ru': ['%n резервную копию нельзя использовать, она отложена в %1.',
               '%n резервные копии нельзя использовать, они отложены в %1.',
               '%n резервных копий нельзя использовать, они отложены в %1.'],
        'en': ['%n recovery copy cannot be used and was set aside in %1.',
               '%n recovery copies cannot be used and were set aside in %1.'],
    },
}

# Names, the same in every language.
names = {'Nibblor', 'Action_elements_game'}

def is_russian(text):
    return any('\u0400' <= ch <= '\u04ff' for ch in text)

# Each language's own quotation marks: «» in Russian, “” in English.
def quoted(text, language):
    if text is None:
        return None
    if language == 'en':
        return text.replace('«', '“').replace('»', '”')
    out, opening = [], True
    for ch in text:
        if ch == '"':
            out.append('«' if opening else '»')
            opening = not opening
        else:
            out.append(ch)
    return ''.join(out)

def translated(source, language, steps):
    if language == 'ru' and steps:
        return ru_steps.get(source)
    if language == 'ru':
        return quoted(source if is_russian(source) or source in names else ru_of_en.get(source), 'ru')
    return quoted(en_of_ru.get(source) if is_russian(source) else source, 'en')

def fill(path, language):
    tree = ET.parse(path)
    root = tree.getroot()
    root.set('language', language)
    missing = []
    for context in root.iter('context'):
        steps = context.find('name').text == 'UndoStep'
        for message in context.iter('message'):
            source = message.find('source').text or ''
            translation = message.find('translation')
            if translation is None:
                translation = ET.SubElement(message, 'translation')
            if message.get('numerus') == 'yes':
                forms = numerus.get(source, {}).get(language)
                if forms is None:
                    missing.append(source)
                    continue
                for child in list(translation):
                    translation.remove(child)
                translation.text = None
                for form in forms:
                    ET.SubElement(translation, 'numerusform').text = quoted(form, language)
                translation.attrib.pop('type', None)
                continue
            text = translated(source, language, steps)
            if text is None:
                missing.append(source)
                continue
            translation.text = text
            translation.attrib.pop('type', None)
    tree.write(path, encoding='utf-8', xml_declaration=True)
    return missing

if __name__ == '__main__':
    for language in ('ru', 'en'):
        missing = fill(f'res/translations/nibblor_{language}.ts', language)
        for text in missing:
            print(f'{language}: no translation for {text!r}')
