#pragma once

// The command line's report verb, for scripts and tests:
//
//   dalvoria report FILE.rpt [--data-dir DIR] [--formula TEXT]
//                   [--set NAME=TEXT ...] (--pdf OUT | --xls OUT | --html OUT | --text OUT)
//
// arguments are what follows "report". --set takes plain text and quotes it
// for the formula language. Returns 0 on success; 1 after a failed run, with
// "dalvoria report: error NUMBER DESCRIPTION" on standard error; 2 for a
// usage fault. Works with a QApplication or QGuiApplication in place, or
// with no application object at all (then it makes an offscreen one).

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <memory>

namespace dalvoria::reports {

int runReportCommand(const QStringList& arguments);
int runReportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The application a command needs to lay pages out with fonts, on the
// offscreen platform unless one was chosen (a script has no screen to lend);
// empty when the process already has an application.
std::unique_ptr<QGuiApplication> headlessApplication();

} // namespace dalvoria::reports
