#include "data/grid_model.h"

#include <QFont>

#include <cmath>

#include "data/date_time_text.h"
#include "data/number_format.h"
#include "data/plain_text.h"
#include "data/utf8.h"

namespace velkora {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setTable(DataTable table) {
    DataBase db;
    db.table = std::move(table);
    setDataBase(std::move(db));
}

void GridModel::setDataBase(DataBase db) {
    beginResetModel();
    table_ = std::move(db.table);
    columns_ = std::move(db.columns);
    timeBase_ = std::move(db.timeBase);
    keepsGaps_ = db.keepsGaps;
    // A time column is shown as times when its cells are seconds of the data base's own
    // times: dates, or times of day the data base reads as such.
    shownTimeColumn_.reset();
    const bool timeKind = columnInfo(timeBase_.column).kind == ColumnKind::Time;
    if (timeBase_.kind == TimeBase::Kind::Column && (timeBase_.dates || timeKind)) {
        shownTimeColumn_ = timeBase_.column;
        shownDates_ = timeBase_.dates;
    } else {
        // A column of dates (noted so) while the time base is another.
        for (std::size_t c = 0; c < columns_.size() && !shownTimeColumn_; ++c)
            if (columns_[c].kind == ColumnKind::Time && isNumber(table_.cell(c, 1), {'.', false}))
                shownTimeColumn_ = c;
        shownDates_ = true;
    }
    endResetModel();
    Q_EMIT timeBaseChanged();
}

void GridModel::setTimeBase(TimeBase base) {
    timeBase_ = std::move(base);
    Q_EMIT timeBaseChanged();
}

const ColumnInfo& GridModel::columnInfo(std::size_t column) const {
    static const ColumnInfo kNumber;
    return column < columns_.size() ? columns_[column] : kNumber;
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rowCount());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.columnCount());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::FontRole && index.row() == 0) {
        // Row 0 holds the parameter names.
        QFont font;
        font.setBold(true);
        return font;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const auto column = static_cast<std::size_t>(index.column());
    const auto row = static_cast<std::size_t>(index.row());
    const std::string_view text = table_.cell(column, row);
    if (text.empty()) return {};
    // A time column's cells hold seconds; they are shown as the dates and times they are.
    QString shown = shownText(text);
    if (row > 0 && column == shownTimeColumn_)
        if (const auto t = parseNumber(text, NumberFormat{'.', false}))
            shown = QString::fromStdString(timeText(*t, shownDates_, 6));
    return role == Qt::ToolTipRole ? plainToolTip(shown) : shown;
}

QString GridModel::shownText(std::string_view text) {
    return QString::fromStdString(shortenedUtf8(text, kShownBytes));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal) {
        const QString name = data(index(0, section), Qt::DisplayRole).toString();
        const std::string& unit = columnInfo(static_cast<std::size_t>(section)).unit;
        return plainToolTip(
            unit.empty() ? name
                         : QStringLiteral("%1 (%2)").arg(name, QString::fromStdString(unit)));
    }
    if (role == Qt::DisplayRole) return section + 1;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace velkora
