#pragma once

// The grid model of a tour's specials: the stored specials, which cannot be
// changed in the grid, followed by one empty row into which a new special
// can be typed. What is typed there is kept until the grid leaves the row
// (commitNewRow), then stored as a special of the tour.

#include "data/Cursor.h"

#include <QAbstractTableModel>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace dalvoria::reference {

class SpecialsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ID, Name, Description, NetPrice, Price, ColumnCount };

    explicit SpecialsModel(QObject* parent = nullptr);
    ~SpecialsModel() override;

    // Shows the specials of tour (its tID). Throws data::DbError.
    void showTour(const QVariant& tour);
    QVariant tour() const { return tour_; }
    // Re-reads the tour's specials; what is typed into the new row stays.
    void reload();

    int specialCount() const { return int(rows_.size()); }
    bool isNewRow(int row) const { return row == specialCount(); }
    // A field of a stored special's row (invalid for the new row).
    QVariant value(int row, const QString& field) const;

    bool hasTypedRow() const { return !typed_.empty(); }
    // Stores the special typed into the new row, if anything was typed.
    // False when the database refused it; onError was told why and the
    // typed values stay.
    bool commitNewRow();
    void dropNewRow();

    std::function<void(const data::DbError&)> onError;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    static QString fieldOf(int column);

private:
    void read();

    QVariant tour_;
    std::unique_ptr<data::Cursor> cursor_;
    std::vector<QVariantList> rows_;
    std::map<int, QString> typed_; // column -> text typed into the new row
};

} // namespace dalvoria::reference
