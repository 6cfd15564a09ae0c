#pragma once

// Password boxes show each typed character as "*", whatever the desktop
// style would draw (a bullet by default).

class QLineEdit;

namespace dalvoria::ui {

// Hides box's text behind one "*" per character.
void showAsStars(QLineEdit* box);

} // namespace dalvoria::ui
