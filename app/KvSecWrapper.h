#pragma once
// The product's security library "vhkvsecure.dll", loaded from the "Program" folder below the
// product's program folder for the time of the access check. A failed load or bind is not tried
// again.

#include "common/VhcBase.h"
#include "platform/Library.h"

class CKvSecWrapper : public CVhcBase
{
public:
    CKvSecWrapper();
    CKvSecWrapper(const CKvSecWrapper&) = delete;
    CKvSecWrapper& operator=(const CKvSecWrapper&) = delete;
    ~CKvSecWrapper() override;

    // 0 when the library is loaded and SecGetSamUserName bound, -1 otherwise.
    LONG Load();
    // Frees a loaded library; nothing in the states none and failed.
    void Unload();
    // The account name of the current user into buffer (size as the library takes it); the
    // buffer is left as it is when the library is not loaded.
    void GetSamUserName(char* buffer, int size);

    int IsLoaded() const { return m_State == State::Loaded ? 1 : 0; }
    int HasFailed() const { return m_State == State::Failed ? 1 : 0; }

    // "<program folder>\Program\vhkvsecure.dll".
    static CVhcString& GetLibraryPath(CVhcString& result);

private:
    using SecGetSamUserNameFunction = int (*)(char* buffer, int size);
    enum class State
    {
        None,
        Loaded,
        Failed
    };

    SecGetSamUserNameFunction m_GetSamUserName = nullptr;
    HMODULE m_Library = nullptr;
    State m_State = State::None;
};
