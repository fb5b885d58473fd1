/*
 * Serves the read-only node record interface from one result row. Each getter pairs a field index
 * with one of three helpers, which read column firstColumn + field from the statement while the
 * record is attached, or the record's own copy once Detach has run. Numbers and flags come through
 * ColumnInt and texts through ColumnTextView, and a flag becomes a VARIANT_BOOL from its integer.
 * Detach must run before the statement leaves the row, because an attached record reads whatever
 * row the statement stands on at the time of the call.
 */
#include "components/vhkvcfg/KvNodeRecord.h"

#include "components/vhkvcfg/KvTextValue.h"

#include <string_view>

CKvNodeRecord::CKvNodeRecord(const CKvSqlStatement& statement, int firstColumn)
    : m_Statement(&statement), m_FirstColumn(firstColumn)
{
}

void CKvNodeRecord::Detach()
{
    // A second Detach does nothing, so the copy is taken only once.
    if (m_Statement == nullptr)
        return;
    // These views point into the statement's current row and stay valid only until it moves, so
    // all texts are measured in the first pass and copied in the second.
    std::string_view texts[KV_NODE_FIELD_COUNT];
    size_t length = 0;
    for (int field = 0; field < KV_NODE_FIELD_COUNT; ++field)
    {
        // Non-text slots keep an empty view, so the second loop appends nothing for them and their
        // start equals the next field's start.
        if (GetNodeField(field).kind == EKvFieldKind::Text)
        {
            texts[field] = m_Statement->ColumnTextView(m_FirstColumn + field);
            length += texts[field].size();
        }
        else
            m_Numbers[field] = m_Statement->ColumnInt(m_FirstColumn + field);
    }
    // One block for all texts.
    m_Texts.reserve(length);
    // Records where each field's text begins. For example, with Id a number, Name "ab" and
    // Description "xyz", the starts are 0, 0, 2, 5, so Name spans [0,2) and Description spans
    // [2,5).
    for (int field = 0; field < KV_NODE_FIELD_COUNT; ++field)
    {
        m_TextStarts[field] = static_cast<uint32_t>(m_Texts.size());
        m_Texts.append(texts[field]);
    }
    // The extra end entry lets GetText take the length of the last field as the next start minus
    // its own start, just as for every other field.
    m_TextStarts[KV_NODE_FIELD_COUNT] = static_cast<uint32_t>(m_Texts.size());
    // From here on every getter reads the copy, and the statement is free to step on.
    m_Statement = nullptr;
}

HRESULT CKvNodeRecord::GetNumber(int field, LONG* value) const
{
    // GetNumber serves both numbers and flags. While attached it reads ColumnInt live; after
    // Detach it reads m_Numbers, which holds 0 for text slots.
    if (value == nullptr)
        return E_POINTER;
    *value =
        m_Statement != nullptr ? m_Statement->ColumnInt(m_FirstColumn + field) : m_Numbers[field];
    return S_OK;
}

HRESULT CKvNodeRecord::GetFlag(int field, VARIANT_BOOL* value) const
{
    if (value == nullptr)
        return E_POINTER;
    // The result of GetNumber is not checked, because it fails only on a null pointer and &number
    // is never null.
    LONG number = 0;
    GetNumber(field, &number);
    *value = ToVariantBool(number);
    return S_OK;
}

HRESULT CKvNodeRecord::GetText(int field, BSTR* value) const
{
    std::string_view text;
    // While attached this is a view into the row; once detached it is the slice of m_Texts between
    // this field's start and the next field's start.
    if (m_Statement != nullptr)
        text = m_Statement->ColumnTextView(m_FirstColumn + field);
    else
        text = std::string_view(m_Texts).substr(m_TextStarts[field],
                                                m_TextStarts[field + 1] - m_TextStarts[field]);
    // An empty text goes out as the null BSTR, which reads as empty: most of a node's texts are
    // empty, and each would otherwise be an allocation made here and freed by the caller.
    if (text.empty() && value != nullptr)
    {
        *value = nullptr;
        return S_OK;
    }
    // Non-empty text goes to PutTextOut, and so does any call with a null value pointer.
    return PutTextOut(text, value);
}

HRESULT CKvNodeRecord::get_Id(LONG* value)
{
    // Each getter only pairs its field index with the helper for that field's kind in the table.
    // Using the wrong helper would read a number column as text or a text column as a number.
    return GetNumber(KV_NODE_ID, value);
}

HRESULT CKvNodeRecord::get_Name(BSTR* value)
{
    return GetText(KV_NODE_NAME, value);
}

HRESULT CKvNodeRecord::get_Description(BSTR* value)
{
    return GetText(KV_NODE_DESCRIPTION, value);
}

HRESULT CKvNodeRecord::get_ScanFrequency1(LONG* value)
{
    return GetNumber(KV_NODE_SCAN_FREQUENCY1, value);
}

HRESULT CKvNodeRecord::get_ScanFrequency2(LONG* value)
{
    return GetNumber(KV_NODE_SCAN_FREQUENCY2, value);
}

HRESULT CKvNodeRecord::get_Schedule(BSTR* value)
{
    return GetText(KV_NODE_SCHEDULE, value);
}

HRESULT CKvNodeRecord::get_ScanFrequency3(LONG* value)
{
    return GetNumber(KV_NODE_SCAN_FREQUENCY3, value);
}

HRESULT CKvNodeRecord::get_Switch1(VARIANT_BOOL* value)
{
    // A flag maps any nonzero stored integer to true.
    return GetFlag(KV_NODE_SWITCH1, value);
}

HRESULT CKvNodeRecord::get_Switch2(VARIANT_BOOL* value)
{
    return GetFlag(KV_NODE_SWITCH2, value);
}

HRESULT CKvNodeRecord::get_FunctionNumber(LONG* value)
{
    return GetNumber(KV_NODE_FUNCTION_NUMBER, value);
}

HRESULT CKvNodeRecord::get_Kind(LONG* value)
{
    return GetNumber(KV_NODE_KIND, value);
}

HRESULT CKvNodeRecord::get_Maintenance(BSTR* value)
{
    return GetText(KV_NODE_MAINTENANCE, value);
}

HRESULT CKvNodeRecord::get_DependsOn(BSTR* value)
{
    return GetText(KV_NODE_DEPENDS_ON, value);
}

HRESULT CKvNodeRecord::get_Repeat1Enabled(VARIANT_BOOL* value)
{
    return GetFlag(KV_NODE_REPEAT1_ENABLED, value);
}

HRESULT CKvNodeRecord::get_Repeat1Number(LONG* value)
{
    return GetNumber(KV_NODE_REPEAT1_NUMBER, value);
}

HRESULT CKvNodeRecord::get_NotificationFlags(BSTR* value)
{
    return GetText(KV_NODE_NOTIFICATION_FLAGS, value);
}

HRESULT CKvNodeRecord::get_Notification1(BSTR* value)
{
    return GetText(KV_NODE_NOTIFICATION1, value);
}

HRESULT CKvNodeRecord::get_Notification2(BSTR* value)
{
    return GetText(KV_NODE_NOTIFICATION2, value);
}

HRESULT CKvNodeRecord::get_Notification3(BSTR* value)
{
    return GetText(KV_NODE_NOTIFICATION3, value);
}

HRESULT CKvNodeRecord::get_Notification4(BSTR* value)
{
    return GetText(KV_NODE_NOTIFICATION4, value);
}

HRESULT CKvNodeRecord::get_Notification5(BSTR* value)
{
    return GetText(KV_NODE_NOTIFICATION5, value);
}

HRESULT CKvNodeRecord::get_Trap1(BSTR* value)
{
    return GetText(KV_NODE_TRAP1, value);
}

HRESULT CKvNodeRecord::get_Trap2(BSTR* value)
{
    return GetText(KV_NODE_TRAP2, value);
}

HRESULT CKvNodeRecord::get_Repeat2Enabled(VARIANT_BOOL* value)
{
    return GetFlag(KV_NODE_REPEAT2_ENABLED, value);
}

HRESULT CKvNodeRecord::get_Repeat2Number(LONG* value)
{
    return GetNumber(KV_NODE_REPEAT2_NUMBER, value);
}

HRESULT CKvNodeRecord::get_ProgramFlags(BSTR* value)
{
    return GetText(KV_NODE_PROGRAM_FLAGS, value);
}

HRESULT CKvNodeRecord::get_Program1Text1(BSTR* value)
{
    return GetText(KV_NODE_PROGRAM1_TEXT1, value);
}

HRESULT CKvNodeRecord::get_Program2Text1(BSTR* value)
{
    return GetText(KV_NODE_PROGRAM2_TEXT1, value);
}

HRESULT CKvNodeRecord::get_Program2Text2(BSTR* value)
{
    return GetText(KV_NODE_PROGRAM2_TEXT2, value);
}

HRESULT CKvNodeRecord::get_Program1Text2(BSTR* value)
{
    return GetText(KV_NODE_PROGRAM1_TEXT2, value);
}

HRESULT CKvNodeRecord::get_Program2Text3(BSTR* value)
{
    return GetText(KV_NODE_PROGRAM2_TEXT3, value);
}

HRESULT CKvNodeRecord::get_Program1Text3(BSTR* value)
{
    return GetText(KV_NODE_PROGRAM1_TEXT3, value);
}

HRESULT CKvNodeRecord::get_RestartText2(BSTR* value)
{
    return GetText(KV_NODE_RESTART_TEXT2, value);
}

HRESULT CKvNodeRecord::get_RestartText1(BSTR* value)
{
    return GetText(KV_NODE_RESTART_TEXT1, value);
}

HRESULT CKvNodeRecord::get_RestartText3(BSTR* value)
{
    return GetText(KV_NODE_RESTART_TEXT3, value);
}

HRESULT CKvNodeRecord::get_Uncertain(LONG* value)
{
    return GetNumber(KV_NODE_UNCERTAIN, value);
}

HRESULT CKvNodeRecord::get_Switch3(VARIANT_BOOL* value)
{
    return GetFlag(KV_NODE_SWITCH3, value);
}

HRESULT CKvNodeRecord::get_FunctionFlag1(VARIANT_BOOL* value)
{
    return GetFlag(KV_NODE_FUNCTION_FLAG1, value);
}

HRESULT CKvNodeRecord::get_FunctionText(BSTR* value)
{
    return GetText(KV_NODE_FUNCTION_TEXT, value);
}

HRESULT CKvNodeRecord::get_FunctionFlag2(VARIANT_BOOL* value)
{
    return GetFlag(KV_NODE_FUNCTION_FLAG2, value);
}

HRESULT CKvNodeRecord::get_FunctionFlag3(VARIANT_BOOL* value)
{
    return GetFlag(KV_NODE_FUNCTION_FLAG3, value);
}

HRESULT CKvNodeRecord::get_Parameter1(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER1, value);
}

HRESULT CKvNodeRecord::get_Parameter2(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER2, value);
}

HRESULT CKvNodeRecord::get_Parameter3(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER3, value);
}

HRESULT CKvNodeRecord::get_Parameter4(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER4, value);
}

HRESULT CKvNodeRecord::get_Parameter6(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER6, value);
}

HRESULT CKvNodeRecord::get_Parameter5(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER5, value);
}

HRESULT CKvNodeRecord::get_Parameter7(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER7, value);
}

HRESULT CKvNodeRecord::get_Parameter8(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER8, value);
}

HRESULT CKvNodeRecord::get_Parameter9(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER9, value);
}

HRESULT CKvNodeRecord::get_Parameter10(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER10, value);
}

HRESULT CKvNodeRecord::get_Parameter11(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER11, value);
}

HRESULT CKvNodeRecord::get_Parameter12(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER12, value);
}

HRESULT CKvNodeRecord::get_Parameter13(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER13, value);
}

HRESULT CKvNodeRecord::get_Parameter14(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER14, value);
}

HRESULT CKvNodeRecord::get_Parameter15(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER15, value);
}

HRESULT CKvNodeRecord::get_Parameter16(BSTR* value)
{
    return GetText(KV_NODE_PARAMETER16, value);
}
