// The general ledger as the modules reach it (see gl.h).

#include "platform/ledgerops/gl.h"

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/sql/sqldb.h"
#include "platform/ledgerops/condition.h"
#include "platform/remote/request.h"

namespace platform {

namespace {

// In this table PzGroupID is the word itself, a string; the ledger refers to a group by its RwID.
constexpr TQELTableLabelData kPzGroup = {"JC_PzGroup", "凭证字", tbl_PzGroup, 0, 0, 0x12500601, 0, tkCode, 4, 0};
constexpr TQELColumnLabelData kPzGroupColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, pzgRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"PzGroupID", "凭证字", "''", "", 0, 0, 0, pzgPzGroupID, 10, 0, 0, dtString, 0x16, {}},
    {"PzGroupName", "名称", "''", "", 0, 0, 0, pzgName, 30, 0, 0, dtString, 0x10, {}},
    {"ViewOrder", "顺序", "0", "", 0, 0, 0, pzgViewOrder, 0, 0, 0, dtInteger, 0x10, {}},
};
// The PzGroupID of a voucher is an integer pointing to a row of tbl_PzGroup, not the word. Number
// counts separately within each group, year and period (see SaveLedgerVoucher).
constexpr TQELTableLabelData kAcctVchr = {"ZW_AcctVchr", "凭证", tbl_AcctVchr, 0, 0, 0x12500603, 0, tkBill, 4, 0};
constexpr TQELColumnLabelData kAcctVchrColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, avRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"ZTYear", "年度", "0", "", 0, 0, 0, avZTYear, 0, 0, 0, dtInteger, 0x13, {}},
    {"Period", "期间", "0", "", 0, 0, 0, avPeriod, 0, 0, 0, dtInteger, 0x13, {}},
    {"VchrDate", "凭证日期", "", "", 0, 0, 0, avVchrDate, 0, 0, 0, dtDateTime, 0x11, {}},
    {"PzGroupID", "凭证字", "0", "", tbl_PzGroup, 1, 0, avPzGroupID, 0, 0, 0, dtInteger, 0x13, {}},
    {"Number", "凭证号", "0", "", 0, 0, 0, avNumber, 0, 0, 0, dtInteger, 0x10, {}},
    {"PostMask", "记账", "0", "", 0, 0, 0, avPostMask, 0, 0, 0, dtInteger, 0x10, {}},
    {"VchrType", "凭证类型", "0", "", 0, 0, 0, avVchrType, 0, 0, 0, dtInteger, 0x10, {}},
    {"Maker", "制单人", "''", "", 0, 0, 0, avMaker, 30, 0, 0, dtString, 0x10, {}},
    {"TemplateID", "模板", "0", "", 0, 0, 0, avTemplateID, 0, 0, 0, dtInteger, 0x10, {}},
    {"ModuleID", "来源模块", "0", "", 0, 0, 0, avModuleID, 0, 0, 0, dtLargeInt, 0x10, {}},
    {"Summary", "摘要", "''", "", 0, 0, 0, avSummary, 200, 0, 0, dtString, 0x10, {}},
};
constexpr TQELTableLabelData kAcctVchrItem = {"ZW_AcctVchrItem", "凭证分录", tbl_AcctVchrItem, 0, 0, 0x12500605, 0, tkOther, 4, 0};
// Columns of voucher lines written by the module vouchers (payroll) beside
// the ones the ledger itself reads.
constexpr TAcctVchrItemColumn aviHsCombID = TAcctVchrItemColumn(39), aviZTYear = TAcctVchrItemColumn(40),
                              aviBizDate = TAcctVchrItemColumn(41);
// MstrID ties a line to the RwID of its voucher, and OrderID keeps its place within it.
// SaveLedgerVoucher sets both, so callers need not fill them in.
constexpr TQELColumnLabelData kAcctVchrItemColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, aviRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "凭证ID", "", "", tbl_AcctVchr, 1, 0, aviMstrID, 0, 0, 0, dtInteger, 0x13, {}},
    {"KMID", "科目", "0", "", 0, 0, 0, aviKMID, 0, 0, 0, dtInteger, 0x10, {}},
    {"Digest", "摘要", "''", "", 0, 0, 0, aviDigest, 200, 0, 0, dtString, 0x10, {}},
    {"Debit", "借方", "0", "", 0, 0, 0, aviDebit, 0, 2, 0, dtCurrency, 0x10, {}},
    {"Credit", "贷方", "0", "", 0, 0, 0, aviCredit, 0, 2, 0, dtCurrency, 0x10, {}},
    {"OrderID", "顺序", "0", "", 0, 0, 0, aviOrderID, 0, 0, 0, dtInteger, 0x10, {}},
    {"CurrencyID", "币种", "0", "", 0, 0, 0, aviCurrencyID, 0, 0, 0, dtInteger, 0x10, {}},
    {"HsCombID", "辅助核算组合", "0", "", 0, 0, 0, aviHsCombID, 0, 0, 0, dtInteger, 0x10, {}},
    {"ZTYear", "年度", "0", "", 0, 0, 0, aviZTYear, 0, 0, 0, dtInteger, 0x10, {}},
    {"BizDate", "业务日期", "", "", 0, 0, 0, aviBizDate, 0, 0, 0, dtDateTime, 0x10, {}},
};
// Pairs each table with its columns. A further ledger table has to be listed here to reach the
// catalogue.
constexpr TQELTableDef kLedgerTables[] = {
    {&kPzGroup, kPzGroupColumns}, {&kAcctVchr, kAcctVchrColumns}, {&kAcctVchrItem, kAcctVchrItemColumns}};

// The registration is done by this object's constructor during static initialisation; nothing has
// to call it.
const TTableCatalogueRegistrar kLedgerCatalogue(kLedgerTables, 1, GLServiceID);

}  // namespace

// ---- voucher groups

void GetPzGroupList(TK8UIContext& context, TQELCollection& list, int) {
    // Replaces the contents of the list. RwID decides between groups with equal ViewOrder, which
    // keeps the order the same from call to call.
    list.Clear();
    const auto& label = TableLabelByID(tbl_PzGroup);
    auto rs = context.Database().Query(BuildSelectAllSql(label, "A", "") + " order by A.ViewOrder, A.RwID");
    label.LoadCacheItems(*rs, list);
}

// Shows the word alone when the name is blank or merely repeats it: "记" with "记" gives "记", while
// "记" with "记账凭证" gives "记 记账凭证".
std::string PzGroupDisplayText(TQELCacheItem& group) {
    const std::string word = group.FieldByColumnID(pzgPzGroupID).AsString();
    const std::string name = Trim(group.FieldByColumnID(pzgName).AsString());
    return name.empty() || name == word ? word : word + " " + name;
}

// Each entry carries the display text, the row id that vouchers store and the bare word, in that
// order.
std::vector<TPzGroupEntry> FetchPzGroupProcedure(TK8UIContext& context) {
    TQELCollection rows;
    GetPzGroupList(context, rows, 0);
    std::vector<TPzGroupEntry> out;
    for (int i = 0; i < rows.Count(); ++i) {
        auto& row = rows.ItemAs<TK8CacheItem>(i);
        out.push_back({PzGroupDisplayText(row), row.FieldByColumnID(pzgRwID).AsInteger(),
                       row.FieldByColumnID(pzgPzGroupID).AsString()});
    }
    return out;
}

// ---- ledger vouchers

void SaveLedgerVoucher(TSqlDatabase& db, TK8CacheItem& head) {
    // All checks come before the transaction, so a voucher that fails them neither touches the
    // database nor uses up a number.
    if (head.GetTableID() != tbl_AcctVchr) throw EQELException("凭证表头不是凭证表的行。");
    const int32_t group = head.FieldByColumnID(avPzGroupID).AsInteger();
    const int32_t year = head.FieldByColumnID(avZTYear).AsInteger();
    const int32_t period = head.FieldByColumnID(avPeriod).AsInteger();
    if (group <= 0) throw EQELException("凭证没有凭证字。");
    if (year <= 0 || period < 1 || period > 12) throw EQELException("凭证的会计期间无效。");
    Currency debit, credit;
    int lines = 0;
    for (int i = 0; i < head.Count(); ++i) {
        auto& item = head.ItemAs<TK8CacheItem>(i);
        debit += item.FieldByColumnID(aviDebit).AsCurrency();
        credit += item.FieldByColumnID(aviCredit).AsCurrency();
        ++lines;
    }
    // Must be tested apart from the balance: a voucher without lines would pass that check, with
    // both sums at zero.
    if (lines == 0) throw EQELException("凭证没有分录。");
    // Compared without tolerance: debit 100.00 against credits of 60.00 and 40.00 passes, against
    // 60.00 and 39.99 it throws.
    if (debit != credit) throw EQELException(fmt::format("凭证借贷不平衡（借方 {}，贷方 {}）。", debit.ToString(), credit.ToString()));

    const auto& headLabel = TableLabelByID(tbl_AcctVchr);
    const auto& itemLabel = TableLabelByID(tbl_AcctVchrItem);
    // Opened before the highest number is read, so that reading it and storing head and lines
    // belong to one transaction. An exception on the way leaves Commit unreached.
    TSqlDatabase::Transaction tx(db);
    // Numbers run separately for each group, year and period. The first voucher finds null and
    // gets 1; after 7 comes 8.
    const Variant last = db.QueryValue(
        "select max(Number) from ZW_AcctVchr where PzGroupID = ? and ZTYear = ? and Period = ?", {group, year, period});
    const int32_t id = headLabel.NewRowID(db, 1);
    // Written into the caller's item, which is how MiddlePzAppendFormaPz learns the new id
    // afterwards.
    head.FieldByColumnID(avRwID).SetAsInteger(id);
    head.FieldByColumnID(avNumber).SetAsInteger((last.IsNull() ? 0 : last.AsInteger()) + 1);
    headLabel.InsertCacheItem(db, head);
    // Takes one block of ids for all the lines: with three lines and a first id of 50, they get
    // 50, 51 and 52.
    const int32_t firstItem = itemLabel.NewRowID(db, head.Count());
    for (int i = 0; i < head.Count(); ++i) {
        auto& item = head.ItemAs<TK8CacheItem>(i);
        item.FieldByColumnID(aviRwID).SetAsInteger(firstItem + i);
        item.FieldByColumnID(aviMstrID).SetAsInteger(id);
        // The order of the items in the head is the order of the lines in the voucher, counted
        // from 1.
        item.FieldByColumnID(aviOrderID).SetAsInteger(i + 1);
        itemLabel.InsertCacheItem(db, item);
    }
    tx.Commit();
}

void TLedgerVoucherEditor::DefineObjFilter(TQELObjFilterDefiner& d) {
    TQELFilterParticipant::DefineObjFilter(d);
    d.Define(this, &TLedgerVoucherEditor::FilterEdit);
}

void TLedgerVoucherEditor::FilterEdit(TQELFilterEvent& e, TK8CchItmEditrWithInstFA& atom) {
    // Takes only this one kind of edit on the voucher table; everything else is left unhandled for
    // other participants.
    if (e.Mode != 1 || atom.TableID != tbl_AcctVchr || atom.EditAction != 2 || !atom.Row) return;
    // If saving throws, Handled and Result stay unset and the exception reaches the sender of the
    // edit.
    SaveLedgerVoucher(db_, *atom.Row);
    e.Handled = true;
    e.Result = true;
}

// ---- middle vouchers

int32_t TMiddlePzTransfer::MiddlePzAppendFormaPz(TMiddlePz& pz, int32_t, int32_t) {
    // Builds a ledger voucher from the middle voucher, with the lines as items of the head, and
    // saves it under the same checks as one entered by hand. The new id is stored in pz and
    // returned.
    const auto& headLabel = TableLabelByID(tbl_AcctVchr);
    const auto& itemLabel = TableLabelByID(tbl_AcctVchrItem);
    auto head = headLabel.CreateEmptyCacheItem();
    head->FieldByColumnID(avPzGroupID).SetAsInteger(pz.Data.PzWordId);
    head->FieldByColumnID(avZTYear).SetAsInteger(pz.Data.ZtYear);
    head->FieldByColumnID(avPeriod).SetAsInteger(pz.Data.AccPeriod);
    head->FieldByColumnID(avVchrDate).SetAsDateTime(pz.Data.PzDate);
    head->FieldByColumnID(avModuleID).SetAsInt64(pz.Data.ModuleID);
    for (int i = 0; i < pz.Count(); ++i) {
        const auto& line = pz.Items(i).Data;
        // Created inside the head, where SaveLedgerVoucher looks for the lines.
        TK8CacheItem& item = itemLabel.CreateEmptyCacheItem(*head);
        item.FieldByColumnID(aviDigest).SetAsString(line.Summary);
        item.FieldByColumnID(aviKMID).SetAsInteger(line.KmID);
        item.FieldByColumnID(aviCurrencyID).SetAsInteger(line.CurrencyID);
        // A negative Direction puts the amount on the credit side, zero or positive on the debit
        // side. The amount keeps its own sign: Direction -1 with 100 is a credit of 100.
        item.FieldByColumnID(line.Direction < 0 ? aviCredit : aviDebit).SetAsCurrency(line.Amount);
    }
    // The head takes the summary of the first line. A voucher without lines gets past this point
    // and is then refused by SaveLedgerVoucher.
    if (pz.Count() > 0) head->FieldByColumnID(avSummary).SetAsString(pz.Items(0).Data.Summary);
    SaveLedgerVoucher(db_, *head);
    pz.Data.PzID = head->FieldByColumnID(avRwID).AsInteger();
    return pz.Data.PzID;
}

// Keeps copies, so the ledger ids that Transfer writes do not show in the caller's vouchers. Null
// entries are passed over.
void TMiddlePzManager::FillBillList(const std::vector<const TMiddlePz*>& chosen) {
    list_.Clear();
    for (const TMiddlePz* pz : chosen)
        if (pz) list_.Add(pz->Clone());
}

// Makes one ledger voucher for each entry and joins none. Each is saved in a transaction of its
// own, so if the third throws, the first two are already committed.
int TMiddlePzManager::MergeTransferMiddlePz(TQELCollectionOf<TMiddlePz>& list) {
    int made = 0;
    for (int i = 0; i < list.Count(); ++i) {
        transfer_.MiddlePzAppendFormaPz(list.Items(i), 0, 0);
        ++made;
    }
    return made;
}

// Writes the vouchers to the ledger and then reports them to the voucher service. An empty list
// sends no request.
int TMiddlePzManager::Transfer() {
    if (list_.Count() == 0) return 0;
    const int made = MergeTransferMiddlePz(list_);
    IQELRequest request(VoucherServiceID);
    auto& job = request.Add<TMiddlePzJob>(mpmTransfer);
    job.Data.ModuleID = moduleID_;
    // The copies are made after the transfer, so they carry the ledger ids just given.
    for (int i = 0; i < list_.Count(); ++i) job.Add(list_.Items(i).Clone());
    request.Execute();
    return made;
}

K8_REGISTER_CLASSES(TK8CchItmEditrWithInstFA, CreatePzDetail, TMiddlePz, TMiddlePzJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TCreatePzDetailData, TMiddlePzData, TMiddlePzJobData);

}  // namespace platform
