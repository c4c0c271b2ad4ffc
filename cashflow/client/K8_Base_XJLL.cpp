/*
 * Turns ledger vouchers into a cash flow statement by way of three work tables, with SQL texts
 * sent to a job service. A reader walks the vouchers of a range, classes them by their cash and
 * non-cash entries and stores rows for the main, offsetting and special tables. Voucher lists load
 * those tables, assign items or net amounts, and keep memory in step with what was stored. The
 * builder sums the analysed rows per item and lays out the statement, and the calculator fills in
 * sums and totals. Queries go through a shared base that keeps the frame, the context and the last
 * job, so SetK8EnvObject comes before loading.
 */
#include "K8_Base_XJLL.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>

#include <fmt/format.h>

#include "CommonFunc.h"
#include "K8_DB_Define.h"
#include "DateManager.h"
#include "K8_TBLB_XJLL.h"
#include "platform/core/money.h"
#include "platform/core/errors.h"
#include "platform/core/filter.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "platform/jobs/bizatoms.h"
#include "platform/ledgerops/ledgertables.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"

namespace cashflow_client {

using platform::cashflow_jobs::TK8_XJLL_Job;

namespace {

// The rows of a base-data table that pass the predicate, fetched silently
// through the base-data atom (through the frame when one is given); the
// atom owns them.
std::unique_ptr<platform::TBaseDataGetGivenDataFilterAtom> FetchXJLLBaseRows(
    uint32_t tableID, platform::TQELClientBaseFrame* frame,
    std::function<bool(platform::TK8CacheItem&)> keep = {}) {
    // Callers must hold the returned atom while they read its Rows(). Without keep no filter is
    // set.
    auto atom = std::make_unique<platform::TBaseDataGetGivenDataFilterAtom>(tableID);
    // keep is copied into the lambda because the filter stays in the atom after this call has
    // ended.
    if (keep)
        atom->SetUserDynamicFilter([keep](platform::TBaseDataAtom&, platform::TK8CacheItem& row) { return keep(row); });
    if (frame) frame->DoFilterObject(*atom, 1);
    else platform::DoFilterObject(*atom, 1);
    return atom;
}

// The shape of one of the engine's texts, read the first time it is written.
template <const char* const& Text>
const TXJLLTextShape& XJLLShapeOf() {
    // The text is the template argument, so there is one static per text, and the language
    // initialises it once even when threads meet here.
    static const TXJLLTextShape shape(Text);
    return shape;
}

// The first value of the answer's first row as a number; 0 without a row.
double FirstNumberOf(const platform::IQELRecordSet& rs) {
    // Callers compare the result directly, so a missing row and a stored 0 look the same to them.
    if (!rs || rs->RecordCount() == 0 || rs->FieldCount() == 0) return 0;
    rs->First();
    return rs->Fields(0).AsFloat();
}

}  // namespace

// ---- TK8BaseEnv

void TK8BaseEnv::SetK8EnvObject(platform::TQELClientBaseFrame* frameUtil, platform::TK8UIContext* context) {
    // Both pointers are kept, not owned, and must outlive this object. The frame may be null; a
    // null context is reported when it is first needed.
    frameUtil_ = frameUtil;
    context_ = context;
}

// Turns a missing context into an exception here, so that the year and SQL type lookups need no
// test of their own.
platform::TK8UIContext& TK8BaseEnv::GetK8Context() const {
    if (!context_) throw platform::EQELException("现金流量引擎没有业务上下文。");
    return *context_;
}

int TK8BaseEnv::GetCurrYear() const { return GetK8Context().GetCurrYear(); }
int TK8BaseEnv::GetSqlType() const { return GetK8Context().GetSqlType(); }

// A caller passes both dialects of a text and leaves the choice to the context's SQL type, so this
// throws without a context.
const char* TK8BaseEnv::SQLOf(const char* plain, const char* plsql) const {
    return ChooseXJLLSQL(GetSqlType(), plain, plsql);
}

// Runs one job in a fresh request, with fill putting the texts in. The request is replaced by the
// next call on this object, so a caller must be done with the returned reference by then.
TK8_XJLL_Job& TK8BaseEnv::Send(const std::function<void(TK8_XJLL_Job&)>& fill) {
    // job_ is cleared before the old request goes and set again after Execute has returned. If
    // something in between throws, LastRecordSet gives null and not a job of a dropped request.
    job_ = nullptr;
    request_.reset();
    // A frame with a default service makes the request itself; without one the request goes to the
    // XJLL service.
    if (frameUtil_ && frameUtil_->GetDefaultSvcID() != 0) request_.emplace(frameUtil_->NewRequest());
    else request_.emplace(platform::cashflow_jobs::XJLLServiceID, 0, 3);
    auto& job = request_->Add<TK8_XJLL_Job>(platform::cashflow_jobs::jm_XJLL_Execute);
    job.ResetJobStatue();
    fill(job);
    request_->Execute();
    job_ = &job;
    return job;
}

TK8_XJLL_Job& TK8BaseEnv::SendRequestForOneSQL(const std::string& sql) {
    return Send([&sql](TK8_XJLL_Job& job) { job.SetSingleSQL(sql); });
}

// Adds the texts one by one and leaves the caller's list as it was. The overload below moves the
// list in and out instead.
void TK8BaseEnv::SendRequestForSQLList(const std::vector<std::string>& list) {
    Send([&list](TK8_XJLL_Job& job) {
        job.ClearSQLList();
        for (const auto& text : list) job.AddOneSQL(text);
    });
}

// Gives the vector back after the run, so that a caller sending batch after batch, such as
// RunBulk, can go on using it. When the send throws, the caller's list has already been moved
// from.
std::vector<std::string> TK8BaseEnv::SendRequestForSQLList(std::vector<std::string>&& list) {
    TK8_XJLL_Job& job = Send([&list](TK8_XJLL_Job& job) { job.SetSQLList(std::move(list)); });
    return job.TakeSQLList();
}

platform::IQELRecordSet TK8BaseEnv::LastRecordSet() const { return job_ ? job_->RecordSet() : nullptr; }

// Filters the item table down to one identifier. An unknown identifier gives an empty name, not an
// error.
std::string GetItemNameByID(int itemID, platform::TQELClientBaseFrame* frame) {
    const auto atom = FetchXJLLBaseRows(platform::tbl_CashFlowItem, frame, [itemID](platform::TK8CacheItem& row) {
        return row.FieldByName("RwID").AsInteger() == itemID;
    });
    const auto rows = atom->Rows();
    return rows.empty() ? std::string() : rows.front()->FieldByName("StdName").AsString();
}

TXJLLChosenRow ChooseXJLLBaseRow(uint32_t tableID, platform::TQELClientBaseFrame* frame) {
    platform::TBaseDataFilterAtom atom(tableID);
    atom.IsSelect = true;
    if (frame) frame->DoFilterObject(atom, 1);
    else platform::DoFilterObject(atom, 1);
    // Anything but a confirmed result with a row gives the value-initialised record, so the caller
    // has to test for that before using the identifier.
    if (atom.ResultCode != platform::brConfirmed || !atom.CacheItem()) return {};
    platform::TK8CacheItem& row = *atom.CacheItem();
    return {row.FieldByName("RwID").AsInteger(), row.FieldByName("StdCode").AsString(), row.FieldByName("StdName").AsString()};
}

std::string GetKMLevleString() { return "4|2|2|2|2|2"; }

// ---- fetch rules

TMinorItemGainType TMinorItem2KM::GetGainType() const {
    // The type is the position of the stored letter in MinorItemGainTypeValue, so that string and
    // the enum must keep the same order. An unknown letter falls back to mtPeriodStart.
    const size_t at = MinorItemGainTypeValue.find(PriceType);
    return at == std::string_view::npos ? mtPeriodStart : TMinorItemGainType(at);
}

TMinorItemKMNumDire TMinorItem2KM::GetNumDire() const {
    // A value other than the first entry counts as a decrease, which CalcMoneyNum turns into a
    // negated amount when applyDire is set.
    return JZOrient == MinorItemGainDireValue[0] ? mdIncrease : mdDecrease;
}

// Gets the rule's amount for one period with a query sent through the owner, which replaces the
// owner's last answer. The two mtSY types are summed from voucher entries, the others read from
// the column named for the type. The direction comes last: a decrease of 120 is returned as -120.
double TMinorItem2KM::CalcMoneyNum(int period, bool includeUnposted, bool applyDire) {
    TMinorItem2KMs& env = *Owner;
    const int year = env.GetCurrYear();
    const TMinorItemGainType type = GetGainType();
    std::string sql;
    // Takes the vouchers that hold an entry under DFKMCode in this period and sums their entries
    // under StdCode. Codes match by prefix, so a parent account takes in its sub-accounts. These
    // types therefore depend on DFKMCode having been filled, which RuleFromRow does.
    if (type == mtSYDebit || type == mtSYCredit) {
        // Built by concatenation: the codes stand before a "%" of the like pattern.
        sql = fmt::format(
            "Select distinct ({}) SYVal from zw_vchr_view V where V.KmCode like {} and V.ZTYear={} and V.PzMainID "
            "in (Select distinct V.PzMainID from zw_vchr_view V where V.KmCode like {} and V.VchrPeriod = {} and "
            "V.ZTYear={})",
            type == mtSYDebit ? "Sum(V.Credit)-Sum(V.Debit)" : "Sum(V.Debit)-Sum(V.Credit)",
            platform::QuotedStr(StdCode + "%"), year, platform::QuotedStr(DFKMCode + "%"), period, year);
    } else {
        // type is used as an index, so K8FldFlg_KMZD_NumGain must follow the order of the enum.
        sql = FormatXJLLSQL(includeUnposted ? _Report_QueryOneFBXMResult_ALL : _Report_QueryOneFBXMResult,
                            {K8FldFlg_KMZD_NumGain[type], year, period, KMID});
    }
    double value = FirstNumberOf(env.SendRequestForOneSQL(sql).RecordSet());
    if (applyDire && GetNumDire() == mdDecrease) value = -value;
    return value;
}

// Uses the same query texts as CalcMoneyNum with the year-start column put in. The rule's
// direction is not applied, so the ledger's own sign is kept.
double TMinorItem2KM::CalcNCMoneyNum(int period, bool includeUnposted) {
    TMinorItem2KMs& env = *Owner;
    const std::string sql = FormatXJLLSQL(includeUnposted ? _Report_QueryOneFBXMResult_ALL : _Report_QueryOneFBXMResult,
                                          {K8Fld_KMZD_YearStart, env.GetCurrYear(), period, KMID});
    return FirstNumberOf(env.SendRequestForOneSQL(sql).RecordSet());
}

// Builds a rule from a row of either rule query. LoadData asks for the row identifier,
// TMinorItem2KMsAll::Load does not, so rules from the latter are for calculating and not for
// Modify or Delete, which address the row by RwID.
std::unique_ptr<TMinorItem2KM> TMinorItem2KMs::RuleFromRow(platform::TQELRecordSet& rs, bool withRowID) {
    auto rule = std::make_unique<TMinorItem2KM>(this);
    if (withRowID) rule->RwID = rs.FieldByName("RwID").AsInteger();
    rule->StdCode = rs.FieldByName("StdCode").AsString();
    rule->StdName = rs.FieldByName("StdName").AsString();
    rule->KMID = rs.FieldByName("KMID").AsInteger();
    const std::string type = rs.FieldByName("PriceType").AsString();
    // An empty column has no first letter to take, so it is read as '0'.
    rule->PriceType = type.empty() ? '0' : type[0];
    rule->JZOrient = rs.FieldByName("JZOrient").AsInteger();
    rule->DFKMID = rs.FieldByName("DFKMID").AsInteger();
    const TMinorItemGainType gain = rule->GetGainType();
    // Just the mtSY types use the counter account's code, and finding it costs a base-data fetch
    // per rule. If the account is not found, code and name keep their defaults.
    if (gain == mtSYDebit || gain == mtSYCredit) {
        const int counter = rule->DFKMID;
        const auto atom = FetchXJLLBaseRows(platform::tbl_Account, GetFrameUtil(), [counter](platform::TK8CacheItem& row) {
            return row.FieldByName("RwID").AsInteger() == counter;
        });
        const auto rows = atom->Rows();
        if (!rows.empty()) {
            rule->DFKMCode = rows.front()->FieldByName("StdCode").AsString();
            rule->DFKMName = rows.front()->FieldByName("StdName").AsString();
        }
    }
    return rule;
}

// The query runs before the old rules are dropped, so an exception leaves the list as it was,
// while an answer without a record set leaves it empty. Rule pointers taken earlier are void once
// the list is cleared.
void TMinorItem2KMs::LoadData() {
    auto rs = SendRequestForOneSQL(FormatXJLLSQL(_FBXMQSSZ_QueryOneFBXM, {GetCurrYear(), FBXJXMID})).RecordSet();
    rules_.clear();
    if (!rs) return;
    for (rs->First(); !rs->Eof(); rs->Next()) rules_.push_back(RuleFromRow(*rs, true));
}

// Takes ownership of the rule. The row is inserted first and the rule joins the list afterwards
// with the identifier the job reports, so a failed insert throws and leaves the list unchanged.
bool TMinorItem2KMs::Add(std::unique_ptr<TMinorItem2KM> rule) {
    const std::string type(1, rule->PriceType);
    auto& job = SendRequestForOneSQL(FormatXJLLInsert(
        _FBXMQSSZ_AddOneFBXMREC, {GetCurrYear(), 0, FBXJXMID, rule->KMID, type, rule->JZOrient, rule->DFKMID}));
    rule->RwID = job.GetNewRwID();
    rule->Owner = this;
    rules_.push_back(std::move(rule));
    return true;
}

// The caller changes the object first and this writes its present fields. RwID must be that of a
// stored row, as it is the key of the update.
bool TMinorItem2KMs::Modify(TMinorItem2KM& rule) {
    const std::string type(1, rule.PriceType);
    SendRequestForOneSQL(
        FormatXJLLSQL(_FBXMQSSZ_ModifyOneFBXMREC, {rule.KMID, type, rule.JZOrient, rule.DFKMID, rule.RwID}));
    return true;
}

// The stored row goes first, so that a failed request throws with the list intact. index must lie
// within the list, and pointers to the erased rule end here.
bool TMinorItem2KMs::Delete(int index) {
    SendRequestForOneSQL(FormatXJLLSQL(_FBXMQSSZ_DeleteOneFBXMREC, {GetItem(index).RwID}));
    rules_.erase(rules_.begin() + index);
    return true;
}

// The first match counts. The pointer is borrowed and lasts as long as the rule stays in the list;
// null means that no rule has this account and type.
TMinorItem2KM* TMinorItem2KMs::FindByContent(int kmID, char priceType) {
    for (auto& rule : rules_)
        if (rule->KMID == kmID && rule->PriceType == priceType) return rule.get();
    return nullptr;
}

TMinorItem2KM* TMinorItem2KMs::FindByRowID(int rwID) {
    for (auto& rule : rules_)
        if (rule->RwID == rwID) return rule.get();
    return nullptr;
}

double TMinorItem2KMs::CalcOneXMResult(int period) {
    platform::Currency sum;
    for (auto& rule : rules_) sum += platform::MoneyOf(rule->CalcMoneyNum(period, IncludeUnposted, true));
    return sum.ToDouble();
}

double TMinorItem2KMs::CalcNCResult(int period) {
    platform::Currency sum;
    for (auto& rule : rules_) sum += platform::MoneyOf(rule->CalcNCMoneyNum(period, IncludeUnposted));
    return sum.ToDouble();
}

// Loads the rules of the year with one query and cuts the rows into sets. The rows have to come
// grouped by item: an item in two stretches would get two sets, and ItemByXMID would find the
// first alone.
void TMinorItem2KMsAll::Load() {
    auto rs = SendRequestForOneSQL(FormatXJLLSQL(_FBXMQSSZ_QueryALLFBXM, {GetCurrYear()})).RecordSet();
    sets_.clear();
    if (!rs) return;
    TMinorItem2KMs* current = nullptr;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        const int itemID = rs->FieldByName("FBXJXMID").AsInteger();
        // A change of FBXJXMID opens a new set: items 5, 5, 8 give one set with two rules and one
        // with a single rule.
        if (!current || current->FBXJXMID != itemID) {
            auto set = std::make_unique<TMinorItem2KMs>();
            // Rules query through their set and not through this collection, so the set needs the
            // environment before RuleFromRow runs.
            set->SetK8EnvObject(GetFrameUtil(), &GetK8Context());
            set->FBXJXMID = itemID;
            current = set.get();
            sets_.push_back(std::move(set));
        }
        current->rules_.push_back(current->RuleFromRow(*rs, false));
    }
}

// Null means the item has no rules; DealOneMinorItem then takes 0 from the ledger.
TMinorItem2KMs* TMinorItem2KMsAll::ItemByXMID(int itemID) {
    for (auto& set : sets_)
        if (set->FBXJXMID == itemID) return set.get();
    return nullptr;
}

// ---- the ledger voucher

void TPZItem::DeriveOrientAndPrice() {
    // Takes it that one of the two columns is 0, so their sum is the amount. Credit 300 gives
    // credit and 300; debit -50 gives debit and -50, keeping the sign that the tests for negative
    // entries need. With both 0 the entry counts as credit.
    const TPZItemOrient side = Rec.Debit == 0 ? pdCredit : pdDebit;
    Rec.KMOrient = PZItemOrientValue[side];
    Rec.Price = Rec.Debit + Rec.Credit;
}

// Completes a formatted head with the group filter and then the order, which must close the
// statement. With a groupID of 0 or less the number range is not applied either. list is replaced,
// not added to.
void TPZManager::QueryIDs(std::string sql, bool withGroup, int groupID, int fromNum, int toNum,
                          std::vector<std::string>& list) {
    if (withGroup && groupID > 0)
        sql += FormatXJLLSQL(SQLOf(_ZW_QueryAllPZIDs_FltrByGroup, _ZW_QueryAllPZIDs_FltrByGroup_PLSQL),
                             {groupID, fromNum, toNum});
    sql += SQLOf(_ZW_QueryAllPZIDs_Order, _ZW_QueryAllPZIDs_Order_PLSQL);
    auto rs = SendRequestForOneSQL(sql).RecordSet();
    list.clear();
    if (!rs) return;
    for (rs->First(); !rs->Eof(); rs->Next()) list.push_back(rs->Fields(0).AsString());
}

// The periods belong to the context's current year, so a range cannot cross a year end. The
// variant by date names no year.
void TPZManager::GetPZMainIDListByPeriod(int groupID, int fromNum, int toNum, int fromPeriod, int toPeriod,
                                         std::vector<std::string>& list, bool includeUnposted) {
    const std::string head = FormatXJLLSQL(
        includeUnposted ? _ZW_QueryAllPZIDsByPeriod_IncludeNoPosted : _ZW_QueryAllPZIDsByPeriod,
        {GetCurrYear(), fromPeriod, toPeriod});
    QueryIDs(head, true, groupID, fromNum, toNum, list);
}

void TPZManager::GetPZMainIDList(int groupID, int fromNum, int toNum, platform::TDateTime fromDate,
                                 platform::TDateTime toDate, std::vector<std::string>& list, bool includeUnposted) {
    const char* text = includeUnposted
                           ? SQLOf(_ZW_QueryAllPZIDs_IncludeNoPosted, _ZW_QueryAllPZIDs_IncludeNoPosted_PLSQL)
                           : SQLOf(_ZW_QueryAllPZIDs, _ZW_QueryAllPZIDs_PLSQL);
    const std::string head = FormatXJLLSQL(text, {platform::DateToStr(fromDate), platform::DateToStr(toDate)});
    QueryIDs(head, true, groupID, fromNum, toNum, list);
}

namespace {

// The columns of a voucher query, found once per record set.
struct TPZInfoColumns {
    // Indexes are kept so that reading a row needs no lookup by name. The object fits the record
    // set it was built from.
    int Period, VchrDate, PzGroupID, RwID, StdCode, StdName, Digest, Debit, Credit, XJLLSX;
    explicit TPZInfoColumns(platform::TQELRecordSet& rs)
        : Period(rs.FieldByName("Period").Index()), VchrDate(rs.FieldByName("VchrDate").Index()),
          PzGroupID(rs.FieldByName("PzGroupID").Index()), RwID(rs.FieldByName("RwID").Index()),
          StdCode(rs.FieldByName("StdCode").Index()), StdName(rs.FieldByName("StdName").Index()),
          Digest(rs.FieldByName("Digest").Index()), Debit(rs.FieldByName("Debit").Index()),
          Credit(rs.FieldByName("Credit").Index()), XJLLSX(rs.FieldByName("XJLLSX").Index()) {}

    void ReadHead(platform::TQELRecordSet& rs, TSinglePZRec& head) const {
        head.Period = rs.Fields(Period).AsInteger();
        head.FDate = rs.Fields(VchrDate).AsDateTime();
        head.FGroup = rs.Fields(PzGroupID).AsString();
        // The number is taken by position, so the queries read through here must keep it as their
        // fourth column.
        head.Num = rs.Fields(3).AsInteger();
    }
    // Account names and summaries keep every character: the texts reach
    // SQL quoted (FormatXJLLSQL).
    void ReadItem(platform::TQELRecordSet& rs, TBaseCashPZItemRec& rec) const {
        // The ledger row's own identifier becomes VChrItemID, by which, together with the voucher
        // identifier, the work table updates find their rows later.
        rec.VChrItemID = rs.Fields(RwID).AsInteger();
        rec.KMCode = rs.Fields(StdCode).AsString();
        rec.KMName = rs.Fields(StdName).AsString();
        rec.Digest = rs.Fields(Digest).AsString();
        rec.Debit = rs.Fields(Debit).AsFloat();
        rec.Credit = rs.Fields(Credit).AsFloat();
        rec.XJLLSX = rs.Fields(XJLLSX).AsInteger();
    }
};

}  // namespace

// Reads the entries of up to count vouchers with one query and keeps them for LoadOnePZ.
// prefetched_ is sorted by identifier, and a voucher's entries are the stretch From up to, but not
// including, To in prefetchedItems_.
void TPZManager::PrefetchPZs(const std::vector<std::string>& ids, size_t from, size_t count) {
    prefetched_.clear();
    prefetchedItems_.clear();
    std::string list;
    for (size_t i = from; i < ids.size() && i < from + count; ++i) {
        // The identifiers enter the text as numbers and not as the strings they came in, so the
        // list needs no quoting.
        const int id = platform::StrToInt(ids[i]);
        if (!list.empty()) list += ", ";
        list += std::to_string(id);
        prefetched_.emplace_back().Head.VchrID = id;  // a voucher without entries is read too: it has none
    }
    // size_t(-1) plus one wraps to 0, the index that FindPrefetched looks at next.
    lastFound_ = size_t(-1);  // the first voucher is tried first
    if (prefetched_.empty()) return;
    // The order serves the binary search in FindPrefetched, and it puts equal identifiers side by
    // side, without which std::unique would miss duplicates.
    std::sort(prefetched_.begin(), prefetched_.end(),
              [](const TReadVoucher& a, const TReadVoucher& b) { return a.Head.VchrID < b.Head.VchrID; });
    prefetched_.erase(std::unique(prefetched_.begin(), prefetched_.end(),
                                  [](const TReadVoucher& a, const TReadVoucher& b) { return a.Head.VchrID == b.Head.VchrID; }),
                      prefetched_.end());
    auto rs = SendRequestForOneSQL(FormatXJLLSQL(SQLOf(_ZW_QueryPZInfoOfList, _ZW_QueryPZInfoOfList_PLSQL), {list}))
                  .RecordSet();
    if (!rs) return;
    const TPZInfoColumns columns(*rs);
    const int voucherColumn = rs->FieldByName("VchrID").Index();
    prefetchedItems_.reserve(size_t(rs->RecordCount()));
    TReadVoucher* voucher = nullptr;
    // A change of identifier closes the stretch of the voucher before. Rows of vouchers 7, 7, 9
    // give voucher 7 the stretch 0 to 2 and voucher 9 the stretch 2 to 3; the last one is closed
    // after the loop.
    for (rs->First(); !rs->Eof(); rs->Next()) {
        const int id = rs->Fields(voucherColumn).AsInteger();
        if (!voucher || voucher->Head.VchrID != id) {
            if (voucher) voucher->To = prefetchedItems_.size();
            voucher = FindPrefetched(id);
            if (!voucher) continue;  // not asked for
            // A closed stretch holds at least one entry, so its To is above 0. A nonzero To here
            // means that the identifier has come up a second time.
            if (voucher->To != 0) {
                // Its entries came apart: it is read again by itself.
                voucher->Taken = true;
                // With voucher null, further rows of this identifier end up here again and are
                // skipped. LoadOnePZ sees Taken and queries the voucher afresh.
                voucher = nullptr;
                continue;
            }
            voucher->From = prefetchedItems_.size();
            columns.ReadHead(*rs, voucher->Head);
        }
        columns.ReadItem(*rs, prefetchedItems_.emplace_back());
    }
    if (voucher) voucher->To = prefetchedItems_.size();
    // The walk above moved lastFound_ along the batch; LoadOnePZ is to start at the front again.
    lastFound_ = size_t(-1);
}

// Null when the identifier is not in the batch. A hit is remembered in lastFound_, so a run in
// rising order costs one comparison per voucher. The pointer is good until the next PrefetchPZs.
TPZManager::TReadVoucher* TPZManager::FindPrefetched(int vchrID) {
    // Vouchers are mostly asked for in the order of their identifiers: the
    // one after the voucher found before is tried first.
    if (lastFound_ + 1 < prefetched_.size() && prefetched_[lastFound_ + 1].Head.VchrID == vchrID)
        return &prefetched_[++lastFound_];
    const auto at = std::lower_bound(prefetched_.begin(), prefetched_.end(), vchrID,
                                     [](const TReadVoucher& v, int id) { return v.Head.VchrID < id; });
    if (at == prefetched_.end() || at->Head.VchrID != vchrID) return nullptr;
    lastFound_ = size_t(at - prefetched_.begin());
    return &*at;
}

// Makes vchrID the current voucher, from the batch if it is there and with a query of its own if
// not. A prefetched voucher is moved out and marked Taken, so asking for it again leads to the
// query and not to emptied records.
void TPZManager::LoadOnePZ(int vchrID) {
    ClearItems();
    Head = TSinglePZRec{};
    Head.VchrID = vchrID;
    if (TReadVoucher* read = FindPrefetched(vchrID); read && !read->Taken) {
        read->Taken = true;
        Head = std::move(read->Head);
        for (size_t i = read->From; i < read->To; ++i) {
            TPZItem& item = AddItem();
            item.Rec = std::move(prefetchedItems_[i]);
            item.DeriveOrientAndPrice();
        }
        return;
    }
    auto rs = SendRequestForOneSQL(FormatXJLLSQL(SQLOf(_ZW_QueryOnePZInfo, _ZW_QueryOnePZInfo_PLSQL), {vchrID}))
                  .RecordSet();
    if (!rs) return;
    const TPZInfoColumns columns(*rs);
    for (rs->First(); !rs->Eof(); rs->Next()) {
        // The head is taken from the first row alone; RecNo counts from 0.
        if (rs->RecNo() == 0) columns.ReadHead(*rs, Head);
        TPZItem& item = AddItem();
        columns.ReadItem(*rs, item.Rec);
        item.DeriveOrientAndPrice();
    }
}

// Reuses a spare entry before making a new one, which saves allocations over a long reading. The
// record is reset on reuse, or fields that ReadItem does not set would keep values of a former
// voucher.
TPZItem& TPZManager::AddItem() {
    if (spareItems_.empty()) {
        items_.push_back(std::make_unique<TPZItem>(this));
    } else {
        items_.push_back(std::move(spareItems_.back()));
        spareItems_.pop_back();
        items_.back()->Rec = TBaseCashPZItemRec{};
    }
    return *items_.back();
}

// The entries are set aside for AddItem and not freed, so a reference kept from the former voucher
// may later show the data of another.
void TPZManager::ClearItems() {
    for (auto& item : items_) spareItems_.push_back(std::move(item));
    items_.clear();
}

int TPZManager::GetDebitCount() const {
    return int(std::count_if(items_.begin(), items_.end(), [](const auto& i) { return i->GetOrient() == pdDebit; }));
}
int TPZManager::GetCreditCount() const { return GetCount() - GetDebitCount(); }
int TPZManager::GetDebitCashCount() const {
    return int(std::count_if(items_.begin(), items_.end(),
                             [](const auto& i) { return i->GetOrient() == pdDebit && i->GetIsCash(); }));
}
int TPZManager::GetCreditCashCount() const {
    return int(std::count_if(items_.begin(), items_.end(),
                             [](const auto& i) { return i->GetOrient() == pdCredit && i->GetIsCash(); }));
}
// prop is compared with the entry's XJLLSX value; GetIncludeCash below counts value 0.
int TPZManager::GetCountOfProp(int prop) const {
    return int(std::count_if(items_.begin(), items_.end(), [prop](const auto& i) { return i->Rec.XJLLSX == prop; }));
}
bool TPZManager::GetIncludeCash() const { return GetCountOfProp(0) > 0; }

// Adds the cash entries of both sides. ReadCash uses the sum as the amount that a single non-cash
// entry has to answer for.
double TPZManager::GetSumCashNumber() const {
    platform::Currency sum;
    for (const auto& i : items_)
        if (i->GetIsCash()) sum += platform::MoneyOf(i->Rec.Price);
    return sum.ToDouble();
}

// A side without entries gives false: any must have been set, so an empty side does not pass as
// all cash.
bool TPZManager::AllCashInOneOrient(TPZItemOrient side) const {
    bool any = false;
    for (const auto& i : items_) {
        if (i->GetOrient() != side) continue;
        any = true;
        if (!i->GetIsCash()) return false;
    }
    return any;
}

// True when the side holds cash and at least one non-cash entry and its non-cash entries are below
// 0. Cash 500 with a non-cash -20 gives true; one more non-cash entry of 30, or of 0, makes it
// false.
bool TPZManager::HasCashAndAllNegative(TPZItemOrient side) const {
    bool cash = false, nonCash = false;
    for (const auto& i : items_) {
        if (i->GetOrient() != side) continue;
        if (i->GetIsCash()) {
            cash = true;
        } else {
            nonCash = true;
            if (i->Rec.Price >= 0) return false;
        }
    }
    return cash && nonCash;
}

bool TPZManager::GetSpecialMulti() const { return GetIncludeCash() && GetDebitCount() > 1 && GetCreditCount() > 1; }

// The order of the tests decides, as a voucher can fit several. One non-cash debit of 100 against
// cash credits of 60 and 40 is ckOneDebitNotCash, although its credit side is all cash too. A
// voucher without entries gives ckAllCash, since 0 equals 0.
TCashPZKind TPZManager::GetCashKind() const {
    if (GetCountOfProp(0) == GetCount()) return ckAllCash;
    if (GetDebitCount() == 1 && GetDebitCashCount() == 0) return ckOneDebitNotCash;
    if (GetCreditCount() == 1 && GetCreditCashCount() == 0) return ckOneCreditNotCash;
    // Unlike in AllCashInOneOrient, a side without entries counts as all cash here.
    if (GetDebitCashCount() == GetDebitCount()) return ckDebitAllCash;
    if (GetCreditCashCount() == GetCreditCount()) return ckCreditAllCash;
    return ckOther;
}

// Needs an entry of property 1 together with one of 2, 3 or 4, and none of 5. The tests on the two
// sides then rule out vouchers with an all-cash side or with cash beside purely negative entries.
// Cash is not required, so a voucher may be read as special, as cash, as both or as neither.
bool TPZManager::GetIsSpecial() const {
    const bool others = GetCountOfProp(2) + GetCountOfProp(3) + GetCountOfProp(4) > 0;
    return GetCountOfProp(1) > 0 && others && GetCountOfProp(5) == 0 && !AllCashInOneOrient(pdDebit) &&
           !AllCashInOneOrient(pdCredit) && !HasCashAndAllNegative(pdDebit) && !HasCashAndAllNegative(pdCredit);
}

// ---- account rows

std::vector<TXJLLAccountRow> FetchXJLLAccountRows(platform::TQELClientBaseFrame* frame) {
    // The fields are copied into plain rows, because the atom and its rows end with this function.
    const auto atom = FetchXJLLBaseRows(platform::tbl_Account, frame);
    std::vector<TXJLLAccountRow> rows;
    for (platform::TK8CacheItem* row : atom->Rows())
        rows.push_back({row->FieldByName("StdCode").AsString(), row->FieldByName("JFXJXMID").AsInteger(),
                        row->FieldByName("DFXJXMID").AsInteger(), row->FieldByName("TSXJXMID").AsInteger()});
    return rows;
}

// Compares codes without regard to case and takes the first match. The pointer points into rows,
// which must stay unchanged while it is used.
const TXJLLAccountRow* FindXJLLAccountRow(const std::vector<TXJLLAccountRow>& rows, const std::string& code) {
    const std::string wanted = platform::UpperCase(code);
    for (const auto& row : rows)
        if (platform::UpperCase(row.Code) == wanted) return &row;
    return nullptr;
}

// ---- items and vouchers of the work tables

TXJLLWorkColumns::TXJLLWorkColumns(const platform::TQELRecordSet& rs, std::initializer_list<std::string_view> own)
    : VchrID(rs.FieldByName("VchrID").Index()), Period(rs.FieldByName("Period").Index()),
      FDate(rs.FieldByName("FDate").Index()), FGroup(rs.FieldByName("FGroup").Index()),
      Num(rs.FieldByName("Num").Index()), RwID(rs.FieldByName("RwID").Index()),
      VChrItemID(rs.FieldByName("VChrItemID").Index()), KMCode(rs.FieldByName("KMCode").Index()),
      KMName(rs.FieldByName("KMName").Index()), KMOrient(rs.FieldByName("KMOrient").Index()),
      Digest(rs.FieldByName("Digest").Index()), Price(rs.FieldByName("Price").Index()),
      XJLLSX(rs.FieldByName("XJLLSX").Index()), HasAnaled(rs.FieldByName("HasAnaled").Index()) {
    // own names the columns that belong to one work table, and the loaders read them back by
    // position as Own[0], Own[1] and so on. More names than Own has places is a programming error
    // and throws.
    if (own.size() > Own.size()) throw platform::EQELException("工作表的列过多。");
    size_t i = 0;
    for (std::string_view name : own) Own[i++] = rs.FieldByName(name).Index();
}

// Reads the columns that the work tables share; the loader's callback adds the table's own columns
// afterwards.
void TBaseCashPZItem::AssisnByDataSet(const platform::TQELRecordSet& rs, const TXJLLWorkColumns& columns) {
    Rec.RwID = rs.Fields(columns.RwID).AsInteger();
    Rec.VChrItemID = rs.Fields(columns.VChrItemID).AsInteger();
    Rec.KMCode = rs.Fields(columns.KMCode).AsString();
    Rec.KMName = rs.Fields(columns.KMName).AsString();
    Rec.KMOrient = rs.Fields(columns.KMOrient).AsInteger();
    Rec.Digest = rs.Fields(columns.Digest).AsString();
    Rec.Price = rs.Fields(columns.Price).AsFloat();
    Rec.XJLLSX = rs.Fields(columns.XJLLSX).AsInteger();
    Rec.HasAnaled = rs.Fields(columns.HasAnaled).AsBoolean();
}

namespace {

// A voucher's date as its rows are written: the year and the text, worked
// out once for the rows of one voucher (and of the vouchers of one day).
struct TVoucherDay {
    // NaN equals nothing, itself included, so the first comparison in VoucherDayOf fails and fills
    // the cache whatever the date is.
    double Date = std::numeric_limits<double>::quiet_NaN();
    int Year = 0;
    std::string Text;
};

// Each thread keeps one day. A call with another date overwrites it, so the returned reference is
// to be used before the next call.
const TVoucherDay& VoucherDayOf(platform::TDateTime date) {
    thread_local TVoucherDay day;
    if (!(day.Date == date)) {
        day.Text = platform::DateToStr(date);
        day.Year = platform::YearOf(date);
        // Set last, so that an exception while the text is made does not leave the cache claiming
        // this date.
        day.Date = date;
    }
    return day;
}

}  // namespace

// Writes one insert: the values the work tables share, then those of the one table. The order here
// has to match the columns of the insert texts.
std::string TBaseCashPZItem::InsertSQLWith(const TXJLLTextShape& text, std::initializer_list<TXJLLValue> own) const {
    const TSinglePZRec& head = Owner->Head;
    const TVoucherDay& day = VoucherDayOf(head.FDate);
    const std::string& date = day.Text;
    constexpr size_t kShared = 17;
    std::array<TXJLLValue, kShared + 8> values = {
        day.Year, 0, 0, 0, head.VchrID, Rec.VChrItemID, head.Period, date, head.FGroup, head.Num,
        Rec.KMCode, Rec.KMName, Rec.KMOrient, Rec.Digest, Rec.Price, Rec.XJLLSX, BooleanToInteger(Rec.HasAnaled)};
    // There is room for 8 own values, and the tables here pass 1, 3 or 5. Without the test the
    // copy would run past the array.
    if (own.size() > values.size() - kShared) throw platform::EQELException("插入语句的值过多。");
    std::copy(own.begin(), own.end(), values.begin() + kShared);
    // Written in a buffer kept for the next row, then taken at its size:
    // one allocation a row, of the room the row needs.
    thread_local std::string row;
    text.Write(row, std::span<const TXJLLValue>(values.data(), kShared + own.size()));
    // The row ends with a literal %d, which goes out as it stands and is not filled in here.
    row += "%d)";
    return std::string(row);
}

void TBaseCashPZ::AssisnByDataSet(const platform::TQELRecordSet& rs, const TXJLLWorkColumns& columns) {
    Head.VchrID = rs.Fields(columns.VchrID).AsInteger();
    Head.Period = rs.Fields(columns.Period).AsInteger();
    Head.FDate = rs.Fields(columns.FDate).AsDateTime();
    Head.FGroup = rs.Fields(columns.FGroup).AsString();
    Head.Num = rs.Fields(columns.Num).AsInteger();
}

double TBaseCashPZ::GetNumOfOrient(TPZItemOrient side) const {
    platform::Currency sum;
    for (const auto& item : items_)
        if (item->GetItemOrient() == side) sum += platform::MoneyOf(item->Rec.Price);
    return sum.ToDouble();
}

bool TBaseCashPZ::GetIsCash() const {
    return std::any_of(items_.begin(), items_.end(), [](const auto& i) { return i->Rec.XJLLSX == 0; });
}

int TBaseCashPZ::IndexByChildID(int itemID) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->Rec.VChrItemID == itemID) return int(i);
    return -1;
}

int TBaseCashPZs::GetItemCount() const {
    int count = 0;
    for (const auto& pz : vouchers_) count += pz->GetCount();
    return count;
}

int TBaseCashPZs::IndexByMainID(int vchrID) const {
    for (size_t i = 0; i < vouchers_.size(); ++i)
        if (vouchers_[i]->Head.VchrID == vchrID) return int(i);
    return -1;
}

// Bar and label are optional. Without them this and the three methods below do nothing, so the
// loops need no tests of their own.
void TBaseCashPZs::SetProgressBarMax(int max) {
    if (ProgressBar) ProgressBar->Max = max;
}
void TBaseCashPZs::SetProgressPosition(int position) {
    if (ProgressBar) ProgressBar->SetPosition(position);
}
void TBaseCashPZs::StepProgressBar() {
    if (ProgressBar) ProgressBar->SetPosition(ProgressBar->Position() + 1);
}
void TBaseCashPZs::SetStatusLblCaption(const std::string& text) {
    if (StatusLbl) StatusLbl->SetCaption(text);
}

// Common loader of the voucher lists: newPZ makes a voucher of the right type and addItem reads a
// row into it. A change of VchrID starts a new voucher, so the rows of one voucher must stand
// together. The old vouchers go first, and references to them with them.
void TBaseCashPZs::DoLoad(const std::string& sql, std::initializer_list<std::string_view> own,
                          const std::function<std::unique_ptr<TBaseCashPZ>()>& newPZ,
                          const std::function<void(TBaseCashPZ&, platform::TQELRecordSet&, const TXJLLWorkColumns&)>& addItem) {
    vouchers_.clear();
    std::string batch;
    // Within InBatches the text is narrowed to the next batch. When none is left the list stays
    // empty and window_.Done is set.
    if (window_.On && !NextBatchQuery(sql, batch)) return;
    auto rs = SendRequestForOneSQL(window_.On ? batch : sql).RecordSet();
    if (!rs) return;
    const TXJLLWorkColumns columns(*rs, own);
    TBaseCashPZ* current = nullptr;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        if (!current || rs->Fields(columns.VchrID).AsInteger() != current->Head.VchrID) {
            auto pz = newPZ();
            pz->Owner = this;
            pz->SetK8EnvObject(GetFrameUtil(), &GetK8Context());
            pz->AssisnByDataSet(*rs, columns);
            current = pz.get();
            vouchers_.push_back(std::move(pz));
        }
        addItem(*current, *rs, columns);
    }
    // The data now lives in vouchers_, so the local hold on the record set is given up before
    // ForgetAnswer runs.
    rs.reset();
    ForgetAnswer();
}

namespace {

bool SameLetter(char a, char b) {
    // toupper is undefined for negative values, which the bytes of Chinese text have where char is
    // signed; hence the casts.
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

// Where a word of a query text first stands (letters in any case), npos
// without it.
size_t FindSQLWord(const std::string& sql, std::string_view word) {
    const auto at = std::search(sql.begin(), sql.end(), word.begin(), word.end(), SameLetter);
    return at == sql.end() ? std::string::npos : size_t(at - sql.begin());
}

// Where it last stands.
size_t FindLastSQLWord(const std::string& sql, std::string_view word) {
    const auto at = std::find_end(sql.begin(), sql.end(), word.begin(), word.end(), SameLetter);
    return at == sql.end() ? std::string::npos : size_t(at - sql.begin());
}

}  // namespace

// Writes the next batch's query and returns true, or sets Done and returns false. window_ carries
// the place between calls: Period is the period being read and Next the lowest identifier not yet
// asked for. Min queries find where the next vouchers start, so gaps in the identifiers are
// jumped.
bool TBaseCashPZs::NextBatchQuery(const std::string& sql, std::string& batch) {
    if (window_.Done) return false;
    // "... FROM <table> [A INNER JOIN ...] Where <conditions> Order By
    // <order>", the conditions on the year and the periods: a batch is one
    // period's vouchers from an identifier on, which the period index finds
    // without reading the rows before (ZTYear, Period, VchrID). Any other
    // text is read once, whole.
    const size_t from = FindSQLWord(sql, " FROM "), where = FindSQLWord(sql, " WHERE "),
                 order = FindLastSQLWord(sql, " ORDER BY ");
    const bool clauses = from != std::string::npos && where != std::string::npos && order != std::string::npos &&
                         from < where && where < order;
    const size_t yearAt = clauses ? FindSQLWord(sql.substr(where, order - where), "ZTYear = ") : std::string::npos;
    std::string year;
    // Collects the digits behind "ZTYear = ", which is 9 characters long; yearAt counts from
    // where. If the word was not found the start value has wrapped, but the first test ends the
    // loop before it is used.
    for (size_t i = where + yearAt + 9; yearAt != std::string::npos && i < order && std::isdigit(static_cast<unsigned char>(sql[i])); ++i)
        year += sql[i];
    if (year.empty()) {
        // The first call finds Whole false and gives out the text; the second finds it true, sets
        // Done and ends the run.
        window_.Done = window_.Whole;
        window_.Whole = true;
        batch = sql;
        return !window_.Done;
    }
    // " ORDER BY " is 10 characters long, so this looks at the first two characters of the order.
    // "A." there means that the table goes by an alias, which the added conditions must use as
    // well.
    const std::string prefix = FindSQLWord(sql.substr(order + 10, 2), "A.") == 0 ? "A." : "";
    const std::string voucher = prefix + "VchrID", period = prefix + "Period";
    const size_t join = FindSQLWord(sql.substr(from, where - from), " INNER JOIN ");
    // The first table alone answers where the next batch starts: the
    // conditions name its columns only.
    const std::string table = sql.substr(from, join == std::string::npos ? where - from : join);
    // The text's own conditions stand as one test that takes no index, so
    // that the engine seeks the batch by the year, the period and the
    // identifiers given beside them (a period range in the text would
    // otherwise be what it seeks by, reading every batch from the period's
    // start).
    const std::string conditions = " Where Case When (" + sql.substr(where + 7, order - where - 7) +
                                   ") Then 1 Else 0 End = 1 And " + prefix + "ZTYear = " + year;
    // Finds the lowest value of a column under the text's conditions and more. Min over no rows
    // still answers one row, holding null, hence the test. value is written on success alone, so
    // window_.Period survives a search that finds nothing.
    const auto lowest = [&](const std::string& column, const std::string& more, int64_t& value) {
        const auto rs = SendRequestForOneSQL("Select Min(" + column + ")" + table + conditions + more).RecordSet();
        if (!rs || rs->RecordCount() == 0) return false;
        rs->First();
        if (rs->Fields(0).IsNull()) return false;
        value = rs->Fields(0).AsInt64();
        return true;
    };
    const auto inPeriod = [&] { return " And " + period + " = " + std::to_string(window_.Period); };
    int64_t low = 0;
    if (!window_.Started) {
        window_.Started = true;
        // The assignment sets Done, and its negation is the false to return.
        if (!lowest(period, "", window_.Period)) return !(window_.Done = true);
    }
    // Looks for the next identifier in the current period and moves to the next period with rows
    // when there is none. With vouchers in periods 1 and 3, Period goes from 1 to 3 and Next back
    // to the lowest integer.
    while (!lowest(voucher, inPeriod() + " And " + voucher + " >= " + std::to_string(window_.Next), low)) {
        // The period is done: the next one, from its first voucher.
        if (!lowest(period, " And " + period + " > " + std::to_string(window_.Period), window_.Period))
            return !(window_.Done = true);
        window_.Next = std::numeric_limits<int32_t>::min();
    }
    // A batch spans a range of identifiers and not a number of rows. Next is both its open end and
    // the start of the following search, so batches do not overlap and a voucher's rows within a
    // period stay together.
    window_.Next = low + kXJLLVoucherIDsPerBatch;
    batch = sql.substr(0, where) + conditions + inPeriod() + " And " + voucher + " >= " + std::to_string(low) + " And " +
            voucher + " < " + std::to_string(window_.Next) + sql.substr(order);
    return true;
}

// Calls load and work in turn until no batch is left, which gives true, or until work returns
// false. load must go through DoLoad of this same list, as that is what moves the window on;
// otherwise the loop would not end.
bool TBaseCashPZs::InBatches(const std::function<void()>& load, const std::function<bool()>& work) {
    window_ = TBatchWindow{.On = true, .Next = std::numeric_limits<int32_t>::min()};
    // Switches the window off however the function is left, exceptions included, so that later
    // loads read their text whole again.
    struct TWindowOff {
        TBatchWindow& Window;
        ~TWindowOff() { Window = TBatchWindow{}; }
    } off{window_};
    for (;;) {
        load();
        // Tested between load and work: the load that finds nothing left sets Done and leaves the
        // list empty.
        if (window_.Done) return true;
        if (!work()) return false;
    }
}

// The four query builders take the text set of a work table, so the lists share them. The two by
// period are bound to the context's year; the two by date choose a dialect.
std::string TBaseCashPZs::QueryByPeriod(const TXJLLQueryTexts& texts, int fromPeriod, int toPeriod) const {
    return FormatXJLLSQL(texts.Period, {GetCurrYear(), fromPeriod, toPeriod});
}

std::string TBaseCashPZs::QueryByPeriodGroup(const TXJLLQueryTexts& texts, int fromPeriod, int toPeriod,
                                             const std::string& group, int fromNum, int toNum) const {
    return FormatXJLLSQL(texts.PeriodGroup, {GetCurrYear(), fromPeriod, toPeriod, group, fromNum, toNum});
}

std::string TBaseCashPZs::QueryByDate(const TXJLLQueryTexts& texts, platform::TDateTime fromDate,
                                      platform::TDateTime toDate) const {
    return FormatXJLLSQL(SQLOf(texts.Date, texts.DatePLSQL), {platform::DateToStr(fromDate), platform::DateToStr(toDate)});
}

std::string TBaseCashPZs::QueryByDateGroup(const TXJLLQueryTexts& texts, platform::TDateTime fromDate,
                                           platform::TDateTime toDate, const std::string& group, int fromNum,
                                           int toNum) const {
    return FormatXJLLSQL(SQLOf(texts.DateGroup, texts.DateGroupPLSQL),
                         {platform::DateToStr(fromDate), platform::DateToStr(toDate), group, fromNum, toNum});
}

// Runs count steps that add SQL texts to one list, sending it when it is long enough and once more
// at the end. stored tells how many leading steps have reached the database, and callers mark
// those and restore the rest. False means cancelled, with Message set, or a failed send.
bool TBaseCashPZs::RunBulk(int count, const TXJLLBulkTexts& texts,
                           const std::function<void(int step, std::vector<std::string>& list)>& step, int* stored) {
    int done = 0;  // steps whose texts were stored
    if (stored) *stored = 0;
    SetProgressBarMax(count);
    SetProgressPosition(0);
    SetStatusLblCaption(platform::Format(texts.Progress, {0}) + "%");
    platform::ProcessMessages();
    std::vector<std::string> list;
    // The texts of the steps so far go out as one request.
    const auto send = [&](int upTo) {
        if (list.empty()) {
            done = upTo;
            return true;
        }
        // upTo is a number of steps, not an index. If sends fall after steps 99 and 199 and the
        // second fails, stored stays at 100.
        try {
            list = SendRequestForSQLList(std::move(list));  // not copied into the job; the room is kept
        } catch (const std::exception&) {
            return false;
        }
        list.clear();
        done = upTo;
        if (stored) *stored = done;
        return true;
    };
    int shown = 0;  // the per cent the status shows
    for (int i = 0; i < count; ++i) {
        // Tested before the step, so the step that is called off has changed nothing. Texts
        // gathered since the last send are dropped; batches already sent stay stored, and stored
        // says how many steps they cover.
        if (Cancel) {
            Message = texts.Cancelled;
            return false;
        }
        step(i, list);
        // A long run is stored a batch of texts at a time, so that its
        // memory stays the same whatever its length.
        if (list.size() >= kXJLLTextsPerRequest && !send(i + 1)) return false;
        StepProgressBar();
        // The label is rewritten when the whole per cent changes and not at each step. The product
        // stays within a 32-bit int up to some 21 million steps.
        if (const int percent = (i + 1) * 100 / count; StatusLbl && percent != shown) {
            SetStatusLblCaption(platform::Format(texts.Progress, {percent}) + "%");
            shown = percent;
        }
        // Gives the screen its turn, through which Cancel can become set while the loop runs.
        platform::ProcessMessages();
    }
    SetStatusLblCaption(texts.Submitting);
    platform::ProcessMessages();
    if (!send(count)) return false;
    // send does not touch stored when the list is empty, so the full count is set here for that
    // case too.
    if (stored) *stored = count;
    return true;
}

// ---- main table

bool TMainTabPZItem::Check(const TPZFilterRec& filter) const {
    // The criteria are tested here for an and relation; with crOr, or with no criteria, the item
    // passes.
    if (filter.Criteria.empty() || filter.Relation == crOr) return true;
    if (filter.Has(pfcStatus) && Rec.HasAnaled != filter.Status) return false;
    if (filter.Has(pfcToTableItem) && XJXMID != filter.ToTableItemID) return false;
    // The text may stand anywhere in the code: 10 finds both 1001 and 2101.
    if (filter.Has(pfcSubject) && Rec.KMCode.find(filter.SubjectText) == std::string::npos) return false;
    return true;
}

std::string TMainTabPZItem::BuildInsertSQL() const {
    return InsertSQLWith(XJLLShapeOf<_ZBVchrItem_AddOneREC>(), {BooleanToInteger(IsDJDD), XJXMID, AnalPrice});
}

// Changes the object and adds the update that will store it, but sends nothing. The object's
// analysed mark is left to the caller, who sets it when the send has gone through.
void TMainTabPZItem::SetAnalResult(int itemID, double price, bool analysed, std::vector<std::string>& list) {
    XJXMID = itemID;
    AnalPrice = price;
    list.push_back(XJLLShapeOf<_ZBVchrItem_UpdateAnalResult>().Row(
        {itemID, price, BooleanToInteger(analysed), Owner->Head.VchrID, Rec.VChrItemID}));
}

void TMainTabPZItem::AutoAnal(const std::vector<TXJLLAccountRow>& accounts, std::vector<std::string>& list) {
    const TXJLLAccountRow* account = FindXJLLAccountRow(accounts, Rec.KMCode);
    // An account missing from the base data leaves the item as it is and adds no text.
    if (!account) return;
    const bool credit = GetItemOrient() == pdCredit;
    const int itemID = credit ? account->CreditItem : account->DebitItem;
    // A debit amount is stored negated and a credit one as it is, so outflows add up below zero:
    // credit 300 gives 300, debit 300 gives -300. An account without an item for this side gives
    // price 0.
    const double price = itemID > 0 ? (credit ? Rec.Price : -Rec.Price) : 0;
    SetAnalResult(itemID, price, true, list);
}

// Takes the chosen item without asking the account for its own, under the same sign rule as
// AutoAnal.
void TMainTabPZItem::ManualAnal(int itemID, std::vector<std::string>& list) {
    SetAnalResult(itemID, GetItemOrient() == pdCredit ? Rec.Price : -Rec.Price, true, list);
}

void TMainTabPZItem::Undo(std::vector<std::string>& list) { SetAnalResult(0, 0, false, list); }

void TMainTabPZs::DoLoadMain(const std::string& sql) {
    // The order of these names is what Own[0] to Own[2] mean in the callback, so both must change
    // together.
    DoLoad(sql, {"IsDJDD", "XJXMID", "AnalPrice"}, [] { return std::make_unique<TMainTabPZ>(); },
           [](TBaseCashPZ& pz, platform::TQELRecordSet& rs, const TXJLLWorkColumns& columns) {
               // The factory passed above makes the vouchers, so the cast goes to their real type.
               TMainTabPZItem& item = static_cast<TMainTabPZ&>(pz).Add();
               item.AssisnByDataSet(rs, columns);
               item.IsDJDD = rs.Fields(columns.Own[0]).AsBoolean();
               item.XJXMID = rs.Fields(columns.Own[1]).AsInteger();
               item.AnalPrice = rs.Fields(columns.Own[2]).AsFloat();
           });
}

namespace {
// Filled by position: by period, by period with group, by date and its PL/SQL form, by date with
// group and its PL/SQL form.
const TXJLLQueryTexts kMainQueries = {_ZBVchrItem_QueryAllPZInfo, _ZBVchrItem_QueryAllPZInfo_FltrByGroup,
                                          _ZBVchrItem_QueryPZInfoOnDate, _ZBVchrItem_QueryPZInfoOnDate_PLSQL,
                                          _ZBVchrItem_QueryPZInfoOnDate_FltrByGroup,
                                          _ZBVchrItem_QueryPZInfoOnDate_FltrByGroup_PLSQL};
}  // namespace

void TMainTabPZs::LoadPZList(int fromPeriod, int toPeriod) { DoLoadMain(QueryByPeriod(kMainQueries, fromPeriod, toPeriod)); }

void TMainTabPZs::LoadPZListFltrByGroup(int fromPeriod, int toPeriod, const std::string& group, int fromNum,
                                        int toNum) {
    DoLoadMain(QueryByPeriodGroup(kMainQueries, fromPeriod, toPeriod, group, fromNum, toNum));
}

void TMainTabPZs::LoadPZListOnDate(platform::TDateTime fromDate, platform::TDateTime toDate) {
    DoLoadMain(QueryByDate(kMainQueries, fromDate, toDate));
}

void TMainTabPZs::LoadPZListOnDateFltrByGroup(platform::TDateTime fromDate, platform::TDateTime toDate,
                                              const std::string& group, int fromNum, int toNum) {
    DoLoadMain(QueryByDateGroup(kMainQueries, fromDate, toDate, group, fromNum, toNum));
}

// Flattens the vouchers so that a bulk step can be one entry. The pointers are borrowed from this
// list and void after the next load.
std::vector<TMainTabPZItem*> TMainTabPZs::AllItems() const {
    std::vector<TMainTabPZItem*> items;
    for (int v = 0; v < GetCount(); ++v)
        for (int i = 0; i < GetItem(v).GetCount(); ++i) items.push_back(&GetItem(v).GetItem(i));
    return items;
}

// Common end of the actions on one voucher or entry. The items already hold their new values, so
// callers must have run BackupAnalData before changing them: a failed send restores from that
// copy.
bool TMainTabPZs::SendVoucherList(const std::vector<TMainTabPZItem*>& items, const std::vector<std::string>& list,
                                  bool analysed) {
    try {
        SendRequestForSQLList(list);
    } catch (const std::exception&) {
        for (auto* item : items) item->ResumeAnalData();
        return false;
    }
    for (auto* item : items) item->SetHasAnaled(analysed);
    return true;
}

bool TMainTabPZs::AutoAnal(TMainTabPZ& voucher, platform::TQELClientBaseFrame* frame) {
    const auto accounts = FetchXJLLAccountRows(frame);
    std::vector<TMainTabPZItem*> items;
    std::vector<std::string> list;
    for (int i = 0; i < voucher.GetCount(); ++i) {
        TMainTabPZItem& item = voucher.GetItem(i);
        // The backup has to come before the change, or a failed send would restore the new values.
        item.BackupAnalData();
        item.AutoAnal(accounts, list);
        items.push_back(&item);
    }
    return SendVoucherList(items, list, true);
}

// One bulk step is one entry. The backups are made before the run because a cancel or a failed
// batch has to put back entries whose texts did not get stored.
bool TMainTabPZs::AutoAnalAll(platform::TQELClientBaseFrame* frame) {
    const auto accounts = FetchXJLLAccountRows(frame);
    const std::vector<TMainTabPZItem*> items = AllItems();
    for (auto* item : items) item->BackupAnalData();
    int stored = 0;
    const bool sent = RunBulk(
        int(items.size()), kAnalTexts,
        [&](int step, std::vector<std::string>& list) { items[size_t(step)]->AutoAnal(accounts, list); }, &stored);
    // With 10 entries and stored at 6, entries 0 to 5 are marked and 6 to 9 go back to their
    // backup, whether or not their step had run.
    for (size_t i = 0; i < items.size(); ++i) int(i) < stored ? items[i]->SetHasAnaled(true) : items[i]->ResumeAnalData();
    return sent;
}

bool TMainTabPZs::ManualAnal(TMainTabPZItem& item, int itemID) {
    item.BackupAnalData();
    std::vector<std::string> list;
    item.ManualAnal(itemID, list);
    return SendVoucherList({&item}, list, true);
}

bool TMainTabPZs::Undo(TMainTabPZ& voucher) {
    std::vector<TMainTabPZItem*> items;
    std::vector<std::string> list;
    for (int i = 0; i < voucher.GetCount(); ++i) {
        TMainTabPZItem& item = voucher.GetItem(i);
        item.BackupAnalData();
        item.Undo(list);
        items.push_back(&item);
    }
    return SendVoucherList(items, list, false);
}

bool TMainTabPZs::UndoAll() {
    const std::vector<TMainTabPZItem*> items = AllItems();
    for (auto* item : items) item->BackupAnalData();
    int stored = 0;
    const bool sent = RunBulk(
        int(items.size()), kUndoTexts, [&](int step, std::vector<std::string>& list) { items[size_t(step)]->Undo(list); },
        &stored);
    for (size_t i = 0; i < items.size(); ++i) int(i) < stored ? items[i]->SetHasAnaled(false) : items[i]->ResumeAnalData();
    return sent;
}

// take picks the vouchers. Outflows are kept as negative amounts, so direction -1 turns the sign
// for display: -300 and -200 give 500.
double TMainTabPZs::SumAnalysed(int itemID, int direction, const std::function<bool(const TMainTabPZ&)>& take) const {
    platform::Currency sum;
    for (int v = 0; v < GetCount(); ++v) {
        const TMainTabPZ& pz = GetItem(v);
        if (!take(pz)) continue;
        for (int i = 0; i < pz.GetCount(); ++i)
            if (pz.GetItem(i).XJXMID == itemID) sum += platform::MoneyOf(pz.GetItem(i).AnalPrice);
    }
    return (direction == -1 ? -sum : sum).ToDouble();
}

double TMainTabPZs::MoneyNumOfItem(int itemID, int direction, int period) const {
    return SumAnalysed(itemID, direction, [period](const TMainTabPZ& pz) { return pz.Head.Period == period; });
}

// Both dates go through DateOf, so that a time of day does not keep a voucher out of its day.
double TMainTabPZs::MoneyNumOfItem(int itemID, int direction, platform::TDateTime date) const {
    return SumAnalysed(itemID, direction,
                       [date](const TMainTabPZ& pz) { return platform::DateOf(pz.Head.FDate) == platform::DateOf(date); });
}

// ---- offsetting

void XJLLRecursiveSplit(const std::vector<TXJLLSplitSlot>& slots) {
    // The smallest non-zero amount of a side (any side when side is empty),
    // the first among equals.
    const auto smallest = [&slots](std::optional<TPZItemOrient> side) -> double* {
        double* found = nullptr;
        for (const auto& slot : slots) {
            if (*slot.Amount == 0 || (side && slot.Side != *side)) continue;
            if (!found || *slot.Amount < *found) found = slot.Amount;
        }
        return found;
    };
    // Each round sets the smallest amount left against the smallest of the other side, and one of
    // the two becomes 0, so the loop ends. Debit 100 against credits 30 and 50: 30 goes first and
    // leaves 70, then 50 and leaves 20. With no credit left, the debit keeps its 20.
    for (;;) {
        double* a = smallest(std::nullopt);
        if (!a) return;
        // The pointer came out of one of these slots, so the search finds it and the result can be
        // dereferenced.
        const auto aSide = std::find_if(slots.begin(), slots.end(), [a](const auto& s) { return s.Amount == a; })->Side;
        double* b = smallest(aSide == pdDebit ? pdCredit : pdDebit);
        if (!b) return;
        // netted as money: what is left of the larger side is exact cents
        if (platform::MoneyOf(*a) > platform::MoneyOf(*b)) {
            *a = (platform::MoneyOf(*a) - platform::MoneyOf(*b)).ToDouble();
            *b = 0;
        } else {
            *b = (platform::MoneyOf(*b) - platform::MoneyOf(*a)).ToDouble();
            *a = 0;
        }
    }
}

// Sets one amount against the other and leaves the difference on the larger: 80 and 50 give 30 and
// 0, 50 and 80 give 0 and 30. The sides are not looked at; choosing two entries that offset each
// other is up to the caller.
std::pair<double, double> XJLLSplitTwo(double first, double second) {
    if (first > second) return {first - second, 0};
    return {0, second - first};
}

std::string TMultiPZItem::BuildInsertSQL() const {
    return InsertSQLWith(XJLLShapeOf<_DJDDVchrItem_AddOneREC>(), {BooleanToInteger(SplitMark)});
}

// Stores the turned mark first and changes the object after that, so a failed send leaves both as
// they were.
bool TMultiPZItem::SwitchMark() {
    try {
        Owner->SendRequestForOneSQL(FormatXJLLSQL(_DJDDVchrItem_SwitchMark, {BooleanToInteger(!SplitMark), Rec.RwID}));
    } catch (const std::exception&) {
        return false;
    }
    SplitMark = !SplitMark;
    return true;
}

// The remainder is written to two tables under the same voucher and entry identifiers, so that the
// main and the special row of the entry agree.
void TMultiPZItem::AddRemainderSQL(std::vector<std::string>& list) const {
    list.push_back(XJLLShapeOf<_DJDDVchrItem_UpdateSplitNumInZB>().Row({SplitNum, Owner->Head.VchrID, Rec.VChrItemID}));
    list.push_back(XJLLShapeOf<_DJDDVchrItem_UpdateSplitNumInTS>().Row({SplitNum, Owner->Head.VchrID, Rec.VChrItemID}));
}

bool TMultiPZ::GetHasSplit() const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetItem(i).GetHasAnaled()) return true;
    return false;
}

void TMultiPZ::SetHasSplit(bool value) {
    for (int i = 0; i < GetCount(); ++i) GetItem(i).SetHasAnaled(value);
}

bool TMultiPZ::Check(const TPZFilterRec& filter) const {
    return filter.Criteria.empty() || GetHasSplit() == filter.Status;
}

// Nets the marked entries only. The slots point at their SplitNum, so the results land in the
// entries directly.
void TMultiPZ::RecursiveSplit() {
    thread_local std::vector<TXJLLSplitSlot> slots;  // kept for the next voucher
    slots.clear();
    for (int i = 0; i < GetCount(); ++i)
        if (GetItem(i).SplitMark) slots.push_back({&GetItem(i).SplitNum, GetItem(i).GetItemOrient()});
    XJLLRecursiveSplit(slots);
}

// Starts from the present remainders and not from the prices, so a further split works on what the
// last one left. Texts are added for unmarked entries too, and the closing one sets the voucher's
// status; sending is up to the caller.
void TMultiPZ::Split(std::vector<std::string>& list) {
    RecursiveSplit();
    for (int i = 0; i < GetCount(); ++i) GetItem(i).AddRemainderSQL(list);
    list.push_back(XJLLShapeOf<_Vchr_UpdateAnalStatus>().Row({XJLL_DJDDVchrItem, 1, Head.VchrID}));
}

// Goes back to the full price and not to the remainder before the last split, so one undo takes
// back earlier splits as well.
void TMultiPZ::Undo(std::vector<std::string>& list) {
    for (int i = 0; i < GetCount(); ++i) {
        GetItem(i).SplitNum = GetItem(i).Rec.Price;
        GetItem(i).AddRemainderSQL(list);
    }
    list.push_back(XJLLShapeOf<_Vchr_UpdateAnalStatus>().Row({XJLL_DJDDVchrItem, 0, Head.VchrID}));
}

// Works out both remainders, sends the updates for both tables and the voucher's status, and
// changes the entries only after the send, so it needs no backup.
bool TMultiPZ::SplitTwo(TMultiPZItem& first, TMultiPZItem& second) {
    const auto [a, b] = XJLLSplitTwo(first.SplitNum, second.SplitNum);
    const int id = Head.VchrID;
    const std::vector<std::string> list = {
        FormatXJLLSQL(_DJDDVchrItem_UpdateSplitNumInZB, {a, id, first.Rec.VChrItemID}),
        FormatXJLLSQL(_DJDDVchrItem_UpdateSplitNumInZB, {b, id, second.Rec.VChrItemID}),
        FormatXJLLSQL(_DJDDVchrItem_UpdateSplitNumInTS, {a, id, first.Rec.VChrItemID}),
        FormatXJLLSQL(_DJDDVchrItem_UpdateSplitNumInTS, {b, id, second.Rec.VChrItemID}),
        FormatXJLLSQL(_Vchr_UpdateAnalStatus, {XJLL_DJDDVchrItem, 1, id}),
    };
    try {
        SendRequestForSQLList(list);
    } catch (const std::exception&) {
        return false;
    }
    first.SplitNum = a;
    second.SplitNum = b;
    SetHasSplit(true);
    return true;
}

void TMultiPZ::BackupSplittedNum() {
    for (int i = 0; i < GetCount(); ++i) GetItem(i).BackupSplitNum = GetItem(i).SplitNum;
}

void TMultiPZ::ResumeSplittedNum() {
    for (int i = 0; i < GetCount(); ++i) GetItem(i).SplitNum = GetItem(i).BackupSplitNum;
}

namespace {
const TXJLLQueryTexts kMultiQueries = {
    _DJDDVchrItem_QueryAllPZInfo, _DJDDVchrItem_QueryAllPZInfo_FltrByGroup, _DJDDVchrItem_QueryAllPZInfoByDate,
    _DJDDVchrItem_QueryAllPZInfoByDate_PLSQL, _DJDDVchrItem_QueryAllPZInfoByDate_FltrByGroup,
    _DJDDVchrItem_QueryAllPZInfoByDate_FltrByGroup_PLSQL};
const TXJLLQueryTexts kSpecialQueries = {
    _TSVchrItem_QueryAllPZInfo, _TSVchrItem_QueryAllPZInfo_FltrByGroup, _TSVchrItem_QueryAllPZInfoByDate,
    _TSVchrItem_QueryAllPZInfoByDate_PLSQL, _TSVchrItem_QueryAllPZInfoByDate_FltrByGroup,
    _TSVchrItem_QueryAllPZInfoByDate_FltrByGroup_PLSQL};
}  // namespace

void TMultiPZs::LoadPZList(int fromPeriod, int toPeriod) { LoadPZListBySQL(QueryByPeriod(kMultiQueries, fromPeriod, toPeriod)); }

void TMultiPZs::LoadPZListFltrByGroup(int fromPeriod, int toPeriod, const std::string& group, int fromNum, int toNum) {
    LoadPZListBySQL(QueryByPeriodGroup(kMultiQueries, fromPeriod, toPeriod, group, fromNum, toNum));
}

void TMultiPZs::LoadPZListByDate(platform::TDateTime fromDate, platform::TDateTime toDate) {
    LoadPZListBySQL(QueryByDate(kMultiQueries, fromDate, toDate));
}

void TMultiPZs::LoadPZListByDateFltrByGroup(platform::TDateTime fromDate, platform::TDateTime toDate,
                                            const std::string& group, int fromNum, int toNum) {
    LoadPZListBySQL(QueryByDateGroup(kMultiQueries, fromDate, toDate, group, fromNum, toNum));
}

void TMultiPZs::LoadPZListBySQL(const std::string& sql) {
    // The callback reads the mark as Own[0] and the remainder as Own[1], after the order of these
    // names.
    DoLoad(sql, {"SplitMark", "SplitNum"}, [] { return std::make_unique<TMultiPZ>(); },
           [](TBaseCashPZ& pz, platform::TQELRecordSet& rs, const TXJLLWorkColumns& columns) {
               TMultiPZItem& item = static_cast<TMultiPZ&>(pz).Add();
               item.AssisnByDataSet(rs, columns);
               item.SplitMark = rs.Fields(columns.Own[0]).AsBoolean();
               item.SplitNum = rs.Fields(columns.Own[1]).AsFloat();
           });
}

// Split and Undo both change the remainders while they gather texts, hence the backup before
// either.
bool TMultiPZs::SplitOrUndo(TMultiPZ& voucher, bool split) {
    voucher.BackupSplittedNum();
    std::vector<std::string> list;
    split ? voucher.Split(list) : voucher.Undo(list);
    try {
        SendRequestForSQLList(list);
    } catch (const std::exception&) {
        voucher.ResumeSplittedNum();
        return false;
    }
    voucher.SetHasSplit(split);
    return true;
}

// A bulk step is a whole voucher here, so stored counts vouchers and the texts of one voucher go
// out in the same request.
bool TMultiPZs::SplitOrUndoAll(bool split) {
    for (int v = 0; v < GetCount(); ++v) GetItem(v).BackupSplittedNum();
    int stored = 0;
    const bool sent = RunBulk(
        GetCount(), split ? kSplitTexts : kUndoTexts,
        [&](int step, std::vector<std::string>& list) { split ? GetItem(step).Split(list) : GetItem(step).Undo(list); },
        &stored);
    for (int v = 0; v < GetCount(); ++v) v < stored ? GetItem(v).SetHasSplit(split) : GetItem(v).ResumeSplittedNum();
    return sent;
}

// ---- special vouchers

bool TSpecialPZItem::Check(const TPZFilterRec& filter) const {
    if (filter.Criteria.empty() || filter.Relation == crOr) return true;
    // The status means IsInfected here, where the main table compares HasAnaled.
    if (filter.Has(pfcStatus) && IsInfected != filter.Status) return false;
    if (filter.Has(pfcToTableItem) && FBXJXMID != filter.ToTableItemID) return false;
    if (filter.Has(pfcSubject) && Rec.KMCode.find(filter.SubjectText) == std::string::npos) return false;
    return true;
}

std::string TSpecialPZItem::BuildInsertSQL() const {
    return InsertSQLWith(XJLLShapeOf<_TSVchrItem_AddOneREC>(),
                         {FBXJXMID, SplitPrice, BooleanToInteger(IsInfected), InfectPrice, BooleanToInteger(SplitMark)});
}

void TSpecialPZItem::AddAnalResultSQL(std::vector<std::string>& list, bool analysed) const {
    list.push_back(XJLLShapeOf<_TSVchrItem_UpdateAnalResult>().Row(
        {BooleanToInteger(IsInfected), InfectPrice, FBXJXMID, BooleanToInteger(analysed), Owner->Head.VchrID,
         Rec.VChrItemID}));
}

// Adds a text with the new item and both marks set but leaves the object alone;
// TSpecialPZs::ManualAnal sets the item after the send.
void TSpecialPZItem::ManualAnal(int itemID, std::vector<std::string>& list) const {
    list.push_back(XJLLShapeOf<_TSVchrItem_UpdateAnalResult>().Row(
        {1, InfectPrice, itemID, 1, Owner->Head.VchrID, Rec.VChrItemID}));
}

// Database first and object after, as in TMultiPZItem::SwitchMark.
bool TSpecialPZItem::SwitchMark() {
    try {
        Owner->SendRequestForOneSQL(FormatXJLLSQL(_TSVchrItem_SwitchMark, {BooleanToInteger(!SplitMark), Rec.RwID}));
    } catch (const std::exception&) {
        return false;
    }
    SplitMark = !SplitMark;
    return true;
}

// The effect of an operating entry is its price less SplitPrice, the part ReadSpecial took as
// covered by the main table. Price 500 with 200 covered leaves 300; with 500 covered it leaves 0,
// and the entry is not infected. Other entries keep their values but are stored as analysed too.
void TSpecialPZ::Anal(const std::vector<TXJLLAccountRow>& accounts, std::vector<std::string>& list) {
    for (int i = 0; i < GetCount(); ++i) {
        TSpecialPZItem& item = GetItem(i);
        if (item.GetIsOperating()) {
            item.InfectPrice = item.Rec.Price - item.SplitPrice;
            item.IsInfected = item.InfectPrice != 0;
            // The item changes only for an infected entry whose account is known; otherwise the
            // former one stays and is written back.
            if (item.IsInfected)
                if (const TXJLLAccountRow* account = FindXJLLAccountRow(accounts, item.Rec.KMCode))
                    item.FBXJXMID = account->SpecialItem;
        }
        item.AddAnalResultSQL(list, true);
    }
}

// Clears mark, effect and item of the operating entries. The others keep effect and item, and
// their rows are written again with both marks at 0.
void TSpecialPZ::UnAnal(std::vector<std::string>& list) {
    for (int i = 0; i < GetCount(); ++i) {
        TSpecialPZItem& item = GetItem(i);
        if (item.GetIsOperating()) {
            item.IsInfected = false;
            item.InfectPrice = 0;
            item.FBXJXMID = 0;
        }
        list.push_back(XJLLShapeOf<_TSVchrItem_UpdateAnalResult>().Row(
            {0, item.InfectPrice, item.FBXJXMID, 0, Head.VchrID, item.Rec.VChrItemID}));
    }
}

// Same netting as TMultiPZ::RecursiveSplit, but on the effects and limited to operating entries
// that carry the mark.
void TSpecialPZ::RecursiveSplit() {
    std::vector<TXJLLSplitSlot> slots;
    for (int i = 0; i < GetCount(); ++i) {
        TSpecialPZItem& item = GetItem(i);
        if (item.GetIsOperating() && item.SplitMark) slots.push_back({&item.InfectPrice, item.GetItemOrient()});
    }
    XJLLRecursiveSplit(slots);
}

void TSpecialPZ::Split(std::vector<std::string>& list) {
    RecursiveSplit();
    for (int i = 0; i < GetCount(); ++i)
        list.push_back(FormatXJLLSQL(_TSVchrItem_UpdateInfectNum, {GetItem(i).InfectPrice, Head.VchrID, GetItem(i).Rec.VChrItemID}));
}

// Works the effect out anew as Anal does, so it needs no value from before the split. Entries that
// are not operating get no text.
void TSpecialPZ::Undo(std::vector<std::string>& list) {
    for (int i = 0; i < GetCount(); ++i) {
        TSpecialPZItem& item = GetItem(i);
        if (!item.GetIsOperating()) continue;
        item.InfectPrice = item.Rec.Price - item.SplitPrice;
        list.push_back(FormatXJLLSQL(_TSVchrItem_UpdateInfectNum, {item.InfectPrice, Head.VchrID, item.Rec.VChrItemID}));
    }
}

// As in TMultiPZ::SplitTwo the entries change only after the send, but here it is the effects that
// are netted, and no status is written.
bool TSpecialPZ::SplitTwo(TSpecialPZItem& first, TSpecialPZItem& second) {
    const auto [a, b] = XJLLSplitTwo(first.InfectPrice, second.InfectPrice);
    try {
        SendRequestForSQLList({FormatXJLLSQL(_TSVchrItem_UpdateInfectNum, {a, Head.VchrID, first.Rec.VChrItemID}),
                               FormatXJLLSQL(_TSVchrItem_UpdateInfectNum, {b, Head.VchrID, second.Rec.VChrItemID})});
    } catch (const std::exception&) {
        return false;
    }
    first.InfectPrice = a;
    second.InfectPrice = b;
    return true;
}

// Adds the infected entries' effects by side. The balance is shown without a sign, and the word
// before it names the larger side: debit 300 and credit 120 give a debit balance of 180. With
// equal sides the word is left out.
std::string TSpecialPZ::StatInfectResult() const {
    platform::Currency debitSum, creditSum;
    for (int i = 0; i < GetCount(); ++i) {
        const TSpecialPZItem& item = GetItem(i);
        if (!item.IsInfected) continue;
        (item.GetItemOrient() == pdDebit ? debitSum : creditSum) += platform::MoneyOf(item.InfectPrice);
    }
    std::string side = creditSum < debitSum ? "借" : (creditSum > debitSum ? "贷" : "");
    const platform::Currency balance = debitSum > creditSum ? debitSum - creditSum : creditSum - debitSum;
    return "借方：" + FloatToStrEx(debitSum.ToDouble()) + " " + "贷方：" + FloatToStrEx(creditSum.ToDouble()) + " " +
           "余额：" + side + FloatToStrEx(balance.ToDouble());
}

void TSpecialPZ::BackupAnalData() {
    for (int i = 0; i < GetCount(); ++i) GetItem(i).BackupAnalData();
}
void TSpecialPZ::ResumeAnalData() {
    for (int i = 0; i < GetCount(); ++i) GetItem(i).ResumeAnalData();
}
void TSpecialPZ::BackupSplittedInfectNum() {
    for (int i = 0; i < GetCount(); ++i) GetItem(i).BackupSplittedInfectNum();
}
void TSpecialPZ::ResumeSplittedInfectNum() {
    for (int i = 0; i < GetCount(); ++i) GetItem(i).ResumeSplittedInfectNum();
}
void TSpecialPZ::SetAllAnalysed(bool value) {
    for (int i = 0; i < GetCount(); ++i) GetItem(i).SetHasAnaled(value);
}

void TSpecialPZs::LoadPZList(int fromPeriod, int toPeriod) {
    LoadPZListBySQL(QueryByPeriod(kSpecialQueries, fromPeriod, toPeriod));
}

void TSpecialPZs::LoadPZListFltrByGroup(int fromPeriod, int toPeriod, const std::string& group, int fromNum, int toNum) {
    LoadPZListBySQL(QueryByPeriodGroup(kSpecialQueries, fromPeriod, toPeriod, group, fromNum, toNum));
}

void TSpecialPZs::LoadPZListByDate(platform::TDateTime fromDate, platform::TDateTime toDate) {
    LoadPZListBySQL(QueryByDate(kSpecialQueries, fromDate, toDate));
}

void TSpecialPZs::LoadPZListByDateFltrByGroup(platform::TDateTime fromDate, platform::TDateTime toDate,
                                              const std::string& group, int fromNum, int toNum) {
    LoadPZListBySQL(QueryByDateGroup(kSpecialQueries, fromDate, toDate, group, fromNum, toNum));
}

void TSpecialPZs::LoadPZListBySQL(const std::string& sql) {
    // The callback reads these by position, Own[0] to Own[4]. A further name needs a place in
    // TXJLLWorkColumns too, whose constructor throws when there are too many.
    DoLoad(sql, {"FBXJXMID", "SplitPrice", "IsInfected", "InfectPrice", "SplitMark"},
           [] { return std::make_unique<TSpecialPZ>(); },
           [](TBaseCashPZ& pz, platform::TQELRecordSet& rs, const TXJLLWorkColumns& columns) {
               TSpecialPZItem& item = static_cast<TSpecialPZ&>(pz).Add();
               item.AssisnByDataSet(rs, columns);
               item.FBXJXMID = rs.Fields(columns.Own[0]).AsInteger();
               item.SplitPrice = rs.Fields(columns.Own[1]).AsFloat();
               item.IsInfected = rs.Fields(columns.Own[2]).AsBoolean();
               item.InfectPrice = rs.Fields(columns.Own[3]).AsFloat();
               item.SplitMark = rs.Fields(columns.Own[4]).AsBoolean();
           });
}

std::vector<TSpecialPZ*> TSpecialPZs::AllVouchers() const {
    std::vector<TSpecialPZ*> vouchers;
    for (int v = 0; v < GetCount(); ++v) vouchers.push_back(&GetItem(v));
    return vouchers;
}

// One path for analysing and undoing, one voucher or the whole list. The accounts are fetched for
// an analysis alone, so an undo passes no frame. bulk goes through RunBulk with progress and
// cancel; otherwise the texts go out as a single request.
bool TSpecialPZs::AnalOrUndo(const std::vector<TSpecialPZ*>& vouchers, bool anal, bool bulk,
                             platform::TQELClientBaseFrame* frame) {
    std::vector<TXJLLAccountRow> accounts;
    if (anal) accounts = FetchXJLLAccountRows(frame);
    for (auto* pz : vouchers) pz->BackupAnalData();
    const auto step = [&](int index, std::vector<std::string>& list) {
        anal ? vouchers[size_t(index)]->Anal(accounts, list) : vouchers[size_t(index)]->UnAnal(list);
    };
    bool sent = false;
    int stored = 0;
    if (bulk) {
        sent = RunBulk(int(vouchers.size()), anal ? kAnalTexts : kUndoTexts, step, &stored);
    } else {
        std::vector<std::string> list;
        for (size_t i = 0; i < vouchers.size(); ++i) step(int(i), list);
        // The handler is empty because sent is still false and stored still 0, and the loop below
        // then restores the vouchers.
        try {
            SendRequestForSQLList(list);
            sent = true;
            stored = int(vouchers.size());
        } catch (const std::exception&) {
        }
    }
    for (size_t i = 0; i < vouchers.size(); ++i)
        int(i) < stored ? vouchers[i]->SetAllAnalysed(anal) : vouchers[i]->ResumeAnalData();
    return sent;
}

bool TSpecialPZs::AnalAll(platform::TQELClientBaseFrame* frame) { return AnalOrUndo(AllVouchers(), true, true, frame); }
bool TSpecialPZs::DoAnal(TSpecialPZ& voucher, platform::TQELClientBaseFrame* frame) {
    return AnalOrUndo({&voucher}, true, false, frame);
}
bool TSpecialPZs::UnAnalAll() { return AnalOrUndo(AllVouchers(), false, true, nullptr); }
bool TSpecialPZs::UndoAnal(TSpecialPZ& voucher) { return AnalOrUndo({&voucher}, false, false, nullptr); }

// Only effects are stored here, so unlike in TMultiPZs::SplitOrUndo no mark is set after the send.
bool TSpecialPZs::SplitOrUndo(TSpecialPZ& voucher, bool split) {
    voucher.BackupSplittedInfectNum();
    std::vector<std::string> list;
    split ? voucher.Split(list) : voucher.Undo(list);
    try {
        SendRequestForSQLList(list);
    } catch (const std::exception&) {
        voucher.ResumeSplittedInfectNum();
        return false;
    }
    return true;
}

bool TSpecialPZs::SplitOrUndoAll(bool split) {
    for (int v = 0; v < GetCount(); ++v) GetItem(v).BackupSplittedInfectNum();
    int stored = 0;
    const bool sent = RunBulk(
        GetCount(), split ? kSplitTexts : kUndoTexts,
        [&](int step, std::vector<std::string>& list) { split ? GetItem(step).Split(list) : GetItem(step).Undo(list); },
        &stored);
    // Vouchers below stored already match the database and need nothing more; those from there on
    // go back to their backup.
    for (int v = stored; v < GetCount(); ++v) GetItem(v).ResumeSplittedInfectNum();
    return sent;
}

// Either pointer may be null, and entries that are not infected are passed over. The objects take
// the new item only after the send, so there is nothing to restore on a failure.
bool TSpecialPZs::ManualAnal(TSpecialPZItem* first, TSpecialPZItem* second, int itemID) {
    std::vector<std::string> list;
    std::vector<TSpecialPZItem*> affected;
    for (TSpecialPZItem* item : {first, second})
        if (item && item->IsInfected) {
            item->ManualAnal(itemID, list);
            affected.push_back(item);
        }
    try {
        SendRequestForSQLList(list);
    } catch (const std::exception&) {
        return false;
    }
    for (auto* item : affected) item->FBXJXMID = itemID;
    return true;
}

// Removes the stored rows alone. The object stays in this list until the caller loads it again.
bool TSpecialPZs::DeletePZ(TSpecialPZ& voucher) {
    try {
        SendRequestForOneSQL(FormatXJLLSQL(_Vchr_DeleteOneRecord, {XJLL_TSVchrItem, voucher.Head.VchrID}));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Debit effects count plus and credit effects minus: 300 debit and 120 credit give 180. When list
// is given, the entries behind the sum are added to it as borrowed pointers.
double TSpecialPZs::MoneyNumOfItem(int itemID, int period, std::vector<TSpecialPZItem*>* list) const {
    platform::Currency sum;
    for (int v = 0; v < GetCount(); ++v) {
        const TSpecialPZ& pz = GetItem(v);
        if (pz.Head.Period != period) continue;
        for (int i = 0; i < pz.GetCount(); ++i) {
            TSpecialPZItem& item = pz.GetItem(i);
            if (!item.IsInfected || item.FBXJXMID != itemID) continue;
            sum += platform::MoneyOf(item.GetItemOrient() == pdDebit ? item.InfectPrice : -item.InfectPrice);
            if (list) list->push_back(&item);
        }
    }
    return sum.ToDouble();
}

// ---- the voucher reader

namespace {
// The frame lines are 52 characters wide; the blank one below is a star, 50 spaces and a star.
const std::string kReportStars(52, '*');
const std::string kReportBlankLine = "*" + std::string(50, ' ') + "*";
constexpr const char* kCashLine = "现金    ";
}  // namespace

TPZReader::TPZReader() : manager_(std::make_unique<TPZManager>()) {}
TPZReader::~TPZReader() = default;

// The manager sends requests of its own, so it needs the environment as much as the reader does.
void TPZReader::SetK8EnvObject(platform::TQELClientBaseFrame* frameUtil, platform::TK8UIContext* context) {
    TK8BaseEnv::SetK8EnvObject(frameUtil, context);
    manager_->SetK8EnvObject(frameUtil, context);
}

// The two tests each leave out one kind, so rkBoth passes both and lands in the two reports.
void TPZReader::AddReadRecord(const std::string& text, TReadRecordKind kind) {
    if (kind != rkSpec) CashReport.push_back(text);
    if (kind != rkMain) SpecReport.push_back(text);
}

void TPZReader::SetStatus(const std::string& text) {
    if (StatusLbl) StatusLbl->SetCaption(text);
}

// Prepares one delete per work table over the same range as the reading, so that reading again
// replaces rows and does not double them. SendReadBatch and DropStoredBatches append an " And ..."
// to these texts, so they must end in conditions that can take one.
void TPZReader::AddPrepareSQLStrs() {
    deletes_.clear();
    const int year = GetCurrYear();
    const std::string from = platform::DateToStr(FromDate), to = platform::DateToStr(ToDate);
    // Must keep the order of kReadTables: tops_[t] is put into the delete at the same index.
    for (const char* table : {XJLL_ZBVchrItem, XJLL_DJDDVchrItem, XJLL_TSVchrItem}) {
        if (IsByPeriod && GetNeedFilterByPZGroup())
            deletes_.push_back(FormatXJLLSQL(_VchrItem_Delete_AllByPeriod_FltrByGroup,
                                             {table, year, FromPeriod, ToPeriod, GroupWord, FromNum, ToNum}));
        else if (IsByPeriod)
            deletes_.push_back(FormatXJLLSQL(_VchrItem_Delete_AllByPeriod, {table, year, FromPeriod, ToPeriod}));
        else if (GetNeedFilterByPZGroup())
            deletes_.push_back(FormatXJLLSQL(SQLOf(_VchrItem_Delete_All_FltrByGroup, _VchrItem_Delete_All_FltrByGroup_PLSQL),
                                             {table, from, to, GroupWord, FromNum, ToNum}));
        else
            deletes_.push_back(FormatXJLLSQL(SQLOf(_VchrItem_Delete_All, _VchrItem_Delete_All_PLSQL), {table, from, to}));
    }
}

void TPZReader::AddReadReportTitle() {
    AddReadRecord(kReportStars, rkBoth);
    AddReadRecord(kReportBlankLine, rkBoth);
    AddReadRecord("*                 现金凭证读取报告                 *", rkMain);
    AddReadRecord("*                 特殊凭证读取报告                 *", rkSpec);
    AddReadRecord(kReportBlankLine, rkBoth);
    AddReadRecord(kReportStars, rkBoth);
    AddReadRecord("读取日期：" + platform::DateToStr(platform::Date()), rkBoth);
    const auto accountSet = platform::LoadAccountSet(GetK8Context().Database());
    AddReadRecord("帐套名称：" + (accountSet ? accountSet->ZtUnitName : std::string()), rkBoth);
    AddReadRecord("操作员：" + GetK8Context().GetCurrUser(), rkBoth);
    if (!IsByPeriod)
        AddReadRecord("读取凭证日期：" + platform::DateToStr(FromDate) + " 至 " + platform::DateToStr(ToDate), rkBoth);
    else if (FromPeriod == ToPeriod)
        AddReadRecord("读取凭证会计期：第" + std::to_string(FromPeriod) + "期", rkBoth);
    else
        AddReadRecord("读取凭证会计期：第" + std::to_string(FromPeriod) + "期至第" + std::to_string(ToPeriod) + "期", rkBoth);
    AddReadRecord("", rkBoth);
}

void TPZReader::AddOnePZInfoReport(TReadRecordKind kind) {
    AddReadRecord("", kind);
    AddReadRecord(kReportStars, kind);
    AddReadRecord("【凭证号：" + manager_->GetGroupNumber() + "】", kind);
    AddReadRecord("【凭证日期：" + platform::DateToStr(manager_->Head.FDate) + "】", kind);
    AddReadRecord(kReportStars, kind);
    for (int i = 0; i < manager_->GetCount(); ++i) {
        const TPZItem& entry = manager_->GetItem(i);
        // The value indexes the table of names, so it is held within 0 to 5: a stored 9 shows the
        // name of 5 and does not read past the end.
        const int prop = std::clamp(entry.Rec.XJLLSX, 0, 5);
        AddReadRecord(std::string(entry.GetOrient() == pdCredit ? "\t" : "") +
                          FillFixedLengthWithSpace(entry.GetKMCodeName(), 50) + " " + FloatToStrEx(entry.Rec.Price) +
                          std::string(16, ' ') + "科目属性：" + KMXJLLPropChineseName[size_t(prop)],
                      kind);
    }
}

// Makes the main rows of the current voucher, and the offsetting rows if it is many-to-many, and
// queues their inserts. The rows stay in mainPZ_ because ReadSpecial takes amounts from them.
void TPZReader::ReadCash() {
    if (IsReport) {
        AddOnePZInfoReport(rkMain);
        AddReadRecord("", rkMain);
    }
    mainPZ_->Clear();
    mainPZ_->Head = manager_->Head;
    TMultiPZ multiPZ;
    multiPZ.SetK8EnvObject(GetFrameUtil(), &GetK8Context());
    multiPZ.Head = manager_->Head;
    platform::Currency moved;  // what the split has given out so far
    const auto report = [this](std::string_view text) {
        if (IsReport) AddReadRecord(std::string(text), rkMain);
    };
    const auto pad = [](const TPZItem& entry) { return FillFixedLengthWithSpace(entry.GetKMCodeName(), 50); };
    const auto newItem = [this](const TPZItem& entry) -> TMainTabPZItem& {
        TMainTabPZItem& item = mainPZ_->Add();
        item.CopyFrom(entry.Rec);
        return item;
    };
    // The report's lines are written only when a report is kept.
    const auto debitLine = [&](const TPZItem& e, double amount) {
        if (IsReport) report("借：" + pad(e) + "贷：" + kCashLine + FloatToStrEx(amount));
    };
    const auto creditLine = [&](const TPZItem& e, double amount) {
        if (IsReport) report(std::string("借：") + kCashLine + "贷：" + pad(e) + FloatToStrEx(amount));
    };
    const int count = manager_->GetCount();
    switch (manager_->GetCashKind()) {
    case ckAllCash:
        report("拆分结果：（内部流转凭证）");
        report("不拆分");
        break;
    case ckOneDebitNotCash:
        report("拆分结果：（借方只有一个且为非现金科目分录的凭证）");
        // Walked from the last entry to the first, so that negative credits standing behind the
        // debit are in moved before the debit takes the rest. Debit 80 against cash 100 and a
        // non-cash credit of -20: the credit gives a row of 20, and the debit gets 100 - 20 = 80.
        for (int i = count - 1; i >= 0; --i) {
            const TPZItem& e = manager_->GetItem(i);
            if (e.GetOrient() == pdCredit && e.Rec.Price < 0 && !e.GetIsCash()) {
                TMainTabPZItem& item = newItem(e);
                // A credit of -20 has the effect of a debit of 20, so the row is put on the other
                // side with a positive amount.
                item.SetMoneyNum(-e.Rec.Price);
                item.SetOrient(1);
                moved += platform::MoneyOf(item.GetMoneyNum());
                debitLine(e, item.GetMoneyNum());
            } else if (e.GetOrient() == pdDebit) {
                TMainTabPZItem& item = newItem(e);
                item.SetMoneyNum((platform::MoneyOf(manager_->GetSumCashNumber()) - moved).ToDouble());
                debitLine(e, item.GetMoneyNum());
            }
        }
        break;
    case ckOneCreditNotCash:
        report("拆分结果：（贷方只有一个且为非现金科目分录的凭证）");
        // The mirror of the case above, walked forwards, so that negative debits standing before
        // the credit are in moved when it is reached.
        for (int i = 0; i < count; ++i) {
            const TPZItem& e = manager_->GetItem(i);
            if (e.GetOrient() == pdDebit && e.Rec.Price < 0 && !e.GetIsCash()) {
                TMainTabPZItem& item = newItem(e);
                item.SetMoneyNum(-e.Rec.Price);
                item.SetOrient(-1);
                moved += platform::MoneyOf(item.GetMoneyNum());
                creditLine(e, item.GetMoneyNum());
            } else if (e.GetOrient() == pdCredit) {
                TMainTabPZItem& item = newItem(e);
                item.SetMoneyNum((platform::MoneyOf(manager_->GetSumCashNumber()) - moved).ToDouble());
                creditLine(e, item.GetMoneyNum());
            }
        }
        break;
    case ckDebitAllCash:
    case ckCreditAllCash:
    case ckOther: {
        const TCashPZKind kind = manager_->GetCashKind();
        report(kind == ckDebitAllCash    ? "拆分结果：（借方全是现金的凭证）"
               : kind == ckCreditAllCash ? "拆分结果：（贷方全是现金的凭证）"
                                         : "拆分结果：（多借多贷凭证）");
        for (int i = 0; i < count; ++i) {
            const TPZItem& e = manager_->GetItem(i);
            // Cash entries get no row. The main table holds the entries opposite the cash, here
            // with their own full amount.
            if (e.GetIsCash()) continue;
            TMainTabPZItem& item = newItem(e);
            // With several entries on both sides it is not settled which amount belongs to cash.
            // The row is flagged and a copy goes to the offsetting table, marked to take part in
            // the split.
            if (kind == ckOther) {
                item.IsDJDD = true;
                TMultiPZItem& offset = multiPZ.Add();
                offset.CopyFrom(e.Rec);
                offset.SplitMark = true;
            }
            e.GetOrient() == pdCredit ? creditLine(e, e.Rec.Price) : debitLine(e, e.Rec.Price);
        }
        break;
    }
    }
    for (int i = 0; i < mainPZ_->GetCount(); ++i) mainInserts_.push_back(mainPZ_->GetItem(i).BuildInsertSQL());
    for (int i = 0; i < multiPZ.GetCount(); ++i) multiInserts_.push_back(multiPZ.GetItem(i).BuildInsertSQL());
}

// Stores the voucher's entries as special rows. SplitPrice is the part already covered by the main
// table: the full price for a many-to-many voucher with cash, the amount of the matching main row
// when one side is a single non-cash entry, and 0 otherwise.
void TPZReader::ReadSpecial() {
    if (IsReport) AddOnePZInfoReport(rkSpec);
    TSpecialPZ special;
    special.SetK8EnvObject(GetFrameUtil(), &GetK8Context());
    special.Head = manager_->Head;
    const TCashPZKind kind = manager_->GetCashKind();
    const bool matchesMain =
        manager_->GetIncludeCash() && (kind == ckOneDebitNotCash || kind == ckOneCreditNotCash);
    // Does not meet matchesMain: this needs more than one entry on both sides, the two kinds above
    // exactly one on a side.
    const bool multi = manager_->GetSpecialMulti();
    for (int i = 0; i < manager_->GetCount(); ++i) {
        const TPZItem& e = manager_->GetItem(i);
        TSpecialPZItem& item = special.Add();
        item.CopyFrom(e.Rec);
        item.SplitPrice = multi ? e.Rec.Price : 0;
        if (matchesMain)
            for (int m = 0; m < mainPZ_->GetCount(); ++m) {
                const TMainTabPZItem& main = mainPZ_->GetItem(m);
                if (main.Rec.KMCode == e.Rec.KMCode && main.GetOrient() == e.Rec.KMOrient) {
                    item.SplitPrice = main.GetMoneyNum();
                    break;
                }
            }
        item.SplitMark = e.Rec.XJLLSX == 1;
    }
    for (int i = 0; i < special.GetCount(); ++i) specInserts_.push_back(special.GetItem(i).BuildInsertSQL());
}

namespace {
// Vouchers read with one request for their entries, and stored with one
// request of inserts.
constexpr int kVouchersPerRequest = 2000;
// The work tables a reading writes, in the order of its deletes.
constexpr std::array<const char*, 3> kReadTables = {XJLL_ZBVchrItem, XJLL_DJDDVchrItem, XJLL_TSVchrItem};
}  // namespace

// Stores the inserts gathered so far. A reading of one batch sends its deletes and inserts
// together. A longer one stores batch after batch beside the old rows and removes those with the
// last batch, so the former reading stays until the new one is complete.
bool TPZReader::SendReadBatch(bool last) {
    std::vector<std::string> list;
    if (last && !batched_) {
        list = deletes_;  // a short reading: the deletes and the inserts in one request
    } else if (last) {
        // The rows this reading replaces are those that were there before its first batch.
        for (size_t t = 0; t < deletes_.size(); ++t) list.push_back(deletes_[t] + " And RwID <= " + std::to_string(tops_[t]));
    } else if (!batched_) {
        // Before the first batch: the highest row of each table, which tells
        // the rows of this reading (given identifiers above it) from the old.
        try {
            // If the highest identifier is 900, the new rows get 901 and up. The last batch then
            // deletes what is at or below 900, and DropStoredBatches what is above.
            for (size_t t = 0; t < kReadTables.size(); ++t)
                tops_[t] = int64_t(FirstNumberOf(
                    SendRequestForOneSQL(std::string("Select Max(RwID) From ") + kReadTables[t]).RecordSet()));
        } catch (const std::exception& e) {
            Message = std::string("提交读取结果时发生异常：") + e.what();
            return false;
        }
        // Set once the tops are known and before a batch is stored, because DropStoredBatches does
        // nothing while it is false.
        batched_ = true;
    }
    list.reserve(list.size() + mainInserts_.size() + multiInserts_.size() + specInserts_.size());
    // The texts are moved and the three lists emptied, so the next batch starts from nothing.
    for (auto* texts : {&mainInserts_, &multiInserts_, &specInserts_}) {
        std::move(texts->begin(), texts->end(), std::back_inserter(list));
        texts->clear();
    }
    try {
        sent_ = SendRequestForSQLList(std::move(list));
    } catch (const std::exception& e) {
        Message = std::string("提交读取结果时发生异常：") + e.what();
        DropStoredBatches();
        return false;
    }
    return true;
}

// Takes back what this reading has stored, by deleting within its range above the noted tops; rows
// from before are left alone. If that fails too, the text added to Message asks the user to read
// again.
void TPZReader::DropStoredBatches() {
    if (!batched_) return;
    std::vector<std::string> list;
    for (size_t t = 0; t < deletes_.size(); ++t) list.push_back(deletes_[t] + " And RwID > " + std::to_string(tops_[t]));
    try {
        SendRequestForSQLList(list);
    } catch (const std::exception&) {
        Message += "已提交的部分未能撤回，请重新读取凭证。";
    }
    batched_ = false;
}

// Lists the voucher identifiers, then loads, classes and gathers voucher by voucher, storing a
// batch at a time. A cancel or a failed send returns false with Message set, after the batches
// already stored have been taken back. ReadCount is set on success alone.
bool TPZReader::Read() {
    mainInserts_.clear();
    multiInserts_.clear();
    specInserts_.clear();
    sent_.clear();
    batched_ = false;
    AddPrepareSQLStrs();
    if (IsReport) AddReadReportTitle();
    mainPZ_ = std::make_unique<TMainTabPZ>();
    mainPZ_->SetK8EnvObject(GetFrameUtil(), &GetK8Context());
    std::vector<std::string> ids;
    if (IsByPeriod)
        manager_->GetPZMainIDListByPeriod(GroupID, FromNum, ToNum, FromPeriod, ToPeriod, ids, IsAll);
    else
        manager_->GetPZMainIDList(GroupID, FromNum, ToNum, FromDate, ToDate, ids, IsAll);
    const int count = int(ids.size());
    ReadCount = 0;
    if (ProgressBar) {
        ProgressBar->Max = count;
        ProgressBar->SetPosition(0);
    }
    SetStatus("正在读取凭证，已经完成0%");
    platform::ProcessMessages();
    int shown = 0;  // the per cent the status shows
    for (int done = 0; done < count; ++done) {
        if (Cancel) {
            Message = "读取过程被您取消。";
            DropStoredBatches();
            mainPZ_.reset();
            return false;
        }
        // The entries of the vouchers are read a batch at a time, and the
        // inserts of a batch stored before the next is read.
        if (done > 0 && done % kVouchersPerRequest == 0 && !SendReadBatch(false)) {
            mainPZ_.reset();
            return false;
        }
        // With 4500 vouchers this fetches at 0, 2000 and 4000. The send above runs at 2000 and
        // 4000, and the last 500 go out with the final send.
        if (done % kVouchersPerRequest == 0) manager_->PrefetchPZs(ids, size_t(done), size_t(kVouchersPerRequest));
        manager_->LoadOnePZ(platform::StrToInt(ids[size_t(done)]));
        if (manager_->GetIncludeCash()) ReadCash();
        else mainPZ_->Clear();
        // Must come after ReadCash, because it looks up amounts in the main rows left in mainPZ_.
        if (manager_->GetIsSpecial()) ReadSpecial();
        if (ProgressBar) ProgressBar->SetPosition(ProgressBar->Position() + 1);
        if (const int percent = (done + 1) * 100 / count; StatusLbl && percent != shown) {
            SetStatus("正在读取凭证，已经完成" + std::to_string(percent) + "%");
            shown = percent;
        }
        platform::ProcessMessages();
    }
    SetStatus("正在提交读取结果，请稍候．．．");
    platform::ProcessMessages();
    // Runs for a range without vouchers too: the deletes still go out, so old rows of the range
    // are removed.
    const bool stored = SendReadBatch(true);
    mainPZ_.reset();
    if (stored) ReadCount = count;
    return stored;
}

std::string TPZReader::DoneText() const {
    if (ReadCount > 0) return "凭证读取完毕！共读取凭证 " + std::to_string(ReadCount) + " 张。";
    return IsAll ? "凭证读取完毕！所选范围内没有凭证。"
                 : "凭证读取完毕！所选范围内没有已记账的凭证（未记账的凭证要勾选“包括未记帐凭证”才读取）。";
}

std::string TPZReader::ReportText() const {
    std::string text;
    for (const auto& line : CashReport) text += line + "\r\n";
    text += "\r\n\r\n\r\n\r\n";
    for (const auto& line : SpecReport) text += line + "\r\n";
    return text;
}

// False means that the dialog was not confirmed. The text is converted to GBK for the file.
bool TPZReader::SaveReportContent(platform::TSaveDialog& dialog) {
    if (!dialog.Execute()) return false;
    platform::WriteFileReplacing(dialog.FileName, platform::toGbk(ReportText()));
    return true;
}

}  // namespace cashflow_client

// ---- the statement

namespace cashflow_client {

namespace {

std::string NumText(double value) { return platform::FloatToStr(value); }

// The periods from..to as "第%s期" titles in digits.
std::string PeriodTitle(int period) { return platform::Format("第%s期", {std::to_string(period)}); }

// A stored value text as a number: empty counts 0; false for a text that is
// no number.
bool StoredNumber(const std::string& text, double& value) {
    // Trimmed first, so that a cell of blanks counts as empty and gives 0.
    const std::string trimmed = platform::Trim(text);
    if (trimmed.empty()) {
        value = 0;
        return true;
    }
    return platform::TryStrToFloat(trimmed, value);
}

}  // namespace

void InitReportSelectInfo(int year, int period, TReportSelectRec& selection) {
    // Equal periods make the default a statement for one month, with a current and an accumulated
    // column.
    selection.SelectType = rstMonth;
    selection.FromPeriod = period;
    selection.ToPeriod = period;
    selection.ConsiderSpecial = true;
    selection.FromDate = GetDefaultFromDate(year, period);
    selection.ToDate = GetDefaultToDate(year, period);
    selection.ShowWeekendData = false;
    selection.SavePeriod = period;
    selection.IncludeUnposted = false;
}

// ---- rows

std::string TReportData::GetDatas(int column) const {
    // A column outside the row gives an empty text, which StoredNumber counts as 0; SetDatas
    // ignores such a column.
    return column >= 0 && column < GetDataCount() ? datas_[size_t(column)] : std::string();
}

void TReportData::SetDatas(int column, const std::string& text) {
    if (column >= 0 && column < GetDataCount()) datas_[size_t(column)] = text;
}

void TReportData::FillZeroDataInDatas() {
    for (auto& value : datas_) value = "0";
}

bool TReportData::GetIsEmptyLine() const { return platform::Trim(LineNo).empty(); }

// A line text that is not a number counts as a main item; numbers are compared with the highest
// main line.
bool TReportData::GetIsMainItem() const {
    if (GetIsEmptyLine()) return false;
    int line = 0;
    return !platform::TryStrToInt(platform::Trim(LineNo), line) || line <= GetMaxMainItemLineNo();
}

// The rows are held by pointer, so a reference returned here stays good while more rows are added.
TReportData& TReportDataList::Add(int dataCount) {
    rows_.push_back(std::make_unique<TReportData>(dataCount));
    return *rows_.back();
}

TPersistentReportData& TPersistentReportDataList::Add() {
    rows_.push_back(std::make_unique<TPersistentReportData>());
    return *rows_.back();
}

// Looks at the item alone, which is enough while a single period is loaded. Over several periods
// ItemByIDAndPeriod is needed.
const TPersistentReportData* TPersistentReportDataList::ItemByID(int itemID) const {
    for (const auto& row : rows_)
        if (row->XJXMID == itemID) return row.get();
    return nullptr;
}

const TPersistentReportData* TPersistentReportDataList::ItemByIDAndPeriod(int itemID, int period) const {
    for (const auto& row : rows_)
        if (row->XJXMID == itemID && row->Period == period) return row.get();
    return nullptr;
}

// ---- the builder

TReportBuilder::TReportBuilder() = default;
TReportBuilder::~TReportBuilder() = default;

// These tests decide which sources BuildData loads. A month takes main sums and rules, special
// vouchers by option, and saved rows for a single period; dates take main sums alone; a query
// takes saved rows alone.
bool TReportBuilder::GetNeedZBRawData() const {
    return selection_.SelectType == rstMonth || selection_.SelectType == rstDate;
}
bool TReportBuilder::GetNeedFBRawData() const { return selection_.SelectType == rstMonth; }
bool TReportBuilder::GetNeedPersisData() const {
    return (selection_.SelectType == rstMonth && selection_.FromPeriod == selection_.ToPeriod) ||
           selection_.SelectType == rstQuery;
}
bool TReportBuilder::GetNeedSpecialPZData() const {
    return selection_.SelectType == rstMonth && selection_.ConsiderSpecial;
}
bool TReportBuilder::GetNeedCalc() const { return selection_.SelectType != rstAll; }

// A highest line number above 100 marks the new layout. BuildData settles this before it lays out
// rows, since ZBXMIsCashQCYE depends on it.
bool TReportBuilder::JudgeIsNewXJLLReport() {
    return FirstNumberOf(SendRequestForOneSQL(_XJXM_QueryMaxLineNoValue).RecordSet()) > 100;
}

// A month's statement is saved under its first period; 0 stands for the types that have no period
// to save under.
int TReportBuilder::GetSavePeriod() const {
    switch (selection_.SelectType) {
        case rstMonth: return selection_.FromPeriod;
        case rstQuery: return selection_.SavePeriod;
        default: return 0;
    }
}

bool TReportBuilder::CheckExist() {
    const auto rs = SendRequestForOneSQL(FormatXJLLSQL(_Report_QueryOneReportExist, {GetCurrYear(), GetSavePeriod()}))
                        .RecordSet();
    return FirstNumberOf(rs) > 0;
}

int TReportBuilder::MaxColCanAnalSrcData() const {
    const bool twoFixed = (selection_.SelectType == rstMonth && selection_.FromPeriod == selection_.ToPeriod) ||
                          selection_.SelectType == rstQuery;
    return twoFixed ? dataCount_ - 2 : dataCount_ - 1;
}

const TXJXMRow* TReportBuilder::FindXJXMByLineNo(int lineNo) const {
    for (const auto& item : items_)
        if (item.LineNo == lineNo) return &item;
    return nullptr;
}

// This line of the new layout is not summed from vouchers: DealOneMainItem fills it from
// MinorCashQC.
bool TReportBuilder::ZBXMIsCashQCYE(const TXJXMRow& item) const { return IsNewXJLLReport && item.LineNo == 132; }

// Compared as text because the table of lines holds texts.
bool TReportBuilder::FBXMIsCashQCYE(const TXJXMRow& item) const {
    const std::string line = std::to_string(item.LineNo);
    const auto& qc = GetLineNo2MinorCash_QC();
    return line == qc[0] || line == qc[1];
}

// Keys exist only where an amount was added, so a missing one counts as 0; the same goes for
// OfDay.
platform::Currency TReportBuilder::TItemSums::Of(int itemID, int period) const {
    const auto at = ByPeriod.find({itemID, period});
    return at == ByPeriod.end() ? platform::Currency() : at->second;
}

platform::Currency TReportBuilder::TItemSums::OfDay(int itemID, platform::TDateTime day) const {
    const auto at = ByDay.find({itemID, platform::DateOf(day)});
    return at == ByDay.end() ? platform::Currency() : at->second;
}

namespace {
// An item's analysed sum as the statement shows it: an outflow's negated.
double DirectedSum(int direction, platform::Currency sum) { return (direction == -1 ? -sum : sum).ToDouble(); }
}  // namespace

// Adds up the main table batch by batch, so that just one batch of vouchers is in memory at a
// time. An amount is filed under its period and under its day: the month statement reads the
// first, the one by date the second.
void TReportBuilder::SumMainTable(const TReportSelectRec& s) {
    TMainTabPZs list;
    list.SetK8EnvObject(GetFrameUtil(), &GetK8Context());
    TItemSums& sums = mainSums_.emplace();
    const bool byGroup = !s.GroupWord.empty();
    list.InBatches(
        [&] {
            if (s.SelectType == rstMonth) {
                if (byGroup) list.LoadPZListFltrByGroup(s.FromPeriod, s.ToPeriod, s.GroupWord, s.FromNum, s.ToNum);
                else list.LoadPZList(s.FromPeriod, s.ToPeriod);
            } else if (byGroup) {
                list.LoadPZListOnDateFltrByGroup(s.FromDate, s.ToDate, s.GroupWord, s.FromNum, s.ToNum);
            } else {
                list.LoadPZListOnDate(s.FromDate, s.ToDate);
            }
        },
        [&] {
            for (int v = 0; v < list.GetCount(); ++v) {
                const TMainTabPZ& pz = list.GetItem(v);
                const double day = platform::DateOf(pz.Head.FDate);
                for (int i = 0; i < pz.GetCount(); ++i) {
                    const TMainTabPZItem& item = pz.GetItem(i);
                    const platform::Currency amount = platform::MoneyOf(item.AnalPrice);
                    sums.ByPeriod[{item.XJXMID, pz.Head.Period}] += amount;
                    sums.ByDay[{item.XJXMID, day}] += amount;
                }
            }
            return true;
        });
}

// Loads by period alone, since GetNeedSpecialPZData holds for rstMonth only.
void TReportBuilder::SumSpecialVouchers(const TReportSelectRec& s) {
    TSpecialPZs list;
    list.SetK8EnvObject(GetFrameUtil(), &GetK8Context());
    TItemSums& sums = specialSums_.emplace();
    list.InBatches(
        [&] {
            if (!s.GroupWord.empty()) list.LoadPZListFltrByGroup(s.FromPeriod, s.ToPeriod, s.GroupWord, s.FromNum, s.ToNum);
            else list.LoadPZList(s.FromPeriod, s.ToPeriod);
        },
        [&] {
            // The effects as TSpecialPZs::MoneyNumOfItem takes them.
            for (int v = 0; v < list.GetCount(); ++v) {
                const TSpecialPZ& pz = list.GetItem(v);
                for (int i = 0; i < pz.GetCount(); ++i) {
                    const TSpecialPZItem& item = pz.GetItem(i);
                    if (!item.IsInfected) continue;
                    sums.ByPeriod[{item.FBXJXMID, pz.Head.Period}] +=
                        platform::MoneyOf(item.GetItemOrient() == pdDebit ? item.InfectPrice : -item.InfectPrice);
                }
            }
            return true;
        });
}

// Drops what was needed to build the rows. The statement itself is in rows_, and the saved figures
// in persistent_ stay until the next build.
void TReportBuilder::FreeSources() {
    mainSums_.reset();
    minorItems_.reset();
    specialSums_.reset();
    items_.clear();
    days_.clear();
}

// Loads the sources that the selection needs, sorts the items, lays out the rows and has the
// totals calculated. The sources are freed on an exception too. Rows of an earlier statement are
// gone from the start, also when the build fails.
void TReportBuilder::BuildData(const TReportSelectRec& selection, platform::TQELClientBaseFrame* frame) {
    IsNewXJLLReport = JudgeIsNewXJLLReport();
    selection_ = selection;
    rows_.ClearData();
    persistent_ = {};
    const TReportSelectRec& s = selection_;
    try {
        platform::TK8UIContext* context = &GetK8Context();
        if (GetNeedZBRawData()) SumMainTable(s);
        if (GetNeedFBRawData()) {
            minorItems_ = std::make_unique<TMinorItem2KMsAll>();
            minorItems_->SetK8EnvObject(GetFrameUtil(), context);
            minorItems_->Load();
        }
        if (GetNeedPersisData()) LoadPersistentData();
        if (GetNeedSpecialPZData()) SumSpecialVouchers(s);
        const auto atom = FetchXJLLBaseRows(platform::tbl_CashFlowItem, frame);
        for (platform::TK8CacheItem* row : atom->Rows())
            items_.push_back({row->FieldByName("RwID").AsInteger(), row->FieldByName("StdName").AsString(),
                              row->FieldByName("ViewOrder").AsInteger(), row->FieldByName("XMKind").AsInteger(),
                              row->FieldByName("Direction").AsInteger()});
        // Statement order: by kind (the activities, then the supplementary
        // kinds), in the three activities the inflows before the outflows,
        // then by line number. With the usual line numbers this is line
        // order; an item whose line lies outside its range still shows under
        // its own activity and direction.
        const auto place = [](const TXJXMRow& r) {
            const int kindRank = r.Kind >= 0 && r.Kind <= 7 ? r.Kind : 100;
            const int directionRank = r.Kind >= 0 && r.Kind < 3 && r.Direction == -1 ? 1 : 0;
            return std::make_tuple(kindRank, directionRank, r.LineNo);
        };
        // The layout methods walk items_ once from front to back, so they depend on this order.
        std::stable_sort(items_.begin(), items_.end(),
                         [&](const TXJXMRow& a, const TXJXMRow& b) { return place(a) < place(b); });
        switch (s.SelectType) {
            case rstMonth: BuildMonthData(); break;
            case rstDate: BuildDateData(); break;
            case rstQuery: BuildQueryData(); break;
            case rstAll: break;
        }
    } catch (...) {
        FreeSources();
        throw;
    }
    FreeSources();
    // Can run after the sources are freed, as the calculator works on the texts in the rows.
    if (GetNeedCalc()) TReportCalculator(*this).Calculate();
}

// A single month needs the rows saved for the period before, for its accumulated column: period 5
// reads period 4. A single query reads its save period. A query over several periods notes the
// period on the rows, because ItemByIDAndPeriod looks for it.
void TReportBuilder::LoadPersistentData() {
    const TReportSelectRec& s = selection_;
    const auto readRows = [this](int period, bool keepPeriod) {
        const auto rs = SendRequestForOneSQL(FormatXJLLSQL(_Report_QueryOneReport, {GetCurrYear(), period})).RecordSet();
        if (!rs) return;
        for (rs->First(); !rs->Eof(); rs->Next()) {
            TPersistentReportData& row = persistent_.Add();
            row.XJXMID = rs->FieldByName("XJXMID").AsInteger();
            row.CurrPrice = rs->FieldByName("CurrPrice").AsFloat();
            row.AccuPrice = rs->FieldByName("AccuPrice").AsFloat();
            if (keepPeriod) row.Period = period;
        }
    };
    if (s.FromPeriod == s.ToPeriod) {
        readRows(s.SelectType == rstQuery ? s.SavePeriod : s.FromPeriod - 1, false);
    } else if (s.SelectType == rstQuery) {
        for (int p = s.FromPeriod; p <= s.ToPeriod; ++p) readRows(p, true);
    }
}

// By date there is one column per day, and a total when the two dates differ. A single period has
// two, current and accumulated; more periods have one each and a total, so 3 to 6 gives 5. Must
// run before rows are added, as they are made this wide, and after days_ is filled.
void TReportBuilder::CalcDataCount() {
    const TReportSelectRec& s = selection_;
    if (s.SelectType == rstDate) {
        dataCount_ = int(days_.size()) + (s.FromDate != s.ToDate ? 1 : 0);
    } else {
        dataCount_ = s.FromPeriod == s.ToPeriod ? 2 : s.ToPeriod - s.FromPeriod + 2;
    }
}

TReportData& TReportBuilder::AddRow(int id, const std::string& text, const std::string& lineNo) {
    TReportData& row = rows_.Add(dataCount_);
    row.ID = id;
    row.ItemText = text;
    row.LineNo = lineNo;
    return row;
}

// Must be the first row: DoCheck reads the column titles from row 0, and CalcSumColumn starts at
// row 1.
void TReportBuilder::AddTitleRow() {
    const TReportSelectRec& s = selection_;
    TReportData& row = AddRow(0, "项          目", "行号");
    if (s.SelectType == rstDate) {
        for (size_t d = 0; d < days_.size(); ++d) row.SetDatas(int(d), platform::DateToStr(days_[d]));
        if (s.FromDate != s.ToDate) row.SetDatas(dataCount_ - 1, "合计数");
    } else if (s.FromPeriod == s.ToPeriod) {
        row.SetDatas(0, "本期数");
        row.SetDatas(1, "累计数");
    } else {
        for (int p = s.FromPeriod; p <= s.ToPeriod; ++p) row.SetDatas(p - s.FromPeriod, PeriodTitle(p));
        row.SetDatas(dataCount_ - 1, "合计数");
    }
}

void TReportBuilder::BuildMonthData() {
    CalcDataCount();
    AddTitleRow();
    // cursor_ is the item placed last, so -1 means that none has been placed.
    cursor_ = -1;
    BuildMainPartTable();
    BuildMinorPartTable();
}

// The layout is the month's; the selection type makes the row methods take saved figures.
void TReportBuilder::BuildQueryData() { BuildMonthData(); }

// A statement by date has the main part alone, and the calculator leaves out the supplementary
// steps for it.
void TReportBuilder::BuildDateData() {
    TDateManager manager(platform::DateOf(selection_.FromDate), platform::DateOf(selection_.ToDate));
    days_.clear();
    // The loop ends when the current day equals the last one, so a from date after the to date
    // would run on without this test. It leaves after the push, which keeps the last day in.
    if (manager.FromDate <= manager.ToDate)
        for (manager.First();; manager.Next()) {
            days_.push_back(manager.CurrDate);
            if (manager.GetIsLast()) break;
        }
    CalcDataCount();
    AddTitleRow();
    cursor_ = -1;
    BuildMainPartTable();
}

// Looks ahead without moving. DealOneMainItem and DealOneMinorItem move cursor_ on, and the loops
// over items rely on that to get forward.
const TXJXMRow* TReportBuilder::NextItem() const {
    const size_t next = size_t(cursor_ + 1);
    return next < items_.size() ? &items_[next] : nullptr;
}

void TReportBuilder::AddTotalRow(int id, const std::string& text, std::string_view lineNo) {
    AddRow(id, text, std::string(lineNo)).FillZeroDataInDatas();
}

// Kinds must be taken in the order of the sort, with the supplementary ones after these, since the
// cursor does not go back: items passed out of turn would stay unplaced.
void TReportBuilder::BuildMainPartTable() {
    for (int kind = 0; kind < 5; ++kind) DealOneMainItems(kind);
}

// Kinds 0 to 2 get a heading, inflows with a subtotal, outflows with a subtotal, and a net row.
// Kind 1 thus takes subtotal entries 2 and 3 and net entry 1. Kinds 3 and 4 have item rows only.
void TReportBuilder::DealOneMainItems(int kind) {
    const auto& type = platform::K8_XJLL_Type_Main[size_t(kind)];
    std::string title;
    ChineseTitleByXJXMKindID(kind, title);
    if (kind < 3) {
        AddRow(0, title + type.Name, "");
        // Stops at the first item of another kind or at an outflow. The sort has put outflows
        // behind, so the second loop goes on where this one ended.
        for (const TXJXMRow* item; (item = NextItem()) && item->Kind == type.Code && item->Direction != -1;)
            DealOneMainItem(*item, "");
        AddTotalRow(LittleTotalIDValue[size_t(2 * kind)], "\t现金流入小计", GetLittleTotalLineNo()[size_t(2 * kind)]);
        for (const TXJXMRow* item; (item = NextItem()) && item->Kind == type.Code && item->Direction == -1;)
            DealOneMainItem(*item, "");
        AddTotalRow(LittleTotalIDValue[size_t(2 * kind + 1)], "\t现金流出小计",
                    GetLittleTotalLineNo()[size_t(2 * kind + 1)]);
        AddTotalRow(TotalIDValue[size_t(kind)], std::string(type.Name) + "净额", GetTotalLineNo()[size_t(kind)]);
        return;
    }
    // There is no heading row for these kinds: the first item carries the title in its own text,
    // and without an item nothing is added.
    const TXJXMRow* first = NextItem();
    if (!first || first->Kind != type.Code) return;
    DealOneMainItem(*first, title);
    int maxLine = 0;
    platform::TryStrToInt(std::string(GetLineNoMainMax()[size_t(kind)]), maxLine);
    for (const TXJXMRow* item; (item = NextItem()) && item->Kind == type.Code && item->LineNo <= maxLine;)
        DealOneMainItem(*item, "");
}

// Reads column 0 back, so that must be filled first. 200 in this period and 1500 accumulated
// before give 1700; without a saved row the accumulation starts from this period.
void TReportBuilder::SetAccumulated(TReportData& row, int itemID) {
    double value = StrToFloatEx(row.GetDatas(0));
    if (const TPersistentReportData* saved = persistent_.ItemByID(itemID)) value += saved->AccuPrice;
    row.SetDatas(1, NumText(value));
}

// Over several periods the last column is left empty here for CalcSumColumn to fill.
void TReportBuilder::SetQueryValues(TReportData& row, int itemID) {
    const TReportSelectRec& s = selection_;
    if (s.FromPeriod == s.ToPeriod) {
        const TPersistentReportData* saved = persistent_.ItemByID(itemID);
        row.SetDatas(0, saved ? NumText(saved->CurrPrice) : "0");
        row.SetDatas(1, saved ? NumText(saved->AccuPrice) : "0");
        return;
    }
    for (int p = s.FromPeriod; p <= s.ToPeriod; ++p) {
        const TPersistentReportData* saved = persistent_.ItemByIDAndPeriod(itemID, p);
        row.SetDatas(p - s.FromPeriod, saved ? NumText(saved->CurrPrice) : "0");
    }
}

// Adds the year-start amounts of the supplementary opening lines. A line without an item or
// without rules adds nothing.
double TReportBuilder::MinorCashQC(int period) {
    platform::Currency sum;
    for (std::string_view line : GetLineNo2MinorCash_QC()) {
        int lineNo = 0;
        platform::TryStrToInt(std::string(line), lineNo);
        const TXJXMRow* item = FindXJXMByLineNo(lineNo);
        TMinorItem2KMs* rules = item && minorItems_ ? minorItems_->ItemByXMID(item->ID) : nullptr;
        if (!rules) continue;
        rules->IncludeUnposted = selection_.IncludeUnposted;
        sum += platform::MoneyOf(rules->CalcNCResult(period));
    }
    return sum.ToDouble();
}

void TReportBuilder::DealOneMainItem(const TXJXMRow& item, const std::string& title) {
    ++cursor_;
    TReportData& row = AddRow(item.ID, title.empty() ? "\t" + item.Name : title + item.Name, std::to_string(item.LineNo));
    const TReportSelectRec& s = selection_;
    switch (s.SelectType) {
        case rstMonth:
            // The column is the distance from the first period: period 5 of a statement from 3
            // goes to column 2.
            for (int p = s.FromPeriod; p <= s.ToPeriod; ++p) {
                const double value = ZBXMIsCashQCYE(item) ? MinorCashQC(p)
                                                          : DirectedSum(item.Direction, mainSums_->Of(item.ID, p));
                row.SetDatas(p - s.FromPeriod, NumText(value));
            }
            // After the loop, because SetAccumulated builds on the amount in column 0.
            if (s.FromPeriod == s.ToPeriod) SetAccumulated(row, item.ID);
            break;
        case rstDate:
            for (size_t d = 0; d < days_.size(); ++d)
                row.SetDatas(int(d), NumText(DirectedSum(item.Direction, mainSums_->OfDay(item.ID, days_[d]))));
            break;
        case rstQuery: SetQueryValues(row, item.ID); break;
        case rstAll: break;
    }
}

void TReportBuilder::BuildMinorPartTable() {
    AddRow(0, "附表项目", "");
    for (int kind = 0; kind < 3; ++kind) DealOneMinorItems(kind);
}

void TReportBuilder::DealOneMinorItems(int kind) {
    const auto& type = platform::K8_XJLL_Type_Extra[size_t(kind)];
    std::string title;
    NumberTitleByXJXMKindID(kind, title);
    AddRow(0, title + type.Name, "");
    for (const TXJXMRow* item; (item = NextItem()) && item->Kind == type.Code;) DealOneMinorItem(*item);
}

// A query copies saved figures. A month adds up the ledger amounts of the item's rules and, when
// asked for, the effects of the special vouchers, period by period.
void TReportBuilder::DealOneMinorItem(const TXJXMRow& item) {
    ++cursor_;
    TReportData& row = AddRow(item.ID, "\t" + item.Name, std::to_string(item.LineNo));
    const TReportSelectRec& s = selection_;
    if (s.SelectType == rstQuery) {
        SetQueryValues(row, item.ID);
        return;
    }
    if (s.SelectType != rstMonth) return;
    TMinorItem2KMs* rules = minorItems_ ? minorItems_->ItemByXMID(item.ID) : nullptr;
    for (int p = s.FromPeriod; p <= s.ToPeriod; ++p) {
        double value = 0;
        // The rules look at IncludeUnposted while they calculate, so it is set before the call. An
        // item without rules starts from 0 and can still get special effects below.
        if (rules) {
            rules->IncludeUnposted = s.IncludeUnposted;
            value = rules->CalcOneXMResult(p);
        }
        if (s.ConsiderSpecial && specialSums_) value += specialSums_->Of(item.ID, p).ToDouble();
        row.SetDatas(p - s.FromPeriod, NumText(value));
    }
    // An opening cash line takes its last column from the year-start amounts; for a single period
    // that is the accumulated column, which is not added up for such a line.
    if (FBXMIsCashQCYE(item)) row.SetDatas(dataCount_ - 1, rules ? NumText(rules->CalcNCResult(s.FromPeriod)) : "0");
    else if (s.FromPeriod == s.ToPeriod) SetAccumulated(row, item.ID);
}

// Replaces the stored statement of the save period: one delete, then an insert per row that has an
// identifier, totals included, all in one request. A cell that is not a number returns false
// before anything is sent.
bool TReportBuilder::SaveReport() {
    const int period = GetSavePeriod();
    const int year = GetCurrYear();
    std::vector<std::string> list = {FormatXJLLSQL(_Report_DeleteOneRep, {year, period})};
    for (int i = 0; i < rows_.GetCount(); ++i) {
        const TReportData& row = rows_.GetItems(i);
        if (row.ID == 0) continue;
        double current = 0, accumulated = 0;
        if (!StoredNumber(row.GetDatas(0), current) || !StoredNumber(row.GetDatas(1), accumulated)) return false;
        list.push_back(FormatXJLLInsert(_Report_AddOneRepRec, {year, 0, period, row.ID, current, accumulated}));
    }
    try {
        SendRequestForSQLList(list);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Adds a check report to list: heading, voucher counts, vouchers with entries not yet analysed,
// and the comparison of main and supplementary part. It reads selection_ and rows_, so BuildData
// must have run; the vouchers are loaded anew.
void TReportBuilder::DoCheck(std::vector<std::string>& list) {
    const TReportSelectRec& s = selection_;
    platform::TK8UIContext& context = GetK8Context();
    const int year = GetCurrYear();
    list.push_back("账套：(" + context.GetOrgCode() + ")" + context.GetOrgName());
    list.push_back("时间：" + platform::FormatDateTime("yyyy-mm-dd hh:nn:ss", platform::Now()) + "\t" + "操作员：" +
                   context.GetCurrUser());
    std::string period;
    switch (s.SelectType) {
        case rstMonth:
            period = std::to_string(year) + "年" + std::to_string(s.FromPeriod) + "月";
            if (s.ToPeriod != s.FromPeriod) period += "至" + std::to_string(s.ToPeriod) + "月";
            break;
        case rstDate:
            period = platform::DateToStr(s.FromDate);
            if (s.ToDate != s.FromDate) period += "至" + platform::DateToStr(s.ToDate);
            break;
        case rstQuery: period = std::to_string(year) + "年" + std::to_string(s.SavePeriod) + "月"; break;
        case rstAll: break;
    }
    list.push_back("报告期：" + period);

    int section = 0;
    // Puts a blank line before the section and numbers it when it is written, so that sections
    // left out for a selection make no gap.
    const auto startSection = [&]() {
        list.emplace_back();
        return std::to_string(++section);
    };
    const bool byGroup = !s.GroupWord.empty();
    platform::TK8UIContext* ctx = &context;
    if (s.SelectType != rstQuery) {
        // A voucher list of the selection: by date or period, by group or all.
        const auto load = [&](auto& list, auto byDate, auto byDateGroup, auto byPeriodGroup) {
            // The lists name their loaders by date differently, so these come in as member
            // pointers; the plain load by period has the same name in both.
            list.SetK8EnvObject(GetFrameUtil(), ctx);
            if (s.SelectType == rstDate) {
                if (byGroup) (list.*byDateGroup)(s.FromDate, s.ToDate, s.GroupWord, s.FromNum, s.ToNum);
                else (list.*byDate)(s.FromDate, s.ToDate);
            } else if (byGroup) {
                (list.*byPeriodGroup)(s.FromPeriod, s.ToPeriod, s.GroupWord, s.FromNum, s.ToNum);
            } else {
                list.LoadPZList(s.FromPeriod, s.ToPeriod);
            }
        };
        TMultiPZs multi;
        load(multi, &TMultiPZs::LoadPZListByDate, &TMultiPZs::LoadPZListByDateFltrByGroup, &TMultiPZs::LoadPZListFltrByGroup);
        list.push_back(startSection() + "、多借多贷抵减凭证共" + std::to_string(multi.GetCount()) + "张");

        TMainTabPZs main;
        load(main, &TMainTabPZs::LoadPZListOnDate, &TMainTabPZs::LoadPZListOnDateFltrByGroup,
             &TMainTabPZs::LoadPZListFltrByGroup);
        std::string line = startSection() + "、主表凭证共" + std::to_string(main.GetCount()) + "张";
        std::vector<std::string> details;
        int open = 0;
        for (int v = 0; v < main.GetCount(); ++v) {
            const TMainTabPZ& pz = main.GetItem(v);
            // One entry not yet analysed is enough to list the voucher.
            bool allAnalysed = true;
            for (int i = 0; i < pz.GetCount(); ++i) allAnalysed = allAnalysed && pz.GetItem(i).GetHasAnaled();
            if (allAnalysed) continue;
            ++open;
            details.push_back("  (" + std::to_string(open) + ")." + platform::DateToStr(pz.GetDate()) + "\t" +
                              pz.GetGroupNumber());
            details.push_back("    借方金额小计为" + FloatToStrEx(pz.GetDebitNum()) + "，贷方金额小计为" +
                              FloatToStrEx(pz.GetCreditNum()) + "，合计金额为" +
                              FloatToStrEx(pz.GetCreditNum() - pz.GetDebitNum()));
        }
        if (open > 0) {
            list.push_back(line + "，存在有凭证分录未分析的凭证共" + std::to_string(open) + "张，如下：");
            list.insert(list.end(), details.begin(), details.end());
        } else {
            list.push_back(line + "，不存在有凭证分录未分析的凭证");
        }
    }
    if (s.SelectType == rstMonth) {
        if (s.ConsiderSpecial) {
            TSpecialPZs special;
            special.SetK8EnvObject(GetFrameUtil(), ctx);
            if (byGroup) special.LoadPZListFltrByGroup(s.FromPeriod, s.ToPeriod, s.GroupWord, s.FromNum, s.ToNum);
            else special.LoadPZList(s.FromPeriod, s.ToPeriod);
            list.push_back(startSection() + "、特殊凭证共" + std::to_string(special.GetCount()) + "张");
        } else {
            list.push_back(startSection() + "、特殊凭证对附表项目的影响在本次出表过程中未予考虑");
        }
    }
    // A statement by date has no supplementary part to compare with.
    if (s.SelectType == rstDate) return;
    list.push_back(startSection() + "、现金流量表平衡检测");

    // onlyTotals: the subtotal or net row of the line, not an item given
    // the same line number.
    const auto lastWithLine = [this](std::string_view line, bool onlyTotals = false) {
        for (int i = rows_.GetCount() - 1; i >= 0; --i)
            if (platform::Trim(rows_.GetItems(i).LineNo) == line && (!onlyTotals || rows_.GetItems(i).ID < 0)) return i;
        return -1;
    };
    const auto firstWithLine = [this](std::string_view line) {
        for (int i = 0; i < rows_.GetCount(); ++i)
            if (platform::Trim(rows_.GetItems(i).LineNo) == line) return i;
        return -1;
    };
    struct TCheck {
        const char* Caption;
        int MainRow;
        int MinorRow;
    };
    // The first check sets the operating net against the supplementary profit line. The second
    // sets the net increase against the statement's last row, which CalcLastCashInc fills.
    const TCheck checks[] = {
        {"  (1)、经营活动产生的净流量净额", lastWithLine(GetTotalLineNo()[0], true),
         lastWithLine(GetLineNo2MinorProfit()[1])},
        {"  (2)、现金及现金等价物净增加额", firstWithLine(GetLineNo2MainTotal()[4]), rows_.GetCount() - 1},
    };
    for (int k = 0; k < 2; ++k) {
        if (k > 0) list.emplace_back();
        const TCheck& check = checks[k];
        list.push_back(check.Caption);
        const int mainRow = check.MainRow < 0 ? 1 : check.MainRow;
        const int minorRow = check.MinorRow < 0 ? 1 : check.MinorRow;
        if (rows_.GetCount() <= std::max(mainRow, minorRow)) continue;
        for (int c = 0; c < dataCount_; ++c) {
            list.push_back("    (" + std::to_string(k + 1) + "." + std::to_string(c + 1) + ")" +
                           rows_.GetItems(0).GetDatas(c));
            // x is the supplementary amount and y the main one, so the difference shown is
            // supplementary less main: 1000 against 900 shows 100.
            const double x = StrToFloatEx(rows_.GetItems(minorRow).GetDatas(c));
            const double y = StrToFloatEx(rows_.GetItems(mainRow).GetDatas(c));
            double difference = 0;
            if (CompareFloat(x, y, difference)) {
                list.push_back("      检查平衡！");
            } else {
                list.push_back("      检查不平衡！");
                list.push_back("        主表：" + FloatToStrEx(y));
                list.push_back("        附表：" + FloatToStrEx(x));
                list.push_back("        差额：" + FloatToStrEx(x - y));
            }
        }
    }
}

// ---- the calculator

double TReportCalculator::ValueAt(int row, int column) {
    // More than a read: an empty cell is written back as 0, so it also shows as 0 in the
    // statement.
    TReportData& data = builder_.GetDatas().GetItems(row);
    if (platform::Trim(data.GetDatas(column)).empty()) data.SetDatas(column, "0");
    return StrToFloatEx(data.GetDatas(column));
}

void TReportCalculator::SetValueAt(int row, int column, double value) {
    builder_.GetDatas().GetItems(row).SetDatas(column, platform::FloatToStr(value));
}

// Compares the line texts of items and totals alike and takes the first match. To reach a subtotal
// or net row use TotalIndexByLineNo.
int TReportCalculator::ItemIndexByLineNo(std::string_view lineNo) const {
    const TReportDataList& rows = builder_.GetDatas();
    for (int i = 0; i < rows.GetCount(); ++i)
        if (platform::SameText(rows.GetItems(i).LineNo, lineNo)) return i;
    return -1;
}

// A line the statement does not have counts as 0.
double TReportCalculator::MoneyNumByLineNo(std::string_view lineNo, int column) {
    const int row = ItemIndexByLineNo(lineNo);
    return row < 0 ? 0 : ValueAt(row, column);
}

int TReportCalculator::TotalIndexByLineNo(std::string_view lineNo) const {
    // Subtotal and net rows carry a negative identifier; an item given the
    // same line number keeps its own row and amount.
    const TReportDataList& rows = builder_.GetDatas();
    for (int i = 0; i < rows.GetCount(); ++i)
        if (rows.GetItems(i).ID < 0 && platform::SameText(rows.GetItems(i).LineNo, lineNo)) return i;
    return -1;
}

double TReportCalculator::TotalByLineNo(std::string_view lineNo, int column) {
    const int row = TotalIndexByLineNo(lineNo);
    return row < 0 ? 0 : ValueAt(row, column);
}

void TReportCalculator::CalcSectionSum(std::string_view totalLine) {
    const int to = TotalIndexByLineNo(totalLine);
    if (to < 0) return;
    // Item rows carry the item's row identifier; titles 0 and totals a
    // negative one. The builder places an item under its activity and
    // direction whatever its line number, so the rows above the subtotal are
    // its items even when a line number lies outside the usual range (an
    // outflow item given line 1 is still paid out).
    const TReportDataList& rows = builder_.GetDatas();
    // Ends at the heading or at the subtotal above. With a heading in row 1, items in 2 and 3 and
    // the subtotal in 4, from becomes 2 and rows 2 and 3 are added. Without items the subtotal
    // becomes 0.
    int from = to;
    while (from > 0 && rows.GetItems(from - 1).ID > 0) --from;
    for (int c = 0; c < builder_.GetDataCount(); ++c) {
        platform::Currency sum;
        for (int r = from; r < to; ++r) sum += platform::MoneyOf(ValueAt(r, c));
        SetValueAt(to, c, sum.ToDouble());
    }
}

void TReportCalculator::CalcOneSum(std::string_view fromLine, std::string_view toLine) {
    const int to = ItemIndexByLineNo(toLine);
    if (to < 0) return;
    // The items just above the total whose lines lie from fromLine up to
    // it: a statement need not hold an item on fromLine itself.
    int first = 0, last = 0;
    platform::TryStrToInt(std::string(fromLine), first);
    platform::TryStrToInt(std::string(toLine), last);
    const TReportDataList& rows = builder_.GetDatas();
    int from = to;
    for (int line = 0; from > 0 && platform::TryStrToInt(platform::Trim(rows.GetItems(from - 1).LineNo), line) &&
                       line >= first && line < last;)
        --from;
    for (int c = 0; c < builder_.GetDataCount(); ++c) {
        platform::Currency sum;
        for (int r = from; r < to; ++r) sum += platform::MoneyOf(ValueAt(r, c));
        SetValueAt(to, c, sum.ToDouble());
    }
}

// A sum column exists when the range covers more than one period or day. Otherwise the last column
// is the accumulated amount or the one day, which CalcSumColumn must leave alone.
bool TReportCalculator::HasSumColumn() const {
    const TReportSelectRec& s = builder_.GetSelection();
    switch (s.SelectType) {
        case rstMonth:
        case rstQuery: return s.ToPeriod > s.FromPeriod;
        case rstDate: return platform::DateOf(s.ToDate) > platform::DateOf(s.FromDate);
        case rstAll: return false;
    }
    return false;
}

// The order matters: sums across the columns come first, then the totals down the rows, which take
// in the sum column, then the profit line, and last the closing cash lines, whose last column is
// set anew.
void TReportCalculator::Calculate() {
    CalcSumColumn();
    CalcMainTable();
    if (builder_.GetSelection().SelectType != rstDate) {
        CalcProfit();
        CalcLastCashInc();
    }
}

void TReportCalculator::CalcSumColumn() {
    if (!HasSumColumn()) return;
    const TReportDataList& rows = builder_.GetDatas();
    const int n = builder_.GetDataCount();
    int last = rows.GetCount() - 1;
    // From the first closing cash line on, a month's rows are left out: their last column is not a
    // sum over the periods, and CalcLastCashInc sets it for the closing lines.
    if (builder_.GetSelection().SelectType == rstMonth) {
        const int closing = ItemIndexByLineNo(GetLineNo2MinorCash_QM()[0]);
        if (closing >= 0) last = closing - 1;
    }
    // Row 0 holds the column titles; headings have no line number and are skipped.
    for (int r = 1; r <= last; ++r) {
        if (rows.GetItems(r).GetIsEmptyLine()) continue;
        platform::Currency sum;
        for (int c = 0; c < n - 1; ++c) sum += platform::MoneyOf(ValueAt(r, c));
        SetValueAt(r, n - 1, sum.ToDouble());
    }
}

void TReportCalculator::CalcMainTable() {
    // lines holds five entries per activity, of which 1 is the inflow subtotal, 3 the outflow
    // subtotal and 4 the net. For the second activity these are entries 6, 8 and 9.
    const auto& lines = GetLineNos2MainItemCalc();
    const int n = builder_.GetDataCount();
    for (size_t a = 0; a < 3; ++a) {
        CalcSectionSum(lines[5 * a + 1]);
        CalcSectionSum(lines[5 * a + 3]);
        const int net = TotalIndexByLineNo(lines[5 * a + 4]);
        if (net < 0) continue;
        // Outflow amounts were turned by DirectedSum, so the net is a subtraction: 800 in and 500
        // out give 300.
        for (int c = 0; c < n; ++c)
            SetValueAt(net, c, (platform::MoneyOf(TotalByLineNo(lines[5 * a + 1], c)) -
                                platform::MoneyOf(TotalByLineNo(lines[5 * a + 3], c)))
                                   .ToDouble());
    }
    // The net increase: the three activities' nets and the exchange-rate item.
    const auto& total = GetLineNo2MainTotal();
    const int increase = ItemIndexByLineNo(total[4]);
    if (increase < 0) return;
    for (int c = 0; c < n; ++c) {
        platform::Currency sum;
        // The nets are looked up among total rows, so an item on the same line number is not taken
        // for one. The fourth line is an ordinary item.
        for (size_t t = 0; t < 3; ++t) sum += platform::MoneyOf(TotalByLineNo(total[t], c));
        sum += platform::MoneyOf(MoneyNumByLineNo(total[3], c));
        SetValueAt(increase, c, sum.ToDouble());
    }
    // In the new layout the second row below the increase is the increase plus the row between
    // them: 300 and 1000 give 1300. The test on the count keeps this within the statement.
    if (!IsNewXJLLReport || increase + 2 >= builder_.GetDatas().GetCount()) return;
    for (int c = 0; c < n; ++c)
        SetValueAt(increase + 2, c, platform::SumMoney({ValueAt(increase, c), ValueAt(increase + 1, c)}).ToDouble());
}

void TReportCalculator::CalcProfit() {
    // The sum lands on the line of profit[1], which DoCheck sets against the operating net.
    const auto& profit = GetLineNo2MinorProfit();
    CalcOneSum(profit[0], profit[1]);
}

void TReportCalculator::CalcLastCashInc() {
    const int n = builder_.GetDataCount();
    const int count = builder_.GetDatas().GetCount();
    const auto& closing = GetLineNo2MinorCash_QM();
    // The last column of a closing line repeats the one before it: over several periods that is
    // the last period's balance, as balances are not added up over time.
    if (n >= 2)
        for (std::string_view line : closing) {
            const int row = ItemIndexByLineNo(line);
            if (row >= 0) SetValueAt(row, n - 1, ValueAt(row, n - 2));
        }
    // The four rows from the first closing line on must stand together, because they are combined
    // by position. Amounts of 1000, 700, 50 and 20 give 1000 - 700 + 50 - 20 = 330 for the
    // statement's last row.
    const int r = ItemIndexByLineNo(closing[0]);
    if (r < 0 || r + 3 >= count) return;
    for (int c = 0; c < n; ++c)
        SetValueAt(count - 1, c, ValueAt(r, c) - ValueAt(r + 1, c) + ValueAt(r + 2, c) - ValueAt(r + 3, c));
}

}  // namespace cashflow_client
