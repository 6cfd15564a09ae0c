#pragma once

// The tools window tests run on the shared window fixture with the tools
// windows registered; beside it, readers of either database file.

#include "WindowFixture.h"

#include <map>
#include <vector>

namespace dalvoria::test {

// Every row of a table of a database file, by key, read through a connection
// of its own (so also a file the program has not attached).
using Rows = std::map<qint64, QVariantList>;
Rows rowsOf(const QString& file, const QString& table);
std::vector<qint64> keysOf(const Rows& rows);

// Drops the wait for the disk on each commit, for Tour.mdb and the archive,
// where a test writes many small records: a killed process still leaves its
// writes to the system, and no test pulls the power.
void quickWrites();

class WindowTest : public WindowFixture {
protected:
    void registerWindows() override;
};

} // namespace dalvoria::test
