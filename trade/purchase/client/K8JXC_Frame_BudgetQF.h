// The department budget query ("部门预算查询", 0x1202002B): a small modal
// dialog showing the department, the goods item and what remains of the
// department's budget. The purchasing data module opens it for a budget
// query of one line, with the budget atom as the opening object and the
// department's budget type (1 by department, 2 by goods category) as the
// opening code.
#pragma once

#include <cstdint>

#include "K8JXC_Util_BudgetFA.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace purchase_client {

class TK8JXC_Frame_BudgetQ : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8JXC_Frame_BudgetQ, 0x1202002B);
    TK8JXC_Frame_BudgetQ();

    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;

    platform::TGroupBox GroupBox1{this, "GroupBox1", "部门预算信息"};
    platform::TLabel LblBM{&GroupBox1, "LblBM", "部门"};
    platform::TButtonEdit edtBM{&GroupBox1, "edtBM"};
    platform::TLabel LblWP{&GroupBox1, "LblWP", "物品"};
    platform::TButtonEdit edtWP{&GroupBox1, "edtWP"};
    platform::TLabel LblYE{&GroupBox1, "LblYE", "预算剩余金额"};
    platform::TEdit cedtYE{&GroupBox1, "cedtYE"};
    platform::TButton btnClose{this, "btnClose", "关闭"};

    // Fills the dialog from the first item of the atom for the budget type.
    void DoFilterBudget(const TBudgetFilterAtom& atom, int budgetType);
    int BudgetType() const { return budgetType_; }

private:
    void DoFilterBudgetFA(platform::TQELFilterEvent& e, TBudgetFilterAtom& atom);
    int budgetType_ = 0;
};

}  // namespace purchase_client
