// The department's approval of submitted requisition lines ("申购审批",
// 0x12020020): the lines the purchasing service offers, of department or
// stock requisitions, each with its approved quantity, the opinion
// "采购" (pipe state 2) or "不采购" (-1) and a remark, confirmed one by one
// or all at once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/collection.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/grideditors.h"
#include "platform/screens/gridview.h"

namespace purchase_client {

// Grid columns of the approval screen (column 0 is the fixed row mark).
enum : int {
    bmaCode = 1, bmaWPCode, bmaWPName, bmaModel, bmaUnit, bmaRqrQty, bmaApprvQty, bmaDept, bmaStore, bmaApplicant,
    bmaDate, bmaReason, bmaOpinion, bmaRemark, bmaColCount
};

// The opinion's caption of a pipe state ("2" 采购, "-1" 不采购, others as they are).
std::string OpinionText(int32_t state);

class TFrmBMSGApprove : public platform::TK8ClientBaseFrame, private platform::IGridDataEvent {
public:
    K8_CLASS(TFrmBMSGApprove, 0x12020020);
    TFrmBMSGApprove();
    ~TFrmBMSGApprove() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;
    int GetHelpContext() const { return 10010300; }

    platform::TToolBar ToolBar{this, "ToolBar"};
    platform::TToolButton BtnConfirm{&ToolBar, "BtnConfirm"};
    platform::TToolButton BtnAllConfirm{&ToolBar, "BtnAllConfirm"};
    platform::TToolButton BtnBudget{&ToolBar, "BtnBudget"};
    platform::TToolButton BtnRefresh{&ToolBar, "BtnRefresh"};
    platform::TToolButton BtnClose{&ToolBar, "BtnClose"};
    platform::TLabel TitleLabel{this, "TitleLabel", "申购审批"};
    platform::TLabel LblDate{this, "LblDate", "审批日期:"};
    platform::TDateEdit DpeApproveDate{this, "DpeApproveDate"};
    platform::TLabel LblMan{this, "LblMan", "审批人:"};
    platform::TEdit EdtApproveMan{this, "EdtApproveMan"};
    platform::TLabel LblType{this, "LblType", "物品类型:"};
    platform::TComboBox CbbAppType{this, "CbbAppType"};
    platform::TK8GridView GvApprove{this, "GvApprove"};
    // The cells a person edits: approved quantity and remark typed, the opinion picked from its list.
    platform::TGridInplaceEditor TextEditor{GvApprove};
    platform::TGridDropDownListbox OpinionEditor{GvApprove};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction ActConfirm{&Actions, "ActConfirm", "确认"};
    platform::TAction ActAllConfirm{&Actions, "ActAllConfirm", "全部确认"};
    platform::TAction ActBudget{&Actions, "ActBudget", "预算/库存"};
    platform::TAction ActRefresh{&Actions, "ActRefresh", "刷新"};
    platform::TAction ActClose{&Actions, "ActClose", "退出"};

    // The lines shown, row 1 on.
    platform::TQELCollection& Lines() { return lines_; }
    // The line of the current grid row; nullptr when none.
    platform::TK8CacheItem* CurrentLine();
    void LoadSGData();
    // Sends the current line, or all lines, to be recorded. The focus leaves the grid first
    // (for the tool bar), so a cell being edited takes what was typed; a text its entry check
    // refuses stops the confirmation there, with the focus kept in the grid.
    void SaveApproveData(bool all);
    void BudgetOrStock();

    // The grid layout's key in the option store: "JXCCG" and the title.
    std::string LayoutKey() const;

private:
    void ShowLines();
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    platform::TQELCollection lines_;
};

}  // namespace purchase_client
