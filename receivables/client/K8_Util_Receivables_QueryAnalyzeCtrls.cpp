/*
 * Runs the receivables ageing analysis and shows, prints and exports its result.
 * TZlAnalyzeLogicCtrl holds the condition, the groupings, the view's fields and the answered rows;
 * TZlAnalyzeManager owns it and drives the view and the commands. A confirmed query leads to
 * StepChange(2), which builds the fields, fetches the rows, shows a new view and fills its grid.
 * FetchViewData has to run before FetchOperationData, because the answer is checked against the
 * fields it built. The view is given a pointer to the logic, so the logic must outlive it.
 */
#include "K8_Util_Receivables_QueryAnalyzeCtrls.h"

#include <fmt/format.h>

#include "platform/analysis/gridtools.h"
#include "platform/analysis/recordsetgrid.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/printjob.h"
#include "platform/sql/recordset.h"

namespace receivables_client {

namespace rj = platform::receivables_jobs;

namespace {

// Amounts are shown from this grid column on (column 0 holds the row numbers).
constexpr int kFirstAmountColumn = 4;
constexpr const char* kAmountFormat = "#,##0.00";

platform::TViewField FieldOf(const std::string& caption, const std::string& name) {
    platform::TViewField field;
    field.Caption = caption;
    field.FieldName = name;
    return field;
}

}  // namespace

// ---- the logic

TZlAnalyzeLogicCtrl::TZlAnalyzeLogicCtrl() {
    // A new analysis is cut off at the login date and grouped by customer. Department, employee
    // and currency start as groupings the user may add.
    rj::TRcvZlAnalyzeConditionData data;
    data.CutOffDate = RcvModuleContext().GetCurrLoginDate();
    Condition.SetData(data);
    Selected.Add().Data = platform::CRG_ZlAnalyze_KH;
    for (const auto* item : {&platform::CRG_ZlAnalyze_Dept, &platform::CRG_ZlAnalyze_Man, &platform::CRG_ZlAnalyze_Currency}) {
        auto& added = Available.Add();
        added.Data = *item;
        added.Data.DisplayKind = 1;
    }
}

TZlAnalyzeLogicCtrl::~TZlAnalyzeLogicCtrl() = default;

// Builds the columns from left to right: those of the selected groupings, the two totals, then two
// amounts per ageing interval. The interval number in the field names starts at 0, so three
// intervals give YsYe0 to YsYe2 and BwbYsYe0 to BwbYsYe2, eight amount fields with the totals.
// Without an interval scheme only the totals follow the groupings.
void TZlAnalyzeLogicCtrl::FetchViewData() {
    std::vector<platform::TViewField> fields;
    for (int i = 0; i < Selected.Count(); ++i)
        for (const auto& [caption, name] : Selected.Items(i).Columns()) fields.push_back(FieldOf(caption, name));
    fields.push_back(FieldOf("应收总金额", "SumYsYe"));
    fields.push_back(FieldOf("本位币应收总金额", "BwbSumYsYe"));
    std::vector<std::string> intervals;
    if (Condition.Interval) platform::GetZlIntervalDescribe(*Condition.Interval, intervals);
    for (size_t j = 0; j < intervals.size(); ++j) {
        fields.push_back(FieldOf(intervals[j], "YsYe" + std::to_string(j)));
        fields.push_back(FieldOf(intervals[j] + "(本位币)", "BwbYsYe" + std::to_string(j)));
    }
    ViewData.ClearFields();
    ViewData.Fields = std::move(fields);
}

void TZlAnalyzeLogicCtrl::FetchOperationData() {
    // The old rows go first, so that a failed request cannot leave rows that belong to another
    // condition or grouping.
    RecordSet.reset();
    auto request = platform::NewRequestFor(rj::RcvServiceID, 0, 3);
    auto& job = request.Add<rj::TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze);
    job.Condition.Assign(Condition);
    job.Groupings.AssignSelfAndSub(Selected);
    request.Execute();
    platform::IQELRecordSet rows = job.RecordSet();
    // An answer without a field of the view would show blanks as if nothing
    // were owed: it is refused instead.
    if (rows)
        for (const auto& field : ViewData.Fields)
            if (rows->FindField(field.FieldName) < 0)
                throw platform::EQELException(fmt::format("账龄分析的结果缺少字段“{}”，不能显示。", field.FieldName));
    // Reached only when the answer has every field of the view. An answer without a record set is
    // not an error and leaves RecordSet null.
    RecordSet = std::move(rows);
}

bool TZlAnalyzeLogicCtrl::GetLogicData(platform::TLogicData& data) {
    // The caller gets a pointer to the logic's own ViewData, not a copy. No cache is offered,
    // because the manager writes the rows into the grid itself in FillGrid.
    data.ViewData = &ViewData;
    data.Cache = nullptr;
    data.Flag = 1;
    return true;
}

// ---- the manager

TZlAnalyzeManager::TZlAnalyzeManager() = default;

// The view is dropped in the body, which runs before the members are destroyed, so it is gone
// before the logic it was given.
TZlAnalyzeManager::~TZlAnalyzeManager() { DropView(); }

// A null thing keeps the one already stored. The logic is created once, so its condition and
// groupings survive a repeated call, and it must exist before ShowResultView passes it on.
void TZlAnalyzeManager::BeginThing(int index, const platform::TThingRecord* thing) {
    if (thing) Thing = *thing;
    if (!logic_) logic_ = std::make_unique<TZlAnalyzeLogicCtrl>();
    logic_->SetThing(Thing);
    TOperationManager::BeginThing(index, nullptr);
    ShowResultView();
}

// browser_ is a second pointer to the same frame, not owned separately. It is null when the frame
// offers no IBrowser, and then filling, printing and exporting do nothing.
void TZlAnalyzeManager::ShowResultView() {
    view_ = ShowView(platform::cls_BrowserFrame, logic_.get());
    browser_ = dynamic_cast<platform::IBrowser*>(view_);
    if (browser_) browser_->Refresh();
}

void TZlAnalyzeManager::DropView() {
    // Cleared before the frame is freed, so it cannot be left pointing into a freed view.
    browser_ = nullptr;
    FreeShownFrame(view_, Console);
}

void TZlAnalyzeManager::FillGrid() {
    if (!browser_ || !logic_) return;
    // Grouping changes the fields without showing a new view, so the browser is refreshed before
    // rows are written by the current field list. After a failed fetch RecordSet is null here.
    browser_->Refresh();
    platform::FillGridFromRecordSet(browser_->Grid(), logic_->RecordSet.get(), logic_->ViewData.Fields);
}

// Only step 2 does more than the base step and the console setting. The old view goes before the
// fields it was built from change, and the rows are fetched before the new view is shown. Column
// formats, rows and stored column widths follow in that order.
void TZlAnalyzeManager::StepChange(int step) {
    TOperationManager::StepChange(step);
    if (Console) Console->Setting = CR_ConsoleSeting_ClientManage;
    if (step != 2 || !logic_) return;
    DropView();
    logic_->FetchViewData();
    try {
        logic_->FetchOperationData();
    } catch (...) {
        // The console keeps an empty result view; the user is told why.
        ShowResultView();
        throw;
    }
    ShowResultView();
    if (!browser_) return;
    platform::TK8GridView& grid = browser_->Grid();
    for (int c = kFirstAmountColumn; c < grid.ColCount(); ++c) {
        grid.Columns(c).DisplayFormat = kAmountFormat;
        grid.Columns(c).Alignment = platform::taRightJustify;
    }
    FillGrid();
    // The widths are loaded only while the frame is still open, as the grid reference belongs to
    // it.
    if (ShownFrameIsOpen(view_, Console))
        platform::GridInfoStorage(ColWidthKey, RcvModuleContext().GetAppOptInfoProvider()).LoadFromStore(grid);
}

void TZlAnalyzeManager::EndThing() {
    // The column widths have to be saved before DropView, which takes the grid away. They go under
    // the same ColWidthKey that StepChange loads from.
    if (browser_ && ShownFrameIsOpen(view_, Console))
        platform::GridInfoStorage(ColWidthKey, RcvModuleContext().GetAppOptInfoProvider()).SaveToStore(browser_->Grid());
    DropView();
    TOperationManager::EndThing();
}

void TZlAnalyzeManager::CreateActionData(platform::TCommandDataList& list) {
    using namespace platform;
    // Each command listed here has its handler in DefineCommands; a new entry needs one there too.
    list = {
        {0, 1, "关闭", CR_CommandData_Common_Close},
        {1, 1, "打印", CR_CommandData_Common_Print},
        {1, 1, "预览", CR_CommandData_Common_Preview},
        {1, 1, "导出", CR_CommandData_Common_Export},
        {2, 1, "分组", CR_CommandData_ZlAnalyze_Grouping},
        {3, 1, "查询", CR_CommandData_Common_Query},
    };
}

void TZlAnalyzeManager::DefineCommands(std::map<int32_t, TCommandHandler>& h) {
    using namespace platform;
    // In mode 1 a handler sets whether its action is enabled, and in mode 2 it runs it. The step
    // is tested again in mode 2, so a command that arrives before the first query does nothing.
    // run is captured by value because the handler outlives this call.
    auto afterQuery = [this](auto run) {
        return [this, run](int mode, TAction& a) {
            if (mode == 1) a.SetEnabled(Step == 2);
            if (mode == 2 && Step == 2) run();
        };
    };
    // Not wrapped in afterQuery, because this command is what leads to step 2 in the first place.
    h[CR_CommandData_Common_Query] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(true);
        if (mode == 2) QueryData();
    };
    h[CR_CommandData_ZlAnalyze_Grouping] = afterQuery([this] { Grouping(); });
    h[CR_CommandData_Common_Preview] = afterQuery([this] { Print(false); });
    h[CR_CommandData_Common_Print] = afterQuery([this] { Print(true); });
    h[CR_CommandData_Common_Export] = afterQuery([this] { Export(); });
    h[CR_CommandData_Common_Close] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(true);
        if (mode == 2 && Console && Console->ConsoleFrame()) Console->ConsoleFrame()->CloseParentForm();
    };
}

void TZlAnalyzeManager::QueryData() {
    if (!logic_) return;
    // The dialog works directly on the logic's condition through the pointer. Only a result of 1
    // starts the analysis, and a repeated query goes through StepChange(2) again and gets a new
    // view.
    if (ShowCondiFrm(cls_FrmRCVZlAnalyzeQryCnd, &logic_->Condition) == 1) StepChange(2);
}

void TZlAnalyzeManager::Grouping() {
    if (!logic_) return;
    // The dialog edits copies of both lists, so any result other than 1 leaves the logic's
    // groupings as they were.
    platform::TAccountingPairing pairing;
    pairing.Available.AssignSelfAndSub(logic_->Available);
    pairing.Selected.AssignSelfAndSub(logic_->Selected);
    platform::TQELFilterParticipant* owner = Console && Console->ConsoleFrame() ? Console->ConsoleFrame() : nullptr;
    if (platform::GetFrameMgr().ShowModalFrame(owner, platform::cls_GroupingFrame, &pairing, 1) != 1) return;
    logic_->Available.AssignSelfAndSub(pairing.Available);
    logic_->Selected.AssignSelfAndSub(pairing.Selected);
    logic_->FetchViewData();
    try {
        logic_->FetchOperationData();
    } catch (...) {
        // The rows were already dropped when the fetch began, so the grid is filled again from the
        // empty state before the error goes on. The new groupings stay selected.
        FillGrid();
        throw;
    }
    FillGrid();
}

void TZlAnalyzeManager::Export() {
    if (browser_) ExportGridToXls(browser_->Grid());
}

// Called back by PrintGrid, through Print, to add the title and the header and footer lines. An
// account or currency that is not found leaves only its label, such as "科目:", on the page.
void TZlAnalyzeManager::WhenPrint(platform::TK8QAlysPrinter& printer) {
    const auto& c = logic_->Condition.Data();
    printer.PageInfo.SetOrientation(platform::poLandscape);
    printer.AddAppendString(Thing.Caption, 1, 18);
    std::string account, currency;
    if (platform::TK8CacheItem* row = RcvModuleContext().LookUpBaseData(platform::tbl_Account, 1, c.Account))
        account = row->FieldByColumnID(8).AsString();
    if (platform::TK8CacheItem* row = RcvModuleContext().LookUpBaseData(platform::tbl_HB, 1, c.Currency))
        currency = row->FieldByColumnID(8).AsString();
    printer.AddAppendString("科目:" + account, 3);
    printer.AddAppendString("截至日期:" + platform::DateToStr(c.CutOffDate), 4);
    printer.AddAppendString("币别:" + currency, 5);
    // The braces here and in the next line are placeholders for the printer. They must stay out of
    // fmt::format, which would take them for its own fields; only the line with the user name goes
    // through it.
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    printer.AddAppendString("制表日期：{#日期:yyyy年mm月dd日}", 8);
    printer.AddAppendString(fmt::format("制表人：{}", RcvModuleContext().GetCurrUser()), 6);
}

void TZlAnalyzeManager::Print(bool print) {
    if (!browser_ || !logic_) return;
    PrintGrid(browser_->Grid(), print, [this](platform::TK8QAlysPrinter& p) { WhenPrint(p); });
}

namespace {
// Enters the manager in the dictionary under its ID while static objects are initialized, so it
// can be created by that ID.
const platform::ClassRegistrar kZlAnalyzeManagers{
    platform::OperationManagerDictionary(),
    {platform::ClassRegistry<platform::TOperationManager>::EntryOf<TZlAnalyzeManager>(TZlAnalyzeManager::DefineManagerID())}};
}  // namespace

}  // namespace receivables_client
