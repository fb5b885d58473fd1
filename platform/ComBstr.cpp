#include "platform/ComBstr.h"

#include "platform/Unicode.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

CComBstr& CComBstr::operator=(CComBstr&& other) noexcept
{
    if (this != &other)
    {
        Free();
        m_Text = other.Detach();
    }
    return *this;
}

namespace
{
template <class Unit> bool IsAscii(const Unit* text, size_t length)
{
    return std::all_of(text, text + length,
                       [](Unit unit) { return static_cast<uint16_t>(unit) < 0x80; });
}
} // namespace

// Each text is converted in one pass; plain ASCII, the usual text, is copied unit for unit.
CComBstr CComBstr::FromUtf8(const char* text, size_t length)
{
    if (length > INT_MAX)
        return CComBstr();
    if (IsAscii(text, length))
    {
        CComBstr result(SysAllocStringLen(nullptr, static_cast<UINT>(length)));
        if (result.m_Text != nullptr)
            std::copy(text, text + length, result.m_Text);
        return result;
    }
    const std::u16string wide = Utf8ToUtf16(std::string_view(text, length));
    return CComBstr(SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size())));
}

std::string CComBstr::ToUtf8(BSTR text)
{
    std::string result;
    ToUtf8(text, result);
    return result;
}

void CComBstr::ToUtf8(BSTR text, std::string& result)
{
    const size_t units = SysStringLen(text);
    if (IsAscii(text, units))
    {
        // Unit for unit into the text's own buffer: assigning the range would build a
        // temporary string first.
        result.resize(units);
        std::copy(text, text + units, result.begin());
        return;
    }
    result = Utf16ToUtf8(std::u16string_view(text, units));
}
