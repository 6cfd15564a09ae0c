/*
 * Shows the fourteen entry settings as pairs of radio buttons and stores the choices. The
 * constructor builds one row for each setting, activated fills the rows from AppState, and
 * okClicked gathers them into a new settings text. That text goes to the Company record first and
 * to AppState afterwards, so a failed write leaves the running program's settings as they were.
 */
#include "fCustom.h"

#include "data/Cursor.h"
#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/FormParts.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dalvoria::reservations {

using data::DbError;
using ui::appState;
using ui::Messages;

fCustom::fCustom(QWidget* parent) : ui::Window(parent) {
    setObjectName("fCustom");
    setWindowTitle("Customize Reservation Entry Screen Fields");

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(
        "You may enable and disable fields on the Reservation Entry Screen here. ", this));
    outer->addWidget(
        new QLabel("These changes will take effect the next time you open the screen. ", this));

    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);
    // Two columns of seven rows have to match settingCount: the three widget arrays get their
    // pointers here and nowhere else in this class, and activated and okClicked go through all
    // fourteen.
    for (int column = 0; column < 2; ++column) {
        auto* grid = new QGridLayout;
        grid->setVerticalSpacing(2);
        grid->addWidget(new QLabel("Field", this), 0, 0);
        grid->addWidget(new QLabel("Enable", this), 0, 1, Qt::AlignCenter);
        grid->addWidget(new QLabel("Disable", this), 0, 2, Qt::AlignCenter);
        for (int row = 0; row < 7; ++row) {
            const int i = column * 7 + row;
            // Names count from 1 and arrays from 0: column 1, row 2 gives i = 9, so "Frame10",
            // "b10e" and "b10d" with the caption "Room:".
            const QString n = QString::number(i + 1);
            auto* frame = ui::named(new QGroupBox(this), "Frame" + n);
            frame->setFlat(true);
            auto* on = ui::named(new QRadioButton(frame), "b" + n + "e");
            // The radio buttons carry no text of their own, so the caption and the choice are
            // joined into a name for screen readers.
            on->setAccessibleName(settingCaptions[size_t(i)] + " Enable");
            auto* off = ui::named(new QRadioButton(frame), "b" + n + "d");
            off->setAccessibleName(settingCaptions[size_t(i)] + " Disable");
            // The frame makes the two buttons one choice.
            auto* choice = new QButtonGroup(frame);
            choice->addButton(on);
            choice->addButton(off);
            auto* label = new QLabel(settingCaptions[size_t(i)], frame);
            label->setBuddy(on);
            auto* line = new QGridLayout(frame);
            line->setContentsMargins(2, 0, 2, 0);
            line->addWidget(label, 0, 0);
            line->addWidget(on, 0, 1, Qt::AlignCenter);
            line->addWidget(off, 0, 2, Qt::AlignCenter);
            line->setColumnStretch(0, 1);
            // Each row has a grid of its own inside its frame; equal minimum widths keep the
            // buttons in line from row to row.
            line->setColumnMinimumWidth(1, 50);
            line->setColumnMinimumWidth(2, 50);
            // Row 0 holds the headings, so the frames start at row 1 and span the three columns.
            grid->addWidget(frame, row + 1, 0, 1, 3);
            frames[size_t(i)] = frame;
            enableButtons[size_t(i)] = on;
            disableButtons[size_t(i)] = off;
        }
        columns->addLayout(grid);
    }

    tDescrip = ui::named(new QLineEdit(this), "tDescrip");
    auto* descripRow = new QHBoxLayout;
    auto* descripLabel = new QLabel("Additional Field Description:", this);
    descripLabel->setBuddy(tDescrip);
    descripRow->addWidget(descripLabel);
    descripRow->addWidget(tDescrip, 1);
    outer->addLayout(descripRow);

    Command1 = ui::named(new QPushButton("Ok", this), "Command1");
    Command2 = ui::named(new QPushButton("Cancel", this), "Command2");
    auto* buttons = ui::buttonRow({Command1, Command2});
    outer->addLayout(buttons);

    ui::setLengthRule(tDescrip, 15,
                      "Please keep your 'Description' field lenght to 15 characters or less");
    ui::moveOnEnter(tDescrip, Command1);
    connect(Command1, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });

    ui::placeWindow(this, {.top = 1500, .left = 90});
}

// Fills the window from AppState, replacing choices that were not stored. With a settings text of
// "ed", row 1 shows Enable, row 2 Disable, and rows 3 to 14 Disable because their characters are
// missing.
void fCustom::activated() {
    tDescrip->setText(appState().AdditionalCaption);
    const QString settings = appState().EntrySettings;
    for (int i = 0; i < settingCount; ++i) {
        const bool on = isShownEnabled(settings, i + 1);
        enableButtons[size_t(i)]->setChecked(on);
        // In an exclusive group the checked button cannot be unchecked directly; checking its
        // partner does it. Setting both covers either starting state.
        disableButtons[size_t(i)]->setChecked(!on);
    }
}

void fCustom::okClicked() {
    std::array<bool, settingCount> enabled{};
    for (int i = 0; i < settingCount; ++i)
        enabled[size_t(i)] = enableButtons[size_t(i)]->isChecked();
    // Starts from the present text rather than a new one, so that characters after position 14
    // survive.
    const QString settings = withChoices(appState().EntrySettings, enabled);
    const QString caption = tDescrip->text();
    try {
        data::Cursor company(data::Source::table("Company"));
        company.setValue("cSetting", settings);
        // Both fields go into the same update, so the switches and the description are stored
        // together.
        company.setValue("cResDescrip", caption);
        company.update();
    } catch (const DbError& e) {
        // The Company record and the run's settings change together or not at all.
        Messages::error(e);
        return;
    }
    // Reached after a successful update; on failure the window stays open with the choices as
    // made.
    appState().EntrySettings = settings;
    appState().AdditionalCaption = caption;
    close();
}

} // namespace dalvoria::reservations
