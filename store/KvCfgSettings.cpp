// The settings slots of CKvCfg.

#include "store/KvCfg.h"

#include "common/SysHelpers.h"
#include "platform/ComBstr.h"
#include "store/KvAdvancedSettings.h"
#include "store/KvIPC.h"

LONG CKvCfg::ReadAdvancedSettings(CKvAdvancedSettings& record)
{
    // Reset comes first, so a failed connect or slot read returns the record in its reset state
    // rather than with values from an earlier call.
    record.Reset();
    CVhcString slotTexts[KV_SETTINGS_SLOT_COUNT];
    LONG code = ConnectStore();
    if (code == 0)
        code = ReadSlotTexts(slotTexts);
    // Nothing is parsed unless every slot was read.
    if (code == 0)
        record.ParseSlots(slotTexts);
    // Disconnecting happens on every path, including after a failed ConnectStore; the code
    // returned is the first failure met.
    DisconnectStore();
    return code;
}

LONG CKvCfg::ReadSlotTexts(CVhcString* slotTexts)
{
    // Store slots are numbered from 1 and kept at index slot - 1. The first slot whose read
    // reports an error ends the loop with that code, and later slots stay unread.
    for (LONG slot = 1; slot <= KV_SETTINGS_SLOT_COUNT; ++slot)
    {
        BSTR text = nullptr;
        m_Store->GetAdvancedSetting(slot, &text);
        TakeStoreText(text, slotTexts[slot - 1]);
        LONG code = GetStoreError();
        if (code != 0)
            return code;
        slotTexts[slot - 1].Trim();
    }
    return 0;
}

LONG CKvCfg::WriteAdvancedSettings(const CKvAdvancedSettings& record, int writeWebAccess)
{
    LONG code = ConnectStore();
    if (code == 0)
        code = WriteSlots(record, writeWebAccess);
    return FinishWrites(code);
}

LONG CKvCfg::WriteSlots(const CKvAdvancedSettings& record, int writeWebAccess)
{
    Randomize();
    // Every text is built before the first write, as the slot 9 head draws from the generator.
    CVhcString slotTexts[KV_SETTINGS_SLOT_COUNT];
    for (int slot = 1; slot <= KV_SETTINGS_SLOT_COUNT; ++slot)
        record.FormatSlot(slot, slotTexts[slot - 1]);
    // Without writeWebAccess, the Web Access slot and any slot numbered above it are formatted but
    // never written.
    const int lastSlot = writeWebAccess ? KV_WEB_ACCESS_SLOT : KV_WEB_ACCESS_SLOT - 1;
    LONG code = 0;
    // The loop stops on the first store error, so the slots before it stay written.
    for (int slot = 1; slot <= lastSlot && code == 0; ++slot)
    {
        CComBstr text = CComBstr::FromUtf8(slotTexts[slot - 1].GetText(),
                                           static_cast<size_t>(slotTexts[slot - 1].GetLength()));
        m_Store->SetAdvancedSetting(slot, text.Get());
        code = GetStoreError();
    }
    return code;
}
