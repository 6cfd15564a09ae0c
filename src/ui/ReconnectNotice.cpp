/*
 * Gives the data layer a callback that shows reconnectedMessage through whichever MessageService
 * is installed.
 */
#include "ReconnectNotice.h"

#include "Messages.h"
#include "data/Database.h"

namespace dalvoria::ui {

void installReconnectNotice() {
    data::Database::setReconnectNotice([] { Messages::information(reconnectedMessage); });
}

} // namespace dalvoria::ui
