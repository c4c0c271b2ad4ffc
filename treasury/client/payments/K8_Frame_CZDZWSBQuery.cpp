/*
 * Fills a grid with units and their report states for one month. CreateNotify must deliver the
 * filter before CustomizeFrame runs, because that step builds the state list, picks the server
 * query and keeps a copy of the result in items_. RefreshGridView then redraws from items_ and the
 * organisation base data, so choosing another state does not repeat the state query. Item 0 of the
 * result is left out of both the grid and the final check.
 */
#include "K8_Frame_CZDZWSBQuery.h"
#include "K8_Util_FailureText.h"

#include <cmath>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

namespace {
constexpr uint32_t tbl_JC_DZSBZT = 0x12043;

// Attached to each combo entry except "全部"; RefreshGridView takes its absence to mean no
// filtering.
struct TStateRow {
    std::string Code;
    std::string Name;
};
}  // namespace

TK8CZDZWSBFrame::TK8CZDZWSBFrame() {
    SetBounds(0, 0, 767, 624);
    plCenter.SetBounds(0, 0, 767, 35);
    plCenter.SetAlign(alTop);
    lbWSBTitle.SetBounds(0, 8, 120, 19);
    plTop.SetBounds(0, 35, 767, 50);
    plTop.SetAlign(alTop);
    cbSBZT.Style = csDropDown;
    GvReport.SetAlign(alClient);
    GvReport.Options |= goRowSelect | goRangeSelect | goColSizing | goRowSizing;
    btnQuery.OnClick = [this](TComponent&) { btnQueryClick(); };
    btnClose.OnClick = [this](TComponent&) { BtnCancelClick(); };
}

TK8CZDZWSBFrame::~TK8CZDZWSBFrame() = default;

uint32_t TK8CZDZWSBFrame::GetDefaultSvcID() const { return JZZFServiceID; }

void TK8CZDZWSBFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("未上报查询");
}

void TK8CZDZWSBFrame::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // Only a pointer is kept, so the filter object has to live until CustomizeFrame has finished
    // with it. A null object or another type is refused here, before anything dereferences
    // filter_.
    filter_ = dynamic_cast<TCZDZWSBFilter*>(object);
    if (!filter_) throw EQELException("未上报查询没有收到查询条件。");
}

void TK8CZDZWSBFrame::plCenterResize() {
    // Half the spare width, rounded: a panel of 767 and a label of 120 give 323.5, so the label
    // starts at 324.
    lbWSBTitle.SetLeft(int(std::lround((plCenter.Width() - lbWSBTitle.Width()) / 2.0)));
}

void TK8CZDZWSBFrame::InitcbSBZTList() {
    cbSBZT.Clear();
    cbSBZT.AddItem("全部");
    TBaseDataGetGivenDataFilterAtom atom(tbl_JC_DZSBZT);
    DoFilterObject(atom, 1);
    for (TK8CacheItem* row : atom.Rows()) {
        TStateRow state{row->FieldByName("StdCode").AsString(), row->FieldByName("StdName").AsString()};
        // State "04" is offered for the other query type but not for wqtCZDZ.
        if (filter_->QueryType == TWSBQueryType::wqtCZDZ && state.Code == "04") continue;
        cbSBZT.AddItem(state.Name, state);
    }
}

void TK8CZDZWSBFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    plCenterResize();
    InitcbSBZTList();
    GvReport.SetColCount(3);
    GvReport.SetRowCount(3);
    GvReport.SetFixedCols(1);
    GvReport.SetFixedRows(1);
    static const struct {
        const char* caption;
        int width;
    } heads[] = {{"序号", 30},       {"单位代码", 60},   {"单位名称", 160},  {"上报状态", 70},  {"驳回原因", 80},
                 {"单位负责人", 70}, {"单位联系人", 70}, {"财务负责人", 70}, {"单位电话", 100}, {"操作时间", 120}};
    GvReport.SetColCount(10);
    for (int c = 0; c < 10; ++c) {
        GvReport.SetCells(c, 0, heads[c].caption);
        GvReport.Columns(c).Width = heads[c].width;
        GvReport.Columns(c).Alignment = taCenter;
    }

    TJobMethodCZDZJY method;
    // The query type selects the server method. An unknown type has to stop here, as method would
    // have no value to send.
    if (filter_->QueryType == TWSBQueryType::wqtCZDZ)
        method = jm_Czdz_OrgQuery;
    else if (filter_->QueryType == TWSBQueryType::wqtJY)
        method = jm_Nzjy_OrgQuery;
    else
        RaiseMsgToUI("未知查询类型");
    auto request = NewRequest();
    auto& job = request.Add<TCZDZJYJob>(method);
    job.Data.DWGuid = filter_->DWBH;
    job.Data.ND = filter_->ND;
    job.Data.YF = filter_->YF;
    request.Execute();
    if (!job.Data.IsSucceed) RaiseMsgToUI(FailureText(job.Data.ErrMsg, "查询下级单位的上报状态"));

    // The job belongs to the local request, so its items are copied for the refreshes that happen
    // after this function returns.
    items_ = std::make_unique<TCZDZJYJob>();
    for (int i = 0; i < job.Count(); ++i) {
        auto& copy = static_cast<K8_job_JZZF::TOrgZTJobItem&>(items_->Add());
        copy.Data = job.GetItem(i).Data;
    }
    if (cbSBZT.Count() > 0) {
        cbSBZT.SetItemIndex(0);
        RefreshGridView();
    }
    // Counts from 1, as the grid does: states "02", "03", "03" in items 0 to 2 leave nothing
    // pending and bring up the message. A result with no item beyond 0 does the same.
    bool pending = false;
    for (int i = 1; i < items_->Count(); ++i) pending = pending || items_->GetItem(i).Data.SBZTCode != "03";
    if (!pending) RaiseMsgToUI("已全部上报。");
}

void TK8CZDZWSBFrame::RefreshGridView() {
    // The text is cleared before the grid shrinks to a heading and one row, because that remaining
    // row would otherwise show an old unit when nothing matches.
    for (int r = 1; r < GvReport.RowCount(); ++r)
        for (int c = 1; c < GvReport.ColCount(); ++c) GvReport.SetCells(c, r, "");
    GvReport.SetRowCount(2);
    if (!items_) return;
    const TStateRow* wanted = nullptr;
    // The pointer form of any_cast gives null instead of throwing when the entry carries no
    // TStateRow, so "全部" leaves wanted null.
    if (cbSBZT.ItemIndex() >= 0) wanted = std::any_cast<TStateRow>(&cbSBZT.Items(cbSBZT.ItemIndex()).Object);
    auto& ctx = GetK8Context();
    int row = 0;
    for (int i = 1; i < items_->Count(); ++i) {
        const auto& item = items_->GetItem(i).Data;
        // Compares the state names, not the codes, so the base data and the server must spell them
        // alike.
        if (wanted && wanted->Name != item.SBZTName) continue;
        ++row;
        // The first match fits the two rows already there; the second raises the row count to 3,
        // and so on.
        if (row >= GvReport.RowCount()) GvReport.SetRowCount(row + 1);
        GvReport.SetCells(1, row, item.OrgCode);
        GvReport.SetCells(2, row, item.OrgName);
        GvReport.SetCells(3, row, item.SBZTName);
        if (item.SBZTCode == "02") GvReport.SetCells(4, row, item.BHYY);
        if (TK8CacheItem* org = ctx.LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(item.OrgID))) {
            GvReport.SetCells(5, row, org->FieldByName("OrgManager").AsString());
            GvReport.SetCells(6, row, org->FieldByName("HrManager").AsString());
            GvReport.SetCells(7, row, org->FieldByName("HrSoftManager").AsString());
            GvReport.SetCells(8, row, org->FieldByName("OrgTel").AsString());
        }
        // The time stays blank when CZSJ is 0 and for units in state "01".
        if (item.CZSJ != 0 && item.SBZTCode != "01") GvReport.SetCells(9, row, DateTimeToStr(item.CZSJ));
    }
}

void TK8CZDZWSBFrame::btnQueryClick() {
    if (cbSBZT.ItemIndex() >= 0) RefreshGridView();
}

void TK8CZDZWSBFrame::BtnCancelClick() { SetModalResult(mrOk); }

void TK8CZDZWSBFrame::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    items_.reset();
}

K8_REGISTER_FRAMES(TK8CZDZWSBFrame);

}  // namespace treasury_client
