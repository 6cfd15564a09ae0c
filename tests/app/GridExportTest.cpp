// File > Export... of every list and grid window: the rows it shows, as XLSX
// and CSV, read back by openpyxl, Python's csv module and LibreOffice, with
// letters beyond Latin-1 intact.

#include "ui/GridExport.h"

#include "TempDataDir.h"
#include "TestData.h"
#include "app/RegisterWindows.h"
#include "app/fMainTour.h"
#include "reports/ReportPreview.h"
#include "reports/engine/SheetExport.h"
#include "reservations/search/fResSearch.h"
#include "ui/AppState.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/WindowProtocol.h"
#include "ui/WindowRegistry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace dalvoria;
using ui::appState;

namespace {

const QString agency = QString::fromUtf8("Kama\u02BB\u0101ina \u0141\u00F3d\u017A Tours");
const QString hotel = QString::fromUtf8("Waik\u012Bk\u012B Beach Hotel");
const QString tour = QString::fromUtf8("Hale\u02BBiwa Harbour");

const char* readerScript = R"PY(
import csv, json, sys, openpyxl
out = {}
for path in sys.argv[1:]:
    if path.endswith(".csv"):
        with open(path, newline="", encoding="utf-8-sig") as f:
            out[path] = list(csv.reader(f, strict=True))
    else:
        ws = openpyxl.load_workbook(path).worksheets[0]
        out[path] = {"title": ws.title, "freeze": ws.freeze_panes or "",
                     "rows": [["" if c.value is None else str(c.value) for c in r]
                              for r in ws.iter_rows()]}
json.dump(out, sys.stdout)
)PY";

struct GridCase {
    QString window;
    QString grid;
    QString shows; // a text the grid holds
    std::function<ui::Window*()> make = nullptr;
};

class GridExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::resetUiState();
        ui::WindowRegistry::clear();
        app::registerAllWindows();
        reports::installGridExport();
        const auto a = test::givenRecord("Agency", {{"AName", agency}});
        test::givenRecord("Hotel", {{"hName", hotel}});
        const auto t = test::givenRecord("Tour", {{"tName", tour}, {"tPersonLimit", 40}});
        const auto s = test::givenRecord("Special", {{"sTour", t}, {"sName", "Adult"}});
        test::givenRecord("Category", {{"CName", "Kahului " + tour}});
        test::givenRecord("Employee", {{"eName", "Łucja Nowak"}});
        test::givenRecord("Groups", {{"gName", "Ohana ʻOhana"}, {"gMaxPax", 20}});
        test::givenRecord("Payment", {{"pName", "Card €/Ł"}});
        test::givenRecord("Pickup", {{"pName", "Pier īkī"}});
        test::givenRecord("Source", {{"sName", "Walk-in ā"}});
        const QDate today = QDate::currentDate();
        const auto r = test::givenRecord(
            "Res", {{"rAgency", a}, {"rName", agency}, {"rDate", today}, {"rTourDate", today}});
        test::givenRecord("Res2", {{"r2Link", r}, {"r2Tour", t}, {"r2Special", s}, {"r2Pax", 3}});
        appState().IsSupervisor = true;
        main = new app::fMainTour;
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

TEST_F(GridExportTest, everyListAndGridWindowExportsWhatItShowsToXlsxAndCsv) {
    const GridCase cases[] = {
        {"fAgencyList", "lAgency", agency},
        {"fHotelList", "lHotel", hotel},
        {"fTourList", "lTour", tour},
        {"fSchedGen", "gTour", tour},
        {"fCategoryList", "lCategory", "Kahului " + tour},
        {"fEmployeeList", "lEmployee", QString::fromUtf8("Łucja Nowak")},
        {"fGroupList", "lGroup", QString::fromUtf8("Ohana ʻOhana")},
        {"fPaymentList", "lPayment", QString::fromUtf8("Card €/Ł")},
        {"fPickupList", "lPickup", QString::fromUtf8("Pier īkī")},
        {"fSourceList", "lSource", QString::fromUtf8("Walk-in ā")},
        {"fCommList", "gComm", agency},
        {"fResSearch", "gRes", agency, [] { return new reservations::search::fResSearch; }},
    };
    QTemporaryDir out;
    QStringList files;
    struct Shown {
        QStringList captions;
        int rows;
        QString shows;
        QString title;
    };
    std::map<QString, Shown> shown;
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.window.toStdString());
        ui::Window* w = c.make ? ui::openWindow(main, c.make(), ui::Opening::DisableOpener)
                               : ui::openRegistered(main, c.window);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
        auto* view = w->findChild<QAbstractItemView*>(c.grid);
        ASSERT_NE(view, nullptr);
        auto* action = view->findChild<QAction*>("mExport");
        ASSERT_NE(action, nullptr);
        ASSERT_GT(view->model()->rowCount(), 0);
        const ui::GridTable t = ui::gridTable(*view->model(), w->windowTitle());
        shown[c.window] = {t.captions, int(t.rows.size()), c.shows, w->windowTitle()};
        for (const char* ext : {".xlsx", ".csv"}) {
            const QString path = out.filePath(c.window + ext);
            ui::chooseGridExportPath = [path](QWidget*, const QString&) { return path; };
            msgs->clear();
            action->trigger();
            EXPECT_TRUE(msgs->texts().join(" ").contains("exported to"))
                << msgs->texts().join(" | ").toStdString();
            files << path;
        }
        ui::discardAllWindows();
        main = new app::fMainTour;
        ASSERT_TRUE(ui::showAndActivate(main));
    }
    QProcess p;
    p.start(QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
            QStringList{"-c", readerScript} + files);
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject back = QJsonDocument::fromJson(p.readAllStandardOutput()).object();

    QTemporaryDir office;
    QProcess lo;
    lo.start("soffice",
             QStringList{"-env:UserInstallation=file://" + office.filePath("p"), "--headless",
                         "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir",
                         office.filePath("csv")} +
                 files.filter(".xlsx"));
    ASSERT_TRUE(lo.waitForFinished(300000));
    ASSERT_EQ(lo.exitCode(), 0) << lo.readAllStandardError().toStdString();

    for (const auto& [window, s] : shown) {
        SCOPED_TRACE(window.toStdString());
        const QJsonObject book = back[out.filePath(window + ".xlsx")].toObject();
        EXPECT_EQ(book["freeze"].toString(), "A2");
        EXPECT_EQ(book["title"].toString(), reports::sheetNameFor(s.title, "Sheet1"));
        const QJsonArray rows = book["rows"].toArray();
        ASSERT_EQ(rows.size(), s.rows + 1);
        QStringList header;
        for (const auto& v : rows[0].toArray())
            header << v.toString();
        EXPECT_EQ(header, s.captions);
        const QJsonArray csv = back[out.filePath(window + ".csv")].toArray();
        ASSERT_EQ(csv.size(), s.rows + 1);
        EXPECT_TRUE(QJsonDocument(rows).toJson().contains(s.shows.toUtf8()));
        EXPECT_TRUE(QJsonDocument(csv).toJson().contains(s.shows.toUtf8()));
        QFile lc(office.filePath("csv/" + window + ".csv"));
        ASSERT_TRUE(lc.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(lc.readAll()).contains(s.shows));
    }
}

} // namespace
