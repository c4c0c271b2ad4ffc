#include "K8_Frame_Details_ZCJJFL.h"

#include "K8_Util_BaseDataDetails.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

TFrmZCJJFLSet::TFrmZCJJFLSet() {
    AddCodeAndName("科目代码:", "科目名称:");
    EdtZJM = &AddLabeledEdit(tsBase, "EdtZJM", "助记码:", 60);
    EdtZJM->Tag = 1;
    LabelState = &tsBase.Create<platform::TLabel>("LabelState", "使用状态:");
    CkbState = &tsBase.Create<platform::TCheckBox>("CkbState", "启用");
    EdtRemark = &AddLabeledEdit(tsBase, "EdtRemark", "备注:", 60);
    EdtRemark->Tag = 1;
}

void TFrmZCJJFLSet::CustomizeFrame() {
    TFrmBudgetDetailBase::CustomizeFrame();
    Bind(*EdtCode, "StdCode");
    Bind(*EdtName, "StdName");
    Bind(*EdtZJM, "ShrtNm");
    Bind(*CkbState, "StartFlag");
    Bind(*EdtRemark, "Remark");
}

K8_REGISTER_FRAMES(TFrmZCJJFLSet);

}  // namespace treasury_client
