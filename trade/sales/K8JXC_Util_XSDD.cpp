/*
 * Fills an order from one picked contract and sends it to be submitted, suspended or resumed. A
 * selection arrives in FeedBackSelectedList, which fetches the contract's lines first and only
 * then replaces those of the order. Handlers take a mode, 1 to refresh the enabled state and 2 to
 * act. Suspending and resuming share one job that differs only in its flag, and the bill in the
 * answer replaces the local state that CanSuspend reads next.
 */
#include "K8JXC_Util_XSDD.h"

#include "platform/data/uicontext.h"

namespace sales_client {

K8_REGISTER_BILLMODELS(Tk8JXC_XSDD2);

using platform::TK8CacheItem;
using namespace platform::sales_jobs;

// True only for a submitted bill whose state would really change. With 1 in the column, suspend =
// true gives false and suspend = false gives true; any other value counts as not suspended and
// turns both results round.
bool CanSuspend(const TK8JXCXSBillModel& model, int16_t suspendColumn, bool suspend) {
    return model.IsSubmitted() && (IntOf(model.Head(), suspendColumn) == 1) != suspend;
}

bool Tk8JXC_XSDD2::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_XS_DDH;
    detail = tbl_XS_DDB;
    assist = 0;
    return true;
}

// The entries here get their handlers through the Bind calls in DefineObjFilter, matched by xsa
// identifier.
void Tk8JXC_XSDD2::DefineActionData(platform::TActionItemDefiner& definer) {
    DefineSalesActions(definer, {[](auto& d) {
                                     d.AddItem(xsaSubmit, "提交", 35);
                                     d.AddItem(xsaSuspend, "挂起", 36);
                                     d.AddItem(xsaResume, "取消挂起", 37);
                                 },
                                 [](auto& d) {
                                     d.AddSeparator();
                                     d.AddItem(xsaRef, "引用", 38);
                                     d.AddSeparator();
                                 }});
}

void Tk8JXC_XSDD2::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCXSRefModel::DefineObjFilter(definer);
    Bind(xsaSubmit, &Tk8JXC_XSDD2::ActionSubmit);
    Bind(xsaRef, &Tk8JXC_XSDD2::ActionRef);
    Bind(xsaSuspend, &Tk8JXC_XSDD2::ActionSuspend);
    Bind(xsaResume, &Tk8JXC_XSDD2::ActionResume);
}

void Tk8JXC_XSDD2::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                        platform::TBaseDataVisualAtom& atom) {
    TK8JXCXSRefModel::CCSAfterQueryRefData(table, cs, atom);
    // lnDW names the unit column of the order lines, filled after the base class has dealt with
    // the answer.
    FillUnitOfPickedGoods(table, cs, atom, lnDW);
}

trade_common_client::TBillSelectionGridHeadArr Tk8JXC_XSDD2::GetGridHeadArr() {
    return {{"合同日期", 15}, {"单据编号", 6}, {"合同编号", hthHTCode}, {"客户", hthKH + 2}};
}

TXSBillJob& Tk8JXC_XSDD2::AddQueryJob(platform::IQELRequest& request) {
    return request.Add<Tk8JXC_XS_DDJob>(jm_DD_Query);
}

TXSBillJob& Tk8JXC_XSDD2::AddRefJob(platform::IQELRequest& request, TRefKind kind) {
    // Delete is the fallback of this choice, so a new TRefKind value must be given its own case.
    const TXSDDJobMethod method = kind == rkLoad ? jm_DD_RefLoad : kind == rkSave ? jm_DD_RefSave : jm_DD_RefDelete;
    return request.AddFor<Tk8JXC_XS_DDJob>(method, SalesServiceID);
}

// Takes over the first picked contract only. Declining the question leaves the order untouched;
// confirming an empty pick clears the lines and keeps the head.
void Tk8JXC_XSDD2::FeedBackSelectedList(trade_common_client::TQELList& list) {
    const auto picked = Rows(list);
    if (!ConfirmReplaceLines()) return;
    auto& data = BillDataObj();
    if (!picked.empty()) {
        CheckColumns(picked, {1, hthKH, hthYWY, hthBM, hthStore, hthHTCode});
        // Fetched ahead of ClearLines, so the old lines are still there while the request runs.
        FetchLines<Tk8JXC_XS_DDJob>(jm_DD_Lines, IntOf(*picked[0], 1),
                                    {1, lnWP, lnWPCode, lnWPName, lnWPModel, htbDW, htbQty, htbPrice, htbNetPrice,
                                     htbMoney});
    }
    ClearLines();
    if (!picked.empty()) {
        const TK8CacheItem& contract = *picked[0];
        TK8CacheItem& head = Head();
        CopyRef(contract, hthKH, head, ddhKH);
        CopyRef(contract, hthYWY, head, ddhYWY);
        CopyRef(contract, hthBM, head, ddhBM);
        CopyRef(contract, hthStore, head, ddhStore);
        // Column 1 is the contract's own identifier; the readable contract code is copied
        // separately below.
        head.FieldByColumnID(ddhHTID).SetAsInteger(IntOf(contract, 1));
        CopyValue(contract, hthHTCode, head, ddhHTCode);
        auto& lines = FetchedLines();
        const int at = InsertLinesAtCurrent(lines.Count());
        for (int i = 0; i < lines.Count(); ++i) {
            const auto& from = static_cast<const TK8CacheItem&>(*lines.Items(i));
            TK8CacheItem& line = data.DetailItem(at + i);
            for (int16_t c : {lnWP, lnWPCode, lnWPName, lnWPModel}) CopyValue(from, c, line, c);
            // Contract lines number their unit, quantity, price and money columns differently from
            // order lines, so these are mapped one by one, unlike the goods columns above.
            CopyRef(from, htbDW, line, lnDW);
            CopyValue(from, htbQty, line, lnQty);
            const double net = FloatOf(from, htbNetPrice);
            // The net price wins when there is one; anything up to 0.0001 counts as none. Net 9.5
            // with price 10 gives 9.5, net 0 with price 10 gives 10.
            line.FieldByColumnID(lnPrice).SetAsFloat(net > 0.0001 ? net : FloatOf(from, htbPrice));
            // The money is taken from the contract as it stands, not worked out from the quantity
            // and the price chosen above.
            CopyValue(from, htbMoney, line, lnMoney);
            // Links the order line to the contract line it was taken from.
            line.FieldByColumnID(lnRef).SetAsInteger(IntOf(from, 1));
        }
        AfterFind(LoadedRowID());
    }
    RefreshDataObj();
}

void Tk8JXC_XSDD2::ActionSubmit(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) info.Enabled = CanSubmit();
    if (mode != 2) return;
    SubmitWith([this](platform::IQELRequest& r) { AddBillTo(r.Add<Tk8JXC_XS_DDJob>(jm_DD_Submit)); });
}

void Tk8JXC_XSDD2::ActionRef(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) RefUpdate(info);
    if (mode == 2) GetMainData();
}

// Sends the whole bill along with the wanted state and takes over the bill that comes back. The
// test whether the change is allowed sits in mode 1 of the two callers, not here.
void Tk8JXC_XSDD2::Suspend(bool suspend) {
    platform::IQELRequest request = NewRequest();
    auto& job = request.Add<Tk8JXC_XS_DDJob>(jm_DD_Suspend);
    AddBillTo(job);
    // Must be set before Execute, since both directions use the same job method and only this flag
    // tells them apart.
    job.Data.Flag = suspend ? 1 : 0;
    request.Execute();
    TakeAnsweredBill(request);
}

void Tk8JXC_XSDD2::ActionSuspend(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) info.Enabled = CanSuspend(*this, ddhSuspend, true);
    if (mode == 2) Suspend(true);
}

void Tk8JXC_XSDD2::ActionResume(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) info.Enabled = CanSuspend(*this, ddhSuspend, false);
    if (mode == 2) Suspend(false);
}

}  // namespace sales_client
