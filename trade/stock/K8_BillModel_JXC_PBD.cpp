/*
 * Sets up the bill that records the raw materials and ratios of a semi-finished product, and
 * guards its saving. InitModel fills two lists of required fields, and BeforeSave then checks the
 * head, the presence of lines and finally each line against them. The line checks read the current
 * detail row, so the model moves the row index silently with helper events off and puts it back
 * afterwards. Choice of the store is narrowed to one store kind.
 */
#include "K8_BillModel_JXC_PBD.h"

#include "platform/billdesign/billdata.h"
#include "platform/data/platformtables.h"
#include "platform/screens/msgbox.h"

namespace stock_client {

using namespace platform::stock_jobs;

K8_REGISTER_BILLMODELS(TK8JXCPBDModel);

bool TK8JXCPBDModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_PBDH;
    detail = tbl_JXC_PBDB;
    assist = 0;
    return true;
}

bool TK8JXCPBDModel::DefDefTableRelation(int& relation) const {
    relation = 1;
    return true;
}

std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> TK8JXCPBDModel::CreateBillHelper() {
    return std::make_unique<TK8JXCPBDBillHelper>(this);
}

void TK8JXCPBDModel::InitBillHelper(trade_common_client::TK8JXCWPBillHelper& helper) {
    helper.WPColumnID = pbdbWP;
    helper.DumpCheckMode = trade_common_client::wpdcmWaring;
}

void TK8JXCPBDModel::InitModel() {
    TK8JXCBillModel::InitModel();
    // Must run before the first save: with empty lists CheckBillHead would pass any head, and
    // lines would lose their required-field test.
    InitRqrdFields(headFields_, bodyFields_);
}

void TK8JXCPBDModel::InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) {
    head.Add(pbdhStore, "半成品仓库字段不可为空！", false);
    head.Add(pbdhProduct, "半成品名称字段不可为空！", false);
    // The raw material is tested two columns after pbdbWP, the column the helper works with, so
    // moving pbdbWP moves this check too.
    body.Add(int16_t(pbdbWP + 2), "原材料字段不可为空！", false);
    body.Add(pbdbCCL, "出成率字段不可为空！", false);
    body.Add(pbdbPBE, "配比额字段不可为空！", false);
}

void TK8JXCPBDModel::DefineActionData(platform::TActionItemDefiner& d) {
    d.AddItem(platform::baSave, "保存", 13, "Ctrl+S");
    d.RegPrintActionData(2);
    d.AddSeparator();
    d.AddItem(platform::baAdd, "增加", 45, "Ctrl+N");
    d.RegLiquidateActionData(1);
    d.AddItem(platform::baModify, "修改", 42, "Ctrl+E");
    d.AddItem(platform::baDelete, "删除", 33, "Ctrl+D");
    d.AddSeparator();
    d.AddItem(platform::baInsertRow, "插行", 62);
    d.AddItem(platform::baDeleteRow, "删行", 61);
    d.AddSeparator();
    d.AddItem(platform::baFirst, "首张", 57, "Ctrl+F11");
    d.AddItem(platform::baPrior, "上张", 56, "F11");
    d.AddItem(platform::baNext, "下张", 58, "F12");
    d.AddItem(platform::baLast, "末张", 55, "Ctrl+F12");
    d.AddItem(platform::baLocate, "定位", 22, "Ctrl+F");
    d.AddItem(platform::baRefresh, "刷新", 37, "F5");
    d.AddItem(platform::baEntryNotes, "说明", 44, "F10");
    d.AddSeparator();
    d.AddItem(platform::baClose, "关闭", 52, "ESC");
}

void TK8JXCPBDModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCBillModel::DefineObjFilter(definer);
    // The ratio bill has no completion step.
    BindAction(pbdaPost, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int) {
        // Runs whatever the mode, so the action ends up disabled and, if it exists, hidden on each
        // call.
        info.Enabled = false;
        if (auto* item = FindAction(pbdaPost)) item->Visible = false;
    });
}

bool TK8JXCPBDModel::HelpCanHandleEvent() { return suspended_ == 0 && TK8JXCBillModel::HelpCanHandleEvent(); }

// The 2 is repeated in the message of CCSBeforeQueryRefData, so change both together. The method
// must stay static, because the filter lambda there captures nothing.
bool TK8JXCPBDModel::FilterStoreEvent(platform::TK8CacheItem& store) { return KCIntOf(store, storeKind) == 2; }

void TK8JXCPBDModel::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                           platform::TBaseDataVisualAtom& atom, bool& accept) {
    TK8JXCBillModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    if (table == tbl_JXC_PBDH && cs.ColumnID() == int16_t(pbdhStore + 1))
        atom.SetUserDynamicFilter(
            [](platform::TBaseDataAtom&, platform::TK8CacheItem& row) { return FilterStoreEvent(row); }, this,
            "只能选择仓库类别为 2 的仓库");
}

bool TK8JXCPBDModel::CheckMasterFieldRequired(int16_t columnID, const std::string& msg, bool ignorable) {
    return KCCheckFieldRequired(GetMasterCtrlColumnSets(), columnID, ignorable, msg);
}

bool TK8JXCPBDModel::CheckDetailFieldRequired(int16_t columnID, const std::string& msg, bool ignorable) {
    // A bill without a detail part counts as failing the check.
    return HasDetail() && KCCheckFieldRequired(GetDetailCtrlColumnSets(), columnID, ignorable, msg);
}

bool TK8JXCPBDModel::CheckBillHead() {
    for (int i = 0; i < headFields_.Count(); ++i) {
        const auto& f = headFields_.Items(i);
        if (!CheckMasterFieldRequired(f.ColumnID, f.Msg, f.Ignorable)) return false;
    }
    return true;
}

bool TK8JXCPBDModel::CheckBillBodyItem() {
    for (int i = 0; i < bodyFields_.Count(); ++i) {
        const auto& f = bodyFields_.Items(i);
        if (!CheckDetailFieldRequired(f.ColumnID, f.Msg, f.Ignorable)) return false;
    }
    // Comes after the required fields, so the helper looks at a line that is already filled in. A
    // true result from TryHintWPDump refuses the line; without a helper the test is skipped.
    return !(Helper() && Helper()->TryHintWPDump(GetDetailCtrlColumnSets(), true));
}

bool TK8JXCPBDModel::CheckAllBillBodyItem() {
    auto& d = GetDetailCtrlColumnSets();
    const int remembered = d.CurrentIndex();
    DisableHelperHandleEvent();
    for (int i = 0; i < d.RowCount(); ++i) {
        // CheckBillBodyItem knows only the current row, so the index has to visit every row in
        // turn.
        d.SetIndexSilently(i);
        bool passed = false;
        try {
            passed = CheckBillBodyItem();
        } catch (...) {
            // The exception path must undo the same two things as the normal one, or helper events
            // would stay off and the user's row would be lost.
            EnableHelperHandleEvent();
            d.SetIndexSilently(remembered);
            throw;
        }
        if (!passed) {
            EnableHelperHandleEvent();
            d.SetIndexSilently(remembered);
            // Restores the remembered row silently first, then moves visibly to the failing one so
            // the user lands on the line to correct.
            d.LocateIndex(i);
            return false;
        }
    }
    EnableHelperHandleEvent();
    d.SetIndexSilently(remembered);
    // A negative index means there was no current row to go back to.
    if (remembered >= 0) d.LocateIndex(remembered);
    return true;
}

bool TK8JXCPBDModel::BeforeSave() {
    if (!TK8JXCBillModel::BeforeSave() || !CheckBillHead()) return false;
    // Needed before the line checks, because CheckAllBillBodyItem returns true when there are no
    // rows.
    if (GetBillDetailCount() == 0) {
        platform::K8MsgWarnEx("半成品配比单表体不能为空！");
        return false;
    }
    return CheckAllBillBodyItem();
}

}  // namespace stock_client
