#include "GridFit.h"

#include "Twips.h"

#include <QEvent>
#include <QHeaderView>
#include <QMetaObject>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace dalvoria::ui {

namespace {

constexpr char fitterName[] = "dalvoria_gridfit";

int contentWidth(const QTableView* grid, int column) {
    // The view's own measure is public on the base class only.
    const QAbstractItemView* view = grid;
    return std::max(view->sizeHintForColumn(column),
                    grid->horizontalHeader()->sectionSizeHint(column));
}

class GridFitter : public QObject {
public:
    GridFitter(QTableView* grid, QList<int> flexible)
        : QObject(grid), grid_(grid), flexible_(std::move(flexible)) {
        setObjectName(fitterName);
        grid->viewport()->installEventFilter(this);
        grid->installEventFilter(this);
        grid->horizontalHeader()->setStretchLastSection(false);
        watch();
    }

    void setFlexible(QList<int> flexible) {
        flexible_ = std::move(flexible);
        fitSoon();
    }

    void fit() {
        pending_ = false;
        if (!grid_ || !grid_->model())
            return;
        if (grid_->model() != model_)
            watch();
        QHeaderView* header = grid_->horizontalHeader();
        const int columns = grid_->model()->columnCount();
        QList<int> widths(columns, 0);
        QList<int> shown, give;
        int total = 0;
        for (int c = 0; c < columns; ++c) {
            if (grid_->isColumnHidden(c))
                continue;
            shown << c;
            if (flexible_.contains(c))
                give << c;
        }
        if (shown.isEmpty())
            return;
        if (give.isEmpty())
            give << shown.last();
        // A lone flexible column ends as wide as the others leave it, never
        // below its caption, whatever its rows need: they are not measured
        // (measuring is most of a fit, and its texts are the long ones).
        const int lone = give.size() == 1 ? give.first() : -1;
        for (int c : shown) {
            widths[c] = c == lone ? header->sectionSizeHint(c) : contentWidth(grid_, c);
            total += widths[c];
        }
        const int room = grid_->viewport()->width();
        int excess = total - room;
        if (excess < 0) {
            // Room to spare: the flexible columns take it, so the grid is filled.
            const int each = -excess / int(give.size());
            for (int c : give)
                widths[c] += each;
            widths[give.last()] += -excess - each * int(give.size());
        } else {
            // Too wide: the flexible columns give way, down to their captions,
            // each in proportion to what it can give.
            int slack = 0;
            for (int c : give)
                slack += std::max(0, widths[c] - header->sectionSizeHint(c));
            const int wanted = std::min(excess, slack);
            int taken = 0;
            for (int c : give) {
                const int can = std::max(0, widths[c] - header->sectionSizeHint(c));
                const int take = slack > 0 ? int(qint64(wanted) * can / slack) : 0;
                widths[c] -= take;
                taken += take;
            }
            for (int c : give) { // what rounding left over
                const int can = std::max(0, widths[c] - header->sectionSizeHint(c));
                const int take = std::min(can, wanted - taken);
                widths[c] -= take;
                taken += take;
            }
        }
        fitting_ = true;
        for (int c : shown)
            header->resizeSection(c, widths[c]);
        fitting_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if ((e->type() == QEvent::Resize && watched == grid_->viewport()) ||
            (e->type() == QEvent::Show && watched == grid_))
            fitSoon();
        return false;
    }

private:
    void watch() {
        if (model_)
            disconnect(model_, nullptr, this, nullptr);
        model_ = grid_->model();
        if (!model_)
            return;
        connect(model_, &QAbstractItemModel::modelReset, this, [this] { fitSoon(); });
        connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { fitSoon(); });
        connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { fitSoon(); });
        connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { fitSoon(); });
        connect(model_, &QAbstractItemModel::dataChanged, this, [this] { fitSoon(); });
    }

    void fitSoon() {
        if (pending_ || fitting_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this, [this] { fit(); }, Qt::QueuedConnection);
    }

    QPointer<QTableView> grid_;
    QPointer<QAbstractItemModel> model_;
    QList<int> flexible_;
    bool pending_ = false;
    bool fitting_ = false;
};

} // namespace

void fitColumns(QTableView* grid, const QList<int>& flexible) {
    if (auto* f = grid->findChild<GridFitter*>(fitterName, Qt::FindDirectChildrenOnly))
        f->setFlexible(flexible);
    else
        new GridFitter(grid, flexible);
    // Fitted now as well, so a window sized from its grid sees the widths.
    grid->findChild<GridFitter*>(fitterName, Qt::FindDirectChildrenOnly)->fit();
}

int widthShowingAll(const QTableView* grid) {
    if (!grid->model())
        return 0;
    int total = 2 * grid->frameWidth();
    if (grid->verticalHeader()->isVisible())
        total += grid->verticalHeader()->width();
    total += grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            total += contentWidth(grid, c);
    return total;
}

void fitRows(QTableView* grid) {
    const int row = std::max(twipsHeight(255, grid), grid->fontMetrics().height() + 4);
    QHeaderView* rows = grid->verticalHeader();
    rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), row));
    rows->setDefaultSectionSize(row);
}

} // namespace dalvoria::ui
