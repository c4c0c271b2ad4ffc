/*
 * Holds a working copy of three limits while one set of controls shows the limit of the selected
 * tab. CustomizeFrame loads the copy for the project in the filter, ShowSetting moves one entry
 * into the controls, and ControlChanged moves the controls back into that entry. Storage is
 * written only by the OK handler, so the filter must have arrived before CustomizeFrame runs.
 */
#include "K8_Frame_XMZJ_MoneyCtrl.h"

#include <cmath>

#include <fmt/format.h>

#include "K8_Const_XMZJ.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8MoneyCtrlFrame);

TK8MoneyCtrlFrame::TK8MoneyCtrlFrame() {
    SetCaption("金额控制设置");
    CancelButton.ModalResult = 2;
    Tabs.OnChange = [this](platform::TTabSet&, int tab, bool&) { ShowSetting(tab); };
    InCtrlCheck.OnClick = [this](platform::TComponent&) { ControlChanged(); };
    OnlyHintCheck.OnClick = [this](platform::TComponent&) { ControlChanged(); };
    RatioEdit.OnChange = [this](platform::TComponent&) { ControlChanged(); };
    OKButton.OnClick = [this](platform::TComponent&) {
        // With nothing edited and a readable stored value, OK closes without writing. Otherwise
        // all three limits are written together, including those of tabs never opened.
        if ((modified_ || unreadable_) && filter_) {
            TK8MoneyCtrlUtil ctrl(nullptr, &GetK8Context());
            ctrl.Data.ProjectID = filter_->ProjectID;
            for (int k = 0; k < 3; ++k) ctrl.Data.Ctrl(projfund_jobs::TMoneyCtrlType(k)) = settings_[k];
            // A failed save is shown and keeps the screen open with the settings.
            ctrl.SaveMoneyCtrlData();
            modified_ = unreadable_ = false;
        }
        SetModalResult(1);
    };
}

TK8MoneyCtrlFrame::~TK8MoneyCtrlFrame() { UnregisterObjFilter(); }

void TK8MoneyCtrlFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8MoneyCtrlFrame::FilterMoneyCtrl);
}

void TK8MoneyCtrlFrame::FilterMoneyCtrl(platform::TQELFilterEvent& e, projfund_jobs::TXMZJMoneyCtrlFilter& filter) {
    // The address is kept, not a copy, so the opener's filter object has to outlive its use here,
    // up to the save on OK.
    if (e.Mode == 6) filter_ = &filter;
}

void TK8MoneyCtrlFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("金额控制设置");
    if (filter_) {
        TK8MoneyCtrlUtil ctrl(nullptr, &GetK8Context());
        ctrl.Data.ProjectID = filter_->ProjectID;
        try {
            ctrl.LoadMoneyCtrlData();
        } catch (const platform::EStreamError&) {
            unreadable_ = true;
            // Shown all off; nothing is written before OK.
            auto rs = GetK8Context().OpenRecordSet("select StdCode, StdName from JC_Project where RwID = ?",
                                                    {platform::Variant(filter_->ProjectID)});
            const std::string project =
                rs && !rs->Eof() ? rs->Fields(0).AsString() + " " + rs->Fields(1).AsString()
                                 : std::to_string(filter_->ProjectID);
            platform::K8MsgHint(fmt::format("项目“{}”保存的金额控制设置无法读取，现按全部不控制显示；确定后将重新保存。", project));
        }
        for (int k = 0; k < 3; ++k) settings_[k] = ctrl.Data.Ctrl(projfund_jobs::TMoneyCtrlType(k));
    }
    const bool editionA = GetK8Context().GetAppFlag(projfund_jobs::AppVer_XMZJA);
    Tabs.ClearTabs();
    Tabs.AddTab(editionA ? "预算不能超总投资额" : "预算不能超概算");
    Tabs.AddTab(editionA ? "合同总价不能超总投资额" : "合同总价不能超概算");
    Tabs.AddTab("付款不能超年度预算");
    Tabs.SetTabIndex(0);
    ShowSetting(0);
    // Cleared last, so that filling the screen does not count as an edit.
    modified_ = false;
}

void TK8MoneyCtrlFrame::ShowSetting(int tab) {
    const projfund_jobs::TMoneyCtrl shown = tab >= 0 && tab < 3 ? settings_[tab] : projfund_jobs::TMoneyCtrl{};
    // The setters may fire the handlers that call ControlChanged. Without this flag the first one
    // would store a mix of the new tab's value and the previous tab's remaining values.
    showing_ = true;
    InCtrlCheck.SetChecked(shown.InCtrl);
    OnlyHintCheck.SetChecked(shown.OnlyHint);
    RatioEdit.SetValue(shown.OverRatio);
    showing_ = false;
    RatioEdit.SetEnabled(shown.InCtrl);
    OnlyHintCheck.SetEnabled(shown.InCtrl);
}

void TK8MoneyCtrlFrame::ControlChanged() {
    if (showing_) return;
    RatioEdit.SetEnabled(InCtrlCheck.Checked());
    OnlyHintCheck.SetEnabled(InCtrlCheck.Checked());
    const int tab = Tabs.TabIndex();
    if (tab < 0 || tab >= 3) return;
    double ratio = RatioEdit.Value();
    // The negated test also catches NaN, for which every comparison is false. An entry of -5
    // becomes 0 and 130 becomes 100; the corrected value is put back into the box under showing_,
    // so this method does not run again for it.
    if (!(ratio >= 0)) ratio = 0;  // below 0, or not a number
    if (ratio > 100) ratio = 100;
    if (ratio != RatioEdit.Value()) {
        showing_ = true;
        RatioEdit.SetValue(ratio);
        showing_ = false;
    }
    settings_[tab] = {InCtrlCheck.Checked(), OnlyHintCheck.Checked(), ratio};
    modified_ = true;
}

}  // namespace projfund_client
