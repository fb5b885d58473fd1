#pragma once
// What the result and check type selection dialogs share: a catalogue listed with a check box
// per entry, "all" (8000) or "only the selected" (8001), and the chosen numbers (empty = all).

#include "common/VhcListNum.h"
#include "platform/ui/UiDialog.h"

class CUiListView;

class CDlgSelectNumbers : public CUiDialog
{
public:
    // The selection is copied. The list's second column has this heading and width; the rows'
    // check boxes start as rowsChecked says.
    CDlgSelectNumbers(int templateId, CUiDialog* parent, const CVhcListNum& selection,
                      const char* heading, int headingWidth, int rowsChecked);

    // The chosen numbers; valid after DoModal answered IDOK.
    const CVhcListNum& GetSelection() const { return m_selection; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CUiDataExchange& dx) override;

    // Appends one row per catalogue entry: the entry's number as data, its text in column 1.
    virtual void FillRows(CUiListView& list) = 0;

    // 1 when "only the selected" is chosen.
    int IsOnlySelected() const { return m_choice == kOnlySelected; }
    // Adds the numbers of the checked rows to the selection, in row order, each once.
    void AddCheckedRows();
    CVhcListNum& Selection() { return m_selection; }

private:
    static constexpr int kAll = 0;
    static constexpr int kOnlySelected = 1;

    void OnChoiceClicked();
    void ShowSelectionChecks(CUiListView& list);
    CUiListView& List();

    CVhcListNum m_selection;
    const char* m_heading;
    int m_headingWidth;
    int m_rowsChecked;
    int m_choice = kAll;
};
