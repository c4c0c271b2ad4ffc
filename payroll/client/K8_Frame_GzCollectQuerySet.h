// The collect settings of the payroll collect queries ("工资汇总查询设置"):
// which fields group the rows ("汇总标准") and which are summed ("汇总项目"),
// and the filter formula. It works on a copy of the query's scheme and
// hands it back on OK; fixed columns stay in the scheme whatever is checked.
#pragma once

#include <memory>

#include "K8_Frame_GzBase.h"

namespace payroll_client {

class TQueryFaSet;

class TK8FrmGzCollectQuerySet : public TK8GzBaseFrame {
public:
    K8_CLASS(TK8FrmGzCollectQuerySet, 0x12420019);
    TK8FrmGzCollectQuerySet();
    ~TK8FrmGzCollectQuerySet() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void FinalFrame() override;

    // Whether a field is summed: "EmployeeNum" and amounts other than "TaxRate".
    static bool IsSumField(const TFieldItem& field);
    void SetFilter();
    // Takes the checked entries into the caller's scheme.
    void Apply();
    TQueryFaSet* Scheme() const { return scheme_.get(); }

    platform::TLabel LblGroup{this, "LblGroup", "汇总标准"};
    platform::TCheckListBox LstGroup{this, "LstGroup"};
    platform::TK8Button BtnGroupAll{this, "BtnGroupAll", "全选"};
    platform::TK8Button BtnGroupNone{this, "BtnGroupNone", "全清"};
    platform::TK8Button BtnGroupUp{this, "BtnGroupUp", "∧"};
    platform::TK8Button BtnGroupDown{this, "BtnGroupDown", "∨"};
    platform::TLabel LblSum{this, "LblSum", "汇总项目"};
    platform::TCheckListBox LstSum{this, "LstSum"};
    platform::TK8Button BtnSumAll{this, "BtnSumAll", "全选"};
    platform::TK8Button BtnSumNone{this, "BtnSumNone", "全清"};
    platform::TK8Button BtnSumUp{this, "BtnSumUp", "∧"};
    platform::TK8Button BtnSumDown{this, "BtnSumDown", "∨"};
    platform::TMemo MemFilter{this, "MemFilter"};
    platform::TK8Button BtnFilter{this, "BtnFilter", "过滤条件设置"};
    platform::TK8Button BtnOK{this, "BtnOK", "确定"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消"};

private:
    TGzSelCondiSetAtom* atom_ = nullptr;
    std::unique_ptr<TQueryFaSet> scheme_;
};

}  // namespace payroll_client
