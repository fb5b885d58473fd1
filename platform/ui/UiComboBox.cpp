/*
 * Wraps a QComboBox with Windows-style list calls. Choices are appended in bulk through the box's
 * CUiComboModel, and each row carries a data value in a custom role. Out-of-range indices give
 * empty text, zero data or CB_ERR instead of touching the box.
 */
#include "platform/ui/UiComboBox.h"

#include "platform/ui/UiComboModel.h"

#include <QComboBox>

#include <utility>

namespace
{
constexpr int kDataRole = CUiComboModel::kDataRole;
}

CUiComboBox::CUiComboBox(QComboBox& combo) : m_combo(combo) {}

int CUiComboBox::AddString(const char* text)
{
    // A null text becomes an empty choice with data 0. The returned index is the old count: 3 if
    // the box already held three choices.
    return AddChoices({UiComboChoice{text != nullptr ? text : "", 0}});
}

int CUiComboBox::AddChoices(const std::vector<UiComboChoice>& choices)
{
    const int first = m_combo.count();
    // An empty list returns the index the next choice would get and leaves the selection
    // untouched.
    if (choices.empty())
        return first;
    // The selection and any typed text are saved first because Qt can select row 0 on its own when
    // rows go into an empty, unselected box.
    int before = m_combo.currentIndex();
    QString editText = m_combo.currentText();
    // The dialog's combo boxes keep their rows in the framework's model: all go in at once.
    std::vector<CUiComboModel::SRow> rows;
    rows.reserve(choices.size());
    for (const UiComboChoice& choice : choices)
        rows.push_back({QString::fromStdString(choice.text), choice.data});
    // Requires the box to have been given a CUiComboModel, since the model is cast to that type
    // without a check.
    static_cast<CUiComboModel*>(m_combo.model())->AppendRows(std::move(rows));
    // Adding a choice never selects it.
    if (before < 0 && m_combo.currentIndex() >= 0)
    {
        m_combo.setCurrentIndex(-1);
        if (m_combo.isEditable())
            m_combo.setEditText(editText);
    }
    return first;
}

void CUiComboBox::ResetContent()
{
    m_combo.clear();
}

int CUiComboBox::GetCount() const
{
    return m_combo.count();
}

std::string CUiComboBox::GetLBText(int index) const
{
    return index >= 0 && index < m_combo.count() ? m_combo.itemText(index).toStdString() : "";
}

void CUiComboBox::SetItemData(int index, ULONG_PTR data)
{
    if (index >= 0 && index < m_combo.count())
        m_combo.setItemData(index, QVariant::fromValue<qulonglong>(data), kDataRole);
}

ULONG_PTR CUiComboBox::GetItemData(int index) const
{
    if (index < 0 || index >= m_combo.count())
        return 0;
    // Data is stored as qulonglong under kDataRole, so a full pointer-sized ULONG_PTR survives the
    // round trip.
    return static_cast<ULONG_PTR>(m_combo.itemData(index, kDataRole).toULongLong());
}

int CUiComboBox::GetCurSel() const
{
    return m_combo.currentIndex() >= 0 ? m_combo.currentIndex() : CB_ERR;
}

void CUiComboBox::SetCurSel(int index)
{
    if (index < 0 || index >= m_combo.count())
    {
        m_combo.setCurrentIndex(-1);
        if (m_combo.isEditable())
            m_combo.setEditText(QString());
        return;
    }
    m_combo.setCurrentIndex(index);
    // Also when the index stays: the edit field may hold typed text.
    if (m_combo.isEditable())
        m_combo.setEditText(m_combo.itemText(index));
}

int CUiComboBox::FindStringExact(const char* text) const
{
    QString wanted = QString::fromUtf8(text ? text : "");
    for (int index = 0; index < m_combo.count(); ++index)
    {
        // Compares whole texts ignoring case. The first match wins, so a later duplicate is never
        // returned.
        if (m_combo.itemText(index).compare(wanted, Qt::CaseInsensitive) == 0)
            return index;
    }
    return CB_ERR;
}

int CUiComboBox::SelectString(const char* text)
{
    QString wanted = QString::fromUtf8(text ? text : "");
    for (int index = 0; index < m_combo.count(); ++index)
    {
        // Matches by prefix: with "Alpha" and "alpine", the text "AL" selects index 0. An empty
        // text matches the first choice of any non-empty box.
        if (m_combo.itemText(index).startsWith(wanted, Qt::CaseInsensitive))
        {
            // Unlike SetCurSel, this does not rewrite the edit field's text.
            m_combo.setCurrentIndex(index);
            return index;
        }
    }
    return CB_ERR;
}
