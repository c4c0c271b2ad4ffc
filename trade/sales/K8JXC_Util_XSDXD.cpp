/*
 * Serves two kinds of consignment bill that share their tables, calculation and submit path and
 * differ in the job method they submit with. The second kind also picks an earlier bill:
 * ActionSelect asks for a date range, runs the query and shows the result, and
 * FeedBackSelectedList copies the chosen bill. The date range lives in the model, so it carries
 * over from one pick to the next. Handlers take mode 1 to refresh the enabled state and mode 2 to
 * act.
 */
#include "K8JXC_Util_XSDXD.h"

#include "K8_Frame_XSDXTH_SelCondi.h"
#include "platform/data/uicontext.h"

namespace sales_client {

K8_REGISTER_BILLMODELS(TK8JXC_XSDXD, TK8JXC_XSDXTH);

using platform::TK8CacheItem;
using namespace platform::sales_jobs;

// Both kinds are stored in these tables, which are also the ones a return picks from. A column
// change here therefore touches both bills and the copying between them.
bool TK8JXC_XSDXDBase::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_XS_DXDH;
    detail = tbl_XS_DXDB;
    assist = 0;
    return true;
}

void TK8JXC_XSDXDBase::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCXSPickModel::DefineObjFilter(definer);
    Bind(xsaCalc, &TK8JXC_XSDXDBase::ActionCalc);
}

void TK8JXC_XSDXDBase::ActionCalc(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) CalcUpdate(info);
    // The rate is read from the head; base and result are columns of the lines.
    if (mode == 2) CalcByRate(dxdhRate, dxdbBase, dxdbCalc);
}

trade_common_client::TBillSelectionGridHeadArr TK8JXC_XSDXDBase::GetGridHeadArr() {
    return {{"单据日期", 15}, {"单据编号", 6}, {"调出仓库", dxdhOutStore}, {"调入仓库", dxdhInStore}};
}

TXSBillJob& TK8JXC_XSDXDBase::AddQueryJob(platform::IQELRequest& request) {
    return request.Add<TK8JXC_XS_DXDJob>(jm_DXD_Query);
}

// The method is captured by value, so the callback holds its own copy; it is the one thing that
// separates a consignment from a return here.
void TK8JXC_XSDXDBase::Submit(TXSDXDJobMethod method) {
    SubmitWith([this, method](platform::IQELRequest& r) {
        auto& job = r.Add<TK8JXC_XS_DXDJob>(method);
        job.Data.UserName = GetK8Context().GetCurrUser();
        AddBillTo(job);
    });
}

void TK8JXC_XSDXD::DefineActionData(platform::TActionItemDefiner& definer) {
    DefineSalesActions(definer, {[](auto& d) { d.AddItem(xsaSubmit, "提交", 35); },
                                 [](auto& d) {
                                     d.AddItem(xsaCalc, "计算", 38);
                                     d.AddSeparator();
                                     d.AddSeparator();
                                 }});
}

// The calculation is bound by the shared base class, so only the submit is added.
void TK8JXC_XSDXD::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXC_XSDXDBase::DefineObjFilter(definer);
    Bind(xsaSubmit, &TK8JXC_XSDXD::ActionSubmit);
}

void TK8JXC_XSDXD::ActionSubmit(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) info.Enabled = CanSubmit();
    if (mode == 2) Submit(jm_DXD_Submit);
}

void TK8JXC_XSDXTH::DefineActionData(platform::TActionItemDefiner& definer) {
    DefineSalesActions(definer, {[](auto& d) { d.AddItem(xsaSubmit, "提交", 35); },
                                 [](auto& d) {
                                     d.AddItem(xsaRef, "选择", 38);
                                     d.AddSeparator();
                                     d.AddSeparator();
                                 }});
}

void TK8JXC_XSDXTH::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXC_XSDXDBase::DefineObjFilter(definer);
    Bind(xsaRef, &TK8JXC_XSDXTH::ActionSelect);
    Bind(xsaSubmit, &TK8JXC_XSDXTH::ActionSubmit);
}

void TK8JXC_XSDXTH::ActionSubmit(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) info.Enabled = CanSubmit();
    if (mode == 2) Submit(jm_DXD_SubmitReturn);
}

// Mode 2 prepares the query, settles the date range, asks the user, and only then executes. The
// choice made in the selection is handled by FeedBackSelectedList.
void TK8JXC_XSDXTH::ActionSelect(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) RefUpdate(info);
    if (mode != 2) return;
    platform::IQELRequest request = NewRequest();
    auto& job = AddQueryJob(request);
    const platform::TDateTime login = GetK8Context().GetCurrLoginDate();
    // A date near zero means none has been set yet. With a login date of 15 March the first range
    // runs from 1 to 15 March; later calls find both dates filled and keep them.
    if (dateFrom_ <= 0.0001) dateFrom_ = FirstDayOfLoginMonth(login);
    if (dateTo_ <= 0.0001) dateTo_ = login;
    // Cancelling leaves before Execute, so the prepared request is dropped unsent and the offered
    // list stays as it was.
    if (!ShowXSDXSelCondi(dateFrom_, dateTo_)) return;
    job.Data.DateFrom = dateFrom_;
    job.Data.DateTo = dateTo_;
    request.Execute();
    // The offered rows have to be replaced before the selection is shown, or it would present
    // those of the previous query.
    ReplaceOffered(job);
    ShowSelection();
}

// Uses the first picked bill only and fetches its lines before the current ones are cleared. An
// empty pick just clears the lines.
void TK8JXC_XSDXTH::FeedBackSelectedList(trade_common_client::TQELList& list) {
    const auto picked = Rows(list);
    if (!picked.empty()) {
        CheckColumns(picked, {1, dxdhRate, dxdhOutStore, dxdhInStore, dxdhKH});
        FetchLines<TK8JXC_XS_DXDJob>(jm_DXD_Lines, IntOf(*picked[0], 1),
                                     {lnWP, lnWPCode, lnWPName, lnWPModel, dxdbBase, dxdbCalc});
    }
    ClearLines();
    if (!picked.empty()) {
        const TK8CacheItem& bill = *picked[0];
        TK8CacheItem& head = Head();
        // Source and target are rows of the same head table, so each column is copied onto its own
        // number.
        for (int16_t column : {dxdhRate, dxdhOutStore, dxdhInStore, dxdhKH}) CopyRef(bill, column, head, column);
        auto& lines = FetchedLines();
        auto& data = BillDataObj();
        const int at = InsertLinesAtCurrent(lines.Count());
        for (int i = 0; i < lines.Count(); ++i) {
            const auto& from = static_cast<const TK8CacheItem&>(*lines.Items(i));
            TK8CacheItem& line = data.DetailItem(at + i);
            // lnQty is neither fetched nor copied, which is how the quantities stay open for the
            // user. Base and calculated value do come over from the earlier bill.
            for (int16_t c : {lnWP, lnWPCode, lnWPName, lnWPModel, dxdbBase, dxdbCalc}) CopyValue(from, c, line, c);
        }
    }
    RefreshDataObj();
}

}  // namespace sales_client
