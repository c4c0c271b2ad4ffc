// The configuration dialog of a personnel bill style (单据配置): the
// extension scripts around the save, shown alone; the mapping, change and
// declaration items, ledger settings and bill properties the configuration
// also carries are kept on hidden pages and written back with it. The
// dialog edits a copy; OK copies it back into the model's configuration
// (which the model then saves), Cancel leaves that untouched.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/billdesign/billcfg.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace hr_models {

class TK8_Frame_HRBillCfg : public platform::TK8ClientBaseFrame, public platform::IGridDataEvent {
public:
    K8_CLASS(TK8_Frame_HRBillCfg, 0x12770031);
    TK8_Frame_HRBillCfg();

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

    platform::TK8GridView MapGrid{&CardSelTab, "sgMap"};
    platform::TMemo TailMemo{&CardSelTab, "mmFilter"};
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

    platform::TCheckBox GeneralQueryCheck{&OtherTab, "cbGeneralQuery"};
    platform::TCheckBox MultiSelCheck{&OtherTab, "cbMultiSel"};

    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction OkAction{&ActionList1, "OkAction", "确定(&O)"};
    platform::TAction CancelAction{&ActionList1, "CancelAction", "取消(&C)"};
    platform::TAction SelAllAction{&ActionList1, "SelAllAction", "全选"};
    platform::TAction UnSelAllAction{&ActionList1, "UnSelAllAction", "全清"};

    // ---- behaviour
    void FillFrameValues();
    void FillCZSBItemList();
    void SetCtrlEvents();
    void OkActionExecute();
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    // A cell of the source-field column offers the columns of its row's source table.
    void GridViewAfterSelectCell(int col, int row);
    // The drop-down lists of the source-table (3) and source-field (4) columns.
    std::vector<std::string> SrcTableItems, SrcFieldItems;

private:
    void OnCfgFilter(platform::TQELFilterEvent& e, platform::TK8BillCfgFilter& msg);
    void FillLedgerColumns();

    platform::TK8BillCfgFilter* msg_ = nullptr;
    std::unique_ptr<platform::TK8BillCfg> cfg_;
    bool filling_ = false;
};

}  // namespace hr_models
