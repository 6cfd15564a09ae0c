#pragma once

// The program's word when the data layer has made a lost connection to the
// server again (through Database::setReconnectNotice): the save or move the
// user asked for went on, and the user is told once for each reconnection.

#include <QString>

namespace dalvoria::ui {

inline const QString reconnectedMessage = "The connection to the server was restored";

// Makes the data layer tell the user through Messages after each reconnection.
void installReconnectNotice();

} // namespace dalvoria::ui
