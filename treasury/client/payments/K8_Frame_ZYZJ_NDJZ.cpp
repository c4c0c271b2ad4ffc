/*
 * Runs the own-funds year closing: setting the opening year, closing the year and undoing a
 * closing. The three operations go through SendJob, and the grid is reloaded from ZYZJ_NDJZ after
 * a success. The record count fetched in CustomizeFrame decides which button is live, and count_
 * later guards the undo. Questions and checks come before the job, because the job changes the
 * year's data.
 */
#include "K8_Frame_ZYZJ_NDJZ.h"

#include "K8_job_JZZF.h"
#include "K8_job_ZYZJ.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

TK8FrmZYZJNJ::TK8FrmZYZJNJ() {
    GridView.SetAlign(alClient);
    GridView.ReadOnly = true;
    plButtons.SetAlign(alBottom);
    BtnFNJ.SetAction(&ActFNJ);
    ActFNJ.SetShortCut("Ctrl+Alt+F");
    ActFNJ.SetVisible(false);
    ActFNJ.OnExecute = [this](TComponent&) { ActFNJExecute(); };
    BtnQC.OnClick = [this](TComponent&) { BtnQCClick(); };
    BtnNDJZ.OnClick = [this](TComponent&) { BtnNDJZClick(); };
}

void TK8FrmZYZJNJ::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("自有资金年结");
    InitGvTitle();
    SetGrid();
    int32_t count = 0;
    SendJob(jm_NDJZ_GetRecordCount, &count);
    count_ = count;
    // The buttons exclude each other: with a count of 0 the opening year must be set first, and
    // from 1 on closing is possible.
    BtnQC.SetEnabled(count_ <= 0);
    BtnNDJZ.SetEnabled(count_ > 0);
}

void TK8FrmZYZJNJ::InitGvTitle() {
    GridView.SetColCount(5);
    // The fixed rows are dropped to 0 while the row count changes; the heading is fixed again once
    // two rows exist.
    GridView.SetFixedRows(0);
    GridView.SetRowCount(2);
    GridView.SetFixedRows(1);
    const char* captions[] = {"序号", "年度", "子系统", "年结状态", "当前年度标志"};
    const int widths[] = {80, 80, 105, 105, 120};
    for (int c = 0; c < 5; ++c) {
        GridView.SetCells(c, 0, captions[c]);
        GridView.Columns(c).Width = widths[c];
    }
    // The number column is hidden but still filled, and the data columns are counted from 1
    // because of it.
    GridView.Columns(0).Visible = false;
}

void TK8FrmZYZJNJ::SetGrid() {
    auto rs = GetK8Context().OpenRecordSet(
        "select ZtYear,ZXT,NJZT, (case when DQNDBZ = 'N' then '否' else '是' end) as DQNDBZ from ZYZJ_NDJZ order by "
        "ZtYear");
    std::vector<std::array<std::string, 4>> rows;
    for (; !rs->Eof(); rs->Next())
        rows.push_back({rs->Fields(0).AsString(), rs->Fields(1).AsString(), rs->Fields(2).AsString(),
                        rs->Fields(3).AsString()});
    // An empty table keeps one blank row under the heading; three years give four rows.
    GridView.SetRowCount(rows.empty() ? 2 : int(rows.size()) + 1);
    // SetGrid runs again after each operation, so old text is wiped before the new rows are
    // written.
    for (int r = 1; r < GridView.RowCount(); ++r)
        for (int c = 0; c < 5; ++c) GridView.SetCells(c, r, "");
    for (size_t i = 0; i < rows.size(); ++i) {
        GridView.SetCells(0, int(i) + 1, std::to_string(i + 1));
        for (int c = 0; c < 4; ++c) GridView.SetCells(c + 1, int(i) + 1, rows[i][size_t(c)]);
    }
}

// The answer is read from the same job object after Execute. A wanted count is written even if the
// job did not succeed, so the two results are independent.
bool TK8FrmZYZJNJ::SendJob(uint8_t method, int32_t* count) {
    IQELRequest request(JZZFServiceID);
    auto& job = request.Add<TNDJZJob>(TJobMethodNDJZ(method));
    request.Execute();
    if (count) *count = job.Data.NDCount;
    return job.Data.IsSucceed;
}

void TK8FrmZYZJNJ::BtnQCClick() {
    if (!SendJob(jm_NDJZ_QCND)) {
        K8MsgHint("期初年度配置失败!");
        return;
    }
    K8MsgHint("期初年度配置成功!");
    SetGrid();
    BtnQC.SetEnabled(false);
    BtnNDJZ.SetEnabled(true);
}

void TK8FrmZYZJNJ::BtnNDJZClick() {
    // A single application in this state is enough to block the closing, before the user is asked
    // anything.
    if (!GetK8Context().OpenRecordSet("select 1 from zyzj_hytkzjsq where ZTMC='已请款'")->Eof()) {
        K8MsgHint("有未拨付的行业调控资金申请，无法进行年度结转。");
        return;
    }
    if (!K8MsgAsk("将要进行年度结转,年度结转后将不能进行本年度的业务数据处理,是否继续?", true)) return;
    if (!SendJob(jm_NDJZ_NDJZ)) {
        K8MsgHint("年度结转失败!");
        return;
    }
    K8MsgHint("年度结转成功!");
    SetGrid();
    // The count is moved by one here instead of being asked for again; ActFNJExecute reads it.
    ++count_;
}

void TK8FrmZYZJNJ::ActFNJExecute() {
    // At a count of 1 there is no closed year to go back to. This test, the right and the
    // confirmation all precede the job, which deletes the year's data.
    if (count_ == 1) {
        K8MsgHint("没有可以反年结的年度,不能反年结!");
        return;
    }
    if (!GetK8Context().HasResourceRight(ResUndoClosing)) {
        K8MsgHint("没有当前操作的权限。");
        return;
    }
    if (!K8MsgAsk("将要进行反年结,反年结后本年度的业务数据将全部删除,是否继续?", true)) return;
    if (!SendJob(jm_NDJZ_FNJ)) {
        K8MsgHint("反年结失败!");
        return;
    }
    K8MsgHint("反年结成功!");
    --count_;
    SetGrid();
}

K8_REGISTER_FRAMES(TK8FrmZYZJNJ);

}  // namespace treasury_client
