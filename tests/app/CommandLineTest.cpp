// The built program run as a user runs it: no display, no platform chosen.

#include "app/CommandLine.h"

#include "SmallDisk.h"
#include "TestData.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "tools/Archiver.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What one run of the program left behind. A code of -1 means that it did not start or did not
// finish in time, -2 that it crashed; neither can be mistaken for an exit code the tests expect.
struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

// Without DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM: a GUI application
// made by mistake would abort with the platform-plugin error.
QProcessEnvironment headless() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    return env;
}

// Runs the built program to its end with input on its standard input and collects both output
// streams. A run that cannot start or takes longer than two minutes comes back as a default
// Outcome, so the caller's check of the code fails instead of the test hanging.
Outcome dalvoria(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.setProcessEnvironment(headless());
    p.start(DALVORIA_PROGRAM, args);
    if (!p.waitForStarted(10000))
        return {};
    p.write(input);
    // Closing the channel gives the program end-of-file after the input, so a command that reads a
    // password cannot wait for more.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    Outcome r;
    // The exit code means something only after a normal exit; a crash is therefore mapped to -2
    // first.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

struct HelpCase {
    QStringList args;
    QString usage; // the first line
};

class HelpTest : public ::testing::TestWithParam<HelpCase> {};

// Compares just the first line of the output, so the text below the usage line may change freely.
// Standard error must stay empty, which also catches warnings from a platform plugin.
TEST_P(HelpTest, worksWithoutADisplay) {
    const HelpCase& c = GetParam();
    const Outcome r = dalvoria(c.args);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_EQ(r.out.section('\n', 0, 0), c.usage) << r.out.toStdString();
}

// The usage lines are compared whole, so a new option in a command's usage must be added here too.
INSTANTIATE_TEST_SUITE_P(
    Commands, HelpTest,
    ::testing::Values(
        HelpCase{{"--help"}, "Usage: dalvoria [COMMAND] [OPTIONS]"},
        HelpCase{{"-h"}, "Usage: dalvoria [COMMAND] [OPTIONS]"},
        HelpCase{
            {"init", "--help"},
            "Usage: dalvoria init [--data-dir DIR] [--server URL] [--sample] [--supervisor LOGIN] "
            "[--name NAME]"},
        HelpCase{{"transfer", "--help"}, "Usage: dalvoria transfer --from DIR --to DIR2"},
        HelpCase{{"report", "--help"},
                 "Usage: dalvoria report FILE.rpt [--data-dir DIR] [--formula TEXT] [--set "
                 "NAME=TEXT ...]"},
        HelpCase{{"backup", "--help"}, "Usage: dalvoria backup [--data-dir DIR] DEST"},
        HelpCase{{"restore", "-h"}, "Usage: dalvoria restore [--data-dir DIR] [--replace] SRC"},
        HelpCase{{"check", "--help"}, "Usage: dalvoria check [--data-dir DIR]"},
        HelpCase{{"migrate", "--help"}, "Usage: dalvoria migrate [--data-dir DIR] [--dry-run]"},
        HelpCase{{"--version"}, "Dalvoria " DALVORIA_VERSION}),
    [](const auto& info) {
        // Test names may not contain hyphens or spaces, so only the letters of the arguments are
        // kept: "init", "--help" becomes inithelp, and "-h" alone becomes h. Names must be unique
        // within the suite, so a new case needs letters of its own.
        std::string n;
        for (const QString& a : info.param.args)
            for (QChar ch : a)
                if (ch.isLetter())
                    n += char(ch.unicode());
        return n;
    });

TEST(CommandLine, versionNamesTheLicence) {
    const Outcome r = dalvoria({"--version"});
    EXPECT_TRUE(r.out.contains("\nLicense GPLv3+: GNU GPL version 3 or later"))
        << r.out.toStdString();
}

// The two leading spaces and the space after the name make sure that the command heads its own
// line and is not merely mentioned in a description or the start of a longer word.
TEST(CommandLine, helpListsEveryCommandOnALineOfItsOwn) {
    const Outcome r = dalvoria({"--help"});
    for (const char* command :
         {"init", "report", "backup", "restore", "check", "transfer", "(none)"}) {
        bool found = false;
        for (const QString& line : r.out.split('\n'))
            found = found || line.startsWith(QString("  ") + command + " ");
        EXPECT_TRUE(found) << command << "\n" << r.out.toStdString();
    }
}

// The long options a --help text lists, one option line each.
QSet<QString> helpOptions(const QString& help) {
    // Matches an option only where it starts a line after two spaces, with an optional short form
    // before it: "  -h, --help" gives "--help". Options mentioned within a description are not
    // counted.
    static const QRegularExpression line(R"(^  (?:-\w, )?(--[a-z-]+))",
                                         QRegularExpression::MultilineOption);
    QSet<QString> found;
    for (auto m = line.globalMatch(help); m.hasNext();)
        found.insert(m.next().captured(1));
    return found;
}

// The manual page's sections: the text under ".SH OPTIONS" (key "") and
// under each ".SS COMMAND", with troff's escaped hyphens made plain.
QHash<QString, QString> manualSections() {
    QFile f(DALVORIA_MANPAGE);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << DALVORIA_MANPAGE;
    QHash<QString, QString> sections;
    // Points at a value inside the hash. An insertion may move the values, so the pointer is used
    // only until the next heading, where it is set anew.
    QString* current = nullptr;
    for (QString l : QString::fromUtf8(f.readAll()).split('\n')) {
        l.replace("\\-", "-");
        // A main heading other than OPTIONS ends the collecting. A ".SS" heading starts a section
        // wherever it stands, so a subheading elsewhere in the page would be taken for a command
        // and fail the comparison with the command names.
        if (l.startsWith(".SH "))
            current = l == ".SH OPTIONS" ? &sections[QString()] : nullptr;
        else if (l.startsWith(".SS "))
            current = &sections[l.mid(4).trimmed()];
        else if (current)
            *current += l + '\n';
    }
    return sections;
}

// The options a section of the manual describes: the tag line after ".TP".
QSet<QString> manualOptions(const QString& section) {
    // The tag stands on the line after ".TP", which is why manualSections puts the line breaks
    // back. A line such as `.BR -h ", " --help` gives "--help", and `.BI --data-dir " DIR"` gives
    // "--data-dir".
    static const QRegularExpression tag(R"(^\.TP\n\.[BI][IR]? (?:-\w ", " )?(--[a-z-]+))",
                                        QRegularExpression::MultilineOption);
    QSet<QString> found;
    for (auto m = tag.globalMatch(section); m.hasNext();)
        found.insert(m.next().captured(1));
    return found;
}

// Keeps program and manual in step both ways: sets are compared for equality, so an entry missing
// on either side fails. The commands come from the program's own list, and a new command is
// covered without a change here.
TEST(CommandLine, manualPageDescribesEveryCommandAndOptionThatHelpLists) {
    const QHash<QString, QString> manual = manualSections();
    QStringList commands = dalvoria::app::commandNames();
    EXPECT_EQ(QSet<QString>(manual.keyBegin(), manual.keyEnd()),
              QSet<QString>(commands.begin(), commands.end()) + QSet<QString>{QString()})
        << "a command without its section in docs/dalvoria.1, or a section without its command";
    // The empty name stands for the program without a command: its options are those of "--help"
    // and of the manual's OPTIONS section, stored under the same empty key.
    commands.prepend(QString());
    for (const QString& command : commands) {
        const Outcome r =
            dalvoria(command.isEmpty() ? QStringList{"--help"} : QStringList{command, "--help"});
        QSet<QString> options = helpOptions(r.out);
        if (!command.isEmpty())
            options.remove("--help"); // said once for every command
        EXPECT_EQ(manualOptions(manual.value(command)), options)
            << "dalvoria " << command.toStdString() << " --help:\n"
            << r.out.toStdString();
    }
}

// A command line that is wrong in itself, and a part of the message it must give.
struct FaultCase {
    QStringList args;
    const char* message;
};

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

// Exit code 2 is for arguments the program cannot accept; commands that were understood but failed
// end with 1, as the backup and restore tests show. Nothing may go to standard output, where a
// script would take it for a result.
TEST_P(FaultTest, goesToStandardErrorWithExitCodeTwo) {
    const FaultCase& c = GetParam();
    const Outcome r = dalvoria(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FaultTest,
    ::testing::Values(FaultCase{{"frobnicate"}, "unknown command 'frobnicate'"},
                      FaultCase{{"--frobnicate"}, "Unknown option 'frobnicate'"},
                      FaultCase{{"init", "--frobnicate"}, "Unknown option 'frobnicate'"},
                      FaultCase{{"backup"}, "name the DEST folder"},
                      FaultCase{{"restore", "a", "b"}, "unexpected argument b"},
                      FaultCase{{"check", "x"}, "unexpected argument x"},
                      FaultCase{{"transfer", "--from", "x"}, "give both --from and --to"},
                      FaultCase{{"report", "x.rpt"}, "give exactly one of"},
                      FaultCase{{"history", "--id", "3"}, "--id needs --table"},
                      FaultCase{{"history", "--from", "soon"}, "--from 'soon' is not a date"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        // Numbered, since names made of the letters alone would clash: "frobnicate" and
        // "--frobnicate" would both become frobnicate.
        return "case" + std::to_string(info.index);
    });

// Gives each test a sample database of its own, made by the program's init command in a temporary
// folder. If init fails, the fatal assertion in SetUp keeps the test body from running.
class DataCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Outcome r = dalvoria({"init", "--data-dir", data(), "--sample"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    QString data() const { return tmp.filePath("data"); }
    // Only a path: nothing exists there until a test makes it or runs the backup command.
    QString backup() const { return tmp.filePath("backup"); }
    // A file that cannot be opened reads as empty here and does not fail the test by itself.
    QByteArray bytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The bytes with the header fields a change of journal mode rewrites
    // (the mode, the change counter and the version it is valid for): a
    // restore takes a replaced file out of the write-ahead log first.
    QByteArray pages(const QString& path) const {
        // Bytes 18 and 19 of the SQLite header hold the mode, 24 to 27 the change counter and 92
        // to 95 the version it is valid for. With these set to zero, two files that differ only in
        // them compare equal; the size check lets a short or empty file through.
        QByteArray b = bytes(path);
        for (int at : {18, 19, 24, 25, 26, 27, 92, 93, 94, 95})
            if (at < b.size())
                b[at] = 0;
        return b;
    }
    QTemporaryDir tmp;
};

// The command line's writes are in the history under the system user and
// the command; a password only as changed, never its hash.
// Asked for by number, an archived reservation's history is read from
// Tour_arc.mdb, with what the file still holds of it.
TEST(HistoryCommand, anArchivedReservationsHistoryIsReadFromTheArchive) {
    QTemporaryDir tmp;
    const QString data = tmp.filePath("data");
    // Without --sample the database starts with no reservations, so 4242 is known only from the
    // history rows put into the archive below. The password goes in twice, the second time to
    // confirm it.
    Outcome r =
        dalvoria({"init", "--data-dir", data, "--supervisor", "BOSS"}, "Secret#123\nSecret#123\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    {
        // A connection with its own name leaves the default one alone. The block ends its life
        // before removeDatabase, which expects that no connection object or query still uses the
        // name.
        QSqlDatabase arc = QSqlDatabase::addDatabase("QSQLITE", "archive-entries");
        arc.setDatabaseName(QDir(data).filePath("Tour_arc.mdb"));
        ASSERT_TRUE(arc.open());
        QSqlQuery q(arc);
        for (const char* row : {"(1, '2020-03-01T10:00:00Z', 'Lani', 'Res', 4242, NULL, 'add', "
                                "'[{\"f\":\"rName\",\"n\":\"OLD GUEST\"}]')",
                                "(2, '2020-03-02T10:00:00Z', 'Lani', 'Res2', 9191, 4242, 'edit', "
                                "'[{\"f\":\"r2Pax\",\"n\":\"3\",\"o\":\"2\"}]')"})
            ASSERT_TRUE(q.exec(QString("INSERT INTO History (hID, hWhen, hWho, hTable, hKey, "
                                       "hParent, hAction, hFields) VALUES ") +
                               row))
                << q.lastError().text().toStdString();
        // Drops the query's statement, which would otherwise keep the connection in use when it is
        // closed.
        q = QSqlQuery();
        arc.close();
    }
    QSqlDatabase::removeDatabase("archive-entries");
    // Asking by reservation must bring its own entry and those of its lines. With the heading that
    // makes three lines, the newest first: the edit of 2 March stands before the entry added on 1
    // March.
    r = dalvoria({"history", "--data-dir", data, "--res", "4242", "--csv"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(lines[1].contains("Line 9191 of reservation 4242,Changed: Pax Amt: 2 → 3"))
        << r.out.toStdString();
    EXPECT_TRUE(lines[2].contains("Reservation 4242,Added: Name: OLD GUEST"))
        << r.out.toStdString();
    // The line is also found by its own table and number, without naming the reservation it
    // belongs to.
    r = dalvoria({"history", "--data-dir", data, "--table", "Res2", "--id", "9191"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Pax Amt: 2 → 3")) << r.out.toStdString();
}

TEST(HistoryCommand, initsWritesAreInTheHistoryAsTheUserAndTheCommandWithoutAHash) {
    QTemporaryDir tmp;
    const QString data = tmp.filePath("data");
    // Creates the supervisor along with the sample, so the Employee history holds an entry in
    // which a password was set.
    Outcome r = dalvoria({"init", "--data-dir", data, "--sample", "--supervisor", "BOSS"},
                         "Secret#123\nSecret#123\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = dalvoria({"history", "--data-dir", data, "--table", "Employee", "--csv"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("When,Who,Record,Change\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("(dalvoria init)")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Added: Name: BOSS; Login Name: BOSS; Password: changed; "
                               "Supervisor: Yes"))
        << r.out.toStdString();
    // Neither the password nor its hash may appear; an encoded Argon2 hash carries "argon" in its
    // text.
    EXPECT_FALSE(r.out.contains("argon")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("Secret")) << r.out.toStdString();
    const QString pdf = tmp.filePath("journal.pdf");
    // The same history must also go to a PDF, limited to today, and to a spreadsheet below. Only
    // the signature at the start of each file is checked, not its contents.
    r = dalvoria({"history", "--data-dir", data, "--from",
                  QDate::currentDate().toString(Qt::ISODate), "--to",
                  QDate::currentDate().toString(Qt::ISODate), "--pdf", pdf});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    const QString sheet = tmp.filePath("journal.xlsx");
    r = dalvoria({"history", "--data-dir", data, "--table", "Employee", "--xlsx", sheet});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    QFile x(sheet);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    EXPECT_TRUE(x.read(2) == "PK") << "an XLSX file is a zip";
}

// The command reads the file as a reader does; the archived reservations
// count in the figures and are named as before they moved.
TEST_F(DataCommandsTest, statementOfArchivedReservationsIsTheStatementTheyHadBefore) {
    // Writes the same statement before and after archiving and compares the two files whole, so a
    // reservation that was lost, counted twice or named differently once archived would show up.
    const QString before = tmp.filePath("before.csv"), after = tmp.filePath("after.csv");
    const QStringList period = {"--all", "--from", "2020-01-01", "--to", "2027-12-31", "--csv"};
    ASSERT_EQ(
        dalvoria(QStringList{"statement", "--data-dir", data()} + period + QStringList{before})
            .code,
        0);
    // The archiving is done in the test's own process through the library. The database is closed
    // again before the program is started, so the second statement comes from what is in the
    // files.
    dalvoria::data::Database::open(QDir(data()).filePath("Tour.mdb"));
    dalvoria::tools::Archiver(QDate::currentDate().addDays(-30)).run();
    const qint64 archived =
        dalvoria::data::Database::scalar("SELECT count(*) FROM arc.Res").toLongLong();
    dalvoria::data::Database::close();
    // Without this check the comparison would prove nothing on a run where no reservation was old
    // enough to move.
    ASSERT_GT(archived, 0) << "the sample has reservations a month past";
    const Outcome r =
        dalvoria(QStringList{"statement", "--data-dir", data()} + period + QStringList{after});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile b(before), a(after);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly) && a.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(a.readAll()), QString::fromUtf8(b.readAll()));
}

TEST_F(DataCommandsTest, statementWritesEachAgencysStatementIntoOneCsvAndRefusesWhatItCannot) {
    const QString out = tmp.filePath("june.csv");
    Outcome r = dalvoria({"statement", "--data-dir", data(), "--all", "--from", "2026-06-01",
                          "--to", "2026-06-30", "--csv", out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(csv.startsWith("Agency,Agency name,Date,Entry,Reservation,Line,Voucher,Guest or "
                               "note,Amount\r\n"))
        << csv.left(200).toStdString();
    // The opening balance is dated the day before the period, 31 May for one that starts on 1
    // June. The message begins with the number of statements, so one starting with "12 statements"
    // would need twelve opening and twelve closing lines.
    EXPECT_EQ(csv.count(",2026-05-31,Opening balance,"), r.out.section(' ', 0, 0).toInt())
        << "one statement per agency";
    EXPECT_EQ(csv.count(",2026-06-30,Closing balance,"), r.out.section(' ', 0, 0).toInt());
    const QString book = tmp.filePath("june.xlsx");
    r = dalvoria({"statement", "--data-dir", data(), "--agency", "1", "--from", "2026-06-01",
                  "--to", "2026-06-30", "--xlsx", book});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "1 statement written to " + QDir::toNativeSeparators(book) + ".\n");
    QFile x(book);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    EXPECT_TRUE(x.read(2) == "PK") << "a zip, as every XLSX";
    // The statement may be readable by its owner only, not by the group or others.
    EXPECT_EQ(QFileInfo(out).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    // Each of these is refused as a wrong command line: one agency together with all of them, an
    // agency that is not a number, a period that ends before it starts, and a second output format
    // beside the --csv already given.
    for (const QStringList& bad :
         {QStringList{"--agency", "1", "--all"}, QStringList{"--agency", "x"},
          QStringList{"--all", "--from", "2026-06-30", "--to", "2026-06-01"},
          QStringList{"--all", "--xlsx", "x.xlsx"}}) {
        QStringList args = {"statement", "--data-dir", data(), "--csv", out};
        args += bad;
        // The case with a reversed period brings its own dates; the others get a valid period, so
        // that only the fault being tested can cause the refusal.
        if (!bad.contains("--from"))
            args += QStringList{"--from", "2026-06-01", "--to", "2026-06-30"};
        EXPECT_EQ(dalvoria(args).code, 2) << bad.join(' ').toStdString();
    }
    // The arguments are in order here and only the agency does not exist, hence code 1 and not 2.
    r = dalvoria({"statement", "--data-dir", data(), "--agency", "999999", "--from", "2026-06-01",
                  "--to", "2026-06-30", "--csv", out});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Agency 999999 was not found.")) << r.err.toStdString();
}

TEST_F(DataCommandsTest, statementPrintsAPdfOfOneAgencyOrOfEveryAgencyWithAFolderOfTheirFiles) {
    // The sample's reservations are about today.
    const QDate today = QDate::currentDate();
    // The first and last day of the current month, leap years included: in February 2024 it would
    // run from the 1st to the 29th.
    const QString from = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
    const QString to =
        QDate(today.year(), today.month(), today.daysInMonth()).toString(Qt::ISODate);
    const QString one = tmp.filePath("one.pdf");
    Outcome r = dalvoria({"statement", "--data-dir", data(), "--agency", "1", "--from", from,
                          "--to", to, "--pdf", one});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "1 statement written to " + QDir::toNativeSeparators(one) + ".\n");
    // Reads a PDF's text with the pdftotext program, which must be installed; "-" sends the text
    // to standard output. If it cannot run, the text is empty and the counts below fail.
    auto text = [](const QString& pdf) {
        QProcess p;
        p.start("pdftotext", {pdf, "-"});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    EXPECT_EQ(text(one).count("Closing balance"), 1);

    const QString all = tmp.filePath("all.pdf");
    const QString folder = tmp.filePath("each");
    r = dalvoria({"statement", "--data-dir", data(), "--all", "--from", from, "--to", to, "--pdf",
                  all, "--pdf-folder", folder});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Captures the number printed, the file, the folder and the number skipped, and accepts the
    // singular and plural wording. With 11 printed and 1 skipped, the sum checked below is the
    // sample's 12.
    static const QRegularExpression said(
        "^(\\d+) statements? written to '(.*)' and one file per "
        "agency in '(.*)'\\. (\\d+) agenc(y|ies) with nothing in the "
        "period and a zero balance (was|were) skipped\\.\n$");
    const auto m = said.match(r.out);
    ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
    const int printed = m.captured(1).toInt();
    EXPECT_GT(printed, 0);
    EXPECT_EQ(printed + m.captured(4).toInt(), 12) << "every sample agency, printed or skipped";
    // A skipped agency gets no file of its own, so the folder holds as many files as the joint PDF
    // has statements.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), printed);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("1-Aloha-Travel.pdf")))
        << QDir(folder).entryList(QDir::Files).join(' ').toStdString();
    EXPECT_EQ(text(all).count("Closing balance"), printed);

    // A folder of single files goes with a PDF only; with a CSV or a spreadsheet it is refused.
    for (const QStringList& bad :
         {QStringList{"--csv", "x.csv"}, QStringList{"--xlsx", "x.xlsx"}}) {
        QStringList args = {"statement", "--data-dir", data(), "--all",        "--from",
                            from,        "--to",       to,     "--pdf-folder", folder};
        EXPECT_EQ(dalvoria(args + bad).code, 2) << bad.join(' ').toStdString();
    }
}

TEST_F(DataCommandsTest, backupCheckAndRestoreRoundTrip) {
    Outcome r = dalvoria({"backup", "--data-dir", data(), backup()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Done: the backup in " + backup() + " is complete."))
        << r.out.toStdString();

    // A backup folder holds the two files under their usual names, so check can take it as a data
    // folder.
    r = dalvoria({"check", "--data-dir", backup()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith("Both files are sound.\n")) << r.out.toStdString();

    const QByteArray current = bytes(data() + "/Tour.mdb");
    // Keeps the file as it was under another name, because the restore with --replace moves the
    // current one aside and this copy is what it is then compared with.
    ASSERT_TRUE(QFile::copy(data() + "/Tour.mdb", data() + "/Tour.mdb.was"));
    // Data already in place is not overwritten unasked: without --replace the command ends with 1
    // and the file stays the same byte for byte.
    r = dalvoria({"restore", "--data-dir", data(), backup()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Give --replace")) << r.err.toStdString();
    EXPECT_EQ(bytes(data() + "/Tour.mdb"), current);

    r = dalvoria({"restore", "--data-dir", data(), "--replace", backup()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The replaced file is compared by pages(), since its header may have changed on leaving the
    // write-ahead log; the restored file must equal the backup in every byte.
    EXPECT_EQ(pages(data() + "/Tour.mdb.before-restore"), pages(data() + "/Tour.mdb.was"));
    EXPECT_EQ(bytes(data() + "/Tour.mdb"), bytes(backup() + "/Tour.mdb"));
}

// The files of schema version 1, made by the program before migrations.
class OlderFilesTest : public ::testing::Test {
protected:
    // Works on copies, because migrate rewrites the files in place and the stored ones must stay
    // at version 1 for the next test.
    void SetUp() override {
        for (const char* n : {"Tour.mdb", "Tour_arc.mdb"})
            ASSERT_TRUE(QFile::copy(QString(DALVORIA_V1_DATA) + "/" + n, tmp.filePath(n)));
    }
    QByteArray bytes(const QString& name) const {
        QFile f(tmp.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir tmp;
};

TEST_F(OlderFilesTest, checkNamesTheVersionAndMigrateDryRunChangesNothing) {
    const QString now = QString::number(dalvoria::data::Schema::version);
    const QByteArray main = bytes("Tour.mdb");
    const QByteArray arc = bytes("Tour_arc.mdb");
    Outcome r = dalvoria({"check", "--data-dir", tmp.path()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Counted twice, once for the main file and once for the archive. An older schema is reported
    // but is no error, so the code is 0.
    EXPECT_EQ(r.out.count(", schema 1 (older than this program's " + now), 2)
        << r.out.toStdString();

    r = dalvoria({"migrate", "--data-dir", tmp.path(), "--dry-run"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Tour.mdb: schema 1; would be brought to schema " + now + " (2: ") &&
                r.out.contains("keeping a copy as " + tmp.filePath("Tour.mdb.v1")) &&
                r.out.contains("Tour_arc.mdb: schema 1; would be brought to schema " + now))
        << r.out.toStdString();
    EXPECT_EQ(bytes("Tour.mdb"), main);
    EXPECT_EQ(bytes("Tour_arc.mdb"), arc);
    // The listing must be exactly the two files: a dry run leaves no copy and no journal behind,
    // hidden or not.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Tour.mdb", "Tour_arc.mdb"}));

    r = dalvoria({"migrate", "--data-dir", tmp.path()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The three values go into one arg() call, which fills the markers in a single pass, so a
    // percent sign in a path is not taken for a marker. %3 is the version, although it comes
    // before %2 in the text.
    for (const char* n : {"Tour.mdb", "Tour_arc.mdb"})
        EXPECT_TRUE(
            r.out.contains(QString("%1: brought from schema 1 to schema %3. The file as it "
                                   "was is kept as %2 (verified: ")
                               .arg(tmp.filePath(n), tmp.filePath(QString(n) + ".v1"), now)))
            << r.out.toStdString();
    EXPECT_EQ(bytes("Tour.mdb.v1").size(), main.size());
    r = dalvoria({"check", "--data-dir", tmp.path()});
    EXPECT_EQ(r.out.count(", schema " + now + ", "), 2) << r.out.toStdString();
    // A second run finds both files at the current version and changes nothing.
    r = dalvoria({"migrate", "--data-dir", tmp.path()});
    EXPECT_EQ(r.out, "Nothing to do: the database is at schema " + now + ".\n");
}

TEST_F(DataCommandsTest, damagedBackupIsRefusedByCheckAndRestoreNamingTheFile) {
    ASSERT_EQ(dalvoria({"backup", "--data-dir", data(), backup()}).code, 0);
    {
        QFile f(backup() + "/Tour.mdb");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Changes one byte in the middle and leaves the size as it was, so only a look at the
        // contents can find the damage. Reading moves the position on by one, hence the second
        // seek before writing.
        f.seek(f.size() / 2);
        char c = 0;
        f.getChar(&c);
        f.seek(f.size() / 2);
        f.putChar(char(c + 1));
    }
    Outcome r = dalvoria({"check", "--data-dir", backup()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(backup() + "/Tour.mdb: damaged")) << r.err.toStdString();

    // Even with --replace the backup is examined before the current file is touched: a refusal
    // leaves it the same byte for byte.
    const QByteArray current = bytes(data() + "/Tour.mdb");
    r = dalvoria({"restore", "--data-dir", data(), "--replace", backup()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(backup() + "/Tour.mdb")) << r.err.toStdString();
    EXPECT_EQ(bytes(data() + "/Tour.mdb"), current);
}

// Lines whose reservation is missing, in either file: check names the file,
// how many and the first few, says what to do, and ends with 1.
struct OrphanCase {
    const char* file;
    int lines;
    // The number of lines as the message words it, singular or plural.
    const char* named;
};

class OrphanLinesTest : public DataCommandsTest, public ::testing::WithParamInterface<OrphanCase> {
protected:
    // Lines linked to a reservation number that neither file holds; their
    // numbers, in order.
    QStringList givenOrphans(const QString& path, int n) {
        QStringList ids;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "orphans");
            db.setDatabaseName(path);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            for (int i = 0; i < n; ++i) {
                // No reservation in the files has this number. The row goes in through a plain
                // connection, past the program, and its new number is noted for comparison with
                // the message.
                EXPECT_TRUE(q.exec("INSERT INTO Res2 (r2Link, r2Pax) VALUES (987654, 2)"));
                ids << q.lastInsertId().toString();
            }
        }
        QSqlDatabase::removeDatabase("orphans");
        return ids;
    }
};

TEST_P(OrphanLinesTest, checkReportsLinesWithoutTheirReservation) {
    const OrphanCase& c = GetParam();
    const QString path = data() + "/" + c.file;
    const QStringList ids = givenOrphans(path, c.lines);
    const Outcome r = dalvoria({"check", "--data-dir", data()});
    EXPECT_EQ(r.code, 1);
    // Builds the whole message. Seven lines give "belong", the first five numbers and " and
    // more."; one line gives "belongs", its number and a full stop. The path is joined on in front
    // and not passed through arg(), so its characters cannot be read as markers.
    const QString expected = path +
                             QString(": %1 belong%2 to no reservation (Res): r2ID %3")
                                 .arg(c.named, c.lines == 1 ? "s" : "", ids.mid(0, 5).join(", ")) +
                             (c.lines > 5 ? " and more." : ".");
    EXPECT_TRUE(r.err.contains(expected)) << r.err.toStdString() << "\n" << expected.toStdString();
    EXPECT_TRUE(r.err.contains("Find their reservations (by r2Link) in a backup"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("one file is not sound")) << r.err.toStdString();
}

// Named by position: the first case is the main file, and any later one would be called archive,
// so a third case needs a name of its own here.
INSTANTIATE_TEST_SUITE_P(Files, OrphanLinesTest,
                         ::testing::Values(OrphanCase{"Tour.mdb", 7, "7 detail lines (Res2)"},
                                           OrphanCase{"Tour_arc.mdb", 1, "1 detail line (Res2)"}),
                         [](const auto& info) { return info.index == 0 ? "main" : "archive"; });

// The first field selects how the destination is prepared and also names the test; the second is a
// part of the error expected.
struct BadDest {
    const char* what;
    const char* message;
};

class BadDestTest : public DataCommandsTest, public ::testing::WithParamInterface<BadDest> {
protected:
    // As a member of the derived class it is destroyed before tmp, the folder that contains the
    // mount point.
    dalvoria::test::SmallDisk disk;
};

TEST_P(BadDestTest, failsClearlyAndLeavesTheDataAlone) {
    const QString what = GetParam().what;
    if (what == "file") {
        ASSERT_TRUE(dalvoria::test::writeFile(backup()));
    } else {
        ASSERT_TRUE(QDir().mkpath(backup()));
        if (what == "full disk") {
            // Mounting needs rights that an ordinary account lacks; the case is then skipped, not
            // failed. The 64 KB file system is meant to fill up while the backup is being written.
            if (!disk.mount(backup(), "size=64k"))
                GTEST_SKIP() << "mounting a small tmpfs is not permitted here (needs root)";
        } else {
            ASSERT_TRUE(dalvoria::test::writeFile(backup() + "/old.txt"));
        }
    }
    // Both data files are read before the attempt, so that a failed backup can be shown to have
    // left its source as it was.
    const QByteArray main = bytes(data() + "/Tour.mdb");
    const QByteArray archive = bytes(data() + "/Tour_arc.mdb");
    const Outcome r = dalvoria({"backup", "--data-dir", data(), backup()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith("dalvoria backup: ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(GetParam().message)) << r.err.toStdString();
    EXPECT_EQ(bytes(data() + "/Tour.mdb"), main);
    EXPECT_EQ(bytes(data() + "/Tour_arc.mdb"), archive);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadDestTest,
                         ::testing::Values(BadDest{"file", "is a file"},
                                           BadDest{"nonempty", "is not empty"},
                                           BadDest{"full disk", "the disk is full"}),
                         [](const auto& info) {
                             // A test name may not contain a space, so "full disk" needs another
                             // spelling; the other two serve as they are.
                             return std::string(info.param.what) == "full disk"
                                        ? std::string("fulldisk")
                                        : std::string(info.param.what);
                         });

// The window path reads its arguments before the GUI application exists;
// the program must still come up on the offscreen platform.
// A selection formula of any length ends in the formula error or in the
// report, never in a crash of the program.
TEST_F(DataCommandsTest, aVeryLongSelectionFormulaIsRefusedOrRunNeverACrash) {
    // The first formula has 16,000 terms of 4 characters and 15,999 joins of 4, together 127,996
    // characters. That stays just under the 128 KB Linux allows for one argument, so the program
    // itself gets to refuse it. The second comes to 31,495 characters and must run.
    const struct {
        const char* what;
        QString formula;
        int code;
        const char* says;
    } cases[] = {
        {"16,000 or terms", QStringList(16000, "1<>2").join(" or "), 1, "the formula is too long"},
        {"3,500 and terms", QStringList(3500, "1<>2").join(" and "), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome r = dalvoria({"report", "psba.rpt", "--data-dir", data(), "--formula",
                                    c.formula, "--text", tmp.filePath("out.txt")});
        // A crash would show as -2 and so fail for both cases. The error text is cut to 300
        // characters to keep the output of a failed check short.
        EXPECT_EQ(r.code, c.code) << r.err.left(300).toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.left(300).toStdString();
        if (c.code == 1) {
            EXPECT_TRUE(r.err.contains("error 20510 ")) << r.err.left(300).toStdString();
        }
    }
}

TEST_F(DataCommandsTest, programStillStartsItsWindows) {
    QProcess p;
    QProcessEnvironment env = headless();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(DALVORIA_PROGRAM, {"--data-dir", data()});
    ASSERT_TRUE(p.waitForStarted(10000));
    // Success here means that the program is still running after three seconds. If it had ended
    // early, waitForFinished would return true and its error output would be shown.
    EXPECT_FALSE(p.waitForFinished(3000)) << p.readAllStandardError().toStdString();
    // The program waits for a user who never comes, so the test has to end it.
    p.kill();
    p.waitForFinished();
}

} // namespace
