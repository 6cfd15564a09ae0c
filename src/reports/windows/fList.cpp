/*
 * Runs one of five fixed listings, with no selection formula set. The table in listReports feeds
 * both the entries of the box and the search in print, so an added row appears in the box and
 * finds its report file without further changes. print puts the files into the window's job, runs
 * it and has failures told through trapMessage.
 */
#include "fList.h"

#include "ReportRun.h"
#include "WindowParts.h"
#include "Windows.h"
#include "ui/FormParts.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvoria::reportwindows {

const std::vector<std::pair<QString, QString>>& listReports() {
    static const std::vector<std::pair<QString, QString>> reports = {
        {"Agencies", "aList.rpt"}, {"Categories", "cList.rpt"},         {"Employees", "eList.rpt"},
        {"Hotels", "hList.rpt"},   {"Tours and Specials", "tList.rpt"},
    };
    return reports;
}

fList::fList(QWidget* parent) : ui::Window(parent, ui::flagsFor(ui::Border::Fixed)) {
    initLayouts();
    setObjectName("fList");
    setWindowTitle("List Reports");
    cList = ui::named(new QComboBox, "cList");
    // The box accepts free text, and NoInsert keeps that text from becoming an entry. This is why
    // print has to look the text up instead of relying on a chosen row.
    cList->setEditable(true);
    cList->setInsertPolicy(QComboBox::NoInsert);
    cList->setMinimumContentsLength(24);
    for (const auto& [entry, file] : listReports())
        cList->addItem(entry);
    cList->setCurrentText("Agencies");
    bPrint = ui::makeButton("bPrint", "Preview");
    bExit = ui::makeButton("bExit", "Exit");

    auto* top = new QVBoxLayout(this);
    ui::addLabelled(top, "Please select a group to print a listing for:", cList);
    auto* buttons = ui::buttonRow({bPrint, bExit});
    top->addLayout(buttons);
    ui::fixSize(this);

    connect(bPrint, &QPushButton::clicked, this, &fList::print);
    connect(bExit, &QPushButton::clicked, this, &QWidget::close);
}

QString fList::trapMessage(int number, const QString& description) {
    return "There has been an error " + QString::number(number) + " " + description;
}

void fList::print() {
    job_.setDataFile("Tour.mdb");
    const QString chosen = cList->currentText();
    for (const auto& [entry, file] : listReports()) {
        // The text must equal an entry exactly, letter case included: "Hotels" runs hList.rpt, and
        // a text without a match reaches the message below the loop.
        if (entry == chosen) {
            job_.setReportFile(file);
            tellRunResult(job_.run(), job_, false, &fList::trapMessage);
            return;
        }
    }
    ui::Messages::information("You need to select valid report criteria before printing");
    // Takes the file of an earlier listing off the job, so that a rejected choice does not leave
    // it set.
    job_.setReportFile(QString());
}

} // namespace dalvoria::reportwindows
