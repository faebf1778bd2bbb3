#pragma once
// The list view in report view (MSComctlLib.ListView): columns with a header
// text and a width in twips (width 0 hides a column but keeps its data), rows
// of texts whose column 0 is the item text and whose further columns are the
// sub-items. A model and a view: thousands of rows fill at once.
//
// The rows are kept as compact text (a TextTable: one buffer for all cells)
// and a cell's shown text is made only when the view asks for it, so a
// register of a million rows fills in about the time its query takes.
#include "platform/Database.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QFont>
#include <QStaticText>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <functional>
#include <vector>

// Where the cells of a list column come from when the rows are a query's
// table: a column of the table, shown as stored or through a format, or the
// row's running number in the fill (1, 2, 3 ... in the table's order; a
// removed row takes its number with it).
struct ReportColumnSource {
    int column = -1;  // the table's column; -1: empty cells
    // Makes the shown text from the stored one; null: as stored.
    QString (*format)(QStringView stored) = nullptr;
    bool runningNumber = false;

    static ReportColumnSource RunningNumber() { return {-1, nullptr, true}; }
};

class ReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void addColumn(const QString& header);
    const QStringList& headers() const { return headers_; }
    // Every row's texts as shown, hidden columns included.
    std::vector<QStringList> rows() const;
    // One row's texts as shown: a row given as texts has its own length, a
    // row of a table one text per source.
    QStringList rowTexts(int row) const;

    // Replaces every row (ListItems.Clear followed by the adds): by texts as
    // they are shown, or by a query's table and the source of each list column.
    void setRows(std::vector<QStringList> rows);
    void setRows(TextTable table, std::vector<ReportColumnSource> sources);
    // The same as one replacement of the rows: the old rows are freed before
    // `query` runs (a long list is never held twice), then its table and the
    // sources made for it are shown.
    void refill(const std::function<TextTable()>& query,
                const std::function<std::vector<ReportColumnSource>(const TextTable&)>& sourcesOf);
    void addRow(QStringList texts);
    void removeRowAt(int row);
    void clear() { setRows(std::vector<QStringList>{}); }
    // The text of a cell as shown; the empty text outside the rows or columns.
    QString text(int row, int column) const;
    // The stored text the cell is made from, as the rows hold it: a table's
    // cell as its query read it (before any format, the bytes as the file
    // holds them, valid UTF-8 or not), a running number's digits, the UTF-8
    // of a row given as texts. What a delete names its row by, whatever the
    // cell shows of it. Empty outside the rows or columns.
    QByteArray storedUtf8(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Rows given as texts: a table of them, one column per text, and each
    // row's own length.
    static TextTable tableOf(const std::vector<QStringList>& rows, std::vector<quint32>* widths);
    int stored(int row) const { return order_.empty() ? row : static_cast<int>(order_[static_cast<size_t>(row)]); }
    // Where a shown cell's text lies: the table's row and column (-1: no
    // stored text) and the list column's source (null: rows given as texts).
    struct CellPlace {
        int row = -1, column = -1;
        const ReportColumnSource* source = nullptr;
    };
    CellPlace place(int row, int column) const;

    QStringList headers_;
    TextTable table_;
    std::vector<ReportColumnSource> sources_;  // empty: the table's columns as they are
    int shown_ = 0;                            // how many rows are shown
    std::vector<quint32> order_;   // the table's row of each shown row; empty: all, in the table's order
    std::vector<quint32> widths_;  // rows given as texts: the length of each (by the table's row)
};

// Paints a cell as the report view shows it: its text on one line from the
// left, cut with an ellipsis where the column is too narrow, in the
// selection's colours on the selected row. The text comes straight from the
// model (a ReportModel's compact rows, or any model's display text), without
// the item style's text layout and its dozen questions to the model per cell.
//
// A cell's text is shaped once: the laid-out text (cut to its column) is kept
// and drawn again while the text, the list's font and the column's width
// stay, so a repaint only draws glyphs. Only what was painted lately is kept,
// about two screens of cells, however many rows the list holds.
class ReportCellDelegate : public QStyledItemDelegate {
public:
    explicit ReportCellDelegate(QAbstractItemView* view);
    ~ReportCellDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The texts kept shaped (tests).
    qsizetype shapedCount() const { return shaped_.size(); }

    struct CellKey {
        QString text;
        int width = 0;  // the room for the text, in pixels
        bool operator==(const CellKey& o) const { return width == o.width && text == o.text; }
    };

private:
    static constexpr qsizetype kMinCells = 512;
    const QStaticText* shapedText(QPainter* painter, const QStyleOptionViewItem& option, const QString& text,
                                  int width) const;

    QAbstractItemView* view_;
    mutable QFont font_;                           // the font the kept texts were shaped in
    mutable QCache<CellKey, QStaticText> shaped_;  // the least recently painted go first
};
size_t qHash(const ReportCellDelegate::CellKey& k, size_t seed = 0) noexcept;

class ReportList : public QTreeView {
    Q_OBJECT
public:
    explicit ReportList(QWidget* parent = nullptr);

    // ColumnHeaders.Add: a header text and a width in twips; 0 hides the column.
    void addColumn(const QString& header, int widthTwips);
    int columnCount() const { return model_->columnCount(); }
    QStringList headers() const { return model_->headers(); }

    void setRows(std::vector<QStringList> rows);
    void setRows(TextTable table, std::vector<ReportColumnSource> sources);
    void refill(const std::function<TextTable()>& query,
                const std::function<std::vector<ReportColumnSource>(const TextTable&)>& sourcesOf);
    void addRow(QStringList texts);
    void removeRowAt(int row);
    void clear();
    int rowCount() const { return model_->rowCount(); }
    QString text(int row, int column) const { return model_->text(row, column); }
    QByteArray storedUtf8(int row, int column) const { return model_->storedUtf8(row, column); }
    std::vector<QStringList> rows() const { return model_->rows(); }

    // The selected row (SelectedItem), -1 when none is selected.
    int selectedRow() const;
    void selectRow(int row);

    ReportModel* reportModel() const { return model_; }

private:
    ReportModel* model_;
};
