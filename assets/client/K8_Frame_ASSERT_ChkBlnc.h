// The reconciliation of the asset values with the general ledger (财务对账):
// the account of each item chosen and stored, values computed for the
// current period, the report shown.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "K8_Job_ASSERT.h"
#include "platform/data/optstore.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace assets_client {

inline constexpr char ChkBlncKMKey[] = "对帐科目";

class TASSERTChkBlncFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TASSERTChkBlncFrame, 0x12630028);
    TASSERTChkBlncFrame();
    int GetHelpContext() const { return 9020900; }

    void InitFrame() override;

    platform::TPanel BottomPanel{this, "pnBottom"};
    platform::TButton OkButton{&BottomPanel, "K8Button_Ok", "确定(&O)"};
    platform::TButton CancelButton{&BottomPanel, "K8Button_Cancel", "取消(&C)"};
    platform::TGroupBox KMGroup{this, "gbKM"};
    platform::TGroupBox ResultGroup{this, "gbResult"};
    platform::TMemo ResultMemo{&ResultGroup, "mmResult"};
    std::vector<platform::TEdit*> KMEdits;
    std::vector<platform::TButton*> KMButtons;

    assets_jobs::TK8AssetChkBlnc& Balance() { return *chk_; }
    void LoadDefKMSet();
    void SaveDefKMSet();
    void CreateChkCtrls();
    void CheckBalance();
    void ButtonEditClick(int index);

private:
    std::unique_ptr<assets_jobs::TK8AssetChkBlnc> chk_;
    std::optional<platform::TQELAppOptInfoItem> item_;
};

}  // namespace assets_client
