#pragma once
// Test seam: makes the next allocation of a named object fail. The program asks before it
// allocates an object whose failure it reports:
//   m_cfg = IsAllocationFailing("CKvCfg") ? nullptr : new (std::nothrow) CKvCfg("CKvCfg");

// Arms the switch for the next allocation of objectName.
void FailNextAllocation(const char* objectName);
// TRUE once when the switch is armed for objectName (and disarms it).
int IsAllocationFailing(const char* objectName);
void ClearFailNextAllocation();
