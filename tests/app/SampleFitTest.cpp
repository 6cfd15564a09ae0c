// Every window at its opening size on the sample office: each box and each
// grid column shows the longest value the sample puts there whole. The
// longest value of each box is printed ("fit: window size box: value").

#include "TempDataDir.h"
#include "app/RegisterWindows.h"
#include "app/fMainTour.h"
#include "data/Database.h"
#include "data/Money.h"
#include "data/SampleData.h"
#include "ui/AppState.h"
#include "ui/RecordBinder.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/WindowProtocol.h"
#include "ui/WindowRegistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

using namespace dalvoria;
using ui::appState;

namespace {

// Gives the single value of a query as a number; a null result becomes 0.
qint64 first(const QString& sql) {
    return data::Database::scalar(sql).toLongLong();
}

// A window to open and the state it needs beforehand. The defaults let a window that needs neither
// be written as its name alone.
struct FitCase {
    QString name;
    std::function<void()> prepare = [] {};
    QString table = {}; // of a window whose binder names none
};
// gtest finds this overload by the type's namespace and prints the window name for a failing
// parameter instead of the raw bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name.toStdString();
}

// Returns a function instead of setting the mode at once: the table below is built before any test
// runs, and SetUp resets the state afterwards.
std::function<void()> adding() {
    return [] { appState().EditMode = "Add"; };
}

// The lambdas run inside the test, after the sample has been written, so their queries can pick
// ids from it.
const FitCase fitCases[] = {
    {"fAgencyList"},
    {"fAgencySingle",
     [] {
         appState().EditMode = "Edit";
         // The agency with the most agents fills its grid.
         appState().AgencyId = first("SELECT AeAgency FROM AgencyEmployee GROUP BY AeAgency "
                                     "ORDER BY count(*) DESC LIMIT 1");
     }},
    {"fAgent",
     [] {
         appState().EditMode = "Edit";
         appState().AgentId = first("SELECT min(AeID) FROM AgencyEmployee");
     }},
    {"fTourList"},
    {"fTourSingle",
     [] {
         appState().EditMode = "Edit";
         // The tour with the most rows in Special is chosen, so its window has as many as the
         // sample offers.
         appState().TourId =
             first("SELECT sTour FROM Special GROUP BY sTour ORDER BY count(*) DESC LIMIT 1");
     }},
    {"fSpecial",
     [] {
         appState().EditMode = "Edit";
         appState().SpecialId = first("SELECT min(sID) FROM Special");
     }},
    {"fHotelList"},
    {"fHotelSingle", adding()},
    {"fEmployeeList"},
    {"fEmployeeSingle", adding()},
    {"fCategoryList"},
    {"fCategoryEdit", adding()},
    {"fGroupList"},
    {"fGroupEdit", adding()},
    {"fPaymentList"},
    {"fPaymentEdit", adding()},
    {"fPickupList"},
    {"fPickupEdit", adding()},
    {"fSourceList"},
    {"fSourceEdit", adding()},
    {"fComp"},
    {"fRes2",
     [] {
         // Both queries settle on the reservation with the lowest rID, so the link and the agency
         // belong together.
         appState().EditMode = "Add";
         appState().DetailLink = first("SELECT min(rID) FROM Res");
         appState().AgencyId = first("SELECT rAgency FROM Res ORDER BY rID LIMIT 1");
     },
     "Res2"},
    {"fSchedGen"},
    {"fSchedWin"},
    {"fCommList"},
    {"fCommEdit",
     [] {
         appState().EditMode = "Edit";
         // PaymentId takes a Res2 id here, not the id of a payment type.
         appState().PaymentId = first("SELECT min(r2ID) FROM Res2");
     }},
    {"fAccounts"},
    {"fCheckIn"},
};

// The width a box gives its text.
int textRoom(QWidget* box) {
    // The box must be a QComboBox or a QLineEdit, because the second cast is used without a check.
    // For a combo the style is asked for the edit field alone, which leaves out the arrow.
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        return combo->style()
            ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo)
            .width();
    }
    auto* line = qobject_cast<QLineEdit*>(box);
    // QLineEdit keeps 2 pixels either side of its text inside the frame.
    QStyleOptionFrame opt;
    opt.initFrom(line);
    // The 4 is the 2 pixels on both sides: a contents width of 100 without text margins leaves 96
    // for the text.
    return line->style()->subElementRect(QStyle::SE_LineEditContents, &opt, line).width() -
           line->textMargins().left() - line->textMargins().right() - 4;
}

// What a box shows for a stored value.
QString shown(const QVariant& v, ui::RecordBinder::Form form) {
    using Form = ui::RecordBinder::Form;
    // Money is stored as a raw integer and has to be measured as formatted text. A null amount
    // falls through and ends as empty text.
    if ((form == Form::Money || form == Form::ReadOnlyMoney) && !v.isNull())
        return data::Money::fromRaw(v.toLongLong()).toString();
    // Turns a stored "2027-03-01" into "3/1/2027"; toInt drops the leading zeros. The pattern is
    // not anchored at its end, so a time after the date is cut off as well. Other text passes
    // unchanged.
    static const QRegularExpression isoDate(R"(^(\d{4})-(\d\d)-(\d\d))");
    const QString text = v.toString();
    const auto m = isoDate.match(text);
    if (m.hasMatch())
        return QString("%1/%2/%3")
            .arg(m.captured(2).toInt())
            .arg(m.captured(3).toInt())
            .arg(m.captured(1));
    return text;
}

// Compares widths in pixels, not character counts, since a few wide letters can need more room
// than many narrow ones. The first of equally wide values wins, and an empty list gives an empty
// string of width 0.
QString longestIn(const QStringList& values, const QFontMetrics& m) {
    QString longest;
    for (const QString& v : values)
        if (m.horizontalAdvance(v) > m.horizontalAdvance(longest))
            longest = v;
    return longest;
}

// A QListView can show a column other than the first, as a list with a hidden id does; other views
// are measured on column 0.
int modelColumn(const QAbstractItemView* view) {
    const auto* list = qobject_cast<const QListView*>(view);
    return list ? list->modelColumn() : 0;
}

class SampleFitTest : public ::testing::TestWithParam<FitCase> {
protected:
    void SetUp() override {
        ui::resetUiState();
        ui::WindowRegistry::clear();
        app::registerAllWindows();
        data::SampleOptions sample;
        // A fixed date is used instead of today's, so this option does not change with the day of
        // the run.
        sample.around = QDate(2027, 3, 1);
        data::writeSampleData(sample);
        appState().IsSupervisor = true;
        // The query needs the sample's employees, so it comes after writeSampleData and before the
        // main window is built.
        appState().LoginEmployeeId = first("SELECT min(eID) FROM Employee");
        main = new app::fMainTour;
        // A fatal failure in SetUp makes gtest skip the test body, so the body can rely on a shown
        // main window.
        ASSERT_TRUE(ui::showAndActivate(main));
    }
    void TearDown() override {
        ui::discardAllWindows();
        ui::WindowRegistry::clear();
    }

    test::TempDataDir dir;
    ui::ScopedScriptedMessages msgs;
    app::fMainTour* main = nullptr;
};

// Opens one window and measures its combos, bound text boxes, grids and lists in turn. The width
// checks are EXPECTs, so a single run names all the places that are too narrow.
TEST_P(SampleFitTest, everyBoxAndColumnShowsTheLongestValueWhole) {
    const FitCase& c = GetParam();
    // The state must be in place before the window opens, as the edit mode and the ids are passed
    // through it.
    c.prepare();
    ui::Window* w = ui::openRegistered(main, c.name);
    ASSERT_NE(w, nullptr) << c.name.toStdString();
    ASSERT_TRUE(ui::showAndActivate(w)) << msgs->texts().join(" | ").toStdString();
    // Lets pending layout and resize events run, so the widths read below are the final ones.
    QApplication::processEvents();
    std::cout << "fit: " << c.name.toStdString() << " " << w->width() << "x" << w->height() << "\n";
    const auto report = [&](const QString& box, const QString& longest) {
        std::cout << "fit:   " << box.toStdString() << ": \"" << longest.toStdString() << "\"\n";
    };

    // Look-up and list combos: their entries come from the sample.
    for (QComboBox* combo : w->findChildren<QComboBox*>()) {
        // isVisibleTo ignores whether w itself is shown but leaves out widgets hidden inside it,
        // such as those on a tab page that is not current.
        if (!combo->isVisibleTo(w) || combo->count() == 0)
            continue;
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        const QString longest = longestIn(items, combo->fontMetrics());
        report(combo->objectName(), longest);
        EXPECT_GE(textRoom(combo), combo->fontMetrics().horizontalAdvance(longest))
            << combo->objectName().toStdString() << ": " << longest.toStdString();
    }
    // Bound text boxes: every value of their field in the table.
    for (ui::RecordBinder* binder : w->findChildren<ui::RecordBinder*>()) {
        // The binder's own table comes first and the case's table fills in when it has none, as
        // for fRes2. Without either there is nothing to query.
        const QString table = binder->table().isEmpty() ? c.table : binder->table();
        if (table.isEmpty())
            continue;
        for (const auto& b : binder->boundTexts()) {
            if (!b.box->isVisibleTo(w))
                continue;
            QStringList values;
            // Reads the field from the whole table, not just from the record on display, so the
            // box is tested against values it does not show now. Column and table names cannot be
            // bound as parameters, hence the text substitution.
            QSqlQuery q = data::Database::exec(QString("SELECT %1 FROM %2").arg(b.field, table));
            while (q.next())
                values << shown(q.value(0), b.form);
            const QString longest = longestIn(values, b.box->fontMetrics());
            report(b.box->objectName(), longest);
            EXPECT_GE(textRoom(b.box), b.box->fontMetrics().horizontalAdvance(longest))
                << b.box->objectName().toStdString() << ": " << longest.toStdString();
        }
    }
    // Grids: every column wide enough for its longest cell.
    for (QTableView* grid : w->findChildren<QTableView*>()) {
        if (!grid->isVisibleTo(w) || !grid->model())
            continue;
        const QAbstractItemModel* model = grid->model();
        // Caps the work on long grids; rows after the first 2000 are not measured.
        const int rows = std::min(model->rowCount(), 2000);
        for (int col = 0; col < model->columnCount(); ++col) {
            if (grid->isColumnHidden(col) || grid->columnWidth(col) == 0)
                continue;
            QString longest;
            int need = 0;
            QStyleOptionViewItem opt;
            opt.initFrom(grid);
            // initFrom does not fill in the font of a view item, and the delegate uses it to work
            // out its size hint.
            opt.font = grid->font();
            for (int r = 0; r < rows; ++r) {
                const QModelIndex i = model->index(r, col);
                // The delegate's hint already includes its margins, so it is compared with the
                // full column width and not with a text width.
                const int n = grid->itemDelegateForIndex(i)->sizeHint(opt, i).width();
                if (n > need) {
                    need = n;
                    longest = i.data().toString();
                }
            }
            const QString name =
                grid->objectName() + "[" + model->headerData(col, Qt::Horizontal).toString() + "]";
            report(name, longest);
            EXPECT_GE(grid->columnWidth(col), need)
                << name.toStdString() << ": " << longest.toStdString();
        }
    }
    // Lists: the longest entry within the list's width.
    for (QAbstractItemView* list : w->findChildren<QAbstractItemView*>()) {
        // Tables were measured above, and headers are item views too, so both are left out here.
        if (qobject_cast<QTableView*>(list) || qobject_cast<QHeaderView*>(list) ||
            !list->isVisibleTo(w) || !list->model())
            continue;
        const QAbstractItemModel* model = list->model();
        QStyleOptionViewItem opt;
        opt.initFrom(list);
        QString longest;
        int need = 0;
        for (int r = 0; r < std::min(model->rowCount(), 2000); ++r) {
            const QModelIndex i = model->index(r, modelColumn(list));
            const int n = list->itemDelegateForIndex(i)->sizeHint(opt, i).width();
            if (n > need) {
                need = n;
                longest = i.data().toString();
            }
        }
        report(list->objectName(), longest);
        // The viewport is what remains after the frame and any visible scroll bar, so it is the
        // width an entry really has.
        EXPECT_GE(list->viewport()->width(), need)
            << list->objectName().toStdString() << ": " << longest.toStdString();
    }
}

// The window name becomes the test name, so a window can appear only once in fitCases.
INSTANTIATE_TEST_SUITE_P(Windows, SampleFitTest, ::testing::ValuesIn(fitCases),
                         [](const auto& info) { return info.param.name.toStdString(); });

} // namespace
