/*
 * Checks the help system from its text format up to the viewer and the F1 key. The parser tests
 * work on HelpFile alone, with small texts or the built-in file. The viewer tests go through Help,
 * which holds the named file, the last topic and the viewer as shared state, so each starts from a
 * reset and names its file before asking for a topic.
 */
#include "ui/Help.h"

#include "TestData.h"
#include "ui/HelpFile.h"
#include "ui/HelpViewer.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/Window.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace dalvoria::ui;

namespace {

// The topics that the program's windows open.
const std::vector<int> programTopics{2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 16, 18, 19, 20, 21, 23};

// Naming a file that does not exist makes the path fall back to the built-in resource. Help is
// reset at once so the made-up name does not reach other tests. A failed load is recorded and
// gives an empty HelpFile.
HelpFile builtInHelp() {
    Help::setHelpFile("no such file.hlp");
    const QString path = Help::resolvedPath();
    Help::reset();
    EXPECT_EQ(path, ":/help/Tour.hlp");
    const auto f = HelpFile::load(path);
    EXPECT_TRUE(f.has_value());
    return f.value_or(HelpFile());
}

TEST(HelpFileTest, theProgramsHelpFileHasRealTextForEveryTopicItOpens) {
    const HelpFile f = builtInHelp();
    EXPECT_TRUE(f.problems().isEmpty()) << f.problems().join("; ").toStdString();
    for (int n : programTopics) {
        const HelpTopic* t = f.topic(n);
        // Stops here on a missing topic, because the next line uses the pointer.
        ASSERT_NE(t, nullptr) << "topic " << n;
        EXPECT_FALSE(t->title.isEmpty()) << "topic " << n;
        EXPECT_GT(f.plainText(n).size(), 400) << "topic " << n << " says too little to help";
    }
}

// Covers the format in one text: lines of a paragraph are joined by a space, an indented line
// continues its bullet, and markup in the text is escaped. A bare link such as [[12]] takes the
// title of its topic, even though topic 12 comes later in the text.
TEST(HelpFileTest, readsTopicsParagraphsBulletsAndLinks) {
    const HelpFile f = HelpFile::parse("; comment\n"
                                       "[7] Hotels\n"
                                       "A hotel <b>list</b>.\n"
                                       "Second line.\n"
                                       "\n"
                                       "## Adding\n"
                                       "* one\n"
                                       "  more\n"
                                       "* see [[12]] or [[7|this page]]\n"
                                       "[12] Contents\n"
                                       "Start here.\n");
    EXPECT_TRUE(f.problems().isEmpty());
    EXPECT_EQ(f.numbers(), (std::vector<int>{7, 12}));
    const QString html = f.html(7);
    EXPECT_TRUE(html.contains("<h2>Hotels</h2>"));
    EXPECT_TRUE(html.contains("<p>A hotel &lt;b&gt;list&lt;/b&gt;. Second line.</p>"));
    EXPECT_TRUE(html.contains("<h3>Adding</h3>"));
    EXPECT_TRUE(html.contains("<li>one more</li>"));
    EXPECT_TRUE(html.contains("<a href=\"topic:12\">Contents</a>"));
    EXPECT_TRUE(html.contains("<a href=\"topic:7\">this page</a>"));
    EXPECT_TRUE(f.plainText(7).contains("see Contents or this page"));
}

TEST(HelpFileTest, reportsRepeatedTopicsMissingLinksAndStrayText) {
    // Three problems: text before the first topic, topic 1 given twice, and a link to topic 9,
    // which does not exist.
    const HelpFile f = HelpFile::parse("stray\n[1] A\n[1] B\nsee [[9]]\n");
    EXPECT_EQ(f.problems().size(), 3);
    // The later of two topics with the same number wins.
    EXPECT_EQ(f.topic(1)->title, "B");
}

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override { resetUiState(); }
    void TearDown() override { discardAllWindows(); }
    ScopedScriptedMessages msgs;
};

TEST_F(HelpViewerTest, showsTheAskedTopicFromTheBuiltInFile) {
    Help::setHelpFile("Tour.hlp");
    EXPECT_TRUE(Help::showTopic(19));
    ASSERT_NE(Help::viewer(), nullptr);
    EXPECT_TRUE(Help::viewer()->isVisible());
    EXPECT_EQ(Help::viewer()->currentTopic(), 19);
    EXPECT_EQ(Help::lastTopic(), 19);
}

TEST_F(HelpViewerTest, aFileInTheDataDirectoryTakesThePlaceOfTheBuiltInOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dalvoria::test::writeFile(dir.filePath("Tour.hlp"),
                                          "[12] Our office\nCall Maria for help.\n"));
    const QString before = QDir::currentPath();
    // The help file is named without a path, so it is looked up in the current directory.
    QDir::setCurrent(dir.path());
    Help::setHelpFile("Tour.hlp");
    EXPECT_TRUE(Help::showTopic(12));
    // Put back before the temporary directory is removed, and so that later tests do not run in
    // it.
    QDir::setCurrent(before);
    EXPECT_TRUE(Help::viewer()->currentText().contains("Call Maria for help."));
}

TEST_F(HelpViewerTest, unknownTopicShowsTheContentsAndSaysSo) {
    Help::setHelpFile("Tour.hlp");
    // False reports that the topic was not found, although the viewer still opens, on the
    // contents.
    EXPECT_FALSE(Help::showTopic(999));
    EXPECT_EQ(Help::viewer()->currentTopic(), Help::contentsTopic);
    EXPECT_TRUE(Help::viewer()->currentText().contains("Topic 999 is not in the help file."));
}

TEST_F(HelpViewerTest, linksAndBackMoveBetweenTopics) {
    Help::setHelpFile("Tour.hlp");
    Help::showTopic(12);
    HelpViewer* v = Help::viewer();
    // Emitting the browser's signal stands for a click on the link, with no need to find its place
    // on screen.
    emit v->tTopic->anchorClicked(QUrl("topic:7"));
    EXPECT_EQ(v->currentTopic(), 7);
    v->bBack->click();
    EXPECT_EQ(v->currentTopic(), 12);
}

// A window's own topic and the topic F1 should open for it.
struct F1Case {
    int windowTopic;
    int opened;
};

class F1Test : public HelpViewerTest, public ::testing::WithParamInterface<F1Case> {};

TEST_P(F1Test, f1OpensTheWindowsTopicOrTheContents) {
    Help::setHelpFile("Tour.hlp");
    auto* w = new Window;
    w->setF1Topic(GetParam().windowTopic);
    ASSERT_TRUE(showAndActivate(w));
    QTest::keyClick(w, Qt::Key_F1);
    EXPECT_EQ(Help::lastTopic(), GetParam().opened);
    ASSERT_NE(Help::viewer(), nullptr);
    EXPECT_EQ(Help::viewer()->currentTopic(), GetParam().opened);
}

// Topic 0 means the window has none of its own, so F1 opens topic 12.
INSTANTIATE_TEST_SUITE_P(Cases, F1Test,
                         ::testing::Values(F1Case{19, 19}, F1Case{20, 20}, F1Case{0, 12}));

// Relies on the reset in SetUp leaving no help file named. The window has a topic, so the missing
// file alone keeps the viewer from opening.
TEST_F(HelpViewerTest, f1DoesNothingBeforeAHelpFileIsNamed) {
    auto* w = new Window;
    w->setF1Topic(19);
    ASSERT_TRUE(showAndActivate(w));
    QTest::keyClick(w, Qt::Key_F1);
    EXPECT_EQ(Help::viewer(), nullptr);
}

} // namespace
