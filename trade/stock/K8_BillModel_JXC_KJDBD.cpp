/*
 * Drives a store transfer bill from editing through audit to generation of its stock bills. The
 * model maps the bill's columns for the line helper, declares the required fields, and turns the
 * shown status into a process index that it hands to RunStateProcess. The processor works from
 * such an index: it decides which status a bill must have, selects bills by the stores and keepers
 * held in its buffer row, and posts the chosen ones with an operation code. Status and index must
 * agree in the model's action, BillCanProcess and SelectBills, so a change to the steps touches
 * all three.
 */
#include "K8_BillModel_JXC_KJDBD.h"

#include "K8JXC_Util_KCProcess.h"

#include "platform/billdesign/billdata.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace stock_client {

using namespace platform::stock_jobs;
using platform::TK8CacheItem;
using platform::Variant;
using trade_common_client::piAudit;
using trade_common_client::piAuditGenerate;
using trade_common_client::piGenerate;

K8_REGISTER_BILLMODELS(TK8JXCKJDBDModel);
K8_REGISTER_MODELS(TK8JXCKJDBDBillProcessor, TK8JXCKJDBDBillPrcssrPAndC);

// Names the step that comes next, not the status itself. A completed bill shows the same caption
// as a new one, and DoHandleKJDBDPost tells them apart by disabling the action.
const char* KJDBDActionCaption(int32_t status) {
    switch (status) {
        case kjdbdsNew: return "完成";
        case kjdbdsAudited: return "生成出入库单";
        case kjdbdsCompleted: return "完成";
        default: return "无";
    }
}

// ---- the helper ------------------------------------------------------------------------------

bool TK8JXCKJDBDBillHelper::KJDBWPExists(TK8CacheItem& head, int32_t goodsID, int& emptyLine) {
    // Reset first, so that a bill without lines reports -1.
    emptyLine = -1;
    for (int i = 0; i < head.Count(); ++i) {
        const int32_t id = KCIntOf(head.ItemAs<TK8CacheItem>(i), WPColumnID);
        if (id == goodsID && goodsID != 0) return true;
        if (id == 0) emptyLine = i;
    }
    return false;
}

void TK8JXCKJDBDBillHelper::DoMultiAddWP(TK8MultiWPSelectFA& atom) { KCAddChosenWPs(*this, atom, kjdbdbWPModel); }

// ---- the model -------------------------------------------------------------------------------

bool TK8JXCKJDBDModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_KJDBDH;
    detail = tbl_JXC_KJDBDB;
    assist = 0;
    return true;
}

std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> TK8JXCKJDBDModel::CreateBillHelper() {
    return std::make_unique<TK8JXCKJDBDBillHelper>(this);
}

void TK8JXCKJDBDModel::CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) {
    processor = std::make_unique<TK8JXCKJDBDBillProcessor>();
}

void TK8JXCKJDBDModel::InitBillHelper(trade_common_client::TK8JXCWPBillHelper& h) {
    TK8JXCKCBillModel::InitBillHelper(h);
    // This cast holds because CreateBillHelper makes a TK8JXCKJDBDBillHelper, which derives from
    // TK8JXCKCBillHelper; change the two together.
    auto& kc = static_cast<TK8JXCKCBillHelper&>(h);
    kc.WPColumnID = kjdbdbWP;
    kc.BZLColumnID = kjdbdbBZL;
    kc.DWColumnID = kjdbdbUnit;
    kc.QtyColumnID = kjdbdbQty;
    kc.BZQtyColumnID = kjdbdbBZQty;
    kc.LSQtyColumnID = kjdbdbLSQty;
    kc.PriceColumnID = kjdbdbPrice;
    kc.MoneyColumnID = kjdbdbMoney;
    kc.SCRQColumnID = kjdbdbSCRQ;
    kc.SXRQColumnID = kjdbdbSXRQ;
    // Slot 0 is the out side and slot 1 the in side; swapping them would reverse the direction of
    // the transfer for the helper.
    auto& out = kc.StoreInfos[0];
    out.HeadStoreColumnID = kjdbdhOutStore;
    out.HeadKeeperColumnID = kjdbdhOutKeeper;
    out.WPLineColumnID = kjdbdbOutStore;
    auto& in = kc.StoreInfos[1];
    in.HeadStoreColumnID = kjdbdhInStore;
    in.HeadKeeperColumnID = kjdbdhInKeeper;
    in.WPLineColumnID = kjdbdbInStore;
    kc.PHColumnID = kjdbdbPH;
    kc.PCIDColumnID = kjdbdbPCID;
    kc.BillStatusColumnID = kjdbdhStatus;
    kc.AllowedStoreKinds = skKind0 | skKind1 | skKind2;
}

void TK8JXCKJDBDModel::InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) {
    TK8JXCKCBillModel::InitRqrdFields(head, body);
    // Department mode changes the wording alone; the columns and their strictness stay the same.
    // Missing stores block, while missing keepers only raise a question the user may dismiss.
    const bool dept = GetZYWZ();
    head.Add(kjdbdhOutStore, dept ? "调出部门字段不可为空！" : "调出仓库字段不可为空！", false);
    head.Add(kjdbdhInStore, dept ? "调入部门字段不可为空！" : "调入仓库字段不可为空！", false);
    head.Add(kjdbdhOutKeeper, dept ? "调出部门管理员字段为空\r\n忽略此警告？" : "调出仓库库管员字段为空\r\n忽略此警告？",
             true);
    head.Add(kjdbdhInKeeper, dept ? "调入部门管理员字段为空\r\n忽略此警告？" : "调入仓库库管员字段为空\r\n忽略此警告？",
             true);
}

void TK8JXCKJDBDModel::DefinePostActnData(platform::TActionItemDefiner& d) { d.AddItem(kjdbdaPost, "完成", 35); }

void TK8JXCKJDBDModel::DefineBfrExtActnData(platform::TActionItemDefiner& d) {
    TK8JXCKCBillModel::DefineBfrExtActnData(d);
    d.AddItem(kcaMultiWP, "按类别选取物品", 26);
}

void TK8JXCKJDBDModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCKCBillModel::DefineObjFilter(definer);
    BindAction(kjdbdaPost, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        DoHandleKJDBDPost(info, mode);
    });
}

bool TK8JXCKJDBDModel::CanMultiWPSelect() {
    if (!TK8JXCKCBillModel::CanMultiWPSelect()) return false;
    // Choosing goods by category also needs an out store on the head, so without a head row or
    // with a store of 0 it is refused.
    auto* head = GetMasterCacheItem();
    return head && KCIntOf(*head, kjdbdhOutStore) != 0;
}

void TK8JXCKJDBDModel::AfterSave() {
    TK8JXCKCBillModel::AfterSave();
    RefreshDataObj(0);
}

void TK8JXCKJDBDModel::AfterPaste() {
    TK8JXCKCBillModel::AfterPaste();
    // What audit and generation wrote belongs to the original bill.
    if (auto* head = GetMasterCacheItem()) KCSetField(*head, kjdbdhAuditorName, Variant(std::string()));
    KCClearPasted(*this, {kjdbdhAuditDate, kjdbdhStatus, kjdbdhAuditor, kjdbdhRKD, kjdbdhCKD}, {},
                  {kjdbdbCBPrice, kjdbdbCBMoney});
}

// Mode 1 refreshes the caption and the enabled state, mode 2 carries the action out, and other
// modes do nothing. The status is read anew on each call, so mode 2 does not depend on what an
// earlier mode 1 saw.
void TK8JXCKJDBDModel::DoHandleKJDBDPost(platform::TQELUIActionInfo& info, int mode) {
    int32_t status = 0;
    const bool known = GetShownBillStatus(status);
    if (mode == 1) {
        // With no known status, -1 falls to the default caption "无".
        info.Caption = KJDBDActionCaption(known ? status : -1);
        info.Enabled = known && GetBillState() == platform::bsBrowsing &&
                       (status == kjdbdsNew || status == kjdbdsAudited);
        return;
    }
    if (mode != 2 || !known) return;
    int32_t index = 0;
    if (status == kjdbdsNew) {
        if (!K8KCPostAsk("您确实要审核该单据\r\n并生成相应的出入库单吗?")) return;
        // A new bill is audited and generated in one go; audit alone is not offered by this
        // action, though the processor supports it.
        index = piAuditGenerate;
    } else if (status == kjdbdsAudited) {
        if (!K8KCPostAsk("您确实要生成相应的出入库单吗?")) return;
        index = piGenerate;
    } else {
        return;
    }
    RunStateProcess(index);
}

// ---- the processors --------------------------------------------------------------------------

TK8JXCKJDBDBillProcessor::TK8JXCKJDBDBillProcessor()
    : buffer_(platform::TableLabelByID(tbl_JXC_KJDBDH).CreateEmptyCacheItem()) {
    SetSupportedProcessIndex(piAudit);
    KCInitCondiDates(Condi);
}

bool TK8JXCKJDBDBillProcessor::SupportsProcess(int32_t index) {
    return index == piAudit || index == piGenerate || index == piAuditGenerate;
}

void TK8JXCKJDBDBillProcessor::GetTitles(std::string& title, std::string& actionCaption, int& imageIndex) {
    // The base fills in its texts first, so an unsupported index keeps them; the image index
    // becomes -1 in either case.
    TK8JXCKCBillProcessor::GetTitles(title, actionCaption, imageIndex);
    switch (ProcessIndex()) {
        case piAudit: title = "库间调拨单审核", actionCaption = "审核"; break;
        case piGenerate: title = "库间调拨单生成单据", actionCaption = "生成调拨出入库单"; break;
        case piAuditGenerate: title = "库间调拨单审核", actionCaption = "审核并生成出入库单"; break;
        default: break;
    }
    imageIndex = -1;
}

int64_t TK8JXCKJDBDBillProcessor::GetResourceID() {
    switch (ProcessIndex()) {
        case piAudit: return 0x6327;
        // Audit with generation shares the resource of generation, not that of plain audit.
        case piGenerate:
        case piAuditGenerate: return 0x6328;
        default: return 0;
    }
}

int TK8JXCKJDBDBillProcessor::DoFillBillModelDescs(std::vector<platform::TListItemData>& list,
                                                   int32_t selectedModelID) {
    // 0x1130 is the number TK8JXCKJDBDModel passes to K8_BILLMODEL, and the two must stay equal.
    return AddModelDescs(list, 0x1130, true, selectedModelID);
}

bool TK8JXCKJDBDBillProcessor::BillCanProcess(int32_t index, platform::TAbstractBillBusinessModel& model) {
    int32_t status = 0;
    if (!SupportsProcess(index) || !KCProcessableStatus(model, kjdbdhStatus, status)) return false;
    // Generation needs an audited bill, while both kinds of audit need a new one; a completed bill
    // therefore passes for none of the three.
    return index == piGenerate ? status == kjdbdsAudited : status == kjdbdsNew;
}

// Overwrites the four store and keeper conditions from the buffer, so values set directly in Condi
// are lost at the next SelectBills. The rest of Condi is left as it was.
void TK8JXCKJDBDBillProcessor::CondiFromCacheItem() {
    Condi.OutStoreID = KCIntOf(*buffer_, kjdbdhOutStore);
    Condi.InStoreID = KCIntOf(*buffer_, kjdbdhInStore);
    Condi.OutKGYID = KCIntOf(*buffer_, kjdbdhOutKeeper);
    Condi.InKGYID = KCIntOf(*buffer_, kjdbdhInKeeper);
}

trade_common_client::IK8JXCProcessBillsRef TK8JXCKJDBDBillProcessor::SelectBills() {
    if (!SupportsProcess(ProcessIndex())) return TK8JXCKCBillProcessor::SelectBills();
    CondiFromCacheItem();
    // Asks for the same status that BillCanProcess demands for the index.
    return KCSelectProcessBills<TK8JXCKJDBDBillProcessInfo>(*this, Condi,
                                                            ProcessIndex() == piGenerate ? kjdbdsAudited : kjdbdsNew);
}

void TK8JXCKJDBDBillProcessor::DoProcess(trade_common_client::TBillIDPairDArray& bills, std::string& msg,
                                         const std::string& user) {
    // The operation codes do not follow the order of the process indices: audit is 0, audit with
    // generation 1 and generation 2. An unsupported index goes to the base and posts nothing here.
    uint8_t operation = 0;
    switch (ProcessIndex()) {
        case piAudit: operation = 0; break;
        case piAuditGenerate: operation = 1; break;
        case piGenerate: operation = 2; break;
        default: TK8JXCKCBillProcessor::DoProcess(bills, msg, user); return;
    }
    KCPostProcessBills<TK8JXCKJDBDPostInfo>(operation, bills, msg, user);
}

}  // namespace stock_client
