/*
 * Moves balance-table data and approval parameters between this client and two exchange centres.
 * Each transfer button goes through RunTransfer, which picks and tests the server for the centre
 * before anything else. An upload gathers data into the shared root package, writes it as one
 * envelope file and sends that; a download lists the centre's files, fetches those of the wanted
 * kind and processes them one by one. The kind text inside the file name ties both directions
 * together. Files pass through work folders that exist only while the screen is in use.
 */
#include "K8_Frame_Asset_DtcData.h"

#include <filesystem>

#include <fmt/format.h>

#include "K8_Frame_Asset_SetServer.h"
#include "K8_Util_ASSERT_DataPackage.h"
#include "K8_Util_DataExchangeCenter.h"
#include "K8_Util_ForFZDEC.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/datapack/dpkengine.h"
#include "platform/screens/clientsession.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8_Frame_ChangeData);

namespace fs = std::filesystem;

namespace {

// These texts go into the names of uploaded files and are searched for in the download list, so
// both sides must keep exactly this spelling.
constexpr const char* kDECBalanceKind = "_Banlance_";
constexpr const char* kDECParamKind = "_Param_";

// Creates the folder with its parents; raises naming it when it cannot be made.
void MakeDECWorkFolder(const std::string& folder) {
    std::error_code ec;
    // The error-code form does not throw for a file system failure, so the folder's name can be
    // put into the message. The directory check also catches a plain file standing in the way.
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        platform::RaiseMsgToUI(fmt::format("无法创建文件夹“{}”：{}", folder, ec ? ec.message() : "不是文件夹"));
}

}  // namespace

std::vector<std::string> DECEntriesOfKind(const std::string& list, const std::string& kind) {
    std::vector<std::string> entries;
    std::string entry;
    auto flush = [&] {
        // Neighbouring separators such as "; " produce an empty entry, which is dropped here.
        if (!entry.empty() && entry.find(kind) != std::string::npos) entries.push_back(entry);
        entry.clear();
    };
    for (char c : list) {
        if (c == ';' || c == ' ')
            flush();
        else
            entry += c;
    }
    // The last entry usually has no separator behind it and would be lost without this call.
    flush();
    return entries;
}

bool WriteDECEnvelope(const std::string& file, const std::string& codeText, const platform::TQELBase& root,
                      const std::string& caption) {
    const std::vector<std::string> parts = SplitDECCodeText(codeText);
    // With the code text "S/A/T", T is passed ahead of the caption and S and A after it. Any other
    // number of parts writes nothing.
    if (parts.size() != 3) return false;
    assets_jobs::WriteXMLToDoc(file, parts[2], caption, parts[0], parts[1], root);
    return true;
}

TK8_Frame_ChangeData::TK8_Frame_ChangeData() : root_(std::make_unique<platform::TK8RootDataPackage>()) {
    SetServerButton.OnClick = [this](platform::TComponent&) {
        platform::GetFrameMgr().ShowModalFrame(this, TK8_Frame_SetServer::K8ClassID);
    };
    // The arguments are the centre, then upload or download, then balance data or parameters. The
    // two kinds of data use the centres in opposite directions.
    UploadDataButton.OnClick = [this](platform::TComponent&) { RunTransfer(DECUploadCentre, true, true); };
    UploadParamButton.OnClick = [this](platform::TComponent&) { RunTransfer(DECLocalCentre, true, false); };
    DownloadDataButton.OnClick = [this](platform::TComponent&) { RunTransfer(DECLocalCentre, false, true); };
    DownloadParamButton.OnClick = [this](platform::TComponent&) { RunTransfer(DECUploadCentre, false, false); };
    CloseButton.OnClick = [this](platform::TComponent&) {
        SetModalResult(platform::mrNo);
        CloseParentForm();
    };
}

TK8_Frame_ChangeData::~TK8_Frame_ChangeData() = default;

void TK8_Frame_ChangeData::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("交换中心数据交互");
}

void TK8_Frame_ChangeData::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    DeleteWorkFolders();
    // Nothing is created when the settings item is missing; the list then stays empty and
    // ConnectServer returns false.
    LoadDECServers(GetK8Context(), servers_, false);
}

void TK8_Frame_ChangeData::FinalFrame() {
    DeleteWorkFolders();
    TK8ClientBaseFrame::FinalFrame();
}

std::string TK8_Frame_ChangeData::UploadFolder() const {
    return (platform::ClientDataFolder(GetK8Context().Settings()) / "exchange" / assets_jobs::DECUploadFolderName)
        .string();
}

std::string TK8_Frame_ChangeData::DownloadFolder() const {
    return (platform::ClientDataFolder(GetK8Context().Settings()) / "exchange" / assets_jobs::DECDownloadFolderName)
        .string();
}

void TK8_Frame_ChangeData::DeleteWorkFolders() const {
    for (const std::string& folder : {UploadFolder(), DownloadFolder()}) assets_jobs::DelectDirectory(folder);
}

// Resetting the index first means that a failed search leaves no current server, rather than the
// one from an earlier transfer.
bool TK8_Frame_ChangeData::ConnectServer(int kind) {
    current_ = -1;
    // The search runs from the end, so with entries of kinds 1, 2, 1 a request for kind 1 picks
    // index 2.
    for (int i = servers_.Count() - 1; i >= 0 && current_ < 0; --i)
        if (servers_.GetItems(i).Data.Kind == kind) current_ = i;
    // Without a matching entry the connection test is skipped. A refused account returns false but
    // leaves the entry current.
    return current_ >= 0 && DECServerConnected(servers_.GetItems(current_).Data);
}

const platform::TK8DataPackageRemoteInfo* TK8_Frame_ChangeData::CurrentServer() const {
    return current_ >= 0 ? &servers_.GetItems(current_) : nullptr;
}

void TK8_Frame_ChangeData::RunTransfer(int kind, bool upload, bool balance) {
    // This must come first, because Upload and Download use CurrentServer() without checking it
    // for null.
    if (!ConnectServer(kind)) {
        platform::K8MsgHint(kind == DECUploadCentre ? "无法连接到上传交换中心，请检查上传交换中心是否配置正确！"
                                                    : "无法连接到本地交换中心，请检查本地交换中心是否配置正确！");
        return;
    }
    if (!upload) {
        Download(balance ? kDECBalanceKind : kDECParamKind);
        return;
    }
    if (balance)
        PrepareBalanceData();
    else
        PrepareAuditParam();
    Upload(balance ? kDECBalanceKind : kDECParamKind);
}

void TK8_Frame_ChangeData::PrepareBalanceData() {
    platform::TK8UIContext& ctx = GetK8Context();
    const auto labels = platform::TableLabelsOfService(ctx.GetServiceID());
    if (labels.empty()) return;
    auto& package = root_->Add<assets_jobs::TTableDataPackage>();
    root_->SetCaption("余额表文件" + platform::DateToStr(platform::Date()));
    // A table goes in only when its label is a cube label and has a SubRelID column. The TableID
    // check keeps a table with several labels from being added twice.
    for (const auto* label : labels)
        if (platform::IsCubeLabel(*label) && label->FindColumnLabelByName("SubRelID") &&
            !package.TbidExists(label->TableID()))
            package.AddTableItem(*label);
    package.ResteStage(2);
    // Stage 2 is run here, on the sending side. The package is then set to stage 3, the stage
    // DownloadOne runs on a received file. A failure raises, so Upload is not reached.
    if (!ctx.HandleDataPackage(package, {2})) platform::RaiseMsgToUI("获取余额表数据失败：" + package.GetResultMsg());
    package.ResteStage(3);
}

void TK8_Frame_ChangeData::PrepareAuditParam() {
    auto& package = root_->Add<assets_jobs::TK8AuditParamPacking>();
    root_->SetCaption("参数文件" + platform::DateToStr(platform::Date()));
    package.ResteStage(2);
    // The same stage order as for balance data: 2 is handled here, and 3 is left for the receiver.
    if (!GetK8Context().HandleDataPackage(package, {2}))
        platform::RaiseMsgToUI("获取审批参数失败：" + package.GetResultMsg());
    package.ResteStage(3);
}

void TK8_Frame_ChangeData::Upload(const std::string& kind) {
    const auto& server = CurrentServer()->Data;
    const std::string folder = UploadFolder();
    MakeDECWorkFolder(folder);
    // For parameters the name is "Send_Param_", then year, month, day, hour and minute, then
    // ".xml". The kind text in it is what DECEntriesOfKind looks for.
    const std::string file =
        (fs::path(folder) / ("Send" + kind + platform::FormatDateTime("yyyymmddhhnn", platform::Now()) + ".xml"))
            .string();
    std::string answer;
    try {
        WriteDECEnvelope(file, server.CodeText, *root_, root_->GetCaption());
        answer = assets_jobs::uploadFile(server.Host, std::to_string(server.Port), server.UserName, server.Password,
                                         server.CodeText, std::to_string(GetK8Context().GetCurrYearByLoginDate()),
                                         file);
    } catch (...) {
        // The envelope is removed on failure too. The error code keeps a failed removal from
        // replacing the exception being passed on.
        std::error_code ec;
        fs::remove(file, ec);
        throw;
    }
    std::error_code ec;
    fs::remove(file, ec);
    // Only this exact answer, apart from surrounding blanks, counts as success; anything else is
    // shown to the user as the reason.
    if (platform::Trim(answer) == "ws_OK")
        platform::K8MsgHint("数据上传成功！");
    else
        platform::K8MsgHint("数据上传失败：" + answer);
}

void TK8_Frame_ChangeData::Download(const std::string& kind) {
    const auto& server = CurrentServer()->Data;
    const std::string year = std::to_string(GetK8Context().GetCurrYearByLoginDate());
    std::string problems;
    try {
        const std::string list = assets_jobs::getDownloadFileList(server.Host, std::to_string(server.Port),
                                                                  server.UserName, server.Password, server.CodeText,
                                                                  year);
        if (list.empty()) {
            platform::K8MsgHint("没有数据文件！");
            return;
        }
        const std::vector<std::string> entries = DECEntriesOfKind(list, kind);
        if (!entries.empty()) {
            const std::string folder = DownloadFolder();
            MakeDECWorkFolder(folder);
            try {
                // Entries are handled from the last listed to the first. A problem DownloadOne
                // returns as text is collected and the loop goes on, while a platform exception
                // ends the whole download.
                for (auto it = entries.rbegin(); it != entries.rend(); ++it)
                    problems += DownloadOne(folder, assets_jobs::GetFileName(*it));
            } catch (const platform::EQELException& e) {
                platform::K8MsgHint(std::string("下载数据失败：") + e.what());
                return;
            }
        }
    } catch (const platform::EQELException& e) {
        platform::K8MsgHint(std::string("数据下载失败：") + e.what());
        return;
    }
    // Success only when every file went in.
    platform::K8MsgHint(problems.empty() ? "数据下载成功！" : "数据下载失败：" + problems);
}

// Returns empty text when the file was processed, otherwise one line naming the file and the
// problem, ready to be appended to the others.
std::string TK8_Frame_ChangeData::DownloadOne(const std::string& folder, const std::string& url) {
    const auto& server = CurrentServer()->Data;
    assets_jobs::downloadFile(server.Host, std::to_string(server.Port), server.UserName, server.Password,
                              server.CodeText, std::to_string(GetK8Context().GetCurrYearByLoginDate()), folder, url);
    const std::string name = assets_jobs::getRealFileName(url);
    const std::string local = (fs::path(folder) / name).string();
    // The destructor removes the downloaded file on every way out, including an exception. It is
    // declared before the package, so the package is destroyed first and the file goes after it.
    struct TRemoveLocal {
        std::string file;
        ~TRemoveLocal() {
            std::error_code ec;
            fs::remove(file, ec);
        }
    } removeLocal{local};
    if (!fs::exists(local)) return "\r\n文件【" + name + "】没有下载到。";
    // A package of its own keeps received data apart from root_, which holds what is prepared for
    // upload.
    platform::TK8RootDataPackage package;
    assets_jobs::DoFileProc(local, package);
    package.ResteStage(3);
    if (!GetK8Context().HandleDataPackage(package, {3}))
        return "\r\n文件【" + name + "】处理失败：" + package.GetResultMsg();
    return {};
}

}  // namespace assets_client
