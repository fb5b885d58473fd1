/*
 * Converts the administrators slot between its unscrambled text and fields. Parse resets, reads
 * the flag from field 1 and one administrator from each later field until an empty one. Format
 * writes a random head, the flag and the administrators back with the same separators. Scrambling
 * the whole slot is left to the caller.
 */
#include "store/KvAdvAdminSettings.h"

#include "common/SysHelpers.h"
#include "store/KvCfgSingleAdministrator.h"

namespace
{
constexpr const char* FIELD_SEPARATOR = "||";
constexpr const char* ITEM_SEPARATOR = ";;";
// Field 0 is the head that Format writes and Parse skips; field 1 is the flag.
constexpr int FIRST_ADMINISTRATOR_FIELD = 2;
} // namespace

CKvAdvAdminSettings::CKvAdvAdminSettings() : Enabled(0) {}

CKvAdvAdminSettings::~CKvAdvAdminSettings() = default;

void CKvAdvAdminSettings::Reset()
{
    Enabled = 0;
    Administrators.RemoveAll();
}

void CKvAdvAdminSettings::Parse(const CVhcString& plainText)
{
    Reset();
    CVhcString field;
    plainText.GetField(FIELD_SEPARATOR, "", field, 1);
    Enabled = field.GetText()[0] == '1' ? 1 : 0;
    for (int index = FIRST_ADMINISTRATOR_FIELD;
         !plainText.GetField(FIELD_SEPARATOR, "", field, index).IsEmpty(); ++index)
    {
        // Each entry is created here and handed to the list, which owns its entries.
        auto* administrator = new CKvCfgSingleAdministrator;
        field.GetField(ITEM_SEPARATOR, "", administrator->AccountName, 0);
        field.GetField(ITEM_SEPARATOR, "", administrator->SecondText, 1);
        administrator->RoleCode = field.GetFieldNumber(ITEM_SEPARATOR, 0, 2);
        Administrators.Add(administrator, 1);
    }
}

CVhcString& CKvAdvAdminSettings::Format(CVhcString& result) const
{
    // The head changes on every call, so formatting the same settings twice gives different texts.
    result.Format("%02dAA%02dBB%02dCC%s", RandomNumber(0, 255), RandomNumber(0, 255),
                  RandomNumber(0, 255), FIELD_SEPARATOR);
    result.Append(Enabled ? "1" : "0");
    Administrators.ForEachAs<CKvCfgSingleAdministrator>(
        [&result](const CKvCfgSingleAdministrator& administrator)
        {
            result.Append(FIELD_SEPARATOR)
                .Append(administrator.AccountName)
                .Append(ITEM_SEPARATOR)
                .Append(administrator.SecondText)
                .Append(ITEM_SEPARATOR)
                .AppendNumber(administrator.RoleCode);
        });
    return result;
}
