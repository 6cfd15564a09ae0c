// The single-date report windows (fSched, fSchedG, fPickup, fRVerif), the
// spreadsheet exports, and fList.

#include "SmallDisk.h"
#include "TestData.h"
#include "WindowTestBase.h"
#include "XlsRows.h"
#include "data/Database.h"
#include "reports/windows/DayReportWindow.h"
#include "reports/windows/ExcelExport.h"
#include "reports/windows/Windows.h"
#include "reports/windows/fList.h"
#include "ui/AppState.h"
#include "ui/LookupCombo.h"
#include "ui/TestSupport.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <map>
#include <sys/stat.h>

using namespace dalvoria;
using namespace dalvoria::test;
using namespace dalvoria::reportwindows;

namespace {

// Drives the report windows as a user would, with typed dates, Return, Tab and clicks, and checks
// what comes out. A preview is judged by the report job's formulas and selection and by what the
// fixture's presenter_ was given to show. An export is judged by reading the written spreadsheet
// back and by its file mode and folder contents. Expected figures come from the fixture's office_
// through linesOf, apart from the report engine. Tables of cases run the same steps over several
// windows, clearing the recorded messages or shown reports between cases where they are counted.
const QString testDate =
    "Date(ToNumber({Res.rTourDate}[1 to 4]), ToNumber ({Res.rTourDate}[6 to 7] ), "
    "ToNumber ({Res.rTourDate}[9 to 10] )) = Date ( 2020,1,15)";
// The wording of fSched and fRVerif; the other two windows answer a bad date with a type mismatch
// error instead.
const QString checkDate =
    "Please check your date before attempting to run this report. Make sure it is in "
    "the following format: 2/15/99. ";

// Adds to the base fixture the ways to open a window, type into it and work out which booking
// lines a report should hold.
class DayWindowsTest : public ReportWindowTest {
protected:
    // The caller context is set before the window is built, because the schedule window picks its
    // variant from it. The empty default also clears a code left by an earlier case.
    static DayReportWindow* open(const QString& window, const QString& code = {}) {
        ui::appState().CallerContext = code;
        const DayReport* row = dayReport(window);
        EXPECT_NE(row, nullptr) << window.toStdString();
        auto* w = new DayReportWindow(*row);
        EXPECT_TRUE(ui::showAndActivate(w));
        return w;
    }
    // For windows that have a class of their own instead of a DayReport row, such as fList. It
    // leaves the caller context as it is.
    template <typename W> static W* openWindow() {
        auto* w = new W;
        EXPECT_TRUE(ui::showAndActivate(w));
        return w;
    }
    // Selecting the old text first makes the typed keys replace it, which matters for boxes that
    // open with a date already in them.
    static void type(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Lines of reservations that are not cancelled, toured (or entered) on day.
    std::vector<FxLine> linesOf(const QString& day, bool byTourDate = true, int group = -1) const {
        // Days are compared as text, so day must be written like the fixture's dates, as in
        // 2020-01-15. A negative group takes all groups. A reservation with two matching lines
        // appears twice, as the reports' record counts go by line.
        std::vector<FxLine> out;
        for (const auto& l : office_->lines) {
            const auto& r = office_->res(l.res);
            if (!r.cancelled && (byTourDate ? r.tour : r.entry) == day &&
                (group < 0 || l.group == group))
                out.push_back(l);
        }
        return out;
    }
    // Sorted as text, not by value, so a list compared with it must be sorted as strings too.
    // Repeated reservations stay in.
    static QStringList resNumbers(const std::vector<FxLine>& lines) {
        QStringList out;
        for (const auto& l : lines)
            out << QString::number(l.res);
        out.sort();
        return out;
    }
};

} // namespace

namespace {

// What each member of the family shows, and the order Tab walks through it.
struct Member {
    // Both the key the window is opened by and the object name it must carry.
    const char* window;
    const char* caption;
    QStringList labels;
    const char* preview;
    const char* cancel;
    // Object names in the order Tab reaches them. It also says which optional controls the window
    // has: cGroup, cDate and Check1 must exist exactly when they are named here.
    QStringList tabOrder;
};
// These texts are compared letter for letter, spelling included, so a label or button changed in a
// window has to be changed here as well.
const Member members[] = {
    {"fSched",
     "Report: Daily Tour Schedule by Time",
     {"Please enter a date for this report: "},
     "Preveiw",
     "Cancel",
     {"tStartDate", "bPreview", "bCancel"}},
    {"fSchedG",
     "Report: Daily Tour Schedule by Group",
     {"Please enter a date for this report: ", "Select a Group or leave blank for ALL:"},
     "Preview",
     "Cancel",
     {"tStartDate", "cGroup", "Check1", "bPreview", "bCancel"}},
    {"fPickup",
     "Report: Daily Pickup Schedule",
     {"Please enter a date for this report:"},
     "Preview",
     "Close",
     {"tStartDate", "Check1", "bPreview", "bCancel"}},
    {"fRVerif",
     "Report: Daily Sales Verification",
     {"Please select a date for this report:", "Date of Tour or Entry:"},
     "Preview",
     "Cancel",
     {"tStartDate", "cDate", "bPreview", "bCancel"}},
};

} // namespace

// The Tab walk begins at whatever has the focus when the window opens, so the first entry of
// tabOrder also fixes where typing starts.
TEST_F(DayWindowsTest, everyMemberShowsItsCaptionLabelsAndButtonsAndTabsThroughThemInOrder) {
    for (const Member& m : members) {
        SCOPED_TRACE(m.window);
        auto* w = open(m.window);
        EXPECT_EQ(w->objectName(), QString(m.window));
        EXPECT_EQ(w->windowTitle(), QString(m.caption));
        EXPECT_GE(w->width(), captionRoom(w)); // the title bar does not cut the caption
        QStringList labels;
        // The texts are collected in the order findChildren returns the labels, and the comparison
        // below depends on that order. Each label also needs a buddy, the control it belongs to.
        for (auto* l : w->findChildren<QLabel*>()) {
            labels << l->text();
            EXPECT_NE(l->buddy(), nullptr) << l->text().toStdString();
            // The whole text has room: nothing is cut at the label's edge.
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
                << l->text().toStdString();
        }
        EXPECT_EQ(labels, m.labels);
        EXPECT_EQ(w->bPreview->text(), QString(m.preview));
        EXPECT_EQ(w->bCancel->text(), QString(m.cancel));
        // Null in the windows that cannot export.
        if (w->Check1) {
            EXPECT_EQ(w->Check1->text(), "Export report in Excel 5.0 format (no preview)");
            EXPECT_FALSE(w->Check1->isChecked());
        }
        EXPECT_EQ(w->cGroup != nullptr, m.tabOrder.contains("cGroup"));
        EXPECT_EQ(w->cDate != nullptr, m.tabOrder.contains("cDate"));
        EXPECT_EQ(w->Check1 != nullptr, m.tabOrder.contains("Check1"));

        QStringList walked{QApplication::focusWidget()->objectName()};
        // One Tab fewer than there are controls, since the first is already in the list.
        for (int i = 1; i < m.tabOrder.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            // An editable combo's focus lands in its line edit.
            while (f && f->objectName().isEmpty())
                f = f->parentWidget();
            // If no named widget is found, an empty name goes in, so the comparison fails and
            // shows where the walk went astray.
            walked << (f ? f->objectName() : QString());
        }
        EXPECT_EQ(walked, m.tabOrder);
        w->close();
    }
}

TEST_F(DayWindowsTest, theRegistryOpensEachMemberAndItsCancelGivesTheMainWindowBack) {
    std::vector<std::pair<QString, QString>> windows;
    for (const Member& m : members)
        windows.emplace_back(m.window, m.cancel);
    expectRegistryOpensAndCancelGivesMainBack(windows);
}

// The Tour code comes first and the empty one second, so the second case also shows that the first
// variant does not stick. Both variants must build the same formulas and selection and differ only
// in layout and caption.
TEST_F(DayWindowsTest, theScheduleWindowTakesItsVariantFromTheCallerContextOnce) {
    const Variant cases[] = {
        {"Tour", "schedt.rpt", "Report: Tour Schedule by Tour and Special"},
        {"", "sched.rpt", "Report: Daily Tour Schedule by Time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Without this the second case would find two shown reports where it expects one.
        presenter_.shown.clear();
        auto* w = open("fSched", c.code);
        EXPECT_EQ(w->bPreview->text(), "Preveiw");
        EXPECT_EQ(w->bCancel->text(), "Cancel");
        expectOpenedAs(w, c);

        type(w->tStartDate, "1/15/2020");
        // Return in the date box moves on to the preview button, and Return on the button runs the
        // report.
        QTest::keyClick(w->tStartDate, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w->bPreview);
        QTest::keyClick(w->bPreview, Qt::Key_Return);
        EXPECT_EQ(w->job().formulas(), QStringList{"STRINGFIELD=  'For: 1/15/2020'"});
        // The selection cuts year, month and day out of the stored date by position: characters 1
        // to 4, 6 to 7 and 9 to 10 of 2020-01-15 give 2020, 1 and 15.
        EXPECT_EQ(w->job().selectionFormula(), "({Res.rDeleted} = False ) and " + testDate);
        ASSERT_EQ(presenter_.shown.size(), 1u);
        EXPECT_EQ(presenter_.shown[0].placement.left, 25);
        EXPECT_EQ(presenter_.shown[0].placement.top, 150);
        EXPECT_EQ(presenter_.last().definition.fileName, QString(c.file));
        EXPECT_EQ(presenter_.last().recordCount, int(linesOf("2020-01-15").size()));
        EXPECT_TRUE(msgs().texts().isEmpty());
        w->close();
    }
}

// The text has the shape of a date, but February has no 30th day. Two windows ask the user to
// check the date and two report error 13. In each case nothing is previewed, and the window stays
// open with the typed text still there to be corrected.
TEST_F(DayWindowsTest, aDateThatIsNotADateIsCaughtByEachWindowInItsOwnWords) {
    struct Case {
        const char* window;
        QString expected;
    };
    const QString trap =
        "There has been an error: 13 Type mismatch: '2/30/20' is not a date (month/day/year).";
    const Case cases[] = {
        {"fSched", checkDate}, {"fSchedG", trap}, {"fPickup", trap}, {"fRVerif", checkDate}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        msgs().clear();
        auto* w = open(c.window);
        QLineEdit* box = w->tStartDate;
        QPushButton* preview = w->bPreview;
        type(box, "2/30/20");
        QTest::mouseClick(preview, Qt::LeftButton);
        EXPECT_EQ(msgs().texts(), QStringList{c.expected});
        EXPECT_TRUE(presenter_.shown.empty());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(box->text(), "2/30/20");
        w->close();
    }
}

// A blank group adds no condition, while a chosen one adds its gID between the two others. The
// lower-case red shows that the typed name is matched without regard to case.
TEST_F(DayWindowsTest, theGroupScheduleSelectsOneGroupOrAll) {
    struct Case {
        const char* group;
        QString selection;
        int groupId; // -1: all
    };
    const Case cases[] = {
        {"", "({Res.rDeleted} = False ) and " + testDate, -1},
        {"Blue", "({Res.rDeleted} = False ) and {Groups.gID} = 2 and " + testDate, blueGroup},
        {"red", "({Res.rDeleted} = False ) and {Groups.gID} = 1 and " + testDate, redGroup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        presenter_.shown.clear();
        auto* w = open("fSchedG");
        EXPECT_EQ(w->job().reportFile(), "schedg.rpt");
        type(w->tStartDate, "1/15/2020");
        QTest::keyClick(w->tStartDate, Qt::Key_Return);
        // Return has moved the focus from the date to the group box, so the keys go there. The
        // empty case types nothing and leaves the box blank.
        QTest::keyClicks(QApplication::focusWidget(), c.group);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return passes over the export check box, which Tab would stop at.
        EXPECT_EQ(QApplication::focusWidget(), w->bPreview);
        QTest::keyClick(w->bPreview, Qt::Key_Return);
        EXPECT_EQ(w->job().selectionFormula(), c.selection);
        ASSERT_EQ(presenter_.shown.size(), 1u);
        EXPECT_EQ(presenter_.last().recordCount,
                  int(linesOf("2020-01-15", true, c.groupId).size()));
        w->close();
    }
}

// Blue has the higher id (2 against 1) but comes first, so the order is by name and not by id.
TEST_F(DayWindowsTest, theGroupPickerListsGroupsByName) {
    auto* w = open("fSchedG");
    ASSERT_EQ(w->cGroup->entryCount(), 2);
    EXPECT_EQ(w->cGroup->itemText(0), "Blue");
    EXPECT_EQ(w->cGroup->itemText(1), "Red");
}

namespace {

// What differs between the two windows that can export. The export and the preview use separate
// layouts, reportFile and previewFile, and texts builds the window's own messages for a given file
// path.
struct ExportCase {
    const char* window;
    const char* fileName;
    const char* reportFile;
    const char* previewFile;
    ExportTexts (*texts)(const QString&);
};
const ExportCase exportCases[] = {
    {"fSchedG", "Group.xls", "SchedgX.rpt", "schedg.rpt", &groupExportTexts},
    {"fPickup", "pickup.xls", "pickupx.rpt", "pickup.rpt", &pickupExportTexts},
};

// The parts of an open window that the export tests touch. The pointers belong to the window and
// must not be used once it is gone.
struct ExportWindow {
    ui::Window* w;
    QLineEdit* date;
    QCheckBox* check;
    QPushButton* preview;
    reports::ReportJob* job;
};

} // namespace

// Runs the same export steps on each window in exportCases, with the spreadsheets written to the
// temp folder under the fixture's directory.
class ExportTest : public DayWindowsTest {
protected:
    ExportWindow openExport(const ExportCase& c) {
        // The values are filled in by position, so their order must follow the members of
        // ExportWindow.
        auto* w = open(c.window);
        return {w, w->tStartDate, w->Check1, w->bPreview, &w->job()};
    }
    QString path(const ExportCase& c) const {
        return QDir(dir_->path()).filePath(QString("temp/") + c.fileName);
    }
    // Empties the export folder and leaves there an earlier export of c
    // holding content; returns its path.
    QString givenOldExport(const ExportCase& c, const QByteArray& content) {
        const QString file = path(c);
        // Taking away the whole folder also removes what an earlier case put beside the export,
        // such as a lock file, which would otherwise block this case too.
        QDir(QDir(dir_->path()).filePath("temp")).removeRecursively();
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(writeFile(file, content)) << file;
        return file;
    }
};

TEST_F(ExportTest, lettersTheOldFormatLacksAreFoldedAndTheMessageSaysTheXlsxKeepsThem) {
    // Changes the guest name on each reservation touring that day, so both reports have rows with
    // letters outside the old format.
    data::Database::exec("UPDATE Res SET rName = ? WHERE rTourDate = '2020-01-15'",
                         {QString::fromUtf8("Kama\u02BB\u0101ina, \u0141ukasz")});
    for (const auto& c : exportCases) {
        SCOPED_TRACE(c.window);
        msgs().clear();
        const QString file = path(c);
        auto e = openExport(c);
        type(e.date, "1/15/2020");
        e.check->setChecked(true);
        QTest::mouseClick(e.preview, Qt::LeftButton);
        // The success and the warning about changed letters come in one message, not two.
        ASSERT_EQ(msgs().texts().size(), 1);
        const QString said = msgs().texts()[0];
        EXPECT_TRUE(
            said.startsWith("Your report has been exported to " + QDir::toNativeSeparators(file)))
            << said.toStdString();
        EXPECT_TRUE(said.contains("nearest Latin")) << said.toStdString();
        EXPECT_TRUE(said.contains("The XLSX export keeps every letter")) << said.toStdString();
        // The Hawaiian okina becomes an apostrophe, a with a macron a plain a, and the barred L a
        // plain L. One row with the folded name is enough, as the column's place differs by
        // layout.
        bool folded = false;
        for (const QStringList& row : readXlsRows(file))
            folded = folded || row.contains("Kama'aina, Lukasz");
        EXPECT_TRUE(folded);
    }
}

// Runs three steps in one window: a first export with no folder there, a second over an existing
// file, then a preview. This shows that one run leaves nothing behind that disturbs the next.
TEST_F(ExportTest, exportingMakesTheFolderWritesTheSpreadsheetAndReplacesItNextTime) {
    for (const auto& c : exportCases) {
        SCOPED_TRACE(c.window);
        msgs().clear();
        presenter_.shown.clear();
        QDir(QDir(dir_->path()).filePath("temp")).removeRecursively();
        const QString file = path(c);
        ASSERT_FALSE(QFileInfo::exists(file));
        auto e = openExport(c);
        type(e.date, "1/15/2020");
        e.check->setChecked(true);
        QTest::mouseClick(e.preview, Qt::LeftButton);
        EXPECT_EQ(msgs().texts(), QStringList{"Your report has been exported to " +
                                              QDir::toNativeSeparators(file)});
        // An export takes the place of the preview, so nothing may reach the presenter.
        EXPECT_TRUE(presenter_.shown.empty());
        EXPECT_EQ(e.job->reportFile(), QString(c.reportFile));

        const auto expected = linesOf("2020-01-15");
        auto rows = readXlsRows(file);
        ASSERT_EQ(rows.size(), qsizetype(expected.size() + 1)); // captions, then one row per line
        // Columns are found by their captions because the two layouts place them differently. A
        // missing caption gives -1, which the checks below catch before it is used as an index.
        const int resCol = int(rows[0].indexOf("Res #"));
        const int paxCol = int(rows[0].indexOf("Pax"));
        ASSERT_GE(resCol, 0);
        ASSERT_GE(paxCol, 0);
        QStringList numbers;
        int pax = 0, expectedPax = 0;
        // Row 0 holds the captions.
        for (int i = 1; i < rows.size(); ++i) {
            numbers << rows[i][resCol];
            pax += rows[i][paxCol].toInt();
        }
        // The group schedule counts every line's pax; the pickup schedule
        // counts the people picked up, once per reservation (the fixture
        // sets no pickup pax, so a reservation's largest line).
        std::map<int, int> people;
        for (const auto& l : expected) {
            // For a reservation with lines of 2 and 4 pax, the group schedule adds 6 and the
            // pickup schedule 4.
            if (QString(c.window) == "fPickup")
                people[l.res] = std::max(people[l.res], l.pax);
            else
                expectedPax += l.pax;
        }
        // For the group schedule the map is empty and this adds nothing.
        for (const auto& [res, n] : people)
            expectedPax += n;
        numbers.sort();
        EXPECT_EQ(numbers, resNumbers(expected));
        EXPECT_EQ(pax, expectedPax);

        // Again, over an old file: it is replaced, not appended to.
        ASSERT_TRUE(writeFile(file, "not a spreadsheet"));
        msgs().clear();
        // Another date is used so that the row count shows the new report's data and not the first
        // one's.
        type(e.date, "1/31/2020");
        QTest::mouseClick(e.preview, Qt::LeftButton);
        EXPECT_EQ(msgs().texts(), QStringList{"Your report has been exported to " +
                                              QDir::toNativeSeparators(file)});
        EXPECT_EQ(readXlsRows(file).size(), qsizetype(linesOf("2020-01-31").size() + 1));

        // A preview after the export shows the preview layout.
        e.check->setChecked(false);
        QTest::mouseClick(e.preview, Qt::LeftButton);
        // Exactly one, although two exports ran before it.
        ASSERT_EQ(presenter_.shown.size(), 1u);
        EXPECT_EQ(presenter_.last().definition.fileName, QString(c.previewFile));
        e.w->close();
    }
}

TEST_F(ExportTest, aFileThatCannotBeReplacedIsLeftAloneWithTheInUseMessage) {
    struct Blocker {
        // Names the obstacle in the failure trace.
        const char* what;
        void (*block)(const QString& file);
    };
    const Blocker blockers[] = {
        {"open in a spreadsheet program",
         [](const QString& file) {
             // For Group.xls this makes .~lock.Group.xls# beside it, the marker a spreadsheet
             // program keeps while it has the file open. The export itself stays writable, so only
             // the marker can stop the run.
             ASSERT_TRUE(writeFile(
                 QFileInfo(file).dir().filePath(".~lock." + QFileInfo(file).fileName() + "#")));
         }},
        {"read-only",
         [](const QString& file) { QFile::setPermissions(file, QFileDevice::ReadOwner); }},
    };
    for (const auto& c : exportCases) {
        for (const auto& b : blockers) {
            SCOPED_TRACE(std::string(c.window) + ", " + b.what);
            msgs().clear();
            const QString file = givenOldExport(c, "the user's open copy");
            // This has to follow the writing of the old export, since the read-only case would
            // otherwise keep the test from writing it.
            b.block(file);
            auto e = openExport(c);
            type(e.date, "1/15/2020");
            e.check->setChecked(true);
            QTest::mouseClick(e.preview, Qt::LeftButton);
            // Both obstacles must give the same message, in the wording of the window concerned.
            EXPECT_EQ(msgs().texts(),
                      QStringList{c.texts(QDir::toNativeSeparators(file)).fileInUse});
            QFile kept(file);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            // The content is compared as well as the message, since a run could report the
            // obstacle after it had already emptied the file.
            EXPECT_EQ(kept.readAll(), "the user's open copy");
            EXPECT_TRUE(e.w->isVisible());
            e.w->close();
            // Gives back the write permission so that the next case can clear the folder and write
            // its own file.
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
}

TEST_F(ExportTest, aFailedExportLeavesTheOldFileAsItWasAndNoScratchFileBehind) {
    for (const auto& c : exportCases) {
        SCOPED_TRACE(c.window);
        msgs().clear();
        const QString file = givenOldExport(c, "last week's export");
        // Taken before the failed run and compared after the successful one, so neither may change
        // the mode.
        const auto permissions = QFileInfo(file).permissions();
        // A layout of that name in the data directory overrides the built-in
        // one; a broken one makes the run fail after the file was readied.
        const QString layout = QDir(dir_->path()).filePath(c.reportFile);
        ASSERT_TRUE(writeFile(layout, "this is not a report definition\n"));
        auto e = openExport(c);
        type(e.date, "1/15/2020");
        e.check->setChecked(true);
        QTest::mouseClick(e.preview, Qt::LeftButton);
        ASSERT_EQ(msgs().texts().size(), 1);
        // Only the opening is checked; the error number and the text after it are left free.
        EXPECT_TRUE(
            msgs().texts()[0].startsWith("There has been an error in this report. Error #: "))
            << msgs().texts()[0].toStdString();
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "last week's export");
        // Hidden files are listed too, so a scratch file with a leading dot would show up.
        EXPECT_EQ(QDir(QFileInfo(file).absolutePath())
                      .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{c.fileName});

        // Mended, the next export replaces the old file whole.
        QFile::remove(layout);
        msgs().clear();
        // The same window is used again without typing anything, so a failed run must leave the
        // date and the check box as they were.
        QTest::mouseClick(e.preview, Qt::LeftButton);
        EXPECT_EQ(msgs().texts(), QStringList{"Your report has been exported to " +
                                              QDir::toNativeSeparators(file)});
        EXPECT_EQ(readXlsRows(file).size(), qsizetype(linesOf("2020-01-15").size() + 1));
        EXPECT_EQ(QDir(QFileInfo(file).absolutePath())
                      .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{c.fileName});
        EXPECT_EQ(QFileInfo(file).permissions(), permissions); // not the scratch file's own
        e.w->close();
    }
}

// The export folder on a small disk of its own, filled until too little is
// left for the export: the write is cut off part-way.
TEST_F(ExportTest, aFullDiskSaysSoAndKeepsTheOldExportWhole) {
    for (const auto& c : exportCases) {
        SCOPED_TRACE(c.window);
        // This also makes the folder, which has to exist before a disk can be mounted on it.
        const QString file = givenOldExport(c, "last week's export");
        SmallDisk disk;
        // Mounting needs rights that an ordinary run may lack. The skip ends the whole test, not
        // just this case.
        if (!disk.mount(QFileInfo(file).absolutePath(), "size=256k"))
            GTEST_SKIP() << "mounting a small tmpfs is not permitted here (needs root)";
        // The mounted disk hides the file written before, so the old export is written again, this
        // time onto the small disk.
        ASSERT_TRUE(writeFile(file, "last week's export"));
        // Leaves 4096 bytes, less than the export needs; the size check at the end confirms that.
        ASSERT_TRUE(disk.fillLeaving(4096));
        msgs().clear();
        auto e = openExport(c);
        type(e.date, "1/15/2020");
        e.check->setChecked(true);
        QTest::mouseClick(e.preview, Qt::LeftButton);
        EXPECT_EQ(msgs().texts(),
                  QStringList{"There has been an error: 3026 The export file '" +
                              QDir::toNativeSeparators(file) +
                              "' cannot be written: the disk is full. Nothing was written; free "
                              "some space on the disk and try again."});
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "last week's export");
        // Case is ignored in the sort so that filler comes before Group.xls as well as pickup.xls.
        // By plain character order the capital G would come first.
        const QStringList left = QDir(QFileInfo(file).absolutePath())
                                     .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                                QDir::Name | QDir::IgnoreCase);
        EXPECT_EQ(left, (QStringList{"filler", c.fileName}));

        // With room, the same export fits, and is larger than what was free.
        disk.unfill();
        msgs().clear();
        // The date and the check box still hold from the failed run, so a click is enough to try
        // again.
        QTest::mouseClick(e.preview, Qt::LeftButton);
        EXPECT_EQ(msgs().texts(), QStringList{"Your report has been exported to " +
                                              QDir::toNativeSeparators(file)});
        EXPECT_GT(QFileInfo(file).size(), 4096);
        e.w->close();
    }
}

// Exports are their owner's alone whatever the umask, in a folder of the
// owner's; an export that replaces one keeps the old file's mode.
TEST_F(ExportTest, anExportIsPrivateAndAReplacedOneKeepsItsMode) {
    // One mask would leave new files readable by others and the other would not, so the same modes
    // under both show that they do not come from the umask.
    for (const unsigned mask : {022u, 077u})
        for (const auto& c : exportCases) {
            // Writes the mask in octal: 022 is 18, giving 18 / 8 = 2 and 18 % 8 = 2.
            SCOPED_TRACE(std::string(c.window) + " under umask 0" + std::to_string(mask / 8) +
                         std::to_string(mask % 8));
            ScopedUmask umask(mask);
            // The folder must be made anew for each case, as its mode is part of the check.
            QDir(QDir(dir_->path()).filePath("temp")).removeRecursively();
            const QString file = path(c);
            auto e = openExport(c);
            type(e.date, "1/15/2020");
            e.check->setChecked(true);
            QTest::mouseClick(e.preview, Qt::LeftButton);
            EXPECT_EQ(modeOf(QFileInfo(file).absolutePath()), "700");
            EXPECT_EQ(modeOf(file), "600");

            // 0640 differs from the 0600 of a new export, so finding it after the second run shows
            // the old mode was carried over. Under the 077 mask it could not come from simply
            // creating the file.
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
            QTest::mouseClick(e.preview, Qt::LeftButton);
            // The messages are not cleared in this test and pile up over the cases, so only the
            // last one belongs to this run.
            EXPECT_EQ(msgs().texts().last(),
                      "Your report has been exported to " + QDir::toNativeSeparators(file));
            EXPECT_EQ(modeOf(file), "640");
            e.w->close();
        }
}

// exportPath resolves the name against temp in the current directory and gives an absolute path,
// so the user sees where the file really is. The two windows word the same trouble differently,
// and noFolder names the folder, not the file.
TEST_F(ExportTest, theInUseMessagesNameTheRealFile) {
    const QString group =
        QDir::toNativeSeparators(QDir::current().absoluteFilePath("temp/Group.xls"));
    const QString pickup =
        QDir::toNativeSeparators(QDir::current().absoluteFilePath("temp/pickup.xls"));
    EXPECT_EQ(exportPath("Group.xls"), group);
    EXPECT_EQ(groupExportTexts(group).fileInUse,
              "The file '" + group +
                  " is already open. Please close it before attempting to print this report");
    EXPECT_EQ(pickupExportTexts(pickup).fileInUse,
              "The export file " + pickup +
                  " is currently open (mabe in Excel). Please close the file before attempting to "
                  "export this report.");
    EXPECT_EQ(groupExportTexts(group).noFolder,
              "There has been an error. You may need to create the directory '" +
                  QDir::toNativeSeparators(QDir::current().absoluteFilePath("temp")) +
                  "' before attempting to export.");
}

TEST_F(ExportTest, anExportFolderThatCannotBeMadeIsReported) {
    for (const auto& c : exportCases) {
        SCOPED_TRACE(c.window);
        msgs().clear();
        QDir(QDir(dir_->path()).filePath("temp")).removeRecursively();
        // A file where the folder should be.
        ASSERT_TRUE(writeFile(QDir(dir_->path()).filePath("temp")));
        auto e = openExport(c);
        // The date box is left as it opens, since the run is meant to stop at the folder.
        e.check->setChecked(true);
        QTest::mouseClick(e.preview, Qt::LeftButton);
        EXPECT_EQ(msgs().texts(),
                  QStringList{"There has been an error: 75 Path/File access error: the folder '" +
                              QDir::toNativeSeparators(QDir(dir_->path()).filePath("temp")) +
                              "' cannot be made."});
        e.w->close();
        // Clears the way for the next case; removing temp as a folder does not take away a plain
        // file of that name.
        QFile::remove(QDir(dir_->path()).filePath("temp"));
    }
}

// The choice decides which field is compared, rTourDate for Tour and rDate for Entry. The third
// case types a word that is not in the list, and it must select by entry date as well. Here the
// field is compared with a date directly, without the slicing the schedule windows use.
TEST_F(DayWindowsTest, verificationSelectsByTourDateOrByEntryDate) {
    struct Case {
        const char* choice;
        QString selection;
        bool byTour;
    };
    const Case cases[] = {
        {"Tour", "{Res.rDeleted} = False and {Res.rTourDate} = Date ( 2020,1,15)", true},
        {"Entry", "{Res.rDeleted} = False and {Res.rDate} = Date ( 2020,1,15)", false},
        {"entered", "{Res.rDeleted} = False and {Res.rDate} = Date ( 2020,1,15)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        presenter_.shown.clear();
        auto* w = open("fRVerif");
        EXPECT_EQ(w->job().reportFile(), "verif.rpt");
        ASSERT_EQ(w->cDate->count(), 2);
        EXPECT_EQ(w->cDate->itemText(0), "Tour");
        EXPECT_EQ(w->cDate->itemText(1), "Entry");
        EXPECT_EQ(w->cDate->currentText(), "Tour");
        type(w->tStartDate, "1/15/2020");
        w->cDate->setCurrentText(c.choice);
        // Return goes straight from the date to the preview button, although Tab would stop at
        // cDate between them.
        QTest::keyClick(w->tStartDate, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w->bPreview);
        QTest::keyClick(w->bPreview, Qt::Key_Return);
        EXPECT_EQ(w->job().formulas(), QStringList{"STRINGFIELD=  'For: 1/15/2020'"});
        EXPECT_EQ(w->job().selectionFormula(), c.selection);
        ASSERT_EQ(presenter_.shown.size(), 1u);
        // The two selections must also find different sets of lines: linesOf compares the tour day
        // or the entry day according to byTour.
        EXPECT_EQ(presenter_.last().recordCount, int(linesOf("2020-01-15", c.byTour).size()));
        // The run leaves this flag set; the next test shows it being used when the window becomes
        // active again.
        EXPECT_TRUE(ui::appState().ChildReturned);
        w->close();
    }
}

// A flag left by another window must not stop a new fRVerif from starting with today's date. After
// the window's own run the flag has the opposite use: coming back keeps the typed date and choice,
// and then the flag is cleared so that it works once.
TEST_F(DayWindowsTest, verificationKeepsItsInputsWhenComingBackAfterARun) {
    ui::appState().ChildReturned = true; // left set by another window
    auto* w = open("fRVerif");
    EXPECT_EQ(w->job().reportFile(), "verif.rpt");
    EXPECT_EQ(w->tStartDate->text(), QDate::currentDate().toString("M/d/yyyy"));
    type(w->tStartDate, "1/15/2020");
    w->cDate->setCurrentText("Entry");
    QTest::mouseClick(w->bPreview, Qt::LeftButton);
    // Another window takes the activation and then gives it back, which imitates returning from a
    // preview.
    ui::Window other;
    ui::showAndActivate(&other);
    ui::showAndActivate(w);
    EXPECT_EQ(w->tStartDate->text(), "1/15/2020");
    EXPECT_EQ(w->cDate->currentText(), "Entry");
    EXPECT_FALSE(ui::appState().ChildReturned);
}

// The presenter is told to answer with an error number, and the window must turn it into the
// message about the missing default printer.
TEST_F(DayWindowsTest, verificationLooksAtTheRunsNumber) {
    presenter_.answer = 20526;
    auto* w = open("fRVerif");
    QTest::mouseClick(w->bPreview, Qt::LeftButton);
    EXPECT_EQ(msgs().texts(), QStringList{noDefaultPrinter});
}

TEST_F(DayWindowsTest, theListWindowRunsEachListingAndRefusesOtherTexts) {
    auto* w = openWindow<fList>();
    EXPECT_EQ(w->windowTitle(), "List Reports");
    EXPECT_EQ(w->cList->currentText(), "Agencies");
    QTest::mouseClick(w->bPrint, Qt::LeftButton);
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.last().definition.fileName, "aList.rpt");
    EXPECT_EQ(presenter_.last().recordCount, 3);
    EXPECT_TRUE(w->job().selectionFormula().isEmpty());
    EXPECT_TRUE(w->job().formulas().isEmpty());
    // The listings leave the preview's place open, unlike the schedule window, which asks for 25
    // and 150.
    EXPECT_FALSE(presenter_.shown[0].placement.left.has_value());

    const std::pair<const char*, const char*> entries[] = {{"Categories", "cList.rpt"},
                                                           {"Employees", "eList.rpt"},
                                                           {"Hotels", "hList.rpt"},
                                                           {"Tours and Specials", "tList.rpt"}};
    // The same window runs each listing in turn, so the layout must follow the current choice and
    // not the first one.
    for (const auto& [entry, file] : entries) {
        w->cList->setCurrentText(entry);
        QTest::mouseClick(w->bPrint, Qt::LeftButton);
        EXPECT_EQ(presenter_.last().definition.fileName, QString(file));
    }
    EXPECT_TRUE(msgs().texts().isEmpty());

    // Five by now: the agencies and the four entries above. The refused text must not add a sixth.
    const size_t runs = presenter_.shown.size();
    w->cList->setCurrentText("Boats");
    QTest::mouseClick(w->bPrint, Qt::LeftButton);
    EXPECT_EQ(msgs().texts(),
              QStringList{"You need to select valid report criteria before printing"});
    // The refusal also empties the report file, so the last listing does not stay set behind a
    // choice that was turned down.
    EXPECT_EQ(w->job().reportFile(), "");
    EXPECT_EQ(presenter_.shown.size(), runs);
    EXPECT_EQ(w->bExit->text(), "Exit");
}

// With no presenter installed the run cannot show a preview. The window must report the number and
// text of the error and stay open.
TEST_F(DayWindowsTest, theListWindowReportsAFailedRun) {
    reports::ReportPresenter::install(nullptr);
    auto* w = openWindow<fList>();
    QTest::mouseClick(w->bPrint, Qt::LeftButton);
    EXPECT_EQ(msgs().texts(),
              QStringList{"There has been an error 20540 This program has no preview window; send "
                          "the report to a file instead."});
    EXPECT_TRUE(w->isVisible());
}
