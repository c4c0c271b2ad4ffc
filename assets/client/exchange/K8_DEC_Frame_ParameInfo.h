// The exchange-service parameters (数据交换中心参数配置): the remote server the
// service requests data from and its cycle, the local listener, the send and
// receive folders it polls and their cycles, the release and temporary
// folders; read from and saved to the server as one typed record, and a
// connection test of the remote server through the module service.
#pragma once

#include <cstdint>
#include <string>

#include "K8_DEC.h"
#include "K8_Job_ASSERT.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace assets_client {

// The exchange service's parameters as the server keeps them (action 1).
assets_jobs::TK8DECParamServiceData ReadDECServiceParams();
// Saves them (action 0); params become what the server keeps.
void SaveDECServiceParams(assets_jobs::TK8DECParamServiceData& params);
// The milliseconds of a cycle; false when they pass 4 294 967 295 (what
// the stored 32 bits hold).
bool DECCycleMilliSeconds(const assets_jobs::TTimeRec& cycle, uint32_t& milliSeconds);

// Day, hour, minute and second of a cycle.
struct TDECCycleEdits {
    TDECCycleEdits(platform::TComponent* parent, const std::string& prefix);
    platform::TSpinEdit Day, Hour, Minute, Second;
    void Show(int32_t milliSeconds);
    assets_jobs::TTimeRec Value() const;
    void SetEnabled(bool enabled);
};

class TK8DECParamFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8DECParamFrame, 0x12630064);
    TK8DECParamFrame();

    void InitFrame() override;
    void CustomizeFrame() override;

    platform::TTreeView PageTree{this, "K8TV_Pages"};
    // remote
    platform::TPanel RemotePanel{this, "K8Panel_Remote"};
    platform::TCheckBox RemoteOn{&RemotePanel, "K8CB_RemoteOn", "启用远程请求服务"};
    platform::TEdit K8Edit_HostCatpion{&RemotePanel, "K8Edit_HostCatpion"};
    platform::TLabel HostLabel{&RemotePanel, "K8Label_Host", "远程地址："};
    platform::TEdit K8Edit_HostName{&RemotePanel, "K8Edit_HostName"};
    platform::TLabel PortLabel{&RemotePanel, "K8Label_Port", "远程端口："};
    platform::TEdit K8Edit_HostPort{&RemotePanel, "K8Edit_HostPort", "9775"};
    platform::TLabel UserLabel{&RemotePanel, "K8Label_User", "用  户  名："};
    platform::TEdit K8Edit_UserName{&RemotePanel, "K8Edit_UserName"};
    platform::TLabel PasswordLabel{&RemotePanel, "K8Label_Password", "密        码："};
    platform::TEdit K8Edit_Password{&RemotePanel, "K8Edit_Password"};
    platform::TLabel RequestLabel{&RemotePanel, "K8Label_Request", "请求周期："};
    TDECCycleEdits RequestCycle{&RemotePanel, "K8SE_Request"};
    platform::TButton TestButton{&RemotePanel, "K8BT_Test", "测试连接"};
    // local
    platform::TPanel LocalPanel{this, "K8Panel_Local"};
    platform::TCheckBox LocalOn{&LocalPanel, "K8CB_LocalOn", "启用本地监听服务"};
    platform::TLabel ListenLabel{&LocalPanel, "K8Label_Listen", "监听端口："};
    platform::TEdit K8Edit_LocalPort{&LocalPanel, "K8Edit_LocalPort", "9775"};
    platform::TLabel ClientsLabel{&LocalPanel, "K8Label_Clients", "客户端数："};
    platform::TSpinEdit ClientCount{&LocalPanel, "K8SE_Clients", 1};
    // folders
    platform::TPanel FolderPanel{this, "K8Panel_Folders"};
    platform::TCheckBox SendPollOn{&FolderPanel, "K8CB_SendPollOn", "启用发送目录轮询服务"};
    platform::TLabel SendLabel{&FolderPanel, "K8Label_Send", "发送目录："};
    platform::TEdit SendFolder{&FolderPanel, "K8Edit_SendFolder"};
    platform::TButton SendBrowse{&FolderPanel, "K8BT_SendFolder", "..."};
    platform::TLabel SendCycleLabel{&FolderPanel, "K8Label_SendCycle", "轮询周期："};
    TDECCycleEdits SendCycle{&FolderPanel, "K8SE_Send"};
    platform::TCheckBox RecvPollOn{&FolderPanel, "K8CB_RecvPollOn", "启用接收目录轮询服务"};
    platform::TLabel RecvLabel{&FolderPanel, "K8Label_Recv", "接收目录："};
    platform::TEdit RecvFolder{&FolderPanel, "K8Edit_RecvFolder"};
    platform::TButton RecvBrowse{&FolderPanel, "K8BT_RecvFolder", "..."};
    platform::TLabel RecvCycleLabel{&FolderPanel, "K8Label_RecvCycle", "轮询周期："};
    TDECCycleEdits RecvCycle{&FolderPanel, "K8SE_Recv"};
    platform::TLabel ReleaseLabel{&FolderPanel, "K8Label_Release", "发布目录："};
    platform::TEdit ReleaseFolder{&FolderPanel, "K8Edit_ReleaseFolder"};
    platform::TButton ReleaseBrowse{&FolderPanel, "K8BT_ReleaseFolder", "..."};
    platform::TLabel TempLabel{&FolderPanel, "K8Label_Temp", "临时目录："};
    platform::TEdit TempFolder{&FolderPanel, "K8Edit_TempFolder"};
    platform::TButton TempBrowse{&FolderPanel, "K8BT_TempFolder", "..."};

    platform::TButton SaveButton{this, "K8BT_Save", "保存"};
    platform::TButton CloseButton{this, "K8BT_Close", "退出"};

    bool Modified() const { return modified_; }
    const assets_jobs::TK8DECParamServiceData& Params() const { return params_; }
    // Copies the controls into the record and saves it; raises naming the
    // page of a cycle that cannot be held.
    void Save();

private:
    void FillControls();
    void ApplyEnabling();
    void ShowPage(int page);
    // Asks whether to save a modified page; true when nothing was modified
    // or it was saved.
    bool SaveAsked();
    // Save, a failure shown as a warning; whether it was saved.
    bool SaveReported();
    void BrowseFolder(platform::TEdit& edit);
    void TestConnection();
    void Changed() { modified_ = true; }

    assets_jobs::TK8DECParamServiceData params_;
    bool modified_ = false;
    int page_ = 0;
};

}  // namespace assets_client
