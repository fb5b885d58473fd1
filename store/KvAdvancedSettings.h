#pragma once
// The ten advanced-settings slots of the store, parsed. This tool edits only the Web Access
// group (slot 10); the others are carried through in their normalised form.

#include "common/VhcBase.h"
#include "common/VhcString.h"
#include "store/KvAdvAdminSettings.h"
#include "store/KvAdvSnmpTrapRecvSettings.h"

constexpr int KV_SETTINGS_SLOT_COUNT = 10;
constexpr int KV_WEB_ACCESS_SLOT = 10;

class CKvAdvancedSettings : public CVhcBase
{
public:
    CKvAdvancedSettings();
    CKvAdvancedSettings(const CKvAdvancedSettings&) = delete;
    CKvAdvancedSettings& operator=(const CKvAdvancedSettings&) = delete;
    ~CKvAdvancedSettings() override;

    // Numbers and flags 0, texts empty, no administrators.
    void Reset();
    // Parses the trimmed texts of slots 1 to 10 (slotTexts[0] is slot 1); missing keys give
    // their defaults.
    void ParseSlots(const CVhcString slotTexts[KV_SETTINGS_SLOT_COUNT]);
    // The text stored for the slot (1 to 10), scrambled where the slot or value is.
    CVhcString& FormatSlot(int slot, CVhcString& result) const;

    int UncertainAsError;
    int UncertainAsSuccess;
    CVhcString HttpLib; // a path, or empty
    int WebAccessEnabled;
    LONG WebAccessRefreshSecs;
    CVhcString WebAccessURL;
    CVhcString WebAccessDefHtmlFile;
    CKvAdvSnmpTrapRecvSettings SnmpTrapRecv;
    CVhcString PowerShellCmd;
    LONG ProcessCpuMaxMonitorTimeMsecs;
    LONG ProcessCpuInterMonitorDelayMsecs;
    LONG ProcessWmiMemoryType;
    CKvAdvAdminSettings AdminSettings;

private:
    void ParseWebAccess(const char* slotText);
    CVhcString& FormatWebAccess(CVhcString& result) const;
};
