// 合同查询（按付款类型）: the payment terms of the contracts grouped by
// contract, with the days to each term's payment date when the due warning
// is on; the hint line names the chosen project, contractor and payment
// type and hides their columns. A double click opens the signed contracts
// of the row's master contract (the contract details in edition A).
#pragma once

#include "platform/analysis/fixqalys.h"
#include "platform/screens/controls.h"

namespace projfund_client {

class TK8_Frame_Qalys_DQHT : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TK8_Frame_Qalys_DQHT, 0x12590019);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590018; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void CustomizeFrame() override;
    void AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;
    void AfterFill() override;
    void DoGridViewDblClick(bool& handled) override;
    void PreparePrint(platform::TK8QAlysPrinter& printer) override;

    void FillTitleBar();
    // Shows the contract, project and contractor names again.
    void ShowFixCols();
    // The text of a term's days to its payment date.
    static std::string DueDaysText(int days);

    platform::TLabel K8LB_Hint{&K8Panel_Title, "K8LB_Hint"};

private:
    void ShowColumn(const char* field, bool shown);
};

}  // namespace projfund_client
