#pragma once

// Reads an .xls file back with an independent reader (Debian's python3-xlrd)
// and returns what it saw as JSON: biff version, sheets, and each cell's
// type and value (dates as [y, m, d, h, mi, s]).

#include <QJsonObject>
#include <QString>

namespace dalvoria::test {

// Fails the calling test (and returns an empty object) when the reader is
// missing or refuses the file.
QJsonObject readXlsWithXlrd(const QString& path);

} // namespace dalvoria::test
