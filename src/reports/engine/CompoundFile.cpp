#include "CompoundFile.h"

#include <QtEndian>
#include <vector>

namespace dalvoria::reports {

namespace {

constexpr quint32 freeSect = 0xFFFFFFFF;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 fatSect = 0xFFFFFFFD;
constexpr quint32 difSect = 0xFFFFFFFC;
constexpr quint32 noStream = 0xFFFFFFFF;
constexpr int idsPerSector = CompoundFile::sectorSize / 4;
constexpr int headerDifatEntries = 109;

void put16(QByteArray& b, int at, quint16 v) {
    qToLittleEndian(v, b.data() + at);
}
void put32(QByteArray& b, int at, quint32 v) {
    qToLittleEndian(v, b.data() + at);
}

// One directory entry of 128 bytes.
QByteArray dirEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
    QByteArray e(128, '\0');
    put32(e, 68, noStream);
    put32(e, 72, noStream);
    put32(e, 76, noStream);
    if (type == 0)
        return e;
    const QString n = name.left(31);
    for (int i = 0; i < n.size(); ++i)
        put16(e, i * 2, n[i].unicode());
    put16(e, 64, quint16((n.size() + 1) * 2));
    e[66] = char(type);
    e[67] = 1; // black: a tree of one entry per level is trivially balanced
    put32(e, 76, child);
    put32(e, 116, start);
    put32(e, 120, size);
    return e;
}

// Where the file's parts start, in sectors after the header: the stream,
// one directory sector, the FAT, then the DIFAT sectors the header's 109
// entries do not cover.
struct Layout {
    int streamSectors = 0;
    int fat = 1;
    int difat = 0;
    quint32 dirStart = 0;
    quint32 fatStart = 0;
    quint32 difatStart = 0;
};

Layout layoutFor(int streamSectors) {
    const int dirSectors = 1;
    Layout l;
    l.streamSectors = streamSectors;
    // FAT and DIFAT sectors must also be listed in the FAT: grow until the
    // table covers every sector, itself included.
    for (;;) {
        l.difat = l.fat > headerDifatEntries
                      ? (l.fat - headerDifatEntries + idsPerSector - 2) / (idsPerSector - 1)
                      : 0;
        const int total = streamSectors + dirSectors + l.fat + l.difat;
        if (total <= l.fat * idsPerSector)
            break;
        ++l.fat;
    }
    l.dirStart = quint32(streamSectors);
    l.fatStart = l.dirStart + dirSectors;
    l.difatStart = l.fatStart + quint32(l.fat);
    return l;
}

QByteArray headerSector(const Layout& l) {
    QByteArray header(CompoundFile::sectorSize, '\0');
    const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (int i = 0; i < 8; ++i)
        header[i] = char(signature[i]);
    put16(header, 24, 0x003E); // minor version
    put16(header, 26, 0x0003); // major version 3: 512-byte sectors
    put16(header, 28, 0xFFFE); // little-endian
    put16(header, 30, 9);      // sector size 2^9
    put16(header, 32, 6);      // mini sector size 2^6
    put32(header, 40, 0);      // directory sector count: always 0 in version 3
    put32(header, 44, quint32(l.fat));
    put32(header, 48, l.dirStart);
    put32(header, 56, CompoundFile::miniStreamCutoff);
    put32(header, 60, endOfChain); // no mini FAT
    put32(header, 64, 0);
    put32(header, 68, l.difat ? l.difatStart : endOfChain);
    put32(header, 72, quint32(l.difat));
    for (int i = 0; i < headerDifatEntries; ++i)
        put32(header, 76 + i * 4, i < l.fat ? l.fatStart + quint32(i) : freeSect);
    return header;
}

// The stream as one chain, the directory, and the FAT's and DIFAT's own sectors.
QByteArray fatSectors(const Layout& l) {
    std::vector<quint32> table(size_t(l.fat) * idsPerSector, freeSect);
    for (int i = 0; i < l.streamSectors; ++i)
        table[size_t(i)] = i + 1 < l.streamSectors ? quint32(i + 1) : endOfChain;
    table[l.dirStart] = endOfChain;
    for (int i = 0; i < l.fat; ++i)
        table[l.fatStart + quint32(i)] = fatSect;
    for (int i = 0; i < l.difat; ++i)
        table[l.difatStart + quint32(i)] = difSect;
    QByteArray fatBytes(l.fat * CompoundFile::sectorSize, '\0');
    for (size_t i = 0; i < table.size(); ++i)
        put32(fatBytes, int(i * 4), table[i]);
    return fatBytes;
}

// The FAT sectors past the header's entries, each DIFAT sector ending with
// the next one's number.
QByteArray difatSectors(const Layout& l) {
    QByteArray difatBytes(l.difat * CompoundFile::sectorSize, '\0');
    for (int s = 0; s < l.difat; ++s) {
        const int base = s * CompoundFile::sectorSize;
        for (int k = 0; k < idsPerSector - 1; ++k) {
            const int fatIndex = headerDifatEntries + s * (idsPerSector - 1) + k;
            put32(difatBytes, base + k * 4,
                  fatIndex < l.fat ? l.fatStart + quint32(fatIndex) : freeSect);
        }
        put32(difatBytes, base + (idsPerSector - 1) * 4,
              s + 1 < l.difat ? l.difatStart + quint32(s + 1) : endOfChain);
    }
    return difatBytes;
}

} // namespace

QByteArray CompoundFile::write(const QString& streamName, QByteArray stream) {
    if (stream.size() < miniStreamCutoff)
        stream.append(QByteArray(miniStreamCutoff - stream.size(), '\0'));
    const quint32 streamSize = quint32(stream.size());
    const int streamSectors = (stream.size() + sectorSize - 1) / sectorSize;
    stream.append(QByteArray(streamSectors * sectorSize - stream.size(), '\0'));
    const Layout layout = layoutFor(streamSectors);

    QByteArray dir;
    dir += dirEntry("Root Entry", 5, 1, endOfChain, 0);
    dir += dirEntry(streamName, 2, noStream, 0, streamSize);
    dir += dirEntry({}, 0, noStream, 0, 0);
    dir += dirEntry({}, 0, noStream, 0, 0);

    const QByteArray header = headerSector(layout);
    const QByteArray fatBytes = fatSectors(layout);
    const QByteArray difatBytes = difatSectors(layout);
    QByteArray out;
    out.reserve(header.size() + stream.size() + dir.size() + fatBytes.size() + difatBytes.size());
    out += header;
    out += stream;
    out += dir;
    out += fatBytes;
    out += difatBytes;
    return out;
}

} // namespace dalvoria::reports
