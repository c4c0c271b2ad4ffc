// The monthly reconciliation with the finance office: an entry unit edits
// and reports its bill of the month; a superior checks its subordinates'
// bills, rejects one with a reason, lists the units not reported,
// summarises and reports further up. Opening code 1 shows the month's
// difference table instead.
#pragma once

#include "K8_Frame_CZDZ_Base.h"

namespace treasury_client {

class TK8FrmCZDZ : public TK8FrmCZDZBase {
public:
    K8_CLASS(TK8FrmCZDZ, 0x13220022);
    TK8FrmCZDZ();

    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    bool QueryModelBill() override;
    std::string WorkflowWord() const override { return "财政对账"; }

    void InitToolBar();
    void CreateOrgTree();
    int GetYF() const;
    void ActionList1Update();
    void ActModifyExecute();
    void ActSaveExecute();
    void ActCancelExecute();
    void ActSBExecute();
    void ActBHExecute();
    void ActUnSBExecute();
    void ActHDExecute();
    void ActWSBQueryExecute();
    void ActHZExecute();
    void ActCXHZExecute();
    void ActBHYYExecute();
    void K8Btn_SplitterClick();
    void Splitter1Moved();

    int BillState() const { return billState_; }
    int32_t BillFormat() const { return format_; }
    bool DifferenceTable() const { return isCY_; }

    platform::TComboBox* cbMonth = nullptr;
    platform::TAction ActSave{&ActionList1, "ActSave", "保存"};
    platform::TAction ActModify{&ActionList1, "ActModify", "修改"};
    platform::TAction ActCancel{&ActionList1, "ActCancel", "取消"};
    platform::TAction ActHZ{&ActionList1, "ActHZ", "汇总"};
    platform::TAction ActCXHZ{&ActionList1, "ActCXHZ", "撤消汇总"};
    platform::TAction ActHD{&ActionList1, "ActHD", "核对"};
    platform::TAction ActSB{&ActionList1, "ActSB", "上报"};
    platform::TAction ActBH{&ActionList1, "ActBH", "驳回"};
    platform::TAction ActBHYY{&ActionList1, "ActBHYY", "驳回原因"};
    platform::TAction ActUnSB{&ActionList1, "ActUnSB", "撤销上报"};
    platform::TAction ActWSBQuery{&ActionList1, "ActWSBQuery", "未上报查询"};
    platform::TTabSheet K8TabSBill{&PageControlMain, "K8TabSBill"};
    platform::TButton K8Btn_Splitter{this, "K8Btn_Splitter", "<<"};

private:
    void OpenNotReported();
    int code_ = -1;
    bool isCY_ = false;
    int32_t format_ = 0;
    int billState_ = 0;
};

}  // namespace treasury_client
