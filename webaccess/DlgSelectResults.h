#pragma once
// Chooses the result states that a filter lets through; an empty selection means all of them.

#include "webaccess/DlgSelectNumbers.h"

class CDlgSelectResults : public CDlgSelectNumbers
{
public:
    CDlgSelectResults(CUiDialog* parent, const CVhcListNum& selection);

protected:
    void FillRows(CUiListView& list) override;
    void OnOK() override;
};
