#pragma once

// The look-up list of the list windows: shows one field of each record of a
// record source and yields the record's key. Rows are read lazily, so a list
// of thousands of hotels fills at once.

#include "data/Cursor.h"
#include "data/CursorModel.h"

#include <QListView>
#include <memory>

namespace dalvoria::reference {

class LookupList : public QListView {
    Q_OBJECT
public:
    explicit LookupList(QWidget* parent = nullptr);
    ~LookupList() override;

    // Reads the list now. Throws data::DbError when the source cannot be read.
    void setListSource(const data::Source& source, const QString& shownField,
                       const QString& keyField);
    // Re-reads the source and refills the list. The selected entry stays
    // selected when its record is still listed.
    void refill();

    int entryCount() const;
    QString textAt(int row) const;
    QVariant keyAt(int row) const;

    // The selected entry's key (invalid when nothing is selected) and text.
    QVariant selectedKey() const;
    QString selectedText() const;
    int selectedRow() const;
    void selectRow(int row); // -1 selects nothing
    bool selectKey(const QVariant& key);

signals:
    // A double-click on an entry, or Enter with an entry selected.
    void entryChosen();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<data::Cursor> cursor_;
    std::unique_ptr<data::CursorModel> model_;
    QString shownField_;
    QString keyField_;
};

} // namespace dalvoria::reference
