#include "GridFit.h"

#include "Twips.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace dalvoria::ui {

namespace {

// GridFitter has no Q_OBJECT, so findChild cannot tell it from other QObject children by type;
// this name is what singles it out.
constexpr char fitterName[] = "dalvoria_gridfit";

// What a cell's text needs, from the font's advances instead of a text
// layout of every cell (a layout per cell was most of a fit: 200 rows of 13
// columns for the commission list). A digit counts as the font's widest
// digit, so numbers, money and dates are measured at their widest form and
// a value changed to other digits of the same count still shows whole. The
// sum of the characters' advances is never below what the laid-out text
// takes (kerning only narrows it); a text outside the first 256 characters
// is measured whole, as shaping may change its width.
class Advances {
public:
    explicit Advances(const QFont& font) : font_(font), metrics_(font) {
        advance_.fill(-1);
        for (char d = '0'; d <= '9'; ++d)
            widestDigitAdvance_ =
                std::max(widestDigitAdvance_, metrics_.horizontalAdvance(QChar(d)));
        for (char d = '0'; d <= '9'; ++d)
            if (metrics_.horizontalAdvance(QChar(d)) == widestDigitAdvance_) {
                widestDigit_ = QChar(d);
                break;
            }
    }
    const QFont& font() const { return font_; }
    QChar widestDigit() const { return widestDigit_; }

    // The widest line of text (lines end at a line break).
    qreal of(const QString& text) {
        qreal widest = 0, line = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u == '\n' || u == QChar::LineSeparator) {
                widest = std::max(widest, line);
                line = 0;
            } else if (u >= '0' && u <= '9') {
                line += widestDigitAdvance_;
            } else if (u < advance_.size()) {
                qreal& a = advance_[u];
                if (a < 0)
                    a = metrics_.horizontalAdvance(ch);
                line += a;
            } else {
                return shaped(text);
            }
        }
        return std::max(widest, line);
    }

private:
    qreal shaped(QString text) {
        for (QChar& ch : text)
            if (ch.isDigit() && ch.unicode() < 128)
                ch = widestDigit_;
        qreal widest = 0;
        for (const QString& line : text.split(QRegularExpression("[\n\u2028]")))
            widest = std::max(widest, metrics_.horizontalAdvance(line));
        return widest;
    }

    QFont font_;
    QFontMetricsF metrics_;
    std::array<qreal, 256> advance_;
    qreal widestDigitAdvance_ = 0;
    QChar widestDigit_ = QChar('0');
};

// The view's item options are built by a protected member.
struct ViewAccess : QTableView {
    using QTableView::initViewItemOption;
};

// The rows the view's own measure of a column would take: those in view,
// then alternately above and below them up to the header's precision.
QList<int> measuredRows(const QTableView* grid) {
    QList<int> rows;
    const QAbstractItemModel* model = grid->model();
    const QHeaderView* vh = grid->verticalHeader();
    const int count = model->rowCount(grid->rootIndex());
    if (count <= 0)
        return rows;
    const int most = grid->horizontalHeader()->resizeContentsPrecision();
    const int top = std::max(0, vh->visualIndexAt(0));
    int bottom = vh->visualIndexAt(grid->viewport()->height());
    if (!grid->isVisible() || bottom == -1)
        bottom = count - 1;
    int visual = top;
    for (; visual <= bottom; ++visual) {
        const int row = vh->logicalIndex(visual);
        if (grid->isRowHidden(row))
            continue;
        rows << row;
        if (int(rows.size()) == most)
            break;
    }
    if (most == 0 || count - 1 < visual - 1)
        return rows;
    int up = top, down = visual - 1;
    while (int(rows.size()) != most && (up > 0 || down < count - 1)) {
        int row = -1;
        if ((rows.size() % 2 && up > 0) || down == count - 1) {
            while (up > 0) {
                row = vh->logicalIndex(--up);
                if (!grid->isRowHidden(row))
                    break;
                row = -1;
            }
        } else {
            while (down < count - 1) {
                row = vh->logicalIndex(++down);
                if (!grid->isRowHidden(row))
                    break;
                row = -1;
            }
        }
        if (row >= 0)
            rows << row;
    }
    return rows;
}

// The width a column's cells in rows need, as the view's delegate would
// draw them. Cells with their own font, icon or size fall back to the
// view's measure (no grid of the program has them).
int cellsNeed(const QTableView* grid, int column, const QList<int>& rows, Advances& advances) {
    if (rows.isEmpty())
        return 0;
    const QAbstractItemModel* model = grid->model();
    const QModelIndex first = model->index(rows.first(), column, grid->rootIndex());
    auto* delegate = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForIndex(first));
    if (!delegate || first.data(Qt::FontRole).isValid() ||
        first.data(Qt::DecorationRole).isValid() || first.data(Qt::SizeHintRole).isValid()) {
        const QAbstractItemView* view = grid;
        return view->sizeHintForColumn(column);
    }
    const bool check = first.data(Qt::CheckStateRole).isValid();
    const QLocale locale = grid->locale();
    qreal widest = 0;
    QString widestText;
    for (int row : rows) {
        const QVariant v = model->index(row, column, grid->rootIndex()).data(Qt::DisplayRole);
        if (!v.isValid())
            continue;
        const QString text =
            v.typeId() == QMetaType::QString ? v.toString() : delegate->displayText(v, locale);
        const qreal w = advances.of(text);
        if (w > widest) {
            widest = w;
            widestText = text;
        }
    }
    QStyleOptionViewItem option;
    (grid->*(&ViewAccess::initViewItemOption))(&option);
    option.font = advances.font();
    option.fontMetrics = QFontMetrics(option.font);
    option.features |= QStyleOptionViewItem::HasDisplay;
    if (check)
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
    QStyle* style = grid->style();
    // The style's measure of the widest text at its widest digits, and the
    // margins around a text, which the advances' sum then fills.
    for (QChar& ch : widestText)
        if (ch.unicode() >= '0' && ch.unicode() <= '9')
            ch = advances.widestDigit();
    option.text = widestText;
    const int exact = style->sizeFromContents(QStyle::CT_ItemViewItem, &option, {}, grid).width();
    option.text.clear();
    const int margins = style->sizeFromContents(QStyle::CT_ItemViewItem, &option, {}, grid).width();
    const int need = std::max(exact, margins + int(std::ceil(widest)));
    return grid->showGrid() ? need + 1 : need;
}

// Each shown column's need for its rows (0 for a column not measured).
class Needs {
public:
    // Forgets what was measured (the rows or their values changed).
    void forget() { valid_ = false; }
    // Rows in the given span changed: forgotten when they were measured.
    void changed(int first, int last) {
        if (valid_ && !rows_.isEmpty() && first <= lastRow_ && last >= firstRow_)
            valid_ = false;
    }

    // What column needs in the rows it shows now, measured again only when
    // those rows, their values or the font changed.
    int of(const QTableView* grid, int column) {
        const QList<int> rows = measuredRows(grid);
        const int columns = grid->model()->columnCount(grid->rootIndex());
        if (!valid_ || rows != rows_ || !advances_ || advances_->font() != grid->font() ||
            int(need_.size()) != columns) {
            if (!advances_ || advances_->font() != grid->font())
                advances_.emplace(grid->font());
            rows_ = rows;
            firstRow_ = rows.isEmpty() ? 0 : *std::min_element(rows.begin(), rows.end());
            lastRow_ = rows.isEmpty() ? -1 : *std::max_element(rows.begin(), rows.end());
            need_ = QList<int>(columns, -1);
            valid_ = true;
        }
        int& need = need_[column];
        if (need < 0)
            need = cellsNeed(grid, column, rows_, *advances_);
        return need;
    }

private:
    bool valid_ = false;
    QList<int> rows_;
    int firstRow_ = 0, lastRow_ = -1;
    QList<int> need_;
    std::optional<Advances> advances_;
};

int contentWidth(const QTableView* grid, int column, Needs& needs) {
    return std::max(needs.of(grid, column), grid->horizontalHeader()->sectionSizeHint(column));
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
        needs_.forget();
        fitSoon();
    }

    int need(int column) { return contentWidth(grid_, column, needs_); }

    void fit() {
        pending_ = false;
        if (!grid_ || !grid_->model())
            return;
        if (grid_->model() != model_)
            watch();
        QHeaderView* header = grid_->horizontalHeader();
        const int columns = grid_->model()->columnCount();
        QList<int> widths(columns, 0), captions(columns, 0);
        QList<int> shown, give;
        int total = 0;
        for (int c = 0; c < columns; ++c) {
            if (grid_->isColumnHidden(c))
                continue;
            shown << c;
            captions[c] = header->sectionSizeHint(c);
            if (flexible_.contains(c))
                give << c;
        }
        if (shown.isEmpty())
            return;
        if (give.isEmpty())
            give << shown.last();
        // A lone flexible column ends as wide as the others leave it, never
        // below its caption, whatever its rows need: they are not measured
        // (its texts are the long ones).
        const int lone = give.size() == 1 ? give.first() : -1;
        for (int c : shown) {
            widths[c] = c == lone ? captions[c] : std::max(needs_.of(grid_, c), captions[c]);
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
                slack += std::max(0, widths[c] - captions[c]);
            const int wanted = std::min(excess, slack);
            int taken = 0;
            for (int c : give) {
                const int can = std::max(0, widths[c] - captions[c]);
                const int take = slack > 0 ? int(qint64(wanted) * can / slack) : 0;
                widths[c] -= take;
                taken += take;
            }
            for (int c : give) { // what rounding left over
                const int can = std::max(0, widths[c] - captions[c]);
                const int take = std::min(can, wanted - taken);
                widths[c] -= take;
                taken += take;
            }
        }
        fitting_ = true;
        for (int c : shown)
            if (header->sectionSize(c) != widths[c])
                header->resizeSection(c, widths[c]);
        fitting_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if ((e->type() == QEvent::Resize && watched == grid_->viewport()) ||
            (e->type() == QEvent::Show && watched == grid_))
            fitSoon();
        else if (e->type() == QEvent::FontChange && watched == grid_)
            fitSoon();
        return false;
    }

private:
    void watch() {
        if (model_)
            disconnect(model_, nullptr, this, nullptr);
        model_ = grid_->model();
        needs_.forget();
        if (!model_)
            return;
        auto forget = [this] {
            needs_.forget();
            fitSoon();
        };
        connect(model_, &QAbstractItemModel::modelReset, this, forget);
        connect(model_, &QAbstractItemModel::layoutChanged, this, forget);
        // Rows after those measured move none of them.
        auto moved = [this](const QModelIndex&, int first, int) {
            needs_.changed(first, std::numeric_limits<int>::max());
            fitSoon();
        };
        connect(model_, &QAbstractItemModel::rowsInserted, this, moved);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, moved);
        connect(model_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) {
                    needs_.changed(from.row(), to.row());
                    fitSoon();
                });
    }

    void fitSoon() {
        if (pending_ || fitting_)
            return;
        pending_ = true;
        // Queued, so the fit runs from the event loop after the change that asked for it is
        // complete, and later requests until then are dropped.
        QMetaObject::invokeMethod(
            this, [this] { fit(); }, Qt::QueuedConnection);
    }

    QPointer<QTableView> grid_;
    QPointer<QAbstractItemModel> model_;
    QList<int> flexible_;
    Needs needs_;
    bool pending_ = false;
    bool fitting_ = false;
};

} // namespace

void fitColumns(QTableView* grid, const QList<int>& flexible) {
    // A second call for the same grid only replaces the column list, so two fitters never compete
    // over the widths.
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
    auto* fitter = grid->findChild<GridFitter*>(fitterName, Qt::FindDirectChildrenOnly);
    Needs needs;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            total += fitter ? fitter->need(c) : contentWidth(grid, c, needs);
    return total;
}

void fitRows(QTableView* grid) {
    const int row = std::max(twipsHeight(255, grid), grid->fontMetrics().height() + 4);
    QHeaderView* rows = grid->verticalHeader();
    rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), row));
    rows->setDefaultSectionSize(row);
}

} // namespace dalvoria::ui
