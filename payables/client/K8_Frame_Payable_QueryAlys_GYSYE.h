// The supplier balance table ("供应商余额表") and the account balance table
// ("科目余额表"): per supplier the opening balance, the amounts payable and
// paid of the range and the closing balance. A double-click (or "明细")
// opens the detail ledger of the supplier of the row, of the row above for
// a total row.
#pragma once

#include <string>

#include "K8_Util_Payable_BalanceQuery.h"
#include "platform/analysis/fixqalys.h"

namespace payables_client {

class TTFrmQueryGYSYE : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TTFrmQueryGYSYE, 0x11c20017);
    TTFrmQueryGYSYE();
    int GetHelpContext() const { return 6050300; }

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TGYSYEQueryFilter>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x11c20018; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void AfterFill() override;
    void PreparePrint(platform::TK8QAlysPrinter& printer) override;
    void DoGridViewDblClick(bool& handled) override;

    TGYSYEQueryFilter& Atom() { return static_cast<TGYSYEQueryFilter&>(GetFilter()); }

    platform::TAction& Action_YSDetails;
    platform::TLabel LabelTime{&K8Panel_Title, "LabelTime"};
    platform::TLabel LabelHBName{&K8Panel_Title, "LabelHBName"};
    platform::TLabel LabelGYSRange{&K8Panel_Title, "LabelGYSRange"};

protected:
    virtual std::string TimeFormat() const { return "%d年%d月 -- %d年%d月"; }
    // The text under the currency caption.
    virtual std::string HBLabelText() { return Atom().Data.CurrencyName; }
    // Opens the ledger of the supplier row found in base data.
    virtual void OpenLedger(platform::TK8CacheItem& supplier);
    // Fills the supplier-ledger part of a ledger condition handed over.
    void FillLedgerCondition(class TYFDetailsQueryAtom& atom, platform::TK8CacheItem& supplier);

private:
    void OpenDetails();
};

class TFrmKMYE : public TTFrmQueryGYSYE {
public:
    K8_CLASS(TFrmKMYE, 0x11c20023);
    TFrmKMYE();
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TYFKmYEQueryFilter>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x11c20024; }

protected:
    std::string TimeFormat() const override { return "%d年%d月－－%d年%d月"; }
    std::string HBLabelText() override { return Atom().Data.KmName; }
    void OpenLedger(platform::TK8CacheItem& supplier) override;
};

}  // namespace payables_client
