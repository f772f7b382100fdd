// Mouse events sent to a chart, and what a test reads back from it: the readout's box and the
// pixel of a drawn point.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QStringList>

#include "views/qcustomplot_include.h"

namespace velkora::test {

inline void send(QCustomPlot* plot, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent event(type, at, plot->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(plot, &event);
}

inline void hover(QCustomPlot* plot, const QPoint& at) {
    send(plot, QEvent::MouseMove, at, Qt::NoButton);
}

inline void click(QCustomPlot* plot, const QPoint& at,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    send(plot, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    send(plot, QEvent::MouseButtonRelease, at, Qt::LeftButton, modifiers);
}

// The lines of the readout's box by the cursor, top to bottom.
inline QStringList readoutBox(const QCustomPlot* plot) {
    QStringList lines;
    for (int i = 0; i < plot->itemCount(); ++i) {
        const auto* text = qobject_cast<QCPItemText*>(plot->item(i));
        if (text && text->visible() && text->layer()->name() == QLatin1String("readout"))
            lines << text->text();
    }
    return lines;
}

// The pixel of a drawn point (key, value) of the chart.
inline QPoint pixelOf(const QCustomPlot* plot, double key, double value) {
    return {qRound(plot->xAxis->coordToPixel(key)), qRound(plot->yAxis->coordToPixel(value))};
}

}  // namespace velkora::test
