/*
 * Decides which columns of a table a user may pick, and runs two modal dialogs, one for choosing
 * and ordering columns and one for a date range. An incoming message sets the table label, from
 * which the list of available columns is filled, and the user then moves entries between the two
 * lists. Every entry carries a pointer to its column label, so names, captions and IDs are read
 * from the label when the choice is confirmed. The result leaves either through the message item
 * being edited or as a TK8AssetTabsShowTypeFileter message, which the bill page picks up.
 */
#include "K8_Frame_ASSET_SelField.h"

#include <algorithm>
#include <any>

#include "K8_ASSET_Editions.h"
#include "K8_Util_ASSERT_Tabs.h"
#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8_Frame_AssetSelField, TK8_Frame_AssetTabCondi);

// With the app flag set, a column is offered unless a rule hides it; without the flag, or without
// a UI context, it is hidden unless listed. ID 2, for example, passes the ID lists in the first
// case and fails in the second. The caption and key tests at the end apply to both.
bool CheckColumnVisibled(const platform::TQELDBColumnLabel& column) {
    // Only the low 16 bits of the column ID are compared with the lists and with 0xFFFF.
    const int id = uint16_t(column.ColumnID());
    const platform::TK8UIContext* ctx = platform::FindCurrentUIContext();
    if (ctx && ctx->GetAppFlag("AppVer_ZCGL")) {
        // A reference shows as its row's ID or code; a dictionary entry
        // shows as its caption and stays offered.
        if (column.RefTableID() != 0 && column.RefTableID() != platform::tbl_EnumDict &&
            (column.RefColumnID() == 1 || column.RefColumnID() == 6))
            return false;
        if (id == 0xFFFF) return false;
        static constexpr int hidden[] = {1, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 17, 72, 73, 74, 75, 76, 77, 78, 90};
        if (std::find(std::begin(hidden), std::end(hidden), id) != std::end(hidden)) return false;
        if (assets_jobs::VerCfgIsXZSY()) {
            static constexpr int xzsy[] = {1, 4, 52, 72, 73, 88, 89, 90};
            // This list comes on top of the general one: ID 6 still passes here, while 54 to 65
            // are now refused.
            if (std::find(std::begin(xzsy), std::end(xzsy), id) != std::end(xzsy) || (id >= 54 && id <= 65)) return false;
        }
    } else {
        static constexpr int shown[] = {1, 6, 8, 35, 38, 40, 43, 46, 49, 52, 53, 54, 55, 56, 58, 59, 60, 61, 62, 67, 69};
        if (std::find(std::begin(shown), std::end(shown), id) == std::end(shown)) return false;
    }
    const std::string caption = column.Caption();
    if (caption.ends_with("*") || caption.ends_with("??")) return false;
    return !column.HasFlag(platform::cfKey);
}

// The result points at the label's own column objects, so it must not be used after they are gone.
std::vector<const platform::TQELDBColumnLabel*> VisibleColumns(const platform::TQELTableLabel& label) {
    std::vector<const platform::TQELDBColumnLabel*> out;
    for (const platform::TQELDBColumnLabel& c : label.GetColumns())
        if (CheckColumnVisibled(c)) out.push_back(&c);
    return out;
}

// ---- the column choice

namespace {
const platform::TQELDBColumnLabel* ColumnOf(const platform::TListViewItem& item) {
    // The cast needs exactly the pointer type that FillAvailable stores; an entry added with other
    // data would make it throw std::bad_any_cast.
    return std::any_cast<const platform::TQELDBColumnLabel*>(item.Data);
}
}  // namespace

TK8_Frame_AssetSelField::TK8_Frame_AssetSelField() {
    SetCaption("列选");
    for (platform::TListView* list : {&AvailList, &SelectedList}) list->Columns = {{"项目名称", 120}, {"项目内容", 120}};
    AvailList.SetCaption("可选项");
    SelectedList.SetCaption("已选项");
    CancelButton.ModalResult = 2;
    RightMoveAction.OnExecute = [this](platform::TComponent&) { Move(AvailList, SelectedList); };
    LeftMoveAction.OnExecute = [this](platform::TComponent&) { Move(SelectedList, AvailList); };
    AvailList.OnDblClick = [this](platform::TComponent&) { Move(AvailList, SelectedList); };
    SelectedList.OnDblClick = [this](platform::TComponent&) { Move(SelectedList, AvailList); };
    AllRightMoveAction.OnExecute = [this](platform::TComponent&) {
        // Refilling from the label first gives each offered column once, in table order, whatever
        // was moved before; an order arranged by hand is lost.
        FillAvailable();
        SelectedList.Items = AvailList.Items;
        AvailList.Clear();
    };
    AllLeftMoveAction.OnExecute = [this](platform::TComponent&) {
        SelectedList.Clear();
        FillAvailable();
    };
    auto swap = [this](int step) {
        const int i = SelectedList.ItemIndex();
        const int j = i + step;
        // Stops at both ends and when nothing is selected: moving up from index 0 gives j = -1 and
        // leaves the list alone.
        if (i < 0 || j < 0 || j >= int(SelectedList.Items.size())) return;
        std::swap(SelectedList.Items[size_t(i)], SelectedList.Items[size_t(j)]);
        SelectedList.SetItemIndex(j);
    };
    UpMoveAction.OnExecute = [swap](platform::TComponent&) { swap(-1); };
    DownMoveAction.OnExecute = [swap](platform::TComponent&) { swap(1); };
    OkAction.OnExecute = [this](platform::TComponent&) {
        // When a message item is being edited, the choice goes back as column IDs in list order,
        // such as "6,8", and an empty selection clears the field. Otherwise it is sent as
        // Name=Caption lines, and an empty selection sends nothing. The dialog closes with result
        // 1 either way.
        if (item_) {
            std::string ids;
            for (const auto& it : SelectedList.Items)
                ids += (ids.empty() ? "" : ",") + std::to_string(ColumnOf(it)->ColumnID());
            item_->Data.FieldName = ids;
        } else if (!SelectedList.Items.empty()) {
            assets_jobs::TK8AssetTabsShowTypeFileter msg;
            msg.Data.Sender = this;
            msg.Data.NotifyType = assets_jobs::ntField;
            std::string lines;
            for (const auto& it : SelectedList.Items)
                lines += (lines.empty() ? "" : "\r\n") + std::string(ColumnOf(it)->Name()) + "=" + ColumnOf(it)->Caption();
            msg.Data.Text1 = lines;
            DoFilterObject(msg, 0);
        }
        SetModalResult(1);
    };
}

void TK8_Frame_AssetSelField::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8_Frame_AssetSelField::DoDealFilter);
    d.Define(this, &TK8_Frame_AssetSelField::DoDealUserMsgFilter);
}

std::vector<std::string> TK8_Frame_AssetSelField::SelectedNames() const {
    std::vector<std::string> out;
    for (const auto& it : SelectedList.Items) out.push_back(ColumnOf(it)->Name());
    return out;
}

void TK8_Frame_AssetSelField::FillAvailable() {
    AvailList.Clear();
    // Without a label the list stays empty, which is how a table ID of zero or below ends up.
    if (!label_) return;
    for (const auto* c : VisibleColumns(*label_)) AvailList.AddItem(c->Caption(), {}, c);
}

void TK8_Frame_AssetSelField::Move(platform::TListView& from, platform::TListView& to) {
    const int i = from.ItemIndex();
    if (i < 0) return;
    to.Items.push_back(from.Items[size_t(i)]);
    from.Items.erase(from.Items.begin() + i);
    // Keeps the cursor at the same position so that repeated moves walk down the list. Taking
    // index 2 out of three entries leaves two, so the cursor goes to 1; an emptied list gets -1.
    from.SetItemIndex(from.Items.empty() ? -1 : std::min(i, int(from.Items.size()) - 1));
}

void TK8_Frame_AssetSelField::DoDealFilter(platform::TQELFilterEvent& e, assets_jobs::TK8AssetTabsShowTypeFileter& msg) {
    if (e.Mode != 6) return;
    showMsg_ = &msg;
    int32_t table = msg.Show.ShowInt1;
    // A tab passed along with the message takes precedence over the table number in ShowInt1.
    if (auto* tab = dynamic_cast<TK8Tab*>(msg.ShowObject)) table = tab->Data.MasterTableID;
    label_ = table > 0 ? platform::TableLabelOfID(uint32_t(table)) : nullptr;
    FillAvailable();
    SelectedList.Clear();
}

// Restores an earlier choice by moving each stored ID from the available list to the selected one,
// in stored order. An ID that is not on offer is dropped, and a repeated one finds nothing the
// second time, so "6,8,6" selects two columns at most.
void TK8_Frame_AssetSelField::DoDealUserMsgFilter(platform::TQELFilterEvent& e, assets_jobs::TK8AssetUserMsgFilter& msg) {
    if (e.Mode != 6 || !msg.Item) return;
    item_ = msg.Item;
    label_ = item_->Data.TableID > 0 ? platform::TableLabelOfID(uint32_t(item_->Data.TableID)) : nullptr;
    FillAvailable();
    SelectedList.Clear();
    for (const std::string& part : platform::SplitString(item_->Data.FieldName, ',')) {
        const std::string text = platform::Trim(part);
        // The cast to unsigned char matters because std::isdigit is undefined for negative char
        // values.
        if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit((unsigned char)c); }))
            continue;
        const int id = std::stoi(text);
        for (size_t i = 0; i < AvailList.Items.size(); ++i)
            if (ColumnOf(AvailList.Items[i])->ColumnID() == id) {
                // The entry is copied before the erase, which shifts the later entries, and the
                // loop then stops.
                SelectedList.Items.push_back(AvailList.Items[i]);
                AvailList.Items.erase(AvailList.Items.begin() + long(i));
                break;
            }
    }
}

// ---- the bill-date condition

TK8_Frame_AssetTabCondi::TK8_Frame_AssetTabCondi() {
    DateGroup.SetCaption("制单日期");
    CancelButton.ModalResult = 2;
    OkButton.OnClick = [this](platform::TComponent&) {
        assets_jobs::TK8AssetTabsShowTypeFileter msg;
        msg.Data.Sender = this;
        msg.Data.NotifyType = assets_jobs::ntCondi;
        // Both dates travel as text; FilterCondi of the bill page turns them into the lower and
        // upper limit.
        msg.Data.Text1 = platform::DateToStr(DateFrom.Date());
        msg.Data.Text2 = platform::DateToStr(DateTo.Date());
        DoFilterObject(msg, 0);
        SetModalResult(1);
    };
}

void TK8_Frame_AssetTabCondi::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    // The handler is empty: nothing from the message is used, and the dates come from
    // CustomizeFrame.
    d.Define<assets_jobs::TK8AssetTabsShowTypeFileter>([](platform::TQELFilterEvent&, assets_jobs::TK8AssetTabsShowTypeFileter&) {});
}

void TK8_Frame_AssetTabCondi::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // Both ends start at today, so confirming without a change asks for a single day.
    DateFrom.SetDate(platform::Date());
    DateTo.SetDate(platform::Date());
}

}  // namespace assets_client
