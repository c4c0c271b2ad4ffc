/*
 * Edits a set of attachments held by a TK8XMZJAcsrisUtil that reaches the screen from outside
 * through the object filter. The util has to arrive before CustomizeFrame, which loads the
 * attachments and fills the list; without it the list stays empty and the attachment buttons do
 * nothing. Each list line carries a pointer to its item, and the buttons find the item to change
 * through Current. Changes go to the items at once, but saving them all is left to OK.
 */
#include "K8_Frame_XMZL_Acsris.h"

#include <filesystem>

#include "platform/screens/msgbox.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TXMZLAcsrisFrame);

namespace {

// The file dialogs of the screen: any file.
void PrepareAcsrisDialog(platform::TOpenDialog& dialog, const char* title) {
    dialog.Title = title;
    dialog.Filter = "所有文件(*.*)|*.*";
    dialog.DefaultExt = "*.*";
}

}  // namespace

// Without a selected line, or when the list is read-only, the base handles the value; otherwise
// the text becomes the line's caption and OnEdited passes it on, which here sets the item's
// description.
void TXMZLAcsrisListView::UserSetValue(const std::string& text) {
    if (ReadOnly || ItemIndex() < 0) return TListView::UserSetValue(text);
    Items[size_t(ItemIndex())].Caption = text;
    if (OnEdited) OnEdited(ItemIndex(), text);
}

TXMZLAcsrisFrame::TXMZLAcsrisFrame() {
    SetCaption("附件设置");
    List.Columns = {{"说明", 250}, {"文件名称", 200}};
    List.RowSelect = true;
    List.ReadOnly = false;
    List.OnEdited = [this](int, const std::string& text) {
        if (TK8XMZJAcsrisItem* item = Current()) item->SetACReMark(text);
    };
    List.OnDblClick = [this](platform::TComponent&) { LoadCurrent(); };
    NewButton.OnClick = [this](platform::TComponent&) {
        if (!util_) return;
        TK8XMZJAcsrisItem& item = util_->NewAcsris();
        List.AddItem("", {""}, &item);
        // LoadCurrent works on the selected line, so the new one must be selected first.
        // Cancelling the file dialog leaves the line in the list without a file.
        List.SetItemIndex(int(List.Items.size()) - 1);
        LoadCurrent();
    };
    LoadButton.OnClick = [this](platform::TComponent&) { LoadCurrent(); };
    SaveAsButton.OnClick = [this](platform::TComponent&) {
        TK8XMZJAcsrisItem* item = Current();
        if (!item) return;
        platform::TSaveDialog dialog;
        PrepareAcsrisDialog(dialog, "保存附件为");
        dialog.Options = platform::ofOverwritePrompt;
        dialog.FileName = item->Data.FileName;
        if (dialog.Execute()) util_->SaveAsFile(*item, dialog.FileName);
    };
    OpenButton.OnClick = [this](platform::TComponent&) {
        if (TK8XMZJAcsrisItem* item = Current()) util_->OpenAcsris(*item);
    };
    DeleteButton.OnClick = [this](platform::TComponent&) {
        TK8XMZJAcsrisItem* item = Current();
        if (!item) return;
        item->SetDeleteFlags();
        // Only the line is removed here, while the item is just flagged in the util. Line numbers
        // and util indexes can therefore differ afterwards, so an item must be reached by the
        // line's pointer, not by its index.
        const int index = List.ItemIndex();
        List.Items.erase(List.Items.begin() + index);
        List.SetItemIndex(-1);
    };
    DeleteAllButton.OnClick = [this](platform::TComponent&) {
        if (!util_) return;
        util_->SetDeleteFlags();
        List.Clear();
    };
    OKButton.OnClick = [this](platform::TComponent&) {
        if (util_) util_->SaveAllAcsris();  // a failure is shown; the screen stays open
        SetModalResult(1);
    };
    CancelButton.ModalResult = 2;
}

TXMZLAcsrisFrame::~TXMZLAcsrisFrame() { UnregisterObjFilter(); }

void TXMZLAcsrisFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TXMZLAcsrisFrame::FilterAcsrisUtil);
}

void TXMZLAcsrisFrame::FilterAcsrisUtil(platform::TQELFilterEvent& e, TK8XMZJAcsrisUtil& util) {
    // Only mode 6 hands over the util; it is borrowed and must outlive the screen's use of it.
    if (e.Mode == 6) util_ = &util;
}

void TXMZLAcsrisFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("附件设置");
    if (!util_) return;
    util_->LoadAllAcsris();
    ShowList();
}

void TXMZLAcsrisFrame::ShowList() {
    List.Clear();
    for (int i = 0; i < util_->Count(); ++i) {
        TK8XMZJAcsrisItem& item = util_->GetItems(i);
        List.AddItem(item.Data.ReMark, {item.Data.FileName}, &item);
    }
}

TK8XMZJAcsrisItem* TXMZLAcsrisFrame::Current() const {
    const int index = List.ItemIndex();
    if (!util_ || index < 0 || index >= int(List.Items.size())) return nullptr;
    // The cast needs the exact pointer type that AddItem was given; a line holding anything else
    // yields nullptr.
    auto* const* item = std::any_cast<TK8XMZJAcsrisItem*>(&List.Items[size_t(index)].Data);
    return item ? *item : nullptr;
}

void TXMZLAcsrisFrame::LoadCurrent() {
    TK8XMZJAcsrisItem* item = Current();
    if (!item) return;
    platform::TOpenDialog dialog;
    PrepareAcsrisDialog(dialog, "加载附件");
    if (!dialog.Execute()) return;
    const std::filesystem::path chosen(dialog.FileName);
    // A file that cannot be read changes nothing of the attachment.
    if (!util_->LoadFromFile(*item, dialog.FileName)) return;
    const std::string name = chosen.filename().string();
    // A description that is empty or still begins the old file name follows the new file: with
    // "plan" for "plan.doc", loading "map.v2.pdf" gives "map.v2", while "Site drawing" stays. The
    // test needs the old name, so it comes before SetACFileName.
    if (item->Data.ReMark.empty() || item->Data.FileName.starts_with(item->Data.ReMark)) {
        const size_t dot = name.rfind('.');
        item->SetACReMark(dot == std::string::npos ? name : name.substr(0, dot));
    }
    item->SetACFileName(name);
    auto& line = List.Items[size_t(List.ItemIndex())];
    line.Caption = item->Data.ReMark;
    line.SubItems = {item->Data.FileName};
}

}  // namespace projfund_client
