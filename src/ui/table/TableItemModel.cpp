/*
 * Serves the built table's texts to the view through order_, which maps each displayed row to a
 * built one. show() starts with the built order, sort_by_heading rearranges only order_, and
 * data() looks every cell up through it. The table, order_, alignments_ and the sort state belong
 * together, so show() and clear() replace all four inside one model reset.
 */
#include "ui/table/TableItemModel.h"

#include <cassert>
#include <numeric>

namespace veltaro::ui {

namespace {
Qt::Alignment qt_alignment(CellAlign align) {
    return (align == CellAlign::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}
} // namespace

void TableItemModel::show(TableModel table) {
    assert(table.has_table());
    beginResetModel();
    order_.resize(table.rows.size());
    // Starts as 0, 1, 2 and so on: each displayed row is the built row of the same number.
    std::iota(order_.begin(), order_.end(), std::size_t(0));
    // Every heading gets an alignment, left by default, so data() can index by any valid column;
    // surplus alignments of the table are ignored.
    alignments_.assign(table.headings.size(), qt_alignment(CellAlign::Left));
    for (std::size_t c = 0; c < table.alignments.size() && c < alignments_.size(); ++c)
        alignments_[c] = qt_alignment(table.alignments[c]);
    // Moved only now, as the lines above still read `table`.
    table_ = std::move(table);
    sort_ = SortState();
    endResetModel();
}

void TableItemModel::clear() {
    beginResetModel();
    table_.reset();
    order_.clear();
    alignments_.clear();
    sort_ = SortState();
    endResetModel();
}

void TableItemModel::sort_by_heading(std::size_t column) {
    if (!table_ || column >= table_->headings.size()) return;
    std::vector<std::string> texts;
    texts.reserve(order_.size());
    // The texts are taken in displayed order, so rows with equal texts keep the order the previous
    // sort gave them.
    for (std::size_t r : order_) {
        const auto& row = table_->rows[r];
        texts.push_back(column < row.size() ? row[column] : std::string());
    }
    // Changes the sort state, so it comes after the check of the column: an ignored click leaves
    // the state as it was.
    const bool descending = sort_.take_click(column);
    emit layoutAboutToBeChanged();
    std::vector<std::size_t> shown;
    shown.reserve(order_.size());
    // The sorted numbers are displayed positions and must go through the old order_: with order_
    // 2, 0, 1 and the result 1, 2, 0 the new order is 0, 1, 2.
    for (std::size_t i : sorted_row_order(texts, descending)) shown.push_back(order_[i]);
    order_ = std::move(shown);
    emit layoutChanged();
    // A heading's text depends on the sort state, so all of them are refreshed, including that of
    // the column sorted before.
    emit headerDataChanged(Qt::Horizontal, 0, int(table_->headings.size()) - 1);
}

void TableItemModel::set_alignment(std::size_t column, CellAlign align) {
    if (column >= alignments_.size()) return;
    alignments_[column] = qt_alignment(align);
    emit dataChanged(index(0, int(column)), index(rowCount() - 1, int(column)), {Qt::TextAlignmentRole});
}

int TableItemModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a cell has no rows beneath it.
    return parent.isValid() ? 0 : int(order_.size());
}

int TableItemModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !table_ ? 0 : int(table_->headings.size());
}

QVariant TableItemModel::data(const QModelIndex& index, int role) const {
    const bool in_range = table_ && index.isValid() && index.row() < rowCount() && index.column() < columnCount();
    if (!in_range) return {};
    if (role == Qt::TextAlignmentRole) return int(alignments_[std::size_t(index.column())]);
    if (role != Qt::DisplayRole) return {};
    const auto& row = table_->rows[order_[std::size_t(index.row())]];
    const auto c = std::size_t(index.column());
    // A row may be shorter than the headings; its lacking cells show empty and also sort as empty
    // texts.
    return c < row.size() ? QString::fromStdString(row[c]) : QString();
}

QVariant TableItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const bool heading = orientation == Qt::Horizontal && role == Qt::DisplayRole && table_ && section >= 0 &&
                         section < columnCount();
    // All else goes to the base class, which numbers the rows from 1 in a vertical header.
    if (!heading) return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(sort_.heading(std::size_t(section), table_->headings[std::size_t(section)]));
}

} // namespace veltaro::ui
