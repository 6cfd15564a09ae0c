/*
 * Builds the message expected when a text box is full, and checks by typing that the box stops at
 * its limit and says exactly that.
 */
#include "LengthLimit.h"

#include "Input.h"
#include "ui/ScriptedMessages.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace dalvoria::test {

void PrintTo(const LengthLimit& l, std::ostream* os) {
    *os << l.box.toStdString() << " (" << l.limit << ")";
}

namespace {

LengthLimit keep(const char* whose, const QString& box, const QString& label, int limit) {
    // The text must match what the windows say letter for letter, spelling included, because the
    // check compares whole strings.
    return {box, limit,
            QString("Please keep %1 '%2' field lenght to %3 characters or less")
                .arg(whose, label)
                .arg(limit)};
}

} // namespace

LengthLimit keepThe(const QString& box, const QString& label, int limit) {
    return keep("the", box, label, limit);
}

LengthLimit keepYour(const QString& box, const QString& label, int limit) {
    return keep("your", box, label, limit);
}

// msgs must be empty on entry, as earlier messages would fail both checks. With a limit of 30, 30
// x are taken and the y is refused.
void expectTypingStopsAt(QLineEdit* box, const LengthLimit& l, ui::ScriptedMessages& msgs) {
    ASSERT_TRUE(box) << l.box.toStdString();
    focus(box);
    box->clear();
    type(box, QString(l.limit, 'x'));
    EXPECT_EQ(box->text().size(), l.limit);
    EXPECT_TRUE(msgs.texts().isEmpty()) << "the last allowed character is taken without a message";
    type(box, "y");
    EXPECT_EQ(box->text(), QString(l.limit, 'x'));
    EXPECT_EQ(msgs.texts(), QStringList{l.message});
}

} // namespace dalvoria::test
