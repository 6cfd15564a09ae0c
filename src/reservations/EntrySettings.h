#pragma once

// The reservation entry settings (Company.cSetting): one character per
// optional field of the reservation window, positions 1 to 14. The two
// readers treat characters other than "e" and "d" differently on purpose:
// the reservation window disables a field only for "d", the settings window
// shows a row as enabled only for "e".

#include <QString>
#include <array>

namespace dalvoria::reservations {

inline constexpr int settingCount = 14;

// Captions of the rows of the settings window, by position - 1.
extern const std::array<QString, settingCount> settingCaptions;

// Reservation window: true when the position's character is "d". A position
// beyond the end of a shorter text leaves the field enabled.
bool isDisabledForEntry(const QString& settings, int position);

// Settings window: true only when the position's character is "e"; any
// other character, or a missing position, shows as disabled.
bool isShownEnabled(const QString& settings, int position);

// The settings after the settings window's "Ok": each of positions 1 to 14
// replaced in place by "e" or "d"; characters after position 14 stay. A
// shorter text is first padded with "e" so that every position can be written.
QString withChoices(const QString& settings, const std::array<bool, settingCount>& enabled);

} // namespace dalvoria::reservations
