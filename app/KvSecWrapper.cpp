/*
 * Loads the security library on demand and binds its one function, SecGetSamUserName. A
 * three-state record makes a later Load answer a past failure at once, without trying again.
 * GetSamUserName does nothing until Load has succeeded. The destructor unloads, so a wrapper on
 * the stack frees the library when it goes out of scope.
 */
#include "app/KvSecWrapper.h"

#include "common/ProductLocations.h"

CKvSecWrapper::CKvSecWrapper() : CVhcBase("CKvSecWrapper") {}

CKvSecWrapper::~CKvSecWrapper()
{
    Unload();
}

CVhcString& CKvSecWrapper::GetLibraryPath(CVhcString& result)
{
    GetProgramFolder(result);
    result.EnsureTrailingBackslash();
    result.Append("Program");
    result.EnsureTrailingBackslash();
    return result.Append("vhkvsecure.dll");
}

LONG CKvSecWrapper::Load()
{
    if (m_State == State::Loaded)
        return 0;
    if (m_State == State::Failed)
        return -1;
    CVhcString path;
    m_Library = LoadLibraryA(GetLibraryPath(path));
    if (m_Library == nullptr)
    {
        m_State = State::Failed;
        return -1;
    }
    m_GetSamUserName =
        reinterpret_cast<SecGetSamUserNameFunction>(GetProcAddress(m_Library, "SecGetSamUserName"));
    if (m_GetSamUserName == nullptr)
    {
        // A library without the function is freed at once, so the failed state never holds a
        // module.
        FreeLibrary(m_Library);
        m_Library = nullptr;
        m_State = State::Failed;
        return -1;
    }
    m_State = State::Loaded;
    return 0;
}

void CKvSecWrapper::Unload()
{
    if (m_State != State::Loaded)
        return;
    FreeLibrary(m_Library);
    m_Library = nullptr;
    m_GetSamUserName = nullptr;
    m_State = State::None;
}

void CKvSecWrapper::GetSamUserName(char* buffer, int size)
{
    if (m_State == State::Loaded)
        m_GetSamUserName(buffer, size);
}
