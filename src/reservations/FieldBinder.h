#pragma once

// Binds a window's text boxes and check boxes to fields of its record
// cursor. Showing the current record never counts as a change; what the
// user types (or a handler sets for the user) is written to the cursor's
// pending record at once, so a save or a move writes exactly what changed
// and a refused save keeps every typed value.

#include "data/Cursor.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace dalvoria::reservations {

class FieldBinder : public QObject {
    Q_OBJECT
public:
    enum class Shown {
        Plain,     // the value as text
        Money,     // the locale's currency format, $45.00
        ShortDate, // m/d/yyyy
        Time,      // 1:00 PM
    };

    FieldBinder(data::Cursor& cursor, QObject* parent = nullptr);

    // writes = false: the box only shows the field (hidden copies, counters).
    void bind(QLineEdit* box, const QString& field, Shown shown = Shown::Plain, bool writes = true);
    void bind(QCheckBox* box, const QString& field);

    // Shows the cursor's current record in every bound box (empty without one).
    void load();
    // Sets a box's text without it counting as a change.
    void showText(QLineEdit* box, const QString& text);
    bool isLoading() const { return loading_ > 0; }

    // The shown form of a value of the field.
    static QString textOf(const QVariant& value, Shown shown);

    // Asked before a change is written; returning false leaves the record
    // alone (a window without a current record).
    std::function<bool()> canWrite;
    // Told after a change was written to the cursor.
    std::function<void()> onWritten;
    // Told when writing to the cursor fails (3021 no current record, ...).
    std::function<void(const data::DbError&)> onWriteError;

private:
    struct TextBinding {
        QPointer<QLineEdit> box;
        QString field;
        Shown shown;
        bool writes;
    };
    struct CheckBinding {
        QPointer<QCheckBox> box;
        QString field;
    };

    void write(const QString& field, const QVariant& value);

    data::Cursor& cursor_;
    std::vector<TextBinding> texts_;
    std::vector<CheckBinding> checks_;
    int loading_ = 0;
};

} // namespace dalvoria::reservations
