#include "attendance/TodayListView.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QHoverEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// What a scroll bar draws: its place, its thumb, and whether it stands at
// either end (an arrow that cannot move is drawn so).
struct BarLook {
    QRect rect, thumb;
    bool atStart = false, atEnd = false;
    bool operator==(const BarLook& o) const {
        return rect == o.rect && thumb == o.thumb && atStart == o.atStart && atEnd == o.atEnd;
    }
};

BarLook lookOf(const QScrollBar* bar) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    if (opt.orientation == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    return {bar->rect(), thumb, opt.sliderValue == opt.minimum, opt.sliderValue == opt.maximum};
}

}  // namespace

TodayListView::TodayListView(QWidget* parent) : QTableView(parent) {
    // The column header of a report list: captions from the left, sections
    // that move and resize, none that is pressed or highlighted.
    auto* columns = new QHeaderView(Qt::Horizontal, this);
    columns->setSectionsMovable(true);
    columns->setStretchLastSection(true);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalHeader(columns);
    columns->setFirstSectionMovable(false);
    disconnect(columns, SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
    disconnect(columns, SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));

    // The rows: a hidden header whose sections all have the first row's height.
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);
    setCornerButtonEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setEditTriggers(DoubleClicked | EditKeyPressed);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
}

void TodayListView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    // A layout still owed to an earlier change (the list read whole just
    // before) is done first, with the repaint it asks for.
    if (model)
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { executeDelayedItemsLayout(); });
}

// The height of every row: the tallest cell of the first row as its
// delegate sizes it, over the columns shown; 0 without rows.
int TodayListView::firstRowHeight() const {
    const QAbstractItemModel* m = model();
    if (!m || !itemDelegate() || m->rowCount(rootIndex()) == 0) return 0;
    const QHeaderView* columns = horizontalHeader();
    int count = columns->count();
    const bool noColumns = count == 0;
    int start = -1;
    if (count && isVisible()) start = columns->visualIndexAt(0);
    else count = m->columnCount(rootIndex());
    if (start == -1) start = 0;
    const int end = count - 1;

    QStyleOptionViewItem option;
    QAbstractItemView::initViewItemOption(&option);
    option.rect.setWidth(-1);
    int height = -1;
    for (int column = start; column <= end; ++column) {
        const int logical = noColumns ? column : columns->logicalIndex(column);
        if (columns->isSectionHidden(logical)) continue;
        const QModelIndex index = m->index(0, logical, rootIndex());
        if (index.isValid()) height = std::max(height, cellHeight(option, index));
    }
    return height;
}

// A cell's height as its delegate sizes it. The list's cells are texts on
// one line, as tall as the fonts that draw them: every text of printable
// Latin-1 characters that the list's own font has is as tall as any other,
// so that height is taken once (a scan's new row then costs no shaping of
// its texts for its height).
int TodayListView::cellHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
    const QVariant value = index.data(Qt::DisplayRole);
    const QString text = value.typeId() == QMetaType::QString ? value.toString() : QString();
    if (plainText_.font != option.font || plainText_.style != style() || plainText_.delegate != delegate) {
        plainText_.font = option.font;
        plainText_.style = style();
        plainText_.delegate = delegate;
        plainText_.raw = QRawFont::fromFont(option.font);
        plainText_.height = -1;
    }
    bool plain = !text.isEmpty() && plainText_.raw.isValid();
    for (qsizetype i = 0; plain && i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        plain = ((c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff)) && plainText_.raw.supportsCharacter(c);
    }
    if (plain && plainText_.height >= 0) return plainText_.height;
    const int height = delegate->sizeHint(option, index).height();
    if (plain) plainText_.height = height;
    return height;
}

void TodayListView::takeFirstRowHeight() {
    rowHeight_ = firstRowHeight();
    if (rowHeight_ > 0 && verticalHeader()->defaultSectionSize() != rowHeight_)
        verticalHeader()->setDefaultSectionSize(rowHeight_);
}

void TodayListView::doItemsLayout() {
    takeFirstRowHeight();
    QTableView::doItemsLayout();
}

void TodayListView::updateGeometries() {
    QTableView::updateGeometries();
    setScrollBarFigures();
    rowsFollowScrollBar();
}

void TodayListView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (rowsFollowScrollBar()) viewport()->update();
}

// The first row in view is the scroll bar's value, at the top edge, also at
// the end of the list (where a table would put the last row at the bottom
// edge instead): true when the rows had to be moved so.
bool TodayListView::rowsFollowScrollBar() {
    QHeaderView* rows = verticalHeader();
    const int before = rows->offset();
    rows->setOffsetToSectionPosition(verticalScrollBar()->value());
    return rows->offset() != before;
}

// The scroll bars as a report list sets them: a step of one row, a page of
// the whole rows that fit; sideways by pixels, a step of a share of the width.
void TodayListView::setScrollBarFigures() {
    QSize port = viewport()->size();
    if (!port.isValid()) port = QSize(0, 0);
    const int rows = rowCount();
    int inView = itemsInViewport();
    if (rows > 0) inView = std::max(1, inView);
    QScrollBar* vbar = verticalScrollBar();
    vbar->setRange(0, rows - inView);
    vbar->setPageStep(inView);
    vbar->setSingleStep(1);

    const QHeaderView* columns = horizontalHeader();
    const int columnCount = columns->count();
    int columnsInView = 0;
    for (int width = 0, column = columnCount - 1; column >= 0; --column) {
        width += columns->sectionSize(columns->logicalIndex(column));
        if (width > port.width()) break;
        ++columnsInView;
    }
    if (columnCount > 0) columnsInView = std::max(1, columnsInView);
    const int length = columns->length();
    const QSize most = maximumViewportSize();
    if (most.width() >= length && vbar->maximum() <= 0) port = most;
    QScrollBar* hbar = horizontalScrollBar();
    hbar->setPageStep(port.width());
    hbar->setRange(0, std::max(length - port.width(), 0));
    hbar->setSingleStep(std::max(port.width() / (columnsInView + 1), 2));
}

int TodayListView::rowCount() const { return model() ? model()->rowCount(rootIndex()) : 0; }

int TodayListView::itemsInViewport() const {
    return rowHeight_ <= 0 ? rowCount() : viewport()->height() / rowHeight_;
}

int TodayListView::rowAtY(int y) const {
    const int rows = rowCount();
    if (rows == 0 || rowHeight_ <= 0) return -1;
    if (y < 0) y -= rowHeight_ - 1;
    const int row = verticalScrollBar()->value() + y / rowHeight_;
    return row >= rows || row < 0 ? -1 : row;
}

int TodayListView::yOfRow(int row) const { return rowHeight_ * (row - verticalScrollBar()->value()); }

QModelIndex TodayListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    executeDelayedItemsLayout();
    const QAbstractItemModel* m = model();
    const int rows = rowCount();
    const QHeaderView* columns = horizontalHeader();
    const auto at = [&](int row, int column) {
        return row < 0 || row >= rows ? QModelIndex() : m->index(row, column, rootIndex());
    };

    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        // The first row, in its first column shown.
        int c = 0;
        while (c < columns->count() && columns->isSectionHidden(columns->logicalIndex(c))) ++c;
        if (rows > 0 && c < columns->count()) return at(0, columns->logicalIndex(c));
        return {};
    }
    const int row = std::max(0, current.row());
    switch (action) {
    case MoveNext:
    case MoveDown:
        return at(std::min(row + 1, rows - 1), current.column());
    case MovePrevious:
    case MoveUp:
        return at(std::max(row - 1, 0), current.column());
    case MoveLeft:
    case MoveRight: {
        // Whole rows are selected: the keys move the list sideways.
        QScrollBar* bar = horizontalScrollBar();
        bar->setValue(bar->value() + (action == MoveLeft ? -bar->singleStep() : bar->singleStep()));
        updateGeometries();
        viewport()->update();
        break;
    }
    case MovePageUp: {
        const int r = rowAtY(yOfRow(row) - viewport()->height());
        return at(r == -1 ? 0 : r, current.column());
    }
    case MovePageDown: {
        const int r = rowAtY(yOfRow(row) + viewport()->height());
        return at(r == -1 ? rows - 1 : r, current.column());
    }
    case MoveHome:
        return at(0, current.column());
    case MoveEnd:
        return at(rows - 1, current.column());
    }
    return current;
}

void TodayListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.model() != model() || index.row() < 0 || index.column() < 0) return;
    executeDelayedItemsLayout();
    setScrollBarFigures();
    int row = index.row();
    const QRect area = viewport()->rect();

    QScrollBar* vbar = verticalScrollBar();
    const int top = vbar->value();
    const int bottom = top + vbar->pageStep();
    if (hint == EnsureVisible && row >= top && row < bottom) {
        // in view already
    } else if (hint == PositionAtTop || (hint == EnsureVisible && row < top)) {
        vbar->setValue(row);
    } else {
        int y = hint == PositionAtCenter ? area.height() / 2 + rowHeight_ - 1 : area.height();
        if (y > rowHeight_) {
            while (row >= 0) {
                y -= rowHeight_;
                if (y < 0) {
                    ++row;
                    break;
                }
                --row;
            }
        }
        vbar->setValue(row);
    }

    const QHeaderView* columns = horizontalHeader();
    const int width = viewport()->width();
    const int offset = columns->offset();
    const int left = columns->sectionPosition(index.column());
    const int cell = columns->sectionSize(index.column());
    QScrollBar* hbar = horizontalScrollBar();
    if (hint == PositionAtCenter) hbar->setValue(left - (width - cell) / 2);
    else if (left - offset < 0 || cell > width) hbar->setValue(left);
    else if (left - offset + cell > width) hbar->setValue(left - width + cell);
}

// A column's width that fits its texts (a double-click on the edge of its
// section): the widest text of the rows in view, and of as many more rows
// around them as the header's precision allows.
int TodayListView::sizeHintForColumn(int column) const {
    const_cast<TodayListView*>(this)->executeDelayedItemsLayout();
    const int rows = rowCount();
    if (rows == 0) return -1;
    ensurePolished();
    QStyleOptionViewItem option;
    QAbstractItemView::initViewItemOption(&option);
    const int most = horizontalHeader()->resizeContentsPrecision();
    const auto widthOf = [&](int row, int w) {
        const QModelIndex index = model()->index(row, column, rootIndex());
        return std::max(w, itemDelegateForIndex(index)->sizeHint(option, index).width());
    };

    const int value = verticalScrollBar()->value();
    int start = value < 0 || value >= rows ? -1 : value;
    int end = -1;
    if (start >= 0) {
        end = rows - 1;
        for (int i = start, y = 0; i < rows; ++i) {
            y += rowHeight_;
            if (y > viewport()->height()) {
                end = i;
                break;
            }
        }
    }
    if (start < 0 || end < 0 || end == rows - 1) {
        end = rows - 1;
        if (most < 0) {
            start = 0;
        } else if (most == 0) {
            start = std::max(0, end - 1);
            int remaining = viewport()->height();
            while (start > 0 && remaining > 0) {
                remaining -= rowHeight_;
                --start;
            }
        } else {
            start = std::max(0, end - most);
        }
    }
    int w = 0;
    int done = 0;
    for (int i = start; i <= end; ++i) {
        w = widthOf(i, w);
        if (++done == most) break;
    }
    --end;
    if (most == 0) done = 0;
    while (done != most && (start > 0 || end < rows - 1)) {
        int row = -1;
        if ((done % 2 && start > 0) || end == rows - 1) {
            if (start > 0) row = --start;
        } else if (end < rows - 1) {
            row = ++end;
        }
        if (row < 0) continue;
        w = widthOf(row, w);
        ++done;
    }
    return w;
}

void TodayListView::updateRow(const QModelIndex& index) {
    if (!index.isValid()) return;
    const QRect r = visualRect(index);
    viewport()->update(QRect(0, r.y(), viewport()->width(), r.height()));
}

void TodayListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // The focus frame goes across the row.
    updateRow(previous);
    updateRow(current);
}

bool TodayListView::viewportEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        hover_ = indexAt(static_cast<QHoverEvent*>(e)->position().toPoint());
        break;
    case QEvent::MouseMove:
        hover_ = indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        hover_ = QModelIndex();
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(e);
}

// The rows that the region touches, each painted whole: its cells in the
// columns shown, the selection through the cells' delegate, and the focus
// frame across the current row while the list has the focus.
void TodayListView::paintEvent(QPaintEvent* e) {
    executeDelayedItemsLayout();
    QPainter painter(viewport());
    const int rows = rowCount();
    const QHeaderView* columns = horizontalHeader();
    if (rows == 0 || columns->count() == 0 || !itemDelegate()) return;
    const int first = verticalScrollBar()->value();
    if (first < 0 || first >= rows) return;

    QStyleOptionViewItem option;
    QAbstractItemView::initViewItemOption(&option);
    const QStyle::State state = option.state;
    const int width = viewport()->width();
    const QRegion& region = e->region();
    const bool multipleRects = region.rectCount() > 1;
    std::vector<int> drawn;
    for (const QRect& a : region) {
        const QRect area = multipleRects ? QRect(0, a.y(), width, a.height()) : a;
        int left = columns->visualIndexAt(area.left());
        int right = columns->visualIndexAt(area.right());
        if (left == -1) left = 0;
        if (right == -1) right = columns->count() - 1;
        if (left > right) std::swap(left, right);

        int i = first, y = 0;
        for (; i < rows; ++i) {
            if (y + rowHeight_ > area.top()) break;
            y += rowHeight_;
        }
        for (; i < rows && y <= area.bottom(); ++i) {
            option.rect.setRect(0, y, width, rowHeight_);
            option.state = state | (i < rows - 1 ? QStyle::State_Sibling : QStyle::State_None);
            if (!multipleRects || std::find(drawn.begin(), drawn.end(), i) == drawn.end()) {
                drawRow(&painter, option, i, left, right);
                if (multipleRects) drawn.push_back(i);
            }
            y += rowHeight_;
        }
    }
}

void TodayListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, int row, int left,
                            int right) const {
    const QAbstractItemModel* m = model();
    const QHeaderView* columns = horizontalHeader();
    const QModelIndex current = currentIndex();
    const QStyle::State state = option.state;
    const bool enabled = state & QStyle::State_Enabled;
    const int y = option.rect.y(), height = option.rect.height();
    const int count = columns->count();

    const bool hasFocus = this->hasFocus();
    bool currentRowHasFocus = false;
    if (hasFocus && current.isValid()) {
        for (int c = 0; c < left && !currentRowHasFocus; ++c) currentRowHasFocus = m->index(row, c, rootIndex()) == current;
        for (int c = right; c < count && !currentRowHasFocus; ++c)
            currentRowHasFocus = m->index(row, c, rootIndex()) == current;
    }
    const bool hoverRow = hover_.parent() == rootIndex() && hover_.row() == row;

    // The columns shown from `left` to `right`, and where each stands among
    // the shown ones (for a style that draws a row's ends otherwise).
    int beforeLeft = -1, afterRight = -1;
    for (int v = left - 1; v >= 0; --v) {
        const int logical = columns->logicalIndex(v);
        if (!columns->isSectionHidden(logical)) {
            beforeLeft = logical;
            break;
        }
    }
    std::vector<int> shown;
    for (int v = left; v < count; ++v) {
        const int logical = columns->logicalIndex(v);
        if (columns->isSectionHidden(logical)) continue;
        if (v > right) {
            afterRight = logical;
            break;
        }
        shown.push_back(logical);
    }

    QStyleOptionViewItem opt = option;
    opt.showDecorationSelected = true;  // whole rows are selected
    for (size_t k = 0; k < shown.size(); ++k) {
        const int section = shown[k];
        const int next = k + 1 < shown.size() ? shown[k + 1] : afterRight;
        const int prev = k > 0 ? shown[k - 1] : beforeLeft;
        QStyleOptionViewItem::ViewItemPosition position;
        if (count == 1 || (next == 0 && prev == -1) || (section == 0 && next == -1))
            position = QStyleOptionViewItem::OnlyOne;
        else if (section == 0 || (next != 0 && prev == -1))
            position = QStyleOptionViewItem::Beginning;
        else if (next == 0 || next == -1)
            position = QStyleOptionViewItem::End;
        else
            position = QStyleOptionViewItem::Middle;

        const QModelIndex index = m->index(row, section, rootIndex());
        if (!index.isValid()) continue;
        opt.state = state;
        opt.viewItemPosition = position;
        if (selectionModel()->isSelected(index)) opt.state |= QStyle::State_Selected;
        if (hasFocus && current == index) currentRowHasFocus = true;
        opt.state.setFlag(QStyle::State_MouseOver, hoverRow || index == hover_);
        if (enabled) {
            QPalette::ColorGroup group;
            if (!(m->flags(index) & Qt::ItemIsEnabled)) {
                opt.state &= ~QStyle::State_Enabled;
                group = QPalette::Disabled;
            } else {
                group = (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
            }
            opt.palette.setCurrentColorGroup(group);
        }
        // The row's background (a style's stripes), then the cell.
        const QStyle::State cellState = opt.state;
        opt.state &= ~QStyle::State_Selected;
        opt.rect.setRect(columnViewportPosition(section), y, columns->sectionSize(section), height);
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, painter, this);
        opt.state = cellState;
        itemDelegateForIndex(index)->paint(painter, opt, index);
    }

    if (currentRowHasFocus) {
        QStyleOptionFocusRect o;
        o.QStyleOption::operator=(option);
        o.state |= QStyle::State_KeyboardFocusChange;
        const QPalette::ColorGroup group = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        o.backgroundColor = option.palette.color(
            group, selectionModel()->isSelected(m->index(row, 0, rootIndex())) ? QPalette::Highlight : QPalette::Window);
        int x = 0;
        if (!option.showDecorationSelected) x = columns->sectionPosition(0);
        const QRect frame(x - columns->offset(), y, columns->length() - x, height);
        o.rect = style()->visualRect(layoutDirection(), viewport()->rect(), frame);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, painter);
        // The first column moved away from the left: its own frame too.
        if (!option.showDecorationSelected && columns->sectionsMoved() && columns->visualIndex(0) != 0) {
            o.rect = style()->visualRect(layoutDirection(), viewport()->rect(),
                                         QRect(0, y, columns->sectionPosition(0), height));
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, painter);
        }
    }
}

void TodayListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QTableView::rowsInserted(parent, start, end);
    QWidget* port = viewport();
    if (parent != rootIndex() || !port->isVisible() || !updatesEnabled() || !port->updatesEnabled()) return;
    // Lay the rows out now, without the repaint of the whole list that a
    // layout asks for: what is on screen only moves, and the column headers
    // stay as they are. When the scroll bar is shown already, it stays shown
    // as the list grows and only its range changes: the layout of the frame
    // around the list would repaint both scroll bars and the frame as they
    // were, and the bar is repainted only when its thumb or arrows look
    // otherwise (a long day's thumb is at its least length and stays where
    // it was).
    QScrollBar* bar = verticalScrollBar();
    const bool barStays = bar->isVisible() && bar->maximum() > bar->minimum();
    const BarLook before = lookOf(bar);
    std::vector<QWidget*> quiet{port, horizontalHeader()->viewport()};
    if (barStays) quiet.insert(quiet.end(), {bar, bar->parentWidget(), horizontalScrollBar()->parentWidget()});
    {
        const QSignalBlocker sameBars(barStays ? bar : nullptr);
        for (QWidget* w : quiet) w->setAttribute(Qt::WA_UpdatesDisabled, true);
        executeDelayedItemsLayout();
        for (QWidget* w : quiet) w->setAttribute(Qt::WA_UpdatesDisabled, false);
    }
    if (barStays && !(lookOf(bar) == before)) bar->update();
    int column = 0;
    while (column < horizontalHeader()->count() && isColumnHidden(column)) ++column;
    const QRect firstRow = visualRect(model()->index(start, column, rootIndex()));
    const int top = std::max(0, firstRow.top());
    if (top >= port->height() || firstRow.height() <= 0) return;
    port->scroll(0, firstRow.height() * (end - start + 1), QRect(0, top, port->width(), port->height() - top));
}
