/*
 * Loads, edits and stores the dunning-letter template. On a start the manager fetches the text
 * from the service, copies it into its parameter and shows the frame, which loads it into the grid
 * editor in CreateNotify. Saving goes the other way: Finish writes the sheet into the same
 * parameter, and SaveData sends it. The editor is embedded in InitFrame, so a template that
 * reaches CreateNotify earlier is not loaded.
 */
#include "K8_Frame_Receivables_DunLetterTemplate.h"

#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"

namespace receivables_client {

namespace rj = platform::receivables_jobs;

K8_REGISTER_FRAMES(TFrmDunLetterTemplate);

// ---- the frame

TFrmDunLetterTemplate::TFrmDunLetterTemplate() {
    SetWidth(537);
    SetHeight(498);
    SetAlign(platform::alClient);
    rbHeaderRight.SetChecked(true);
    rbFooterCenter.SetChecked(true);
    cbTables.Style = platform::csDropDownList;
    cbTables.OnChange = [this](platform::TComponent&) {
        const int i = cbTables.ItemIndex();
        // The check covers an empty selection (-1) and a tables_ already cleared by FinalFrame.
        if (i >= 0 && size_t(i) < tables_.size()) ShowColumns(gvParams, *tables_[size_t(i)]);
    };
}

void TFrmDunLetterTemplate::ShowColumns(platform::TK8GridView& list, const platform::TQELDBTableLabel& label) {
    const int count = label.ColumnCount();
    list.SetColCount(2);
    // One row more than the table has columns, for the headings: 12 columns give 13 rows, and
    // column 0 lands in row 1.
    list.SetRowCount(count + 1);
    list.SetFixedRows(1);
    list.SetFixedCols(0);
    list.SetCells(0, 0, "字段标题");
    list.SetCells(1, 0, "字段名称");
    for (int i = 0; i < count; ++i) {
        list.SetCells(0, i + 1, label.Columns(i).Caption());
        list.SetCells(1, i + 1, label.Columns(i).Name());
    }
}

void TFrmDunLetterTemplate::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    pcMain.SetActivePage(&tsDetail);
    gvMain.FocusCell(1, 1);
    editor_ = dynamic_cast<platform::TGridEditorFrame*>(
        platform::GetFrameMgr().EmbedFrame(this, platform::TGridEditorFrame::K8ClassID, pnToolBar));
    if (editor_) {
        editor_->BindGrid(&gvMain);
        editor_->EnableCellSettings();
    }
    platform::TK8UIContext& ctx = RcvModuleContext();
    tables_ = {ctx.TableLabelOfID(rj::tbl_YS_ReceAcco1, true), ctx.TableLabelOfID(0x10206, true)};
    cbTables.Clear();
    // Entries are added in the order of tables_, because the OnChange handler uses the selected
    // index directly as an index into it.
    for (const auto* t : tables_) cbTables.AddItem(t->Caption());
    cbTables.SetItemIndex(0);
    ShowColumns(gvParams, *tables_[0]);
    // The field list on the detail page stays with the first table; only gvParams follows the
    // combo box.
    ShowColumns(gvFields, *tables_[0]);
}

void TFrmDunLetterTemplate::FinalFrame() {
    // Emptied before the base class finishes, so a late change of the combo box finds no table to
    // show.
    tables_.clear();
    editor_ = nullptr;
    TK8ClientBaseFrame::FinalFrame();
}

void TFrmDunLetterTemplate::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // Another type of object gives null, which later makes Finish return false and so stops a
    // save.
    parameter_ = dynamic_cast<TDLTParameter*>(object);
    // A text that is no grid data leaves the sheet as it was.
    if (parameter_ && editor_ && !parameter_->Stream.empty()) editor_->LoadGridData(parameter_->Stream);
}

bool TFrmDunLetterTemplate::Finish() {
    if (!parameter_ || !editor_) return false;
    parameter_->Stream = editor_->SaveGridData();
    return true;
}

// ---- the logic and the manager

void TDunLetterTemplateCtrl::FetchOperationData() {
    auto request = platform::NewRequestFor(RcvServiceID, 0, 3);
    // The job belongs to the request and gets its text from Execute, so it is read after that call
    // and while the request still exists.
    auto& job = request.Add<rj::TDunLetterTemplateJob>(rj::jm_DunLetterTemplate_Load);
    request.Execute();
    // Emptied first: a second start shows the stored template, not the
    // first load with the second after it.
    Stream = job.Data.Text;
}

TDunLetterTemplateManager::~TDunLetterTemplateManager() { DropFrame(); }

void TDunLetterTemplateManager::BeginThing(int index, const platform::TThingRecord* thing) {
    TOperationManager::BeginThing(index, thing);
    StepChange(Step);
}

void TDunLetterTemplateManager::StepChange(int step) {
    TOperationManager::StepChange(step);
    if (Console) Console->Setting = CR_ConsoleSeting_ClientManage;
    // Every step change fetches the stored template again and builds a new frame, so edits not yet
    // saved are not carried over.
    logic_.FetchOperationData();
    // Filled before ShowView, since the frame reads the parameter as it is created and not in
    // Initialize.
    parameter_.Stream = logic_.Stream;
    DropFrame();
    frame_ = dynamic_cast<TFrmDunLetterTemplate*>(ShowView(cls_FrmDunLetterTemplate, &parameter_));
    editor_ = frame_;
    if (editor_) {
        // Both calls are empty in this frame; they keep to the usual order for an editor.
        editor_->Initialize(&parameter_);
        editor_->Display();
    }
}

void TDunLetterTemplateManager::DropFrame() {
    // Both pointers refer to the same frame, so both are cleared before it is freed and nothing
    // called meanwhile can reach it through them.
    editor_ = nullptr;
    platform::TQELClientBaseFrame* shown = frame_;
    frame_ = nullptr;
    FreeShownFrame(shown, Console);
}

void TDunLetterTemplateManager::EndThing() {
    TOperationManager::EndThing();
    DropFrame();
}

void TDunLetterTemplateManager::SaveData() {
    // Finish has to come first: it puts the current sheet into parameter_.Stream, the text sent
    // below. If it refuses, nothing is sent.
    if (!editor_ || !editor_->Finish()) return;
    auto request = platform::NewRequestFor(RcvServiceID, 0, 3);
    request.Add<rj::TDunLetterTemplateJob>(rj::jm_DunLetterTemplate_Save).Data.Text = parameter_.Stream;
    request.Execute();
}

void TDunLetterTemplateManager::CreateActionData(platform::TCommandDataList& list) {
    list = {{0, 1, "关闭", platform::CR_CommandData_Common_Close}, {1, 1, "保存", platform::CR_CommandData_Common_Save}};
}

void TDunLetterTemplateManager::DefineCommands(std::map<int32_t, TCommandHandler>& h) {
    h[platform::CR_CommandData_Common_Close] = [this](int mode, platform::TAction&) {
        if (mode == 2 && Console && Console->ConsoleFrame()) Console->ConsoleFrame()->CloseParentForm();
    };
    h[platform::CR_CommandData_Common_Save] = [this](int mode, platform::TAction&) {
        // Calls in any other mode must not store anything.
        if (mode == 2) SaveData();
    };
}

namespace {
// Makes the manager known under 0x1806 during static initialisation.
const platform::ClassRegistrar kTemplateManagers{
    platform::OperationManagerDictionary(),
    {platform::ClassRegistry<platform::TOperationManager>::EntryOf<TDunLetterTemplateManager>(
        TDunLetterTemplateManager::DefineManagerID())}};
}  // namespace

}  // namespace receivables_client
