/*
 * Runs purchase returns from picking source lines to confirmation. Source rows are fetched by a
 * remote job into source_, which both the selection dialog and the line builder read; a typed bill
 * number is loaded once to test it and again to take its rows. Saving prunes the lines and checks
 * their quantities. Confirming first saves the head with the audit mark, then sends one request;
 * if either step throws, the mark is taken back and the bill saved again. That mark in the head is
 * what locks a bill against modify and delete.
 */
#include "K8JXC_Util_BM_THD.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "K8JXC_Util_BM_SQD.h"  // bill states
#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Job_CG2YS.h"
#include "K8JXC_Job_CGFP.h"
#include "K8JXC_Util_BudgetFA.h"
#include "K8JXC_Util_SHBase.h"
#include "K8_Util_JXCUI.h"
#include "platform/core/money.h"
#include "platform/billdesign/billactions.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::acceptance_tables;
using platform::TK8CacheItem;

K8_REGISTER_BILLMODELS(TK8JXCBM_CGTHD, TK8JXCBM_CGNoYSTHD);
K8_REGISTER_CLASSES(TCGTHStockGroup);

namespace {

// Goes into thbKind of lines taken from a source bill and, on save, of typed lines that have a
// goods code but no kind yet.
constexpr int32_t kSourceKind = 7650;
// Written as the bill kind on the payables document and on each of its lines, so both levels carry
// the same tag.
constexpr int32_t kReturnTag = 4;  // CGTHD
constexpr const char* kAuditAsk = "请确认是否要审核单据审批？\r\n注:审核后将不能再修改本单据。";

// Rounds to two decimals, halves away from zero: 0.125 becomes 0.13 and -0.125 becomes -0.13.
double RoundMoney(double v) { return std::round(v * 100) / 100; }

// Copies a reference kept in three neighbouring columns, an integer id followed by two texts.
// Callers pass only the first column of each side, so both tables must keep the three together in
// this order.
void SetRef(TK8CacheItem& to, int16_t toColumn, TK8CacheItem& from, int16_t fromColumn) {
    to.FieldByColumnID(toColumn).SetAsInteger(ShInt(from, fromColumn));
    to.FieldByColumnID(int16_t(toColumn + 1)).SetAsString(ShText(from, int16_t(fromColumn + 1)));
    to.FieldByColumnID(int16_t(toColumn + 2)).SetAsString(ShText(from, int16_t(fromColumn + 2)));
}

}  // namespace

// ---- what both return models share ----------------------------------------------------------

bool TK8JXCBM_THDCommon::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_CGTHDH;
    detail = tbl_JXC_CGTHDB;
    assist = 0;
    return true;
}

// The base definitions come first, then the confirm button is tied to its handler. The handler is
// called with a mode: 1 asks for the button state, 2 carries the action out.
void TK8JXCBM_THDCommon::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCBM_BaseD::DefineObjFilter(definer);
    BindAction(cgaConfirm, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        ActionConfirmBill(info, mode);
    });
}

// The acceptance model calls this first and appends its own buttons, which therefore come after
// the last separator here.
void TK8JXCBM_THDCommon::DefineActionData(platform::TActionItemDefiner& d) {
    d.AddItem(platform::baSave, "保存", 13);
    d.AddItem(platform::baPrint, "打印", 16);
    d.AddItem(cgaConfirm, "确认提交", 35);
    d.AddSeparator();
    d.AddItem(platform::baAdd, "增加", 45);
    d.RegLiquidateActionData(1);
    d.AddItem(platform::baModify, "修改", 42);
    d.AddItem(platform::baDelete, "删除", 33);
    d.AddSeparator();
    d.AddSeparator();
    d.AddItem(platform::baDeleteRow, "删行", 61);
    d.AddSeparator();
    d.AddItem(platform::baFirst, "首张", 57);
    d.AddItem(platform::baPrior, "上张", 56);
    d.AddItem(platform::baNext, "下张", 58);
    d.AddItem(platform::baLast, "末张", 55);
    d.AddItem(platform::baLocate, "定位", 22);
    d.AddItem(platform::baRefresh, "刷新", 37);
    d.AddSeparator();
}

// A successful ActionConfirmBill leaves confirming_ set. Clearing it for the new bill keeps a
// later ExtRequest from getting past its guard without a new confirmation.
void TK8JXCBM_THDCommon::AfterAdd() {
    TK8JXCBM_BaseD::AfterAdd();
    confirming_ = false;
}

// The master is tested first because Head() dereferences it without a check. With no bill loaded
// the answer is false, and only the value 1 counts as audited.
bool TK8JXCBM_THDCommon::Audited() const { return GetMasterCacheItem() && ShInt(Head(), thhAudited) == 1; }

// The answer comes from the head alone, whatever the argument says.
bool TK8JXCBM_THDCommon::CheckIsAudit(bool) { return Audited(); }

// The return without acceptance keeps this answer; the return against acceptance overrides it with
// a mark in its head.
bool TK8JXCBM_THDCommon::SendsPayables() { return true; }

bool TK8JXCBM_THDCommon::BeforeSave() {
    if (!TK8JXCBM_BaseD::BeforeSave()) return false;
    for (int i = GetBillDetailCount() - 1; i >= 0; --i) {
        TK8CacheItem& line = BillDataObj().DetailItem(i);
        // Lines without goods or quantity are dropped without a message. Source lines arrive with
        // quantity 0, so those the user leaves untouched disappear here.
        if (ShInt(line, thbWP) == 0 || ShFloat(line, thbQty) == 0) {
            DeleteItem(0, i);
            continue;
        }
        if (!ShText(line, thbWPCode).empty() && ShInt(line, thbKind) == 0)
            line.FieldByColumnID(thbKind).SetAsInteger(kSourceKind);
        // Money is rounded line by line before it is stored, so the total made at confirmation
        // adds up the same amounts the lines show.
        line.FieldByColumnID(thbMoney).SetAsFloat(RoundMoney(ShFloat(line, thbMoney)));
    }
    // Tested after the pruning, so a bill whose lines all had quantity 0 is refused like an empty
    // one.
    if (GetBillDetailCount() == 0) platform::RaiseMsgToUI("表体记录为空不能保存。");
    return true;
}

// Where GuardsRight is true, the base check runs first and its refusal ends the method without the
// audit hint. Where it is false, the base check is skipped and only the audit mark decides.
bool TK8JXCBM_THDCommon::BillCanModify() {
    if (GuardsRight() && !TK8JXCBM_BaseD::BillCanModify()) return false;
    if (!Audited()) return true;
    platform::K8MsgHint("退货单已经审核，不能再进行修改操作。");
    return false;
}

// Takes the same steps as BillCanModify, so a bill is locked against both operations by the same
// mark.
bool TK8JXCBM_THDCommon::BillCanDelete() {
    if (GuardsRight() && !TK8JXCBM_BaseD::BillCanDelete()) return false;
    if (!Audited()) return true;
    platform::K8MsgHint("退货单已经审核，不能再进行删除操作。");
    return false;
}

// Declining the question returns false before the head is touched; otherwise the result is that of
// the save.
bool TK8JXCBM_THDCommon::AuditBill(bool audit) {
    if (!platform::K8MsgAsk(audit ? kAuditAsk : "请确认是否要取消审核单据审批？")) return false;
    // Cancelling the audit reopens the return; no server job goes with it.
    Head().FieldByColumnID(thhAudited).SetAsInteger(audit ? 1 : 0);
    return ForcibleSaveBill();
}

void TK8JXCBM_THDCommon::ActionConfirmBill(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) {
        // Only a bill that has left the new state and isn't audited yet can be confirmed. The
        // master test must stay first, since the other conditions need a loaded bill.
        info.Enabled = GetMasterCacheItem() && !Audited() && GetBillState() != kBillNew;
        return;
    }
    if (mode != 2 || !platform::K8MsgAsk(kAuditAsk)) return;
    // Opens the guard in ExtRequest, which returns at once while this flag is false.
    confirming_ = true;
    // Mark and auditor are set before the save so that they are stored with the bill. The request
    // to the server follows only once that save has succeeded.
    Head().FieldByColumnID(thhAudited).SetAsInteger(1);
    Head().FieldByColumnID(thhAuditor).SetAsString(GetK8Context().GetCurrUser());
    try {
        // A save that merely returns false is turned into an exception, so it takes the same way
        // back as a failing request.
        if (!ForcibleSaveBill()) platform::RaiseMsgToUI("单据保存失败。");
        ExtRequest();
    } catch (...) {
        // The save comes before the request, so the audit mark may be stored already when the
        // request fails. Clearing it in memory would not be enough: the bill has to be saved again
        // without mark and auditor.
        Head().FieldByColumnID(thhAudited).SetAsInteger(0);
        Head().FieldByColumnID(thhAuditor).SetAsString("");
        SetBillState(kBillEditing);
        SaveBill();
        confirming_ = false;
        SetBillState(3);
        RefreshCtrlColumnSets();
        // Passes the original failure on to the caller once the bill has been reopened.
        throw;
    }
}

// Collects all parts of the confirmation in one request and executes it at the very end, so an
// error raised while the parts are being built leaves nothing sent.
void TK8JXCBM_THDCommon::ExtRequest() {
    if (!confirming_) return;
    auto& context = GetK8Context();
    TK8CacheItem& head = Head();
    // Points at the non-blank lines inside the bill itself; no line may be inserted or deleted
    // while this list is in use.
    std::vector<TK8CacheItem*> lines;
    for (int i = 0; i < GetBillDetailCount(); ++i)
        if (!BillDataObj().DetailItem(i).GetValuesZero()) lines.push_back(&BillDataObj().DetailItem(i));
    auto request = NewRequest();
    using purchase_jobs::TLoadYSDDataJob;
    // Pairs the id of the accepted line with the quantity returned now. Quantities go out positive
    // here and in the stock rows; the payables and budget amounts are the ones negated.
    auto& returned = request.AddFor<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_UpdateYSDRetNum, 0x12010000);
    for (TK8CacheItem* line : lines) returned.AddNewRwID(ShInt(*line, thbSHRow), ShFloat(*line, thbQty));

    auto& stock = request.AddFor<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_TransDataToKC, 0x12010000);
    stock.Data.ExtraText = ShText(head, thhMaker);
    stock.Data.CurrUser = context.GetCurrUser();
    // Finds the group of a department and store by its key text. Lines for (3,0), (3,0) and (0,7)
    // give group "3,0" with two rows and "0,7" with one. The map only points at the groups, which
    // are created inside the stock job.
    std::map<std::string, TCGTHStockGroup*> groups;
    const auto& stockLabel = platform::TableLabelByID(tbl_JXC_SHDB);
    for (TK8CacheItem* line : lines) {
        TK8CacheItem* goods = context.LookUpBaseData(platform::tbl_Goods, 1, platform::Variant(ShInt(*line, thbWP)));
        // Must leave the method here, since the goods record is read below for unit and rate.
        // Nothing has been sent yet.
        if (!goods) platform::RaiseMsgToUI("找不到物品,可能是物品已经停用!");
        const std::string key = platform::Format("%d,%d", {ShInt(*line, thbDept), ShInt(*line, thbStore)});
        // A reference into the map: a new key starts with a null pointer, and assigning through
        // the reference stores the new group for later lines.
        TCGTHStockGroup*& group = groups[key];
        if (!group) {
            group = &stock.Add<TCGTHStockGroup>();
            group->Key = key;
        }
        TK8CacheItem& row = stockLabel.CreateEmptyCacheItem(*group);
        // Column 1 gets the id of the accepted line, not of the return line, which ties the stock
        // row to its source.
        row.FieldByColumnID(1).SetAsInteger(ShInt(*line, thbSHRow));
        row.FieldByColumnID(shbBillCode).SetAsString(ShText(head, 6));
        row.FieldByColumnID(shbWP).SetAsInteger(ShInt(*line, thbWP));
        row.FieldByColumnID(shbWPModel).SetAsString(ShText(*line, thbWPModel));
        // The rate sits one column behind the pack unit in the goods record. Unit and rate come
        // from the goods, while shbOrderDW below comes from the return line, so the two units can
        // differ.
        row.FieldByColumnID(shbRate).SetAsFloat(ShFloat(*goods, platform::wpPackUnit1 + 1));
        row.FieldByColumnID(shbDW).SetAsInteger(ShInt(*goods, platform::wpPackUnit1));
        row.FieldByColumnID(shbTotalQty).SetAsFloat(ShFloat(*line, thbQty));
        row.FieldByColumnID(shbPrice).SetAsFloat(ShFloat(*line, thbPrice));
        row.FieldByColumnID(shbMoney).SetAsFloat(ShFloat(*line, thbMoney));
        row.FieldByColumnID(shbOrderDW).SetAsInteger(ShInt(*line, thbDW));
        row.FieldByColumnID(shbYear).SetAsInteger(ShInt(head, thhYear));
        row.FieldByColumnID(shbDate).SetAsFloat(ShFloat(head, thhDate));
        row.FieldByColumnID(shbGYS).SetAsInteger(ShInt(head, thhGYS));
        row.FieldByColumnID(shbDept).SetAsInteger(ShInt(*line, thbDept));
        row.FieldByColumnID(shbStore).SetAsInteger(ShInt(*line, thbStore));
        row.FieldByColumnID(shbCGY).SetAsInteger(ShInt(head, thhCGY));
        row.FieldByColumnID(shbMemo).SetAsString(ShText(*line, thbText));
        row.FieldByColumnID(shbMaker).SetAsString(ShText(head, thhMaker));
    }
    // One total serves the head and, negated, the payables document: lines of 100.00 and 25.50 put
    // 125.50 in the head and -125.50 there.
    const platform::Currency total = platform::SumMoney(lines, [](TK8CacheItem* line) { return ShFloat(*line, thbMoney); });
    head.FieldByColumnID(thhTotal).SetAsFloat(total.ToDouble());

    if (SendsPayables()) {
        auto& yf = request.AddFor<purchase_jobs::TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData, 0x12010000);
        // The document is created inside the job and its lines inside the document, so the request
        // carries them as a tree.
        TK8CacheItem& doc = platform::TableLabelByID(tbl_JXC_CG2YS).CreateEmptyCacheItem(yf);
        doc.FieldByColumnID(ysBillCode).SetAsString(ShText(head, 6));
        doc.FieldByColumnID(ysGYS).SetAsInteger(ShInt(head, thhGYS));
        doc.FieldByColumnID(ysGYSCode).SetAsString(ShText(head, thhGYSCode));
        doc.FieldByColumnID(ysGYSName).SetAsString(ShText(head, thhGYSName));
        doc.FieldByColumnID(ysMoney).SetAsFloat((-total).ToDouble());
        doc.FieldByColumnID(ysCGY).SetAsInteger(ShInt(head, thhCGY));
        doc.FieldByColumnID(ysBillKind).SetAsInteger(kReturnTag);
        doc.FieldByColumnID(ysDate).SetAsFloat(ShFloat(head, thhDate));
        const auto& docLineLabel = platform::TableLabelByID(tbl_JXC_CG2YSB);
        for (TK8CacheItem* line : lines) {
            TK8CacheItem& item = docLineLabel.CreateEmptyCacheItem(doc);
            item.FieldByColumnID(ysbWP).SetAsInteger(ShInt(*line, thbWP));
            // Negated like the document's own amount, so that the lines still add up to it.
            item.FieldByColumnID(ysbMoney).SetAsFloat(-ShFloat(*line, thbMoney));
            item.FieldByColumnID(ysbDept).SetAsInteger(ShInt(*line, thbDept));
            item.FieldByColumnID(ysbStore).SetAsInteger(ShInt(*line, thbStore));
            // The department alone decides: a line with department 3 and store 7 gets 150, a line
            // with department 0 gets 151 whatever its store.
            item.FieldByColumnID(ysbTargetKind).SetAsInteger(ShInt(*line, thbDept) != 0 ? 150 : 151);
            item.FieldByColumnID(ysbBillKind).SetAsInteger(kReturnTag);
            item.FieldByColumnID(ysbDate).SetAsFloat(ShFloat(head, thhDate));
            // Here the source is the return line's own id, unlike the stock rows, which carry the
            // id of the accepted line.
            item.FieldByColumnID(ysbSourceRow).SetAsInteger(ShInt(*line, 1));
        }
    }

    // The budget is touched only when the head names a department, and that department is used for
    // each entry, not the one on the line. The negative money undoes the spending.
    if (const int32_t dept = ShInt(head, thhDept)) {
        TBudgetRecord budget;
        for (int i = 0; i < GetBillDetailCount(); ++i) {
            TK8CacheItem& line = BillDataObj().DetailItem(i);
            // A blank line still adds an empty entry, so an entry's position equals the line's
            // index: lines A, blank, B give A, empty, B.
            if (line.GetValuesZero())
                budget.Items.push_back({});
            else
                budget.Items.push_back({dept, ShInt(line, thbWP), -ShFloat(line, thbMoney)});
        }
        budget.Action = baUpdate;
        budget.UIUtil = GetOwnerFrame() ? GetOwnerFrame() : this;
        // The budget code gets a pointer to this local request, so its call has to come before
        // Execute.
        budget.Request = &request;
        BudgetProcessForCG(budget);
    }
    request.Execute();
}

// ---- the return against acceptance --------------------------------------------------------

void TK8JXCBM_CGTHD::InitModel() {
    // Both settings are read once here. zywz_ then decides throughout whether sources are issue
    // bills of the store or acceptance bills of the supplier.
    TK8JXCBM_THDCommon::InitModel();
    zywz_ = trade_common_client::ZYWZFilter(GetK8Context());
    lastRecords_ = trade_common_client::ViewLastRecordsFilter(GetK8Context());
}

void TK8JXCBM_CGTHD::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCBM_THDCommon::DefineObjFilter(definer);
    BindAction(cgaGetSHDList, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        ActionGetSHDList(info, mode);
    });
}

void TK8JXCBM_CGTHD::DefineActionData(platform::TActionItemDefiner& d) {
    TK8JXCBM_THDCommon::DefineActionData(d);
    // The shared list ends with a separator, so these two buttons form a group of their own at the
    // end.
    d.AddItem(cgaGetSHDList, "验收单", 59, "F8");
    d.AddItem(platform::baClose, "关闭", 52);
}

// Any value other than 0 in the head's mark keeps the payables document out of the confirmation.
bool TK8JXCBM_CGTHD::SendsPayables() { return ShInt(Head(), thhNoYF) == 0; }

bool TK8JXCBM_CGTHD::BeforeSave() {
    // The shared part goes first because it drops empty lines; the limit below is then checked
    // only on lines that stay.
    if (!TK8JXCBM_THDCommon::BeforeSave()) return false;
    // A line may return at most what its acceptance line accepted less what
    // earlier returns took (lines typed without a source are not limited).
    for (int i = 0; i < GetBillDetailCount(); ++i) {
        TK8CacheItem& line = BillDataObj().DetailItem(i);
        if (ShInt(line, thbSHRow) == 0) continue;
        // Both figures were copied when the source was taken. With 10 accepted and 4 returned, 6
        // are left: a quantity of 6 passes and 7 is refused.
        const double left = ShFloat(line, thbCheckQty) - ShFloat(line, thbReturned);
        // The small allowance absorbs binary rounding: 0.3 - 0.1 comes out just under 0.2, and a
        // return of exactly 0.2 would otherwise be refused.
        if (ShFloat(line, thbQty) > left + 1e-9)
            platform::RaiseMsgToUI(platform::Format("物品【%s】的退货数量超过了可退数量%g。",
                                                    {ShText(line, thbWPName), left}));
    }
    // Each line carries a copy of the head's mark, rewritten on each save so that a changed head
    // can't leave old values behind.
    const int32_t noYF = ShInt(Head(), thhNoYF);
    for (int i = 0; i < GetBillDetailCount(); ++i) BillDataObj().DetailItem(i).FieldByColumnID(thbNoYF).SetAsInteger(noYF);
    return true;
}

void TK8JXCBM_CGTHD::CCSValueChangingEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, std::string& text,
                                           bool& refuse) {
    TK8JXCBM_THDCommon::CCSValueChangingEvent(table, cs, text, refuse);
    if (refuse || table != tbl_JXC_CGTHDH || cs.ColumnID() != thhSourceCode || !GetMasterCacheItem()) return;
    const std::string billNo = platform::Trim(text);
    // The head still holds the old number at this point, so an unchanged or empty entry passes
    // without a remote call.
    if (billNo.empty() || billNo == ShText(Head(), thhSourceCode)) return;
    LoadSourceRows(billNo, zywz_);
    // One returnable row is enough to accept the number. The rows aren't taken here;
    // CCSValueChangeEvent loads them again after the number has been stored.
    for (int i = 0; i < source_.Count(); ++i)
        if (Returnable(static_cast<TK8CacheItem&>(*source_.Items(i)))) return;
    source_.Clear();
    platform::K8MsgHint(platform::Format("%s“%s”没有可以退货的物品，请确认单号。",
                                         {std::string(zywz_ ? "单据" : "验收单"), billNo}));
    refuse = true;
}

void TK8JXCBM_CGTHD::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TK8JXCBM_THDCommon::CCSValueChangeEvent(table, cs);
    if (table != tbl_JXC_CGTHDH || cs.ColumnID() != thhSourceCode) return;
    const std::string billNo = ShText(Head(), thhSourceCode);
    // Emptying the number leaves the present lines alone.
    if (billNo.empty()) return;
    AskIfClearSubData();
    if (zywz_)
        GetTHDataByLYDNo(billNo);
    else
        GetTHDataByYSDNo(billNo);
}

void TK8JXCBM_CGTHD::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                          platform::TBaseDataVisualAtom& atom) {
    TK8JXCBM_THDCommon::CCSAfterQueryRefData(table, cs, atom);
    // Without a picked record there is no id to query with. Otherwise its column 1 is the key for
    // the list of source bills, by supplier, or by store in department mode.
    if (!atom.CacheItem()) return;
    if (cs.ColumnID() == thhGYSCode)
        GetYSDDataByGHSID(ShInt(*atom.CacheItem(), 1));
    else if (cs.ColumnID() == thhStoreCode && zywz_)
        GetLYDDataByStoreID(ShInt(*atom.CacheItem(), 1));
}

void TK8JXCBM_CGTHD::ActionGetSHDList(platform::TQELUIActionInfo& info, int mode) {
    // Without a loaded bill, or with no supplier or store chosen, the key is 0 and the button
    // stays disabled.
    const int32_t key = GetMasterCacheItem() ? ShInt(Head(), zywz_ ? thhStore : thhGYS) : 0;
    if (mode == 1) {
        info.Enabled = key != 0 && !Audited() && (GetBillState() == kBillNew || GetBillState() == kBillEditing);
        return;
    }
    if (mode != 2) return;
    if (zywz_)
        GetLYDDataByStoreID(key);
    else
        GetYSDDataByGHSID(key);
}

// Fills source_ with candidate rows, sorts them by date and opens the selection dialog, which
// works back through this model's IBillSelection methods.
void TK8JXCBM_CGTHD::LoadSourceBills(uint8_t method, int32_t key) {
    auto request = NewRequest();
    auto& job = request.Add<purchase_jobs::TLoadYSDDataJob>(purchase_jobs::TJobMethodCGFP(method));
    // The acceptance query goes by supplier and uses InspectorID to carry the lastRecords_
    // setting; the issue query needs only the store.
    if (method == purchase_jobs::jm_jxc_cgfp_LoadYSDData) {
        job.Data.GYSID = key;
        job.Data.QueryKind = 1;
        job.Data.InspectorID = lastRecords_;
    } else {
        job.Data.StoreID = key;
    }
    request.Execute();
    source_.Clear();
    std::vector<TK8CacheItem*> rows;
    const auto& label = platform::TableLabelByID(tbl_JXC_SHDB);
    for (int i = 0; i < job.Count(); ++i)
        if (auto* row = dynamic_cast<TK8CacheItem*>(job.Items(i))) label.CreateEmptyCacheItem(source_).Assign(*row);
    // Sorting needs a plain vector, so the items are released with their ownership and added back
    // afterwards. The sort is stable: rows of the same date keep the order the job gave them.
    std::vector<std::unique_ptr<platform::TQELBase>> items = source_.ReleaseAll();
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return ShFloat(static_cast<TK8CacheItem&>(*a), shbDate) < ShFloat(static_cast<TK8CacheItem&>(*b), shbDate);
    });
    for (auto& item : items) source_.Add(std::move(item));
    platform::GetFrameMgr().ShowModalFrame(this, trade_common_client::TFrmGLBillSelection::K8ClassID);
}

void TK8JXCBM_CGTHD::GetYSDDataByGHSID(int32_t supplierID) { LoadSourceBills(purchase_jobs::jm_jxc_cgfp_LoadYSDData, supplierID); }

void TK8JXCBM_CGTHD::GetLYDDataByStoreID(int32_t storeID) { LoadSourceBills(purchase_jobs::jm_jxc_cgfp_LoadLYDData, storeID); }

void TK8JXCBM_CGTHD::GetTHDataByYSDNo(const std::string& billNo) {
    LoadSourceRows(billNo, false);
    TakeSourceRows(billNo);
}

void TK8JXCBM_CGTHD::GetTHDataByLYDNo(const std::string& billNo) {
    LoadSourceRows(billNo, true);
    TakeSourceRows(billNo);
}

// Replaces source_ with the rows of one bill. The acceptance query uses the same job method as the
// list in LoadSourceBills, told apart by QueryKind 0 and the bill number.
void TK8JXCBM_CGTHD::LoadSourceRows(const std::string& billNo, bool issue) {
    auto request = NewRequest();
    auto& job = request.Add<purchase_jobs::TLoadYSDDataJob>(issue ? purchase_jobs::jm_jxc_cgfp_LoadTHDataByLYDNo
                                                                  : purchase_jobs::jm_jxc_cgfp_LoadYSDData);
    if (issue) {
        job.Data.StoreID = ShInt(Head(), thhStore);
    } else {
        job.Data.GYSID = ShInt(Head(), thhGYS);
        job.Data.QueryKind = 0;
    }
    job.Data.BillCode = billNo;
    request.Execute();
    source_.Clear();
    const auto& label = platform::TableLabelByID(tbl_JXC_SHDB);
    for (int i = 0; i < job.Count(); ++i)
        if (auto* row = dynamic_cast<TK8CacheItem*>(job.Items(i))) label.CreateEmptyCacheItem(source_).Assign(*row);
}

// With 10 accepted, 9.5 returned still leaves something, while 10 returned leaves nothing.
bool TK8JXCBM_CGTHD::Returnable(TK8CacheItem& row) { return ShFloat(row, shbTotalQty) > ShFloat(row, shbReturned); }

void TK8JXCBM_CGTHD::TakeSourceRows(const std::string& billNo) {
    bool headFilled = false;
    // The update is closed on both ways out; without the catch, an exception would leave it open.
    BeginUpdate();
    try {
        for (int i = 0; i < source_.Count(); ++i) {
            TK8CacheItem& row = static_cast<TK8CacheItem&>(*source_.Items(i));
            // Skipping ids already on a line makes it harmless to take the same bill twice.
            if (DataIsInSubData(ShInt(row, 1)) || !Returnable(row)) continue;
            TK8CacheItem& head = Head();
            // The head is filled from the first row really taken, so it stays as it was when no
            // row qualifies.
            if (!headFilled) {
                headFilled = true;
                head.FieldByColumnID(thhSourceCode).SetAsString(billNo);
                SetRef(head, thhGYS, row, shbGYS);
                head.FieldByColumnID(thhCGY).SetAsInteger(ShInt(row, shbCGY));
                SetRef(head, thhYHY, row, shbYHY);
            }
            InsertItem(0, -1);
            // The line was inserted at the end, so the last index is the new one.
            TK8CacheItem& line = BillDataObj().DetailItem(GetBillDetailCount() - 1);
            line.FieldByColumnID(thbWP).SetAsInteger(ShInt(row, shbWP));
            line.FieldByColumnID(thbWPCode).SetAsString(ShText(row, shbWPCode));
            line.FieldByColumnID(thbWPName).SetAsString(ShText(row, shbWPName));
            line.FieldByColumnID(thbWPModel).SetAsString(ShText(row, shbWPModel));
            line.FieldByColumnID(thbDW).SetAsInteger(ShInt(row, shbOrderDW));
            line.FieldByColumnID(thbDWCode).SetAsString(ShText(row, shbOrderDWCode));
            line.FieldByColumnID(thbDWName).SetAsString(ShText(row, shbOrderUnitName));
            // Accepted and returned quantities are kept on the line because BeforeSave works out
            // the limit from them.
            line.FieldByColumnID(thbCheckQty).SetAsFloat(ShFloat(row, shbTotalQty));
            line.FieldByColumnID(thbQty).SetAsFloat(0);
            line.FieldByColumnID(thbPrice).SetAsFloat(ShFloat(row, shbPrice));
            line.FieldByColumnID(thbMoney).SetAsFloat(0);
            line.FieldByColumnID(thbReturned).SetAsFloat(ShFloat(row, shbReturned));
            line.FieldByColumnID(thbSHRow).SetAsInteger(ShInt(row, 1));
            SetRef(line, thbDept, row, shbDept);
            SetRef(line, thbStore, row, shbStore);
            line.FieldByColumnID(thbKind).SetAsInteger(kSourceKind);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    RefreshCtrlColumnSets();
}

bool TK8JXCBM_CGTHD::DataIsInSubData(int32_t acceptanceRowID) {
    // Compares the source row id and not the goods, so two accepted lines of the same goods can
    // both be returned.
    for (int i = 0; i < GetBillDetailCount(); ++i)
        if (ShInt(BillDataObj().DetailItem(i), thbSHRow) == acceptanceRowID) return true;
    return false;
}

bool TK8JXCBM_CGTHD::AskIfClearSubData() {
    // A blank first line is taken as nothing to lose, and the lines are then cleared without a
    // question.
    const bool firstEmpty = GetBillDetailCount() > 0 && BillDataObj().DetailItem(0).GetValuesZero();
    if (!firstEmpty && !platform::K8MsgAsk("请确认是否允许清除表体数据?")) return false;
    source_.Clear();
    BeginUpdate();
    // Deletes from the end and stops when a deletion is refused; without the break the loop would
    // never finish.
    while (GetBillDetailCount() > 0)
        if (!DeleteItem(0, GetBillDetailCount() - 1)) break;
    EndUpdate();
    RefreshCtrlColumnSets();
    return true;
}

// The headings pair with columns of the table named by GetDataTableID, so the two must change
// together.
trade_common_client::TBillSelectionGridHeadArr TK8JXCBM_CGTHD::GetGridHeadArr() {
    if (zywz_) return {{"单据编号", shbBillCode}, {"单据日期", shbDate}, {"使用部门", shbStoreName}};
    return {{"验收单号", shbBillCode}, {"验收日期", shbDate}, {"申购部门", shbDeptName}, {"申购仓库", shbStoreName}};
}

uint32_t TK8JXCBM_CGTHD::GetDataTableID() { return tbl_JXC_SHDB; }

void TK8JXCBM_CGTHD::FetchDataCollection(platform::TQELCollection& collection) {
    // Moves rows with a positive pipe state to the dialog. Counting down keeps the indexes valid
    // while Extract shortens source_, and it hands over the rows, sorted oldest first, with the
    // newest first.
    for (int i = source_.Count() - 1; i >= 0; --i)
        if (ShInt(static_cast<TK8CacheItem&>(*source_.Items(i)), shbPipeState) > 0) collection.Add(source_.Extract(i));
}

void TK8JXCBM_CGTHD::FeedBackSelectedList(trade_common_client::TQELList& list) {
    // The numbers are copied out first because clearing and reloading below empty source_.
    std::vector<std::string> bills;
    for (platform::TQELCollectionItem* item : list)
        if (auto* row = dynamic_cast<TK8CacheItem*>(item)) bills.push_back(ShText(*row, shbBillCode));
    AskIfClearSubData();
    // Each bill reloads source_ but adds to the lines, so several bills would pile up, with the
    // head filled from the last one that gave a line.
    for (const std::string& billNo : bills) {
        if (zywz_)
            GetTHDataByLYDNo(billNo);
        else
            GetTHDataByYSDNo(billNo);
    }
}

}  // namespace purchase_client
