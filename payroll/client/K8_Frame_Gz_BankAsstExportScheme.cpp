/*
 * Lists the bank export schemes held by the payroll service, shows the chosen one and runs it over
 * a result grid to write a text file. CreateNotify takes the grid from the opening atom and then
 * fills the list; adding and modifying pass that grid on to the editor frame and reload when it
 * closes with mrOk. List entries carry pointers to the cached rows in schemes_, which Selected
 * hands to the display, the editor and the export. The list therefore has to be refilled whenever
 * schemes_ is replaced.
 */
#include "K8_Frame_Gz_BankAsstExportScheme.h"

#include <sstream>

#include "K8_Frame_Gz_BankExportSchemeEdit.h"
#include "K8_Util_GzCommFunc.h"
#include "K8_Util_Gz_BankAsstExport.h"
#include "platform/core/collection.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
namespace sc = platform::sharedclient;
using platform::TComponent;

TFrmExportScheme::TFrmExportScheme() {
    SetCaption("银行代发方案");
    EdtName.ReadOnly = true;
    EdtRemark.ReadOnly = true;
    LstSchemes.OnClick = [this](TComponent&) { ShowScheme(); };
    Act_Add.OnExecute = [this](TComponent&) { AddScheme(); };
    Act_Modify.OnExecute = [this](TComponent&) { ModifyScheme(); };
    Act_Delete.OnExecute = [this](TComponent&) { DeleteScheme(); };
    Act_Export.OnExecute = [this](TComponent&) { ExportData(); };
    // 退出 ends the dialog with the cancel result; opened from the menu in a
    // window of its own, it closes that window.
    Act_Exit.OnExecute = [this](TComponent&) {
        SetModalResult(platform::mrCancel);
        if (platform::TForm* form = ParentForm(); form && !form->IsModal()) CloseParentForm();
    };
    // Both actions work on a selected row, so their state is worked out again from Selected at
    // each update. Delete is left out: it goes by the shown name and returns when that is empty.
    for (platform::TAction* action : {&Act_Modify, &Act_Export})
        action->OnUpdate = [this, action](TComponent&) { action->SetEnabled(Selected() != nullptr); };
}

// Defined here because the header only forward-declares TQELCollection, and the unique_ptr needs
// the complete type to delete it.
TFrmExportScheme::~TFrmExportScheme() = default;

void TFrmExportScheme::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzBaseFrame::CreateNotify(object, code);
    // The result grid comes with the editor's atom; another object gives none.
    if (auto* atom = dynamic_cast<TGzBankExportSchemeEditAtom*>(object)) grid_ = atom->Grid;
    // Runs whatever the object was, so the list is filled even when no grid came with it.
    LoadSchemes();
}

// The entry must hold exactly a TK8CacheItem pointer: the pointer form of any_cast gives null for
// another type instead of throwing. The row returned belongs to schemes_ and is dead after the
// next LoadSchemes.
platform::TK8CacheItem* TFrmExportScheme::Selected() const {
    const int i = LstSchemes.ItemIndex();
    if (i < 0 || size_t(i) >= LstSchemes.Items.size()) return nullptr;
    auto* const* row = std::any_cast<platform::TK8CacheItem*>(&LstSchemes.Items[size_t(i)].Object);
    return row ? *row : nullptr;
}

void TFrmExportScheme::LoadSchemes() {
    // Emptied before schemes_ is replaced further down, since the entries point into the old
    // collection.
    LstSchemes.Clear();
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzBankExportSchemeJob>(pj::jm_GzBankScheme_List);
    request.Execute();
    schemes_ = std::make_unique<platform::TQELCollection>();
    if (job.RecordSet()) platform::TableLabelByID(pj::tbl_Gz_BankScheme).LoadCacheItems(*job.RecordSet(), *schemes_);
    for (int i = 0; i < schemes_->Count(); ++i) {
        auto& row = schemes_->ItemAs<platform::TK8CacheItem>(i);
        LstSchemes.AddItem(row.FieldByColumnID(pj::gzbsSchemeName).AsString(), &row);
    }
    // The earlier selection is not kept: after a reload the first scheme is chosen again. With no
    // rows the call below blanks both edits.
    if (!LstSchemes.Items.empty()) LstSchemes.SetItemIndex(0);
    ShowScheme();
}

void TFrmExportScheme::ShowScheme() {
    platform::TK8CacheItem* row = Selected();
    EdtName.SetText(row ? row->FieldByColumnID(pj::gzbsSchemeName).AsString() : std::string());
    EdtRemark.SetText(row ? row->FieldByColumnID(pj::gzbsRemark).AsString() : std::string());
}

void TFrmExportScheme::AddScheme() {
    TGzBankExportSchemeEditAtom atom;
    atom.Data.Mode = "GzAdd";
    // The editor keeps a pointer to this atom, so it has to live until the modal call returns.
    atom.Grid = grid_;
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, TK8FrmSchemeEdit::K8ClassID, &atom) == platform::mrOk)
        LoadSchemes();
}

void TFrmExportScheme::ModifyScheme() {
    platform::TK8CacheItem* row = Selected();
    if (!row) return;
    TGzBankExportSchemeEditAtom atom;
    atom.Data.Mode = "GzModify";
    atom.Data.SchemeName = EdtName.Text();
    atom.Data.Remark = EdtRemark.Text();
    // Name and remark come from the edits that ShowScheme filled from this same row; the layout
    // has no control here and is read from the row itself.
    atom.Data.Config = row->FieldByColumnID(pj::gzbsConfig).AsString();
    atom.Grid = grid_;
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, TK8FrmSchemeEdit::K8ClassID, &atom) == platform::mrOk)
        LoadSchemes();
}

void TFrmExportScheme::DeleteScheme() {
    const std::string name = EdtName.Text();
    if (name.empty()) return;
    platform::IQELRequest request(pj::GzServiceID);
    request.Add<pj::TGzBankExportSchemeJob>(pj::jm_GzBankScheme_Delete).Data.SchemeName = name;
    request.Execute();
    LoadSchemes();
}

void TFrmExportScheme::ExportData() {
    platform::TK8CacheItem* row = Selected();
    if (!row) {
        platform::K8MsgHint("请选择方案！");
        return;
    }
    platform::TSaveDialog dialog;
    dialog.Filter = "*.txt|*.txt";
    dialog.DefaultExt = ".txt";
    if (!dialog.Execute()) return;
    try {
        // Declared before the frame that receives its address, so it is destroyed after it.
        TGzImport source;
        source.SetGridView(grid_);
        sc::TTransFrame frame;
        sc::LoadEngineFromDir(CurrPath());
        frame.SetImportEngine(&source, false);
        std::istringstream in(row->FieldByColumnID(pj::gzbsConfig).AsString());
        frame.LoadConfFromStream(in);
        // The target path travels as a name=value parameter: choosing D:\pay.txt passes
        // "文件名=D:\pay.txt".
        frame.AddParam("文件名=" + dialog.FileName);
        frame.Transport();
    } catch (const std::exception&) {
        platform::K8MsgHint("方案错误，请重新设计！");
    }
    SetModalResult(platform::mrOk);
}

K8_REGISTER_FRAMES(TFrmExportScheme);

}  // namespace payroll_client
