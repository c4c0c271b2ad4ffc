/*
 * Runs an asset window whose type tree, card list and page tabs never call one another but trade
 * TK8AssetTabsFilter messages. A frame posts in mode 0, the main frame accepts the message if it
 * hosts the sender and reposts it in mode 3 for the others, and answers come back in the same
 * message. Choosing a type reloads the cards and rebuilds the pages; choosing a card then fills
 * the active page with a bill frame. The tab editor is a separate modal frame that hosts its own
 * type tree. The page tabs and the bill formats have to be loaded before a type tree makes its
 * first announcement.
 */
#include "K8_Frame_ASSET_CardTabs.h"

#include <cstdlib>

#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

using assets_jobs::TK8AssetTabsFilter;
using assets_jobs::TK8AssetTabsShowTypeFileter;
using assets_jobs::TNotifyType;
using platform::Format;
using platform::QuotedStr;

namespace {

// Accepts only text that is a number to its end: "12" gives 12, "12a" gives 0. Empty text needs
// its own test, because strtol stops at the terminating zero there too.
int32_t TextToInt(const std::string& text) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return end && *end == 0 && !text.empty() ? int32_t(v) : 0;
}

// "a=b" split at the first "=".
std::pair<std::string, std::string> SplitEntry(const std::string& entry) {
    // The two trees store their pairs in opposite order: the type tree keeps "code=id", the card
    // list "id=code". "01=7" splits into "01" and "7"; without "=" the whole text is the first
    // part.
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) return {entry, ""};
    return {entry.substr(0, eq), entry.substr(eq + 1)};
}

// Tree nodes carry the 1-based position of their entry, so 1 becomes index 0. The pointer form of
// any_cast gives null instead of throwing when a node holds no int, and the result is then -1,
// which callers must test before indexing.
int NodeIndex(const platform::TTreeNode& node) {
    const int* v = std::any_cast<int>(&node.Data);
    return v ? *v - 1 : -1;
}

// ShowBill posts this derived type, and it can also arrive at handlers registered for the base
// type. They use this test to drop it.
bool IsShowType(const TK8AssetTabsFilter& msg) { return dynamic_cast<const TK8AssetTabsShowTypeFileter*>(&msg); }

}  // namespace

// Searches embedded frames to any depth; the host itself does not count. This is how a frame tells
// messages from its own children from those of another window: a null or foreign sender gives
// false.
bool FrameHosts(const platform::TQELClientBaseFrame& host, const platform::TQELBase* frame) {
    for (platform::TQELClientBaseFrame* f : host.EmbeddedFrames())
        if (f == frame || FrameHosts(*f, frame)) return true;
    return false;
}

// =====================================================================================
// Main frame
// =====================================================================================

TK8_Frame_AssetCardTabs::TK8_Frame_AssetCardTabs()
    : AddAction(ActionList1.AddAction("AddAction", "新增")),
      ModifyAction(ActionList1.AddAction("ModifyAction", "修改")),
      DelAction(ActionList1.AddAction("DelAction", "删除")),
      ConfirmAction(ActionList1.AddAction("ConfirmAction", "确认")),
      CardAction(ActionList1.AddAction("CardAction", "卡片")),
      SaveAction(ActionList1.AddAction("SaveAction", "保存")),
      PrintAction(ActionList1.AddAction("PrintAction", "打印")),
      TabSetAction(ActionList1.AddAction("TabSetAction", "页签设置")),
      ExitAction(ActionList1.AddAction("ExitAction", "退出")) {
    CardAction.SetVisible(false);
    ToolBar.SetAlign(platform::alTop);
    LeftK8Panel.SetAlign(platform::alLeft);
    AssetTypesK8Panel.SetAlign(platform::alTop);
    CardsK8Panel.SetAlign(platform::alClient);
    PageTabsK8Panel.SetAlign(platform::alClient);
    // Only the save action is handled here, from modified_. The other actions keep the state that
    // SetAllActionState gave them last.
    ActionList1.OnUpdate = [this](platform::TAction& a, bool& handled) {
        if (&a == &SaveAction) {
            SaveAction.SetEnabled(modified_);
            handled = true;
        }
    };
}

// Deregisters in the derived destructor's body, while the members that FilterTabs uses still
// exist.
TK8_Frame_AssetCardTabs::~TK8_Frame_AssetCardTabs() { UnregisterObjFilter(); }

void TK8_Frame_AssetCardTabs::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8_Frame_AssetCardTabs::FilterTabs);
}

// Every action gets the same handler, which passes its own action along; ValueChanged then tells
// them apart by address. Passing false clears the handlers.
void TK8_Frame_AssetCardTabs::SetCtlsEvent(bool attach) {
    for (platform::TAction* a : ActionList1.Actions())
        a->OnExecute = attach ? platform::TNotifyEvent([this, a](platform::TComponent&) { ValueChanged(*a); })
                              : platform::TNotifyEvent{};
}

// The order of embedding matters: the page tabs and the cards must be listening before the type
// tree is created, since the tree announces its first type while it is being set up.
void TK8_Frame_AssetCardTabs::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetAlign(platform::alClient);
    auto& mgr = platform::GetFrameMgr();
    mgr.EmbedFrame(this, AssetPageTabsFrameID, PageTabsK8Panel);
    mgr.EmbedFrame(this, AssetCardsFrameID, CardsK8Panel);
    // The type tree takes its start type from a creation message only if the message says
    // ntFilterAsset, so the stored copy is relabelled before it is passed on.
    if (creation_) creation_->Data.NotifyType = assets_jobs::ntFilterAsset;
    SetCtlsEvent(true);
    // The type tree announces its first type, which fills the cards and the pages.
    mgr.EmbedFrame(this, AssetTypesFrameID, AssetTypesK8Panel, creation_.get());
    // Asked last, when all three child frames exist and the first page may already hold a bill
    // that can answer.
    SetAllActionState();
}

// Mode 6 brings the creation message and mode 0 a child's post. The reposts go out in mode 3,
// which this handler ignores, so a message cannot circle back through here.
void TK8_Frame_AssetCardTabs::FilterTabs(platform::TQELFilterEvent& e, TK8AssetTabsFilter& msg) {
    if (msg.Data.Sender == this) return;
    if (e.Mode == 6) {
        // The creation message: kept as the frame's own copy.
        creation_ = std::make_unique<TK8AssetTabsFilter>();
        creation_->Assign(msg);
        // The copy outlives this call, so it keeps no pointer to the sender.
        creation_->Data.Sender = nullptr;
        e.Handled = true;
        return;
    }
    // Several windows of this kind may be open at once; only posts from frames embedded in this
    // one are passed on.
    if (e.Mode != 0 || !FrameHosts(*this, msg.Data.Sender)) return;
    if (msg.Data.NotifyType == assets_jobs::ntBillChanged) {
        SetAllActionState();
        e.Handled = true;
    } else if (msg.Data.NotifyType == assets_jobs::ntAssetChanged) {
        SetAllActionState();
    }
    // The result is true if either this frame or a receiver of the repost took the message, so a
    // flag set above is not lost.
    const bool handled = e.Handled;
    // Sender is left as it was, so the frame that posted the message skips its own repost.
    if (DoFilterObject(msg, 3)) e.Handled = true;
    e.Handled = e.Handled || handled;
}

// NotifyType is both question and answer: a receiver overwrites it with ntYes or ntNo. If nobody
// answers, the question itself comes back, which callers comparing with ntYes treat as a no. Other
// fields filled by receivers stay in the message for the next Send.
TNotifyType TK8_Frame_AssetCardTabs::Send(TK8AssetTabsFilter& msg, TNotifyType what) {
    msg.Data.NotifyType = what;
    DoFilterObject(msg, 3);
    return msg.Data.NotifyType;
}

// The buttons follow the bill in the active page. If that page holds no frame, the page tabs
// answer ntNo to all three questions and add, delete, confirm, modify and save are all disabled.
void TK8_Frame_AssetCardTabs::SetAllActionState() {
    TK8AssetTabsFilter msg;
    msg.Data.Sender = this;
    AddAction.SetEnabled(Send(msg, assets_jobs::ntQueryAddActionState) == assets_jobs::ntYes);
    // One answer governs three buttons: confirming, deleting and modifying are allowed or refused
    // together.
    const bool confirm = Send(msg, assets_jobs::ntQueryConfirmActionState) == assets_jobs::ntYes;
    ConfirmAction.SetEnabled(confirm);
    DelAction.SetEnabled(confirm);
    ModifyAction.SetEnabled(confirm);
    modified_ = Send(msg, assets_jobs::ntQuerySaveActionState) == assets_jobs::ntYes;
    SaveAction.SetEnabled(modified_);
}

// Changes to a card run in two steps: first the request, then, only after ntYes, the matching
// "-ed" message telling the frames that it happened. Both steps use one message, so the type and
// card that the page tabs fill in at the first step are still there at the second.
void TK8_Frame_AssetCardTabs::ValueChanged(platform::TAction& action) {
    if (&action == &TabSetAction) {
        auto msg = std::make_unique<TK8AssetTabsFilter>();
        // With 0 the editor's type tree lists all top-level types instead of starting at one type.
        msg->Data.TypeID = creation_ ? creation_->Data.TypeID : 0;
        msg->Data.NotifyType = assets_jobs::ntFilterAsset;
        platform::GetFrameMgr().ShowModalFrame(this, AssetTabPropFrameID, msg.get());
        return;
    }
    if (&action == &ExitAction) {
        CloseParentForm();
        return;
    }
    TK8AssetTabsFilter msg;
    if (&action == &AddAction) {
        if (Send(msg, assets_jobs::ntNewCard) == assets_jobs::ntYes) {
            modified_ = true;
            Send(msg, assets_jobs::ntNewCarded);
        }
    } else if (&action == &DelAction) {
        // The card list reacts to ntDelCarded only if SenderKind is ctIsAssetCard. That is not set
        // here, so it has to be filled in by a receiver of ntDelCard. The same holds for saving
        // below.
        if (Send(msg, assets_jobs::ntDelCard) == assets_jobs::ntYes) {
            modified_ = false;
            Send(msg, assets_jobs::ntDelCarded);
        }
    } else if (&action == &ModifyAction) {
        if (Send(msg, assets_jobs::ntModifyCard) == assets_jobs::ntYes) {
            Send(msg, assets_jobs::ntModifyCarded);
            modified_ = true;
        }
    } else if (&action == &SaveAction) {
        if (Send(msg, assets_jobs::ntSaveCard) == assets_jobs::ntYes) {
            modified_ = false;
            Send(msg, assets_jobs::ntSaveCarded);
        }
    } else if (&action == &ConfirmAction) {
        Send(msg, assets_jobs::ntConfirmCard);
    } else if (&action == &PrintAction) {
        // Printing, like card selection below, returns early and so skips the state queries at the
        // end.
        Send(msg, assets_jobs::ntPrintCard);
        return;
    } else if (&action == &CardAction) {
        Send(msg, assets_jobs::ntSelCard);
        return;
    }
    // Replaces modified_ with the bill's own answer, so the values set in the branches above hold
    // only until this point.
    SetAllActionState();
}

// =====================================================================================
// Asset type tree
// =====================================================================================

TK8_Frame_AssetTypes::TK8_Frame_AssetTypes() {
    K8GroupBox1.SetAlign(platform::alClient);
    TypesTree.SetAlign(platform::alClient);
}

TK8_Frame_AssetTypes::~TK8_Frame_AssetTypes() { UnregisterObjFilter(); }

void TK8_Frame_AssetTypes::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8_Frame_AssetTypes::FilterTabs);
}

// Gives an empty code when the node has no valid entry; IDOf gives 0 in the same case.
std::string TK8_Frame_AssetTypes::CodeOf(const platform::TTreeNode& node) const {
    const int i = NodeIndex(node);
    return i >= 0 && i < int(entries_.size()) ? SplitEntry(entries_[size_t(i)]).first : std::string();
}

int32_t TK8_Frame_AssetTypes::IDOf(const platform::TTreeNode& node) const {
    const int i = NodeIndex(node);
    return i >= 0 && i < int(entries_.size()) ? TextToInt(SplitEntry(entries_[size_t(i)]).second) : 0;
}

// Adds nodes under parent, or at the root when it is null. Entries are only appended, so positions
// held by older nodes stay valid while children are loaded later.
void TK8_Frame_AssetTypes::LoadRows(const std::string& where, platform::TTreeNode* parent) {
    auto rs = GetK8Context().OpenRecordSet(" select T.RwID, T.StdCode, T.StdName from JC_AssetType T " + where);
    for (rs->First(); !rs->Eof(); rs->Next()) {
        // The entry is stored before its node is added, so the new size is the 1-based position:
        // the first row with RwID 7 and StdCode 01 gives "01=7" and node data 1.
        entries_.push_back(rs->Fields(1).AsString() + "=" + rs->Fields(0).AsString());
        TypesTree.AddChild(parent, rs->Fields(2).AsString(), int(entries_.size()));
    }
}

// Loads one level below the node. For a top-level type Level() is 0, so the query asks for LEVEL
// 2. Abs is needed because LEVEL can be stored as a negative number; the ctMinChild query selects
// exactly those rows.
void TK8_Frame_AssetTypes::LoadChildren(platform::TTreeNode& node) {
    const std::string code = CodeOf(node);
    LoadRows(Format(" where T.StdCode like %0:s and T.StdCode <> %1:s and Abs(T.\"LEVEL\") = %2:d order by  T.StdCode ",
                    {QuotedStr(code + "%"), QuotedStr(code), node.Level() + 2}),
             &node);
}

void TK8_Frame_AssetTypes::Attach(bool attach) {
    // The handlers are installed once and stay: detaching only mutes them
    // (a handler may detach while it runs).
    attached_ = attach;
    if (hooked_) return;
    hooked_ = true;
    // Asks before the selection moves. The post goes through the hosting frame, and anything but
    // ntYes, including no answer, keeps the old node selected.
    TypesTree.OnChanging = [this](platform::TTreeView&, platform::TTreeNode*, bool& allow) {
        if (!attached_) return;
        TK8AssetTabsFilter msg;
        msg.Data.Sender = this;
        msg.Data.NotifyType = assets_jobs::ntCanChange;
        DoFilterObject(msg, 0);
        allow = msg.Data.NotifyType == assets_jobs::ntYes;
    };
    TypesTree.OnChange = [this](platform::TTreeView&, platform::TTreeNode* node) {
        if (!attached_) return;
        // Children are fetched when a node is first selected. A node without children is queried
        // again each time, since a count of 0 does not tell "not loaded" from "none".
        if (node && node->Count() == 0) {
            // Adding nodes may raise tree events, which must not be taken for a choice by the
            // user.
            Attach(false);
            LoadChildren(*node);
            Attach(true);
        }
        // Must follow the loading, because Announce reports whether the node has children by
        // counting them.
        Announce();
    };
}

void TK8_Frame_AssetTypes::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetAlign(platform::alClient);
    // Nodes refer to entries_ by position, so the tree and the list are cleared together, with the
    // handlers muted.
    Attach(false);
    TypesTree.Clear();
    entries_.clear();
    // Without a start type the tree shows all types of level 1. Otherwise its code is looked up
    // and it becomes the single root; an unknown ID leaves the tree empty.
    if (startType_ == 0) {
        LoadRows(Format(" where Abs(T.\"LEVEL\") = %0:d order by  T.StdCode ", {1}), nullptr);
    } else {
        auto code = GetK8Context().OpenValue(Format(" select T.StdCode from JC_AssetType T where RwID = %0:d ", {startType_}));
        if (!code.IsNull()) LoadRows(Format(" where T.StdCode = %0:s order by  T.StdCode ", {QuotedStr(code.AsString())}), nullptr);
    }
    if (platform::TTreeNode* first = TypesTree.GetFirstNode()) {
        // The handlers are still muted, so what OnChange would do, loading the children and
        // announcing, is done by hand here, exactly once.
        TypesTree.SetSelected(first);
        LoadChildren(*first);
        Attach(true);
        Announce();
    } else {
        Attach(true);
    }
}

// With nothing selected the message still goes out, with its type fields at their initial values.
void TK8_Frame_AssetTypes::Announce() {
    TK8AssetTabsFilter msg;
    msg.Data.Sender = this;
    msg.Data.NotifyType = assets_jobs::ntAssetChanged;
    msg.Data.SenderKind = assets_jobs::ctCur;
    if (const platform::TTreeNode* n = TypesTree.Selected()) {
        msg.Data.TypeID = IDOf(*n);
        msg.Data.TypeCode = CodeOf(*n);
        msg.Data.TypeName = n->Text;
        // In this message TypeChanged means "has child types". In the answer to ctParent below the
        // same field means that the search moved to another type.
        msg.Data.TypeChanged = n->Count() > 0;
    }
    DoFilterObject(msg, 0);
}

void TK8_Frame_AssetTypes::FilterTabs(platform::TQELFilterEvent& e, TK8AssetTabsFilter& msg) {
    if (msg.Data.Sender == this || IsShowType(msg)) return;
    if (e.Mode == 6) {
        // Only stored here; CustomizeFrame uses it later to choose the root of the tree.
        if (msg.Data.NotifyType == assets_jobs::ntFilterAsset) startType_ = msg.Data.TypeID;
        e.Handled = true;
        return;
    }
    // After creation the tree only answers questions about types, and the answer is written into
    // the asking message.
    if (e.Mode != 3 || msg.Data.NotifyType != assets_jobs::ntGetAsset) return;
    auto& ctx = GetK8Context();
    switch (msg.Data.SenderKind) {
        case assets_jobs::ctCur:
            if (const platform::TTreeNode* n = TypesTree.Selected()) {
                msg.Data.TypeID = IDOf(*n);
                msg.Data.TypeCode = CodeOf(*n);
                msg.Data.TypeName = n->Text;
                msg.Data.TypeChanged = n->Count() > 0;
            }
            break;
        // Finds the type one level above TypeID whose PrntCode is a prefix of this one's. The
        // concatenation operator depends on the database type, and '%%' becomes a single '%' once
        // formatted.
        case assets_jobs::ctParent: {
            auto rs = ctx.OpenRecordSet(
                Format(" select P.RwID, P.StdCode, P.StdName, T.StdCode   from jc_assetType T  inner join jc_assetType P "
                       "on T.PrntCode like P.PrntCode %1:s '%%'  where T.RwID=%0:d and "
                       "abs(T.\"LEVEL\")=abs(P.\"LEVEL\")+1 ",
                       {msg.Data.TypeID, ctx.GetSqlType() == 1 ? "||" : "+"}));
            int32_t id = 0;
            std::string code, name;
            if (rs->RecordCount() > 0) {
                rs->First();
                id = rs->Fields(0).AsInteger();
                code = rs->Fields(1).AsString();
                name = rs->Fields(2).AsString();
            }
            // Type 12 under type 5 is answered with ID 5 and true. A top-level type has no match,
            // so the ID becomes 0, also with true; the caller therefore has to test for 0 as well.
            msg.Data.TypeChanged = id != msg.Data.TypeID;
            msg.Data.TypeID = id;
            msg.Data.TypeCode = code;
            msg.Data.TypeName = name;
            break;
        }
        // Collects the types with a negative LEVEL whose code begins with TypeCode, which can
        // include the type itself. Line n of Text1 and line n of Text2 belong to the same type;
        // with no match both are empty.
        case assets_jobs::ctMinChild: {
            auto rs = ctx.OpenRecordSet(" select T.RwID, T.StdCode, T.StdName from JC_AssetType T  where T.StdCode like " +
                                        QuotedStr(msg.Data.TypeCode + "%") + " and \"LEVEL\" < 0 ");
            std::string ids, codes;
            for (rs->First(); !rs->Eof(); rs->Next()) {
                if (!ids.empty()) ids += "\r\n", codes += "\r\n";
                ids += rs->Fields(0).AsString();
                codes += rs->Fields(1).AsString();
            }
            msg.Data.Text1 = ids;
            msg.Data.Text2 = codes;
            break;
        }
        // An unknown kind returns before Handled is set, so the question counts as unanswered.
        default: return;
    }
    e.Handled = true;
}

// =====================================================================================
// Card list
// =====================================================================================

TK8_Frame_AssetCards::TK8_Frame_AssetCards() {
    K8GroupBox1.SetAlign(platform::alClient);
    CardsTree.SetAlign(platform::alClient);
    Attach(true);
}

TK8_Frame_AssetCards::~TK8_Frame_AssetCards() { UnregisterObjFilter(); }

void TK8_Frame_AssetCards::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8_Frame_AssetCards::FilterTabs);
}

void TK8_Frame_AssetCards::Attach(bool attach) {
    // The handlers are installed once and stay: detaching only mutes them
    // (a handler may detach while it runs).
    attached_ = attach;
    if (hooked_) return;
    hooked_ = true;
    // Leaving a card needs the same consent as leaving a type: without ntYes the selection does
    // not move.
    CardsTree.OnChanging = [this](platform::TTreeView&, platform::TTreeNode*, bool& allow) {
        if (!attached_) return;
        TK8AssetTabsFilter msg;
        msg.Data.Sender = this;
        msg.Data.NotifyType = assets_jobs::ntCanChange;
        DoFilterObject(msg, 0);
        allow = msg.Data.NotifyType == assets_jobs::ntYes;
    };
    CardsTree.OnChange = [this](platform::TTreeView&, platform::TTreeNode*) {
        if (attached_) Announce();
    };
}

// Refills the list and leaves the handlers muted, so that the caller can set the selection
// silently. Every caller must call Attach(true) afterwards, or the list stops reacting.
void TK8_Frame_AssetCards::Reload() {
    Attach(false);
    CardsTree.Clear();
    entries_.clear();
    auto rs = GetK8Context().OpenRecordSet(
        " select T.RwID, T.BillCode, T.StdName from GD_AssetCard_H T left join JC_AssetType T1 on T1.RwID = T.TypeID " +
        Format(" where StdCode like %0:s ", {QuotedStr(typeCode_ + "%")}));
    for (rs->First(); !rs->Eof(); rs->Next()) {
        entries_.push_back(rs->Fields(0).AsString() + "=" + rs->Fields(1).AsString());
        CardsTree.AddChild(nullptr, rs->Fields(2).AsString(), int(entries_.size()));
    }
}

// When no card is selected the message goes out without one, which makes the page tabs let go of
// the card shown before.
void TK8_Frame_AssetCards::Announce() {
    TK8AssetTabsFilter msg;
    msg.Data.Sender = this;
    msg.Data.NotifyType = assets_jobs::ntCardChanged;
    if (const platform::TTreeNode* n = CardsTree.Selected()) {
        const int i = NodeIndex(*n);
        if (i >= 0 && i < int(entries_.size())) {
            auto [id, code] = SplitEntry(entries_[size_t(i)]);
            msg.Data.CardID = TextToInt(id);
            msg.Data.CardCode = code;
        }
        msg.Data.CardName = n->Text;
    }
    DoFilterObject(msg, 0);
}

void TK8_Frame_AssetCards::FilterTabs(platform::TQELFilterEvent& e, TK8AssetTabsFilter& msg) {
    if (msg.Data.Sender == this || e.Mode != 3 || IsShowType(msg)) return;
    switch (msg.Data.NotifyType) {
        case assets_jobs::ntAssetChanged:
            typeID_ = msg.Data.TypeID;
            typeCode_ = msg.Data.TypeCode;
            Reload();
            // Selected while muted and then announced by hand, so exactly one ntCardChanged goes
            // out, even if the type has no cards.
            CardsTree.SetSelected(CardsTree.GetFirstNode());
            Attach(true);
            Announce();
            break;
        case assets_jobs::ntGetCard:
            if (const platform::TTreeNode* n = CardsTree.Selected()) {
                const int i = NodeIndex(*n);
                if (i >= 0 && i < int(entries_.size())) {
                    auto [id, code] = SplitEntry(entries_[size_t(i)]);
                    msg.Data.CardID = TextToInt(id);
                    msg.Data.CardCode = code;
                }
                msg.Data.CardName = n->Text;
            }
            e.Handled = true;
            break;
        case assets_jobs::ntDelCarded:
        case assets_jobs::ntSaveCarded: {
            // Other bills can be deleted or saved in the pages too; only a change to an asset card
            // itself makes the list out of date.
            if (msg.Data.SenderKind != assets_jobs::ctIsAssetCard) return;
            msg.Data.TypeID = typeID_;
            msg.Data.TypeCode = typeCode_;
            const platform::TTreeNode* sel = CardsTree.Selected();
            // The position is read before Reload, which clears the tree and with it the node that
            // sel points to.
            const int pos = sel ? sel->Index() : 0;
            Reload();
            platform::TTreeNode* pick = nullptr;
            // Stays at the same position if it can. Of five cards, deleting index 1 selects the
            // one that moved up to 1; deleting index 4 leaves four, so index 3 is taken. An
            // emptied list selects nothing. The handlers are muted, so no card change is
            // announced.
            if (CardsTree.RootCount() > pos) pick = CardsTree.Root(pos);
            else if (pos > 0 && CardsTree.RootCount() > pos - 1) pick = CardsTree.Root(pos - 1);
            else pick = CardsTree.GetFirstNode();
            CardsTree.SetSelected(pick);
            Attach(true);
            e.Handled = true;
            break;
        }
        default: break;
    }
}

// =====================================================================================
// Page tabs
// =====================================================================================

TK8_Frame_AssetPageTabs::TK8_Frame_AssetPageTabs() { PageTabs.SetAlign(platform::alClient); }

TK8_Frame_AssetPageTabs::~TK8_Frame_AssetPageTabs() { UnregisterObjFilter(); }

void TK8_Frame_AssetPageTabs::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8_Frame_AssetPageTabs::FilterTabs);
}

// SetTabs uses tabs_ without a test, so the tab sets must be loaded here before the first type
// arrives.
void TK8_Frame_AssetPageTabs::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    tabs_ = std::make_unique<TK8TabOperator>(&GetK8Context());
    tabs_->Load();
    SetAlign(platform::alClient);
    Attach(true);
}

void TK8_Frame_AssetPageTabs::Attach(bool attach) {
    // The handlers are installed once and stay: detaching only mutes them
    // (a handler may detach while it runs).
    attached_ = attach;
    if (hooked_) return;
    hooked_ = true;
    PageTabs.OnChanging = [this](platform::TPageControl&, bool& allow) {
        if (!attached_) return;
        // A page that was never filled has no bill to object, so the change goes ahead unasked.
        if (!ActivePageHoldsFrame()) return;
        TK8AssetTabsFilter msg;
        msg.Data.Sender = this;
        msg.Data.NotifyType = assets_jobs::ntCanChange;
        // Posted straight in mode 3, past the main frame. The Sender test makes this frame skip
        // its own question, leaving the answer to the bill.
        DoFilterObject(msg, 3);
        allow = msg.Data.NotifyType == assets_jobs::ntYes;
    };
    PageTabs.OnChange = [this](platform::TComponent&) {
        if (!attached_) return;
        // The page must hold its bill frame before ntBillChanged goes out: the main frame reacts
        // by asking for the button states, and an empty page would answer ntNo.
        ShowBill();
        TK8AssetTabsFilter msg;
        msg.Data.Sender = this;
        msg.Data.NotifyType = assets_jobs::ntBillChanged;
        DoFilterObject(msg, 0);
    };
}

// Pages start empty and get their bill frame when first shown; this tells whether that has
// happened.
bool TK8_Frame_AssetPageTabs::ActivePageHoldsFrame() const {
    const platform::TTabSheet* page = PageTabs.ActivePage();
    if (!page) return false;
    for (const platform::TControl* c : page->Controls())
        if (dynamic_cast<const platform::TQELClientBaseFrame*>(c)) return true;
    return false;
}

void TK8_Frame_AssetPageTabs::CopyCurrent(TK8AssetTabsFilter& msg) const {
    msg.Data.TypeID = typeID_;
    msg.Data.TypeCode = typeCode_;
    msg.Data.TypeName = typeName_;
    msg.Data.TypeChanged = typeHasChildren_;
    msg.Data.CardID = cardID_;
    msg.Data.CardCode = cardCode_;
    msg.Data.CardName = cardName_;
}

// Remembers the chosen type and shows the pages of the nearest type that has any. typeID_ is the
// type chosen, tabType_ the one whose tabs are used; they differ when the tabs are inherited.
void TK8_Frame_AssetPageTabs::SetTabs(const TK8AssetTabsFilter& msg) {
    Attach(false);
    if (msg.Data.TypeID == typeID_ && pagesBuilt_) {
        Attach(true);
        return;
    }
    typeID_ = msg.Data.TypeID;
    typeCode_ = msg.Data.TypeCode;
    typeName_ = msg.Data.TypeName;
    typeHasChildren_ = msg.Data.TypeChanged;
    // The nearest type (itself or an ancestor) that has tabs.
    int32_t type = typeID_;
    std::string code = typeCode_;
    bool changed = true;
    // Climbs by asking the type tree for the parent. If type 12 has no tabs and its parent 5 has
    // two, the answer 5 ends the loop and the pages come from 5. Past the top the ID is 0, which
    // ends it too.
    while (type != 0 && changed && tabs_->TabTypes().GetTabTypeByID(type)->Count() == 0) {
        TK8AssetTabsFilter ask;
        ask.Data.Sender = this;
        ask.Data.NotifyType = assets_jobs::ntGetAsset;
        ask.Data.SenderKind = assets_jobs::ctParent;
        ask.Data.TypeID = type;
        ask.Data.TypeCode = code;
        DoFilterObject(ask, 0);
        changed = ask.Data.TypeChanged;
        type = ask.Data.TypeID;
        code = ask.Data.TypeCode;
    }
    // Moving between two types that inherit from the same ancestor keeps the pages, along with
    // their embedded bill frames and the active page.
    if (!(pagesBuilt_ && type == tabType_)) {
        PageTabs.ClearPages();
        tabType_ = type;
        if (TK8Tabs* set = tabs_->TabTypes().GetTabTypeByID(type))
            for (int i = 0; i < set->Count(); ++i) PageTabs.AddPage(set->GetTabs(i).Data.Title);
        if (PageTabs.PageCount() > 0) PageTabs.SetActivePageIndex(0);
        pagesBuilt_ = true;
    }
    Attach(true);
}

void TK8_Frame_AssetPageTabs::SetCard(int32_t cardID, const std::string& code, const std::string& name) {
    if (!PageTabs.ActivePage()) return;
    // The second test matters after the pages were rebuilt: the card may be the same, but the new
    // page is still empty and has to be filled.
    if (cardID != cardID_ || !ActivePageHoldsFrame()) {
        cardID_ = cardID;
        cardCode_ = code;
        cardName_ = name;
        ShowBill();
    }
}

// Fills the active page for the current card. Pages in the background are left alone until
// OnChange brings them to the front.
void TK8_Frame_AssetPageTabs::ShowBill() {
    platform::TTabSheet* page = PageTabs.ActivePage();
    if (!page) return;
    TK8Tabs* set = tabs_->TabTypes().GetTabTypeByID(tabType_);
    const int index = PageTabs.ActivePageIndex();
    TK8AssetTabsShowTypeFileter msg;
    msg.Data.Sender = this;
    CopyCurrent(msg);
    msg.Data.NotifyType = assets_jobs::ntCardChanged;
    // Pages were added in the order of the tab set, so the page index is also the tab index.
    // Without a matching tab the bill frame is told null.
    msg.ShowObject = set && index < set->Count() ? &set->GetTabs(index) : nullptr;
    // The first time, the message creates the frame in the page. Later it goes to the existing
    // frame in mode 4, which the mode 3 handlers here ignore.
    if (!ActivePageHoldsFrame()) platform::GetFrameMgr().EmbedFrame(this, AssetShowBillFrameID, *page, &msg);
    else DoFilterObject(msg, 4);
}

void TK8_Frame_AssetPageTabs::FilterTabs(platform::TQELFilterEvent& e, TK8AssetTabsFilter& msg) {
    if (msg.Data.Sender == this || e.Mode != 3 || IsShowType(msg)) return;
    switch (msg.Data.NotifyType) {
        case assets_jobs::ntAssetChanged:
            SetTabs(msg);
            // Drops the old type's card at once; the card list announces the new type's first card
            // separately.
            SetCard(0, "", "");
            break;
        case assets_jobs::ntCardChanged:
            SetCard(msg.Data.CardID, msg.Data.CardCode, msg.Data.CardName);
            // Delivery reaches the bill models after the page tabs: answered
            // here, so that a model does not close the bill just found for
            // the new card.
            msg.Data.NotifyType = assets_jobs::ntYes;
            e.Handled = true;
            break;
        case assets_jobs::ntNewCard:
        case assets_jobs::ntDelCard:
        case assets_jobs::ntModifyCard:
        // Only adds the current type and card. NotifyType is left alone, so the decision stays
        // with the bill in the page.
        case assets_jobs::ntSaveCard: CopyCurrent(msg); break;
        case assets_jobs::ntCanChange:
            // Without any page there is no bill that could hold unsaved work, so the change is
            // granted here.
            if (!PageTabs.ActivePage()) {
                msg.Data.NotifyType = assets_jobs::ntYes;
                e.Handled = true;
            } else {
                CopyCurrent(msg);
            }
            break;
        case assets_jobs::ntQueryAddActionState:
        case assets_jobs::ntQueryConfirmActionState:
        case assets_jobs::ntQuerySaveActionState:
            if (!ActivePageHoldsFrame()) {
                msg.Data.NotifyType = assets_jobs::ntNo;
                e.Handled = true;
            }
            break;
        default: break;
    }
}

// =====================================================================================
// Tab property editor
// =====================================================================================

TK8_Frame_AssetTabProp::TK8_Frame_AssetTabProp()
    : AddAction(ActionList1.AddAction("AddAction", "新增")),
      ModifyAction(ActionList1.AddAction("ModifyAction", "修改")),
      DelAction(ActionList1.AddAction("DelAction", "删除")),
      SaveAction(ActionList1.AddAction("SaveAction", "保存")),
      CloseAction(ActionList1.AddAction("CloseAction", "关闭")) {
    // Edits go straight from the controls into the tab data, so there is no separate modify mode
    // to enter; the action would only set modified_.
    ModifyAction.SetVisible(false);
    PNameK8Edit.SetCaption("面板组名称：");
    PGNNameK8Edit.SetCaption("功能名称：");
    PIndexK8SpinEdit.SetCaption("顺序索引：");
    PGroupK8SpinEdit.SetCaption("组号：");
    TitleK8Edit.SetCaption("页签标题：");
    TabsK8ListBox.SetCaption("页签：");
    BillsCheckListBox.SetCaption("单据选择：");
    AddAction.OnExecute = [this](platform::TComponent&) { AddActionExecute(); };
    ModifyAction.OnExecute = [this](platform::TComponent&) { modified_ = true; };
    DelAction.OnExecute = [this](platform::TComponent&) { DelActionExecute(); };
    SaveAction.OnExecute = [this](platform::TComponent&) { SaveActionExecute(); };
    CloseAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    // One pass refreshes all the controls, and marking it handled covers whichever action asked.
    ActionList1.OnUpdate = [this](platform::TAction&, bool& handled) {
        ActionList1Update();
        handled = true;
    };
    Attach(true);
}

TK8_Frame_AssetTabProp::~TK8_Frame_AssetTabProp() { UnregisterObjFilter(); }

void TK8_Frame_AssetTabProp::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8_Frame_AssetTabProp::FilterTabs);
}

// While muted, the controls can be filled from a tab without the handlers writing the values back
// or setting modified_.
void TK8_Frame_AssetTabProp::Attach(bool attach) {
    // The handlers are installed once and stay: detaching only mutes them
    // (a handler may detach while it runs).
    attached_ = attach;
    if (hooked_) return;
    hooked_ = true;
    TabsK8ListBox.OnClick = [this](platform::TComponent&) {
        if (attached_) TabsK8ListBoxClick();
    };
    BillsCheckListBox.OnClickCheck = [this](platform::TComponent&) {
        if (!attached_) return;
        BillsCheckListBoxClickCheck(BillsCheckListBox.ItemIndex());
    };
    TitleK8Edit.OnKeyUp = [this](platform::TComponent&, uint16_t&, platform::TShiftState) {
        if (!attached_) return;
        if (!curTab_) return;
        curTab_->Data.Title = TitleK8Edit.Text();
        const int i = TabsK8ListBox.ItemIndex();
        // The list shows a copy of the title, so it is changed along with the tab.
        if (i >= 0) TabsK8ListBox.Items[size_t(i)].Text = TitleK8Edit.Text();
        modified_ = true;
    };
    IsDetailK8CheckBox.OnClick = [this](platform::TComponent&) {
        if (!attached_) return;
        if (!curTab_) return;
        curTab_->Data.IsDetail = IsDetailK8CheckBox.Checked();
        modified_ = true;
    };
    IsRegK8CheckBox.OnClick = [this](platform::TComponent&) {
        if (!attached_) return;
        if (!curTabs_) return;
        // This flag and the four fields below belong to the whole tab set, not to the selected
        // tab, so they are written to curTabs_.
        curTabs_->Data.IsReg = IsRegK8CheckBox.Checked();
        NavGroup.SetVisible(IsRegK8CheckBox.Checked());
        modified_ = true;
    };
    PNameK8Edit.OnKeyUp = [this](platform::TComponent&, uint16_t&, platform::TShiftState) {
        if (!attached_) return;
        if (curTabs_) curTabs_->Data.PName = PNameK8Edit.Text(), modified_ = true;
    };
    PGNNameK8Edit.OnKeyUp = [this](platform::TComponent&, uint16_t&, platform::TShiftState) {
        if (!attached_) return;
        if (curTabs_) curTabs_->Data.PGNName = PGNNameK8Edit.Text(), modified_ = true;
    };
    PIndexK8SpinEdit.OnChange = [this](platform::TComponent&) {
        if (!attached_) return;
        if (curTabs_) curTabs_->Data.PIndex = PIndexK8SpinEdit.Value(), modified_ = true;
    };
    PGroupK8SpinEdit.OnChange = [this](platform::TComponent&) {
        if (!attached_) return;
        if (curTabs_) curTabs_->Data.PGroup = PGroupK8SpinEdit.Value(), modified_ = true;
    };
}

void TK8_Frame_AssetTabProp::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    // The editor works on its own operator, separate from the one the page tabs loaded.
    tabs_ = std::make_unique<TK8TabOperator>(&GetK8Context());
    tabs_->Load();
}

void TK8_Frame_AssetTabProp::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetAlign(platform::alClient);
    checked_ = -1;
    formats_ = GetK8Context().OpenRecordSet(
        " Select RwID, ModelClassID, ModelID, BillName, MasterTableID, DetialTableID, AssistTableID, TableRelation From "
        "JC_BillFormat " +
        Format(" Where BillType=1 and CanInput=1 and SvcID in (%0:d,%1:d) Order by RwID ", {0x12620010, 0x11510016}));
    BillsCheckListBox.Clear();
    // Item i of the list is record i of formats_, and the click handler relies on this to find the
    // record. Neither may be reordered or filtered on its own.
    for (formats_->First(); !formats_->Eof(); formats_->Next())
        BillsCheckListBox.AddItem(formats_->FieldByName("BillName").AsString());
    // Embedded last, because the tree announces its first type right away, and showing that type's
    // tabs walks formats_.
    platform::GetFrameMgr().EmbedFrame(this, AssetTypesFrameID, AssetTypeK8Panel, creation_.get());
    ActionList1Update();
}

void TK8_Frame_AssetTabProp::FilterTabs(platform::TQELFilterEvent& e, TK8AssetTabsFilter& msg) {
    if (msg.Data.Sender == this || IsShowType(msg)) return;
    if (e.Mode == 6) {
        creation_ = std::make_unique<TK8AssetTabsFilter>();
        creation_->Assign(msg);
        creation_->Data.Sender = nullptr;
        e.Handled = true;
        return;
    }
    // Here the editor is the host of the type tree and answers it directly, without a repost.
    // Posts from the window behind it fail the test.
    if (e.Mode != 0 || !FrameHosts(*this, msg.Data.Sender)) return;
    if (msg.Data.NotifyType == assets_jobs::ntAssetChanged) {
        typeID_ = msg.Data.TypeID;
        typeCode_ = msg.Data.TypeCode;
        TK8Tabs* set = tabs_->TabTypes().GetTabTypeByID(typeID_);
        // Announcing the type whose set is already shown must not reset the selected tab or
        // modified_.
        if (set != curTabs_) ShowTabs(set);
        e.Handled = true;
    } else if (msg.Data.NotifyType == assets_jobs::ntCanChange) {
        // Leaving a type is always granted: its edits are already in the tab data held by tabs_.
        msg.Data.NotifyType = assets_jobs::ntYes;
        e.Handled = true;
    }
}

// Shows a tab set and its first tab, or blank controls for null. modified_ starts afresh, so it
// speaks only for edits made since this set was shown.
void TK8_Frame_AssetTabProp::ShowTabs(TK8Tabs* tabs) {
    Attach(false);
    curTabs_ = tabs;
    curTab_ = nullptr;
    TabsK8ListBox.Clear();
    if (tabs)
        for (int i = 0; i < tabs->Count(); ++i) TabsK8ListBox.AddItem(tabs->GetTabs(i).Data.Title);
    if (TabsK8ListBox.Items.size() > 0) {
        TabsK8ListBox.SetItemIndex(0);
        ShowTab(&tabs->GetTabs(0));
    } else {
        ShowTab(nullptr);
    }
    ShowSet();
    modified_ = false;
    Attach(true);
}

// Fills the tab controls and ticks the tab's bill format. Callers must mute the handlers first.
// checked_ becomes the position of the ticked item, or -1 if no format matches.
void TK8_Frame_AssetTabProp::ShowTab(TK8Tab* tab) {
    curTab_ = tab;
    TitleK8Edit.SetText(tab ? tab->Data.Title : "");
    IsDetailK8CheckBox.SetChecked(tab && tab->Data.IsDetail);
    checked_ = -1;
    int i = 0;
    // The walk leaves the record set at its end, so later readers have to position it themselves.
    for (formats_->First(); !formats_->Eof(); formats_->Next(), ++i) {
        const bool on = tab && formats_->FieldByName("RwID").AsInteger() == tab->Data.BillFormatID;
        BillsCheckListBox.SetChecked(i, on);
        if (on && checked_ < 0) checked_ = i;
    }
}

void TK8_Frame_AssetTabProp::ShowSet() {
    // A set that is not registered shows blanks and zeros even if its data holds values; the data
    // itself is not touched.
    const bool reg = curTabs_ && curTabs_->Data.IsReg;
    IsRegK8CheckBox.SetChecked(reg);
    PNameK8Edit.SetText(reg ? curTabs_->Data.PName : "");
    PGNNameK8Edit.SetText(reg ? curTabs_->Data.PGNName : "");
    PIndexK8SpinEdit.SetValue(reg ? curTabs_->Data.PIndex : 0);
    PGroupK8SpinEdit.SetValue(reg ? curTabs_->Data.PGroup : 0);
    NavGroup.SetVisible(reg);
}

void TK8_Frame_AssetTabProp::TabsK8ListBoxClick() {
    const int i = TabsK8ListBox.ItemIndex();
    if (!curTabs_ || i < 0 || i >= curTabs_->Count()) return;
    Attach(false);
    ShowTab(&curTabs_->GetTabs(i));
    Attach(true);
}

void TK8_Frame_AssetTabProp::AddActionExecute() {
    // A new tab needs a tab set to go into, so without a valid type the action does nothing.
    if (typeID_ <= 0 || !curTabs_) return;
    Attach(false);
    for (int i = 0; i < int(BillsCheckListBox.Items.size()); ++i) BillsCheckListBox.SetChecked(i, false);
    checked_ = -1;
    TK8Tab& tab = curTabs_->GetTabs(curTabs_->AddTab());
    // The number is taken before the item is added: with two tabs listed the new one is called
    // "新页签3".
    tab.Data.Title = "新页签" + std::to_string(TabsK8ListBox.Items.size() + 1);
    TabsK8ListBox.AddItem(tab.Data.Title);
    TabsK8ListBox.SetItemIndex(int(TabsK8ListBox.Items.size()) - 1);
    ShowTab(&tab);
    modified_ = true;
    Attach(true);
}

void TK8_Frame_AssetTabProp::DelActionExecute() {
    const int i = TabsK8ListBox.ItemIndex();
    if (!curTabs_ || i < 0 || i >= curTabs_->Count()) return;
    modified_ = true;
    // Cleared before the deletion so that curTab_ does not point to a tab that is gone.
    curTab_ = nullptr;
    curTabs_->Delete(i);
    TabsK8ListBox.Items.erase(TabsK8ListBox.Items.begin() + i);
    Attach(false);
    if (curTabs_->Count() > 0) {
        // Keeps the position, or steps back at the end: deleting index 2 of three tabs leaves two,
        // and min(2, 1) selects index 1.
        const int next = std::min(i, curTabs_->Count() - 1);
        TabsK8ListBox.SetItemIndex(next);
        ShowTab(&curTabs_->GetTabs(next));
    } else {
        TabsK8ListBox.SetItemIndex(-1);
        ShowTab(nullptr);
    }
    Attach(true);
}

// Makes the check list behave like radio buttons and copies the chosen format into the current
// tab.
void TK8_Frame_AssetTabProp::BillsCheckListBoxClickCheck(int index) {
    if (index < 0 || !curTab_ || !formats_ || index >= formats_->RecordCount()) return;
    Attach(false);
    if (checked_ >= 0 && checked_ != index) BillsCheckListBox.SetChecked(checked_, false);
    // Set again because a click on the ticked item has just cleared it; a format can be replaced
    // by another but not removed by clicking.
    BillsCheckListBox.SetChecked(index, true);
    Attach(true);
    checked_ = index;
    modified_ = true;
    // List position and record position are the same, so the click index leads to the right row
    // wherever the cursor was.
    formats_->MoveTo(index);
    auto& d = curTab_->Data;
    d.BillFormatID = formats_->FieldByName("RwID").AsInteger();
    d.ModelClassID = formats_->FieldByName("ModelClassID").AsInteger();
    d.ModelID = formats_->FieldByName("ModelID").AsInteger();
    d.MasterTableID = formats_->FieldByName("MasterTableID").AsInteger();
    d.DetialTableID = formats_->FieldByName("DetialTableID").AsInteger();
    d.AssistTableID = formats_->FieldByName("AssistTableID").AsInteger();
    d.TableRelation = formats_->FieldByName("TableRelation").AsInteger();
}

void TK8_Frame_AssetTabProp::SaveActionExecute() {
    // Saves through the operator, which holds the tab sets of all types, not just the one on
    // screen.
    tabs_->Save();
    modified_ = false;
}

void TK8_Frame_AssetTabProp::ActionList1Update() {
    SaveAction.SetEnabled(modified_);
    AddAction.SetEnabled(typeID_ > 0);
    // The registration flag needs at least one tab in the set, while the tab controls also need
    // one selected.
    const bool listed = !TabsK8ListBox.Items.empty();
    IsRegK8CheckBox.SetEnabled(listed);
    const bool tabChosen = listed && TabsK8ListBox.ItemIndex() >= 0;
    DelAction.SetEnabled(tabChosen);
    TitleK8Edit.SetEnabled(tabChosen);
    BillsCheckListBox.SetEnabled(tabChosen);
    IsDetailK8CheckBox.SetEnabled(tabChosen);
}

void TK8_Frame_AssetTabProp::FrameCloseQuery(bool& canClose) {
    // The check below reads the button, so its state is first brought in line with modified_.
    ActionList1Update();
    if (!SaveAction.Enabled()) return;
    switch (platform::K8MsgQuery("数据已经修改，确认是否保存？")) {
        case platform::mrYes: SaveActionExecute(); break;
        // The edits are still in tabs_, so FinalFrame has to be told not to write them.
        case platform::mrNo: storeOnFinal_ = false; break;
        // Any other answer, such as cancel, keeps the editor open.
        default: canClose = false; break;
    }
}

void TK8_Frame_AssetTabProp::FinalFrame() {
    creation_.reset();
    // Every tab set edited while the editor was open is stored, unless the
    // close question was answered "否".
    if (storeOnFinal_ && tabs_) tabs_->Save();
    TK8ClientBaseFrame::FinalFrame();
}

// The child frames and the editor are opened above by frame ID rather than by constructor, so
// their classes are registered here.
K8_REGISTER_FRAMES(TK8_Frame_AssetCardTabs, TK8_Frame_AssetTypes, TK8_Frame_AssetCards, TK8_Frame_AssetPageTabs,
                   TK8_Frame_AssetTabProp);

}  // namespace assets_client
