/*
 * Drives the family of goods receipt bills from one table of kinds. A model finds its row by its
 * ID, and the row decides which stores it accepts, which fields it requires, which actions it
 * offers and how its helper reacts to changes. The helper adds goods from a selection or an
 * import, and for returns lets the user pick the issued line a return refers to. Changing the
 * store or department can empty the lines, because what was picked depends on both. A new kind
 * needs its row in the table and, to be usable, its class in the registration.
 */
#include "K8_BillModel_JXC_RKD.h"

#include "K8JXC_Util_KCProcessors.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/format.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace stock_client {

using namespace platform::stock_jobs;
using platform::TK8CacheItem;
using platform::TK8CtrlColumnSet;
using platform::TK8CtrlColumnSets;
using platform::Variant;

// The thirteen classes here are the ones whose table row has true in the fifth place. The two
// lists are kept by hand and have to agree.
K8_REGISTER_BILLMODELS(TK8JXCRKDModel_CG, TK8JXCRKDModel_TK, TK8JXCRKDModel_PY, TK8JXCRKDModel_DB, TK8JXCRKDModel_CS,
                       TK8JXCRKDModel_TZ, TK8JXCRKDModel_ZG, TK8JXCRKDModel_ZGTK, TK8JXCRKDModel_LR,
                       TK8JXCRKDModel_XST, TK8JXCRKDModel_BCP, TK8JXCRKDModel_YCLTK, TK8JXCRKDModel_DXRK);

// The first row doubles as the answer for an unknown model ID, so it must stay first. As an
// example, row 0x1101 has base 'T' and source 0x1110: the bill requires a department, offers
// "参考领用单" and loses its lines when the store or department changes.
const TK8JXCRKDKind K8_JXC_RKD_Kinds[K8_JXC_RKD_KindCount] = {
    {0x110f, 0x12120081, "TK8JXCRKDModel", "库存-入库单", false, 0, skKind0, 0, 0, rkhlBase},
    {0x1100, 0x12120010, "TK8JXCRKDModel_CG", "库存-采购入库单", true, 'G', skKind0 | skKind1 | skKind2, 0, rkkInspector, rkhlCG},
    {0x1101, 0x12120011, "TK8JXCRKDModel_TK", "库存-领用退库入库单", true, 'T', skKind0 | skKind2, 0x1110, rkkClearLines, rkhlTK},
    {0x1102, 0x12120012, "TK8JXCRKDModel_PY", "库存-盘盈入库单", true, 0, skKind0 | skKind1 | skKind2, 0, rkkNeverEdit, rkhlBase},
    {0x1103, 0x12120013, "TK8JXCRKDModel_DB", "库存-调拨入库单", true, 0, skKind0 | skKind1 | skKind2, 0, rkkNeverEdit, rkhlBase},
    {0x1104, 0x12120014, "TK8JXCRKDModel_CS", "库存-库存初始单", true, 0, skKind0 | skKind1 | skKind2, 0, rkkMultiWP, rkhlBase},
    {0x1105, 0x12120016, "TK8JXCRKDModel_TZ", "库存-金额调整单", true, 0, skKind0 | skKind1 | skKind2, 0, rkkNoQtyCalc | rkkClearLines,
     rkhlBase},
    {0x1106, 0x12120018, "TK8JXCRKDModel_ZG", "库存-直购入库单", true, 'G', 0, 0, rkkNoStore, rkhlZG},
    {0x1107, 0x12120017, "TK8JXCRKDModel_BY", "库存-报益入库单", false, 0, skKind0, 0, 0, rkhlBase},
    {0x1108, 0x12120019, "TK8JXCRKDModel_ZGTK", "库存-直购退库单", true, 'T', 0, 0x1115, rkkNoStore | rkkClearLines,
     rkhlZGTK},
    {0x1109, 0x1212001c, "TK8JXCRKDModel_LR", "库存-实地库入库单", true, 0, skKind1 | skKind2, 0, 0, rkhlBase},
    {0x110a, 0x12120015, "TK8JXCRKDModel_QT", "库存-其他入库单", false, 0, skKind0, 0, 0, rkhlBase},
    {0x110b, 0x12120071, "TK8JXCRKDModel_XST", "库存-销售退库单", true, 'T', skKind0, 0x1119, rkkClearLines, rkhlTK},
    {0x110c, 0x12120077, "TK8JXCRKDModel_BCP", "库存-半成品入库单", true, 0, skKind0, 0, 0, rkhlBase},
    {0x110d, 0x1212007a, "TK8JXCRKDModel_YCLTK", "库存-原材料退库单", true, 0, skKind2, 0, 0, rkhlBase},
    {0x1151, 0x12120072, "TK8JXCRKDModel_DXRK", "库存-销售代销入库单", true, 0, skKind0, 0, 0, rkhlBase},
};

// Never fails: an ID without a row gets the plain receipt in row 0, so callers need no check.
const TK8JXCRKDKind& FindRKDKind(int32_t modelID) {
    for (const auto& kind : K8_JXC_RKD_Kinds)
        if (kind.ModelID == modelID) return kind;
    return K8_JXC_RKD_Kinds[0];
}

// ---- the helper ------------------------------------------------------------------------------

void TK8JXCRKDBillHelper::HandleFieldValueChanged(TK8CtrlColumnSet& field) {
    // The base handles the change first; only then may a new department empty the lines.
    TK8JXCKCBillHelper::HandleFieldValueChanged(field);
    TryResetDetail(field);
}

uint32_t TK8JXCRKDBillHelper::GetBillCanDo() {
    // Surplus and transfer receipts (0x1102, 0x1103) allow nothing, whatever their status.
    if (FindRKDKind(GetBillModelID()).Flags & rkkNeverEdit) return 0;
    return TK8JXCKCBillHelper::GetBillCanDo();
}

void TK8JXCRKDBillHelper::StoreChangedResetBill() {
    // Lines picked from a source belong to the old store and are dropped whole. For other kinds
    // only the storage location is cleared, in the three columns starting at its ID; goods and
    // quantities stay.
    if (ClearOnStoreChange) {
        ResetBillDetail();
        return;
    }
    const int16_t store = StoreInfos[0].LineStoreColumnID;
    auto* rows = BillModel().GetDetailCacheItems();
    if (store == 0 || !rows) return;
    for (int i = 0; i < rows->Count(); ++i) {
        auto& line = rows->ItemAs<TK8CacheItem>(i);
        KCSetField(line, store, Variant(0));
        KCSetField(line, int16_t(store + 1), Variant(std::string()));
        KCSetField(line, int16_t(store + 2), Variant(std::string()));
    }
    RefreshBill();
}

bool TK8JXCRKDBillHelper::TryResetDetail(TK8CtrlColumnSet& field) {
    // Only the department of the head counts: table index 0 excludes line fields. resetting_ stops
    // a second reset if clearing the lines reports field changes back to this method.
    if (!ClearOnDeptChange || resetting_ || Disabled || field.Owner().TableIndex() != 0) return false;
    if (field.ColumnID() != rkdhDept) return false;
    resetting_ = true;
    ResetBillDetail();
    resetting_ = false;
    return true;
}

int32_t TK8JXCRKDBillHelper::GetBMID() { return KCHeadInt(*this, rkdhDept); }

void TK8JXCRKDBillHelper::HintSelectHBMFirst() { platform::K8MsgHint("请先选择单据的部门信息"); }

bool TK8JXCRKDBillHelper::TryHintFirstSelectValue() {
    // The base requirement is tested first, so the user sees one message at a time. A department
    // is demanded only by kinds with a source model. True means the user has been told and the
    // caller must stop.
    if (TK8JXCKCBillHelper::TryHintFirstSelectValue()) return true;
    if (SourceModel == 0 || GetBMID() != 0) return false;
    HintSelectHBMFirst();
    return true;
}

bool TK8JXCRKDBillHelper::HintFirst() { return TryHintFirstSelectValue(); }

bool TK8JXCRKDBillHelper::DoSetHeadBDFilter(TK8CtrlColumnSets& visitor, TK8CtrlColumnSet& field,
                                            platform::TBaseDataAtom& atom, bool& accept) {
    if (TK8JXCKCBillHelper::DoSetHeadBDFilter(visitor, field, atom, accept)) return true;
    // Applies to the staff table alone, and there only to the inspector: the keeper is chosen from
    // the same table and must not be limited to inspectors.
    if (!InspectorFilter || field.RefTableID() != platform::tbl_Staff) return false;
    if (trade_common_client::TryGetFieldToRef(&field, platform::bcRwID)->ColumnID() != rkdhInspector) return false;
    atom.SetUserDynamicFilter(
        [](platform::TBaseDataAtom&, TK8CacheItem& row) { return KCIntOf(row, staffDuty) == DutyInspector; }, this,
        "验收人只能选择职务为“验货员”的职员");
    return true;
}

bool TK8JXCRKDBillHelper::DoSetBodyBDFilter(TK8CtrlColumnSets& visitor, TK8CtrlColumnSet& field,
                                            platform::TBaseDataAtom& atom, bool& accept) {
    if (TK8JXCKCBillHelper::DoSetBodyBDFilter(visitor, field, atom, accept)) return true;
    if (field.ColumnID() != rkdbQty && field.ColumnID() != rkdbPrice) return false;
    // The usual selection is refused for quantity and price. If the kind has a source, its
    // selection screen opens instead and fills both fields from the chosen line.
    accept = false;
    if (SourceModel != 0) TKSelectCKData();
    return true;
}

// Links the current line to an issued line of the source model. Department, store and goods must
// be known first because they narrow what the screen offers; if one is missing nothing changes and
// the answer is false.
bool TK8JXCRKDBillHelper::TKSelectCKData() {
    if (Disabled || SourceModel == 0) return false;
    auto& visitor = GetDetailVisitor();
    auto* line = visitor.CurrentItem();
    const int32_t dept = GetBMID();
    if (!line || dept == 0 || UpdateHStoreInfos() == uhsrNotReady) return false;
    if (!UpdateWPInfo(visitor, false) || WPID() == 0) return false;
    TK8JXCCKDDataInfo info;
    info.Sender = this;
    // The source lines already linked by the bill's other lines, so that one issued line is not
    // returned twice on the same bill. The current line's own link is passed separately below.
    info.ExcludedIDs = KCOtherLinks(*this, *line, rkdbSource);
    info.BMID = dept;
    info.StoreID = StoreInfos[0].StoreID;
    info.ModelID = SourceModel;
    info.CKDBID = KCIntOf(*line, rkdbSource);
    info.PH = KCTextOf(*line, rkdbPH);
    info.WPID = WPID();
    // info carries the question in and the choice out. The bill's line is written only after this
    // succeeds, so cancelling leaves it as it was.
    if (!UserSelectCKData(info)) return false;
    TKCChosenLine chosen;
    chosen.LinkColumn = rkdbSource;
    chosen.LineID = info.CKDBID;
    chosen.SCRQ = info.SCRQ;
    chosen.SXRQ = info.SXRQ;
    chosen.PriceColumn = rkdbPrice;
    chosen.Price = info.Price;
    chosen.PCIDColumn = rkdbPCID;
    chosen.PCID = info.PCID;
    chosen.Qty = info.Qty;
    chosen.PH = info.PH;
    KCTakeChosenLine(*this, visitor, chosen);
    return true;
}

bool TK8JXCRKDBillHelper::UserSelectCKData(TK8JXCCKDDataInfo& info) {
    return platform::GetFrameMgr().ShowModalFrame(&BillModel(), CKDFrameID, &info) == 1;
}

// Unlike a search that stops at a hit, this one runs through all lines, so emptyLine is the last
// empty line in both cases. With goods 0, 5, 0, asking for 5 gives true and emptyLine 2.
bool TK8JXCRKDBillHelper::RKWPExists(TK8CacheItem& head, int32_t goodsID, int& emptyLine) {
    emptyLine = -1;
    bool found = false;
    for (int i = 0; i < head.Count(); ++i) {
        auto& line = head.ItemAs<TK8CacheItem>(i);
        const int32_t id = KCIntOf(line, WPColumnID);
        if (id == 0) emptyLine = i;
        if (id == goodsID && goodsID != 0) found = true;
    }
    return found;
}

TK8CacheItem* TK8JXCRKDBillHelper::FillWPLine(int index, TK8CacheItem& goods) {
    auto& model = BillModel();
    // A negative index, as RKWPExists leaves when no line is empty, means a new line at the end.
    // nullptr tells the caller that it could not be added.
    if (index < 0) {
        if (!model.InsertItem(0, -1, 1)) return nullptr;
        index = model.GetBillDetailCount() - 1;
    }
    auto& line = model.GetDetailCacheItems()->ItemAs<TK8CacheItem>(index);
    KCFillWPColumns(*this, line, goods, rkdbWPModel);
    return &line;
}

void TK8JXCRKDBillHelper::DoMultiAddWP(TK8MultiWPSelectFA& atom) {
    if (!atom.ForAdd) ResetBillDetail();
    // Fetches the purchase-side prices for the whole selection once, before the loop asks for them
    // one by one.
    atom.FetchWPPrices(&Context(), wpptIn);
    auto* head = BillModel().GetMasterCacheItem();
    if (!head) return;
    for (size_t i = 0; i < atom.WPs.size(); ++i) {
        auto* goods = atom.WPs[i];
        const int32_t id = KCIntOf(*goods, platform::bcRwID);
        int empty = -1;
        // The lines are searched anew for each goods, so one selected twice is found on the line
        // filled a moment before.
        if (RKWPExists(*head, id, empty)) continue;
        auto* line = FillWPLine(empty, *goods);
        double price = 0;
        // A goods without a price keeps its line; only the price field is left unset.
        if (line && atom.GetWPPrice(id, int(i), price)) KCSetField(*line, PriceColumnID, Variant(price));
    }
    RefreshBill();
}

void TK8JXCRKDBillHelper::DoMultiAddWP2(const TK8JXCWPBIRecArray& records, bool replace) {
    if (replace) ResetBillDetail();
    auto* head = BillModel().GetMasterCacheItem();
    if (!head) return;
    for (const auto& rec : records) {
        int empty = -1;
        if (RKWPExists(*head, rec.WPID, empty)) continue;
        // The records carry only the goods ID, so the goods is looked up for its texts. One not
        // found is skipped without a message.
        TK8CacheItem* goods = Context().LookUpBaseData(platform::tbl_Goods, platform::bcRwID, Variant(rec.WPID));
        if (!goods) continue;
        auto* line = FillWPLine(empty, *goods);
        // Without a positive quantity the line keeps just its goods, which also rules out a
        // division by zero below. A quantity of 4 and money of 50 give the price 12.5.
        if (!line || rec.Qty <= 0) continue;
        KCSetField(*line, QtyColumnID, Variant(rec.Qty));
        KCSetField(*line, MoneyColumnID, Variant(rec.Money));
        KCSetField(*line, PriceColumnID, Variant(rec.Money / rec.Qty));
    }
    RefreshBill();
}

bool TK8JXCRKDBillHelper::ImportWPQtys() {
    // The store is needed because its goods category limits the import; the loader is told to
    // accept only goods of that category.
    if (StoreInfos[0].StoreID == 0) return false;
    TK8JXCWPBILoader loader(Context());
    loader.SetWPDL(StoreInfos[0].WPLBID);
    loader.MustInWPDL = true;
    if (platform::GetFrameMgr().ShowModalFrame(&BillModel(), WPQtyFrameID, &loader) != 1) return false;
    // An accepted import replaces the lines on the bill, it does not add to them.
    DoMultiAddWP2(loader.Records, true);
    return true;
}

// ---- the model -------------------------------------------------------------------------------

bool TK8JXCRKDModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_RKDH;
    detail = tbl_JXC_RKDB;
    assist = 0;
    return true;
}

std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> TK8JXCRKDModel::CreateBillHelper() {
    // InitBillHelper casts to this type unchecked, so another helper would have to derive from it.
    return std::make_unique<TK8JXCRKDBillHelper>(this);
}

void TK8JXCRKDModel::CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) {
    processor = std::make_unique<TK8JXCRKDBillProcessor>();
}

void TK8JXCRKDModel::InitBillHelper(trade_common_client::TK8JXCWPBillHelper& h) {
    TK8JXCKCBillModel::InitBillHelper(h);
    const auto& kind = RKDKind();
    auto& rk = static_cast<TK8JXCRKDBillHelper&>(h);
    rk.WPColumnID = rkdbWP;
    rk.PHColumnID = rkdbPH;
    // Set to 0 for the general column handling; TKSelectCKData names rkdbPCID itself when it takes
    // over a source line.
    rk.PCIDColumnID = 0;
    rk.BillStatusColumnID = rkdhStatus;
    rk.AllowedStoreKinds = kind.StoreKinds;
    // An amount adjustment (0x1105) leaves the quantity, price and date columns unassigned, so the
    // helper has none to calculate with.
    if (kind.Flags & rkkNoQtyCalc) {
        rk.SetSCRQToday = false;
    } else {
        rk.DWColumnID = rkdbUnit;
        rk.BZLColumnID = rkdbBZL;
        rk.QtyColumnID = rkdbQty;
        rk.BZQtyColumnID = rkdbBZQty;
        rk.LSQtyColumnID = rkdbLSQty;
        rk.MoneyColumnID = rkdbMoney;
        rk.PriceColumnID = rkdbPrice;
        rk.SCRQColumnID = rkdbSCRQ;
        rk.SXRQColumnID = rkdbSXRQ;
    }
    // Direct purchases and their returns (0x1106, 0x1108) have no store, so their slot is left as
    // it is.
    if ((kind.Flags & rkkNoStore) == 0) {
        auto& slot = rk.StoreInfos[0];
        slot.HeadStoreColumnID = rkdhStore;
        slot.HeadKeeperColumnID = rkdhKeeper;
        slot.WPLineColumnID = int16_t(rkdbStore + 1);
        slot.LineStoreColumnID = rkdbStore;
    }
    rk.SourceModel = kind.SourceModel;
    // One value for both switches: lines are dropped on a change of store or department for each
    // 'T' kind and for the amount adjustment, which has the flag without that base.
    rk.ClearOnDeptChange = rk.ClearOnStoreChange = kind.Base == 'T' || (kind.Flags & rkkClearLines);
    rk.InspectorFilter = (kind.Flags & rkkInspector) != 0;
}

void TK8JXCRKDModel::InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) {
    TK8JXCKCBillModel::InitRqrdFields(head, body);
    const auto list = RKDKind().HeadList;
    // Changes only the wording of the two messages, not which fields are required.
    const bool zywz = GetZYWZ();
    if (list != rkhlZG && list != rkhlZGTK) {
        head.Add(rkdhStore, zywz ? "部门字段不可为空！" : "仓库字段不可为空！", false);
        head.Add(rkdhKeeper, zywz ? "仓库管理员字段为空！\r\n忽略此警告？" : "库管员字段为空！\r\n忽略此警告？", true);
    }
    // Adds the partner the goods come from: a supplier for purchases, a department for returns,
    // and both for the return of a direct purchase. The inspector is asked for only on the
    // purchase receipt, and the user may leave it out.
    switch (list) {
    case rkhlG:
    case rkhlCG:
    case rkhlZG:
        head.Add(rkdhSupplier, "供应商字段不可为空！", false);
        if (list == rkhlCG) head.Add(rkdhInspector, "验货员字段为空！\r\n忽略此警告？", true);
        break;
    case rkhlTK:
        head.Add(rkdhDept, "退库部门不可为空！", false);
        break;
    case rkhlZGTK:
        head.Add(rkdhDept, "退货部门不可为空！", false);
        head.Add(rkdhSupplier, "退货供应商不可为空！", false);
        break;
    case rkhlBase:
        break;
    }
}

void TK8JXCRKDModel::DefineBfrExtActnData(platform::TActionItemDefiner& d) {
    TK8JXCKCBillModel::DefineBfrExtActnData(d);
    if (RKDKind().Flags & rkkMultiWP) {
        d.AddItem(kcaMultiWP, "按类别选取物品", 26);
        d.AddSeparator();
    }
    // The same test as in DefineObjFilter; if the two differed, the action would be shown without
    // a handler.
    if (RKDKind().Base == 'T') {
        d.AddItem(rkaSelectSource, "参考领用单", 7);
        d.AddSeparator();
    }
    d.AddItem(rkaImportWPQtys, "", -1, "Ctrl+Alt+I", false);
}

void TK8JXCRKDModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCKCBillModel::DefineObjFilter(definer);
    BindAction(rkaImportWPQtys, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        if (mode == 1) {
            int32_t status = 0;
            // Import is open only while editing a bill with status 0 and a chosen store, the store
            // being what ImportWPQtys needs too.
            info.Enabled = GetBillState() != platform::bsBrowsing && Helper() && RKDHelper().StoreInfos[0].StoreID != 0 &&
                           RKDHelper().GetBillStatus(status) && status == 0;
            return;
        }
        if (mode != 2 || !Helper()) return;
        // The helper stays suspended while the lines are replaced, until the handler returns.
        TKCHelperSuspension suspension(*this);
        RKDHelper().ImportWPQtys();
    });
    if (RKDKind().Base != 'T') return;
    BindAction(rkaSelectSource, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        if (mode == 1) {
            auto* line = HasDetail() ? GetDetailCtrlColumnSets().CurrentItem() : nullptr;
            // A line without goods cannot be matched to a source, and TKSelectCKData would refuse
            // it.
            info.Enabled = GetBillState() != platform::bsBrowsing && line && KCIntOf(*line, rkdbWP) != 0;
            return;
        }
        if (mode != 2 || !Helper() || RKDHelper().HintFirst()) return;
        RKDHelper().TKSelectCKData();
    });
}

bool TK8JXCRKDModel::CheckBillBodyItem() {
    if (!TK8JXCKCBillModel::CheckBillBodyItem()) return false;
    // Amount adjustments are exempt from the sign check on the quantity.
    if (ModelId() == 0x1105) return true;
    auto& lines = GetDetailCtrlColumnSets();
    TK8CtrlColumnSet* qty = lines.FindColumnSet("Qty");
    // An absent column, an empty quantity and 0 all pass; only a value such as -1 is refused.
    if (!qty || qty->Value().IsNull() || qty->Value().AsDouble() >= 0) return true;
    qty->SetFocus();
    platform::K8MsgHint(platform::Format("第%d行：入库数量不能小于零！", {lines.CurrentIndex() + 1}));
    return false;
}

void TK8JXCRKDModel::AfterPaste() {
    TK8JXCKCBillModel::AfterPaste();
    // The links to source lines are dropped with the status, since a copy must not count as a
    // second return of the same issued line.
    KCClearPasted(*this, {rkdhStatus, rkdhVoucher}, {rkdbSource, rkdbPCID}, {rkdbCBPrice, rkdbCBMoney});
}

void TK8JXCRKDModel_G::Notify(int code) {
    TK8JXCRKDModel::Notify(code);
    if (!Helper() || !HasDetail()) return;
    auto* scrq = GetDetailCtrlColumnSets().FindColumnSet(rkdbSCRQ);
    // Today's date is filled in only while its column exists and is visible; otherwise the user
    // would save a date never seen. Set again at each notification, so a change of layout is
    // followed.
    Helper()->SetSCRQToday = scrq && (scrq->Options() & platform::ccoHidden) == 0;
}

}  // namespace stock_client
