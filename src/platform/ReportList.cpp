#include "platform/ReportList.h"

#include "platform/Vb.h"

#include <QHeaderView>
#include <QItemSelectionModel>

void ReportModel::addColumn(const QString& header) {
    const int c = static_cast<int>(headers_.size());
    beginInsertColumns(QModelIndex(), c, c);
    headers_ << header;
    endInsertColumns();
}

void ReportModel::setRows(std::vector<QStringList> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ReportModel::addRow(QStringList texts) {
    const int r = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), r, r);
    rows_.push_back(std::move(texts));
    endInsertRows();
}

void ReportModel::removeRowAt(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

QString ReportModel::text(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    const QStringList& r = rows_[static_cast<size_t>(row)];
    return column >= 0 && column < r.size() ? r[column] : QString();
}

int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return text(index.row(), index.column());
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= headers_.size())
        return {};
    return headers_[section];
}

ReportList::ReportList(QWidget* parent) : QTreeView(parent), model_(new ReportModel(this)) {
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
}

void ReportList::addColumn(const QString& header, int widthTwips) {
    model_->addColumn(header);
    const int c = model_->columnCount() - 1;
    if (widthTwips <= 0) {
        setColumnHidden(c, true);
    } else {
        setColumnWidth(c, Units::px(widthTwips));
    }
}

void ReportList::setRows(std::vector<QStringList> rows) { model_->setRows(std::move(rows)); }
void ReportList::addRow(QStringList texts) { model_->addRow(std::move(texts)); }
void ReportList::removeRowAt(int row) { model_->removeRowAt(row); }
void ReportList::clear() { model_->clear(); }

int ReportList::selectedRow() const {
    const QModelIndexList sel = selectionModel()->selectedRows();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void ReportList::selectRow(int row) {
    if (row < 0 || row >= rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex i = model_->index(row, 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
