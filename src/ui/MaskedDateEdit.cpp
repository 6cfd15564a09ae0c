#include "MaskedDateEdit.h"

#include "data/DateText.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace dalvoria::ui {

namespace {
// Two year digits, as a clerk types and the field shows a stored date; a
// third digit typed after them widens the year to four, so "2026" is never
// cut to "20" and no placeholder waits after a two-digit year.
const QString shortMask = "99/99/99;_";
const QString longMask = "99/99/9999;_";
constexpr int yearEnd = 8; // the position after a two-digit year
} // namespace

MaskedDateEdit::MaskedDateEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(shortMask);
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
    setYearDigits(2);
    if (d.isValid())
        setText(data::toMaskDigits(d));
    else
        clear();
}

bool MaskedDateEdit::fourDigitYear() const {
    return inputMask() == longMask;
}

void MaskedDateEdit::setYearDigits(int n) {
    const QString mask = n == 4 ? longMask : shortMask;
    if (inputMask() == mask)
        return;
    const int at = cursorPosition();
    setInputMask(mask);
    setCursorPosition(at);
}

void MaskedDateEdit::keyPressEvent(QKeyEvent* e) {
    // Keys that change the text set the flag; moving the cursor does not.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (!enter &&
        (!e->text().isEmpty() || e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace))
        typed_ = true;
    const bool digitAfterYear = e->text().size() == 1 && e->text()[0].isDigit() &&
                                !hasSelectedText() && cursorPosition() >= yearEnd &&
                                !fourDigitYear();
    const bool paste = e->matches(QKeySequence::Paste);
    if (digitAfterYear || paste)
        setYearDigits(4);
    QLineEdit::keyPressEvent(e);
    // Back to two when the year's last two places are empty again.
    const QString shown = displayText();
    if (fourDigitYear() && shown.size() == 10 && shown[8] == '_' && shown[9] == '_')
        setYearDigits(2);
}

} // namespace dalvoria::ui
