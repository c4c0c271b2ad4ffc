// The year-end balances: the monthly reconciliation's workflow without
// months, on the year-end balance bill; the tree shows the states in
// colour and an entry unit's balance figures are refreshed at opening.
#pragma once

#include "K8_Frame_CZDZ_Base.h"

namespace treasury_client {

class TK8FrmNZJY : public TK8FrmCZDZBase {
public:
    K8_CLASS(TK8FrmNZJY, 0x13220026);
    TK8FrmNZJY();

    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    bool QueryModelBill() override;

    void InitToolBar();
    void UpdateJYSJ();
    void CreateOrgTree();
    void ActionList1Update();
    void ActSBExecute();
    void ActHZExecute();
    void ActCXHZExecute();
    void ActWSBQueryExecute();
    void K8Btn_SplitterClick();
    void Splitter1Moved();

    int BillState() const { return billState_; }

    platform::TAction ActSave{&ActionList1, "ActSave", "保存"};
    platform::TAction ActModify{&ActionList1, "ActModify", "修改"};
    platform::TAction ActCancel{&ActionList1, "ActCancel", "取消"};
    platform::TAction ActHZ{&ActionList1, "ActHZ", "汇总"};
    platform::TAction ActCXHZ{&ActionList1, "ActCXHZ", "撤消汇总"};
    platform::TAction ActSB{&ActionList1, "ActSB", "上报"};
    platform::TAction ActBH{&ActionList1, "ActBH", "驳回"};
    platform::TAction ActUnSB{&ActionList1, "ActUnSB", "撤销上报"};
    platform::TAction ActWSBQuery{&ActionList1, "ActWSBQuery", "未上报查询"};
    platform::TTabSheet K8TabSBill{&PageControlMain, "K8TabSBill"};
    platform::TButton K8Btn_Splitter{this, "K8Btn_Splitter", "<<"};

private:
    void SendSummary(treasury_jobs::TJobMethodCZDZJY method, const std::string& operation, const std::string& hint);
    int32_t format_ = 0;
    int billState_ = 0;
};

}  // namespace treasury_client
