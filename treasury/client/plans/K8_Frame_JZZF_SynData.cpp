/*
 * Exchanges treasury data in both directions. Check and import share ImportData, which hands the
 * picked file to TSynchronousData; ExportData sends a plan condition and the two column lists to
 * the module service and can fall back to a local file. A debug pane, folded away at the start and
 * toggled by a shortcut, shows the plain text of a data file.
 */
#include "K8_Frame_JZZF_SynData.h"

namespace treasury_client {

// The bound is repeated in the header and has to change with the list. With fewer names than the
// bound the remaining entries would be null pointers, from which SetArryString would try to build
// strings.
const char* const ZYColArry[29] = {"jhzybh", "jhdh",    "nd",     "jhmc",     "zjxz_Dm", "yslx_Dm", "jhxz_Dm", "jhlx_Dm",
                                   "sblx_Dm", "jhzt_Dm", "jhwz_Dm", "sbsj",   "hzjhbh",  "zjhzbh",  "dwbh",    "dbjh_Bz",
                                   "dbdwbh", "bhyy",    "lsbhzt_Dm", "hzjh_Bz", "yhz_Bz",  "czjh_Bz", "sbcz_Bz", "zkzs_Bz",
                                   "yyd_Bz", "fszt_Dm", "zt1",    "zt2",      "dcflag"};
const char* const SZColArry[22] = {"jhbh",    "nd",     "lsbh",    "hzbh",    "yf",      "sqfl_Dm", "zjxz_Dm", "yslx_Dm",
                                   "zffs_Dm", "yszbbh", "xmbh",    "sbje",    "kzje",    "sjzt_Bz", "lrsj",    "dwbh",
                                   "dbjh_Bz", "xtjh_Bz", "jhzybh", "zt1",     "zt2",     "dcflag"};

void SetArryString(std::vector<std::string>& head, std::vector<std::string>& lines) {
    head.assign(std::begin(ZYColArry), std::end(ZYColArry));
    lines.assign(std::begin(SZColArry), std::end(SZColArry));
}

}  // namespace treasury_client

// ---- the screen

#include <filesystem>
#include <fstream>

#include "K8_Frame_HDSBActOptions.h"
#include "K8_job_DataExport.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
namespace fs = std::filesystem;

namespace {
constexpr const char* kDataFileFilter = ".cps|*.cps|.txt|*.txt";
}

TFrm_JZZF_SynData::TFrm_JZZF_SynData() {
    SetCaption("数据同步");
    SetBounds(0, 0, 420, 136);
    gbKind.SetBounds(8, 8, 400, 50);
    rdb_Check.SetChecked(true);
    pbImport.SetVisible(false);
    // The height doubles as the pane's state: DebugOpen takes zero as closed, so any layout change
    // that gives the box a height also opens it.
    gbFile.SetHeight(0);
    mmFile.SetAlign(alClient);
    mmFile.ReadOnly = true;
    act_Debug.SetShortCut(TextToShortCut("Ctrl+Shift+Alt+D"));
    act_Debug.OnExecute = [this](TComponent&) { act_DebugExecute(); };
    K8btnImport.OnClick = [this](TComponent&) { K8btnImportClick(); };
    K8btnCancel.OnClick = [this](TComponent&) { K8btnCancelClick(); };
}

void TFrm_JZZF_SynData::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    encrypt_ = std::make_unique<TFileEncrypt>();
}

void TFrm_JZZF_SynData::FinalFrame() {
    encrypt_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TFrm_JZZF_SynData::K8btnImportClick() {
    // The check and import buttons both lead to ImportData, which tells them apart through
    // CheckOnly.
    if (rdb_Export.Checked())
        ExportData();
    else
        ImportData();
}

void TFrm_JZZF_SynData::K8btnCancelClick() {
    SetModalResult(mrOk);
    std::error_code ec;
    // The error_code form of remove does not throw, so a copy that is already gone does not
    // disturb the closing.
    for (const auto& f : shownFiles_) fs::remove(f, ec);
    shownFiles_.clear();
}

void TFrm_JZZF_SynData::ImportData() {
    TSynchronousData importer(GetK8Context());
    importer.ProgressBar = &pbImport;
    importer.CheckOnly = rdb_Check.Checked();
    TOpenDialog dlg;
    dlg.Filter = kDataFileFilter;
    if (!dlg.Execute()) return;
    // Set before the import runs, so the debug pane can also be asked for the data text after an
    // import that raised. A cancelled file dialog leaves it unchanged.
    imported_ = true;
    importer.GetOtherData(dlg.FileName);
}

void TFrm_JZZF_SynData::ExportData() {
    auto& context = GetK8Context();
    // JHWZ goes out empty and is filled by the call. The condition below is built from it, so this
    // call has to come before the export request.
    TK8JHWZ position{context.GetOrgRwID(), ""};
    SimpleCall(position, 0, JZZFServiceID);
    const std::string year = std::to_string(DecodeDate(context.GetCurrLoginDate()).Year);
    // Doubling the quotes keeps the value inside its SQL literal: a'b becomes a''b.
    const std::string jhwz = StringReplace(position.JHWZ, "'", "''", ReplaceFlags::rfReplaceAll);
    IQELRequest request(JZZFServiceID);
    auto& job = request.Add<TDataExportJob>(jm_DataExport_Export);
    job.Data.Condition = " ND=" + year + " and JHZT_DM='04' and JHWZ_DM='" + jhwz +
                         "' and HZJH_BZ='Y' and YSB_BZ='N'";
    SetArryString(job.Data.HeadFields, job.Data.LineFields);
    request.Execute();
    if (job.Data.IsSucceed) {
        K8MsgHint("数据上传成功");
        return;
    }
    switch (job.Data.ErrType) {
        case eetNoPlan: K8MsgHint("没有符合条件的汇总计划"); return;
        case eetNoCol: K8MsgHint("没有需要导出的字段"); return;
        // This is the one error that goes on to the local file; the others end with their message.
        // The text saved below is the one the same job returned, so no second request is needed.
        case eetNoURLPath: break;
        default: K8MsgHint("数据导出失败"); return;
    }
    if (!K8MsgAsk("服务器忙或无法进行网络连接，是否保存为本地文件")) return;
    TSaveDialog dlg;
    dlg.Filter = UploadSaveFilter;
    if (!dlg.Execute()) return;
    if (SaveUploadText(job.Data.ExportData, dlg.FileName, dlg.FilterIndex == 1) == TUploadSaveResult::ScrambleFailed) {
        K8MsgHint("数据文件加密失败，文件没有保存。");
        return;
    }
    K8MsgHint("数据文件保存成功");
}

void TFrm_JZZF_SynData::act_DebugExecute() {
    if (DebugOpen()) {
        gbFile.SetHeight(0);
        // 136 is the height set in the constructor. Opening adds 300 to the frame and gives the
        // pane the same 300, so the frame goes from 136 to 436 and back.
        SetHeight(136);
        return;
    }
    SetHeight(Height() + 300);
    gbFile.SetHeight(300);
    if (rdb_Export.Checked()) {
        FileDecrypt(".xml");
        return;
    }
    if (!imported_) {
        K8MsgHint("尚未导入数据文件！");
        return;
    }
    // The importer keeps no plain copy of the data file.
    LoadFile((JZZFCfgFolder(GetK8Context().Settings()) / "Data.txt").string());
}

std::string TFrm_JZZF_SynData::FileDecrypt(const std::string& extension) {
    TOpenDialog dlg;
    dlg.Filter = kDataFileFilter;
    if (!dlg.Execute()) return {};
    const std::string source = dlg.FileName;
    const fs::path p(source);
    // A name without a dot is kept whole, because find then answers npos and substr takes
    // everything: "plan.cps" and "plan" both give "plan.xml" for the extension ".xml".
    const std::string stem = p.filename().string().substr(0, p.filename().string().find('.'));
    const std::string target = (p.parent_path() / (stem + extension)).string();
    bool done = false;
    try {
        done = encrypt_->decryptFile(source, target);
    } catch (const EQELException&) {
        done = false;
    }
    if (!done) {
        K8MsgHint("解密失败");
        return {};
    }
    // Only the plain copy made here is removed when the screen closes; the
    // file the person picked stays.
    shownFiles_ = {target};
    LoadFile(target);
    return target;
}

// Shows the file in the debug memo. A missing or unreadable file is reported first and then ends
// the action through EAbort, so callers do not go on after a failed load.
void TFrm_JZZF_SynData::LoadFile(const std::string& fileName) {
    std::error_code ec;
    if (!fs::is_regular_file(fileName, ec)) {
        K8MsgHint("没有找到要载入到调试界面中的文件，请检查数据文件是否存在！");
        throw EAbort();
    }
    std::ifstream in(fileName, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        K8MsgHint("载入数据文件出错！");
        throw EAbort();
    }
    // The bytes are taken as GBK; if they do not convert, they are shown unchanged instead of
    // failing the load.
    try {
        mmFile.SetText(fromGbk(bytes));
    } catch (const EConvertError&) {
        mmFile.SetText(bytes);
    }
}

K8_REGISTER_FRAMES(TFrm_JZZF_SynData);

}  // namespace treasury_client
