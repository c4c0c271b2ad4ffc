/*
 * Turns sales heads into receivable bills, one saved bill per ticked head, and marks each head
 * with the bill made from it. SaveData drives the run: it asks for the condition, queries the
 * heads and offers them in the selection dialog, then fills, saves and marks head by head. The
 * member heads_ carries the state: it first holds the query result and, once the dialog feeds
 * back, only the ticked rows. The receivables model is created once and reused, so each pass must
 * leave it without an open bill.
 */
#include "K8JXC_Util_XS2YS.h"

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frm_GetXS2YSCondi.h"
#include "K8JXC_Util_XSBase.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/jobs/sales_jobs.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace sales_client {

using platform::TK8CacheItem;
namespace sj = platform::sales_jobs;

namespace {
// Receivable bill head and receipt-plan columns written here.
enum : int16_t {
    rbYear = 4, rbFlag = 6, rbDate = 15, rbCustomerName = 34, rbDept = 35, rbMan = 36, rbCurrency = 37, rbRate = 38,
    rbRemark = 40,
    rbMoney = 44, rbOperator = 49, rbCustomer = 56, rbLocalMoney = 71, rbOpenMoney = 72, rbBusinessDate = 74,
    rbDebitKM = 80, rbIncomeKM = 95, rbPeriod = 101, rbAccYear = 102,
    rpDate = 32, rpMoney = 33,
};
// Accounts: the use category and the default flag of its category.
constexpr int16_t kmCategory = 68, kmDefault = 75;

// The accounts of the category, as the base data answers them.
std::vector<TK8CacheItem*> AccountsOf(platform::TBaseDataGetGivenDataFilterAtom& atom, int32_t category) {
    // The category is captured by value because the filter stays in the atom after this function
    // returns. The returned pointers come from the atom, so callers keep it alive while they read
    // the rows and pass on only the id.
    atom.SetUserDynamicFilter(
        [category](platform::TBaseDataAtom&, TK8CacheItem& row) { return IntOf(row, kmCategory) == category; });
    platform::DoFilterObject(atom, 1);
    return atom.Rows();
}
}  // namespace

Tk8JXCXS2YS::Tk8JXCXS2YS(platform::TComponent* owner) {
    (void)owner;
    RegisterObjFilter();
    model_ = platform::GetBillware().CreateModel(kReceivableModelClass, this);
}

Tk8JXCXS2YS::~Tk8JXCXS2YS() {
    // The model was created with this object as its argument, so it goes before the object filter
    // is unregistered.
    model_.reset();
    heads_.Clear();
    UnregisterObjFilter();
}

uint32_t Tk8JXCXS2YS::GetDefaultSvcID() const { return sj::SalesServiceID; }

uint32_t Tk8JXCXS2YS::GetDataTableID() { return sj::tbl_XS_XS2YSH; }

trade_common_client::TBillSelectionGridHeadArr Tk8JXCXS2YS::GetGridHeadArr() {
    return {{"客户", sj::ysKHCode}, {"单据日期", 15}, {"引用单号", sj::ysRefCode},
            {"引用合同号", sj::ysHTCode}, {"引用订单号", sj::ysDDCode}, {"金额", sj::ysMoney}};
}

void Tk8JXCXS2YS::FetchDataCollection(platform::TQELCollection& collection) {
    const auto& label = platform::TableLabelByID(sj::tbl_XS_XS2YSH);
    for (int i = 0; i < heads_.Count(); ++i) {
        auto row = label.CreateEmptyCacheItem();
        // The dialog gets copies, which leaves heads_ whole until FeedBackSelectedList replaces
        // its content.
        row->Assign(*heads_.Items(i));
        collection.Add(std::unique_ptr<platform::TQELBase>(row.release()));
    }
}

void Tk8JXCXS2YS::FeedBackSelectedList(trade_common_client::TQELList& list) {
    heads_.Clear();
    for (auto* item : list)
        if (auto* row = dynamic_cast<TK8CacheItem*>(item)) {
            // The ticked rows are not owned here, so each is copied with its sub rows to outlast
            // the dialog.
            auto copy = row->NewInstance();
            static_cast<platform::TQELCollection&>(*copy).AssignSelfAndSub(*row);
            heads_.Add(std::move(copy));
        }
}

int32_t Tk8JXCXS2YS::GetYSDefKMID(int32_t category) {
    platform::TBaseDataGetGivenDataFilterAtom atom(platform::tbl_Account);
    for (TK8CacheItem* row : AccountsOf(atom, category))
        if (row->FindFieldByColumnID(kmDefault).Item() && row->FieldByColumnID(kmDefault).AsBoolean())
            return IntOf(*row, 1);
    return 0;
}

int32_t Tk8JXCXS2YS::GetYsJSKMID() {
    platform::TBaseDataGetGivenDataFilterAtom atom(platform::tbl_Account);
    const auto rows = AccountsOf(atom, kSalesToReceivableCategory);
    if (rows.empty()) platform::RaiseMsgToUI("请先在基础数据“会计科目”中把销售与应收之间的中间科目的“科目用途”选为“销售与应收中间科目”！");
    // Unlike the receivable account, no default flag is consulted: the first account of the
    // category is taken.
    return IntOf(*rows.front(), 1);
}

bool Tk8JXCXS2YS::SelectDataOK() {
    platform::IQELRequest request(sj::SalesServiceID);
    auto& job = request.Add<sj::Tk8JXC_XS_XS2ysJob>(sj::jm_XS2YS_Query);
    job.Data.DateFrom = platform::DateToStr(DateFrom);
    job.Data.DateTo = platform::DateToStr(DateTo);
    job.Data.KHCodeFrom = CustomerFrom;
    job.Data.KHCodeTo = CustomerTo;
    job.Data.YWYID = SalesmanID;
    request.Execute();
    heads_.Clear();
    while (job.Count() > 0) {
        auto item = job.Extract(0);
        if (dynamic_cast<TK8CacheItem*>(item.get())) heads_.Add(std::move(item));
    }
    // On acceptance heads_ holds the ticked rows; on cancel it may still hold the whole query
    // result, so a caller must not go on after false.
    return platform::GetFrameMgr().ShowModalFrame(this, trade_common_client::TFrmGLBillSelection::K8ClassID) == 1;
}

// Fills a new bill but does not save it; SaveData saves it, or drops it if anything here raises.
void Tk8JXCXS2YS::DoSaveXS2YS(TK8CacheItem& head) {
    auto& bill = dynamic_cast<platform::TAbstractBillBusinessModel&>(*model_);
    bill.AddBill();
    TK8CacheItem& h = *bill.GetMasterCacheItem();
    const double amount = FloatOf(head, sj::ysMoney);
    CopyValue(head, sj::ysKH, h, rbCustomer);
    CopyValue(head, sj::ysKHName, h, rbCustomerName);
    CopyValue(head, sj::ysBM, h, rbDept);
    CopyValue(head, sj::ysYWY, h, rbMan);
    // In the home currency at rate 1, as the amounts are.
    auto& context = GetK8Context();
    // Without a valid home currency the column keeps what the new bill came with.
    if (const int32_t home = context.GetCurrBWBID(); home > 0) h.FieldByColumnID(rbCurrency).SetAsInteger(home);
    h.FieldByColumnID(rbRate).SetAsFloat(1);
    // At rate 1 the amounts are equal, so a head of 1200 writes 1200 to all three columns and
    // again to the receipt-plan row below.
    for (int16_t column : {rbMoney, rbLocalMoney, rbOpenMoney}) h.FieldByColumnID(column).SetAsFloat(amount);
    h.FieldByColumnID(rbDate).SetAsDateTime(YsDate);
    // The business date keeps the sales head's own date, while the bill date, year and period
    // follow YsDate. A sale of 28 March transferred with 2 April is thus booked by the April date.
    CopyValue(head, 15, h, rbBusinessDate);
    h.FieldByColumnID(rbOperator).SetAsString(context.GetCurrUser());
    const int year = platform::YearOf(YsDate);
    h.FieldByColumnID(rbYear).SetAsInteger(year);
    h.FieldByColumnID(rbAccYear).SetAsInteger(year);
    // The period is asked of the receivables module, where the bill is booked, not of the sales
    // module.
    h.FieldByColumnID(rbPeriod).SetAsInteger(
        context.GetModuleContext(platform::receivables_jobs::RcvServiceID).PeriodOfDate(YsDate));
    h.FieldByColumnID(rbFlag).SetAsInteger(1);
    h.FieldByColumnID(rbRemark).SetAsString("由进销存-销售模块自动生成。");
    // A missing default account leaves 0 here, whereas a missing intermediate account raises on
    // the next line and ends the run.
    h.FieldByColumnID(rbDebitKM).SetAsInteger(GetYSDefKMID(kReceivableCategory));
    h.FieldByColumnID(rbIncomeKM).SetAsInteger(GetYsJSKMID());
    bill.InsertItem(0, -1, 1);
    // The plan row is the one just inserted, fetched as the last detail row.
    TK8CacheItem& plan = bill.BillDataObj().DetailItem(bill.BillDataObj().DetailCount() - 1);
    plan.FieldByColumnID(rpDate).SetAsDateTime(YsDate);
    plan.FieldByColumnID(rpMoney).SetAsFloat(amount);
    bill.RefreshCtrlColumnSets();
}

// Only queues the mark; the caller executes the request. The bill id is read from the head, so it
// must be set there beforehand.
void Tk8JXCXS2YS::DoUpdateXS2YS(platform::IQELRequest& request, TK8CacheItem& head) {
    auto& job = request.AddFor<sj::Tk8JXC_XS_XS2ysJob>(sj::jm_XS2YS_Mark, sj::SalesServiceID);
    job.Data.HeadRwIDText = std::to_string(IntOf(head, 1));
    job.Data.YSBillID = IntOf(head, sj::ysYSBillID);
}

bool Tk8JXCXS2YS::SaveData() {
    auto& context = GetK8Context();
    // The login's month, year and month both of the login date.
    DateTo = context.GetCurrLoginDate();
    DateFrom = platform::EncodeDate(platform::YearOf(DateTo), platform::MonthOf(DateTo), 1);
    YsDate = DateTo;
    if (!DoShowXS2YSCondi(context, this, DateFrom, DateTo, YsDate, CustomerFrom, CustomerTo, SalesmanID)) return false;
    if (!SelectDataOK()) return false;
    platform::IQELRequest request(sj::SalesServiceID);
    auto& bill = dynamic_cast<platform::TAbstractBillBusinessModel&>(*model_);
    for (int i = 0; i < heads_.Count(); ++i) {
        TK8CacheItem& head = static_cast<TK8CacheItem&>(*heads_.Items(i));
        try {
            DoSaveXS2YS(head);
            // Each head is completed by itself: if the third of five fails to save, the first two
            // stay billed and marked, and the last two are not touched.
            if (!bill.SaveBill()) {
                bill.NoneBill();
                return false;
            }
        } catch (...) {
            bill.NoneBill();
            throw;
        }
        // The request is reused, so it is emptied to keep an earlier head's mark from being sent
        // again.
        request.Reset();
        // The id is known only after the save, and DoUpdateXS2YS reads it from this column.
        head.FieldByColumnID(sj::ysYSBillID).SetAsInteger(bill.LoadedRowID());
        DoUpdateXS2YS(request, head);
        try {
            request.Execute();
        } catch (const std::exception& e) {
            // The bill code is copied before NoneBill closes the bill it is read from; if it is
            // empty, the message shows the bill id instead.
            const std::string code = TextOf(*bill.GetMasterCacheItem(), 5);
            bill.NoneBill();
            platform::RaiseMsgToUI(platform::Format(
                "应收单（%s）已生成，但销售单据“%s”未能标记为已生成应收：%s\r\n处理已停止，请先核对该应收单，勿重复生成。",
                {code.empty() ? std::to_string(IntOf(head, sj::ysYSBillID)) : code, TextOf(head, sj::ysRefCode),
                 std::string(e.what())}));
        }
        bill.NoneBill();
        request.Reset();
    }
    return true;
}

}  // namespace sales_client

bool JXC_ExportXS2YSData(platform::TComponent* owner, platform::TK8UIContext* context) {
    (void)context;
    sales_client::Tk8JXCXS2YS model(owner);
    // A cancelled dialog or a refused save returns false without the hint; exceptions pass through
    // to the caller.
    if (!model.SaveData()) return false;
    platform::K8MsgHint("数据处理成功。\r\n请进入应收系统检查对应数据。");
    return true;
}
