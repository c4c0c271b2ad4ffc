/*
 * Carries the shared steps behind two kinds of entry bill, one for budgets and one for balances:
 * finding, creating and heading a bill, and filling its detail rows from base data. Functions that
 * touch kind-specific head fields take a TEntryNames table, so one body serves both bills.
 * OpenFoundBill loads or creates the bill and hands its key, state and level back through the
 * filter atom. The row helpers work on the detail grid's current row, which PickAndInsert moves
 * before each fill call. MultiInserting and InsertAt on the model link PickAndInsert to
 * CopySourceFor while rows are being inserted.
 */
#include "K8_Util_YSEntrySteps.h"

#include <cstdlib>

#include "K8_TBLB_JZZF.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

using namespace platform;

namespace treasury_models::ysentry {

// The flag is HasBatch: true makes the head functions write the budget batch fields as well.
// LogSaved fills the two %s with the organisation name and then the model name, so their order
// matters.
const TEntryNames kBudgetNames = {"YSYear", "YSZTCode", "YSZTName", "YSWZ", true, "编制预算",
                                  "编制预算【%s】的%s成功。"};
const TEntryNames kBalanceNames = {"JYYear", "JYZTCode", "JYZTName", "JYWZ", false, "编制结余",
                                   "编制结余【%s】的%s成功。"};

namespace {

// One model update, ended also when an exception passes.
class TUpdateScope {
public:
    TUpdateScope(TYSBaseModel& model, uint32_t kind) : model_(model) { model_.BeginUpdate(kind); }
    ~TUpdateScope() { model_.EndUpdate(); }
    // A copy would call EndUpdate a second time for one BeginUpdate.
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    TYSBaseModel& model_;
};

}  // namespace

// ---- fields ------------------------------------------------------------------------------------

void SetField(TK8CacheItem& row, std::string_view name, const Variant& value) {
    // A field the row lacks is skipped silently, which lets one list of assignments serve rows
    // with different columns.
    TQELPrmtrObjFld f = row.FindField(name);
    if (f.Item()) f.SetAsVariant(value);
}

// A missing field, a null and a stored 0 all give 0, so callers can only read 0 as "no value".
int32_t IntOf(TK8CacheItem& row, std::string_view name) {
    TQELPrmtrObjFld f = row.FindField(name);
    return f.Item() && !f.IsNull() ? f.AsInteger() : 0;
}

std::string TextOf(TK8CacheItem& row, std::string_view name) {
    TQELPrmtrObjFld f = row.FindField(name);
    return f.Item() && !f.IsNull() ? f.AsString() : std::string();
}

bool BoolOf(TK8CacheItem& row, std::string_view name) {
    TQELPrmtrObjFld f = row.FindField(name);
    return f.Item() && !f.IsNull() && f.AsBoolean();
}

bool HasField(TK8CacheItem& row, std::string_view name) { return row.FindField(name).Item() != nullptr; }

// Throws when there is no head, so callers use the reference without a check of their own.
TK8CacheItem& Head(TYSBaseModel& model) {
    TK8CacheItem* head = model.GetMasterCacheItem();
    if (!head) throw EQELException("单据没有表头。");
    return *head;
}

TK8CacheItem* CurrentRow(TYSBaseModel& model) {
    return model.HasDetail() ? model.GetDetailCtrlColumnSets().CurrentItem() : nullptr;
}

void CopyFields(TK8CacheItem& from, TK8CacheItem& to, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        TQELPrmtrObjFld source = from.FindField(name);
        TQELPrmtrObjFld target = to.FindField(name);
        if (!source.Item() || !target.Item()) return;
        target.SetAsVariant(source.AsVariant());
    }
}

// ---- base data -----------------------------------------------------------------------------------

TK8CacheItem* FindOrg(int32_t orgID) { return FindBaseRow(platform::tbl_OrgUnit, 1, Variant(orgID)); }

TK8CacheItem* FindBaseRow(uint32_t tableID, int16_t keyColumn, const Variant& value) {
    return CurrentUIContext().LookUpBaseData(tableID, keyColumn, value);
}

// ---- used codes and lookups ---------------------------------------------------------------------

std::vector<std::string> UsedCodes(TYSBaseModel& model, const char* codeField, const char* idField,
                                   std::initializer_list<const char*> sameFields) {
    // Collects the codes of other rows that agree with the current row in all sameFields. Rows are
    // told apart by idField, not by position: with ids 5, 7 and 9 in one group and 7 current, the
    // codes of 5 and 9 come back, and the current row's own code stays out of the list. A
    // sameFields name missing from the rows reads as 0 on both sides and therefore matches.
    std::vector<std::string> codes;
    TK8CacheItem* current = CurrentRow(model);
    if (!current) return codes;
    TBizData& data = model.BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) {
        TK8CacheItem& row = data.DetailItem(i);
        bool same = true;
        for (const char* f : sameFields) same = same && IntOf(row, f) == IntOf(*current, f);
        if (same && IntOf(row, idField) != IntOf(*current, idField)) codes.push_back(TextOf(row, codeField));
    }
    return codes;
}

bool Contains(const std::vector<std::string>& list, const std::string& code) {
    for (const auto& c : list)
        if (c == code) return true;
    return false;
}

// Cuts the ending off a lookup column: "KMCode" and "KMName" give "KM", "OrgID" gives "Org". The
// ending is compared in upper case, but the result keeps the caller's spelling. A name with none
// of these endings comes back whole.
std::string LookupPrefix(std::string_view columnName) {
    const std::string upper = UpperCase(columnName);
    auto endsWith = [&](std::string_view tail) {
        return upper.size() >= tail.size() && upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (endsWith("CODE") || endsWith("NAME")) return std::string(columnName.substr(0, columnName.size() - 4));
    if (endsWith("ID")) return std::string(columnName.substr(0, columnName.size() - 2));
    return std::string(columnName);
}

bool OrgUnderHead(TYSBaseModel& model, TK8CacheItem& org) {
    // The bars on both sides keep organisation 12 from matching inside "|112|".
    const std::string mark = "|" + std::to_string(IntOf(Head(model), "OrgID")) + "|";
    return TextOf(org, "PrntCode").find(mark) != std::string::npos;
}

// Outside a multi-row insert the current row is the source. During one, only the position equal to
// InsertAt reads the current row; later positions get keep, so the caller must hold on to the
// first answer and pass it back in.
TK8CacheItem* CopySourceFor(TYSBaseModel& model, int position, TK8CacheItem* keep) {
    if (!model.MultiInserting || position == model.InsertAt)
        if (TK8CacheItem* current = CurrentRow(model)) return current;
    return keep;
}

// Compares addresses only and does not read through row, so a pointer remembered from earlier can
// be tested against the present rows.
bool IsDetailRow(TYSBaseModel& model, const TK8CacheItem* row) {
    if (!row) return false;
    TBizData& data = model.BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i)
        if (&data.DetailItem(i) == row) return true;
    return false;
}

// Lets the user pick base rows and spreads them over the detail grid from the current row down.
// The first choice goes into the current row, so only n - 1 rows are inserted: with c = 4 and
// three choices, two rows are inserted at 5 and fill runs for rows 4, 5 and 6. Returns false, with
// the bill untouched, when there is no current row, the dialog is not confirmed or nothing is
// chosen.
bool PickAndInsert(TYSBaseModel& model, uint32_t tableID, int32_t preselectID, TBaseDataAtom::TRowFilter filter,
                   uint32_t updateKind, const std::function<void(int k, TK8CacheItem& chosen)>& fill) {
    TK8CtrlColumnSets& detail = model.GetDetailCtrlColumnSets();
    const int c = detail.CurrentIndex();
    if (c < 0) return false;
    TBaseDataListFilterAtom atom(tableID);
    atom.List.Mode = 2;
    if (preselectID != 0) atom.AddPreselected(preselectID);
    atom.SetUserDynamicFilter(std::move(filter), &model);
    DoFilterObject(atom, 1);
    const std::vector<TK8CacheItem*> chosen = atom.Rows();
    if (atom.ResultCode != brConfirmed || chosen.empty()) return false;
    const int n = int(chosen.size());
    {
        TUpdateScope update(model, updateKind);
        // Must be set before InsertItem, because CopySourceFor compares positions with it while
        // MultiInserting is on.
        model.InsertAt = c + 1;
        if (n > 1) {
            model.MultiInserting = true;
            try {
                model.InsertItem(0, c + 1, n - 1);
            } catch (...) {
                // Left on, the flag would make CopySourceFor treat later single inserts as part of
                // this one.
                model.MultiInserting = false;
                throw;
            }
            model.MultiInserting = false;
        }
        // The row count bound covers an insert that yields fewer rows than asked for. Each row is
        // made current first because fill is given only k and the chosen item, not the row.
        for (int k = 0; k < n && c + k < detail.RowCount(); ++k) {
            detail.LocateIndex(c + k);
            fill(k, *chosen[k]);
        }
    }
    // Returns to the starting row once the update has ended.
    detail.LocateIndex(c);
    return true;
}

// ---- the bill ----------------------------------------------------------------------------------

void FillNewHead(TYSBaseModel& model, const TEntryNames& names, int32_t year, int32_t batchID, int32_t orgID) {
    TK8CacheItem& head = Head(model);
    SetField(head, "RwID", Variant(model.GetK8Context().NewRowID(*model.BillDataObj().MasterLabel())));
    SetField(head, "RwVrsn", Variant(int32_t(1)));
    SetField(head, names.Year, Variant(year));
    if (names.HasBatch) {
        if (TK8CacheItem* batch = FindBaseRow(treasury_jobs::tbl_JC_YSPC, 1, Variant(batchID))) {
            SetField(head, "YSPCID", Variant(IntOf(*batch, "RwID")));
            SetField(head, "YSPCCode", Variant(TextOf(*batch, "StdCode")));
            SetField(head, "YSPCName", Variant(TextOf(*batch, "StdName")));
        }
    }
    // Without an organisation the head keeps only its key, version, year and batch; state and
    // organisation fields stay unset.
    if (orgID <= 0) return;
    SetField(head, names.StateCode, Variant("01"));
    SetField(head, names.StateName, Variant("编辑"));
    SetField(head, "IsHZ", Variant(int32_t(0)));
    TK8CacheItem* org = FindOrg(orgID);
    if (!org) return;
    SetField(head, "OrgID", Variant(IntOf(*org, "RwID")));
    SetField(head, "OrgCode", Variant(TextOf(*org, "StdCode")));
    SetField(head, "OrgName", Variant(TextOf(*org, "StdName")));
    SetField(head, "DWMJID", Variant(IntOf(*org, "SecrecyLevelID")));
    SetField(head, "DWMJCode", Variant(TextOf(*org, "SecrecyLevelCode")));
    SetField(head, "DWMJName", Variant(TextOf(*org, "SecrecyLevelName")));
    SetField(head, "MJQX", Variant(TextOf(*org, "SecrecyPeriod")));
    SetField(head, "DWGBM", Variant(TextOf(*org, "NationalCode")));
    // The sign of LEVEL is dropped, so -3 and 3 both give position 3. AnswerHead later reports
    // this value as BillLevel.
    SetField(head, names.Position, Variant(int32_t(std::abs(IntOf(*org, "LEVEL")))));
}

namespace {
void AnswerHead(TYSBaseModel& model, const TEntryNames& names, treasury_jobs::TYSLRFilter& atom) {
    TK8CacheItem& head = Head(model);
    atom.BillRwID = IntOf(head, "RwID");
    atom.BillState = TextOf(head, names.StateCode);
    atom.BillLevel = IntOf(head, names.Position);
}
}  // namespace

// Takes one of three paths: load the bill found, create one in entry mode, or show a summary over
// the child organisations. The atom is both input and answer.
void OpenFoundBill(TYSBaseModel& model, const TEntryNames& names, treasury_jobs::TYSLRFilter& atom, int32_t rowID,
                   bool editAnyway) {
    if (rowID > 0) {
        model.Load(rowID);
        TK8CacheItem& head = Head(model);
        const std::string state = TextOf(head, names.StateCode);
        // Editing needs a bill with IsHZ 0, entry mode and state 01 or 04; editAnyway overrides
        // all three conditions.
        const bool editable = IntOf(head, "IsHZ") == 0 && atom.EntryMode && (state == "01" || state == "04");
        if (editable || editAnyway) model.Edit();
        AnswerHead(model, names, atom);
    } else if (atom.EntryMode) {
        // The new bill is saved before it is opened for editing, and the atom is answered last so
        // that it reports the head as it then stands.
        model.Add();
        model.AddItems();
        model.Save();
        model.Edit();
        AnswerHead(model, names, atom);
    } else {
        std::string text;
        // GetOrgQuertStr writes the select expression into text, which has to be in the query
        // before Load runs. No single bill stands behind this view, so the state is cleared and
        // MultiOrg is set.
        model.GetOrgQuertStr(atom.Year, atom.BatchID, text, atom.ChildOrgs);
        model.GetBillQuery().SetSelectExpression(text);
        model.Load(0);
        model.SetMstrdata(atom.OrgID, atom.Year, atom.BatchID);
        atom.MultiOrg = true;
        atom.BillState.clear();
    }
}

// Ids 3 and 8 give "(单据.Details.BJDWID=3) or (单据.Details.BJDWID=8)". The whole has no outer
// brackets, so a caller joining it with "and" must add them; an empty list gives an empty text.
std::string OrgTerms(const std::vector<int32_t>& orgIDs) {
    std::string terms;
    for (int32_t id : orgIDs) {
        if (!terms.empty()) terms += " or ";
        terms += "(单据.Details.BJDWID=" + std::to_string(id) + ")";
    }
    return terms;
}

// Writes only what the head displays: unlike FillNewHead it sets no row key, batch ID,
// organisation ID or state code. The update scope also closes on the early return for a summary.
void WriteMstrdata(TYSBaseModel& model, const TEntryNames& names, int32_t orgID, int32_t year, int32_t batchID) {
    TUpdateScope update(model, 3);
    TK8CacheItem& head = Head(model);
    SetField(head, names.Year, Variant(year));
    if (names.HasBatch) {
        if (TK8CacheItem* batch = FindBaseRow(treasury_jobs::tbl_JC_YSPC, 1, Variant(batchID))) {
            SetField(head, "YSPCCode", Variant(TextOf(*batch, "StdCode")));
            SetField(head, "YSPCName", Variant(TextOf(*batch, "StdName")));
        }
    }
    if (orgID <= 0) {
        SetField(head, "OrgCode", Variant(""));
        SetField(head, "DWGBM", Variant(""));
        SetField(head, names.StateName, Variant(""));
        SetField(head, "OrgName", Variant("汇总填报"));
        return;
    }
    if (TK8CacheItem* org = FindOrg(orgID)) {
        SetField(head, "OrgName", Variant(TextOf(*org, "StdName")));
        SetField(head, "OrgCode", Variant(TextOf(*org, "StdCode")));
        SetField(head, "DWGBM", Variant(TextOf(*org, "NationalCode")));
    }
    // Reached also when the organisation is not found, in which case the earlier organisation
    // texts remain.
    SetField(head, names.StateName, Variant("未编制"));
}

void LogSaved(TYSBaseModel& model, const TEntryNames& names) {
    const std::string orgName = TextOf(Head(model), "OrgName");
    model.GetK8Context().LogMsg(names.LogCaption, Format(names.LogText, {orgName, model.GetName()}));
}

void CopyOrgFields(TYSBaseModel& model, int32_t orgID) {
    TK8CacheItem* row = CurrentRow(model);
    // The organisation is looked up only when there is a row to receive it; if either is missing,
    // the row keeps its old values.
    TK8CacheItem* org = row ? FindOrg(orgID) : nullptr;
    if (!org) return;
    SetField(*row, "OrgID", Variant(IntOf(*org, "RwID")));
    SetField(*row, "OrgCode", Variant(TextOf(*org, "StdCode")));
    SetField(*row, "OrgName", Variant(TextOf(*org, "StdName")));
    SetField(*row, "DWXZID", Variant(IntOf(*org, "IndustryTypeId")));
    SetField(*row, "DWXZCode", Variant(TextOf(*org, "IndustryTypeCode")));
    SetField(*row, "DWXZName", Variant(TextOf(*org, "IndustryTypeName")));
}

void CopyVisitorFields(TYSBaseModel& model, TK8CacheItem& source, bool withSubject) {
    TK8CacheItem* row = CurrentRow(model);
    // The source may itself be the current row, and then there is nothing to copy.
    if (!row || row == &source) return;
    if (withSubject) CopyFields(source, *row, {"KMID", "KMCode", "KMName"});
    CopyFields(source, *row, {"OrgID", "OrgCode", "OrgName", "DWXZID", "DWXZCode", "DWXZName"});
}

// Prefix "KM" fills KMID, KMCode and KMName from the item's RwID, StdCode and StdName; columns the
// row lacks are passed over.
void SetCodeFields(TYSBaseModel& model, TK8CacheItem& item, const std::string& prefix) {
    TK8CacheItem* row = CurrentRow(model);
    if (!row) return;
    SetField(*row, prefix + "ID", Variant(IntOf(item, "RwID")));
    SetField(*row, prefix + "Code", Variant(TextOf(item, "StdCode")));
    SetField(*row, prefix + "Name", Variant(TextOf(item, "StdName")));
}

// The index counts the bill's data rows. An index out of range, a missing field, a null and an ID
// of 0 or less all give false.
bool RowIDSet(TYSBaseModel& model, int index, const char* idField) {
    TBizData& data = model.BillDataObj();
    if (index < 0 || index >= data.DetailCount()) return false;
    return IntOf(data.DetailItem(index), idField) > 0;
}

}  // namespace treasury_models::ysentry
