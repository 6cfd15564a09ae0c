#pragma once

// QR codes for printed vouchers (libqrencode), as rows of dark modules.

#include <QString>
#include <vector>

namespace dalvoria::reports {

struct QrCode {
    int size = 0;                   // modules a side, without the quiet zone
    std::vector<bool> dark;         // size * size, row by row
    static constexpr int quiet = 4; // light modules around it, as readers need
    bool at(int x, int y) const { return dark[size_t(y) * size_t(size) + size_t(x)]; }
};

// text as the smallest QR code of error correction level M; empty when it
// cannot be encoded.
QrCode encodeQr(const QString& text);

} // namespace dalvoria::reports
