#pragma once
// The list view in report view (MSComctlLib.ListView): columns with a header
// text and a width in twips (width 0 hides a column but keeps its data), rows
// of texts whose column 0 is the item text and whose further columns are the
// sub-items. A model and a view: thousands of rows fill at once.
#include <QAbstractTableModel>
#include <QStringList>
#include <QTreeView>
#include <vector>

class ReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void addColumn(const QString& header);
    const QStringList& headers() const { return headers_; }
    const std::vector<QStringList>& rows() const { return rows_; }

    // Replaces every row (ListItems.Clear followed by the adds).
    void setRows(std::vector<QStringList> rows);
    void addRow(QStringList texts);
    void removeRowAt(int row);
    void clear() { setRows({}); }
    // The text of a cell; the empty text outside the rows or columns.
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList headers_;
    std::vector<QStringList> rows_;
};

class ReportList : public QTreeView {
    Q_OBJECT
public:
    explicit ReportList(QWidget* parent = nullptr);

    // ColumnHeaders.Add: a header text and a width in twips; 0 hides the column.
    void addColumn(const QString& header, int widthTwips);
    int columnCount() const { return model_->columnCount(); }
    QStringList headers() const { return model_->headers(); }

    void setRows(std::vector<QStringList> rows);
    void addRow(QStringList texts);
    void removeRowAt(int row);
    void clear();
    int rowCount() const { return model_->rowCount(); }
    QString text(int row, int column) const { return model_->text(row, column); }
    const std::vector<QStringList>& rows() const { return model_->rows(); }

    // The selected row (SelectedItem), -1 when none is selected.
    int selectedRow() const;
    void selectRow(int row);

    ReportModel* reportModel() const { return model_; }

private:
    ReportModel* model_;
};
