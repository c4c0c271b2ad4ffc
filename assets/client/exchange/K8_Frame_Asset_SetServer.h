// The exchange-centre settings (modal): the upload centre and the local
// centre, their address, port, account and the three codes that label every
// envelope, a connection test, kept as one option item all users share.
// The helpers below are the data screen's too: the stored list, the code
// text and the connection test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/datapack/remoteinfo.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {
class TK8UIContext;
}

namespace assets_client {

inline constexpr int32_t DECServersInfoType = 4105;
inline constexpr const char* DECServersKey = "GD_DataServerRemoInfosConfig";
inline constexpr uint16_t DECDefaultPort = 9750;
inline constexpr int32_t DECUploadCentre = 1;  // 上传交换中心
inline constexpr int32_t DECLocalCentre = 2;   // 本地交换中心

// The stored server list: a stored list is loaded, an empty item leaves the
// list empty, a missing item is created empty when createMissing is set.
// Errors while loading leave what was loaded.
void LoadDECServers(platform::TK8UIContext& ctx, platform::TK8DataPackageRemoteInfos& servers, bool createMissing);
// Stores the list as the shared option item.
void SaveDECServers(platform::TK8UIContext& ctx, const platform::TK8DataPackageRemoteInfos& servers);
// The parts of a code text: "/" and blanks separate, a "/" at the very end
// adds an empty last part.
std::vector<std::string> SplitDECCodeText(const std::string& text);
// System code, region code and data type (each trimmed) joined by "/".
std::string JoinDECCodeText(const std::string& sysCode, const std::string& areaCode, const std::string& dataType);
// Whether the exchange centre accepts the server's account (its host
// resolved to an address first; a host that cannot be resolved: false).
bool DECServerConnected(const platform::TK8DataPackageRemoteInfoData& server);

class TK8_Frame_SetServer : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_SetServer, 0x12630063);
    TK8_Frame_SetServer();

    void InitFrame() override;
    void CustomizeFrame() override;

    platform::TButton TBAdd{this, "TBAdd", "添加服务器"};
    platform::TLabel ListLabel{this, "K8Label_List", "交换中心列表"};
    platform::TTreeView ServerK8TreeView{this, "ServerK8TreeView"};
    platform::TLabel InfoLabel{this, "K8Label_Info", "交换中心信息"};
    platform::TLabel HostLabel{this, "K8Label_Host", "IP地址"};
    platform::TEdit K8EditHost{this, "K8EditHost"};
    platform::TLabel PortLabel{this, "K8Label_Port", "端口号"};
    platform::TEdit K8EditPort{this, "K8EditPort"};
    platform::TLabel UserLabel{this, "K8Label_User", "用户名"};
    platform::TEdit K8EditUser{this, "K8EditUser"};
    platform::TLabel PwdLabel{this, "K8Label_Pwd", "密　码"};
    platform::TEdit K8EditPwd{this, "K8EditPwd"};
    platform::TLabel SysCodeLabel{this, "K8Label_SysCode", "系统码"};
    platform::TEdit K8EditSysCode{this, "K8EditSysCode"};
    platform::TLabel AreaCodeLabel{this, "K8Label_AreaCode", "区划码"};
    platform::TEdit K8EditAreaCode{this, "K8EditAreaCode"};
    platform::TLabel DataTypeLabel{this, "K8Label_DataType", "数据类型"};
    platform::TEdit K8EditDataType{this, "K8EditDataType"};
    platform::TButton K8BTConnect{this, "K8BTConnect", "测试连接"};
    platform::TButton K8BTSure{this, "K8BTSure", "确定"};
    platform::TButton K8BTCancel{this, "K8BTCancel", "取消"};
    platform::TButton K8BTApply{this, "K8BTApply", "应用"};

    const platform::TK8DataPackageRemoteInfos& Servers() const { return servers_; }
    // Copies the edits into the selected entry and stores the list.
    void SaveServers();

private:
    void FillTree();
    void AddServers();
    void ShowServer(const platform::TK8DataPackageRemoteInfo& server);
    platform::TK8DataPackageRemoteInfo* SelectedServer() const;
    platform::TK8DataPackageRemoteInfoData EditedServer() const;
    void TestConnection();

    platform::TK8DataPackageRemoteInfos servers_;
};

}  // namespace assets_client
