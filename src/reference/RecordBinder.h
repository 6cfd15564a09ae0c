#pragma once

// Binds a window's boxes to the fields of its record cursor, as bound
// controls do: showing a record fills the boxes without counting as a change;
// whatever the user (or a handler acting for the user: the length rule's cut,
// a money check's formatting) puts into a box is written to the cursor's
// pending record at once, so that Ok, a move or closing the window stores
// exactly what was changed.

#include "data/Cursor.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace dalvoria::ui {
class LookupCombo;
}

namespace dalvoria::reference {

class RecordBinder : public QObject {
    Q_OBJECT
public:
    enum class Form {
        Plain,    // the field's text as stored
        Money,    // shown in the locale's currency format ($45.00)
        ReadOnly, // shown, never written (hidden id boxes)
    };

    // table names the cursor's table, whose field types decide conversions.
    RecordBinder(data::Cursor& cursor, const QString& table, QObject* parent = nullptr);

    void bindText(QLineEdit* box, const QString& field, Form form = Form::Plain);
    void bindCheck(QAbstractButton* box, const QString& field);
    // An editable combo whose text is the field's value (agency commission type).
    void bindComboText(QComboBox* box, const QString& field);
    void bindLookup(ui::LookupCombo* combo, const QString& field);

    // Shows the cursor's current record (blanks when there is none).
    void load();
    bool loading() const { return loading_; }

    // The user changed a bound box since the last load() or reset.
    bool userChanged() const { return userChanged_; }
    void resetUserChanged() { userChanged_ = false; }

    // Told when a typed value cannot be put into the pending record.
    std::function<void(const data::DbError&)> onError;

private:
    struct Binding {
        QObject* widget;
        QString field;
        Form form;
        enum class Kind { Text, Check, ComboText, Lookup } kind;
    };
    void write(const QString& field, const QVariant& value);
    QVariant typed(const QString& field, const QString& text) const;
    QString shown(const QString& field, Form form) const;

    data::Cursor& cursor_;
    QString table_;
    std::vector<Binding> bindings_;
    bool loading_ = false;
    bool userChanged_ = false;
};

} // namespace dalvoria::reference
