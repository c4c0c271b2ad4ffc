/*
 * Moves a list of employees to another wage category by building update statements and sending
 * them to the payroll service as one job. The creating atom supplies the employees, and a filter
 * atom supplies the current category and the ones to choose from. On OK the wage items of both
 * categories are compared first, because that result, kept in moveData_, decides which tables the
 * statements cover. After the request the window closes and an atom announces the change.
 */
#include "K8_Frame_GzLbChange.h"

#include "K8_Util_GzCommFunc.h"
#include "platform/core/collection.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;

TGzLbChangeFrame::TGzLbChangeFrame() {
    SetCaption("更改员工工资类别");
    CmbGzLb.Style = platform::csDropDownList;
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
    BtnOK.OnClick = [this](TComponent&) { Confirm(); };
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
}

// Takes over the employees from a TGzLbChangeAtom; other objects go to the base class only. List1
// holds the row identifiers and List2 the texts to show, paired by index. Where List2 is shorter,
// the identifier is shown instead.
void TGzLbChangeFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzBaseFrame::CreateNotify(object, code);
    auto* atom = dynamic_cast<TGzLbChangeAtom*>(object);
    if (!atom) return;
    employees_.clear();
    LstEmployees.Clear();
    for (size_t i = 0; i < atom->List1.size(); ++i) {
        // Only row identifiers go into the statements.
        int32_t id = 0;
        if (!platform::TryStrToInt(platform::Trim(atom->List1[i]), id))
            platform::RaiseMsgToUI("员工行ID“" + atom->List1[i] + "”无效。");
        employees_.push_back(id);
        LstEmployees.AddItem(i < atom->List2.size() ? atom->List2[i] : atom->List1[i]);
    }
}

void TGzLbChangeFrame::InitFrame() {
    TK8GzBaseFrame::InitFrame();
    TGzGetGzLbInfoAtom info;
    platform::DoFilterObject(info, 1);
    if (info.CurrGzLb) {
        // Both parts of the answer may be null: without a current category currentID_ stays 0,
        // without a list the box stays empty.
        currentID_ = info.CurrGzLb->FieldByColumnID(pj::gzlbRwID).AsInteger();
        LblCurrentName.SetCaption(info.CurrGzLb->FieldByColumnID(pj::gzlbStdName).AsString());
    }
    CmbGzLb.Clear();
    if (info.GzLbList)
        for (int i = 0; i < info.GzLbList->Count(); ++i) {
            auto& row = info.GzLbList->ItemAs<platform::TK8CacheItem>(i);
            CmbGzLb.AddItem(row.FieldByColumnID(pj::gzlbStdName).AsString(),
                            row.FieldByColumnID(pj::gzlbRwID).AsInteger());
        }
    if (CmbGzLb.Count() > 0) CmbGzLb.SetItemIndex(0);
}

int32_t TGzLbChangeFrame::TargetID() const {
    // The pointer form of any_cast gives null instead of throwing when the selected object holds
    // no int32_t, and the result is then 0.
    const auto* id = std::any_cast<int32_t>(&CmbGzLb.SelectedObject());
    return id ? *id : 0;
}

bool TGzLbChangeFrame::CheckGzXm() {
    auto& context = GetK8Context();
    auto current = GetGzXmList(context, currentID_, false, false);
    auto target = GetGzXmList(context, TargetID(), false, false);
    // Compares the lists position by position and stops at the first difference; equal counts keep
    // the index valid in both. Items "Base" 1, "Bonus" 2 against "Base" 1, "Bonus" 3 differ in the
    // order number and lead to the question.
    bool same = current->Count() == target->Count();
    for (int i = 0; same && i < current->Count(); ++i) {
        auto& a = current->ItemAs<platform::TK8CacheItem>(i);
        auto& b = target->ItemAs<platform::TK8CacheItem>(i);
        same = a.FieldByColumnID(pj::gzfsFieldCaption).AsString() == b.FieldByColumnID(pj::gzfsFieldCaption).AsString() &&
               a.FieldByColumnID(pj::gzfsOrderNo).AsInteger() == b.FieldByColumnID(pj::gzfsOrderNo).AsInteger();
    }
    // Stored before the question is asked, so a user who agrees to differing items still gets
    // moveData_ false and the salary rows stay where they are.
    moveData_ = same;
    return same || platform::K8MsgAsk("这两个工资类别的工资项目不一致，您确实要转吗？");
}

// Reads moveData_, so CheckGzXm has to run first. For employee 5 and target 3 the text sets GzLbID
// to 3 where RwId=5 and, with moveData_, adds the same change to the detail and sum rows where
// EmployeeID=5. The values joined in are integers, so they need no quoting.
std::string TGzLbChangeFrame::BuildChangeSql() const {
    if (CmbGzLb.ItemIndex() < 0) return {};
    const std::string target = std::to_string(TargetID());
    std::string text;
    for (int32_t id : employees_) {
        const std::string e = std::to_string(id);
        text += " update Gz_EmployeeInfo set GzLbID= " + target + " where RwId=" + e;
        if (moveData_)
            text += " update Gz_salarydetail set GzLbId=" + target + " where EmployeeID=" + e +
                    " update Gz_salarySum set GzLbId=" + target + " where EmployeeID=" + e;
    }
    return text;
}

void TGzLbChangeFrame::UpdateEmpGzLb() {
    const std::string text = BuildChangeSql();
    if (text.empty()) return;
    platform::IQELRequest request(pj::GzServiceID);
    request.Add<pj::TGzGzLbChangeJob>(pj::jm_GzGzLbChange).Data.SqlText = text;
    request.Execute();
}

void TGzLbChangeFrame::Confirm() {
    // A refusal leaves the window open with nothing sent. The order below matters too: an
    // exception from the request skips both the closing and the announcement.
    if (!CheckGzXm()) return;
    UpdateEmpGzLb();
    SetModalResult(platform::mrOk);
    TAfterGzLbChangeAtom done;
    done.Data.Value = 1;
    platform::DoFilterObject(done, 0);
}

K8_REGISTER_FRAMES(TGzLbChangeFrame);

}  // namespace payroll_client
