#include "data/grid_model.h"

#include <QFont>

#include "data/plain_text.h"
#include "data/utf8.h"

namespace velkora {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setTable(DataTable table) {
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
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
    const std::string_view text = table_.cell(static_cast<std::size_t>(index.column()),
                                              static_cast<std::size_t>(index.row()));
    if (text.empty()) return {};
    return role == Qt::ToolTipRole ? plainToolTip(shownText(text)) : shownText(text);
}

QString GridModel::shownText(std::string_view text) {
    return QString::fromStdString(shortenedUtf8(text, kShownBytes));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal)
        return data(index(0, section), Qt::ToolTipRole);
    if (role == Qt::DisplayRole) return section + 1;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace velkora
