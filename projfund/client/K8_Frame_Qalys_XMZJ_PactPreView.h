// 合同分析一览表: the contracts with, per payment type, the term's amount,
// what is paid and what is not (three columns per type, shown for the
// types the current row has), or the terms as rows ("条款横向展示"), rows
// without a contract amount then hidden. A double click opens the signed
// contracts of the row's master contract; "付款明细" its payments in the
// ledger.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_PactPreView : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_PactPreView, 0x1259003a);
    TK8_Frame_Qalys_PactPreView();
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590039; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;
    void AfterFill() override;
    void DoGridViewDblClick(bool& handled) override;
    void PreparePrint(platform::TK8QAlysPrinter& printer) override;

    void FillTitleBar();
    // Shows the three columns of each payment type the row has an amount of.
    void DOGridAfterSelectCell(int row);
    void Act_PayDtlExecute();

    platform::TLabel K8LB_Hint{&K8Panel_Title, "K8LB_Hint"};
    platform::TAction Act_PayDtl{&ActionList1, "Act_PayDtl", "付款明细"};

private:
    bool ItemHorz();
};

}  // namespace projfund_client
