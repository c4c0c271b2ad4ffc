/*
 * Lays out the columns of the due settlement query. DefineCollectQuery prepares the definition
 * first, then the bill columns are added, with supplier code as the grouping column and the five
 * amounts marked as gathered.
 */
#include "K8_Frame_Payable_PayableCollect.h"

namespace payables_client {

using namespace platform;

K8_REGISTER_FRAMES(TFrmPayableCollect);

void TFrmPayableCollect::DefineQuery(TQELQueryDef& q) {
    DefineCollectQuery(q);
    // The bill ID and flag stay in the query but are hidden from the user.
    q.CreateColumn("单据ID", "RwID", qctInteger).SetVisibled(false);
    q.CreateColumn("单据标志", "BillTag", qctInteger).SetVisibled(false);
    q.CreateColumn("单据日期", "BillDate", qctDateTime);
    q.CreateColumn("单据代码", "BillCode", qctString);
    q.CreateColumn("供应商代码", "StdCode", qctString).SetGrouped(true);
    q.CreateColumn("供应商", "SYSName", qctString);
    q.CreateColumn("应付总金额", "AllYfMoney", qctAmount).SetGathered(true);
    q.CreateColumn("已付金额", "HaveYfMoney", qctAmount).SetGathered(true);
    q.CreateColumn("应付余额", "YfYe", qctAmount).SetGathered(true);
    q.CreateColumn("到期金额", "YfMoney", qctAmount).SetGathered(true);
    q.CreateColumn("本期到期金额", "BqYfMoney", qctAmount).SetGathered(true);
}

}  // namespace payables_client
