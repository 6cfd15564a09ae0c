#pragma once

// A filled report's lines in the order they were made, before pagination:
// pagination needs the widest value of every column before it can place
// the first line, so the lines wait here, a few bytes each (UTF-8), in
// memory while they are few and in a temporary file once they are many.
// Read back one at a time.

#include "RenderedReport.h"

#include <QByteArray>
#include <QTemporaryFile>
#include <memory>

namespace dalvoria::reports {

class LineSpool {
public:
    LineSpool();
    ~LineSpool();
    LineSpool(const LineSpool&) = delete;
    LineSpool& operator=(const LineSpool&) = delete;

    // Throws ReportError 3026 when the temporary folder's disk is full,
    // 20530 when the temporary file cannot be made or written.
    void add(const ReportLine& line);
    // No more lines; reading may begin.
    void close();
    qint64 size() const { return count_; }

    // Reads the lines from the first, one per next(); false after the last.
    class Reader {
    public:
        explicit Reader(LineSpool& spool);
        bool next(ReportLine& line);

    private:
        LineSpool& spool_;
        QByteArray chunk_;
        qsizetype at_ = 0;
        qint64 left_ = 0;
        bool fill(qsizetype need);
    };

private:
    QByteArray buffer_;
    std::unique_ptr<QTemporaryFile> file_;
    qint64 count_ = 0;
    void spill();
};

} // namespace dalvoria::reports
