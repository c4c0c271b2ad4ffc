/*
 * Runs the payables bills that share the YF_Yfk1 head: the ordinary bill with payment-plan rows,
 * its opening variant, and the other bill with account rows. A shared base reacts to head edits,
 * binds the audit, red-reversal and hang buttons, and turns a copied bill into a red one. On save
 * a model checks the bill and writes accounting year, period and balances into the head before it
 * answers. The red button leaves the source's row ID and code in two members that
 * BeforeRedLiquidte reads later, so the click has to fill them first. The opening variant also
 * keeps an editable flag, which ComputeEditable refreshes on init and on find.
 */
#include "K8_Util_PayableInvoiceBusinessModel.h"

#include "platform/core/money.h"
#include "platform/billdesign/billactions.h"
#include "platform/core/currency.h"
#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/ledgertables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "K8_Job_Payable_BillProcess.h"

namespace payables_models {

using namespace platform::payables_tables;
using platform::Currency;

K8_REGISTER_BILLMODELS(TPayableInvoiceBusinessModel, TPayableInitInvoiceBusinessModel,
                       TPayableOtherInvoiceBusinessModel);

namespace {

// The origin dialog of a payables bill.
constexpr platform::ClassID kBillOriginFrame = 0x11c20019;


}  // namespace

// ---- what both bills share

void TPayableBillModelBase::AfterAdd() {
    TPayableBusinessModel::AfterAdd();
    const platform::TDateTime login = PybContext().GetCurrLoginDate();
    // A date the inherited step already filled in is kept; just a null or zero one takes the login
    // date.
    for (int16_t c : {ycBillDate, ycYwDate})
        if (HeadField(c).IsNull() || HeadField(c).AsDateTime() == 0) HeadField(c).SetAsDateTime(login);
    RefreshCtrlColumnSets();
}

void TPayableBillModelBase::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TPayableBusinessModel::CCSValueChangeEvent(table, cs);
    // The local amount is not among the watched columns, so writing it below does not start this
    // calculation again.
    if (Reinited() || table != tbl_YF_Yfk1 || (cs.ColumnID() != ycMoney && cs.ColumnID() != ycRate)) return;
    // An amount of 100 at rate 6.5 gives 650; a rate of 0 or below counts as 1 and leaves 100.
    const double rate = HeadField(ycRate).AsFloat();
    // the base amount: the amount times the rate, exactly, in the money type's rounding
    HeadField(ycLocalMoney).SetAsCurrency(platform::ConvertMoney(platform::MoneyOf(HeadField(ycMoney).AsFloat()),
                                                                 rate > 0 ? rate : 1, platform::TRateMode::Multiply, 4,
                                                                 platform::TMoneyRounding::HalfToEven));
    RefreshCtrlColumnSets();
}

void TPayableBillModelBase::Notify(int code) {
    TPayableBusinessModel::Notify(code);
    // Looked up again at each notification, whatever its code. The result may be null, so the red
    // button's handler tests it before use.
    redFlagSet_ = GetMasterCtrlColumnSets().FindColumnSet(ycRedBlueFlag);
}

bool TPayableBillModelBase::CheckIsCanRed() { return CanRedByColumns(ycIsCreatePz, ycRedBlueFlag); }

// Turns the copied head into a red bill booked in the current period. The inherited step runs
// before the writes, so the values set here have the last word over whatever the copy brought
// along.
void TPayableBillModelBase::BeforeRedLiquidte() {
    // The red bill is already the copy here: code and row ID are the source's, taken before.
    const std::string code = redSourceCode_;
    const int32_t sourceID = redSourceID_;
    TPayableBusinessModel::BeforeRedLiquidte();
    platform::TK8CacheItem& head = Head();
    const platform::TK8UIContext& ctx = PybContext();
    const int moduleYear = ctx.GetModuleYear();
    const int period = ctx.GetCurrPeriod();
    // Both dates become the first day of the current period, whatever dates the source bill had;
    // the accounting period is then derived from that same date.
    const platform::TDateTime date = FirstDayOfPeriod(moduleYear, period);
    head.FieldByColumnID(ycYear).SetAsInteger(ctx.GetCurrYear());
    head.FieldByColumnID(ycBlueBillRwID).SetAsInteger(sourceID);
    head.FieldByColumnID(ycRedBlueFlag).SetAsInteger(1);
    // The audit and voucher marks belong to the source. Left on the copy they would make
    // RefusedByState block changing or deleting the new red bill.
    head.FieldByColumnID(ycIsAudit).SetAsBoolean(false);
    head.FieldByColumnID(ycAuditor).Clear();
    head.FieldByColumnID(ycIsCreatePz).SetAsBoolean(false);
    head.FieldByColumnID(ycBillDate).SetAsDateTime(date);
    head.FieldByColumnID(ycYwDate).SetAsDateTime(date);
    head.FieldByColumnID(ycAccYear).SetAsInteger(moduleYear);
    head.FieldByColumnID(ycOperator).SetAsString(ctx.GetCurrUser());
    head.FieldByColumnID(ycAccPeriod).SetAsInteger(ctx.PeriodOfDate(date));
    head.FieldByColumnID(ycRemark).SetAsString("红冲第\"" + code + "\"号单据");
    RefreshCtrlColumnSets();
}

// 48, 49, 50 and 52 are the amount, the local amount and the two balances named in the header. 51
// is left out because it holds the remark, so the list cannot be shortened to a range.
bool TPayableBillModelBase::IsRedHeadColumn(int16_t column) {
    switch (column) {
    case 48: case 49: case 50: case 52: case 58: case 59: case 60: case 70: case 71: case 72:
        return true;
    default:
        return false;
    }
}

void TPayableBillModelBase::HangToAccount() {
    const std::string id = platform::Trim(std::to_string(BillRowID()));
    // A bill that was not stored yet has row ID 0 and leaves quietly, without a request.
    if (id.empty() || id == "0") return;
    const int32_t rowID = BillRowID();
    platform::IQELRequest request(PayablesServiceID);
    // The flag on the loaded head picks the direction: a hung bill is taken off, another one is
    // hung.
    auto& job = request.Add<payables_jobs::THangToAccountJob>(
        HeadField(ycHangAccount).AsBoolean() ? payables_jobs::jmhUnHang : payables_jobs::jmhHang);
    job.BillRwIDs = id;
    request.Execute();
    // The service works on the stored bill, so the model loads it again by the row ID kept above.
    // An exception from Execute skips the reload.
    FindBill(rowID);
    RefreshDataObj(0);
}

// Handlers are called in two modes: 1 refreshes the button's look, 2 carries out the click. They
// capture this, so the bindings must not outlive the model.
void TPayableBillModelBase::BindRedAndHang() {
    // The audit button audits a stored bill, or takes its audit back.
    BindPybAction(platform::baAudit, [this](platform::TQELUIActionInfo& info, int mode) {
        // Read at call time, so a click reverses the audit state the bill has now, not the one it
        // had when the button was bound.
        const bool audited = HeadField(ycIsAudit).AsBoolean();
        if (mode == 1) {
            // An unaudited bill needs to be stored and in browsing; an audited one must also pass
            // CheckIsCanCancelAudit, since the click would take its audit back.
            info.Enabled = GetBillState() == platform::bsBrowsing && BillRowID() > 0 &&
                           (!audited || CheckIsCanCancelAudit());
            info.Checked = audited;
        } else if (mode == 2) {
            AuditBill(!audited);
        }
    });
    BindPybAction(paRedPayable, [this](platform::TQELUIActionInfo& info, int mode) {
        if (mode == 1) {
            info.Enabled = GetBillState() == platform::bsBrowsing;
            // The mark is set for a red bill (1) but not for a bill that was itself reversed (2).
            if (redFlagSet_) redFlagSet_->Checked = redFlagSet_->Value().AsInt64() == 1;
        } else if (mode == 2) {
            // Both have to be taken before RedLiquidate: once that runs, the head is the copy, and
            // the link back and the remark would name the wrong bill.
            redSourceID_ = BillRowID();
            redSourceCode_ = HeadField(ycBillCode).AsString();
            RedLiquidate();
        }
    });
    BindPybAction(paHangAccount, [this](platform::TQELUIActionInfo& info, int mode) {
        if (mode == 1) {
            // Unlike the red button this one is also enabled outside browsing; just a new bill is
            // refused, and for it caption and image stay as they were.
            info.Enabled = GetBillState() != platform::bsNew;
            if (!info.Enabled) return;
            // The caption names what a click would do, so a hung bill offers to be taken off.
            info.Caption = HeadField(ycHangAccount).AsBoolean() ? "取消挂账" : "挂账";
            info.ImageIndex = 45;
        } else if (mode == 2) {
            HangToAccount();
        }
    });
}

// Both balances are overwritten with the full amount, so a part already settled would be
// forgotten. The BeforeSave methods return before this call when the model is idle.
void TPayableBillModelBase::SetYearPeriodAndBalances() {
    platform::TK8CacheItem& head = Head();
    head.FieldByColumnID(ycAccYear).SetAsInteger(GetYearByYwDate(ycYwDate));
    head.FieldByColumnID(ycAccPeriod).SetAsInteger(GetPeriodByYwDate(ycYwDate));
    // Amounts are kept in ten-thousandths: the balances are the amount to 4 decimals.
    const Currency money = head.FieldByColumnID(ycMoney).AsCurrency();
    head.FieldByColumnID(ycSecondBalance).SetAsCurrency(money);
    head.FieldByColumnID(ycBalance).SetAsCurrency(money);
    RefreshCtrlColumnSets();
}

// ---- the payables bill

bool TPayableInvoiceBusinessModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_YF_Yfk1;
    detail = tbl_YF_Yfk3;
    assist = 0;
    return true;
}

void TPayableInvoiceBusinessModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TPayableBillModelBase::DefineObjFilter(definer);
    BindRedAndHang();
    BindPybAction(paBillOrigin, [this](platform::TQELUIActionInfo& info, int mode) {
        // The dialog receives the bill's row ID, and the button is enabled while browsing.
        if (mode == 1) info.Enabled = GetBillState() == platform::bsBrowsing;
        else if (mode == 2) platform::GetFrameMgr().ShowModalFrame(this, kBillOriginFrame, nullptr, BillRowID());
    });
}

bool TPayableInvoiceBusinessModel::BeforeSave() {
    // The year check comes before the idle exit, so it can refuse a save for which nothing is
    // recalculated.
    if (!CheckHistoricalYear()) return false;
    if (GetState() == platform::bmsIdle) return true;
    SetYearPeriodAndBalances();
    return true;
}

namespace {

// The first refusal of a bill that may not be changed or deleted.
bool RefusedByState(TPayableBusinessModel& model, bool checkRed, const char* verb) {
    const std::string tail = std::string(",不能") + verb + ".";
    if (checkRed && model.HeadField(ycRedBlueFlag).AsInteger() == 2) {
        platform::K8MsgHint("单据已经被红冲" + tail);
        return true;
    }
    if (model.HeadField(ycIsAudit).AsBoolean()) {
        platform::K8MsgHint("单据已经审核" + tail);
        return true;
    }
    if (model.HeadField(ycIsCreatePz).AsBoolean()) {
        platform::K8MsgHint("单据已经生成凭证" + tail);
        return true;
    }
    return false;
}

}  // namespace

bool TPayableInvoiceBusinessModel::BillCanModify() {
    // The inherited refusal ends the check here, so the state messages are not shown on top of it.
    if (!TPayableBillModelBase::BillCanModify()) return false;
    return !RefusedByState(*this, true, "修改");
}

bool TPayableInvoiceBusinessModel::BillCanDelete() {
    if (!TPayableBillModelBase::BillCanDelete()) return false;
    return !RefusedByState(*this, true, "删除");
}

// In the payment-plan rows just the amount changes sign; their dates stay.
bool TPayableInvoiceBusinessModel::CheckIsRedColumn(uint32_t table, int16_t column) {
    if (table == tbl_YF_Yfk1) return IsRedHeadColumn(column);
    return table == tbl_YF_Yfk3 && column == ypMoney;
}

void TPayableInvoiceBusinessModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TPayableBillModelBase::CCSValueChangeEvent(table, cs);
    // With two or more plan rows the head no longer drives them, so a split entered by hand is not
    // overwritten.
    if (Reinited() || table != tbl_YF_Yfk1 || GetBillDetailCount() > 1) return;
    const int16_t column = cs.ColumnID();
    if (column == ycMoney) {
        // The first amount typed creates the plan row: a head amount of 1000 on a bill without
        // rows yields one row of 1000.
        if (GetBillDetailCount() == 0) InsertItem(0, 0);
        platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
        details.LocateIndex(0);
        platform::TK8CacheItem& plan = BillDataObj().DetailItem(0);
        // A date already on the plan row survives a change of the amount; an empty one takes the
        // business date.
        if (plan.FieldByColumnID(ypDate).IsNull() || plan.FieldByColumnID(ypDate).AsDateTime() == 0)
            plan.FieldByColumnID(ypDate).SetAsDateTime(HeadField(ycYwDate).AsDateTime());
        plan.FieldByColumnID(ypMoney).SetAsCurrency(HeadField(ycMoney).AsCurrency());
        details.Refresh();
    } else if (column == ycYwDate && GetBillDetailCount() == 1) {
        // Here the plan date follows the business date even if it was filled before, unlike in the
        // amount branch above.
        platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
        details.LocateIndex(0);
        BillDataObj().DetailItem(0).FieldByColumnID(ypDate).SetAsDateTime(HeadField(ycYwDate).AsDateTime());
        details.Refresh();
    }
}

// ---- the opening payables bill

bool TPayableInitInvoiceBusinessModel::ComputeEditable() {
    // Two answers leave this method: the result says whether the module's year is the current one,
    // and editable_ says whether opening bills may change. The flag starts at false, so the early
    // return below locks them.
    editable_ = false;
    platform::TK8UIContext& ctx = PybContext();
    platform::IQELRecordSet rs =
        ctx.OpenRecordSet("select ztYear,StartYear from JC_PeriodSet Where ServiceID=297861136");
    const int current = ctx.GetCurrYear();
    // Without its period-set row the module follows the login, not in use
    // yet: a fresh database takes opening bills.
    const int ztYear = rs->Eof() ? current : rs->Fields(0).AsInteger();
    // A missing row reads as 0, the same as a module without a start of use, and so leads to the
    // count below.
    const int startYear = rs->Eof() ? 0 : rs->Fields(1).AsInteger();
    if (ztYear != current) return false;
    // With current year 2024 and ztYear 2024, a start year of 2024 unlocks opening bills, 2023
    // keeps them locked, and 0 lets the bills of 2023 decide.
    if (ztYear == startYear) editable_ = true;
    if (startYear == 0) {
        const int64_t count =
            ctx.OpenValue("Select count(*) from YF_Yfk1 where ztYear=" + std::to_string(current - 1) + " and IsInit=0")
                .AsInt64();
        // A single ordinary bill in the previous year is enough to keep opening bills locked.
        if (count <= 0) editable_ = true;
    }
    return true;
}

void TPayableInitInvoiceBusinessModel::InitModel() {
    // When the module's year is not the current one, the inherited initialisation is skipped
    // altogether.
    if (ComputeEditable()) TPayableInvoiceBusinessModel::InitModel();
}

void TPayableInitInvoiceBusinessModel::AfterFind(int32_t rowID) {
    TPayableInvoiceBusinessModel::AfterFind(rowID);
    // The flag is worked out again for each bill found; the result is dropped because the bill is
    // loaded already.
    ComputeEditable();
}

// Does not ask editable_, unlike the add, modify and delete checks below, which test it first.
bool TPayableInitInvoiceBusinessModel::CheckBill() {
    return !RefusedWhenStarted("应付系统已经启用，不允许录入期初单据！") && TPayableInvoiceBusinessModel::CheckBill();
}

bool TPayableInitInvoiceBusinessModel::BeforeAdd() {
    // editable_ stands first, so a locked model refuses without reaching RefusedWhenStarted or its
    // message. Modifying and deleting follow the same order.
    return editable_ && !RefusedWhenStarted("应付系统已经启用，不允许录入期初单据！") &&
           TPayableInvoiceBusinessModel::BeforeAdd();
}

bool TPayableInitInvoiceBusinessModel::BillCanModify() {
    return editable_ && !RefusedWhenStarted("应付系统已经启用，不允许修改期初单据！") &&
           TPayableInvoiceBusinessModel::BillCanModify();
}

bool TPayableInitInvoiceBusinessModel::BillCanDelete() {
    return editable_ && !RefusedWhenStarted("应付系统已经启用，不允许删除期初单据！") &&
           TPayableInvoiceBusinessModel::BillCanDelete();
}

platform::TDateTime TPayableInitInvoiceBusinessModel::OpeningLimit() const {
    const platform::TK8UIContext& ctx = PybContext();
    const int current = ctx.GetCurrYear();
    // With a start year of 2023 and current year 2024 the limit is 1 January 2024; with a start in
    // 2024 it is the start date itself.
    return ctx.GetStartYear() < current ? platform::EncodeDate(current, 1, 1) : ctx.GetStartDate();
}

void TPayableInitInvoiceBusinessModel::AfterAdd() {
    TPayableInvoiceBusinessModel::AfterAdd();
    // An opening bill lies before the start of use: it is dated, and of
    // business on, the day before, until the person says otherwise.
    const platform::TDateTime limit = OpeningLimit();
    // One day before such a limit would be zero or less, and zero counts as an empty date here, so
    // the login dates stay.
    if (limit <= 1) return;
    platform::TK8CacheItem& head = Head();
    // Replaces the login dates the inherited AfterAdd has just written: a limit of 1 January 2024
    // gives 31 December 2023.
    for (int16_t c : {ycBillDate, ycYwDate}) head.FieldByColumnID(c).SetAsDateTime(limit - 1);
    RefreshCtrlColumnSets();
}

bool TPayableInitInvoiceBusinessModel::BeforeSave() {
    // The inherited save writes the balances, and also a year and period that are replaced below.
    // Its answer is held back until the head is complete.
    const bool answer = TPayableInvoiceBusinessModel::BeforeSave();
    platform::TK8CacheItem& head = Head();
    head.FieldByColumnID(ycInit).SetAsBoolean(true);
    const platform::TDateTime date = head.FieldByColumnID(ycYwDate).AsDateTime();
    const platform::TDateTime limit = OpeningLimit();
    // The limit itself is refused too: with 1 January 2024 as the limit, 31 December 2023 is the
    // last date that passes.
    if (date >= limit) {
        platform::K8MsgHint("业务日期必须小于帐套启用日期.");
        return false;
    }
    int year = 0;
    int period = 0;
    GetAccYearAndPeriodByDate(date, year, period);
    head.FieldByColumnID(ycAccYear).SetAsInteger(year);
    head.FieldByColumnID(ycAccPeriod).SetAsInteger(period);
    RefreshCtrlColumnSets();
    return answer;
}

// The year is the date's own, but the period is looked up by moving month and day into the current
// year: 20 November 2023 gives year 2023 and, in 2024, the period of 20 November 2024.
void TPayableInitInvoiceBusinessModel::GetAccYearAndPeriodByDate(platform::TDateTime date, int& year, int& period) {
    const platform::DateParts parts = platform::DecodeDate(date);
    year = parts.Year;
    const platform::TK8UIContext& ctx = PybContext();
    // Counts down until the day exists: 29 February 2024 seen from 2025 fails once and becomes 28
    // February 2025. The loop ends because each month has a day 28.
    int day = parts.Day;
    platform::TDateTime moved = 0;
    while (!platform::TryEncodeDate(ctx.GetCurrYear(), parts.Month, day, moved)) --day;  // 29 February
    period = ctx.PeriodOfDate(moved);
}

// The condition goes out both through the parameter and as the result; the alias is not used, so
// the column name stays unqualified.
std::string TPayableInitInvoiceBusinessModel::GetBrowseBillFilter(const std::string&, bool& flag, std::string& filter) {
    filter = " IsInit=1";
    flag = true;
    return filter;
}

// ---- the other payables bill

bool TPayableOtherInvoiceBusinessModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_YF_Yfk1;
    detail = tbl_YF_Yfk2;
    assist = 0;
    return true;
}

void TPayableOtherInvoiceBusinessModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TPayableBillModelBase::DefineObjFilter(definer);
    BindRedAndHang();
    // Made from other bills only: the window offers 增加 greyed.
    BindAction(platform::baAdd, [](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        // Mode 2 is ignored. Should an add be asked for by another way, BeforeAdd in the header
        // still answers false.
        if (mode == 1) info.Enabled = false;
    });
}

bool TPayableOtherInvoiceBusinessModel::BeforeSave() {
    if (!CheckHistoricalYear()) return false;
    const int count = GetBillDetailCount();
    // A bill without account rows is refused without a message.
    if (count == 0) return false;
    // Both sides in ten-thousandths, each amount rounded on its own.
    int64_t sideA = HeadField(ycMoney).AsCurrency().Value;
    // The head amount counts as the first entry of side A. A head of 1000, a row of 200 on its
    // side and an opposite row of 1200 give 1200 against 1200 and pass.
    int64_t sideB = 0;
    const int year = PybContext().GetCurrYear();
    for (int i = 0; i < count; ++i) {
        platform::TK8CacheItem& row = BillDataObj().DetailItem(i);
        row.FieldByColumnID(yaYear).SetAsInteger(year);
        const int64_t amount = row.FieldByColumnID(yaMoney).AsCurrency().Value;
        // A direction code other than kOppositeDirection, an empty one included, counts on the
        // head's side.
        if (row.FieldByColumnID(yaDirection).AsInteger() == kOppositeDirection) sideB += amount;
        else sideA += amount;
    }
    // The comparison is between integers without tolerance, so a difference of 0.0001 is already
    // refused.
    if (sideA != sideB) {
        platform::K8MsgHint("借贷方金额不平!");
        return false;
    }
    // Rows are numbered from 1 in the messages, and the first faulty row ends the save.
    for (int i = 0; i < count; ++i)
        if (!IsValidFzHsData(i + 1, BillDataObj().DetailItem(i))) return false;
    // An idle model has its rows checked all the same, but its year, period and balances are left
    // alone.
    if (GetState() == platform::bmsIdle) return true;
    SetYearPeriodAndBalances();
    return true;
}

bool TPayableOtherInvoiceBusinessModel::IsValidFzHsData(int n, platform::TK8CacheItem& row) {
    const int32_t accountID = row.FieldByColumnID(yaAccount).AsInteger();
    // A null account stands for two cases, no account chosen and an account the lookup does not
    // find; both end in the same message.
    platform::TK8CacheItem* account =
        accountID > 0 ? GetK8Context().LookUpBaseData(0x10205, 1, platform::Variant(int64_t(accountID))) : nullptr;
    if (!account) {
        platform::K8MsgHint("表体科目不能为空！");
        return false;
    }
    // Answers false itself so that a check can return it directly. For row 2 and 部门 the message
    // reads 提示信息:第2行部门不能为空.
    auto missing = [n](const char* what) {
        platform::K8MsgHint("提示信息:第" + std::to_string(n) + "行" + what + "不能为空.");
        return false;
    };
    // An account of this kind needs both the settlement mode and the note number; blanks alone do
    // not count as a note number.
    if (account->FieldByColumnID(kPybAccountKindColumn).AsInteger() == 13 &&
        (row.FieldByColumnID(yaSettleMode).AsInteger() <= 0 ||
         platform::Trim(row.FieldByColumnID(yaNoteNo).AsString()).empty()))
        return missing("结算方式和票据号");
    struct TTagNeed {
        const char* Tag;
        int16_t Column;
        const char* Name;
    };
    // Links an account's tag to the row column it makes compulsory. An account tagged XM and BM
    // asks for project and department; a tag not listed here asks for nothing.
    static constexpr TTagNeed kNeeds[] = {{"XM", yaProject, "项目"},   {"BM", yaDept, "部门"},
                                          {"WLGY", yaSupplier, "供应商"}, {"WLKH", yaCustomer, "客户"},
                                          {"WLGR", yaPerson, "职员"}};
    const std::string tags = account->FieldByColumnID(kPybAccountTagsColumn).AsString();
    const int tagCount = platform::GetFzHsTagCount(tags);
    for (int i = 0; i < tagCount; ++i) {
        const std::string tag = platform::GetFzHsTag(tags, i);
        if (tag.empty()) continue;
        for (const TTagNeed& need : kNeeds)
            if (platform::SameText(tag, need.Tag) && row.FieldByColumnID(need.Column).AsInteger() <= 0)
                return missing(need.Name);
    }
    return true;
}

// Refuses an audited or vouchered bill without a message of its own, and does not look at the
// reversed flag.
bool TPayableOtherInvoiceBusinessModel::BillCanModify() {
    if (!TPayableBillModelBase::BillCanModify()) return false;
    return !HeadField(ycIsAudit).AsBoolean() && !HeadField(ycIsCreatePz).AsBoolean();
}

// Passes false for checkRed, so the reversed flag does not count here either, but this check does
// tell the reason.
bool TPayableOtherInvoiceBusinessModel::BillCanDelete() {
    if (!TPayableBillModelBase::BillCanDelete()) return false;
    return !RefusedByState(*this, false, "删除");
}

bool TPayableOtherInvoiceBusinessModel::CheckIsRedColumn(uint32_t table, int16_t column) {
    if (table == tbl_YF_Yfk1) return IsRedHeadColumn(column);
    return table == tbl_YF_Yfk2 && (column == yaMoney || column == yaLocalMoney);
}

void TPayableOtherInvoiceBusinessModel::CCSDataIndexChangeEvent(uint32_t table, platform::TK8CtrlColumnSets& sets,
                                                                int index) {
    TPayableBillModelBase::CCSDataIndexChangeEvent(table, sets, index);
    // The index can lie outside the rows, so it is tested before DetailItem is asked for one.
    if (GetState() == platform::bmsIdle || !BillDataObj().GetMasterCacheItem() || index < 0 ||
        index >= GetBillDetailCount())
        return;
    platform::TK8CacheItem& row = BillDataObj().DetailItem(index);
    // The answer is dropped: moving to a row merely shows what it still lacks, and the save does
    // the refusing. A row without an account stays quiet.
    if (row.FieldByColumnID(yaAccount).AsInteger() > 0) IsValidFzHsData(index + 1, row);
}

}  // namespace payables_models
