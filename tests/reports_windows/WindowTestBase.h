#pragma once

// The base of the report window tests: a fresh data directory made the
// working directory (as the program does), the office fixture, scripted
// messages, and a preview presenter that records what would have been
// shown. Every top-level window is discarded in clean-up.

#include "OfficeFixture.h"
#include "TempDataDir.h"
#include "reports/engine/RenderedReport.h"
#include "reports/engine/ReportPresenter.h"
#include "ui/AppState.h"
#include "ui/ScriptedMessages.h"
#include "ui/TestSupport.h"
#include "ui/Window.h"

#include <QDate>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace dalvoria::test {

class RecordingPresenter : public reports::ReportPresenter {
public:
    struct Shown {
        std::shared_ptr<const reports::RenderedReport> report;
        reports::PreviewPlacement placement;
    };
    std::vector<Shown> shown;
    int answer = 0; // what preview() returns

    int preview(std::shared_ptr<const reports::RenderedReport> report,
                const reports::PreviewPlacement& placement) override {
        shown.push_back({report, placement});
        return answer;
    }
    const reports::RenderedReport& last() const { return *shown.back().report; }
};

class ReportWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TempDataDir> dir_;
    const Office* office_ = nullptr;
    RecordingPresenter presenter_;
    std::unique_ptr<ui::ScopedScriptedMessages> msgs_;
    QString previousDir_;

    ui::ScriptedMessages& msgs() { return **msgs_; }

    // How a run ends: through the recording presenter and the number it
    // answers, or with no presenter installed (the run fails); and what the
    // window then shows (empty: nothing).
    struct RunEnd {
        bool presenterInstalled;
        int presenterAnswer;
        QString shows;
    };
    // Clears the messages and makes the next run end as end says.
    void nextRunEndsAs(const RunEnd& end);
    void expectShown(const RunEnd& end);
    // For each case, where its run starts and how the run ends: start(where)
    // runs it, the window shows what the case expects, and after() follows.
    void expectEachRunShows(
        const std::vector<std::pair<const char*, RunEnd>>& cases,
        const std::function<void(const char* where)>& start,
        const std::function<void()>& after = [] {});
};

// What a window says when the presenter wants a default printer (20526).
extern const QString noDefaultPrinter;

// Opens each window (name, caption of its Cancel button) through the window
// registry from a stand-in main window, which is disabled meanwhile; Cancel
// closes and deletes the window and gives the main window back.
void expectRegistryOpensAndCancelGivesMainBack(
    const std::vector<std::pair<QString, QString>>& windowsAndCancel);

// The width a title bar needs to show the window's whole caption in bold,
// beside its icon and buttons (about 100 pixels).
int captionRoom(const QWidget* window);

// A variant of a report window, picked by the caller's context code: its
// report and caption.
struct Variant {
    const char* code;
    const char* file;
    const char* caption;
};
// The report window w opened as variant v: its caption with room to show it,
// its report, today in the start date, and the context code used up; another
// window taking the focus meanwhile changes none of it.
template <typename W> void expectOpenedAs(W* w, const Variant& v) {
    EXPECT_EQ(w->windowTitle(), QString(v.caption));
    EXPECT_GE(w->width(), captionRoom(w));
    EXPECT_EQ(w->job().reportFile(), QString(v.file));
    EXPECT_EQ(ui::appState().CallerContext, "");
    EXPECT_EQ(w->tStartDate->text(), QDate::currentDate().toString("M/d/yyyy"));
    ui::Window other;
    ui::showAndActivate(&other);
    ui::showAndActivate(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->job().reportFile(), QString(v.file));
}

// Reading a rendered report back.
namespace rendered {
int column(const reports::RenderedReport& r, const QString& caption); // -1 when none
// The cells of the footer whose label is label (a long label sits on a line
// of its own above its totals); nullopt when there is no such footer.
std::optional<QStringList> footer(const reports::RenderedReport& r, const QString& label);
// A footer's cell read as a number (money without its currency signs).
double number(const QString& cell);
// Every detail line's cell of a column.
QStringList detailCells(const reports::RenderedReport& r, const QString& caption);
QStringList headerTexts(const reports::RenderedReport& r);
QStringList groupHeaders(const reports::RenderedReport& r);
QStringList footerLabels(const reports::RenderedReport& r);
} // namespace rendered

} // namespace dalvoria::test
