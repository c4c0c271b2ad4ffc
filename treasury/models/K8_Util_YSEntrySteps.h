// The steps the budget-entry and the balance-entry bill bases share: both
// open or create a unit's bill, fill the head and every new row with unit,
// unit nature and year, keep a subject from being used twice by one unit and
// unit nature, insert several rows from one multi-selection and log each
// save. The two bases differ in their head's column names (year, state,
// position), in the batch the budget has and in their log texts; TEntryNames
// carries those.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "K8_Util_BMYSModel.h"
#include "platform/data/basedataatoms.h"

namespace treasury_models::ysentry {

struct TEntryNames {
    const char* Year;        // "YSYear" / "JYYear"
    const char* StateCode;   // "YSZTCode" / "JYZTCode"
    const char* StateName;   // "YSZTName" / "JYZTName"
    const char* Position;    // "YSWZ" / "JYWZ"
    bool HasBatch;           // the budget's batch columns YSPCID, YSPCCode, YSPCName
    const char* LogCaption;  // "编制预算" / "编制结余"
    const char* LogText;     // "编制预算【%s】的%s成功。" / "编制结余【%s】的%s成功。"
};
extern const TEntryNames kBudgetNames;
extern const TEntryNames kBalanceNames;

// ---- fields (a field the table does not have is left alone / reads empty)
void SetField(platform::TK8CacheItem& row, std::string_view name, const platform::Variant& value);
int32_t IntOf(platform::TK8CacheItem& row, std::string_view name);
std::string TextOf(platform::TK8CacheItem& row, std::string_view name);
bool BoolOf(platform::TK8CacheItem& row, std::string_view name);
bool HasField(platform::TK8CacheItem& row, std::string_view name);
// The head row and the current detail row (nullptr when none).
platform::TK8CacheItem& Head(TYSBaseModel& model);
platform::TK8CacheItem* CurrentRow(TYSBaseModel& model);
// Copies the fields from one row to the other, in order; a field missing on
// either side stops the copy (the fields after it keep their values).
void CopyFields(platform::TK8CacheItem& from, platform::TK8CacheItem& to, std::initializer_list<const char*> names);

// ---- base data through the context's providers (nullptr when not found)
platform::TK8CacheItem* FindOrg(int32_t orgID);
platform::TK8CacheItem* FindBaseRow(uint32_t tableID, int16_t keyColumn, const platform::Variant& value);

// ---- used codes and lookups
// The codes (codeField) of the detail rows whose sameFields equal the
// current row's and whose idField differs from the current row's.
std::vector<std::string> UsedCodes(TYSBaseModel& model, const char* codeField, const char* idField,
                                   std::initializer_list<const char*> sameFields);
bool Contains(const std::vector<std::string>& list, const std::string& code);
// The field prefix of a lookup column: its name without a final "CODE" or
// "NAME" (in any case) or, failing those, without a final "ID".
std::string LookupPrefix(std::string_view columnName);
// Whether an organisation row is the head's unit or one under it.
bool OrgUnderHead(TYSBaseModel& model, platform::TK8CacheItem& org);
// The row a new detail row copies from (CanAddItem): the current row when no
// multi-insert runs or the position is where it starts; `keep` otherwise.
platform::TK8CacheItem* CopySourceFor(TYSBaseModel& model, int position, platform::TK8CacheItem* keep);
// Whether row still is one of the bill's detail rows.
bool IsDetailRow(TYSBaseModel& model, const platform::TK8CacheItem* row);

// The multi-row insert of a list lookup: broadcasts a pick list of the
// table (several rows, the preselection when not 0, the filter), and when
// the user confirmed n rows, inserts n - 1 rows after the current row c
// inside one model update of the kind (InsertAt, MultiInserting around the
// insert), then makes rows c .. c + n - 1 current in turn and calls fill(k,
// chosen row k); row c is current again at the end. Answers whether rows
// were chosen.
bool PickAndInsert(TYSBaseModel& model, uint32_t tableID, int32_t preselectID, platform::TBaseDataAtom::TRowFilter filter,
                   uint32_t updateKind, const std::function<void(int k, platform::TK8CacheItem& chosen)>& fill);

// ---- the bill
// A new bill's head: row ID and version, year, the batch (when the names
// have one and it is found), and for a unit > 0 state "01" 编辑, IsHZ 0 and
// the unit's code, name, secrecy, national code and position.
void FillNewHead(TYSBaseModel& model, const TEntryNames& names, int32_t year, int32_t batchID, int32_t orgID);
// Steps after the find job answered the bill's row ID: load it (and edit it
// when its state allows, or when editAnyway), or create it (entry mode), or
// show the units' rows under a summary head. Writes the atom's answers.
void OpenFoundBill(TYSBaseModel& model, const TEntryNames& names, treasury_jobs::TYSLRFilter& atom, int32_t rowID,
                   bool editAnyway);
// "(单据.Details.BJDWID=1) or (单据.Details.BJDWID=2)".
std::string OrgTerms(const std::vector<int32_t>& orgIDs);
// The head shown when no bill is: year, batch, unit or "汇总填报".
void WriteMstrdata(TYSBaseModel& model, const TEntryNames& names, int32_t orgID, int32_t year, int32_t batchID);
// The operation log line of a saved bill.
void LogSaved(TYSBaseModel& model, const TEntryNames& names);
// Current row: OrgID .. DWXZName from the organisation (when found).
void CopyOrgFields(TYSBaseModel& model, int32_t orgID);
// Current row: subject (when withSubject), then unit and unit nature from source.
void CopyVisitorFields(TYSBaseModel& model, platform::TK8CacheItem& source, bool withSubject);
// Current row: prefix + "ID", "Code", "Name" = the base-data row's RwID, StdCode, StdName.
void SetCodeFields(TYSBaseModel& model, platform::TK8CacheItem& item, const std::string& prefix);
// Whether the detail row at index has an ID field > 0 (false without the field).
bool RowIDSet(TYSBaseModel& model, int index, const char* idField);

}  // namespace treasury_models::ysentry
