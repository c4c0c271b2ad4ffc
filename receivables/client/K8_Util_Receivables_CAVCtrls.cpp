/*
 * Settles two sides of receivables bills against each other, automatically or as selected by the
 * user, and saves the result. A kind record names the types, tables and columns of the principal
 * and subordinate side, so the same classes serve bills with receipts and receipts with refunds.
 * The manager fetches both sides through the console logic and gives rows to the processor, whose
 * pretreatment filters or refuses them before they are grouped and paired. The listener collects
 * the run's course rows and transfer bills; the next run clears it, so the manager saves right
 * after each run.
 */
#include "K8_Util_Receivables_CAVCtrls.h"

#include <cmath>

#include <fmt/format.h>

#include "K8_Util_Receivables_Interface.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/audit.h"
#include "platform/ledgerops/cavgroups.h"
#include "platform/ledgerops/cavrules.h"
#include "platform/ledgerops/condition.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

namespace rj = platform::receivables_jobs;
using platform::Currency;
using platform::TCAVData;
using platform::TK8CacheItem;

// Bills (type 37) are the principal side and receipts (type 39) the subordinate one. The static is
// built on the first call and lives until the program ends, so the returned reference stays good.
const TRcvCAVKind& ReceivablesWithReceived() {
    static const TRcvCAVKind kind = {
        37, 39, rj::tbl_YS_ReceAcco1, rj::tbl_YS_GatheringBill1, "应收款单", "收款单",
        rj::CR_AutoCAV_ReceivablesWithReceived, rj::CR_HandCAV_ReceivablesWithReceived,
        rj::CR_Sort_ReceivablesWithReceived, rj::CR_Money_ReceivablesWithReceived,
        "YSYE", "VirYSYE", "DebitKMID", "SKYE", "IsHasBody", "CreditKMID", "YSYE", true, false, true,
    };
    return kind;
}

// Receipts (type 39) change sides: here they are the principal and refunds (type 41) the
// subordinate. One pair list is given twice, so automatic and manual runs group by the same
// columns.
const TRcvCAVKind& ReceivedWithRefundment() {
    static const TRcvCAVKind kind = {
        39, 41, rj::tbl_YS_GatheringBill1, rj::tbl_YS_TK1, "收款单", "退款单",
        rj::CR_CAV_ReceivedWithRefundment, rj::CR_CAV_ReceivedWithRefundment,
        rj::CR_Sort_ReceivedWithRefundment, rj::CR_Money_ReceivedWithRefundment,
        "SKYE", "VirSKYE", "CreditKMID", "TKMoney", "IsHasBody", "DebitKMID", "AllSKMoney", false, true, false,
    };
    return kind;
}

namespace {

Currency Money(TK8CacheItem& row, const char* name) { return row.FieldByName(name).AsCurrency(); }
// A null field reads as 0, so callers that compare accounts, labels or ids treat null and 0 alike.
int32_t Int(TK8CacheItem& row, const char* name) {
    auto f = row.FieldByName(name);
    return f.IsNull() ? 0 : f.AsInteger();
}
// Zero is not negative: a balance of 0 passes the negative filters and counts with the positive
// rows.
bool IsNegative(TK8CacheItem& row, const char* name) { return Money(row, name) < Currency(); }

}  // namespace

// ---- transfer bills

bool TAdvCAVReceivabledBillCreator::CreateBill(TK8CacheItem& bill, TK8CacheItem& receipt, TK8CacheItem& course,
                                               TK8CacheItem& currency, TAdvCAVReceivedDestination& destination) {
    // Builds a refund and a new receipt of the same amount that together move the settled money
    // from the receipt's account to the bill's. For a course of 100 with receipt account 5 and
    // bill account 7, the refund debits 5 with 100 and the new receipt credits 7 with 100. Any
    // standard exception ends in false.
    try {
        platform::TK8UIContext& ctx = RcvModuleContext();
        const auto* refundLabel = ctx.TableLabelOfID(rj::tbl_YS_TK1, true);
        const auto* receiptLabel = ctx.TableLabelOfID(rj::tbl_YS_GatheringBill1, true);
        const Currency amount = course.FieldByName("CAVMoney").AsCurrency();
        const double rate = receipt.FieldByName("ExchangeRate").AsFloat();
        // Only mode 5 goes on to the conversion with a zero rate; the other modes then take the
        // amount itself as the base money.
        const int32_t mode = currency.FieldByName("ZSFS").AsInteger();
        // A rate of zero to divide by leaves the amount as it is.
        const Currency base = mode != 5 && rate == 0 ? amount : platform::CAVBaseMoney(amount, rate, mode);
        auto refund = refundLabel->CreateEmptyCacheItem();
        refund->FieldByName("RwID").SetAsInteger(ctx.NewRowID(*refundLabel));
        refund->FieldByName("ZTYear").SetAsInteger(Year);
        refund->FieldByName("AccYear").SetAsInteger(Year2);
        refund->FieldByName("AccPeriod").SetAsInteger(Period);
        refund->FieldByName("BillDate").SetAsDateTime(PeriodEnd);
        refund->FieldByName("TKDate").SetAsDateTime(PeriodEnd);
        refund->FieldByName("KHID").SetAsInteger(Int(receipt, "KHID"));
        refund->FieldByName("CurrencyID").SetAsInteger(Int(receipt, "CurrencyID"));
        refund->FieldByName("ExchangeRate").SetAsFloat(rate);
        // The refund debits the account that the old receipt credited, which takes the money off
        // it again.
        refund->FieldByName("DebitKMID").SetAsInteger(Int(receipt, "CreditKMID"));
        refund->FieldByName("TKMoney").SetAsCurrency(amount);
        refund->FieldByName("BWBTKMoney").SetAsCurrency(base);
        refund->FieldByName("Remark").SetAsString("核销结转");
        auto newReceipt = receiptLabel->CreateEmptyCacheItem();
        newReceipt->FieldByName("RwID").SetAsInteger(ctx.NewRowID(*receiptLabel));
        newReceipt->FieldByName("ZTYear").SetAsInteger(Year);
        newReceipt->FieldByName("AccYear").SetAsInteger(Year2);
        newReceipt->FieldByName("AccPeriod").SetAsInteger(Period);
        newReceipt->FieldByName("BillDate").SetAsDateTime(PeriodEnd);
        newReceipt->FieldByName("SKDate").SetAsDateTime(PeriodEnd);
        newReceipt->FieldByName("KHID").SetAsInteger(Int(receipt, "KHID"));
        newReceipt->FieldByName("CurrencyID").SetAsInteger(Int(receipt, "CurrencyID"));
        newReceipt->FieldByName("ExchangeRate").SetAsFloat(rate);
        // The new receipt credits the bill's own debit account, so that the money now stands where
        // the bill does.
        newReceipt->FieldByName("CreditKMID").SetAsInteger(Int(bill, "DebitKMID"));
        newReceipt->FieldByName("AllSKMoney").SetAsCurrency(amount);
        newReceipt->FieldByName("BWBAllSKMoney").SetAsCurrency(base);
        newReceipt->FieldByName("Remark").SetAsString("核销结转");
        // The destination is filled only when both rows are complete, so a false return leaves it
        // as the caller passed it.
        destination.Refund = std::move(refund);
        destination.Receipt = std::move(newReceipt);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- the listener

TReceivablesCAVListener::TReceivablesCAVListener(platform::TK8UIContext& context, const TRcvCAVKind& kind)
    : context_(context), kind_(kind) {}

TReceivablesCAVListener::~TReceivablesCAVListener() = default;

const platform::TQELDBTableLabel& TReceivablesCAVListener::CourseLabel() const {
    return *context_.TableLabelOfID(rj::tbl_YS_CAVCourse, true);
}

// The three go together: unnumbered_ holds plain pointers into the other two, and none may outlive
// its row.
void TReceivablesCAVListener::Clear() {
    CourseRows.Clear();
    TransferItems.Clear();
    unnumbered_.clear();
}

// Built on first use and kept over Clear, so later runs work with the same object.
const platform::TCAVCourseRows& TReceivablesCAVListener::Courses() {
    if (!courses_) courses_ = std::make_unique<platform::TCAVCourseRows>(CourseLabel());
    return *courses_;
}

// Called for a settled pair: adds the course row, then transfer bills if the kind allows them, the
// switch is on and the two accounts differ. If dating or adding the row throws, the method ends
// there and no transfer is tried.
void TReceivablesCAVListener::AddCourse(const platform::TCAVCourseParameter& p) {
    TK8CacheItem* row = nullptr;
    try {
        // Without CourseDateNow the course takes the subordinate bill's date, and floor drops the
        // time of day: 45000.75 becomes 45000.
        const double date =
            kind_.CourseDateNow ? platform::Now() : std::floor(p.Subordinate->FieldByCode("BillDate").AsDateTime());
        row = &Courses().Add(CourseRows, p, date);
    } catch (const std::exception&) {
        return;
    }
    if (!kind_.Transfer || !TransferSwitch) return;
    const platform::Variant a = p.Principal->FieldByCode(kind_.PrincipalAccount);
    const platform::Variant b = p.Subordinate->FieldByCode(kind_.SubordinateAccount);
    // Null accounts count as 0, so two bills without an account are equal and need no transfer.
    const int32_t debit = a.IsNull() ? 0 : a.AsInteger();
    const int32_t credit = b.IsNull() ? 0 : b.AsInteger();
    if (debit != credit) AdvCAVRCVProcess(*row, p);
}

// Gives the run's course rows their ids and then copies those ids into the transfer items. An item
// can't know its CourseID earlier, so this has to run after the last AddCourse and before the
// transfers are saved.
void TReceivablesCAVListener::NumberCourses() {
    if (CourseRows.Count() == 0) return;
    Courses().Number(context_, CourseRows);
    for (auto& [item, course] : unnumbered_) item->CourseID = Courses().RowID(*course);
    unnumbered_.clear();
}

// Builds the transfer bills for one course row and keeps them with the run. When a row is missing,
// the currency is unknown or the builder fails, it returns without a trace: the course stays, but
// no transfer item is kept for it.
void TReceivablesCAVListener::AdvCAVRCVProcess(TK8CacheItem& course, const platform::TCAVCourseParameter& p) {
    auto* bill = dynamic_cast<TK8CacheItem*>(p.Principal->Row());
    auto* receipt = dynamic_cast<TK8CacheItem*>(p.Subordinate->Row());
    if (!bill || !receipt) return;
    // The builder works on copies of the two rows.
    auto billCopy = context_.TableLabelOfID(rj::tbl_YS_ReceAcco1, true)->CreateEmptyCacheItem();
    auto receiptCopy = context_.TableLabelOfID(rj::tbl_YS_GatheringBill1, true)->CreateEmptyCacheItem();
    billCopy->Assign(*bill);
    receiptCopy->Assign(*receipt);
    TK8CacheItem* currency = context_.LookUpBaseData(platform::tbl_HB, 1, Int(*receiptCopy, "CurrencyID"));
    if (!currency) return;
    // The transfer bills belong to the current period and are dated on its last day, whatever the
    // dates of the settled bills.
    Creator.Year = Creator.Year2 = context_.GetCurrYear();
    Creator.Period = context_.GetCurrPeriod();
    Creator.PeriodEnd = context_.DateRangeOfPeriod(Creator.Year, Creator.Period).second;
    auto destination = std::make_unique<TAdvCAVReceivedDestination>();
    if (!Creator.CreateBill(*billCopy, *receiptCopy, course, *currency, *destination)) return;
    // The plain pointer is taken before the move; moving a unique_ptr leaves the object where it
    // is, so the pointer stays good while TransferItems owns it.
    unnumbered_.emplace_back(destination.get(), &course);
    TransferItems.TQELCollection::Add(std::move(destination));
    // Set last, so that only a course row whose transfer bills exist carries the flag.
    course.FieldByName("AdvFlag").SetAsInteger(4);
}

// ---- the data access

void TReceivablesCAVDataAccess::BindItem(TCAVData& item, TK8CacheItem& row, bool principal) {
    // The money pairs hold the principal's column first and the subordinate's second. A kind with
    // fewer than three pairs gives column 0 for the rest: with two pairs, the third argument is 0.
    const auto column = [&](size_t i) -> int16_t {
        if (i >= kind_.Money.size()) return 0;
        return principal ? kind_.Money[i].First : kind_.Money[i].Second;
    };
    item.BindData(&row, column(0), column(1), column(2));
    // The comparer and the processor's group key choose the column of a pair by this type, so it
    // must be set before any grouping.
    item.BillType = principal ? kind_.PrincipalType : kind_.SubordinateType;
    item.RowID = Int(row, "RwID");
}

// ---- the comparer

void TReceivablesCAVComparer::SetCAVMode(int mode) {
    // Mode 1 takes the pairs of the automatic run and any other value those of the manual one.
    // Process calls this before it groups, because both IsSameGroup and the group keys read Pairs.
    mode_ = mode;
    const auto pairs = mode == 1 ? kind_.AutoPairs : kind_.HandPairs;
    Pairs.assign(pairs.begin(), pairs.end());
}

// Two items share a group when every pair of columns has equal values. Each item is read by its
// own type, so the two may come from the same side or from both, in either order: a bill and a
// receipt compare First with Second, two receipts compare Second with Second. With no pairs at
// all, any two items match.
bool TReceivablesCAVComparer::IsSameGroup(TCAVData& first, TCAVData& second) {
    for (const TCAVColumnPair& pair : Pairs) {
        const platform::Variant a = first.FieldByID(first.BillType == kind_.PrincipalType ? pair.First : pair.Second);
        const platform::Variant b = second.FieldByID(second.BillType == kind_.SubordinateType ? pair.Second : pair.First);
        if (!platform::CAVSameValue(a, b)) return false;
    }
    return true;
}

// Only the first sort pair is used. List 0 sorts by its principal column and list 1 by its
// subordinate one; without a sort rule, or for another list, the column is 0.
int16_t TReceivablesCAVComparer::SortColumn() const {
    if (kind_.Sort.empty()) return 0;
    if (ListIndicator() == 0) return kind_.Sort[0].First;
    if (ListIndicator() == 1) return kind_.Sort[0].Second;
    return 0;
}

int TReceivablesCAVComparer::IsSameOrder(TCAVData& first, TCAVData& second) {
    const int16_t column = SortColumn();
    return platform::CAVCompareValues(first.FieldByID(column), second.FieldByID(column));
}

// Reads the same column as IsSameOrder, which keeps sorting by key and sorting by comparison on
// the same value. A change to one must be made in the other.
bool TReceivablesCAVComparer::OrderKey(TCAVData& item, platform::TCAVOrderKey& key) {
    platform::CAVOrderKeyOfValue(item.FieldByID(SortColumn()), key);
    return true;
}

// ---- the pretreatment

void TReceivablesCAVPretreatment::RemoveJustInCAVBill(TReceivablesCAVDataAccess& access) {
    // Principal rows whose virtual balance differs from the real one are in use elsewhere and
    // can't be settled: with a balance of 100 and a virtual balance of 60 the row is dropped, and
    // the user gets a message for that bill.
    if (kind_.PrincipalVirBalance) {
        platform::CAVRemoveRows(access.PrincipalRows(), [this](TK8CacheItem& row) {
            if (Money(row, kind_.PrincipalVirBalance) == Money(row, kind_.PrincipalBalance))
                return false;
            platform::K8MsgHint(fmt::format("单据编号为 \"{}\" 的{}被{}引用，不能核销。",
                                            row.FieldByName("BillCode").AsString(), kind_.PrincipalCaption,
                                            kind_.Transfer ? "其他单据" : kind_.SubordinateCaption));
            return true;
        });
    }
    // Unlike the principal rows above, subordinate rows with the flag set are dropped without a
    // message.
    if (kind_.SubordinateHasBody)
        platform::CAVRemoveRows(access.SubordinateRows(),
                   [this](TK8CacheItem& row) { return row.FieldByName(kind_.SubordinateHasBody).AsBoolean(); });
    // Each of the three row filters ends by setting the shortened rows back into the access.
    access.SetPrincipalCache(access.PrincipalRows());
    access.SetSubordinateCache(access.SubordinateRows());
}

void TReceivablesCAVPretreatment::RemoveCompleteCAV(TReceivablesCAVDataAccess& access) {
    // Label 2 means fully settled. A null label reads as 0, so such a bill stays in the run.
    const auto complete = [](TK8CacheItem& row) { return Int(row, "CAVLabel") == 2; };
    platform::CAVRemoveRows(access.PrincipalRows(), complete);
    platform::CAVRemoveRows(access.SubordinateRows(), complete);
    access.SetPrincipalCache(access.PrincipalRows());
    access.SetSubordinateCache(access.SubordinateRows());
}

// An automatic run leaves negative bills out altogether; offsetting them is left to manual runs,
// which call HandCheckNegatvieBill in place of this.
void TReceivablesCAVPretreatment::AutoRemoveNegatvieBill(TReceivablesCAVDataAccess& access) {
    platform::CAVRemoveRows(access.PrincipalRows(), [this](TK8CacheItem& row) { return IsNegative(row, kind_.PrincipalBalance); });
    platform::CAVRemoveRows(access.SubordinateRows(), [this](TK8CacheItem& row) { return IsNegative(row, kind_.SubordinateBalance); });
    access.SetPrincipalCache(access.PrincipalRows());
    access.SetSubordinateCache(access.SubordinateRows());
}

// Counts positive and negative rows on each side and lets the platform judge the mix; the result
// stays in Negative for HandCAVProcess and NegatvieCAV. Principal rows of 100, 0 and -30 count as
// two positive and one negative.
TNegatvieCheckResult TReceivablesCAVPretreatment::HandCheckNegatvieBill(TReceivablesCAVDataAccess& access) {
    int pp = 0, pn = 0, sp = 0, sn = 0;
    // The principal side is tested on its own column for manual runs, which a kind can set apart
    // from the balance used by the automatic filter.
    for (TK8CacheItem* row : access.PrincipalRows()) (IsNegative(*row, kind_.PrincipalHandNegative) ? pn : pp)++;
    for (TK8CacheItem* row : access.SubordinateRows()) (IsNegative(*row, kind_.SubordinateBalance) ? sn : sp)++;
    Negative = platform::CAVNegativePattern(pp, pn, sp, sn);
    if (Negative.HasNegatives && !Negative.Valid) Message = rj::CR_Err_RCV_CAV_Negative.Text();
    return Negative;
}

// Compares the accounts of both sides and leaves SameAccount and SinglePair for HandCAVProcess to
// decide on. A Message set here is shown only if the pretreatment then returns false; when the
// user agrees to go on, Process doesn't show it.
void TReceivablesCAVPretreatment::HandCheckBillKm(TReceivablesCAVDataAccess& access) {
    std::vector<int32_t> bills, receipts;
    for (TK8CacheItem* row : access.PrincipalRows()) bills.push_back(Int(*row, kind_.PrincipalAccount));
    for (TK8CacheItem* row : access.SubordinateRows()) receipts.push_back(Int(*row, kind_.SubordinateAccount));
    const platform::TCAVAccountCheck check = platform::CAVCheckAccounts(bills, receipts);
    SameAccount = check.SameAccount;
    SinglePair = check.SinglePair;
    if (check.Refused) Message = rj::CR_Err_RCV_CAV_KmNoSame.Text();
}

// Settles straight from the pretreatment, with the mode that HandCheckNegatvieBill found, so that
// check has to come first. The listener is handed over to take the results, and the normal
// grouping in Process is not used.
void TReceivablesCAVPretreatment::NegatvieCAV(TReceivablesCAVDataAccess& access) {
    platform::CAVNegativeOffset(access.GetPrincipalList(), access.GetSubordinateList(), Negative.Mode, Listener);
}

// Returns false only if both sides are empty at the start. When the filters take every row the
// answer is still true, and the grouping then has nothing to pair.
bool TReceivablesCAVPretreatment::AutoCAVProcess(TReceivablesCAVDataAccess& access) {
    if (access.PrincipalRows().empty() && access.SubordinateRows().empty()) return false;
    Message.clear();
    // The listener is shared by all runs, and a manual run may have left the switch off.
    if (Listener) Listener->TransferSwitch = true;
    RemoveJustInCAVBill(access);
    RemoveCompleteCAV(access);
    AutoRemoveNegatvieBill(access);
    return true;
}

// True sends the rows on to the normal grouping. False means either that the run was refused or
// that negative bills were already offset here, so callers must look at the course rows to tell
// the two apart.
bool TReceivablesCAVPretreatment::HandCAVProcess(TReceivablesCAVDataAccess& access) {
    if (access.PrincipalRows().empty() && access.SubordinateRows().empty()) return false;
    Message.clear();
    const auto transfer = [this](bool on) {
        if (Listener) Listener->TransferSwitch = on;
    };
    transfer(true);
    RemoveJustInCAVBill(access);
    RemoveCompleteCAV(access);
    HandCheckNegatvieBill(access);
    HandCheckBillKm(access);
    // Without negatives, equal accounts go ahead at once, a single pair with different accounts
    // goes ahead if the user agrees, and anything else is refused with a message.
    if (!Negative.HasNegatives) {
        if (SameAccount) return true;
        if (SinglePair) return platform::K8MsgAsk(rj::CR_Ask_RCV_CAV_KmNoSame.Text(), false);
        Message = rj::CR_Err_RCV_CAV_KmNoSame.Text();
        return false;
    }
    if (!Negative.Valid) {
        Message = rj::CR_Err_RCV_CAV_Negative.Text();
        return false;
    }
    // Offsets make no transfer bills unless the last branch below turns the switch on again.
    transfer(false);
    // In the modes other than 2, different accounts are refused without asking.
    if (Negative.Mode != 2) {
        if (SameAccount)
            NegatvieCAV(access);
        else
            Message = rj::CR_Err_RCV_CAV_KmNoSame.Text();
        return false;
    }
    if (SameAccount) {
        NegatvieCAV(access);
    } else {
        // The accounts differ here, so the course rows need transfer bills, and AddCourse makes
        // them only with the switch on. It has to be set before the offset starts.
        transfer(true);
        if (platform::K8MsgAsk(rj::CR_Ask_RCV_CAV_KmNoSame.Text(), false)) NegatvieCAV(access);
    }
    // False even after a successful offset: the rows are settled by now and must not be grouped a
    // second time.
    return false;
}

size_t TReceivablesCAVPretreatment::Selected(TReceivablesCAVDataAccess& access) {
    return access.PrincipalRows().size() + access.SubordinateRows().size();
}

// All receipts and refunds must share one account; the first receipt sets it. Receipts on 5 and 5
// with a refund on 5 pass, while a refund on 7 sets SameAccount to false along with the message.
// SinglePair stays false, as this kind never asks the user about differing accounts.
void TReceivablesCAVPretreatment2::HandCheckBillKm2(TReceivablesCAVDataAccess& access) {
    SameAccount = true;
    SinglePair = false;
    int32_t account = 0;
    const auto& receipts = access.PrincipalRows();
    const auto& refunds = access.SubordinateRows();
    const auto differ = [this] {
        SameAccount = false;
        Message = rj::CR_Err_RCV_TkCAV_KmNoSame.Text();
    };
    for (size_t i = 0; i < receipts.size(); ++i) {
        const int32_t km = Int(*receipts[i], kind_.PrincipalAccount);
        if (i == 0) {
            account = km;
        } else if (km != account) {
            differ();
            return;
        }
    }
    for (size_t i = 0; i < refunds.size(); ++i) {
        const int32_t km = Int(*refunds[i], kind_.SubordinateAccount);
        // The first refund sets the account if the receipts left it at 0, for example when only
        // refunds were chosen.
        if (i == 0 && account == 0) account = km;
        if (km != account) {
            differ();
            return;
        }
    }
}

// The manual run for receipts with refunds. It follows the base method but asks no question and
// leaves the transfer switch alone, and different accounts are refused in every case.
bool TReceivablesCAVPretreatment2::HandCAVProcess(TReceivablesCAVDataAccess& access) {
    if (Selected(access) == 0) return false;
    Message.clear();
    RemoveJustInCAVBill(access);
    RemoveCompleteCAV(access);
    // A single bill left after the filters has no partner. Message is still empty here, so the
    // user hears the reason from RunCAV.
    if (Selected(access) < 2) return false;
    HandCheckNegatvieBill(access);
    HandCheckBillKm2(access);
    if (!Negative.HasNegatives) {
        if (SameAccount) return true;
        Message = rj::CR_Err_RCV_TkCAV_KmNoSame.Text();
        return false;
    }
    if (!Negative.Valid) {
        Message = rj::CR_Err_RCV_CAV_Negative.Text();
        return false;
    }
    if (SameAccount)
        NegatvieCAV(access);
    else
        Message = rj::CR_Err_RCV_TkCAV_KmNoSame.Text();
    return false;
}

// ---- the processor

TReceivablesCAVProcessor::TReceivablesCAVProcessor(platform::TK8UIContext& context, const TRcvCAVKind& kind)
    : kind_(kind), listener_(context, kind), pretreatment_(std::make_unique<TReceivablesCAVPretreatment>(kind)) {}

TReceivablesCAVProcessor::~TReceivablesCAVProcessor() = default;

TReceivablesCAVProcessor2::TReceivablesCAVProcessor2(platform::TK8UIContext& context)
    : TReceivablesCAVProcessor(context, ReceivedWithRefundment()) {
    // The base constructor has already made the general pretreatment; this puts the one for
    // refunds in its place.
    SetPretreatment(std::make_unique<TReceivablesCAVPretreatment2>(ReceivedWithRefundment()));
}

std::unique_ptr<platform::TCAVComparer> TReceivablesCAVProcessor::CreateComparer() {
    return std::make_unique<TReceivablesCAVComparer>(kind_);
}

// Runs one settlement, with mode 1 for automatic. The listener is cleared and the comparer's pairs
// are chosen first, because the pretreatment may already add course rows and the grouping reads
// the pairs. The return value says whether the normal grouping ran, not whether anything was
// settled.
bool TReceivablesCAVProcessor::Process(TReceivablesCAVDataAccess& access, int mode) {
    listener_.Clear();
    mode_ = mode;
    RcvComparer().SetCAVMode(mode);
    // Set on each run, since SetPretreatment can have replaced the object.
    pretreatment_->Listener = &listener_;
    const bool ok = mode == 1 ? pretreatment_->AutoCAVProcess(access) : pretreatment_->HandCAVProcess(access);
    if (!ok) {
        listener_.NumberCourses();  // negative bills offset in the pretreatment
        if (!pretreatment_->Message.empty()) platform::K8MsgHint(pretreatment_->Message);
        return false;
    }
    // The groups by key: customer, currency and account are integers; a bill
    // of neither side's type has no key (the groups are then tried in turn).
    platform::CAVCollateByKey(*this, access, [this](TCAVData& item, platform::TCAVOrderKey& key) {
        // With equal types on both sides an item's type no longer tells which column of a pair to
        // read, so no key is given.
        if (kind_.PrincipalType == kind_.SubordinateType) return false;
        if (item.BillType != kind_.PrincipalType && item.BillType != kind_.SubordinateType) return false;
        return platform::CAVIntegerGroupKey(item, RcvComparer().Pairs, item.BillType == kind_.PrincipalType, key);
    });
    for (auto& group : Groups()) executor_.Execute(group, &listener_);
    // Only now are all course rows of all groups there to be numbered, and the transfer items
    // receive their course ids with them.
    listener_.NumberCourses();
    return true;
}

// ---- the console logic

TCAVCtrl::TCAVCtrl(const TRcvCAVKind& kind) : Condition(platform::ContextDataOf(RcvModuleContext())), kind_(kind) {
    Condition.OperationKind = 3;
    platform::TK8UIContext& ctx = RcvModuleContext();
    // The condition starts with the last day of the current period as its date limit.
    Condition.Data.DateLimit = ctx.DateRangeOfPeriod(ctx.GetCurrYear(), ctx.GetCurrPeriod()).second;
}

// Sets the two labels that FetchOperationData passes on, so it has to run first; BeginThing sees
// to that.
void TCAVCtrl::FetchViewData() {
    platform::TK8UIContext& ctx = RcvModuleContext();
    TopLabel = ctx.TableLabelOfID(kind_.PrincipalTable, true);
    BottomLabel = ctx.TableLabelOfID(kind_.SubordinateTable, true);
    rj::CreateCAVDefaultView(kind_.PrincipalType, TopView);
    TopView.CreateFieldsFromLabel(*TopLabel);
    rj::CreateCAVDefaultView(kind_.SubordinateType, BottomView);
    BottomView.CreateFieldsFromLabel(*BottomLabel);
}

void TCAVCtrl::FetchOperationData() {
    // Ties each side's label, type and balance column to the record set and cache that the fetch
    // fills.
    platform::TCAVFetchSide sides[2] = {
        {TopLabel, kind_.PrincipalType, kind_.PrincipalBalance, kind_.PrincipalCaption, &TopRecordSet, &TopCache},
        {BottomLabel, kind_.SubordinateType, kind_.SubordinateBalance, kind_.SubordinateCaption, &BottomRecordSet,
         &BottomCache}};
    platform::CAVFetchBothSides(sides, [this](platform::TBillHeadQueryJob& job) -> platform::TBillHeadQueryCondition& {
        // Each side's query gets its own copy of the one condition the user filled in, so both
        // grids show the same selection.
        auto& cond = job.Add<rj::TRcvQueryBillForCAVCondition>(Condition.Context);
        cond.Data = Condition.Data;
        cond.OperationKind = Condition.OperationKind;
        return cond;
    });
}

// Hands out pointers to members, as GetBottomLogicData does, so this object has to outlive the
// view that shows them.
bool TCAVCtrl::GetTopLogicData(platform::TLogicData& data) {
    data.ViewData = &TopView;
    data.Cache = &TopCache;
    return true;
}

bool TCAVCtrl::GetBottomLogicData(platform::TLogicData& data) {
    data.ViewData = &BottomView;
    data.Cache = &BottomCache;
    return true;
}

// ---- the manager

TCAVManager::TCAVManager(const TRcvCAVKind& kind)
    : kind_(kind), processor_(std::make_unique<TReceivablesCAVProcessor>(RcvModuleContext(), kind)), access_(kind) {
    modelAtom_.Sender = this;
}

// The view goes before the members are destroyed, because it shows data that logic_ owns.
TCAVManager::~TCAVManager() { DropView(); }

// A null thing keeps the one from the last call. The old view is dropped before logic_ is
// replaced, since it still points into the old logic's views and caches.
void TCAVManager::BeginThing(int index, const platform::TThingRecord* thing) {
    if (thing) Thing = *thing;
    DropView();
    logic_ = std::make_unique<TCAVCtrl>(kind_);
    logic_->SetThing(Thing);
    logic_->FetchViewData();
    TOperationManager::BeginThing(index, nullptr);
    ShowResultView();
}

void TCAVManager::ShowResultView() {
    view_ = ShowView(platform::cls_CAVBrowserFrame, logic_.get());
    // Null if the frame is no settlement browser; the methods that use browser_ test it for that
    // reason.
    browser_ = dynamic_cast<platform::ICAVBrowser*>(view_);
    if (!browser_) return;
    browser_->Build();
    browser_->SetCaptions({kind_.PrincipalCaption, kind_.SubordinateCaption, 2});
    browser_->Refresh();
}

// The pointers to the browser are cleared before its frame is freed, so nothing can reach a frame
// that is gone. Without a shown view the members are already null.
void TCAVManager::DropView() {
    views_.SetCAVBrowser(nullptr);
    browser_ = nullptr;
    FreeShownFrame(view_, Console);
}

void TCAVManager::StepChange(int step) {
    if (step == 2 && logic_) {
        // The view shows the caches that the fetch is about to refill, so it is taken down first
        // and built anew afterwards.
        DropView();
        try {
            logic_->FetchOperationData();
        } catch (...) {
            // The grids come back with what they held; the user is told why.
            ShowResultView();
            // Thrown on before the base class is told, so the step does not move forward after a
            // failed fetch.
            throw;
        }
        ShowResultView();
        if (browser_) {
            views_.SetCAVBrowser(browser_);
            views_.BroadcastActions();
        }
        // The frame is new, so the user's stored column layout has to be loaded into it again.
        LoadGridInfos();
    }
    TOperationManager::StepChange(step);
}

void TCAVManager::EndThing() {
    // The layout is read from the grids, so it is saved while the frame still exists.
    SaveGridInfos();
    DropView();
    TOperationManager::EndThing();
}

void TCAVManager::CreateActionData(platform::TCommandDataList& list) {
    using namespace platform;
    list = {
        {0, 1, "关闭", CR_CommandData_Common_Close},
        {0, 1, "反核销", CR_CommandData_Common_UnCAV, 35, 0, 0, true},
        {2, 1, "自动核销", CR_CommandData_Common_AutoCAV},
        {2, 1, "手工核销", CR_CommandData_Common_HandCAV},
        {3, 1, "查询", CR_CommandData_Common_Query},
    };
}

// Each handler is called with mode 1 to set the state of its action and with mode 2 to carry it
// out.
void TCAVManager::DefineCommands(std::map<int32_t, TCommandHandler>& h) {
    using namespace platform;
    // Settling needs fetched rows: the action is off in step 1 and on in step 2, and any other
    // step leaves it as it was.
    const auto stepTwo = [this](TAction& a) {
        if (Step == 1) a.SetEnabled(false);
        if (Step == 2) a.SetEnabled(true);
    };
    h[CR_CommandData_Common_Close] = [this](int mode, TAction&) {
        if (mode == 2 && Console && Console->ConsoleFrame()) Console->ConsoleFrame()->CloseParentForm();
    };
    h[CR_CommandData_Common_UnCAV] = [this, stepTwo](int mode, TAction& a) {
        if (mode == 1) stepTwo(a);
        if (mode == 2) UnCAV();
    };
    h[CR_CommandData_Common_AutoCAV] = [this, stepTwo](int mode, TAction& a) {
        if (mode == 1) stepTwo(a);
        if (mode == 2) AutoCAV();
    };
    h[CR_CommandData_Common_HandCAV] = [this, stepTwo](int mode, TAction& a) {
        if (mode == 1) stepTwo(a);
        if (mode == 2) HandCAV();
    };
    h[CR_CommandData_Common_Query] = [this](int mode, TAction& a) {
        // Open in step 2 as well, so that the user can query again with another condition.
        if (mode == 1 && (Step == 1 || Step == 2)) a.SetEnabled(true);
        if (mode == 2) QueryData();
    };
    h[ShowBillEditorAction] = [this](int mode, TAction&) {
        if (mode == 2) ShowBillEditor();
    };
}

void TCAVManager::QueryData() {
    // The form edits the logic's own condition, which the fetch in step 2 then reads; any answer
    // but 1 fetches nothing.
    if (logic_ && ShowCondiFrm(cls_FrmCAVQueryCondition, &logic_->Condition) == 1) StepChange(2);
}

// True whenever the current year is not the module's year. RunCAV, SaveAdvCAVRCV and UnCAV all
// refuse to write then.
bool TCAVManager::InPastYear() const {
    const platform::TK8UIContext& ctx = RcvModuleContext();
    return ctx.GetCurrYear() != ctx.GetModuleYear();
}

// Mode 1 takes all rows of both caches and mode 0 the rows selected in the two grids. The order is
// settle, save, fetch again, refresh, so that the grids end up with the balances as saved.
void TCAVManager::RunCAV(int mode) {
    if (!logic_) return;
    if (InPastYear()) {
        platform::K8MsgHint(HistoryYearText());
        return;
    }
    // Rows of the last run must not be settled a second time.
    access_.ClearAll();
    std::vector<std::string> selTop, selBottom;
    if (mode == 0 && browser_) {
        selTop = browser_->SelectedRowsTop();
        selBottom = browser_->SelectedRowsBottom();
    }
    // A null selection stands for an automatic run. In a manual run the list is passed even when
    // it is empty, so choosing nothing does not turn into choosing everything.
    access_.SetPrincipalCache(platform::CAVRunRows(logic_->TopCache, mode == 1 ? nullptr : &selTop));
    access_.SetSubordinateCache(platform::CAVRunRows(logic_->BottomCache, mode == 1 ? nullptr : &selBottom));
    // The result is not used: a manual offset of negative bills returns false although it made
    // course rows, so the count of those rows below decides.
    processor_->Process(access_, mode);
    if (processor_->Listener().CourseRows.Count() == 0) {
        // Nothing was paired: the person is told why, and nothing is sent.
        platform::K8MsgHint(fmt::format(fmt::runtime(
            mode == 1 ? "没有可以自动核销的单据：同一客户、同一币别、同一应收科目且都有余额的{}和{}才能自动核销。"
                      : "所选的单据不能核销：请在上下两个表格中各选择同一客户、同一币别且都有余额的{}和{}。"),
            kind_.PrincipalCaption, kind_.SubordinateCaption));
        return;
    }
    Save();
    logic_->FetchOperationData();
    if (browser_) browser_->Refresh();
}

// Saves the run's balances and course rows first and the transfers after them, because each
// transfer refers to a course row by its id.
void TCAVManager::Save() {
    platform::CAVSaveRun<platform::TCAVResultJob, rj::TCAVCourseJob>(RcvServiceID, platform::cavrSave,
                                                                    rj::jm_CAVCourse_Save, access_, processor_->Listener());
    if (processor_->Listener().TransferItems.Count() > 0) SaveAdvCAVRCV();
}

// Saves the transfer bills in three stages: both bills of each item go to their models, then a
// book row links them to their course, and last they are posted and settled against each other.
// The stages are separate, so a failure leaves the earlier ones in place, and the error text names
// what is saved and what is not.
void TCAVManager::SaveAdvCAVRCV() {
    if (InPastYear()) {
        platform::K8MsgHint(HistoryYearText());
        return;
    }
    auto& items = processor_->Listener().TransferItems;
    for (int i = items.Count(); i-- > 0;) {
        TAdvCAVReceivedDestination& item = items.Items(i);
        modelAtom_.ModelClassID = cls_ReceRefundmentModel;
        // The atom only borrows the row; the item in TransferItems goes on owning it.
        modelAtom_.BillData.MainBillData = item.Refund.get();
        platform::DoFilterObject(modelAtom_, 0);
        modelAtom_.ModelClassID = cls_ReceGatheringModel;
        modelAtom_.BillData.MainBillData = item.Receipt.get();
        platform::DoFilterObject(modelAtom_, 0);
    }
    // modelAtom_ is a member and lives on, while the rows it pointed to go with the next Clear.
    modelAtom_.BillData.MainBillData = nullptr;

    platform::TK8UIContext& ctx = RcvModuleContext();
    const auto* bookLabel = ctx.TableLabelOfID(rj::tbl_YS_AdvCAVRcvBook, true);
    const auto* courseLabel = ctx.TableLabelOfID(rj::tbl_YS_CAVCourse, true);
    // What a failure leaves behind is told: the balances and course rows of
    // the run are saved by then.
    const auto failed = [](const char* saved, const char* missing, const std::exception& e) {
        throw platform::EQELException(fmt::format("{}已保存，{}没有保存：\r\n{}", saved, missing, e.what()));
    };
    try {
        // One request carries all the book rows, one job for each transfer item.
        auto request = platform::NewRequestFor(RcvServiceID, 0, 3);
        for (int i = items.Count(); i-- > 0;) {
            TAdvCAVReceivedDestination& item = items.Items(i);
            auto& job = request.Add<rj::TAdvCAVRcvJob>(rj::jm_AdvCAVRcv_Save);
            TK8CacheItem& book = bookLabel->CreateEmptyCacheItem(job);
            book.FieldByName("CourseID").SetAsInteger(item.CourseID);
            book.FieldByName("TKID").SetAsInteger(Int(*item.Refund, "RwID"));
            book.FieldByName("SKID").SetAsInteger(Int(*item.Receipt, "RwID"));
        }
        request.Execute();
    } catch (const platform::EAbort&) {
        // An abort is passed on as it is, without the text about what was saved.
        throw;
    } catch (const std::exception& e) {
        failed("核销结果", "结转单据的登记、记账及其核销过程", e);
    }
    try {
        auto request = platform::NewRequestFor(RcvServiceID, 0, 3);
        // The post job takes two bills per item and the course job one row. A transfer of 100
        // gives a refund and a receipt to post and a course row of 100 between them.
        auto& post = request.Add<rj::TKeepAccountsWithBillJob>(rj::jm_KeepAccounts_Post);
        auto& courses = request.Add<rj::TCAVCourseJob>(rj::jm_CAVCourse_Save);
        for (int i = items.Count(); i-- > 0;) {
            TAdvCAVReceivedDestination& item = items.Items(i);
            const int32_t refund = Int(*item.Refund, "RwID");
            const int32_t receipt = Int(*item.Receipt, "RwID");
            auto& first = post.TQELCollection::Add<platform::TBillSymbol>();
            first.Data.BillType = rj::rbtRefundment;
            first.Data.RowID = refund;
            auto& second = post.TQELCollection::Add<platform::TBillSymbol>();
            second.Data.BillType = rj::rbtGathering;
            second.Data.RowID = receipt;
            TK8CacheItem& row = courseLabel->CreateEmptyCacheItem(courses);
            row.FieldByName("MainBillID").SetAsInteger(refund);
            row.FieldByName("MainBillType").SetAsInteger(rj::rbtRefundment);
            row.FieldByName("SubBillID").SetAsInteger(receipt);
            row.FieldByName("SubBillType").SetAsInteger(rj::rbtGathering);
            // CreateBill gave both bills this same amount, so the one row settles them both in
            // full.
            row.FieldByName("CAVMoney").SetAsCurrency(Money(*item.Refund, "TKMoney"));
            row.FieldByName("CAVDate").SetAsDateTime(platform::Now());
            row.FieldByName("RefID").SetAsInteger(-1);
        }
        post.Data.Flag = false;
        request.Execute();
    } catch (const platform::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        failed("核销结果和结转单据的登记", "结转单据的记账及其核销过程", e);
    }
}

// Lists the selected rows of both grids as bill symbols. The top rows go first, because the type
// filled in at the end depends on the position: with 2 top rows and 1 bottom row, entries 0 and 1
// get the principal type and entry 2 the subordinate one.
void TCAVManager::FillBillList(platform::TBillSymbolList& list) {
    if (!browser_ || !logic_) return;
    const auto add = [&list](platform::TRecordSetCache& cache, const std::vector<std::string>& rows) {
        for (const std::string& text : rows) {
            // The grids give row numbers as texts counted from 1 and the cache counts from 0: "3"
            // is Row(2). Numbers outside the cache are passed over.
            const int n = std::stoi(text);
            if (n < 1 || n > cache.Count()) continue;
            TK8CacheItem& row = cache.Row(n - 1);
            auto& s = list.AddSymbol(RcvServiceID, 0, Int(row, "RwID"));
            auto type = row.FindField("BillType");
            // A missing or null type becomes 0, which marks the entry for the type of its side
            // below.
            s.Data.BillType = type.Item() && !type.IsNull() ? type.AsInteger() : 0;
            s.Data.BillCode = row.FieldByName("BillCode").AsString();
            auto red = row.FindField("RedBlueBillFlag");
            s.Data.RedBlue = red.Item() && !red.IsNull() ? red.AsInteger() : 0;
            s.Data.RowPosition = n - 1;
        }
    };
    add(logic_->TopCache, browser_->SelectedRowsTop());
    add(logic_->BottomCache, browser_->SelectedRowsBottom());
    // The heads carry no bill type of their own: the side's type stands in.
    const int top = int(browser_->SelectedRowsTop().size());
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i).Data.BillType == 0) list.Items(i).Data.BillType = i < top ? kind_.PrincipalType : kind_.SubordinateType;
}

void TCAVManager::UnCAV() {
    if (!logic_) return;
    if (InPastYear()) {
        platform::K8MsgHint(UnCAVHistoryYearText());
        return;
    }
    platform::TBillSymbolList list;
    FillBillList(list);
    auto request = platform::NewRequestFor(RcvServiceID, 0, 3);
    auto& job = request.Add<rj::TUnCAVJob>(rj::jm_UnCAV_UnCAV);
    // The symbols are copied into the job; list itself is local to this call.
    for (int i = 0; i < list.Count(); ++i) job.Add<platform::TBillSymbol>().Data = list.Items(i).Data;
    request.Execute();
    // Undoing a settlement changes the balances, so both sides are read again before the grids are
    // refreshed.
    logic_->FetchOperationData();
    if (browser_) browser_->Refresh();
}

// Opens the bill under the focus in the grid last used, with side 0 for the top one. The focus row
// counts from 1, and a row outside the cache does nothing.
void TCAVManager::ShowBillEditor() {
    if (!browser_ || !logic_) return;
    const int side = browser_->FocusSide();
    const int row = browser_->FocusRow();
    platform::TRecordSetCache& cache = side == 0 ? logic_->TopCache : logic_->BottomCache;
    if (cache.Count() == 0 || row < 1 || row > cache.Count()) return;
    TK8CacheItem& item = cache.Row(row - 1);
    auto type = item.FindField("BillType");
    // The row's own type wins; if it is missing or null, the type of the side stands in. It also
    // chooses the model that opens the bill.
    const int32_t billType =
        type.Item() && !type.IsNull() ? type.AsInteger() : (side == 0 ? kind_.PrincipalType : kind_.SubordinateType);
    platform::TBillReferenceFilterAtom ref;
    ref.Sender = this;
    ref.Data.BillIDs = {item.FieldByColumnID(1).AsInteger()};
    ref.Data.ModelClassID = BillModelIDOfBillType(billType);
    auto flag = item.FindField("BillFlag");
    // The flag is passed on only for kinds that ask for it, with 0 for a missing or null one.
    if (kind_.BillFlagInAtom) ref.Data.BillFlag = flag.Item() && !flag.IsNull() ? flag.AsInteger() : 0;
    ref.Data.RefKind = 6;
    platform::DoFilterObject(ref, 0);
}

void TCAVManager::LoadGridInfos() {
    if (!browser_) return;
    auto& store = RcvModuleContext().GetAppOptInfoProvider();
    platform::GridInfoStorage(TopGridKey(), store).LoadFromStore(browser_->TopGrid());
    platform::GridInfoStorage(BottomGridKey(), store).LoadFromStore(browser_->BottomGrid());
}

void TCAVManager::SaveGridInfos() {
    // With the frame already closed there are no grids left to read, so the stored layout stays as
    // it is.
    if (!browser_ || !ShownFrameIsOpen(view_, Console)) return;
    auto& store = RcvModuleContext().GetAppOptInfoProvider();
    platform::GridInfoStorage(TopGridKey(), store).SaveToStore(browser_->TopGrid());
    platform::GridInfoStorage(BottomGridKey(), store).SaveToStore(browser_->BottomGrid());
}

// ---- receipts with refunds

TCAVManager2::TCAVManager2() : TCAVManager(ReceivedWithRefundment()) {
    // The base constructor made the general processor; this one brings the pretreatment for
    // receipts with refunds.
    SetProcessor(std::make_unique<TReceivablesCAVProcessor2>(RcvModuleContext()));
}

void TCAVManager2::CreateActionData(platform::TCommandDataList& list) {
    TCAVManager::CreateActionData(list);
    // The commands are those of the base manager; only the undo entry moves to another group and
    // loses its second flag.
    for (auto& c : list)
        if (c.ActionID == platform::CR_CommandData_Common_UnCAV) {
            c.Group = 1;
            c.SecondFlag = false;
        }
}

namespace {
using TManagers = platform::ClassRegistry<platform::TOperationManager>;
// Runs during static initialization, so both managers are in the dictionary under their ids
// without a call from anywhere else.
const platform::ClassRegistrar kCAVManagers{platform::OperationManagerDictionary(),
                                            {TManagers::EntryOf<TCAVManager>(TCAVManager::DefineManagerID()),
                                             TManagers::EntryOf<TCAVManager2>(TCAVManager2::DefineManagerID())}};
}  // namespace

}  // namespace receivables_client
