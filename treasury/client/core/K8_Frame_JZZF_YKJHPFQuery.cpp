/*
 * Lists the plans of the login unit. The unit comes from the context and not from a choice by the
 * user: for each request BeforeProcessRqst looks it up, shows its name and puts its GUID into the
 * condition.
 */
#include "K8_Frame_JZZF_YKJHPFQuery.h"

#include "platform/core/errors.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

TFrmYKJHPFQuery::TFrmYKJHPFQuery() {
    lbDWMCTitle.SetBounds(8, 8, 70, 14);
    lbDWMC.SetBounds(80, 8, 200, 14);
}

std::unique_ptr<platform::TAbsFixFilterBase> TFrmYKJHPFQuery::DefineAbsFixFilterClass() {
    return std::make_unique<TYKJHPFFilter>();
}

void TFrmYKJHPFQuery::InitFrame() {
    TK8AbsFixQAlysBaseFrame::InitFrame();
    lbDWMC.SetCaption("");
    SetAlign(platform::alClient);  // fills its parent
}

void TFrmYKJHPFQuery::DefineQuery(platform::TQELQueryDef& q) {
    q.CreateColumn("计划名称", "JHMC", platform::qctString);
    q.CreateColumn("上报时间", "SBSJ", platform::qctString);
    q.CreateColumn("计划类型", "JHLXNAME", platform::qctString);
    q.CreateColumn("上报类型", "SBLXNAME", platform::qctString);
    q.CreateColumn("计划单号", "JHDH", platform::qctString);
    q.QueryOrders().AddOrderByColumn("SBSJ", 1);
    q.SetShowRowNumber(true);
}

void TFrmYKJHPFQuery::BeforeProcessRqst(platform::IQELRequest& request) {
    TK8AbsFixQAlysBaseFrame::BeforeProcessRqst(request);
    TYKJHPFFilter& condition = Condition();
    platform::TK8UIContext& ctx = GetK8Context();
    condition.SetUIContext(&ctx);
    const int32_t org = ctx.GetOrgRwID();
    // Row id 0 means no unit, so this raises before the lookup; an id without a row in Sys_OrgUnit
    // raises the same message.
    if (org == 0) platform::RaiseMsgToUI("查询错误，组织机构ID(OrgID)为0");
    auto rs = ctx.OpenRecordSet("Select StdCode,StdName,OrgGuid from Sys_OrgUnit Where RwID = " + std::to_string(org));
    if (rs->RecordCount() == 0) platform::RaiseMsgToUI("查询错误，组织机构ID(OrgID)为0");
    lbDWMC.SetCaption(rs->FieldByName("StdName").AsString());
    // The condition gets the GUID in the context's SQL notation, not the StdCode that the
    // statement also selects.
    condition.DWBH = ctx.GUIDToSqlStr(rs->FieldByName("OrgGuid").AsGUID());
}

K8_REGISTER_FRAMES(TFrmYKJHPFQuery);

}  // namespace treasury_client
