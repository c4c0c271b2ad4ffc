// Spending-plan entry on behalf of subordinate units: the plans listed by
// plan type and unit, new plans and rows through the new-plan dialog,
// deleting rows and plans, generated reported amounts, saving, the progress
// check and the report up to the next level.
//
// The own-level entry screen (K8_Frame_YKJHBJEdit) is its twin: the points
// where they differ ask OnBehalf().
#pragma once

#include <memory>

#include "K8_Frame_YKJHBase.h"
#include "K8_Util_YKJHLifeCycle.h"

namespace treasury_client {

inline constexpr platform::ClassID YKJHEditSubFrameID = 0x13220006;
inline constexpr platform::ClassID YKJHSHReportFrameID = 0x13220007;
inline constexpr platform::ClassID HZJHBackFrameID = 0x13220012;
inline constexpr platform::ClassID SetSBSJDFrameID = 0x13220020;

class TK8FrmYKJHEdit : public TK8FrmYKJHBase {
public:
    K8_CLASS(TK8FrmYKJHEdit, 0x13220005);

    TK8FrmYKJHEdit();

    void CustomizeFrame() override;
    std::unique_ptr<TJZZFBaseFilter> DefineFilterClass() const override;
    platform::ClassID DefineSubFrameClassID() const override { return YKJHEditSubFrameID; }
    void FinalFrame() override;
    bool CheckCanCloseParentForm() override { return CheckHasSavedEditYKJH(); }
    void tsYKJHChange(int newTab, bool& allowChange) override;

    // Entry on behalf of units (false on the own-level twin).
    virtual bool OnBehalf() const { return true; }

    void QueryYKJHList(bool reported);
    void CreateTree(platform::TTreeView& tree);
    void CreateYKJHTab(platform::TTreeNode& node);
    bool HasYKJHCanEdit();
    bool CheckHasSavedEditYKJH();
    bool CheckCanDelete();
    bool CanModifySbs() const;
    // The plan fields the life-cycle rules read, of the plan shown.
    TYKJHPlanState PlanState() const;
    bool CheckFJHSB1() const;
    // Saves the changed lines; answers whether something was sent.
    bool AutoSaveBill();
    bool SaveBill();
    void CreateNewBill();
    void AddRowOfBill();
    void DeleteRowOfBill();
    void DeleteBill();
    void SetSBSOfBill();
    void AuditBill();
    void BatchAuditBill() {}
    void YKJHSB();

    void TvOnChange(platform::TTreeNode* node);
    void TvOnChanging(bool& allowChange) { allowChange = CheckHasSavedEditYKJH(); }
    void OnPageControlLeftChange();

    const treasury_jobs::TYKJHTreeJob& ListHolder() const { return *holder_; }
    TYKJHFilter& PlanFilter() const { return static_cast<TYKJHFilter&>(FrameFilter()); }

protected:
    void ActionList1Update(platform::TAction& action, bool& handled) override;
    // Review step in use and review state "02" or "03".
    bool Locked() const;
    bool ControlTotalZero(int row) const;

    platform::TTabSheet TabSheetLeft2{&PageControlLeft, "TabSheetLeft2", "已上报"};
    platform::TK8TreeView tv2{&TabSheetLeft2, "tv2"};
    platform::TAction ActCreateNewBill{&ActionList1, "ActCreateNewBill", "新增"};
    platform::TAction ActDeleteBill{&ActionList1, "ActDeleteBill", "删表"};
    platform::TAction ActAddRow{&ActionList1, "ActAddRow", "添行"};
    platform::TAction ActDeleteRow{&ActionList1, "ActDeleteRow", "删行"};
    platform::TAction ActZSBS{&ActionList1, "ActZSBS", "置上报数"};
    platform::TAction ActSave{&ActionList1, "ActSave", "保存"};
    platform::TAction ActAudit{&ActionList1, "ActAudit", "审核"};
    platform::TAction ActBatchAudit{&ActionList1, "ActBatchAudit", "批量审核"};
    platform::TAction ActSB{&ActionList1, "ActSB", "上报"};

    std::unique_ptr<treasury_jobs::TYKJHTreeJob> holder_;
    std::unique_ptr<TYKJHAuditFilter> auditFilter_;
};

}  // namespace treasury_client
