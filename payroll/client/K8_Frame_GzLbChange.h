// Moving payroll employees to another wage category ("更改员工工资类别").
// With the same wage items in both categories (captions and order) the
// employees' salary details and sums move with them; otherwise, after the
// user agrees, the employees only. The statements go to the payroll service
// as one text.
#pragma once

#include <string>
#include <vector>

#include "K8_Frame_GzBase.h"

namespace payroll_client {

class TGzLbChangeFrame : public TK8GzBaseFrame {
public:
    K8_CLASS(TGzLbChangeFrame, 0x12420043);
    TGzLbChangeFrame();
    void CreateNotify(platform::TQELBase* object, int code) override;
    void InitFrame() override;

    // Whether the move may go on; sets whether the salary data moves too.
    bool CheckGzXm();
    // The text of the move to the chosen category (empty when none is chosen).
    std::string BuildChangeSql() const;
    // Sends it.
    void UpdateEmpGzLb();
    bool MoveData() const { return moveData_; }

    platform::TLabel LblEmployees{this, "LblEmployees", "选择的员工："};
    platform::TListBox LstEmployees{this, "LstEmployees"};
    platform::TLabel LblCurrent{this, "LblCurrent", "所属工资类别："};
    platform::TLabel LblCurrentName{this, "LblCurrentName"};
    platform::TLabel LblTarget{this, "LblTarget", "请选择要更改到的工资类别："};
    platform::TComboBox CmbGzLb{this, "CmbGzLb"};
    platform::TK8Button BtnOK{this, "BtnOK", "确定"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消"};

private:
    void Confirm();
    int32_t TargetID() const;
    std::vector<int32_t> employees_;
    int32_t currentID_ = 0;
    bool moveData_ = false;
};

}  // namespace payroll_client
