/*
 * Carries an acceptance bill from chosen order lines through editing and saving to confirmation.
 * Fetched order lines wait in orderLines_, are condensed to one row per order for the selection
 * frame, and the chosen orders become bill lines. An ordinary save checks the lines, copies head
 * values into them and may update the plan lines. Confirming sets confirming_, which bypasses
 * those checks and that update, saves the bill with pipe state 1 and then sends confirmation,
 * payables and budget in one request. A head pipe state other than 0 blocks modifying and
 * deleting.
 */
#include "K8JXC_Util_SHBase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "K8JXC_Util_BM_SQD.h"  // bill states
#include "CalcUnitPriceUnit.h"
#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Job_CG2YS.h"
#include "K8JXC_Job_SHProcess.h"
#include "K8JXC_Util_BudgetFA.h"
#include "K8JXC_Util_CGPrint.h"
#include "K8JXC_Util_CheckConfirm.h"
#include "platform/core/money.h"
#include "platform/billdesign/billdata.h"
#include "platform/billdesign/billactions.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/gridview.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::acceptance_tables;
using platform::TK8CacheItem;

namespace {


// Store columns: the department a store belongs to, used as lookup key, and the store's kind, of
// which DeptRealStore accepts 1 and 2.
constexpr int16_t kStoreDept = 32, kStoreKind = 33;
constexpr int16_t kStaffDuty = 35;
constexpr uint8_t kBillBrowsed = 3;

// The bill-kind tag of an acceptance kind (0 YSD, 1 JJYS, 2 WDD).

double Round2(double v) { return std::round(v * 100) / 100; }

}  // namespace

// Spreads the total over paid and gift quantity alike: a total of 100 for 8 paid and 2 gift pieces
// gives 10. If the quantities add up to 0 it returns false and leaves unitPrice untouched.
bool CalcUnitPrice(double total, double quantity, double gift, double& unitPrice) {
    if (quantity + gift == 0) return false;
    unitPrice = total / (quantity + gift);
    return true;
}

// Finds the store by its department and returns its ID only for kind 1 or 2. A store of another
// kind returns 0 yet sets hasStore to true, so the two answers differ. Without a store, or with
// department 0, kind is -1.
int32_t DeptRealStore(platform::TK8UIContext& context, int32_t dept, bool* hasStore, int32_t* kind) {
    TK8CacheItem* store = dept == 0 ? nullptr : context.LookUpBaseData(platform::tbl_Store, kStoreDept, platform::Variant(dept));
    if (hasStore) *hasStore = store != nullptr;
    if (kind) *kind = store ? ShInt(*store, kStoreKind) : -1;
    if (!store) return 0;
    const int32_t k = ShInt(*store, kStoreKind);
    return k == 1 || k == 2 ? ShInt(*store, 1) : 0;
}

bool TK8JXC_SHBase::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_SHDH;
    detail = tbl_JXC_SHDB;
    assist = 0;
    return true;
}

TK8JXC_SHBase::~TK8JXC_SHBase() {
    // The monitor belongs to the detail column sets, so the handlers can be unregistered only
    // while there is a detail.
    if (HasDetail())
        for (int handle : typeConversions_) GetDetailCtrlColumnSets().GetDataMonitor().Unregister(handle);
}

void TK8JXC_SHBase::Notify(int code) {
    TK8JXCBM_BaseD::Notify(code);
    // Notifications come more than once. The filled handle list marks the setup as done, and until
    // the detail exists each call simply returns.
    if (!HasDetail() || !typeConversions_.empty()) return;
    platform::TK8CtrlColumnSet* cs = GetDetailCtrlColumnSets().FindColumnSet(shbCGType);
    if (!cs) return;
    // The list is in display order, not in code order: its second entry is code 2. The conversions
    // below therefore go by text and not by list position.
    cs->ValueList = {"一次性采购", "直入直出", "库房采购"};
    cs->SetOptions((cs->Options() | 0x40 | 0x80) & ~uint32_t(0x1));
    // The index is the stored code: 0, 1 and 2 in this order. Reordering these texts would change
    // the meaning of saved lines.
    static constexpr const char* kTexts[] = {"一次性采购", "库房采购", "直入直出"};
    auto& monitor = GetDetailCtrlColumnSets().GetDataMonitor();
    // Turns a stored "1" into "库房采购" for display. Text that is none of the three codes stays as it
    // is but still counts as handled.
    typeConversions_.push_back(monitor.RegisterFormat([](platform::TK8CtrlColumnSet& c, std::string& text, bool& handled) {
        if (c.ColumnID() != shbCGType) return;
        for (int i = 0; i < 3; ++i)
            if (text == std::to_string(i)) text = kTexts[i];
        handled = true;
    }));
    // The way back from display to storage: "直入直出" becomes "2". The texts must match kTexts
    // exactly, otherwise the entry passes through unconverted.
    typeConversions_.push_back(monitor.RegisterUnformat([](platform::TK8CtrlColumnSet& c, std::string& text, bool& handled) {
        if (c.ColumnID() != shbCGType) return;
        for (int i = 0; i < 3; ++i)
            if (text == kTexts[i]) text = std::to_string(i);
        handled = true;
    }));
}

void TK8JXC_SHBase::CreateNotify(platform::TQELBase* sender, int param) {
    TK8JXCBM_BaseD::CreateNotify(sender, param);
    notifyParam_ = param;
}

// Both handlers are called with mode 1 to decide whether the action is enabled and with mode 2 to
// carry it out.
void TK8JXC_SHBase::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCBM_BaseD::DefineObjFilter(definer);
    BindAction(cgaConfirm, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) { ActConfirm(info, mode); });
    BindAction(cgaCalcuPrice, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        ActCalcuPrice(info, mode);
    });
}

// The parameters let a bill leave out modifying or the adding and inserting of rows and choose its
// print image; the remaining actions are common to all callers.
void TK8JXC_SHBase::DefineAcceptanceActions(platform::TActionItemDefiner& d, bool modify, int printImage, bool addRows) {
    d.AddItem(cgaCalcuPrice, "反算单价", 94);
    d.AddItem(platform::baSave, "保存", 13);
    d.AddItem(cgaConfirm, "确认提交", 35);
    d.AddItem(platform::baAdd, "增加", 45);
    d.AddItem(platform::baDelete, "删除", 33);
    if (modify) d.AddItem(platform::baModify, "修改", 42);
    if (addRows) {
        d.AddItem(platform::baAddRow, "增行", 66);
        d.AddItem(platform::baInsertRow, "插行", 62);
    }
    d.AddItem(platform::baDeleteRow, "删行", 61);
    d.AddItem(platform::baPrint, "打印", printImage);
    d.AddItem(cgaBackPrint, "回执打印", 16);
    d.AddItem(platform::baFirst, "首张", 57);
    d.AddItem(platform::baPrior, "上张", 56);
    d.AddItem(platform::baNext, "下张", 58);
    d.AddItem(platform::baLast, "末张", 55);
    d.AddItem(platform::baLocate, "定位", 22);
    d.AddItem(platform::baClose, "退出", 52);
}

void TK8JXC_SHBase::DefineActionData(platform::TActionItemDefiner& d) { DefineAcceptanceActions(d, true, 53); }

void TK8JXC_SHBase::AfterAdd() {
    TK8JXCBM_BaseD::AfterAdd();
    // A successful confirmation leaves the flag set. A new bill has to clear it, or BeforeSave
    // would skip its checks.
    confirming_ = false;
}

// Null without a detail or without lines, so callers must test the result.
TK8CacheItem* TK8JXC_SHBase::CurrentLine() {
    return HasDetail() && GetBillDetailCount() > 0 ? GetDetailCtrlColumnSets().CurrentItem() : nullptr;
}

void TK8JXC_SHBase::RemoveLine(int i) { DeleteItem(0, i); }

bool TK8JXC_SHBase::BeforeSave() {
    // Confirmation starts from a bill that is not being edited, so its save repeats neither the
    // checks nor the questions.
    if (confirming_) return true;
    if (!TK8JXCBM_BaseD::BeforeSave()) return false;
    auto& context = GetK8Context();
    const int n = GetBillDetailCount();
    if (n == 0) platform::RaiseMsgToUI("表体的内容为空，请检查！");
    for (int i = 0; i < n; ++i) {
        TK8CacheItem& line = Line(i);
        const int32_t dept = ShInt(line, shbDept);
        if (dept == 0 && ShInt(line, shbStore) == 0) platform::RaiseMsgToUI("部门和仓库不能同时为空！");
        if (ShInt(line, shbCGType) != cgtDirect) continue;
        bool hasStore = false;
        DeptRealStore(context, dept, &hasStore);
        if (!hasStore)
            platform::RaiseMsgToUI(
                platform::Format("您必须在仓库中为%s设置实地库后才能进行直入直出的业务!", {ShText(line, shbDeptName)}));
    }
    // A second pass, so the user is asked about one-off purchases only after all lines have passed
    // the checks above. Answering no cancels the whole save.
    for (int i = 0; i < n; ++i) {
        TK8CacheItem& line = Line(i);
        if (ShInt(line, shbCGType) != cgtOneOff || DeptRealStore(context, ShInt(line, shbDept)) == 0) continue;
        if (!platform::K8MsgAsk(
                platform::Format("部门[%s]具有实地库，您确认为一次性采购吗？", {ShText(line, shbDeptName)})))
            return false;
    }
    const int32_t noYF = ShInt(Head(), shhNoYF);
    // The head's flag is copied to the lines so that each line row carries it by itself.
    for (int i = 0; i < n; ++i) Line(i).FieldByColumnID(shbNoYF).SetAsInteger(noYF);
    return true;
}

void TK8JXC_SHBase::ExtSavedRequest(platform::IQELRequest& request) {
    // The bill store takes its copy of the bill when the inherited part
    // adds its save job: the values every save writes go in first.
    TK8CacheItem& head = Head();
    auto& context = GetK8Context();
    const double date = ShFloat(head, shhDate);
    head.FieldByColumnID(shhDate2).SetAsFloat(date);
    // A maker already entered is kept; a blank one becomes the current user. This has to precede
    // the loop, which copies the maker into the lines.
    if (platform::Trim(ShText(head, shhMaker)).empty()) head.FieldByColumnID(shhMaker).SetAsString(context.GetCurrUser());
    const int year = platform::DecodeDate(date).Year;
    // Number, date, checker, supplier and maker are overwritten in each line on every save, so the
    // head decides and differing line values do not survive.
    for (int i = 0; i < GetBillDetailCount(); ++i) {
        TK8CacheItem& line = Line(i);
        line.FieldByColumnID(shbBillCode).SetAsString(ShText(head, 6));
        line.FieldByColumnID(shbDate).SetAsFloat(date);
        line.FieldByColumnID(shbYear).SetAsInteger(year);
        line.FieldByColumnID(shbYHY).SetAsInteger(ShInt(head, shhYHY));
        line.FieldByColumnID(shbGYS).SetAsInteger(ShInt(head, shhGYS));
        line.FieldByColumnID(shbMaker).SetAsString(ShText(head, shhMaker));
    }
    // An ordinary save puts the bill back to unaudited, while a confirming save must keep the
    // state that ActConfirm has set.
    if (!confirming_) head.FieldByColumnID(shhPipeState).SetAsInteger(0);
    TK8JXCBM_BaseD::ExtSavedRequest(request);
    // The plan lines are updated by ordinary saves only, and not for bills that turn updateCGJHD_
    // off, as the acceptance without order does.
    if (confirming_ || !updateCGJHD_) return;
    auto& job = request.AddFor<purchase_jobs::TUpdateCGJHDJob>(purchase_jobs::jm_Update_UpdateCGJHD, GetDefaultSvcID());
    const auto& label = platform::TableLabelByID(tbl_JXC_SHDB);
    // The job receives copies, so the bill keeps its own lines.
    for (int i = 0; i < GetBillDetailCount(); ++i) label.CreateEmptyCacheItem(job).Assign(Line(i));
}

// The state in memory is tested first, then the stored one, because another user may have audited
// the bill since it was loaded. A missing record or a null state counts as not audited.
bool TK8JXC_SHBase::NotAudited() {
    if (ShInt(Head(), shhPipeState) != 0) return false;
    const platform::Variant stored = GetK8Context().OpenValue(
        platform::Format(" select isnull(PipeState,0) from JXC_shdh where rwid =%d ", {ShInt(Head(), 1)}));
    return stored.IsNull() || stored.AsInteger() == 0;
}

bool TK8JXC_SHBase::BillCanModify() {
    if (!GetMasterCacheItem()) return false;
    if (NotAudited()) return true;
    platform::K8MsgHint("此单据已经审核，不能再进行修改操作。");
    return false;
}

bool TK8JXC_SHBase::BeforeDelete() {
    // A new bill has no stored state to ask for, so it can go without a query.
    if (GetBillState() == kBillNew) return true;
    if (NotAudited()) return true;
    platform::K8MsgHint("此单据已经审核，不能再进行删除操作。");
    return false;
}

void TK8JXC_SHBase::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                         platform::TBaseDataVisualAtom& atom) {
    TK8JXCBM_BaseD::CCSAfterQueryRefData(table, cs, atom);
    if (table != tbl_JXC_SHDB) return;
    TK8CacheItem* line = CurrentLine();
    if (!line) return;
    // Department and store exclude each other here: picking one clears ID, code and name of the
    // other and adjusts the purchase type to suit.
    if (cs.ColumnID() == shbDeptCode && ShInt(*line, shbDept) != 0) {
        line->FieldByColumnID(shbStore).SetAsInteger(0);
        line->FieldByColumnID(shbStoreCode).SetAsString("");
        line->FieldByColumnID(shbStoreName).SetAsString("");
        bool hasStore = false;
        int32_t kind = -1;
        // A department without a store gives a one-off purchase, one with a store of kind 1 or 2 a
        // direct one. With a store of another kind the line keeps its type.
        DeptRealStore(GetK8Context(), ShInt(*line, shbDept), &hasStore, &kind);
        if (!hasStore)
            line->FieldByColumnID(shbCGType).SetAsInteger(cgtOneOff);
        else if (kind == 1 || kind == 2)
            line->FieldByColumnID(shbCGType).SetAsInteger(cgtDirect);
    } else if (cs.ColumnID() == shbStoreCode && ShInt(*line, shbStore) != 0) {
        line->FieldByColumnID(shbDept).SetAsInteger(0);
        line->FieldByColumnID(shbDeptCode).SetAsString("");
        line->FieldByColumnID(shbDeptName).SetAsString("");
        line->FieldByColumnID(shbCGType).SetAsInteger(cgtStore);
    } else {
        // Other columns change nothing in the line, so the refresh below is skipped.
        return;
    }
    RefreshCtrlColumnSets(tbl_JXC_SHDB);
}

void TK8JXC_SHBase::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                          platform::TBaseDataVisualAtom& atom, bool& accept) {
    TK8JXCBM_BaseD::CCSBeforeQueryRefData(table, cs, atom, accept);
    // Only the checker's code on the head is restricted; other lookups keep what the inherited
    // method set up.
    if (table != tbl_JXC_SHDH || cs.ColumnID() != shhYHYCode) return;
    atom.SetUserDynamicFilter(
        [](platform::TBaseDataAtom&, TK8CacheItem& row) {
            const int32_t duty = ShInt(row, kStaffDuty);
            return duty == 406 || duty == 505;
        },
        this, "验货员只能选择职务为“验货员”或“采购兼验货、库管”的职员");
}

// Asks the database whether any line of this bill has reached pipe state 6 in the meantime. Line
// IDs 12, 15 and 20 become the list "12,15,20".
bool TK8JXC_SHBase::HasConformed() {
    std::string ids;
    for (int i = 0; i < GetBillDetailCount(); ++i) {
        if (!ids.empty()) ids += ",";
        ids += std::to_string(ShInt(Line(i), 1));
    }
    // An empty list would make "in ()", which is not valid SQL, so a bill without lines is
    // answered without a query.
    if (ids.empty()) return false;
    const platform::Variant count = GetK8Context().OpenValue(
        platform::Format(" select count(*) from jxc_shdb where pipestate=6 and rwid in (%s) ", {ids}));
    if (count.IsNull() || count.AsInteger() <= 0) return false;
    platform::K8MsgHint("记录已被其他人确认过,请重新刷新!");
    return true;
}

void TK8JXC_SHBase::WriteStore(bool write) {
    if (!write) return;
    auto& context = GetK8Context();
    for (int i = 0; i < GetBillDetailCount(); ++i) {
        TK8CacheItem& line = Line(i);
        // The money is price times total quantity, gifts included, rounded to two decimals: 3.333
        // times 3 is 9.999 and is stored as 10.
        line.FieldByColumnID(shbMoney).SetAsFloat(Round2(ShFloat(line, shbPrice) * ShFloat(line, shbTotalQty)));
        // Only direct lines without a store go on: they receive the department's own store, and
        // stay without one if DeptRealStore returns 0.
        if (ShInt(line, shbCGType) != cgtDirect || ShInt(line, shbStore) != 0) continue;
        if (const int32_t store = DeptRealStore(context, ShInt(line, shbDept)))
            line.FieldByColumnID(shbStore).SetAsInteger(store);
    }
}

void TK8JXC_SHBase::SetAuditor() {
    const std::string user = GetK8Context().GetCurrUser();
    Head().FieldByColumnID(shhAuditor).SetAsString(user);
    for (int i = 0; i < GetBillDetailCount(); ++i) Line(i).FieldByColumnID(shbAuditor).SetAsString(user);
}

// Confirmation, payables and budget travel in one request that is executed once at the end, after
// all parts have been filled.
void TK8JXC_SHBase::ExtRequest() {
    auto request = NewRequest();
    // The auditor must be in the lines before they are copied into the confirm job, or the copies
    // would lack it.
    SetAuditor();
    auto& confirm = request.Add<purchase_jobs::TSHInputJob>(purchase_jobs::jm_shi_ConfirmCheck);
    auto& yf = request.Add<purchase_jobs::TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData);
    const auto& lineLabel = platform::TableLabelByID(tbl_JXC_SHDB);
    const int n = GetBillDetailCount();
    for (int i = 0; i < n; ++i) lineLabel.CreateEmptyCacheItem(confirm).Assign(Line(i));
    // No payables document is made if the head's flag is set or the bill has no lines. The kind of
    // the first line decides the tag for the document and all its lines.
    if (ShInt(Head(), shhNoYF) == 0 && n > 0) {
        TK8CacheItem& first = Line(0);
        const int32_t tag = PayablesKindTag(ShInt(first, shbKind));
        TK8CacheItem& doc = AddPayablesDocument(yf, first, tag);
        platform::Currency sum;
        // Lines without positive money are left out. The sum is kept in Currency, so it does not
        // pick up binary rounding errors from adding doubles.
        for (int i = 0; i < n; ++i)
            if (ShFloat(Line(i), shbMoney) > 0) sum += platform::MoneyOf(AddPayablesLine(doc, Line(i), tag));
        doc.FieldByColumnID(ysMoney).SetAsFloat(sum.ToDouble());
        // If no line qualified, the empty document is taken out of the job again.
        if (doc.Count() == 0) yf.Clear();
    }
    TBudgetRecord budget;
    for (int i = 0; i < n; ++i) {
        TK8CacheItem& line = Line(i);
        const double money = ShFloat(line, shbMoney);
        // Store purchases and lines without positive money do not count against a department's
        // budget.
        if (money <= 0 || ShInt(line, shbCGType) == cgtStore) continue;
        // The budget amount includes the additional money: 100 plus 5 is entered as 105.
        budget.Items.push_back({ShInt(line, shbDept), ShInt(line, shbWP), money + ShFloat(line, shbAddMoney)});
    }
    budget.Action = baUpdate;
    // The owner frame is preferred for user interaction; a bill without a frame stands in itself.
    budget.UIUtil = GetOwnerFrame() ? GetOwnerFrame() : this;
    budget.Request = &request;
    // Has to run before Execute, while the request it was handed is still open.
    BudgetProcessForCG(budget);
    request.Execute();
}

void TK8JXC_SHBase::ActConfirm(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) {
        // Only a bill that is unaudited and neither new nor being edited can be confirmed, so the
        // confirmation never starts from unsaved input.
        info.Enabled = GetMasterCacheItem() && ShInt(Head(), shhPipeState) == 0 && GetBillState() != kBillNew &&
                       GetBillState() != kBillEditing;
        return;
    }
    if (mode != 2) return;
    if (!platform::K8MsgAsk("单据审核后将不能删除和修改，请确认是否要审核！")) return;
    // Checked after the question, since another user may confirm the lines while the dialog is
    // open.
    if (HasConformed()) return;
    // Set before the save, because BeforeSave and ExtSavedRequest choose their path by it.
    confirming_ = true;
    WriteStore(true);
    // Set before the forced save, so the new state is stored with the bill.
    Head().FieldByColumnID(shhPipeState).SetAsInteger(1);
    try {
        if (!ForcibleSaveBill()) platform::RaiseMsgToUI("单据保存失败。");
        ExtRequest();
    } catch (...) {
        // If the save or the request fails, the states return to 0 and the bill is saved again.
        // The reset must be explicit, because ExtSavedRequest leaves the head's state alone while
        // confirming_ is set.
        Head().FieldByColumnID(shhPipeState).SetAsInteger(0);
        for (int i = 0; i < GetBillDetailCount(); ++i) Line(i).FieldByColumnID(shbPipeState).SetAsInteger(0);
        SetBillState(kBillEditing);
        SaveBill();
        // Cleared only after the save, so that save runs without checks or questions, and before
        // rethrowing, so later saves are checked again.
        confirming_ = false;
        SetBillState(kBillBrowsed);
        throw;
    }
    RefreshCtrlColumnSets();
}

void TK8JXC_SHBase::ActCalcuPrice(platform::TQELUIActionInfo& info, int mode) {
    TK8CacheItem* line = CurrentLine();
    const bool editing = GetBillState() == kBillNew || GetBillState() == kBillEditing;
    if (mode == 1) {
        info.Enabled = line && editing;
        return;
    }
    if (mode != 2) return;
    if (!line || !editing) {
        platform::K8MsgHint("请选择要计算的表体数据！");
        return;
    }
    // The dialog works on local copies, so cancelling it leaves the line untouched.
    double total = ShFloat(*line, shbMoney), qty = ShFloat(*line, shbCheckQty);
    double price = ShFloat(*line, shbPrice), gift = ShFloat(*line, shbGiftQty);
    if (!DoCalcUnitPrice(total, qty, price, gift)) return;
    line->FieldByColumnID(shbCheckQty).SetAsFloat(qty);
    line->FieldByColumnID(shbGiftQty).SetAsFloat(gift);
    // The total is rebuilt from both parts, so 8 checked and 2 gift pieces give 10.
    line->FieldByColumnID(shbTotalQty).SetAsFloat(qty + gift);
    line->FieldByColumnID(shbPrice).SetAsFloat(price);
    line->FieldByColumnID(shbMoney).SetAsFloat(total);
    RefreshCtrlColumnSets(tbl_JXC_SHDB);
}

// The order lines offered for acceptance.

void TK8JXC_SHBase::GetGYSDataByGYSID(int32_t supplierID) {
    auto request = NewRequest();
    auto& job = request.Add<purchase_jobs::TSHInputJob>(purchase_jobs::jm_shi_LoadOrderData);
    job.Data.GYSID = supplierID;
    job.Data.CloseList = false;
    request.Execute();
    // Lines of an earlier selection are dropped, so the frame offers only what this supplier's
    // query returned.
    orderLines_.Clear();
    const auto& label = platform::TableLabelByID(platform::purchase_tables::tbl_JXC_CGJHDB);
    // The lines are copied because the job belongs to the request, which ends with this method,
    // while orderLines_ is needed later when the selection comes back.
    for (int i = 0; i < job.Count(); ++i)
        if (auto* line = dynamic_cast<TK8CacheItem*>(job.Items(i))) label.CreateEmptyCacheItem(orderLines_).Assign(*line);
    // orderLines_ must be filled by now, since FetchDataCollection builds the offered rows from
    // it.
    platform::GetFrameMgr().ShowModalFrame(this, trade_common_client::TFrmGLBillSelection::K8ClassID);
}

// Deletes from the last line to the first without asking, and stops if a deletion is refused,
// which would otherwise loop forever. The result tells whether there were lines before, not
// whether all are gone.
bool TK8JXC_SHBase::AskIfClearSubData() {
    const bool had = GetBillDetailCount() > 0;
    while (GetBillDetailCount() > 0)
        if (!DeleteItem(0, GetBillDetailCount() - 1)) break;
    return had;
}

trade_common_client::TBillSelectionGridHeadArr TK8JXC_SHBase::GetGridHeadArr() {
    using namespace platform::purchase_tables;
    return {{"订单号", jhbOrderCode}, {"订单日期", jhbOrderDate}, {"供应商", jhbGYSName}, {"金额", jhbMoney}};
}

uint32_t TK8JXC_SHBase::GetDataTableID() { return platform::purchase_tables::tbl_JXC_CGJHDB; }

// Makes one row per run of neighbouring lines with the same code, holding the first line's values
// and the run's total money. Codes A, A, B with 10, 5 and 7 give A with 15 and B with 7. Lines
// must arrive grouped by code: A, B, A would give three rows.
void RunSelectionRows(platform::TQELCollection& lines, platform::TQELCollection& rows, uint32_t table,
                      int16_t codeColumn, int16_t moneyColumn) {
    const auto& label = platform::TableLabelByID(table);
    std::string previous;
    TK8CacheItem* run = nullptr;
    platform::Currency sum;
    for (int i = 0; i < lines.Count(); ++i) {
        auto& line = *static_cast<TK8CacheItem*>(lines.Items(i));
        const std::string code = ShText(line, codeColumn);
        // The test for a missing run makes the first line open one even if its code is empty and
        // so equals the initial previous.
        if (!run || code != previous) {
            if (run) run->FieldByColumnID(moneyColumn).SetAsFloat(sum.ToDouble());
            run = &label.CreateEmptyCacheItem(rows);
            run->Assign(line);
            previous = code;
            sum = platform::Currency();
        }
        sum += platform::MoneyOf(ShFloat(line, moneyColumn));
    }
    // The loop writes a sum only when the next run begins, so the last one is written here.
    if (run) run->FieldByColumnID(moneyColumn).SetAsFloat(sum.ToDouble());
}

// Selection rows stand for whole runs, so lines are kept by code. If A is chosen from A with sort
// value 7, B with 3 and A with 2, the result is A with 2, then A with 7. Afterwards the lines
// follow sortColumn, so lines of one code need no longer be neighbours.
void KeepChosenRuns(platform::TQELCollection& kept, trade_common_client::TQELList& list, int16_t codeColumn,
                    int16_t sortColumn) {
    std::set<std::string> chosen;
    for (platform::TQELCollectionItem* item : list)
        if (auto* row = dynamic_cast<TK8CacheItem*>(item)) chosen.insert(ShText(*row, codeColumn));
    // Ownership moves out for filtering and sorting. Erased lines are destroyed with their
    // pointers, the others are handed back below.
    auto lines = kept.ReleaseAll();
    std::erase_if(lines, [&](const std::unique_ptr<platform::TQELBase>& l) {
        return !chosen.count(ShText(static_cast<TK8CacheItem&>(*l), codeColumn));
    });
    // A stable sort keeps lines with equal values in their earlier order.
    std::stable_sort(lines.begin(), lines.end(), [sortColumn](const auto& a, const auto& b) {
        return ShInt(static_cast<TK8CacheItem&>(*a), sortColumn) < ShInt(static_cast<TK8CacheItem&>(*b), sortColumn);
    });
    for (auto& l : lines) kept.Add(std::move(l));
}

// The column's read-only option and the control's own ReadOnly are set together, so both agree on
// whether the field can be edited.
void BindPanelFields(platform::TK8CtrlColumnSets& sets, std::span<const TPanelField> fields) {
    for (const TPanelField& f : fields) {
        sets.BindColumnSet(*f.Edit, f.Column, 255, 0, f.Shown);
        auto* cs = sets.FindColumnSet(f.Column);
        cs->SetOptions(f.Editable ? (cs->Options() & ~uint32_t(platform::ccoReadOnly)) | 0x4
                                  : cs->Options() | platform::ccoReadOnly);
        f.Edit->ReadOnly = !f.Editable;
    }
}

void PrintEveryGridRow(trade_common_client::TK8CGPrinter& printer, platform::TK8GridView& grid) {
    auto& info = printer.CreateGridPrintData();
    info.TitleRows.push_back(1);
    grid.SetRowCount(grid.RowCount() + 1);  // the copy drops the last row
    trade_common_client::MakePrintGridData(grid, printer.GridData(), true, &info);
    grid.SetRowCount(grid.RowCount() - 1);
}

void OrderSelectionRows(platform::TQELCollection& lines, platform::TQELCollection& rows) {
    using namespace platform::purchase_tables;
    RunSelectionRows(lines, rows, tbl_JXC_CGJHDB, jhbOrderCode, jhbMoney);
}

void KeepChosenOrders(platform::TQELCollection& orderLines, trade_common_client::TQELList& list) {
    using namespace platform::purchase_tables;
    // Sorting by goods ID puts the same goods from different chosen orders next to each other.
    KeepChosenRuns(orderLines, list, jhbOrderCode, jhbWP);
}

void TK8JXC_SHBase::FetchDataCollection(platform::TQELCollection& collection) {
    OrderSelectionRows(orderLines_, collection);
}

void TK8JXC_SHBase::FeedBackSelectedList(trade_common_client::TQELList& list) {
    using namespace platform::purchase_tables;
    // A new selection replaces the bill's lines instead of adding to them.
    AskIfClearSubData();
    KeepChosenOrders(orderLines_, list);

    auto& context = GetK8Context();
    // Finds the unit by its name. An unknown name keeps its text with ID 0 and an empty code; an
    // empty name clears all three columns.
    auto unit = [&](const std::string& name, TK8CacheItem& row, int16_t id, int16_t code, int16_t text) {
        TK8CacheItem* u = name.empty() ? nullptr : context.LookUpBaseData(platform::tbl_MeasureUnit, 8, platform::Variant(name));
        row.FieldByColumnID(id).SetAsInteger(u ? ShInt(*u, 1) : 0);
        row.FieldByColumnID(code).SetAsString(u ? ShText(*u, 6) : "");
        row.FieldByColumnID(text).SetAsString(u ? ShText(*u, 8) : name);
    };
    BeginUpdate();
    try {
        for (int i = 0; i < orderLines_.Count(); ++i) {
            auto& line = *static_cast<TK8CacheItem*>(orderLines_.Items(i));
            // The new line goes to the end, which is why it is read back as the last one.
            InsertItem(0, -1);
            TK8CacheItem& row = Line(GetBillDetailCount() - 1);
            row.FieldByColumnID(shbWP).SetAsInteger(ShInt(line, jhbWP));
            row.FieldByColumnID(shbWPCode).SetAsString(ShText(line, jhbWPCode));
            row.FieldByColumnID(shbWPName).SetAsString(ShText(line, jhbWPName));
            row.FieldByColumnID(shbWPModel).SetAsString(ShText(line, jhbWPModel));
            row.FieldByColumnID(shbDept).SetAsInteger(ShInt(line, jhbDept));
            row.FieldByColumnID(shbDeptCode).SetAsString(ShText(line, jhbDeptCode));
            row.FieldByColumnID(shbDeptName).SetAsString(ShText(line, jhbDeptName));
            row.FieldByColumnID(shbStore).SetAsInteger(ShInt(line, jhbStore));
            row.FieldByColumnID(shbStoreCode).SetAsString(ShText(line, jhbStoreCode));
            row.FieldByColumnID(shbStoreName).SetAsString(ShText(line, jhbStoreName));
            row.FieldByColumnID(shbGYS).SetAsInteger(ShInt(line, jhbGYS));
            row.FieldByColumnID(shbCGY).SetAsInteger(ShInt(line, jhbBuyer));
            unit(ShText(line, jhbUnitName), row, shbOrderDW, shbOrderDWCode, shbOrderUnitName);
            unit(ShText(line, jhbUnitName2), row, shbDW, shbDWCode, shbDWName);
            row.FieldByColumnID(shbPubRelation).SetAsInteger(ShInt(line, jhbPubRelation));
            int32_t type = ShInt(line, jhbCGType);
            // A one-off order line with a department and no store becomes a direct purchase if the
            // department's store is of kind 1 or 2; otherwise the order's type stays.
            if (type == cgtOneOff && ShInt(line, jhbDept) != 0 && ShInt(line, jhbStore) == 0) {
                int32_t kind = -1;
                bool hasStore = false;
                DeptRealStore(context, ShInt(line, jhbDept), &hasStore, &kind);
                if (kind == 1 || kind == 2) type = cgtDirect;
            }
            row.FieldByColumnID(shbCGType).SetAsInteger(type);
            const double rate = ShFloat(line, jhbRate);
            const double ordered = ShFloat(line, jhbRealQty);
            row.FieldByColumnID(shbRate).SetAsFloat(rate);
            row.FieldByColumnID(shbPrice).SetAsFloat(ShFloat(line, jhbPrice));
            row.FieldByColumnID(shbOrderQty).SetAsFloat(ordered);
            // The plan quantity is the ordered quantity times the rate: 5 ordered at a rate of 12
            // gives 60.
            row.FieldByColumnID(shbPlanQty).SetAsFloat(ordered * rate);
            row.FieldByColumnID(shbBatchArrive).SetAsInteger(ShInt(line, jhbBatchArrive));
            row.FieldByColumnID(shbPipeState).SetAsInteger(0);
            // Nothing has been accepted yet, so checked, gift and total quantity start at 0
            // whatever was ordered.
            row.FieldByColumnID(shbCheckQty).SetAsFloat(0);
            row.FieldByColumnID(shbGiftQty).SetAsFloat(0);
            row.FieldByColumnID(shbTotalQty).SetAsFloat(0);
            row.FieldByColumnID(shbAddMoney).SetAsFloat(0);
            row.FieldByColumnID(shbMoney).SetAsFloat(0);  // price times a total of 0
            row.FieldByColumnID(shbKind).SetAsInteger(0);
        }
    } catch (...) {
        // Balances BeginUpdate on failure as well, before the error goes on to the caller.
        EndUpdate();
        throw;
    }
    EndUpdate();
    RefreshCtrlColumnSets();
}

}  // namespace purchase_client
