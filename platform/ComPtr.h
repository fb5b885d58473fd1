#pragma once
// Owns one reference to a COM-lite interface and releases it when it goes.

#include "platform/Com.h"

template <class T> class CComPtr
{
public:
    CComPtr() = default;
    // Takes over a reference that the caller already holds.
    explicit CComPtr(T* owned) : m_Object(owned) {}
    CComPtr(const CComPtr&) = delete;
    CComPtr& operator=(const CComPtr&) = delete;
    CComPtr(CComPtr&& other) noexcept : m_Object(other.Detach()) {}
    CComPtr& operator=(CComPtr&& other) noexcept
    {
        if (this != &other)
            Attach(other.Detach());
        return *this;
    }
    ~CComPtr() { Release(); }

    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }

    // Releases the held reference and hands out the slot for a new one.
    T** Receive()
    {
        Release();
        return &m_Object;
    }
    void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

    void Attach(T* owned)
    {
        Release();
        m_Object = owned;
    }
    T* Detach()
    {
        T* object = m_Object;
        m_Object = nullptr;
        return object;
    }
    void Release()
    {
        if (m_Object != nullptr)
            m_Object->Release();
        m_Object = nullptr;
    }

private:
    T* m_Object = nullptr;
};
