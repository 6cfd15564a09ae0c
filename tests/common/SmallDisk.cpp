#include "SmallDisk.h"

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

} // namespace dalvoria::test
