#pragma once
// The SNMP trap receiver's settings slot, carried through by this tool.

#include "common/VhcString.h"

class CKvAdvSnmpTrapRecvSettings
{
public:
    struct SSnmpTrapAuth
    {
        LONG AuthProtocol = 0;
        LONG PrivProtocol = 0;
        CVhcString AuthUser;
        CVhcString AuthPass; // plain here, scrambled in the store
        CVhcString PrivPass; // plain here, scrambled in the store
        CVhcString Context;
        CVhcString Engine;
    };

    CKvAdvSnmpTrapRecvSettings();
    CKvAdvSnmpTrapRecvSettings(const CKvAdvSnmpTrapRecvSettings&) = delete;
    CKvAdvSnmpTrapRecvSettings& operator=(const CKvAdvSnmpTrapRecvSettings&) = delete;
    virtual ~CKvAdvSnmpTrapRecvSettings();

    // Numbers and flags 0, texts empty.
    void Reset();
    // Reads the key:=value slot text; missing keys give their defaults.
    void Parse(const char* slotText);
    // The slot text with both passwords scrambled.
    CVhcString& Format(CVhcString& result) const;

    int Enabled;
    LONG Port;
    LONG DefaultStatus; // a result state number
    int AllCommunities;
    CVhcString Community;
    int UseReverseLookup;
    int EnableLogging;
    int AdoLogging;
    CVhcString AdoLogString;
    CVhcString AdoLogPassword;
    CVhcString AdoLogTable;
    CVhcString TextLog;
    CVhcString TextSeparator;
    SSnmpTrapAuth SnmpTrapAuth;
};
