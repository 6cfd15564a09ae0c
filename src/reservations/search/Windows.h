#pragma once

// The reservation list and search windows, registered by name for the
// reservation window's Tools menu: "fResSearch" and "fResSearch2".

namespace dalvoria::reservations::search {
void registerWindows();
}
