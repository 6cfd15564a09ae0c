// A child for the kill tests of reservation entry: enters a new reservation
// with two lines through the real windows, as the clerk does, and is killed
// by itself at the Nth step it reaches (DALVORIA_KILL_AT_STEP): between the
// clerk's steps and inside the save, after each line is written.
//
//   dalvoria_entry_child DIR
//
// DIR holds a Tour.mdb with the agency "Acme Travel" and the tour "City Tour"
// with its special "Standard". Says "done" and the new reservation's number
// when the entry went through.

#include "Input.h"
#include "data/Database.h"
#include "data/KillPoint.h"
#include "reservations/Windows.h"
#include "reservations/fRes.h"
#include "reservations/fRes2.h"
#include "ui/AppState.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

using namespace dalvoria;
using reservations::fRes;
using reservations::fRes2;

namespace {

void addLine(fRes* w, const QString& pax) {
    test::click(w->bDAdd);
    auto* e = test::topWindow<fRes2>();
    if (!e)
        throw data::DbError(data::err::GeneralFailure, "the detail editor did not open");
    test::choose(e->cTour, "City Tour");
    test::choose(e->cSpecial, "Standard");
    test::focus(e->tPax);
    test::type(e->tPax, pax);
    test::pressEnter(e->tPax);
    data::killPoint("line typed");
    test::click(e->bOk);
    test::settle(w);
    data::killPoint("line Ok");
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (argc != 2) {
        std::puts("usage: dalvoria_entry_child DIR");
        return 1;
    }
    try {
        data::Database::open(QDir(QString::fromLocal8Bit(argv[1])).filePath("Tour.mdb"));
        ui::resetUiState();
        ui::appState().EntrySettings = "eeeeeeeeeeeeee";
        ui::ScopedScriptedMessages msgs;
        reservations::provideReservationEntry();
        ui::appState().ResOpenedFromMain = true;
        auto* w = new fRes;
        ui::showAndActivate(w);
        data::killPoint("window open");
        test::trigger(w, "mAdd");
        test::choose(w->cAgency, "Acme Travel");
        test::typeDate(w->MaskedEdit2, "071524");
        data::killPoint("reservation typed");
        addLine(w, "3");
        addLine(w, "1");
        const QString id = w->tID->text();
        test::click(w->bOk);
        data::killPoint("reservation Ok");
        std::printf("done %s %s\n", qPrintable(id), qPrintable(msgs->texts().join("|")));
        std::fflush(stdout);
        ui::discardAllWindows();
        data::Database::close();
        return 0;
    } catch (const data::DbError& e) {
        std::printf("error %s\n", qPrintable(e.numbered()));
        return 2;
    }
}
