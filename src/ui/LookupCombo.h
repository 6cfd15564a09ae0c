#pragma once

// The look-up combo: a list read from a record source that shows one field
// of each record and yields another (the key), optionally bound to a field
// of a window's record cursor.
//
//   cHotel->setListSource(data::Source::sql("SELECT * FROM Hotel ORDER BY hName"), "hName", "hID");
//   cHotel->bindField(&resCursor, "rHotel");
//   ...
//   cHotel->showRecord();   // in the window's Reposition handling: shows the record's hotel
//
// The user chooses an entry from the drop-down list or by typing its name
// (matched without regard to case and outer blanks, the first entry of
// that name wins); the choice is taken when the user picks from the list or
// leaves the combo. Emptying the text chooses nothing. Text that names no
// entry is not taken: the combo goes back to the entry chosen before, so only
// keys of listed records are ever stored.
//
// Only the user's choices count as changes: showKey()/showRecord() never
// write to the record nor emit chosen().

#include "data/Cursor.h"

#include <QComboBox>
#include <QVariant>

namespace dalvoria::ui {

class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget* parent = nullptr);

    // Reads the list now. Throws data::DbError when the source cannot be
    // read (3011, 3075) or lacks one of the fields (3265).
    void setListSource(const data::Source& source, const QString& shownField,
                       const QString& keyField);
    const data::Source& listSource() const { return source_; }
    // Re-reads the list source. The chosen entry stays chosen when it is
    // still listed; otherwise nothing is chosen (without a chosen() signal).
    void refill();

    // The chosen entry's key; an invalid QVariant when nothing is chosen.
    QVariant key() const { return key_; }
    bool hasChoice() const { return key_.isValid(); }
    int entryCount() const { return count(); }
    QVariant keyAt(int index) const { return itemData(index); }
    // The index of the first entry with this key, or -1.
    int indexOfKey(const QVariant& key) const;

    // Shows the entry with this key, or nothing for a null key or one that
    // is not listed. Not a user's choice.
    void showKey(const QVariant& key);

    // Binds the combo to a field of a record cursor.
    void bindField(data::Cursor* record, const QString& field);
    // Shows the bound field of the record's current record.
    void showRecord();

    // Takes what the user typed as a choice now (leaving the combo does this).
    void commitTyped();

    // The list opens at least as wide as its longest entry.
    void showPopup() override;

signals:
    // The user chose an entry (key valid) or emptied the combo (key invalid).
    void chosen(const QVariant& key);

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void choose(int index);
    void showStart();
    void writeToRecord();

    data::Source source_;
    QString shownField_;
    QString keyField_;
    QVariant key_;
    data::Cursor* record_ = nullptr;
    QString recordField_;
};

} // namespace dalvoria::ui
