// The approval of submitted urgent requisition lines ("紧急申购审批",
// 0x12020029) at level 1 or 2, the integer the screen is opened with: each
// line "采购" (state 2 at level 1, 3 at level 2) or "不采购" (-1) with a
// remark, confirmed one by one or all at once. While a line is on this
// screen its urgent pipe-state field holds the opinion: 1 "采购", 0 "不采购".
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/collection.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/grideditors.h"
#include "platform/screens/gridview.h"

namespace purchase_client {

// Grid columns of the urgent approval screen (column 0 is the fixed row mark).
enum : int {
    uaWPCode = 1, uaWPName, uaQty, uaDate, uaCode, uaMaxMoney, uaModel, uaUnit, uaDept, uaApplicant, uaReason,
    uaOpinion, uaRemark, uaColCount
};

// The opinion's caption (0 "不采购", 1 "采购") and back; any other value
// raises "ApproveResultConvertToText" / "ApproveResultConvertToInteger".
std::string ApproveResultText(int32_t opinion);
int32_t ApproveResultValue(const std::string& text);
// The urgent pipe state an opinion gives at a level: 0 → -1; 1 → 2 at
// level 1, 3 at level 2; anything else raises "SetPipeState".
int32_t UrgentApprovedState(int32_t opinion, int32_t level);

class TFrmUrgentApprove : public platform::TK8ClientBaseFrame, private platform::IGridDataEvent {
public:
    K8_CLASS(TFrmUrgentApprove, 0x12020029);
    TFrmUrgentApprove();
    ~TFrmUrgentApprove() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;

    platform::TToolBar ToolBar{this, "ToolBar"};
    platform::TToolButton BtnConfirm{&ToolBar, "BtnConfirm"};
    platform::TToolButton BtnAllConfirm{&ToolBar, "BtnAllConfirm"};
    platform::TToolButton BtnRefresh{&ToolBar, "BtnRefresh"};
    platform::TToolButton BtnClose{&ToolBar, "BtnClose"};
    platform::TLabel TitleLabel{this, "TitleLabel", "紧急申购审批"};
    platform::TLabel LblDate{this, "LblDate", "审批日期:"};
    platform::TDateEdit DpeApproveDate{this, "DpeApproveDate"};
    platform::TLabel LblMan{this, "LblMan", "审批人:"};
    platform::TEdit EdtApproveMan{this, "EdtApproveMan"};
    platform::TK8GridView GvApprove{this, "GvApprove"};
    // The cells a person edits: the opinion picked from its list, the remark typed.
    platform::TGridDropDownListbox OpinionEditor{GvApprove};
    platform::TGridInplaceEditor RemarkEditor{GvApprove};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction ActConfirm{&Actions, "ActConfirm", "确认"};
    platform::TAction ActAllConfirm{&Actions, "ActAllConfirm", "全部确认"};
    platform::TAction ActRefresh{&Actions, "ActRefresh", "刷新"};
    platform::TAction ActClose{&Actions, "ActClose", "退出"};
    platform::TAction ActBudget{&Actions, "ActBudget", "预算"};
    platform::TAction Action1{&Actions, "Action1", "一级审批"};
    platform::TAction Action2{&Actions, "Action2", "二级审批"};

    int32_t Level() const { return level_; }
    // The lines shown, row 1 on.
    platform::TQELCollection& Lines() { return lines_; }
    // The line of the current grid row; nullptr when none.
    platform::TK8CacheItem* CurrentLine();
    void LoadData();
    // Sends the current line, or all lines, with their states, then drops them. The approver
    // edit takes the focus first (when enabled), so a cell being edited takes what was typed.
    void SaveApprove(bool all);
    void Budget();
    std::string LayoutKey() const { return "JXCCG" + TitleLabel.Caption(); }

private:
    void ShowLines();
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    platform::TQELCollection lines_;
    int32_t level_ = 1;
};

}  // namespace purchase_client
