// The expression editor of the pay-off screen's quick evaluation
// ("按条件快速赋值"): the columns open to direct input and the operators,
// inserted at the caret of the expression memo; OK leaves the trimmed
// expression in the TGzQuickEvaluateAtom it was opened with.
#pragma once

#include <string>

#include "K8_Frame_GzBase.h"

namespace payroll_client {

class TK8QuickEvaluateFrm : public TK8GzBaseFrame {
public:
    K8_CLASS(TK8QuickEvaluateFrm, 0x12420038);
    TK8QuickEvaluateFrm();
    void CreateNotify(platform::TQELBase* object, int code) override;
    // The column list and the operator list.
    void FillValue();
    // Inserts text at the caret (characters before it trimmed, at most 1000
    // characters after it, trimmed); the caret goes to the end.
    void InsertAtCaret(const std::string& text);
    int Caret() const { return caret_; }
    void SetCaret(int characters) { caret_ = characters; }

    // The operators offered, in this order.
    static const char* const Operators[6];

    platform::TMemo MemExpr{this, "MemExpr"};
    platform::TLabel LblColumns{this, "LblColumns", "可选择列名"};
    platform::TListBox LstColumns{this, "LstColumns"};
    platform::TLabel LblOperators{this, "LblOperators", "运算符"};
    platform::TListBox LstOperators{this, "LstOperators"};
    platform::TK8Button BtnOK{this, "BtnOK", "确定"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消"};

private:
    TGzQuickEvaluateAtom* atom_ = nullptr;
    int caret_ = 0;  // characters before the caret
    bool inserting_ = false;
};

}  // namespace payroll_client
