// The condition dialog of the previous-year balance query (0x1322009E):
// period, fund nature, subject and project of a TSNJYQueryAtom.
#pragma once

#include "K8_Util_YKJHFilter.h"
#include "platform/analysis/fixqalys.h"

namespace treasury_client {

class TFrmSNJYCon : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TFrmSNJYCon, 0x1322009E);
    TFrmSNJYCon();

    void CustomizeFrame() override;
    bool DefineNeedOrgFrame() override { return false; }
    void FillCtlsValue() override;
    void SetCtlsEvent(bool active) override;
    void K8Button_OkClick() override;
    // The table's rows as "code name" items with their row IDs; of the fund
    // natures only "一般预算" and "基金".
    static void AddBaseDataValuesToCbb(platform::TComboBox& combo, uint32_t tableID);

    TSNJYQueryAtom* Condition() const { return dynamic_cast<TSNJYQueryAtom*>(GetFilter()); }

    platform::TGroupBox GroupBox1{&K8Panel_Client, "GroupBox1"};
    platform::TLabel Label1{&GroupBox1, "Label1", "时    期:"};
    platform::TSpinEdit ND{&GroupBox1, "ND"};
    platform::TLabel Label2{&GroupBox1, "Label2", "资金性质:"};
    platform::TComboBox ZJXZ_DM{&GroupBox1, "ZJXZ_DM"};
    platform::TLabel Label3{&GroupBox1, "Label3", "科目名称:"};
    platform::TComboBox KMCode{&GroupBox1, "KMCode"};
    platform::TLabel Label4{&GroupBox1, "Label4", "项目名称:"};
    platform::TComboBox XMCode{&GroupBox1, "XMCode"};
};

}  // namespace treasury_client
