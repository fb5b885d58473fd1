#pragma once
// The interfaces of the configuration database component VhKvCfg, shared by the program and the
// component. Methods are declared in the component's slot order (the number after each is its
// slot; slots 0-2 are IUnknown's, 3-6 the dispatch slots). Records arrive as VT_DISPATCH
// VARIANTs whose dispatch pointer is the record interface itself (dual interfaces).
// Every method answers S_OK; failures are read with IKvCfgStore::GetLastErrorCode.

#include "platform/Com.h"

// {695EFFC6-A869-4917-86AA-4F94AC0597B8}
inline constexpr CLSID CLSID_KvCfgStore = {
    0x695EFFC6, 0xA869, 0x4917, {0x86, 0xAA, 0x4F, 0x94, 0xAC, 0x05, 0x97, 0xB8}};
// {3E514B4A-C916-48A5-BD90-48F60CE39642}
inline constexpr IID IID_IKvCfgStore = {
    0x3E514B4A, 0xC916, 0x48A5, {0xBD, 0x90, 0x48, 0xF6, 0x0C, 0xE3, 0x96, 0x42}};
// {8067B947-38B4-433A-9C70-DE209D9964F4}
inline constexpr IID IID_IKvMetaRecord = {
    0x8067B947, 0x38B4, 0x433A, {0x9C, 0x70, 0xDE, 0x20, 0x9D, 0x99, 0x64, 0xF4}};
// {08D57E62-F748-4CC0-95EB-6F6CBCADC320}
inline constexpr IID IID_IKvWebViewRecord = {
    0x08D57E62, 0xF748, 0x4CC0, {0x95, 0xEB, 0x6F, 0x6C, 0xBC, 0xAD, 0xC3, 0x20}};
// {E664AB83-1D45-4248-82F8-E1C675E8AFDF}
inline constexpr IID IID_IKvNodeRecord = {
    0xE664AB83, 0x1D45, 0x4248, {0x82, 0xF8, 0xE1, 0xC6, 0x75, 0xE8, 0xAF, 0xDF}};

// The store's meta record: the configuration version and three carried values.
class IKvMetaRecord : public IDispatch
{
public:
    virtual HRESULT get_ConfigVersion(BSTR* value) = 0; // 9: decimal text
    virtual HRESULT get_Text2(BSTR* value) = 0;         // 11
    virtual HRESULT get_Number(LONG* value) = 0;        // 13
    virtual HRESULT get_Text3(BSTR* value) = 0;         // 15

protected:
    ~IKvMetaRecord() = default;
};

// One of the 128 Web View records. Each property is read through one slot and written through
// the next; the changes reach the store with IKvCfgStore::PutWebViewRecord.
class IKvWebViewRecord : public IDispatch
{
public:
    virtual HRESULT get_Enabled(VARIANT_BOOL* value) = 0;     // 9
    virtual HRESULT put_Enabled(VARIANT_BOOL value) = 0;      // 10
    virtual HRESULT get_ShowInIndex(VARIANT_BOOL* value) = 0; // 11
    virtual HRESULT put_ShowInIndex(VARIANT_BOOL value) = 0;  // 12
    virtual HRESULT get_Name(BSTR* value) = 0;                // 13
    virtual HRESULT put_Name(BSTR value) = 0;                 // 14
    virtual HRESULT get_AuxText1(BSTR* value) = 0;            // 15
    virtual HRESULT put_AuxText1(BSTR value) = 0;             // 16
    virtual HRESULT get_FolderId(LONG* value) = 0;            // 17
    virtual HRESULT put_FolderId(LONG value) = 0;             // 18
    virtual HRESULT get_FiltersText(BSTR* value) = 0;         // 19
    virtual HRESULT put_FiltersText(BSTR value) = 0;          // 20
    virtual HRESULT get_ClientRefreshSecs(LONG* value) = 0;   // 21
    virtual HRESULT put_ClientRefreshSecs(LONG value) = 0;    // 22
    virtual HRESULT get_AuxText2(BSTR* value) = 0;            // 23
    virtual HRESULT put_AuxText2(BSTR value) = 0;             // 24

protected:
    ~IKvWebViewRecord() = default;
};

// One folder or check of the monitored configuration (read only). Numbers are 32-bit values,
// flags VARIANT_BOOLs, texts BSTRs that the caller frees.
class IKvNodeRecord : public IDispatch
{
public:
    virtual HRESULT get_Id(LONG* value) = 0;                     // 7
    virtual HRESULT get_Name(BSTR* value) = 0;                   // 9
    virtual HRESULT get_Description(BSTR* value) = 0;            // 11: lines joined by "||"
    virtual HRESULT get_ScanFrequency1(LONG* value) = 0;         // 13
    virtual HRESULT get_ScanFrequency2(LONG* value) = 0;         // 15
    virtual HRESULT get_Schedule(BSTR* value) = 0;               // 17
    virtual HRESULT get_ScanFrequency3(LONG* value) = 0;         // 19
    virtual HRESULT get_Switch1(VARIANT_BOOL* value) = 0;        // 21
    virtual HRESULT get_Switch2(VARIANT_BOOL* value) = 0;        // 23
    virtual HRESULT get_FunctionNumber(LONG* value) = 0;         // 25
    virtual HRESULT get_Kind(LONG* value) = 0;                   // 27: 1 folder, else a check
    virtual HRESULT get_Maintenance(BSTR* value) = 0;            // 29
    virtual HRESULT get_DependsOn(BSTR* value) = 0;              // 31: ids joined by ";"
    virtual HRESULT get_Repeat1Enabled(VARIANT_BOOL* value) = 0; // 33
    virtual HRESULT get_Repeat1Number(LONG* value) = 0;          // 35
    virtual HRESULT get_NotificationFlags(BSTR* value) = 0;      // 37
    virtual HRESULT get_Notification1(BSTR* value) = 0;          // 39
    virtual HRESULT get_Notification2(BSTR* value) = 0;          // 41
    virtual HRESULT get_Notification3(BSTR* value) = 0;          // 43
    virtual HRESULT get_Notification4(BSTR* value) = 0;          // 45
    virtual HRESULT get_Notification5(BSTR* value) = 0;          // 47
    virtual HRESULT get_Trap1(BSTR* value) = 0;                  // 49
    virtual HRESULT get_Trap2(BSTR* value) = 0;                  // 51
    virtual HRESULT get_Repeat2Enabled(VARIANT_BOOL* value) = 0; // 53
    virtual HRESULT get_Repeat2Number(LONG* value) = 0;          // 55
    virtual HRESULT get_ProgramFlags(BSTR* value) = 0;           // 57
    virtual HRESULT get_Program1Text1(BSTR* value) = 0;          // 59
    virtual HRESULT get_Program2Text1(BSTR* value) = 0;          // 62
    virtual HRESULT get_Program2Text2(BSTR* value) = 0;          // 65
    virtual HRESULT get_Program1Text2(BSTR* value) = 0;          // 68
    virtual HRESULT get_Program2Text3(BSTR* value) = 0;          // 71
    virtual HRESULT get_Program1Text3(BSTR* value) = 0;          // 74
    virtual HRESULT get_RestartText2(BSTR* value) = 0;           // 77
    virtual HRESULT get_RestartText1(BSTR* value) = 0;           // 79
    virtual HRESULT get_RestartText3(BSTR* value) = 0;           // 81
    virtual HRESULT get_Uncertain(LONG* value) = 0;              // 83
    virtual HRESULT get_Switch3(VARIANT_BOOL* value) = 0;        // 85
    virtual HRESULT get_FunctionFlag1(VARIANT_BOOL* value) = 0;  // 91
    virtual HRESULT get_FunctionText(BSTR* value) = 0;           // 93
    virtual HRESULT get_FunctionFlag2(VARIANT_BOOL* value) = 0;  // 95
    virtual HRESULT get_FunctionFlag3(VARIANT_BOOL* value) = 0;  // 97
    virtual HRESULT get_Parameter1(BSTR* value) = 0;             // 99
    virtual HRESULT get_Parameter2(BSTR* value) = 0;             // 101
    virtual HRESULT get_Parameter3(BSTR* value) = 0;             // 103
    virtual HRESULT get_Parameter4(BSTR* value) = 0;             // 105
    virtual HRESULT get_Parameter6(BSTR* value) = 0;             // 107
    virtual HRESULT get_Parameter5(BSTR* value) = 0;             // 109
    virtual HRESULT get_Parameter7(BSTR* value) = 0;             // 111
    virtual HRESULT get_Parameter8(BSTR* value) = 0;             // 114
    virtual HRESULT get_Parameter9(BSTR* value) = 0;             // 117
    virtual HRESULT get_Parameter10(BSTR* value) = 0;            // 120
    virtual HRESULT get_Parameter11(BSTR* value) = 0;            // 123
    virtual HRESULT get_Parameter12(BSTR* value) = 0;            // 126
    virtual HRESULT get_Parameter13(BSTR* value) = 0;            // 129
    virtual HRESULT get_Parameter14(BSTR* value) = 0;            // 132
    virtual HRESULT get_Parameter15(BSTR* value) = 0;            // 135
    virtual HRESULT get_Parameter16(BSTR* value) = 0;            // 138

protected:
    ~IKvNodeRecord() = default;
};

// The component's main interface. Every store operation is one Connect ... Disconnect bracket;
// GetLastErrorCode gives 0 when the previous call succeeded, else a configuration database code.
class IKvCfgStore : public IDispatch
{
public:
    virtual HRESULT GetLastErrorCode(LONG* code) = 0;                          // 9
    virtual HRESULT Connect() = 0;                                             // 12
    virtual HRESULT Disconnect() = 0;                                          // 13
    virtual HRESULT GetMetaRecord(VARIANT* record) = 0;                        // 14
    virtual HRESULT GetTreeConfig(BSTR* text) = 0;                             // 16
    virtual HRESULT UpdateParents() = 0;                                       // 19
    virtual HRESULT GetFirstNode(BSTR filter, LONG mode, VARIANT* record) = 0; // 23
    virtual HRESULT GetNextNode(VARIANT* record) = 0;                          // 24
    virtual HRESULT GetAdvancedSetting(LONG slot, BSTR* text) = 0;             // 69
    virtual HRESULT SetAdvancedSetting(LONG slot, BSTR text) = 0;              // 70
    virtual HRESULT GetWebViewRecord(LONG number, VARIANT* record) = 0;        // 71
    virtual HRESULT PutWebViewRecord(const VARIANT* record) = 0;               // 72
    // The change count of the Web Access (records and slot 10): raised by every claim; 0 for a
    // store that was never claimed.
    virtual HRESULT GetWebAccessChange(LONGLONG* change) = 0; // 73
    // Starts the bracket's writes with the newest state. When the change count still is seen,
    // raises it by one and answers the new count in claimed; else answers 25213 and the bracket
    // stores nothing.
    virtual HRESULT ClaimWebAccessChange(LONGLONG seen, LONGLONG* claimed) = 0; // 74

protected:
    ~IKvCfgStore() = default;
};
