// The preview window as a report window opens it: fitted to the page's width
// at the size the job asks for, paged by keys, printed page by page with a
// progress dialog that can be cancelled.

#include "WindowTestBase.h"
#include "reports/ReportPreview.h"
#include "reports/windows/DayReportWindow.h"
#include "ui/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <QTimer>

using namespace dalvoria;
using namespace dalvoria::test;
using reports::ReportPreview;

namespace {

class PreviewWindowTest : public ReportWindowTest {
protected:
    // The daily schedule of 1/15/2020 as its window runs it, its lines
    // repeated so that it fills `pages` pages.
    std::shared_ptr<const reports::RenderedReport> schedule(int pages) {
        auto* w = new reportwindows::DayReportWindow(*reportwindows::dayReport("fSched"));
        EXPECT_TRUE(ui::showAndActivate(w));
        w->tStartDate->setText("1/15/2020");
        QTest::mouseClick(w->bPreview, Qt::LeftButton);
        w->close();
        if (presenter_.shown.empty()) {
            ADD_FAILURE() << "the schedule was not previewed";
            return {};
        }
        auto r = std::make_shared<reports::RenderedReport>(presenter_.last());
        const auto one = r->lines;
        r->pageStarts.clear();
        for (int p = 0; p < pages; ++p) {
            r->pageStarts.push_back(p * int(one.size()));
            if (p > 0)
                r->lines.insert(r->lines.end(), one.begin(), one.end());
        }
        r->pages = pages;
        return r;
    }
    // Opened as the report windows open it: left 25, top 150, width 600.
    ReportPreview* open(std::shared_ptr<const reports::RenderedReport> r, int width = 600) {
        auto* p = new ReportPreview(std::move(r));
        reports::PreviewPlacement at;
        at.left = 25;
        at.top = 150;
        at.width = width;
        p->place(at);
        p->show();
        p->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(p));
        return p;
    }
    static QScrollArea* area(ReportPreview* p) { return p->findChild<QScrollArea*>("pageArea"); }
};

TEST_F(PreviewWindowTest, opensWithThePageFillingTheWidthOfTheWindowAndFollowsItsSize) {
    for (int width : {600, 1000}) {
        SCOPED_TRACE(width);
        auto* p = open(schedule(1), width);
        QScrollArea* a = area(p);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(p->cZoom->currentText(), "Page Width");
        // The page (with its grey border) takes the area's width but for the
        // vertical bar: no thumbnail, no sideways scrolling.
        const int bar = a->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        EXPECT_LE(a->widget()->width(), a->contentsRect().width() - bar + 1);
        EXPECT_GE(a->widget()->width(), a->contentsRect().width() - bar - 2);
        EXPECT_GT(p->zoom(), 0.5);
        EXPECT_FALSE(a->horizontalScrollBar()->isVisible());

        const qreal before = p->zoom();
        p->resize(p->width() + 200, p->height());
        QApplication::processEvents();
        EXPECT_GT(p->zoom(), before);
        EXPECT_GE(a->widget()->width(), a->contentsRect().width() - bar - 2);

        // A chosen zoom is kept when the window changes size.
        p->cZoom->setCurrentText("100%");
        p->resize(p->width() - 100, p->height());
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(p->zoom(), 1.0);
        p->close();
    }
}

TEST_F(PreviewWindowTest, theZoomBoxHasRoomForEachOfItsTextsInANarrowWindow) {
    auto* p = open(schedule(1));
    const QFontMetrics fm = p->cZoom->fontMetrics();
    for (int i = 0; i < p->cZoom->count(); ++i)
        EXPECT_GE(p->cZoom->width(), fm.horizontalAdvance(p->cZoom->itemText(i)) + 16)
            << p->cZoom->itemText(i).toStdString();
    // And the bar still fits the window: its last button is not cut off.
    EXPECT_LE(p->bClose->geometry().right(), p->width());
    EXPECT_GE(p->bClose->width(), p->bClose->sizeHint().width());
}

TEST_F(PreviewWindowTest, keysPageThroughTheReportFromThePageArea) {
    auto* p = open(schedule(5), 1000); // wide enough that a page is taller than the window
    ASSERT_EQ(p->pageCount(), 5);
    QScrollArea* a = area(p);
    EXPECT_EQ(QApplication::focusWidget(), a); // keys work as soon as it opens
    QScrollBar* bar = a->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0); // a page at its width is taller than the window

    // PgDn reads down the page, then goes on to the top of the next one.
    int presses = 0;
    while (p->currentPage() == 0 && presses < 20) {
        QTest::keyClick(a, Qt::Key_PageDown);
        ++presses;
    }
    EXPECT_EQ(p->currentPage(), 1);
    EXPECT_GT(presses, 1);
    EXPECT_EQ(bar->value(), bar->minimum());
    // PgUp at the top of a page goes back to the foot of the one before.
    QTest::keyClick(a, Qt::Key_PageUp);
    EXPECT_EQ(p->currentPage(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int page;
    };
    const Key keys[] = {
        {Qt::Key_End, Qt::NoModifier, 4},
        {Qt::Key_Home, Qt::NoModifier, 0},
        {Qt::Key_End, Qt::ControlModifier, 4},
        {Qt::Key_Home, Qt::ControlModifier, 0},
    };
    for (const Key& k : keys) {
        QTest::keyClick(a, k.key, k.mods);
        EXPECT_EQ(p->currentPage(), k.page) << k.key;
        EXPECT_EQ(p->tPage->value(), k.page + 1);
    }
    // Past either end nothing moves.
    QTest::keyClick(a, Qt::Key_PageUp);
    EXPECT_EQ(p->currentPage(), 0);
    QTest::keyClick(a, Qt::Key_End);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(a, Qt::Key_PageDown);
    EXPECT_EQ(p->currentPage(), 4);
    EXPECT_EQ(bar->value(), bar->maximum());

    // With the focus on a button the keys still page.
    p->bPrint->setFocus();
    QTest::keyClick(p->bPrint, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(p->currentPage(), 0);
}

TEST_F(PreviewWindowTest, tabWalksTheControlsInTheOrderTheyAreSeen) {
    auto* p = open(schedule(3));
    p->showPage(1); // every paging button enabled
    p->bFirst->setFocus();
    QStringList walked;
    for (int i = 0; i < 11; ++i) {
        QWidget* f = QApplication::focusWidget();
        while (f && f->objectName().isEmpty()) // the page box's line edit
            f = f->parentWidget();
        walked << (f ? f->objectName() : QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(walked, (QStringList{"bFirst", "bPrevious", "tPage", "bNext", "bLast", "cZoom",
                                   "pageArea", "bPrint", "bSavePdf", "bExport", "bClose"}));
}

TEST_F(PreviewWindowTest, printingGoesPageByPageAndCanBeCancelled) {
    auto* p = open(schedule(6));
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&out);
        EXPECT_TRUE(p->printPages(pdf, 0, 5));
        EXPECT_TRUE(out.data().startsWith("%PDF-"));
        EXPECT_EQ(out.data().count("/Type /Page") - out.data().count("/Type /Pages"), 6);
    }
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&out);
        // The dialog comes up as soon as the job looks long; its Cancel
        // stops the loop before the next page.
        bool sawDialog = false;
        QTimer::singleShot(0, p, [&] {
            if (auto* d = p->findChild<QProgressDialog*>("progress")) {
                sawDialog = d->labelText().startsWith("Printing page ");
                d->cancel();
            }
        });
        p->progressDelay = 0;
        EXPECT_FALSE(p->printPages(pdf, 0, 5));
        EXPECT_TRUE(sawDialog);
    }
}

} // namespace
