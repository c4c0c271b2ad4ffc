// Ledger tables and their helpers (see ledgertables.h).

#include "platform/ledgerops/ledgertables.h"

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/ledgerops/gl.h"
#include "platform/sql/sqldb.h"

namespace platform {

namespace {

// Describes four ledger tables to the platform's table catalogue, adds a view that flattens
// voucher entries, and supplies helpers that read and write rows of these tables. The helpers look
// the registered labels up again by table ID, so rows are loaded, built and inserted through
// labels and column IDs instead of hand-written column lists. A combination row goes through
// ResolveHsComb, whose mode decides between finding or creating a stored combination and checking
// a given ID. The tag helpers share one scanner over separated text. The account set is kept as a
// single row that is replaced whole.
constexpr TQELTableLabelData kHsCombs = {"ZW_HsCombs", "辅助核算组合", tbl_HsCombs, 0, 0, 0x12500607, 0, tkOther, 4, 0};
constexpr TQELColumnLabelData kHsCombsColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, hcRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"XMID", "项目", "0", "", 0, 0, 0, hcXMID, 0, 0, 0, dtInteger, 0x10, {}},
    {"DeptID", "部门", "0", "", 0, 0, 0, hcDeptID, 0, 0, 0, dtInteger, 0x10, {}},
    {"GysID", "供应商", "0", "", 0, 0, 0, hcGysID, 0, 0, 0, dtInteger, 0x10, {}},
    {"KHID", "客户", "0", "", 0, 0, 0, hcKHID, 0, 0, 0, dtInteger, 0x10, {}},
    {"PersonID", "职员", "0", "", 0, 0, 0, hcPersonID, 0, 0, 0, dtInteger, 0x10, {}},
    {"HsText", "辅助核算", "''", "", 0, 0, 0, hcHsText, 200, 0, 0, dtString, 0x10, {}},
    {"Mode", "方式", "''", "", 0, 0, 0, hcMode, 2, 0, 0, dtString, 0x10, {}},
};
// One macro supplies the columns of both balance tables, so a column added or changed here changes
// in both. LoadKMZDInfoByKmID relies on this: it reads either table with the same KMID, ZTYear and
// PzPeriod conditions.
#define K8_KMZD_COLUMNS                                                                          \
    {"RwID", "行ID", "", "", 0, 0, 0, kzRwID, 0, 0, 0, dtInteger, 0x1b, {}},                     \
    {"ZTYear", "年度", "0", "", 0, 0, 0, kzZTYear, 0, 0, 0, dtInteger, 0x13, {}},                 \
    {"PzPeriod", "期间", "0", "", 0, 0, 0, kzPzPeriod, 0, 0, 0, dtInteger, 0x13, {}},             \
    {"KMID", "科目", "0", "", 0, 0, 0, kzKMID, 0, 0, 0, dtInteger, 0x13, {}},                     \
    {"KM_C", "期初余额", "0", "", 0, 0, 0, kzKM_C, 0, 2, 0, dtCurrency, 0x10, {}},                \
    {"KM_JF", "本期借方", "0", "", 0, 0, 0, kzKM_JF, 0, 2, 0, dtCurrency, 0x10, {}},              \
    {"KM_DF", "本期贷方", "0", "", 0, 0, 0, kzKM_DF, 0, 2, 0, dtCurrency, 0x10, {}},              \
    {"KM_YE", "期末余额", "0", "", 0, 0, 0, kzKM_YE, 0, 2, 0, dtCurrency, 0x10, {}},              \
    {"KM_NC", "年初余额", "0", "", 0, 0, 0, kzKM_NC, 0, 2, 0, dtCurrency, 0x10, {}},              \
    {"KM_LJJF", "累计借方", "0", "", 0, 0, 0, kzKM_LJJF, 0, 2, 0, dtCurrency, 0x10, {}},          \
    {"KM_LJDF", "累计贷方", "0", "", 0, 0, 0, kzKM_LJDF, 0, 2, 0, dtCurrency, 0x10, {}}
constexpr TQELTableLabelData kKMZD = {"ZW_KMZD", "科目余额", tbl_KMZD, 0, 0, 0x12500609, 0, tkOther, 4, 0};
constexpr TQELColumnLabelData kKMZDColumns[] = {K8_KMZD_COLUMNS};
// Same layout and column IDs as kKMZD, so a caller can read a row from either table the same way.
// LoadKMZDInfoByKmID picks this one when includeUnposted is set.
constexpr TQELTableLabelData kKMZDY = {"ZW_KMZD_Y", "科目余额（含未记账）", tbl_KMZD_Y, 0, 0, 0x1250060b, 0, tkOther, 4, 0};
constexpr TQELColumnLabelData kKMZDYColumns[] = {K8_KMZD_COLUMNS};
#undef K8_KMZD_COLUMNS
// Unlike the two balance tables, rows here also carry the currency HBID, with one amount in the
// original currency and one in the base currency. Its fields are addressed with the kg column IDs,
// not the kz ones.
constexpr TQELTableLabelData kKMZZ = {"ZW_KMZZ", "总账科目余额", tbl_KMZZ, 0, 0, 0x1250060d, 0, tkOther, 4, 0};
constexpr TQELColumnLabelData kKMZZColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, kgRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"ZTYear", "年度", "0", "", 0, 0, 0, kgZTYear, 0, 0, 0, dtInteger, 0x13, {}},
    {"PzPeriod", "期间", "0", "", 0, 0, 0, kgPzPeriod, 0, 0, 0, dtInteger, 0x13, {}},
    {"KMID", "科目", "0", "", 0, 0, 0, kgKMID, 0, 0, 0, dtInteger, 0x13, {}},
    {"HBID", "币别", "0", "", 0, 0, 0, kgHBID, 0, 0, 0, dtInteger, 0x13, {}},
    {"WB_LJYE", "原币累计余额", "0", "", 0, 0, 0, kgWB_LJYE, 0, 2, 0, dtCurrency, 0x10, {}},
    {"LJJF", "本位币累计借方", "0", "", 0, 0, 0, kgLJJF, 0, 2, 0, dtCurrency, 0x10, {}},
};

// Holds pointers to the labels above, which works because those constants have static storage. A
// label left out of this list would not reach the catalogue.
constexpr TQELTableDef kTables[] = {
    {&kHsCombs, kHsCombsColumns}, {&kKMZD, kKMZDColumns}, {&kKMZDY, kKMZDYColumns}, {&kKMZZ, kKMZZColumns}};
// Constructed during static initialisation. The helpers below fetch their labels through
// TableLabelByID and not from the constants, so they depend on this registration.
const TTableCatalogueRegistrar kCatalogue(kTables, 1, GLServiceID);

// The flat view of the voucher entries: one row per entry with its account
// code, the voucher's year, period and row identifier, and the amounts.
const TSchemaContributorRegistrar kVchrView("ledgerops.zw_vchr_view", [](TSqlDatabase& db) {
    // The "if not exists" makes a repeated run harmless, but it also means that a changed
    // definition does not replace a view already present in a database. The inner joins leave out
    // vouchers without entries and entries whose account is not in JC_KM.
    db.ExecScript(
        "create view if not exists zw_vchr_view as "
        "select K.StdCode as KmCode, A.ZTYear as ZTYear, A.Period as VchrPeriod, A.RwID as PzMainID, "
        "B.Debit as Debit, B.Credit as Credit "
        "from ZW_AcctVchr A inner join ZW_AcctVchrItem B on B.MstrID = A.RwID "
        "inner join JC_KM K on K.RwID = B.KMID");
});

// Sys_Accounts is a platform working table (data/systemtables.cpp).

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Calls f(tag) for every non-empty tag until f answers false.
template <class F>
void ForEachTag(std::string_view text, F f) {
    size_t start = 0;
    // The bound is inclusive so that text ending in a separator still finishes normally with one
    // empty, skipped piece. For "A; ,B" the pieces are "A", a blank that trims to nothing, and
    // "B"; start then becomes 6, past the size of 5, and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find_first_of(";,", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view tag = TrimView(text.substr(start, end - start));
        if (!tag.empty() && !f(tag)) return;
        start = end + 1;
    }
}

// Compares without regard to case for the ASCII letters a to z only; other bytes, including those
// of Chinese text in UTF-8, must match exactly. The length check comes first so the loop can index
// both views.
bool SameTag(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

}  // namespace

// Reads the balance rows of one account, year and period into rows and returns the first, or
// nullptr when there is none. The pointer refers to an item of rows, so it depends on the caller
// keeping that collection; calling again with the same collection clears it first. Ordering by
// RwID makes the lowest row ID win if several rows match.
TK8CacheItem* LoadKMZDInfoByKmID(TSqlDatabase& db, int32_t kmID, int32_t year, int32_t period, TQELCollection& rows,
                                 bool includeUnposted) {
    rows.Clear();
    const auto& label = TableLabelByID(includeUnposted ? tbl_KMZD_Y : tbl_KMZD);
    auto rs = db.Query(BuildSelectAllSql(label, "A", "A.KMID = ? and A.ZTYear = ? and A.PzPeriod = ?") +
                           " order by A.RwID",
                       {kmID, year, period});
    label.LoadCacheItems(*rs, rows);
    return rows.Count() > 0 ? &rows.ItemAs<TK8CacheItem>(0) : nullptr;
}

THsCombValues HsCombValues(TQELCacheItem& row) {
    // The values are given by position, so this order must follow the fields of THsCombValues.
    // Swapping two of them would still compile and would mix up, say, supplier and customer.
    return {row.FieldByColumnID(hcXMID).AsInteger(), row.FieldByColumnID(hcDeptID).AsInteger(),
            row.FieldByColumnID(hcGysID).AsInteger(), row.FieldByColumnID(hcKHID).AsInteger(),
            row.FieldByColumnID(hcPersonID).AsInteger()};
}

int32_t FindOrCreateHsComb(TSqlDatabase& db, const THsCombValues& v, std::string_view text) {
    // Five zero values mean that there is no combination. That case is answered with ID 0 and
    // stores no row.
    if (v == THsCombValues{}) return 0;
    // Opened before the lookup, so that the search and the insert belong to one transaction.
    TSqlDatabase::Transaction tx(db);
    // An aggregate query yields a row even without a match, with null as its value. If rows 7 and
    // 12 held the same five values, min would settle on 7 each time.
    const Variant found = db.QueryValue(
        "select min(RwID) from ZW_HsCombs where XMID = ? and DeptID = ? and GysID = ? and KHID = ? and PersonID = ?",
        {v.XMID, v.DeptID, v.GysID, v.KHID, v.PersonID});
    // Leaves without Commit because nothing has been written yet. The text argument is ignored
    // here: an existing combination keeps the text it was created with.
    if (!found.IsNull()) return found.AsInteger();
    const auto& label = TableLabelByID(tbl_HsCombs);
    auto row = label.CreateEmptyCacheItem();
    const int32_t id = label.NewRowID(db, 1);
    row->FieldByColumnID(hcRwID).SetAsInteger(id);
    row->FieldByColumnID(hcXMID).SetAsInteger(v.XMID);
    row->FieldByColumnID(hcDeptID).SetAsInteger(v.DeptID);
    row->FieldByColumnID(hcGysID).SetAsInteger(v.GysID);
    row->FieldByColumnID(hcKHID).SetAsInteger(v.KHID);
    row->FieldByColumnID(hcPersonID).SetAsInteger(v.PersonID);
    row->FieldByColumnID(hcHsText).SetAsString(std::string(text));
    label.InsertCacheItem(db, *row);
    tx.Commit();
    return id;
}

// Mode "10" means the row carries the values and needs an ID; mode "11" means it already names a
// stored combination. Another mode, an empty one included, throws.
int32_t ResolveHsComb(TSqlDatabase& db, TQELCacheItem& row) {
    const std::string mode = Trim(row.FieldByColumnID(hcMode).AsString());
    if (mode == "10") {
        const int32_t id = FindOrCreateHsComb(db, HsCombValues(row), row.FieldByColumnID(hcHsText).AsString());
        // Writes the ID back so the caller's row refers to the stored combination, or holds 0 when
        // its five values were zero.
        row.FieldByColumnID(hcRwID).SetAsInteger(id);
        return id;
    }
    if (mode == "11") {
        const int32_t id = row.FieldByColumnID(hcRwID).AsInteger();
        // ID 0 passes without a query, since it stands for no combination, just as in
        // FindOrCreateHsComb.
        if (id != 0 && db.QueryValue("select RwID from ZW_HsCombs where RwID = ?", {id}).IsNull())
            throw EQELException(fmt::format("辅助核算组合 {} 不存在。", id));
        return id;
    }
    throw EQELException(fmt::format("辅助核算组合的方式“{}”无效。", mode));
}

int GetFzHsTagCount(std::string_view tags) {
    int n = 0;
    // Answering true keeps the scan going to the end. Empty pieces are not counted, so "A;;B"
    // gives 2.
    ForEachTag(tags, [&](std::string_view) { ++n; return true; });
    return n;
}

std::string GetFzHsTag(std::string_view tags, int index) {
    std::string out;
    int n = 0;
    ForEachTag(tags, [&](std::string_view tag) {
        // The index is zero-based and counts non-empty tags only, so index 1 of "A;;B" is "B". A
        // negative or too large index matches nothing and leaves the result empty.
        if (n++ != index) return true;
        out = std::string(tag);
        return false;
    });
    return out;
}

bool HasFzHsTag(std::string_view tags, std::string_view tag) {
    // Trimmed because the scanned tags are trimmed too and SameTag compares lengths first.
    const std::string_view want = TrimView(tag);
    if (want.empty()) return false;
    bool found = false;
    // Stores the comparison in found and returns its opposite, so the scan stops at the first
    // match.
    ForEachTag(tags, [&](std::string_view t) { return !(found = SameTag(t, want)); });
    return found;
}

void SetAcctVchrType(TQELCacheItem& voucher, int32_t type) { voucher.FieldByColumnID(avVchrType).SetAsInteger(type); }

std::optional<TAccountSetInfo> LoadAccountSet(TSqlDatabase& db) {
    // The column order here is tied to the Fields(0) to Fields(3) reads below. There is no
    // ordering, which fits a table that SaveAccountSet leaves with one row.
    auto rs = db.Query("select ZtYear, ZTCurrPeriod, ZtOrgid, ZtUnitName from Sys_Accounts limit 1");
    if (rs->Eof()) return std::nullopt;
    TAccountSetInfo info;
    info.ZtYear = rs->Fields(0).AsInteger();
    info.ZTCurrPeriod = rs->Fields(1).AsInteger();
    info.ZtOrgid = rs->Fields(2).AsInteger();
    info.ZtUnitName = rs->Fields(3).AsString();
    return info;
}

void SaveAccountSet(TSqlDatabase& db, const TAccountSetInfo& info) {
    // Delete and insert share one transaction, so a failed insert is not committed as an empty
    // table, which LoadAccountSet would report as no account set.
    TSqlDatabase::Transaction tx(db);
    db.Execute("delete from Sys_Accounts");
    db.Execute("insert into Sys_Accounts (ZtYear, ZTCurrPeriod, ZtOrgid, ZtUnitName) values (?, ?, ?, ?)",
               {info.ZtYear, info.ZTCurrPeriod, info.ZtOrgid, info.ZtUnitName});
    tx.Commit();
}

}  // namespace platform
