#include "platform/ComBstr.h"

#include "platform/Unicode.h"

#include <climits>
#include <vector>

CComBstr& CComBstr::operator=(CComBstr&& other) noexcept
{
    if (this != &other)
    {
        Free();
        m_Text = other.Detach();
    }
    return *this;
}

CComBstr CComBstr::FromUtf8(const char* text, size_t length)
{
    if (length == 0)
        return CComBstr(SysAllocStringLen(nullptr, 0));
    if (length > INT_MAX)
        return CComBstr();
    int size = static_cast<int>(length);
    int units = MultiByteToWideChar(CP_UTF8, 0, text, size, nullptr, 0);
    if (units <= 0)
        return CComBstr();
    CComBstr result(SysAllocStringLen(nullptr, static_cast<UINT>(units)));
    if (result.m_Text != nullptr)
        MultiByteToWideChar(CP_UTF8, 0, text, size, result.m_Text, units);
    return result;
}

std::string CComBstr::ToUtf8(BSTR text)
{
    UINT units = SysStringLen(text);
    if (units == 0)
        return std::string();
    int length = static_cast<int>(units);
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return std::string();
    std::string result(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), bytes, nullptr, nullptr);
    return result;
}
