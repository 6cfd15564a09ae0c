/*
 * Encodes the text's UTF-8 bytes through libqrencode and copies the symbol into a plain grid.
 */
#include "QrCode.h"

#include <qrencode.h>

namespace dalvoria::reports {

QrCode encodeQr(const QString& text) {
    QrCode out;
    const QByteArray bytes = text.toUtf8();
    QRcode* code = QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return out;
    out.size = code->width;
    out.dark.resize(size_t(code->width) * size_t(code->width));
    // Bit 0 of a module byte is its colour, 1 for dark; the higher bits are flags.
    for (size_t i = 0; i < out.dark.size(); ++i)
        out.dark[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return out;
}

} // namespace dalvoria::reports
