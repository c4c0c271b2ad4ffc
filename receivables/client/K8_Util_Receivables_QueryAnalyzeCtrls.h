// The ageing analysis of the receivables module ("账龄分析", manager 0x1807):
// the open receivables of one account as of a date, split into the age
// intervals of an interval definition, per customer or per the groupings
// the user picks, in the transaction and in the home currency.
//
//     console.Login(0, CR_Receivables_Thing_ZlAnalyze);   // starts TZlAnalyzeManager, step 1
//     console.ExecuteCommand(0x801);                      // condition screen, then TRCVZlAnalyzeJob
//     console.ExecuteCommand(8692);                       // grouping dialog, then the job again
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "K8_Util_Receivables_Organize.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/ledgerops/console.h"
#include "platform/ledgerops/views.h"

namespace platform {
class TK8QAlysPrinter;
}

namespace receivables_client {

inline constexpr platform::ClassID cls_FrmRCVZlAnalyzeQryCnd = 0x118200ca;
// The grouping command of the ageing console.
inline constexpr int32_t CR_CommandData_ZlAnalyze_Grouping = 8692;

// The logic: the condition, the groupings, the request and the field list
// of the result view.
class TZlAnalyzeLogicCtrl : public TReceivablesLogic {
public:
    TZlAnalyzeLogicCtrl();
    ~TZlAnalyzeLogicCtrl() override;

    platform::receivables_jobs::TRcvZlAnalyzeCondition Condition;
    platform::receivables_jobs::TReceivalbesViewData ViewData;
    platform::TAccountingItemList Available;
    platform::TAccountingItemList Selected;
    platform::IQELRecordSet RecordSet;

    // The view's fields: the grouping columns, the two totals, then the
    // transaction and home-currency amount of each interval.
    void FetchViewData();
    // Runs the ageing job on the receivables service and keeps its rows.
    void FetchOperationData();
    void CreateCache() {}

    platform::TQELBase* GetBillCondition() override { return &Condition; }
    platform::TQELBase* GetQueryCondition() override { return &Condition; }
    bool GetLogicData(platform::TLogicData& data) override;
};

class TZlAnalyzeManager : public platform::TOperationManager {
public:
    K8_CLASS(TZlAnalyzeManager, 0x11820406);
    static int32_t DefineManagerID() { return 0x1807; }
    TZlAnalyzeManager();
    ~TZlAnalyzeManager() override;

    void BeginThing(int index, const platform::TThingRecord* thing) override;
    void StepChange(int step) override;
    void EndThing() override;
    void CreateActionData(platform::TCommandDataList& list) override;
    void DefineCommands(std::map<int32_t, TCommandHandler>& handlers) override;

    TZlAnalyzeLogicCtrl* Logic() const { return logic_.get(); }
    platform::IBrowser* Browser() const { return browser_; }
    // The title, header and footer lines of the printed analysis.
    void WhenPrint(platform::TK8QAlysPrinter& printer);
    static constexpr const char* ColWidthKey = "ColWidthCode_YS_ZLAnalyzeBill";

private:
    void QueryData();
    void Grouping();
    void Export();
    void Print(bool print);
    void ShowResultView();
    void FillGrid();
    void DropView();

    std::unique_ptr<TZlAnalyzeLogicCtrl> logic_;
    platform::TQELClientBaseFrame* view_ = nullptr;
    platform::IBrowser* browser_ = nullptr;
};

}  // namespace receivables_client
