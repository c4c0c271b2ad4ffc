// The receivables detail ledger ("应收明细账"): one customer's bills,
// receipts, refunds and bad-debt records with an opening row, a running
// balance on every row, and per month a "本月发生" row followed by a
// cumulative row ("本年累计", or "累计发生" for opening bills).
//
// The opening balance comes from the receivables service's detail-ledger
// job, run in the same request as the query.
#pragma once

#include <memory>
#include <string>

#include "K8_Util_Receivables_DetailsQuery.h"
#include "platform/analysis/fixqalys.h"

namespace receivables_client {

class TFrmYSDetailsQuery : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TFrmYSDetailsQuery, 0x11820193);
    TFrmYSDetailsQuery();

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TYSDetailsQueryAtom>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x11820199; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;

    void BeforeProcessRqst(platform::IQELRequest& request) override;
    void AfterProcessRqst(platform::IQELRequest& request) override;
    void DefineGridHead() override;
    void BeforeFill() override;
    void BeforeAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;
    void AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;
    void AfterFill() override;
    void DoGridViewDblClick(bool& handled) override;
    void QueryRefBill() override;
    void PreparePrint(platform::TK8QAlysPrinter& printer) override;

    TYSDetailsQueryAtom& Atom() { return static_cast<TYSDetailsQueryAtom&>(GetFilter()); }
    // The opening balances the service answered (0 without an answer).
    double OpeningOrgn() const { return openingOrgn_; }
    double OpeningNtrl() const { return openingNtrl_; }
    // The title texts: currency, customer and the range.
    std::string TitleTime();

    // The first grid row of the result (below the two head rows).
    static constexpr int kFirstRow = 3;

protected:
    platform::TLabel LabelHB{&K8Panel_Title, "LabelHB"};
    platform::TLabel LabelKH{&K8Panel_Title, "LabelKH"};
    platform::TLabel K8Label1{&K8Panel_Title, "K8Label1"};
    platform::TLabel LabelTime{&K8Panel_Title, "LabelTime"};

private:
    void UpdateTitle();
    std::string Text(const char* field, int row);
    void Put(const char* field, int row, std::string text);
    void PutAmount(const char* field, int row, double value);
    void CopyCell(const char* field, int from, int to);

    std::unique_ptr<platform::TQELBase> opening_;  // the kept item of the balance job
    double openingOrgn_ = 0;
    double openingNtrl_ = 0;
    // Year-to-date sums: receivable and received, transaction and base currency.
    double sumYSOrgn_ = 0, sumYSNtrl_ = 0, sumSHOrgn_ = 0, sumSHNtrl_ = 0;
};

}  // namespace receivables_client
