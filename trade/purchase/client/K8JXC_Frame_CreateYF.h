// Purchase to payables: the payables source documents that confirmed
// acceptances and returns left with the purchasing service become payables
// bills of the payables module ("采购生成应付", 0x12020047), and the bills
// are taken back again ("采购取消应付", 0x12020049, K8JXC_Frame_UnCreateYF.h).
//
// Both screens list the documents of a condition ("帐期范围") in a grid with
// a tick box a row, and ask the condition when they open: customising posts
// the screen a message whose handler shows the dialog once the screen is up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GetYFPeriodUnit.h"
#include "platform/analysis/gridtools.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/collection.h"
#include "platform/core/currency.h"
#include "platform/remote/request.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace purchase_jobs {
class TCG2YFDataJob;
}

namespace purchase_client {

// Grid columns (row 0 holds the titles).
enum : int { yfcTick = 0, yfcSupplier, yfcDate, yfcBillCode, yfcMoney, yfcBillKind, yfcColCount };

// The payables module's bill model of payables bills and its module's service.
inline constexpr uint32_t kPayableBillModelClass = 0x11c30011;
// Subject categories of the payables subject and of the subject between
// purchasing and payables.
inline constexpr int32_t kYFSubjectCategory = 59;
inline constexpr int32_t kYFJSSubjectCategory = 229;

// What both screens share: the tool bar, the grid of documents, the
// condition and its dialog, loading, ticking and printing.
class TFrmCGYFBase : public platform::TK8ClientBaseFrame, protected platform::IGridDataEvent {
public:
    TFrmCGYFBase(const char* mainAction, const char* mainCaption);
    ~TFrmCGYFBase() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    uint32_t GetDefaultSvcID() const override;

    platform::TToolBar ToolBar{this, "ToolBar"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction Act_Query{&Actions, "Act_Query", "查询"};
    platform::TAction Act_Main;
    platform::TAction Act_SelAll{&Actions, "Act_SelAll", "全选"};
    platform::TAction Act_ClearAll{&Actions, "Act_ClearAll", "全清"};
    platform::TAction Act_Print{&Actions, "Act_Print", "打印"};
    platform::TAction Act_Close{&Actions, "Act_Close", "退出"};
    platform::TK8GridView Grid{this, "Grid"};

    // The documents shown, row 1 on.
    platform::TQELCollection& Documents() { return documents_; }
    platform::TK8CacheItem& Document(int row) { return documents_.ItemAs<platform::TK8CacheItem>(row - 1); }
    TYFCondition& Condition() { return condition_; }
    platform::TGridViewSelect& Selector() { return *select_; }
    // The ticked rows in grid order.
    std::vector<int> TickedRows() const { return select_->GetSelectedRows(); }

    // Asks the condition again and lists its documents ("查询").
    void Query();
    // Lists the documents of the condition, none ticked.
    virtual void LoadInfo();
    void TickRow(int row, bool ticked) { select_->SetSelected(row, ticked); }
    virtual void SelectAll(bool ticked);
    void Print();
    // The layout's key in the option store.
    virtual std::string LayoutKey() const = 0;

protected:
    // The message that opens the condition dialog, and its handler.
    virtual uint32_t QueryMessage() const = 0;
    void WMMyShowQueryDlg();
    // The condition dialog with the bill type cleared; true on OK.
    bool AskCondition();
    // Whether the screen may list documents once opened (else it closes).
    virtual bool CanListAfterOpening() { return true; }
    virtual bool ShowsPayablesDate() const = 0;
    // The list job: its method and flags.
    virtual void DefineListJob(purchase_jobs::TCG2YFDataJob& job) = 0;
    virtual std::string PrintTitle() const = 0;
    // Removes the rows (from the bottom up) and their documents.
    void RemoveRows(const std::vector<int>& rows);
    void BeforeDataChange(platform::TK8GridView&, int, int, std::string&, bool&) override {}
    void AfterDataChange(platform::TK8GridView&, int, int) override {}

private:
    void ShowDocuments();
    platform::TQELCollection documents_;
    std::unique_ptr<platform::TGridViewSelect> select_;
    TYFCondition condition_;
};

class TFrmCreateYF : public TFrmCGYFBase, public platform::IBizDialog {
public:
    K8_CLASS(TFrmCreateYF, 0x12020047);
    TFrmCreateYF();
    ~TFrmCreateYF() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    int GetHelpContext() const { return 10040300; }

    platform::TLabel LblTotal{this, "LblTotal", "合计金额:"};
    platform::TAmountEdit TotalPriceCE{this, "TotalPriceCE", 2};

    // "生成应付": a payables bill for every ticked document.
    void CreateYF();
    // The bills of the documents; false when a period differs or the
    // payables model refused a save.
    bool Create(std::vector<platform::TK8CacheItem*> documents);
    // The subjects a new payables bill takes: the default subject of the
    // category; the subject between purchasing and payables.
    int32_t GetYFDefKMID(int32_t category);
    int32_t GetYFJSKMID();
    void LoadInfo() override;
    void SelectAll(bool ticked) override;
    platform::Currency Total() const { return total_; }
    platform::TBizModel& PayablesModel() const { return *model_; }
    std::string LayoutKey() const override { return "JXCCGNewCGCreateYF"; }

    // IBizDialog: the payables model's messages are shown, its questions answered no.
    void LogMsg(int kind, const std::string& text, bool& flag) override;
    bool AskMsg(const std::string& text) override;
    int QueryMsg(const std::string& text) override;

protected:
    uint32_t QueryMessage() const override { return 0x0BD8; }
    bool CanListAfterOpening() override;
    bool ShowsPayablesDate() const override { return true; }
    void DefineListJob(purchase_jobs::TCG2YFDataJob& job) override;
    std::string PrintTitle() const override { return "生成应付"; }
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;

private:
    // A new bill of the payables model filled from the document.
    void FillBill(platform::TK8CacheItem& document);
    void SetTotal(platform::Currency total);
    std::unique_ptr<platform::TBizModel> model_;
    platform::Currency total_;
};

}  // namespace purchase_client
