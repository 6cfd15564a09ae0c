#include "fLogin.h"

#include "Pictures.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/History.h"
#include "data/LoginFailures.h"
#include "fMainTour.h"
#include "ui/AppState.h"
#include "ui/FieldKeys.h"
#include "ui/FormParts.h"
#include "ui/Messages.h"
#include "ui/Password.h"
#include "ui/PasswordBox.h"
#include "ui/Program.h"
#include "ui/Twips.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace dalvoria::app {

using data::Cursor;
using data::DbError;
using data::Source;
using ui::appState;
using ui::Messages;

const QString fLogin::refusedMessage =
    "You have entered an invalid username or password. Please try again, or press the <HELP> "
    "button for more information. ";
const QString fLogin::closingMessage = "You have entered an invalid name or password 3 times. The "
                                       "application will close. You may reopen it and try again.";
const QString fLogin::helpMessage =
    "Each person who works with Dalvoria logs in with the login name and password of their "
    "employee record. Letters are always taken as capitals, so Caps Lock does not matter.\n\n"
    "A new database, the sample database included, has one supervisor login: the one chosen when "
    "the database was set up. Supervisors give everyone else a login and a password, and change "
    "them, in the Employees window (Edit menu, Employees).\n\n"
    "If you have forgotten your password, ask a supervisor to give you a new one.";

namespace {

std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> c = [] { return QDateTime::currentDateTimeUtc(); };
    return c;
}

// The wait before the next try of login at now (0 when it may be tried);
// an unreadable table delays nobody.
int waitFor(const QString& login, const QDateTime& now) {
    try {
        return data::loginfailures::secondsToWait(login, now);
    } catch (const DbError&) {
        return 0;
    }
}

// The first Company record gives the entry settings and the caption of the
// reservation's additional field. A missing record or empty values must not
// stop anyone from working: every field then stays enabled and the caption
// is empty.
void readCompanySettings() {
    QString setting;
    QString caption;
    try {
        Cursor company(Source::table("Company"));
        if (company.hasCurrent()) {
            setting = company.text("cSetting");
            caption = company.text("cResDescrip");
        }
    } catch (const DbError&) {
        // defaults below
    }
    appState().EntrySettings = ui::normalisedEntrySettings(setting);
    appState().AdditionalCaption = caption;
}

// Replaces a plain-text password of an older database, or a hash made with
// weaker limits, by today's hash. A failure only means the old form stays.
void upgradePassword(qint64 employeeId, const QVariant& eWord, const QString& typed, bool remake) {
    try {
        if (!remake && !ui::Password::needsRehash(eWord))
            return;
        data::history::updateRecord("Employee", employeeId, {{"eWord", ui::Password::hash(typed)}});
    } catch (const std::exception&) {
    }
}

} // namespace

fLogin::fLogin(const QString& dataDirectory)
    : ui::Window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("fLogin");
    setWindowTitle("Login to Dalvoria");
    setWindowIcon(pictureIcon(Picture::Program));

    Label1 = ui::named(new QLabel("Please enter a username and password to begin: "), "Label1");
    Label2 = ui::named(new QLabel("User:"), "Label2");
    tUser = ui::named(new QLineEdit, "tUser");
    Label2->setBuddy(tUser);
    Label3 = ui::named(new QLabel("Password:"), "Label3");
    tPassword = ui::named(new QLineEdit, "tPassword");
    Label3->setBuddy(tPassword);
    bOk = ui::named(new QPushButton("Ok"), "bOk");
    bCancel = ui::named(new QPushButton("Cancel"), "bCancel");
    Command1 = ui::named(new QPushButton("Help"), "Command1");
    Picture1 = ui::named(new QLabel, "Picture1");
    Picture1->setPixmap(picture(Picture::Program, 72));
    Picture1->setAccessibleName("Dalvoria");

    auto* fields = new QGridLayout;
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(tUser, 0, 1);
    fields->addWidget(Label3, 1, 0);
    fields->addWidget(tPassword, 1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Label1);
    right->addLayout(fields);
    auto* top = new QHBoxLayout;
    top->addWidget(Picture1, 0, Qt::AlignTop);
    top->addLayout(right, 1);
    auto* buttons = ui::buttonRow({bOk, bCancel, Command1});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    tUser->setMinimumWidth(ui::twipsWidth(2700, this));
    setFixedSize(sizeHint());

    ui::setUpperCaseTyping(tUser);
    ui::setUpperCaseTyping(tPassword);
    ui::moveOnEnter(tUser, tPassword);
    ui::moveOnEnter(tPassword, bOk);
    connect(bOk, &QPushButton::clicked, this, &fLogin::bOk_Click);
    connect(bCancel, &QPushButton::clicked, this, [] { ui::Program::end(ui::exitcode::normal); });
    connect(Command1, &QPushButton::clicked, this, [] { Messages::information(helpMessage); });

    // Loading: each step that fails is passed over and the next one runs.
    ui::centreWindow(this);
    attempts_ = 0;
    if (!dataDirectory.isEmpty())
        QDir::setCurrent(dataDirectory);
    ui::showAsStars(tPassword);
    try {
        employees_ = std::make_unique<Cursor>(Source::table("employee"));
    } catch (const DbError&) {
        employees_.reset();
    }
    tUser->setFocus();
}

fLogin::~fLogin() = default;

QString fLogin::waitMessage(const QString& login, int seconds) {
    return QString("Too many wrong passwords for %1. Try again in %2 %3.")
        .arg(login.isEmpty() ? QString("an empty login name") : login)
        .arg(seconds)
        .arg(seconds == 1 ? "second" : "seconds");
}

void fLogin::setClock(std::function<QDateTime()> now) {
    clock() = now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); };
}

void fLogin::bOk_Click() {
    // Pasted text counts as typed: the same normalising as the employee
    // window's when it stores a login name and a password.
    const QString user = ui::normalisedLogin(tUser->text());
    const QDateTime now = clock()();
    // After repeated refusals a try during the wait is not checked at all, so
    // that guessing cannot go faster than the wait; nor does it count as one
    // of the three refusals that end the program.
    if (const int wait = waitFor(user, now); wait > 0) {
        Messages::information(waitMessage(user, wait));
        tUser->setFocus();
        return;
    }
    ++attempts_;
    try {
        if (!employees_)
            employees_ = std::make_unique<Cursor>(Source::table("employee"));
        // The first employee in table order with this login, and only that
        // one: a second record with the same login is never tried.
        if (!user.isEmpty() &&
            employees_->findFirst("trim(eLogin, ' ') = ? COLLATE NOCASE", {user})) {
            const QVariant eWord = employees_->value("eWord");
            bool remake = false;
            if (ui::Password::acceptsBox(eWord, tPassword->text(), &remake)) {
                forgetRefusals(user);
                accept(employees_->integer("eID"), employees_->value("eLevel").toBool(), eWord,
                       ui::Password::normalised(tPassword->text()), remake);
                return;
            }
        }
    } catch (const DbError&) {
        // An unreadable Employee table refuses the login like a wrong password.
    }
    countRefusal(user, now);
    refuse();
}

void fLogin::countRefusal(const QString& user, const QDateTime& now) {
    try {
        data::loginfailures::recordRefusal(user, now);
    } catch (const DbError&) {
        // The refusal stands; only the slowing down misses one count.
    }
}

void fLogin::forgetRefusals(const QString& user) {
    try {
        data::loginfailures::clearRefusals(user);
    } catch (const DbError&) {
        // The count stays; the next success clears it.
    }
}

void fLogin::accept(qint64 employeeId, bool supervisor, const QVariant& eWord, const QString& typed,
                    bool remake) {
    QString name;
    try {
        name = data::Database::scalar("SELECT eName FROM Employee WHERE eID = ?", {employeeId})
                   .toString();
    } catch (const DbError&) {
        // The history then names the employee by number alone.
    }
    data::setActor({employeeId, name.isEmpty() ? QString("#%1").arg(employeeId) : name, {}});
    upgradePassword(employeeId, eWord, typed, remake);
    appState().IsSupervisor = supervisor;
    appState().LoginEmployeeId = employeeId;
    readCompanySettings();
    employees_.reset();
    auto* main = new fMainTour;
    // Filling the screen first keeps the window full-size also where no
    // window manager carries out the maximising.
    if (QScreen* screen = main->screen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    emit loggedIn();
    close();
}

void fLogin::refuse() {
    Messages::information(refusedMessage);
    tUser->setFocus();
    if (attempts_ >= maxAttempts) {
        Messages::information(closingMessage);
        ui::Program::end(ui::exitcode::loginRefused);
    }
}

} // namespace dalvoria::app
