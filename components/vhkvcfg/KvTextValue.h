#pragma once
// Handing values out through the record interfaces.

#include "platform/ComBstr.h"

#include <string_view>

// A new BSTR of the UTF-8 text into *out; E_OUTOFMEMORY when it cannot be made.
inline HRESULT PutTextOut(std::string_view text, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = CComBstr::FromUtf8(text.data(), text.size()).Detach();
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

inline VARIANT_BOOL ToVariantBool(long value)
{
    return value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
}

// A record object into a VARIANT that takes over its reference.
inline void PutDispatchOut(IDispatch* object, VARIANT* out)
{
    out->vt = VT_DISPATCH;
    out->pdispVal = object;
}
