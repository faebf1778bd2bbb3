/*
 * Shows rows of text in a tree view set up as a flat list, backed by ReportModel and painted by
 * ReportCellDelegate. The model keeps its cells in a TextTable. Rows come either as plain string
 * lists, with each row's own length kept in widths_, or as a table plus column sources, where each
 * shown column maps to a table column, a running number or a formatter. order_ maps shown rows to
 * stored rows only where they differ and stays empty otherwise. The delegate reads text through
 * the model's text() when it can and caches shaped, elided text per text and width.
 */
#include "platform/ReportList.h"

#include "platform/Vb.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <algorithm>

// Hashes both members of the key, text and width.
size_t qHash(const ReportCellDelegate::CellKey& k, size_t seed) noexcept {
    return qHashMulti(seed, k.text, k.width);
}

// The cache starts at kMinCells and is grown in shapedText to cover the view.
ReportCellDelegate::ReportCellDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view), view_(view), shaped_(kMinCells) {}

ReportCellDelegate::~ReportCellDelegate() = default;

void ReportCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const ReportModel*>(index.model());
    const QString text = model ? model->text(index.row(), index.column()) : index.data(Qt::DisplayRole).toString();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    // The highlight is filled even for an empty cell, so a selected row looks whole.
    if (selected) painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    if (text.isEmpty()) return;
    // One pixel beyond the style's focus-frame margin on each side; a column too narrow for that
    // margin draws no text.
    const int margin = view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
    const QRect r = option.rect.adjusted(margin, 0, -margin, 0);
    if (r.width() <= 0) return;
    const QStaticText* shaped = shapedText(painter, option, text, r.width());
    if (painter->font() != option.font) painter->setFont(option.font);
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics& fm = option.fontMetrics;
    // The text is centred vertically by the font's line height.
    painter->drawStaticText(QPointF(r.left(), r.top() + (r.height() - fm.height()) / 2), *shaped);
}

const QStaticText* ReportCellDelegate::shapedText(QPainter* painter, const QStyleOptionViewItem& option,
                                                  const QString& text, int width) const {
    // Shaped text depends on the font, so a new font empties the cache.
    if (option.font != font_) {
        shaped_.clear();
        font_ = option.font;
    }
    // Room for the cells of two screens of the list as it stands, so that a
    // repaint finds every cell it shows.
    const int rowHeight = std::max(1, option.rect.height());
    // Example: a 400 px viewport, 20 px rows and 5 columns give (20 + 2) * 5 = 110 cells, so the
    // cache holds at least 220.
    const qsizetype screen = (view_->viewport()->height() / rowHeight + 2) *
                             qsizetype(view_->model() ? std::max(1, view_->model()->columnCount()) : 1);
    // The limit only grows; a view that shrinks keeps the larger limit.
    if (shaped_.maxCost() < 2 * screen) shaped_.setMaxCost(2 * screen);

    const CellKey key{text, width};
    // The cache owns each QStaticText; paint uses the returned pointer before another lookup can
    // evict it.
    if (QStaticText* kept = shaped_.object(key)) return kept;
    const QFontMetrics& fm = option.fontMetrics;
    // Text that fits is kept whole; longer text is cut at the width with a trailing ellipsis.
    auto* st = new QStaticText(fm.horizontalAdvance(text) <= width ? text : fm.elidedText(text, Qt::ElideRight, width));
    st->setTextFormat(Qt::PlainText);
    // Prepared for the painter's current transform, so the layout is worked out once per key.
    st->prepare(painter->transform(), option.font);
    shaped_.insert(key, st);
    return st;
}

void ReportModel::addColumn(const QString& header) {
    // A new column's index is the current header count, so columns are only appended.
    const int c = static_cast<int>(headers_.size());
    beginInsertColumns(QModelIndex(), c, c);
    headers_ << header;
    endInsertColumns();
}

// Pads every row to the widest row's column count, while widths records each row's own length so
// that rowTexts can give back the same number of texts. Example: rows {a,b} and {c} give a
// two-column table with widths 2 and 1.
TextTable ReportModel::tableOf(const std::vector<QStringList>& rows, std::vector<quint32>* widths) {
    qsizetype width = 0;
    for (const QStringList& r : rows) width = std::max(width, r.size());
    TextTable t;
    t.ok = true;
    t.columns = QStringList(width);
    widths->clear();
    widths->reserve(rows.size());
    for (const QStringList& r : rows) {
        widths->push_back(static_cast<quint32>(r.size()));
        for (qsizetype c = 0; c < width; ++c) t.append(c < r.size() ? QStringView(r[c]) : QStringView());
    }
    return t;
}

void ReportModel::setRows(std::vector<QStringList> rows) {
    beginResetModel();
    sources_.clear();
    order_.clear();
    table_ = tableOf(rows, &widths_);
    shown_ = static_cast<int>(rows.size());
    // Rows without any text have no row in the table: they are shown by the order.
    if (table_.count() != shown_) {
        // In that case order_ is the identity map, one entry for each given row.
        order_.resize(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) order_[r] = static_cast<quint32>(r);
    }
    endResetModel();
}

void ReportModel::setRows(TextTable table, std::vector<ReportColumnSource> sources) {
    beginResetModel();
    table_ = std::move(table);
    sources_ = std::move(sources);
    order_.clear();
    widths_.clear();
    // Every table row is shown in table order; no widths apply, since the sources give the width.
    shown_ = table_.count();
    endResetModel();
}

void ReportModel::refill(const std::function<TextTable()>& query,
                         const std::function<std::vector<ReportColumnSource>(const TextTable&)>& sourcesOf) {
    // State is emptied first, so the model holds no old rows while query and sourcesOf run.
    beginResetModel();
    table_ = TextTable();
    sources_.clear();
    order_.clear();
    widths_.clear();
    shown_ = 0;
    table_ = query();
    sources_ = sourcesOf(table_);
    shown_ = table_.count();
    endResetModel();
}

void ReportModel::addRow(QStringList texts) {
    const int r = shown_;
    beginInsertRows(QModelIndex(), r, r);
    // Fast path: plain rows, a row no wider than the table, and one width per table row; the new
    // row is appended in place.
    if (sources_.empty() && texts.size() <= table_.columns.size() && !table_.columns.isEmpty() &&
        table_.count() == static_cast<int>(widths_.size())) {
        const auto s = static_cast<quint32>(table_.count());
        widths_.push_back(static_cast<quint32>(texts.size()));
        for (qsizetype c = 0; c < table_.columns.size(); ++c)
            table_.append(c < texts.size() ? QStringView(texts[c]) : QStringView());
        // An existing order_ must list the new stored row too; an empty order_ still means
        // identity.
        if (!order_.empty()) order_.push_back(s);
    } else {
        // The rows as they are shown, and the new one after them.
        std::vector<QStringList> all = rows();
        all.push_back(std::move(texts));
        sources_.clear();
        order_.clear();
        table_ = tableOf(all, &widths_);
        if (table_.count() != static_cast<int>(all.size())) {
            order_.resize(all.size());
            for (size_t i = 0; i < all.size(); ++i) order_[i] = static_cast<quint32>(i);
        }
    }
    ++shown_;
    endInsertRows();
}

void ReportModel::removeRowAt(int row) {
    if (row < 0 || row >= shown_) return;
    beginRemoveRows(QModelIndex(), row, row);
    // Removal needs a map, so an empty order_ first becomes the identity; the stored row itself
    // stays in the table.
    if (order_.empty()) {
        order_.resize(static_cast<size_t>(shown_));
        for (size_t r = 0; r < order_.size(); ++r) order_[r] = static_cast<quint32>(r);
    }
    order_.erase(order_.begin() + row);
    --shown_;
    endRemoveRows();
}

ReportModel::CellPlace ReportModel::place(int row, int column) const {
    CellPlace p;
    // Positions out of range return the default place, which text() and storedUtf8() treat as no
    // cell.
    if (row < 0 || row >= shown_ || column < 0) return p;
    p.row = stored(row);
    if (sources_.empty()) {
        const auto r = static_cast<size_t>(p.row);
        // Beyond a row's own length the cell is blank, even though the padded table has a slot
        // there.
        if (r < widths_.size() && column < static_cast<int>(widths_[r])) p.column = column;
        return p;
    }
    if (column >= static_cast<int>(sources_.size())) return p;
    p.source = &sources_[static_cast<size_t>(column)];
    p.column = p.source->column;
    return p;
}

QString ReportModel::text(int row, int column) const {
    const CellPlace p = place(row, column);
    // Numbers the stored row from 1: stored row 0 shows "1".
    if (p.source && p.source->runningNumber) return QString::number(p.row + 1);
    if (p.column < 0) return {};
    const QString t = table_.text(p.row, p.column);
    // The formatter gets the stored text; storedUtf8 skips the formatter.
    return p.source && p.source->format ? p.source->format(t) : t;
}

QByteArray ReportModel::storedUtf8(int row, int column) const {
    const CellPlace p = place(row, column);
    if (p.source && p.source->runningNumber) return QByteArray::number(p.row + 1);
    if (p.column < 0) return {};
    return table_.utf8(p.row, p.column).toByteArray();
}

QStringList ReportModel::rowTexts(int row) const {
    QStringList out;
    if (row < 0 || row >= shown_) return out;
    const auto s = static_cast<size_t>(stored(row));
    // Plain rows give back their own length; source rows give one text per source.
    const int width = sources_.empty() ? (s < widths_.size() ? static_cast<int>(widths_[s]) : 0)
                                       : static_cast<int>(sources_.size());
    out.reserve(width);
    for (int c = 0; c < width; ++c) out << text(row, c);
    return out;
}

std::vector<QStringList> ReportModel::rows() const {
    std::vector<QStringList> out;
    out.reserve(static_cast<size_t>(shown_));
    for (int r = 0; r < shown_; ++r) out.push_back(rowTexts(r));
    return out;
}

int ReportModel::rowCount(const QModelIndex& parent) const {
    // Flat list: only the invisible root has children.
    return parent.isValid() ? 0 : shown_;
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
    setItemDelegate(new ReportCellDelegate(this));
    // Set up as a flat, read-only list with single-row selection and fixed header columns; uniform
    // row heights spare measuring each row.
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
    // A zero or negative width hides the column but keeps its index, so the columns after it keep
    // their numbers.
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
void ReportList::refill(const std::function<TextTable()>& query,
                        const std::function<std::vector<ReportColumnSource>(const TextTable&)>& sourcesOf) {
    model_->refill(query, sourcesOf);
}
void ReportList::addRow(QStringList texts) { model_->addRow(std::move(texts)); }
void ReportList::removeRowAt(int row) { model_->removeRowAt(row); }
void ReportList::clear() { model_->clear(); }

int ReportList::selectedRow() const {
    const QModelIndexList sel = selectionModel()->selectedRows();
    // With single selection there is at most one selected row; -1 means none.
    return sel.isEmpty() ? -1 : sel.first().row();
}

void ReportList::selectRow(int row) {
    // A row out of range, -1 included, clears the selection.
    if (row < 0 || row >= rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex i = model_->index(row, 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
