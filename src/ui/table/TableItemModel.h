#pragma once
// The shown table as a Qt item model: the texts of a built TableModel, shown
// in the order of the last heading click. Sorting only reorders the display;
// the TableModel (and the raw table that the export writes) stays as built.
#include <QAbstractTableModel>
#include <optional>
#include <vector>

#include "core/table/SortKey.h"
#include "core/table/TableModel.h"

namespace veltaro::ui {

class TableItemModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `table` (which has a table) in its built order, unsorted.
    void show(TableModel table);
    // No table: no rows, no columns, no headings.
    void clear();
    const std::optional<TableModel>& table() const { return table_; }

    // A click on the heading of `column`: sorts the shown rows by its texts,
    // stable, in the direction the sort state gives for that column.
    void sort_by_heading(std::size_t column);
    void set_alignment(std::size_t column, CellAlign align);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::optional<TableModel> table_;
    // Display row -> row of the built table.
    std::vector<std::size_t> order_;
    std::vector<Qt::Alignment> alignments_;
    SortState sort_;
};

} // namespace veltaro::ui
