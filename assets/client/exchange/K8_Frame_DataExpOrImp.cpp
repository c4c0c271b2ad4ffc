/*
 * Lets a user pick kinds of data and report them to, or receive them from, a remote server. The
 * filter event hands over one collection for each direction; CustomizeFrame fills a check list
 * from each and gives each its own controller, so the event has to arrive first. Transfer writes
 * the ticked types into the collection of its direction and starts that controller. The server
 * address lives in the FilterData of both collections, and loading or saving the user's setting
 * writes it to both.
 */
#include "K8_Frame_DataExpOrImp.h"

#include <cmath>

#include <fmt/format.h>

#include "K8_Util_BillAuditProc.h"
#include "K8_Util_TransDataCtrler.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/optstore.h"
#include "platform/data/uicontext.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

using namespace assets_jobs;

K8_REGISTER_FRAMES(TK8DataExpOrImpFrame);

namespace {

constexpr const char* kServerConfigCaption = "数据传输远程服务器配置信息";

std::unique_ptr<TK8TransportDataCtrler> NewCtrler(platform::TQELFilterParticipant* owner,
                                                   TK8TransportDataCollection& items) {
    auto ctrler = platform::ModelRegistry().TryCreateAs<TK8TransportDataCtrler>(TK8TransportDataCtrler::K8ClassID);
    // A controller class registered under the id takes precedence; the plain one serves when the
    // registry gives none.
    if (!ctrler) ctrler = std::make_unique<TK8TransportDataCtrler>();
    ctrler->Initialize(owner, &items);
    return ctrler;
}

}  // namespace

TK8DataExpOrImpFrame::TK8DataExpOrImpFrame() {
    ExportButton.OnClick = [this](platform::TComponent&) { Transfer(tptExport); };
    ImportButton.OnClick = [this](platform::TComponent&) { Transfer(tptImport); };
    SaveButton.OnClick = [this](platform::TComponent&) { SaveServerConfig(); };
    DefaultAction.OnExecute = [this](platform::TComponent&) { SetChecks(2); };
    SelAllAction.OnExecute = [this](platform::TComponent&) { SetChecks(1); };
    ClearAllAction.OnExecute = [this](platform::TComponent&) { SetChecks(0); };
    InvertAction.OnExecute = [this](platform::TComponent&) { SetChecks(-1); };
    CloseAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    // Close returns early with handled untouched, so this handler never disables it. The list
    // actions are off on the server page, which has no check list.
    Actions.OnUpdate = [this](platform::TAction& action, bool& handled) {
        if (&action == &CloseAction) return;
        action.SetEnabled(Pages.ActivePage() != &ServerPage);  // the lists' actions
        handled = true;
    };
    K8CE_SvrPort.MaxValue = 65535;
}

// Defined here because the header only forward-declares the controller class, and unique_ptr needs
// the full type to delete it.
TK8DataExpOrImpFrame::~TK8DataExpOrImpFrame() = default;

void TK8DataExpOrImpFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8DataExpOrImpFrame::FilterTransportData);
}

// Keeps only a pointer, so the message and its collections must stay alive while the frame uses
// them. Events in other modes are ignored.
void TK8DataExpOrImpFrame::FilterTransportData(platform::TQELFilterEvent& e, TK8TransportDataFilter& msg) {
    if (e.Mode == 6) msg_ = &msg;
}

void TK8DataExpOrImpFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("数据上报与接收");
}

void TK8DataExpOrImpFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (!msg_) platform::RaiseMsgToUI("数据上报与接收：没有可传输的数据类型。");
    FillList(CLB_Export, msg_->ReportItems);
    FillList(CLB_Import, msg_->ReceiveItems);
    exportCtrler_ = NewCtrler(this, msg_->ReportItems);
    importCtrler_ = NewCtrler(this, msg_->ReceiveItems);
    Pages.SetActivePage(&ExportPage);
    LoadServerConfig();
}

// The controllers were given pointers to this frame and to the collections, so they are finalized
// and dropped before the base class winds down.
void TK8DataExpOrImpFrame::FinalFrame() {
    for (auto* c : {exportCtrler_.get(), importCtrler_.get()})
        if (c && c->IsInitialized()) c->Finalize();
    exportCtrler_.reset();
    importCtrler_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

// A set of just tdtNone counts as nothing to offer and leaves the list empty. Each item carries
// its TTransDataType as object, which SetChecks and Transfer read back with any_cast; another type
// stored there would make that cast throw.
void TK8DataExpOrImpFrame::FillList(platform::TCheckListBox& list, const TK8TransportDataCollection& items) {
    list.Clear();
    const TTransDataTypeSet present = items.GetTDTSet();
    if (present == TTransDataTypeSet{tdtNone}) return;
    for (int t = tdtNone; t <= tdtInfBusiData; ++t) {
        const auto type = TTransDataType(t);
        if (!present.Has(type)) continue;
        const int index = list.AddItem(CTransDataType[t], type);
        list.SetChecked(index, items.DefaultTypes.Has(type));
    }
}

platform::TCheckListBox* TK8DataExpOrImpFrame::ListInView() {
    if (Pages.ActivePage() == &ExportPage) return &CLB_Export;
    if (Pages.ActivePage() == &ImportPage) return &CLB_Import;
    return nullptr;
}

TK8TransportDataCollection* TK8DataExpOrImpFrame::CollectionInView() {
    if (!msg_) return nullptr;
    if (Pages.ActivePage() == &ExportPage) return &msg_->ReportItems;
    if (Pages.ActivePage() == &ImportPage) return &msg_->ReceiveItems;
    return nullptr;
}

// On the server page there is neither list nor collection, so nothing happens. With how at 0 no
// branch applies and checked stays false.
void TK8DataExpOrImpFrame::SetChecks(int how) {
    platform::TCheckListBox* list = ListInView();
    TK8TransportDataCollection* items = CollectionInView();
    if (!list || !items) return;
    for (int i = 0; i < int(list->Items.size()); ++i) {
        bool checked = how == 1;
        if (how == -1) checked = !list->Checked(i);
        if (how == 2) checked = items->DefaultTypes.Has(std::any_cast<TTransDataType>(list->Items[size_t(i)].Object));
        list->SetChecked(i, checked);
    }
}

void TK8DataExpOrImpFrame::Transfer(TTransportType direction) {
    const bool report = direction == tptExport;
    platform::TCheckListBox& list = report ? CLB_Export : CLB_Import;
    TK8TransportDataCollection& items = report ? msg_->ReportItems : msg_->ReceiveItems;
    if (list.Items.empty()) {
        platform::K8MsgHint(report ? "没有数据项可以上报！" : "没有数据项可以接收！");
        return;
    }
    TTransDataTypeSet chosen;
    for (int i = 0; i < int(list.Items.size()); ++i)
        if (list.Checked(i)) chosen.Include(std::any_cast<TTransDataType>(list.Items[size_t(i)].Object));
    // Stored before the empty test, so a refused run also replaces the previous choice.
    items.ChosenTypes = chosen;
    if (chosen.IsEmpty()) {
        platform::K8MsgHint(report ? "无法上报，至少选择一种数据类型！" : "无法接收，至少选择一种数据类型！");
        return;
    }
    // The address checked is the one in the collection, not the text in the edits: a changed host
    // counts only once it has been saved.
    if (!CheckAddress(items.FilterData.RemoteHost, items.FilterData.RemotePort)) return;
    (report ? exportCtrler_ : importCtrler_)->TransDatas(direction);
}

std::string TK8DataExpOrImpFrame::ServerConfigKey(const std::string& userName) {
    return "opt_TransportData_ServerConfig_" + userName;
}

bool TK8DataExpOrImpFrame::CheckAddress(const std::string& host, int port) {
    std::string address;
    try {
        address = IPAddrToStr(GetIPAddrOfHostStr(host, port));
    } catch (const platform::EQELException&) {
        address.clear();
    }
    if (!address.empty() && address != "0.0.0.0" && port != 0) return true;
    platform::K8MsgHint("服务器地址或端口无效，请重新设置！");
    Pages.SetActivePage(&ServerPage);
    if (platform::TForm* form = ParentForm()) platform::SetActiveControl(*form, &K8E_SvrHost);
    return false;
}

// Without a stored item the collections keep the address they came with. The default port goes
// only into the edit, so it reaches a run through SaveServerConfig.
void TK8DataExpOrImpFrame::LoadServerConfig() {
    platform::TK8UIContext& ctx = GetK8Context();
    auto item = ctx.GetAppOptInfoProvider().FindItem(int32_t(K8ClassID), ServerConfigKey(ctx.GetCurrUser()));
    if (item) {
        K8E_SvrHost.SetText(item->Text);
        K8CE_SvrPort.SetValue(int(item->IntValue));
        for (auto* items : {&msg_->ReportItems, &msg_->ReceiveItems}) {
            items->FilterData.RemoteHost = item->Text;
            items->FilterData.RemotePort = int32_t(item->IntValue);
        }
    }
    if (K8CE_SvrPort.Value() <= 0) K8CE_SvrPort.SetValue(TransportServerDefaultPort);
}

void TK8DataExpOrImpFrame::SaveServerConfig() {
    const std::string host = K8E_SvrHost.Text();
    const int port = K8CE_SvrPort.Value();
    // An address that fails the check is neither stored nor copied to the collections.
    if (!CheckAddress(host, port)) return;
    platform::TK8UIContext& ctx = GetK8Context();
    auto& store = ctx.GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(int32_t(K8ClassID), ServerConfigKey(ctx.GetCurrUser()));
    item.Caption = kServerConfigCaption;
    item.Text = host;
    item.IntValue = port;
    store.SaveItem(item);
    // Both directions get the new address at once, so the next run uses it without reopening the
    // screen.
    for (auto* items : {&msg_->ReportItems, &msg_->ReceiveItems}) {
        items->FilterData.RemoteHost = host;
        items->FilterData.RemotePort = port;
    }
}

}  // namespace assets_client
