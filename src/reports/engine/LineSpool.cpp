/*
 * Packs report lines into a compact run of bytes and reads them back in the same order. add()
 * appends to a buffer in memory, which moves to a temporary file each time it is full; close()
 * then sends the remainder after it if a file was begun. A Reader therefore finds all lines in one
 * place, the file or the buffer, and must be made after close(). The byte layout is known only to
 * putLine and Reader::next, which have to change together.
 */
#include "LineSpool.h"

#include "ReportError.h"
#include "data/DbError.h"

#include <QDir>
#include <algorithm>
#include <cerrno>

namespace dalvoria::reports {

namespace {

// Lines are kept in memory up to this many bytes, then in the file.
constexpr qsizetype memoryBytes = 8 << 20;
constexpr qsizetype readBytes = 1 << 20;

// Seven bits to a byte, the lowest first, with the top bit set while more follow: 300 becomes AC
// 02, and anything below 128 takes one byte.
void putCount(QByteArray& out, quint64 n) {
    while (n >= 0x80) {
        out += char(0x80 | (n & 0x7F));
        n >>= 7;
    }
    out += char(n);
}

// The count in front is in UTF-8 bytes, not characters, so the reader knows how much to fetch
// before decoding. For pure ASCII both numbers are the same.
void putText(QByteArray& out, const QString& s) {
    // Most of what reports print is ASCII: written as it is, without a
    // converted copy.
    const QChar* c = s.constData();
    const qsizetype n = s.size();
    qsizetype ascii = 0;
    while (ascii < n && c[ascii].unicode() < 0x80)
        ++ascii;
    if (ascii < n) {
        const QByteArray u = s.toUtf8();
        putCount(out, quint64(u.size()));
        out += u;
        return;
    }
    putCount(out, quint64(n));
    const qsizetype at = out.size();
    out.resize(at + n);
    char* to = out.data() + at;
    for (qsizetype i = 0; i < n; ++i)
        to[i] = char(c[i].unicode());
}

// A line's bytes: kind, level, continued, the label, the cells.
void putLine(QByteArray& out, const ReportLine& l) {
    out += char(l.kind);
    putCount(out, quint64(l.level));
    out += char(l.continued ? 1 : 0);
    putText(out, l.label);
    putCount(out, quint64(l.cells.size()));
    for (const QString& c : l.cells)
        putText(out, c);
}

} // namespace

LineSpool::LineSpool() {
    buffer_.reserve(64 * 1024);
}

LineSpool::~LineSpool() = default;

void LineSpool::add(const ReportLine& line) {
    putLine(buffer_, line);
    ++count_;
    // The test comes after the line is added, so the buffer may pass the limit by part of one
    // line.
    if (buffer_.size() >= memoryBytes)
        spill();
}

namespace {

[[noreturn]] void cannotKeep(const QString& why, bool full) {
    throw ReportError(full ? data::err::DiskFull : rerr::ExportFile,
                      QString("The report's lines cannot be kept in a temporary file in '%1': %2.")
                          .arg(QDir::toNativeSeparators(QDir::tempPath()),
                               full ? QString("the disk is full") : why));
}

} // namespace

void LineSpool::spill() {
    if (!file_) {
        file_ = std::make_unique<QTemporaryFile>(QDir::temp().filePath("dalvoria-lines-XXXXXX"));
        if (!file_->open())
            cannotKeep(file_->errorString(), errno == ENOSPC || errno == EDQUOT);
    }
    // Cleared because an earlier call may have left a value behind that would pass for a full
    // disk.
    errno = 0;
    if (file_->write(buffer_) != buffer_.size() || !file_->flush())
        cannotKeep(file_->errorString(), errno == ENOSPC || errno == EDQUOT ||
                                             file_->error() == QFileDevice::ResourceError);
    buffer_.resize(0); // keeps its room for the next lines
}

void LineSpool::close() {
    // Lines that never left memory stay in the buffer, and no file is made for them.
    if (file_ && !buffer_.isEmpty())
        spill();
}

// Readers of a spool with a file share that file's position, so only one can read at a time.
// Without a file left_ stays 0 and fill() never touches it.
LineSpool::Reader::Reader(LineSpool& spool) : spool_(spool) {
    if (spool_.file_) {
        spool_.file_->seek(0);
        left_ = spool_.file_->size();
    } else {
        chunk_ = spool_.buffer_;
    }
}

// At least need bytes from at_ on, when the file has them.
bool LineSpool::Reader::fill(qsizetype need) {
    if (chunk_.size() - at_ >= need)
        return true;
    if (left_ == 0)
        return false;
    // Drops the bytes already read and starts at_ again at 0; a pointer into chunk_ does not
    // outlive this.
    chunk_ = chunk_.mid(at_);
    at_ = 0;
    while (chunk_.size() < need && left_ > 0) {
        const QByteArray more = spool_.file_->read(std::max(readBytes, need - chunk_.size()));
        if (more.isEmpty())
            throw ReportError(rerr::ExportFile,
                              "The report's lines cannot be read back from their temporary file: " +
                                  spool_.file_->errorString());
        left_ -= more.size();
        chunk_ += more;
    }
    return chunk_.size() >= need;
}

bool LineSpool::Reader::next(ReportLine& l) {
    // A line never takes more than its strings and a few bytes per string.
    const auto count = [&]() -> quint64 {
        quint64 n = 0;
        for (int shift = 0;; shift += 7) {
            fill(1);
            const quint8 b = quint8(chunk_[at_++]);
            n |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80))
                return n;
        }
    };
    const auto text = [&]() {
        const qsizetype n = qsizetype(count());
        fill(n);
        const QString s = QString::fromUtf8(chunk_.constData() + at_, n);
        at_ += n;
        return s;
    };
    // Only here, between two lines, is running out of bytes the normal end.
    if (!fill(1))
        return false;
    l.kind = ReportLine::Kind(chunk_[at_++]);
    l.level = int(count());
    fill(1);
    l.continued = chunk_[at_++] != 0;
    l.label = text();
    const qsizetype cells = qsizetype(count());
    l.cells.clear();
    l.cells.reserve(cells);
    for (qsizetype i = 0; i < cells; ++i)
        l.cells << text();
    // The row count is not stored; it is set so that a reused line does not keep an old one.
    l.rows = 1;
    return true;
}

} // namespace dalvoria::reports
