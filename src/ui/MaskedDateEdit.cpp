#include "MaskedDateEdit.h"

#include "data/DateText.h"

#include <QKeyEvent>

namespace dalvoria::ui {

MaskedDateEdit::MaskedDateEdit(QWidget* parent) : QLineEdit(parent) {
    // Room for a four-digit year: a mask of six digits kept the first two of
    // "2026" and silently made the year 2020.
    setInputMask("99/99/9900;_");
}

QString MaskedDateEdit::digits() const {
    QString out;
    for (QChar c : text())
        if (c.isDigit())
            out += c;
    return out;
}

int MaskedDateEdit::isValidDate(int digitCount) const {
    const QString d = digits();
    if (d.isEmpty())
        return NoDigits;
    if (d.size() != digitCount && d.size() != digitCount + 2)
        return NotValid;
    return data::parseUsDate(d) ? Valid : NotValid;
}

std::optional<QDate> MaskedDateEdit::date() const {
    if (isValidDate() != Valid)
        return std::nullopt;
    return data::parseUsDate(digits());
}

void MaskedDateEdit::showDate(const QDate& d) {
    if (d.isValid())
        setText(data::toMaskDigits(d));
    else
        clear();
}

void MaskedDateEdit::keyPressEvent(QKeyEvent* e) {
    // Keys that change the text set the flag; moving the cursor does not.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (!enter &&
        (!e->text().isEmpty() || e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace))
        typed_ = true;
    QLineEdit::keyPressEvent(e);
}

} // namespace dalvoria::ui
