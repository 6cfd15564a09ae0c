/*
 * Collects the choices for a new database and turns them into one. The constructor lays out the
 * form and connects Create to create(), which checks the supervisor's entries, copies them into a
 * NewDatabase together with the directory and the chosen kind, and hands that to
 * createNewDatabase. A failed check or a caught exception leaves the dialog open with the entries
 * intact, so the user can correct them and try again. Only the path without a failure reaches
 * accept(), and startProgram goes on to the login window only on that result.
 */
#include "SetupDialog.h"

#include "NewDatabase.h"
#include "Pictures.h"
#include "data/DbError.h"
#include "ui/FieldKeys.h"
#include "ui/FormParts.h"
#include "ui/Messages.h"
#include "ui/Password.h"
#include "ui/PasswordBox.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dalvoria::app {

namespace {
// The line edit starts without a parent. The form layout it is added to makes it a child of the
// group box, which then owns it.
QLineEdit* field(const char* name) {
    auto* e = ui::named(new QLineEdit, name);
    return e;
}
} // namespace

SetupDialog::SetupDialog(const QString& dataDirectory, QWidget* parent)
    : QDialog(parent), directory_(dataDirectory) {
    setObjectName("SetupDialog");
    setWindowTitle("Set up Dalvoria");
    setWindowIcon(pictureIcon(Picture::Program));

    lIntro = new QLabel(QString("There is no Dalvoria database in %1 yet. Dalvoria will create one "
                                "there.")
                            .arg(QDir::toNativeSeparators(dataDirectory)));
    lIntro->setObjectName("lIntro");
    lIntro->setWordWrap(true);

    auto* kind = new QGroupBox("Database");
    optEmpty = ui::named(new QRadioButton("A &new, empty database for your office"), "optEmpty");
    optSample = new QRadioButton("A &sample database with agencies, tours and a few hundred "
                                 "reservations, to try the program");
    optSample->setObjectName("optSample");
    // The two buttons exclude each other once the layout has put them in the same group box. With
    // one checked from the start there is always a choice, so create() needs to ask only
    // optSample.
    optEmpty->setChecked(true);
    auto* kindLayout = new QVBoxLayout(kind);
    kindLayout->addWidget(optEmpty);
    kindLayout->addWidget(optSample);

    auto* who = new QGroupBox("First supervisor");
    tName = field("tName");
    tLogin = field("tLogin");
    tPassword = field("tPassword");
    tPassword2 = field("tPassword2");
    ui::showAsStars(tPassword);
    ui::showAsStars(tPassword2);
    auto* form = new QFormLayout(who);
    form->addRow("&Name:", tName);
    form->addRow("&Login Name:", tLogin);
    form->addRow("&Password:", tPassword);
    form->addRow("Password &again:", tPassword2);
    auto* note = new QLabel("The supervisor logs in with this login name and password and gives "
                            "everyone else their logins in the Employees window. Letters are taken "
                            "as capitals. There is no built-in password: keep this one safe.");
    note->setWordWrap(true);
    form->addRow(note);

    bOk = ui::named(new QPushButton("Create"), "bOk");
    bCancel = ui::named(new QPushButton("Cancel"), "bCancel");
    auto* buttons = ui::buttonRow({bOk, bCancel});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lIntro);
    layout->addWidget(kind);
    layout->addWidget(who);
    layout->addLayout(buttons);

    ui::setLengthRule(tName, maxNameLength,
                      "Please keep the 'Name' field lenght to 40 characters or less");
    ui::setLengthRule(tLogin, maxLoginLength,
                      "Please keep the 'Login Name' field lenght to 20 characters or less");
    // Both password fields share one limit, so a password that fits the first can be repeated in
    // full in the second.
    ui::setLengthRule(tPassword, maxPasswordLength,
                      "Please keep the 'Password' field lenght to 20 characters or less");
    ui::setLengthRule(tPassword2, maxPasswordLength,
                      "Please keep the 'Password' field lenght to 20 characters or less");
    // The name is left out of this loop and keeps the case in which it is typed.
    for (QLineEdit* e : {tLogin, tPassword, tPassword2})
        ui::setUpperCaseTyping(e);
    ui::setEnterOrder({tName, tLogin, tPassword, tPassword2, bOk});
    ui::pressOnEnter(bCancel);
    // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them
    // before the form is filled in. Switching this off leaves the key to the Enter order set
    // above.
    bOk->setAutoDefault(false);
    bCancel->setAutoDefault(false);

    connect(bOk, &QPushButton::clicked, this, &SetupDialog::create);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    tName->setFocus();
}

void SetupDialog::create() {
    // An empty result means that the entries are acceptable; otherwise the text is shown as it is
    // and nothing has been created yet.
    const QString problem =
        checkSupervisor(tLogin->text(), tPassword->text(), tPassword2->text(), tName->text());
    if (!problem.isEmpty()) {
        ui::Messages::information(problem);
        return;
    }
    NewDatabase spec;
    spec.directory = directory_;
    spec.sample = optSample->isChecked();
    spec.supervisorName = tName->text();
    spec.supervisorLogin = tLogin->text();
    spec.password = tPassword->text();
    // Each of the three ways out below takes the wait cursor off again. A failure returns to this
    // same dialog, which would otherwise go on showing it.
    setCursor(Qt::WaitCursor);
    try {
        createNewDatabase(spec);
    } catch (const data::DbError& e) {
        unsetCursor();
        ui::Messages::error(e);
        return;
    } catch (const std::exception& e) {
        unsetCursor();
        ui::Messages::information(QString::fromLocal8Bit(e.what()));
        return;
    }
    unsetCursor();
    // Uses the same normalising function as the login window does for its user field, so both
    // arrive at the same form of the name.
    createdLogin_ = ui::normalisedLogin(tLogin->text());
    tPassword->clear();
    tPassword2->clear();
    accept();
}

} // namespace dalvoria::app
