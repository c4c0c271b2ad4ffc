/*
 * Asks the service for the state of the subordinate units and lists those still outstanding.
 * CreateNotify has to deliver the condition before CustomizeFrame runs, because the title and
 * SetGrid read it through filter_ without a further check. SetGrid then sends one job, reads the
 * units from the items that follow it, and completes each row with state name and contacts from
 * the base data.
 */
#include "K8_Frame_JZZF_FWHFZTQuery.h"

#include <cmath>

#include "K8_job_FWHF.h"
#include "K8_job_JZZF.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

namespace {
constexpr uint32_t tbl_JC_FWHFSBZT = 0x1204C;
constexpr int16_t colStdCode = 6;
}  // namespace

TK8FWHFZTFrame::TK8FWHFZTFrame() {
    SetBounds(0, 0, 767, 409);
    plCenter.SetBounds(0, 0, 767, 35);
    plCenter.SetAlign(alTop);
    lbTitle.SetBounds(0, 8, 120, 19);
    GvReport.SetAlign(alClient);
    GvReport.Options |= goRowSelect;
}

uint32_t TK8FWHFZTFrame::GetDefaultSvcID() const { return JZZFServiceID; }

void TK8FWHFZTFrame::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    filter_ = dynamic_cast<TFWHFZTQueryFilter*>(object);
    // Stopping here keeps the later steps from using a null filter_.
    if (!filter_) throw EQELException("未上报查询没有收到查询条件。");
}

void TK8FWHFZTFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    lbTitle.SetCaption(filter_->Data.Title);
    SetCaption(filter_->Data.Title);
    // Centring comes after the caption is set because it works from the label's width.
    plCenterResize();
    SetGrid();
}

void TK8FWHFZTFrame::plCenterResize() {
    // Half the free width, rounded: a panel of 767 and a label of 120 leave 647, so the label
    // starts at 324.
    lbTitle.SetLeft(int(std::lround((plCenter.Width() - lbTitle.Width()) / 2.0)));
}

void TK8FWHFZTFrame::SetGrid() {
    auto& ctx = GetK8Context();
    auto request = NewRequest();
    // This job is item 0 of the list; it carries the question out and the success flag and error
    // text back.
    auto& job = request.Add<TFWHFJob>(jm_FWHF_SXOrgZT);
    job.Data.OrgID = filter_->Data.OrgID;
    job.Data.LoginOrgID = ctx.GetOrgRwID();
    job.Data.ND = filter_->Data.ND;
    job.Data.FWHFPCID = filter_->Data.FWHFPCID;
    job.Data.PCMC = filter_->Data.PCMC;
    job.Data.PCDM = filter_->Data.PCDM;
    job.Data.FWHFTZCount = filter_->Data.FWHFTZCount;
    job.Data.ZJXZID = filter_->Data.ZJXZID;
    request.Execute();
    // A failed request is the service's failure, not "all reported".
    if (!job.Data.IsSucceed)
        RaiseMsgToUI("获取下级单位范围划分上报状态时出现错误,错误原因：\r\n" + job.Data.ErrMsg);

    static const char* const heads[] = {"序号",       "单位代码",   "单位名称",   "上报状态", "驳回原因",
                                        "单位负责人", "单位联系人", "财务负责人", "单位电话", "操作时间"};
    GvReport.SetColCount(10);
    // One heading row and one empty row to start with; further rows are added as units are listed.
    GvReport.SetRowCount(2);
    GvReport.SetFixedRows(1);
    GvReport.SetFixedCols(1);
    for (int c = 0; c < 10; ++c) GvReport.SetCells(c, 0, heads[c]);
    int row = 0;
    // The units start at item 1, since item 0 is the request itself.
    for (int i = 1; i < job.Count(); ++i) {
        const auto& item = job.GetItem(i).Data;
        if (item.SBZTCode == "11" || item.SBZTCode == "12") continue;
        // Counts listed units only, so it falls behind i once a unit is skipped, and the numbers
        // in the first column stay without gaps.
        ++row;
        // The second listed unit finds RowCount 2 and raises it to 3; the first fits the row made
        // above.
        if (row >= GvReport.RowCount()) GvReport.SetRowCount(row + 1);
        GvReport.SetCells(0, row, std::to_string(row));
        GvReport.SetCells(1, row, item.OrgCode);
        GvReport.SetCells(2, row, item.OrgName);
        TK8CacheItem* state = ctx.LookUpBaseData(tbl_JC_FWHFSBZT, colStdCode, Variant(item.SBZTCode));
        // A state code without a base data row, an empty one for instance, is shown as "未编制".
        GvReport.SetCells(3, row, state ? state->FieldByName("StdName").AsString() : "未编制");
        GvReport.SetCells(4, row, item.BHYY);
        // For a unit not found in the base data the contact cells stay empty, and the row is still
        // listed.
        if (TK8CacheItem* org = ctx.LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(item.OrgID))) {
            GvReport.SetCells(5, row, org->FieldByName("OrgManager").AsString());
            GvReport.SetCells(6, row, org->FieldByName("HrManager").AsString());
            GvReport.SetCells(7, row, org->FieldByName("HrSoftManager").AsString());
            GvReport.SetCells(8, row, org->FieldByName("OrgTel").AsString());
        }
        // The time is shown for states 02 and 03 only, and a time of 0 counts as none.
        if ((item.SBZTCode == "02" || item.SBZTCode == "03") && item.CZSJ != 0)
            GvReport.SetCells(9, row, DateTimeToStr(item.CZSJ));
    }
    // With no unit listed the user gets this message in place of an empty table.
    if (row == 0) RaiseMsgToUI("直接下级单位已经全部上报。");
}

K8_REGISTER_FRAMES(TK8FWHFZTFrame);

}  // namespace treasury_client
