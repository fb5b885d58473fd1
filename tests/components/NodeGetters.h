/*
 * Pairs each field constant of the node record with the COM getter that reads it, in three tables
 * split by the getter's out type: LONG numbers, VARIANT_BOOL flags and BSTR texts. A test can walk
 * a table, call each entry's getter through its member pointer on an IKvNodeRecord, and know which
 * field each result belongs to. The tables are inline variables, so every test that includes this
 * header shares one definition of each.
 */
#pragma once
// Every getter of the node record, by the field it reads.

#include "components/vhkvcfg/KvNodeFields.h"
#include "store/KvCfgInterfaces.h"

// Templated on the getter's out type so that one loop body serves a whole table. T must match the
// getter's parameter exactly, because a member pointer to a method taking T* does not convert to
// one taking another type.
template <class T> struct SNodeGetter
{
    // The KV_NODE_* constant naming the field that get reads; each entry pairs one constant with
    // one getter.
    int field;
    // Called as (record->*get)(&value). The HRESULT is the getter's own status, so the caller
    // checks it before using value.
    HRESULT (IKvNodeRecord::*get)(T* value);
};

// Numeric fields, each read into a LONG.
inline const SNodeGetter<LONG> g_numberGetters[] = {
    {KV_NODE_ID, &IKvNodeRecord::get_Id},
    {KV_NODE_SCAN_FREQUENCY1, &IKvNodeRecord::get_ScanFrequency1},
    {KV_NODE_SCAN_FREQUENCY2, &IKvNodeRecord::get_ScanFrequency2},
    {KV_NODE_SCAN_FREQUENCY3, &IKvNodeRecord::get_ScanFrequency3},
    {KV_NODE_FUNCTION_NUMBER, &IKvNodeRecord::get_FunctionNumber},
    {KV_NODE_KIND, &IKvNodeRecord::get_Kind},
    {KV_NODE_REPEAT1_NUMBER, &IKvNodeRecord::get_Repeat1Number},
    {KV_NODE_REPEAT2_NUMBER, &IKvNodeRecord::get_Repeat2Number},
    {KV_NODE_UNCERTAIN, &IKvNodeRecord::get_Uncertain},
};

// Boolean fields, which COM reports as VARIANT_BOOL, where VARIANT_TRUE is -1 and not 1. Compare
// them against VARIANT_TRUE or VARIANT_FALSE rather than against true.
inline const SNodeGetter<VARIANT_BOOL> g_flagGetters[] = {
    {KV_NODE_SWITCH1, &IKvNodeRecord::get_Switch1},
    {KV_NODE_SWITCH2, &IKvNodeRecord::get_Switch2},
    {KV_NODE_REPEAT1_ENABLED, &IKvNodeRecord::get_Repeat1Enabled},
    {KV_NODE_REPEAT2_ENABLED, &IKvNodeRecord::get_Repeat2Enabled},
    {KV_NODE_SWITCH3, &IKvNodeRecord::get_Switch3},
    {KV_NODE_FUNCTION_FLAG1, &IKvNodeRecord::get_FunctionFlag1},
    {KV_NODE_FUNCTION_FLAG2, &IKvNodeRecord::get_FunctionFlag2},
    {KV_NODE_FUNCTION_FLAG3, &IKvNodeRecord::get_FunctionFlag3},
};

// Text fields. By COM rules, each BSTR a getter hands out belongs to the caller, who frees it
// after reading.
inline const SNodeGetter<BSTR> g_textGetters[] = {
    {KV_NODE_NAME, &IKvNodeRecord::get_Name},
    {KV_NODE_DESCRIPTION, &IKvNodeRecord::get_Description},
    {KV_NODE_SCHEDULE, &IKvNodeRecord::get_Schedule},
    {KV_NODE_MAINTENANCE, &IKvNodeRecord::get_Maintenance},
    {KV_NODE_DEPENDS_ON, &IKvNodeRecord::get_DependsOn},
    {KV_NODE_NOTIFICATION_FLAGS, &IKvNodeRecord::get_NotificationFlags},
    {KV_NODE_NOTIFICATION1, &IKvNodeRecord::get_Notification1},
    {KV_NODE_NOTIFICATION2, &IKvNodeRecord::get_Notification2},
    {KV_NODE_NOTIFICATION3, &IKvNodeRecord::get_Notification3},
    {KV_NODE_NOTIFICATION4, &IKvNodeRecord::get_Notification4},
    {KV_NODE_NOTIFICATION5, &IKvNodeRecord::get_Notification5},
    {KV_NODE_TRAP1, &IKvNodeRecord::get_Trap1},
    {KV_NODE_TRAP2, &IKvNodeRecord::get_Trap2},
    {KV_NODE_PROGRAM_FLAGS, &IKvNodeRecord::get_ProgramFlags},
    {KV_NODE_PROGRAM1_TEXT1, &IKvNodeRecord::get_Program1Text1},
    {KV_NODE_PROGRAM2_TEXT1, &IKvNodeRecord::get_Program2Text1},
    {KV_NODE_PROGRAM2_TEXT2, &IKvNodeRecord::get_Program2Text2},
    {KV_NODE_PROGRAM1_TEXT2, &IKvNodeRecord::get_Program1Text2},
    {KV_NODE_PROGRAM2_TEXT3, &IKvNodeRecord::get_Program2Text3},
    {KV_NODE_PROGRAM1_TEXT3, &IKvNodeRecord::get_Program1Text3},
    {KV_NODE_RESTART_TEXT2, &IKvNodeRecord::get_RestartText2},
    {KV_NODE_RESTART_TEXT1, &IKvNodeRecord::get_RestartText1},
    {KV_NODE_RESTART_TEXT3, &IKvNodeRecord::get_RestartText3},
    {KV_NODE_FUNCTION_TEXT, &IKvNodeRecord::get_FunctionText},
    {KV_NODE_PARAMETER1, &IKvNodeRecord::get_Parameter1},
    {KV_NODE_PARAMETER2, &IKvNodeRecord::get_Parameter2},
    {KV_NODE_PARAMETER3, &IKvNodeRecord::get_Parameter3},
    {KV_NODE_PARAMETER4, &IKvNodeRecord::get_Parameter4},
    {KV_NODE_PARAMETER6, &IKvNodeRecord::get_Parameter6},
    {KV_NODE_PARAMETER5, &IKvNodeRecord::get_Parameter5},
    {KV_NODE_PARAMETER7, &IKvNodeRecord::get_Parameter7},
    {KV_NODE_PARAMETER8, &IKvNodeRecord::get_Parameter8},
    {KV_NODE_PARAMETER9, &IKvNodeRecord::get_Parameter9},
    {KV_NODE_PARAMETER10, &IKvNodeRecord::get_Parameter10},
    {KV_NODE_PARAMETER11, &IKvNodeRecord::get_Parameter11},
    {KV_NODE_PARAMETER12, &IKvNodeRecord::get_Parameter12},
    {KV_NODE_PARAMETER13, &IKvNodeRecord::get_Parameter13},
    {KV_NODE_PARAMETER14, &IKvNodeRecord::get_Parameter14},
    {KV_NODE_PARAMETER15, &IKvNodeRecord::get_Parameter15},
    {KV_NODE_PARAMETER16, &IKvNodeRecord::get_Parameter16},
};
