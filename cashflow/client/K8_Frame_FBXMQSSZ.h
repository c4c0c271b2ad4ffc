// The fetch settings of the supplementary items (附表项目取数设置): the
// items of the three supplementary kinds in a tree, the selected item's fetch
// rules in a grid with their worded formula, and adding, changing and
// deleting rules.
#pragma once

#include <map>
#include <memory>

#include "K8_Base_XJLL.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace cashflow_client {

class TK8_FBXMQSSZ_Frame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_FBXMQSSZ_Frame, 0x11e20012);
    int GetHelpContext() const { return 7030300; }
    TK8_FBXMQSSZ_Frame();
    ~TK8_FBXMQSSZ_Frame() override;

    uint32_t GetDefaultSvcID() const override { return platform::cashflow_jobs::XJLLServiceID; }
    void InitFrame() override;
    void CustomizeFrame() override;

    platform::TActionList ActionList{this, "ActionList"};
    platform::TAction ActAdd{&ActionList, "ActAdd", "增加"};
    platform::TAction ActModify{&ActionList, "ActModify", "修改"};
    platform::TAction ActDelete{&ActionList, "ActDelete", "删除"};
    platform::TAction ActExit{&ActionList, "ActExit", "退出"};
    platform::TTreeView ItemTree{this, "ItemTree"};
    platform::TLabel FormulaLabel{this, "lbFormula"};
    platform::TK8GridView RuleGrid{this, "RuleGrid"};
    platform::TMemo FormulaMemo{this, "FormulaMemo"};

    // The rules of the selected item (nullptr for a kind node).
    TMinorItem2KMs* CurrentRules() const { return current_; }
    // Shows the current item's rules again.
    void ShowRules();
    // The rule of the current grid row (nullptr when none).
    TMinorItem2KM* CurrentRule() const;

private:
    void CreateTree();
    void TreeChanged(platform::TTreeNode* node);
    void FillFormula();
    void DeleteRule();

    std::map<int, std::unique_ptr<TMinorItem2KMs>> rules_;  // by item, loaded on the first visit
    TMinorItem2KMs* current_ = nullptr;
    std::string itemName_;
};

}  // namespace cashflow_client
