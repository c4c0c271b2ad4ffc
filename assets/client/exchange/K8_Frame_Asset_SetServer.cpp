/*
 * Edits and stores the connection settings of the exchange centres, and provides the loading, code
 * text and connection helpers that transfers rely on. The list is read from the option store into
 * memory, shown as a tree whose nodes carry list indexes, and edited one entry at a time in the
 * fields. Edits reach the list only through SaveServers, which also writes the whole list back.
 * The three codes are kept as a single text joined by "/", and split again for display.
 */
#include "K8_Frame_Asset_SetServer.h"

#include "K8_Util_ASSERT_NodeFilters.h"
#include "K8_Util_BillAuditProc.h"
#include "K8_Util_DataExchangeCenter.h"
#include "platform/core/errors.h"
#include "platform/core/filter.h"
#include "platform/core/text.h"
#include "platform/data/optstore.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8_Frame_SetServer);

void LoadDECServers(platform::TK8UIContext& ctx, platform::TK8DataPackageRemoteInfos& servers, bool createMissing) {
    auto& store = ctx.GetAppOptInfoProvider();
    auto item = store.FindItem(DECServersInfoType, DECServersKey);
    if (!item) {
        // Without createMissing the store is left untouched and the caller's list stays as it was.
        if (!createMissing) return;
        auto created = store.GetOrCreateItem(DECServersInfoType, DECServersKey);
        store.SaveItem(created);
        return;
    }
    // An item that exists but holds no object, such as one just created above, has nothing to
    // load.
    if (!item->HasObject()) return;
    try {
        item->LoadObject(servers);
    } catch (const std::exception&) {
        // what was read stays
    }
}

void SaveDECServers(platform::TK8UIContext& ctx, const platform::TK8DataPackageRemoteInfos& servers) {
    auto& store = ctx.GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(DECServersInfoType, DECServersKey);
    item.SetObject(servers);
    store.SaveItem(item);
}

// "A/B/C" gives three parts, and "A//C" gives A, an empty part and C, so a missing middle code
// keeps its place.
std::vector<std::string> SplitDECCodeText(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '/' || c == ' ') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // A closing "/" counts as an empty last part, so "A/B/" has three parts; a closing blank does
    // not, so "A/B " has two.
    if (!part.empty() || (!text.empty() && text.back() == '/')) parts.push_back(part);
    return parts;
}

// Both slashes are written even for empty codes. Three empty codes give "//", which
// SplitDECCodeText turns back into three empty parts.
std::string JoinDECCodeText(const std::string& sysCode, const std::string& areaCode, const std::string& dataType) {
    return platform::Trim(sysCode) + "/" + platform::Trim(areaCode) + "/" + platform::Trim(dataType);
}

bool DECServerConnected(const platform::TK8DataPackageRemoteInfoData& server) {
    std::string address;
    try {
        address = IPAddrToStr(GetIPAddrOfHostStr(server.Host, 0));
    } catch (const platform::EQELException&) {
        // Only a platform exception while resolving the host becomes false; exceptions from the
        // account check below go on to the caller.
        return false;
    }
    // The same password is passed in both password places, so the call serves as an account check.
    // Any answer other than 0 counts as accepted.
    return assets_jobs::updatePassword(address, std::to_string(server.Port), server.UserName, server.Password,
                                       server.Password) != 0;
}

TK8_Frame_SetServer::TK8_Frame_SetServer() {
    K8EditPwd.PasswordChar = '*';
    ServerK8TreeView.ReadOnly = true;
    TBAdd.OnClick = [this](platform::TComponent&) { AddServers(); };
    ServerK8TreeView.OnChange = [this](platform::TTreeView&, platform::TTreeNode*) {
        if (auto* server = SelectedServer()) ShowServer(*server);
    };
    K8BTApply.OnClick = [this](platform::TComponent&) {
        SaveServers();
        K8BTApply.SetEnabled(false);
    };
    K8BTSure.OnClick = [this](platform::TComponent&) {
        // The list is stored before the task filter is sent, so a receiver that reads the settings
        // finds the new ones.
        SaveServers();
        K8BTApply.SetEnabled(true);
        assets_jobs::TK8CycleTaskFilter task;
        task.Kind = 1;
        DoFilterObject(task, 1);
        SetModalResult(platform::mrOk);
    };
    K8BTCancel.OnClick = [this](platform::TComponent&) { SetModalResult(platform::mrNo); };
    K8BTConnect.OnClick = [this](platform::TComponent&) { TestConnection(); };
}

void TK8_Frame_SetServer::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("数据交换中心配置");
}

void TK8_Frame_SetServer::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    LoadDECServers(GetK8Context(), servers_, true);
    FillTree();
    ServerK8TreeView.SetSelected(ServerK8TreeView.GetFirstNode());
    // The button is offered only for an empty list, since AddServers appends both centres each
    // time it runs.
    TBAdd.SetVisible(ServerK8TreeView.Count() == 0);
}

void TK8_Frame_SetServer::FillTree() {
    ServerK8TreeView.Clear();
    // The index is stored in the node as an int, and SelectedServer relies on it. Any change to
    // the list's order or length needs the tree refilled.
    for (int i = 0; i < servers_.Count(); ++i)
        ServerK8TreeView.AddChild(nullptr, servers_.GetItems(i).Data.Caption, i);
}

void TK8_Frame_SetServer::AddServers() {
    // The two entries exist only in memory until SaveServers runs. Their Kind is what the data
    // screen searches by.
    for (auto [caption, kind] : {std::pair{"上传交换中心", DECUploadCentre}, {"本地交换中心", DECLocalCentre}}) {
        auto& server = servers_.Add<platform::TK8DataPackageRemoteInfo>();
        server.Data.Caption = caption;
        server.Data.Kind = kind;
    }
    FillTree();
    ServerK8TreeView.SetSelected(ServerK8TreeView.GetFirstNode());
    TBAdd.SetVisible(false);
}

platform::TK8DataPackageRemoteInfo* TK8_Frame_SetServer::SelectedServer() const {
    platform::TTreeNode* node = ServerK8TreeView.Selected();
    if (!node || !node->Data.has_value()) return nullptr;
    // The cast needs exactly the int that FillTree stored. The range check then gives null for an
    // index the list no longer covers.
    const int index = std::any_cast<int>(node->Data);
    return index >= 0 && index < servers_.Count() ? &servers_.GetItems(index) : nullptr;
}

void TK8_Frame_SetServer::ShowServer(const platform::TK8DataPackageRemoteInfo& server) {
    const auto& d = server.Data;
    // An empty host and port 0 are shown as defaults. They are only field texts here, but a later
    // save stores them.
    K8EditHost.SetText(d.Host.empty() ? "127.0.0.1" : d.Host);
    K8EditPort.SetText(std::to_string(d.Port == 0 ? DECDefaultPort : d.Port));
    K8EditUser.SetText(d.UserName);
    K8EditPwd.SetText(d.Password);
    const std::vector<std::string> codes = SplitDECCodeText(d.CodeText);
    // The codes are shown all together or not at all, because with fewer than three parts it is
    // unclear which code is missing.
    const bool whole = codes.size() > 2;
    K8EditSysCode.SetText(whole ? codes[0] : "");
    K8EditAreaCode.SetText(whole ? codes[1] : "");
    K8EditDataType.SetText(whole ? codes[2] : "");
}

// Builds a separate record from the fields without touching the list, so the connection test can
// use unsaved edits. Ports "0", "70000" and "abc" all become 9750.
platform::TK8DataPackageRemoteInfoData TK8_Frame_SetServer::EditedServer() const {
    platform::TK8DataPackageRemoteInfoData d;
    d.Host = K8EditHost.Text();
    int port = 0;
    // A port that is no 16-bit number is stored as the default port.
    d.Port = platform::TryStrToInt(platform::Trim(K8EditPort.Text()), port) && port > 0 && port <= 0xFFFF
                 ? uint16_t(port)
                 : DECDefaultPort;
    d.UserName = platform::Trim(K8EditUser.Text());
    d.Password = platform::Trim(K8EditPwd.Text());
    d.CodeText = JoinDECCodeText(K8EditSysCode.Text(), K8EditAreaCode.Text(), K8EditDataType.Text());
    return d;
}

void TK8_Frame_SetServer::SaveServers() {
    if (auto* server = SelectedServer()) {
        const platform::TK8DataPackageRemoteInfoData edited = EditedServer();
        auto& d = server->Data;
        // Fields are copied singly because the edited record has no Caption or Kind; assigning it
        // whole would wipe both from the entry.
        d.Host = edited.Host;
        d.Port = edited.Port;
        d.UserName = edited.UserName;
        d.Password = edited.Password;
        d.CodeText = edited.CodeText;
    }
    // The list is stored even when no entry is selected.
    SaveDECServers(GetK8Context(), servers_);
}

void TK8_Frame_SetServer::TestConnection() {
    bool connected = false;
    try {
        // Tests what the fields hold now, not what is stored. An unresolved host and a refused
        // account both end in the same failure hint, while an exception is raised with its own
        // text.
        connected = DECServerConnected(EditedServer());
    } catch (const std::exception& e) {
        platform::RaiseMsgToUI(std::string("连接失败：") + e.what());
    }
    platform::K8MsgHint(connected ? "连接成功！" : "连接失败！");
}

}  // namespace assets_client
