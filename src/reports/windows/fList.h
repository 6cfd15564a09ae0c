#pragma once

// The listings of the reference data: every agency, category, employee,
// hotel, or tour with its specials, in the engine's default preview.

#include "reports/engine/ReportJob.h"
#include "ui/Window.h"

#include <utility>
#include <vector>

class QComboBox;
class QPushButton;

namespace dalvoria::reportwindows {

// The entries of cList and their report files, in order.
const std::vector<std::pair<QString, QString>>& listReports();

class fList : public ui::Window {
    Q_OBJECT
public:
    explicit fList(QWidget* parent = nullptr);

    reports::ReportJob& job() { return job_; }

    QComboBox* cList;
    QPushButton* bPrint;
    QPushButton* bExit;

    // "There has been an error 20520 ..."
    static QString trapMessage(int number, const QString& description);

private:
    void print();

    reports::ReportJob job_;
};

} // namespace dalvoria::reportwindows
