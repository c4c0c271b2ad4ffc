// The payables module's payment plan ("付款计划"): one row per supplier with
// what is owed, paid and open and the amount planned for the next payment.
// The user plans amounts per supplier, spreads a supplier's amount over its
// bills in the detail (TPaymentPlanFrame), saves the plan, and generates
// one payment bill per supplier with a positive plan ("付款").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8_Job_PayableBill.h"
#include "K8_Util_PayableFilterAtom.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace payables_client {

inline constexpr platform::ClassID cls_ZPaymentPlanFrame = 0x11c20020;

// The columns of the plan grid.
enum TZPaymentPlanColumn : int {
    zpcNo = 1, zpcGysCode, zpcGysName, zpcYingFuM, zpcYiFuM, zpcWFM, zpcPFM, zpcPFYM, zpcIsAll, zpcColCount
};

// The payment model's message sink while bills are generated: every
// question is answered no and nothing is shown; the messages are kept, so
// that the screen can name why a bill was refused.
class TCreateFKDMsgInf : public platform::IBizDialog {
public:
    void LogMsg(int kind, const std::string& text, bool& flag) override;
    bool AskMsg(const std::string& text) override;
    int QueryMsg(const std::string& text) override;
    // The last message the model logged ("" when none).
    const std::string& LastMessage() const { return last_; }
    void Clear() { last_.clear(); }

private:
    std::string last_;
};

class TZPaymentPlanFrame : public platform::TK8ClientBaseFrame, public platform::IGridDataEvent {
public:
    K8_CLASS(TZPaymentPlanFrame, cls_ZPaymentPlanFrame);
    TZPaymentPlanFrame();
    int GetHelpContext() const { return 6020400; }
    // The banner picture at the top of the screen (a bitmap resource of the platform).
    static const char* TitlePicture() { return "TopBarBmpRes"; }

    uint32_t GetDefaultSvcID() const override;
    // A plan atom handed over at creation gives its condition.
    void CreateNotify(platform::TQELBase* object, int code) override;
    void InitFrame() override;
    // Shows the condition (cancel closes the screen).
    void CustomizeFrame() override;
    void FinalFrame() override;

    // The condition dialog; on OK the list is reloaded. Answers whether OK.
    bool FindData();
    void RefreshData();
    // The check before saving; false after its message.
    bool CheckDataBeforSave();
    // Saves the plan; false when the check refused or the service failed
    // (the failure then goes on to the caller).
    bool SaveData();
    bool ContentChanged() const;
    void SelectAll();
    void CancelAll();
    // The bill detail of the current supplier.
    void ShowDetail();
    // "付款": refuses with unsaved changes, else generates the bills.
    void CreateFkdAction();
    void CreateFkd();
    void Leave();

    // The default account of an account kind (0 when none is marked).
    static int32_t GetDefaultKmID(int32_t kind);
    // The default settlement mode (0 when none is marked).
    static int32_t GetDefaultJSModeID();

    // IGridDataEvent: the edit rule.
    void BeforeDataChange(platform::TK8GridView&, int, int, std::string&, bool&) override {}
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;

    TPaymentPlanConFilterAtom& Atom() { return atom_; }
    payables_jobs::TPaymentPlanZSaveJob& SaveJob() const { return *saveJob_; }
    int LastDataRow() const { return PlanGridView.RowCount() - 2; }
    int TotalRow() const { return PlanGridView.RowCount() - 1; }
    // The progress bar of the last generation (nullptr when it had none).
    int LastProgressMax() const { return lastProgressMax_; }

    platform::TLabel lbHeading{this, "lbHeading", "应付款计划"};
    platform::TLabel lbUnit{this, "lbUnit"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction SaveAction{&Actions, "SaveAction", "保存"};
    platform::TAction FindAction{&Actions, "FindAction", "查询"};
    platform::TAction PPDetailAction{&Actions, "PPDetailAction", "明细"};
    platform::TAction CreateFkdActionItem{&Actions, "CreateFkdAction", "付款"};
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
    void PrintGrid(bool print);
    // One payment bill for the supplier of the plan row; false when its
    // save was refused.
    bool CreateBill(platform::TAbstractBillBusinessModel& model, int row, double amount, int32_t discountKm,
                    int32_t paymentKm, int32_t settleMode);
    TPaymentPlanConFilterAtom atom_;
    std::unique_ptr<payables_jobs::TPaymentPlanZSaveJob> saveJob_;
    // Set while the screen writes the grid itself: the edit rule ignores it.
    bool updating_ = false;
    // Set while "全选" / "全清" run the rule row by row: the totals follow once.
    bool deferTotals_ = false;
    int lastProgressMax_ = 0;
};

}  // namespace payables_client
