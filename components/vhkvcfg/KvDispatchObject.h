/*
 * A template base that gives each component object atomic reference counting and interface lookup
 * for IUnknown, IDispatch and its own interface. An object starts with one reference held by its
 * creator. The factory therefore calls QueryInterface and then Release, and the object deletes
 * itself when the count reaches zero.
 */
#pragma once
// Reference counting and interface lookup for the component's objects, which each implement
// one dual interface.

#include "platform/Com.h"

#include <atomic>

template <class Interface, const IID& InterfaceId> class CKvDispatchObject : public Interface
{
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_IDispatch) &&
            !IsEqualGUID(iid, InterfaceId))
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // Each successful lookup adds the caller's reference.
        AddRef();
        *object = static_cast<Interface*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++m_RefCount; }
    ULONG Release() override
    {
        ULONG count = --m_RefCount;
        if (count == 0)
            delete this;
        return count;
    }

protected:
    CKvDispatchObject() = default;
    virtual ~CKvDispatchObject() = default;
    ULONG GetRefCount() const { return m_RefCount; }

private:
    std::atomic<ULONG> m_RefCount{1};
};
