#pragma once

// "Customize Reservation Entry Screen Fields": switches the optional fields
// of the reservation window on ("e") or off ("d") and names its additional
// field. Writes Company.cSetting / cResDescrip and AppState together.

#include "EntrySettings.h"
#include "ui/Window.h"

#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dalvoria::reservations {

class fCustom : public ui::Window {
    Q_OBJECT
public:
    explicit fCustom(QWidget* parent = nullptr);

    // Frame1 .. Frame14 and their buttons b1e/b1d .. b14e/b14d, by position - 1.
    std::array<QGroupBox*, settingCount> frames;
    std::array<QRadioButton*, settingCount> enableButtons;
    std::array<QRadioButton*, settingCount> disableButtons;
    QLineEdit* tDescrip;
    QPushButton* Command1; // "Ok"
    QPushButton* Command2; // "Cancel"

protected:
    void activated() override;

private:
    void okClicked();
};

} // namespace dalvoria::reservations
