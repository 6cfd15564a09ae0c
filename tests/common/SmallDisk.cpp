#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <sys/mount.h>

namespace dalvoria::test {

SmallDisk::~SmallDisk() {
    // Detached: a test may still hold a file open on it.
    if (mounted())
        ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

bool SmallDisk::mount(const QString& path, const char* options, unsigned long flags) {
    if (::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", flags, options) != 0)
        return false;
    path_ = path;
    return true;
}

bool SmallDisk::fillLeaving(qint64 bytes) {
    QFile filler(QDir(path_).filePath("filler"));
    if (!mounted() || !filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    // tmpfs counts whole pages: giving back the last ones frees them.
    return filler.resize(std::max<qint64>(0, filler.size() - bytes));
}

void SmallDisk::unfill() {
    QFile::remove(QDir(path_).filePath("filler"));
}

} // namespace dalvoria::test
