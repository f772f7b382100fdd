// The grid of the "Data Base" tab: columns as wide as their names within limits, resized by
// dragging and fitted by a double click in the header, the name as the header's tool tip,
// the row numbers in sight while the grid scrolls sideways.

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include "data/grid_model.h"
#include "gui_test_support.h"
#include "views/data_base_tab.h"

using velkora::gui::DataBaseTab;

namespace {

const QString kLongName = QStringLiteral(
    "Temperature of the second heat exchanger at the outlet, measured every five minutes by "
    "the station's own sensor (degrees Celsius)");
const QString kMediumName = QStringLiteral("angular speed (rad/s)");
// A short name over a value wider than it.
const QString kLongValue = QStringLiteral("-0.000123456789012345678901234567890123456789");

velkora::DataTable table() {
    velkora::DataTable t;
    t.setDisplaySize(4, 3);
    const QString cells[4][3] = {{"t", "0", "0.05"},
                                 {kMediumName, "1.5", "2"},
                                 {kLongName, "20.5", "21"},
                                 {"x", kLongValue, "1"}};
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t r = 0; r < 3; ++r) t.setCell(c, r, cells[c][r].toStdString());
    return t;
}

// The width the bold name needs, measured here.
int nameWidth(const QTableView& grid, const QString& name) {
    QFont bold = grid.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(name);
}

}  // namespace

class DataBaseGridTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<DataBaseTab> tab;
    QTableView* grid = nullptr;

  private Q_SLOTS:
    void init() {
        tab = std::make_unique<DataBaseTab>();
        tab->resize(500, 300);
        tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
        grid = velkora::test::findNamed<QTableView>(*tab, "StringGrid1");
        tab->setTable(table());
    }
    void cleanup() { tab.reset(); }

    void columnsAreAsWideAsTheirNamesWithinLimits() {
        QCOMPARE(grid->columnWidth(0), DataBaseTab::kMinColumnWidth);
        const int medium = grid->columnWidth(1);
        QVERIFY2(medium >= nameWidth(*grid, kMediumName) && medium > DataBaseTab::kMinColumnWidth &&
                     medium <= nameWidth(*grid, kMediumName) + 24,
                 qPrintable(QString::number(medium)));
        QVERIFY(nameWidth(*grid, kLongName) > DataBaseTab::kMaxColumnWidth);
        QCOMPARE(grid->columnWidth(2), DataBaseTab::kMaxColumnWidth);
        // A table opened later is measured anew.
        velkora::DataTable narrow;
        narrow.setDisplaySize(3, 1);
        narrow.setCell(2, 0, "y");
        tab->setTable(std::move(narrow));
        QCOMPARE(grid->columnWidth(1), DataBaseTab::kMinColumnWidth);
        QCOMPARE(grid->columnWidth(2), DataBaseTab::kMinColumnWidth);
    }

    void theHeaderNamesItsColumnInFullAndResizesIt() {
        QHeaderView* header = grid->horizontalHeader();
        QVERIFY(header->isVisible());
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 kLongName);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("1"));
        QCOMPARE(header->sectionResizeMode(2), QHeaderView::Interactive);

        // A drag on the edge between columns 1 and 2 narrows column 1.
        const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
        const int before = header->sectionSize(1);
        const int y = header->height() / 2;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
        QTest::mouseMove(header->viewport(), QPoint(edge - 30, y));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge - 30, y));
        QCOMPARE(header->sectionSize(1), before - 30);

        // A double click on a column's right edge fits it to its content.
        const int valueEdge = header->sectionViewportPosition(3) + header->sectionSize(3) - 1;
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(valueEdge, y));
        QCOMPARE(header->sectionSize(3),
                 static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(3));
        QVERIFY(header->sectionSize(3) > DataBaseTab::kMinColumnWidth);
    }

    void aCellOfMegabytesIsShownCutShort() {
        // A line of a megabyte of two-byte characters, as a .txt file can hold one.
        std::string line;
        for (int i = 0; i < 500'000; ++i) line += "ж";
        velkora::DataTable t;
        t.setDisplaySize(1, 2);
        t.setCell(0, 0, line);
        t.setCell(0, 1, "x" + line);
        tab->setTable(std::move(t));
        for (const int row : {0, 1}) {
            const QString shown = grid->model()->index(row, 0).data().toString();
            QVERIFY2(shown.size() <= 1003, qPrintable(QString::number(shown.size())));
            QVERIFY(shown.endsWith(QStringLiteral("жж...")));
            QVERIFY(!shown.contains(QChar::ReplacementCharacter));
        }
        QVERIFY(grid->model()->index(1, 0).data().toString().startsWith(QStringLiteral("xжж")));
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 grid->model()->index(0, 0).data().toString());
    }

    void rowNumbersStayInSightWhenScrollingSideways() {
        QHeaderView* rows = grid->verticalHeader();
        QVERIFY(rows->isVisible());
        QCOMPARE(grid->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
        QCOMPARE(grid->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
        const QPoint at = rows->mapTo(tab.get(), QPoint(0, 0));
        QScrollBar* sideways = grid->horizontalScrollBar();
        QTRY_VERIFY(sideways->maximum() > 0);
        sideways->setValue(sideways->maximum());
        QVERIFY(grid->columnAt(0) > 0);  // the first column is out of sight
        QVERIFY(rows->isVisible());
        QCOMPARE(rows->mapTo(tab.get(), QPoint(0, 0)), at);
    }
};

VELKORA_GUI_TEST_MAIN(DataBaseGridTest)
#include "data_base_grid_test.moc"
