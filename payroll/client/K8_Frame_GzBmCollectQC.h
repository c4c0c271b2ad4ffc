// The condition of the department collect query ("部门汇总查询条件"): the
// year and period range, the department level or detail departments only,
// and the first and last department.
#pragma once

#include "K8_Frame_GzBase.h"
#include "K8_Util_GzQueryComm.h"

namespace payroll_client {

// The department condition handed to the dialog (mode 6); filled on OK.
class TGzBmCollectCondiAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TGzBmCollectCondiAtom, 0x12420143);
    TGzBmCollectCondi* Condi = nullptr;
};

class TK8FrmBmCollectQC : public TK8GzBaseFrame {
public:
    K8_CLASS(TK8FrmBmCollectQC, 0x12420033);
    TK8FrmBmCollectQC();
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;

    // Fills the controls from the condition / the condition from the controls
    // (raises "部门级次应该大于等于0" for a negative level, the condition unchanged).
    void FillFrom(const TGzBmCollectCondi& condi);
    void TakeInto(TGzBmCollectCondi& condi) const;
    void StartYearChanged();
    void EndYearChanged();
    void LevelChanged();
    // Removes the category's saved department collect schemes.
    void DeleteSchemes();
    // The scheme name of the category's department collect query.
    static std::string SchemeName(int32_t gzLbID) { return "工资部门汇总表" + std::to_string(gzLbID); }

    platform::TLabel LblStartYear{this, "LblStartYear", "开始年度:"};
    platform::TSpinEdit SpnStartYear{this, "SpnStartYear"};
    platform::TLabel LblStartPeriod{this, "LblStartPeriod", "开始期间:"};
    platform::TSpinEdit SpnStartPeriod{this, "SpnStartPeriod"};
    platform::TLabel LblEndYear{this, "LblEndYear", "结束年度:"};
    platform::TSpinEdit SpnEndYear{this, "SpnEndYear"};
    platform::TLabel LblEndPeriod{this, "LblEndPeriod", "结束期间:"};
    platform::TSpinEdit SpnEndPeriod{this, "SpnEndPeriod"};
    platform::TRadioButton RbLevel{this, "RbLevel", "部门级次:"};
    platform::TSpinEdit SpnLevel{this, "SpnLevel", 1};
    platform::TRadioButton RbDetail{this, "RbDetail", "只显示明细部门"};
    platform::TLabel LblStartBm{this, "LblStartBm", "开始部门:"};
    platform::TK8ButtonEdit EdtStartBm{this, "EdtStartBm"};
    platform::TLabel LblEndBm{this, "LblEndBm", "结束部门:"};
    platform::TK8ButtonEdit EdtEndBm{this, "EdtEndBm"};
    platform::TK8Button BtnOK{this, "BtnOK", "确定"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction Act_DelSchemes{&ActionList1, "Act_DelSchemes", "删除部门汇总表列选方案"};

private:
    struct TDept {
        int32_t ID = 0;
        std::string Code, Name;
    };
    void TakeDept(platform::TButtonEdit& edit, TDept& dept, const std::string& code);
    void ShowDept(platform::TButtonEdit& edit, const TDept& dept);
    TGzBmCollectCondiAtom* atom_ = nullptr;
    platform::TK8CacheItem* category_ = nullptr;
    TDept start_, end_;
};

}  // namespace payroll_client
