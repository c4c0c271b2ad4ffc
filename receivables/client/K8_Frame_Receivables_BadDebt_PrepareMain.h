// 坏账初始设置 / 坏账计提: the provision screen. A year's provision settings
// in a grid, the accounts of the selected one in the top panel and the frame
// of its method in the bottom panel. Opened from the console's "坏账处理"
// entries, whose model field chooses the mode: 1 settings, 2 accrual. The
// data work is the model's (TBadDebtJTMainTransactor), which the screen owns.
#pragma once

#include <memory>

#include "K8_Frame_Receivables_BadDebt_JTDetailBase.h"
#include "K8_Util_Receivables_BadDebt.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace receivables_client {

// Holds the controls, the edit state and the model of the provision screen. The model does the
// data work and reports back through callbacks; the screen moves values between the controls and
// the model's edit copy, and swaps the bottom frame when the row or method changes.
class TFrmBDPrepareMain : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmBDPrepareMain, 0x11820097);
    TFrmBDPrepareMain();
    ~TFrmBDPrepareMain() override;
    uint32_t GetDefaultSvcID() const override { return platform::receivables_jobs::RcvServiceID; }

    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    // Null before InitFrame and after FinalFrame; the screen keeps ownership.
    TBadDebtJTMainTransactor* Model() const { return model_.get(); }
    // Null until a row has been shown, and also when no frame could be embedded. The pointer
    // changes with each new frame, so callers should not keep it.
    TFrmJTDetailBase* MethodFrame() const { return methodFrame_; }
    platform::TK8GridView& GetGridView() { return GvJTDetails; }
    uint8_t EditState() const { return state_; }

    // The model's callbacks.
    void CurrItemChange(TK8CacheItem* row);
    // Checks the edit copy, then has the method frame supply its data; raises a message if an
    // account is missing.
    void SaveData();
    void SaveSetting();

    platform::TToolBar ToolBar{this, "ToolBar"};
    platform::TActionList ActionList{this, "ActionList"};
    platform::TAction ActAddNew{&ActionList, "ActAddNew", "增加"};
    platform::TAction ActModify{&ActionList, "ActModify", "修改"};
    platform::TAction ActDelSetting{&ActionList, "ActDelSetting", "删除"};
    platform::TAction ActCancel{&ActionList, "ActCancel", "取消"};
    platform::TAction ActSingleJT{&ActionList, "ActSingleJT", "计提"};
    platform::TAction ActMutileJT{&ActionList, "ActMutileJT", "全部计提"};
    platform::TAction ActCancelJT{&ActionList, "ActCancelJT", "取消计提"};
    platform::TAction ActSaveMethod{&ActionList, "ActSaveMethod", "保存设置"};
    platform::TAction ActExit{&ActionList, "ActExit", "退出"};

    platform::TK8GridView GvJTDetails{this, "GvJTDetails"};
    // Must be declared before its labels and edits, which take its address; being destroyed in
    // reverse order, they go before it.
    platform::TPanel PnlTop{this, "PnlTop"};
    platform::TLabel LblJTKM{&PnlTop, "LblJTKM", "计提科目:"};
    platform::TButtonEdit BueJTKM{&PnlTop, "BueJTKM"};
    platform::TLabel LblPrepareKM{&PnlTop, "LblPrepareKM", "准备科目:"};
    platform::TButtonEdit BuePrepareKM{&PnlTop, "BuePrepareKM"};
    platform::TLabel LblFYKm{&PnlTop, "LblFYKm", "费用科目:"};
    platform::TButtonEdit BueFYKm{&PnlTop, "BueFYKm"};
    platform::TLabel LblZTYear{&PnlTop, "LblZTYear", "会计年度"};
    platform::TSpinEdit SpeZTYear{&PnlTop, "SpeZTYear"};
    platform::TLabel LblPrepareYE{&PnlTop, "LblPrepareYE", "坏账准备余额"};
    platform::TAmountEdit CrePrepareYE{&PnlTop, "CrePrepareYE"};
    platform::TLabel LblJTMethod{&PnlTop, "LblJTMethod", "计提方法"};
    platform::TComboBox CbbJTMethod{&PnlTop, "CbbJTMethod"};
    platform::TPanel PnlBottom{this, "PnlBottom"};

private:
    void InitFormCtrls();
    // Fills the top panel from a row, or empties it for null, without triggering the change
    // handlers.
    void ShowRow(TK8CacheItem* row);
    void CreateNewFrame(TK8CacheItem* setting);
    // which is 0 to 2 and indexes the account columns without a range check.
    void TakeAccount(int which, TK8CacheItem* account);
    void CheckEditCopy();
    void AskMethodFrame(TBadDebtCommNotifyAction action);
    void SetPanels();
    bool Browsing() const { return state_ == bdbfaDisable; }
    bool CurrentIsSetting() const;

    std::unique_ptr<TBadDebtJTMainTransactor> model_;
    // Not owned through this pointer: PnlBottom frees the frame, and the member must be cleared
    // whenever that happens.
    TFrmJTDetailBase* methodFrame_ = nullptr;
    uint8_t state_ = bdbfaDisable;
    // True while ShowRow fills the controls.
    bool showing_ = false;
};

}  // namespace receivables_client
