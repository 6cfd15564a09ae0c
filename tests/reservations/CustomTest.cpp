// The entry settings window: how it shows the stored settings, what "Ok"
// writes to the Company record and the run's settings, and "Cancel".

#include "ResFixture.h"
#include "data/Database.h"
#include "reservations/fCustom.h"
#include "ui/AppState.h"
#include "ui/TestSupport.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace dalvoria::reservations {
namespace {

class CustomTest : public ResFixture {
protected:
    // The run's settings are filled in before the window is made, because it takes its rows and
    // caption from them. The Company record is not touched here.
    fCustom* openCustom(const QString& settings, const QString& caption = "Flight #") {
        ui::appState().EntrySettings = settings;
        ui::appState().AdditionalCaption = caption;
        auto* w = new fCustom;
        EXPECT_TRUE(ui::showAndActivate(w));
        return w;
    }
    // Turns the fourteen pairs of buttons, b1e/b1d to b14e/b14d, back into a settings string with
    // one letter per row. Exactly one button of each pair must be checked, otherwise the letter
    // would hide a row with both or neither chosen.
    static QString shown(fCustom* w) {
        QString out;
        for (int i = 1; i <= 14; ++i) {
            auto* on = w->findChild<QRadioButton*>(QString("b%1e").arg(i));
            auto* off = w->findChild<QRadioButton*>(QString("b%1d").arg(i));
            EXPECT_NE(on->isChecked(), off->isChecked()) << i;
            out += on->isChecked() ? 'e' : 'd';
        }
        return out;
    }
    QString storedSetting() {
        return data::Database::scalar("SELECT cSetting FROM Company").toString();
    }
    QString storedCaption() {
        return data::Database::scalar("SELECT cResDescrip FROM Company").toString();
    }
    // The company record and the run's state both hold setting and caption.
    void expectSettingsNow(const QString& setting, const QString& caption) {
        EXPECT_EQ(storedSetting(), setting);
        EXPECT_EQ(storedCaption(), caption);
        EXPECT_EQ(ui::appState().EntrySettings, setting);
        EXPECT_EQ(ui::appState().AdditionalCaption, caption);
    }
};

// An unknown letter counts as off: the x in fifth place shows and is stored as d. A short string
// is filled up with d, so "deee" becomes those four letters and ten more d. Ok writes this full
// form even though no row was touched.
TEST_F(CustomTest, showsOnlyAnEAsEnabledAndWritesEveryRowAsItShows) {
    struct Case {
        const char* settings;
        const char* shown;
    } cases[] = {
        {"eeeeeeeeeeeeee", "eeeeeeeeeeeeee"},
        {"eeeeeeeeeeedee", "eeeeeeeeeeedee"},
        {"eeeexeeeeeeeee", "eeeedeeeeeeeee"},
        {"deee", "deeedddddddddd"},
    };
    for (const Case& c : cases) {
        fCustom* w = openCustom(c.settings);
        EXPECT_EQ(shown(w), c.shown) << c.settings;
        EXPECT_EQ(w->tDescrip->text(), "Flight #");
        click(w->Command1);
        EXPECT_EQ(storedSetting(), c.shown) << c.settings;
        EXPECT_EQ(ui::appState().EntrySettings, c.shown) << c.settings;
        EXPECT_EQ(storedCaption(), "Flight #");
        EXPECT_FALSE(w->isVisible());
        gone();
    }
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts();
}

TEST_F(CustomTest, okWritesTheChosenRowsAndCaptionTogether) {
    fCustom* w = openCustom("eeeeeeeeeeeeee");
    click(w->findChild<QRadioButton*>("b1d"));
    // Row 12 is switched off and on again, so only rows 1 and 14 end up off: d, twelve e, d.
    click(w->findChild<QRadioButton*>("b12d"));
    click(w->findChild<QRadioButton*>("b12e"));
    click(w->findChild<QRadioButton*>("b14d"));
    focus(w->tDescrip);
    w->tDescrip->clear();
    type(w->tDescrip, "Room Key");
    // Enter in the caption only moves on to the Ok button; the second Enter, on the button, does
    // the writing.
    enter(w->tDescrip);
    EXPECT_EQ(focusedName(), "Command1");
    enter(w->Command1);
    expectSettingsNow("deeeeeeeeeeeed", "Room Key");
}

TEST_F(CustomTest, theCaptionStopsAtFifteenCharacters) {
    fCustom* w = openCustom("eeeeeeeeeeeeee", "");
    focus(w->tDescrip);
    // Sixteen letters are typed. The last one, P, is dropped, which leaves fifteen and gives a
    // single message.
    type(w->tDescrip, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(w->tDescrip->text(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(msgs->texts(),
              QStringList{"Please keep your 'Description' field lenght to 15 characters or less"});
}

TEST_F(CustomTest, cancelChangesNothing) {
    // openCustom() sets only the run's state, so the record is given the same values first;
    // expectSettingsNow() can then check that neither side changed.
    data::Database::exec("UPDATE Company SET cSetting = ?, cResDescrip = ?",
                         {"eeeeeeeeeeeeee", "Flight #"});
    fCustom* w = openCustom("eeeeeeeeeeeeee");
    click(w->findChild<QRadioButton*>("b3d"));
    w->tDescrip->setText("Other");
    click(w->Command2);
    expectSettingsNow("eeeeeeeeeeeeee", "Flight #");
}

TEST_F(CustomTest, aFailedWriteLeavesTheRunsSettingsAsTheyWere) {
    fCustom* w = openCustom("eeeeeeeeeeeeee");
    // The record disappears while the window is open, so Ok has nothing to update.
    data::Database::exec("DELETE FROM Company");
    click(w->findChild<QRadioButton*>("b3d"));
    click(w->Command1);
    ASSERT_EQ(msgs->texts().size(), 1);
    EXPECT_TRUE(msgs->texts()[0].startsWith("There has been an error ")) << msgs->texts()[0];
    // After the failed write the window stays open and the run keeps its fourteen e, although row
    // 3 was switched off on screen: the run's settings must not get ahead of the stored ones.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ui::appState().EntrySettings, "eeeeeeeeeeeeee");
}

} // namespace
} // namespace dalvoria::reservations
