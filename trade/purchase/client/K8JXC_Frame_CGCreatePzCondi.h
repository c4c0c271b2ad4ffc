// "查询条件" (0x12020048): the conditions of the purchase voucher list
// screens, read from and written back into the opener's condition atom
// (TJXCCGCreatePzCondiAtom): the period, goods category, department,
// store, inspector, bill type and supplier.
#pragma once

#include "K8JXC_Util_CGFilter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace purchase_client {

// Edits a condition atom that belongs to the opener. CreateNotify has to receive that atom before
// the dialog can show or return conditions; an object of another type leaves the fields unfilled.
class TFrmCreatePZCondi : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmCreatePZCondi, 0x12020048);
    TFrmCreatePZCondi();
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;

    platform::TGroupBox GroupBox1{this, "GroupBox1", "查询条件设置"};
    platform::TLabel Label1{&GroupBox1, "Label1", "时间从"};
    platform::TDateEdit StartDateDP{&GroupBox1, "StartDateDP"};
    platform::TLabel Label2{&GroupBox1, "Label2", "至"};
    platform::TDateEdit EndDateDP{&GroupBox1, "EndDateDP"};
    platform::TLabel Label3{&GroupBox1, "Label3", "物品大类:"};
    platform::TButtonEdit WPBEdt{&GroupBox1, "WPBEdt"};
    platform::TLabel Label4{&GroupBox1, "Label4", "部  门:"};
    platform::TButtonEdit DepBEdt{&GroupBox1, "DepBEdt"};
    platform::TLabel Label5{&GroupBox1, "Label5", "仓    库:"};
    platform::TButtonEdit StoreBEdt{&GroupBox1, "StoreBEdt"};
    platform::TLabel Label6{&GroupBox1, "Label6", "验收员:"};
    platform::TButtonEdit YHYBEdt{&GroupBox1, "YHYBEdt"};
    platform::TLabel Label7{&GroupBox1, "Label7", "单据类型:"};
    platform::TComboBox BillTypeCB{&GroupBox1, "BillTypeCB"};
    platform::TLabel Label8{&GroupBox1, "Label8", "供应商:"};
    platform::TButtonEdit GYSBEdt{&GroupBox1, "GYSBEdt"};
    platform::TButton BtnOK{this, "BtnOK", "确定(&O)"};
    platform::TButton BtnCancel{this, "BtnCancel", "取消(&C)"};

    // Shared by all five lookup handlers, which read it at the moment of the click, so it must
    // live as long as the edits do.
    bool CtrlDown = false;

private:
    void Confirm();
    // Borrowed, not owned: the opener must keep the atom alive until the dialog has closed,
    // because Confirm writes through this pointer.
    TJXCCGCreatePzCondiAtom* atom_ = nullptr;
    // Working copies of the atom's selections. The edits show just their names, so a change to one
    // of these needs the matching edit text set too.
    TCGSelection wplb_, dept_, store_, inspector_, supplier_;
};

}  // namespace purchase_client
