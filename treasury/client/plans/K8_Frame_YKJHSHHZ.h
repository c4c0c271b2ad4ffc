// Audit and summary of the plans the subordinate units reported up: the
// list narrowed by plan nature, report type, plan type and (negative plans)
// month, control amounts, approve, reject, the summary of the approved plans
// of chosen units, the units that have not reported, and the hand-over of a
// summary plan that came back from the level above to approval reporting.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Frame_YKJHBase.h"
#include "K8_Util_YKJHLifeCycle.h"
#include "platform/screens/menus.h"

namespace treasury_client {

class TK8FrmYKJHSHHZ : public TK8FrmYKJHBase {
public:
    K8_CLASS(TK8FrmYKJHSHHZ, 0x13220009);

    TK8FrmYKJHSHHZ();

    void CustomizeFrame() override;
    std::unique_ptr<TJZZFBaseFilter> DefineFilterClass() const override;
    platform::ClassID DefineSubFrameClassID() const override { return 0x13220006; }
    void FinalFrame() override;
    bool CheckCanCloseParentForm() override { return CheckHasSavedEditYKJH(); }
    void tsYKJHChange(int newTab, bool& allowChange) override;

    // ---- conditions
    void ReloadFilterData();
    void QueryYKJHFilterInfo();
    void LoadYKJHFilterInfo();
    void LoadJHXZ();
    void LoadSBLX();
    void LoadJHLX();
    void LoadYF();
    // The code of a list text ("_03|名称" gives "03"; "" without "|").
    static std::string GetBMFromStr(const std::string& text);
    // The name of a list text (the part after "|").
    static std::string GetMCFromStr(const std::string& text);
    bool CheckHaveYKJH() const;
    bool ReturnedView() const { return returned_; }

    // ---- list and tree
    void ReloadTreeData();
    void QueryYKJHList();
    void CreateTree();
    void CreateYKJHTab(platform::TTreeNode& node);
    void tv1Change(platform::TTreeNode* node);

    // ---- operations
    bool HasYKJHCanEdit();
    bool CheckHasSavedEditYKJH();
    bool AutoSaveBill();
    bool SaveBill();
    void SetKzsOfBill();
    void AuditOk();
    void AuditReject();
    void AuditBill();
    // The units to summarize as a quoted list ('a','b'); "" when none was chosen.
    std::string GetDWBHs();
    std::string GetHZJHName();
    void YKJHHZ(const std::string& name, const std::string& units);
    void ActHZExecute();
    void QueryWSB();
    void ActZHDSBExecute();
    TYKJHPlanState PlanState() const;

    const treasury_jobs::TYKJHTreeJob& ListHolder() const { return *holder_; }

protected:
    void ActionList1Update(platform::TAction& action, bool& handled) override;

private:
    std::string Selected(const platform::TComboBox& list) const { return list.Text(); }
    bool ListsSelected() const;
    bool TopNodeSelected() const;
    bool ControlEditable() const;

    platform::TGroupBox gbCondi{&plLeft, "gbCondi", "计划查询条件"};
    platform::TLabel lbJHXZ{&gbCondi, "lbJHXZ", "计划性质："};
    platform::TComboBox lcbJHXZ{&gbCondi, "lcbJHXZ"};
    platform::TLabel lbSBLX{&gbCondi, "lbSBLXCondi", "上报类型："};
    platform::TComboBox lcbSBLX{&gbCondi, "lcbSBLX"};
    platform::TLabel lbJHLX{&gbCondi, "lbJHLX", "计划类型："};
    platform::TComboBox lcbJHLX{&gbCondi, "lcbJHLX"};
    platform::TLabel lbYF{&gbCondi, "lbYF", "月份:"};
    platform::TComboBox lcbYF{&gbCondi, "lcbYF"};
    platform::TPopupMenu SubPopupMenu{this, "SubPopupMenu"};

    platform::TAction ActAudit{&ActionList1, "ActAudit", "审核"};
    platform::TAction ActBatchAudit{&ActionList1, "ActBatchAudit", "批量审核"};
    platform::TAction ActZKzs{&ActionList1, "ActZKzs", "置控制数"};
    platform::TAction ActAuditRejct{&ActionList1, "ActAuditRejct", "驳回"};
    platform::TAction ActAuditOK{&ActionList1, "ActAuditOK", "审核通过"};
    platform::TAction ActSave{&ActionList1, "ActSave", "保存"};
    platform::TAction ActHZ{&ActionList1, "ActHZ", "汇总"};
    platform::TAction ActZHDSB{&ActionList1, "ActZHDSB", "转核定上报"};
    platform::TAction ActQueryWSB{&ActionList1, "ActQueryWSB", "未上报查询"};

    std::unique_ptr<treasury_jobs::TYKJHTreeJob> holder_;
    std::unique_ptr<treasury_jobs::TYKJHFilterJob> condi_;
    std::unique_ptr<TYKJHAuditFilter> auditFilter_;
    bool returned_ = false;
    platform::TListBox* menuTarget_ = nullptr;
};

}  // namespace treasury_client
