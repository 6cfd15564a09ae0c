#include "WholeFile.h"

#include "FileModes.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace dalvoria::data {

namespace {

// Gathered up to this size; larger writes go straight to the file.
constexpr qsizetype holdLimit = 64 * 1024;

} // namespace

QString writeFailureWords(int code, const QString& fallback) {
    if (code == ENOSPC || fallback.contains("No space left", Qt::CaseInsensitive))
        return QStringLiteral("the disk is full");
    if (code == EDQUOT || fallback.contains("quota", Qt::CaseInsensitive))
        return QStringLiteral("the disk quota is used up");
    if (!fallback.isEmpty() && !fallback.contains("Unknown error", Qt::CaseInsensitive))
        return fallback;
    if (code != 0)
        return QString::fromLocal8Bit(std::strerror(code));
    return QStringLiteral("the disk refused the data");
}

WholeFile::WholeFile(const QString& path) : file_(path) {}

WholeFile::~WholeFile() {
    discard();
}

bool WholeFile::open() {
    errno = 0;
    // Unbuffered: each write reaches the system at once, so that its
    // result (and errno) belongs to it. The gathering is done here.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(errno, file_.errorString());
    // Before any byte is in it.
    if (const int code = filemodes::keepModeOf(int(file_.handle()), file_.fileName())) {
        fail(code, {});
        discard();
        return false;
    }
    QIODevice::open(QIODevice::WriteOnly);
    return true;
}

bool WholeFile::fail(int code, const QString& fallback) {
    if (!failed_) {
        failed_ = true;
        diskFull_ = code == ENOSPC || code == EDQUOT ||
                    file_.error() == QFileDevice::ResourceError ||
                    fallback.contains("No space left", Qt::CaseInsensitive) ||
                    fallback.contains("quota", Qt::CaseInsensitive);
        why_ = writeFailureWords(code, fallback);
        if (diskFull_ && why_ != QLatin1String("the disk quota is used up"))
            why_ = QStringLiteral("the disk is full");
        setErrorString(why_);
    }
    return false;
}

bool WholeFile::put(const char* data, qint64 size) {
    // A short write is no error to the system: the rest is written again,
    // and the write that fails says why.
    while (size > 0) {
        errno = 0;
        const qint64 n = file_.write(data, size);
        if (n <= 0)
            return fail(errno, file_.errorString());
        data += n;
        size -= n;
    }
    return true;
}

qint64 WholeFile::writeData(const char* data, qint64 size) {
    if (failed_)
        return -1;
    if (held_.size() + size > holdLimit) {
        if (!held_.isEmpty() && !put(held_.constData(), held_.size()))
            return -1;
        held_.clear();
    }
    if (size >= holdLimit)
        return put(data, size) ? size : -1;
    held_.append(data, size);
    return size;
}

bool WholeFile::commit() {
    if (!file_.isOpen()) {
        if (!failed_)
            fail(0, QStringLiteral("the file was not open"));
        return false;
    }
    if (!failed_ && !held_.isEmpty() && put(held_.constData(), held_.size()))
        held_.clear();
    errno = 0;
    // QSaveFile syncs too but passes over a failure; a delayed write error
    // (a full disk on a network file system) shows here.
    if (!failed_ && ::fsync(int(file_.handle())) != 0)
        fail(errno, {});
    if (failed_) {
        discard();
        return false;
    }
    errno = 0;
    if (!file_.commit()) {
        fail(errno, file_.errorString());
        return false;
    }
    QIODevice::close();
    return true;
}

void WholeFile::discard() {
    held_.clear();
    if (file_.isOpen()) {
        // A cancelled commit removes the temporary file.
        file_.cancelWriting();
        file_.commit();
    }
    if (QIODevice::isOpen())
        QIODevice::close();
}

std::optional<WriteFailure> writeWholeFile(const QString& path,
                                           const std::function<void(QIODevice&)>& write) {
    WholeFile f(path);
    if (f.open()) {
        write(f);
        if (f.commit())
            return std::nullopt;
    }
    return WriteFailure{f.failure(), f.diskFull()};
}

std::optional<WriteFailure> writeWholeFile(const QString& path, const QByteArray& bytes) {
    return writeWholeFile(path, [&](QIODevice& device) { device.write(bytes); });
}

} // namespace dalvoria::data
