// CKvCfg: node records and the node tree.

#include "store/KvCfg.h"

#include "model/KvNode.h"
#include "model/KvNodeList.h"
#include "model/KvTreeBuilder.h"
#include "model/KvTreeConfig.h"
#include "platform/ComBstr.h"
#include "platform/ComVariant.h"

#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// The name of the single folder that replaces the tree after a failed load.
constexpr const char* kLoadFailedName = "Load failed. Restart the application";
constexpr const char* kEmptyTreeText = "1,0";

// Pointers to the record's getters let one helper read any field of a given kind.
typedef HRESULT (IKvNodeRecord::*TNumberGetter)(LONG*);
typedef HRESULT (IKvNodeRecord::*TFlagGetter)(VARIANT_BOOL*);
typedef HRESULT (IKvNodeRecord::*TTextGetter)(BSTR*);

void ReadNumber(IKvNodeRecord& record, TNumberGetter getter, LONG& field)
{
    // Starts at 0, so a getter that writes nothing leaves the field at 0.
    LONG value = 0;
    (record.*getter)(&value);
    field = value;
}

void ReadFlag(IKvNodeRecord& record, TFlagGetter getter, int& field)
{
    VARIANT_BOOL value = VARIANT_FALSE;
    (record.*getter)(&value);
    // Any nonzero VARIANT_BOOL, including VARIANT_TRUE (-1), becomes 1.
    field = value != 0 ? 1 : 0;
}

// Texts end at their first NUL, like every text of the program. Converted once, through one
// buffer that the whole load reuses; valid until the next text is read.
const char* ReadTransientText(IKvNodeRecord& record, TTextGetter getter)
{
    // Each thread has its own buffer. A returned pointer stays good only until the same thread
    // reads its next text, so callers must use or take the text at once.
    static thread_local std::string converted;
    CComBstr text;
    (record.*getter)(text.Receive());
    // Most texts of a node are empty: nothing to convert.
    if (text.Length() == 0)
        return "";
    // Only a non-empty text overwrites the shared buffer; an empty one returns a literal and
    // leaves the buffer as it was.
    CComBstr::ToUtf8(text.Get(), converted);
    return converted.c_str();
}

void ReadText(IKvNodeRecord& record, TTextGetter getter, CKvNodeText& field)
{
    // The field takes the text before any later read reuses the buffer.
    field.Assign(ReadTransientText(record, getter));
}

// A flags text carries one flag per character: '1' sets it. Positions past its end read as
// blanks, so a short text clears the flags it does not reach.
class CFlagText
{
public:
    // Holds only a view of the text, so the text must stay alive while the object is used; every
    // caller here uses it within one call.
    explicit CFlagText(const char* text) : m_text(text) {}
    int At(std::size_t position) const
    {
        // For example, with "1010", positions 0 and 2 give 1, positions 1 and 3 give 0, and
        // position 4, past the end, gives 0.
        return position < m_text.size() && m_text[position] == '1' ? 1 : 0;
    }

private:
    std::string_view m_text;
};

void ApplyNotificationFlags(const char* text, CKvNodeCfgAction& action)
{
    const CFlagText flags(text);
    // Each notification reads two even positions four apart: index i uses 4i and 4i+2, so index 1
    // reads 4 and 6. The odd positions are not read.
    for (int index = 0; index < KV_NODE_NOTIFICATION_COUNT; ++index)
    {
        action.Notifications[index].Flag1 = flags.At(4 * index);
        action.Notifications[index].Flag2 = flags.At(4 * index + 2);
    }
    // The traps and the fifth notification continue on the even positions: 16, 18, 20 and 22.
    action.Traps[0].Flag = flags.At(16);
    action.Traps[1].Flag = flags.At(18);
    action.Notification5.Flag1 = flags.At(20);
    action.Notification5.Flag2 = flags.At(22);
}

void ApplyProgramFlags(const char* text, CKvNodeCfgAction& action)
{
    const CFlagText flags(text);
    // Program flags use consecutive positions 0 to 8. Both programs' third flags come last, at 7
    // and 8, behind the restart flags at 4 to 6.
    action.Programs[0].Flag1 = flags.At(0);
    action.Programs[0].Flag2 = flags.At(1);
    action.Programs[1].Flag1 = flags.At(2);
    action.Programs[1].Flag2 = flags.At(3);
    action.Restart.Flag1 = flags.At(4);
    action.Restart.Flag2 = flags.At(5);
    action.Restart.Flag3 = flags.At(6);
    action.Programs[0].Flag3 = flags.At(7);
    action.Programs[1].Flag3 = flags.At(8);
}

// The getters are called in the record's fixed order; the four steps follow one another.
void ReadHead(IKvNodeRecord& record, CKvNodeCfg& cfg)
{
    // Each read below overwrites its field, so the node's previous contents do not matter for
    // these fields.
    ReadNumber(record, &IKvNodeRecord::get_Id, cfg.Id);
    ReadText(record, &IKvNodeRecord::get_Name, cfg.Name);
    ReadNumber(record, &IKvNodeRecord::get_ScanFrequency1, cfg.ScanFrequency.Number1);
    ReadNumber(record, &IKvNodeRecord::get_ScanFrequency2, cfg.ScanFrequency.Number2);
    ReadNumber(record, &IKvNodeRecord::get_ScanFrequency3, cfg.ScanFrequency.Number3);
    ReadText(record, &IKvNodeRecord::get_Schedule, cfg.ScanFrequency.ScheduleList.Schedule);
    ReadFlag(record, &IKvNodeRecord::get_Switch1, cfg.Switch1);
    ReadFlag(record, &IKvNodeRecord::get_Switch2, cfg.Switch2);
    ReadFlag(record, &IKvNodeRecord::get_Switch3, cfg.Switch3);
    ReadNumber(record, &IKvNodeRecord::get_Kind, cfg.Function.Kind);
    ReadNumber(record, &IKvNodeRecord::get_FunctionNumber, cfg.Function.Number);
    ReadText(record, &IKvNodeRecord::get_DependsOn, cfg.Action.DependsOn);
}

void ReadFlagTexts(IKvNodeRecord& record, CKvNodeCfg& cfg)
{
    // The parameters array is zero-based: Parameter5 goes to slot 4, Parameter7 to slot 6 and
    // Parameter8 to slot 7.
    CKvNodeText* parameters = cfg.Function.Parameters;
    ReadText(record, &IKvNodeRecord::get_Parameter5, parameters[4]);
    ReadText(record, &IKvNodeRecord::get_Parameter7, parameters[6]);
    ReadText(record, &IKvNodeRecord::get_Parameter8, parameters[7]);
    // Each transient text is consumed inside the apply call, before the next getter reuses the
    // buffer.
    ApplyNotificationFlags(ReadTransientText(record, &IKvNodeRecord::get_NotificationFlags),
                           cfg.Action);
    ApplyProgramFlags(ReadTransientText(record, &IKvNodeRecord::get_ProgramFlags), cfg.Action);
}

void ReadFunction(IKvNodeRecord& record, CKvNodeCfg& cfg)
{
    CKvNodeCfgFunction& function = cfg.Function;
    CKvNodeText* parameters = function.Parameters;
    ReadFlag(record, &IKvNodeRecord::get_FunctionFlag1, function.Flag1);
    ReadText(record, &IKvNodeRecord::get_FunctionText, function.Text);
    // The description is taken out of the shared buffer before the next read. PipesToLineBreaks
    // and Trim then run on it before it is stored.
    CVhcString lines(ReadTransientText(record, &IKvNodeRecord::get_Description));
    cfg.Description = lines.PipesToLineBreaks().Trim().GetText();
    ReadFlag(record, &IKvNodeRecord::get_FunctionFlag2, function.Flag2);
    ReadFlag(record, &IKvNodeRecord::get_FunctionFlag3, function.Flag3);
    ReadText(record, &IKvNodeRecord::get_Parameter1, parameters[0]);
    ReadText(record, &IKvNodeRecord::get_Parameter2, parameters[1]);
    ReadText(record, &IKvNodeRecord::get_Parameter3, parameters[2]);
    ReadText(record, &IKvNodeRecord::get_Parameter4, parameters[3]);
    // Slot 4 is written again here with the same getter, after ReadFlagTexts wrote it.
    ReadText(record, &IKvNodeRecord::get_Parameter5, parameters[4]);
    ReadText(record, &IKvNodeRecord::get_Parameter6, parameters[5]);
    // Parameter9 to Parameter16 fill slots 8 to 15. Slots 6 and 7 come from ReadFlagTexts.
    const TTextGetter rest[] = {
        &IKvNodeRecord::get_Parameter9,  &IKvNodeRecord::get_Parameter10,
        &IKvNodeRecord::get_Parameter11, &IKvNodeRecord::get_Parameter12,
        &IKvNodeRecord::get_Parameter13, &IKvNodeRecord::get_Parameter14,
        &IKvNodeRecord::get_Parameter15, &IKvNodeRecord::get_Parameter16,
    };
    // For example, index 0 reads Parameter9 into slot 8, and index 7 reads Parameter16 into slot
    // 15.
    for (int index = 0; index < static_cast<int>(std::size(rest)); ++index)
        ReadText(record, rest[index], parameters[8 + index]);
}

void ReadActions(IKvNodeRecord& record, CKvNodeCfgAction& action)
{
    // The maintenance value arrives as text and is kept as the number ParseDecimal makes of it.
    action.Maintenance.Number =
        ParseDecimal(ReadTransientText(record, &IKvNodeRecord::get_Maintenance));
    LONG uncertain = 0;
    ReadNumber(record, &IKvNodeRecord::get_Uncertain, uncertain);
    // One number becomes three exclusive flags: 0 sets Flag1, 2 sets Flag2 and 3 sets Flag3. Any
    // other value, such as 1, sets none of them.
    action.Uncertain.Flag1 = uncertain == 0 ? 1 : 0;
    action.Uncertain.Flag2 = uncertain == 2 ? 1 : 0;
    action.Uncertain.Flag3 = uncertain == 3 ? 1 : 0;
    ReadFlag(record, &IKvNodeRecord::get_Repeat1Enabled, action.Repeat1.Flag);
    ReadNumber(record, &IKvNodeRecord::get_Repeat1Number, action.Repeat1.Number);
    ReadText(record, &IKvNodeRecord::get_Notification1, action.Notifications[0].Text);
    ReadText(record, &IKvNodeRecord::get_Notification2, action.Notifications[1].Text);
    ReadText(record, &IKvNodeRecord::get_Notification3, action.Notifications[2].Text);
    ReadText(record, &IKvNodeRecord::get_Notification4, action.Notifications[3].Text);
    ReadText(record, &IKvNodeRecord::get_Notification5, action.Notification5.Text);
    ReadText(record, &IKvNodeRecord::get_Trap1, action.Traps[0].Text);
    ReadText(record, &IKvNodeRecord::get_Trap2, action.Traps[1].Text);
    ReadFlag(record, &IKvNodeRecord::get_Repeat2Enabled, action.Repeat2.Flag);
    ReadNumber(record, &IKvNodeRecord::get_Repeat2Number, action.Repeat2.Number);
    ReadText(record, &IKvNodeRecord::get_Program1Text1, action.Programs[0].Text1);
    ReadText(record, &IKvNodeRecord::get_Program1Text2, action.Programs[0].Text2);
    ReadText(record, &IKvNodeRecord::get_Program1Text3, action.Programs[0].Text3);
    ReadText(record, &IKvNodeRecord::get_Program2Text1, action.Programs[1].Text1);
    ReadText(record, &IKvNodeRecord::get_Program2Text2, action.Programs[1].Text2);
    ReadText(record, &IKvNodeRecord::get_Program2Text3, action.Programs[1].Text3);
    // Text2 is read before Text1, following the record's getter order rather than the field order.
    ReadText(record, &IKvNodeRecord::get_RestartText2, action.Restart.Text2);
    ReadText(record, &IKvNodeRecord::get_RestartText1, action.Restart.Text1);
    ReadText(record, &IKvNodeRecord::get_RestartText3, action.Restart.Text3);
}

LONG GetLastCode(IKvCfgStore& store)
{
    // Stays 0, which means no error, when the store writes no code.
    LONG code = 0;
    store.GetLastErrorCode(&code);
    return code;
}

// New nodes for the records, made a batch at a time: making one node between the reads of two
// records costs the heap a sweep over the many small blocks that each read just freed.
class CNodeReserve
{
public:
    std::unique_ptr<CKvNode> Take()
    {
        // Makes 64 new nodes only when the reserve is empty. Returned nodes sit at the back and
        // are handed out again first.
        if (m_nodes.empty())
        {
            for (std::size_t count = 0; count < kNodeBatch; ++count)
                m_nodes.push_back(std::make_unique<CKvNode>());
        }
        std::unique_ptr<CKvNode> node = std::move(m_nodes.back());
        m_nodes.pop_back();
        return node;
    }
    // A node that was not kept, back to its defaults.
    void Return(std::unique_ptr<CKvNode> node)
    {
        // Clears Cfg, Result, Srvc and Manager, so the next record read into the node starts from
        // the defaults.
        node->Reset();
        m_nodes.push_back(std::move(node));
    }

private:
    static constexpr std::size_t kNodeBatch = 64;
    std::vector<std::unique_ptr<CKvNode>> m_nodes;
};

// Reads every record into the list. The walk ends with "no more records"; any other code is a
// failed read (a damaged table), and a tree of what was read so far would pass for the whole.
LONG ReadAllNodes(CKvCfg& cfg, IKvCfgStore& store, CKvNodeList& nodes)
{
    CComVariant record;
    // An empty filter text asks the store for the first node.
    CComBstr noFilter = CComBstr::FromUtf8("");
    CNodeReserve reserve;
    store.GetFirstNode(noFilter.Get(), 0, record.Receive());
    LONG code = GetLastCode(store);
    // The code read after each fetch decides whether the record just fetched is read. Once the
    // code is nonzero, the loop ends without reading it.
    for (; code == 0; code = GetLastCode(store))
    {
        // Read into a fresh node that the list takes over: the one copy the list holds.
        std::unique_ptr<CKvNode> node = reserve.Take();
        cfg.ReadNodeRecord(record.Get(), *node);
        // Cleared so that the next fetch receives into an empty variant.
        record.Clear();
        // When AddNode accepts the node, the list owns it and the unique_ptr lets go. When it
        // refuses, the node is reset and kept for reuse.
        if (nodes.AddNode(node.get()))
            node.release();
        else
            reserve.Return(std::move(node));
        store.GetNextNode(record.Receive());
    }
    // KV_CODE_NO_MORE_NODES ends a complete walk and becomes 0, even when the very first fetch
    // finds no record. Any other nonzero code is returned as the failure.
    return code == KV_CODE_NO_MORE_NODES ? 0 : code;
}

// The trimmed tree text; "1,0" (root 1 alone) when it is empty.
LONG ReadTreeText(IKvCfgStore& store, CVhcString& tree)
{
    CComBstr text;
    store.GetTreeConfig(text.Receive());
    const LONG code = GetLastCode(store);
    if (code != 0)
        return code;
    const WCHAR* wide = text.Get();
    // A text that is empty or only blanks after trimming becomes "1,0".
    if (tree.Assign(wide).Trim().IsEmpty())
        tree.Assign(kEmptyTreeText);
    return 0;
}

CKvNode* MakeLoadFailedNode()
{
    // A folder with no children whose name is the failure message; the caller takes ownership of
    // it.
    CKvNode* node = new CKvNode();
    node->Cfg.Name = kLoadFailedName;
    node->Cfg.Function.Kind = KV_NODE_KIND_FOLDER;
    return node;
}

// The tree that the caller sees after a failed load: the failure as its only folder.
LONG FailLoad(CKvCfg& cfg, CKvNode*& root, LONG code)
{
    // Releases whatever tree root held, which sets root to null, before the failure folder takes
    // its place.
    cfg.ReleaseTree(root, 0);
    root = MakeLoadFailedNode();
    return code;
}

LONG RunNodeLoad(CKvCfg& cfg, IKvCfgStore& store, CKvNode*& root, LONG rootId, int updateParents)
{
    cfg.Trace(1, "Load all nodes: starting...\n");
    CKvNodeList nodes;
    // A failed read stops the load before any dependency or tree work, and root becomes the
    // failure folder.
    if (const LONG code = ReadAllNodes(cfg, store, nodes); code != 0)
        return FailLoad(cfg, root, code);
    cfg.Trace(1, "Load all nodes: finished.\n");
    cfg.Trace(1, "Dependencies: updating...\n");
    // Runs only once every record is in the list.
    nodes.MarkDependees();
    cfg.Trace(1, "Dependencies: updated.\n");

    CVhcString tree;
    const LONG code = ReadTreeText(store, tree);
    if (code != 0)
        return FailLoad(cfg, root, code);
    CKvTreeConfig config;
    config.LoadFromText(tree);
    cfg.Trace(1, "Tree: rebuilding...\n");
    // Builds the tree from the node with rootId into root, at depth 0.
    cfg.BuildSubtree(config, nodes, root, rootId, 0);
    cfg.Trace(1, "Tree: rebuilt.\n");
    // The parents are updated only when asked, and only after the tree has been built.
    if (updateParents)
    {
        cfg.Trace(1, "Parents: updating...\n");
        store.UpdateParents();
        cfg.Trace(1, "Parents: updated.\n");
    }
    return 0;
}
} // namespace

LONG CKvCfg::ReadNodeRecord(const VARIANT& record, CKvNode& node)
{
    // Anything but a non-null dispatch pointer returns an error and leaves the node untouched.
    if (record.vt != VT_DISPATCH || record.pdispVal == nullptr)
        return KV_CODE_INVALID_OLE_OBJECT;
    IKvNodeRecord& fields = *static_cast<IKvNodeRecord*>(record.pdispVal);
    // The four steps follow the record's fixed getter order and must not be reordered.
    ReadHead(fields, node.Cfg);
    ReadFlagTexts(fields, node.Cfg);
    ReadFunction(fields, node.Cfg);
    ReadActions(fields, node.Cfg.Action);
    return 0;
}

LONG CKvCfg::LoadNodeTree(CKvNode*& root, LONG rootId, int updateParents)
{
    // DisconnectStore below runs whether or not ConnectStore succeeded.
    LONG code = ConnectStore();
    if (code == 0)
        code = RunNodeLoad(*this, *m_Store.Get(), root, rootId, updateParents);
    // Only the load's code counts: the parents update is not read.
    DisconnectStore();
    return code;
}

LONG CKvCfg::BuildSubtree(const CKvTreeConfig& config, CKvNodeList& nodes, CKvNode*& ref, LONG id,
                          LONG depth)
{
    // The builder reads the tree config and takes its nodes from the list. This method always
    // returns 0.
    CKvTreeBuilder builder(config, nodes);
    builder.Build(ref, id, depth);
    return 0;
}

void CKvCfg::ReleaseTree(CKvNode*& ref, LONG depth)
{
    // CKvNode::ReleaseTree deletes the whole tree and leaves ref null.
    CKvNode::ReleaseTree(ref, depth);
}
