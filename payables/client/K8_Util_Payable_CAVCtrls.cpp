/*
 * Pairs payable bills with payments, records each pairing as a course row and can undo pairings.
 * TPybCavManager shows the two grids and hands their rows to TPybCAVProcessor, whose pretreatment
 * filters and checks them before the rest is grouped and executed. The executor and the negative
 * offset report pairs to TPybCAVListener, which collects course rows and, where the accounts
 * differ, transfer bills. The manager saves balances and courses first and the transfer bills in a
 * second request, then fetches again. The listener's contents belong to one run and are cleared at
 * the start of the next.
 */
#include "K8_Util_Payable_CAVCtrls.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "K8_Job_Payable_BillProcess.h"
#include "K8_Util_Payable_Interface.h"
#include "K8_Util_Payable_RowValues.h"
#include "K8_Util_Payable_Message.h"
#include "K8_Util_Payable_QueryAnalyzeCtrls.h"
#include "platform/analysis/gridtools.h"
#include "platform/ledgerops/cavgroups.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/condition.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqlcompat.h"
#include "platform/sql/sqldb.h"

namespace payables_client {

namespace pj = payables_jobs;
namespace pt = platform::payables_tables;
using platform::Currency;
using platform::TCAVData;
using platform::TK8CacheItem;

const TPybCAVCaptions CR_Caption_Payable_CAV = {"应付款单", "付款单[预付款单]"};

namespace {

// A null counts as 0, so two bills that both lack an account compare as equal.
int32_t ItemInt(const TCAVData& item, const char* name) {
    const platform::Variant v = item.FieldByCode(name);
    return v.IsNull() ? 0 : v.AsInteger();
}
// Strictly below zero; a zero balance counts as positive in the checks that use this.
bool IsNegative(TK8CacheItem& row, const char* name) { return RowMoney(row, name) < Currency(); }
bool IsPayableType(int32_t type) { return type == pj::pbtPayableBill || type == pj::pbtOtherPayableBill; }
// Not the opposite of IsPayableType: pbtPrePayWithPayableBill is in neither group, which Process
// has to allow for.
bool IsPaymentType(int32_t type) { return type == pj::pbtPaymentBill || type == pj::pbtPrepPaymentBill; }

// Removing rows changes the row lists alone. Setting them again passes the shortened lists through
// the setters, so that the access works on what is left.
void Refresh(TPybCAVDataAccess& access) {
    access.SetPrincipalCache(access.PrincipalRows());
    access.SetSubordinateCache(access.SubordinateRows());
}

const platform::TQELDBTableLabel& TableOf(uint32_t id) { return *PybModuleContext().TableLabelOfID(id, true); }

}  // namespace

// ---- transfer items

void TPybPreCAVPaymentItem::SaveOrLoad(platform::TQELArchive& s) {
    TQELCollectionItem::SaveOrLoad(s);
    if (s.IsWriting()) {
        // The rows are lent to the archive for the write only.
        std::unique_ptr<platform::TQELBase> head(Bill ? Bill->GetMasterCacheItem() : nullptr);
        std::unique_ptr<platform::TQELBase> course(Course.get());
        try {
            s.Object(head);
            s.Object(course);
        } catch (...) {
            // Bill and Course still own these rows. Without the release here the two local
            // pointers would delete them while the exception passes, and they would be deleted a
            // second time later.
            head.release();
            course.release();
            throw;
        }
        head.release();
        course.release();
        return;
    }
    // Reads in the order of writing, head first and then course.
    std::unique_ptr<platform::TQELBase> head, course;
    s.Object(head);
    s.Object(course);
    Bill.reset();
    // Ownership moves only after the cast has succeeded; an object of another type stays in head
    // and is freed at the end.
    if (auto* row = dynamic_cast<TK8CacheItem*>(head.get())) {
        head.release();
        // Only the head row travels in the archive, so the bill is rebuilt around it with fresh
        // labels and has no detail rows after loading.
        Bill = std::make_unique<platform::TBizData>(platform::TableLabelOfID(pt::tbl_YF_Fk1),
                                                    platform::TableLabelOfID(pt::tbl_YF_Fk2), nullptr);
        Bill->SetHead(std::unique_ptr<TK8CacheItem>(row));
    }
    Course.reset(dynamic_cast<TK8CacheItem*>(course.get()));
    // Course owns the row from the line above, so the local pointer must give it up, or the row
    // would be deleted twice.
    if (Course) course.release();
}

K8_REGISTER_CLASSES(TPybPreCAVPaymentItem);

// ---- the listener

TPybCAVListener::TPybCAVListener(platform::TK8UIContext& context) : context_(context) {}

TPybCAVListener::~TPybCAVListener() = default;

// All three go together: unnumbered_ holds raw pointers to items in TransferItems and to rows in
// CourseRows, which would dangle if just one of those were emptied.
void TPybCAVListener::Clear() {
    CourseRows.Clear();
    TransferItems.Clear();
    unnumbered_.clear();
}

const platform::TCAVCourseRows& TPybCAVListener::Courses() {
    // Built on first use and then kept, so the course table's label is looked up once per
    // listener.
    if (!courses_) courses_ = std::make_unique<platform::TCAVCourseRows>(*context_.TableLabelOfID(pt::tbl_YF_CAVCourse, true));
    return *courses_;
}

// Receives one pair from the executor or the negative offset, adds its course row and, if needed,
// prepares the transfer bill. Numbers are not given here but later, for the whole batch, in
// NumberCourses.
void TPybCAVListener::AddCourse(const platform::TCAVCourseParameter& p) {
    TK8CacheItem* row = nullptr;
    try {
        // The later of the two business dates, as a whole day.
        const platform::Variant a = p.Principal->FieldByCode("YwDate");
        const platform::Variant b = p.Subordinate->FieldByCode("YwDate");
        // A missing date counts as 0, so the other date wins. The floor drops the time of day:
        // 45292.75 against 45290 gives 45292.
        const double date = std::max(a.IsNull() ? 0.0 : a.AsDateTime(), b.IsNull() ? 0.0 : b.AsDateTime());
        row = &Courses().Add(CourseRows, p, std::floor(date));
    } catch (const std::exception&) {
        // If the row cannot be built, the pair gets neither a course row nor a transfer bill.
        return;
    }
    // A transfer is needed when the bill's credit account is not the payment's debit account:
    // accounts 7 and 9 lead to one, 7 and 7 do not. The switch is turned off for offsets within
    // one side.
    if (TransferSwitch && ItemInt(*p.Principal, "CreditKmID") != ItemInt(*p.Subordinate, "DebitKmID"))
        PreCAVPayableProcess(*row, p);
}

void TPybCAVListener::NumberCourses() {
    if (CourseRows.Count() == 0) return;
    Courses().Number(context_, CourseRows);
    // Each transfer item holds a copy of its course row made before numbering, so the numbered row
    // is copied over it here. The list is then emptied, and a second call in the same run touches
    // just the pairs added since.
    for (auto& [item, course] : unnumbered_) item->Course->Assign(*course);
    unnumbered_.clear();
}

// Builds the transfer bill for a pair on two accounts and queues it with a copy of the course row.
// If a row, the currency or the bill cannot be had, it returns early: the course row stays, but
// without a transfer.
void TPybCAVListener::PreCAVPayableProcess(TK8CacheItem& course, const platform::TCAVCourseParameter& p) {
    auto* bill = dynamic_cast<TK8CacheItem*>(p.Principal->Row());
    auto* payment = dynamic_cast<TK8CacheItem*>(p.Subordinate->Row());
    if (!bill || !payment) return;
    // The builder works on copies of the two rows, freed with the sources.
    const auto& payableLabel = *context_.TableLabelOfID(pt::tbl_YF_Yfk1, true);
    const auto& paymentLabel = *context_.TableLabelOfID(pt::tbl_YF_Fk1, true);
    platform::TBizData payableData(&payableLabel, nullptr, nullptr);
    platform::TBizData paymentData(&paymentLabel, nullptr, nullptr);
    // Copies are needed because TBizData takes ownership of its head, while the originals belong
    // to the fetched caches.
    auto billCopy = payableLabel.CreateEmptyCacheItem();
    billCopy->Assign(*bill);
    payableData.SetHead(std::move(billCopy));
    auto paymentCopy = paymentLabel.CreateEmptyCacheItem();
    paymentCopy->Assign(*payment);
    paymentData.SetHead(std::move(paymentCopy));

    TK8CacheItem* currency = context_.LookUpBaseData(platform::tbl_HB, 1, RowInt(*payment, "CurrencyID"));
    if (!currency) return;
    // The transfer is dated by the user's current year and period, not by the dates of the two
    // bills.
    Creator.Year = Creator.Year2 = context_.GetCurrYear();
    Creator.Period = context_.GetCurrPeriod();
    Creator.PeriodEnd = context_.DateRangeOfPeriod(Creator.Year, Creator.Period).second;
    pj::TPreCAVPaymentSourceData source{&payableData, &paymentData, &course};
    pj::TPreCAVPaymentDestination destination;
    if (!Creator.CreateBill(source, currency, destination) || !destination.Bill) return;
    // Set only once a bill exists, and before the copy below, so that the copy carries the flag
    // too.
    course.FieldByName("AdvFlag").SetAsInteger(1);
    auto item = std::make_unique<TPybPreCAVPaymentItem>();
    item->Bill = std::move(destination.Bill);
    auto courseCopy = context_.TableLabelOfID(pt::tbl_YF_CAVCourse, true)->CreateEmptyCacheItem();
    courseCopy->Assign(course);
    item->Course = std::move(courseCopy);
    // Must come before the move in the next line, which empties item. The object itself does not
    // move, so the stored pointer remains good while TransferItems holds it.
    unnumbered_.emplace_back(item.get(), &course);
    TransferItems.TQELCollection::Add(std::move(item));
}

// ---- the data access

void TPybCAVDataAccess::BindItem(TCAVData& item, TK8CacheItem& row, bool principal) {
    // Picks the column from the payable or the payment half of the money table. An index past its
    // end gives 0 as the column, so a table with fewer than three entries can still be bound.
    const auto column = [&](size_t i) -> int16_t {
        if (i >= pj::CR_Money_Payable.size()) return 0;
        return principal ? pj::CR_Money_Payable[i].First : pj::CR_Money_Payable[i].Second;
    };
    item.BindData(&row, column(0), column(1), column(2));
    item.BillType = RowInt(row, "BillType");
    item.RowID = RowInt(row, "RwID");
}

// ---- the comparer

void TPybCAVComparer::SetCAVMode(int mode) {
    // Mode 1 pairs automatically, other modes by hand, each with its own set of columns. This has
    // to run before grouping: with no pairs loaded IsSameGroup accepts every two items.
    const auto pairs = mode == 1 ? pj::CR_AutoCAV_Payable : pj::CR_HandCAV_Payable;
    Pairs.assign(pairs.begin(), pairs.end());
}

// Compares the items column by column, reading for each item the column that fits its own bill
// type. That lets a payable be matched with a payment, whose columns differ, and also with another
// payable. The first difference ends the comparison.
bool TPybCAVComparer::IsSameGroup(TCAVData& first, TCAVData& second) {
    for (const pj::TPybCAVColumnPair& pair : Pairs) {
        const platform::Variant a = first.FieldByID(IsPayableType(first.BillType) ? pair.First : pair.Second);
        const platform::Variant b = second.FieldByID(IsPaymentType(second.BillType) ? pair.Second : pair.First);
        if (!platform::CAVSameValue(a, b)) return false;
    }
    return true;
}

int16_t TPybCAVComparer::SortColumn() const {
    if (pj::CR_Sort_Payable.empty()) return 0;
    // The indicator tells which list is being sorted: 0 takes the payable column, 1 the payment
    // column. Other values and an empty sort table give column 0.
    if (ListIndicator() == 0) return pj::CR_Sort_Payable[0].First;
    if (ListIndicator() == 1) return pj::CR_Sort_Payable[0].Second;
    return 0;
}

int TPybCAVComparer::IsSameOrder(TCAVData& first, TCAVData& second) {
    const int16_t column = SortColumn();
    return platform::CAVCompareValues(first.FieldByID(column), second.FieldByID(column));
}

// Uses the same column as IsSameOrder, so sorting by key and sorting by comparison follow the same
// value. The two must be changed together.
bool TPybCAVComparer::OrderKey(TCAVData& item, platform::TCAVOrderKey& key) {
    platform::CAVOrderKeyOfValue(item.FieldByID(SortColumn()), key);
    return true;
}

// ---- the pretreatment

void TPybCAVPretreatment::SetTransfer(bool on) {
    if (Listener) Listener->TransferSwitch = on;
}

// Takes out rows whose CAVLabel is 2 on both sides, before the checks that follow look at balances
// and accounts.
void TPybCAVPretreatment::RemoveCompleteCAV(TPybCAVDataAccess& access) {
    const auto complete = [](TK8CacheItem& row) { return RowInt(row, "CAVLabel") == 2; };
    platform::CAVRemoveRows(access.PrincipalRows(), complete);
    platform::CAVRemoveRows(access.SubordinateRows(), complete);
    Refresh(access);
}

void TPybCAVPretreatment::RemoveJustInCAVBill(TPybCAVDataAccess& access) {
    platform::CAVRemoveRows(access.PrincipalRows(), [](TK8CacheItem& row) {
        // A payable stays only if its two balances agree. With YfYe 500 and VirYfYe 300 the user
        // is told the bill number and the bill is left out of the run.
        if (RowMoney(row, "VirYfYe") == RowMoney(row, "YfYe")) return false;
        platform::K8MsgHint(fmt::format("单据编号为 \"{}\" 的应付款单被其他单据引用，不能核销。",
                                        row.FieldByName("BillCode").AsString()));
        return true;
    });
    // Payments with a body go out as well, but without a message.
    platform::CAVRemoveRows(access.SubordinateRows(), [](TK8CacheItem& row) { return row.FieldByName("IsHasBody").AsBoolean(); });
    Refresh(access);
}

// The automatic run just leaves negative balances out. The run by hand keeps them and judges them
// in HandCheckNegatvieBill.
void TPybCAVPretreatment::AutoRemoveNegatvieBill(TPybCAVDataAccess& access) {
    platform::CAVRemoveRows(access.PrincipalRows(), [](TK8CacheItem& row) { return IsNegative(row, "YfYe"); });
    platform::CAVRemoveRows(access.SubordinateRows(), [](TK8CacheItem& row) { return IsNegative(row, "FkYe"); });
    Refresh(access);
}

// Counts positive and negative rows on each side and lets the platform judge the pattern. The
// result stays in Negative, because HandCAVProcess branches on it and NegatvieCAV reads its mode.
platform::TCAVNegativeCheck TPybCAVPretreatment::HandCheckNegatvieBill(TPybCAVDataAccess& access) {
    int pp = 0, pn = 0, sp = 0, sn = 0;
    for (TK8CacheItem* row : access.PrincipalRows()) (IsNegative(*row, "YfYe") ? pn : pp)++;
    for (TK8CacheItem* row : access.SubordinateRows()) (IsNegative(*row, "FkYe") ? sn : sp)++;
    Negative = platform::CAVNegativePattern(pp, pn, sp, sn);
    if (Negative.HasNegatives && !Negative.Valid) Message = pj::CR_Err_Payable_CAV_Negative.Text();
    return Negative;
}

// Compares the credit accounts of the bills with the debit accounts of the payments and keeps two
// answers for HandCAVProcess: whether all agree, and whether it is a single pair that may be
// settled across accounts.
void TPybCAVPretreatment::HandCheckBillKm(TPybCAVDataAccess& access) {
    std::vector<int32_t> bills, payments;
    for (TK8CacheItem* row : access.PrincipalRows()) bills.push_back(RowInt(*row, "CreditKmID"));
    for (TK8CacheItem* row : access.SubordinateRows()) payments.push_back(RowInt(*row, "DebitKmID"));
    const platform::TCAVAccountCheck check = platform::CAVCheckAccounts(bills, payments);
    SameAccount = check.SameAccount;
    SinglePair = check.SinglePair;
    if (check.Refused) Message = pj::CR_Err_Payable_CAV_KmNoSame.Text();
}

void TPybCAVPretreatment::NegatvieCAV(TPybCAVDataAccess& access) {
    // Negative.Mode comes from HandCheckNegatvieBill, which must have run on the same rows. The
    // pairs go to the listener like those of the normal run.
    platform::CAVNegativeOffset(access.GetPrincipalList(), access.GetSubordinateList(), Negative.Mode, Listener);
}

bool TPybCAVPretreatment::AutoCAVProcess(TPybCAVDataAccess& access) {
    // Ends the run only when both sides are empty. The filters below may still empty a list, and
    // the run then goes on and finds no pairs.
    if (access.PrincipalRows().empty() && access.SubordinateRows().empty()) return false;
    Message.clear();
    SetTransfer(true);
    RemoveCompleteCAV(access);
    RemoveJustInCAVBill(access);
    AutoRemoveNegatvieBill(access);
    return true;
}

// Gives two answers: the return value says whether the run ended without a refusal, proceed
// whether the general pairing should follow. Without negatives and on one account both are true; a
// negative offset done here returns true with proceed false, since nothing is left to pair.
bool TPybCAVPretreatment::HandCAVProcess(TPybCAVDataAccess& access, bool& proceed) {
    proceed = false;
    if (access.PrincipalRows().empty() && access.SubordinateRows().empty()) return false;
    Message.clear();
    SetTransfer(true);
    RemoveCompleteCAV(access);
    RemoveJustInCAVBill(access);
    HandCheckNegatvieBill(access);
    HandCheckBillKm(access);
    if (!Negative.HasNegatives) {
        if (SameAccount) {
            proceed = true;
            return true;
        }
        // With differing accounts one bill against one payment is allowed if the user agrees. The
        // switch is still on, so AddCourse then prepares the transfer bill.
        if (SinglePair) {
            proceed = platform::K8MsgAsk(pj::CR_Ask_Payable_CAV_KmNoSame.Text(), false);
            return proceed;
        }
        Message = pj::CR_Err_Payable_CAV_KmNoSame.Text();
        return false;
    }
    if (!Negative.Valid) {
        Message = pj::CR_Err_Payable_CAV_Negative.Text();
        return false;
    }
    if (Negative.Mode != 2) {
        // Two bills of one side: offset without transfer, and only on one
        // account (on two the run ends without a word).
        SetTransfer(false);
        if (SameAccount) NegatvieCAV(access);
        return true;
    }
    // The question is skipped when the accounts agree. If the user declines, nothing is offset and
    // the run still ends as true.
    if (SameAccount || platform::K8MsgAsk(pj::CR_Ask_Payable_CAV_KmNoSame.Text(), false)) NegatvieCAV(access);
    return true;
}

// ---- the processor

TPybCAVProcessor::TPybCAVProcessor(platform::TK8UIContext& context) : listener_(context) {}

TPybCAVProcessor::~TPybCAVProcessor() = default;

std::unique_ptr<platform::TCAVComparer> TPybCAVProcessor::CreateComparer() { return std::make_unique<TPybCAVComparer>(); }

// Runs one pairing from start to end: clear the listener, choose the columns, pretreat, group,
// execute and number. The result appears in the listener's rows, and false does not mean there are
// none, because negative offsets are made before the early returns.
bool TPybCAVProcessor::Process(TPybCAVDataAccess& access, int mode) {
    listener_.Clear();
    PybComparer().SetCAVMode(mode);
    pretreatment_.Listener = &listener_;
    bool proceed = false;
    // The automatic pretreatment has one answer for both questions, so it fills proceed and ok
    // alike; the one by hand sets them separately.
    const bool ok = mode == 1 ? (proceed = pretreatment_.AutoCAVProcess(access)) : pretreatment_.HandCAVProcess(access, proceed);
    listener_.NumberCourses();  // negative bills offset in the pretreatment
    if (!ok) {
        if (!pretreatment_.Message.empty()) platform::K8MsgHint(pretreatment_.Message);
        return false;
    }
    // Reached with ok true when the pretreatment has already done the whole job.
    if (!proceed) return false;
    // The groups by key: supplier, currency and account are integers; a bill
    // of neither a payable nor a payment type has no key (the groups are
    // then tried in turn).
    platform::CAVCollateByKey(*this, access, [this](TCAVData& item, platform::TCAVOrderKey& key) {
        // Returning false reports that the item has no key.
        if (!IsPayableType(item.BillType) && !IsPaymentType(item.BillType)) return false;
        return platform::CAVIntegerGroupKey(item, PybComparer().Pairs, IsPayableType(item.BillType), key);
    });
    // The executor settles within one group at a time and reports its pairs to the listener, which
    // adds the course rows.
    for (auto& group : Groups()) executor_.Execute(group, &listener_);
    listener_.NumberCourses();
    return true;
}

// ---- the console logic

TPybCAVCtrl::TPybCAVCtrl() : Condition(platform::ContextDataOf(PybModuleContext())) {}

// Sets the labels FetchOperationData needs, so it must run first. The default columns come before
// those created from the label, on both sides.
void TPybCAVCtrl::FetchViewData() {
    TopLabel = &TableOf(pt::tbl_YF_Yfk1);
    BottomLabel = &TableOf(pt::tbl_YF_Fk1);
    pj::CreateCAVDefaultView(pj::pbtPayableBill, TopView);
    TopView.CreateFieldsFromLabel(*TopLabel);
    pj::CreateCAVDefaultView(pj::pbtPaymentBill, BottomView);
    BottomView.CreateFieldsFromLabel(*BottomLabel);
}

void TPybCAVCtrl::FetchOperationData() {
    platform::TCAVFetchSide sides[2] = {
        {TopLabel, pj::pbtPayableBill, "YfYe", CR_Caption_Payable_CAV.Top, &TopRecordSet, &TopCache},
        {BottomLabel, pj::pbtPaymentBill, "FkYe", CR_Caption_Payable_CAV.Bottom, &BottomRecordSet, &BottomCache}};
    // The callback adds the condition to each side's job and copies the user's data into it, so
    // both grids are fetched by the same criteria.
    platform::CAVFetchBothSides(sides, [this](platform::TBillHeadQueryJob& job) -> platform::TBillHeadQueryCondition& {
        auto& cond = job.Add<pj::TPybBillQueryForCAVCondition>(Condition.Context);
        cond.Data = Condition.Data;
        return cond;
    });
}

bool TPybCAVCtrl::GetTopLogicData(platform::TLogicData& data) {
    data.ViewData = &TopView;
    data.Cache = &TopCache;
    return true;
}

bool TPybCAVCtrl::GetBottomLogicData(platform::TLogicData& data) {
    data.ViewData = &BottomView;
    data.Cache = &BottomCache;
    return true;
}

// ---- the manager

TPybCavManager::TPybCavManager() : processor_(PybModuleContext()) {}

TPybCavManager::~TPybCavManager() { DropView(); }

// The four keys keep the column choice and the widths apart for each grid and each user.
std::string TPybCavManager::TopColSelectKey() { return "ColSelect_Payable_CAVTop" + PybModuleContext().GetCurrUser(); }
std::string TPybCavManager::BottomColSelectKey() {
    return "ColSelect_Payable_CAVBottom" + PybModuleContext().GetCurrUser();
}
std::string TPybCavManager::TopGridKey() { return "ColWidthCode_YF_PayableCAVTop" + PybModuleContext().GetCurrUser(); }
std::string TPybCavManager::BottomGridKey() {
    return "ColWidthCode_YF_PayableCAVBottom" + PybModuleContext().GetCurrUser();
}

void TPybCavManager::BeginThing(int index, const platform::TThingRecord* thing) {
    if (thing) Thing = *thing;
    DropView();
    logic_ = std::make_unique<TPybCAVCtrl>();
    logic_->SetThing(Thing);
    logic_->FetchViewData();
    // The column lists must be settled before the base call below, because that call shows the
    // grids. A stored choice wins; otherwise the default becomes the current selection, so the
    // later refresh has a list to copy.
    if (LoadColSelect(PybColSelectInfoType, TopColSelectKey()))
        logic_->TopView.Fields = ColumnSelection;
    else
        ColumnSelection = logic_->TopView.Fields;
    if (LoadColSelect2(PybColSelectInfoType, BottomColSelectKey()))
        logic_->BottomView.Fields = ColumnSelection2;
    else
        ColumnSelection2 = logic_->BottomView.Fields;
    // The first step shows the (empty) grids once, with the person's columns.
    TOperationManager::BeginThing(index, nullptr);
    if (Console) Console->HelpContext = 6030300;
    // Comes after the base call, since browser_ is null until the grids have been shown.
    LoadGridInfos();
}

// With captions false the grids are only built, which is enough before the first query. With true
// they are also filled, titled and connected to views_ for the actions.
void TPybCavManager::ShowResultView(bool captions) {
    view_ = ShowView(platform::cls_CAVBrowserFrame, logic_.get());
    browser_ = dynamic_cast<platform::ICAVBrowser*>(view_);
    if (!browser_) return;
    browser_->Build();
    if (!captions) return;
    browser_->Refresh();
    browser_->SetCaptions({CR_Caption_Payable_CAV.Top, CR_Caption_Payable_CAV.Bottom, 2});
    views_.SetCAVBrowser(browser_);
    views_.BroadcastActions();
}

void TPybCavManager::DropView() {
    // views_ holds the same browser pointer, so it is reset before the frame is freed.
    views_.SetCAVBrowser(nullptr);
    browser_ = nullptr;
    if (!view_) return;
    platform::TQELClientBaseFrame* shown = view_;
    view_ = nullptr;
    if (auto* console = Console ? dynamic_cast<platform::TConsoleFrame*>(Console->ConsoleFrame()) : nullptr;
        console && console->pnContainer.OwnsComponent(*shown))
        console->pnContainer.FreeComponent(*shown);
}

void TPybCavManager::StepChange(int step) {
    if (Console) Console->Setting = CR_ConsoleSeting_BillProcess;
    DropView();
    if (step == 2 && logic_) {
        try {
            logic_->FetchOperationData();
        } catch (...) {
            // The grids come back with what they held; the user is told why.
            ShowResultView(true);
            LoadGridInfos();
            // Passing the exception on also skips the base call below, so the step does not change
            // after a failed fetch.
            throw;
        }
        ShowResultView(true);
        LoadGridInfos();
    } else if (logic_) {
        ShowResultView(false);
    }
    TOperationManager::StepChange(step);
}

void TPybCavManager::EndThing() {
    // Reads the widths from the live grids and therefore has to precede DropView.
    SaveGridInfos();
    DropView();
    TOperationManager::EndThing();
}

void TPybCavManager::CreateActionData(platform::TCommandDataList& list) {
    using namespace platform;
    const auto cmd = [](int32_t group, const char* caption, int32_t action, bool second = false) {
        TCommandData c;
        c.Group = group;
        c.Caption = caption;
        c.ActionID = action;
        c.SecondFlag = second;
        return c;
    };
    list = {
        cmd(0, "关闭", CR_CommandData_Common_Close),
        cmd(1, "显示单据", CR_CommandData_Common_ShowBill),
        cmd(1, "取消固定列", pcaCancelFixCell),
        cmd(1, "固定列", CR_CommandData_Common_FixCell),
        cmd(1, "选择列", CR_CommandData_Common_SelectColumn),
        cmd(2, "反核销", CR_CommandData_Common_UnCAV, true),
        cmd(3, "自动核销", CR_CommandData_Common_AutoCAV),
        cmd(3, "手工核销", CR_CommandData_Common_HandCAV),
        cmd(4, "查询", CR_CommandData_Common_Query),
    };
}

void TPybCavManager::DefineCommands(std::map<int32_t, TCommandHandler>& h) {
    using namespace platform;
    // Pairs a test with an action: mode 1 sets the enabled state from the test, mode 2 runs the
    // action. Both are captured by value because the handlers outlive this call.
    const auto command = [](std::function<bool()> enabled, std::function<void()> run) {
        return [enabled, run](int mode, TAction& a) {
            if (mode == 1) a.SetEnabled(enabled());
            if (mode == 2) run();
        };
    };
    const auto browsing = [this] { return Step != 1; };
    // Pairing and its undoing need fetched rows, so they are tied to step 2 and not just to having
    // left step 1.
    const auto stepTwo = [this] { return Step == 2; };
    h[CR_CommandData_Common_Close] = [this](int mode, TAction&) {
        if (mode == 2 && Console && Console->ConsoleFrame()) Console->ConsoleFrame()->CloseParentForm();
    };
    h[CR_CommandData_Common_ShowBill] = command(browsing, [this] { ShowBillEditor(); });
    h[pcaShowBill2] = command(browsing, [this] { ShowBillEditor(); });
    h[pcaCancelFixCell] = command([this] { return Step != 1 && fixed_; }, [this] { FixColumn(false); });
    // The two fixing commands test fixed_ in opposite ways, so one is enabled when the other is
    // not.
    h[CR_CommandData_Common_FixCell] = command([this] { return Step != 1 && !fixed_; }, [this] { FixColumn(true); });
    h[CR_CommandData_Common_SelectColumn] = command(browsing, [this] { ColSelect(); });
    h[CR_CommandData_Common_UnCAV] = command(stepTwo, [this] { UnCAV(); });
    h[CR_CommandData_Common_AutoCAV] = command(stepTwo, [this] { AutoCAV(); });
    h[CR_CommandData_Common_HandCAV] = command(stepTwo, [this] { HandCAV(); });
    h[CR_CommandData_Common_Query] = command([this] { return Step == 1 || Step == 2; }, [this] { QueryData(); });
}

void TPybCavManager::QueryData() {
    if (logic_ && ShowCondiFrm(cls_FrmPybCAVQueryCondition, &logic_->Condition) == 1) StepChange(2);
}

void TPybCavManager::ColSelect() {
    if (!browser_) return;
    // The grid with the focus decides which of the two selections is edited and under which key it
    // is stored. The bottom grid uses the B variant, which belongs to ColumnSelection2.
    const bool bottom = browser_->FocusSide() == 1;
    const bool chosen = bottom ? ColumnSelectB(browser_->BottomGrid(), PybColSelectInfoType, BottomColSelectKey())
                               : ColumnSelectA(browser_->TopGrid(), PybColSelectInfoType, TopColSelectKey());
    if (chosen) RefreshGridViewHead();
}

void TPybCavManager::FixColumn(bool fix) {
    if (!browser_) return;
    if (fix)
        FixColumnA(browser_->FocusedGrid());
    else
        CancelFixColumnB(browser_->FocusedGrid(), 2);
    fixed_ = fix;
    // Asks the handlers for their state again, so that fixing and its cancelling swap at once.
    UpdateCommands();
}

void TPybCavManager::RefreshGridViewHead() {
    if (!browser_ || !logic_) return;
    // Copies the selection of the focused side alone; the other grid keeps its fields, though both
    // are built and filled again.
    if (browser_->FocusSide() == 1)
        logic_->BottomView.Fields = ColumnSelection2;
    else
        logic_->TopView.Fields = ColumnSelection;
    browser_->Build();
    browser_->Refresh();
    LoadGridInfos();
}

// Mode 1 runs over all fetched rows, mode 0 over the rows selected in the two grids. Whether
// something is saved depends on the course rows collected, not on what Process returns.
void TPybCavManager::RunCAV(int mode) {
    if (!logic_) return;
    access_.ClearAll();
    std::vector<std::string> selTop, selBottom;
    if (mode == 0 && browser_) {
        selTop = browser_->SelectedRowsTop();
        selBottom = browser_->SelectedRowsBottom();
    }
    // A null selection stands for all rows. An empty list is different: it stands for a selection
    // of none.
    access_.SetPrincipalCache(platform::CAVRunRows(logic_->TopCache, mode == 1 ? nullptr : &selTop));
    access_.SetSubordinateCache(platform::CAVRunRows(logic_->BottomCache, mode == 1 ? nullptr : &selBottom));
    processor_.Process(access_, mode);
    if (processor_.Listener().CourseRows.Count() == 0) {
        // Nothing was paired: the person is told why, and nothing is sent.
        platform::K8MsgHint(mode == 1 ? "没有可以自动核销的单据：同一供应商、同一币别、同一应付科目且都有余额的应付款单和付款单才能自动核销。"
                                      : "所选的单据不能核销：请在上下两个表格中各选择同一供应商、同一币别且都有余额的单据。");
        return;
    }
    Save();
    // Saving changes the balances, so the grids are fetched again before another run can use them.
    logic_->FetchOperationData();
    if (browser_) browser_->Refresh();
}

void TPybCavManager::Save() {
    platform::CAVSaveRun<pj::TCAVResultJob, pj::TCAVCourseJob>(PayablesServiceID, pj::jmcrSave, pj::jmccSave, access_,
                                                              processor_.Listener());
    // Kept in a request of its own after the results, and sent only if the run produced transfer
    // bills.
    if (processor_.Listener().TransferItems.Count() > 0) SavePreCAVPayable();
}

void TPybCavManager::SavePreCAVPayable() {
    auto& items = processor_.Listener().TransferItems;
    auto request = platform::NewRequestFor(PayablesServiceID, 0, 3);
    auto& job = request.Add<pj::TPreCAVPayableJob>(pj::jmpcpSave);
    while (items.Count() > 0) job.Add(items.Extract(0));
    try {
        request.Execute();
    } catch (const platform::EAbort&) {
        // An abort passes unchanged, so it does not get the message meant for a failed save.
        throw;
    } catch (const std::exception& e) {
        // The balances and course rows are saved by then: the user is told
        // what is missing.
        throw platform::EQELException(fmt::format("核销结果已保存，核销结转单据没有保存：\r\n{}", e.what()));
    }
}

// Fills both lists from the selected rows for undoing a pairing. False means a bill was refused
// and the user has been told why; the lists may then be partly filled and should be dropped. True
// does not promise that they hold something.
bool TPybCavManager::CreateBillList(platform::TBillSymbolList& payables, platform::TBillSymbolList& payments,
                                    double value, int direction) {
    if (!browser_ || !logic_) return false;
    const platform::TK8UIContext& ctx = PybModuleContext();
    // Shared by both sides. The last argument decides whether IsHasBody is read, which is done for
    // payments only.
    const auto fill = [&](platform::TBillSymbolForCAV& s, TK8CacheItem& row, int position, bool hasBody) {
        s.ThingValue = Thing.Service;
        s.Data.Service = PayablesServiceID;
        s.Data.BillType = row.FieldByName("BillType").AsInteger();
        s.Data.RowID = row.FieldByName("RwID").AsInteger();
        s.Data.BillCode = row.FieldByName("BillCode").AsString();
        s.Data.RedBlue = RowInt(row, "RedBlueBillFlag");
        s.Data.RowVersion = RowInt(row, "RwVrsn");
        if (hasBody) s.Data.HasDetail = row.FieldByName("IsHasBody").AsBoolean();
        s.Operation.UserName = ctx.GetCurrUser();
        s.Operation.LoginDate = ctx.GetCurrLoginDate();
        s.Operation.Direction = direction;
        s.Value = value;
        s.Data.RowPosition = position;
    };
    std::string ids;
    for (const std::string& text : browser_->SelectedRowsTop()) {
        const int n = std::stoi(text);
        // Row numbers count from 1; those outside the cache are passed over.
        if (n < 1 || n > logic_->TopCache.Count()) continue;
        TK8CacheItem& row = logic_->TopCache.Row(n - 1);
        auto symbol = std::make_unique<platform::TBillSymbolForCAV>();
        try {
            fill(*symbol, row, n - 1, false);
        } catch (const std::exception&) {
            continue;  // a symbol whose filling fails is left out
        }
        if (!ids.empty()) ids += ",";
        // Taken from symbols that were filled completely, so the checks below cover exactly the
        // payables that would be sent.
        ids += std::to_string(symbol->Data.RowID);
        payables.TQELCollection::Add(std::move(symbol));
    }
    // An empty list would give "in ()", which is not valid SQL, so without payables both queries
    // are skipped.
    if (!ids.empty()) {
        // The row IDs are pasted into the statements: only a list of integers may go.
        if (!platform::IsSqlIntegerList(ids)) throw platform::EQELException("单据标识不是整数列表：" + ids);
        platform::TSqlDatabase& db = PybModuleContext().Database();
        auto referenced = db.Query(fmt::format(
            "Select BillCode From YF_YFK1 Where RwID in (Select YfRwID from YF_FK2 where YfRwID in({}))", ids));
        std::string codes;
        for (referenced->First(); !referenced->Eof(); referenced->Next()) {
            // Collects all the codes before speaking, so one message names every referenced bill,
            // such as "A1,A2".
            if (!codes.empty()) codes += ",";
            codes += referenced->FieldByName("BillCode").AsString();
        }
        if (!codes.empty()) {
            platform::K8MsgHint(
                fmt::format("单据编号为 \"{}\" 的应付款单因为被付款单引用，不能参与反核销！", codes));
            return false;
        }
        auto init = db.Query(fmt::format("select BillCode,IsInit from YF_YFK1 where RWID in ({})", ids));
        for (init->First(); !init->Eof(); init->Next()) {
            const auto field = init->FieldByName("IsInit");
            // Null counts as not carried over. The first bill with the value 2 ends the check, so
            // the message names just that one.
            if (field.IsNull() || field.AsInteger() != 2) continue;
            platform::K8MsgHint(fmt::format(
                "单据编号为 \"{}\" 的应付款单为上年结转到本期的单据，不能参与反核销,请选择与其对应的付款单反核销！",
                init->FieldByName("BillCode").AsString()));
            return false;
        }
    }
    for (const std::string& text : browser_->SelectedRowsBottom()) {
        const int n = std::stoi(text);
        if (n < 1 || n > logic_->BottomCache.Count()) continue;
        TK8CacheItem& row = logic_->BottomCache.Row(n - 1);
        // Concerns pbtPaymentBill alone; a prepayment with a body passes this test.
        if (RowInt(row, "IsHasBody") == 1 && RowInt(row, "BillType") == pj::pbtPaymentBill) {
            platform::K8MsgHint("选择的单据中不能包含和应付款单存在引用关系的付款单。");
            return false;
        }
        if (RowInt(row, "IsInit") == 2) {
            platform::K8MsgHint("单据编号为 " + row.FieldByName("BillCode").AsString() +
                                "的单据为上年结转到本期的单据，不能参与反核销,请选择与其对应的应付款单进行反核销！");
            return false;
        }
        auto symbol = std::make_unique<platform::TBillSymbolForCAV>();
        try {
            fill(*symbol, row, n - 1, true);
        } catch (const std::exception&) {
            continue;
        }
        payments.TQELCollection::Add(std::move(symbol));
    }
    return true;
}

void TPybCavManager::UnCAV() {
    if (!logic_) return;
    platform::TBillSymbolList payables, payments;
    // Uses value 0 and direction 1 for all symbols. A refusal ends here, before a request exists.
    if (!CreateBillList(payables, payments, 0, 1)) return;
    auto request = platform::NewRequestFor(PayablesServiceID, 0, 3);
    auto& job = request.Add<pj::TUnCAVWithBillJob>(pj::jmucwbUnCAV);
    // The local lists own their symbols and free them at the end of this method, so the job is
    // given clones.
    for (int i = 0; i < payables.Count(); ++i) job.PayableList.Add(payables.Items(i).Clone());
    for (int i = 0; i < payments.Count(); ++i) job.PaymentList.Add(payments.Items(i).Clone());
    request.Execute();
    logic_->FetchOperationData();
    if (browser_) browser_->Refresh();
}

void TPybCavManager::ShowBillEditor() {
    if (!browser_ || !logic_) return;
    const int side = browser_->FocusSide();
    const int row = browser_->FocusRow();
    // Side 0 is the top grid; other values read the bottom one.
    platform::TRecordSetCache& cache = side == 0 ? logic_->TopCache : logic_->BottomCache;
    if (cache.Count() == 0 || row < 1 || row > cache.Count()) return;
    TK8CacheItem& item = cache.Row(row - 1);
    platform::TBillReferenceFilterAtom ref;
    ref.Sender = this;
    ref.Data.BillIDs = {item.FieldByColumnID(1).AsInteger()};
    // The type is taken from the row and not from the thing, because one console shows payables
    // and payments together.
    ref.Data.ModelClassID = uint32_t(BillModelIDOfBillType(RowInt(item, "BillType")));
    ref.Data.RefKind = 6;
    platform::DoFilterObject(ref, 0);
}

void TPybCavManager::LoadGridInfos() {
    if (!browser_) return;
    auto& store = PybModuleContext().GetAppOptInfoProvider();
    // Both grids are held back until both have their widths, and released in reverse order.
    browser_->TopGrid().BeginUpdate();
    browser_->BottomGrid().BeginUpdate();
    platform::GridInfoStorage(TopGridKey(), store).LoadFromStore(browser_->TopGrid());
    platform::GridInfoStorage(BottomGridKey(), store).LoadFromStore(browser_->BottomGrid());
    browser_->BottomGrid().EndUpdate();
    browser_->TopGrid().EndUpdate();
}

void TPybCavManager::SaveGridInfos() {
    if (!browser_) return;
    auto& store = PybModuleContext().GetAppOptInfoProvider();
    platform::GridInfoStorage(TopGridKey(), store).SaveToStore(browser_->TopGrid());
    platform::GridInfoStorage(BottomGridKey(), store).SaveToStore(browser_->BottomGrid());
}

namespace {
using TManagers = platform::ClassRegistry<platform::TOperationManager>;
// Constructed when the program loads, so the manager is in the dictionary under its ID before it
// is asked for.
const platform::ClassRegistrar kPybCavManager{platform::OperationManagerDictionary(),
                                              {TManagers::EntryOf<TPybCavManager>(TPybCavManager::DefineManagerID())}};
}  // namespace

}  // namespace payables_client
