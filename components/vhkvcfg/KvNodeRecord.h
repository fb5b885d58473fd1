#pragma once
// A node record object as GetFirstNode and GetNextNode hand it out (read only). It reads the
// walk's current row where it stands until the walk is about to move on; only a record that
// someone still holds then takes a copy of its values.

#include "components/vhkvcfg/KvDispatchObject.h"
#include "components/vhkvcfg/KvNodeFields.h"
#include "components/vhkvcfg/KvSqlStatement.h"
#include "store/KvCfgInterfaces.h"

#include <cstdint>
#include <string>

class CKvNodeRecord : public CKvDispatchObject<IKvNodeRecord, IID_IKvNodeRecord>
{
public:
    // The node of the statement's current row, its fields in columns from firstColumn on; the
    // statement must stay on that row until Detach.
    CKvNodeRecord(const CKvSqlStatement& statement, int firstColumn);

    // True when a caller still holds the record beside the one who made it.
    bool IsHeldElsewhere() const { return GetRefCount() > 1; }
    // Copies the row's values into the record, which then no longer reads the statement.
    void Detach();

    HRESULT get_Id(LONG* value) override;
    HRESULT get_Name(BSTR* value) override;
    HRESULT get_Description(BSTR* value) override;
    HRESULT get_ScanFrequency1(LONG* value) override;
    HRESULT get_ScanFrequency2(LONG* value) override;
    HRESULT get_Schedule(BSTR* value) override;
    HRESULT get_ScanFrequency3(LONG* value) override;
    HRESULT get_Switch1(VARIANT_BOOL* value) override;
    HRESULT get_Switch2(VARIANT_BOOL* value) override;
    HRESULT get_FunctionNumber(LONG* value) override;
    HRESULT get_Kind(LONG* value) override;
    HRESULT get_Maintenance(BSTR* value) override;
    HRESULT get_DependsOn(BSTR* value) override;
    HRESULT get_Repeat1Enabled(VARIANT_BOOL* value) override;
    HRESULT get_Repeat1Number(LONG* value) override;
    HRESULT get_NotificationFlags(BSTR* value) override;
    HRESULT get_Notification1(BSTR* value) override;
    HRESULT get_Notification2(BSTR* value) override;
    HRESULT get_Notification3(BSTR* value) override;
    HRESULT get_Notification4(BSTR* value) override;
    HRESULT get_Notification5(BSTR* value) override;
    HRESULT get_Trap1(BSTR* value) override;
    HRESULT get_Trap2(BSTR* value) override;
    HRESULT get_Repeat2Enabled(VARIANT_BOOL* value) override;
    HRESULT get_Repeat2Number(LONG* value) override;
    HRESULT get_ProgramFlags(BSTR* value) override;
    HRESULT get_Program1Text1(BSTR* value) override;
    HRESULT get_Program2Text1(BSTR* value) override;
    HRESULT get_Program2Text2(BSTR* value) override;
    HRESULT get_Program1Text2(BSTR* value) override;
    HRESULT get_Program2Text3(BSTR* value) override;
    HRESULT get_Program1Text3(BSTR* value) override;
    HRESULT get_RestartText2(BSTR* value) override;
    HRESULT get_RestartText1(BSTR* value) override;
    HRESULT get_RestartText3(BSTR* value) override;
    HRESULT get_Uncertain(LONG* value) override;
    HRESULT get_Switch3(VARIANT_BOOL* value) override;
    HRESULT get_FunctionFlag1(VARIANT_BOOL* value) override;
    HRESULT get_FunctionText(BSTR* value) override;
    HRESULT get_FunctionFlag2(VARIANT_BOOL* value) override;
    HRESULT get_FunctionFlag3(VARIANT_BOOL* value) override;
    HRESULT get_Parameter1(BSTR* value) override;
    HRESULT get_Parameter2(BSTR* value) override;
    HRESULT get_Parameter3(BSTR* value) override;
    HRESULT get_Parameter4(BSTR* value) override;
    HRESULT get_Parameter6(BSTR* value) override;
    HRESULT get_Parameter5(BSTR* value) override;
    HRESULT get_Parameter7(BSTR* value) override;
    HRESULT get_Parameter8(BSTR* value) override;
    HRESULT get_Parameter9(BSTR* value) override;
    HRESULT get_Parameter10(BSTR* value) override;
    HRESULT get_Parameter11(BSTR* value) override;
    HRESULT get_Parameter12(BSTR* value) override;
    HRESULT get_Parameter13(BSTR* value) override;
    HRESULT get_Parameter14(BSTR* value) override;
    HRESULT get_Parameter15(BSTR* value) override;
    HRESULT get_Parameter16(BSTR* value) override;

private:
    HRESULT GetNumber(int field, LONG* value) const;
    HRESULT GetFlag(int field, VARIANT_BOOL* value) const;
    HRESULT GetText(int field, BSTR* value) const;

    // The walk's statement while the record reads its current row; null once detached.
    const CKvSqlStatement* m_Statement;
    int m_FirstColumn;
    // After Detach: numbers and flags as stored; the texts one after another in one block.
    int32_t m_Numbers[KV_NODE_FIELD_COUNT] = {};
    uint32_t m_TextStarts[KV_NODE_FIELD_COUNT + 1] = {};
    std::string m_Texts;
};
