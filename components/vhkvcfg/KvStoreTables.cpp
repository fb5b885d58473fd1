/*
 * Reads and writes the store's rows through CKvStoreDb's prepared statements, each held in a
 * CStatementUse so that it is reset when the function returns. Readers turn a step that yields no
 * row into the table's noRecords code, and a failed step into its query code; most writers upsert
 * a fixed Id or Slot. The node functions share one column order: GetNodeWalkSql selects Seq, then
 * ParentId, then the node fields, which TakeNodeRow reads back and CopyNodes passes to
 * InsertNodes. UpdateNodeParents derives parents from the tree text and writes only the rows whose
 * parent differs.
 */
#include "components/vhkvcfg/KvStoreTables.h"

#include "components/vhkvcfg/KvErrorCodes.h"
#include "components/vhkvcfg/KvTreeText.h"

#include <memory>
#include <utility>
#include <vector>

namespace
{
// The id from which UpdateNodeParents walks the tree text.
constexpr int KV_ROOT_ID = 1;

// Done means the query ran but found nothing, which gives noRecords; any other result without a
// row, such as Error, counts as a failed query.
int CodeForRead(EKvStep result, const SKvTableCodes& codes)
{
    return result == EKvStep::Done ? codes.noRecords : codes.query;
}

// ParentId, then each node field's name in field index order. The walk select puts Seq before it,
// so field i lands in column i + 2; the insert has no Seq, so field i is parameter i + 2.
std::string NodeColumnList()
{
    std::string columns = "ParentId";
    for (int index = 0; index < KV_NODE_FIELD_COUNT; ++index)
        columns += std::string(", ") + GetNodeField(index).name;
    return columns;
}

// Binds a node value: numbers and flags as integers, texts as they are (not copied: the row
// stays unchanged until the statement has run).
bool BindNodeValue(CKvSqlStatement& statement, int parameter, int field, const std::string& value)
{
    // Text fields are bound without checking. Every other kind must parse as a 32-bit number; a
    // value that does not parse fails the bind, and InsertNodes turns that into
    // KV_ERR_NODES_INSERT.
    if (GetNodeField(field).kind == EKvFieldKind::Text)
    {
        statement.BindStaticText(parameter, value);
        return true;
    }
    int32_t number = 0;
    if (!ParseNodeNumber(value, number))
        return false;
    statement.BindInt(parameter, number);
    return true;
}
} // namespace

int ReadMetaRow(CKvStoreDb& db, SKvMetaRow& row)
{
    // ORDER BY Id LIMIT 1 takes the row with the lowest Id, so a table that holds several rows
    // still reads as one record.
    CKvStoreDb::CStatementUse statement = db.Prepare(
        "SELECT ConfigVersion, Text2, Number, Text3 FROM MetaSettings ORDER BY Id LIMIT 1");
    EKvStep result = statement->Step();
    if (result != EKvStep::Row)
        return CodeForRead(result, KV_META_CODES);
    row.configVersion = statement->ColumnText(0);
    row.text2 = statement->ColumnText(1);
    row.number = statement->ColumnInt(2);
    row.text3 = statement->ColumnText(3);
    return KV_OK;
}

int WriteMetaRow(CKvStoreDb& db, const SKvMetaRow& row)
{
    // Upserts Id 1: the first write inserts the row, and later writes overwrite all four columns
    // in place.
    CKvStoreDb::CStatementUse statement =
        db.Prepare("INSERT INTO MetaSettings (Id, ConfigVersion, Text2, Number, Text3) "
                   "VALUES (1, ?, ?, ?, ?) ON CONFLICT (Id) DO UPDATE SET "
                   "ConfigVersion = excluded.ConfigVersion, Text2 = excluded.Text2, "
                   "Number = excluded.Number, Text3 = excluded.Text3");
    statement->BindText(1, row.configVersion);
    statement->BindText(2, row.text2);
    statement->BindInt(3, row.number);
    statement->BindText(4, row.text3);
    return statement->Run() ? KV_OK : KV_META_CODES.update;
}

int ReadSlot(CKvStoreDb& db, int slot, std::string& text)
{
    // A slot outside 1..10 never reaches the database; here it reads like an absent slot, while
    // WriteSlot reports update for it.
    if (slot < 1 || slot > 10)
        return KV_ADVANCED_CODES.noRecords;
    CKvStoreDb::CStatementUse statement =
        db.Prepare("SELECT Value FROM AdvancedSettings WHERE Slot = ?");
    statement->BindInt(1, slot);
    EKvStep result = statement->Step();
    if (result != EKvStep::Row)
        return CodeForRead(result, KV_ADVANCED_CODES);
    text = statement->ColumnText(0);
    return KV_OK;
}

int WriteSlot(CKvStoreDb& db, int slot, const std::string& text)
{
    if (slot < 1 || slot > 10)
        return KV_ADVANCED_CODES.update;
    // Upserts on Slot, so writing a slot twice replaces its value instead of failing on the key.
    CKvStoreDb::CStatementUse statement =
        db.Prepare("INSERT INTO AdvancedSettings (Slot, Value) VALUES (?, ?) "
                   "ON CONFLICT (Slot) DO UPDATE SET Value = excluded.Value");
    statement->BindInt(1, slot);
    statement->BindText(2, text);
    return statement->Run() ? KV_OK : KV_ADVANCED_CODES.update;
}

namespace
{
// The columns of a Web View record after its number, in the order TakeWebViewColumns reads them.
constexpr const char* WEB_VIEW_COLUMNS =
    "Enabled, ShowInIndex, Name, AuxText1, FolderId, FiltersText, ClientRefreshSecs, AuxText2";

// The columns after the number, as the Web View readers select them from column `first` on.
void TakeWebViewColumns(const CKvSqlStatement& statement, int first, SKvWebViewRow& row)
{
    // The offsets follow WEB_VIEW_COLUMNS exactly. ReadWebViewRow passes 0 because it selects no
    // Number, and ReadWebViewRows passes 1 because Number comes first; a new column needs both the
    // list and these offsets changed.
    row.enabled = statement.ColumnInt(first);
    row.showInIndex = statement.ColumnInt(first + 1);
    row.name = statement.ColumnTextView(first + 2);
    row.auxText1 = statement.ColumnTextView(first + 3);
    row.folderId = statement.ColumnInt(first + 4);
    row.filtersText = statement.ColumnTextView(first + 5);
    row.clientRefreshSecs = statement.ColumnInt(first + 6);
    row.auxText2 = statement.ColumnTextView(first + 7);
}
} // namespace

int ReadWebViewRow(CKvStoreDb& db, int number, SKvWebViewRow& row)
{
    // A number outside 0..KV_WEB_VIEW_COUNT-1 reports noRecords without running a query.
    if (number < 0 || number >= KV_WEB_VIEW_COUNT)
        return KV_WEB_VIEWS_CODES.noRecords;
    // The SQL text is built once, on the first call, and reused afterwards.
    static const std::string sql =
        std::string("SELECT ") + WEB_VIEW_COLUMNS + " FROM WebViews20 WHERE Number = ?";
    CKvStoreDb::CStatementUse statement = db.Prepare(sql);
    statement->BindInt(1, number);
    EKvStep result = statement->Step();
    if (result != EKvStep::Row)
        return CodeForRead(result, KV_WEB_VIEWS_CODES);
    row.number = number;
    TakeWebViewColumns(*statement, 0, row);
    return KV_OK;
}

int ReadWebViewRows(CKvStoreDb& db, std::vector<SKvWebViewRow>& rows)
{
    rows.clear();
    static const std::string sql = std::string("SELECT Number, ") + WEB_VIEW_COLUMNS +
                                   " FROM WebViews20 WHERE Number >= 0 AND Number < ? "
                                   "ORDER BY Number";
    CKvStoreDb::CStatementUse statement = db.Prepare(sql);
    // The upper bound is bound as a parameter, and rows with numbers outside the range are left
    // out.
    statement->BindInt(1, KV_WEB_VIEW_COUNT);
    EKvStep result = statement->Step();
    // Rows are appended while each step yields one. A walk that ends in Error instead of Done
    // discards the partial list and answers query, so the caller never receives half a read.
    for (; result == EKvStep::Row; result = statement->Step())
    {
        SKvWebViewRow& row = rows.emplace_back();
        row.number = statement->ColumnInt(0);
        TakeWebViewColumns(*statement, 1, row);
    }
    if (result == EKvStep::Done)
        return KV_OK;
    rows.clear();
    return KV_WEB_VIEWS_CODES.query;
}

int WriteWebViewRow(CKvStoreDb& db, const SKvWebViewRow& row)
{
    // A number out of range fails as an update, before any statement is prepared.
    if (row.number < 0 || row.number >= KV_WEB_VIEW_COUNT)
        return KV_WEB_VIEWS_CODES.update;
    CKvStoreDb::CStatementUse statement =
        db.Prepare("UPDATE WebViews20 SET Enabled = ?, ShowInIndex = ?, Name = ?, "
                   "AuxText1 = ?, FolderId = ?, FiltersText = ?, "
                   "ClientRefreshSecs = ?, AuxText2 = ? WHERE Number = ?");
    // The row outlives the statement's use, whose end clears the values bound.
    statement->BindInt(1, row.enabled);
    statement->BindInt(2, row.showInIndex);
    statement->BindStaticText(3, row.name);
    statement->BindStaticText(4, row.auxText1);
    statement->BindInt(5, row.folderId);
    statement->BindStaticText(6, row.filtersText);
    statement->BindInt(7, row.clientRefreshSecs);
    statement->BindStaticText(8, row.auxText2);
    statement->BindInt(9, row.number);
    if (!statement->Run())
        return KV_WEB_VIEWS_CODES.update;
    // An UPDATE that matches no row still runs but changes 0 rows, and that reads as noRecords.
    // This writer never creates a record, so copying into a target that lacks a number fails.
    return statement->GetChangedRows() == 1 ? KV_OK : KV_WEB_VIEWS_CODES.noRecords;
}

const std::string& GetNodeWalkSql()
{
    // ORDER BY Seq gives store order, and the Seq > ? bound lets a caller continue after the last
    // position it read.
    static const std::string sql =
        "SELECT Seq, " + NodeColumnList() + " FROM Nodes WHERE Seq > ? ORDER BY Seq";
    return sql;
}

void TakeNodeRow(const CKvSqlStatement& statement, SKvNodeRow& row)
{
    // ParentId sits directly after the position column. Non-text fields come back as decimal text,
    // so the row has the same form that InsertNodes binds.
    row.parentId = statement.ColumnInt(KV_NODE_WALK_POSITION_COLUMN + 1);
    for (int index = 0; index < KV_NODE_FIELD_COUNT; ++index)
    {
        const int column = KV_NODE_WALK_FIRST_FIELD_COLUMN + index;
        if (GetNodeField(index).kind == EKvFieldKind::Text)
            row.values[index].assign(statement.ColumnTextView(column));
        else
            row.values[index] = std::to_string(statement.ColumnInt(column));
    }
}

int ReadNodeAfter(CKvStoreDb& db, int64_t after, SKvNodeRow& row, int64_t& position)
{
    // Repeated calls step through the nodes one at a time. For example, after 0 returns the lowest
    // Seq, say 5, and after 5 then returns the next node.
    static const std::string sql = GetNodeWalkSql() + " LIMIT 1";
    CKvStoreDb::CStatementUse statement = db.Prepare(sql);
    statement->BindInt(1, after);
    EKvStep result = statement->Step();
    if (result != EKvStep::Row)
        return CodeForRead(result, KV_NODES_CODES);
    position = statement->ColumnInt64(KV_NODE_WALK_POSITION_COLUMN);
    TakeNodeRow(*statement, row);
    return KV_OK;
}

int InsertNodes(CKvStoreDb& db, size_t count, const TKvNodeRowFill& fill)
{
    // One placeholder for ParentId plus one per field; with three fields this gives VALUES (?, ?,
    // ?, ?).
    static const std::string sql = []
    {
        std::string text = "INSERT INTO Nodes (" + NodeColumnList() + ") VALUES (?";
        for (int index = 0; index < KV_NODE_FIELD_COUNT; ++index)
            text += ", ?";
        return text + ")";
    }();
    CKvStoreDb::CStatementUse statement = db.Prepare(sql);
    // One row is reused for every insert, so fill must set every value; anything it leaves alone
    // keeps the previous row's content.
    SKvNodeRow row;
    for (size_t at = 0; at < count; ++at)
    {
        fill(at, row);
        statement->BindInt(1, row.parentId);
        for (int index = 0; index < KV_NODE_FIELD_COUNT; ++index)
        {
            if (!BindNodeValue(*statement, index + 2, index, row.values[index]))
                return KV_ERR_NODES_INSERT;
        }
        // A failure stops at this row. Rows inserted before it remain in the caller's transaction,
        // which decides whether to commit or roll back.
        if (!statement->Run())
            return KV_ERR_NODES_INSERT;
    }
    return KV_OK;
}

int DeleteNodes(CKvStoreDb& db)
{
    // Removes every node row; CopyNodes runs this on the target before refilling it.
    CKvStoreDb::CStatementUse statement = db.Prepare("DELETE FROM Nodes");
    return statement->Run() ? KV_OK : KV_ERR_NODES_DELETE;
}

const char* const KV_WEB_ACCESS_CHANGES_SCHEMA =
    "CREATE TABLE IF NOT EXISTS WebAccessChanges (Id INTEGER PRIMARY KEY, "
    "Counter BIGINT NOT NULL)";

int ReadWebAccessChange(CKvStoreDb& db, int64_t& change)
{
    // The count stays 0 whenever no row is read, both when the table is missing and when it has no
    // row with Id 1.
    change = 0;
    // A store made before the count was kept: nothing was claimed yet.
    if (!db.HasTable("WebAccessChanges"))
        return KV_OK;
    CKvStoreDb::CStatementUse statement =
        db.Prepare("SELECT Counter FROM WebAccessChanges WHERE Id = 1");
    EKvStep result = statement->Step();
    if (result == EKvStep::Row)
        change = statement->ColumnInt64(0);
    // Only a step Error fails; Done without a row reads as a count of 0.
    return result == EKvStep::Error ? KV_WEB_VIEWS_CODES.query : KV_OK;
}

int ClaimWebAccessChange(CKvStoreDb& db, int64_t seen, int64_t& claimed)
{
    int64_t change = 0;
    // Checks first against the count as read, so a mismatch fails before anything is written;
    // ExecuteSchema then makes the table for a store that lacks it.
    int code = ReadWebAccessChange(db, change);
    if (code != KV_OK)
        return code;
    if (change != seen)
        return KV_ERR_WEB_ACCESS_CHANGED;
    if (!db.ExecuteSchema(KV_WEB_ACCESS_CHANGES_SCHEMA))
        return KV_WEB_VIEWS_CODES.update;
    // Compared again as it is raised, in one statement: the claim also holds where a
    // transaction reads from a snapshot taken before another claim was committed.
    CKvStoreDb::CStatementUse statement =
        db.Prepare("INSERT INTO WebAccessChanges (Id, Counter) VALUES (1, ?) "
                   "ON CONFLICT (Id) DO UPDATE SET Counter = excluded.Counter "
                   "WHERE WebAccessChanges.Counter = ?");
    // Example: with seen 4, the statement raises Counter to 5 only where it is still 4; a missing
    // row, which reads as 0, is inserted with 1.
    statement->BindInt(1, seen + 1);
    statement->BindInt(2, seen);
    if (!statement->Run())
        return KV_WEB_VIEWS_CODES.update;
    // When the WHERE is false the upsert changes no row and Run still succeeds, so only the
    // changed-row count shows that the claim was lost.
    if (statement->GetChangedRows() != 1)
        return KV_ERR_WEB_ACCESS_CHANGED;
    claimed = seen + 1;
    return KV_OK;
}

int WriteWebAccessChange(CKvStoreDb& db, int64_t change)
{
    // Overwrites the count without comparing; CopyStoreRows uses it to carry the source's value
    // over.
    if (!db.ExecuteSchema(KV_WEB_ACCESS_CHANGES_SCHEMA))
        return KV_WEB_VIEWS_CODES.update;
    CKvStoreDb::CStatementUse statement =
        db.Prepare("INSERT INTO WebAccessChanges (Id, Counter) VALUES (1, ?) "
                   "ON CONFLICT (Id) DO UPDATE SET Counter = excluded.Counter");
    statement->BindInt(1, change);
    return statement->Run() ? KV_OK : KV_WEB_VIEWS_CODES.update;
}

int RaiseWebAccessChange(CKvStoreDb& db)
{
    if (!db.ExecuteSchema(KV_WEB_ACCESS_CHANGES_SCHEMA))
        return KV_WEB_VIEWS_CODES.update;
    // A missing row starts at 1; otherwise the database adds 1 to the stored value itself, so no
    // read is needed first.
    CKvStoreDb::CStatementUse statement =
        db.Prepare("INSERT INTO WebAccessChanges (Id, Counter) VALUES (1, 1) "
                   "ON CONFLICT (Id) DO UPDATE SET Counter = WebAccessChanges.Counter + 1");
    return statement->Run() ? KV_OK : KV_WEB_VIEWS_CODES.update;
}

int ReadTreeText(CKvStoreDb& db, std::string& text)
{
    // The row with the lowest Id is the tree text, matching the Id 1 row that WriteTreeText
    // upserts.
    CKvStoreDb::CStatementUse statement =
        db.Prepare("SELECT TreeText FROM Tree ORDER BY Id LIMIT 1");
    EKvStep result = statement->Step();
    if (result != EKvStep::Row)
        return CodeForRead(result, KV_TREE_CODES);
    text = statement->ColumnText(0);
    return KV_OK;
}

int WriteTreeText(CKvStoreDb& db, const std::string& text)
{
    CKvStoreDb::CStatementUse statement =
        db.Prepare("INSERT INTO Tree (Id, TreeText) VALUES (1, ?) ON CONFLICT "
                   "(Id) DO UPDATE SET TreeText = excluded.TreeText");
    statement->BindText(1, text);
    return statement->Run() ? KV_OK : KV_TREE_CODES.update;
}

namespace
{
int CopyNodes(CKvStoreDb& source, CKvStoreDb& target)
{
    // Deletes the target's nodes first. The source is then walked from position 0 with a statement
    // of its own that stays open between inserts, and each node goes in as a one-row InsertNodes
    // whose fill copies the walk's current row.
    int code = DeleteNodes(target);
    const std::unique_ptr<CKvSqlStatement> walk = source.PrepareWalk(GetNodeWalkSql());
    walk->BindInt(1, 0);
    EKvStep result = walk->Step();
    // Stops at the first failed insert or when the walk stops yielding rows. A walk that ends with
    // anything but Done counts as a query failure, unless an earlier step already failed.
    for (; code == KV_OK && result == EKvStep::Row; result = walk->Step())
        code = InsertNodes(target, 1, [&](size_t, SKvNodeRow& row) { TakeNodeRow(*walk, row); });
    if (code == KV_OK && result != EKvStep::Done)
        code = KV_NODES_CODES.query;
    return code;
}
} // namespace

int CopyStoreRows(CKvStoreDb& source, CKvStoreDb& target)
{
    // Copies the tables in a fixed order and stops at the first non-zero code, which it returns. A
    // source that lacks its meta row, any of the ten slots, any web view number or the tree text
    // stops the copy with that table's noRecords code.
    SKvMetaRow meta;
    int code = ReadMetaRow(source, meta);
    if (code == KV_OK)
        code = WriteMetaRow(target, meta);
    for (int slot = 1; code == KV_OK && slot <= 10; ++slot)
    {
        std::string text;
        code = ReadSlot(source, slot, text);
        if (code == KV_OK)
            code = WriteSlot(target, slot, text);
    }
    for (int number = 0; code == KV_OK && number < KV_WEB_VIEW_COUNT; ++number)
    {
        SKvWebViewRow row;
        code = ReadWebViewRow(source, number, row);
        if (code == KV_OK)
            code = WriteWebViewRow(target, row);
    }
    std::string treeText;
    if (code == KV_OK)
        code = ReadTreeText(source, treeText);
    if (code == KV_OK)
        code = WriteTreeText(target, treeText);
    // The change count goes along, so that a dialog opened before the move cannot save over it.
    int64_t change = 0;
    if (code == KV_OK)
        code = ReadWebAccessChange(source, change);
    if (code == KV_OK)
        code = WriteWebAccessChange(target, change);
    return code == KV_OK ? CopyNodes(source, target) : code;
}

namespace
{
using TKvParentChanges = std::vector<std::pair<int64_t, int32_t>>;

// A node that the tree text does not reach keeps the parent it has.
void NoteParentChange(const TKvTreeParents& parents, const SKvSeenParent& stored,
                      TKvParentChanges& changes)
{
    // Example: the tree text gives node 7 the parent 3. A stored row with the integer parent 3
    // adds nothing; one with parent 2, or a non-integer value, adds its position with 3.
    const int32_t* parent = parents.Find(stored.id);
    if (parent != nullptr && (!stored.parentIsInteger || stored.parent != *parent))
        changes.emplace_back(stored.position, *parent);
}

int ReadParentChanges(CKvStoreDb& db, const TKvTreeParents& parents, TKvParentChanges& changes)
{
    // SQLite keeps a text or null parent id that an outside tool wrote: it is replaced.
    const std::unique_ptr<CKvSqlStatement> select = db.PrepareWalk(
        db.HasStrictTypes() ? "SELECT Seq, Id, ParentId, 1 FROM Nodes"
                            : "SELECT Seq, Id, ParentId, typeof(ParentId) = 'integer' FROM Nodes");
    EKvStep result = select->Step();
    for (; result == EKvStep::Row; result = select->Step())
        NoteParentChange(parents,
                         {select->ColumnInt64(0), select->ColumnInt64(2), select->ColumnInt(1),
                          select->ColumnInt(3) != 0},
                         changes);
    return result == EKvStep::Done ? KV_OK : KV_NODES_CODES.query;
}
} // namespace

int UpdateNodeParents(CKvStoreDb& db, const CKvSeenParents& seen)
{
    std::string treeText;
    int code = ReadTreeText(db, treeText);
    if (code != KV_OK)
        return code;
    // Maps each id reachable from root 1 to its parent, as the tree text places it.
    const TKvTreeParents parents = ComputeTreeParents(treeText, KV_ROOT_ID);
    // Only the rows whose parent changes are written: an unchanged tree dirties no page.
    TKvParentChanges changes;
    // Both sources fill the same change list, so the update loop below does not depend on which
    // one was used.
    if (const std::vector<SKvSeenParent>* stored = seen.GetCurrent(db))
    {
        for (const SKvSeenParent& row : *stored)
            NoteParentChange(parents, row, changes);
    }
    else if (const int read = ReadParentChanges(db, parents, changes); read != KV_OK)
        return read;
    // Each change is written by Seq, the row's position, rather than by Id.
    CKvStoreDb::CStatementUse update = db.Prepare("UPDATE Nodes SET ParentId = ? WHERE Seq = ?");
    for (const auto& [position, parent] : changes)
    {
        update->BindInt(1, parent);
        update->BindInt(2, position);
        // A failed update returns at once; updates already made stay in the caller's transaction.
        if (!update->Run())
            return KV_NODES_CODES.update;
    }
    return KV_OK;
}
