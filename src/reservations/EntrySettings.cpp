/*
 * Reads and rewrites a text in which the character at index position - 1 switches one field. Both
 * readers check the position against the length first, so a short text or position 0 gives false.
 */
#include "EntrySettings.h"

namespace dalvoria::reservations {

const std::array<QString, settingCount> settingCaptions = {
    "Agency and Agent:", "Day:",          "Addl Charges:",    "Addl Charges Descrip:",
    "Pickup:",           "Pickup Pax #:", "Pickup Location:", "Voucher #:",
    "Hotel/Loc:",        "Room:",         "Phone:",           "Pay Type:",
    "Source:",           "Additional: ",
};

bool isDisabledForEntry(const QString& settings, int position) {
    return position >= 1 && position <= settings.size() && settings.at(position - 1) == QChar('d');
}

bool isShownEnabled(const QString& settings, int position) {
    return position >= 1 && position <= settings.size() && settings.at(position - 1) == QChar('e');
}

QString withChoices(const QString& settings, const std::array<bool, settingCount>& enabled) {
    QString out = settings;
    // "ed" gets twelve "e" here; the loop then overwrites these too, so the padding just makes the
    // indexes valid.
    if (out.size() < settingCount)
        out.append(QString(settingCount - out.size(), QChar('e')));
    for (int i = 0; i < settingCount; ++i)
        out[i] = enabled[size_t(i)] ? QChar('e') : QChar('d');
    return out;
}

} // namespace dalvoria::reservations
