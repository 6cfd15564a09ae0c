#include "FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dalvoria::data::filemodes {

namespace {

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

} // namespace

int keepModeOf(int fd, const QString& replaced) {
    struct stat old {};
    const bool existed = ::stat(encoded(replaced).constData(), &old) == 0 && S_ISREG(old.st_mode);
    if (existed) {
        // Only a member of the group may give it; otherwise the file keeps
        // the group it was made with, and the mode still says no more.
        struct stat now {};
        if (::fstat(fd, &now) == 0 && now.st_gid != old.st_gid)
            (void)!::fchown(fd, uid_t(-1), old.st_gid);
    }
    // Explicitly, since the file was made under whatever umask the process has.
    return ::fchmod(fd, existed ? (old.st_mode & 07777) : newFile) == 0 ? 0 : errno;
}

int keepModeOf(const QString& path, const QString& replaced) {
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = keepModeOf(fd, replaced);
    ::close(fd);
    return result;
}

int createPrivateFile(const QString& path) {
    const int fd =
        ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFile);
    if (fd < 0)
        return errno;
    // The umask may have taken more than the group's and others' rights.
    const int result = ::fchmod(fd, newFile) == 0 ? 0 : errno;
    ::close(fd);
    if (result != 0)
        ::unlink(encoded(path).constData());
    return result;
}

bool makeFolders(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir())
        return true;
    const QString parent = QFileInfo(absolute).absolutePath();
    if (parent != absolute && !makeFolders(parent))
        return false;
    if (::mkdir(encoded(absolute).constData(), newFolder) != 0)
        return errno == EEXIST && QFileInfo(absolute).isDir();
    // Explicitly, as for files: the umask may take the owner's rights too.
    ::chmod(encoded(absolute).constData(), newFolder);
    return true;
}

} // namespace dalvoria::data::filemodes
