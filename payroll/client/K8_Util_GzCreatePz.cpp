/*
 * Caches the voucher templates of one wage category and turns a template's lines into a balanced
 * ledger voucher. Load fills heads, lines and combinations in that order, each later request being
 * keyed by identifiers from the rows before it. The finders, LinesOf, the name check and
 * BuildVoucher read these caches, so Load has to come first. Save and Delete send their change and
 * then load again, after which row pointers taken earlier no longer stand for cached rows.
 * CreateVoucher runs the last stretch: find the head, warn about the period, build, hand over to
 * the ledger, log and show.
 */
#include "K8_Util_GzCreatePz.h"

#include <algorithm>
#include <cmath>

#include "K8_Util_GzCommFunc.h"
#include "platform/core/money.h"
#include "platform/core/currency.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/core/filter.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/ledgerops/gl.h"
#include "platform/ledgerops/ledgertables.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TK8CacheItem;

// Indexed by TGzPzDateRule, so the order has to follow that enum.
const char* const GzPzDateRuleCaptions[3] = {"当前登录日期", "期间第一天", "期间最后一天"};

namespace {

// The combination columns in the order of a line's dimensions (project,
// department, customer, supplier, person).
constexpr int16_t kDimColumns[5] = {platform::hcXMID, platform::hcDeptID, platform::hcKHID, platform::hcGysID,
                                    platform::hcPersonID};

// Separators go between identifiers only: 3, 7 and 12 give "3;7;12", and no rows give an empty
// text. Zeros and duplicates are kept as they come.
std::string JoinIDs(platform::TQELCollection& rows, int16_t column) {
    std::string out;
    for (int i = 0; i < rows.Count(); ++i) {
        if (i) out += ';';
        out += std::to_string(rows.ItemAs<TK8CacheItem>(i).FieldByColumnID(column).AsInteger());
    }
    return out;
}

const char* SideName(int side) { return side == psDebit ? "借方" : "贷方"; }

}  // namespace

// A rule outside the two month rules falls back to the login date, and year and period are then
// not looked at.
platform::TDateTime GzPzBusinessDate(int rule, platform::TDateTime loginDate, int year, int period) {
    if (rule != drPeriodFirstDay && rule != drPeriodLastDay) return loginDate;
    // Clamping keeps the month valid for EncodeDate: period 13 of 2024 with the last-day rule
    // gives 31 December 2024, period 0 counts as January. The last day follows leap years, so
    // period 2 of 2024 ends on the 29th.
    const int month = period < 1 ? 1 : period > 12 ? 12 : period;
    return platform::EncodeDate(year, month, rule == drPeriodFirstDay ? 1 : platform::DaysInAMonth(year, month));
}

std::array<int32_t, 5> GzPzCombDims(const TK8CacheItem* comb) {
    std::array<int32_t, 5> ids{};
    if (!comb) return ids;
    // The cast only serves the field access; the row is read and never changed here.
    auto& row = const_cast<TK8CacheItem&>(*comb);
    // Position d means the same dimension here, in TGzPzLine::DimIDs and in Save, since all of
    // them go through kDimColumns. Reordering that table alone would move identifiers to other
    // dimensions.
    for (size_t d = 0; d < ids.size(); ++d) ids[d] = row.FieldByColumnID(kDimColumns[d]).AsInteger();
    return ids;
}

// Not idempotent: a'b becomes a''b, and a second pass would give a''''b. Save therefore applies it
// once, while filling the row to send, and leaves the caller's line as it was.
std::string GzPzQuoted(const std::string& text) { return platform::StringReplace(text, "'", "''", platform::rfReplaceAll); }

// Both references are kept, not copied, so the context and the category row must outlive this
// object.
TGzPzTemplates::TGzPzTemplates(platform::TK8UIContext& context, TK8CacheItem& category)
    : context_(context), category_(category) {}

// Identifier and year are read from the category row at each call. A change in that row shows in
// the next request, while the caches still hold what the last Load brought.
int32_t TGzPzTemplates::GzLbID() const { return GzRowInt(category_, pj::gzlbRwID); }
int32_t TGzPzTemplates::GzYear() const { return GzRowInt(category_, pj::gzlbGzYear); }

void TGzPzTemplates::Load() {
    // All three caches are emptied before anything is requested, so an early return below cannot
    // leave lines or combinations of a former load beside new heads.
    heads_.Clear();
    lines_.Clear();
    combs_.Clear();
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_List);
    job.Data.GzLbID = GzLbID();
    job.Data.GzYear = GzYear();
    request.Execute();
    if (job.RecordSet()) platform::TableLabelByID(pj::tbl_Gz_CreatePzMain).LoadCacheItems(*job.RecordSet(), heads_);
    // Also reached when the service gave no record set. Without heads the identifier list of the
    // next request would be empty, so it is not sent.
    if (heads_.Count() == 0) return;

    platform::IQELRequest itemRequest(pj::GzServiceID);
    auto& items = itemRequest.Add<pj::TGzCreatePzItemJob>(pj::jm_GzCreatePzItem_List);
    items.Data.TempIDs = JoinIDs(heads_, pj::gzpmRwID);
    itemRequest.Execute();
    if (items.RecordSet()) platform::TableLabelByID(pj::tbl_Gz_CreatePzItem).LoadCacheItems(*items.RecordSet(), lines_);
    if (lines_.Count() == 0) return;

    platform::IQELRequest combRequest(pj::GzServiceID);
    auto& combs = combRequest.Add<pj::TGzCreatePzGetHsCombsJob>(pj::jm_GzGetHsCombs);
    // Lines without a combination add their 0 to this list, and lines sharing one repeat its
    // identifier.
    combs.Data.IDs = JoinIDs(lines_, pj::gzpiHsCombID);
    combRequest.Execute();
    if (combs.RecordSet()) platform::TableLabelByID(platform::tbl_HsCombs).LoadCacheItems(*combs.RecordSet(), combs_);
}

// The result points into heads_, so it is to be used before the next Load and fetched again
// afterwards.
TK8CacheItem* TGzPzTemplates::FindHead(int32_t tempID) {
    for (int i = 0; i < heads_.Count(); ++i)
        if (auto& head = heads_.ItemAs<TK8CacheItem>(i); head.FieldByColumnID(pj::gzpmRwID).AsInteger() == tempID)
            return &head;
    return nullptr;
}

TK8CacheItem* TGzPzTemplates::FindComb(int32_t combID) {
    // Zero or less stands for a line without a combination and is answered without a search.
    if (combID <= 0) return nullptr;
    for (int i = 0; i < combs_.Count(); ++i)
        if (auto& comb = combs_.ItemAs<TK8CacheItem>(i); comb.FieldByColumnID(platform::hcRwID).AsInteger() == combID)
            return &comb;
    return nullptr;
}

// Walks the cached lines once for each side, which groups the sides yet keeps the load order
// within them: credit A, debit B, credit C, debit D come out as B, D, A, C. An unknown template
// gives an empty list.
std::vector<TGzPzLine> TGzPzTemplates::LinesOf(int32_t tempID) {
    std::vector<TGzPzLine> out;
    for (int side : {psDebit, psCredit})
        for (int i = 0; i < lines_.Count(); ++i) {
            auto& row = lines_.ItemAs<TK8CacheItem>(i);
            if (row.FieldByColumnID(pj::gzpiTempID).AsInteger() != tempID ||
                row.FieldByColumnID(pj::gzpiSide).AsInteger() != side)
                continue;
            // DimsChosen stays false and DimIDs zero, so saving the line unchanged keeps its
            // combination by HsCombID. BizDate stays 0 too: only the rule is loaded, and the
            // caller has to work out the date.
            TGzPzLine line;
            line.Side = side;
            line.Summary = row.FieldByColumnID(pj::gzpiSummary).AsString();
            line.AccountID = row.FieldByColumnID(pj::gzpiKMID).AsInteger();
            line.AccountCode = row.FieldByColumnID(pj::gzpiKmCode).AsString();
            line.AccountName = row.FieldByColumnID(pj::gzpiKmName).AsString();
            line.RangeText = row.FieldByColumnID(pj::gzpiRangeText).AsString();
            line.RangeCondition = row.FieldByColumnID(pj::gzpiRangeCondition).AsString();
            line.ItemCaption = row.FieldByColumnID(pj::gzpiItemCaption).AsString();
            line.ItemExpression = row.FieldByColumnID(pj::gzpiItemExpression).AsString();
            line.Amount = row.FieldByColumnID(pj::gzpiAmount).AsFloat();
            line.Rate = row.FieldByColumnID(pj::gzpiRate).AsFloat();
            line.HsCombID = row.FieldByColumnID(pj::gzpiHsCombID).AsInteger();
            line.HsText = row.FieldByColumnID(pj::gzpiHsText).AsString();
            line.DateRule = row.FieldByColumnID(pj::gzpiDateRule).AsInteger();
            out.push_back(std::move(line));
        }
    return out;
}

std::string TGzPzTemplates::CheckSave(bool adding, const std::string& name, const std::vector<TGzPzLine>& lines) const {
    // The name is checked only when adding, because a template being modified is itself among the
    // cached heads and would collide with its own name.
    if (adding) {
        const std::string trimmed = platform::Trim(name);
        if (trimmed.empty()) return "请输入凭证名称！";
        auto& heads = const_cast<platform::TQELCollection&>(heads_);
        // The comparison covers the heads of the last Load, not the service's present state.
        for (int i = 0; i < heads.Count(); ++i)
            if (heads.ItemAs<TK8CacheItem>(i).FieldByColumnID(pj::gzpmTempName).AsString() == trimmed)
                return "已经存在这样的凭证，请重新输入凭证名称！";
    }
    bool debit = false, credit = false;
    for (const auto& line : lines) (line.Side == psDebit ? debit : credit) = true;
    if (!debit) return "请填入借方分录！";
    if (!credit) return "请填入贷方分录！";
    // Lines are counted separately for each side, so the message names the row within its side.
    // For debit, credit, credit with the last one lacking an account, it speaks of credit row 2,
    // not row 3.
    int number[2] = {0, 0};
    for (const auto& line : lines) {
        const int n = ++number[line.Side == psDebit ? 0 : 1];
        if (line.AccountID <= 0)
            return std::string(SideName(line.Side)) + "第" + std::to_string(n) + "行分录没有设置科目！";
    }
    return {};
}

int32_t TGzPzTemplates::Save(int32_t tempID, const std::string& name, int32_t pzGroupID,
                             const std::vector<TGzPzLine>& lines) {
    // RaiseMsgToUI throws, so a refused template never reaches the request below.
    if (const std::string refusal = CheckSave(tempID == 0, name, lines); !refusal.empty())
        platform::RaiseMsgToUI(refusal);
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzCreatePzJob>(tempID == 0 ? pj::jm_GzCreatePz_Add : pj::jm_GzCreatePz_Modify);
    job.Data.PzTempID = tempID;
    job.Data.TempName = platform::Trim(name);
    job.Data.PzGroupID = pzGroupID;
    job.Data.GzLbID = GzLbID();
    job.Data.GzYear = GzYear();
    job.Data.UserName = context_.GetCurrUser();
    const auto& itemLabel = platform::TableLabelByID(pj::tbl_Gz_CreatePzItem);
    const auto& combLabel = platform::TableLabelByID(platform::tbl_HsCombs);
    // Sends debit lines before credit lines, the same grouping LinesOf produces.
    for (int side : {psDebit, psCredit})
        for (const auto& line : lines) {
            if (line.Side != side) continue;
            TK8CacheItem& row = itemLabel.CreateEmptyCacheItem(job);
            // For a new template this is 0, as no identifier exists yet.
            row.FieldByColumnID(pj::gzpiTempID).SetAsInteger(tempID);
            row.FieldByColumnID(pj::gzpiKMID).SetAsInteger(line.AccountID);
            row.FieldByColumnID(pj::gzpiKmCode).SetAsString(line.AccountCode);
            row.FieldByColumnID(pj::gzpiKmName).SetAsString(line.AccountName);
            row.FieldByColumnID(pj::gzpiAmount).SetAsFloat(line.Amount);
            row.FieldByColumnID(pj::gzpiRate).SetAsFloat(line.Rate);
            row.FieldByColumnID(pj::gzpiSide).SetAsInteger(side);
            row.FieldByColumnID(pj::gzpiSummary).SetAsString(line.Summary);
            row.FieldByColumnID(pj::gzpiRangeText).SetAsString(GzPzQuoted(line.RangeText));
            row.FieldByColumnID(pj::gzpiRangeCondition).SetAsString(GzPzQuoted(line.RangeCondition));
            row.FieldByColumnID(pj::gzpiItemCaption).SetAsString(line.ItemCaption);
            row.FieldByColumnID(pj::gzpiItemExpression).SetAsString(GzPzQuoted(line.ItemExpression));
            row.FieldByColumnID(pj::gzpiHsText).SetAsString(line.HsText);
            row.FieldByColumnID(pj::gzpiDateRule).SetAsInteger(line.DateRule);
            row.FieldByColumnID(pj::gzpiGzYear).SetAsInteger(GzYear());
            // The combination: chosen dimensions are found or made by the
            // service ("10"); otherwise the stored identifier is kept ("11").
            TK8CacheItem& comb = combLabel.CreateEmptyCacheItem(row);
            bool anyDim = false;
            for (int32_t id : line.DimIDs) anyDim = anyDim || id > 0;
            // Chosen dimensions replace the stored combination. With DimIDs {0, 12, 0, 0, 0} the
            // row goes out with identifier 0 and mode "10"; with all five zero it goes out with
            // identifier 0 and mode "11", which leaves the line without a combination.
            if (line.DimsChosen) {
                for (int d = 0; d < 5; ++d) comb.FieldByColumnID(kDimColumns[d]).SetAsInteger(line.DimIDs[size_t(d)]);
                comb.FieldByColumnID(platform::hcRwID).SetAsInteger(0);
                comb.FieldByColumnID(platform::hcMode).SetAsString(anyDim ? "10" : "11");
            } else {
                // Nothing was chosen, so only the identifier is sent, for example 57 with mode
                // "11". The dimension columns are not filled from DimIDs, which may simply never
                // have been loaded.
                comb.FieldByColumnID(platform::hcRwID).SetAsInteger(line.HsCombID);
                comb.FieldByColumnID(platform::hcMode).SetAsString("11");
            }
            comb.FieldByColumnID(platform::hcHsText).SetAsString(line.HsText);
        }
    request.Execute();
    // Has to precede the search by name below, which can find a new template only in freshly
    // loaded heads.
    Load();
    if (tempID != 0) return tempID;
    // It was sent as 0 for a new template, so a positive value here is the service's answer.
    if (job.Data.PzTempID > 0) return job.Data.PzTempID;
    // A service that does not say the new identifier: the template of that
    // name (names are unique in the category).
    for (int i = 0; i < heads_.Count(); ++i)
        if (auto& head = heads_.ItemAs<TK8CacheItem>(i);
            head.FieldByColumnID(pj::gzpmTempName).AsString() == platform::Trim(name))
            return head.FieldByColumnID(pj::gzpmRwID).AsInteger();
    // Zero tells the caller that the identifier of the new template could not be determined.
    return 0;
}

void TGzPzTemplates::Delete(int32_t tempID, const std::string& name) {
    // An identifier of zero or less means no stored template: nothing is sent and the caches stay
    // as they are.
    if (tempID <= 0) return;
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_Delete);
    job.Data.PzTempID = tempID;
    job.Data.TempName = platform::Trim(name);
    job.Data.GzLbID = GzLbID();
    job.Data.GzYear = GzYear();
    request.Execute();
    Load();
}

// Has the service add up the line's expression over the rows its condition selects. The line
// itself is not changed; the caller has to put the result into Amount before building a voucher.
double TGzPzTemplates::LineAmount(const TGzPzLine& line, int period) {
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzGetPzItemQuantityJob>(pj::jm_GzGetPzItemQuantity);
    job.Data.GzLbID = GzLbID();
    job.Data.GzYear = GzYear();
    job.Data.GzPeriod = period;
    job.Data.Condition = line.RangeCondition;
    job.Data.SumItem = line.ItemExpression;
    request.Execute();
    const platform::Variant value = job.FirstValue();
    // A null total counts as 0. The -3 is the power of ten to round to, so 1234.5678 becomes
    // 1234.568.
    return platform::SimpleRoundTo(value.IsNull() ? 0.0 : value.AsDouble(), -3);
}

std::string TGzPzTemplates::PeriodWarning(int period) {
    auto ledger = GzRunQuery("select ZtYear as ZtYear,ZTCurrPeriod as ZTPeriod from Sys_Accounts");
    // Both queries give year and period in the same column order, which the reads by position
    // below depend on.
    auto payroll = GzRunQuery("select GzYear as ZtYear,GzPeriod as ZTPeriod from gz_gzlb where RwID=" +
                              std::to_string(GzLbID()));
    // If either side cannot be read there is nothing to compare, and the answer is the same empty
    // text as for matching periods.
    if (!ledger || !payroll) return {};
    ledger->First();
    payroll->First();
    if (ledger->Eof() || payroll->Eof()) return {};
    const int ledgerYear = ledger->Fields(0).AsInteger(), payrollYear = payroll->Fields(0).AsInteger();
    // The ledger's period is held against the period passed in, not the category's own. Ledger
    // 2024/5 with category year 2024 and period 4 gives the warning.
    if (ledgerYear != payrollYear || ledger->Fields(1).AsInteger() != period) return "期间不相同";
    return {};
}

std::unique_ptr<TK8CacheItem> TGzPzTemplates::BuildVoucher(TK8CacheItem& head, const std::vector<TGzPzLine>& lines) {
    const auto& headLabel = platform::TableLabelByID(platform::tbl_AcctVchr);
    const auto& itemLabel = platform::TableLabelByID(platform::tbl_AcctVchrItem);
    const auto& combLabel = platform::TableLabelByID(platform::tbl_HsCombs);
    auto voucher = headLabel.CreateEmptyCacheItem();
    voucher->FieldByColumnID(platform::avPzGroupID).SetAsInteger(head.FieldByColumnID(pj::gzpmPzGroupID).AsInteger());
    // Year and period come from the context. The payroll period chosen by the user is not known
    // here; CreateVoucher passes it to PeriodWarning only.
    voucher->FieldByColumnID(platform::avPeriod).SetAsInteger(context_.GetCurrPeriod());
    voucher->FieldByColumnID(platform::avZTYear).SetAsInteger(context_.GetCurrYear());
    voucher->FieldByColumnID(platform::avTemplateID).SetAsInteger(head.FieldByColumnID(pj::gzpmRwID).AsInteger());
    platform::SetAcctVchrType(*voucher, 0);
    voucher->FieldByColumnID(platform::avMaker).SetAsString(context_.GetCurrUser());
    voucher->FieldByColumnID(platform::avVchrDate).SetAsDateTime(context_.GetCurrLoginDate());
    // Totals of what is really booked, after rounding and after negative amounts have changed
    // sides.
    platform::Currency debit, credit;
    for (int side : {psDebit, psCredit})
        for (const auto& line : lines) {
            if (line.Side != side) continue;
            // the amount times the rate, exactly, to the cent half away from zero
            const platform::Currency amount =
                platform::ConvertMoney(platform::MoneyOf(line.Amount), line.Rate, platform::TRateMode::Multiply, 2);
            // Left before an entry is created, so the voucher's count further down covers booked
            // entries only.
            if (amount == platform::Currency()) continue;  // rounds to zero
            // A negative amount is booked on the other side.
            const bool onDebit = (side == psDebit) == (amount > platform::Currency());
            const platform::Currency value = amount < platform::Currency() ? -amount : amount;
            TK8CacheItem& item = itemLabel.CreateEmptyCacheItem(*voucher);
            item.FieldByColumnID(platform::aviDigest).SetAsString(line.Summary);
            item.FieldByColumnID(platform::aviKMID).SetAsInteger(line.AccountID);
            item.FieldByColumnID(kItemHsCombID).SetAsInteger(line.HsCombID);
            // The entry keeps the combination's identifier even if the cache has no such row; only
            // the copy with its dimensions is then missing.
            if (TK8CacheItem* comb = FindComb(line.HsCombID)) {
                // A new row under the entry is filled instead of attaching the cached one, which
                // stays in combs_ for other lines and later vouchers.
                TK8CacheItem& copy = combLabel.CreateEmptyCacheItem(item);
                copy.FieldByColumnID(platform::hcRwID).SetAsInteger(line.HsCombID);
                for (int16_t column : kDimColumns)
                    if (const int32_t id = comb->FieldByColumnID(column).AsInteger(); id > 0)
                        copy.FieldByColumnID(column).SetAsInteger(id);
                copy.FieldByColumnID(platform::hcHsText).SetAsString(comb->FieldByColumnID(platform::hcHsText).AsString());
            }
            // Exactly one of the two columns is set, always to a positive value. The summary in
            // CreateVoucher tells the sides apart by this.
            item.FieldByColumnID(onDebit ? platform::aviDebit : platform::aviCredit).SetAsCurrency(value);
            (onDebit ? debit : credit) += value;
            item.FieldByColumnID(kItemZTYear).SetAsInteger(context_.GetCurrYear());
            // Taken as the caller set it; DateRule is not evaluated here.
            item.FieldByColumnID(kItemBizDate).SetAsDateTime(line.BizDate);
        }
    // Has to come before the comparison of totals: without entries both are zero and would pass as
    // balanced.
    if (voucher->Count() == 0) platform::RaiseMsgToUI("凭证的所有分录都为0不能生成凭证.");
    // The comparison has no tolerance, so rounding line by line can cause a refusal: three debit
    // lines of 100 at a rate of one third make 99.99 against a credit of 100.00.
    if (debit != credit)
        platform::RaiseMsgToUI("凭证借方合计" + platform::FormatCurr("0.00", debit) + "与贷方合计" +
                               platform::FormatCurr("0.00", credit) +
                               "不相等，不能生成凭证。");
    return voucher;
}

std::unique_ptr<TK8CacheItem> TGzPzTemplates::CreateVoucher(int32_t tempID, const std::vector<TGzPzLine>& lines,
                                                            int period) {
    TK8CacheItem* head = FindHead(tempID);
    if (!head) platform::RaiseMsgToUI("请选择凭证模板！");
    // Only a warning: whatever the message box answers, the voucher is still built.
    if (const std::string warning = PeriodWarning(period); !warning.empty()) platform::K8MsgWarnEx(warning);
    auto voucher = BuildVoucher(*head, lines);
    platform::TK8CchItmEditrWithInstFA atom;
    atom.TableID = platform::tbl_AcctVchr;
    atom.EditKind = 0;
    atom.EditAction = 2;
    // The atom holds a plain pointer while this function keeps ownership, so the voucher must stay
    // alive through the dispatch. What the receiver writes into the row is read back below.
    atom.Row = voucher.get();
    // Without a ledger to take it the voucher is not made: said, not passed over.
    if (!platform::DoFilterObject(atom, 1).Handled) platform::RaiseMsgToUI("没有总账接收凭证，凭证没有生成。");
    // BuildVoucher sets no number, so it can be read only after the dispatch. Group word 记 and
    // number 12 give "记-12".
    const std::string number = head->FieldByColumnID(pj::gzpmPzGroupWord).AsString() + "-" +
                               std::to_string(voucher->FieldByColumnID(platform::avNumber).AsInteger());
    context_.LogMsg("生成凭证", number);
    // The ledger's voucher editor is not part of this system: the voucher it
    // took is shown here, a line for each entry.
    std::string shown = "已生成凭证 " + number + "。";
    // Goes through the voucher's entries, not the template lines, because zero amounts were
    // dropped and negative ones changed sides.
    for (int i = 0; i < voucher->Count(); ++i) {
        auto& item = voucher->ItemAs<TK8CacheItem>(i);
        const platform::Currency debit = item.FieldByColumnID(platform::aviDebit).AsCurrency();
        const int32_t account = item.FieldByColumnID(platform::aviKMID).AsInteger();
        // Finds the first template line with the entry's account. Only code and name are taken
        // from it, so several lines on one account do no harm; an account found in no line is
        // shown by its identifier.
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const TGzPzLine& l) { return l.AccountID == account; });
        shown += std::string("\n") + (debit != platform::Currency() ? "借 " : "贷 ") +
                 (line != lines.end() ? line->AccountCode + " " + line->AccountName : std::to_string(account)) + " " +
                 platform::FormatCurr("0.00", debit != platform::Currency()
                                                  ? debit
                                                  : item.FieldByColumnID(platform::aviCredit).AsCurrency()) +
                 " 摘要“" + item.FieldByColumnID(platform::aviDigest).AsString() + "”";
    }
    platform::K8MsgHint(shown);
    return voucher;
}

}  // namespace payroll_client
