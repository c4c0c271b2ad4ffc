/*
 * Carries requisitions from entry to submission, cancellation or approval. A shared model checks
 * the head, copies its values onto the lines at save and fills lines from stock or template
 * queries; the department, stock and kitchen models add their kind number, goods filters and save
 * checks on top of it. The internal purchase has its own tables but uses the same submit, budget
 * and stock helpers, so both pairs of tables must agree on the sqh and sqb column numbers.
 * Progress is held in the head's submitted flag and the lines' pipe state. Scripts reach
 * cancelling and completing through a registered wrapper.
 */
#include "K8JXC_Util_BM_SQD.h"

#include <algorithm>
#include <cmath>

#include "K8JXC_Job_SGProcess.h"
#include "K8JXC_Util_BudgetFA.h"
#include "K8JXC_Util_CGDefine.h"
#include "K8JXC_Util_CGFilter.h"
#include "K8_Util_JXCUI.h"
#include "platform/billdesign/billactions.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/enumlist.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_tables;
using platform::TK8CacheItem;
using platform::TK8CtrlColumnSet;

// A new concrete model has to be added to this list. TK8JXCBM_SQD is not in it, as it serves as
// the parent of the requisition models.
K8_REGISTER_BILLMODELS(TK8JXCBM_SQD_BM, TK8JXCBM_SQD_KC, TK8JXCBM_SQD_CF, TK8JXCBM_Internal_SQD, TK8JXCCGCommUseWPModel);

namespace {

// A static object ties the script wrapper to the life of the program: its constructor registers
// the wrapper during static initialization and its destructor takes it out again.
const struct TWrapperRegistration {
    TWrapperRegistration() { platform::scriptpack::ObjectWrappers().RegisterObjectWrapper<TK8JXCObjWrapper>(); }
    ~TWrapperRegistration() { platform::scriptpack::ObjectWrappers().UnRegisterObjectWrapper<TK8JXCObjWrapper>(); }
} kWrapperRegistration;

// The three readers cast const away to reach FieldByColumnID but only read the value, which lets
// them be used on lines held by const reference.
int32_t IntOf(const TK8CacheItem& row, int16_t column) {
    return const_cast<TK8CacheItem&>(row).FieldByColumnID(column).AsInteger();
}
double FloatOf(const TK8CacheItem& row, int16_t column) {
    return const_cast<TK8CacheItem&>(row).FieldByColumnID(column).AsFloat();
}
std::string TextOf(const TK8CacheItem& row, int16_t column) {
    return const_cast<TK8CacheItem&>(row).FieldByColumnID(column).AsString();
}

// The goods a requisition's goods lookup keeps, as a person reads the
// restriction: the stock goods (option WZFD: 库存物品 ticked; otherwise
// ABC分类 A) of the head's store are the store requisition's, the others
// the department's and the kitchen's.
std::string StoreGoodsWords(bool wzfd, int32_t storeID) {
    // A store that is not in the base data is named by its number, so the message can still be
    // formed.
    TK8CacheItem* store = platform::CurrentUIContext().GetBaseDataProvider(platform::tbl_Store).FindByRwID(storeID);
    const std::string name = store ? platform::Trim(TextOf(*store, platform::bcName)) : std::to_string(storeID);
    return "库房申购单只能申购仓库为“" + name + "”" + (wzfd ? "、勾选了“库存物品”" : "、ABC分类为 A") +
           "的物品（在“物品”中设置其仓库和" + (wzfd ? "库存物品" : "ABC分类") + "）";
}
std::string NonStockGoodsWords(bool wzfd) {
    return std::string("申购单只能申购非库存物品：") + (wzfd ? "没有勾选“库存物品”" : "ABC分类不是 A") +
           "的物品（库存物品由库房申购单申购）";
}

// Submits a purchasing bill: the question, then the head's submitted flag
// 1, every line's pipe state 1 and a forced save.
bool SubmitBill(trade_common_client::TK8JXCBillModel& m, const std::string& question) {
    if (!platform::K8MsgAsk(question)) return false;
    m.GetMasterCacheItem()->FieldByColumnID(sqhSubmitted).SetAsInteger(1);
    auto& data = m.BillDataObj();
    // The state is written to each line whatever it was before, unlike the cancelling below, which
    // looks at the old state.
    for (int i = 0; i < data.DetailCount(); ++i) data.DetailItem(i).FieldByColumnID(sqbPipeState).SetAsInteger(1);
    return m.ForcibleSaveBill();
}

// Cancels a submission: the question, then the flag 0 and submitted lines
// back to new, saved.
bool UnsubmitBill(trade_common_client::TK8JXCBillModel& m, const std::string& question) {
    if (!platform::K8MsgAsk(question)) return false;
    m.GetMasterCacheItem()->FieldByColumnID(sqhSubmitted).SetAsInteger(0);
    auto& data = m.BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) {
        auto state = data.DetailItem(i).FieldByColumnID(sqbPipeState);
        // Only state 1 is undone. A line that BillComplete moved to 3, or BillCancel to -1, keeps
        // its state.
        if (state.AsInteger() == 1) state.SetAsInteger(0);
    }
    return m.ForcibleSaveBill();
}

// A model without a head record counts as not submitted.
bool IsSubmitted(const trade_common_client::TK8JXCBillModel& m) {
    return m.GetMasterCacheItem() && IntOf(*m.GetMasterCacheItem(), sqhSubmitted) == 1;
}

// A submitted bill refuses with the message.
bool NotSubmitted(const trade_common_client::TK8JXCBillModel& m, const char* message) {
    if (!IsSubmitted(m)) return true;
    platform::K8MsgHint(message);
    return false;
}

constexpr const char* kModifySubmitted = "申购单已经提交，不能再进行修改操作。";
constexpr const char* kDeleteSubmitted = "申购单已经提交，不能再进行删除操作。";

// The budget query of the current line's goods in the department; the
// goods stock of the current line's goods in the store (0: none).
void BudgetOfCurrentLine(TK8JXCBM_BaseD& m, platform::TQELUIActionInfo& info, int mode) {
    // The department is read before the mode is looked at, since both modes need it; 0 stands for
    // no head or no department and disables the action.
    const int32_t dept = m.GetMasterCacheItem() ? IntOf(*m.GetMasterCacheItem(), sqhDept) : 0;
    if (mode == 1) {
        info.Enabled = dept != 0;
        return;
    }
    if (mode != 2) return;
    TK8CacheItem* line = m.HasDetail() ? m.GetDetailCtrlColumnSets().CurrentItem() : nullptr;
    TBudgetRecord r;
    // The goods may be 0: with department 12 and no current line the record is {12, 0, 0}.
    r.Items = {{dept, line ? IntOf(*line, sqbWP) : 0, 0}};
    r.Action = baQuery;
    r.UIUtil = m.GetOwnerFrame() ? m.GetOwnerFrame() : &m;
    BudgetProcessForCG(r);
}

// The caller chooses the store: the requisitions pass the head's store, the internal purchase
// passes 0.
void StockOfCurrentLine(TK8JXCBM_BaseD& m, platform::TQELUIActionInfo& info, int mode, int32_t store) {
    TK8CacheItem* line = m.HasDetail() ? m.GetDetailCtrlColumnSets().CurrentItem() : nullptr;
    if (mode == 1) {
        info.Enabled = line && IntOf(*line, sqbWP) != 0;
        return;
    }
    // Execution repeats the test made for enabling, because the current line can change or vanish
    // between the two calls.
    if (mode != 2 || !line || IntOf(*line, sqbWP) == 0) return;
    ShowStockYE({IntOf(*line, sqbWP), nullptr, m.GetOwnerFrame(), store});
}

}  // namespace

// ---- the common requisition model --------------------------------------------------------

void TK8JXCBM_SQD::InitModel() {
    TK8JXCBM_BaseD::InitModel();
    // The option is read once here and kept. Filters and save checks of the derived models rely on
    // wzfd_, so a later change of the option does not reach a model that is already open.
    wzfd_ = trade_common_client::WZFDFilter(GetK8Context());
}

void TK8JXCBM_SQD::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCBM_BaseD::DefineObjFilter(definer);
    // Wraps a member function as a BindAction callback. The callback holds this, so it must not be
    // called once the model is gone.
    auto bind = [this](int id, void (TK8JXCBM_SQD::*handler)(platform::TQELUIActionInfo&, int)) {
        BindAction(id, [this, handler](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
            (this->*handler)(info, mode);
        });
    };
    bind(cgaConfirm, &TK8JXCBM_SQD::ActionConfirmBill);
    bind(cgaBudget, &TK8JXCBM_SQD::ActionBudgetQ);
    bind(cgaWPKC, &TK8JXCBM_SQD::ActionWPKCQuery);
    bind(cgaLoadLowKC, &TK8JXCBM_SQD::ActionLoadLowKCWP);
    bind(cgaCommUseWP, &TK8JXCBM_SQD::ActionCommUseWPSel);
}

bool TK8JXCBM_SQD::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_SQDH;
    detail = tbl_JXC_SQDB;
    assist = 0;
    return true;
}

// Adds one action behind the base tool-bar, so the base has to be called first.
void TK8JXCBM_SQD::DefineActionData(platform::TActionItemDefiner& definer) {
    TK8JXCBM_BaseD::DefineActionData(definer);
    definer.AddItem(cgaCommUseWP, "常用物品", 14);
}

// Head() is used without a test, so callers that can run without a bill check GetMasterCacheItem
// first, as ActionWPKCQuery does.
int32_t TK8JXCBM_SQD::HeadInt(int16_t column) const { return IntOf(Head(), column); }

// A quantity of 0 or -1 is refused with a message and 0.5 passes. BeforeSave calls this for each
// filled line unless skipQtyCheck_ is set.
bool TK8JXCBM_SQD::CheckBodyItemIsOK(TK8CacheItem& line) {
    if (FloatOf(line, sqbRqrQty) > 0) return true;
    platform::K8MsgWarnEx("申购数量必须大于零！");
    return false;
}

// Checks the bill and makes its lines carry the head's values. Derived models call this before
// their own checks, so those see lines that are already filled from the head.
bool TK8JXCBM_SQD::BeforeSave() {
    if (!TK8JXCBM_BaseD::BeforeSave()) return false;
    TK8CacheItem& head = Head();
    if (HeadInt(sqhApplicant) == 0) {
        platform::K8MsgWarnEx("申请人不能为空。");
        return false;
    }
    if (platform::Trim(TextOf(head, 6)).empty()) {
        platform::K8MsgWarnEx("申购单号不能为空。");
        return false;
    }
    // Only a new bill has the flag cleared. An existing one keeps it, because Submit sets the flag
    // to 1 just before a save.
    if (GetBillState() == kBillNew) head.FieldByColumnID(sqhSubmitted).SetAsInteger(0);
    auto& data = BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) {
        TK8CacheItem& line = data.DetailItem(i);
        // Empty entry rows are left as they are and are not held to the quantity rule.
        if (line.GetValuesZero()) continue;
        // The kitchen model sets skipQtyCheck_, since it removes lines without a quantity itself
        // after this method succeeds.
        if (!skipQtyCheck_ && !CheckBodyItemIsOK(line)) return false;
        line.FieldByColumnID(sqbDept).SetAsInteger(HeadInt(sqhDept));
        line.FieldByColumnID(sqbRef).SetAsInteger(HeadInt(sqhRef));
        line.FieldByColumnID(sqbApplicant).SetAsInteger(HeadInt(sqhApplicant));
        line.FieldByColumnID(sqbStore).SetAsInteger(HeadInt(sqhStore));
        // Head columns 6 and 15 are addressed by plain number; 6 is the requisition number tested
        // above and 15 supplies the line's date.
        line.FieldByColumnID(sqbSQCode).SetAsString(TextOf(head, 6));
        line.FieldByColumnID(sqbRemark).SetAsString(TextOf(head, sqhRemark));
        line.FieldByColumnID(sqbSQDate).SetAsFloat(FloatOf(head, 15));
        line.FieldByColumnID(sqbKind).SetAsInteger(HeadInt(sqhKind));
        // The line's own value wins. With 7 in the head, a line holding 0 gets 7 and a line
        // holding 5 keeps 5; a head value of 0 changes nothing.
        if (IntOf(line, sqbRef2) == 0 && HeadInt(sqhRef2) != 0) line.FieldByColumnID(sqbRef2).SetAsInteger(HeadInt(sqhRef2));
    }
    // The refusal depends on RaiseMsgToUI leaving the method, as the next statement reports
    // success.
    if (data.DetailCount() == 0) platform::RaiseMsgToUI("表体记录为空不能保存。");
    return true;
}

bool TK8JXCBM_SQD::BillCanModify() {
    // The base decides first, so the message about a submitted bill appears only when the base
    // would have allowed the change.
    return TK8JXCBM_BaseD::BillCanModify() && NotSubmitted(*this, kModifySubmitted);
}

bool TK8JXCBM_SQD::BillCanDelete() {
    return TK8JXCBM_BaseD::BillCanDelete() && NotSubmitted(*this, kDeleteSubmitted);
}

// The argument plays no part; the answer comes from the head's flag.
bool TK8JXCBM_SQD::CheckIsAudit(bool) { return IsSubmitted(*this); }

bool TK8JXCBM_SQD::Submit(const std::string& question) { return SubmitBill(*this, question); }

bool TK8JXCBM_SQD::AuditBill(bool audit) {
    if (audit) return Submit("请确认是否要提交单据审批？\r\n注:提交后将不能再修改本单据。");
    // Cancelling a submission reopens the bill: flag 0 and submitted lines back to new.
    return UnsubmitBill(*this, "请确认是否要取消提交单据审批？");
}

void TK8JXCBM_SQD::ActionConfirmBill(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) {
        // Submitting needs a bill that has been stored: a new one stays disabled until its first
        // save.
        info.Enabled = GetMasterCacheItem() && !IsSubmitted(*this) && GetBillState() != kBillNew;
        return;
    }
    if (mode == 2) Submit("请确认是否要提交单据审批？\r\n注:提交后将不能再修改本单据。");
}

void TK8JXCBM_SQD::ActionBudgetQ(platform::TQELUIActionInfo& info, int mode) { BudgetOfCurrentLine(*this, info, mode); }

void TK8JXCBM_SQD::ActionWPKCQuery(platform::TQELUIActionInfo& info, int mode) {
    StockOfCurrentLine(*this, info, mode, GetMasterCacheItem() ? HeadInt(sqhStore) : 0);
}

// Deletes from the last line towards the first and stops at the first refusal, which avoids an
// endless loop but can leave lines on the bill.
void TK8JXCBM_SQD::RemoveAllLines() {
    while (GetBillDetailCount() > 0)
        if (!DeleteItem(0, GetBillDetailCount() - 1)) break;
}

// Replaces the bill's lines by the given rows. A row must hold at least six values in this order:
// goods ID, code, name, model, unit name, quantity. The result is false, with the bill untouched,
// when there are no rows or the user declines; a bill without lines is filled without a question.
bool TK8JXCBM_SQD::ReplaceLines(const std::vector<std::vector<platform::Variant>>& rows) {
    if (rows.empty()) return false;
    if (GetBillDetailCount() > 0 && !platform::K8MsgAsk("新增物品将会覆盖已有物品请确认是否删除已有数据？")) return false;
    // Updates are held back while lines are removed and inserted. EndUpdate has to run on success
    // and on failure alike, hence the catch that rethrows.
    BeginUpdate();
    try {
        RemoveAllLines();
        for (const auto& r : rows) {
            InsertItem(0, -1);
            // The new line is fetched as the last one, which matches inserting at position -1.
            TK8CacheItem& line = BillDataObj().DetailItem(GetBillDetailCount() - 1);
            line.FieldByColumnID(sqbWP).SetAsInteger(r[0].AsInteger());
            line.FieldByColumnID(sqbWPCode).SetAsString(r[1].AsString());
            line.FieldByColumnID(sqbWPName).SetAsString(r[2].AsString());
            line.FieldByColumnID(sqbWPModel).SetAsString(r[3].AsString());
            line.FieldByColumnID(sqbUnitName).SetAsString(r[4].AsString());
            line.FieldByColumnID(sqbRqrQty).SetAsFloat(r[5].AsDouble());
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    RefreshCtrlColumnSets();
    return true;
}

void TK8JXCBM_SQD::ActionLoadLowKCWP(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) {
        info.Enabled = GetMasterCacheItem() && HeadInt(sqhStore) != 0;
        return;
    }
    if (mode != 2) return;
    auto request = NewRequest();
    auto& job = request.Add<purchase_jobs::TSGBillApproveJob>(purchase_jobs::jm_sgba_LoadLowKCWP);
    job.Data.StoreID = HeadInt(sqhStore);
    request.Execute();
    std::vector<std::vector<platform::Variant>> rows;
    // Without a record set the list stays empty, and ReplaceLines then leaves the present lines
    // alone.
    if (auto rs = job.RecordSet()) {
        for (rs->First(); !rs->Eof(); rs->Next()) {
            std::vector<platform::Variant> r;
            for (int f = 0; f < 6; ++f) r.push_back(rs->Fields(f).Value());
            // A negative quantity becomes 0, so -4 is entered as 0 while 6 stays 6. A line left at
            // 0 is then stopped by the quantity check at save, until the user enters an amount.
            r[5] = platform::Variant(std::max(0.0, r[5].AsDouble()));
            rows.push_back(std::move(r));
        }
    }
    ReplaceLines(rows);
}

void TK8JXCBM_SQD::ActionCommUseWPSel(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) {
        // The template replaces lines, so the action is open only while the bill is being entered
        // or edited.
        info.Enabled = GetBillState() == kBillNew || GetBillState() == kBillEditing;
        return;
    }
    if (mode != 2) return;
    TJXCCGCommUseWPSelAtom atom;
    // The dialog gets the address of the local atom and leaves the chosen template's number in it.
    // A result other than 1 ends the action before the query.
    if (platform::GetFrameMgr().ShowModalFrame(GetOwnerFrame(), cls_CommUseWPSelFrame, &atom, 0) != 1) return;
    // The selected columns follow the order ReplaceLines expects, with the quantity last. The left
    // joins keep a template line even when its goods or unit record is not found.
    auto rs = GetK8Context().OpenRecordSet(platform::Format(
        "select B.WPID,wp.StdCode as WPCOde, Wp.Stdname as WPName, wp.wpmode as XHGG,JLdw.stdName as JLDWName,B.Qty "
        "from jxc_commuseWpB B \r\n left join jc_wp wp on B.wpid = wp.rwid \r\n left join jc_jldw jldw on wp.jldwid = "
        "jldw.rwid \r\n where MstrID = %d ",
        {atom.TemplateID}));
    std::vector<std::vector<platform::Variant>> rows;
    for (; rs && !rs->Eof(); rs->Next()) {
        std::vector<platform::Variant> r;
        for (int f = 0; f < 6; ++f) r.push_back(rs->Fields(f).Value());
        rows.push_back(std::move(r));
    }
    ReplaceLines(rows);
}

// Keeps price, quantity and money of the current line in step. Quantity 4 at price 2.5 gives money
// 10; changing the money to 12 then gives price 3. The column edited decides which value is
// derived, so the user's own entry is not overwritten.
void TK8JXCBM_SQD::CCSValueChangeEvent(uint32_t table, TK8CtrlColumnSet& cs) {
    TK8JXCBM_BaseD::CCSValueChangeEvent(table, cs);
    if (table != tbl_JXC_SQDB) return;
    TK8CacheItem* line = GetDetailCtrlColumnSets().CurrentItem();
    if (!line) return;
    const int16_t column = cs.ColumnID();
    if (column == sqbRqrQty || column == sqbPrice) {
        line->FieldByColumnID(sqbMoney).SetAsFloat(FloatOf(*line, sqbPrice) * FloatOf(*line, sqbRqrQty));
    } else if (column == sqbMoney) {
        const double qty = FloatOf(*line, sqbRqrQty);
        // With quantity 0 the price becomes 0, which avoids a division by zero.
        line->FieldByColumnID(sqbPrice).SetAsFloat(qty == 0 ? 0.0 : FloatOf(*line, sqbMoney) / qty);
    } else {
        // Other columns affect none of the three values, so the refresh is skipped.
        return;
    }
    RefreshCtrlColumnSets(tbl_JXC_SQDB);
}

// The price of the newest matching row, where newest means the highest row ID among rows in pipe
// state 6. Goods without such a row give 0.
double TK8JXCBM_SQD::GetLastPrice(int32_t goodsID) {
    const platform::Variant v = GetK8Context().OpenValue(platform::Format(
        "select top 1 UnitPrice from Jxc_shdb where pipestate=6 and wpid= %d order by Rwid  desc ", {goodsID}));
    return v.IsNull() ? 0.0 : v.AsDouble();
}

// Completes a line after goods were picked. The derived models call this first and then add their
// own supplier, price or stock steps.
void TK8JXCBM_SQD::CCSAfterQueryRefData(uint32_t table, TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom) {
    TK8JXCBM_BaseD::CCSAfterQueryRefData(table, cs, atom);
    if (table != tbl_JXC_SQDB || cs.ColumnID() != sqbWPCode) return;
    if (TK8CacheItem* line = GetDetailCtrlColumnSets().CurrentItem()) {
        // The goods picked bring their unit's name, as the line shows it.
        auto& context = GetK8Context();
        if (TK8CacheItem* wp = context.GetBaseDataProvider(platform::tbl_Goods).FindByRwID(IntOf(*line, sqbWP))) {
            TK8CacheItem* unit =
                context.GetBaseDataProvider(platform::tbl_MeasureUnit).FindByRwID(IntOf(*wp, platform::wpUnit));
            // Goods without a known unit get an empty name, so the name of the previously picked
            // goods' unit does not remain on the line.
            line->FieldByColumnID(sqbUnitName).SetAsString(unit ? TextOf(*unit, 8) : std::string());
        }
        line->FieldByColumnID(sqbLastPrice).SetAsFloat(GetLastPrice(IntOf(*line, sqbWP)));
        RefreshCtrlColumnSets(tbl_JXC_SQDB);
    }
}

// The bill must be in editing state before its values change: one that is not yet there is opened
// with ModBill, and a refusal ends the method with nothing altered. Head and lines then get state
// -1 and go through the normal save.
bool TK8JXCBM_SQD::BillCancel() {
    if (GetBillState() != kBillEditing && !ModBill()) return false;
    Head().FieldByColumnID(sqhPipeState).SetAsInteger(-1);
    auto& data = BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) data.DetailItem(i).FieldByColumnID(sqbPipeState).SetAsInteger(-1);
    return SaveBill();
}

// Approves the bill as a whole. Its lines are marked, copied into one job and sent in a single
// request, without passing through SaveBill and its checks. The method returns true once Execute
// has come back.
bool TK8JXCBM_SQD::BillComplete() {
    Head().FieldByColumnID(sqhPipeState).SetAsInteger(1);
    auto& context = GetK8Context();
    // The floor keeps the day without the time, and computing it once gives all lines the same
    // date.
    const double today = std::floor(platform::Now());
    auto& data = BillDataObj();
    auto request = NewRequest();
    auto& job = request.Add<purchase_jobs::TSGBillApproveJob>(purchase_jobs::jm_sgba_SaveTrackApprove);
    for (int i = 0; i < data.DetailCount(); ++i) {
        TK8CacheItem& line = data.DetailItem(i);
        line.FieldByColumnID(sqbPipeState).SetAsInteger(3);
        line.FieldByColumnID(sqbApprvDate).SetAsFloat(today);
        line.FieldByColumnID(sqbApprover).SetAsString(context.GetCurrUser());
        // An approved quantity of 0 means none was entered. A line asking for 8 with 0 approved
        // gets 8, while one with 5 approved keeps 5.
        if (FloatOf(line, sqbApprvQty) == 0) line.FieldByColumnID(sqbApprvQty).SetAsFloat(FloatOf(line, sqbRqrQty));
        // The job receives its own copy of the line, so the copy must be made after the fields
        // above are set.
        platform::TableLabelByID(tbl_JXC_SQDB).CreateEmptyCacheItem(job).Assign(line);
    }
    request.Execute();
    return true;
}

// ---- department requisition --------------------------------------------------------------

void TK8JXCBM_SQD_BM::AfterAdd() {
    TK8JXCBM_SQD::AfterAdd();
    // The kind is set after the base has made the head. The kitchen model runs this method too and
    // then replaces 0 with its own number.
    Head().FieldByColumnID(sqhKind).SetAsInteger(0);
    std::string name;
    // Without a default item the name is left empty.
    if (auto item = platform::GetDefaultEnumItemByID(135)) name = item->Caption;
    Head().FieldByColumnID(sqhKindName).SetAsString(name);
}

void TK8JXCBM_SQD_BM::CCSBeforeQueryRefData(uint32_t table, TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                                            bool& accept) {
    TK8JXCBM_SQD::CCSBeforeQueryRefData(table, cs, atom, accept);
    if (table != tbl_JXC_SQDB) return;
    // Any lookup on a line needs the department first. The message must end the method here, or
    // the lookup would go on without one.
    if (HeadInt(sqhDept) == 0) platform::RaiseMsgToUI("请先选择部门。");
    if (cs.ColumnID() != sqbWPCode) return;
    // A local copy lets the filter capture the plain value instead of reaching back into the
    // model.
    const bool wzfd = wzfd_;
    atom.SetUserDynamicFilter(
        [wzfd](platform::TBaseDataAtom&, TK8CacheItem& row) {
            // With the option on, the goods' stock flag decides; with it off, the ABC class does,
            // where "a" counts as "A" and an empty class passes. The wording handed over below
            // must describe the same rule.
            if (wzfd) return IntOf(row, platform::wpStock) == 0;
            return platform::UpperCase(TextOf(row, platform::wpABCClass)) != "A";
        },
        this, NonStockGoodsWords(wzfd));
}

void TK8JXCBM_SQD_BM::CCSAfterQueryRefData(uint32_t table, TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom) {
    TK8JXCBM_SQD::CCSAfterQueryRefData(table, cs, atom);
    // The lookup column is the one after sqhDept. The question is asked only when the first line
    // is filled, since a bill with an empty first row is taken to hold nothing worth clearing.
    if (table == tbl_JXC_SQDH && cs.ColumnID() == sqhDept + 1 && GetBillDetailCount() > 0 &&
        !BillDataObj().DetailItem(0).GetValuesZero()) {
        if (!platform::K8MsgAsk("是否清空表体数据?")) return;
        RemoveAllLines();
        RefreshCtrlColumnSets();
        return;
    }
    if (!wzfd_ || table != tbl_JXC_SQDB || cs.ColumnID() != sqbWPCode) return;
    TK8CacheItem* line = GetDetailCtrlColumnSets().CurrentItem();
    if (!line) return;
    // Looks for a quotation of the goods that is not marked invalid, meets the state and approval
    // conditions, and is still valid on the bill's date, taken from head column 15 rather than
    // from today. A bill dated the 10th thus accepts a quotation ending on the 10th.
    auto rs = GetK8Context().OpenRecordSet(platform::Format(
        " select DefGHSID,GYS.Stdcode,GYS.Stdname,P.DefPrice from  jxc_xjd_p P left join jc_GYS GYS on P.DefGHSID = "
        "GYS.rwid where P.WPID = %d and p.IsInvalid=0 and P.InvalidDate>='%s'  and P.Pipestate=1 and "
        "P.ApproveResult=-1",
        {IntOf(*line, sqbWP), platform::DateToStr(FloatOf(Head(), 15))}));
    // Without a quotation the supplier and price already on the line stay.
    if (!rs || rs->Eof()) return;
    line->FieldByColumnID(sqbGYS).SetAsInteger(rs->Fields(0).AsInteger());
    // The supplier's code and name sit in the two columns right after its ID, so these three
    // columns must stay adjacent.
    line->FieldByColumnID(sqbGYS + 1).SetAsString(rs->Fields(1).AsString());
    line->FieldByColumnID(sqbGYS + 2).SetAsString(rs->Fields(2).AsString());
    line->FieldByColumnID(sqbPrice).SetAsFloat(rs->Fields(3).AsFloat());
    RefreshCtrlColumnSets(tbl_JXC_SQDB);
}

// ---- stock requisition and the stock warning ----------------------------------------------

std::string KCWarnSQL(int32_t storeID, const std::string& goodsList, int32_t billID) {
    // This bill's own stored lines are its current lines, counted as requested below.
    return platform::Format(
        "select rwid,Stdcode,Stdname,YEQty+YEInQty_U-YEOutQty_U as SumQty, \r\n\tYEQty,YEInQty_U,YEOutQty_U,MaxQty,"
        "MinQty,SafeQty \r\n from ( \r\n select distinct Wp.Rwid, Wp.StdCode,WP.StdName,\r\n\tkcye.YEQty,"
        "kcye.YEOutQty_U+ (select isnull(sum(isnull(ReturnNumber,0)),0) from cgthdb b join cgthdh h on b.masterid = "
        "h.rwid \r\n where B.Storeid =kcye.StoreID and  h.billstate<=0  and b.wpid = wp.rwid) as YEOutQty_U,\r\n "
        "wp.MaxQty,wp.MinQty,wp.SafeQty,\r\n\t(select isnull(sum(rqrQty),0) from jxc_sqdb  where Storeid =kcye.StoreID "
        "and  pipestate>=0  and pipestate <3 and wpid = wp.rwid and MstrID<>%d)\r\n\t+\r\n\t(select "
        "isnull(sum(RealQty),0) from jxc_cgjhdb  where Storeid =kcye.StoreID and  pipestate>=0  and pipestate <9 and "
        "wpid = wp.rwid)\r\n\t+\r\n\t(select isnull(sum(checknum),0) from jxc_shdb  where Storeid =kcye.StoreID and  "
        "pipestate>=0  and pipestate <6 and wpid = wp.rwid)\r\n   as YEInQty_U\r\n from jxc_kcye kcye left join jc_wp "
        "wp on kcye.wpid=wp.rwid\r\n where kcye.Storeid =%d and kcye.wpid in (%s) \r\n ) tt",
        {billID, storeID, goodsList});
}

// Reads the stock figures of the goods in one store into plain records, which lets KCWarnMessages
// judge them without a database. Field 1, the code, is not used, and the other indexes must follow
// the column order of KCWarnSQL.
std::vector<TKCWarnRow> KCWarnRows(platform::TK8UIContext& context, int32_t storeID, const std::vector<int32_t>& goods,
                                   int32_t billID) {
    std::string list;
    // Goods 3 and 7 give "3,7". The IDs are integers and go straight into the query's IN list,
    // where a repeated ID does no harm.
    for (int32_t id : goods) list += (list.empty() ? "" : ",") + std::to_string(id);
    // An empty IN list would not be valid SQL, so 0 takes its place.
    if (list.empty()) list = "0";
    std::vector<TKCWarnRow> rows;
    auto rs = context.OpenRecordSet(KCWarnSQL(storeID, list, billID));
    for (; rs && !rs->Eof(); rs->Next()) {
        TKCWarnRow r;
        r.WPID = rs->Fields(0).AsInteger();
        r.Name = rs->Fields(2).AsString();
        r.SumQty = rs->Fields(3).AsFloat();
        r.YEQty = rs->Fields(4).AsFloat();
        r.YEInQty_U = rs->Fields(5).AsFloat();
        r.YEOutQty_U = rs->Fields(6).AsFloat();
        r.MaxQty = rs->Fields(7).AsFloat();
        r.MinQty = rs->Fields(8).AsFloat();
        r.SafeQty = rs->Fields(9).AsFloat();
        rows.push_back(std::move(r));
    }
    return rows;
}

// Judges each stock row with the requested amount added. With balance 50, pending receipts 20 and
// pending issues 10, SumQty is 60; asking for 30 makes 90. A maximum of 80 gives an error, a
// maximum of 100 with a safety stock of 70 gives a warning, and with a safety stock of 95 there is
// no message.
TKCWarnMessages KCWarnMessages(const std::vector<TKCWarnRow>& rows, const std::map<int32_t, double>& requested) {
    TKCWarnMessages out;
    for (const TKCWarnRow& r : rows) {
        const auto it = requested.find(r.WPID);
        // Goods that are in the stock rows but not in the request count as 0 requested.
        const double asked = it == requested.end() ? 0.0 : it->second;
        const double total = r.SumQty + asked;
        // This case must come first: a maximum of 0 means no limit, and the next comparison would
        // report any positive total as too high.
        if (r.MaxQty == 0) {
            out.Warnings += platform::Format("物品[%s]的最高库存为0,系统将忽略此判断。\r\n", {r.Name});
        } else if (total > r.MaxQty) {
            out.Errors += platform::Format(
                "物品[%s]的库存余额%.2f=确认后的库存余额%.2f+未确认的入库%.2f+申购数量%.2f-未确认的出库%.2f大于最高库存%.2f.\r\n",
                {r.Name, total, r.YEQty, r.YEInQty_U, asked, r.YEOutQty_U, r.MaxQty});
        } else if (r.SafeQty < total && total < r.MaxQty) {
            out.Warnings += platform::Format(
                "物品[%s]的库存余额%.2f=确认后的库存余额%.2f+未确认的入库%.2f+申购数量%.2f-未确认的出库%.2f大于安全库存%.2f.\r\n",
                {r.Name, total, r.YEQty, r.YEInQty_U, asked, r.YEOutQty_U, r.SafeQty});
        }
    }
    return out;
}

void TK8JXCBM_SQD_KC::AfterAdd() {
    TK8JXCBM_SQD::AfterAdd();
    Head().FieldByColumnID(sqhKind).SetAsInteger(1);
}

// Reads the two options for the goods lookup. kcWZFD_ comes from the same option function as
// wzfd_, but the lookup filter uses this one while BeforeSave tests the other, so a change to the
// option's handling has to cover both.
void TK8JXCBM_SQD_KC::CustomizeModel() {
    TK8JXCBM_SQD::CustomizeModel();
    kcwpNeedFilter_ = trade_common_client::KCWPNeedFilter(GetK8Context());
    kcWZFD_ = trade_common_client::WZFDFilter(GetK8Context());
}

void TK8JXCBM_SQD_KC::CCSBeforeQueryRefData(uint32_t table, TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                                            bool& accept) {
    TK8JXCBM_SQD::CCSBeforeQueryRefData(table, cs, atom, accept);
    // The store lookup is restricted and then left at once, because the store test further down
    // would otherwise demand the very value being picked.
    if (table == tbl_JXC_SQDH && cs.ColumnID() == sqhStore + 1) {
        atom.SetUserDynamicFilter(
            [](platform::TBaseDataAtom&, TK8CacheItem& row) { return row.FieldByName("StoreKind").AsInteger() == 0; },
            this, "库房申购单只能选择仓库类别为 0 的普通仓库");
        return;
    }
    if (table != tbl_JXC_SQDB) return;
    const int32_t store = HeadInt(sqhStore);
    if (store == 0) platform::RaiseMsgToUI("请先选择仓库。");
    // Without the filter option the goods lookup stays open to all goods.
    if (cs.ColumnID() != sqbWPCode || !kcwpNeedFilter_) return;
    const bool wzfd = kcWZFD_;
    atom.SetUserDynamicFilter(
        [wzfd, store](platform::TBaseDataAtom&, TK8CacheItem& row) {
            // The store is captured by value, so the filter keeps to the store that was in the
            // head when the lookup began.
            if (IntOf(row, platform::wpStore) != store) return false;
            if (wzfd) return IntOf(row, platform::wpStock) == 1;
            return platform::UpperCase(TextOf(row, platform::wpABCClass)) == "A";
        },
        this, StoreGoodsWords(wzfd, store));
}

void TK8JXCBM_SQD_KC::FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, TK8CtrlColumnSet& field) {
    TK8JXCBM_SQD::FieldValueChangedEvent(sets, field);
    // Both the set and the column are compared, as a detail column could have the same number as
    // the head's store column.
    if (&sets != &GetMasterCtrlColumnSets() || field.ColumnID() != sqhStore + 1) return;
    // An empty first row is taken to mean that there is nothing to lose, so no question is asked.
    if (GetBillDetailCount() == 0 || BillDataObj().DetailItem(0).GetValuesZero()) return;
    // Existing lines were chosen for the previous store. Declining keeps them, and BeforeSave may
    // then refuse goods of another store.
    if (!platform::K8MsgAsk("是否清空表体数据?")) return;
    RemoveAllLines();
    RefreshCtrlColumnSets();
}

void TK8JXCBM_SQD_KC::CCSAfterQueryRefData(uint32_t table, TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom) {
    TK8JXCBM_SQD::CCSAfterQueryRefData(table, cs, atom);
    if (table != tbl_JXC_SQDB || cs.ColumnID() != sqbWPCode) return;
    TK8CacheItem* line = GetDetailCtrlColumnSets().CurrentItem();
    if (!line) return;
    TK8CacheItem* goods = GetK8Context().GetBaseDataProvider(platform::tbl_Goods).FindByRwID(IntOf(*line, sqbWP));
    // Goods that are not in the base data have no maximum to compare, so the balance request is
    // not sent.
    if (!goods) return;
    auto request = NewRequest();
    auto& job = request.Add<purchase_jobs::TCGGetStockBalanceJob>(purchase_jobs::jm_gsb_LoadBalance);
    job.Data.WPID = IntOf(*line, sqbWP);
    job.Data.StoreID = HeadInt(sqhStore);
    request.Execute();
    const double maxQty = FloatOf(*goods, platform::wpMaxQty);
    // This only informs; the picked goods stay on the line. A maximum of 100 warns at balance 100
    // but not at 99, and a maximum of 0 means no limit.
    if (maxQty != 0 && job.Data.Balance >= maxQty)
        platform::K8MsgWarnEx("当前库存余额已经大于最大库存数。\r\n请按F9查看当前物品库存情况。");
}

bool TK8JXCBM_SQD_KC::BeforeSave() {
    if (!TK8JXCBM_SQD::BeforeSave()) return false;
    auto& data = BillDataObj();
    // With the option off, a line's goods must belong to the head's store; goods not found in the
    // base data pass. This catches lines entered before the store was changed.
    if (!wzfd_) {
        auto& goods = GetK8Context().GetBaseDataProvider(platform::tbl_Goods);
        for (int i = 0; i < data.DetailCount(); ++i) {
            TK8CacheItem* wp = goods.FindByRwID(IntOf(data.DetailItem(i), sqbWP));
            if (wp && IntOf(*wp, platform::wpStore) != HeadInt(sqhStore)) {
                platform::K8MsgWarnEx("该物品不属于此仓库,请重新录入。");
                return false;
            }
        }
    }
    // The stock check comes last because it runs a query and may ask the user, which is pointless
    // for a bill that fails the simpler checks.
    if (ModeValue == 1) return DoKCWarnCheck();
    return true;
}

// Compares the whole bill with the stock limits before it is saved. It passes at once when the
// option is off or no store is set; an error stops the save, and warnings leave the decision to
// the user.
bool TK8JXCBM_SQD_KC::DoKCWarnCheck() {
    auto& context = GetK8Context();
    const int32_t store = HeadInt(sqhStore);
    if (!trade_common_client::KCWarnValidFilter(context) || store == 0) return true;
    auto& data = BillDataObj();
    std::vector<int32_t> goods;
    std::map<int32_t, double> requested;
    for (int i = 0; i < data.DetailCount(); ++i) {
        const TK8CacheItem& line = data.DetailItem(i);
        goods.push_back(IntOf(line, sqbWP));
        // Several lines may name the same goods, so their quantities are added: lines of 5 and 7
        // are judged as 12.
        requested[IntOf(line, sqbWP)] += FloatOf(line, sqbRqrQty);
    }
    // A new bill has no stored lines to leave out, so it passes 0; an existing one passes its own
    // row ID.
    const int32_t billID = GetBillState() == kBillNew ? 0 : HeadInt(1);
    const TKCWarnMessages msgs = KCWarnMessages(KCWarnRows(context, store, goods, billID), requested);
    // Errors are shown before warnings are considered, and the user is given no choice about them.
    // RaiseMsgToUI must leave the method here, or the save could continue.
    if (!msgs.Errors.empty()) platform::RaiseMsgToUI(msgs.Errors);
    if (!msgs.Warnings.empty()) return platform::K8MsgAsk("单据保存后,\r\n" + msgs.Warnings + "您是否保存?");
    return true;
}

// ---- kitchen requisition --------------------------------------------------------------------

void TK8JXCBM_SQD_CF::AfterAdd() {
    TK8JXCBM_SQD_BM::AfterAdd();
    // The department model has just set kind 0, so the kitchen's 2 must follow that call. The
    // template is loaded last, onto a finished head.
    Head().FieldByColumnID(sqhKind).SetAsInteger(2);
    LoadSubDataTemplate();
}

// Template goods without an entered quantity are dropped rather than refused. The flag must be set
// before the shared checks run, or the first such line would stop the save.
bool TK8JXCBM_SQD_CF::BeforeSave() {
    skipQtyCheck_ = true;
    if (!TK8JXCBM_SQD::BeforeSave()) return false;
    // Going from the end keeps the remaining indexes valid after a deletion. Quantities 3, 0 and 2
    // leave the lines with 3 and 2; empty entry rows are passed over.
    for (int i = GetBillDetailCount() - 1; i >= 0; --i) {
        const TK8CacheItem& line = BillDataObj().DetailItem(i);
        if (!line.GetValuesZero() && !(FloatOf(line, sqbRqrQty) > 0)) DeleteItem(0, i);
    }
    return true;
}

void TK8JXCBM_SQD_CF::CCSBeforeQueryRefData(uint32_t table, TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                                            bool& accept) {
    TK8JXCBM_SQD_BM::CCSBeforeQueryRefData(table, cs, atom, accept);
    if (table == tbl_JXC_SQDH && cs.ColumnID() == sqhDept + 1) {
        auto* context = &GetK8Context();
        atom.SetUserDynamicFilter(
            [context](platform::TBaseDataAtom&, TK8CacheItem& row) {
                // A department is offered only if the store table has a match for its row ID. The
                // filter keeps a pointer to the context, which must live as long as the lookup.
                return context->LookUpBaseData(platform::tbl_Store, 0x20, platform::Variant(IntOf(row, 1))) != nullptr;
            },
            this, "厨房申购单只能选择在“仓库”中有所属仓库的部门");
    } else if (table == tbl_JXC_SQDB && cs.ColumnID() == sqbWPCode) {
        // The kitchen goes by the ABC class whatever the option says, unlike the department filter
        // set in the parent's call; the wording is therefore built with false.
        atom.SetUserDynamicFilter(
            [](platform::TBaseDataAtom&, TK8CacheItem& row) {
                return platform::UpperCase(TextOf(row, platform::wpABCClass)) != "A";
            },
            this, NonStockGoodsWords(false));
    }
}

// Fills a new bill with the goods listed in a stored option, a comma-separated list of goods IDs.
// The lines get no quantity here; those still without one are removed in BeforeSave.
void TK8JXCBM_SQD_CF::LoadSubDataTemplate() {
    auto& context = GetK8Context();
    const auto item = context.GetAppOptInfoProvider().FindItem(CFTemplateInfoType, CFTemplateKey);
    // Without a stored template the bill is left as it is.
    if (!item) return;
    RemoveAllLines();
    const std::vector<std::string> entries = platform::SplitString(item->Text, ',');
    auto& goods = context.GetBaseDataProvider(platform::tbl_Goods);
    auto& units = context.GetBaseDataProvider(platform::tbl_MeasureUnit);
    for (const std::string& entry : entries) {
        // Spaces around an entry are trimmed and text that is no number becomes -1. An entry that
        // matches no goods is skipped, so "12, x" yields at most the line for 12.
        const int64_t id = platform::StrToIntDef(platform::Trim(entry), -1);
        TK8CacheItem* wp = goods.FindByRwID(id);
        if (!wp) continue;
        InsertItem(0, -1);
        TK8CacheItem& line = BillDataObj().DetailItem(GetBillDetailCount() - 1);
        line.FieldByColumnID(sqbWP).SetAsInteger(int32_t(id));
        line.FieldByColumnID(sqbWPCode).SetAsString(TextOf(*wp, 6));
        line.FieldByColumnID(sqbWPName).SetAsString(TextOf(*wp, 8));
        line.FieldByColumnID(sqbWPModel).SetAsString(TextOf(*wp, platform::wpMode));
        TK8CacheItem* unit = units.FindByRwID(IntOf(*wp, platform::wpUnit));
        line.FieldByColumnID(sqbUnitName).SetAsString(unit ? TextOf(*unit, 8) : std::string());
    }
    if (!entries.empty()) RefreshCtrlColumnSets();
}

// ---- internal purchase --------------------------------------------------------------------------

void TK8JXCBM_Internal_SQD::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCBM_BaseD::DefineObjFilter(definer);
    BindAction(cgaConfirm, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        if (mode == 1)
            info.Enabled = GetMasterCacheItem() && !IsSubmitted(*this) && GetBillState() != kBillNew;
        else if (mode == 2)
            AuditBill(true);
    });
    BindAction(cgaBudget, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        BudgetOfCurrentLine(*this, info, mode);
    });
    BindAction(cgaWPKC, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        // Store 0 is passed, where the requisitions pass the store of their head.
        StockOfCurrentLine(*this, info, mode, 0);
    });
}

bool TK8JXCBM_Internal_SQD::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    // These tables are read with the same sqh and sqb column numbers as the requisition tables,
    // which the shared helpers depend on.
    master = tbl_JXC_NBCGH;
    detail = tbl_JXC_NBCGB;
    assist = 0;
    return true;
}

void TK8JXCBM_Internal_SQD::AfterAdd() {
    TK8JXCBM_BaseD::AfterAdd();
    // Kind 3 follows 0, 1 and 2 of the department, stock and kitchen requisitions.
    GetMasterCacheItem()->FieldByColumnID(sqhKind).SetAsInteger(3);
}

bool TK8JXCBM_Internal_SQD::BillCanModify() {
    return TK8JXCBM_BaseD::BillCanModify() && NotSubmitted(*this, kModifySubmitted);
}

bool TK8JXCBM_Internal_SQD::BillCanDelete() {
    return TK8JXCBM_BaseD::BillCanDelete() && NotSubmitted(*this, kDeleteSubmitted);
}

bool TK8JXCBM_Internal_SQD::CheckIsAudit(bool) { return IsSubmitted(*this); }

// Uses the same steps as the requisitions and differs only in the wording of the questions.
bool TK8JXCBM_Internal_SQD::AuditBill(bool audit) {
    if (audit) return SubmitBill(*this, "请确认是否要提交单据？\r\n注:提交后将不能再修改本单据。");
    return UnsubmitBill(*this, "请确认是否要取消提交单据？");
}

// ---- common-goods templates ------------------------------------------------------------------

bool TK8JXCCGCommUseWPModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_CommUseWPH;
    detail = tbl_JXC_CommUseWPB;
    assist = 0;
    return true;
}

std::unique_ptr<platform::TCustomFieldTracer> TK8JXCCGCommUseWPModel::DefineFieldTracerClass() {
    // The tracer is given a reference to this model, so it must not outlive it.
    return std::make_unique<TK8JXCCGCommUseWPFildTracer>(*this);
}

// Makes store and department exclude each other in a template head: picking one clears the other.
// Other columns return before anything is touched.
void TK8JXCCGCommUseWPFildTracer::MasterCCSAfterQueryRefData(TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom&) {
    int16_t first = 0;
    if (cs.ColumnID() == cuhStore + 1)
        first = cuhDept;  // a store picked: no department
    else if (cs.ColumnID() == cuhDept + 1)
        first = cuhStore;  // a department picked: no store
    else
        return;
    TK8CacheItem& head = *Model().GetMasterCacheItem();
    // The ID and the two text columns after it are cleared together, so that no code or name
    // remains for a cleared ID. This needs the three columns to be adjacent for both store and
    // department.
    head.FieldByColumnID(first).SetAsInteger(0);
    head.FieldByColumnID(first + 1).SetAsString("");
    head.FieldByColumnID(first + 2).SetAsString("");
    Model().RefreshCtrlColumnSets(tbl_JXC_CommUseWPH);
}

// ---- script publishing ----------------------------------------------------------------------

void TK8JXCObjWrapper::DefineClass(platform::scriptpack::TScriptClass& cls) {
    // The base definition comes first and the two methods are added to it. Each one declared here
    // needs a branch in CallMethod.
    TCustomObjectWrapper::DefineClass(cls);
    cls.AddMethod("function BillCancel: Boolean");
    cls.AddMethod("function BillComplete: Boolean");
}

void TK8JXCObjWrapper::CallMethod(const platform::scriptpack::TScriptInstance& instance, const std::type_info&,
                                  const std::string& name, const platform::scriptpack::TScriptArgs&,
                                  platform::Variant& result) {
    auto* model = instance.As<TK8JXCBM_SQD>();
    // An instance that is not a requisition model is ignored and the result keeps its value, so
    // the internal purchase is not served here.
    if (!model) return;
    // Names are compared in capitals: the method declared as BillCancel is expected as
    // "BILLCANCEL". A name that matches neither branch leaves the result unchanged.
    if (name == "BILLCANCEL")
        result = platform::Variant(model->BillCancel());
    else if (name == "BILLCOMPLETE")
        result = platform::Variant(model->BillComplete());
}

}  // namespace purchase_client
