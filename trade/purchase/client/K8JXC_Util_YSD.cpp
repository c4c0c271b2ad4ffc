/*
 * Keeps the plan lines in jxc_cgjhdb in step while an acceptance bill is saved, deleted or redone
 * by line. Saving a new bill drops its zero lines, then tests quantities and looks for plan lines
 * already accepted. Deletion shares giveBack_ between two steps: BeforeDelete fills it while the
 * lines can still be read, AfterDelete executes it. ActSingleReConform uses the same GiveBackSQL
 * for one line at once.
 */
#include "K8JXC_Util_YSD.h"

#include "K8JXC_Util_BM_SQD.h"  // bill states
#include "K8_Util_JXCUI.h"
#include "platform/billdesign/billactions.h"
#include "platform/core/format.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::acceptance_tables;
using platform::TK8CacheItem;

K8_REGISTER_BILLMODELS(TK8JXC_YSD);

// With o = 100, a ratio a = 0.1 gives a limit of 110 and a quantity a = 5 gives 105; the limit
// itself still passes. The answer is a format string, so the caller fills in the goods name before
// showing it.
const char* OverReceiptRefusal(double r, double o, bool allowed, bool isRate, double a) {
    if (!allowed) return r > 0 && r <= o ? nullptr : "物品【%s】收货数量应该大于零小于等于订单数量。";
    const double limit = isRate ? o * (1 + a) : o + a;
    return r <= limit ? nullptr : "物品【%s】收货数量超过了溢余。";
}

// The leading space lets statements be appended to one another, as BeforeDelete does. The quantity
// is added to the stored one, so running a statement twice would give it back twice.
std::string GiveBackSQL(double quantity, int32_t relation) {
    return platform::Format(" update jxc_cgjhdb set pipestate=8,Uncheckednum=Uncheckednum + %f where Pubrelation in ( %d)",
                            {quantity, relation});
}

void TK8JXC_YSD::InitModel() {
    TK8JXC_SHBase::InitModel();
    wzfd_ = trade_common_client::WZFDFilter(GetK8Context());
}

void TK8JXC_YSD::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXC_SHBase::DefineObjFilter(definer);
    // Adapts a member function to the callback BindAction expects; the model argument is left
    // unused because this is captured.
    auto bind = [this](int id, void (TK8JXC_YSD::*handler)(platform::TQELUIActionInfo&, int)) {
        BindAction(id, [this, handler](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
            (this->*handler)(info, mode);
        });
    };
    bind(cgaBackPrint, &TK8JXC_YSD::ActBackForwardPrint);
    bind(cgaQuickPrint, &TK8JXC_YSD::ActSinglePrintHZ);
    bind(cgaReConform, &TK8JXC_YSD::ActSingleReConform);
}

void TK8JXC_YSD::DefineActionData(platform::TActionItemDefiner& d) {
    d.AddItem(cgaQuickPrint, "快捷打印", 16, "F8");
    DefineAcceptanceActions(d, false, 16);
}

bool TK8JXC_YSD::BeforeSave() {
    if (!TK8JXC_SHBase::BeforeSave()) return false;
    // The checks below apply to a new bill; a confirmation or a later save passes with the base
    // class's checks alone.
    if (confirming_ || GetBillState() != kBillNew) return true;
    bool any = false;
    for (int i = 0; i < GetBillDetailCount(); ++i) any = any || ShFloat(Line(i), shbCheckQty) != 0;
    if (!any) platform::RaiseMsgToUI("表体的验收数量都为0，不能保存。");
    // Runs from the end so that a removal does not shift the indices still to visit: quantities 5,
    // 0, 0, 3 lose index 2, then 1. Counting upwards would skip the second zero.
    for (int i = GetBillDetailCount() - 1; i >= 0; --i)
        if (ShFloat(Line(i), shbCheckQty) == 0) RemoveLine(i);
    RefreshCtrlColumnSets();
    auto& context = GetK8Context();
    std::string relations;
    for (int i = 0; i < GetBillDetailCount(); ++i) {
        TK8CacheItem& line = Line(i);
        if (!relations.empty()) relations += ",";
        relations += std::to_string(ShInt(line, shbPubRelation));
        // The relation is collected before this test because the query after the loop needs it
        // even when over-receipt is not checked.
        if (!wzfd_) continue;
        TK8CacheItem* goods = context.LookUpBaseData(platform::tbl_Goods, 1, platform::Variant(ShInt(line, shbWP)));
        if (!goods) continue;
        const char* refusal = OverReceiptRefusal(
            ShFloat(line, shbCheckQty), ShFloat(line, shbOrderQty), ShInt(*goods, platform::wpOverReceipt) != 0,
            ShInt(*goods, platform::wpOverReceipt + 1) != 0, ShFloat(*goods, platform::wpOverReceipt + 2));
        if (refusal) platform::RaiseMsgToUI(platform::Format(refusal, {goods->FieldByColumnID(8).AsString()}));
    }
    // State 9 marks a plan line as already accepted, so a single match among the bill's lines
    // stops the whole save.
    const platform::Variant count = context.OpenValue(platform::Format(
        " select count(*) from jxc_cgjhdb where pipestate=9 and PubRelation in (%s) ", {relations}));
    if (!count.IsNull() && count.AsInteger() > 0) {
        platform::K8MsgHint("记录已被其他人验收过,请重新刷新!");
        return false;
    }
    return true;
}

bool TK8JXC_YSD::BeforeDelete() {
    // Cleared first, so that statements from an earlier deletion that never reached AfterDelete
    // are not run with this one.
    giveBack_.clear();
    if (!TK8JXC_SHBase::BeforeDelete()) return false;
    for (int i = 0; i < GetBillDetailCount(); ++i)
        giveBack_ += GiveBackSQL(ShFloat(Line(i), shbCheckQty), ShInt(Line(i), shbPubRelation));
    return true;
}

void TK8JXC_YSD::AfterDelete(int32_t rowID) {
    TK8JXC_SHBase::AfterDelete(rowID);
    if (giveBack_.empty()) return;
    // Emptied before the statements run, so a further call cannot add the quantities again even if
    // execution fails. The clear is needed because a moved-from string has an unspecified value.
    const std::string sql = std::move(giveBack_);
    giveBack_.clear();
    GetK8Context().ExecuteSQL(sql);
}

void TK8JXC_YSD::ActSingleReConform(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) {
        info.Enabled = GetMasterCacheItem() && GetBillState() != kBillNew && ShInt(Head(), shhPipeState) != 1;
        return;
    }
    if (mode != 2) return;
    TK8CacheItem* line = CurrentLine();
    if (!line) return;
    if (GetBillDetailCount() == 1) platform::K8MsgHint("只有一个物品,请把整张单子删除再重新验收.");
    // Covers the single line just hinted at as well as an empty bill.
    if (GetBillDetailCount() < 2) return;
    // The give-back and the row's deletion go out in one call at once, without waiting for a save.
    // The text is built before RemoveLine takes the line out of the model.
    GetK8Context().ExecuteSQL(GiveBackSQL(ShFloat(*line, shbCheckQty), ShInt(*line, shbPubRelation)) + " " +
                              platform::Format(" delete from jxc_shdb where rwid = %d ", {ShInt(*line, 1)}));
    const int index = GetDetailCtrlColumnSets().CurrentIndex();
    RemoveLine(index);
    RefreshCtrlColumnSets();
}

void TK8JXC_YSD::CCSDataIndexChangingEvent(uint32_t table, platform::TK8CtrlColumnSets& sets, int index,
                                           int mode, bool& refuse) {
    TK8JXC_SHBase::CCSDataIndexChangingEvent(table, sets, index, mode, refuse);
    auto& data = BillDataObj();
    // With three lines, index 3 is refused and index 2 accepted. A negative index passes but
    // leaves the visitor where it was.
    refuse = index >= data.DetailCount();
    if (refuse || index < 0) return;
    if (sets.TableIndex() == 1) {
        sets.Visitor().SetOrgItem(&data.DetailItem(index));
    } else if (sets.TableIndex() == 2 && index < data.GetAssistCacheItems().Count()) {
        sets.Visitor().SetOrgItem(&data.GetAssistCacheItems().ItemAs<platform::TK8CacheItem>(index));
    }
}

void TK8JXC_YSD::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TK8JXC_SHBase::CCSValueChangeEvent(table, cs);
    if (table != tbl_JXC_SHDB || cs.ColumnID() != shbCGType) return;
    TK8CacheItem* line = CurrentLine();
    if (!line) return;
    auto type = line->FieldByColumnID(shbCGType);
    if (ShInt(*line, shbDept) != 0 && type.AsInteger() == cgtStore) {
        platform::K8MsgHint("采购类型只能设置成一次性采购或直入直出！");
        bool hasStore = false;
        int32_t kind = -1;
        // kind starts at -1, so it matches neither direct kind unless the lookup sets it. A
        // department without a store gets the one-off type.
        DeptRealStore(GetK8Context(), ShInt(*line, shbDept), &hasStore, &kind);
        if (!hasStore)
            type.SetAsInteger(cgtOneOff);
        else if (kind == 1 || kind == 2)
            type.SetAsInteger(cgtDirect);
    }
    if (ShInt(*line, shbStore) != 0 && type.AsInteger() != cgtStore) {
        platform::K8MsgHint("采购类型只能设置成库存采购！");
        type.SetAsInteger(cgtStore);
    }
    RefreshCtrlColumnSets(tbl_JXC_SHDB);
}

void TK8JXC_YSD::ActSinglePrintHZ(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) {
        info.Enabled = true;
        return;
    }
    if (mode == 2) platform::GetFrameMgr().ShowModalFrame(this, cls_FrmCheckPrint, GetMasterCacheItem(), 0);
}

void TK8JXC_YSD::ActBackForwardPrint(platform::TQELUIActionInfo& info, int mode) {
    (void)info;
    if (mode == 2) platform::GetFrameMgr().ShowModalFrame(this, cls_FrmCheckPrint, nullptr, 0);
}

void TK8JXC_YSD::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                      platform::TBaseDataVisualAtom& atom) {
    TK8JXC_SHBase::CCSAfterQueryRefData(table, cs, atom);
    // Goes on only when the supplier column changed through an actual pick; the question about the
    // present lines comes before the new supplier's data is fetched.
    if (table != tbl_JXC_SHDH || cs.ColumnID() != shhGYSCode || !atom.CacheItem()) return;
    AskIfClearSubData();
    GetGYSDataByGYSID(ShInt(*atom.CacheItem(), 1));
}

}  // namespace purchase_client
