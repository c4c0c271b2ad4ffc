/*
 * Creates five labelled edits in the constructor and binds them to columns of the current row once
 * the frame is customized; saving is left to the base class.
 */
#include "K8_Frame_Details_HZBS.h"

#include "K8_Util_BaseDataDetails.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

TFrmHZBSSet::TFrmHZBSSet() {
    AddCodeAndName("汇总标识代码：", "汇总标识名称：");
    LBEKM = &AddLabeledEdit(tsBase, "LBEKM", "预 算 科 目 ：");
    LBEXMLB = &AddLabeledEdit(tsBase, "LBEXMLB", "项 目 类 别 ：");
    EdtJYS = &AddLabeledEdit(tsBase, "EdtJYS", "建  议  数  ：", 60);
    for (platform::TEdit* e : {LBEKM, LBEXMLB, EdtJYS}) e->Tag = 1;
}

void TFrmHZBSSet::CustomizeFrame() {
    TFrmBudgetDetailBase::CustomizeFrame();
    Bind(*EdtCode, "StdCode");
    Bind(*EdtName, "StdName");
    // The two flags add up to 256 + 512 = 768; the other bindings pass 0.
    Bind(*LBEKM, "KMCode", "KMName", (1u << 8) | (1u << 9));  // the ninth and tenth flags
    Bind(*LBEXMLB, "XMLBCode", "XMLBName");
    Bind(*EdtJYS, "JYS");
}

K8_REGISTER_FRAMES(TFrmHZBSSet);

}  // namespace treasury_client
