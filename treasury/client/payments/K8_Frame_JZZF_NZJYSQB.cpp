/*
 * Shows a first-level unit its year-end application table and offers two steps from it: reporting
 * to the finance office and carrying the balances forward. CustomizeFrame fixes year_ and
 * BeforeProcessRqst the unit code dwbh_; the balance check and the report's state update depend on
 * both. CheckCanSBCZ decides whether the query may show data and also whether reporting may start.
 * Once zjnd_ holds the next year, both actions are switched off.
 */
#include "K8_Frame_JZZF_NZJYSQB.h"
#include "platform/data/platformtables.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "K8_Frame_JZZF_NZJYHDB.h"
#include "K8_Frame_QryOrgInfo.h"
#include "K8_Util_JZZFCtrl.h"
#include "K8_Util_NZJYModel.h"
#include "K8_job_JZZF.h"
#include "platform/core/errors.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

namespace {

constexpr const char* kReported = "已上报";


}  // namespace

// Works on whole ten-thousandths so that binary fractions do not upset the half test. 0.125 gives
// 12 cents and rest 50 and stays 0.12, as 12 is even; 0.135 gives 13 and 50 and becomes 0.14.
// Division truncates toward zero, so -0.135 mirrors this to -0.14.
double RoundCentsHalfEven(double value) {
    const long long tenThousandths = std::llround(value * 10000);
    long long cents = tenThousandths / 100;
    const long long rest = tenThousandths % 100;
    if (std::llabs(rest) > 50 || (std::llabs(rest) == 50 && (cents % 2) != 0)) cents += rest > 0 ? 1 : -1;
    return double(cents) / 100;
}

TFrmNZJYSQB::TFrmNZJYSQB()
    : ActSBCZ(ActionList1.AddAction("ActSBCZ", "上报财政")), ActJZXN(ActionList1.AddAction("ActJZXN", "结转下年")) {
    for (TLabel* l : {&lbDWMCTitle, &lbSBZTTitle, &lbNDTitle, &lbJEDWTitle}) l->SetBounds(0, 8, 60, 14);
    for (TLabel* l : {&lbDWMC, &lbSBZTMC, &lbNDMC, &LbJEDWMC}) l->SetBounds(0, 8, 40, 14);
    ActSBCZ.OnExecute = [this](TComponent&) {
        if (CheckCanSBCZ()) DoSBCZ();
    };
    ActJZXN.OnExecute = [this](TComponent&) { DoJZXN(); };
    // HasJZXN compares the cached zjnd_, so an update call does not query jc_dqyspc.
    ActSBCZ.OnUpdate = [this](TComponent&) { ActSBCZ.SetEnabled(!HasJZXN()); };
    ActJZXN.OnUpdate = [this](TComponent&) { ActJZXN.SetEnabled(!HasJZXN()); };
}

std::unique_ptr<TAbsFixFilterBase> TFrmNZJYSQB::DefineAbsFixFilterClass() { return std::make_unique<TNZJYSQBFilter>(); }

void TFrmNZJYSQB::DefineQuery(TQELQueryDef& q) {
    q.SetShowRowNumber(true);
    q.CreateColumn("类", "KMBML", qctString).AddCptns({"科目编码", "类"});
    q.CreateColumn("款", "KMBMK", qctString).AddCptns({"科目编码", "款"});
    q.CreateColumn("项", "KMBMX", qctString).AddCptns({"科目编码", "项"});
    q.CreateColumn("科目名称", "KMMC", qctString);
    q.CreateColumn("项目编码及名称", "XMBMMC", qctString);
    q.CreateColumn("全年预算数", "QNYS", qctAmount);
    AddYearEndAmountGroup(q, "用款计划数", "YKJHS");
    AddYearEndAmountGroup(q, "实际支付数", "SJZFS");
    AddYearEndAmountGroup(q, "指标结余数", "ZBJYS");
    AddYearEndAmountGroup(q, "申请结转下年使用数", "JZXNS");
}

void TFrmNZJYSQB::InitFrame() {
    TK8AbsFixQAlysBaseFrame::InitFrame();
    LbJEDWMC.SetCaption(treasury_models::GetJEDWMC(GetK8Context()));
    SetAlign(alClient);
}

void TFrmNZJYSQB::RefreshZJND() {
    auto rs = GetK8Context().OpenRecordSet("Select ZJND from jc_dqyspc");
    zjnd_ = rs->Eof() ? std::string() : rs->Fields(0).AsString();
}

// With a login in 2023, a ZJND of "2024" means the carry-over is done; an empty value, left when
// jc_dqyspc has no row, means it is not.
bool TFrmNZJYSQB::HasJZXN() const {
    return !zjnd_.empty() && zjnd_ == std::to_string(GetK8Context().GetCurrYearByLoginDate() + 1);
}

void TFrmNZJYSQB::CustomizeFrame() {
    TK8UIContext& context = GetK8Context();
    RefreshZJND();
    year_ = context.GetCurrYearByLoginDate();
    TK8CacheItem* org = context.LookUpBaseData(platform::tbl_OrgUnit, 1, Variant(context.GetOrgRwID()));
    if (!org || org->FieldByName("LEVEL").AsInteger() != 1) RaiseMsgToUI("只有一级单位才能进行结余申报");
    TK8AbsFixQAlysBaseFrame::CustomizeFrame();
}

// dwbh_ must be set before CheckCanSBCZ, whose query uses it with year_. A failed check does not
// stop the request: it shows its hint and leaves ShowData false.
void TFrmNZJYSQB::BeforeProcessRqst(IQELRequest& request) {
    TK8UIContext& context = GetK8Context();
    TNZJYSQBFilter& condition = Condition();
    condition.SetUIContext(&context);
    auto org = context.OpenRecordSet("Select StdCode,StdName,OrgGuid from Sys_OrgUnit Where RwID = " +
                                     std::to_string(context.GetOrgRwID()));
    if (org->Eof()) RaiseMsgToUI("组织结构表中不存在当前登陆的组织结构数据。");
    dwbh_ = OrgGuidSqlText(context, org->FieldByName("OrgGuid").AsString());
    condition.DWBH = dwbh_;
    condition.ND = year_;
    condition.ShowData = CheckCanSBCZ();
    lbDWMC.SetCaption(org->FieldByName("StdName").AsString());
    lbNDMC.SetCaption(std::to_string(year_));
    auto state = context.OpenRecordSet(
        "Select jyzt_DM,sbzt.stdname, sbzt.stdcode from jzzf_nzjyzt jy inner join jc_dzsbzt sbzt on jy.jyzt_dm=sbzt.stdcode "
        "where ND=? and Dwbh=?",
        {Variant(std::to_string(year_)), Variant(dwbh_)});
    if (!state->Eof()) lbSBZTMC.SetCaption(state->FieldByName("stdname").AsString());
    TK8AbsFixQAlysBaseFrame::BeforeProcessRqst(request);
}

void TFrmNZJYSQB::AfterProcessRqst(IQELRequest& request) {
    TK8AbsFixQAlysBaseFrame::AfterProcessRqst(request);
    LayoutTitleLabels({{&lbDWMCTitle, &lbDWMC}, {&lbSBZTTitle, &lbSBZTMC}, {&lbNDTitle, &lbNDMC}}, {200, 200, 200},
                      100);
    // The amount unit is placed from the right edge: in a panel 1000 wide, a value 40 wide starts
    // at 952 and a caption 60 wide at 882.
    LbJEDWMC.SetLeft(K8Panel_Title.Width() - LbJEDWMC.Width() - 8);
    lbJEDWTitle.SetLeft(LbJEDWMC.Left() - 10 - lbJEDWTitle.Width());
}

// Having no rows counts as a failure, and the first non-zero difference ends the search. Amounts
// are rounded first, so 0.004 passes as zero while 0.006 becomes 0.01 and fails.
bool TFrmNZJYSQB::CheckCanSBCZ() {
    auto rs = GetK8Context().OpenRecordSet(treasury_models::NZJYBalanceCheckSQL(std::to_string(year_), dwbh_));
    if (rs->Eof()) {
        K8MsgHint("没有年终结余数据，不能上报。");
        return false;
    }
    for (; !rs->Eof(); rs->Next())
        for (const char* field : {"SNJYCY", "BNSQCY", "SJZFCY", "JYCY"})
            if (RoundCentsHalfEven(rs->FieldByName(field).AsFloat()) != 0) {
                K8MsgHint("结余核对表差异不全为0，不能上报。");
                return false;
            }
    return true;
}

// The workbook is written before the state changes, so an error raised while saving leaves the
// state as it was. Declining a question or cancelling the dialog ends the method with nothing
// written. The requery reads the state back into the label, and success is announced only if the
// label then says so.
void TFrmNZJYSQB::DoSBCZ() {
    const bool again = lbSBZTMC.Caption() == kReported;
    if (!K8MsgAsk(again ? "已经上报财政，还需要再次上报吗？" : "确定要上报财政吗？", true)) return;
    TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.Options |= ofPathMustExist;
    if (!dialog.Execute()) return;
    if (std::filesystem::exists(dialog.FileName) &&
        !K8MsgAsk("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？"))
        return;
    SaveToXls(dialog.FileName, DefineXLSSheetName());
    GetK8Context().ExecuteSQL("Update JZZF_NZJYZT Set JYZT_DM='03' Where ND=? and DWBH=?",
                              {Variant(std::to_string(year_)), Variant(dwbh_)});
    ReQueryResult();
    if (lbSBZTMC.Caption() == kReported) K8MsgHint("上报财政成功。");
}

// A refusal by the job and an EQELException both end up in failure, with a default text if the job
// gives none. Only success rereads ZJND, which lets HasJZXN switch the actions off.
void TFrmNZJYSQB::DoJZXN() {
    if (!K8MsgAsk("确定要结转下年吗？", true)) return;
    std::string failure;
    try {
        auto request = NewJZZFRequest();
        auto& job = request.Add<TCZDZJYJob>(jm_Nzjy_JZXN);
        job.Data.DWGuid = dwbh_;
        job.Data.ND = treasury_models::GetJZZFCurrYear(GetK8Context().GetCurrLoginDate());
        request.Execute();
        if (!job.Data.IsSucceed) failure = job.Data.ErrMsg.empty() ? "结转下年失败。" : job.Data.ErrMsg;
    } catch (const EQELException& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        K8MsgHint(failure);
        return;
    }
    RefreshZJND();
    K8MsgHint("结转下年成功。");
}

K8_REGISTER_FRAMES(TFrmNZJYSQB);

}  // namespace treasury_client
