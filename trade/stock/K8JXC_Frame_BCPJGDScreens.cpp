/*
 * Runs the choice of a processing line: the caller's record supplies the query condition, and the
 * chosen row is written back into that same record.
 */
#include "K8JXC_Frame_BCPJGDScreens.h"

#include "platform/remote/request.h"

namespace stock_client {

K8_REGISTER_FRAMES(TBCPJGDProcessFilterCondiFrame, TBCPFJGDProcessFilterCondiFrame, TK8BCPJGDSelectFrame);

TK8BCPJGDSelectFrame::TK8BCPJGDSelectFrame() : TK8KCLineSelectFrame(" 加工单号:", "加工物品项:") {
    SetWidth(702);
    SetHeight(246);
}

void TK8BCPJGDSelectFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    auto* info = dynamic_cast<TK8JXCBCPJGDataInfo*>(object);
    if (!info || !info->Sender) return;
    // The pointer is kept for handing back, so the caller's record must outlive the choice.
    // Queries use the copy, which must be set before the refresh.
    caller_ = info;
    copy_ = *info;
    actnRefresh.Execute();
}

std::vector<platform::IQELRecordSet> TK8BCPJGDSelectFrame::Query(const std::string& billNum) {
    platform::stock_jobs::TK8JXCBCPJGDDataSelectCondi condi;
    condi.WPID = copy_.WPID;
    condi.StoreID = copy_.StoreID;
    condi.LineID = copy_.JGDBID;
    condi.ModelID = copy_.ModelID;
    condi.ExcludedIDs = copy_.ExcludedIDs;
    condi.PH = copy_.PH;
    condi.BillCode = billNum;
    return platform::SimpleCall(condi, 0, platform::stock_jobs::StockServiceID, {}, {0, 1, 3});
}

bool TK8BCPJGDSelectFrame::GetBCPJGDataInfo(int row, TK8JXCBCPJGData& info) {
    TRowData data;
    // A row without data returns false and leaves info untouched, so the caller keeps its previous
    // line.
    if (!GetRowData(row, data)) return false;
    info.JGDBID = data.LineID;
    info.SynRKDBID = data.PCID;
    info.Qty = data.Qty;
    info.PH = data.PH;
    info.SCRQ = data.SCRQ;
    info.SXRQ = data.SXRQ;
    return true;
}

}  // namespace stock_client
