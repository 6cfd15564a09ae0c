#pragma once

// The rules that keep somebody able to reach the supervisor windows: the
// employee who is logged in is not deleted from under the session, and the
// last supervisor is neither deleted nor loses the supervisor mark.

#include <QString>
#include <QVariant>

namespace dalvoria::reference {

// Why the employee eID may not be deleted; empty when it may. Throws
// data::DbError.
QString employeeDeleteRefusal(const QVariant& eID);

// Why the employee eID may not be saved with the supervisor mark as
// staysSupervisor says; empty when it may. Throws data::DbError.
QString supervisorMarkRefusal(const QVariant& eID, bool staysSupervisor);

} // namespace dalvoria::reference
