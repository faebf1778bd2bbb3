#pragma once
// The scan window's list of today's rows: a report view of uniform rows whose
// rows lie in a table's row header, so that a row put in at the top costs the
// same on a day of 50 rows as on a day of 50,000 (a tree view lays every row
// out again for each row put in).
//
// It looks and answers exactly as the report lists of the other windows
// (ReportList, a tree view): the same column header (left-aligned captions,
// sections that can be moved and resized, none clickable), the rows as tall
// as the first row's tallest cell, no grid, the selection across the row,
// one focus frame across the current row, the scroll bars' ranges and steps,
// the keys (arrows, Page Up/Down, Home, End, Left/Right scrolling sideways),
// the click and the double-click on a section's edge. A row put in moves the
// rows below it down the screen as they are drawn, and only the new row is
// painted. Its rows are never hidden and it runs left to right, as the scan
// window's list does: the keys step from row to row.
#include <QFont>
#include <QRawFont>
#include <QTableView>

class TodayListView : public QTableView {
public:
    explicit TodayListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int sizeHintForColumn(int column) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool viewportEvent(QEvent* e) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

private:
    int rowCount() const;
    int firstRowHeight() const;
    int cellHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void takeFirstRowHeight();
    void setScrollBarFigures();
    bool rowsFollowScrollBar();
    int itemsInViewport() const;
    int rowAtY(int y) const;       // the row at a height of the viewport, -1 outside the rows
    int yOfRow(int row) const;     // the top of a row in the viewport
    void updateRow(const QModelIndex& index);
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, int row, int left, int right) const;

    int rowHeight_ = 0;            // of every row: the first row's, 0 without rows
    QPersistentModelIndex hover_;  // the cell under the pointer
    // The height of a cell of plain text, for the font, style and delegate it was taken with.
    mutable struct {
        QFont font;
        const QStyle* style = nullptr;
        const QAbstractItemDelegate* delegate = nullptr;
        QRawFont raw;  // the font's own face, without the faces that stand in for missing characters
        int height = -1;
    } plainText_;
};
