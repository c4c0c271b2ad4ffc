/*
 * Runs the urgent requisition from entry to submission and back. BeforeSave checks the head and
 * copies its values onto the lines, so that a line can be read without its head. Submitting and
 * cancelling both pass through SaveSubmission, which takes a snapshot, applies the change and
 * saves. The submitted flag in the head, read by IsSubmitted, then decides whether the bill may be
 * modified, deleted or submitted again. The tool-bar handlers use mode 1 to set whether the action
 * is enabled and mode 2 to carry it out.
 */
#include "K8JXC_Util_BM_JJSQD.h"

#include <functional>
#include <utility>
#include <vector>

#include "K8JXC_Util_BudgetFA.h"
#include "platform/billdesign/billactions.h"
#include "platform/core/text.h"
#include "platform/data/enumlist.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/urgent_tables.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::urgent_tables;
using platform::TK8CacheItem;

K8_REGISTER_BILLMODELS(TK8JXCBM_JJSQD);

namespace {

constexpr const char* kUrgentSubmitQuestion = "请确认是否要提交单据审批？\r\n注:提交后将不能再修改本单据。";
constexpr const char* kUrgentUnsubmitQuestion = "请确认是否要取消提交单据审批？";
constexpr uint8_t kUrgentBillNew = 1;

int32_t UrgentInt(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsInteger(); }

}  // namespace

void TK8JXCBM_JJSQD::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCBM_BaseD::DefineObjFilter(definer);
    // Adapts a member function to the callback form of BindAction. The callback keeps this, so the
    // bindings must not outlive the model.
    auto bind = [this](int id, void (TK8JXCBM_JJSQD::*handler)(platform::TQELUIActionInfo&, int)) {
        BindAction(id, [this, handler](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
            (this->*handler)(info, mode);
        });
    };
    bind(cgaConfirm, &TK8JXCBM_JJSQD::ActionSubmit);
    bind(cgaBudget, &TK8JXCBM_JJSQD::ActionBudgetQ);
    bind(cgaWPKC, &TK8JXCBM_JJSQD::ActionWPKCQuery);
}

bool TK8JXCBM_JJSQD::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_JJSQDH;
    detail = tbl_JXC_JJSQDB;
    assist = 0;
    return true;
}

// The base prepares the new bill first; the head is dereferenced without a test, so it must exist
// by then.
void TK8JXCBM_JJSQD::AfterAdd() {
    TK8JXCBM_BaseD::AfterAdd();
    TK8CacheItem& head = *GetMasterCacheItem();
    head.FieldByColumnID(jjhState).SetAsInteger(0);
    head.FieldByColumnID(jjhKindName).SetAsString(platform::GetDefaultEnumNameByID(135));
}

// The checks run from the base to the head to the lines, and the first failure ends the save with
// a message. Nothing is written to the bill here until the head checks have passed.
bool TK8JXCBM_JJSQD::BeforeSave() {
    if (!TK8JXCBM_BaseD::BeforeSave()) return false;
    TK8CacheItem& head = *GetMasterCacheItem();
    if (UrgentInt(head, jjhApplicant) == 0) {
        platform::K8MsgWarnEx("申请人不能为空。");
        return false;
    }
    if (platform::Trim(head.FieldByColumnID(6).AsString()).empty()) {
        platform::K8MsgWarnEx("申购单号不能为空。");
        return false;
    }
    const bool isNew = GetBillState() == kUrgentBillNew;
    // A new bill starts as not submitted, whatever value its head was given before.
    if (isNew) head.FieldByColumnID(jjhSubmitted).SetAsInteger(0);
    auto& data = BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) {
        TK8CacheItem& line = data.DetailItem(i);
        // Lines that report GetValuesZero are neither checked nor filled, so an empty entry row
        // does not block the save.
        if (line.GetValuesZero()) continue;
        if (line.FieldByColumnID(jjbQty).AsFloat() == 0) {
            platform::K8MsgWarnEx("采购数量不能等于零！");
            return false;
        }
        line.FieldByColumnID(jjbPipeState).SetAsInteger(isNew ? 0 : 1);
        line.FieldByColumnID(jjbDept).SetAsInteger(UrgentInt(head, jjhDept));
        line.FieldByColumnID(jjbRef).SetAsInteger(UrgentInt(head, jjhRef));
        line.FieldByColumnID(jjbApplicant).SetAsInteger(UrgentInt(head, jjhApplicant));
        line.FieldByColumnID(jjbStore).SetAsInteger(UrgentInt(head, jjhStore));
        // Column 6 is the number tested above and column 15 goes to the line's date; both are
        // addressed by plain number, so a change to the head's columns must be followed here.
        line.FieldByColumnID(jjbSQCode).SetAsString(head.FieldByColumnID(6).AsString());
        line.FieldByColumnID(jjbSQDate).SetAsFloat(head.FieldByColumnID(15).AsFloat());
    }
    return true;
}

// Without a head record the answer is false, so callers need no test of their own.
bool TK8JXCBM_JJSQD::IsSubmitted() const {
    return GetMasterCacheItem() && UrgentInt(*GetMasterCacheItem(), jjhSubmitted) == 1;
}

// Modifying and deleting ask the edit right as adding does; a submitted
// requisition refuses with its hint.
bool TK8JXCBM_JJSQD::BillCanModify() {
    if (!CheckModifyRight(true)) return false;
    if (!IsSubmitted()) return true;
    platform::K8MsgHint("申购单已经提交，不能再进行修改操作。");
    return false;
}

bool TK8JXCBM_JJSQD::BillCanDelete() {
    if (!CheckModifyRight(true)) return false;
    if (!IsSubmitted()) return true;
    platform::K8MsgHint("申购单已经提交，不能再进行删除操作。");
    return false;
}

// The argument is ignored: the head's flag alone gives the answer.
bool TK8JXCBM_JJSQD::CheckIsAudit(bool) { return IsSubmitted(); }

// Saves the bill with its submission flags (and line states) changed; when
// the save fails or is refused, the flags and states go back to what they
// were, so the bill never shows a submission that was not stored.
bool TK8JXCBM_JJSQD::SaveSubmission(const std::function<void()>& change) {
    auto& data = BillDataObj();
    const int32_t headFlag = UrgentInt(*GetMasterCacheItem(), jjhSubmitted);
    std::vector<std::pair<int32_t, int32_t>> lines;
    // The snapshot must be complete before change() runs. It goes by line position, so change()
    // may alter values but must not add, remove or reorder lines.
    for (int i = 0; i < data.DetailCount(); ++i)
        lines.emplace_back(UrgentInt(data.DetailItem(i), jjbSubmitted), UrgentInt(data.DetailItem(i), jjbPipeState));
    auto restore = [&] {
        // The head and the line count are looked at again because the save ran in between; the
        // double bound keeps the loop inside both the bill and the snapshot.
        if (TK8CacheItem* head = GetMasterCacheItem()) head->FieldByColumnID(jjhSubmitted).SetAsInteger(headFlag);
        for (int i = 0; i < data.DetailCount() && i < int(lines.size()); ++i) {
            data.DetailItem(i).FieldByColumnID(jjbSubmitted).SetAsInteger(lines[size_t(i)].first);
            data.DetailItem(i).FieldByColumnID(jjbPipeState).SetAsInteger(lines[size_t(i)].second);
        }
        RefreshCtrlColumnSets();
    };
    change();
    bool saved = false;
    try {
        saved = ForcibleSaveBill();
    } catch (...) {
        // An exception also restores the old values, then travels on so that the caller still sees
        // the failure.
        restore();
        throw;
    }
    if (!saved) restore();
    return saved;
}

bool TK8JXCBM_JJSQD::Submit() {
    if (!platform::K8MsgAsk(kUrgentSubmitQuestion)) return false;
    return SaveSubmission([this] {
        GetMasterCacheItem()->FieldByColumnID(jjhSubmitted).SetAsInteger(1);
        auto& data = BillDataObj();
        for (int i = 0; i < data.DetailCount(); ++i) data.DetailItem(i).FieldByColumnID(jjbSubmitted).SetAsInteger(1);
    });
}

bool TK8JXCBM_JJSQD::AuditBill(bool audit) {
    if (audit) return Submit();
    // Cancelling a submission reopens the bill: the flags back to 0 and the
    // lines back to new.
    if (!platform::K8MsgAsk(kUrgentUnsubmitQuestion)) return false;
    return SaveSubmission([this] {
        GetMasterCacheItem()->FieldByColumnID(jjhSubmitted).SetAsInteger(0);
        auto& data = BillDataObj();
        for (int i = 0; i < data.DetailCount(); ++i) {
            TK8CacheItem& line = data.DetailItem(i);
            line.FieldByColumnID(jjbSubmitted).SetAsInteger(0);
            // Only state 1 is taken back at this step; a line in state 2, for example, is left
            // alone.
            if (UrgentInt(line, jjbPipeState) == 1) line.FieldByColumnID(jjbPipeState).SetAsInteger(0);
        }
    });
}

// Null without a detail part or a current line, so the callers test the result.
TK8CacheItem* TK8JXCBM_JJSQD::CurrentLine() {
    return HasDetail() ? GetDetailCtrlColumnSets().CurrentItem() : nullptr;
}

void TK8JXCBM_JJSQD::ActionSubmit(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) {
        // A bill that is still new has to be saved once before it can be submitted from the
        // tool-bar.
        info.Enabled = GetMasterCacheItem() && !IsSubmitted() && GetBillState() != kUrgentBillNew;
        return;
    }
    if (mode == 2) Submit();
}

void TK8JXCBM_JJSQD::ActionBudgetQ(platform::TQELUIActionInfo& info, int mode) {
    const int32_t dept = GetMasterCacheItem() ? UrgentInt(*GetMasterCacheItem(), jjhDept) : 0;
    if (mode == 1) {
        info.Enabled = dept != 0;
        return;
    }
    if (mode != 2) return;
    TK8CacheItem* line = CurrentLine();
    TBudgetRecord r;
    // The query needs a department but not a line: with department 12 and no current line it asks
    // for {12, 0, 0}.
    r.Items = {{dept, line ? UrgentInt(*line, jjbWP) : 0, 0}};
    r.Action = baQuery;
    // The model itself stands in when it has no owner frame.
    r.UIUtil = GetOwnerFrame() ? GetOwnerFrame() : this;
    BudgetProcessForCG(r);
}

void TK8JXCBM_JJSQD::ActionWPKCQuery(platform::TQELUIActionInfo& info, int mode) {
    TK8CacheItem* line = CurrentLine();
    const int32_t goods = line ? UrgentInt(*line, jjbWP) : 0;
    if (mode == 1) {
        info.Enabled = goods != 0;
        return;
    }
    // The goods are tested again on execution, so a call that did not pass through mode 1 opens no
    // query for goods 0.
    if (mode == 2 && goods != 0) ShowStockYE({goods, nullptr, GetOwnerFrame(), 0});
}

}  // namespace purchase_client
