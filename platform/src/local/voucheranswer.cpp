// The voucher server's stand-in for creating and removing the vouchers of
// bills (TCreatePzJob): vouchers written into the ledger's tables.

#include "platform/local/voucheranswer.h"

#include <fmt/format.h>

#include <map>
#include <mutex>
#include <utility>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/createpz.h"
#include "platform/ledgerops/gl.h"
#include "platform/ledgerops/ledgertables.h"
#include "platform/local/sqlanswer.h"
#include "platform/remote/builtinanswer.h"
#include "platform/sql/sqldb.h"

namespace platform {

namespace {

// Turns bills into ledger vouchers, or removes those vouchers again, with each job's database work
// done inside one transaction. A job enters at AnswerCreatePz, which sends it down the creating or
// the removing path. Both look up the bill type's source in a registry guarded by a mutex, so that
// source must be registered before the job arrives. Creating reads a bill's head and lines, writes
// the voucher and marks the bill's head row with the voucher's row ID. Later jobs read that mark
// to skip a bill already done or to find the voucher to delete.
struct TVoucherSources {
    std::mutex Mutex;
    std::map<std::pair<uint32_t, int32_t>, TStandInVoucherSource> ByBillType;
};

// The static is built on first use, so a registrar constructed during static initialisation finds
// a ready map whatever the order of the source files.
TVoucherSources& VoucherSources() {
    static TVoucherSources sources;
    return sources;
}

// A bill's entries, with its year, period and date.
struct TBillEntries {
    int32_t Year = 0, Period = 0;
    TDateTime Date = 0;
    std::string Code;
    struct TLine {
        int32_t KMID = 0;
        std::string Digest;
        Currency Debit, Credit;
    };
    // Once ReadEntries returns, this holds at least one line, and every line has a positive KMID
    // and a nonzero debit or credit.
    std::vector<TLine> Lines;
};

// The statement with each ":RowID" as a positional parameter, and their count.
std::pair<std::string, size_t> WithRowIDParameters(const std::string& sql) {
    static const std::string name = ":RowID";
    std::string out;
    size_t count = 0, from = 0;
    // Each search resumes after the last match. "a = :RowID or b = :RowID" becomes "a = ? or b =
    // ?" with a count of 2.
    for (size_t at; (at = sql.find(name, from)) != std::string::npos; from = at + name.size()) {
        out.append(sql, from, at - from).append("?");
        ++count;
    }
    out.append(sql, from, std::string::npos);
    return {out, count};
}

const TStandInVoucherSource& SourceOf(const TBillSymbolData& bill) {
    const TStandInVoucherSource* source = FindStandInVoucherSource(bill.Service, bill.BillType);
    if (!source)
        throw EQELException(fmt::format("单据类型 {} 没有可用的凭证模板，不能生成凭证。", bill.BillType));
    return *source;
}

// A bill as a message names it: its number, or its row when it has none.
std::string BillNameOf(const std::string& code, const TBillSymbolData& bill) {
    return code.empty() ? fmt::format("（没有单据编号，行ID {}）", bill.RowID) : code;
}

// Gives complete entries or throws; an exception here leaves AnswerCreatePz before its commit.
TBillEntries ReadEntries(TSqlDatabase& db, const TStandInVoucherSource& source, const TBillSymbolData& bill) {
    TBillEntries entries;
    // A table name can't be a bound parameter, so it is formatted in from the registered source,
    // while the row ID is bound. The fields below are read by position and must keep the order of
    // this select list.
    auto head = db.Query(fmt::format("select AccYear, AccPeriod, BillDate, BillCode from {} where RwID = ?",
                                     source.HeadTable),
                         {Variant(bill.RowID)});
    head->First();
    if (head->Eof()) throw EQELException(fmt::format("单据（{}）不存在，不能生成凭证。", bill.RowID));
    entries.Year = head->Fields(0).AsInteger();
    entries.Period = head->Fields(1).AsInteger();
    entries.Date = head->Fields(2).AsDateTime();
    entries.Code = head->Fields(3).AsString();
    // A bill without its accounting period is booked in its date's month.
    if (entries.Year < 1900 || entries.Period < 1 || entries.Period > 12) {
        // One value out of range replaces both: year 2023 with period 13 and a bill date of 15
        // March 2024 gives 2024 and 3. A date of 1 or less counts as unset, and the login date
        // stands in.
        const TDateTime when = entries.Date > 1 ? entries.Date : SqlAnswerContext().GetCurrLoginDate();
        entries.Year = YearOf(when);
        entries.Period = MonthOf(when);
    }
    // Needed apart from the fallback above, because a bill can have a valid period and still no
    // date. Its own period is then kept, even when the login date lies in another month.
    if (entries.Date <= 1) entries.Date = SqlAnswerContext().GetCurrLoginDate();
    const auto [sql, count] = WithRowIDParameters(source.LinesSql);
    // Every placeholder gets the same row ID, so the parameter count has to match the number of
    // replacements.
    auto lines = db.Query(sql, TSqlParams(count, Variant(bill.RowID)));
    // The "Field" column is optional in a source's statement; a negative index means it is absent,
    // and the error below then names only the side.
    const int fieldColumn = lines->FindField("Field");
    for (lines->First(); !lines->Eof(); lines->Next()) {
        TBillEntries::TLine line;
        line.KMID = lines->FieldByName("KMID").AsInteger();
        line.Digest = lines->FieldByName("Digest").AsString();
        line.Debit = lines->FieldByName("Debit").AsCurrency();
        line.Credit = lines->FieldByName("Credit").AsCurrency();
        // Zero lines are dropped before the KMID check, so an unused line without an account
        // doesn't stop the voucher.
        if (line.Debit == Currency() && line.Credit == Currency()) continue;
        if (line.KMID <= 0) {
            // The field the person fills, by the bill's caption, when the source names it.
            const std::string side = line.Debit != Currency() ? "借" : "贷";
            const std::string field = fieldColumn >= 0 ? lines->Fields(fieldColumn).AsString() : std::string();
            throw EQELException(
                field.empty() ? fmt::format("单据“{}”的{}方分录没有科目，不能生成凭证：请在单据上填好{}方的科目。",
                                            BillNameOf(entries.Code, bill), side, side)
                              : fmt::format("单据“{}”的{}方分录没有科目，不能生成凭证：请在单据上填好“{}”。",
                                            BillNameOf(entries.Code, bill), side, field));
        }
        entries.Lines.push_back(std::move(line));
    }
    // Reached when the statement returned no rows or only zero amounts.
    if (entries.Lines.empty())
        throw EQELException(fmt::format("单据“{}”没有金额，不能生成凭证。", BillNameOf(entries.Code, bill)));
    return entries;
}

// A positive choice is used as it stands, without a lookup. Otherwise the group with the lowest
// ViewOrder is taken, the lower RwID deciding a tie.
int32_t VoucherGroupOf(TSqlDatabase& db, int32_t wanted) {
    if (wanted > 0) return wanted;
    const Variant first = db.QueryValue("select RwID from JC_PzGroup order by ViewOrder, RwID limit 1");
    if (first.IsNull()) throw EQELException("没有凭证字，不能生成凭证。");
    return int32_t(first.AsInt64());
}

// Writes one voucher of the bills' entries; answers its row ID.
int32_t WriteVoucher(TSqlDatabase& db, const std::vector<TBillEntries>& bills, int32_t group, uint32_t module) {
    const auto& headLabel = TableLabelByID(tbl_AcctVchr);
    const auto& itemLabel = TableLabelByID(tbl_AcctVchrItem);
    auto head = headLabel.CreateEmptyCacheItem();
    // Needs at least one bill; CreateVouchers passes either a single one or a list it has checked.
    const TBillEntries* latest = &bills.front();
    for (const auto& b : bills)
        if (b.Date > latest->Date) latest = &b;
    head->FieldByColumnID(avPzGroupID).SetAsInteger(group);
    head->FieldByColumnID(avZTYear).SetAsInteger(latest->Year);
    head->FieldByColumnID(avPeriod).SetAsInteger(latest->Period);
    head->FieldByColumnID(avVchrDate).SetAsDateTime(latest->Date);
    head->FieldByColumnID(avPostMask).SetAsInteger(0);
    head->FieldByColumnID(avModuleID).SetAsInt64(module);
    head->FieldByColumnID(avMaker).SetAsString(SqlAnswerContext().GetCurrUser());
    // A merged voucher has no single bill number to show, so its summary stays empty.
    head->FieldByColumnID(avSummary).SetAsString(bills.size() == 1 ? bills.front().Code : std::string());
    SetAcctVchrType(*head, 0);
    // Lines are copied one for one in bill order; equal accounts from different bills are not
    // summed.
    for (const auto& b : bills)
        for (const auto& line : b.Lines) {
            auto& item = itemLabel.CreateEmptyCacheItem(*head);
            item.FieldByColumnID(aviKMID).SetAsInteger(line.KMID);
            item.FieldByColumnID(aviDigest).SetAsString(line.Digest);
            item.FieldByColumnID(aviDebit).SetAsCurrency(line.Debit);
            item.FieldByColumnID(aviCredit).SetAsCurrency(line.Credit);
        }
    SaveLedgerVoucher(db, *head);
    // Read only after the save, since callers store this ID in the bills.
    return head->FieldByColumnID(avRwID).AsInteger();
}

// A pzID of 0 clears both the flag and the link, which is how removal resets a bill.
void MarkBill(TSqlDatabase& db, const TStandInVoucherSource& source, int32_t rowID, int32_t pzID) {
    db.Execute(fmt::format("update {} set IsCreatePz = ?, PzID = ? where RwID = ?", source.HeadTable),
               {Variant(pzID > 0 ? 1 : 0), Variant(pzID), Variant(rowID)});
}

// Answers 0 for an unmarked bill, a missing row or a null PzID. A PzID left behind while
// IsCreatePz is not 1 is ignored.
int32_t VoucherOfBill(TSqlDatabase& db, const TStandInVoucherSource& source, int32_t rowID) {
    const Variant id = db.QueryValue(
        fmt::format("select case when IsCreatePz = 1 then PzID else 0 end from {} where RwID = ?",
                    source.HeadTable),
        {Variant(rowID)});
    return id.IsNull() ? 0 : int32_t(id.AsInt64());
}

void CreateVouchers(TCreatePzJob& job, TSqlDatabase& db) {
    const bool merged = job.Method() == cpmCreateMerged;
    const int32_t group = VoucherGroupOf(db, job.Data.GroupValue);
    std::vector<TBillEntries> pending;
    // Points into the job's own items, so the results written after the loop reach the sender's
    // bills.
    std::vector<TBillSymbolData*> pendingBills;
    for (int i = 0; i < job.Count(); ++i) {
        auto& bill = job.ItemAs<TBillSymbol>(i).Data;
        const TStandInVoucherSource& source = SourceOf(bill);
        // Repeating a job makes no second voucher: a bill already marked just reports the existing
        // ID.
        if (const int32_t made = VoucherOfBill(db, source, bill.RowID); made > 0) {
            bill.IsCreatePz = true;
            bill.PzID = made;
            continue;
        }
        TBillEntries entries = ReadEntries(db, source, bill);
        if (merged) {
            pending.push_back(std::move(entries));
            pendingBills.push_back(&bill);
            continue;
        }
        const int32_t id = WriteVoucher(db, {entries}, group, bill.Service);
        MarkBill(db, source, bill.RowID, id);
        bill.IsCreatePz = true;
        bill.PzID = id;
    }
    // True for unmerged jobs, and for merged ones whose bills all had vouchers; it also guards the
    // front() call below.
    if (pending.empty()) return;
    const int32_t id = WriteVoucher(db, pending, group, pendingBills.front()->Service);
    for (TBillSymbolData* bill : pendingBills) {
        // The source is looked up per bill because merged bills may be of different types, with
        // different head tables.
        MarkBill(db, SourceOf(*bill), bill->RowID, id);
        bill->IsCreatePz = true;
        bill->PzID = id;
    }
}

void RemoveVouchers(TCreatePzJob& job, TSqlDatabase& db) {
    for (int i = 0; i < job.Count(); ++i) {
        auto& bill = job.ItemAs<TBillSymbol>(i).Data;
        const TStandInVoucherSource& source = SourceOf(bill);
        const int32_t id = VoucherOfBill(db, source, bill.RowID);
        if (id > 0) {
            // Bills merged into one voucher share its ID. When an earlier bill in the job has
            // already deleted it, this answers null and the deletes below match no rows.
            const Variant posted = db.QueryValue("select PostMask from ZW_AcctVchr where RwID = ?", {Variant(id)});
            if (!posted.IsNull() && posted.AsInt64() == 1)
                throw EQELException(fmt::format("单据“{}”的凭证已记账，不能删除。", bill.BillCode));
            db.Execute("delete from ZW_AcctVchrItem where MstrID = ?", {Variant(id)});
            db.Execute("delete from ZW_AcctVchr where RwID = ?", {Variant(id)});
        }
        // Runs even when no voucher was found, so the bill always ends up unmarked.
        MarkBill(db, source, bill.RowID, 0);
        bill.IsCreatePz = false;
        bill.PzID = 0;
    }
}

void AnswerCreatePz(TQELJob& sent, const TQELRequestInfo&) {
    // The reference cast throws on any other job class instead of giving null.
    auto& job = dynamic_cast<TCreatePzJob&>(sent);
    TSqlDatabase& db = SqlAnswerContext().Database();
    TSqlDatabase::Transaction tx(db);
    const auto method = TCreatePzMethod(job.Method());
    // The other two registered methods, cpmUnCreate and cpmCancelDelete, both take the removing
    // branch.
    if (method == cpmCreate || method == cpmCreateMerged)
        CreateVouchers(job, db);
    else
        RemoveVouchers(job, db);
    tx.Commit();
    // Set only after the commit, so a job that threw is never reported as done.
    job.Data.Done = true;
}

const TBuiltInAnswerRegistrar kCreatePzAnswer(TCreatePzJob::K8ClassID, cpmCreate, AnswerCreatePz);
const TBuiltInAnswerRegistrar kUnCreatePzAnswer(TCreatePzJob::K8ClassID, cpmUnCreate, AnswerCreatePz);
const TBuiltInAnswerRegistrar kCreateMergedPzAnswer(TCreatePzJob::K8ClassID, cpmCreateMerged, AnswerCreatePz);
const TBuiltInAnswerRegistrar kCancelDeletePzAnswer(TCreatePzJob::K8ClassID, cpmCancelDelete, AnswerCreatePz);

}  // namespace

// The key is copied into members before the source is moved into the map, because the destructor
// needs it to erase the entry. Registering the same key again replaces the earlier source.
TStandInVoucherSourceRegistrar::TStandInVoucherSourceRegistrar(TStandInVoucherSource source)
    : service_(source.Service), billType_(source.BillType) {
    auto& s = VoucherSources();
    std::lock_guard lock(s.Mutex);
    s.ByBillType[{service_, billType_}] = std::move(source);
}

TStandInVoucherSourceRegistrar::~TStandInVoucherSourceRegistrar() {
    auto& s = VoucherSources();
    std::lock_guard lock(s.Mutex);
    s.ByBillType.erase({service_, billType_});
}

const TStandInVoucherSource* FindStandInVoucherSource(uint32_t service, int32_t billType) {
    auto& s = VoucherSources();
    std::lock_guard lock(s.Mutex);
    auto it = s.ByBillType.find({service, billType});
    // The pointer is used after the lock is released. A std::map keeps its nodes in place when
    // other keys come or go, so it stays valid until this key is erased.
    return it == s.ByBillType.end() ? nullptr : &it->second;
}

}  // namespace platform
