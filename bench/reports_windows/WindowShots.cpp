// Pictures of every report window and of a report preview, as a user sees
// them, for looking over captions, labels and buttons by eye:
//
//   Xvfb :7 -screen 0 1280x1024x24 & DISPLAY=:7 openbox &
//   DISPLAY=:7 QT_QPA_PLATFORM=xcb window_shots OUTDIR
//
// Each window is shown on its own, then the screen area of its frame (title
// bar included, as the window manager draws it) is saved as
// OUTDIR/<window>.png. The sample database is made in a temporary folder.

#include "data/Database.h"
#include "data/SampleData.h"
#include "reports/ReportPreview.h"
#include "reports/windows/Windows.h"
#include "ui/AppState.h"
#include "ui/Window.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>

using namespace dalvoria;

namespace {

bool shoot(QWidget* w, const QString& file) {
    w->raise();
    w->activateWindow();
    QTest::qWait(700); // the window manager frames and paints it
    const QRect frame = w->frameGeometry();
    const QPixmap shot =
        w->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const bool ok = shot.save(file);
    std::printf("%s: %dx%d%s\n", qPrintable(QFileInfo(file).fileName()), frame.width(),
                frame.height(), ok ? "" : " (not saved)");
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: window_shots OUTDIR\n");
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_shots OUTDIR\n");
        return 2;
    }
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    QTemporaryDir tmp;
    try {
        data::Database::createFresh(tmp.path());
        data::Database::open(QDir(tmp.path()).filePath(data::mainFileName));
        data::SampleOptions o;
        o.reservations = 300;
        o.around = QDate(2024, 3, 15);
        o.spreadDays = 5;
        o.seed = 7;
        data::writeSampleData(o);
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "window_shots: %s\n", qPrintable(e.numbered()));
        return 1;
    }
    QDir::setCurrent(tmp.path());
    reportwindows::registerWindows();
    reports::installReportPreview();

    int failures = 0;
    const QStringList names{"fRA",    "fRAA",    "fRC",     "fRE",     "fRH",     "fRTS",
                            "fRDA",   "fRDAA",   "fSource", "fCharge", "fCancel", "fBilling",
                            "fSched", "fSchedG", "fPickup", "fRVerif", "fList"};
    for (const QString& name : names) {
        // What the main window stores before opening these.
        if (name == "fSched")
            ui::appState().CallerContext = "Tour";
        if (name == "fBilling")
            ui::appState().CallerContext = "B";
        ui::Window* w = ui::WindowRegistry::create(name);
        if (!w) {
            std::fprintf(stderr, "%s is not registered\n", qPrintable(name));
            ++failures;
            continue;
        }
        w->show();
        failures += shoot(w, QDir(out).filePath(name + ".png")) ? 0 : 1;
        if (name == "fPickup") {
            // Its preview, as the window opens it.
            w->findChild<QLineEdit*>("tStartDate")->setText("3/15/2024");
            w->findChild<QPushButton*>("bPreview")->click();
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<reports::ReportPreview*>(top))
                    failures += shoot(p, QDir(out).filePath("preview.png")) ? 0 : 1;
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            top->close();
        QTest::qWait(100);
    }
    data::Database::close();
    return failures == 0 ? 0 : 1;
}
