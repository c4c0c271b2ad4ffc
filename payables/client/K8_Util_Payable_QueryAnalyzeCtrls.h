// The ageing analysis of the payables module ("账龄分析", manager 0x2005):
// the open payables of one payables account (or of all) as of a date, split
// into the age intervals of an interval definition, per supplier or per the
// groupings the user picks. A historical login year does not start it.
//
//     console.Login(0, CR_Thing_Payable_ZlAnalyze);   // starts TZlAnalyzeManager, step 1
//     console.ExecuteCommand(0x801);                 // condition screen, then TPybZlAnalyzeJob
//     console.ExecuteCommand(10541);                 // grouping dialog, then the job again
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "K8_Job_Payable_BillProcess.h"
#include "K8_Util_Payable_DefaultView.h"
#include "K8_Util_Payable_QueryAnalyzeData.h"
#include "platform/ledgerops/console.h"
#include "platform/ledgerops/views.h"

namespace platform {
class TK8QAlysPrinter;
}

namespace payables_client {

inline constexpr platform::ClassID cls_FrmPybZlAnalyzeQryCnd = 0x11c20105;
// The grouping command of the ageing console.
inline constexpr int32_t CR_CommandData_Payable_ZlAnalyze_Grouping = 10541;
// The console setting of the bill-processing managers.
extern const platform::TConsoleSeting CR_ConsoleSeting_BillProcess;

// The logic: the condition, the groupings, the request and the field list
// of the result view.
class TZlAnalyzeLogicCtrl : public platform::TLogic {
public:
    TZlAnalyzeLogicCtrl();
    ~TZlAnalyzeLogicCtrl() override;

    payables_jobs::TPybZlAnalyzeCondition Condition;
    payables_jobs::TPybViewData ViewData;
    platform::TAccountingItemList Available;
    platform::TAccountingItemList Selected;
    platform::IQELRecordSet RecordSet;

    // The view's fields: the grouping columns, "应付总金额", then one amount
    // per interval of the chosen definition.
    void FetchViewData();
    // Runs the ageing job on the payables service and keeps its rows.
    void FetchOperationData();
    // The number of grouping columns (two for a grouping shown by code and name).
    int GroupingColumns() const;

    platform::TQELBase* GetBillCondition() override { return &Condition; }
    platform::TQELBase* GetQueryCondition() override { return &Condition; }
    bool GetLogicData(platform::TLogicData& data) override;
};

class TZlAnalyzeManager : public platform::TOperationManager {
public:
    K8_CLASS(TZlAnalyzeManager, 0x11c20205);
    static int32_t DefineManagerID() { return 0x2005; }
    TZlAnalyzeManager();
    ~TZlAnalyzeManager() override;

    // Refuses a login year other than the module's current year.
    bool InitModel() override;
    void BeginThing(int index, const platform::TThingRecord* thing) override;
    void StepChange(int step) override;
    void EndThing() override;
    void CreateActionData(platform::TCommandDataList& list) override;
    void DefineCommands(std::map<int32_t, TCommandHandler>& handlers) override;

    TZlAnalyzeLogicCtrl* Logic() const { return logic_.get(); }
    platform::IBrowser* Browser() const { return browser_; }
    // The title, header and footer lines of the printed analysis.
    void WhenPrint(platform::TK8QAlysPrinter& printer);
    static constexpr const char* ColWidthKey = "ColWidthCode_YF_ZLAnalyzeBill";

private:
    void QueryData();
    void Grouping();
    void Export();
    void Print(bool print);
    void ShowResultView();
    void FillGrid();
    void SetAmountFormat();
    void DropView();
    bool ViewIsOpen() const;

    std::unique_ptr<TZlAnalyzeLogicCtrl> logic_;
    platform::TQELClientBaseFrame* view_ = nullptr;
    platform::IBrowser* browser_ = nullptr;
};

}  // namespace payables_client
