/*
 * Decides whether an employee may be deleted or lose the supervisor mark, and returns the message
 * to show or an empty string. Both checks share isLastSupervisor, which reads the stored rows, so
 * they have to be asked before the change is written.
 */
#include "EmployeeRules.h"

#include "data/Database.h"
#include "ui/AppState.h"

namespace dalvoria::reference {

namespace {

const QString loggedInMessage =
    "You cannot delete the Employee you are logged in as. Please log in as another supervisor "
    "to delete this Employee";
const QString lastSupervisorMessage =
    "The Employee selected is the only supervisor, and cannot be deleted until another Employee "
    "has been made a supervisor";
const QString lastMarkMessage =
    "This Employee is the only supervisor. Please make another Employee a supervisor before you "
    "remove the 'Supervisor' mark from this one";

// The stored employee is a supervisor and nobody else is.
bool isLastSupervisor(const QVariant& eID) {
    const QVariant level =
        data::Database::scalar("SELECT eLevel FROM Employee WHERE eID = ?", {eID});
    // A missing row or a null eLevel counts as not being a supervisor.
    if (!level.isValid() || level.isNull() || !level.toBool())
        return false;
    return data::Database::scalar("SELECT count(*) FROM Employee WHERE eLevel <> 0 AND eID <> ?",
                                  {eID})
               .toLongLong() == 0;
}

} // namespace

QString employeeDeleteRefusal(const QVariant& eID) {
    const qint64 loggedIn = ui::appState().LoginEmployeeId;
    // A LoginEmployeeId of 0 matches nobody; without that test an eID that converts to 0 would be
    // refused.
    if (loggedIn != 0 && eID.toLongLong() == loggedIn)
        return loggedInMessage;
    return isLastSupervisor(eID) ? lastSupervisorMessage : QString();
}

QString supervisorMarkRefusal(const QVariant& eID, bool staysSupervisor) {
    // The database is asked only when the mark would be taken away.
    return !staysSupervisor && isLastSupervisor(eID) ? lastMarkMessage : QString();
}

} // namespace dalvoria::reference
