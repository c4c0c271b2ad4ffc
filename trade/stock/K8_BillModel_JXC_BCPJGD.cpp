/*
 * Implements the processing bill and its reverse bill: table choice, column mapping, required
 * fields, actions and paste cleanup. The reverse model inherits from the processing model and
 * swaps the tables, helper, processor and action ID, so shared code has to go through those
 * virtual methods. The post action reads the shown bill's status and turns it into a process index
 * for RunStateProcess. On the reverse bill a second action lets the helper open a dialog, which
 * links the current line to a processing line and adjusts its quantity.
 */
#include "K8_BillModel_JXC_BCPJGD.h"

#include "platform/billdesign/billdata.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace stock_client {

using namespace platform::stock_jobs;
using platform::TK8CacheItem;
using platform::Variant;
using trade_common_client::piAuditGenerate;
using trade_common_client::piGenerate;

K8_REGISTER_BILLMODELS(TK8JXCBCPJGDModel, TK8JXCBCPFJGDModel);
K8_REGISTER_MODELS(TK8JXCBCPJGDBillProcessor, TK8JXCBCPJGDBillPrcssrPAndC, TK8JXCBCPFJGDBillProcessor,
                   TK8JXCBCPFJGDBillPrcssrPAndC);

// Status 0 and 32 share a caption, but the post action is enabled for 0 and 16 only, so at 32 the
// text shows on a disabled action.
const char* JGDActionCaption(int32_t status) {
    switch (status) {
        case 0: return "完成";
        case 16: return "生成原材料和半成品的出入库单";
        case 32: return "完成";
        default: return "无";
    }
}

// ---- the helpers -----------------------------------------------------------------------------

bool TK8JXCBCPJGDBillHelper::BCPJGDWPExists(TK8CacheItem& head, int32_t goodsID, int& emptyLine) {
    emptyLine = -1;
    for (int i = 0; i < head.Count(); ++i) {
        const int32_t id = KCIntOf(head.ItemAs<TK8CacheItem>(i), WPColumnID);
        if (id == goodsID && goodsID != 0) return true;
        if (id == 0) emptyLine = i;
    }
    return false;
}

// False means that nothing was chosen and the line was not written here. The checks are ordered:
// the store information is updated before StoreInfos[0] is read, and the goods information before
// WPID().
bool TK8JXCBCPFJGDBillHelper::SelectBCPJGData() {
    if (Disabled || SourceModel == 0) return false;
    auto& visitor = GetDetailVisitor();
    auto* line = visitor.CurrentItem();
    if (!line || !BillModel().GetMasterCacheItem() || UpdateHStoreInfos() == uhsrNotReady) return false;
    if (!UpdateWPInfo(visitor, false) || WPID() == 0) return false;
    TK8JXCBCPJGDataInfo info;
    info.Sender = this;
    // The links of the other lines go along so that the dialog can leave them out; this line's own
    // link travels separately as JGDBID.
    info.ExcludedIDs = KCOtherLinks(*this, *line, jgdbSrcLine);
    info.StoreID = StoreInfos[0].StoreID;
    info.ModelID = SourceModel;
    info.JGDBID = KCIntOf(*line, jgdbSrcLine);
    info.PH = KCTextOf(*line, PHColumnID);
    info.WPID = WPID();
    // The dialog works on this local record through its address, and any result other than 1
    // counts as cancelled.
    if (platform::GetFrameMgr().ShowModalFrame(&BillModel(), SelectFrameID, &info) != 1) return false;
    if (auto* link = visitor.FindColumnSet(jgdbSrcLine)) link->SetValue(Variant(info.JGDBID));
    if (auto* qty = QtyColumnID ? visitor.FindColumnSet(QtyColumnID) : nullptr) {
        const double q = qty->Field().IsNull() ? 0 : qty->Field().AsFloat();
        // An empty quantity takes the offered one and a larger quantity is cut down to it. With 8
        // offered, 0 becomes 8, 12 becomes 8 and 5 stays. An offer of 0 cuts nothing.
        if (q == 0 || (info.Qty > 0 && q > info.Qty)) qty->SetValue(Variant(info.Qty));
    }
    RefreshBill();
    return true;
}

// ---- the processing bill ---------------------------------------------------------------------

bool TK8JXCBCPJGDModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_BCPJGDH;
    detail = tbl_JXC_BCPJGDB;
    assist = 0;
    return true;
}

std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> TK8JXCBCPJGDModel::CreateBillHelper() {
    // InitBillHelper casts to TK8JXCKCBillHelper without a check, so whatever is created here must
    // derive from it.
    return std::make_unique<TK8JXCBCPJGDBillHelper>(this);
}

void TK8JXCBCPJGDModel::CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) {
    processor = std::make_unique<TK8JXCBCPJGDBillProcessor>();
}

// The reverse model does not override this, so these column IDs have to fit the lines and head of
// both bills.
void TK8JXCBCPJGDModel::InitBillHelper(trade_common_client::TK8JXCWPBillHelper& h) {
    TK8JXCKCBillModel::InitBillHelper(h);
    auto& kc = static_cast<TK8JXCKCBillHelper&>(h);
    kc.WPColumnID = jgdbWP;
    kc.BZLColumnID = jgdbBZL;
    kc.DWColumnID = jgdbUnit;
    kc.QtyColumnID = jgdbQty;
    kc.BZQtyColumnID = jgdbBZQty;
    kc.LSQtyColumnID = jgdbLSQty;
    kc.PriceColumnID = jgdbPrice;
    kc.MoneyColumnID = jgdbMoney;
    kc.SCRQColumnID = jgdbSCRQ;
    kc.SXRQColumnID = jgdbSXRQ;
    auto& first = kc.StoreInfos[0];
    first.HeadStoreColumnID = jgdhStore;
    first.HeadKeeperColumnID = jgdhKeeper;
    first.WPLineColumnID = jgdbStore;
    auto& second = kc.StoreInfos[1];
    second.HeadStoreColumnID = jgdhStore;
    second.HeadKeeperColumnID = jgdhKeeper2;
    second.WPLineColumnID = jgdbStore2;
    kc.PHColumnID = jgdbPH;
    kc.PCIDColumnID = jgdbPCID;
    kc.BillStatusColumnID = jgdhStatus;
    kc.AllowedStoreKinds = skKind2;
}

void TK8JXCBCPJGDModel::InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) {
    TK8JXCKCBillModel::InitRqrdFields(head, body);
    head.Add(jgdhStore, "半成品仓库字段不可为空！", false);
    // The flag is true for the message that asks whether to ignore the warning, and false for
    // those that state a field must not be empty.
    head.Add(jgdhKeeper2, "半成品仓库库管员字段为空\r\n忽略此警告？", true);
    body.Add(jgdbQty, "半成品加工数量不可为空！", false);
}

void TK8JXCBCPJGDModel::DefinePostActnData(platform::TActionItemDefiner& d) { d.AddItem(PostActionID(), "完成", 35); }

void TK8JXCBCPJGDModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCKCBillModel::DefineObjFilter(definer);
    // PostActionID is virtual, so the reverse bill binds its own action number to this same
    // handler.
    BindAction(PostActionID(), [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        DoHandleBCPJGDPost(info, mode);
    });
}

bool TK8JXCBCPJGDModel::CanMultiWPSelect() {
    if (!TK8JXCKCBillModel::CanMultiWPSelect()) return false;
    auto* head = GetMasterCacheItem();
    // Goods can be picked in bulk only once the head has a store.
    return head && KCIntOf(*head, jgdhStore) != 0;
}

void TK8JXCBCPJGDModel::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                              platform::TBaseDataVisualAtom& atom, bool& accept) {
    TK8JXCKCBillModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    uint32_t head = 0, lines = 0, assist = 0;
    // Asking the virtual method rather than naming a table makes the store filter work for the
    // reverse bill's head too.
    DefDefTable(head, lines, assist);
    if (table == head && cs.ColumnID() == int16_t(jgdhStore + 1))
        atom.SetUserDynamicFilter(
            [](platform::TBaseDataAtom&, TK8CacheItem& row) { return KCIntOf(row, storeKind) == 2; }, this,
            "只能选择仓库类别为 2 的仓库");
}

void TK8JXCBCPJGDModel::AfterPaste() {
    TK8JXCKCBillModel::AfterPaste();
    // A pasted bill starts afresh: audit data, status and links to generated bills belong to the
    // bill it was copied from.
    if (auto* head = GetMasterCacheItem()) KCSetField(*head, jgdhAuditorName, Variant(std::string()));
    KCClearPasted(*this, {jgdhAuditDate, jgdhStatus, jgdhAuditor, jgdhRKD, jgdhCKD}, {jgdbRKDB, jgdbCKDB, jgdbSynRKDB},
                  {});
}

// Mode 1 refreshes caption and availability, mode 2 carries the action out. An unknown status is
// passed on as -1 for the caption and disables the action.
void TK8JXCBCPJGDModel::DoHandleBCPJGDPost(platform::TQELUIActionInfo& info, int mode) {
    int32_t status = 0;
    const bool known = GetShownBillStatus(status);
    if (mode == 1) {
        info.Caption = JGDActionCaption(known ? status : -1);
        info.Enabled = known && GetBillState() == platform::bsBrowsing && (status == 0 || status == 16);
        return;
    }
    if (mode != 2 || !known) return;
    int32_t index = 0;
    if (status == 0) {
        if (!K8KCPostAsk("您确实要审核该单据\r\n并生成相应的原材料和半成品的出入库单吗?")) return;
        // At status 0 one run audits and generates (17); at 16 the audit is done and generation
        // alone remains (16).
        index = piAuditGenerate;
    } else if (status == 16) {
        if (!K8KCPostAsk("您确实要生成相应的原材料和半成品的出入库单吗?")) return;
        index = piGenerate;
    } else {
        return;
    }
    RunStateProcess(index);
}

// ---- the reverse processing bill -------------------------------------------------------------

bool TK8JXCBCPFJGDModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_BCPFJGDH;
    detail = tbl_JXC_BCPFJGDB;
    assist = 0;
    return true;
}

std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> TK8JXCBCPFJGDModel::CreateBillHelper() {
    // FJGDHelper() casts to this type unchecked, so the two have to change together.
    return std::make_unique<TK8JXCBCPFJGDBillHelper>(this);
}

void TK8JXCBCPFJGDModel::CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) {
    processor = std::make_unique<TK8JXCBCPFJGDBillProcessor>();
}

void TK8JXCBCPFJGDModel::InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) {
    // Calls the common base and not the processing model, whose quantity message would otherwise
    // be added beside the one below.
    TK8JXCKCBillModel::InitRqrdFields(head, body);
    head.Add(jgdhStore, "半成品仓库字段不可为空！", false);
    head.Add(jgdhKeeper2, "半成品仓库库管员字段为空\r\n忽略此警告？", true);
    body.Add(jgdbSrcLine, "请先选择半成品加工单的物品！", false);
    body.Add(jgdbQty, "半成品反加工数量不可为空！", false);
}

void TK8JXCBCPFJGDModel::DefineBfrExtActnData(platform::TActionItemDefiner& d) {
    TK8JXCBCPJGDModel::DefineBfrExtActnData(d);
    d.AddItem(fjgdaRef, "参考半成品加工单", 26);
}

void TK8JXCBCPFJGDModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCBCPJGDModel::DefineObjFilter(definer);
    BindAction(fjgdaRef, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        DoHandleRefAction(info, mode);
    });
}

void TK8JXCBCPFJGDModel::DoHandleRefAction(platform::TQELUIActionInfo& info, int mode) {
    auto* line = HasDetail() ? GetDetailCtrlColumnSets().CurrentItem() : nullptr;
    // A source can be picked only while the bill is being edited and the current line has goods,
    // since the dialog is asked for that line's goods.
    const bool may = GetBillState() != platform::bsBrowsing && line && KCIntOf(*line, jgdbWP) != 0;
    if (mode == 1) {
        info.Enabled = may;
        return;
    }
    // A true answer from the hint ends the action before the dialog opens.
    if (mode != 2 || !may || FJGDHelper().HintFirstSelectValue()) return;
    FJGDHelper().SelectBCPJGData();
}

void TK8JXCBCPFJGDModel::AfterPaste() {
    // Goes straight to the common base, as the line fields to clear differ here. The source link
    // is among them, so a pasted line must choose its processing line again to satisfy the
    // required field.
    TK8JXCKCBillModel::AfterPaste();
    if (auto* head = GetMasterCacheItem()) KCSetField(*head, jgdhAuditorName, Variant(std::string()));
    KCClearPasted(*this, {jgdhAuditDate, jgdhStatus, jgdhAuditor, jgdhRKD, jgdhCKD}, {jgdbSrcLine, jgdbRKDB, jgdbCKDB},
                  {});
}

// ---- the processors --------------------------------------------------------------------------

TK8JXCBCPJGDBillProcessor::TK8JXCBCPJGDBillProcessor() : TK8JXCJGDProcessorBase(tbl_JXC_BCPJGDH) {}
// The head table passed up decides the layout of the base's filter buffer.
TK8JXCBCPFJGDBillProcessor::TK8JXCBCPFJGDBillProcessor() : TK8JXCJGDProcessorBase(tbl_JXC_BCPFJGDH) {}

}  // namespace stock_client
