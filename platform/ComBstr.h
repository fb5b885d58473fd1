#pragma once
// Owns one BSTR and frees it when it goes; converts between BSTRs and UTF-8 texts.

#include "platform/Com.h"

#include <string>

class CComBstr
{
public:
    CComBstr() = default;
    // Takes over a BSTR that the caller owns.
    explicit CComBstr(BSTR owned) : m_Text(owned) {}
    CComBstr(const CComBstr&) = delete;
    CComBstr& operator=(const CComBstr&) = delete;
    CComBstr(CComBstr&& other) noexcept : m_Text(other.Detach()) {}
    CComBstr& operator=(CComBstr&& other) noexcept;
    ~CComBstr() { SysFreeString(m_Text); }

    // A new BSTR holding the UTF-16 form of the UTF-8 text (bad sequences replaced); an
    // allocation failure leaves it null.
    static CComBstr FromUtf8(const char* text, size_t length);
    static CComBstr FromUtf8(const std::string& text) { return FromUtf8(text.data(), text.size()); }

    // The UTF-8 form of the whole text, NULs included; a null BSTR gives "".
    std::string ToUtf8() const { return ToUtf8(m_Text); }
    static std::string ToUtf8(BSTR text);
    // The same into result, whose memory is reused: for a reader of many texts.
    static void ToUtf8(BSTR text, std::string& result);

    BSTR Get() const { return m_Text; }
    UINT Length() const { return SysStringLen(m_Text); }
    // Frees the held text and hands out the slot for a new one.
    BSTR* Receive()
    {
        Free();
        return &m_Text;
    }
    BSTR Detach()
    {
        BSTR text = m_Text;
        m_Text = nullptr;
        return text;
    }
    void Free()
    {
        SysFreeString(m_Text);
        m_Text = nullptr;
    }

private:
    BSTR m_Text = nullptr;
};
