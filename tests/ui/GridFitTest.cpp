/*
 * Checks that a table column is fitted to its content, with column 0 measured and column 1
 * flexible. Each test builds a view that is really shown over a small model, lets pending events
 * run and then reads the column width. That width is held against the view's own size hints, or
 * against the width for other content. After a change to the model the events have to run again
 * before the width is read.
 */
#include "ui/GridFit.h"

#include "ui/TestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

using namespace dalvoria::ui;

namespace {

// A grid of a measured column (0) and a flexible one after it, wide enough
// that nothing gives way.
struct Grid {
    // Declared before the view, so it is destroyed after it and the view never outlives its model.
    QStandardItemModel model{0, 2};
    std::unique_ptr<QTableView> view = std::make_unique<QTableView>();

    // The rows are in the model before the first fit, so the fit has content to measure. The {1}
    // names the flexible column.
    explicit Grid(const QStringList& texts, bool checkable = false) {
        model.setHorizontalHeaderLabels({"V", "Notes"});
        for (const QString& t : texts)
            append(t, checkable);
        view->setModel(&model);
        view->resize(900, 400);
        fitColumns(view.get(), {1});
        showAndActivate(view.get());
        QApplication::processEvents();
    }
    // The model takes ownership of both items. A check box takes up width beside the text, so a
    // checkable cell needs a wider column for the same words.
    void append(const QString& text, bool checkable = false) {
        auto* cell = new QStandardItem(text);
        if (checkable) {
            cell->setCheckable(true);
            cell->setCheckState(Qt::Checked);
        }
        model.appendRow({cell, new QStandardItem("n")});
    }
    // Every cell of the column shows whole by the grid's own measure of it
    // (its delegate's size, and the grid line).
    void expectEveryCellWhole() const {
        // Goes through all rows, also those past the header's precision, so it holds only while
        // every row is among the measured ones.
        for (int r = 0; r < model.rowCount(); ++r) {
            const QModelIndex i = model.index(r, 0);
            EXPECT_GE(view->columnWidth(0), view->sizeHintForIndex(i).width() + 1)
                << i.data().toString().toStdString();
        }
    }
};

struct Texts {
    const char* what;
    QStringList texts;
    bool checkable = false;
};

class GridFitCells : public ::testing::TestWithParam<Texts> {};

TEST_P(GridFitCells, aFittedColumnShowsEveryMeasuredCellWhole) {
    Grid g(GetParam().texts, GetParam().checkable);
    g.expectEveryCellWhole();
}

// Adding up single characters would not give these widths: kerning draws pairs such as AV closer
// together, and a cell with a line break is as wide as its longest line.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridFitCells,
    ::testing::Values(
        Texts{"narrow and wide digits", {"1111111", "0000000", "8888888", "4444444"}},
        Texts{"money, negative and grouped", {"$0.00", "($1,234,567.89)", "-$0.01", "$45.00"}},
        Texts{"dates", {"1/1/2030", "12/31/2029", "11/28/2028"}},
        Texts{"kerned pairs", {"AVAVAVAVAV", "WAVE To Yo", "LTAVYW"}},
        Texts{"names", {"Bartholomew-Fitzgerald, Anne-Marie Catherine", "Li", "O'Neill"}},
        Texts{"beyond the first 256 characters",
              {"Ελληνικά γράμματα", "日本語のテキスト", "مرحبا بالعالم", "Zürich"}},
        Texts{"lines", {"short\nmuch longer second line of the cell", "one line"}},
        Texts{"check boxes with text", {"Yes", "No", "Maybe not"}, true},
        Texts{"empty cells", {"", "", "x"}}),
    [](const ::testing::TestParamInfo<Texts>& i) {
        // Test names may hold only letters, digits and underscores, so "money, negative and
        // grouped" becomes "money__negative_and_grouped". Two descriptions must not end up the
        // same after this.
        QString name = QString::fromUtf8(i.param.what);
        name.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
        return name.toStdString();
    });

TEST(GridFit, aNumberShowsWholeWithAnyDigitsOfItsCount) {
    // Digits count at the widest digit: "1111" has the room of "0000".
    Grid ones({"1111"});
    Grid zeros({"0000"});
    // Equal widths mean that a number can change its digits, say from 1111 to 0000, without the
    // column moving.
    EXPECT_EQ(ones.view->columnWidth(0), zeros.view->columnWidth(0));
    EXPECT_GE(ones.view->columnWidth(0),
              zeros.view->sizeHintForIndex(zeros.model.index(0, 0)).width());
}

TEST(GridFit, aWiderValueInAMeasuredRowWidensTheColumnAndOneBeyondThemDoesNot) {
    Grid g({"ab", "cd"});
    // Limits the measuring to three rows. The constructor has already fitted the columns under the
    // former precision, so they are fitted again below.
    g.view->horizontalHeader()->setResizeContentsPrecision(3);
    fitColumns(g.view.get(), {1});
    const int narrow = g.view->columnWidth(0);

    // No new call of fitColumns follows: the fit has to keep up with the model by itself once
    // events run.
    g.model.item(1, 0)->setText("a much wider value than before");
    QApplication::processEvents();
    g.expectEveryCellWhole();
    const int wide = g.view->columnWidth(0);
    EXPECT_GT(wide, narrow);

    g.append("the widest value of them all, in the third row");
    QApplication::processEvents();
    g.expectEveryCellWhole();
    EXPECT_GT(g.view->columnWidth(0), wide) << "an added row within the precision is measured";

    const int three = g.view->columnWidth(0);
    // From here on expectEveryCellWhole would fail, as this row is meant to stay cut off.
    g.append("a fourth row is past the precision and longer than every other one");
    QApplication::processEvents();
    EXPECT_EQ(g.view->columnWidth(0), three) << "as the grid's own measure, three rows are read";

    g.model.item(0, 0)->setText("x");
    g.model.item(1, 0)->setText("y");
    g.model.item(2, 0)->setText("z");
    QApplication::processEvents();
    // The long fourth row is still in the model, so this also shows that it is not counted. Less
    // than narrow + 1 allows the old width or a smaller one.
    EXPECT_LT(g.view->columnWidth(0), narrow + 1) << "narrower values narrow it again";
}

// Both views are resized to 900, so a result read from the size of the view would be the same for
// the two; only the longer first cell can make the difference.
TEST(GridFit, theWidthShowingAllIsWhatTheFittedColumnsNeed) {
    Grid g({"a value of some length", "0000"});
    const int all = widthShowingAll(g.view.get());
    Grid wider({"a value of some length, and then a good deal more", "0000"});
    EXPECT_GT(widthShowingAll(wider.view.get()), all);
}

} // namespace
