#include "platform/ReportList.h"

#include "platform/Vb.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>

void ReportModel::addColumn(const QString& header) {
    const int c = static_cast<int>(headers_.size());
    beginInsertColumns(QModelIndex(), c, c);
    headers_ << header;
    endInsertColumns();
}

TextTable ReportModel::tableOf(const std::vector<QStringList>& rows, std::vector<Row>* index) {
    qsizetype width = 0;
    for (const QStringList& r : rows) width = std::max(width, r.size());
    TextTable t;
    t.ok = true;
    t.columns = QStringList(width);
    index->clear();
    index->reserve(rows.size());
    for (const QStringList& r : rows) {
        index->push_back({static_cast<quint32>(index->size()), static_cast<quint32>(r.size())});
        for (qsizetype c = 0; c < width; ++c) t.append(c < r.size() ? QStringView(r[c]) : QStringView());
    }
    return t;
}

void ReportModel::setRows(std::vector<QStringList> rows) {
    beginResetModel();
    sources_.clear();
    table_ = tableOf(rows, &rows_);
    endResetModel();
}

void ReportModel::setRows(TextTable table, std::vector<ReportColumnSource> sources) {
    beginResetModel();
    table_ = std::move(table);
    sources_ = std::move(sources);
    const int n = table_.count();
    const auto width = static_cast<quint32>(sources_.size());
    rows_.clear();
    rows_.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) rows_.push_back({static_cast<quint32>(r), width});
    endResetModel();
}

void ReportModel::addRow(QStringList texts) {
    const int r = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), r, r);
    if (sources_.empty() && texts.size() <= table_.columns.size() && !table_.columns.isEmpty()) {
        rows_.push_back({static_cast<quint32>(table_.count()), static_cast<quint32>(texts.size())});
        for (qsizetype c = 0; c < table_.columns.size(); ++c)
            table_.append(c < texts.size() ? QStringView(texts[c]) : QStringView());
    } else {
        // The rows as they are shown, and the new one after them.
        std::vector<QStringList> all = rows();
        all.push_back(std::move(texts));
        sources_.clear();
        table_ = tableOf(all, &rows_);
    }
    endInsertRows();
}

void ReportModel::removeRowAt(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

QString ReportModel::text(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0) return {};
    const Row& r = rows_[static_cast<size_t>(row)];
    const int stored = static_cast<int>(r.stored);
    if (sources_.empty()) return column < static_cast<int>(r.width) ? table_.text(stored, column) : QString();
    if (column >= static_cast<int>(sources_.size())) return {};
    const ReportColumnSource& s = sources_[static_cast<size_t>(column)];
    if (s.runningNumber) return QString::number(stored + 1);
    if (s.column < 0) return {};
    const QString t = table_.text(stored, s.column);
    return s.format ? s.format(t) : t;
}

QStringList ReportModel::rowTexts(int row) const {
    QStringList out;
    if (row < 0 || row >= static_cast<int>(rows_.size())) return out;
    const int width = sources_.empty() ? static_cast<int>(rows_[static_cast<size_t>(row)].width)
                                       : static_cast<int>(sources_.size());
    out.reserve(width);
    for (int c = 0; c < width; ++c) out << text(row, c);
    return out;
}

std::vector<QStringList> ReportModel::rows() const {
    std::vector<QStringList> out;
    out.reserve(rows_.size());
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) out.push_back(rowTexts(r));
    return out;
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
void ReportList::setRows(TextTable table, std::vector<ReportColumnSource> sources) {
    model_->setRows(std::move(table), std::move(sources));
}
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
