<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Animation</name>
    <message>
        <source>%1 ms/p</source>
        <translation>%1 мс/т</translation>
    </message>
</context>
<context>
    <name>ChartReadout</name>
    <message>
        <source>t = %1</source>
        <translation>t = %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>A: t = %1</source>
        <translation>A: t = %1</translation>
    </message>
    <message>
        <source>B: t = %1</source>
        <translation>B: t = %1</translation>
    </message>
    <message>
        <source>Δt = %1   1/Δt = %2</source>
        <translation>Δt = %1   1/Δt = %2</translation>
    </message>
    <message>
        <source>%1: A %2  B %3  Δ %4  min %5  max %6  mean %7</source>
        <translation>%1: A %2  B %3  Δ %4  мин %5  макс %6  сред %7</translation>
    </message>
</context>
<context>
    <name>FileTypes</name>
    <message>
        <source>Excel files</source>
        <translation>Файлы Excel</translation>
    </message>
    <message>
        <source>VELKORA system data base</source>
        <translation>База данных системы VELKORA</translation>
    </message>
    <message>
        <source>TXT</source>
        <translation>Текстовые файлы</translation>
    </message>
    <message>
        <source>VELKORA system project</source>
        <translation>Проект системы VELKORA</translation>
    </message>
    <message>
        <source>bitmap file</source>
        <translation>Рисунок BMP</translation>
    </message>
    <message>
        <source>PNG picture</source>
        <translation>Рисунок PNG</translation>
    </message>
    <message>
        <source>SVG drawing</source>
        <translation>Рисунок SVG</translation>
    </message>
    <message>
        <source>PDF document</source>
        <translation>Документ PDF</translation>
    </message>
    <message>
        <source>Measured data</source>
        <translation>Данные измерений</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Scales: numbers on the axes</source>
        <translation>Шкалы: числа на осях</translation>
    </message>
    <message>
        <source>database: %1</source>
        <translation>база данных: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) read from the database.</source>
        <translation>
            <numerusform>%n строка прочитана из базы данных.</numerusform>
            <numerusform>%n строки прочитаны из базы данных.</numerusform>
            <numerusform>%n строк прочитано из базы данных.</numerusform>
        </translation>
    </message>
    <message>
        <source>Open from &amp;database…</source>
        <translation>Открыть из &amp;базы данных…</translation>
    </message>
    <message>
        <source>Read a PostgreSQL or SQLite table or query as the data base</source>
        <translation>Прочитать таблицу или запрос PostgreSQL или SQLite как базу данных</translation>
    </message>
    <message>
        <source>&quot;VELKORA&quot; system</source>
        <translation>Система &quot;VELKORA&quot;</translation>
    </message>
    <message>
        <source>&amp;Save to file</source>
        <translation>&amp;Сохранить в файл</translation>
    </message>
    <message>
        <source>Management window</source>
        <translation>Окно управления</translation>
    </message>
    <message>
        <source>VELKORA system help</source>
        <translation>Справка системы VELKORA</translation>
    </message>
    <message>
        <source>VELKORA converter</source>
        <translation>Конвертер VELKORA</translation>
    </message>
    <message>
        <source>Graph making</source>
        <translation>Создание рисунков</translation>
    </message>
    <message>
        <source>ToolBar1</source>
        <translation>Панель инструментов</translation>
    </message>
    <message>
        <source>The help page %1 is missing.</source>
        <translation>Страница справки %1 отсутствует.</translation>
    </message>
    <message>
        <source>No browser could be started to show the help page %1.</source>
        <translation>Не удалось запустить браузер, чтобы показать страницу справки %1.</translation>
    </message>
    <message>
        <source>%1 is not installed beside the program (%2).</source>
        <translation>%1 не установлена рядом с программой (%2).</translation>
    </message>
    <message>
        <source>%1 could not be started.</source>
        <translation>Не удалось запустить %1.</translation>
    </message>
    <message>
        <source>%1 was not read: the command line opens only .vsdb, .txt, .xls, .xlsx, .vsp, .csv, .tsv, .dat and .asc files (the ending all lower or all upper case).</source>
        <translation>%1 не прочитан: из командной строки открываются только файлы .vsdb, .txt, .xls, .xlsx, .vsp, .csv, .tsv, .dat и .asc (окончание целиком строчными или целиком прописными буквами).</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Scales</source>
        <translation>Шкалы</translation>
    </message>
    <message>
        <source>Normalisation:</source>
        <translation>Нормировка:</translation>
    </message>
    <message>
        <source>by the largest magnitude</source>
        <translation>по наибольшему модулю</translation>
    </message>
    <message>
        <source>from minimum to maximum</source>
        <translation>от минимума до максимума</translation>
    </message>
    <message>
        <source>measured values</source>
        <translation>измеренные значения</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>Trail</source>
        <translation>След</translation>
    </message>
    <message>
        <source>All points</source>
        <translation>Все точки</translation>
    </message>
    <message>
        <source>The last</source>
        <translation>Последние</translation>
    </message>
    <message>
        <source>samples</source>
        <translation>отсчётов</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Encoding of old text files:</source>
        <translation>Кодировка старых текстовых файлов:</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Автоматически</translation>
    </message>
</context>
<context>
    <name>TForm5</name>
    <message>
        <source>VELKORA system help</source>
        <translation>Справка VELKORA</translation>
    </message>
</context>
<context>
    <name>ViewWords</name>
    <message>
        <source>max</source>
        <translation>макс</translation>
    </message>
</context>
<context>
    <name>velkora</name>
    <message>
        <source>VELKORA system</source>
        <translation>Система VELKORA</translation>
    </message>
</context>
<context>
    <name>velkora::CompanionForm</name>
    <message>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
</context>
<context>
    <name>velkora::GraphMakingWindow</name>
    <message>
        <source>Graph making</source>
        <translation>Создание рисунков</translation>
    </message>
    <message>
        <source>Project:</source>
        <translation>Проект:</translation>
    </message>
    <message>
        <source>A VELKORA system project (.vsp)</source>
        <translation>Проект системы VELKORA (.vsp)</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Папка:</translation>
    </message>
    <message>
        <source>The folder for the pictures</source>
        <translation>Папка для рисунков</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Формат:</translation>
    </message>
    <message>
        <source>Every picture</source>
        <translation>Каждый рисунок</translation>
    </message>
    <message>
        <source>Unchecked: each chart at its size in the program&apos;s window</source>
        <translation>Без отметки: каждый график в своём размере в окне программы</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Размер:</translation>
    </message>
    <message>
        <source>Make pictures</source>
        <translation>Создать рисунки</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Проект</translation>
    </message>
    <message>
        <source>VELKORA system project(*.vsp)</source>
        <translation>Проект системы VELKORA (*.vsp)</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Rebuilding %1 ...</source>
        <translation>Построение %1 ...</translation>
    </message>
    <message>
        <source>%1 could not be started.</source>
        <translation>Не удалось запустить %1.</translation>
    </message>
    <message>
        <source>Graph_making stopped without saying why.</source>
        <translation>Graph_making завершилась, не сообщив причину.</translation>
    </message>
    <message>
        <source>Not made: %1</source>
        <translation>Не создано: %1</translation>
    </message>
    <message>
        <source>Made %1 pictures.</source>
        <translation>Создано рисунков: %1.</translation>
    </message>
    <message>
        <source> px</source>
        <translation> пикс.</translation>
    </message>
</context>
<context>
    <name>velkora::converter::ConverterWindow</name>
    <message>
        <source>VELKORA converter</source>
        <translation>Конвертер VELKORA</translation>
    </message>
    <message>
        <source>a workbook, a .txt file or delimited text</source>
        <translation>книга Excel, файл .txt или текст с разделителями</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
    <message>
        <source>the .vsdb data base to write</source>
        <translation>записываемая база данных .vsdb</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Автоматически</translation>
    </message>
    <message>
        <source>The code page of old text files that are not UTF-8 (Automatic: Windows-1251 under a Russian locale, else Windows-1252)</source>
        <translation>Кодовая страница старых текстовых файлов не в UTF-8 (Автоматически: Windows-1251 при русской локали, иначе Windows-1252)</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Преобразовать</translation>
    </message>
    <message>
        <source>Input file:</source>
        <translation>Исходный файл:</translation>
    </message>
    <message>
        <source>Output data base:</source>
        <translation>Выходная база данных:</translation>
    </message>
    <message>
        <source>Old text files:</source>
        <translation>Старые текстовые файлы:</translation>
    </message>
    <message>
        <source>File to convert</source>
        <translation>Файл для преобразования</translation>
    </message>
    <message>
        <source>Workbooks and texts (*.xlsx *.xls *.txt *.csv *.tsv);;All files (*)</source>
        <translation>Книги и тексты (*.xlsx *.xls *.txt *.csv *.tsv);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Data base to write</source>
        <translation>Записываемая база данных</translation>
    </message>
    <message>
        <source>VELKORA system data base (*.vsdb)</source>
        <translation>База данных системы VELKORA (*.vsdb)</translation>
    </message>
    <message>
        <source>Choose the file to convert.</source>
        <translation>Выберите файл для преобразования.</translation>
    </message>
    <message>
        <source>Choose the data base to write.</source>
        <translation>Выберите записываемую базу данных.</translation>
    </message>
    <message>
        <source>There is not enough memory to convert the file.</source>
        <translation>Недостаточно памяти для преобразования файла.</translation>
    </message>
    <message>
        <source>Converting %1 (%2)...</source>
        <translation>Преобразование %1 (%2)...</translation>
    </message>
    <message>
        <source>Written %1.</source>
        <translation>Записан файл %1.</translation>
    </message>
    <message>
        <source>Finishing the conversion; the window closes when it is done.</source>
        <translation>Преобразование завершается; окно закроется, когда оно закончится.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; does not exist.</source>
        <translation>Файл «%1» не существует.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist.</source>
        <translation>Папка «%1» не существует.</translation>
    </message>
    <message>
        <source>Nothing was written: &quot;%1&quot; is kept.</source>
        <translation>Ничего не записано: «%1» сохранён.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; exists. Replace it?</source>
        <translation>Файл «%1» существует. Заменить его?</translation>
    </message>
</context>
<context>
    <name>velkora::gui::DatabaseWindow</name>
    <message>
        <source>(none)</source>
        <translation>(нет)</translation>
    </message>
    <message>
        <source>A PostgreSQL connection string or URI. Passwords come from ~/.pgpass or PGPASSFILE, or are asked for; they are never stored.</source>
        <translation>Строка подключения или URI PostgreSQL. Пароли берутся из ~/.pgpass или PGPASSFILE или запрашиваются; они никогда не сохраняются.</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Обзор…</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>Отмена…</translation>
    </message>
    <message>
        <source>Choose at least one value column.</source>
        <translation>Выберите хотя бы один столбец значений.</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключиться</translation>
    </message>
    <message numerus="yes">
        <source>Connected: %n table(s) and view(s).</source>
        <translation>
            <numerusform>Подключено: %n таблица или представление.</numerusform>
            <numerusform>Подключено: %n таблицы или представления.</numerusform>
            <numerusform>Подключено: %n таблиц или представлений.</numerusform>
        </translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Подключение</translation>
    </message>
    <message>
        <source>Open from database</source>
        <translation>Открыть из базы данных</translation>
    </message>
    <message>
        <source>PostgreSQL</source>
        <translation>PostgreSQL</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Прочитать</translation>
    </message>
    <message>
        <source>Reading…</source>
        <translation>Чтение…</translation>
    </message>
    <message>
        <source>Reduced on the server: %1 rows shown as the minimum and maximum of each %2 (%3 rows).</source>
        <translation>Сокращено на сервере: %1 строк показаны как минимум и максимум каждого интервала %2 (%3 строк).</translation>
    </message>
    <message>
        <source>Row limit</source>
        <translation>Предел строк</translation>
    </message>
    <message>
        <source>SELECT query</source>
        <translation>Запрос SELECT</translation>
    </message>
    <message>
        <source>SELECT time, value FROM ...</source>
        <translation>SELECT time, value FROM ...</translation>
    </message>
    <message>
        <source>SQLite file</source>
        <translation>Файл SQLite</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Источник</translation>
    </message>
    <message>
        <source>Table or view</source>
        <translation>Таблица или представление</translation>
    </message>
    <message>
        <source>The reading was cancelled.</source>
        <translation>Чтение отменено.</translation>
    </message>
    <message>
        <source>The server asks for a password:</source>
        <translation>Сервер запрашивает пароль:</translation>
    </message>
    <message>
        <source>Time column</source>
        <translation>Столбец времени</translation>
    </message>
    <message>
        <source>Time range</source>
        <translation>Интервал времени</translation>
    </message>
    <message>
        <source>Value columns</source>
        <translation>Столбцы значений</translation>
    </message>
    <message>
        <source>from (2024-01-01 00:00:00)</source>
        <translation>с (2024-01-01 00:00:00)</translation>
    </message>
    <message>
        <source>host=... port=5432 dbname=... user=...  or  postgresql://...</source>
        <translation>host=... port=5432 dbname=... user=...  или  postgresql://...</translation>
    </message>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>query</source>
        <translation>запрос</translation>
    </message>
    <message>
        <source>to</source>
        <translation>по</translation>
    </message>
    <message>
        <source> s</source>
        <translation> с</translation>
    </message>
    <message>
        <source> rows</source>
        <translation> строк</translation>
    </message>
    <message>
        <source>A statement that runs longer is cancelled on the server.</source>
        <translation>Запрос, который выполняется дольше, отменяется на сервере.</translation>
    </message>
    <message>
        <source>A range of more rows is reduced on the server to the minimum and maximum of each value column per time bucket, in this many rows.</source>
        <translation>Диапазон, в котором больше строк, сокращается на сервере до минимума и максимума каждого столбца значений на интервал времени, в это число строк.</translation>
    </message>
    <message>
        <source>Statement timeout</source>
        <translation>Предельное время запроса</translation>
    </message>
    <message>
        <source>Reduce above</source>
        <translation>Сокращать свыше</translation>
    </message>
</context>
<context>
    <name>ChartScales</name>
    <message>
        <source>sample</source>
        <translation>отсчёт</translation>
    </message>
    <message>
        <source>t, ms</source>
        <translation>t, мс</translation>
    </message>
    <message>
        <source>t, s</source>
        <translation>t, с</translation>
    </message>
    <message>
        <source>t, min</source>
        <translation>t, мин</translation>
    </message>
    <message>
        <source>t, h</source>
        <translation>t, ч</translation>
    </message>
    <message>
        <source>t, days</source>
        <translation>t, сут</translation>
    </message>
    <message>
        <source>date and time (UTC)</source>
        <translation>дата и время (UTC)</translation>
    </message>
    <message>
        <source>axis of %1</source>
        <translation>ось: %1</translation>
    </message>
    <message>
        <source>%1, axis of %2</source>
        <translation>%1, ось: %2</translation>
    </message>
</context>
</TS>
