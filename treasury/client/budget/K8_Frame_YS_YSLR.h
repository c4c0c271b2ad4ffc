// Budget entry: a budget unit (or its supervising department for one unit
// at a time) opens the unit's budget bills, edits and saves them, audits
// them and reports the budget up; in the batch "二上" it can copy the
// unit's "一上" data into its bill.
#pragma once

#include "K8_Frame_YS_Base.h"

namespace treasury_client {

class TK8FrmYSLR : public TK8FrmYSBase {
public:
    K8_CLASS(TK8FrmYSLR, 0x13220041);
    TK8FrmYSLR();

    void CustomizeFrame() override;
    void CreateOrgTree() override;
    void ResetPopMenu() override { TK8FrmYSBase::ResetPopMenu(); }
    void K8TVOrgClick() override;

    void OpenBill();
    void LocateBill() override;
    void Save();
    void Report();
    bool SB();
    void ShowBHYY();
    void GetYSData();
    void UpdateActions();

    platform::TAction ActAddItem{&ActionList1, "ActAddItem", "增行"};
    platform::TAction ActDelItem{&ActionList1, "ActDelItem", "删行"};
    platform::TAction ActSave{&ActionList1, "ActSave", "保存"};
    platform::TAction ActGetYSData{&ActionList1, "ActGetYSData", "提取"};
    platform::TAction ActSB{&ActionList1, "ActSB", "上报"};
    platform::TAction ActBHYY{&ActionList1, "ActBHYY", "驳回原因"};
    platform::TAction ActPrint{&ActionList1, "ActPrint", "打印"};
    platform::TAction ActPreview{&ActionList1, "ActPreview", "预览"};
    platform::TAction ActCancel{&ActionList1, "ActCancel", "取消"};
    platform::TAction ActMod{&ActionList1, "ActMod", "修改"};
};


}  // namespace treasury_client
