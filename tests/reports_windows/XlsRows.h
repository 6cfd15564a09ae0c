#pragma once

// Reads a spreadsheet back with an independent reader (Debian's
// python3-xlrd): every sheet's rows, each cell as text (numbers without a
// fraction as whole numbers). Fails the calling test when the reader
// refuses the file.

#include <QList>
#include <QStringList>

namespace dalvoria::test {

QList<QStringList> readXlsRows(const QString& path);

} // namespace dalvoria::test
