#include "NewDatabase.h"

#include "data/Database.h"
#include "data/History.h"
#include "data/KillPoint.h"
#include "data/SampleData.h"
#include "ui/Password.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>

namespace dalvoria::app {

using data::Database;
using data::DbError;

QString checkSupervisor(const QString& login, const QString& password, const QString& repeated,
                        const QString& name) {
    const QString l = ui::trimBlanks(login);
    if (l.isEmpty())
        return "Please enter a login name for the supervisor.";
    if (l.size() > maxLoginLength)
        return QString("Please keep the login name to %1 characters or less.").arg(maxLoginLength);
    if (ui::trimBlanks(password).isEmpty())
        return "Please choose a password for the supervisor. There is no built-in password.";
    if (ui::trimBlanks(password).size() > maxPasswordLength)
        return QString("Please keep the password to %1 characters or less.").arg(maxPasswordLength);
    if (ui::Password::normalised(password) != ui::Password::normalised(repeated))
        return "The two passwords are not the same. Please type the password twice.";
    if (ui::trimBlanks(name).size() > maxNameLength)
        return QString("Please keep the supervisor's name to %1 characters or less.")
            .arg(maxNameLength);
    return {};
}

namespace {

// The sample's employees come with login names but no passwords. Lock them
// with the hash of a secret nobody knows, so that no one logs in without a
// password; a supervisor gives them passwords in the Employees window. A
// sample login equal to the supervisor's is taken away, since only the first
// employee with a login is ever tried.
void lockSampleLogins(const QString& supervisorLogin) {
    QSqlQuery same =
        Database::exec("SELECT eID FROM Employee WHERE trim(eLogin, ' ') = ?", {supervisorLogin});
    QList<qint64> taken;
    while (Database::next(same))
        taken << same.value(0).toLongLong();
    for (qint64 id : taken)
        data::history::updateRecord("Employee", id, {{"eLogin", QVariant()}});
    QSqlQuery rows = Database::exec("SELECT eID FROM Employee WHERE eLogin IS NOT NULL AND "
                                    "ifnull(eWord, '') = ''");
    QList<qint64> ids;
    while (Database::next(rows))
        ids << rows.value(0).toLongLong();
    for (qint64 id : ids) {
        unsigned char secret[24];
        randombytes_buf(secret, sizeof secret);
        const QString nobodyKnows = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(secret), sizeof secret).toBase64());
        sodium_memzero(secret, sizeof secret);
        data::history::updateRecord("Employee", id, {{"eWord", ui::Password::hash(nobodyKnows)}});
    }
}

} // namespace

void createNewDatabase(const NewDatabase& spec) {
    const QDir dir(spec.directory);
    const QString main = dir.filePath(data::mainFileName);
    const QString archive = dir.filePath(data::archiveFileName);
    const bool withSupervisor = !ui::trimBlanks(spec.supervisorLogin).isEmpty();
    if (withSupervisor) {
        const QString message = checkSupervisor(spec.supervisorLogin, spec.password, spec.password,
                                                spec.supervisorName);
        if (!message.isEmpty())
            throw DbError(data::err::GeneralFailure, message);
    }
    if (QFileInfo::exists(main))
        throw DbError(data::err::FileExists, QString("'%1' already exists; nothing was changed.")
                                                 .arg(QDir::toNativeSeparators(main)));
    const bool archiveExisted = QFileInfo::exists(archive);

    const QString login = ui::normalisedLogin(spec.supervisorLogin);
    const QString name =
        ui::trimBlanks(spec.supervisorName).isEmpty() ? login : ui::trimBlanks(spec.supervisorName);
    // Everything but the schema, written into the database open as the
    // program's: the sample, its logins locked, and the supervisor.
    auto fill = [&] {
        if (spec.sample) {
            data::writeSampleData(data::SampleOptions{});
            data::killPoint("sample written");
            lockSampleLogins(login);
            data::killPoint("sample logins locked");
        }
        if (withSupervisor) {
            data::history::insertRecord(
                "Employee", {{"eName", name},
                             {"eLogin", login},
                             {"eWord", ui::Password::hash(ui::Password::normalised(spec.password))},
                             {"eLevel", 1}});
            data::killPoint("supervisor written");
        }
    };

    if (spec.server.isEmpty()) {
        // The whole database under a temporary name, renamed last: a run
        // killed at any moment leaves no Tour.mdb, or one with the
        // supervisor and no login that an empty password opens.
        Database::createFresh(spec.directory, fill);
        try {
            Database::open(main);
        } catch (...) {
            QFile::remove(main);
            if (!archiveExisted)
                QFile::remove(archive);
            throw;
        }
        data::killPoint("opened");
        return;
    }
    Database::createOnServer(spec.directory, spec.server);
    try {
        Database::open(main);
        // In one transaction: a run killed part-way leaves no sample login
        // without its lock and no half of the sample.
        Database::begin();
        try {
            fill();
            Database::commit();
        } catch (...) {
            Database::rollback();
            throw;
        }
    } catch (...) {
        Database::close();
        // The empty schema stays on the server; without the settings file
        // nothing uses it, and init refuses it until it is emptied.
        QFile::remove(dir.filePath(data::serverSettingsFileName));
        throw;
    }
}

} // namespace dalvoria::app
