// COM-lite: BSTR, VARIANT, reference counting, the holders and CoCreateInstance's failures.

#include "tests/components/ComponentTestBase.h"

#include <cstring>

namespace
{
// A dispatch object that reports its destruction.
class CCountedObject : public IDispatch
{
public:
    // The object starts with one reference, owned by whoever called new. The flag it writes must
    // outlive the object.
    explicit CCountedObject(bool& destroyed) : m_Destroyed(destroyed) {}
    // Every interface request fails and clears the out pointer, so the tests only exercise AddRef
    // and Release.
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_Count; }
    // At zero the object marks itself destroyed and deletes itself. The count is copied first so
    // that the return does not touch freed memory.
    ULONG Release() override
    {
        ULONG count = --m_Count;
        if (count == 0)
        {
            m_Destroyed = true;
            delete this;
        }
        return count;
    }

private:
    // The private destructor means the object can only be removed through Release.
    virtual ~CCountedObject() = default;
    bool& m_Destroyed;
    ULONG m_Count = 1;
};

// The path of a loaded library whose name holds the text, from the process's own map.
std::string FindLoadedLibrary(const std::string& part)
{
    // Each map line ends with the mapped file's path, which starts at the first slash. The text is
    // searched only from there. The first matching path is returned, or empty text if no line
    // matches.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
    {
        size_t slash = line.find('/');
        if (slash != std::string::npos && line.find(part, slash) != std::string::npos)
            return line.substr(slash);
    }
    return "";
}
} // namespace

TEST(ComLiteBstr, HoldsLengthPrefixAndClosingNul)
{
    BSTR text = SysAllocString(u"abc");
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(3u, SysStringLen(text));
    uint32_t bytes = 0;
    // The four bytes before the text hold its length in bytes, not characters: 3 UTF-16 units give
    // 6.
    memcpy(&bytes, reinterpret_cast<const char*>(text) - 4, 4);
    EXPECT_EQ(6u, bytes);
    EXPECT_EQ(0, text[3]);
    SysFreeString(text);

    const char16_t withNul[] = {u'a', 0, u'b'};
    // With an explicit length, an embedded NUL is kept and the unit after it is still copied.
    BSTR counted = SysAllocStringLen(withNul, 3);
    EXPECT_EQ(3u, SysStringLen(counted));
    EXPECT_EQ(u'b', counted[2]);
    SysFreeString(counted);

    // Null acts as an empty BSTR for length and free, and allocating from null gives null.
    EXPECT_EQ(0u, SysStringLen(nullptr));
    EXPECT_EQ(nullptr, SysAllocString(nullptr));
    SysFreeString(nullptr);
}

TEST(ComLiteBstr, Utf8RoundTripsThroughUtf16)
{
    struct SCase
    {
        const char* label;
        std::string text;
        // units is the UTF-16 length. A two-byte UTF-8 letter counts as one unit, while a
        // four-byte sequence needs a surrogate pair of two.
        UINT units;
    };
    // The long case has 300000 single-byte characters plus one two-byte letter, so 300001 units.
    const SCase cases[] = {
        {"empty", "", 0},
        {"ascii", "Servers\\Web", 11},
        {"latin", "Grüße", 5},
        {"three-byte", "\xE2\x82\xAC", 1},
        {"outside the basic plane", "\xF0\x9D\x84\x9E", 2},
        {"embedded NUL", std::string("a\0b", 3), 3},
        {"controls", "a\r\nb\tc", 6},
        {"long", std::string(300000, 'x') + "\xC3\xA4", 300001},
    };
    for (const SCase& c : cases)
    {
        CComBstr text = CComBstr::FromUtf8(c.text);
        ASSERT_NE(nullptr, text.Get()) << c.label;
        EXPECT_EQ(c.units, text.Length()) << c.label;
        EXPECT_EQ(c.text, text.ToUtf8()) << c.label;
    }
}

TEST(ComLiteBstr, BadUtf8IsReplacedNotOverrun)
{
    // 0xFF never appears in valid UTF-8, so it becomes one replacement unit. The conversion stays
    // within the given length of 2.
    CComBstr text = CComBstr::FromUtf8(std::string("a\xFF", 2));
    ASSERT_EQ(2u, text.Length());
    EXPECT_EQ(u'a', text.Get()[0]);
    EXPECT_EQ(0xFFFD, text.Get()[1]);
}

TEST(ComLiteBstr, HolderFreesAndHandsOver)
{
    CComBstr first = CComBstr::FromUtf8("one");
    *first.Receive() = SysAllocString(u"two");
    EXPECT_EQ("two", first.ToUtf8());
    CComBstr second(std::move(first));
    // Moving leaves the source empty, so only second holds the text.
    EXPECT_EQ(nullptr, first.Get());
    // Detach passes ownership to the caller, who must free the text with SysFreeString.
    BSTR raw = second.Detach();
    EXPECT_EQ(nullptr, second.Get());
    SysFreeString(raw);
}

TEST(ComLiteVariant, ClearFreesWhatItHolds)
{
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(VT_EMPTY, value.vt);

    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(u"text");
    EXPECT_EQ(S_OK, VariantClear(&value));
    EXPECT_EQ(VT_EMPTY, value.vt);

    bool destroyed = false;
    IDispatch* object = new CCountedObject(destroyed);
    // Two references now: one from new and one from this AddRef.
    object->AddRef();
    value.vt = VT_DISPATCH;
    value.pdispVal = object;
    // VariantClear releases one reference, leaving the one from new.
    VariantClear(&value);
    EXPECT_FALSE(destroyed) << "one reference is left";
    object->Release();
    EXPECT_TRUE(destroyed);

    destroyed = false;
    CComVariant holder;
    holder.GetPointer()->vt = VT_DISPATCH;
    holder.GetPointer()->pdispVal = new CCountedObject(destroyed);
    holder.Clear();
    EXPECT_TRUE(destroyed);

    value.vt = VT_DISPATCH;
    // A VT_DISPATCH variant holding null still clears successfully.
    value.pdispVal = nullptr;
    EXPECT_EQ(S_OK, VariantClear(&value));
    EXPECT_EQ(E_POINTER, VariantClear(nullptr));
}

TEST(ComLiteVariant, HolderGivesRecordOnlyForAnObject)
{
    CComVariant value;
    // GetDispatch gives null for an empty variant, for another type, and for VT_DISPATCH with no
    // object. Only a held object yields a pointer.
    EXPECT_EQ(nullptr, value.GetDispatch<IDispatch>());
    value.Receive()->vt = VT_I4;
    EXPECT_EQ(nullptr, value.GetDispatch<IDispatch>());
    value.Receive()->vt = VT_DISPATCH;
    EXPECT_EQ(nullptr, value.GetDispatch<IDispatch>());
    bool destroyed = false;
    value.GetPointer()->pdispVal = new CCountedObject(destroyed);
    EXPECT_NE(nullptr, value.GetDispatch<IDispatch>());
}

TEST(ComLitePointer, ReleasesOnReceiveMoveAndEnd)
{
    bool firstGone = false, secondGone = false;
    {
        CComPtr<IDispatch> pointer(new CCountedObject(firstGone));
        *pointer.Receive() = new CCountedObject(secondGone);
        EXPECT_TRUE(firstGone);
        CComPtr<IDispatch> moved(std::move(pointer));
        // The moved-from pointer tests false. The second object is released only when moved leaves
        // the scope.
        EXPECT_FALSE(pointer);
        EXPECT_FALSE(secondGone);
    }
    EXPECT_TRUE(secondGone);
}

TEST(ComLiteGuid, TextIsTheRegistryForm)
{
    EXPECT_EQ("{695EFFC6-A869-4917-86AA-4F94AC0597B8}", GuidToString(CLSID_KvCfgStore));
    EXPECT_EQ("{3E514B4A-C916-48A5-BD90-48F60CE39642}", GuidToString(IID_IKvCfgStore));
    EXPECT_TRUE(IsEqualGUID(CLSID_KvCfgStore, CLSID_KvCfgStore));
    EXPECT_FALSE(IsEqualGUID(CLSID_KvCfgStore, IID_IKvCfgStore));
}

class ComLiteCreate : public CComponentTest
{
protected:
    HRESULT Create(REFIID iid = IID_IKvCfgStore)
    {
        // The out pointer is first set to a non-null value, so that each failing case proves
        // CoCreateInstance clears it.
        m_Object = reinterpret_cast<void*>(1);
        return CoCreateInstance(CLSID_KvCfgStore, nullptr, CLSCTX_INPROC_SERVER, iid, &m_Object);
    }
    void* m_Object = nullptr;
};

TEST_F(ComLiteCreate, FailsWithoutRegistrationLibraryOrFactory)
{
    struct SCase
    {
        const char* label;
        std::string registeredPath; // "" = not registered
        HRESULT expected;
    };
    const SCase cases[] = {
        {"not registered", "", REGDB_E_CLASSNOTREG},
        {"library file missing", m_Fixture.GetRoots().GetSystemRoot() + "/VhKvCfg.dll",
         CO_E_DLLNOTFOUND},
        {"library without factory", FindLoadedLibrary("libsqlite3"), CO_E_ERRORINDLL},
    };
    for (const SCase& c : cases)
    {
        if (c.registeredPath.empty())
            ASSERT_TRUE(m_Fixture.UnregisterComponent()) << c.label;
        else
            ASSERT_TRUE(m_Fixture.RegisterComponent(c.registeredPath)) << c.label;
        EXPECT_EQ(c.expected, Create()) << c.label;
        EXPECT_EQ(nullptr, m_Object) << c.label;
    }
}

TEST_F(ComLiteCreate, NeedsInitialisation)
{
    // SetUp initialised COM once, and undoing it here makes creation fail. The two inits and one
    // uninit that follow leave one level for TearDown to undo.
    CoUninitialize();
    EXPECT_EQ(CO_E_NOTINITIALIZED, Create());
    EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // A second initialisation on the same thread reports S_FALSE, not S_OK.
    EXPECT_EQ(S_FALSE, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    CoUninitialize();
}

TEST_F(ComLiteCreate, GivesOnlyTheStoreInterfaces)
{
    EXPECT_EQ(E_NOINTERFACE, Create(IID_IKvNodeRecord));
    EXPECT_EQ(nullptr, m_Object);
    ASSERT_EQ(S_OK, Create(IID_IKvCfgStore));
    CComPtr<IKvCfgStore> store(static_cast<IKvCfgStore*>(m_Object));
    CComPtr<IUnknown> unknown;
    ASSERT_EQ(S_OK, store->QueryInterface(IID_IUnknown, unknown.ReceiveVoid()));
    // The count is 1 from creation and 2 once the IUnknown query holds a reference. So AddRef
    // returns 3 and Release returns 2.
    EXPECT_EQ(3u, store->AddRef());
    EXPECT_EQ(2u, store->Release());
}
