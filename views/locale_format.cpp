#include "views/locale_format.h"

#include <QLocale>

namespace velkora {

NumberFormat numberFormatFromLocale() {
    NumberFormat format;
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80)
        format.decimalSeparator = static_cast<char>(point.at(0).unicode());
    // Dates and times of workbook cells: the short date, and the short time with seconds kept
    // (a measured time series loses its resolution when they are cut off).
    format.shortDate = QLocale::system().dateFormat(QLocale::ShortFormat).toStdString();
    QString time = QLocale::system().timeFormat(QLocale::ShortFormat);
    if (!time.contains(QLatin1Char('s'))) {
        const qsizetype minutes = time.lastIndexOf(QLatin1String("mm"));
        if (minutes >= 0) time.insert(minutes + 2, QLatin1String(":ss"));
    }
    format.shortTime = time.toStdString();
    return format;
}

}  // namespace velkora
