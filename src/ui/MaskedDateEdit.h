#pragma once

// The masked date field: month, day and year, shown as __/__/__ while
// empty. The year is typed with two digits, 00-29 read as 2000-2029 and
// 30-99 as 1930-1999, or with four, read as typed (a digit typed after two
// year digits widens the field's year to four places); three are not a
// date. A stored date is shown with two (12/15/98).
//
// The typed flag tells a window that the user, not the record, put the
// current text there: any key that types or deletes sets it; Enter clears it
// (FieldKeys.h does that before the field's Enter action runs); showDate()
// never sets it. A window shows a stored date with showDate() only while the
// flag is clear, so a date being typed is not rewritten under the user's
// fingers.

#include <QDate>
#include <QLineEdit>
#include <optional>

namespace dalvoria::ui {

class MaskedDateEdit : public QLineEdit {
    Q_OBJECT
public:
    // What isValidDate() gives: no digit at all, a date that is not
    // complete or not a real calendar date, or a valid complete date.
    static constexpr int NoDigits = 1;
    static constexpr int NotValid = 0;
    static constexpr int Valid = 2;

    explicit MaskedDateEdit(QWidget* parent = nullptr);

    // The digits entered so far, without the slashes: "121598".
    QString digits() const;
    // NoDigits, NotValid or Valid; digitCount is the number of digits with a
    // two-digit year (6), and two more make the four-digit year.
    int isValidDate(int digitCount = 6) const;
    // The date when isValidDate() gives Valid.
    std::optional<QDate> date() const;

    // Shows a date as mmddyy (15 December 1998 as 12/15/98); an invalid
    // QDate empties the field. Does not touch the typed flag.
    void showDate(const QDate& d);
    void clearDate() { showDate(QDate()); }

    // Whether the year has four places now (a third year digit was typed).
    bool fourDigitYear() const;

    bool typed() const { return typed_; }
    void setTyped(bool typed) { typed_ = typed; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool typed_ = false;
    void setYearDigits(int n); // 2 or 4 places, keeping the text and the cursor
};

} // namespace dalvoria::ui
