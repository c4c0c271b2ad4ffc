/*
 * Defines the detail columns and runs the detail query on a TFWHFMXQryAtom condition.
 */
#include "K8_Frame_JZZF_FWHFMXQryRslt.h"

#include "platform/data/uicontext.h"

namespace treasury_client {

using namespace platform;

void DefineFWHFDetailColumns(TQELQueryDef& q, bool batchShown) {
    // The batch column is defined in either case and only its visibility differs: the detail query
    // passes false, the indicator detail query true.
    q.CreateColumn("批次", "pcname", qctString).SetVisibled(batchShown);
    q.CreateColumn("预算单位编码", "OrgCode", qctString);
    q.CreateColumn("预算单位名称", "OrgName", qctString);
    q.CreateColumn("资金性质", "ZJXZName", qctString);
    q.CreateColumn("科目编码", "KMCode", qctString);
    q.CreateColumn("科目名称", "KMName", qctString);
    q.CreateColumn("项目编码", "XMCode", qctString);
    q.CreateColumn("项目名称", "XMName", qctString);
    q.CreateColumn("预算数", "ysje", qctAmount);
    TFWHFQryResultBase::DefineAmountColumns(q, true);
}

std::unique_ptr<TAbsFixFilterBase> TFrmFWHFMXQryRslt::DefineAbsFixFilterClass() {
    return std::make_unique<TFWHFMXQryAtom>();
}

void TFrmFWHFMXQryRslt::BeforeProcessRqst(IQELRequest& request) {
    // The condition gets the screen's context before the base step, so it is in place when that
    // step works with the condition.
    GetFilter().SetUIContext(&GetK8Context());
    TFWHFQryResultBase::BeforeProcessRqst(request);
}

K8_REGISTER_FRAMES(TFrmFWHFMXQryRslt);

}  // namespace treasury_client
