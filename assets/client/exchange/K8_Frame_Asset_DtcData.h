// The exchange-centre data screen (交换中心数据交互): balance-table data goes
// up to the upload centre and is taken down from the local centre; approval
// parameters go to the local centre and are taken down from the upload
// centre. Each transfer is one envelope file in a work folder under the
// client data folder; both work folders are removed when the screen opens
// and when it closes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/datapack/remoteinfo.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {
class TK8RootDataPackage;
}

namespace assets_client {

// The entries of a download list (";" and blanks separate) whose text holds kind.
std::vector<std::string> DECEntriesOfKind(const std::string& list, const std::string& kind);
// Writes the root's envelope to file when the code text has exactly three
// parts (system code, region code, data type); false (no file) otherwise.
bool WriteDECEnvelope(const std::string& file, const std::string& codeText, const platform::TQELBase& root,
                      const std::string& caption);

class TK8_Frame_ChangeData : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_ChangeData, 0x12630062);
    TK8_Frame_ChangeData();
    ~TK8_Frame_ChangeData() override;

    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TButton SetServerButton{this, "K8BTSetServer", "配置交换中心信息"};
    platform::TLabel BalanceGroup{this, "K8GBBalance", "余额表数据"};
    platform::TButton UploadDataButton{this, "K8BTUploadData", "上传数据"};
    platform::TButton DownloadDataButton{this, "K8BTDownloadData", "下载数据"};
    platform::TLabel ParamGroup{this, "K8GBParam", "审批参数"};
    platform::TButton UploadParamButton{this, "K8BTUploadParam", "上传参数"};
    platform::TButton DownloadParamButton{this, "K8BTDownloadParam", "下载参数"};
    platform::TButton CloseButton{this, "K8BTClose", "退出"};

    // The work folders (not created).
    std::string UploadFolder() const;
    std::string DownloadFolder() const;
    // The last entry of the kind becomes the current server; whether the
    // exchange centre accepts its account.
    bool ConnectServer(int kind);
    const platform::TK8DataPackageRemoteInfo* CurrentServer() const;
    // The packages prepared so far.
    platform::TK8RootDataPackage& Root() const { return *root_; }
    void PrepareBalanceData();
    void PrepareAuditParam();

private:
    void RunTransfer(int kind, bool upload, bool balance);
    void Upload(const std::string& kind);
    void Download(const std::string& kind);
    std::string DownloadOne(const std::string& folder, const std::string& url);
    void DeleteWorkFolders() const;

    platform::TK8DataPackageRemoteInfos servers_;
    int current_ = -1;
    std::unique_ptr<platform::TK8RootDataPackage> root_;
};

}  // namespace assets_client
