// The hosted direct-payment model as the workflow screens see it: a
// participant answering the operation atom, the reason atom, the check atom
// and the report atom from a script, and keeping what it was asked.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "K8_Util_JZZFCtrl.h"
#include "platform/core/filter.h"

namespace paytest {

using treasury_models::TModelOpType;

// One request as it arrived. OnOp fills this by position, and the four texts share a type, so a
// changed field order would still compile but mix them up.
struct TSentOp {
    TModelOpType Op;
    int32_t BillID;
    std::string Month, FuncKind, ScreenKind, ReceiptState;
    bool UnitMode;
};

// The handlers read the public fields at the moment of each request, so a test may change them
// between two steps. Only the operation atom is recorded in Sent; the reason, check and report
// atoms leave no entry.
class TFakeZJZFModel : public platform::TQELFilterParticipant {
public:
    // Results by operation (true when not scripted).
    std::map<TModelOpType, bool> Results;
    // State answers of motQueryBillSate.
    int32_t EditState = 2;
    bool Reported = false;
    // Answered in two places: the state query and the reason atom.
    std::string ReviewState = "1";
    // Goes out as OwnLevelBack of the state query, not with the reason atom.
    bool ReasonAvailable = false;
    bool Audited = true;
    int32_t StateLevel = 999999;
    std::string ToSummary;
    bool ShowBill = true;
    // Reason atom answers.
    std::string BillNo = "SQ11";
    int32_t Rejected = 0;
    bool CanReject = true;
    // Check atom answer.
    bool WithinProgress = true;

    std::vector<TSentOp> Sent;

    // The double takes part from construction to destruction, so it must live as long as the
    // screen steps it is to answer.
    TFakeZJZFModel() { RegisterObjFilter(); }
    ~TFakeZJZFModel() override { UnregisterObjFilter(); }

    // The operations sent, state queries left out.
    std::vector<std::string> OpNames() const {
        std::vector<std::string> names;
        for (const auto& s : Sent)
            if (s.Op != TModelOpType::motQueryBillSate) names.push_back(treasury_models::ModelOpTypeName(s.Op));
        return names;
    }
    // Counts state queries too when asked for them, unlike OpNames.
    int Count(TModelOpType op) const {
        int n = 0;
        for (const auto& s : Sent) n += s.Op == op;
        return n;
    }
    // Searches from the newest entry back; null when the operation was never sent. The pointer
    // leads into Sent, so the next recorded operation may invalidate it.
    const TSentOp* Last(TModelOpType op) const {
        for (auto it = Sent.rbegin(); it != Sent.rend(); ++it)
            if (it->Op == op) return &*it;
        return nullptr;
    }

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &TFakeZJZFModel::OnOp);
        d.Define(this, &TFakeZJZFModel::OnBack);
        d.Define(this, &TFakeZJZFModel::OnCheck);
        d.Define(this, &TFakeZJZFModel::OnReport);
    }

private:
    void OnOp(platform::TQELFilterEvent& e, treasury_models::TZJZFSQModelOpNotifyFilter& f) {
        // Another mode is neither recorded nor marked as handled.
        if (e.Mode != 5) return;
        // Recorded before the answers are written, and whether or not the operation is scripted to
        // fail.
        Sent.push_back({f.OpType, f.BillID, f.Month, f.FuncKind, f.ScreenKind, f.ReceiptState, f.UnitMode});
        auto r = Results.find(f.OpType);
        f.OpResult = r == Results.end() || r->second;
        f.ShowBill = ShowBill;
        // Other operations get only OpResult and ShowBill; the state fields keep what the sender
        // put there.
        if (f.OpType == TModelOpType::motQueryBillSate) {
            f.EditState = EditState;
            f.Reported = Reported;
            f.ReviewState = ReviewState;
            f.OwnLevelBack = ReasonAvailable;
            f.Audited = Audited;
            f.StateLevel = StateLevel;
            f.ToSummaryFlag = ToSummary;
        }
        e.Handled = true;
    }
    void OnBack(platform::TQELFilterEvent& e, treasury_models::TZJZFSQBackFilter& f) {
        if (e.Mode != 5) return;
        f.BillNo = BillNo;
        f.Rejected = Rejected;
        f.ReviewState = ReviewState;
        f.CanReject = CanReject;
        e.Handled = true;
    }
    void OnCheck(platform::TQELFilterEvent& e, treasury_models::TZJZFSQCheckFilter& f) {
        if (e.Mode != 5) return;
        f.BillNo = BillNo;
        f.CheckPassed = WithinProgress;
        e.Handled = true;
    }
    // Answers the bill number alone; no scripted result reaches this atom.
    void OnReport(platform::TQELFilterEvent& e, treasury_models::TZJZFSQSBCZFilter& f) {
        if (e.Mode != 5) return;
        f.BillNo = BillNo;
        e.Handled = true;
    }
};

}  // namespace paytest
