#pragma once

// The one way the program writes a file of its own (exports, report files,
// SHA256SUMS, dalvoria.ini): under a temporary name beside the target, every
// write checked to its last byte, then synced and renamed over the target
// (QSaveFile). A failure at any point leaves the old file as it was and
// removes the temporary one. A new file gets mode 600, a replaced one keeps
// its mode (FileModes.h).

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <optional>

namespace dalvoria::data {

// The words for an operating-system failure of a write, never "Unknown
// error": "the disk is full" for ENOSPC, the system's own words otherwise.
QString writeFailureWords(int code, const QString& fallback = {});

class WholeFile : public QIODevice {
public:
    explicit WholeFile(const QString& path);
    ~WholeFile() override;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Opens the temporary file for writing; false on a failure (failure()).
    bool open();
    // Writes what is still held, syncs and puts the file in place; false on
    // a failure of this or of any earlier write, and then nothing is left
    // of the new file.
    bool commit();

    QString fileName() const { return file_.fileName(); }
    // Why it failed, in words (writeFailureWords), and whether for want of
    // space on the disk.
    QString failure() const { return why_; }
    bool diskFull() const { return diskFull_; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool put(const char* data, qint64 size);
    bool fail(int code, const QString& fallback);
    void discard();

    QSaveFile file_;
    QByteArray held_; // small writes, gathered into fewer system calls
    bool failed_ = false;
    bool diskFull_ = false;
    QString why_;
};

// A file that could not be written whole: its words and whether the disk
// was full.
struct WriteFailure {
    QString why;
    bool diskFull = false;
};

// Writes path whole through write (which gets the device), or not at all.
// Returns the failure, if any; a failure the writer reports itself on the
// device (a write that returns less) counts as one too.
std::optional<WriteFailure> writeWholeFile(const QString& path,
                                           const std::function<void(QIODevice&)>& write);
std::optional<WriteFailure> writeWholeFile(const QString& path, const QByteArray& bytes);

} // namespace dalvoria::data
