/*
 * Shows the dunning-letter columns in a browser frame of the console. Each StepChange passes the
 * manager's Thing to logic_, lets it build the field list and opens a new view on it; GetLogicData
 * hands out pointers to ViewData and Cache. These are members of logic_, so the view has to go
 * before logic_ does, which the destructor sees to.
 */
#include "K8_Util_Receivables_DunLetterManageCtrls.h"

#include "platform/data/uicontext.h"

namespace receivables_client {

namespace rj = platform::receivables_jobs;

K8_REGISTER_FRAMES(TFrmCreateDunLetter);

void TDunLetterCtrl::FetchViewData() {
    Label = RcvModuleContext().TableLabelOfID(tbl_YS_DunLetter);
    if (!Label) Label = &GetReceivablesBillMainTable();
    rj::CreateDefaultView(rj::rbtBadDebtCancel, ViewData);
    ViewData.CreateFieldsFromLabel(*Label);
}

bool TDunLetterCtrl::GetLogicData(platform::TLogicData& data) {
    data.ViewData = &ViewData;
    data.Cache = &Cache;
    data.Visitor = nullptr;
    data.Flag = 0;
    return true;
}

TDunLetterManager::~TDunLetterManager() { DropView(); }

void TDunLetterManager::StepChange(int step) {
    TOperationManager::StepChange(step);
    if (Console) Console->Setting = CR_ConsoleSeting_ClientManage;
    logic_.SetThing(Thing);
    logic_.FetchViewData();
    // StepChange can run while a view is open, so the old one goes before view_ is overwritten.
    DropView();
    view_ = ShowView(platform::cls_BrowserFrame, &logic_);
    // Null when the frame is no browser, so callers of Browser() must check.
    browser_ = dynamic_cast<platform::IBrowser*>(view_);
    if (browser_) browser_->Build();
}

void TDunLetterManager::DropView() {
    // browser_ points into the same frame as view_, so it is cleared before the frame is freed.
    browser_ = nullptr;
    FreeShownFrame(view_, Console);
}

void TDunLetterManager::EndThing() {
    DropView();
    TOperationManager::EndThing();
}

void TDunLetterManager::CreateActionData(platform::TCommandDataList& list) {
    list = {{0, 1, "关闭", platform::CR_CommandData_Common_Close}};
}

void TDunLetterManager::DefineCommands(std::map<int32_t, TCommandHandler>& h) {
    h[platform::CR_CommandData_Common_Close] = [this](int mode, platform::TAction&) {
        if (mode == 2 && Console && Console->ConsoleFrame()) Console->ConsoleFrame()->CloseParentForm();
    };
}

namespace {
const platform::ClassRegistrar kDunLetterManagers{
    platform::OperationManagerDictionary(),
    {platform::ClassRegistry<platform::TOperationManager>::EntryOf<TDunLetterManager>(TDunLetterManager::DefineManagerID())}};
}  // namespace

}  // namespace receivables_client
