/*
 * Turns a supplier picked in the invoice head into invoice lines. Picking the supplier loads its
 * acceptance rows into source_ and opens a modal selection dialog, which works with this model
 * through the IBillSelection methods. The chosen rows come back to FeedBackSelectedList, which
 * rebuilds the bill's lines from them. Each line it builds keeps its acceptance row's ID in
 * fpbSHRow; that link keeps rows already on the bill out of the dialog and tells the save request
 * which acceptance rows to update.
 */
#include "K8JXC_Util_BM_CGFP.h"

#include <cmath>
#include <set>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Job_CGFP.h"
#include "K8JXC_Util_SHBase.h"
#include "platform/billdesign/billactions.h"
#include "platform/core/datetime.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::acceptance_tables;
using platform::TK8CacheItem;

K8_REGISTER_BILLMODELS(TK8JXCBM_CGFP);

bool TK8JXCBM_CGFP::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_CGFPH;
    detail = tbl_JXC_CGFPB;
    assist = 0;
    return true;
}

// Replaces the base tool-bar without calling it, so modify, delete and the row actions are absent;
// this fits the warning in BeforeSave that a stored invoice stays as it is.
void TK8JXCBM_CGFP::DefineActionData(platform::TActionItemDefiner& d) {
    d.AddItem(platform::baSave, "保存", 13);
    d.AddItem(platform::baPrint, "打印", 16);
    d.AddSeparator();
    d.AddItem(platform::baAdd, "增加", 45);
    d.RegLiquidateActionData(1);
    d.AddSeparator();
    d.AddItem(platform::baLocate, "定位", 22);
    d.AddItem(platform::baRefresh, "刷新", 37);
    d.AddSeparator();
    d.AddItem(platform::baClose, "关闭", 52);
}

bool TK8JXCBM_CGFP::BeforeSave() {
    if (!TK8JXCBM_BaseD::BeforeSave()) return false;
    if (!platform::K8MsgAsk("请确认是否要保存采购发票数据？\r\n注：保存后数据将不能修改或删除。")) return false;
    // The floor drops the time of day, so 45000.75 is stored as 45000. The date is set after the
    // user agrees and replaces what the head held.
    GetMasterCacheItem()->FieldByColumnID(fphDate).SetAsFloat(std::floor(platform::Now()));
    return true;
}

void TK8JXCBM_CGFP::ExtSavedRequest(platform::IQELRequest& request) {
    TK8JXCBM_BaseD::ExtSavedRequest(request);
    // The update job joins the request that stores the invoice rather than running in one of its
    // own, and names one acceptance row for each invoice line.
    auto& job = request.AddFor<purchase_jobs::TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_UpdateYSDData, GetDefaultSvcID());
    for (int i = 0; i < GetBillDetailCount(); ++i) job.AddNewRwID(ShInt(BillDataObj().DetailItem(i), fpbSHRow), 0);
}

void TK8JXCBM_CGFP::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                         platform::TBaseDataVisualAtom& atom) {
    TK8JXCBM_BaseD::CCSAfterQueryRefData(table, cs, atom);
    // Other columns, and a lookup that ended without a picked item, must not start a load.
    if (cs.ColumnID() != fphGYS || !atom.CacheItem()) return;
    GetYSDDataByGHSID(ShInt(*atom.CacheItem(), 1));
}

void TK8JXCBM_CGFP::GetYSDDataByGHSID(int32_t supplierID) {
    auto request = NewRequest();
    auto& job = request.Add<purchase_jobs::TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_LoadYSDData);
    job.Data.GYSID = supplierID;
    job.Data.QueryKind = 0;
    request.Execute();
    // Rows left from an earlier supplier go before the new ones arrive, as source_ is what the
    // dialog will be offered.
    source_.Clear();
    const auto& label = platform::TableLabelByID(tbl_JXC_SHDB);
    // The rows are copied into source_ because the job belongs to the local request, while the
    // dialog reads them through this model.
    for (int i = 0; i < job.Count(); ++i)
        if (auto* row = dynamic_cast<TK8CacheItem*>(job.Items(i))) label.CreateEmptyCacheItem(source_).Assign(*row);
    platform::GetFrameMgr().ShowModalFrame(this, trade_common_client::TFrmGLBillSelection::K8ClassID);
}

trade_common_client::TBillSelectionGridHeadArr TK8JXCBM_CGFP::GetGridHeadArr() {
    return {{"验收日期", shbDate}, {"物品", shbWPName}, {"单位", shbDWName},    {"数量", shbTotalQty},
            {"单价", shbPrice},    {"金额", shbMoney},  {"申购部门", shbDeptName}, {"申购仓库", shbStoreName}};
}

uint32_t TK8JXCBM_CGFP::GetDataTableID() { return tbl_JXC_SHDB; }

void TK8JXCBM_CGFP::FetchDataCollection(platform::TQELCollection& collection) {
    std::set<int32_t> onBill;
    for (int i = 0; i < GetBillDetailCount(); ++i) onBill.insert(ShInt(BillDataObj().DetailItem(i), fpbSHRow));
    // Extract shortens source_, so the walk runs from the end to keep the indexes still to be
    // visited valid. Rows already on the bill stay behind in source_; the others move to the
    // dialog's collection.
    for (int i = source_.Count() - 1; i >= 0; --i) {
        auto* row = static_cast<TK8CacheItem*>(source_.Items(i));
        if (onBill.count(ShInt(*row, 1))) continue;
        collection.Add(source_.Extract(i));
    }
}

void TK8JXCBM_CGFP::FeedBackSelectedList(trade_common_client::TQELList& list) {
    source_.Clear();
    BeginUpdate();
    try {
        // A refused deletion ends the loop, which would otherwise try the same last line for ever.
        while (GetBillDetailCount() > 0)
            if (!DeleteItem(0, GetBillDetailCount() - 1)) break;
        for (platform::TQELCollectionItem* item : list) {
            auto* row = dynamic_cast<TK8CacheItem*>(item);
            if (!row) continue;
            InsertItem(0, -1);
            // The code takes the line just inserted with position -1 to be the last one.
            TK8CacheItem& line = BillDataObj().DetailItem(GetBillDetailCount() - 1);
            line.FieldByColumnID(fpbWP).SetAsInteger(ShInt(*row, shbWP));
            line.FieldByColumnID(fpbWPCode).SetAsString(ShText(*row, shbWPCode));
            line.FieldByColumnID(fpbWPName).SetAsString(ShText(*row, shbWPName));
            line.FieldByColumnID(fpbWPModel).SetAsString(ShText(*row, shbWPModel));
            line.FieldByColumnID(fpbDW).SetAsInteger(ShInt(*row, shbDW));
            line.FieldByColumnID(fpbDWCode).SetAsString(ShText(*row, shbDWCode));
            line.FieldByColumnID(fpbDWName).SetAsString(ShText(*row, shbDWName));
            line.FieldByColumnID(fpbQty).SetAsFloat(ShFloat(*row, shbTotalQty));
            line.FieldByColumnID(fpbPrice).SetAsFloat(ShFloat(*row, shbPrice));
            line.FieldByColumnID(fpbMoney).SetAsFloat(ShFloat(*row, shbMoney));
            line.FieldByColumnID(fpbSHRow).SetAsInteger(ShInt(*row, 1));
        }
    } catch (...) {
        // Both ways out must call EndUpdate, or the BeginUpdate above would stay open after a
        // failure.
        EndUpdate();
        throw;
    }
    EndUpdate();
    RefreshCtrlColumnSets();
}

}  // namespace purchase_client
