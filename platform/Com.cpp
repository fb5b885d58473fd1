/*
 * Compares and formats GUIDs, allocates BSTRs with a 32-bit byte-length prefix before the
 * characters, and resets VARIANTs. A BSTR points just past the prefix. SysFreeString and
 * SysStringLen step back to that prefix, so they only take strings from these allocators.
 */
#include "platform/Com.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool IsEqualGUID(REFIID a, REFIID b)
{
    // Compared field by field, so padding bytes in the struct never count.
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           memcmp(a.Data4, b.Data4, sizeof(a.Data4)) == 0;
}

std::string GuidToString(const GUID& guid)
{
    // The braces, 32 hex digits, four dashes and the NUL need 39 bytes.
    char text[40];
    snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
             static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
             guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
             guid.Data4[6], guid.Data4[7]);
    return text;
}

BSTR SysAllocString(const OLECHAR* text)
{
    if (text == nullptr)
        return nullptr;
    UINT length = 0;
    while (text[length] != 0)
        ++length;
    return SysAllocStringLen(text, length);
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    // The byte count is 32 bits and the block also holds the prefix and the NUL.
    if (length > (0x7FFFFFFFu - 8) / sizeof(OLECHAR))
        return nullptr;
    uint32_t bytes = length * sizeof(OLECHAR);
    // One block holds the byte count, the characters, then a NUL character not counted in the
    // length.
    char* block = static_cast<char*>(malloc(sizeof(uint32_t) + bytes + sizeof(OLECHAR)));
    if (block == nullptr)
        return nullptr;
    memcpy(block, &bytes, sizeof(bytes));
    BSTR result = reinterpret_cast<BSTR>(block + sizeof(uint32_t));
    if (text != nullptr)
        memcpy(result, text, bytes);
    else
        memset(result, 0, bytes);
    result[length] = 0;
    return result;
}

void SysFreeString(BSTR text)
{
    if (text != nullptr)
        free(reinterpret_cast<char*>(text) - sizeof(uint32_t));
}

UINT SysStringLen(BSTR text)
{
    if (text == nullptr)
        return 0;
    uint32_t bytes = 0;
    // memcpy reads the prefix without assuming its alignment.
    memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof(uint32_t), sizeof(bytes));
    return bytes / sizeof(OLECHAR);
}

void VariantInit(VARIANT* value)
{
    memset(value, 0, sizeof(*value));
    value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* value)
{
    if (value == nullptr)
        return E_POINTER;
    switch (value->vt)
    {
    case VT_BSTR:
        SysFreeString(value->bstrVal);
        break;
    case VT_DISPATCH:
        if (value->pdispVal != nullptr)
            value->pdispVal->Release();
        break;
    case VT_UNKNOWN:
        if (value->punkVal != nullptr)
            value->punkVal->Release();
        break;
    default:
        break;
    }
    // Reset to VT_EMPTY, so a second clear frees nothing twice.
    VariantInit(value);
    return S_OK;
}
