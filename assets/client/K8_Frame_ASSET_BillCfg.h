// The bill configuration dialog (单据配置): how a bill type takes cards or
// source bills, its change and declaration items, extension scripts, ledger
// settings, display switches and the toolbar buttons under rights. It edits
// a copy of the bill's configuration and, on OK, writes the button rights'
// resources into Sys_PurFunRes and the copy back into the message.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/billdesign/billcfg.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace assets_client {

// The last three decimal digits of a number, padded on the left with "0".
std::string TailCode(int64_t number);
// "0000000000000000000000AA" followed by the last eight hexadecimal digits.
std::string ResourceString(int64_t resID);

class TK8_Frame_AssetBillCfg : public platform::TK8ClientBaseFrame, public platform::IGridDataEvent {
public:
    K8_CLASS(TK8_Frame_AssetBillCfg, 0x12630048);
    TK8_Frame_AssetBillCfg();

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TK8BillCfg* FrameCfg() { return cfg_.get(); }

    // ---- controls
    platform::TPageControl Pages{this, "PageControl1"};
    platform::TTabSheet CardSelTab{&Pages, "tsCardSel", "选择卡片配置"};
    platform::TTabSheet CHGItemTab{&Pages, "tsCHGItem", "变动项目配置"};
    platform::TTabSheet CZSBTab{&Pages, "tsCZSB", "资产申报配置"};
    platform::TTabSheet ScriptTab{&Pages, "tsScript", "扩展脚本"};
    platform::TTabSheet LedgerTab{&Pages, "tsLedger", "资产台帐生成设置"};
    platform::TTabSheet OtherTab{&Pages, "tsOther", "单据其它属性"};

    platform::TRadioButton CardRadio{&CardSelTab, "rbCard"};
    platform::TRadioButton BillRadio{&CardSelTab, "rbBill"};
    platform::TK8GridView MapGrid{&CardSelTab, "sgMap"};
    platform::TMemo TailMemo{&CardSelTab, "mmFilter"};
    platform::TEdit FilterEdit{&CardSelTab, "edAfterFilter"};
    platform::TLabel TailHint{&CardSelTab, "lbFilterHint"};
    platform::TLabel FilterHint{&CardSelTab, "lbAfterFilterHint"};

    platform::TListView CHGList{&CHGItemTab, "lvCHGItem"};
    platform::TListView CZSBList{&CZSBTab, "lvCZSB"};

    platform::TMemo BeforeSaveMemo{&ScriptTab, "mmBeforeSave"};
    platform::TMemo BeforeDelMemo{&ScriptTab, "mmBeforeDel"};
    platform::TMemo ConfirmMemo{&ScriptTab, "mmConfirm"};
    platform::TMemo UnConfirmMemo{&ScriptTab, "mmUnConfirm"};
    platform::TMemo BeforeConfirmMemo{&ScriptTab, "mmBeforeConfirm"};
    platform::TMemo BeforeUnConfirmMemo{&ScriptTab, "mmBeforeUnConfirm"};
    platform::TLabel CheckScriptHint{&ScriptTab, "lbCheckHint"};
    platform::TLabel ExecScriptHint{&ScriptTab, "lbExecHint"};

    platform::TCheckBox LedgerCheck{&LedgerTab, "cbLedger"};
    platform::TComboBox LedgerTableCombo{&LedgerTab, "cbBillTables"};
    platform::TComboBox LedgerColumnCombo{&LedgerTab, "cbBillFields"};
    platform::TEdit LedgerBizTypeEdit{&LedgerTab, "edBizType"};
    platform::TMemo LedgerBizDescMemo{&LedgerTab, "mmBizDesc"};
    platform::TLabel BizDescHint{&LedgerTab, "lbBizDescHint"};

    platform::TCheckBox GeneralQueryCheck{&OtherTab, "cbGeneralQuery"};
    platform::TCheckBox MultiSelCheck{&OtherTab, "cbMultiSel"};
    platform::TCheckBox ShowCardCheck{&OtherTab, "cbShowCard"};
    platform::TCheckBox ShowBillCheck{&OtherTab, "cbShowBill"};
    platform::TComboBox CodeModeCombo{&OtherTab, "cbCodeMode"};
    platform::TEdit CardTypesEdit{&OtherTab, "edCardTypes"};
    platform::TLabel CardTypesHint{&OtherTab, "lbCardTypesHint"};
    platform::TMemo CardTypesTip{&OtherTab, "mmCardTypesTip"};
    platform::TGroupBox ButtonAuthGroup{&OtherTab, "gbButtonAuths"};
    std::array<platform::TCheckBox*, 12> ButtonChecks{};

    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction OkAction{&ActionList1, "OkAction", "确定(&O)"};
    platform::TAction CancelAction{&ActionList1, "CancelAction", "取消(&C)"};
    platform::TAction SelAllAction{&ActionList1, "SelAllAction", "全选"};
    platform::TAction UnSelAllAction{&ActionList1, "UnSelAllAction", "全清"};
    platform::TAction ReCalChgItemAction{&ActionList1, "ReCalChgItemAction", "重算变动指标"};

    // ---- behaviour
    void VisibledTabs();
    void FillCardSelected(int kind);
    void FillFrameValues();
    void FillCHGItemList();
    void FillCZSBItemList();
    void FillCardTypeRwIDsTipLabel();
    void FillButtonAuths();
    void ButtonCheckClicked(int index);
    // The first resource ID from 0xC00000 whose resource string is in no
    // row of Sys_PurFunRes and held by no button of the configuration.
    int32_t GetResId();
    void OkActionExecute();
    // The mapping grid's edits: a source table (column 3) or source column
    // (column 4) chosen by caption, or emptied.
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    void ReCalChgItemActionExecute();

private:
    void OnCfgFilter(platform::TQELFilterEvent& e, platform::TK8BillCfgFilter& msg);
    void SaveCHGItmList();
    void SaveCZSBItmList();
    void SaveBillProp();
    // Writes the toolbar rows of the button rights; within the caller's transaction.
    void SaveButtonAuths();
    void AddResourceToDB(int32_t resID, int buttonIndex);
    std::string ToolbarTitle() const;

    platform::TK8BillCfgFilter* msg_ = nullptr;
    std::unique_ptr<platform::TK8BillCfg> cfg_;
    bool filling_ = false;
};

}  // namespace assets_client
