#pragma once
// A report list view of a running dialog: columns, rows with texts, a check box (with
// LVS_EX_CHECKBOXES) and a data value per row (often a pointer to an object the dialog owns).
// Every change of a row's selection, focus or check box, by the user or by these calls, runs
// the dialog's OnRowChanged handler once per changed row; inserting and deleting rows do not,
// except that a deletion that moves the focus reports the row that receives it.

#include "platform/ui/UiDefs.h"

#include <functional>
#include <string>
#include <vector>

class QModelIndex;
class QTableWidget;

class CUiListView
{
public:
    CUiListView(QTableWidget& table, std::function<void()> rowChanged, DWORD style);
    ~CUiListView();
    CUiListView(const CUiListView&) = delete;
    CUiListView& operator=(const CUiListView&) = delete;

    // LVS_EX_CHECKBOXES, LVS_EX_FULLROWSELECT, LVS_EX_GRIDLINES.
    void SetExtendedStyle(DWORD exStyle);
    DWORD GetExtendedStyle() const { return m_exStyle; }
    // Appends a column (width in pixels); returns its index.
    int InsertColumn(int column, const char* heading, int width);
    int GetColumnCount() const;
    std::string GetColumnHeading(int column) const;
    int GetColumnWidth(int column) const;

    int GetItemCount() const;
    // Inserts a row before row (at the end when row >= count); returns its index.
    int InsertItem(int row, const char* text);
    BOOL DeleteItem(int row);
    void DeleteAllItems();
    void SetItemText(int row, int column, const char* text);
    std::string GetItemText(int row, int column) const;
    void SetItemData(int row, ULONG_PTR data);
    ULONG_PTR GetItemData(int row) const;

    void SetCheck(int row, BOOL checked);
    BOOL GetCheck(int row) const;

    void SetSelected(int row, BOOL selected);
    BOOL IsSelected(int row) const;
    void ClearSelection();
    int GetSelectedCount() const;
    // The first selected row after row (-1 starts at the top), or -1.
    int GetNextSelected(int after) const;
    std::vector<int> GetSelectedRows() const;
    // The focused row (also the selection mark), or -1.
    void SetFocusRow(int row);
    int GetFocusRow() const;
    void EnsureVisible(int row);
    void SetFocus();

    // Sorts the rows by their data (compare < 0: a before b); keeps equal rows in order.
    void SortItems(const std::function<int(ULONG_PTR a, ULONG_PTR b)>& compare);

    // Framework side: reports the rows whose state differs from the last known state; a user
    // action made of several steps is reported once, after SuspendReports ... ResumeReports.
    void ReportChanges();
    void SuspendReports() { ++m_quiet; }
    void ResumeReports();

private:
    struct RowState
    {
        bool selected = false;
        bool focused = false;
        bool checked = false;
        bool operator==(const RowState&) const = default;
    };
    RowState ReadRow(int row) const;
    bool IsValidRow(int row) const;
    void OnTableSignal();
    void OnCurrentChanged(const QModelIndex& current);
    void FitColumn(int row, int column);

    QTableWidget& m_table;
    std::function<void()> m_rowChanged;
    DWORD m_exStyle = 0;
    std::vector<RowState> m_known;
    int m_quiet = 0;
    bool m_reportPending = false;
};
