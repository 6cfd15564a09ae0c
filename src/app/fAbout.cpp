/*
 * Gathers the version, company and library texts into labels and shows them in a box of fixed
 * size. All texts are read once, in the constructor, so the box shows the state at the time it was
 * created. The link to the owner window has to wait for showEvent(), because it needs native
 * windows on both sides.
 */
#include "fAbout.h"

#include "Licence.h"
#include "Pictures.h"
#include "data/Database.h"
#include "ui/FormParts.h"
#include "ui/Twips.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <sodium.h>

namespace dalvoria::app {

namespace {

// Takes the Company record with the lowest rowid. A null value or a DbError gives an empty name,
// so the box still opens and its licence line merely stays blank.
QString companyName() {
    try {
        const QVariant v =
            data::Database::scalar("SELECT cName FROM Company ORDER BY rowid LIMIT 1");
        return v.isNull() ? QString() : v.toString().trimmed();
    } catch (const data::DbError&) {
        return {};
    }
}

} // namespace

// The base class gets no parent, so the owner does not delete this box. The owner is kept in a
// QPointer instead, which becomes null if that window is destroyed first.
fAbout::fAbout(QWidget* owner)
    : ui::Window(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      owner_(owner) {
    setObjectName("fAbout");
    setWindowTitle("About Dalvoria");
    setWindowIcon(pictureIcon(Picture::Program));

    Picture1 = ui::named(new QLabel, "Picture1");
    Picture1->setPixmap(picture(Picture::Program, 96));
    Picture1->setAccessibleName("Dalvoria");
    lTitle = ui::named(new QLabel("<b style=\"font-size:16pt\">Dalvoria</b>"), "lTitle");
    lVersion =
        ui::named(new QLabel("Version " + QCoreApplication::applicationVersion()), "lVersion");
    lDescription = new QLabel("Reservations, tour and group schedules, and the sales, billing, "
                              "schedule and verification reports of a sightseeing tour office.");
    lDescription->setObjectName("lDescription");
    lDescription->setWordWrap(true);
    const QString company = companyName();
    lLicensedTo =
        ui::named(new QLabel(company.isEmpty() ? QString() : "For " + company), "lLicensedTo");
    QString components =
        QString("Built with Qt %1, SQLite %2 and libsodium %3.")
            .arg(qVersion(), data::Database::sqliteRelease(), sodium_version_string());
    // The sentence about the server is added only when a release text is reported; an empty one
    // leaves the library list as it stands.
    if (const QString server = data::Database::serverRelease(); !server.isEmpty())
        components += QString(" The data is kept by %1.").arg(server);
    lComponents = new QLabel(components + " The pictures were drawn for Dalvoria.");
    lComponents->setObjectName("lComponents");
    lComponents->setWordWrap(true);
    lLicence = ui::named(new QLabel(QString("%1<br>Licensed under the <a href=\"%2\">%3</a>. %4")
                                        .arg(QString(copyrightLine).toHtmlEscaped(), licenceUrl,
                                             licenceName, warrantyText)),
                         "lLicence");
    lLicence->setWordWrap(true);
    lLicence->setOpenExternalLinks(true);
    bOk = ui::named(new QPushButton("OK"), "bOk");
    bOk->setDefault(true);
    connect(bOk, &QPushButton::clicked, this, &QWidget::close);

    auto* text = new QVBoxLayout;
    for (QLabel* l : {lTitle, lVersion, lDescription, lLicensedTo, lComponents, lLicence})
        text->addWidget(l);
    auto* top = new QHBoxLayout;
    top->addWidget(Picture1, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = ui::buttonRow({bOk});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setFixedWidth(ui::twipsWidth(6000, this));
    // The width must be fixed first, since wrapped labels need more height in a narrower box.
    // heightForWidth() gives -1 when the layout has no such dependence, and the size hint then
    // decides.
    setFixedHeight(heightForWidth(width()) > 0 ? heightForWidth(width()) : sizeHint().height());

    ui::placeWindow(this, {.top = 2670, .left = 2775});
}

// windowHandle() is null until a native window exists, so this cannot be done in the constructor.
// If either handle is missing, the box is shown without a transient parent.
void fAbout::showEvent(QShowEvent* e) {
    // A box that belongs to the main window stays out of the task bar.
    if (owner_ && owner_->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(owner_->windowHandle());
    ui::Window::showEvent(e);
}

} // namespace dalvoria::app
