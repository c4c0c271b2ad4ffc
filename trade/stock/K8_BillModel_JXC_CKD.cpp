/*
 * Builds the stock-out bills from one table of kinds: a model looks up its row by model number and
 * copies the row's switches into its helper, which then drives the goods lines. Field changes
 * enter at HandleFieldValueChanged, which keeps return price and money in step and clears the
 * lines when the supplier or department they depend on changes. Line pickers and the requisition
 * actions hand an info struct to a modal dialog and write the choice back to the bill. The two
 * calculations share one busy set, so a value written by one does not start the other.
 */
#include "K8_BillModel_JXC_CKD.h"

#include "K8JXC_Util_KCProcessors.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/format.h"
#include "platform/core/persist.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace stock_client {

using namespace platform::stock_jobs;
using platform::TK8CacheItem;
using platform::TK8CtrlColumnSet;
using platform::TK8CtrlColumnSets;
using platform::Variant;

// Keep this list in step with the Registered column below: TK8JXCCKDModel_QT has a class and a row
// but is marked false and is absent here, as is the base model.
K8_REGISTER_BILLMODELS(TK8JXCCKDModel_LY, TK8JXCCKDModel_PK, TK8JXCCKDModel_DB, TK8JXCCKDModel_TH, TK8JXCCKDModel_BS,
                       TK8JXCCKDModel_ZG, TK8JXCCKDModel_ZGTH, TK8JXCCKDModel_HY, TK8JXCCKDModel_TDK,
                       TK8JXCCKDModel_XS, TK8JXCCKDModel_YCL, TK8JXCCKDModel_BCP, TK8JXCCKDModel_DXCK);

// The base row must stay first, because FindCKDKind falls back to index 0. The model numbers and
// class IDs are repeated in the K8_BILLMODEL lines of the header and must match them. With fewer
// than K8_JXC_CKD_KindCount entries the array still compiles, but the rest are zeroed rows whose
// Caption is null.
const TK8JXCCKDKind K8_JXC_CKD_Kinds[K8_JXC_CKD_KindCount] = {
    {0x111f, 0x12120080, "TK8JXCCKDModel", "库存-出库单", false, 0, skKind0, 0, 0, ckhlBase},
    {0x1110, 0x12120020, "TK8JXCCKDModel_LY", "库存-领用出库单", true, 0, skKind0 | skKind2, 0,
     ckkDeptFirst | ckkNoSort | ckkRequisition, ckhlLY},
    {0x1111, 0x12120021, "TK8JXCCKDModel_PK", "库存-盘亏出库单", true, 0, skKind0 | skKind2, 0, 0, ckhlBase},
    {0x1112, 0x12120022, "TK8JXCCKDModel_DB", "库存-调拨出库单", true, 0, skKind0 | skKind1 | skKind2, 0, 0, ckhlBase},
    {0x1113, 0x12120023, "TK8JXCCKDModel_TH", "库存-退货出库单", true, 'T', skKind0 | skKind1 | skKind2, 0x1100, 0, ckhlT},
    {0x1114, 0x12120026, "TK8JXCCKDModel_BS", "库存-仓库报损单", true, 0, skKind0, 0, 0, ckhlBase},
    {0x1115, 0x12120027, "TK8JXCCKDModel_ZG", "库存-部门直购单", true, 0, 0, 0, ckkNoStore, ckhlZG},
    {0x1116, 0x12120028, "TK8JXCCKDModel_ZGTH", "库存-直购退货单", true, 'T', 0, 0x1106, ckkNoStore | ckkDeptFirst,
     ckhlZGTH},
    {0x1117, 0x1212002c, "TK8JXCCKDModel_HY", "库存-实地库耗用单", true, 0, skKind1, 0, 0, ckhlBase},
    {0x1118, 0x1212002d, "TK8JXCCKDModel_TDK", "库存-实地库退大库单", true, 0, skKind1, 0, 0, ckhlBase},
    {0x1119, 0x12120070, "TK8JXCCKDModel_XS", "库存-销售出库单", true, 0, skKind0, 0, ckkDeptFirst, ckhlXS},
    {0x111a, 0x12120025, "TK8JXCCKDModel_QT", "库存-其他出库单", false, 0, skKind0, 0, 0, ckhlBase},
    {0x111b, 0x12120076, "TK8JXCCKDModel_YCL", "库存-原材料出库单", true, 0, skKind0 | skKind2, 0, 0, ckhlBase},
    {0x111c, 0x12120079, "TK8JXCCKDModel_BCP", "库存-半成品出库单", true, 0, skKind2, 0, 0, ckhlBase},
    {0x1152, 0x12120073, "TK8JXCCKDModel_DXCK", "库存-销售代销出库单", true, 0, skKind0, 0, 0, ckhlBase},
};

const TK8JXCCKDKind& FindCKDKind(int32_t modelID) {
    for (const auto& kind : K8_JXC_CKD_Kinds)
        if (kind.ModelID == modelID) return kind;
    return K8_JXC_CKD_Kinds[0];
}

// ---- the helper ------------------------------------------------------------------------------

namespace {

// Sets the step's bit while it writes.
class TBusyBit {
public:
    // Holds a reference to the helper's own busy set, so the bit is visible to handlers that run
    // inside the write. The destructor clears it on every way out, including an exception. It does
    // not count nesting, so a step tests the set before it takes its bit.
    TBusyBit(uint8_t& set, uint8_t bit) : set_(set), bit_(bit) { set_ |= bit_; }
    ~TBusyBit() { set_ &= uint8_t(~bit_); }
    // A copy would clear the bit when it dies, while the first holder is still writing.
    TBusyBit(const TBusyBit&) = delete;
    TBusyBit& operator=(const TBusyBit&) = delete;

private:
    uint8_t& set_;
    uint8_t bit_;
};

// A column number of 0, a column the visitor lacks and a null cell all read as 0, so callers can
// multiply or compare without checks of their own.
double CellFloat(TK8CtrlColumnSets& visitor, int16_t column) {
    auto* cs = column ? visitor.FindColumnSet(column) : nullptr;
    return cs && !cs->Field().IsNull() ? cs->Field().AsFloat() : 0;
}

}  // namespace

// Money must come before price, because a quantity change triggers both. With quantity going from
// 4 to 5 at price 2.5, money becomes 12.5 and price is then 12.5 / 5 = 2.5. In the other order the
// old money 10 would give price 2, and the agreed price would be lost.
void TK8JXCCKDBillHelper::HandleFieldValueChanged(TK8CtrlColumnSet& field) {
    TK8JXCKCBillHelper::HandleFieldValueChanged(field);
    TryCalcTHMoney(field);
    TryCalcTHPrice(field);
    TryResetDetail(field);
}

// Accepts changes in the lines (table index 1) only. A column number of 0 means the kind does not
// have that column and matches nothing.
bool TK8JXCCKDBillHelper::DetailChanged(TK8CtrlColumnSet& field, std::initializer_list<int16_t> columns) const {
    if (field.Owner().TableIndex() != 1) return false;
    for (int16_t column : columns)
        if (column != 0 && field.ColumnID() == column) return true;
    return false;
}

// Runs when quantity or return price changes on a kind that has a SourceModel. An empty quantity
// or price counts as 0, so the money becomes 0 too. A busy set that is not empty stops it, which
// keeps the price written by TryCalcTHPrice from changing the money the user has just typed.
bool TK8JXCCKDBillHelper::TryCalcTHMoney(TK8CtrlColumnSet& field) {
    if (SourceModel == 0 || busy_ || Disabled || !DetailChanged(field, {QtyColumnID, THPriceColumnID})) return false;
    auto& visitor = field.Owner();
    auto* money = visitor.FindColumnSet(THMoneyColumnID);
    if (!money) return false;
    TBusyBit busy(busy_, ckbTHMoney);
    money->SetValue(Variant(CellFloat(visitor, QtyColumnID) * CellFloat(visitor, THPriceColumnID)));
    return true;
}

// The reverse step: money 10 typed on a quantity of 4 gives price 2.5. Money or quantity at or
// below 0 leaves the price alone, which also avoids a division by zero and keeps a price entered
// before the quantity.
bool TK8JXCCKDBillHelper::TryCalcTHPrice(TK8CtrlColumnSet& field) {
    if (SourceModel == 0 || busy_ || Disabled || !DetailChanged(field, {QtyColumnID, THMoneyColumnID})) return false;
    auto& visitor = field.Owner();
    auto* price = visitor.FindColumnSet(THPriceColumnID);
    const double money = CellFloat(visitor, THMoneyColumnID), qty = CellFloat(visitor, QtyColumnID);
    if (!price || money <= 0 || qty <= 0) return false;
    TBusyBit busy(busy_, ckbTHPrice);
    price->SetValue(Variant(money / qty));
    return true;
}

bool TK8JXCCKDBillHelper::TryResetDetail(TK8CtrlColumnSet& field) {
    // Tests its own bit only, unlike the calculations. While the reset runs, the set is not empty,
    // so clearing the lines does not start the price and money steps.
    if ((busy_ & ckbReset) || Disabled || field.Owner().TableIndex() != 0) return false;
    // The lines were picked for the old supplier or department, so their links to stock-in or
    // requisition lines would no longer fit the head.
    const bool supplier = SupplierClears && field.ColumnID() == ckdhSupplier;
    const bool dept = DeptClears && field.ColumnID() == ckdhDept;
    if (!supplier && !dept) return false;
    TBusyBit busy(busy_, ckbReset);
    ResetBillDetail();
    return true;
}

int32_t TK8JXCCKDBillHelper::GetBMID() { return KCHeadInt(*this, ckdhDept); }
int32_t TK8JXCCKDBillHelper::GetGYSID() { return KCHeadInt(*this, ckdhSupplier); }
void TK8JXCCKDBillHelper::HintSelectHBMFirst() { platform::K8MsgHint("请先选择单据的部门信息"); }
void TK8JXCCKDBillHelper::HintSelectHGYSFirst() { platform::K8MsgHint("请先选择单据的供应商信息"); }

// Returns true when a hint was shown and the caller must stop. One hint appears at a time: the
// base class's first, then supplier, then department. The direct-purchase return (0x1116) needs
// both of the last two.
bool TK8JXCCKDBillHelper::TryHintFirstSelectValue() {
    if (TK8JXCKCBillHelper::TryHintFirstSelectValue()) return true;
    if (SupplierFirst && GetGYSID() == 0) {
        HintSelectHGYSFirst();
        return true;
    }
    if (DeptFirst && GetBMID() == 0) {
        HintSelectHBMFirst();
        return true;
    }
    return false;
}

bool TK8JXCCKDBillHelper::DoSetBodyBDFilter(TK8CtrlColumnSets& visitor, TK8CtrlColumnSet& field,
                                            platform::TBaseDataAtom& atom, bool& accept) {
    // The base class gets the first say. A request on quantity then tries the requisition picker
    // and, if that yields nothing, the stock-in picker; each leaves at once when its kind number
    // is 0. The return price opens the stock-in picker alone.
    if (TK8JXCKCBillHelper::DoSetBodyBDFilter(visitor, field, atom, accept)) return true;
    if (field.ColumnID() == QtyColumnID && QtyColumnID != 0) {
        if (!LYSelectSLData()) THSelectRKData();
    } else if (field.ColumnID() == THPriceColumnID && THPriceColumnID != 0) {
        THSelectRKData();
    } else {
        return false;
    }
    // The request counts as handled even when the user cancels or no picker could open, so the
    // column gets no further filter handling here.
    accept = false;
    return true;
}

bool TK8JXCCKDBillHelper::LYSelectSLData() {
    if (Disabled || SLDModel == 0) return false;
    auto& visitor = GetDetailVisitor();
    auto* line = visitor.CurrentItem();
    const int32_t dept = GetBMID();
    // The order matters: the store information is refreshed before StoreInfos[0] is read, and
    // UpdateWPInfo runs before WPID() is used below.
    if (!line || dept == 0 || UpdateHStoreInfos() == uhsrNotReady) return false;
    if (!UpdateWPInfo(visitor, false) || WPID() == 0) return false;
    TK8JXCSLDataInfo info;
    info.Sender = this;
    // Passes the requisition lines already linked by the bill's other lines, so that one is not
    // served twice; the current line's own link goes in as SLDBID.
    info.ExcludedIDs = KCOtherLinks(*this, *line, ckdbSLDB);
    info.BMID = dept;
    info.StoreID = StoreInfos[0].StoreID;
    info.ModelID = SLDModel;
    info.SLDBID = KCIntOf(*line, ckdbSLDB);
    info.PH = KCTextOf(*line, PHColumnID);
    info.WPID = WPID();
    // The struct carries data both ways: a result of 1 means SLDBID and Qty now describe the
    // chosen line. After any other result the bill is untouched.
    if (platform::GetFrameMgr().ShowModalFrame(&BillModel(), SLDSelectFrameID, &info) != 1) return false;
    if (auto* link = visitor.FindColumnSet(ckdbSLDB)) link->SetValue(Variant(info.SLDBID));
    if (auto* qty = QtyColumnID ? visitor.FindColumnSet(QtyColumnID) : nullptr) {
        const double q = qty->Field().IsNull() ? 0 : qty->Field().AsFloat();
        // Fills an empty quantity and lowers one that is too high, but keeps a smaller one. If the
        // dialog returns 10, a line with 0 or 12 becomes 10 and a line with 7 stays 7.
        if (q == 0 || (info.Qty > 0 && q > info.Qty)) qty->SetValue(Variant(info.Qty));
    }
    return true;
}

// Needs a supplier, a current line and goods on it. Unlike the requisition picker it does not
// insist on a department, but passes on whatever the head holds. After a choice, KCTakeChosenLine
// writes the link, dates, price, batch and quantity in one go.
bool TK8JXCCKDBillHelper::THSelectRKData() {
    if (Disabled || SourceModel == 0) return false;
    auto& visitor = GetDetailVisitor();
    auto* line = visitor.CurrentItem();
    const int32_t supplier = GetGYSID();
    if (!line || supplier == 0 || UpdateHStoreInfos() == uhsrNotReady) return false;
    if (!UpdateWPInfo(visitor, false) || WPID() == 0) return false;
    TK8JXCRKDDataInfo info;
    info.Sender = this;
    info.ExcludedIDs = KCOtherLinks(*this, *line, ckdbRKDB);
    info.GYSID = supplier;
    info.BMID = GetBMID();
    info.StoreID = StoreInfos[0].StoreID;
    info.RKDBID = KCIntOf(*line, ckdbRKDB);
    info.PH = KCTextOf(*line, PHColumnID);
    info.WPID = WPID();
    info.ModelID = 0;
    if (platform::GetFrameMgr().ShowModalFrame(&BillModel(), RKDFrameID, &info) != 1) return false;
    TKCChosenLine chosen;
    chosen.LinkColumn = ckdbRKDB;
    chosen.LineID = info.RKDBID;
    chosen.SCRQ = info.SCRQ;
    chosen.SXRQ = info.SXRQ;
    chosen.PriceColumn = THPriceColumnID;
    chosen.Price = info.Price;
    chosen.PCIDColumn = PCIDColumnID;
    chosen.PCID = info.PCID;
    chosen.PCIDOnlyWhenSet = true;
    chosen.Qty = info.Qty;
    // The batch number follows a changed batch only.
    const int32_t oldPCID = KCIntOf(*line, PCIDColumnID);
    // With batch 7 on the line, choosing batch 9 takes the number of batch 9. Choosing 7 again, or
    // a stock-in line with batch id 0, keeps the text already on the line. The old id must be read
    // before KCTakeChosenLine overwrites it.
    chosen.PH = info.PCID != 0 && info.PCID != oldPCID ? info.PH : KCTextOf(*line, PHColumnID);
    KCTakeChosenLine(*this, visitor, chosen);
    return true;
}

bool TK8JXCCKDBillHelper::LYSelectSLD() {
    auto* head = BillModel().GetMasterCacheItem();
    if (Disabled || SLDModel == 0 || !head) return false;
    TK8JXCSLDCopyInfo info;
    info.Sender = this;
    info.ModelID = SLDModel;
    info.SLDID = KCIntOf(*head, ckdhSLD);
    // Cancelling, an empty result or an unknown table label leaves before ResetBillDetail, so the
    // existing lines are lost only once there is a requisition to replace them.
    if (platform::GetFrameMgr().ShowModalFrame(&BillModel(), SLDRefFrameID, &info) != 1 || info.Data.empty())
        return false;
    const auto* label = Context().TableLabelOfID(tbl_JXC_SLDH);
    if (!label) return false;
    auto sld = label->CreateEmptyCacheItem();
    platform::LoadObjectFromHexStr(info.Data, *sld);
    // 1. The lines go; the head's store keeper waits for the user.
    ResetBillDetail();
    auto& headSets = GetMasterVisitor();
    if (auto* keeper = headSets.FindColumnSet(ckdhKeeper); keeper && KCIntOf(*head, ckdhKeeper) == 0)
        if (auto* code = trade_common_client::TryGetFieldToRef(keeper, platform::bcCode)) code->SetFocus();
    // 2. The head refers to the requisition and takes its store, department,
    // person and keeper, date, manual number, number and remark.
    auto copyRef = [&](int16_t to, int16_t from) {
        // Copies a reference as three columns with consecutive numbers, so both tables must keep
        // such triples together and in the same order.
        for (int k = 0; k < 3; ++k) KCSetField(*head, int16_t(to + k), sld->FieldByColumnID(int16_t(from + k)).AsVariant());
    };
    KCSetField(*head, ckdhSLD, Variant(KCIntOf(*sld, platform::bcRwID)));
    // The head is filled before the lines, so a department change that clears the lines cannot
    // remove rows already copied.
    copyRef(ckdhStore, sldhStore);
    copyRef(ckdhDept, sldhDept);
    copyRef(ckdhMan, sldhMan);
    copyRef(ckdhKeeper, sldhKeeper);
    KCSetField(*head, ckdhSLDDate, sld->FieldByColumnID(15).AsVariant());
    KCSetField(*head, ckdhMNum, Variant(KCTextOf(*sld, sldhMNum)));
    const std::string number = KCTextOf(*sld, platform::bcCode);
    KCSetField(*head, ckdhSLDCode, Variant(number));
    KCSetField(*head, ckdhRemark, Variant("申领单号:[" + number + "]" + KCTextOf(*sld, sldhRemark)));
    // The store was just replaced, so the helper's store information has to be read again before
    // the lines are built.
    UpdateHStoreInfos();
    // 3. A line per requisition line.
    auto& model = BillModel();
    for (int i = 0; i < sld->Count(); ++i) {
        auto& from = sld->ItemAs<TK8CacheItem>(i);
        // Rows still present after the reset are reused and the others inserted. If an insert
        // fails the copy ends there, and the lines filled so far stay.
        if (i >= model.GetBillDetailCount() && !model.InsertItem(0, -1, 1)) break;
        auto& line = model.GetDetailCacheItems()->ItemAs<TK8CacheItem>(i);
        for (int k = 0; k < 3; ++k) KCSetField(line, int16_t(WPColumnID + k), from.FieldByColumnID(int16_t(sldbWP + k)).AsVariant());
        KCSetField(line, ckdbWPModel, Variant(KCTextOf(from, sldbWPModel)));
        for (int k = 0; k < 3; ++k) KCSetField(line, int16_t(DWColumnID + k), from.FieldByColumnID(int16_t(sldbUnit + k)).AsVariant());
        // Takes what is left of the requisition line: 10 requested with 4 in sldbCKQty gives 6.
        // The same figure goes into ckdbSQQty, which keeps it when the user later edits the
        // quantity.
        const double qty = KCFloatOf(from, sldbQty) - KCFloatOf(from, sldbCKQty);
        KCSetField(line, QtyColumnID, Variant(qty));
        KCSetField(line, ckdbSQQty, Variant(qty));
        KCSetField(line, BZLColumnID, Variant(1.0));
        // The link back to the requisition line, the same column that LYSelectSLData fills for a
        // single line.
        KCSetField(line, ckdbSLDB, Variant(KCIntOf(from, platform::bcRwID)));
        const std::string remark = KCTextOf(from, sldbRemark);
        if (!remark.empty()) KCSetField(line, ckdbRemark, Variant("申领备注:" + remark));
    }
    // 4.
    RefreshBill();
    return true;
}

// ---- the model -------------------------------------------------------------------------------

bool TK8JXCCKDModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_CKDH;
    detail = tbl_JXC_CKDB;
    assist = 0;
    return true;
}

// InitBillHelper and CKDHelper cast the helper to this type without a check, so an override must
// return this class or one derived from it.
std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> TK8JXCCKDModel::CreateBillHelper() {
    return std::make_unique<TK8JXCCKDBillHelper>(this);
}

void TK8JXCCKDModel::CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) {
    processor = std::make_unique<TK8JXCCKDBillProcessor>();
}

void TK8JXCCKDModel::InitBillHelper(trade_common_client::TK8JXCWPBillHelper& h) {
    TK8JXCKCBillModel::InitBillHelper(h);
    const auto& kind = CKDKind();
    auto& ck = static_cast<TK8JXCCKDBillHelper&>(h);
    ck.WPColumnID = ckdbWP;
    ck.DWColumnID = ckdbUnit;
    ck.BZLColumnID = ckdbBZL;
    ck.QtyColumnID = ckdbQty;
    ck.BZQtyColumnID = ckdbBZQty;
    ck.LSQtyColumnID = ckdbLSQty;
    ck.MoneyColumnID = ckdbMoney;
    ck.PriceColumnID = ckdbPrice;
    ck.SCRQColumnID = ckdbSCRQ;
    ck.SXRQColumnID = ckdbSXRQ;
    ck.SetSCRQToday = false;
    ck.BillStatusColumnID = ckdhStatus;
    ck.AllowedStoreKinds = kind.StoreKinds;
    // Kinds without a store leave the batch columns and the store slot as the base class set them.
    // Code that uses StoreInfos[0] must allow for that.
    if ((kind.Flags & ckkNoStore) == 0) {
        ck.PHColumnID = ckdbPH;
        ck.PCIDColumnID = ckdbPCID;
        auto& slot = ck.StoreInfos[0];
        slot.HeadStoreColumnID = ckdhStore;
        slot.HeadKeeperColumnID = ckdhKeeper;
        slot.WPLineColumnID = int16_t(ckdbStore + 1);
        slot.LineStoreColumnID = ckdbStore;
    }
    if (kind.Flags & ckkNoSort) ck.SortByWPCode = false;
    ck.SourceModel = kind.SourceModel;
    // Both rows with base 'T' also have a SourceModel, and the two belong together: SourceModel
    // switches on the price and money steps, which need the column numbers set here.
    if (kind.Base == 'T') {
        ck.SupplierClears = ck.SupplierFirst = true;
        ck.THPriceColumnID = ckdbTHPrice;
        ck.THMoneyColumnID = ckdbTHMoney;
    }
    // One flag sets both rules: the department has to be chosen first, and changing it later
    // clears the lines.
    ck.DeptFirst = ck.DeptClears = (kind.Flags & ckkDeptFirst) != 0;
    if (kind.Flags & ckkRequisition) ck.SLDModel = SLDModelID;
}

void TK8JXCCKDModel::InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) {
    TK8JXCKCBillModel::InitRqrdFields(head, body);
    const auto list = CKDKind().HeadList;
    const bool zywz = GetZYWZ();
    // GetZYWZ changes only the wording, not which fields are checked. The last argument is true
    // for the keeper alone, whose message asks whether to ignore the warning; the other fields are
    // mandatory.
    if (list != ckhlZG && list != ckhlZGTH) {
        head.Add(ckdhStore, zywz ? "所属部门字段不可为空！" : "仓库字段不可为空！", false);
        head.Add(ckdhKeeper, zywz ? "物资管理员字段为空\r\n忽略此警告？" : "库管员字段为空\r\n忽略此警告？", true);
    }
    switch (list) {
    case ckhlLY:
        head.Add(ckdhDept, "领用部门不可为空！", false);
        break;
    case ckhlXS:
        head.Add(ckdhDept, "销售部门不可为空！", false);
        break;
    case ckhlT:
    case ckhlZG:
        head.Add(ckdhSupplier, "供应商字段不可为空！", false);
        break;
    case ckhlZGTH:
        head.Add(ckdhSupplier, "供应商字段不可为空！", false);
        head.Add(ckdhDept, "部门字段不可为空！", false);
        break;
    case ckhlBase:
        break;
    }
}

TK8CacheItem* TK8JXCCKDModel::FindItemByWPID(int32_t goodsID) {
    if (auto* rows = GetDetailCacheItems())
        for (int i = 0; i < rows->Count(); ++i) {
            auto& line = rows->ItemAs<TK8CacheItem>(i);
            // The pointer refers to a row owned by the detail cache, so do not keep it after lines
            // are removed.
            if (KCIntOf(line, ckdbWP) == goodsID) return &line;
        }
    return nullptr;
}

void TK8JXCCKDModel::AfterPaste() {
    TK8JXCKCBillModel::AfterPaste();
    // Status, voucher and links belong to the bill that was copied. If they stayed, the new bill
    // would point at requisition lines, stock-in lines and batches it never drew from.
    KCClearPasted(*this, {ckdhStatus, ckdhVoucher, ckdhSLD}, {ckdbSLDB, ckdbRKDB, ckdbPCID}, {ckdbCBPrice, ckdbCBMoney});
}

// ---- the requisition stock-out bill ----------------------------------------------------------

void TK8JXCCKDModel_LY::DefineBfrExtActnData(platform::TActionItemDefiner& d) {
    TK8JXCCKDModel::DefineBfrExtActnData(d);
    d.AddItem(ckaSelectSLData, "参考申领项", 40);
    d.AddItem(ckaCopySLD, "拷贝申领单", 12);
    d.AddSeparator();
}

void TK8JXCCKDModel_LY::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCCKDModel::DefineObjFilter(definer);
    BindAction(ckaSelectSLData, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        // Mode 1 asks whether the action is enabled, mode 2 runs it, and other modes are ignored.
        // This action needs a line with goods and a bill being edited; before it runs, HintFirst
        // may stop it to ask for missing head data.
        if (mode == 1) {
            auto* line = HasDetail() ? GetDetailCtrlColumnSets().CurrentItem() : nullptr;
            info.Enabled = GetBillState() != platform::bsBrowsing && line && KCIntOf(*line, ckdbWP) != 0;
            return;
        }
        if (mode != 2 || !Helper() || CKDHelper().HintFirst()) return;
        CKDHelper().LYSelectSLData();
    });
    BindAction(ckaCopySLD, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        if (mode == 1) {
            // Needs no current line or department, since the copy replaces the lines and brings
            // its own head values.
            info.Enabled = GetBillState() != platform::bsBrowsing;
            return;
        }
        if (mode != 2 || !Helper()) return;
        TKCHelperSuspension suspension(*this);
        CKDHelper().LYSelectSLD();
    });
}

void TK8JXCCKDModel_LY::AfterSave() {
    if (Helper() && KCHelper().GetKCWarnValid()) CheckKCWarn();
}

// Only informs: the result is true in every case, and the bill is already saved when AfterSave
// calls it.
bool TK8JXCCKDModel_LY::CheckKCWarn() {
    std::string goods;
    if (auto* rows = GetDetailCacheItems())
        for (int i = 0; i < rows->Count(); ++i) {
            if (!goods.empty()) goods += ",";
            // Builds a list such as 12,15 for the SQL "in" clause. Goods on two lines appear
            // twice, which does not repeat rows in the result.
            goods += std::to_string(KCIntOf(rows->ItemAs<TK8CacheItem>(i), ckdbWP));
        }
    auto* head = GetMasterCacheItem();
    // Without lines the clause would be "in ()", which is not valid SQL, so the query is skipped.
    if (goods.empty() || !head) return true;
    const int32_t store = KCIntOf(*head, KCHelper().StoreInfos[0].HeadStoreColumnID);
    auto rs = GetK8Context().OpenRecordSet(platform::Format(
        "select distinct Wp.StdCode,WP.StdName,kcye.YEQty+YEInQty_U-YEOutQty_U-wp.SafeQty as DiffQty,kcye.YEQty,"
        "YEInQty_U,YEOutQty_U,wp.MaxQty,wp.MinQty,wp.SafeQty from jxc_kcye kcye left join jc_wp wp on "
        "kcye.wpid=wp.rwid \r\n where kcye.Storeid = %d and kcye.wpid in (%s) ",
        {store, goods}));
    std::string text;
    // Reads through rs without a test, so call it only inside the loop, where rs is known to be
    // set. Null figures show as 0.
    auto num = [&](const char* name) {
        auto f = rs->FieldByName(name);
        return f.IsNull() ? 0.0 : f.AsFloat();
    };
    for (; rs && !rs->Eof(); rs->Next()) {
        auto diff = rs->FieldByName("DiffQty");
        // A balance of 100 with 20 unposted in and 50 unposted out gives 70. With safety stock 80
        // the difference is -10 and the goods are listed; with 70 it is 0 and they are listed as
        // well; with 60 they are skipped. A null difference is also listed.
        if (!diff.IsNull() && diff.AsCurrency() > platform::Currency()) continue;
        const double qty = num("YEQty"), in = num("YEInQty_U"), out = num("YEOutQty_U");
        text += platform::Format("物品[%s]的库存余额%s=审核后的余额%s+未审核入库%s-未审核出库%s小于安全库存%s.",
                                 {rs->FieldByName("StdName").AsString(), platform::FloatToStr(qty + in - out),
                                  platform::FloatToStr(qty), platform::FloatToStr(in), platform::FloatToStr(out),
                                  platform::FloatToStr(num("SafeQty"))}) +
                " \r\n";
    }
    if (!text.empty()) platform::K8MsgHint(text);
    return true;
}

}  // namespace stock_client
