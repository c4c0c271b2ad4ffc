/*
 * Edits a department collect condition that belongs to the caller. CreateNotify takes the atom
 * that holds it and FillFrom loads it into the controls; OK writes it back through TakeInto, while
 * Cancel leaves it alone. InitFrame limits the years by the current wage category, and a year
 * change resets the limits of the matching period box. The chosen departments live in start_ and
 * end_; the edits only show a text made from them.
 */
#include "K8_Frame_GzBmCollectQC.h"

#include "K8_Util_GzCommFunc.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;

namespace {
constexpr int32_t kBmCollectQueryType = 573;
}

TK8FrmBmCollectQC::TK8FrmBmCollectQC() {
    SetCaption("部门汇总查询条件");
    SpnLevel.MinValue = 0;
    SpnLevel.MaxValue = 10;
    RbLevel.SetChecked(true);
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
    SpnStartYear.OnChange = [this](TComponent&) { StartYearChanged(); };
    SpnEndYear.OnChange = [this](TComponent&) { EndYearChanged(); };
    SpnLevel.OnChange = [this](TComponent&) { LevelChanged(); };
    RbLevel.OnClick = [this](TComponent&) { SpnLevel.SetEnabled(!RbDetail.Checked()); };
    RbDetail.OnClick = [this](TComponent&) { SpnLevel.SetEnabled(!RbDetail.Checked()); };
    EdtStartBm.OnTextEntered = [this](platform::TButtonEdit& e, const std::string& t) { TakeDept(e, start_, t); };
    EdtEndBm.OnTextEntered = [this](platform::TButtonEdit& e, const std::string& t) { TakeDept(e, end_, t); };
    Act_DelSchemes.SetShortCut("Ctrl+Shift+R");
    Act_DelSchemes.OnExecute = [this](TComponent&) { DeleteSchemes(); };
    BtnOK.OnClick = [this](TComponent&) {
        // TakeInto raises on a negative level before the modal result is set, so the dialog then
        // stays open. Without a condition OK simply closes it.
        if (atom_ && atom_->Condi) TakeInto(*atom_->Condi);
        SetModalResult(platform::mrOk);
    };
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
}

void TK8FrmBmCollectQC::InitFrame() {
    TK8GzBaseFrame::InitFrame();
    category_ = GetCurrGzLb();
    // Without a category both year limits and both years become 0, and the period limits fall back
    // to 1 to 12.
    const int first = category_ ? GzRowInt(*category_, pj::gzlbStartYear) : 0;
    const int current = category_ ? GzRowInt(*category_, pj::gzlbGzYear) : 0;
    for (platform::TSpinEdit* year : {&SpnStartYear, &SpnEndYear}) {
        year->MinValue = first;
        year->MaxValue = current;
        year->SetValue(current);
    }
    SpnLevel.SetValue(1);
}

// atom_ is borrowed from the caller and good only while the modal call runs. Null or another kind
// of object leaves it null and the controls unfilled.
void TK8FrmBmCollectQC::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzBaseFrame::CreateNotify(object, code);
    atom_ = dynamic_cast<TGzBmCollectCondiAtom*>(object);
    if (atom_ && atom_->Condi) FillFrom(*atom_->Condi);
}

void TK8FrmBmCollectQC::FillFrom(const TGzBmCollectCondi& condi) {
    // The years go first and both change methods are called outright, because the period boxes
    // need the limits of these years before the periods are set.
    SpnStartYear.SetValue(condi.StartYear);
    SpnEndYear.SetValue(condi.EndYear);
    StartYearChanged();
    EndYearChanged();
    SpnStartPeriod.SetValue(condi.StartPeriod);
    SpnEndPeriod.SetValue(condi.EndPeriod);
    SpnLevel.SetValue(condi.BmLevel);
    RbDetail.SetChecked(condi.DetailOnly);
    RbLevel.SetChecked(!condi.DetailOnly);
    SpnLevel.SetEnabled(!condi.DetailOnly);
    start_ = {condi.StartBmID, condi.StartBmCode, condi.StartBmName};
    end_ = {condi.EndBmID, condi.EndBmCode, condi.EndBmName};
    ShowDept(EdtStartBm, start_);
    ShowDept(EdtEndBm, end_);
}

void TK8FrmBmCollectQC::TakeInto(TGzBmCollectCondi& condi) const {
    if (SpnLevel.Value() < 0) platform::RaiseMsgToUI("部门级次应该大于等于0");
    condi.StartYear = SpnStartYear.Value();
    condi.EndYear = SpnEndYear.Value();
    condi.StartPeriod = SpnStartPeriod.Value();
    condi.EndPeriod = SpnEndPeriod.Value();
    condi.BmLevel = SpnLevel.Value();
    condi.DetailOnly = RbDetail.Checked();
    condi.StartBmID = start_.ID;
    condi.StartBmCode = start_.Code;
    condi.StartBmName = start_.Name;
    condi.EndBmID = end_.ID;
    condi.EndBmCode = end_.Code;
    condi.EndBmName = end_.Name;
}

void TK8FrmBmCollectQC::StartYearChanged() {
    // An end year of 0 counts as not yet set, so the start year, which InitFrame sets first, is
    // not pulled down to 0. Otherwise the start gives way: with the end at 2024, a start of 2025
    // goes back to 2024.
    if (SpnEndYear.Value() != 0 && SpnStartYear.Value() > SpnEndYear.Value()) SpnStartYear.SetValue(SpnEndYear.Value());
    int from = 1, to = 12;
    if (category_) GetPeriodRange(*category_, SpnStartYear.Value(), from, to);
    SpnStartPeriod.MinValue = from;
    SpnStartPeriod.MaxValue = to;
}

void TK8FrmBmCollectQC::EndYearChanged() {
    // Here the end year gives way: with the start at 2023, an end of 2022 becomes 2023.
    if (SpnEndYear.Value() < SpnStartYear.Value()) SpnEndYear.SetValue(SpnStartYear.Value());
    int from = 1, to = 12;
    if (category_) GetPeriodRange(*category_, SpnEndYear.Value(), from, to);
    SpnEndPeriod.MinValue = from;
    SpnEndPeriod.MaxValue = to;
}

void TK8FrmBmCollectQC::LevelChanged() {
    if (SpnLevel.Value() >= 0) return;
    // The reset comes before the message because raising leaves the method. If the reset calls
    // this handler again, the test above ends it.
    SpnLevel.SetValue(0);
    platform::RaiseMsgToUI("部门级次应该大于等于0,等于0代表所有部门");
}

void TK8FrmBmCollectQC::TakeDept(platform::TButtonEdit& edit, TDept& dept, const std::string& code) {
    const std::string typed = platform::Trim(code);
    if (typed.empty()) {
        dept = {};
        ShowDept(edit, dept);
        return;
    }
    // The typed code is looked up in column 6. An unknown code raises before dept is assigned, so
    // the department chosen earlier stays.
    platform::TK8CacheItem* row =
        GetK8Context().LookUpBaseData(platform::tbl_Dept, 6, platform::Variant(typed));
    if (!row) platform::RaiseMsgToUI("部门“" + typed + "”不存在。");
    dept = {row->FieldByColumnID(1).AsInteger(), row->FieldByColumnID(6).AsString(), row->FieldByColumnID(8).AsString()};
    ShowDept(edit, dept);
}

void TK8FrmBmCollectQC::ShowDept(platform::TButtonEdit& edit, const TDept& dept) {
    edit.SetText(dept.Code.empty() ? std::string() : dept.Code + " " + dept.Name);
}

// Only this category's schemes: the exact name under the query's type (a
// pattern on the name would take category 1's and category 10's alike).
void TK8FrmBmCollectQC::DeleteSchemes() {
    if (!category_) return;
    auto& store = GetK8Context().GetAppOptInfoProvider();
    // For category 3 this is 工资部门汇总表3, the name TK8FrmBmCollectQr::GetFaName gives for an empty
    // name. Both must keep using SchemeName, or the deletion would miss the saved schemes.
    const std::string name = SchemeName(GzRowInt(*category_, pj::gzlbRwID));
    for (const auto& item : store.ItemsOfType(kBmCollectQueryType))
        if (item.Key == name) store.DeleteItem(kBmCollectQueryType, item.Key, item.UserID);
}

K8_REGISTER_FRAMES(TK8FrmBmCollectQC);

}  // namespace payroll_client
