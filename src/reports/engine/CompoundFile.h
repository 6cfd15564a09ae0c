#pragma once

// A compound document ("OLE2", version 3, 512-byte sectors) holding one
// stream under the root storage: the container of an Excel 5.0 workbook.
// The stream is kept at 4,096 bytes or more, so that no mini stream is
// needed; files of any size get as many FAT and DIFAT sectors as they need.

#include <QByteArray>
#include <QString>

namespace dalvoria::reports {

class CompoundFile {
public:
    static constexpr int sectorSize = 512;
    static constexpr int miniStreamCutoff = 4096;

    // The whole file. A stream shorter than the cut-off is padded with zeros
    // up to it.
    static QByteArray write(const QString& streamName, QByteArray stream);
};

} // namespace dalvoria::reports
