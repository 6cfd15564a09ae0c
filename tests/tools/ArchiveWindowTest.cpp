// The archive window: the proposed cut-off, the question, the count and the
// failure messages.

#include "ToolsFixture.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "tools/fArchive.h"
#include "ui/Help.h"

#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace dalvoria::test {
namespace {

using data::Database;
using tools::fArchive;

// Read once when the program starts, so the dates derived from it here agree with each other even
// if the run passes midnight.
const QDate today = QDate::currentDate();
// At 400 days back, a reservation with this date lies well before the proposed cut-off of 180
// days.
const QDate old = today.addDays(-400);

class ArchiveWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        quickWrites();
    }
    // The window is reached through the main window, as a user would open it. A wrong type gives
    // null, which is recorded as a failure and still returned, because a fatal ASSERT can't be
    // used in a function that returns a value.
    fArchive* open() {
        auto* w = qobject_cast<fArchive*>(openFromMain("fArchive"));
        EXPECT_NE(w, nullptr);
        return w;
    }
    qint64 inMain(const QString& table) {
        return qint64(rowsOf(db->file(data::mainFileName), table).size());
    }
    // A missing archive file counts as zero rows, so the failure test can make the same checks
    // after it has removed the file.
    qint64 inArchive(const QString& table) {
        return QFile::exists(db->file(data::archiveFileName))
                   ? qint64(rowsOf(db->file(data::archiveFileName), table).size())
                   : 0;
    }
};

TEST_F(ArchiveWindowTest, proposesTheDate180DaysAgoAndAsksBeforeArchiving) {
    fArchive* w = open();
    EXPECT_EQ(w->windowTitle(), "Archive Reservations");
    EXPECT_EQ(w->Text1->text(), data::toShortDate(today.addDays(-180)));
    EXPECT_EQ(w->Command1->text(), "Archive ");
    givenLine(givenReservation(old));

    // The answer has to be queued before the click, since the question comes up while the click is
    // being handled.
    msgs->queue(ui::Answer::no());
    click(w->Command1);

    // Comparing the whole list shows that after a No the question stands alone, with neither a
    // count nor an error following it.
    EXPECT_EQ(msgs->texts(),
              QStringList{"Are you sure you want to remove all reservations from the database "
                          "with a date older than " +
                          w->Text1->text()});
    EXPECT_EQ(inMain("Res"), 1);
    EXPECT_EQ(inMain("Res2"), 1);
    EXPECT_EQ(inArchive("Res"), 0);
    EXPECT_EQ(inArchive("Hotel"), 0);
}

TEST_F(ArchiveWindowTest, yesArchivesAndCountsTheReservationsNotTheLines) {
    // Two old reservations carry three lines between them, so a count taken from the lines would
    // report 3 and not 2.
    const qint64 a = givenReservation(old);
    givenLine(a);
    givenLine(a);
    givenLine(givenReservation(old.addDays(1)));
    givenReservation(today);
    fArchive* w = open();

    msgs->queue(ui::Answer::yes());
    click(w->Command1);

    EXPECT_EQ(msgs->lastText(), "2 reservation records have been successfully archived");
    // One message is the question, the other the result.
    EXPECT_EQ(msgs->shown().size(), 2u);
    EXPECT_EQ(inMain("Res"), 1);
    EXPECT_EQ(inArchive("Res"), 2);
    EXPECT_EQ(inArchive("Res2"), 3);
    EXPECT_EQ(w->pbProgress->value(), 100);
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_TRUE(shownWindow("fArchive"));
}

TEST_F(ArchiveWindowTest, aTypedCutoffIsReadAsMonthDayYear) {
    // With the cut-off read as April 1, only the reservation of March 10 is older. Read as January
    // 4, neither would be, and the count would be 0.
    const qint64 early = givenReservation(QDate(2020, 3, 10));
    givenReservation(QDate(2020, 10, 3));
    fArchive* w = open();
    w->Text1->setText("4/1/2020");

    msgs->queue(ui::Answer::yes());
    click(w->Command1);

    EXPECT_EQ(msgs->lastText(), "1 reservation records have been successfully archived");
    EXPECT_EQ(keysOf(rowsOf(db->file(data::archiveFileName), "Res")), std::vector<qint64>{early});
}

TEST_F(ArchiveWindowTest, failuresShowTheErrorMoveNothingAndKeepTheWindowOpen) {
    givenLine(givenReservation(old));
    fArchive* w = open();
    // Kept because the earlier cases overwrite the text box, while the missing-file case needs a
    // valid date to make the file the only thing wrong.
    const QString proposed = w->Text1->text();
    // The missing file comes last: it stays missing.
    struct Case {
        const char* name;
        QString cutoff;
        bool removeArchive;
        QString expectedStart;
    } const cases[] = {
        {"cut-off not a date", "13/45/2020", false,
         "There has been an error 3464 The cut-off date '13/45/2020'"},
        {"cut-off not a date at all", "last year", false, "There has been an error 3464 "},
        {"missing archive file", proposed, true,
         "There has been an error 3024 Could not find the archive file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the messages of the previous case, so the check for exactly two covers this case
        // alone.
        msgs->clear();
        if (c.removeArchive) {
            ASSERT_TRUE(QFile::remove(db->file(data::archiveFileName)));
        }
        w->Text1->setText(c.cutoff);

        // Only a Yes leads on to the archiving; the error is then the second message after the
        // question.
        msgs->queue(ui::Answer::yes());
        click(w->Command1);

        ASSERT_EQ(msgs->shown().size(), 2u);
        EXPECT_TRUE(msgs->lastText().startsWith(c.expectedStart)) << msgs->lastText();
        EXPECT_EQ(inMain("Res"), 1);
        EXPECT_EQ(inMain("Res2"), 1);
        EXPECT_EQ(inArchive("Res"), 0);
        EXPECT_EQ(inArchive("Hotel"), 0);
        // The pointer is compared, so it must be the window opened at the start and not a new one.
        EXPECT_EQ(shownWindow("fArchive"), w);
        EXPECT_TRUE(w->Command1->isEnabled());
    }
}

TEST_F(ArchiveWindowTest, helpOpensTopic23AndCloseGivesTheMainWindowBack) {
    fArchive* w = open();
    // The archive window blocks the main window while it is open; closing it has to lift that
    // again.
    EXPECT_FALSE(mainWindow->isEnabled());
    click(w->bHelp);
    EXPECT_EQ(ui::Help::lastTopic(), 23);
    click(w->Command2);
    EXPECT_EQ(shownWindow("fArchive"), nullptr);
    EXPECT_TRUE(mainWindow->isEnabled());
}

} // namespace
} // namespace dalvoria::test
