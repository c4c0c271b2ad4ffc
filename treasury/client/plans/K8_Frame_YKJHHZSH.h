// The summary-plan screens: the summary audit (pass or return a summary plan
// submitted for review) and the summary reject (a higher level edits the
// control amounts of the unit plans inside a reported summary plan, rejects
// it as a whole, undoes a summary, runs the progress check and hands a
// summary plan over to approval reporting). Both show the summary plans on
// level 1 of a tree under a root, and under each the units it holds.
#pragma once

#include <memory>
#include <string>

#include "K8_Frame_YKJHBase.h"
#include "K8_Util_YKJHLifeCycle.h"

namespace treasury_client {

// What the two screens share: the list holder, the audit filter and the tree.
class TK8FrmYKJHSummaryBase : public TK8FrmYKJHBase {
public:
    K8_NOT_REGISTERED(TK8FrmYKJHSummaryBase, "the common part of the two summary-plan screens, never opened itself");

    std::unique_ptr<TJZZFBaseFilter> DefineFilterClass() const override;
    platform::ClassID DefineSubFrameClassID() const override { return 0x13220006; }
    void FinalFrame() override;

    void ReloadTreeData();
    virtual void QueryYKJHList() = 0;
    void CreateTree();
    void CreateYKJHTab(platform::TTreeNode& node);
    virtual void tv1Change(platform::TTreeNode* node) = 0;
    // The selected tree node is a summary plan (level 1).
    bool SummarySelected() const;
    const treasury_jobs::TYKJHTreeJob& ListHolder() const { return *holder_; }

protected:
    TK8FrmYKJHSummaryBase();
    // Authority, caption and the objects; false when no fund nature was chosen.
    bool StartScreen(TYKJHScreen screen, const char* caption);
    void SendList(bool isSH, const char* states, bool isBH);
    void FillAuditFilter();

    platform::TTabSheet TabSheetLeft2{&PageControlLeft, "TabSheetLeft2", "已上报"};
    std::unique_ptr<treasury_jobs::TYKJHTreeJob> holder_;
    std::unique_ptr<TYKJHAuditFilter> auditFilter_;
};

class TK8FrmYKJHHZSH : public TK8FrmYKJHSummaryBase {
public:
    K8_CLASS(TK8FrmYKJHHZSH, 0x13220011);

    TK8FrmYKJHHZSH();

    void CustomizeFrame() override;
    void QueryYKJHList() override;
    void tv1Change(platform::TTreeNode* node) override;

    void AuditBill();   // pass
    void TurnBack();    // return with a reason
    void SHBill();      // progress check
    // Published handlers bound to no action.
    void ActCXHZExecute() {}
    void ActCheXiaoHZExecute() {}

protected:
    void ActionList1Update(platform::TAction& action, bool& handled) override;

private:
    // Sets the shown summary's audit state (with the reason); on success logs
    // step and tells the user doneHint. The tree is reloaded either way.
    void SendSummaryState(const char* state, const std::string& reason, TYKJHStep step, const char* doneHint);

    platform::TAction ActAudit{&ActionList1, "ActAudit", "审核"};
    platform::TAction ActTH{&ActionList1, "ActTH", "退回"};
    platform::TAction ActSHTG{&ActionList1, "ActSHTG", "审核通过"};
};

class TK8FrmYKJHHZBH : public TK8FrmYKJHSummaryBase {
public:
    K8_CLASS(TK8FrmYKJHHZBH, 0x13220017);

    TK8FrmYKJHHZBH();

    void CustomizeFrame() override;
    bool CheckCanCloseParentForm() override { return CheckHasSavedEditYKJH(); }
    void QueryYKJHList() override;
    void tv1Change(platform::TTreeNode* node) override;
    void tsYKJHChange(int newTab, bool& allowChange) override;

    bool HasYKJHCanEdit();
    bool CheckHasSavedEditYKJH();
    bool AutoSaveBill();
    bool SaveBill();
    void AuditReject();
    bool CheckCanHZBH();
    void ZHHDSB();
    void CXHZ();
    void AuditBill();
    // The summary plan above the selected unit has temporary reject state "03".
    bool TempReject() const { return tempReject_; }

protected:
    void ActionList1Update(platform::TAction& action, bool& handled) override;

private:
    bool LevelOneOrHint();
    platform::TAction ActCheXiaoHZ{&ActionList1, "ActCheXiaoHZ", "撤销汇总"};
    platform::TAction ActSH{&ActionList1, "ActSH", "审核"};
    platform::TAction ActBH{&ActionList1, "ActBH", "驳回"};
    platform::TAction ActSave{&ActionList1, "ActSave", "保存"};
    platform::TAction ActZHHDSB{&ActionList1, "ActZHHDSB", "转核定上报"};
    platform::TAction ActCXHZ{&ActionList1, "ActCXHZ", "重新汇总"};
    bool tempReject_ = false;
};

}  // namespace treasury_client
