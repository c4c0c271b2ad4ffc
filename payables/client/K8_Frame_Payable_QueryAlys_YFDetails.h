// The supplier detail ledger ("供应商明细账") and its account variant
// ("科目明细账"): per supplier an opening row, the payables bills and
// payment bills with a running balance, and a "合 计" row with the
// supplier's own sums. The grand total is not shown.
#pragma once

#include <string>

#include "K8_Util_Payable_DetailsQuery.h"
#include "platform/analysis/fixqalys.h"

namespace payables_client {

class TFrmYFDetailsQuery : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TFrmYFDetailsQuery, 0x11c20015);
    TFrmYFDetailsQuery();

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TYFDetailsQueryAtom>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x11c20016; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void BeforeFill() override;
    void BeforeAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;
    void AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;
    void AfterFill() override;
    void DoGridViewDblClick(bool& handled) override;
    void QueryRefBill() override;

    TYFDetailsQueryAtom& Atom() { return static_cast<TYFDetailsQueryAtom&>(GetFilter()); }
    std::string Text(const char* field, int row);

    // The first grid row of the result (below the two head rows).
    static constexpr int kFirstRow = 3;

    platform::TLabel LabelTime{&K8Panel_Title, "LabelTime"};
    platform::TLabel LabelGYS{&K8Panel_Title, "LabelGYS"};
    platform::TLabel LabelMoneyType{&K8Panel_Title, "LabelMoneyType"};
    platform::TLabel LabelIsInclueNoAudit{&K8Panel_Title, "LabelIsInclueNoAudit"};

protected:
    // The period text of the title ("%d年%d月 -- %d年%d月" here) and the
    // text under the currency caption (the currency name here).
    virtual std::string TimeFormat() const { return "%d年%d月 -- %d年%d月"; }
    virtual std::string MoneyTypeText() { return Atom().Data.Text16; }

private:
    void Put(const char* field, int row, std::string text);
    void PutAmount(const char* field, int row, double value);
    void CopyCell(const char* field, int from, int to);
    // The supplier's sums: payable and paid, transaction and base currency.
    double sumYFOrgn_ = 0, sumYFNtrl_ = 0, sumSHOrgn_ = 0, sumSHNtrl_ = 0;
};

// The account detail ledger: the ledger of one supplier on one payables
// account; the title shows the account ("科目：") instead of the currency.
class TFrmYFKMDetails : public TFrmYFDetailsQuery {
public:
    K8_CLASS(TFrmYFKMDetails, 0x11c20025);
    TFrmYFKMDetails();
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TYFKMDetailsFilter>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x11c20026; }

protected:
    std::string TimeFormat() const override { return "%d年%d月－－%d年%d月"; }
    std::string MoneyTypeText() override { return Atom().Data.Text28; }
};

}  // namespace payables_client
