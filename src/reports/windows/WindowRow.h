#pragma once

// The row of a table of report windows (date-range reports, day reports)
// that describes the window of this name.

#include <QString>
#include <vector>

namespace dalvoria::reportwindows {

// nullptr when no row names the window.
template <typename Row>
const Row* rowOfWindow(const std::vector<Row>& rows, const QString& window) {
    for (const Row& r : rows)
        if (r.window == window)
            return &r;
    return nullptr;
}

} // namespace dalvoria::reportwindows
