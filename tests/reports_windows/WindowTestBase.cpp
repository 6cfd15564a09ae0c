/*
 * Sets up and clears away the surroundings of a report window test, drives runs to a chosen ending
 * and reads rendered reports back as plain text and numbers. SetUp installs the fixture's own
 * presenter and scripted messages; a run then leaves its report in the one and its complaints in
 * the other, and the checks read both. The functions in rendered work on the report's list of
 * lines, where headers, details and footers follow each other and are told apart by their kind.
 */
#include "WindowTestBase.h"

#include "data/Money.h"
#include "reports/windows/Windows.h"
#include "ui/TestSupport.h"
#include "ui/Window.h"
#include "ui/WindowRegistry.h"

#include <QDir>
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace dalvoria::test {

const QString noDefaultPrinter =
    "You will need to specify a default printer for this computer before you can view the report";

void ReportWindowTest::nextRunEndsAs(const RunEnd& end) {
    // Messages of an earlier run would otherwise be counted by expectShown(), which compares the
    // whole list.
    msgs().clear();
    presenter_.answer = end.presenterAnswer;
    reports::ReportPresenter::install(end.presenterInstalled ? &presenter_ : nullptr);
}

void ReportWindowTest::expectShown(const RunEnd& end) {
    EXPECT_EQ(msgs().texts(), end.shows.isEmpty() ? QStringList() : QStringList{end.shows});
}

void ReportWindowTest::expectEachRunShows(const std::vector<std::pair<const char*, RunEnd>>& cases,
                                          const std::function<void(const char* where)>& start,
                                          const std::function<void()>& after) {
    for (const auto& [where, end] : cases) {
        SCOPED_TRACE(std::string(where) + " " + std::to_string(end.presenterAnswer));
        nextRunEndsAs(end);
        start(where);
        // A failed ASSERT inside start leaves only that callback. Without this check the loop
        // would go on to judge a run that never took place.
        if (HasFatalFailure())
            return;
        expectShown(end);
        after();
    }
}

void ReportWindowTest::SetUp() {
    ui::resetUiState();
    // Read before the working directory changes, as TearDown has to return to it.
    previousDir_ = QDir::currentPath();
    dir_ = std::make_unique<TempDataDir>();
    QDir::setCurrent(dir_->path());
    office_ = &givenOffice();
    reports::ReportPresenter::install(&presenter_);
    msgs_ = std::make_unique<ui::ScopedScriptedMessages>();
}

// Windows go first, while the scripted messages and the presenter are still in place for anything
// they do on closing. The presenter is a member of the fixture, so it must be uninstalled before
// the fixture dies. The working directory is moved back before the temporary one is released.
void ReportWindowTest::TearDown() {
    ui::discardAllWindows();
    msgs_.reset();
    reports::ReportPresenter::install(nullptr);
    QDir::setCurrent(previousDir_);
    dir_.reset();
}

void expectRegistryOpensAndCancelGivesMainBack(
    const std::vector<std::pair<QString, QString>>& windowsAndCancel) {
    reportwindows::registerWindows();
    QWidget main;
    main.setObjectName("fMainTour");
    main.show();
    for (const auto& [window, cancelText] : windowsAndCancel) {
        SCOPED_TRACE(window.toStdString());
        QPointer<ui::Window> w = ui::openRegistered(&main, window);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), window);
        EXPECT_FALSE(main.isEnabled());
        auto* cancel = w->findChild<QPushButton*>("bCancel");
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->text(), cancelText);
        QTest::mouseClick(cancel, Qt::LeftButton);
        // Deletion of the closed window is only posted, so it is forced here; the QPointer turns
        // null once the window is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
        EXPECT_TRUE(main.isEnabled());
    }
}

int captionRoom(const QWidget* window) {
    QFont bold = window->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 100;
}

namespace rendered {

int column(const reports::RenderedReport& r, const QString& caption) {
    for (size_t i = 0; i < r.definition.columns.size(); ++i)
        if (r.definition.columns[i].caption == caption)
            return int(i);
    return -1;
}

// Takes the first group or report footer with exactly this label. If that line has no cells and
// another line follows, the totals are taken from the next line; a label without cells on the last
// line gives an empty list, not nullopt.
std::optional<QStringList> footer(const reports::RenderedReport& r, const QString& label) {
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const auto& l = r.lines[i];
        if ((l.kind != reports::ReportLine::GroupFooter &&
             l.kind != reports::ReportLine::ReportFooter) ||
            l.label != label)
            continue;
        if (l.cells.isEmpty() && i + 1 < r.lines.size())
            return r.lines[i + 1].cells;
        return l.cells;
    }
    return std::nullopt;
}

double number(const QString& cell) {
    if (const auto m = data::Money::parse(cell, QLocale(QLocale::English, QLocale::UnitedStates)))
        return m->toDouble();
    return cell.toDouble();
}

// An unknown caption gives an empty list. A detail line too short for the column adds an empty
// string, so the positions still match the detail lines.
QStringList detailCells(const reports::RenderedReport& r, const QString& caption) {
    const int c = column(r, caption);
    QStringList out;
    for (const auto& l : r.lines)
        if (l.kind == reports::ReportLine::Detail && c >= 0)
            out << l.cells.value(c);
    return out;
}

QStringList headerTexts(const reports::RenderedReport& r) {
    QStringList out;
    for (const auto& h : r.pageHeader(0))
        out << h.text;
    return out;
}

QStringList groupHeaders(const reports::RenderedReport& r) {
    QStringList out;
    for (const auto& l : r.lines)
        if (l.kind == reports::ReportLine::GroupHeader)
            out << l.label;
    return out;
}

// Footers without a label are left out, so positions here need not match the footer lines of the
// report.
QStringList footerLabels(const reports::RenderedReport& r) {
    QStringList out;
    for (const auto& l : r.lines)
        if ((l.kind == reports::ReportLine::GroupFooter ||
             l.kind == reports::ReportLine::ReportFooter) &&
            !l.label.isEmpty())
            out << l.label;
    return out;
}

} // namespace rendered

} // namespace dalvoria::test
