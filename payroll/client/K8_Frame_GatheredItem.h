// The summary-item picker of the voucher template lines ("汇总项目设置"):
// the user-visible pay-off fields; the chosen one's caption and its
// expression "P." + field name go back in the atom.
#pragma once

#include <string>

#include "K8_Frame_GzBase.h"

namespace payroll_client {

struct TGatheredCriterionData {
    std::string Caption;
    std::string Expression;  // "P." + the field name
};
K8_RECORD(TGatheredCriterionData, Caption, Expression);
class TGetGatheredCriterionAtom
    : public platform::TQELRecordObj<platform::TQELFilterAtom, TGatheredCriterionData> {
public:
    K8_CLASS(TGetGatheredCriterionAtom, 0x12420144);
};

class TGatheredItemFrame : public TK8GzBaseFrame {
public:
    K8_CLASS(TGatheredItemFrame, 0x12420046);
    TGatheredItemFrame();
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    // Writes the selected field into the atom; answers whether both texts are set.
    bool TakeSelected();

    platform::TLabel LblItems{this, "LblItems", "可选择的汇总项目："};
    platform::TListView LvItems{this, "LvItems"};
    platform::TK8Button BtnOK{this, "BtnOK", "确定(&O)"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消(&C)"};

private:
    TGetGatheredCriterionAtom* atom_ = nullptr;
};

}  // namespace payroll_client
