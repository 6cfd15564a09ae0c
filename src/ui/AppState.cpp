/*
 * Creates the shared state on first use and resets it in place, so references from appState() stay
 * valid.
 */
#include "AppState.h"

namespace dalvoria::ui {

AppState& appState() {
    static AppState state;
    return state;
}

void resetAppState() {
    appState() = AppState{};
}

// "dd" becomes "dd" plus twelve "e"; a 16-letter text loses its last two.
QString normalisedEntrySettings(const QString& stored) {
    QString s = stored.left(entrySettingsLength);
    s.append(QString(entrySettingsLength - s.size(), QChar('e')));
    return s;
}

} // namespace dalvoria::ui
