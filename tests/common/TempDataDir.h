#pragma once

// A temporary data directory with a fresh Tour.mdb (and Tour_arc.mdb), opened
// as the program's database for the life of the object.

#include "QtPrinters.h"

#include <QString>
#include <QTemporaryDir>

namespace dalvoria::test {

class TempDataDir {
public:
    explicit TempDataDir(bool open = true);
    ~TempDataDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace dalvoria::test
