#pragma once
// COM-lite: the part of COM that the program and its in-process components use. Components are
// shared libraries registered under HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 and loaded at
// run time; interfaces are reference counted and texts are length-prefixed UTF-16 strings.

#include "platform/WinTypes.h"

#include <string>

struct GUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
typedef GUID CLSID;
typedef GUID IID;
typedef const GUID& REFCLSID;
typedef const GUID& REFIID;

bool IsEqualGUID(REFIID a, REFIID b);
// "{695EFFC6-A869-4917-86AA-4F94AC0597B8}": upper-case hex in braces, as the registry keys read.
std::string GuidToString(const GUID& guid);

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Interfaces are released, never deleted through a base pointer.
class IUnknown
{
public:
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

// The base of automation objects. Callers use the dual interfaces' own methods; late binding
// by name is not offered.
class IDispatch : public IUnknown
{
protected:
    ~IDispatch() = default;
};

// Texts: a BSTR points to NUL-ended UTF-16 preceded by its length in bytes (32 bits).
typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;
typedef unsigned int UINT;

BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

typedef short VARIANT_BOOL;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

typedef unsigned short VARTYPE;
constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_UNKNOWN = 13;

struct VARIANT
{
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union
    {
        LONG lVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IDispatch* pdispVal;
        IUnknown* punkVal;
    };
};

void VariantInit(VARIANT* value);
// Frees what the VARIANT owns (a BSTR, a reference) and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANT* value);

constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

// Counts only; S_OK for the first call of the process, S_FALSE for the later ones.
HRESULT CoInitializeEx(void* reserved, DWORD mode);
void CoUninitialize();
// REGDB_E_CLASSNOTREG: no registration; CO_E_DLLNOTFOUND: the library does not load;
// CO_E_ERRORINDLL: it exports no factory; else the factory's answer.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);

// The factory that every component library exports as extern "C" under this name.
typedef HRESULT (*VH_COM_FACTORY)(const CLSID* clsid, const IID* iid, void** object);
constexpr const char* VH_COM_FACTORY_NAME = "VhComCreateInstance";
