/*
 * Shows a table in a grid and lets the user choose its time base: none, a typed interval or a
 * column. The grid model holds both the table and the time base, and the controls mirror it. A
 * change in the chooser or the interval box goes through timeBaseChosen to the model, while a new
 * table goes to the model first and from there to the column widths and the chooser. The flag
 * showing_ and the signal blockers keep a refresh of the controls from being taken for the user's
 * choice.
 */
#include "views/data_base_tab.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "data/grid_model.h"
#include "data/time_base.h"
#include "views/tab_widgets.h"

namespace velkora::gui {

DataBaseTab::DataBaseTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The time base: none, a sampling interval typed, or a column of numbers or dates.
    auto* timeRow = new QHBoxLayout;
    timeRow->setContentsMargins(4, 2, 4, 0);
    timeBaseLabel_ = named(new QLabel(this), "TimeBaseLabel");
    timeBase_ = named(new QComboBox(this), "TimeBaseBox");
    timeBase_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    interval_ = named(new QLineEdit(this), "TimeBaseIntervalEdit");
    interval_->setMaximumWidth(120);
    timeBaseStatus_ = named(new QLabel(this), "TimeBaseStatus");
    timeBaseStatus_->setTextFormat(Qt::PlainText);
    timeRow->addWidget(timeBaseLabel_);
    timeRow->addWidget(timeBase_);
    timeRow->addWidget(interval_);
    timeRow->addWidget(timeBaseStatus_, 1);
    layout->addLayout(timeRow);
    StringGrid1 = named(new QTableView(this), "StringGrid1");
    // The view does not take ownership of a model set on it; as the view's child the model is
    // deleted with it.
    gridModel_ = named(new GridModel(StringGrid1), "StringGrid1Model");
    StringGrid1->setModel(gridModel_);
    // No fixed rows or columns: the header row scrolls with the data. The headers number the
    // columns and rows: the row numbers stay in sight when the grid scrolls sideways, and the
    // column header is where columns are resized.
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->verticalHeader()->setHighlightSections(false);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setWordWrap(false);
    // Fixed sizes keep a table of millions of rows quick to lay out and to scroll.
    const int rowHeight = StringGrid1->fontMetrics().height() + 6;
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(kMinColumnWidth);
    layout->addWidget(StringGrid1);
    connect(timeBase_, &QComboBox::currentIndexChanged, this, &DataBaseTab::timeBaseChosen);
    connect(interval_, &QLineEdit::textChanged, this, &DataBaseTab::timeBaseChosen);
    // The chooser is still empty here, so setItemText has no entry to change and timeBaseChosen
    // returns at once. showTimeBaseChoices then adds the entries in the language just set.
    setRussian(false);
    showTimeBaseChoices();
}

namespace {
// The chooser's entries beside the columns (whose data is the column's index).
constexpr int kNoTimeBase = -1;
// Both values are negative so that they cannot meet a column index: timeBaseChosen takes 0 and
// above as a column.
constexpr int kIntervalTimeBase = -2;
}  // namespace

QString DataBaseTab::text(const char* english, const char* russian) const {
    return QString::fromUtf8(russian_ ? russian : english);
}

void DataBaseTab::setRussian(bool russian) {
    russian_ = russian;
    timeBaseLabel_->setText(text("Time base:", "Шкала времени:"));
    // Entries 0 and 1 are renamed by position, so showTimeBaseChoices must add these two first and
    // in this order.
    timeBase_->setItemText(0, text("none (the sample index)", "нет (номер отсчёта)"));
    timeBase_->setItemText(1, text("sampling interval", "шаг дискретизации"));
    interval_->setToolTip(text("Seconds per sample: 0.004 s, 4 ms, 250 Hz",
                               "Секунд на отсчёт: 0,004 с, 4 мс, 250 Гц"));
    interval_->setPlaceholderText(text("0.004 s", "0,004 с"));
    // The interval in use, as this language writes it.
    if (timeBase_->currentData().toInt() == kIntervalTimeBase &&
        intervalSeconds(interval_->text().toStdString()) == gridModel_->timeBase().interval)
        showInterval();
    // Writes the status hint again in the new language. If the chosen column is already in use,
    // this leaves the model alone.
    timeBaseChosen();
    layout()->activate();
}

// Writes 0.004 as "0.004 s", or as "0,004 с" in Russian. An interval that is not in use leaves the
// box empty.
void DataBaseTab::showInterval() {
    const TimeBase& base = gridModel_->timeBase();
    if (base.kind != TimeBase::Kind::Interval) {
        interval_->clear();
        return;
    }
    // Fifteen significant digits bring a typed 0.004 back as 0.004, where seventeen would show the
    // binary rounding error.
    QString seconds = QString::number(base.interval, 'g', 15);
    if (russian_) seconds.replace(QLatin1Char('.'), QLatin1Char(','));
    // Without the blocker the new text would run timeBaseChosen and set the time base again from
    // the rounded digits.
    const QSignalBlocker blocker(interval_);
    interval_->setText(seconds + text(" s", " с"));
}

void DataBaseTab::showTimeBaseChoices() {
    const QSignalBlocker blocker(timeBase_);
    // The blocker above silences only the chooser; this flag also covers the interval box, whose
    // clear() in showInterval can emit textChanged.
    showing_ = true;
    timeBase_->clear();
    timeBase_->addItem(text("none (the sample index)", "нет (номер отсчёта)"), kNoTimeBase);
    timeBase_->addItem(text("sampling interval", "шаг дискретизации"), kIntervalTimeBase);
    const DataTable& data = gridModel_->table();
    for (std::size_t c = 0; c < data.columnCount(); ++c) {
        const bool own = gridModel_->shownTimeColumn() == c;
        // The column shown as the time is listed whatever its kind, the others only when they hold
        // numbers.
        if (!own && gridModel_->columnInfo(c).kind != ColumnKind::Number) continue;
        // The entry's data is the column's index, since its position differs: if column 0 is text
        // and left out, column 1 stands at position 2 with data 1.
        timeBase_->addItem(GridModel::shownText(data.cell(c, 0)), static_cast<int>(c));
    }
    const TimeBase& base = gridModel_->timeBase();
    int shown = 0;
    if (base.kind == TimeBase::Kind::Interval) shown = 1;
    if (base.kind == TimeBase::Kind::Column)
        shown = std::max(0, timeBase_->findData(static_cast<int>(base.column)));
    // findData gives -1 for a column that is not listed, which the maximum above turns into entry
    // 0, no time base.
    timeBase_->setCurrentIndex(shown);
    showInterval();
    showing_ = false;
    // timeBaseChosen, which otherwise enables the box, did not run during the refresh.
    interval_->setEnabled(shown == 1);
}

void DataBaseTab::timeBaseChosen() {
    // An empty chooser has no current data, which toInt would read as 0 and so as column 0.
    if (showing_ || timeBase_->count() == 0) return;
    const int chosen = timeBase_->currentData().toInt();
    interval_->setEnabled(chosen == kIntervalTimeBase);
    timeBaseStatus_->clear();
    // Stays as constructed when no time base is chosen, and goes to the model like that.
    TimeBase base;
    if (chosen == kIntervalTimeBase) {
        const auto seconds = velkora::intervalSeconds(interval_->text().toStdString());
        if (!seconds) {
            // The time base in use stays until an interval is typed.
            timeBaseStatus_->setText(
                interval_->text().trimmed().isEmpty()
                    ? text("type the seconds per sample", "введите секунды на отсчёт")
                    : text("not an interval: type the seconds per sample",
                           "не шаг: введите секунды на отсчёт"));
            return;
        }
        base.kind = TimeBase::Kind::Interval;
        base.interval = *seconds;
    } else if (chosen >= 0) {
        const auto column = static_cast<std::size_t>(chosen);
        const TimeBase& now = gridModel_->timeBase();
        // The column in use is not read again, for example when only the language changes.
        if (now.kind == TimeBase::Kind::Column && now.column == column) return;
        const std::size_t rows = gridModel_->table().rowCount();
        const bool dates = gridModel_->shownTimeColumn() == column && gridModel_->shownDates();
        // Row 0 holds the names, so a table of 5 rows passes 4. An empty table passes 0, as the
        // unsigned 0 - 1 would wrap around.
        base = columnTimeBase(gridModel_->table(), column, rows > 0 ? rows - 1 : 0, dates);
    }
    gridModel_->setTimeBase(std::move(base));
}

const DataTable& DataBaseTab::table() const { return gridModel_->table(); }

// The model must have the new table first, because the widths and the chooser's entries are read
// back from it.
void DataBaseTab::setTable(DataTable table) {
    gridModel_->setTable(std::move(table));
    fitColumnsToNames();
    showTimeBaseChoices();
}

void DataBaseTab::setDataBase(DataBase db) {
    gridModel_->setDataBase(std::move(db));
    fitColumnsToNames();
    showTimeBaseChoices();
}

// Measures row 0, and row 1 for a time column, rather than the whole column, so the cost does not
// grow with the number of rows.
void DataBaseTab::fitColumnsToNames() {
    // The names are drawn bold in row 0; the margin is the cell's own on both sides.
    QFont bold = StringGrid1->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    constexpr int kCellMargin = 12;
    QHeaderView* header = StringGrid1->horizontalHeader();
    const int columns = gridModel_->columnCount();
    for (int c = 0; c < columns; ++c) {
        const QString name = gridModel_->data(gridModel_->index(0, c)).toString();
        int wanted = metrics.horizontalAdvance(name) + kCellMargin;
        // A time column is as wide as its dates and times.
        if (gridModel_->shownTimeColumn() == static_cast<std::size_t>(c))
            wanted = std::max(wanted, metrics.horizontalAdvance(
                                          gridModel_->data(gridModel_->index(1, c)).toString()) +
                                          kCellMargin);
        // A name 50 pixels wide wants 62 and gets 96; one of 400 wants 412 and gets 320.
        header->resizeSection(c, std::clamp(wanted, kMinColumnWidth, kMaxColumnWidth));
    }
}

}  // namespace velkora::gui
