/*
 * Edits one scheme: its name, its remark and a layout kept as text in config_. CreateNotify fills
 * them from the opener's atom in GzModify mode and otherwise leaves them blank. Design changes
 * config_ in memory, and nothing reaches the service until Save sends the three values together
 * and closes with mrOk, the result on which the opener reloads.
 */
#include "K8_Frame_Gz_BankExportSchemeEdit.h"

#include <sstream>

#include "K8_Util_GzCommFunc.h"
#include "K8_Util_Gz_BankAsstExport.h"
#include "platform/core/text.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
namespace sc = platform::sharedclient;
using platform::TComponent;

TK8FrmSchemeEdit::TK8FrmSchemeEdit() {
    SetCaption("银行代发方案编辑");
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
    BtnDesign.OnClick = [this](TComponent&) { Design(); };
    BtnOK.OnClick = [this](TComponent&) { Save(); };
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
}

void TK8FrmSchemeEdit::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzBaseFrame::CreateNotify(object, code);
    // Kept as a pointer, not copied: Design and Save read it later, so the opener's atom must
    // outlive the frame.
    atom_ = dynamic_cast<TGzBankExportSchemeEditAtom*>(object);
    if (!atom_ || atom_->Data.Mode != "GzModify") return;
    EdtName.SetText(atom_->Data.SchemeName);
    // Save identifies the scheme to the service by its name alone, so an existing scheme keeps its
    // name.
    EdtName.ReadOnly = true;
    EdtRemark.SetText(atom_->Data.Remark);
    config_ = atom_->Data.Config;
}

void TK8FrmSchemeEdit::Design() {
    sc::LoadEngineFromDir(CurrPath());
    TGzImport source;
    source.SetGridView(atom_ ? atom_->Grid : nullptr);
    sc::TTransFrame frame;
    frame.SetImportEngine(&source, false);
    // A new scheme has no layout yet, so the setup then starts without one.
    if (!config_.empty()) {
        std::istringstream in(config_);
        frame.LoadConfFromStream(in);
    }
    // Leaving here keeps the previous layout untouched.
    if (!sc::TransFrameSetup(frame)) return;
    std::ostringstream out;
    frame.SaveConfToStream(out, false);
    config_ = out.str();
}

void TK8FrmSchemeEdit::Save() {
    const std::string name = platform::Trim(EdtName.Text());
    if (name.empty()) {
        platform::K8MsgHint("请输入方案名称！");
        if (platform::TForm* form = ParentForm()) platform::SetActiveControl(*form, &EdtName);
        return;
    }
    const bool modify = atom_ && atom_->Data.Mode == "GzModify";
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzBankExportSchemeJob>(modify ? pj::jm_GzBankScheme_Modify : pj::jm_GzBankScheme_Add);
    job.Data.SchemeName = name;
    job.Data.Config = config_;
    job.Data.Remark = EdtRemark.Text();
    request.Execute();
    SetModalResult(platform::mrOk);
}

K8_REGISTER_FRAMES(TK8FrmSchemeEdit);

}  // namespace payroll_client
