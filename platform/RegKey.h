#pragma once
// An open registry key, closed with the object.

#include "platform/Registry.h"

class CRegKey
{
public:
    CRegKey() = default;
    ~CRegKey() { Close(); }
    CRegKey(const CRegKey&) = delete;
    CRegKey& operator=(const CRegKey&) = delete;

    // Opens in the 64-bit view; ERROR_SUCCESS or the registry's code.
    LONG Open(HKEY root, const char* path, REGSAM sam)
    {
        Close();
        return RegOpenKeyExA(root, path, 0, sam | KEY_WOW64_64KEY, &m_key);
    }
    // Opens without a view: a second try where the view was refused.
    LONG OpenWithoutView(HKEY root, const char* path, REGSAM sam)
    {
        Close();
        return RegOpenKeyExA(root, path, 0, sam, &m_key);
    }
    // The value's bytes into data, at most *size of them; the registry's code.
    LONG Query(const char* name, DWORD* type, void* data, DWORD* size) const
    {
        return RegQueryValueExA(m_key, name, nullptr, type, static_cast<BYTE*>(data), size);
    }
    HKEY Get() const { return m_key; }
    bool IsOpen() const { return m_key != nullptr; }
    void Close()
    {
        if (m_key != nullptr)
            RegCloseKey(m_key);
        m_key = nullptr;
    }

private:
    HKEY m_key = nullptr;
};
