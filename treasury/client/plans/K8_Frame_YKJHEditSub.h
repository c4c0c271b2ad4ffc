// The new-plan and add-row dialog: the user picks plan nature, report type
// and plan type, on the on-behalf screen also the units, and ticks the
// payment indicators that become the plan's rows; the service creates one
// plan per unit, or adds the rows to the plan named in the filter.
//
// OK keeps the dialog open, so several plans or row batches can be added;
// closing answers 1 when anything was added since the dialog opened.
#pragma once

#include <string>
#include <vector>

#include "K8_Frame_YKJHSubFrameBase.h"
#include "K8_job_ZFXM.h"

namespace treasury_client {

// What a combo item or a tree node of the dialog carries.
struct TYKJHFieldData {
    int32_t ID = 0;
    std::string Code;
    std::string Code2;
    std::string Name;
};

class TK8YKJHEditSubFrame : public TK8YKJHSubFrameBase {
public:
    K8_CLASS(TK8YKJHEditSubFrame, 0x13220006);

    TK8YKJHEditSubFrame();

    void InitFrame() override;
    void CustomizeFrame() override;
    bool CheckCanOk() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;

    void K8Button_OkClick();
    void K8Button_CancelClick();
    void cbJHXZChange();
    void cbSBLXChange();
    void cbJHLXChange();
    // Ticks or unticks the node and its children (units: one level; indicators: three).
    void K8TVOrgClick(platform::TTreeNode& node);
    void K8TVXMClick(platform::TTreeNode& node);

    void SetInfo_New();
    void SetInfo_Add();
    void SetCB_JHXZ();
    void SetCB_SBLX();
    void SetCB_JHLX();
    static void SetCB(const std::string& name, const std::string& code, platform::TComboBox& combo);
    static std::string GetCode(const platform::TComboBox& combo);
    std::string GetCurZJXZCode() const;
    // The ticked units: "id=name" a line.
    std::vector<std::string> GetTreeList() const;
    void BuildOrgTree();
    void UpdateXMTree();
    void BuildXMTree(const treasury_jobs::TZFXMJob& job);
    void BuildXMTreeNode(const treasury_jobs::TZFXMItemData& row);
    void SetJobInfo(treasury_jobs::TZFXMJob& job);
    bool CreateNewJH();
    bool InsertYKJH();

    bool Added() const { return added_; }
    bool OnBehalf() const { return onBehalf_; }
    // The unit query of BuildOrgTree.
    std::string OrgTreeSql() const;

private:
    TYKJHFilter& Filter() const;
    static bool Ticked(const platform::TTreeNode& node) { return node.ImageIndex == 2; }
    static void Tick(platform::TTreeNode& node, bool on, int depth);

    platform::TK8Panel plTop{&K8Panel_Client, "plTop"};
    platform::TLabel lbZJXZCap{&plTop, "lbZJXZCap", "资金性质："};
    platform::TLabel lbZJXZ{&plTop, "lbZJXZ"};
    platform::TLabel lbJHXZ{&plTop, "lbJHXZ", "计划性质："};
    platform::TComboBox cbJHXZ{&plTop, "cbJHXZ"};
    platform::TLabel lbSBLX{&plTop, "lbSBLX", "上报类型："};
    platform::TComboBox cbSBLX{&plTop, "cbSBLX"};
    platform::TLabel lbJHLX{&plTop, "lbJHLX", "计划类型："};
    platform::TComboBox cbJHLX{&plTop, "cbJHLX"};
    platform::TGroupBox K8GBOrg{&K8Panel_Client, "K8GBOrg", "组织机构"};
    platform::TK8TreeView K8TVOrg{&K8GBOrg, "K8TVOrg"};
    platform::TGroupBox K8GBXM{&K8Panel_Client, "K8GBXM"};
    platform::TK8TreeView K8TVXM{&K8GBXM, "K8TVXM"};

    bool onBehalf_ = false;
    bool added_ = false;
    int32_t loginOrgID_ = 0;
    int32_t loginYear_ = 0;
    bool fjhEnabled_ = false;
    bool eddbEnabled_ = false;
    std::string addDWBH_;
};

}  // namespace treasury_client
