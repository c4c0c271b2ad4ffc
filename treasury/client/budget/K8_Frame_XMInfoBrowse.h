// The project text browser: every declaration text of one project on its
// own tab, hosted by the project-text bill host; save, rows, Word export of
// one tab or of all tabs into a chosen folder.
#pragma once

#include <memory>

#include "K8_Util_BMYS_Filter.h"
#include "K8_Util_YSLRBillUICtrl.h"
#include "platform/screens/frames.h"

namespace treasury_client {

class TK8XMInfoBrowseFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8XMInfoBrowseFrame, 0x13220059);
    TK8XMInfoBrowseFrame();
    ~TK8XMInfoBrowseFrame() override;

    platform::TPageControl K8PageControl_XMInfo{this, "K8PageControl_XMInfo"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction ActAddItem{&ActionList1, "ActAddItem", "增行"};
    platform::TAction ActDelItem{&ActionList1, "ActDelItem", "删行"};
    platform::TAction ActEdit{&ActionList1, "ActEdit", "修改"};
    platform::TAction ActSave{&ActionList1, "ActSave", "保存"};
    platform::TAction ActToWord{&ActionList1, "ActToWord", "Word导出"};
    platform::TAction ActAllToWord{&ActionList1, "ActAllToWord", "全部导出"};
    platform::TAction ActExit{&ActionList1, "ActExit", "退出"};
    platform::TAction Action1{&ActionList1, "Action1", "Action1"};
    // A display setting of the base frame (2 for this screen).
    int DisplayMode = 0;

    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    TXMBillUtil& BillUtil() const;
    bool HasBillUtil() const { return util_ != nullptr; }

    void ActRowUpdate(platform::TAction& action);
    void ActAddItemExecute();
    void ActDelItemExecute();
    void ActEditExecute();
    void ActSaveExecute();
    void ActToWordExecute();
    void ActAllToWordExecute();

private:
    // The bill identifier of the active tab (0 when no tab is active).
    int32_t ActiveBill() const;
    // Asks for the export folder; false when cancelled.
    bool ChooseFolder(std::string& folder);
    bool ExportTab(int32_t bill, const std::string& folder);

    treasury_jobs::TXMFilter* filter_ = nullptr;
    std::unique_ptr<TBillListUtil> util_;
};

}  // namespace treasury_client
