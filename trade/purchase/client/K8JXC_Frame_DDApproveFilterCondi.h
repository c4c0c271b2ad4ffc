// "过滤条件窗口" (0x12020051): narrows the plan lines of the plan approval
// screen by goods category, department, store and buyer, read from and
// written back into the opener's TJXCCGDDApproveCondiAtom. Answers 1 after
// "确定(&O)" and 2 after "取消(C)" (the atom unchanged).
#pragma once

#include <vector>

#include "K8JXC_Util_CGFilter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace purchase_client {

class TK8DDApproveFilterCondi : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8DDApproveFilterCondi, 0x12020051);
    TK8DDApproveFilterCondi();
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;

    platform::TGroupBox GroupBox1{this, "GroupBox1", "过滤条件"};
    platform::TLabel Label1{&GroupBox1, "Label1", "物品类别"};
    platform::TButtonEdit WPTypeBEdt{&GroupBox1, "WPTypeBEdt"};
    platform::TLabel Label2{&GroupBox1, "Label2", "部    门"};
    platform::TButtonEdit BMBEdt{&GroupBox1, "BMBEdt"};
    platform::TLabel Label3{&GroupBox1, "Label3", "仓    库"};
    platform::TButtonEdit StoreBEdt{&GroupBox1, "StoreBEdt"};
    platform::TLabel Label4{&GroupBox1, "Label4", "采 购 员"};
    platform::TButtonEdit CGYBEdt{&GroupBox1, "CGYBEdt"};
    platform::TButton OKBt{this, "OKBt", "确定(&O)"};
    platform::TButton CancelBt{this, "CancelBt", "取消(C)"};

    // Ctrl was held when the buyer picker was called up: every staff
    // member is offered, once.
    bool CtrlDown = false;

private:
    void Confirm();
    TJXCCGDDApproveCondiAtom* atom_ = nullptr;
    TCGSelection wplb_, dept_, store_, buyer_;
};

}  // namespace purchase_client
