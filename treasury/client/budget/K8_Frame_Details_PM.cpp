#include "K8_Frame_Details_PM.h"

#include "K8_Util_BaseDataDetails.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

TFrmPMSet::TFrmPMSet() : TFrmBudgetCodedItemBase("品目代码:", "品目名称:") {
    EdtJLDW = &AddLabeledEdit(tsBase, "EdtJLDW", "计量单位:", 60);
    EdtJLDW->Tag = 1;
    // The unit of measure renews the mnemonic from the name, and beeps as the name does.
    EdtJLDW->OnChange = [this](platform::TComponent&) { EdtNameChange(); };
    EdtJLDW->OnEnter = [this](platform::TComponent&) { EdtNameEnter(); };
}

void TFrmPMSet::CustomizeFrame() {
    TFrmBudgetCodedItemBase::CustomizeFrame();
    Bind(*EdtJLDW, "JLDW");
}

K8_REGISTER_FRAMES(TFrmPMSet);

}  // namespace treasury_client
