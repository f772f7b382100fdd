// Text that comes from a file, a setting, a language file or a path is shown as it is, never
// as markup: Qt takes a text that looks like HTML for rich text in labels, message boxes and
// tool tips, and a file could then restyle the window or make it load any picture.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QTextDocument>
#include <QWidget>

namespace velkora {

// A tool tip that shows text literally: one that would pass for rich text is escaped into it.
inline QString plainToolTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

// A modal critical box with one OK button showing text literally.
inline void showPlainCritical(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace velkora
