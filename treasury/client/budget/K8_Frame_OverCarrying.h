// The top unit's carry-over panel: for the departmental budget, the budget
// adjustment and the fiscal balance it shows the current year, batch and
// confirmation state and offers the steps that move them on. Every step is
// one job; the server does the work and the panel reloads the batch after it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Util_BMYS_Filter.h"
#include "K8_job_OverCarrying.h"
#include "platform/data/basedataatoms.h"
#include "platform/screens/frames.h"

namespace treasury_client {

enum TSubSysType : uint8_t { sstNone, sstBMYS, sstYSTZ, sstYSJY };

// The steps of the panel.
enum class TOverCarryStep : uint8_t {
    BuildYE,      // build the indicators
    PCQR,         // confirm the budget batch
    YSPCJZ,       // carry the budget batch over
    YSNDJZ,       // carry the budget year over
    ReBuildYE,    // rebuild the indicators of the adjustment
    TZQR,         // confirm the adjustment
    TZPCJZ,       // carry the adjustment over
    ZJNDJZ,       // carry the fund year over
    JYQR,         // confirm the balance
    JYNDJZ,       // carry the balance year over
    CXJZ,         // revoke the balance confirmation
};

// The batch after name ("一上" -> "一下" -> "二上" -> "二下"; else "").
std::string NextBatchName(const std::string& name);

// What a step button shows for a sub-system and batch state.
struct TOverCarryButtonState {
    std::string Caption;
    bool Visible = false;
    bool Enabled = false;
    TOverCarryStep Step = TOverCarryStep::BuildYE;
};
// The four buttons (BtnZB, BtnPCQR, BtnPCJZ, BtnNDJZ) for the sub-system,
// the batch and the year of the login date.
void OverCarryButtons(TSubSysType type, const platform::TYSPCInfoData& batch, int loginYear,
                      TOverCarryButtonState (&buttons)[4]);

// Lefts of the visible buttons centred in a panel, 10 pixels apart
// (-1 for hidden ones).
void CentreButtons(int panelWidth, const int (&widths)[4], const bool (&visible)[4], int (&lefts)[4]);

class TK8FrmOverCarrying : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmOverCarrying, 0x13220067);
    TK8FrmOverCarrying();
    ~TK8FrmOverCarrying() override;

    // Resources of the rights asked before the steps.
    static constexpr int64_t ResBudget = 20483;
    static constexpr int64_t ResFundYear = 20484;
    static constexpr int64_t ResBalance = 20485;

    platform::TK8GridView GridView{this, "GridView"};
    platform::TPanel BtnPanel{this, "BtnPanel"};
    platform::TButton BtnZB{&BtnPanel, "BtnZB", "生成指标"};
    platform::TButton BtnPCQR{&BtnPanel, "BtnPCQR", "批次确认"};
    platform::TButton BtnPCJZ{&BtnPanel, "BtnPCJZ", "批次结转"};
    platform::TButton BtnNDJZ{&BtnPanel, "BtnNDJZ", "年度结转"};
    platform::TButton BtnCXJZ{&BtnPanel, "BtnCXJZ"};
    platform::TMemo MemoMsgs{this, "MemoMsgs"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction ActCXJZ{&ActionList1, "ActCXJZ", "撤消结转"};

    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    void RefreshInfo();
    void InitControl();
    void UpdateButtons();
    void GridViewCellClick(int row);
    TSubSysType GetCurrSubSysType() const;
    void ShowMsgHint(const std::string& text);
    // Runs a step as its button does.
    void RunStep(TOverCarryStep step);
    void ActCXJZExecute();

    const platform::TYSPCInfoData& Batch() const { return info_->Data; }

private:
    void Tick(int row);
    bool RunJob(TOverCarryStep step, std::string& message);
    void FillJob(treasury_jobs::TOverCarryingJobData& data) const;
    std::string StepName(TOverCarryStep step) const;
    void SetMemoShown(bool shown);

    std::unique_ptr<platform::TYSPCInfoFilter> info_;
    std::unique_ptr<treasury_jobs::TOrgInfoFilter> org_;
    TOverCarryStep steps_[4] = {};
    bool memoShown_ = true;
};

}  // namespace treasury_client
