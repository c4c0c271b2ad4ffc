/*
 * Shows the vouchers of a period range and splits the entries of the current one into a debit and
 * a credit list. CustomizeFrame asks for the filter, loads the vouchers and has the derived screen
 * refresh the list; later filter changes reload only when the period range differs. The rows hold
 * raw pointers to vouchers and entries, so a reload must be followed by a refresh before a row is
 * used. Changes of selection end in PZListSelected, which takes current_ from the selected row and
 * rebuilds both entry lists. The derived screen must have its module and engine list ready before
 * CustomizeFrame runs.
 */
#include "K8_Frame_BasePZMng.h"

#include "CommonFunc.h"
#include "PZFilter.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace cashflow_client {

namespace {

// The account of an entry on its side and "现金" on the other: (debit, credit).
std::pair<std::string, std::string> EntrySides(const TBaseCashPZItem& entry) {
    const std::string account = entry.Rec.KMCode + " " + entry.Rec.KMName;
    // For code 2202 with name A, a debit entry gives ("2202 A", "现金") and a credit entry gives
    // ("现金", "2202 A").
    return entry.GetItemOrient() == pdCredit ? std::pair<std::string, std::string>{"现金", account}
                                             : std::pair<std::string, std::string>{account, "现金"};
}

}  // namespace

int ChooseXJXMItem(platform::TQELClientBaseFrame* frame) {
    return ChooseXJLLBaseRow(platform::tbl_CashFlowItem, frame).ID;
}

// ---- the base

TK8_BasePZMng_Frame::TK8_BasePZMng_Frame() {
    InitListViewHead(PZListView, PZLIST_Heads, PZLIST_HeadWidths);
    for (platform::TListView* list : {&DebitListView, &CreditListView}) {
        list->CheckBoxes = true;
        list->ReadOnly = true;
    }
    // Deselection is ignored here; SelectPZ calls PZListSelected itself when it drops the
    // selection.
    PZListView.OnSelectItem = [this](platform::TListView&, int, bool selected) {
        if (selected) PZListSelected();
    };
    PZListView.OnClick = [this](platform::TComponent&) { PZListSelected(); };
    ActFilter.OnExecute = [this](platform::TComponent&) { ChangeFilter(); };
    ActCancelFilter.OnExecute = [this](platform::TComponent&) {
        // The period range is not among the criteria and stays as it is, so the loaded vouchers
        // are still the right ones and a refresh is enough.
        filter_.Criteria.clear();
        UpdateFilterStatus(filter_, StatusTabs);
        RefreshPZList();
    };
    ActCancelFilter.OnUpdate = [this](platform::TComponent&) { ActCancelFilter.SetVisible(!filter_.Criteria.empty()); };
    ActSplitCurrent.OnExecute = [this](platform::TComponent&) { SplitOrUndo(true); };
    ActUndoCurrent.OnExecute = [this](platform::TComponent&) { SplitOrUndo(false); };
    ActSplitAll.OnExecute = [this](platform::TComponent&) { SplitOrUndoAll(true); };
    ActUndoAll.OnExecute = [this](platform::TComponent&) { SplitOrUndoAll(false); };
    // The pointer is captured by value, since the loop variable is gone by the time the handler
    // runs.
    for (platform::TAction* action : {&ActSplitCurrent, &ActUndoCurrent})
        action->OnUpdate = [this, action](platform::TComponent&) { action->SetEnabled(current_ != nullptr); };
    // These depend on the vouchers loaded, not on the rows shown. PZs() is pure virtual, so it may
    // be called only from the handler, not from this constructor itself.
    for (platform::TAction* action : {&ActSplitAll, &ActUndoAll})
        action->OnUpdate = [this, action](platform::TComponent&) { action->SetEnabled(PZs().GetCount() > 0); };
    ActExit.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    StatusTabs.OnChange = [this](platform::TTabSet&, int tab, bool&) { StatusTabChanged(tab); };
}

TK8_BasePZMng_Frame::~TK8_BasePZMng_Frame() = default;

void TK8_BasePZMng_Frame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption(XJLL_FUNC_TITLE[size_t(module_)]);
    InitXJLLPZFilterInfo(GetK8Context().GetCurrPeriod(), filter_);
    InitPZFilterTabCtrl(StatusTabs, module_);
    // If the user leaves the filter form without confirming, the screen closes before anything is
    // loaded.
    if (!CallPZFilterForm(module_, this, filter_)) {
        CloseParentForm(true);
        return;
    }
    UpdateFilterStatus(filter_, StatusTabs);
    LoadPZs();
    RefreshPZList();
}

void TK8_BasePZMng_Frame::LoadPZs() {
    // Dropped first, as it points to a voucher of the list about to be loaded again. The old rows
    // still do so afterwards, which is why both callers go on to RefreshPZList.
    current_ = nullptr;
    PZs().LoadPZList(filter_.FromPeriod, filter_.ToPeriod);
}

void TK8_BasePZMng_Frame::ChangeFilter() {
    // Kept because the form writes into filter_. Going from periods 1-3 to 1-4 reloads; a new
    // criterion within 1-3 only filters the loaded vouchers again.
    const int from = filter_.FromPeriod, to = filter_.ToPeriod;
    if (!CallPZFilterForm(module_, this, filter_)) return;
    if (filter_.FromPeriod != from || filter_.ToPeriod != to) LoadPZs();
    UpdateFilterStatus(filter_, StatusTabs);
    RefreshPZList();
}

void TK8_BasePZMng_Frame::SetStatusCriterion(bool on, bool status) {
    if (on) {
        filter_.Criteria.insert(pfcStatus);
        filter_.Status = status;
    } else {
        // Only the criterion is removed; filter_.Status keeps its last value.
        filter_.Criteria.erase(pfcStatus);
    }
}

void TK8_BasePZMng_Frame::StatusTabChanged(int tab) {
    // Tab 0 removes the status criterion, tab 1 asks for status true, and any other tab for status
    // false.
    SetStatusCriterion(tab != 0, tab == 1);
    RefreshPZList();
}

void TK8_BasePZMng_Frame::FillPZListView(const std::function<bool(TBaseCashPZ&)>& passes) {
    // Remembered before the rows go. After LoadPZs it is nullptr, so the first row is then
    // selected.
    TBaseCashPZ* keep = current_;
    PZListView.Clear();
    current_ = nullptr;
    for (int v = 0; v < PZs().GetCount(); ++v) {
        TBaseCashPZ& voucher = PZs().GetBaseItem(v);
        if (!passes(voucher)) continue;
        // The address is stored as TBaseCashPZ*, and any_cast accepts only exactly that type; a
        // pointer to a derived class stored here would make the later casts throw.
        PZListView.AddItem(std::to_string(voucher.GetPeriod()),
                           {platform::DateToStr(voucher.GetDate()), voucher.GetGroupNumber()}, &voucher);
    }
    StatusLabel.SetCaption(" 列表中共有" + std::to_string(PZListView.Items.size()) + "张凭证");
    // The voucher shown before stays selected; else the first one is.
    for (const auto& row : PZListView.Items)
        if (keep && std::any_cast<TBaseCashPZ*>(row.Data) == keep) return SelectPZ(keep);
    SelectPZ(PZListView.Items.empty() ? nullptr : std::any_cast<TBaseCashPZ*>(PZListView.Items.front().Data));
}

// With nullptr, or a voucher that has no row under the filter, the selection is dropped and the
// entry lists are emptied. PZListSelected is called directly, so the refresh does not depend on
// SetItemIndex raising an event.
void TK8_BasePZMng_Frame::SelectPZ(TBaseCashPZ* voucher) {
    for (int i = 0; voucher && i < int(PZListView.Items.size()); ++i)
        if (std::any_cast<TBaseCashPZ*>(PZListView.Items[size_t(i)].Data) == voucher) {
            PZListView.SetItemIndex(i);
            PZListSelected();
            return;
        }
    if (PZListView.ItemIndex() >= 0) PZListView.SetItemIndex(-1);
    PZListSelected();
}

void TK8_BasePZMng_Frame::PZListSelected() {
    const int row = PZListView.ItemIndex();
    current_ = row < 0 ? nullptr : std::any_cast<TBaseCashPZ*>(PZListView.Items[size_t(row)].Data);
    RefreshPZItems();
}

void TK8_BasePZMng_Frame::AssignListItem(platform::TListViewItem& row, TBaseCashPZItem& entry) {
    const auto [debit, credit] = EntrySides(entry);
    // Sub-items 0 to 3. Derived screens append theirs after these and address them by index, so
    // the order matters.
    row.SubItems = {entry.Rec.Digest, debit, credit, FloatToStrEx(entry.GetMoneyNum())};
    row.Data = &entry;
}

void TK8_BasePZMng_Frame::RefreshPZItems() {
    DebitListView.Clear();
    CreditListView.Clear();
    if (!current_) {
        DebitLabel.SetCaption("");
        CreditLabel.SetCaption("");
        return;
    }
    for (int i = 0; i < current_->GetCount(); ++i) {
        TBaseCashPZItem& entry = current_->GetBaseItem(i);
        if (!ShowsEntry(entry)) continue;
        platform::TListView& list = entry.GetItemOrient() == pdCredit ? CreditListView : DebitListView;
        AssignListItem(list.AddItem(""), entry);
    }
    DebitLabel.SetCaption(" 借方共" + std::to_string(DebitListView.Items.size()) + "条分录");
    CreditLabel.SetCaption(" 贷方共" + std::to_string(CreditListView.Items.size()) + "条分录");
}

void TK8_BasePZMng_Frame::ConnectEntryLists() {
    // Column 0 is the caption, so the debit account is column 2 and the credit account column 3. A
    // debit entry has only "现金" in column 3 and a credit entry in column 2, so these can be
    // narrow. The columns must already exist, hence the call after InitListViewHead.
    DebitListView.Columns[3].Width = 60;
    CreditListView.Columns[2].Width = 60;
    for (platform::TListView* list : {&DebitListView, &CreditListView})
        list->OnItemChecked = [this](platform::TListView& l, int row) { EntryChecked(l, row); };
    DebitListView.OnDblClick = [this](platform::TComponent&) { SplitTwo(DebitListView, CreditListView); };
    CreditListView.OnDblClick = [this](platform::TComponent&) { SplitTwo(CreditListView, DebitListView); };
}

TBaseCashPZItem* TK8_BasePZMng_Frame::EntryOf(const platform::TListView& list, int row) {
    if (row < 0 || row >= int(list.Items.size())) return nullptr;
    return std::any_cast<TBaseCashPZItem*>(list.Items[size_t(row)].Data);
}

void TK8_BasePZMng_Frame::SelectEntry(TBaseCashPZItem* entry) {
    for (platform::TListView* list : {&DebitListView, &CreditListView})
        for (int i = 0; i < int(list->Items.size()); ++i)
            if (EntryOf(*list, i) == entry) {
                // A list without the entry keeps its selection, so two calls can mark one entry on
                // each side.
                list->SetItemIndex(i);
                break;
            }
}

}  // namespace cashflow_client
