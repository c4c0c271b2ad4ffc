#include "K8_Frame_Details_PM.h"

#include "K8_Util_BaseDataDetails.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

TFrmPMSet::TFrmPMSet() {
    AddCodeAndName("品目代码:", "品目名称:");
    EdtZJM = &AddLabeledEdit(tsBase, "EdtZJM", "助记码:", 60);
    EdtZJM->Tag = 1;
    LabelState = &tsBase.Create<platform::TLabel>("LabelState", "使用状态:");
    CkbState = &tsBase.Create<platform::TCheckBox>("CkbState", "启用");
    EdtRemark = &AddLabeledEdit(tsBase, "EdtRemark", "备注:", 60);
    EdtRemark->Tag = 1;
    EdtJLDW = &AddLabeledEdit(tsBase, "EdtJLDW", "计量单位:", 60);
    EdtJLDW->Tag = 1;
    // The unit of measure renews the mnemonic from the name, and beeps as the name does.
    EdtJLDW->OnChange = [this](platform::TComponent&) { EdtNameChange(); };
    EdtJLDW->OnEnter = [this](platform::TComponent&) { EdtNameEnter(); };
}

void TFrmPMSet::CustomizeFrame() {
    TFrmBudgetDetailBase::CustomizeFrame();
    Bind(*EdtCode, "StdCode");
    Bind(*EdtName, "StdName");
    Bind(*EdtZJM, "ShrtNm");
    if (UsesEnabledState()) {
        Bind(*CkbState, "StartFlag");
    } else {
        CkbState->SetVisible(false);
        LabelState->SetVisible(false);
    }
    if (UsesRemark()) Bind(*EdtRemark, "Remark");
    else EdtRemark->SetVisible(false);
    Bind(*EdtJLDW, "JLDW");
}

K8_REGISTER_FRAMES(TFrmPMSet);

}  // namespace treasury_client
