/*
 * Creates and binds the edits and memo of one row, and runs a synchronisation after each save
 * attempt.
 */
#include "K8_Frame_Details_HZMC.h"

#include "K8_Util_BaseDataDetails.h"
#include "K8_Util_JZZFFilter.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

TFrmHZMCSet::TFrmHZMCSet() {
    AddCodeAndName("名称代码：", "项目名称：");
    LBEHZBS = &AddLabeledEdit(tsBase, "LBEHZBS", "汇总标识：");
    LBEHZBS->Tag = 1;
    MemoBZ = &tsBase.Create<platform::TMemo>("MemoBZ");
    tsBase.Create<platform::TLabel>("LblMemoBZ", "备    注：");
}

void TFrmHZMCSet::CustomizeFrame() {
    TFrmBudgetDetailBase::CustomizeFrame();
    Bind(*EdtCode, "StdCode");
    Bind(*EdtName, "StdName");
    Bind(*LBEHZBS, "HZBSCode", "HZBSName");
    Bind(*MemoBZ, "Remark");
}

// SaveData calls this on its failing paths too, so nothing here may assume that the row was
// stored.
void TFrmHZMCSet::AfterSave() {
    TSyncAbsXMFilter sync(&GetK8Context());
    sync.Synchronize();
}

K8_REGISTER_FRAMES(TFrmHZMCSet);

}  // namespace treasury_client
