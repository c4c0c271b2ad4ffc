// Approval reporting of summary plans: the top unit's summary plans on three
// pages (not reported, reported, approved), sending for review and
// withdrawing, reporting up (in the tax edition with the upload of the plan
// and the choice dialog when it fails), undoing a summary, turning it into a
// summary rejection, rejection reasons, deleting a summary, the export to and
// import from the finance office, and printing single plans or a batch of
// unit plans.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Frame_YKJHBase.h"

namespace treasury_client {

class TK8FrmYKJHHDSB : public TK8FrmYKJHBase {
public:
    K8_CLASS(TK8FrmYKJHHDSB, 0x13220010);

    TK8FrmYKJHHDSB();

    void CustomizeFrame() override;
    std::unique_ptr<TJZZFBaseFilter> DefineFilterClass() const override;
    platform::ClassID DefineSubFrameClassID() const override { return 0x13220006; }
    void FinalFrame() override;
    void WhenPrint(platform::TK8QAlysPrinter& printer) override;

    void QueryYKJHList();
    void CreateTree();
    void ReloadTreeData();
    void CreateYKJHTab(platform::TTreeNode& node);
    void TreeChange(platform::TTreeNode* node);
    void OnPageControlLeftChange();
    platform::TTreeView& CurrentTree();
    int Page() const { return PageControlLeft.ActivePageIndex(); }
    // A summary plan is selected in the current tree.
    bool SummarySelected();

    void SB();
    void AuditBill();
    void CXHZ();
    void SS();
    void CXSS();
    void ZHZBH();
    void HZSC();
    void SBCZ();
    void PFDR();
    void QueryBHYY();
    void BatchPrint();

    const treasury_jobs::TYKJHTreeJob& ListHolder() const { return *holder_; }

protected:
    void ActionList1Update(platform::TAction& action, bool& handled) override;

private:
    bool TaxEdition();
    // One report up; nested when the user retries.
    void ReportUp();
    bool UndoReport();
    void ReloadShown();
    void OpenFinanceFrame(platform::ClassID id);
    // The plans of the ticked leaves of the batch dialog's tree.
    std::vector<std::string> BatchPlans(const platform::TTreeView& tree);

    platform::TTabSheet TabSheetLeft2{&PageControlLeft, "TabSheetLeft2", "已上报"};
    platform::TK8TreeView tv2{&TabSheetLeft2, "tv2"};
    platform::TTabSheet TabSheetLeft3{&PageControlLeft, "TabSheetLeft3", "已批复"};
    platform::TK8TreeView tv3{&TabSheetLeft3, "tv3"};

    platform::TAction ActCheXiaoHZ{&ActionList1, "ActCheXiaoHZ", "撤销汇总"};
    platform::TAction ActSH{&ActionList1, "ActSH", "审核"};
    platform::TAction ActZHZBH{&ActionList1, "ActZHZBH", "转汇总驳回"};
    platform::TAction ActSongshen{&ActionList1, "ActSongshen", "送审"};
    platform::TAction ActCXSS{&ActionList1, "ActCXSS", "撤消送审"};
    platform::TAction ActSB{&ActionList1, "ActSB", "上报"};
    platform::TAction ActBHYY{&ActionList1, "ActBHYY", "驳回原因"};
    platform::TAction ActSBCZ{&ActionList1, "ActSBCZ", "上报财政"};
    platform::TAction actPFDR{&ActionList1, "actPFDR", "批复导入"};
    platform::TAction ActBatchPrint{&ActionList1, "ActBatchPrint", "批量打印"};
    platform::TAction actHZSC{&ActionList1, "actHZSC", "汇总删除"};
    platform::TToolButton* tbSB = nullptr;
    platform::TToolButton* tbSBCZ = nullptr;

    std::unique_ptr<treasury_jobs::TYKJHTreeJob> holder_;
    std::unique_ptr<TYKJHAuditFilter> auditFilter_;
};

}  // namespace treasury_client
