/*
 * Keeps one MeasuredOptions value, options_, in step with a set of controls and a preview table.
 * Data goes round two ways: openFile and setOptions put options into the controls through
 * showOptions, while a change by the user goes through readControls or timeColumnChosen back into
 * options_. Both ways end in updatePreview, which reads the head again, fills the grid, decides
 * ready_ and emits readyChanged. The flag updating_ is shared by them all: it is set while code
 * writes to the controls, so that their signals are not taken for the user's choices.
 */
#include "app/measured_choices_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "data/date_time_text.h"
#include "data/grid_model.h"
#include "data/load_error.h"

namespace velkora::gui {
namespace {

// The head read for the guess and the preview: enough for a hundred rows below long notes,
// and quick also for a file of gigabytes.
constexpr std::size_t kHeadBytes = 1 << 20;

// The head's lines up to the preview's last row, so that the preview reads no more.
std::string_view previewHead(std::string_view head, const MeasuredOptions& o) {
    // namesLine counts from 0, so it is also the number of lines above the names. With the names
    // on the third line (2) and one line skipped after them, the sum is 2 + 1 + 1 + 100 = 104
    // lines: two above, the names, the skipped one and a hundred rows.
    std::size_t lines = o.namesLine + o.skipAfterNames + 1 + MeasuredChoicesPanel::kPreviewRows;
    std::size_t at = 0;
    while (lines-- > 0 && at < head.size()) {
        const std::size_t end = head.find('\n', at);
        // The head holds fewer lines than wanted, so all of it is used, with a last line that has
        // no line break.
        if (end == std::string_view::npos) return head;
        at = end + 1;
    }
    // at stands just behind a line break here, so the cut never falls inside a row.
    return head.substr(0, at);
}

// A value that the list does not offer selects the first item instead of leaving the box without a
// selection, so that currentData stays valid for readControls.
void selectData(QComboBox* combo, const QVariant& value) {
    const int index = combo->findData(value);
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

// The inverse of the split at blanks in readControls: markers go into one line with a blank
// between them, which works for markers that hold no blank themselves.
QString joined(const std::vector<std::string>& markers) {
    QStringList list;
    for (const std::string& m : markers) list.append(QString::fromStdString(m));
    return list.join(QLatin1Char(' '));
}

}  // namespace

// Only builds the controls. Until openFile or setOptions runs there is no preview and ready()
// stays false. Without fileChoices the pointers gaps_ and textColumns_ stay null, which gaps() and
// keepText() allow for.
MeasuredChoicesPanel::MeasuredChoicesPanel(bool russian, bool fileChoices, QWidget* parent)
    : QWidget(parent), russian_(russian) {
    setObjectName(QStringLiteral("MeasuredChoicesPanel"));
    build(fileChoices);
}

void MeasuredChoicesPanel::openFile(const QString& path, const TextDecoding& decoding) {
    // The guess is made from head_ and atEnd_, so the read has to come first; when it throws, the
    // guess and the options of the file before are still in place.
    head_ = readTextHead(QFile::encodeName(path).toStdString(), kHeadBytes, decoding, atEnd_);
    guess_ = guessMeasuredLayout(head_, atEnd_);
    // A new file brings its own questions. The flag is cleared before setOptions, because
    // updatePreview decides through questions() whether the panel is ready.
    answered_ = false;
    setOptions(guess_.options);
}

// options_ is set first, since showOptions and updatePreview both read it. The preview needs its
// own call because showOptions mutes the signals that would start it. answered_ is left alone, so
// options laid over the guess do not count as an answer to the file's questions.
void MeasuredChoicesPanel::setOptions(const MeasuredOptions& options) {
    options_ = options;
    showOptions();
    updatePreview();
}

// Goes back to the guess already made, without reading the file again. The questions are asked
// anew, even if the user had answered them.
void MeasuredChoicesPanel::reset() {
    answered_ = false;
    setOptions(guess_.options);
}

QString MeasuredChoicesPanel::text(const char* english, const char* russian) const {
    return QString::fromUtf8(russian_ ? russian : english);
}

// One answer settles all the questions together: a change in the decimal or the thousands box sets
// answered_, and the list is empty from then on until openFile or reset.
QString MeasuredChoicesPanel::questions() const {
    if (guess_.questions.empty() || answered_) return {};
    QStringList notes;
    for (const std::string& q : guess_.questions) notes.append(QString::fromStdString(q));
    return notes.join(QLatin1Char('\n'));
}

// simplified() trims the ends and turns runs of blanks into one, so the text can be stored as a
// single line and split at blanks later.
QString MeasuredChoicesPanel::typedMissing() const { return missing_->text().simplified(); }

// A panel built without the file choices answers DropRows, the same rule that stands first in the
// list and is selected at the start.
GapRule MeasuredChoicesPanel::gaps() const {
    return gaps_ ? static_cast<GapRule>(gaps_->currentData().toInt()) : GapRule::DropRows;
}

// Without the box, as with its first item, text columns are left out.
bool MeasuredChoicesPanel::keepText() const {
    return textColumns_ && textColumns_->currentData().toBool();
}

// Creates all controls, fills their lists and connects the signals last, so that filling a list
// does not start a preview. The boxes for gaps and text columns are not connected at all: they do
// not change what the preview shows and are read through gaps() and keepText() when wanted.
void MeasuredChoicesPanel::build(bool fileChoices) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* choices = new QGridLayout;
    layout->addLayout(choices);

    auto* lines = new QGroupBox(text("Layout", "Разметка"), this);
    auto* linesForm = new QFormLayout(lines);
    delimiter_ = new QComboBox(lines);
    delimiter_->setObjectName(QStringLiteral("DelimiterBox"));
    const std::pair<const char*, const char*> names[] = {
        {"Comma", "Запятая"},  {"Semicolon", "Точка с запятой"},
        {"Tab", "Табуляция"},  {"Runs of blanks", "Пробелы"},
        {"Pipe |", "Черта |"}, {"Other:", "Другой:"}};
    // Runs parallel to names. The null character marks "Other:" and has to stay last: showOptions
    // selects the last item for a delimiter that is not listed, and readControls looks into the
    // edit field when the item's character is null.
    const char delimiters[] = {',', ';', '\t', kBlanks, '|', '\0'};
    for (std::size_t i = 0; i < std::size(delimiters); ++i)
        delimiter_->addItem(text(names[i].first, names[i].second), QChar(delimiters[i]));
    otherDelimiter_ = new QLineEdit(lines);
    otherDelimiter_->setObjectName(QStringLiteral("OtherDelimiterEdit"));
    otherDelimiter_->setMaxLength(1);
    otherDelimiter_->setMaximumWidth(40);
    auto* delimiterRow = new QHBoxLayout;
    delimiterRow->addWidget(delimiter_);
    delimiterRow->addWidget(otherDelimiter_);
    linesForm->addRow(text("Delimiter", "Разделитель"), delimiterRow);
    namesLine_ = new QSpinBox(lines);
    namesLine_->setObjectName(QStringLiteral("NamesLineBox"));
    // The box counts lines from 1, as the user does, while namesLine counts from 0. The lower
    // limit of 1 also keeps the subtraction in readControls from going below zero.
    namesLine_->setRange(1, 100000);
    noNames_ = new QCheckBox(text("no names", "без имён"), lines);
    noNames_->setObjectName(QStringLiteral("NoNamesBox"));
    auto* namesRow = new QHBoxLayout;
    namesRow->addWidget(namesLine_);
    namesRow->addWidget(noNames_);
    linesForm->addRow(text("Names on line", "Имена в строке"), namesRow);
    skip_ = new QSpinBox(lines);
    skip_->setObjectName(QStringLiteral("SkipBox"));
    skip_->setRange(0, 1000);
    unitsRow_ = new QCheckBox(text("the first holds units", "в первой единицы"), lines);
    unitsRow_->setObjectName(QStringLiteral("UnitsRowBox"));
    auto* skipRow = new QHBoxLayout;
    skipRow->addWidget(skip_);
    skipRow->addWidget(unitsRow_);
    linesForm->addRow(text("Lines after the names", "Строк после имён"), skipRow);
    shortRows_ = new QComboBox(lines);
    shortRows_->setObjectName(QStringLiteral("ShortRowsBox"));
    shortRows_->addItem(text("padded with gaps", "дополнить пропусками"),
                        static_cast<int>(OtherLengthRows::Keep));
    shortRows_->addItem(text("skipped", "пропустить"), static_cast<int>(OtherLengthRows::Skip));
    shortRows_->addItem(text("refused", "отказать"), static_cast<int>(OtherLengthRows::Refuse));
    linesForm->addRow(text("Rows of another length", "Строки другой длины"), shortRows_);
    choices->addWidget(lines, 0, 0);

    auto* numbers = new QGroupBox(text("Numbers and times", "Числа и время"), this);
    auto* numbersForm = new QFormLayout(numbers);
    decimal_ = new QComboBox(numbers);
    decimal_->setObjectName(QStringLiteral("DecimalBox"));
    decimal_->addItem(QStringLiteral("."), QChar('.'));
    decimal_->addItem(QStringLiteral(","), QChar(','));
    thousands_ = new QComboBox(numbers);
    thousands_->setObjectName(QStringLiteral("ThousandsBox"));
    // The null character means that no thousands separator is used.
    thousands_->addItem(text("none", "нет"), QChar('\0'));
    for (const char c : {',', '.', ' ', '\''})
        thousands_->addItem(c == ' ' ? text("space", "пробел") : QString(QChar(c)), QChar(c));
    auto* separators = new QHBoxLayout;
    separators->addWidget(decimal_);
    separators->addWidget(new QLabel(text("thousands", "тысячи"), numbers));
    separators->addWidget(thousands_);
    numbersForm->addRow(text("Decimal separator", "Десятичный знак"), separators);
    missing_ = new QLineEdit(numbers);
    missing_->setObjectName(QStringLiteral("MissingEdit"));
    // Just an example shown in grey: the field's text stays empty until something is typed, so
    // these two values are not taken as markers.
    missing_->setPlaceholderText(QStringLiteral("-999 -200"));
    numbersForm->addRow(text("Missing values also", "Пропуски также"), missing_);
    timeColumn_ = new QComboBox(numbers);
    timeColumn_->setObjectName(QStringLiteral("TimeColumnBox"));
    numbersForm->addRow(text("Time column", "Столбец времени"), timeColumn_);
    timeFormat_ = new QLineEdit(numbers);
    timeFormat_->setObjectName(QStringLiteral("TimeFormatEdit"));
    numbersForm->addRow(text("Time form", "Формат времени"), timeFormat_);
    timeZone_ = new QComboBox(numbers);
    timeZone_->setObjectName(QStringLiteral("TimeZoneBox"));
    // Editable, so that a zone outside the three listed ones can be typed. The item data holds
    // what goes into the options, the caption only what the user sees.
    timeZone_->setEditable(true);
    timeZone_->addItem(text("the file's own (else UTC)", "как в файле (иначе UTC)"), QString());
    timeZone_->addItem(QStringLiteral("UTC"), QStringLiteral("UTC"));
    timeZone_->addItem(text("this computer's", "этого компьютера"),
                       QString::fromLatin1(kLocalTimeZone));
    repeated_ = new QComboBox(numbers);
    repeated_->setObjectName(QStringLiteral("RepeatedTimesBox"));
    repeated_->addItem(text("earlier", "раньше"), static_cast<int>(RepeatedTimes::Earlier));
    repeated_->addItem(text("later", "позже"), static_cast<int>(RepeatedTimes::Later));
    auto* zoneRow = new QHBoxLayout;
    zoneRow->addWidget(timeZone_, 1);
    zoneRow->addWidget(new QLabel(text("repeated times", "повторы"), numbers));
    zoneRow->addWidget(repeated_);
    numbersForm->addRow(text("Time zone", "Часовой пояс"), zoneRow);
    interval_ = new QLineEdit(numbers);
    interval_->setObjectName(QStringLiteral("IntervalEdit"));
    interval_->setPlaceholderText(text("none: the sample index", "нет: номер отсчёта"));
    numbersForm->addRow(
        text("Without a time column, s per sample", "Без столбца времени, с на отсчёт"), interval_);
    choices->addWidget(numbers, 0, 1);

    if (fileChoices) {
        auto* file = new QGroupBox(text("Data base file", "Файл базы данных"), this);
        auto* fileForm = new QFormLayout(file);
        gaps_ = new QComboBox(file);
        gaps_->setObjectName(QStringLiteral("GapsBox"));
        const std::pair<std::pair<const char*, const char*>, GapRule> rules[] = {
            {{"leave out the rows with a gap", "пропустить строки с пропуском"}, GapRule::DropRows},
            {{"fill with the value above", "заполнить значением выше"}, GapRule::FillPrevious},
            {{"fill on a straight line", "заполнить по прямой"}, GapRule::FillLinear},
            {{"refuse the file", "отказать"}, GapRule::Refuse},
            {{"move the values below up (rows no longer match)",
              "сдвинуть значения вверх (строки разойдутся)"},
             GapRule::Shift}};
        // The first rule added is the one selected at the start, so DropRows has to lead to agree
        // with what gaps() answers without the box.
        for (const auto& [name, rule] : rules)
            gaps_->addItem(text(name.first, name.second), static_cast<int>(rule));
        fileForm->addRow(text("Gaps", "Пропуски"), gaps_);
        textColumns_ = new QComboBox(file);
        textColumns_->setObjectName(QStringLiteral("TextColumnsBox"));
        textColumns_->addItem(text("left out", "не записывать"), false);
        textColumns_->addItem(text("kept", "записать"), true);
        fileForm->addRow(text("Text columns", "Текстовые столбцы"), textColumns_);
        choices->addWidget(file, 1, 0, 1, 2);
    }

    questions_ = new QLabel(this);
    questions_->setObjectName(QStringLiteral("QuestionsLabel"));
    // With the automatic format Qt would draw a note that looks like HTML as markup instead of
    // showing its characters.
    questions_->setTextFormat(Qt::PlainText);
    questions_->setWordWrap(true);
    questions_->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(questions_);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("PreviewGrid"));
    preview_ = new GridModel(grid_);
    grid_->setModel(preview_);
    // The grid shows what was read and cannot be edited, since a changed cell would not reach
    // options_ or the file.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    layout->addWidget(grid_, 1);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLabel"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    layout->addWidget(status_);

    // The common handler: it takes over all controls, not just the one that changed, and reads the
    // preview again. It does nothing while showOptions or updatePreview writes to the controls.
    const auto changed = [this] {
        if (updating_) return;
        readControls();
        updatePreview();
    };
    for (QComboBox* combo : {delimiter_, shortRows_, repeated_})
        connect(combo, &QComboBox::currentIndexChanged, this, changed);
    // These two boxes hold what the file's questions are about, so a change by the user counts as
    // the answer.
    for (QComboBox* combo : {decimal_, thousands_})
        connect(combo, &QComboBox::currentIndexChanged, this, [this, changed] {
            // Set before changed() runs, since the preview it starts asks questions() and would
            // otherwise still report the panel as not ready.
            if (!updating_) answered_ = true;
            changed();
        });
    // The time column has a handler of its own because readControls leaves that choice out, and
    // because a new column may need another time form before the preview is read.
    connect(timeColumn_, &QComboBox::currentIndexChanged, this, [this] {
        if (updating_) return;
        timeColumnChosen();
        updatePreview();
    });
    // The text changes both when an item is picked and when a zone is typed; the index signal
    // would miss the typing.
    connect(timeZone_, &QComboBox::currentTextChanged, this, changed);
    for (QLineEdit* edit : {otherDelimiter_, missing_, timeFormat_, interval_})
        connect(edit, &QLineEdit::textChanged, this, changed);
    for (QSpinBox* spin : {namesLine_, skip_})
        connect(spin, &QSpinBox::valueChanged, this, changed);
    for (QCheckBox* box : {noNames_, unitsRow_}) connect(box, &QCheckBox::toggled, this, changed);
}

// Writes options_ into the controls with their signals muted; readControls is its counterpart. The
// time column is not set here, because its list depends on the names in the text and is filled by
// updatePreview.
void MeasuredChoicesPanel::showOptions() {
    updating_ = true;
    const MeasuredOptions& o = options_;
    // A delimiter that is not listed selects the last item, "Other:", and goes into the field
    // beside it. For a colon findData gives -1, so item 5 is selected and the field shows the
    // colon.
    const int known = delimiter_->findData(QChar(o.delimiter));
    delimiter_->setCurrentIndex(known < 0 ? delimiter_->count() - 1 : known);
    otherDelimiter_->setText(known < 0 ? QString(QChar(o.delimiter)) : QString());
    namesLine_->setValue(static_cast<int>(o.namesLine) + 1);
    noNames_->setChecked(o.noNames);
    skip_->setValue(static_cast<int>(o.skipAfterNames));
    unitsRow_->setChecked(o.unitsRow);
    selectData(decimal_, QChar(o.decimal));
    selectData(thousands_, QChar(o.thousands));
    // Only the markers beyond the usual ones are shown to be typed.
    std::vector<std::string> extra;
    const std::vector<std::string> usual = MeasuredOptions::defaultMissingMarkers();
    for (const std::string& m : o.missing)
        if (std::find(usual.begin(), usual.end(), m) == usual.end()) extra.push_back(m);
    missing_->setText(joined(extra));
    timeFormat_->setText(QString::fromStdString(o.timeFormat));
    // A zone that is not listed goes into the edit line as it is, from where readControls takes it
    // back.
    const int zone = timeZone_->findData(QString::fromStdString(o.timeZone));
    if (zone >= 0)
        timeZone_->setCurrentIndex(zone);
    else
        timeZone_->setEditText(QString::fromStdString(o.timeZone));
    selectData(repeated_, static_cast<int>(o.repeated));
    selectData(shortRows_, static_cast<int>(o.otherLength));
    // An interval of 0 means none and leaves the field empty, so that the placeholder shows.
    // Fifteen digits keep 0.1 as "0.1"; seventeen would show the rounding error of the binary
    // number.
    interval_->setText(o.interval > 0 ? QString::number(o.interval, 'g', 15) : QString());
    updating_ = false;
}

// Takes the controls over into options_. timeColumn, timeOfDayColumn and timeParts are left as
// they are; timeColumnChosen changes those.
void MeasuredChoicesPanel::readControls() {
    MeasuredOptions& o = options_;
    const QChar delimiter = delimiter_->currentData().toChar();
    const QString other = otherDelimiter_->text();
    // The field can be used only while "Other:" is selected.
    otherDelimiter_->setEnabled(delimiter.isNull());
    // A listed delimiter wins. For "Other:" the typed character counts if it is a single ASCII
    // one; an empty field or a letter such as "ж" falls back to the comma, so that the options
    // hold a delimiter at any moment while the user is typing.
    o.delimiter = !delimiter.isNull()                                 ? delimiter.toLatin1()
                  : other.size() == 1 && other.at(0).unicode() < 0x80 ? other.at(0).toLatin1()
                                                                      : ',';
    o.namesLine = static_cast<std::size_t>(namesLine_->value() - 1);
    o.noNames = noNames_->isChecked();
    o.skipAfterNames = static_cast<std::size_t>(skip_->value());
    // The units stand on the first of the lines skipped after the names, so with 0 skipped lines
    // the tick has no effect.
    o.unitsRow = unitsRow_->isChecked() && o.skipAfterNames > 0;
    o.decimal = decimal_->currentData().toChar().toLatin1();
    o.thousands = thousands_->currentData().toChar().toLatin1();
    // The list starts afresh from the usual markers and the typed ones follow. showOptions hides
    // the usual ones, so without this line they would be lost on the first change of a control.
    o.missing = MeasuredOptions::defaultMissingMarkers();
    for (const QString& m : missing_->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        o.missing.push_back(m.toStdString());
    o.timeFormat = timeFormat_->text().trimmed().toStdString();
    // A caption from the list stands for its item data, which may differ from it; text that is not
    // in the list is itself the zone.
    const int zone = timeZone_->findText(timeZone_->currentText());
    o.timeZone = zone >= 0 ? timeZone_->itemData(zone).toString().toStdString()
                           : timeZone_->currentText().trimmed().toStdString();
    o.repeated = static_cast<RepeatedTimes>(repeated_->currentData().toInt());
    o.otherLength = static_cast<OtherLengthRows>(shortRows_->currentData().toInt());
    QString interval = interval_->text().trimmed();
    interval.replace(QLatin1Char(','), QLatin1Char('.'));
    const double seconds = interval.toDouble();
    o.interval = seconds > 0 && std::isfinite(seconds) ? seconds : 0.0;
}

// A column chosen as the time column gets the form its cells suggest.
void MeasuredChoicesPanel::timeColumnChosen() {
    // This handler stands in for the common one, so the other controls have to be taken over here
    // too.
    readControls();
    const int index = timeColumn_->currentIndex();
    // Both belong to the time column chosen before, guessed or not, and must not be combined with
    // the new one.
    options_.timeOfDayColumn.reset();
    options_.timeParts.clear();
    if (index <= 0) {
        options_.timeColumn.reset();
        return;
    }
    // Item 0 is "none", so item 3 stands for column 2.
    const auto column = static_cast<std::size_t>(index - 1);
    options_.timeColumn = column;
    std::vector<std::string_view> samples;
    const DataTable& table = preview_->table();
    // Row 0 holds the column's name, so the samples start at row 1. Empty cells say nothing about
    // the form. The samples point into the preview's table, which stays unchanged until
    // updatePreview runs after this method.
    for (std::size_t r = 1; r < table.storedRowCount(column); ++r)
        if (!table.cell(column, r).empty()) samples.push_back(table.cell(column, r));
    if (preview_->timeBase().kind == TimeBase::Kind::Column &&
        preview_->timeBase().column == column)
        return;  // already read as times: the form stays
    const std::string format = guessTimeFormat(samples, table.cell(column, 0));
    options_.timeFormat = format;
    // Muted, because the new text would start a preview of its own, and the caller reads one right
    // after this method.
    updating_ = true;
    timeFormat_->setText(QString::fromStdString(format));
    updating_ = false;
}

// Reads the head with options_ and shows either the rows with their warnings or the reason why it
// cannot be read. An error does not leave this method; it shows up as ready_ being false.
void MeasuredChoicesPanel::updatePreview() {
    const QString asked = questions();
    questions_->setText(asked);
    questions_->setVisible(!asked.isEmpty());
    bool read = false;
    try {
        MeasuredImport preview =
            readMeasuredText(previewHead(head_, options_), options_, "preview");
        QStringList said;
        for (const std::string& w : preview.warnings) said.append(QString::fromStdString(w));
        status_->setText(said.join(QLatin1Char('\n')));
        // The time column's chooser lists the columns as they are now named.
        updating_ = true;
        // Clearing and filling the list moves the current index. With updating_ set, the box's
        // handler does not take that for a choice by the user and reset the time column.
        timeColumn_->clear();
        timeColumn_->addItem(text("none (the sample index)", "нет (номер отсчёта)"));
        for (std::size_t c = 0; c < preview.db.dbColCount; ++c)
            timeColumn_->addItem(QString::fromStdString(std::string(preview.db.table.cell(c, 0))));
        // One more than the column, because item 0 is "none": column 2 selects item 3, and no time
        // column selects item 0.
        timeColumn_->setCurrentIndex(
            options_.timeColumn ? static_cast<int>(*options_.timeColumn) + 1 : 0);
        updating_ = false;
        // The data base is moved away here, so the column names had to be taken from it before.
        preview_->setDataBase(std::move(preview.db));
        grid_->resizeColumnsToContents();
        read = true;
    } catch (const std::exception& e) {
        status_->setText(QString::fromUtf8(e.what()));
        // The rows read with the earlier choices are removed, so that the grid does not show
        // something the present ones do not give.
        preview_->setTable({});
    }
    // Warnings do not count against readiness; a failed read or an open question does.
    ready_ = read && asked.isEmpty();
    // Sent after each preview, also when the value is the same as before.
    Q_EMIT readyChanged(ready_);
}

}  // namespace velkora::gui
