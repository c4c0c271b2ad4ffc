/*
 * Edits the exchange service's parameters on three pages, remote server, local listener and
 * folders, that share one record. CustomizeFrame reads the record into params_ and FillControls
 * spreads it over the controls; an edit sets modified_ through Changed, and Save builds a new
 * record from the controls, sends it and takes the answer as params_. Leaving a page, the save
 * button and the close button all reach Save through SaveReported, which turns its errors into a
 * warning. Reading and saving are the same remote call, told apart by Action.
 */
#include "K8_DEC_Frame_ParameInfo.h"

#include <fmt/format.h>

#include "K8_Util_BillAuditProc.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8DECParamFrame);

namespace {

constexpr const char* kDECParamPages[] = {"远程服务器配置", "本地服务器配置", "文件目录配置"};

// Copies params into the base part of the request record and sends it; the call fills the same
// rec, and the return slices Action off again, so callers see the plain parameter record.
assets_jobs::TK8DECParamServiceData CallDECServiceParams(const assets_jobs::TK8DECParamServiceData& params,
                                                         int32_t action) {
    assets_jobs::TK8DECParamServiceActData rec;
    static_cast<assets_jobs::TK8DECParamServiceData&>(rec) = params;
    rec.Action = action;
    platform::SimpleCall(rec, 3, assets_jobs::AssetServiceID, {}, {});
    return rec;
}

int DECPortOf(const std::string& text) { return platform::StrToIntDef(platform::Trim(text), 0); }

}  // namespace

assets_jobs::TK8DECParamServiceData ReadDECServiceParams() { return CallDECServiceParams({}, 1); }

void SaveDECServiceParams(assets_jobs::TK8DECParamServiceData& params) { params = CallDECServiceParams(params, 0); }

bool DECCycleMilliSeconds(const assets_jobs::TTimeRec& cycle, uint32_t& milliSeconds) {
    // Added up in 64 bits, since 100000 days alone, the edits' limit, is 8,640,000,000,000 ms. 49
    // d 17 h 2 min 47 s gives 4,294,967,000 and fits; one second more gives 4,294,968,000 and is
    // refused, with milliSeconds left untouched.
    const int64_t total = int64_t(cycle.Days) * 86400000 + int64_t(cycle.Hours) * 3600000 +
                          int64_t(cycle.Minutes) * 60000 + int64_t(cycle.Seconds) * 1000;
    if (total < 0 || total > int64_t(UINT32_MAX)) return false;
    milliSeconds = uint32_t(total);
    return true;
}

TDECCycleEdits::TDECCycleEdits(platform::TComponent* parent, const std::string& prefix)
    : Day(parent, prefix + "_Day"), Hour(parent, prefix + "_Hour"), Minute(parent, prefix + "_Minute"),
      Second(parent, prefix + "_Second") {
    for (platform::TSpinEdit* edit : {&Day, &Hour, &Minute, &Second}) {
        edit->MinValue = 0;
        // The limit is the same for all four, so 90 minutes with 0 hours is a valid entry; whether
        // the sum fits is tested in DECCycleMilliSeconds when saving.
        edit->MaxValue = 100000;
    }
}

void TDECCycleEdits::Show(int32_t milliSeconds) {
    // The record keeps 32 unsigned bits in an int32_t: 30 days are 2,592,000,000 ms, stored as
    // -1,702,967,296, and the cast brings the original number back.
    const assets_jobs::TTimeRec t = assets_jobs::MilliSecondToTimeRec(uint32_t(milliSeconds));
    Day.SetValue(t.Days);
    Hour.SetValue(t.Hours);
    Minute.SetValue(t.Minutes);
    Second.SetValue(t.Seconds);
}

assets_jobs::TTimeRec TDECCycleEdits::Value() const { return {Day.Value(), Hour.Value(), Minute.Value(), Second.Value()}; }

void TDECCycleEdits::SetEnabled(bool enabled) {
    for (platform::TSpinEdit* edit : {&Day, &Hour, &Minute, &Second}) edit->SetEnabled(enabled);
}

TK8DECParamFrame::TK8DECParamFrame() {
    K8Edit_Password.PasswordChar = '*';
    K8Edit_HostCatpion.SetVisible(false);
    ClientCount.MinValue = 1;
    ClientCount.MaxValue = 500;
    PageTree.ReadOnly = true;
    // The index goes in as the node's data; OnChanging and OnChange read it with any_cast to int,
    // which throws if another type is stored.
    for (int i = 0; i < 3; ++i) PageTree.AddChild(nullptr, kDECParamPages[i], i);

    auto changed = [this](platform::TComponent&) { Changed(); };
    // The braced list needs one element type, hence the cast of ClientCount, a spin edit, to its
    // base TEdit.
    for (platform::TEdit* edit : {&K8Edit_HostName, &K8Edit_HostPort, &K8Edit_UserName, &K8Edit_Password,
                                  &K8Edit_LocalPort, static_cast<platform::TEdit*>(&ClientCount), &SendFolder,
                                  &RecvFolder, &ReleaseFolder, &TempFolder})
        edit->OnChange = changed;
    for (TDECCycleEdits* cycle : {&RequestCycle, &SendCycle, &RecvCycle})
        for (platform::TSpinEdit* edit : {&cycle->Day, &cycle->Hour, &cycle->Minute, &cycle->Second})
            edit->OnChange = changed;
    for (platform::TCheckBox* box : {&RemoteOn, &LocalOn, &SendPollOn, &RecvPollOn})
        box->OnClick = [this](platform::TComponent&) {
            Changed();
            ApplyEnabling();
        };

    PageTree.OnChanging = [this](platform::TTreeView&, platform::TTreeNode* node, bool& allow) {
        // Staying on the shown page asks nothing. For another page SaveAsked decides: unmodified
        // or saved lets the change through, while answering no or a failed save keeps the page.
        if (!node || std::any_cast<int>(node->Data) == page_) return;
        allow = SaveAsked();
    };
    PageTree.OnChange = [this](platform::TTreeView&, platform::TTreeNode* node) {
        if (node) ShowPage(std::any_cast<int>(node->Data));
    };
    SendBrowse.OnClick = [this](platform::TComponent&) { BrowseFolder(SendFolder); };
    RecvBrowse.OnClick = [this](platform::TComponent&) { BrowseFolder(RecvFolder); };
    ReleaseBrowse.OnClick = [this](platform::TComponent&) { BrowseFolder(ReleaseFolder); };
    TempBrowse.OnClick = [this](platform::TComponent&) { BrowseFolder(TempFolder); };
    TestButton.OnClick = [this](platform::TComponent&) { TestConnection(); };
    SaveButton.OnClick = [this](platform::TComponent&) {
        if (SaveReported()) platform::K8MsgHint("保存成功！");
    };
    CloseButton.OnClick = [this](platform::TComponent&) {
        // Answering no closes without saving; answering yes closes only after a save that worked.
        if (modified_ && platform::K8MsgAsk("当前的配置信息已经发生修改，需要保存吗？") && !SaveReported()) return;
        CloseParentForm();
    };
}

void TK8DECParamFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("数据交换中心参数配置");
}

void TK8DECParamFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    params_ = ReadDECServiceParams();
    FillControls();
    PageTree.SetSelected(PageTree.GetFirstNode());
    ShowPage(0);
    // Cleared last, so changes reported while the controls were being filled do not count as the
    // user's.
    modified_ = false;
}

void TK8DECParamFrame::FillControls() {
    const auto& p = params_;
    RemoteOn.SetChecked(p.RemoteSvrOn);
    LocalOn.SetChecked(p.LocalListenOn);
    SendPollOn.SetChecked(p.SendPollOn);
    RecvPollOn.SetChecked(p.RecvPollOn);
    K8Edit_HostCatpion.SetText(p.RemoteSvr.Caption);
    // An empty host is shown as the local loopback address, and a later save writes that address
    // back in its place.
    K8Edit_HostName.SetText(p.RemoteSvr.Host.empty() ? "127.0.0.1" : p.RemoteSvr.Host);
    K8Edit_HostPort.SetText(std::to_string(p.RemoteSvr.Port));
    K8Edit_UserName.SetText(p.RemoteSvr.UserName);
    K8Edit_Password.SetText(p.RemoteSvr.Password);
    RequestCycle.Show(p.RequestCycle);
    K8Edit_LocalPort.SetText(std::to_string(p.ListenPort));
    ClientCount.SetValue(p.MaxClients);
    SendFolder.SetText(p.SendFolder);
    SendCycle.Show(p.SendPollCycle);
    RecvFolder.SetText(p.RecvFolder);
    RecvCycle.Show(p.RecvPollCycle);
    ReleaseFolder.SetText(p.ReleaseFolder);
    TempFolder.SetText(p.TempFolder);
    ApplyEnabling();
}

void TK8DECParamFrame::ApplyEnabling() {
    const bool remote = RemoteOn.Checked();
    for (platform::TControl* c : std::initializer_list<platform::TControl*>{
             &K8Edit_HostCatpion, &K8Edit_HostName, &K8Edit_HostPort, &K8Edit_UserName, &K8Edit_Password, &TestButton})
        c->SetEnabled(remote);
    RequestCycle.SetEnabled(remote);
    K8Edit_LocalPort.SetEnabled(LocalOn.Checked());
    ClientCount.SetEnabled(LocalOn.Checked());
    SendCycle.SetEnabled(SendPollOn.Checked());
    RecvCycle.SetEnabled(RecvPollOn.Checked());
}

void TK8DECParamFrame::ShowPage(int page) {
    page_ = page;
    RemotePanel.SetVisible(page == 0);
    LocalPanel.SetVisible(page == 1);
    FolderPanel.SetVisible(page == 2);
}

void TK8DECParamFrame::Save() {
    // Starts from the last known record, so whatever it holds without a control goes back
    // unchanged.
    assets_jobs::TK8DECParamServiceData p = params_;
    p.RemoteSvrOn = RemoteOn.Checked();
    p.LocalListenOn = LocalOn.Checked();
    p.SendPollOn = SendPollOn.Checked();
    p.RecvPollOn = RecvPollOn.Checked();
    p.RemoteSvr.Caption = K8Edit_HostCatpion.Text();
    p.RemoteSvr.Host = K8Edit_HostName.Text();
    p.RemoteSvr.Port = DECPortOf(K8Edit_HostPort.Text());
    p.RemoteSvr.UserName = K8Edit_UserName.Text();
    p.RemoteSvr.Password = K8Edit_Password.Text();
    p.ListenPort = DECPortOf(K8Edit_LocalPort.Text());
    p.MaxClients = ClientCount.Value();
    p.SendFolder = SendFolder.Text();
    p.RecvFolder = RecvFolder.Text();
    p.ReleaseFolder = ReleaseFolder.Text();
    p.TempFolder = TempFolder.Text();
    // A cycle the stored 32 bits cannot hold is refused, naming its page.
    const struct {
        const TDECCycleEdits& edits;
        int32_t& target;
        const char* page;
        const char* what;
    } cycles[] = {
        {RequestCycle, p.RequestCycle, kDECParamPages[0], "请求周期"},
        {SendCycle, p.SendPollCycle, kDECParamPages[2], "发送目录轮询周期"},
        {RecvCycle, p.RecvPollCycle, kDECParamPages[2], "接收目录轮询周期"},
    };
    // All three cycles are converted before anything is sent; target refers into p, so a refusal
    // drops p and leaves params_ and modified_ as they were.
    for (const auto& c : cycles) {
        uint32_t ms = 0;
        if (!DECCycleMilliSeconds(c.edits.Value(), ms))
            platform::RaiseMsgToUI(fmt::format("“{}”中的{}超过了4294967295毫秒（49天17小时2分47秒），不能保存。",
                                               c.page, c.what));
        c.target = int32_t(ms);
    }
    SaveDECServiceParams(p);
    // Reached only when the call did not raise; p now holds the answer of the service.
    params_ = p;
    modified_ = false;
}

bool TK8DECParamFrame::SaveAsked() {
    if (!modified_) return true;
    return platform::K8MsgAsk("当前的配置信息已经发生修改，需要保存吗？") && SaveReported();
}

bool TK8DECParamFrame::SaveReported() {
    try {
        Save();
    } catch (const platform::EQELException& e) {
        // Only platform errors become a warning; other exceptions pass on to the caller.
        platform::K8MsgWarnEx(std::string("保存失败，原因如下：\r\n") + e.what());
        return false;
    }
    return true;
}

void TK8DECParamFrame::BrowseFolder(platform::TEdit& edit) {
    std::string folder = edit.Text();
    if (!platform::SelectDirectory("", edit.Text(), folder)) folder.clear();
    edit.SetText(folder);
}

void TK8DECParamFrame::TestConnection() {
    // Tests what is typed now, saved or not. job refers to an entry inside request, which receives
    // the result during Execute, so request must live until Connected is read.
    platform::IQELRequest request(assets_jobs::AssetServiceID);
    auto& job = request.Add<TK8DECUIJob>(dum_CheckConnect);
    job.Data.UseGivenServer = true;
    job.Data.Server.Host = K8Edit_HostName.Text();
    job.Data.Server.Caption = K8Edit_HostName.Text();
    job.Data.Server.Port = uint16_t(DECPortOf(K8Edit_HostPort.Text()));
    job.Data.Server.UserName = K8Edit_UserName.Text();
    job.Data.Server.Password = K8Edit_Password.Text();
    request.Execute();
    platform::K8MsgHint(job.Data.Connected ? "远程连接成功！" : "远程连接失败！");
}

}  // namespace assets_client
