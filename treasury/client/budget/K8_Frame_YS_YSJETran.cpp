/*
 * Exports balance tables for one year into a folder the user picks. CreateNotify copies what the
 * caller's filter holds, CustomizeFrame asks for a folder and starts the export at once, and the
 * export button repeats it through the same ActExportExecute. From there DoFile has GetData fetch
 * the tables from the server and write them as plain text, codes the text files found in the
 * folder, adds the report list and deletes the plain files again. The coder must be bound in
 * InitFrame before any of this, since an unbound coder refuses each file.
 */
#include "K8_Frame_YS_YSJETran.h"

#include <filesystem>

#include "K8_Frame_JZZF_ProgressBar.h"
#include "K8_job_BMJYTranData.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
namespace fs = std::filesystem;

TK8FrmYSJETran::TK8FrmYSJETran() {
    SetBounds(0, 0, 420, 180);
    Button1.OnClick = [this](TComponent&) { Button1Click(); };
    BuIn.OnClick = [this](TComponent&) { BuInClick(); };
    ExitButton.OnClick = [this](TComponent&) { ExitButtonClick(); };
}

uint32_t TK8FrmYSJETran::GetDefaultSvcID() const { return JZZFServiceID; }

// Both binding failures are only shown as messages, so the screen still opens without the coding
// library; an export then ends at its first DoTranscode, which answers false.
void TK8FrmYSJETran::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    coder_.Bind(ShowMessage, ShowMessage);
}

// The filter's values are copied into members, so the later steps do not depend on the caller's
// object. Any other object type is ignored and leaves the defaults. hasSelection_ records that a
// list was passed at all, even an empty one.
void TK8FrmYSJETran::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    auto* filter = dynamic_cast<TYSLRFilter*>(object);
    if (!filter) return;
    year_ = filter->Year;
    orgLevel_ = filter->OrgLevel;
    hasSelection_ = filter->SelectedUnitIDs != nullptr;
    if (hasSelection_) selected_ = *filter->SelectedUnitIDs;
    exportCode_ = filter->GetSelStdCode;
    unitName_ = filter->GetStdName;
}

// A list that was passed but is empty counts as no choice, so the export falls back to the
// logged-in unit. GetData relies on this check before it reads selected_.front().
bool TK8FrmYSJETran::ChosenUnitMode() const { return hasSelection_ && !selected_.empty(); }

void TK8FrmYSJETran::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("预算结余导出");
    // Set before the export starts below, because GetData and the report list take the year from
    // this control and not from year_.
    ND.SetValue(year_);
    std::string folder;
    if (!SelectDirectory("请选择进行存放的目录", "", folder)) return;
    folder = Trim(folder);
    std::error_code ec;
    if (folder.empty()) {
        K8MsgHint("请选择一个导出文件存放的目录!");
    } else if (!fs::is_directory(folder, ec)) {
        K8MsgHint("您所选择的目录不存在。");
    } else {
        VExcel.SetText(folder);
        ActExportExecute(folder);
    }
}

void TK8FrmYSJETran::Button1Click() {
    std::string folder;
    if (SelectDirectory("选择导出文件存放目录", "", folder)) VExcel.SetText(folder);
}

void TK8FrmYSJETran::BuInClick() {
    if (Trim(VExcel.Text()).empty()) {
        K8MsgHint("请先选择导出文件存放的目录!");
        return;
    }
    ActExportExecute(Trim(VExcel.Text()));
}

void TK8FrmYSJETran::ExitButtonClick() {
    SetModalResult(mrNone);
    CloseParentForm();
}

void TK8FrmYSJETran::ActExportExecute(const std::string& folder) {
    if (folder.empty()) return;
    try {
        std::vector<std::string> coded;
        // The coded partner of "x.txt" is "x.tx_", so files with that ending are taken as the
        // result of an earlier export, and the user is asked before they are overwritten.
        GetFileList(coded, JoinPath(folder, "*.tx_"));
        if (!coded.empty() && !K8MsgAsk("文件已存在，是否覆盖?")) return;
        DoFile(folder);
    } catch (const EUIScriptFailure&) {
        throw;
    } catch (const std::exception&) {
        K8MsgHint("导出文件失败!");
    }
}

// The paths in written are deleted and the progress window is closed on every way out, by
// exception too. Closing the screen is put off through closeScreen until that cleanup is done.
void TK8FrmYSJETran::DoFile(const std::string& folder) {
    TFrm_JZZF_ProgressBar progress(nullptr);
    progress.Show();
    progress.SetTitleInfo("正在导出预算结余数据......");
    progress.SetPosition(30);
    std::vector<std::string> written;
    bool closeScreen = false;
    try {
        if (!GetData(folder, written)) {
            K8MsgHint("导出文件失败!");
        } else {
            std::vector<std::string> files, uncoded;
            // Listed only after GetData, by mask and not from written: any other .txt file in the
            // folder is coded as well, but only the files named in written are deleted afterwards.
            GetFileList(files, JoinPath(folder, "*.txt"));
            bool coded = true;
            for (size_t i = 0; i < files.size() && coded; ++i) {
                coded = coder_.DoTranscode(lzwEncode, files[i]);
                progress.SetPosition(files.size() > 2 ? int(i * 100 / (files.size() - 2)) : 100);
            }
            if (!coded) {
                K8MsgHint("导出文件失败!");
            } else if (ExportSpecialJYDbfFile(folder, exportCode_, unitName_, ND.Value())) {
                if (!files.empty()) {
                    progress.SetPosition(100);
                    K8MsgHint("预算结余数据导出成功!");
                    closeScreen = true;
                } else {
                    K8MsgHint("导出文件失败!");
                }
            }
        }
    } catch (...) {
        DelFile(written);
        progress.Close(true);
        throw;
    }
    DelFile(written);
    progress.Close(true);
    if (closeScreen) {
        SetModalResult(mrNone);
        CloseParentForm();
    }
}

// A false answer stops DoFile before any coding. Script failures pass through to the caller; other
// exceptions, from the request or from writing a file, become false.
bool TK8FrmYSJETran::GetData(const std::string& folder, std::vector<std::string>& written) {
    const bool chosen = ChosenUnitMode();
    if (chosen && Trim(exportCode_).empty()) {
        K8MsgHint("组织机构编码不存在，请确认！");
        return false;
    }
    try {
        auto request = NewRequest();
        auto& job = request.Add<BMJYTransDataJob>(jm_TransData_JYData);
        job.Data.ND = ND.Value();
        job.Data.IsTopOrg = true;
        if (chosen) {
            job.Data.IsTopOrg = orgLevel_ == 1;
            job.Data.ExportCode = exportCode_;
            // Text that is not a number becomes 0 and is refused below together with a real 0.
            job.Data.OrgID = StrToIntDef(Trim(selected_.front()), 0);
            if (job.Data.OrgID == 0) {
                K8MsgHint("导出数据失败！原因：组织单位编码不正确，请确认！");
                return false;
            }
        } else {
            job.Data.OrgID = GetK8Context().GetOrgRwID();
        }
        request.Execute();
        // For 2009 the prefix is "2009140"; with the export code "140101" it becomes "2009140101",
        // and the table's own name follows it.
        std::string prefix = std::to_string(ND.Value()) + "140";
        if (chosen) prefix = ReplaceDeptCode(prefix, exportCode_);
        for (int i = 0; i < job.Count(); ++i) {
            const auto& item = job.GetItem(i);
            const std::string path = JoinPath(folder, prefix + item.Data.FileName + ".txt");
            // Noted before the write, so that a file left behind by a failed write is deleted too.
            written.push_back(path);
            WriteTextTable(path, item.Data.FileContent);
        }
        const std::string code = chosen ? exportCode_ : std::string("140");
        // Written last, so the marker appears only once all tables are on disk. The rename takes
        // it out of reach of the "*.txt" mask in DoFile, which would otherwise code it; a marker
        // from an earlier export is replaced.
        const std::string marker = JoinPath(folder, code + "DATA.txt");
        WriteMarker(marker);
        fs::rename(marker, JoinPath(folder, code + "DATA.VAL"));
        return true;
    } catch (const EUIScriptFailure&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

// WriteBalanceReportList shows its own message when it fails, so DoFile adds none for a false
// answer.
bool TK8FrmYSJETran::ExportSpecialJYDbfFile(const std::string& folder, const std::string& exportCode,
                                            const std::string& unitName, int year) {
    return WriteBalanceReportList(folder, exportCode, unitName, year);
}

K8_REGISTER_FRAMES(TK8FrmYSJETran);

}  // namespace treasury_client
