/*
 * Sends simulated key presses to form fields and checks the key rules set on them: a length limit
 * with a message, upper-case typing, Enter moving through a chain of fields, and an action run on
 * Enter. Each test starts from a reset UI state and a new window with one line edit, adds the
 * widgets it needs and sets the rules. It then shows and activates the window before giving focus
 * and sending keys. Messages raised on the way are collected and compared as a whole list, so a
 * missing or repeated one fails the test.
 */
#include "ui/FieldKeys.h"

#include "ui/MaskedDateEdit.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/Window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace dalvoria::ui;

namespace {

// The rule takes this text as it is, and the 5 in it is not tied to the limit: the multi-line test
// sets a limit of 3 with the same message.
const QString limitMessage = "Please keep the 'Name' field lenght to 5 characters or less";

class FieldKeysTest : public ::testing::Test {
protected:
    // The layout is set on the window, which makes the window the parent of every widget added to
    // it. The fields are therefore deleted with the window and need no delete here.
    void SetUp() override {
        resetUiState();
        window = new Window;
        auto* layout = new QVBoxLayout(window);
        box = new QLineEdit;
        layout->addWidget(box);
    }
    // The fixture holds the window by a plain pointer and leaves its removal to this call. It runs
    // before the fixture's destructor, so msgs is still there while the windows go.
    void TearDown() override { discardAllWindows(); }

    // Hands back the same pointer with its own type, so a test can create, place and name a widget
    // in one line. It needs the layout made in SetUp.
    template <typename W> W* add(W* w) {
        window->layout()->addWidget(w);
        return w;
    }

    ScopedScriptedMessages msgs;
    Window* window = nullptr;
    QLineEdit* box = nullptr;
};

// One key press on a preset text. The message flag stands for exactly one limitMessage or for
// none.
struct LengthCase {
    const char* what;
    QString before;
    int selectFrom; // -1: no selection, cursor at the end
    // Not read when selectFrom is negative.
    int selectLength;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString after;
    bool message;
};

// The gtest base comes in through FieldKeysTest, so only the parameter interface is added;
// TestWithParam would bring in a second ::testing::Test.
class LengthRuleTest : public FieldKeysTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(LengthRuleTest, keyPressAgainstTheLimit) {
    const LengthCase& c = GetParam();
    setLengthRule(box, 5, limitMessage);
    ASSERT_TRUE(showAndActivate(window));
    box->setFocus();
    // setText goes past the key rule, so a case can start with a text already over the limit, as a
    // paste would leave it.
    box->setText(c.before);
    // With 1 and 1 the B of "ABCDE" is selected; the x typed next replaces it, and the length
    // stays 5.
    if (c.selectFrom >= 0)
        box->setSelection(c.selectFrom, c.selectLength);
    // A letter key without modifiers types the small letter, hence "ABCDe" after Key_E.
    QTest::keyClick(box, c.key, c.modifiers);
    EXPECT_EQ(box->text(), c.after) << c.what;
    EXPECT_EQ(msgs->texts(), c.message ? QStringList{limitMessage} : QStringList{}) << c.what;
}

// Once the text is over the limit, the next key press is spent on the cut: "ABCDEFGH" with
// Backspace gives "ABCDE", not "ABCD". Cursor keys are exempt and leave all eight characters. The
// tests are named by index because gtest names cannot hold the spaces of the descriptions, so a
// case put in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LengthRuleTest,
    ::testing::Values(
        LengthCase{"the character that reaches the limit is taken",
                   "ABCD",
                   -1,
                   0,
                   Qt::Key_E,
                   {},
                   "ABCDe",
                   false},
        LengthCase{"one character past the limit is refused",
                   "ABCDE",
                   -1,
                   0,
                   Qt::Key_F,
                   {},
                   "ABCDE",
                   true},
        LengthCase{
            "Backspace at the limit works", "ABCDE", -1, 0, Qt::Key_Backspace, {}, "ABCD", false},
        LengthCase{"Enter at the limit is not refused",
                   "ABCDE",
                   -1,
                   0,
                   Qt::Key_Return,
                   {},
                   "ABCDE",
                   false},
        LengthCase{"typing over a selection at the limit is taken",
                   "ABCDE",
                   1,
                   1,
                   Qt::Key_X,
                   {},
                   "AxCDE",
                   false},
        LengthCase{"a pasted text past the limit is cut at the next key, which is lost",
                   "ABCDEFGH",
                   -1,
                   0,
                   Qt::Key_Backspace,
                   {},
                   "ABCDE",
                   true},
        LengthCase{"a pasted text past the limit is cut at a character key too",
                   "ABCDEFGH",
                   -1,
                   0,
                   Qt::Key_Z,
                   {},
                   "ABCDE",
                   true},
        LengthCase{"moving the cursor is not a key press",
                   "ABCDEFGH",
                   -1,
                   0,
                   Qt::Key_Left,
                   {},
                   "ABCDEFGH",
                   false},
        LengthCase{"a shortcut at the limit is no character", "ABCDE", -1, 0, Qt::Key_A,
                   Qt::ControlModifier, "ABCDE", false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(FieldKeysTest, lengthRuleAlsoHoldsInAMultiLineBox) {
    auto* notes = add(new QPlainTextEdit);
    setLengthRule(notes, 3, limitMessage);
    ASSERT_TRUE(showAndActivate(window));
    notes->setFocus();
    QTest::keyClicks(notes, "abcd");
    EXPECT_EQ(notes->toPlainText(), "abc");
    EXPECT_EQ(msgs->texts(), QStringList{limitMessage});
}

// Both rules want the same Enter, and the length rule wins: eight characters are cut to five, the
// key is used up and the focus stays where it was.
TEST_F(FieldKeysTest, enterInAFieldPastTheLimitCutsInsteadOfMovingOn) {
    auto* next = add(new QLineEdit);
    setLengthRule(box, 5, limitMessage);
    moveOnEnter(box, next);
    ASSERT_TRUE(showAndActivate(window));
    box->setFocus();
    box->setText("ABCDEFGH");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), "ABCDE");
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(msgs->texts(), QStringList{limitMessage});
}

// The first five characters, a, b, 1, the space and c, fill the limit as "AB1 C". The d and the x
// are refused one by one, each with its own message.
TEST_F(FieldKeysTest, typedLettersReachTheBoxInUpperCaseWithinTheLimit) {
    setUpperCaseTyping(box);
    setLengthRule(box, 5, limitMessage);
    ASSERT_TRUE(showAndActivate(window));
    box->setFocus();
    QTest::keyClicks(box, "ab1 cdx");
    EXPECT_EQ(box->text(), "AB1 C");
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(msgs->texts(), (QStringList{limitMessage, limitMessage}));
}

TEST_F(FieldKeysTest, enterOrderPassesOverDisabledAndHiddenFieldsAndPressesTheButton) {
    auto* disabled = add(new QLineEdit);
    auto* hidden = add(new QLineEdit);
    auto* last = add(new QComboBox);
    last->setEditable(true);
    auto* ok = add(new QPushButton("Ok"));
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    setEnterOrder({box, disabled, hidden, last, ok});
    // Disabled and hidden only after the order is set, so the walk has to look at the state of a
    // field when Enter is pressed.
    disabled->setEnabled(false);
    hidden->hide();
    ASSERT_TRUE(showAndActivate(window));

    box->setFocus();
    box->setText("typed");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(last->hasFocus());
    EXPECT_EQ(box->text(), "typed");
    // Key_Enter is the key of the number pad, Key_Return the main one; both have to move on.
    QTest::keyClick(last, Qt::Key_Enter);
    EXPECT_TRUE(ok->hasFocus());
    EXPECT_EQ(clicks, 0) << "reaching the button must not press it";
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(ok, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
}

TEST_F(FieldKeysTest, aButtonTheEnterWalkReachesShowsItsFocusRing) {
    auto* ok = add(new QPushButton("Ok "));
    auto* other = add(new QLineEdit);
    setEnterOrder({box, ok});
    moveOnEnter(other, box);
    ASSERT_TRUE(showAndActivate(window));
    box->setFocus(Qt::OtherFocusReason);
    // The attribute has to be off at the start, or finding it on later would not show that the
    // Enter walk set it.
    ASSERT_FALSE(window->testAttribute(Qt::WA_KeyboardFocusChange));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(ok->hasFocus());
    // The style draws the focus ring only for focus the keyboard moved.
    QStyleOptionButton drawn;
    // initFrom takes the focus state from the button, but the keyboard state from the attribute of
    // its window.
    drawn.initFrom(ok);
    EXPECT_TRUE(drawn.state & QStyle::State_HasFocus);
    EXPECT_TRUE(drawn.state & QStyle::State_KeyboardFocusChange);
}

// No rule is set on this button, so the press has to come from its being in a Window, not from
// setEnterOrder.
TEST_F(FieldKeysTest, everyButtonOfAWindowIsPressedByEnter) {
    auto* b = add(new QPushButton("Close"));
    int clicks = 0;
    QObject::connect(b, &QPushButton::clicked, [&] { ++clicks; });
    ASSERT_TRUE(showAndActivate(window));
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Enter);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FieldKeysTest, enterActionRunsInsteadOfTheKey) {
    QString seen;
    // The action runs at the key press, not here, so it sees the object name given on the next
    // line.
    setEnterAction(box, [&] { seen = "walk from " + box->objectName(); });
    box->setObjectName("tAcharge");
    ASSERT_TRUE(showAndActivate(window));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(seen, "walk from tAcharge");
}

TEST_F(FieldKeysTest, enterInAMaskedDateFieldClearsItsTypedFlagBeforeTheAction) {
    auto* date = add(new MaskedDateEdit);
    // Starts as true so that an action that never runs fails the test too.
    bool typedDuringAction = true;
    setEnterAction(date, [&] { typedDuringAction = date->typed(); });
    ASSERT_TRUE(showAndActivate(window));
    date->setFocus();
    QTest::keyClicks(date, "12");
    ASSERT_TRUE(date->typed());
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_FALSE(typedDuringAction);
    EXPECT_FALSE(date->typed());
}

} // namespace
