// Balance entry: the departmental balance of the balance year entered into
// the balance bills of one unit at a time, saved, audited and reported up.
#pragma once

#include "K8_Frame_YS_YSLR.h"

namespace treasury_client {

class TK8FrmJYLR : public TK8FrmYSBase {
public:
    K8_CLASS(TK8FrmJYLR, 0x13220076);
    TK8FrmJYLR();

    void InitFrame() override;
    void CustomizeFrame() override;
    void CreateOrgTree() override;
    void ResetPopMenu() override { TK8FrmYSBase::ResetPopMenu(); }
    void K8TVOrgClick() override;
    void SetDWXZ(const std::string& caption, int32_t natureID) override;
    void ActSetBilllistExecute() override;

    void OpenBill();
    void LocateBill() override;
    void Save();
    void Report();
    void ShowBHYY();
    void UpdateActions();

    platform::TAction ActAddItem{&ActionList1, "ActAddItem", "增行"};
    platform::TAction ActDelItem{&ActionList1, "ActDelItem", "删行"};
    platform::TAction ActSave{&ActionList1, "ActSave", "保存"};
    platform::TAction ActSB{&ActionList1, "ActSB", "上报"};
    platform::TAction ActBHYY{&ActionList1, "ActBHYY", "驳回原因"};
    platform::TAction ActPrint{&ActionList1, "ActPrint", "打印"};
    platform::TAction ActPreview{&ActionList1, "ActPreview", "预览"};
};

}  // namespace treasury_client
