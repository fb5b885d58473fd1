#include "store/KvIPC.h"

#include "common/SysHelpers.h"
#include "platform/Clock.h"

CKvIPC::CKvIPC(const char* dataFolder, const char* objectName) : CVhcBase(objectName, 0)
{
    m_ControlFile.Assign(dataFolder);
    m_ControlFile.EnsureTrailingBackslash().Append("Ipc\\Ctrl\\control.log");
}

CKvIPC::~CKvIPC() = default;

void CKvIPC::NotifyConfigChanged()
{
    // The engine only compares values; clearing the top bit keeps the number positive.
    int value = static_cast<int>(GetTickCount() & 0x7FFFFFFFu);
    WriteProfileNumber("Updates", "GlobalSettings", value, m_ControlFile);
}
