// The summary-plan name dialog: the opener's THZJHNameFilter gives the
// window caption, the field label and the proposed name; OK writes the
// entered name back (an empty name is refused) and ends with 1, Cancel with 2.
#pragma once

#include "K8_Frame_YKJHSubFrameBase.h"

namespace treasury_client {

inline constexpr platform::ClassID HZJHNameFrameID = 0x13220018;

class TK8FrmHZJHName : public TK8YKJHSubFrameBase {
public:
    K8_CLASS(TK8FrmHZJHName, 0x13220018);

    TK8FrmHZJHName();
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void CustomizeFrame() override;
    bool CheckCanCloseParentForm() { return true; }
    void K8Button_OkClick();
    void K8Button_CancelClick();

private:
    void FilterEditData(platform::TQELFilterEvent& e, THZJHNameFilter& atom);
    THZJHNameFilter* name_ = nullptr;
    platform::TLabel lbHZJHName{&K8Panel_Client, "lbHZJHName", "汇总计划名称"};
    platform::TEdit lbeHZJHName{&K8Panel_Client, "lbeHZJHName"};
};

}  // namespace treasury_client
