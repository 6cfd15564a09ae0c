/*
 * Turns the rows of a grid into typed cells and hands them to a replaceable writer. The export
 * action asks for a path, builds the table from the view's current model and shows the writer's
 * outcome as a message. Each cell is taken from the most exact source that has it: the stored
 * value, then a check state, then the shown value, and last the shown text read by its form. The
 * path chooser and the writer are global function objects, so they can be swapped without touching
 * this code.
 */
#include "GridExport.h"

#include "Messages.h"
#include "data/CursorModel.h"
#include "data/Money.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <optional>

namespace dalvoria::ui {

namespace {

// A value of one of the typed kinds, or nothing.
std::optional<QVariant> typed(const QVariant& v) {
    // A null value gives a filled optional holding a null QVariant, an empty cell. That differs
    // from nullopt, which tells the caller to look at what the cell shows.
    if (!v.isValid() || v.isNull())
        return QVariant();
    if (v.userType() == qMetaTypeId<data::Money>())
        return v;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return v;
    // All number kinds become double, so gridTable can recognise a number by testing for Double
    // alone.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return QVariant(v.toDouble());
    case QMetaType::QDateTime:
        return QVariant(v.toDateTime().date());
    default:
        return std::nullopt;
    }
}

// A shown text read back as the kind it has the form of. Codes with a
// leading zero (a voucher "0042") stay text.
QVariant fromShown(const QString& text) {
    // "($1,234.50)" captures the bracket and "1,234.50"; without the comma it is 1234.50, and the
    // bracket makes it negative, as a minus before the dollar sign would.
    static const QRegularExpression money(R"(^(\()?(-)?\$([0-9][0-9,]*(\.[0-9]+)?)\)?$)");
    // One zero or a non-zero digit must lead: "0.5" and "-12" are numbers, "0042" is not. Commas
    // are not accepted, so "1,234" without a dollar sign stays text.
    static const QRegularExpression number(R"(^-?(0|[1-9][0-9]*)(\.[0-9]+)?$)");
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (const auto m = money.match(t); m.hasMatch()) {
        const auto cents = data::Money::fromDouble(m.captured(3).remove(u',').toDouble());
        return QVariant::fromValue(m.hasCaptured(1) || m.hasCaptured(2) ? -cents : cents);
    }
    if (number.match(t).hasMatch())
        return QVariant(t.toDouble());
    if (const QDate d = QDate::fromString(t, "M/d/yyyy"); d.isValid())
        return QVariant(d);
    for (const char* form : {"h:mm AP", "h:mm ap", "h:mm:ss AP"})
        if (const QTime time = QTime::fromString(t, form); time.isValid())
            return QVariant(time);
    // Plain text goes out as shown, with its outer spaces; trimming served only the tests above.
    return QVariant(text);
}

} // namespace

// Stands in until the program installs a writer. Its text is not empty, so offerExport shows it as
// a failure.
std::function<QString(const GridTable&, const QString&)> writeGridTable = [](const GridTable&,
                                                                             const QString&) {
    return QStringLiteral("This program cannot export lists.");
};

std::function<QString(QWidget*, const QString&)> chooseGridExportPath =
    [](QWidget* parent, const QString& suggested) {
        return QFileDialog::getSaveFileName(parent, "Export", suggested,
                                            "Excel workbook (*.xlsx);;CSV, UTF-8 (*.csv)");
    };

GridTable gridTable(const QAbstractItemModel& model, const QString& title) {
    GridTable t;
    t.title = title;
    for (int c = 0; c < model.columnCount(); ++c)
        t.captions << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // Null for any other kind of model, whose cells then go by check state and shown value only.
    const auto* grid = qobject_cast<const data::CursorModel*>(&model);
    t.rows.reserve(size_t(model.rowCount()));
    for (int r = 0; r < model.rowCount(); ++r) {
        std::vector<QVariant> row;
        for (int c = 0; c < model.columnCount(); ++c) {
            if (grid && size_t(c) < grid->columns().size()) {
                const data::GridColumn& col = grid->columns()[size_t(c)];
                const std::optional<QVariant> v = typed(grid->value(r, col.field));
                // A column that shows a number as something else (a name
                // for a key) exports what it shows.
                const bool shownOtherwise = col.format && v && v->typeId() == QMetaType::Double;
                // A key 7 shown as a name has a format and is a number, so it falls through to the
                // shown text. Money or a date with a format is still exported as its value, and a
                // null as an empty cell.
                if (v && !shownOtherwise) {
                    row.push_back(*v);
                    continue;
                }
            }
            const QModelIndex at = model.index(r, c);
            // Cells without a check box give an invalid value here. A partly checked box exports
            // as false.
            const QVariant check = model.data(at, Qt::CheckStateRole);
            if (check.isValid()) {
                row.push_back(QVariant(check.toInt() == Qt::Checked));
                continue;
            }
            const QVariant shown = model.data(at, Qt::DisplayRole);
            // A model that shows a date or number as such keeps that kind; strings go on to be
            // read by their form.
            if (const std::optional<QVariant> v = typed(shown);
                v && shown.typeId() != QMetaType::QString) {
                row.push_back(*v);
                continue;
            }
            row.push_back(fromShown(shown.toString()));
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

// The title is a function so that each export uses the caption of that moment.
void offerExport(QAbstractItemView* view, std::function<QString()> title) {
    auto* action = new QAction("&Export...", view);
    action->setObjectName("mExport");
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Limits Ctrl+E to the grid that has the focus, so several grids in one window do not compete
    // for it.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view->addAction(action);
    // The context menu now consists of the view's own actions, so other actions added to the view
    // appear in it too.
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(action, &QAction::triggered, view, [view, title = std::move(title)] {
        if (!view->model())
            return;
        const QString name = title();
        QString suggested = name;
        // Drops the characters Windows forbids in file names: "Tours: open/all" suggests "Tours
        // openall". The table keeps the full title, and if nothing is left the file is called
        // "export".
        suggested.remove(QRegularExpression(R"([\\/:*?"<>|])"));
        QString path = chooseGridExportPath(
            view->window(),
            QDir::home().filePath((suggested.trimmed().isEmpty() ? "export" : suggested.trimmed()) +
                                  ".xlsx"));
        if (path.isEmpty())
            return;
        // A name with another ending keeps it and gains one: "list.txt" becomes "list.txt.xlsx",
        // while "list.CSV" stays as it is.
        if (!path.endsWith(".csv", Qt::CaseInsensitive) &&
            !path.endsWith(".xlsx", Qt::CaseInsensitive))
            path += ".xlsx";
        // The table is built only once a path is chosen, so cancelling reads no rows.
        const QString failure = writeGridTable(gridTable(*view->model(), name), path);
        Messages::information(failure.isEmpty() ? "The list has been exported to " +
                                                      QDir::toNativeSeparators(path)
                                                : failure);
    });
}

} // namespace dalvoria::ui
