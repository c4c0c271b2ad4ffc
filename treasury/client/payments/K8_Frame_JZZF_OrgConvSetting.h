// Organisation conversion: per budget year and fund nature ("11" general
// budget, "12" funds), one target unit takes over the treasury data of
// several source units of its own level under the same supervising unit.
// The relations are edited on two trees (targets left, sources right) and
// stored as the texts of two TOrgConvList under the module options
// "YBYSOrgConv" and "JJOrgConv" of the current budget year.
//
// Edit modes: 0 nothing chosen, 1 a new target being given its sources,
// 2 an existing relation shown (and perhaps changed). A pending change is
// applied (ApplyModify) before the target or the fund nature changes and
// when the settings dialog saves.
#pragma once

#include <memory>
#include <string>

#include "K8_Util_OrgConvSettings.h"
#include "platform/screens/frames.h"

namespace treasury_client {

inline constexpr platform::ClassID OrgConvSettingFrameID = 0x1322009B;

class TK8OrgConvSettingFrame : public platform::TK8ClientBaseFrame, public treasury_jobs::ISetttinsFrame {
public:
    K8_CLASS(TK8OrgConvSettingFrame, 0x1322009B);

    TK8OrgConvSettingFrame();
    void CustomizeFrame() override;
    void FinalFrame() override;

    void InitOrgConvLists();
    void BuildOrgTree(platform::TTreeView& tree);
    void ClearOrgTree(platform::TTreeView& tree);
    void LoadOrgConvSetting();
    // Validates both lists (raising the first list's error) and stores them
    // in one transaction.
    void SaveOrgConvSetting();
    void RefreshConvList(int tabIndex);
    void ShowConv(treasury_jobs::TOrgConvList& list, int index);
    void SelectOrg(int32_t orgID, platform::TTreeView& tree);
    void ClearTreeViewSel(platform::TTreeView& tree);
    void Add();
    bool ApplyModify();
    std::string GetCurZJXZCode() const;
    std::string GetCurZJXZName() const;
    treasury_jobs::TOrgConvList& GetCurOrgConvList();
    void AddBaseDataValuesToTabSet();
    bool SaveSettings() override;

    void TVOrgInChanging(platform::TTreeNode* node, bool& allowChange);
    void TVOrgInCollapsing(bool& allowCollapse) { allowCollapse = false; }
    void TVOrgInKeyUp(uint16_t key);
    void TVOrgOutClick();
    void tsZJXZChange(int newTab, bool& allowChange);

    int Mode() const { return mode_; }
    bool Dirty() const { return dirty_; }
    treasury_jobs::TOrgConvList* GeneralList() const { return ybys_.get(); }
    treasury_jobs::TOrgConvList* FundList() const { return jj_.get(); }

private:
    static int32_t NodeID(const platform::TTreeNode& node);
    static void Mark(platform::TTreeNode& node, int image, int selected);

    std::unique_ptr<treasury_jobs::TOrgConvList> ybys_;
    std::unique_ptr<treasury_jobs::TOrgConvList> jj_;
    bool dirty_ = false;
    int mode_ = 0;

    platform::TTabSet tsZJXZ{this, "tsZJXZ"};
    platform::TGroupBox gbConv{this, "gbConv"};
    platform::TLabel lbIn{&gbConv, "lbIn", "转入："};
    platform::TLabel lbOut{&gbConv, "lbOut", "转出（多选）："};
    platform::TTreeView TVOrgIn{&gbConv, "TVOrgIn"};
    platform::TTreeView TVOrgOut{&gbConv, "TVOrgOut"};
};

}  // namespace treasury_client
