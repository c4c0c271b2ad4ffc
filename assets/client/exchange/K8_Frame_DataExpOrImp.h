// The report and receive screen (数据上报与接收): which kinds of data to
// report up or receive, the remote data server (each user's own setting),
// and the runs themselves through two controllers, one per direction.
#pragma once

#include <memory>
#include <string>

#include "K8_Util_TransportData.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace assets_client {

class TK8TransportDataCtrler;

inline constexpr int32_t TransportServerDefaultPort = 9750;

class TK8DataExpOrImpFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8DataExpOrImpFrame, 0x1263006B);
    TK8DataExpOrImpFrame();
    ~TK8DataExpOrImpFrame() override;

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TActionList Actions{this, "K8ActionList"};
    platform::TAction DefaultAction{&Actions, "actDefault", "默认选择"};
    platform::TAction SelAllAction{&Actions, "actSelAll", "全选"};
    platform::TAction ClearAllAction{&Actions, "actClearAll", "全清"};
    platform::TAction InvertAction{&Actions, "actInvert", "反选"};
    platform::TAction CloseAction{&Actions, "actClose", "退出"};

    platform::TPageControl Pages{this, "K8PageControl"};
    platform::TTabSheet ExportPage{&Pages, "TabSheet_Export", "数据上报"};
    platform::TTabSheet ImportPage{&Pages, "TabSheet_Import", "数据接收"};
    platform::TTabSheet ServerPage{&Pages, "TabSheet_Server", "远程服务器配置"};
    platform::TLabel ExportLabel{&ExportPage, "K8Label_Export", "数据类型列表："};
    platform::TCheckListBox CLB_Export{&ExportPage, "CLB_Export"};
    platform::TButton ExportButton{&ExportPage, "K8Button_Export", "数据上报"};
    platform::TLabel ImportLabel{&ImportPage, "K8Label_Import", "数据类型列表："};
    platform::TCheckListBox CLB_Import{&ImportPage, "CLB_Import"};
    platform::TButton ImportButton{&ImportPage, "K8Button_Import", "数据接收"};
    platform::TLabel HostLabel{&ServerPage, "K8Label_SvrHost", "远程数据服务器："};
    platform::TEdit K8E_SvrHost{&ServerPage, "K8E_SvrHost"};
    platform::TLabel PortLabel{&ServerPage, "K8Label_SvrPort", "远程数据服务器端口号："};
    platform::TSpinEdit K8CE_SvrPort{&ServerPage, "K8CE_SvrPort", TransportServerDefaultPort};
    platform::TButton SaveButton{&ServerPage, "K8Button_SaveCfg", "保存配置信息"};

    TK8TransportDataCtrler* ExportCtrler() const { return exportCtrler_.get(); }
    TK8TransportDataCtrler* ImportCtrler() const { return importCtrler_.get(); }

    // The key of a user's remote server setting.
    static std::string ServerConfigKey(const std::string& userName);
    // Whether host and port name a reachable address (both non-zero); else
    // the message, the server page and the host edit in focus.
    bool CheckAddress(const std::string& host, int port);

private:
    void FilterTransportData(platform::TQELFilterEvent& e, assets_jobs::TK8TransportDataFilter& msg);
    static void FillList(platform::TCheckListBox& list, const assets_jobs::TK8TransportDataCollection& items);
    void Transfer(assets_jobs::TTransportType direction);
    void SetChecks(int how);  // 1 all, 0 none, -1 invert, 2 the default selection
    platform::TCheckListBox* ListInView();
    assets_jobs::TK8TransportDataCollection* CollectionInView();
    void LoadServerConfig();
    void SaveServerConfig();

    assets_jobs::TK8TransportDataFilter* msg_ = nullptr;
    std::unique_ptr<TK8TransportDataCtrler> exportCtrler_;
    std::unique_ptr<TK8TransportDataCtrler> importCtrler_;
};

}  // namespace assets_client
