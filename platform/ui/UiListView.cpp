/*
 * Wraps a QTableWidget as a row and column list view: rows are inserted, given text and data,
 * checked, selected, focused and sorted through the table. It keeps, for each row, a snapshot of
 * its selected, focused and checked state in m_known. ReportChanges compares each row with its
 * snapshot and calls the row-changed callback once for every row that differs. The table's own
 * signals lead to that comparison, at once under a test driver and otherwise once, queued, after
 * the event that caused them. Changes the list makes itself are quieted through a nesting counter,
 * and m_known is updated alongside them so they are not reported later.
 */
#include "platform/ui/UiListView.h"

#include "platform/ui/UiTestDriver.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <algorithm>
#include <numeric>

namespace
{
// A row's data is stored on its first-cell item under this role, apart from the display and check
// state roles.
constexpr int kDataRole = Qt::UserRole + 1;

// Counts nested operations during which the table's own signals are not reported.
class CQuiet
{
public:
    // Raises the depth for the lifetime of the object and lowers it at scope end, so nested quiet
    // sections and early returns keep the count balanced.
    explicit CQuiet(int& depth) : m_depth(depth) { ++m_depth; }
    ~CQuiet() { --m_depth; }

private:
    int& m_depth;
};
} // namespace

CUiListView::CUiListView(QTableWidget& table, std::function<void()> rowChanged, DWORD style)
    : m_table(table), m_rowChanged(std::move(rowChanged))
{
    m_table.setSelectionBehavior(QAbstractItemView::SelectRows);
    // LVS_SINGLESEL permits one selected row; otherwise Ctrl and Shift extend the selection.
    m_table.setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                     : QAbstractItemView::ExtendedSelection);
    m_table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table.setTabKeyNavigation(false);
    m_table.setWordWrap(false);
    m_table.setShowGrid(false);
    m_table.verticalHeader()->hide();
    // Rows are one font line plus 4 pixels high.
    m_table.verticalHeader()->setDefaultSectionSize(m_table.fontMetrics().height() + 4);
    m_table.horizontalHeader()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
    m_table.horizontalHeader()->setHighlightSections(false);
    m_table.horizontalHeader()->setStretchLastSection(false);
    m_table.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table.setColumnCount(0);
    // Cell edits (including check state), selection changes and current-row changes all lead to
    // the same change report; the table is the context object, so the connections go when the
    // table does.
    QObject::connect(&m_table, &QTableWidget::itemChanged, &m_table, [this] { OnTableSignal(); });
    QObject::connect(m_table.selectionModel(), &QItemSelectionModel::selectionChanged, &m_table,
                     [this] { OnTableSignal(); });
    QObject::connect(m_table.selectionModel(), &QItemSelectionModel::currentChanged, &m_table,
                     [this](const QModelIndex& current) { OnCurrentChanged(current); });
}

CUiListView::~CUiListView() = default;

// The row's check box is in its first cell: the focus stays there whichever cell was clicked,
// so that Space switches the check box of the focused row.
void CUiListView::OnCurrentChanged(const QModelIndex& current)
{
    // The guard returns early because setCurrentIndex emits currentChanged again for the first
    // cell, and that second call reaches OnTableSignal.
    if ((m_exStyle & LVS_EX_CHECKBOXES) && current.isValid() && current.column() != 0)
    {
        m_table.selectionModel()->setCurrentIndex(current.siblingAtColumn(0),
                                                  QItemSelectionModel::NoUpdate);
        return;
    }
    OnTableSignal();
}

void CUiListView::SetExtendedStyle(DWORD exStyle)
{
    CQuiet quiet(m_quiet);
    // Check boxes are added to existing rows only when the style newly turns them on; turning the
    // style off leaves the check flags on the items.
    bool addChecks = (exStyle & LVS_EX_CHECKBOXES) && !(m_exStyle & LVS_EX_CHECKBOXES);
    m_exStyle = exStyle;
    m_table.setShowGrid((exStyle & LVS_EX_GRIDLINES) != 0);
    for (int row = 0; addChecks && row < GetItemCount(); ++row)
    {
        m_table.item(row, 0)->setFlags(m_table.item(row, 0)->flags() | Qt::ItemIsUserCheckable);
        m_table.item(row, 0)->setCheckState(Qt::Unchecked);
        // The snapshot takes the new unchecked state so that adding the boxes is never reported as
        // a row change.
        m_known[row] = ReadRow(row);
    }
}

int CUiListView::InsertColumn(int column, const char* heading, int width)
{
    // An out-of-range column is clamped: with 3 columns, 7 appends at index 3 and -2 inserts at 0.
    // The index used is returned.
    int index = std::clamp(column, 0, m_table.columnCount());
    m_table.insertColumn(index);
    m_table.setHorizontalHeaderItem(index, new QTableWidgetItem(QString::fromUtf8(heading)));
    m_table.setColumnWidth(index, width);
    return index;
}

int CUiListView::GetColumnCount() const
{
    return m_table.columnCount();
}

std::string CUiListView::GetColumnHeading(int column) const
{
    QTableWidgetItem* item = m_table.horizontalHeaderItem(column);
    return item ? item->text().toStdString() : "";
}

int CUiListView::GetColumnWidth(int column) const
{
    return m_table.columnWidth(column);
}

int CUiListView::GetItemCount() const
{
    return m_table.rowCount();
}

bool CUiListView::IsValidRow(int row) const
{
    return row >= 0 && row < m_table.rowCount();
}

int CUiListView::InsertItem(int row, const char* text)
{
    // Clamped like columns, so inserting at row 10 of 3 appends at 3 and returns 3.
    int index = std::clamp(row, 0, m_table.rowCount());
    {
        // The quiet scope closes before ReportChanges, which would return at once while the
        // counter is raised.
        CQuiet quiet(m_quiet);
        m_table.insertRow(index);
        auto* item = new QTableWidgetItem(QString::fromUtf8(text ? text : ""));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        if (m_exStyle & LVS_EX_CHECKBOXES)
        {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        item->setData(kDataRole, QVariant::fromValue<qulonglong>(0));
        m_table.setItem(index, 0, item);
        FitColumn(index, 0);
        // The snapshot is inserted at the same index, so the snapshots of the rows below shift
        // with their rows.
        m_known.insert(m_known.begin() + index, ReadRow(index));
    }
    ReportChanges();
    return index;
}

BOOL CUiListView::DeleteItem(int row)
{
    if (!IsValidRow(row))
        return FALSE;
    {
        CQuiet quiet(m_quiet);
        m_table.removeRow(row);
        m_known.erase(m_known.begin() + row);
    }
    // Reported after the row is gone, so rows that moved up are compared against their own shifted
    // snapshots.
    ReportChanges();
    return TRUE;
}

void CUiListView::DeleteAllItems()
{
    // Clearing every row is quieted and reports nothing, since no rows remain to compare.
    CQuiet quiet(m_quiet);
    m_table.setRowCount(0);
    m_known.clear();
}

void CUiListView::SetItemText(int row, int column, const char* text)
{
    // Out-of-range rows and columns are ignored. A cell with no item yet gets one that is
    // selectable and enabled like the first cell; text cells are never checkable.
    if (!IsValidRow(row) || column < 0 || column >= m_table.columnCount())
        return;
    QTableWidgetItem* item = m_table.item(row, column);
    if (!item)
    {
        item = new QTableWidgetItem();
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        m_table.setItem(row, column, item);
    }
    item->setText(QString::fromUtf8(text ? text : ""));
    FitColumn(row, column);
}

// A column grows to the widest of its texts, so that none is cut in the dialog's size.
void CUiListView::FitColumn(int row, int column)
{
    QStyleOptionViewItem option;
    option.initFrom(m_table.viewport());
    option.font = m_table.font();
    int width =
        m_table.itemDelegate()->sizeHint(option, m_table.model()->index(row, column)).width();
    // Columns only grow: a text narrower than the current width leaves it unchanged.
    if (width > m_table.columnWidth(column))
        m_table.setColumnWidth(column, width);
}

std::string CUiListView::GetItemText(int row, int column) const
{
    // An empty string for a bad row or an empty cell.
    QTableWidgetItem* item = IsValidRow(row) ? m_table.item(row, column) : nullptr;
    return item ? item->text().toStdString() : "";
}

void CUiListView::SetItemData(int row, ULONG_PTR data)
{
    if (IsValidRow(row))
        m_table.item(row, 0)->setData(kDataRole, QVariant::fromValue<qulonglong>(data));
}

ULONG_PTR CUiListView::GetItemData(int row) const
{
    if (!IsValidRow(row))
        return 0;
    // Zero for a bad row, the same value a new row starts with.
    return static_cast<ULONG_PTR>(m_table.item(row, 0)->data(kDataRole).toULongLong());
}

void CUiListView::SetCheck(int row, BOOL checked)
{
    // Does nothing unless the list has check boxes; a programmatic check is reported, as a row
    // change, when ResumeReports runs.
    if (!IsValidRow(row) || !(m_exStyle & LVS_EX_CHECKBOXES))
        return;
    SuspendReports();
    m_table.item(row, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    ResumeReports();
}

BOOL CUiListView::GetCheck(int row) const
{
    if (!IsValidRow(row) || !(m_exStyle & LVS_EX_CHECKBOXES))
        return FALSE;
    return m_table.item(row, 0)->checkState() == Qt::Checked;
}

void CUiListView::SetSelected(int row, BOOL selected)
{
    if (!IsValidRow(row))
        return;
    // Selects or deselects the whole row without moving the current row. The report comes through
    // the selectionChanged signal.
    m_table.selectionModel()->select(
        m_table.model()->index(row, 0),
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
            QItemSelectionModel::Rows);
}

BOOL CUiListView::IsSelected(int row) const
{
    return IsValidRow(row) && m_table.selectionModel()->isRowSelected(row, QModelIndex());
}

void CUiListView::ClearSelection()
{
    m_table.selectionModel()->clearSelection();
}

int CUiListView::GetSelectedCount() const
{
    return static_cast<int>(GetSelectedRows().size());
}

int CUiListView::GetNextSelected(int after) const
{
    // Searching from after + 1, at least 0, so -1 starts at the first row. -1 means no further row
    // is selected.
    for (int row = std::max(after + 1, 0); row < GetItemCount(); ++row)
    {
        if (IsSelected(row))
            return row;
    }
    return -1;
}

std::vector<int> CUiListView::GetSelectedRows() const
{
    std::vector<int> rows;
    // Rows come out in ascending order.
    for (int row = GetNextSelected(-1); row >= 0; row = GetNextSelected(row))
        rows.push_back(row);
    return rows;
}

void CUiListView::SetFocusRow(int row)
{
    if (!IsValidRow(row))
        return;
    SuspendReports();
    // NoUpdate moves the focus row without changing the selection.
    m_table.selectionModel()->setCurrentIndex(m_table.model()->index(row, 0),
                                              QItemSelectionModel::NoUpdate);
    ResumeReports();
}

int CUiListView::GetFocusRow() const
{
    QModelIndex current = m_table.selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void CUiListView::EnsureVisible(int row)
{
    // Scrolls the table so the row's first cell is in view; a bad row is ignored.
    if (IsValidRow(row))
        m_table.scrollToItem(m_table.item(row, 0));
}

void CUiListView::SetFocus()
{
    m_table.setFocus();
}

void CUiListView::SortItems(const std::function<int(ULONG_PTR a, ULONG_PTR b)>& compare)
{
    // The whole sort is quiet; the snapshots are rewritten at the end, so a sort reports no
    // change.
    CQuiet quiet(m_quiet);
    int rows = GetItemCount();
    int columns = m_table.columnCount();
    std::vector<int> order(rows);
    std::iota(order.begin(), order.end(), 0);
    // A stable sort of row indices on the compare result, with items that compare equal keeping
    // their order. Data 3, 1, 2 give the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compare(GetItemData(a), GetItemData(b)) < 0; });
    // All items are taken out first so that no row overwrites one that is still to be moved.
    std::vector<std::vector<QTableWidgetItem*>> items(rows);
    std::vector<RowState> states(rows);
    for (int row = 0; row < rows; ++row)
    {
        states[row] = ReadRow(row);
        for (int column = 0; column < columns; ++column)
            items[row].push_back(m_table.takeItem(row, column));
    }
    // The old selection and focus are dropped, then set again from each row's saved state at the
    // row's new place.
    m_table.selectionModel()->clear();
    for (int row = 0; row < rows; ++row)
    {
        int from = order[row];
        for (int column = 0; column < columns; ++column)
            m_table.setItem(row, column, items[from][column]);
        if (states[from].selected)
            SetSelected(row, TRUE);
        if (states[from].focused)
            SetFocusRow(row);
        m_known[row] = ReadRow(row);
    }
}

CUiListView::RowState CUiListView::ReadRow(int row) const
{
    // Selected, focused and checked, in that order; a row without check boxes always reads
    // unchecked.
    return {IsSelected(row) != FALSE, GetFocusRow() == row, GetCheck(row) != FALSE};
}

void CUiListView::OnTableSignal()
{
    // Signals from the list's own changes are ignored while any quiet section is open.
    if (m_quiet)
        return;
    if (CUiTestDriver::GetCurrent())
    {
        // Under a test driver the report is immediate, so an action's effects are visible once the
        // action returns.
        ReportChanges();
        return;
    }
    // A click selects and focuses in separate steps: report them together once they are done.
    if (m_reportPending)
        return;
    m_reportPending = true;
    QMetaObject::invokeMethod(
        &m_table,
        [this]
        {
            // Cleared before reporting, so signals raised by the handler can queue a new report.
            m_reportPending = false;
            ReportChanges();
        },
        Qt::QueuedConnection);
}

void CUiListView::ResumeReports()
{
    // Undoes one level of quieting and reports what changed meanwhile; with other levels still
    // open, ReportChanges returns without reporting.
    --m_quiet;
    ReportChanges();
}

void CUiListView::ReportChanges()
{
    if (m_quiet)
        return;
    // The handler may change the list; the bounds are read again after every call.
    for (int row = 0; row < GetItemCount() && row < static_cast<int>(m_known.size()); ++row)
    {
        RowState state = ReadRow(row);
        if (state == m_known[row])
            continue;
        // The snapshot is updated before the callback, so a change the handler makes is compared
        // against the new state.
        m_known[row] = state;
        // The callback gets no row: it runs once for each changed row and must read the list's
        // state itself.
        if (m_rowChanged)
            m_rowChanged();
    }
}
