/*
 * Saves an upload text to disk, plain or scrambled, and runs the dialog offered after a failed
 * report. The opener's filter atom arrives in FilterEditData, which keeps a pointer to it; the
 * buttons later write the chosen action into that same object, so it must outlive the dialog.
 * Every button ends with mrOk, so the opener has to tell the choices apart by ActType and not by
 * the modal result.
 */
#include "K8_Frame_HDSBActOptions.h"

#include <filesystem>
#include <fstream>

#include "platform/core/errors.h"
#include "platform/core/tempfile.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
namespace fs = std::filesystem;

namespace {
// Writes under a temporary name and gives the file its final name only in Commit, so a failed
// write raises before target is touched.
void WriteWhole(const fs::path& target, const std::string& text) {
    TTempFile temp(target);
    {
        std::ofstream out(temp.Path(), std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing before the test flushes the buffer, so a disk that fills up during the last
        // bytes is noticed too. The inner scope also releases the stream before Commit renames the
        // file.
        out.close();
        if (!out) RaiseMsgToUI("文件[" + target.string() + "]无法写入。");
    }
    temp.Commit();
}

bool EndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    // The size test must come first: for a text shorter than the tail the unsigned subtraction
    // would wrap round.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
}  // namespace

std::string UploadBaseName(const std::string& fileName) {
    // Both extensions have four characters, and one at most is cut: "plan.xml" gives "plan",
    // "plan.xml.cps" gives "plan.xml", and "plan.XML" stays whole.
    if (EndsWith(fileName, ".xml") || EndsWith(fileName, ".cps")) return fileName.substr(0, fileName.size() - 4);
    return fileName;
}

TUploadSaveResult SaveUploadText(const std::string& text, const std::string& fileName, bool scrambled) {
    const std::string base = UploadBaseName(fileName);
    if (!scrambled) {
        WriteWhole(base + ".xml", text);
        return TUploadSaveResult::Saved;
    }
    // The plain copy stays in a private folder; only the scrambled file
    // reaches the chosen place.
    TPrivateWorkFolder work;
    const fs::path plain = work.Path() / (fs::path(base).filename().string() + ".xml");
    WriteWhole(plain, text);
    bool done = false;
    // An exception and a false answer both become ScrambleFailed. The plain copy is written before
    // the try, so a failure there still reaches the caller as an exception.
    try {
        done = TFileEncrypt().encryptFile(plain.string(), base + ".cps");
    } catch (const EQELException&) {
        done = false;
    }
    return done ? TUploadSaveResult::Saved : TUploadSaveResult::ScrambleFailed;
}

TK8FrmHDSBActOptions::TK8FrmHDSBActOptions() {
    SetBounds(0, 0, 360, 230);
    SetCaption("用款计划上报");
    plBottom.SetAlign(alBottom);
    plBottom.SetHeight(40);
    gbOptions.SetAlign(alClient);
    lbOptions.SetAlign(alClient);
    btnSaveAs.SetBounds(60, 8, 75, 23);
    btnRedo.SetBounds(145, 8, 75, 23);
    btnCancel.SetBounds(230, 8, 75, 23);
    // Offered only where saving the upload is allowed; nothing here enables it.
    btnSaveAs.SetEnabled(false);
    btnRedo.OnClick = [this](TComponent&) { btnRedoClick(); };
    btnSaveAs.OnClick = [this](TComponent&) { btnSaveAsClick(); };
    btnCancel.OnClick = [this](TComponent&) { btnCancelClick(); };
}

void TK8FrmHDSBActOptions::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TK8FrmHDSBActOptions::FilterEditData, 1);
}

std::string TK8FrmHDSBActOptions::OptionsText() {
    const char* lines[] = {
        "    正常的情况用款计划直接报送到总局正式版系统，如果总",
        "局和省局间网络发生故障，需要将计划保存为文件发送给省局",
        "代报。",
        "",
        "[另存为]: 保存为汇总计划文件，下一步将文件发送给省局。",
        "[重试]：再次尝试将用款计划直接保送到总局正式版系统。",
        "[取消]：关闭该对话框，稍后再上报。",
        "",
        "错误提示：",
    };
    std::string text;
    for (const char* l : lines) {
        if (!text.empty()) text += "\n\r";
        text += l;
    }
    return text;
}

void TK8FrmHDSBActOptions::FilterEditData(TQELFilterEvent& e, THDSBActOptionsFilter& atom) {
    if (e.Mode != 6) return;
    options_ = &atom;
    // The error text comes with the atom, so the caption can only be completed here and not in the
    // constructor.
    lbOptions.SetCaption(OptionsText() + atom.ErrMsg);
    e.Handled = true;
}

void TK8FrmHDSBActOptions::InitFrame() { TK8ClientBaseFrame::InitFrame(); }

void TK8FrmHDSBActOptions::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    encrypt_ = std::make_unique<TFileEncrypt>();
}

void TK8FrmHDSBActOptions::FinalFrame() {
    encrypt_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8FrmHDSBActOptions::btnRedoClick() {
    if (options_) options_->ActType = THDSBActType::hatReDo;
    SetModalResult(mrOk);
}

void TK8FrmHDSBActOptions::btnCancelClick() {
    if (options_) options_->ActType = THDSBActType::hatCancel;
    SetModalResult(mrOk);
}

void TK8FrmHDSBActOptions::btnSaveAsClick() {
    SaveAsDataFile();
    if (options_) options_->ActType = THDSBActType::hatSave;
    SetModalResult(mrOk);
}

bool TK8FrmHDSBActOptions::SaveAsDataFile() {
    TSaveDialog dlg;
    dlg.Filter = UploadSaveFilter;
    if (!dlg.Execute()) return false;
    const std::string text = options_ ? options_->DataText : std::string();
    // FilterIndex counts from 1, so the first entry of UploadSaveFilter means scrambled. The entry
    // decides and not the typed extension: "plan.xml" with entry 1 is saved as "plan.cps".
    if (SaveUploadText(text, dlg.FileName, dlg.FilterIndex == 1) == TUploadSaveResult::ScrambleFailed) {
        K8MsgHint("数据文件加密失败，文件没有保存。");
        return false;
    }
    K8MsgHint("数据文件保存成功。");
    return true;
}

K8_REGISTER_FRAMES(TK8FrmHDSBActOptions);

}  // namespace treasury_client
