#include "GridExport.h"

#include "Messages.h"
#include "data/CursorModel.h"
#include "data/Money.h"
#include "reports/engine/ReportError.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

namespace dalvoria::ui {

using reports::XlsValue;

namespace {

// A value of its own type, or nothing when it is not one of the typed kinds.
std::optional<XlsValue> typed(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return XlsValue{};
    if (v.userType() == qMetaTypeId<data::Money>())
        return XlsValue::ofMoney(v.value<data::Money>().toDouble());
    switch (v.typeId()) {
    case QMetaType::Bool:
        return XlsValue::ofBoolean(v.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return XlsValue::ofNumber(v.toDouble());
    case QMetaType::QDate:
        return XlsValue::ofDate(v.toDate());
    case QMetaType::QDateTime:
        return XlsValue::ofDate(v.toDateTime().date());
    case QMetaType::QTime:
        return XlsValue::ofTime(v.toTime());
    default:
        return std::nullopt;
    }
}

// A shown text read back as the kind it has the form of.
XlsValue fromShown(const QString& text) {
    static const QRegularExpression money(R"(^(\()?(-)?\$([0-9][0-9,]*(\.[0-9]+)?)\)?$)");
    static const QRegularExpression number(R"(^-?(0|[1-9][0-9]*)(\.[0-9]+)?$)");
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (const auto m = money.match(t); m.hasMatch()) {
        const double d = m.captured(3).remove(u',').toDouble();
        return XlsValue::ofMoney(m.hasCaptured(1) || m.hasCaptured(2) ? -d : d);
    }
    if (number.match(t).hasMatch())
        return XlsValue::ofNumber(t.toDouble());
    if (const QDate d = QDate::fromString(t, "M/d/yyyy"); d.isValid())
        return XlsValue::ofDate(d);
    for (const char* form : {"h:mm AP", "h:mm ap", "h:mm:ss AP"})
        if (const QTime time = QTime::fromString(t, form); time.isValid())
            return XlsValue::ofTime(time);
    return XlsValue::ofText(text);
}

} // namespace

std::function<QString(QWidget*, const QString&)> chooseGridExportPath =
    [](QWidget* parent, const QString& suggested) {
        return QFileDialog::getSaveFileName(parent, "Export", suggested,
                                            "Excel workbook (*.xlsx);;CSV, UTF-8 (*.csv)");
    };

QStringList gridCaptions(const QAbstractItemModel& model) {
    QStringList captions;
    for (int c = 0; c < model.columnCount(); ++c)
        captions << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return captions;
}

std::vector<std::vector<XlsValue>> gridRows(const QAbstractItemModel& model) {
    const auto* grid = qobject_cast<const data::CursorModel*>(&model);
    std::vector<std::vector<XlsValue>> rows;
    rows.reserve(size_t(model.rowCount()));
    for (int r = 0; r < model.rowCount(); ++r) {
        std::vector<XlsValue> row;
        for (int c = 0; c < model.columnCount(); ++c) {
            const QModelIndex at = model.index(r, c);
            if (grid && size_t(c) < grid->columns().size()) {
                const data::GridColumn& col = grid->columns()[size_t(c)];
                const std::optional<XlsValue> v = typed(grid->value(r, col.field));
                // A column that shows a number as something else (a name for
                // a key) exports what it shows.
                const bool shownOtherwise = col.format && v && v->kind == XlsValue::Number;
                if (v && !shownOtherwise) {
                    row.push_back(*v);
                    continue;
                }
            }
            const QVariant check = model.data(at, Qt::CheckStateRole);
            if (check.isValid()) {
                row.push_back(XlsValue::ofBoolean(check.toInt() == Qt::Checked));
                continue;
            }
            const QVariant shown = model.data(at, Qt::DisplayRole);
            if (const std::optional<XlsValue> v = typed(shown);
                v && shown.typeId() != QMetaType::QString) {
                row.push_back(*v);
                continue;
            }
            row.push_back(fromShown(shown.toString()));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void exportGrid(const QAbstractItemModel& model, const QString& title, const QString& path) {
    const std::vector<std::vector<XlsValue>> rows = gridRows(model);
    const reports::SheetTable table{title, gridCaptions(model), &rows};
    if (path.endsWith(".csv", Qt::CaseInsensitive))
        reports::writeCsv(path, table);
    else
        reports::writeXlsx(path, table);
}

void offerExport(QAbstractItemView* view, std::function<QString()> title) {
    auto* action = new QAction("&Export...", view);
    action->setObjectName("mExport");
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view->addAction(action);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(action, &QAction::triggered, view, [view, title = std::move(title)] {
        if (!view->model())
            return;
        const QString name = title();
        QString path = chooseGridExportPath(
            view->window(),
            QDir::home().filePath(reports::sheetNameFor(name, "export") + ".xlsx"));
        if (path.isEmpty())
            return;
        if (!path.endsWith(".csv", Qt::CaseInsensitive) &&
            !path.endsWith(".xlsx", Qt::CaseInsensitive))
            path += ".xlsx";
        try {
            exportGrid(*view->model(), name, path);
            Messages::information("The list has been exported to " +
                                  QDir::toNativeSeparators(path));
        } catch (const reports::ReportError& e) {
            Messages::information(
                QString("There has been an error %1 %2").arg(e.number()).arg(e.description()));
        }
    });
}

} // namespace dalvoria::ui
