#pragma once

// Binds a window's boxes to the fields of its record cursor, as bound
// controls do: showing a record fills the boxes without counting as a change;
// whatever the user (or a handler acting for the user: the length rule's cut,
// a money check's formatting) puts into a box is written to the cursor's
// pending record at once, so that Ok, a move or closing the window stores
// exactly what was changed, and a refused save keeps every typed value.

#include "data/Cursor.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace dalvoria::ui {

class LookupCombo;

class RecordBinder : public QObject {
    Q_OBJECT
public:
    enum class Form {
        Plain,         // the field's shown text (dates m/d/yyyy, times 1:00 PM)
        Money,         // the locale's currency format ($45.00)
        ReadOnly,      // shown as Plain, never written (hidden ids, counters)
        ReadOnlyMoney, // shown as Money, never written (a price filled in for the user)
    };

    // table, when given, names the cursor's table: its field types read a
    // whole number typed with grouping ("1,200"), and typing back what the
    // record holds changes nothing. Without it every typed text is written.
    RecordBinder(data::Cursor& cursor, const QString& table = {}, QObject* parent = nullptr);

    // What a box's text stores (domain/Values.h: amountField, paxField ...):
    // the value read, NULL, or the text itself for the save to refuse.
    using Reader = QVariant (*)(const QString& text);

    // With a reader the box writes what it reads (also a box of Form
    // ReadOnlyMoney: a price filled in for the user or typed over).
    void bindText(QLineEdit* box, const QString& field, Form form = Form::Plain,
                  Reader read = nullptr);
    void bindCheck(QAbstractButton* box, const QString& field);
    // An editable combo whose text is the field's value (agency commission type).
    void bindComboText(QComboBox* box, const QString& field);
    void bindLookup(LookupCombo* combo, const QString& field);

    // Each text box with the field it shows, and the table when one was
    // given (checks that a box is wide enough for the field's values).
    struct BoundText {
        QLineEdit* box;
        QString field;
        Form form;
    };
    std::vector<BoundText> boundTexts() const;
    const QString& table() const { return table_; }

    // Shows the cursor's current record (blanks when there is none).
    void load();
    // Sets a box's text without it counting as a change.
    void showText(QLineEdit* box, const QString& text);
    bool loading() const { return loading_ > 0; }

    // The user changed a bound box since the last load() or reset.
    bool userChanged() const { return userChanged_; }
    void resetUserChanged() { userChanged_ = false; }

    // An emptied box stores no value (NULL) instead of an empty text.
    bool emptyIsNull = false;
    // Decimal places of a money field shown as Plain.
    int plainMoneyPlaces = 2;

    // Asked before a change is written; returning false leaves the record
    // alone (a window without a current record).
    std::function<bool()> canWrite;
    // Told after a change was written to the cursor.
    std::function<void()> onWritten;
    // Told when a typed value cannot be put into the pending record; the
    // message of the error is shown when nobody is told.
    std::function<void(const data::DbError&)> onError;

private:
    enum class Kind { Text, Check, ComboText, Lookup };
    struct Binding {
        QPointer<QObject> widget;
        QString field;
        Form form;
        Kind kind;
    };
    void write(const QString& field, const QVariant& value);
    QVariant typed(const QString& field, const QString& text) const;
    QString shown(const QString& field, Form form) const;

    data::Cursor& cursor_;
    QString table_;
    std::vector<Binding> bindings_;
    int loading_ = 0;
    bool userChanged_ = false;
};

} // namespace dalvoria::ui
