/*
 * Lets the user load the vouchers of a period range, see their entries and give those entries
 * cash-flow items, automatically or by hand. The filter works in two stages: its periods decide
 * what LoadPZs reads into list_, and its criteria are checked entry by entry when RefreshPZItems
 * fills the lower list. The rows of both lists and current_ hold raw pointers into list_, so a
 * reload must be followed at once by RefreshPZList. InitFrame has to create list_ before
 * CustomizeFrame fills it.
 */
#include "K8_Frame_ZBMng.h"

#include "CommonFunc.h"
#include "K8_Frame_BasePZMng.h"
#include "PZFilter.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace cashflow_client {

K8_REGISTER_FRAMES(TK8_ZBMng_Frame);

TK8_ZBMng_Frame::TK8_ZBMng_Frame() {
    InitListViewHead(PZListView, PZLIST_Heads, PZLIST_HeadWidths);
    InitListViewHead(ItemListView, ZBPZItemLIST_Heads, ZBPZItemLIST_HeadWidths);
    ItemListView.ReadOnly = true;
    PZListView.OnSelectItem = [this](platform::TListView&, int, bool selected) {
        if (selected) PZListSelected();
    };
    PZListView.OnClick = [this](platform::TComponent&) { PZListSelected(); };
    ItemListView.OnDblClick = [this](platform::TComponent&) { Modify(); };
    StatusTabs.OnChange = [this](platform::TTabSet&, int tab, bool&) {
        // Tab 0 removes the status criterion, tab 1 keeps analysed entries and a later tab the
        // unanalysed ones. No voucher is reloaded, because the status is only tested per entry.
        if (tab == 0) {
            filter_.Criteria.erase(pfcStatus);
        } else {
            filter_.Criteria.insert(pfcStatus);
            filter_.Status = tab == 1;
        }
        RefreshPZItems();
    };
    ActFilter.OnExecute = [this](platform::TComponent&) { ChangeFilter(); };
    ActCancelFilter.OnExecute = [this](platform::TComponent&) {
        // The period fields lie outside Criteria and keep their values, so the loaded vouchers
        // still match the filter and refilling the entries is enough.
        filter_.Criteria.clear();
        UpdateFilterStatus(filter_, StatusTabs);
        RefreshPZItems();
    };
    ActCancelFilter.OnUpdate = [this](platform::TComponent&) { ActCancelFilter.SetVisible(!filter_.Criteria.empty()); };
    ActAnalCurrent.OnExecute = [this](platform::TComponent&) { Anal(false); };
    ActAnalAll.OnExecute = [this](platform::TComponent&) { Anal(true); };
    ActModify.OnExecute = [this](platform::TComponent&) { Modify(); };
    ActUndoCurrent.OnExecute = [this](platform::TComponent&) { Undo(false); };
    ActUndoAll.OnExecute = [this](platform::TComponent&) { Undo(true); };
    // The handlers capture action by value because the loop variable no longer exists when they
    // run.
    for (platform::TAction* action : {&ActAnalCurrent, &ActUndoCurrent})
        action->OnUpdate = [this, action](platform::TComponent&) { action->SetEnabled(current_ != nullptr); };
    for (platform::TAction* action : {&ActAnalAll, &ActUndoAll})
        action->OnUpdate = [this, action](platform::TComponent&) { action->SetEnabled(list_ && list_->GetCount() > 0); };
    ActModify.OnUpdate = [this](platform::TComponent&) { ActModify.SetEnabled(SelectedEntry() != nullptr); };
    ActExit.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
}

TK8_ZBMng_Frame::~TK8_ZBMng_Frame() = default;

void TK8_ZBMng_Frame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    list_ = std::make_unique<TMainTabPZs>();
    list_->SetK8EnvObject(this, &GetK8Context());
}

void TK8_ZBMng_Frame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption(XJLL_FUNC_TITLE[fmMain]);
    InitXJLLPZFilterInfo(GetK8Context().GetCurrPeriod(), filter_);
    InitPZFilterTabCtrl(StatusTabs, fmMain);
    // The dialog starts from the defaults set above. Cancelling it closes the screen before any
    // voucher is loaded.
    if (!CallPZFilterForm(fmMain, this, filter_)) {
        CloseParentForm(true);
        return;
    }
    UpdateFilterStatus(filter_, StatusTabs);
    LoadPZs();
    RefreshPZList();
}

void TK8_ZBMng_Frame::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    // current_ points into list_, so it is cleared before the list is destroyed.
    current_ = nullptr;
    list_.reset();
}

void TK8_ZBMng_Frame::LoadPZs() {
    current_ = nullptr;
    allRow_ = false;
    list_->LoadPZList(filter_.FromPeriod, filter_.ToPeriod);
}

void TK8_ZBMng_Frame::RefreshPZList() {
    PZListView.Clear();
    // The cast gives this row's data the same pointer type as the voucher rows, since any_cast
    // matches the stored type exactly.
    PZListView.AddItem("-", {"全部", ""}, static_cast<TMainTabPZ*>(nullptr));
    for (int v = 0; v < list_->GetCount(); ++v) {
        TMainTabPZ& voucher = list_->GetItem(v);
        PZListView.AddItem(std::to_string(voucher.GetPeriod()),
                           {platform::DateToStr(voucher.GetDate()), voucher.GetGroupNumber()}, &voucher);
    }
    StatusLabel.SetCaption(" 列表中共有" + std::to_string(list_->GetCount()) + "张凭证");
    // The first voucher is selected, or the "全部" row when there is none.
    PZListView.SetItemIndex(PZListView.Items.size() >= 2 ? 1 : 0);
    // Choosing row 0 does not change current_, so it is cleared first. With no vouchers it then
    // stays null and the actions on the current voucher are disabled.
    current_ = nullptr;
    PZListSelected();
}

void TK8_ZBMng_Frame::PZListSelected() {
    const int row = PZListView.ItemIndex();
    allRow_ = row == 0;
    if (row > 0) current_ = std::any_cast<TMainTabPZ*>(PZListView.Items[size_t(row)].Data);
    else if (row < 0) current_ = nullptr;
    RefreshPZItems();
}

// Fills a new row and also redraws an existing one. Cash is shown opposite the entry's account: a
// credit entry gives cash then account, any other entry account then cash. An item ID of 0 leaves
// the name blank.
void TK8_ZBMng_Frame::AssignListItem(platform::TListViewItem& row, TMainTabPZItem& entry) {
    const std::string account = entry.Rec.KMCode + " " + entry.Rec.KMName;
    const bool credit = entry.GetItemOrient() == pdCredit;
    row.Caption = entry.Rec.Digest;
    row.SubItems = {credit ? "现金" : account, credit ? account : "现金", FloatToStrEx(entry.GetMoneyNum()),
                    entry.XJXMID ? GetItemNameByID(entry.XJXMID, this) : "", FloatToStrEx(entry.AnalPrice)};
    row.ImageIndex = entry.GetHasAnaled() ? 74 : 30;
    row.Data = &entry;
}

void TK8_ZBMng_Frame::RefreshPZItems() {
    ItemListView.Clear();
    if (!allRow_ && !current_) {
        ItemLabel.SetCaption("");
        return;
    }
    // Vouchers stay in the upper list even if none of their entries pass. With three entries of
    // which one passes, one row is added and counted.
    const auto show = [this](TMainTabPZ& voucher) {
        for (int i = 0; i < voucher.GetCount(); ++i)
            if (voucher.GetItem(i).Check(filter_)) AssignListItem(ItemListView.AddItem(""), voucher.GetItem(i));
    };
    if (allRow_) {
        for (int v = 0; v < list_->GetCount(); ++v) show(list_->GetItem(v));
    } else {
        show(*current_);
    }
    ItemLabel.SetCaption("列表中共有：" + std::to_string(ItemListView.Items.size()) + "条分录");
}

TMainTabPZItem* TK8_ZBMng_Frame::SelectedEntry() const {
    const int row = ItemListView.ItemIndex();
    if (row < 0 || row >= int(ItemListView.Items.size())) return nullptr;
    return std::any_cast<TMainTabPZItem*>(ItemListView.Items[size_t(row)].Data);
}

void TK8_ZBMng_Frame::ChangeFilter() {
    const int from = filter_.FromPeriod, to = filter_.ToPeriod;
    if (!CallPZFilterForm(fmMain, this, filter_)) return;
    UpdateFilterStatus(filter_, StatusTabs);
    // Only a changed range, such as 3 to 3 becoming 3 to 4, needs a reload; otherwise the chosen
    // voucher is kept.
    if (filter_.FromPeriod != from || filter_.ToPeriod != to) {
        LoadPZs();
        RefreshPZList();
    } else {
        RefreshPZItems();
    }
}

void TK8_ZBMng_Frame::AfterAnal() {
    // Under the unanalysed filter the entries just analysed would drop out of sight, so the filter
    // is turned to analysed and the list refilled.
    if (filter_.Has(pfcStatus) && !filter_.Status) {
        filter_.Status = true;
        RefreshPZItems();
        UpdateFilterStatus(filter_, StatusTabs);
        platform::K8MsgHint("过滤条件自动从未分析切换为已分析！");
        return;
    }
    // Rows are redrawn in place without testing the filter again, which keeps their number and
    // order.
    for (auto& row : ItemListView.Items) AssignListItem(row, *std::any_cast<TMainTabPZItem*>(row.Data));
}

void TK8_ZBMng_Frame::Anal(bool all) {
    if (!all && !current_) return;
    if (!(all ? list_->AutoAnalAll(this) : list_->AutoAnal(*current_, this))) {
        platform::K8MsgHint("凭证分录分析失败！");
        return;
    }
    AfterAnal();
}

void TK8_ZBMng_Frame::Modify() {
    TMainTabPZItem* entry = SelectedEntry();
    // A double-click gets here without passing through the action's enabled state, so a missing
    // selection is caught here.
    if (!entry) return;
    const int itemID = ChooseXJXMItem(this);
    if (!itemID) return;
    if (!list_->ManualAnal(*entry, itemID)) {
        platform::K8MsgHint("修改分录失败！");
        return;
    }
    AfterAnal();
}

void TK8_ZBMng_Frame::Undo(bool all) {
    if (!all && !current_) return;
    if (!(all ? list_->UndoAll() : list_->Undo(*current_))) {
        platform::K8MsgHint("凭证分录撤销失败！");
        return;
    }
    // The list is refilled, not redrawn, so undone entries leave it while the analysed filter is
    // on.
    RefreshPZItems();
}

}  // namespace cashflow_client
