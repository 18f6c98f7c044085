#pragma once
// What the table tab shows, read through its view's model in the order on screen.
#include <QAbstractItemModel>
#include <QString>
#include <QTreeView>

namespace veltaro::test {

inline int shown_rows(const QTreeView* view) { return view->model()->rowCount(); }
inline int shown_columns(const QTreeView* view) { return view->model()->columnCount(); }
inline QString cell(const QTreeView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}
inline Qt::Alignment cell_alignment(const QTreeView* view, int row, int column) {
    return Qt::Alignment(view->model()->index(row, column).data(Qt::TextAlignmentRole).toInt());
}
inline QString heading(const QTreeView* view, int column) {
    return view->model()->headerData(column, Qt::Horizontal).toString();
}

} // namespace veltaro::test
