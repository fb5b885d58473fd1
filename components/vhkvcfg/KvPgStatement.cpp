/*
 * Runs one prepared PostgreSQL statement. The SQL's '?' placeholders become $1, $2 and so on, and
 * values are bound by 1-based index. The first Step prepares the statement, asks the server for
 * the parameter types and executes it with parameters and results in binary form. The whole result
 * is held, so later Steps only move the row index, and the Column readers decode the current row,
 * integers from their big-endian bytes. Reset clears both the result and the bindings so the
 * statement can run again.
 */
#include "components/vhkvcfg/KvPgStatement.h"

#include "components/vhkvcfg/KvPgConnection.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The built-in type numbers of the integer types (pg_type).
constexpr Oid KV_INT8_OID = 20;
constexpr Oid KV_INT2_OID = 21;
constexpr Oid KV_INT4_OID = 23;
constexpr int KV_BINARY = 1;

// Gives the byte width of int2, int4 and int8, and 0 for any other type; a type with 0 is sent and
// read as text bytes.
int IntegerSize(Oid type)
{
    switch (type)
    {
    case KV_INT2_OID:
        return 2;
    case KV_INT4_OID:
        return 4;
    case KV_INT8_OID:
        return 8;
    default:
        return 0;
    }
}

// An integer in network byte order, size bytes wide.
std::string EncodeInteger(int64_t value, int size)
{
    // Fills from the last byte back, so 258 with size 4 gives 00 00 01 02; a value wider than size
    // keeps only its low bytes.
    std::string bytes(static_cast<size_t>(size), '\0');
    for (int at = size - 1; at >= 0; --at, value >>= 8)
        bytes[static_cast<size_t>(at)] = static_cast<char>(value & 0xFF);
    return bytes;
}

int64_t DecodeInteger(const char* bytes, int size)
{
    // Sign-extended from the first byte.
    int64_t value = static_cast<signed char>(bytes[0]);
    // For example, bytes FF FE start at -1, and -1*256 + 254 gives -2.
    for (int at = 1; at < size; ++at)
        value = value * 256 + static_cast<unsigned char>(bytes[at]);
    return value;
}
} // namespace

CKvPgStatement::CKvPgStatement(CKvPgConnection& connection, const std::string& sql)
    : m_Connection(connection), m_Name(connection.MakeName("kv_statement_"))
{
    int count = 0;
    m_Sql = NumberParameters(sql, count);
    // One slot per placeholder, and every slot starts unbound.
    m_Values.resize(static_cast<size_t>(count));
}

std::string CKvPgStatement::NumberParameters(const std::string& sql, int& count)
{
    std::string numbered;
    bool quoted = false;
    count = 0;
    for (char c : sql)
    {
        // A doubled quote '' toggles twice and keeps the state, and a '?' inside a quoted literal
        // stays as it is.
        if (c == '\'')
            quoted = !quoted;
        if (c == '?' && !quoted)
            numbered += "$" + std::to_string(++count);
        else
            numbered += c;
    }
    return numbered;
}

void CKvPgStatement::BindInt(int index, int64_t value)
{
    // An index out of range is ignored without error.
    if (index < 1 || index > static_cast<int>(m_Values.size()))
        return;
    SValue& bound = m_Values[static_cast<size_t>(index - 1)];
    bound.bound = true;
    bound.isNumber = true;
    bound.number = value;
}

void CKvPgStatement::BindText(int index, const std::string& text)
{
    BindStaticText(index, text);
}

// libpq sends the bytes later, so they are copied.
void CKvPgStatement::BindStaticText(int index, std::string_view text)
{
    if (index < 1 || index > static_cast<int>(m_Values.size()))
        return;
    SValue& bound = m_Values[static_cast<size_t>(index - 1)];
    bound.bound = true;
    bound.isNumber = false;
    bound.text.assign(text);
}

bool CKvPgStatement::Prepare()
{
    // The statement is prepared once under its name on the connection, and later runs reuse it.
    if (m_Prepared)
        return true;
    PGconn* conn = m_Connection.GetHandle();
    // No types are given, so the server infers them; PQdescribePrepared then reports what it
    // chose, and MakeWireValues encodes each value by that type.
    CKvPgResult prepared(PQprepare(conn, m_Name.c_str(), m_Sql.c_str(), 0, nullptr));
    if (!prepared.IsOk())
        return false;
    CKvPgResult described(PQdescribePrepared(conn, m_Name.c_str()));
    if (!described.IsOk())
        return false;
    m_ParameterTypes.resize(static_cast<size_t>(PQnparams(described.Get())));
    for (size_t index = 0; index < m_ParameterTypes.size(); ++index)
        m_ParameterTypes[index] = PQparamtype(described.Get(), static_cast<int>(index));
    m_Prepared = true;
    return true;
}

CKvPgStatement::SWireValues CKvPgStatement::MakeWireValues() const
{
    SWireValues wire;
    // Only as many parameters as both sides know are sent, and an unbound one keeps a null
    // pointer, which libpq sends as SQL NULL.
    const size_t count = std::min(m_Values.size(), m_ParameterTypes.size());
    wire.bytes.resize(count);
    wire.values.assign(count, nullptr);
    wire.lengths.assign(count, 0);
    wire.formats.assign(count, KV_BINARY);
    for (size_t index = 0; index < count; ++index)
    {
        const SValue& value = m_Values[index];
        if (!value.bound)
            continue;
        const int size = IntegerSize(m_ParameterTypes[index]);
        // An integer parameter gets the binary integer of its type's width, and a bound text is
        // read with atoll, so "42" gives 42 and "x" gives 0. Any other type gets the text bytes as
        // they are.
        if (size > 0)
            wire.bytes[index] =
                EncodeInteger(value.isNumber ? value.number : atoll(value.text.c_str()), size);
        else
            wire.bytes[index] = value.isNumber ? std::to_string(value.number) : value.text;
        wire.values[index] = wire.bytes[index].data();
        wire.lengths[index] = static_cast<int>(wire.bytes[index].size());
    }
    return wire;
}

void CKvPgStatement::ClearValues()
{
    for (SValue& value : m_Values)
        value.bound = false;
}

EKvStep CKvPgStatement::TakeResult(PGresult* result)
{
    // The previous result is freed here, which ends every view that ColumnTextView gave out for
    // it.
    m_Result.Reset(result);
    m_Row = 0;
    m_RowCount = 0;
    if (!m_Result.IsOk())
        return EKvStep::Error;
    m_RowCount = PQntuples(result);
    // Reads the count of rows changed from the command tag, for INSERT, UPDATE or DELETE.
    m_ChangedRows = atoll(PQcmdTuples(result));
    return m_RowCount > 0 ? EKvStep::Row : EKvStep::Done;
}

EKvStep CKvPgStatement::Step()
{
    // A held result means the query has already run, so the step moves to the next row without
    // going to the server.
    if (m_Result.Get() != nullptr)
        return ++m_Row < m_RowCount ? EKvStep::Row : EKvStep::Done;
    if (!Prepare())
        return EKvStep::Error;
    const SWireValues wire = MakeWireValues();
    return TakeResult(PQexecPrepared(m_Connection.GetHandle(), m_Name.c_str(),
                                     static_cast<int>(wire.values.size()), wire.values.data(),
                                     wire.lengths.data(), wire.formats.data(), KV_BINARY));
}

void CKvPgStatement::Reset()
{
    m_Result.Reset();
    ClearValues();
}

bool CKvPgStatement::Run()
{
    EKvStep result = Step();
    while (result == EKvStep::Row)
        result = Step();
    // The result is freed so the next Run executes again instead of stepping a spent result.
    m_Result.Reset();
    return result == EKvStep::Done;
}

int32_t CKvPgStatement::ColumnInt(int index) const
{
    // The 64-bit value is truncated to 32 bits.
    return static_cast<int32_t>(ColumnInt64(index));
}

int64_t CKvPgStatement::ColumnInt64(int index) const
{
    const PGresult* result = m_Result.Get();
    // A NULL reads as 0.
    if (PQgetisnull(result, m_Row, index))
        return 0;
    const int size = IntegerSize(PQftype(result, index));
    // The length check keeps binary decoding to values of the expected width; anything else is
    // parsed as decimal text.
    if (size > 0 && PQgetlength(result, m_Row, index) == size)
        return DecodeInteger(PQgetvalue(result, m_Row, index), size);
    return atoll(std::string(ColumnTextView(index)).c_str());
}

bool CKvPgStatement::ColumnIsInteger(int index) const
{
    const PGresult* result = m_Result.Get();
    return !PQgetisnull(result, m_Row, index) && IntegerSize(PQftype(result, index)) > 0;
}

std::string_view CKvPgStatement::ColumnTextView(int index) const
{
    const PGresult* result = m_Result.Get();
    // A view into the result's memory that stays valid until the next TakeResult or Reset; no NUL
    // is needed because the length is passed.
    return std::string_view(PQgetvalue(result, m_Row, index),
                            static_cast<size_t>(PQgetlength(result, m_Row, index)));
}
