// The direct-payment application screen: the drafting unit's entry screen
// ("直接支付申请"); for supervising organisations the approval screen
// ("直接支付核定"), where nothing is created, modified or deleted; for the
// top organisation also the transfer to the summary.
//
// Which actions are live follows one rule over the application's state
// (ZJZFSQActionRule), run whenever the actions are updated.
#pragma once

#include <optional>
#include <string>

#include "K8_Frame_ZJZFBase.h"

namespace treasury_client {

inline constexpr platform::ClassID ZJZFSQFrameID = 0x13220087;

// What the action rule of the application screen looks at.
struct TZJZFSQActionInputs {
    bool BillTabShown = false;
    bool PickedFromList = false;
    int32_t EditState = 0;       // 1 being edited, 2 shown
    bool Reported = false;
    std::string ReviewState;     // FSZT_DM
    bool ReasonAvailable = false;
    bool CheckPassed = false;
    std::string ToSummary;       // ZHZ_BZ
    bool UnitMode = false;
    bool SecondReview = false;
    bool SummaryFirstPage = false;  // the summary panel shows "未转汇总"
};

// The enabled state the rule gives each action; empty: left as it is.
struct TZJZFSQActionStates {
    std::optional<bool> Modify, Del, DelRow, AddRow, Save, Cancel, Check, ReCheck, CXSS, SB, BH, BHYY, CheckPass, ZHZ;
    bool operator==(const TZJZFSQActionStates&) const = default;
};

TZJZFSQActionStates ZJZFSQActionRule(const TZJZFSQActionInputs& in);

class TK8FrmZJZFSQ : public TK8FrmZJZFBase {
public:
    K8_CLASS(TK8FrmZJZFSQ, 0x13220087);

    TK8FrmZJZFSQ();
    void CustomizeFrame() override;
    // The action list's update: the rule over the hosted bill's state.
    void ActionList1Update();

private:
    platform::TToolButton* editSeparators_[4] = {};
};

}  // namespace treasury_client
