/*
 * Shows the recorded inquiry prices of one goods item in a read-only grid and, where the opener
 * allows it, hands the chosen line back. CustomizeFrame finds the opener through IXJViewerIntf,
 * asks it for the goods, loads the rows into lines_ and fills the grid, where row r shows line r -
 * 1. Enter, double click and the OK button all end in ActOKExecute, which reports to the opener
 * and closes the dialog.
 */
#include "K8JXC_Frame_XJViewer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "K8JXC_Job_XJProcess.h"
#include "platform/core/currency.h"
#include "platform/core/errors.h"
#include "platform/core/filterhost.h"
#include "platform/core/format.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_inquiry;
using platform::TK8CacheItem;

K8_REGISTER_FRAMES(TFrmXJViewer);

namespace {
constexpr uint16_t kViewerEnter = 13;
}  // namespace

TFrmXJViewer::TFrmXJViewer() {
    BtnOK.SetAction(&ActOK);
    ActOK.OnUpdate = [this](platform::TComponent&) { ActOKUpdate(); };
    ActOK.OnExecute = [this](platform::TComponent&) { ActOKExecute(); };
    BtnCancel.OnClick = [this](platform::TComponent&) { SetModalResult(platform::mrCancel); };
    GvXJViewer.OnDblClick = [this](platform::TComponent&) {
        // The grid keeps a blank row even without data, so the line count is tested as well as the
        // position; title row and number column do not react.
        if (lines_.Count() > 0 && GvXJViewer.Col() > 0 && GvXJViewer.Row() > 0) ActOK.Execute();
    };
    GvXJViewer.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState) {
        if (key != kViewerEnter) return;
        // Refreshes the enabled state for the current row first, since it may date from an earlier
        // cursor position.
        ActOKUpdate();
        if (ActOK.Enabled()) ActOK.Execute();
    };
}

void TFrmXJViewer::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("询价历史");
}

void TFrmXJViewer::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // Has to be set before CustomizeFrame runs, because LoadXJData sends it with the request.
    loadFlag_ = code != 0;
}

void TFrmXJViewer::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    lines_.Clear();
    opener_ = nullptr;
    // Starts at this frame and climbs from host to host until one implements IXJViewerIntf; with
    // none there is no goods to load, so opening fails.
    for (platform::TQELFilterParticipant* p = this; p && !opener_; p = platform::FilterHostOf(*p))
        opener_ = dynamic_cast<IXJViewerIntf*>(p);
    if (!opener_) throw platform::EQELException("IXJViewerIntf not supported");
    BtnCancel.SetVisible(opener_->GetCanSelect());
    DrawGridHead();
    LoadXJData(opener_->GetDisplayWpID());
    FillGridData();
    if (GvXJViewer.Enabled()) GvXJViewer.FocusCell(xjvWP, 1);
}

void TFrmXJViewer::FinalFrame() {
    lines_.Clear();
    // The opener is only borrowed, so the pointer is dropped and not deleted.
    opener_ = nullptr;
    TK8ClientBaseFrame::FinalFrame();
}

void TFrmXJViewer::DrawGridHead() {
    GvXJViewer.SetColCount(xjvColCount);
    GvXJViewer.SetFixedRows(1);
    GvXJViewer.SetFixedCols(1);
    // titles[c] labels column c, so the array must follow the order of the xjv columns and hold at
    // least xjvColCount entries.
    const char* titles[] = {"编号", "物品", "型号规格", "询价单位", "供应商", "价格", "是否参选"};
    for (int c = 0; c < xjvColCount; ++c) {
        GvXJViewer.SetCells(c, 0, titles[c]);
        GvXJViewer.Columns(c).Caption = titles[c];
        GvXJViewer.Columns(c).ReadOnly = true;
    }
}

void TFrmXJViewer::LoadXJData(int32_t goodsID) {
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadGHSData);
    job.Data.WPID = goodsID;
    job.Data.LoginDate = GetK8Context().GetCurrLoginDate();
    job.Data.Level = -1;
    job.Data.DecideNode = 0;
    job.Data.LoadFlag = loadFlag_;
    request.Execute();
    // The old rows go only after the request has succeeded. Each Extract(0) then takes the first
    // row out of the job into lines_, so the rows outlive the request.
    lines_.Clear();
    while (!job.IsEmpty()) lines_.Add(job.Extract(0));
}

void TFrmXJViewer::FillGridData() {
    const int count = lines_.Count();
    GvXJViewer.SetRowCount(std::max(2, count + 1));
    for (int r = 1; r < GvXJViewer.RowCount(); ++r)
        for (int c = 0; c < xjvColCount; ++c) GvXJViewer.SetCells(c, r, "");
    for (int i = 0; i < count; ++i) {
        auto& line = lines_.ItemAs<TK8CacheItem>(i);
        auto text = [&line](int16_t column) { return line.FieldByColumnID(column).AsString(); };
        const int r = i + 1;
        // Rounds to four decimals: 12.34567 becomes 123456.7, then 123457, and shows as 12.3457.
        const double price = std::round(line.FieldByColumnID(xjtPrice).AsFloat() * 10000.0) / 10000.0;
        GvXJViewer.SetCells(xjvNo, r, std::to_string(r));
        GvXJViewer.SetCells(xjvWP, r, text(xjtWPName));
        GvXJViewer.SetCells(xjvModel, r, text(xjtModel));
        GvXJViewer.SetCells(xjvUnit, r, text(xjtUnitName));
        GvXJViewer.SetCells(xjvGYS, r, text(xjtGYSName));
        GvXJViewer.SetCells(xjvPrice, r, platform::CurrToStr(platform::Currency::FromDouble(price)));
        GvXJViewer.SetCells(xjvJoin, r, line.FieldByColumnID(xjtJoin).AsInteger() == 0 ? "否" : "是");
    }
}

void TFrmXJViewer::ActOKUpdate() {
    const int row = GvXJViewer.Row();
    const bool onLine = row >= 1 && row <= lines_.Count();
    // When the opener does not take a selection, OK merely closes the dialog and is available
    // without a line.
    ActOK.SetEnabled(onLine || (opener_ && !opener_->GetCanSelect()));
}

void TFrmXJViewer::ActOKExecute() {
    if (opener_ && opener_->GetCanSelect()) {
        const int row = GvXJViewer.Row();
        // Leaves the dialog open when the cursor is on no line.
        if (row < 1 || row > lines_.Count()) return;
        auto& line = lines_.ItemAs<TK8CacheItem>(row - 1);
        if (line.FieldByColumnID(xjtJoin).AsInteger() == 0) platform::RaiseMsgToUI("您只能选择参选供应商!");
        // Called before the dialog closes; the line still belongs to lines_, which FinalFrame
        // clears.
        opener_->FeedBackSelectedItem(line);
    }
    SetModalResult(platform::mrOk);
}

}  // namespace purchase_client
