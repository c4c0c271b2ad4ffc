/*
 * Keeps the customer merge frame on the console for as long as the operation runs. BeginThing
 * replaces any earlier frame with a new one, and EndThing and the destructor take it down. The one
 * command offered closes the console's parent form.
 */
#include "K8_Frame_Receivables_ClientConsolidate.h"

#include "K8_Util_Receivables_Organize.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TFrmClientConsolidate);

TFrmClientConsolidate::TFrmClientConsolidate() {
    SetWidth(518);
    SetHeight(435);
    SetAlign(platform::alClient);
    lbNote.SetCaption("        注意：进行该操作后原单位所有数据都合并到目的单位中，\r\n并且不再能返回到合并前状态。请先备份数据。");
}

TConsolidateClientManager::~TConsolidateClientManager() { DropFrame(); }

void TConsolidateClientManager::BeginThing(int index, const platform::TThingRecord* thing) {
    TOperationManager::BeginThing(index, thing);
    if (Console) Console->Setting = CR_ConsoleSeting_ClientManage;
    // Starting twice without an EndThing between would otherwise overwrite frame_ and leave the
    // first frame behind.
    DropFrame();
    frame_ = ShowView(cls_FrmClientConsolidate, this);
    // A missing frame, or one that is no editor, gives null here and is simply left as shown.
    if (auto* editor = dynamic_cast<platform::IEditor*>(frame_)) {
        editor->Initialize(this);
        editor->Display();
    }
}

void TConsolidateClientManager::DropFrame() {
    FreeShownFrame(frame_, Console);
}

void TConsolidateClientManager::EndThing() {
    TOperationManager::EndThing();
    DropFrame();
}

void TConsolidateClientManager::CreateActionData(platform::TCommandDataList& list) {
    list = {{0, 1, "关闭", platform::CR_CommandData_Common_Close}};
}

void TConsolidateClientManager::DefineCommands(std::map<int32_t, TCommandHandler>& h) {
    h[platform::CR_CommandData_Common_Close] = [this](int mode, platform::TAction&) {
        // Acts in mode 2 alone, and only while a console with a frame exists.
        if (mode == 2 && Console && Console->ConsoleFrame()) Console->ConsoleFrame()->CloseParentForm();
    };
}

namespace {
// Constructed during static initialisation, which enters the manager in the dictionary under its
// ID before any lookup at run time.
const platform::ClassRegistrar kConsolidateManagers{
    platform::OperationManagerDictionary(),
    {platform::ClassRegistry<platform::TOperationManager>::EntryOf<TConsolidateClientManager>(
        TConsolidateClientManager::DefineManagerID())}};
}  // namespace

}  // namespace receivables_client
