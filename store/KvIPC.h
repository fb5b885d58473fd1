#pragma once
// The product's IPC folders below the data folder; this tool only tells the engine that the
// configuration changed, through the control file.

#include "common/VhcBase.h"
#include "common/VhcString.h"

class CKvIPC : public CVhcBase
{
public:
    CKvIPC(const char* dataFolder, const char* objectName);
    ~CKvIPC() override;

    // Writes a fresh value under "Updates" / "GlobalSettings" of the control file; a failed
    // write is not reported.
    void NotifyConfigChanged();

    const CVhcString& GetControlFile() const { return m_ControlFile; }

private:
    CVhcString m_ControlFile;
};
