// The direct-payment application (直接支付申请): a head row in JZZF_ZJZFSQ
// and payment lines in JZZF_ZJZFSQMX. Entry units (the starting level of
// the general budget, and detail units) enter applications; the levels
// above check, summarise and report them, record the finance approval and
// confirm or return the bank receipts. One model serves every screen of the
// workflow: the screen tells it which one it is (motZJZFBegin) and sends
// every operation as a TZJZFSQModelOpNotifyFilter (mode 5).
//
// Terms used throughout: L is the signed LEVEL of the login unit, S the
// starting level of fund nature "11"; an entry unit has abs(L) = S or is a
// detail unit; an application is reported (IsShB) when it has no number or
// its state code differs from abs(L); the review step is on when the
// service says so for the application.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8_Util_JZZFCtrl.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/currency.h"

namespace treasury_models {

// The column locks of an edit started by an operation.
enum class TZJZFSQLock : uint8_t {
    OpinionOnly,  // lines ZGDWYJ_DM, ZGDWYJ_MC (motModify)
    Supervisor,   // base lock + CZBYJ_DM, CZBPFJE, CZPFJE
    Finance,      // base lock + ZGDWYJ_DM, CZBYJ_DM, CZBPFJE
    Full,         // base lock + ZGDWYJ_DM, CZBYJ_DM, CZBPFJE, CZPFJE
};

class TZJZFSQModel : public platform::TBizVTBillModel {
public:
    K8_BILLMODEL(TZJZFSQModel, 0x13230021, 2516);
    std::string ModelDescription() const override { return "资金管理-直接支付申请模型"; }
    uint32_t GetDefaultSvcID() const override { return 0x13210001; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }

    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void DoLoaded() override;
    bool CanSave() override;
    void DoItemAdded() override;
    void DoItemsChanged() override;
    // The designer's delete: the application's own delete (question, the
    // service's delete, the unit's bill again); refused without a message.
    void HandleDelete() override;
    void DoInitialize() override;
    void DoFinalize() override;
    // Lines of this application dropped from the bill leave the table with
    // the save.
    bool CheckSavedBill() override;

    virtual void SetBillInfos(TZJZFSQModelOpNotifyFilter* filter);
    // The operations by code.
    virtual void DoFilterBillOp(TZJZFSQModelOpNotifyFilter& filter);

    // The check before reporting; mode "Check" (the check action) or "Other".
    bool CheckZJZF(const std::string& mode);
    // Writes DZZT_MC for state code d, review state f and the rejected flag
    // (L read again first); an empty d leaves the caption as it is.
    void ApplyCaption(const std::string& d, const std::string& f, bool rejected);
    // The select expression of the bill query for the screen and receipt list.
    void SetBillQuery();
    // Loads the login unit's open application (entry units only).
    void QueryBiil();
    // Loads the current application again.
    void Refurbish();
    // JEDW from the service's money unit of the direct payments, and the
    // decimals the amounts are shown in from the module's setting.
    void SetMoneyUnitCode();
    // Amounts as the money-unit setting shows them: in its decimals, under
    // 万元 divided by 10000 (typed values cut to the decimals and multiplied).
    void CCSValueFormatEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, int kind, std::string& text,
                             bool& handled) override;
    int ShownDecimals() const { return decimals_; }
    // The application's own delete; answers the service's success.
    bool DeleteBill();

    // ---- facts
    bool IsEntryUnit();
    bool IsShB();
    int32_t LoginLevel() const { return level_; }
    int32_t EditStateValue() const { return editState_; }
    bool Numbered() const { return numbered_; }
    bool FinanceSaving() const { return financeSave_; }
    bool ReportedAtLoad() const { return reported_; }
    bool CheckPassed() const { return checkPassed_; }
    const std::string& ScreenKind() const { return screenKind_; }
    const std::string& ReceiptState() const { return receiptState_; }
    const std::string& QueryMonth() const { return month_; }
    const std::vector<std::string>& SubjectCodes() const { return subjects_; }
    const std::vector<std::string>& ProjectCodes() const { return projects_; }

    // ---- head and lines (a missing field reads empty and is not written)
    std::string Head(const char* field);
    void SetHead(const char* field, const platform::Variant& value);
    int LineCount();
    platform::TK8CacheItem& Line(int index);

    // The three available amounts of a line for subject k and project p
    // (expense type e): plan + balance, applied, plan + balance - applied.
    struct TAvailable {
        platform::Currency Budget;     // QLYSJE
        platform::Currency Applied;    // LJSBJE
        platform::Currency Remaining;  // SYKBJE
    };
    TAvailable ReadAvailable(const std::string& k, const std::string& p, const std::string& e);

protected:
    void FilterBillOpNotify(platform::TQELFilterEvent& e, TZJZFSQModelOpNotifyFilter& filter);
    void FilterCheck(platform::TQELFilterEvent& e, TZJZFSQCheckFilter& filter);
    void FilterBack(platform::TQELFilterEvent& e, TZJZFSQBackFilter& filter);

private:
    // L from the organisation table (false when the login unit is missing).
    bool ReadLevel();
    int32_t AbsLevel() const { return level_ < 0 ? -level_ : level_; }
    // decimals_ from the module's money-unit setting.
    void ReadDecimals();
    // DZZT_DM as a number; raises a message naming the application when it
    // is none.
    int StateNumber(const std::string& d);
    bool BillPresent() { return !Head("SQDBH").empty(); }
    bool Marked() { return !Head("SH_BZ").empty(); }
    // The review step of this application and its review state, both from
    // the service.
    bool ReviewStepOn();
    std::string ReviewStateFromServer();
    // An application that may still be modified or deleted.
    bool MayModify(bool reviewOn);
    void SetEditState(TZJZFSQModelOpNotifyFilter& filter, int32_t state);
    void StartEdit(TZJZFSQModelOpNotifyFilter& filter);
    void Lock(TZJZFSQLock lock);
    void FocusSecondColumn();
    void HideOpinionColumn();

    // The requests of the operations; each answers the service's success.
    bool ReportUp(bool reviewOn);
    bool Reject();
    bool ReturnBill();
    bool MayReject(bool reviewOn);
    void SaveOp(TZJZFSQModelOpNotifyFilter& filter);
    void OpenOp(TZJZFSQModelOpNotifyFilter& filter);
    void NewOp(TZJZFSQModelOpNotifyFilter& filter);
    void StateOp(TZJZFSQModelOpNotifyFilter& filter);
    void CheckOp(TZJZFSQModelOpNotifyFilter& filter);
    void ApprovalOp(TZJZFSQModelOpNotifyFilter& filter);
    void FinanceSaveOp(TZJZFSQModelOpNotifyFilter& filter);
    void ReceiptOp(TZJZFSQModelOpNotifyFilter& filter, bool confirm);
    // The first selected line with a confirmation date refuses the
    // approval; false when one did.
    bool NoConfirmedSelection();
    std::vector<int> SelectedLines();

    void BeforeLookup(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom);
    void AfterLookup(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom);

    int32_t editState_ = 0;
    int32_t level_ = 0;
    int decimals_ = -1;  // of the money-unit setting; -1 until it is read
    bool levelFound_ = false;
    bool numbered_ = true;
    bool financeSave_ = false;
    bool reported_ = false;
    bool checkPassed_ = true;
    std::string screenKind_;
    std::string receiptState_;
    std::string month_;
    std::vector<std::string> subjects_;
    std::vector<std::string> projects_;
    int beforeMaster_ = 0, beforeDetail_ = 0, afterDetail_ = 0;
};

}  // namespace treasury_models
