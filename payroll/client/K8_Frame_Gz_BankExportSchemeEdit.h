// The bank export scheme editor ("银行代发方案编辑"): the scheme's name and
// remark, and its layout designed in the transfer engine's setup over the
// result grid. OK adds or modifies the scheme on the payroll service.
#pragma once

#include "K8_Frame_GzBase.h"

namespace payroll_client {

class TK8FrmSchemeEdit : public TK8GzBaseFrame {
public:
    K8_CLASS(TK8FrmSchemeEdit, 0x12420047);
    TK8FrmSchemeEdit();
    void CreateNotify(platform::TQELBase* object, int code) override;
    // "方案设计向导": the transfer engine's setup over the grid.
    void Design();
    void Save();
    const std::string& Config() const { return config_; }

    platform::TLabel LblName{this, "LblName", "方案名称："};
    platform::TK8Edit EdtName{this, "EdtName"};
    platform::TLabel LblRemark{this, "LblRemark", "备注："};
    platform::TK8Edit EdtRemark{this, "EdtRemark"};
    platform::TK8Button BtnDesign{this, "BtnDesign", "方案设计向导"};
    platform::TK8Button BtnOK{this, "BtnOK", "确定(&O)"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消(&C)"};

private:
    TGzBankExportSchemeEditAtom* atom_ = nullptr;
    std::string config_;
};

}  // namespace payroll_client
