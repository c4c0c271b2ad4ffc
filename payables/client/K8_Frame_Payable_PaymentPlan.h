// The payment plan detail of one supplier ("付款计划明细"): its payables and
// prepayment bills with their amounts and the payment planned for each.
// Opened modally by the plan by supplier with a TPaymentPlanConFilterAtom2
// (condition, amount to spread, rule); the amount is spread over the bills
// first-in-first-out or last-in-first-out, the user changes the plan of each
// bill, and "保存" saves the plans and closes with OK, the atom then holding
// the saved total. A failed save keeps the dialog open on the failing row
// and leaves the atom's amount as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Job_PayableBill.h"
#include "K8_Util_PayableFilterAtom.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace payables_client {

inline constexpr platform::ClassID cls_PaymentPlanFrame = 0x11c20010;

// The columns of the detail grid.
enum TPaymentPlanColumn : int {
    ppcZKFSID = 0, ppcYwDate, ppcBillCode, ppcGysName, ppcKmName, ppcRemark, ppcAllYfMoney, ppcYfMoney,
    ppcYufMoney, ppcYufYe, ppcWfMoney, ppcZKFS, ppcZKMoney, ppcJWfMoney, ppcPlanFkMoney, ppcPlanFkYe,
    ppcIsPlanFkAll, ppcSelect, ppcColCount
};

class TPaymentPlanFrame : public platform::TK8ClientBaseFrame, public platform::IGridDataEvent {
public:
    K8_CLASS(TPaymentPlanFrame, cls_PaymentPlanFrame);
    TPaymentPlanFrame();
    // The banner picture at the top of the screen (a bitmap resource of the platform).
    static const char* TitlePicture() { return "TopBarBmpRes"; }

    uint32_t GetDefaultSvcID() const override;
    // Keeps the plan atom it is handed.
    void CreateNotify(platform::TQELBase* object, int code) override;
    void InitFrame() override;
    // Loads and spreads, then listens to the grid, then the column layout.
    void CustomizeFrame() override;
    void FinalFrame() override;

    // The condition dialog; on OK the list is reloaded. Answers whether OK.
    bool FindData();
    // The same, published for callers that have no control bound to it.
    void FindActionExecute() { FindData(); }
    // Loads the bills of the condition and spreads the atom's amount.
    void RefreshData();
    // Spreads the atom's amount over the data rows; answers the total.
    double ApportaionPPM(double stored);
    // The check before saving; false after its message.
    bool CheckData();
    // Saves the plans; false when the service refused (after the message).
    bool SaveData();
    // Whether the grid's plans differ from the saved ones.
    bool ContentChanged() const;
    // "全选" / "全清".
    void SelectAll();
    void CancelAll();
    // Opens the bill of the current data row.
    void OpenBill();
    void Leave();
    // "核销": matches the one payables bill and the one prepayment picked in
    // "选择", then reloads the list.
    void MatchPickedPair();

    // IGridDataEvent: the edit rule.
    void BeforeDataChange(platform::TK8GridView&, int, int, std::string&, bool&) override {}
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;

    TPaymentPlanConFilterAtom2* Atom() const { return atom_; }
    payables_jobs::TPaymentPlanSaveJob& SaveJob() const { return *saveJob_; }
    // The first and last data rows (last < first when there are none).
    int FirstDataRow() const { return 2; }
    int LastDataRow() const { return PlanGridView.RowCount() - 2; }
    int TotalRow() const { return PlanGridView.RowCount() - 1; }

    platform::TLabel lbHeading{this, "lbHeading", "应付款计划明细"};
    platform::TLabel lbUnit{this, "lbUnit"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction SaveAction{&Actions, "SaveAction", "保存"};
    platform::TAction CAVAction{&Actions, "CAVAction", "核销"};
    platform::TAction FindBillAction{&Actions, "FindBillAction", "单据"};
    platform::TAction RefreshAction{&Actions, "RefreshAction", "刷新"};
    platform::TAction SelectAllAction{&Actions, "SelectAllAction", "全选"};
    platform::TAction CancelAllAction{&Actions, "CancelAllAction", "全清"};
    platform::TAction PreviewAction{&Actions, "PreviewAction", "预览"};
    platform::TAction PrintAction{&Actions, "PrintAction", "打印"};
    platform::TAction ExportAction{&Actions, "ExportAction", "导出"};
    platform::TAction ExitAction{&Actions, "ExitAction", "退出"};
    platform::TK8GridView PlanGridView{this, "PlanGridView"};

private:
    void SetupGrid();
    void WriteTotals();
    void FocusPlanCell(int row);
    void StopEditing();
    void PrintGrid(bool print);
    TPaymentPlanConFilterAtom2* atom_ = nullptr;
    std::unique_ptr<payables_jobs::TPaymentPlanSaveJob> saveJob_;
    // Set while the screen fills the grid itself: the edit rule leaves those
    // writes alone.
    bool updating_ = false;
    // Set while "全选" / "全清" run the rule row by row: the totals are
    // summed once afterwards.
    bool deferTotals_ = false;
};

}  // namespace payables_client
