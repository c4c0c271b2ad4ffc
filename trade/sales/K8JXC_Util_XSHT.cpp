/*
 * Fills a sales contract from prices, completes it before a save and sends it to the sales
 * service. A pick starts in ActionPrice, which queries prices by customer and salesman and shows
 * them; the ticked rows come back to FeedBackSelectedList, which replaces the lines. BeforeSave
 * copies head values down to the lines and totals the lines up into the head. The action handlers
 * share one protocol: mode 1 works out Enabled, mode 2 runs the action.
 */
#include "K8JXC_Util_XSHT.h"

#include "K8JXC_Util_XSDD.h"
#include "platform/core/money.h"
#include "platform/data/uicontext.h"

namespace sales_client {

K8_REGISTER_BILLMODELS(Tk8JXC_XSHT2);

using platform::TK8CacheItem;
using namespace platform::sales_jobs;

// Overwrites both values on each line, so a differing line value does not survive the call; a bill
// without lines is left alone.
void CopyHeadValuesToLines(TK8JXCXSBillModel& model) {
    auto& data = model.BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) {
        CopyValue(model.Head(), hthValue1, data.DetailItem(i), htbValue1);
        CopyValue(model.Head(), hthValue2, data.DetailItem(i), htbValue2);
    }
}

bool Tk8JXC_XSHT2::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_XS_HTH;
    detail = tbl_XS_HTB;
    assist = tbl_XS_HTC;
    return true;
}

void Tk8JXC_XSHT2::DefineActionData(platform::TActionItemDefiner& definer) {
    // The first callback's items land between 打印 and 增加, the second's between the navigation items
    // and 关闭.
    DefineSalesActions(definer, {[](auto& d) {
                                     d.AddItem(xsaSubmit, "提交", 35);
                                     d.AddItem(xsaSuspend, "挂起", 36);
                                     d.AddItem(xsaResume, "取消挂起", 37);
                                 },
                                 [](auto& d) {
                                     d.AddItem(xsaRef, "引用", 40);
                                     d.AddSeparator();
                                     d.AddItem(platform::baAttachments, "附件", 20);
                                     d.AddSeparator();
                                 }});
}

void Tk8JXC_XSHT2::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCXSPickModel::DefineObjFilter(definer);
    // The identifier joins an item listed in DefineActionData to its handler. xsaRef goes to
    // ActionPrice, because a contract refers to prices and not to another bill.
    Bind(xsaSubmit, &Tk8JXC_XSHT2::ActionSubmit);
    Bind(xsaSuspend, &Tk8JXC_XSHT2::ActionSuspend);
    Bind(xsaResume, &Tk8JXC_XSHT2::ActionResume);
    Bind(xsaRef, &Tk8JXC_XSHT2::ActionPrice);
}

int32_t Tk8JXC_XSHT2::DefineAcsrisRwID() { return IntOf(Head(), hthAcsris); }

void Tk8JXC_XSHT2::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                        platform::TBaseDataVisualAtom& atom) {
    TK8JXCXSPickModel::CCSAfterQueryRefData(table, cs, atom);
    FillUnitOfPickedGoods(table, cs, atom, htbDW);
}

bool Tk8JXC_XSHT2::BeforeSave() {
    CopyHeadValuesToLines(*this);
    auto& data = BillDataObj();
    // Each amount becomes a Currency before it is added, so the sum runs on money values and not
    // on raw doubles: 100 and 23.5 give 123.5.
    platform::Currency total;
    for (int i = 0; i < data.DetailCount(); ++i) total += platform::MoneyOf(FloatOf(data.DetailItem(i), htbMoney));
    Head().FieldByColumnID(hthMoney).SetAsFloat(total.ToDouble());
    const platform::TDateTime login = GetK8Context().GetCurrLoginDate();
    auto& terms = data.GetAssistCacheItems();
    // A term without a date reads as 0, tested with a small margin because dates are floating
    // point. It takes the login date; a date already set stays.
    for (int i = 0; i < terms.Count(); ++i)
        if (auto* row = dynamic_cast<TK8CacheItem*>(terms.Items(i)); row && FloatOf(*row, thirdDate) <= 0.0001)
            row->FieldByColumnID(thirdDate).SetAsDateTime(login);
    return true;
}

trade_common_client::TBillSelectionGridHeadArr Tk8JXC_XSHT2::GetGridHeadArr() {
    return {{"报价单号", bjdbCode}, {"物品代码", lnWPCode}, {"物品名称", lnWPName}, {"单价", bjdbPrice},
            {"折扣(%)", bjdbDiscount}};
}

TXSBillJob& Tk8JXC_XSHT2::AddQueryJob(platform::IQELRequest& request) {
    return request.Add<Tk8JXC_XS_HTJob>(jm_HT_Prices);
}

void Tk8JXC_XSHT2::ActionPrice(platform::TQELUIActionInfo& info, int mode) {
    const int32_t kh = IntOf(Head(), hthKH), ywy = IntOf(Head(), hthYWY);
    // The price query is keyed by customer and salesman, so both must be chosen. Mode 2 tests them
    // again, and a call without them sends nothing.
    if (mode == 1) info.Enabled = !IsSubmitted() && kh >= 1 && ywy >= 1;
    if (mode != 2 || kh <= 0 || ywy <= 0) return;
    platform::IQELRequest request = NewRequest();
    auto& job = AddQueryJob(request);
    job.Data.ID1 = kh;
    job.Data.ID2 = ywy;
    job.Data.LoginDate = GetK8Context().GetCurrLoginDate();
    request.Execute();
    ReplaceOffered(job);
    ShowSelection();
}

void Tk8JXC_XSHT2::FeedBackSelectedList(trade_common_client::TQELList& list) {
    const auto picked = Rows(list);
    // The column check and the question both come before ClearLines, so an unusable answer or a
    // refusal leaves the lines as they were.
    CheckColumns(picked, {1, lnWP, lnWPCode, lnWPName, lnWPModel, bjdbPrice, bjdbDiscount});
    if (!ConfirmReplaceLines()) return;
    ClearLines();
    auto& data = BillDataObj();
    // The lines go in as one block starting at this index, so picked row i fills line at + i.
    const int at = InsertLinesAtCurrent(int(picked.size()));
    for (size_t i = 0; i < picked.size(); ++i) {
        const TK8CacheItem& from = *picked[i];
        TK8CacheItem& line = data.DetailItem(at + int(i));
        for (int16_t c : {lnWP, lnWPCode, lnWPName, lnWPModel}) CopyValue(from, c, line, c);
        CopyValue(from, 37, line, htbDWName);
        const double price = FloatOf(from, bjdbPrice), discount = FloatOf(from, bjdbDiscount);
        line.FieldByColumnID(htbPrice).SetAsFloat(price);
        line.FieldByColumnID(htbDiscount).SetAsFloat(discount);
        // The discount is the percentage that remains to be paid: 90 on a price of 50 gives 45.
        line.FieldByColumnID(htbNetPrice).SetAsFloat(discount / 100 * price);
        line.FieldByColumnID(htbRef).SetAsInteger(IntOf(from, 1));
    }
    RefreshDataObj();
}

void Tk8JXC_XSHT2::ActionSubmit(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) info.Enabled = CanSubmit();
    if (mode != 2) return;
    SubmitWith([this](platform::IQELRequest& r) { AddBillTo(r.Add<Tk8JXC_XS_HTJob>(jm_HT_Submit)); });
}

// One job serves both directions, with Flag 1 to suspend and 0 to resume. The head changes through
// the answer taken over after Execute, not before it.
void Tk8JXC_XSHT2::Suspend(bool suspend) {
    platform::IQELRequest request = NewRequest();
    auto& job = request.Add<Tk8JXC_XS_HTJob>(jm_HT_Suspend);
    AddBillTo(job);
    job.Data.Flag = suspend ? 1 : 0;
    request.Execute();
    TakeAnsweredBill(request);
}

void Tk8JXC_XSHT2::ActionSuspend(platform::TQELUIActionInfo& info, int mode) {
    // A submitted contract offers suspend while hthSuspend is 0 and resume once it is 1.
    if (mode == 1) info.Enabled = CanSuspend(*this, hthSuspend, true);
    if (mode == 2) Suspend(true);
}

void Tk8JXC_XSHT2::ActionResume(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) info.Enabled = CanSuspend(*this, hthSuspend, false);
    if (mode == 2) Suspend(false);
}

}  // namespace sales_client
