#pragma once

// "dalvoria history": the change history of a reservation, of one record, or
// of a span of days, as text, CSV or a PDF journal.

#include <QStringList>
#include <QTextStream>

namespace dalvoria::app {

// args from the command's name on ("history", ...). 0 done, 1 failed, 2 a
// usage fault. Makes its own offscreen GUI application for --pdf when there
// is none.
int runHistoryCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int runHistoryCommand(const QStringList& args);

} // namespace dalvoria::app
