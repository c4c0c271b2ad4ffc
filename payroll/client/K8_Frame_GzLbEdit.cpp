/*
 * Edits one wage category: the row handed in by the opener is copied into the controls, and on OK
 * the controls are written back into it and a clone goes to the payroll service. The row stays the
 * opener's property and must outlive the window. The year and period fields are locked while
 * several pay-offs a month are checked. Two shortcuts reach functions outside the normal flow:
 * unlocking those fields and showing a maintenance panel that deletes saved column schemes. The
 * code for a new category is also worked out here, for the category list to use.
 */
#include "K8_Frame_GzLbEdit.h"

#include <algorithm>

#include "K8_Util_GzComm.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;

std::string NewGzLbCode(const platform::TQELCollection& categories) {
    if (categories.IsEmpty()) return "001";
    // Starting at 1 means that categories without a numeric code lead to "002". Text that is no
    // number counts as 0: the codes "001", "007" and "abc" give 7 and so "008".
    int64_t highest = 1;
    for (platform::TQELBase* item : categories) {
        auto* row = dynamic_cast<platform::TK8CacheItem*>(item);
        if (!row) continue;
        highest = std::max(highest, platform::StrToInt64Def(row->FieldByColumnID(pj::gzlbStdCode).AsString(), 0));
    }
    std::string code = std::to_string(highest + 1);
    // The size test also protects the subtraction, which is unsigned and would wrap for a longer
    // code; 999 is followed by "1000", unpadded.
    if (code.size() < 3) code.insert(0, 3 - code.size(), '0');
    return code;
}

TK8FrmGzLbEdit::TK8FrmGzLbEdit() {
    SetCaption("编辑工资类别");
    EdtCode.ReadOnly = true;
    EdtCode.MaxLength = 30;
    EdtName.MaxLength = 60;
    EdtPeriodCount.MinValue = 12;
    EdtPeriodCount.MaxValue = 13;
    // The two agency boxes are hidden but still loaded and saved, so the row keeps its values for
    // them.
    ChkBankAgency.SetVisible(false);
    ChkTaxAgency.SetVisible(false);
    PnlMaintain.SetVisible(false);
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
    using platform::TComponent;
    ChkMultiPay.OnClick = [this](TComponent&) { UpdatePeriodEdits(); };
    Act_UnlockPeriods.SetShortCut("Ctrl+Alt+R");
    Act_UnlockPeriods.OnExecute = [this](TComponent&) {
        // Lifts the lock whatever the multi-pay box says; it holds until UpdatePeriodEdits runs
        // again, for example on a click on that box.
        for (platform::TSpinEdit* edit : {&EdtStartYear, &EdtStartPeriod, &EdtGzYear, &EdtGzPeriod}) edit->ReadOnly = false;
    };
    Act_ShowMaintain.SetShortCut("Ctrl+Shift+R");
    Act_ShowMaintain.OnExecute = [this](TComponent&) { PnlMaintain.SetVisible(!PnlMaintain.Visible()); };
    BtnMaintain.OnClick = [this](TComponent&) { ExecDeleteOptions(); };
    BtnOK.OnClick = [this](TComponent&) {
        // SaveRow answers false for an empty name or a missing row, and the window then stays
        // open.
        if (SaveRow()) SetModalResult(platform::mrOk);
    };
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
}

// Accepts a TGzLbEditAtom and throws for anything else, a null object included. An atom without a
// row leaves the controls unfilled, and SaveRow then refuses to save.
void TK8FrmGzLbEdit::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzBaseFrame::CreateNotify(object, code);
    auto* atom = dynamic_cast<TGzLbEditAtom*>(object);
    if (!atom) {
        throw platform::EQELException(platform::Format("工资类别编辑窗体不支持类型为[%s]的创建过滤子",
                                                       {object ? object->ClassName() : "nil"}));
    }
    row_ = atom->GzLbRow;
    if (!row_) return;
    auto value = [this](int16_t column) { return row_->FieldByColumnID(column); };
    EdtCode.SetText(value(pj::gzlbStdCode).AsString());
    EdtName.SetText(value(pj::gzlbStdName).AsString());
    EdtDkMoney.SetValue(value(pj::gzlbDkMoney).AsFloat());
    EdtStartYear.SetValue(value(pj::gzlbStartYear).AsInteger());
    EdtStartPeriod.SetValue(value(pj::gzlbStartPeriod).AsInteger());
    EdtGzYear.SetValue(value(pj::gzlbGzYear).AsInteger());
    EdtGzPeriod.SetValue(value(pj::gzlbGzPeriod).AsInteger());
    // A category without a stored period count is shown with 12, the lower limit of the edit.
    EdtPeriodCount.SetValue(value(pj::gzlbPeriodCount).IsNull() ? 12 : value(pj::gzlbPeriodCount).AsInteger());
    EdtRemark.SetText(value(pj::gzlbRemark).AsString());
    ChkMultiPay.SetChecked(value(pj::gzlbIsMultiPay).AsBoolean());
    ChkCorpPayAll.SetChecked(value(pj::gzlbIsCorpPayAll).AsBoolean());
    ChkBankAgency.SetChecked(value(pj::gzlbIsBankAgency).AsBoolean());
    ChkTaxAgency.SetChecked(value(pj::gzlbIsTaxAgency).AsBoolean());
    // Several pay-offs a month can change only before the first numbered pay-off.
    ChkMultiPay.SetEnabled(value(pj::gzlbGzSerialNo).AsInteger() == 0);
    // Called once the box has its loaded value, so that the four fields start out locked or open
    // to match the row.
    UpdatePeriodEdits();
}

void TK8FrmGzLbEdit::UpdatePeriodEdits() {
    const bool locked = ChkMultiPay.Checked();
    for (platform::TSpinEdit* edit : {&EdtStartYear, &EdtStartPeriod, &EdtGzYear, &EdtGzPeriod}) edit->ReadOnly = locked;
}

bool TK8FrmGzLbEdit::SaveRow() {
    if (!row_) return false;
    // Checked before the first field is written, so a refused save leaves the row as it was.
    if (platform::Trim(EdtName.Text()).empty()) {
        platform::K8MsgHint("类别名称不能为空，请检查!");
        return false;
    }
    auto value = [this](int16_t column) { return row_->FieldByColumnID(column); };
    value(pj::gzlbStdCode).SetAsString(EdtCode.Text());
    value(pj::gzlbStdName).SetAsString(platform::Trim(EdtName.Text()));
    value(pj::gzlbDkMoney).SetAsFloat(EdtDkMoney.Value());
    value(pj::gzlbStartYear).SetAsInteger(EdtStartYear.Value());
    value(pj::gzlbStartPeriod).SetAsInteger(EdtStartPeriod.Value());
    value(pj::gzlbGzYear).SetAsInteger(EdtGzYear.Value());
    value(pj::gzlbGzPeriod).SetAsInteger(EdtGzPeriod.Value());
    // Keeps the stored count within 12 and 13 whatever the edit returns: 0 becomes 12 and 20
    // becomes 13.
    value(pj::gzlbPeriodCount).SetAsInteger(std::clamp(EdtPeriodCount.Value(), 12, 13));
    value(pj::gzlbRemark).SetAsString(EdtRemark.Text());
    value(pj::gzlbIsMultiPay).SetAsBoolean(ChkMultiPay.Checked());
    value(pj::gzlbIsCorpPayAll).SetAsBoolean(ChkCorpPayAll.Checked());
    value(pj::gzlbIsBankAgency).SetAsBoolean(ChkBankAgency.Checked());
    value(pj::gzlbIsTaxAgency).SetAsBoolean(ChkTaxAgency.Checked());
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzLbInfoMngJob>(pj::jm_GzLbInfo_Save);
    job.Data.GzLbID = value(pj::gzlbRwID).AsInteger();
    // The job gets a clone, so row_ stays with the opener. The row already carries the edits at
    // this point, even if Execute throws; an opener that wants to keep its own data untouched has
    // to pass a copy.
    job.Add(row_->Clone());
    request.Execute();
    return true;
}

void TK8FrmGzLbEdit::ExecDeleteOptions() {
    const std::string condition = platform::Trim(EdtMaintain.Text());
    try {
        if (condition.empty()) throw platform::EQELException("请输入删除条件。");
        // The text is only the condition of this one statement.
        CheckNoSecondStatement(condition);
        auto& ctx = GetK8Context();
        // Counts with the same condition the delete uses, so the question can tell how many
        // schemes are affected. Declining returns before anything is deleted.
        const int64_t count =
            ctx.OpenValue(" select count(*) from jc_sysoptinfo where " + condition).AsInt64();
        if (!platform::K8MsgAsk(platform::Format("将删除 %d 条工资列选方案，是否继续？", {count}), false)) return;
        ctx.ExecuteSQL(" delete from jc_sysoptinfo where " + condition);
        // Logged after the delete, so a failed one leaves no entry.
        ctx.LogMsg("删除工资列选方案", condition);
    } catch (const std::exception&) {
        platform::K8MsgHint("执行出错！");
    }
}

K8_REGISTER_FRAMES(TK8FrmGzLbEdit);

}  // namespace payroll_client
