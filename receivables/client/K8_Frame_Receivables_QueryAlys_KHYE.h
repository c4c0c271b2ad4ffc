// The customer balance table ("客户余额表"): per detail customer of a code
// range the opening balance, the debits and credits of a range of periods
// and the closing balance; a double click opens the customer's receivables
// detail ledger over the same range.
#pragma once

#include <memory>
#include <string>

#include "K8_Util_Receivables_KHYEQuery.h"
#include "platform/analysis/fixqalys.h"

namespace receivables_client {

class TYSDetailsQueryAtom;

class TFrmQueryKHYE : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TFrmQueryKHYE, 0x11820192);
    TFrmQueryKHYE();

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TKHYEQueryFilter>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x11820198; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;
    void AfterFill() override;
    void DoGridViewDblClick(bool& handled) override;
    void PreparePrint(platform::TK8QAlysPrinter& printer) override;
    void InitFrame() override;

    TKHYEQueryFilter& Filter() { return static_cast<TKHYEQueryFilter&>(GetFilter()); }
    // The detail-ledger condition of the current row; nullptr on the grand
    // total or for a customer code not in the customer table.
    std::unique_ptr<TYSDetailsQueryAtom> DetailsCondition();
    // Opens the detail ledger of the current row (double click, "明细").
    void ShowDetails();

    platform::TAction& Action_YSDetails;

protected:
    platform::TLabel LabelTime{&K8Panel_Title, "LabelTime"};
    platform::TLabel LabelHB{&K8Panel_Title, "LabelHB"};

private:
    std::string TimeText() const;
};

}  // namespace receivables_client
