// The preview window driven through its named controls.
#include "ReportFixture.h"
#include "data/Database.h"
#include "reports/ReportPreview.h"
#include "reports/engine/FormulaText.h"
#include "reports/engine/ReportJob.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dalvoria::reports;
using namespace dalvoria::test;

namespace {

class PreviewOfManyPages : public ::testing::Test {
protected:
    // As a member it outlives TearDown, so the windows are closed before the data folder goes.
    TempDataDir dir;
    // Not owned: the window deletes itself once closed, so a test that closes it must not use this
    // pointer afterwards.
    ReportPreview* preview = nullptr;

    void SetUp() override {
        givenCompany("Dalvoria Sightseeing");
        givenAgency(1, "Sunset Travel");
        dalvoria::data::Database::transaction([] {
            for (int i = 1; i <= 200; ++i) {
                givenReservation(
                    {i, "2020-01-02", "2020-01-10", 1, false, QString("Guest %1").arg(i), 0});
                givenLine({i, i, 1, 1, 1, 2, 450000, "10:00:00"});
            }
        });
        // Must come before job.run(), which hands the finished report to the installed presenter.
        // It is taken off again right after the run, so that it does not stay in place for later
        // tests.
        installReportPreview();
        ReportJob job;
        job.setDataFile(dir.file("Tour.mdb"));
        job.setReportFile("dsba.rpt");
        job.setFormula(namedFormulaText("STRINGFIELD", "From 1/1/2020 To 1/31/2020"));
        job.setWindowLeft(25);
        job.setWindowTop(150);
        // No height is set, which lets a test check the default one.
        job.setWindowWidth(600);
        ASSERT_EQ(job.run(), 0) << job.lastErrorText().toStdString();
        ReportPresenter::install(nullptr);
        // The job returns no window, so it is searched for among the top-level widgets. With
        // several previews open the last one found would win, which is why TearDown closes them
        // all.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ReportPreview*>(w))
                preview = p;
        ASSERT_NE(preview, nullptr);
        preview->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    }

    // Goes through the living windows rather than the preview pointer, so it also works after a
    // test that has closed the window itself.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QApplication::processEvents();
    }
};

TEST_F(PreviewOfManyPages, opensWhereTheJobPlacedItWithTheDefaultHeightAtPageWidth) {
    EXPECT_EQ(preview->cZoom->currentText(), "Page Width");
    EXPECT_EQ(preview->pos(), QPoint(25, 150));
    EXPECT_EQ(preview->width(), 600);
    EXPECT_EQ(preview->height(), ReportPreview::defaultHeight);
    EXPECT_EQ(preview->windowTitle(), "Dollar Sales by Agency");
    EXPECT_FALSE(preview->isModal());
}

TEST_F(PreviewOfManyPages, pageButtonsAndKeysMoveThroughThePages) {
    // At least three pages are needed, so that the last but one differs from the first and page 3
    // can be chosen.
    const int pages = preview->pageCount();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(preview->lPages->text(), QString("of %1").arg(pages));
    EXPECT_FALSE(preview->bFirst->isEnabled());
    EXPECT_FALSE(preview->bPrevious->isEnabled());
    QTest::mouseClick(preview->bNext, Qt::LeftButton);
    // currentPage() counts from 0 and the spin box from 1, so the second page is 1 here and 2
    // there.
    EXPECT_EQ(preview->currentPage(), 1);
    EXPECT_EQ(preview->tPage->value(), 2);
    QTest::mouseClick(preview->bLast, Qt::LeftButton);
    EXPECT_EQ(preview->currentPage(), pages - 1);
    EXPECT_FALSE(preview->bNext->isEnabled());
    EXPECT_FALSE(preview->bLast->isEnabled());
    QTest::mouseClick(preview->bPrevious, Qt::LeftButton);
    EXPECT_EQ(preview->currentPage(), pages - 2);
    QTest::mouseClick(preview->bFirst, Qt::LeftButton);
    EXPECT_EQ(preview->currentPage(), 0);
    preview->tPage->setValue(3);
    EXPECT_EQ(preview->currentPage(), 2);
    QTest::keyClick(preview, Qt::Key_PageUp);
    EXPECT_EQ(preview->currentPage(), 1);
    QTest::keyClick(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->currentPage(), 2);
}

TEST_F(PreviewOfManyPages, zoomScalesThePageAndPageWidthFitsTheWindow) {
    auto* area = preview->findChild<QScrollArea*>("pageArea");
    ASSERT_NE(area, nullptr);
    preview->cZoom->setCurrentText("100%");
    const int width100 = area->widget()->width();
    preview->cZoom->setCurrentText("200%");
    EXPECT_DOUBLE_EQ(preview->zoom(), 2.0);
    // 24 pixels of the widget's width are taken not to grow with the zoom. If it is 840 wide at
    // 100%, 816 of them double to 1632, and about 1656 is expected; 2 pixels are allowed for
    // rounding.
    EXPECT_NEAR(area->widget()->width() - 24, 2 * (width100 - 24), 2);
    preview->cZoom->setCurrentText("Page Width");
    EXPECT_LE(area->widget()->width(), area->viewport()->width());
    EXPECT_LT(preview->zoom(), 1.0);
}

TEST_F(PreviewOfManyPages, thePageShowsPrintedText) {
    auto* area = preview->findChild<QScrollArea*>("pageArea");
    preview->cZoom->setCurrentText("100%");
    // grab() paints the whole widget, including what is scrolled out of view.
    const QImage image = area->widget()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 80)
                ++dark;
    // A blank page would have next to no dark pixels; the bound asks for printed text without
    // depending on its exact shape.
    EXPECT_GT(dark, 2000);
}

TEST_F(PreviewOfManyPages, saveAsPdfWritesTheFileOrSaysWhyNot) {
    const QString path = dir.file("saved.pdf");
    // Before the first save the folder is the user's home, and the name is that of the report
    // file: dsba.rpt gives dsba.pdf.
    EXPECT_EQ(preview->proposedPdfPath(), QDir::home().filePath("dsba.pdf"));
    // Stands in for the file dialog, which would otherwise block the test.
    preview->choosePdfPath = [&] { return path; };
    QTest::mouseClick(preview->bSavePdf, Qt::LeftButton);
    EXPECT_EQ(preview->proposedPdfPath(), dir.file("dsba.pdf")); // the folder saved to
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    EXPECT_TRUE(preview->lStatus->text().startsWith("Saved as "))
        << preview->lStatus->text().toStdString();

    // saved.pdf is a file by now, so no folder of that name can be made and the write must fail,
    // whatever rights the test runs with.
    preview->choosePdfPath = [&] { return dir.file("saved.pdf/inside.pdf"); };
    QTest::mouseClick(preview->bSavePdf, Qt::LeftButton);
    EXPECT_TRUE(preview->lStatus->text().startsWith("There has been an error 20530 "))
        << preview->lStatus->text().toStdString();

    preview->choosePdfPath = [] { return QString(); }; // cancelled: nothing happens
    // Removes the error message of the save before, so an empty label afterwards means that
    // cancelling said nothing.
    preview->lStatus->clear();
    QTest::mouseClick(preview->bSavePdf, Qt::LeftButton);
    EXPECT_TRUE(preview->lStatus->text().isEmpty());
}

TEST_F(PreviewOfManyPages, savingAsPdfCanBeCancelledAndThenWritesNothing) {
    ASSERT_GT(preview->pageCount(), 1);
    const QString path = dir.file("cancelled.pdf");
    preview->choosePdfPath = [&] { return path; };
    // Cancel as soon as the saving has begun, as a user would.
    bool cancelled = false;
    // With an interval of 0 it fires whenever events are processed. The click returns after the
    // save has ended, so the cancel has to arrive through events handled during the saving.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* p = preview->findChild<QProgressDialog*>("progress")) {
            p->cancel();
            cancelled = true;
        }
    });
    poll.start(0);
    QTest::mouseClick(preview->bSavePdf, Qt::LeftButton);
    poll.stop();
    // Shows that the progress dialog did appear, so the missing file is owed to the cancel and not
    // to a save that never began.
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(preview->lStatus->text(), "Saving as PDF was cancelled; nothing was written.");
}

TEST_F(PreviewOfManyPages, printWithoutAPrinterSaysSoAndKeepsThePreview) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    bool asked = false;
    // Records the call and would accept the printer. It must not be called, as the lack of
    // printers has to be noticed before anyone is asked to choose.
    preview->choosePrinter = [&](QPrinter&) { return asked = true; };
    QTest::mouseClick(preview->bPrint, Qt::LeftButton);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(preview->lStatus->text().startsWith("No printer is installed"))
        << preview->lStatus->text().toStdString();
    EXPECT_TRUE(preview->isVisible());
}

TEST_F(PreviewOfManyPages, closeButtonClosesTheWindow) {
    // QPointer turns null when its object is destroyed, which tells a deleted window from one that
    // is merely hidden.
    QPointer<ReportPreview> guard(preview);
    QTest::mouseClick(preview->bClose, Qt::LeftButton);
    QApplication::processEvents();
    // processEvents() does not deliver deferred deletions here, outside a running event loop, so
    // they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

} // namespace
