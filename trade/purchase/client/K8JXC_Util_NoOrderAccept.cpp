/*
 * Bill model for accepting goods without an order, layered on TK8JXC_SHBase. A new bill takes over
 * the supplier and YHY of the bill shown before it, and a new line takes department and store from
 * the line above. Picking goods fetches price, supplier and unit from the service and the base
 * data. Saving drops lines without goods, stamps the rest and checks their stores. The price
 * column's read-only state depends on the current line, so LockPrice has to run again whenever
 * that line or its price changes.
 */
#include "K8JXC_Util_NoOrderAccept.h"

#include "K8JXC_Job_SHProcess.h"
#include "K8_Util_JXCUI.h"
#include "platform/billdesign/billactions.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::acceptance_tables;
using platform::TK8CacheItem;

K8_REGISTER_BILLMODELS(TK8JXC_NoOrderAccept);

namespace {
constexpr int16_t kNoOrderStoreKind = 33;
constexpr uint32_t kNoOrderReadOnly = 0x1;
}  // namespace

void TK8JXC_NoOrderAccept::CustomizeModel() {
    TK8JXC_SHBase::CustomizeModel();
    config_.Data.LoadRequest = 1;
    DoFilterObject(config_, 1, 1);
    // Read once here and kept; BeforeSave uses it to skip the store check.
    wzfd_ = trade_common_client::WZFDFilter(GetK8Context());
}

void TK8JXC_NoOrderAccept::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXC_SHBase::DefineObjFilter(definer);
    BindAction(cgaBackPrint, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        ActBackForwardPrint(info, mode);
    });
    BindAction(cgaQuickPrint, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        ActSinglePrintHZ(info, mode);
    });
}

void TK8JXC_NoOrderAccept::DefineActionData(platform::TActionItemDefiner& d) {
    d.AddItem(cgaQuickPrint, "快捷打印", 16, "F8");
    DefineAcceptanceActions(d, true, 16, true);
}

// Copies the values while the old head is still current; AfterAdd writes them into the new one.
// Without a head, the values kept from an earlier call remain and are used again.
bool TK8JXC_NoOrderAccept::BeforeAdd() {
    if (!TK8JXC_SHBase::BeforeAdd()) return false;
    if (TK8CacheItem* head = GetMasterCacheItem()) {
        keptGYS_ = {ShInt(*head, shhGYS), ShText(*head, shhGYSCode), ShText(*head, shhGYSName)};
        keptYHY_ = {ShInt(*head, shhYHY), ShText(*head, shhYHYCode), ShText(*head, shhYHYName)};
    }
    return true;
}

void TK8JXC_NoOrderAccept::AfterAdd() {
    TK8JXC_SHBase::AfterAdd();
    TK8CacheItem& head = Head();
    head.FieldByColumnID(shhGYS).SetAsInteger(keptGYS_.id);
    head.FieldByColumnID(shhGYSCode).SetAsString(keptGYS_.code);
    head.FieldByColumnID(shhGYSName).SetAsString(keptGYS_.name);
    head.FieldByColumnID(shhYHY).SetAsInteger(keptYHY_.id);
    head.FieldByColumnID(shhYHYCode).SetAsString(keptYHY_.code);
    head.FieldByColumnID(shhYHYName).SetAsString(keptYHY_.name);
    // The fields were written directly on the row, so the controls have to be refreshed to show
    // them.
    RefreshCtrlColumnSets();
}

void TK8JXC_NoOrderAccept::DoItemAdded() {
    TK8JXC_SHBase::DoItemAdded();
    // With no lines the index is -1, and SetDefaultBillType then does no more than set the price
    // lock.
    SetDefaultBillType(HasDetail() ? GetDetailCtrlColumnSets().CurrentIndex() : -1);
}

void TK8JXC_NoOrderAccept::LockPrice(TK8CacheItem* line) {
    if (!PriceLock() || !HasDetail()) return;
    platform::TK8CtrlColumnSet* cs = GetDetailCtrlColumnSets().FindColumnSet(shbPrice);
    if (!cs) return;
    const bool known = line && ShFloat(*line, shbPrice) > 0;
    // Touches only the read-only bit and keeps the column's other options: 0x6 becomes 0x7 for a
    // line with a price and 0x6 again for one without. No line at all also unlocks the column.
    cs->SetOptions(known ? cs->Options() | kNoOrderReadOnly : cs->Options() & ~kNoOrderReadOnly);
}

void TK8JXC_NoOrderAccept::SetDefaultBillType(int index) {
    TK8CacheItem* line = CurrentLine();
    LockPrice(line);
    // The first line has nothing above it to copy from.
    if (!line || index <= 0 || index >= GetBillDetailCount()) return;
    // A line that already has a department or a store keeps its own values.
    if (ShInt(*line, shbDept) != 0 || ShInt(*line, shbStore) != 0) return;
    TK8CacheItem& above = Line(index - 1);
    for (int16_t c : {shbDept, shbStore}) line->FieldByColumnID(c).SetAsInteger(ShInt(above, c));
    for (int16_t c : {shbDeptCode, shbDeptName, shbStoreCode, shbStoreName})
        line->FieldByColumnID(c).SetAsString(ShText(above, c));
    const int32_t dept = ShInt(*line, shbDept);
    auto type = line->FieldByColumnID(shbCGType);
    if (dept == 0) {
        type.SetAsInteger(cgtStore);
        return;
    }
    bool hasStore = false;
    int32_t kind = -1;
    // The purchase type follows from the department: none means a store purchase, one without a
    // store of its own a one-off purchase, and store kind 1 or 2 a direct purchase. With any other
    // store kind the type stays as it was.
    DeptRealStore(GetK8Context(), dept, &hasStore, &kind);
    if (!hasStore)
        type.SetAsInteger(cgtOneOff);
    else if (kind == 1 || kind == 2)
        type.SetAsInteger(cgtDirect);
}

void TK8JXC_NoOrderAccept::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TK8JXC_SHBase::CCSValueChangeEvent(table, cs);
    if (table == tbl_JXC_SHDH && cs.ColumnID() == shhGYSCode) {
        SupplierByCode(GetK8Context(), Head(), shhGYS);
        RefreshCtrlColumnSets(tbl_JXC_SHDH);
        return;
    }
    if (table != tbl_JXC_SHDB || cs.ColumnID() != shbCGType) return;
    TK8CacheItem* line = CurrentLine();
    if (!line) return;
    const int32_t type = ShInt(*line, shbCGType);
    // A store purchase keeps no department and any other type keeps no store. Changing a line from
    // department 12 to a store purchase clears the department; changing it back clears the store
    // chosen since.
    if (ShInt(*line, shbDept) != 0 && type == cgtStore) {
        line->FieldByColumnID(shbDept).SetAsInteger(0);
        line->FieldByColumnID(shbDeptCode).SetAsString("");
        line->FieldByColumnID(shbDeptName).SetAsString("");
    }
    if (ShInt(*line, shbStore) != 0 && type != cgtStore) {
        line->FieldByColumnID(shbStore).SetAsInteger(0);
        line->FieldByColumnID(shbStoreCode).SetAsString("");
        line->FieldByColumnID(shbStoreName).SetAsString("");
    }
    RefreshCtrlColumnSets(tbl_JXC_SHDB);
}

// Relies on ID, code and name being consecutive columns: with idColumn 20, the code is read from
// 21 and the name written to 22. A blank or unknown code clears all three, so a mistyped code does
// not stay beside an old supplier.
bool SupplierByCode(platform::TK8UIContext& context, TK8CacheItem& row, int16_t idColumn) {
    const std::string code = platform::Trim(ShText(row, int16_t(idColumn + 1)));
    TK8CacheItem* supplier =
        code.empty() ? nullptr : context.LookUpBaseData(platform::tbl_Supplier, 6, platform::Variant(code));
    row.FieldByColumnID(idColumn).SetAsInteger(supplier ? ShInt(*supplier, 1) : 0);
    row.FieldByColumnID(int16_t(idColumn + 1)).SetAsString(supplier ? ShText(*supplier, 6) : "");
    row.FieldByColumnID(int16_t(idColumn + 2)).SetAsString(supplier ? ShText(*supplier, 8) : "");
    return supplier != nullptr;
}

bool TK8JXC_NoOrderAccept::FilterStoreEvent(TK8CacheItem& store) const {
    return FreeStore() || ShInt(store, kNoOrderStoreKind) == 0;
}

bool TK8JXC_NoOrderAccept::FilterWpEvent(TK8CacheItem& goods) { return ShInt(goods, platform::wpOverReceipt) == 0; }

// The filters are added after the base class has prepared the atom. The store filter needs this
// object because FreeStore can switch it off; the goods filter uses no object state.
void TK8JXC_NoOrderAccept::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                 platform::TBaseDataVisualAtom& atom, bool& accept) {
    TK8JXC_SHBase::CCSBeforeQueryRefData(table, cs, atom, accept);
    if (table != tbl_JXC_SHDB) return;
    if (cs.ColumnID() == shbStoreCode)
        atom.SetUserDynamicFilter([this](platform::TBaseDataAtom&, TK8CacheItem& row) { return FilterStoreEvent(row); },
                                  this, "只能选择仓库类别为 0 的普通仓库");
    else if (cs.ColumnID() == shbWPCode)
        atom.SetUserDynamicFilter([](platform::TBaseDataAtom&, TK8CacheItem& row) { return FilterWpEvent(row); }, this,
                                  "无订单收货不能选择允许超收的物品");
}

void TK8JXC_NoOrderAccept::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                platform::TBaseDataVisualAtom& atom) {
    TK8JXC_SHBase::CCSAfterQueryRefData(table, cs, atom);
    if (table != tbl_JXC_SHDB || cs.ColumnID() != shbWPCode) return;
    TK8CacheItem* line = CurrentLine();
    if (!line) return;
    TK8CacheItem& head = Head();
    // The bill view fills the line's goods columns after this handler: the
    // picked row is the goods.
    const int32_t goodsID = atom.CacheItem() ? ShInt(*atom.CacheItem(), 1) : ShInt(*line, shbWP);
    if (goodsID == 0) return;
    auto request = NewRequest();
    auto& job = request.Add<purchase_jobs::TSHInputJob>(purchase_jobs::jm_shi_LoadTimePrice);
    job.Data.StartDate = ShFloat(head, shhDate);
    job.Data.WPID = goodsID;
    request.Execute();
    // Overwrites any earlier price on the line, even with 0, in which case LockPrice below leaves
    // the column editable.
    line->FieldByColumnID(shbPrice).SetAsFloat(job.Data.Price.ToDouble());
    // Only an empty head is filled, so the first goods to bring a supplier decide it: if they
    // answer supplier 5 and the next goods supplier 8, the bill stays with 5.
    if (ShInt(head, shhGYS) == 0) {
        head.FieldByColumnID(shhGYS).SetAsInteger(job.Data.GYSID);
        head.FieldByColumnID(shhGYSCode).SetAsString(job.Data.GYSCode);
        head.FieldByColumnID(shhGYSName).SetAsString(job.Data.GYSName);
    }
    auto& context = GetK8Context();
    if (TK8CacheItem* goods = context.LookUpBaseData(platform::tbl_Goods, 1, platform::Variant(goodsID))) {
        const int32_t unitID = ShInt(*goods, platform::wpUnit);
        TK8CacheItem* unit =
            unitID == 0 ? nullptr : context.LookUpBaseData(platform::tbl_MeasureUnit, 1, platform::Variant(unitID));
        line->FieldByColumnID(shbWPModel).SetAsString(ShText(*goods, platform::wpMode));
        line->FieldByColumnID(shbDW).SetAsInteger(unitID);
        line->FieldByColumnID(shbDWCode).SetAsString(unit ? ShText(*unit, 6) : "");
        line->FieldByColumnID(shbDWName).SetAsString(unit ? ShText(*unit, 8) : "");
    }
    // Has to follow the price assignment, since the lock is decided by the line's new price.
    LockPrice(line);
    RefreshCtrlColumnSets();
}

bool TK8JXC_NoOrderAccept::BeforeSave() {
    // A save made while confirming skips the clean-up, the stamping and the checks below.
    if (confirming_) return true;
    const bool checked = TK8JXC_SHBase::BeforeSave();
    for (int i = GetBillDetailCount() - 1; i >= 0; --i)
        if (ShInt(Line(i), shbWP) == 0) RemoveLine(i);
    if (!checked) return false;
    auto& context = GetK8Context();
    // Kind 2 is the value PayablesKindTag turns into tag 6.
    for (int i = 0; i < GetBillDetailCount(); ++i) Line(i).FieldByColumnID(shbKind).SetAsInteger(2);
    if (FreeStore()) return true;
    for (int i = 0; i < GetBillDetailCount(); ++i) {
        TK8CacheItem& line = Line(i);
        if (ShInt(line, shbCGType) != cgtStore || wzfd_) continue;
        TK8CacheItem* goods = context.LookUpBaseData(platform::tbl_Goods, 1, platform::Variant(ShInt(line, shbWP)));
        if (!goods) continue;
        // Both conditions must hold. Class A goods whose own store is 3 pass only in store 3, and
        // goods of another class are refused in every store. The first line that fails stops the
        // save.
        if (ShInt(line, shbStore) != ShInt(*goods, platform::wpStore) || ShText(*goods, platform::wpABCClass) != "A") {
            platform::K8MsgHint("该物品不属于这个仓库或不为A类!");
            return false;
        }
    }
    return true;
}

// Mode 1 asks whether the action is available, which it always is; mode 2 opens the print frame
// for the current bill.
void TK8JXC_NoOrderAccept::ActSinglePrintHZ(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) {
        info.Enabled = true;
        return;
    }
    if (mode == 2) platform::GetFrameMgr().ShowModalFrame(this, cls_FrmCheckPrint, GetMasterCacheItem(), 1);
}

void TK8JXC_NoOrderAccept::ActBackForwardPrint(platform::TQELUIActionInfo& info, int mode) {
    (void)info;
    // Opens the same frame as the quick print but passes no bill.
    if (mode == 2) platform::GetFrameMgr().ShowModalFrame(this, cls_FrmCheckPrint, nullptr, 1);
}

}  // namespace purchase_client
