#pragma once
// Owns one VARIANT and clears it when it goes.

#include "platform/Com.h"

class CComVariant
{
public:
    CComVariant() { VariantInit(&m_Value); }
    CComVariant(const CComVariant&) = delete;
    CComVariant& operator=(const CComVariant&) = delete;
    ~CComVariant() { VariantClear(&m_Value); }

    const VARIANT& Get() const { return m_Value; }
    VARIANT* GetPointer() { return &m_Value; }
    // Clears the held value and hands out the VARIANT for a new one.
    VARIANT* Receive()
    {
        VariantClear(&m_Value);
        return &m_Value;
    }
    void Clear() { VariantClear(&m_Value); }

    // The held object as the record interface T (the dual interface is called directly), or
    // null when the VARIANT holds no object.
    template <class T> T* GetDispatch() const
    {
        if (m_Value.vt != VT_DISPATCH || m_Value.pdispVal == nullptr)
            return nullptr;
        return static_cast<T*>(m_Value.pdispVal);
    }

private:
    VARIANT m_Value;
};
