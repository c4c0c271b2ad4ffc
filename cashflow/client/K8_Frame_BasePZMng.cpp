#include "K8_Frame_BasePZMng.h"

#include "CommonFunc.h"
#include "PZFilter.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace cashflow_client {

K8_REGISTER_FRAMES(TK8_DJDDMng_Frame, TK8_TSMng_Frame);

namespace {

// The account of an entry on its side and "现金" on the other: (debit, credit).
std::pair<std::string, std::string> EntrySides(const TBaseCashPZItem& entry) {
    const std::string account = entry.Rec.KMCode + " " + entry.Rec.KMName;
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
    PZListView.OnSelectItem = [this](platform::TListView&, int, bool selected) {
        if (selected) PZListSelected();
    };
    PZListView.OnClick = [this](platform::TComponent&) { PZListSelected(); };
    ActFilter.OnExecute = [this](platform::TComponent&) { ChangeFilter(); };
    ActCancelFilter.OnExecute = [this](platform::TComponent&) {
        filter_.Criteria.clear();
        UpdateFilterStatus(filter_, StatusTabs);
        RefreshPZList();
    };
    ActCancelFilter.OnUpdate = [this](platform::TComponent&) { ActCancelFilter.SetVisible(!filter_.Criteria.empty()); };
    ActSplitCurrent.OnExecute = [this](platform::TComponent&) { SplitOrUndo(true); };
    ActUndoCurrent.OnExecute = [this](platform::TComponent&) { SplitOrUndo(false); };
    ActSplitAll.OnExecute = [this](platform::TComponent&) { SplitOrUndoAll(true); };
    ActUndoAll.OnExecute = [this](platform::TComponent&) { SplitOrUndoAll(false); };
    for (platform::TAction* action : {&ActSplitCurrent, &ActUndoCurrent})
        action->OnUpdate = [this, action](platform::TComponent&) { action->SetEnabled(current_ != nullptr); };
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
    if (!CallPZFilterForm(module_, this, filter_)) {
        CloseParentForm(true);
        return;
    }
    UpdateFilterStatus(filter_, StatusTabs);
    LoadPZs();
    RefreshPZList();
}

void TK8_BasePZMng_Frame::LoadPZs() {
    current_ = nullptr;
    PZs().LoadPZList(filter_.FromPeriod, filter_.ToPeriod);
}

void TK8_BasePZMng_Frame::ChangeFilter() {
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
        filter_.Criteria.erase(pfcStatus);
    }
}

void TK8_BasePZMng_Frame::StatusTabChanged(int tab) {
    SetStatusCriterion(tab != 0, tab == 1);
    RefreshPZList();
}

void TK8_BasePZMng_Frame::FillPZListView(const std::function<bool(TBaseCashPZ&)>& passes) {
    TBaseCashPZ* keep = current_;
    PZListView.Clear();
    current_ = nullptr;
    for (int v = 0; v < PZs().GetCount(); ++v) {
        TBaseCashPZ& voucher = PZs().GetBaseItem(v);
        if (!passes(voucher)) continue;
        PZListView.AddItem(std::to_string(voucher.GetPeriod()),
                           {platform::DateToStr(voucher.GetDate()), voucher.GetGroupNumber()}, &voucher);
    }
    SelectPZ(keep);
}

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

TBaseCashPZItem* TK8_BasePZMng_Frame::EntryOf(const platform::TListView& list, int row) {
    if (row < 0 || row >= int(list.Items.size())) return nullptr;
    return std::any_cast<TBaseCashPZItem*>(list.Items[size_t(row)].Data);
}

void TK8_BasePZMng_Frame::SelectEntry(TBaseCashPZItem* entry) {
    for (platform::TListView* list : {&DebitListView, &CreditListView})
        for (int i = 0; i < int(list->Items.size()); ++i)
            if (EntryOf(*list, i) == entry) {
                list->SetItemIndex(i);
                break;
            }
}

// ---- the offset screen

TK8_DJDDMng_Frame::TK8_DJDDMng_Frame() {
    for (platform::TListView* list : {&DebitListView, &CreditListView}) {
        InitListViewHead(*list, DJDDPZItemLIST_Heads, DJDDPZItemLIST_HeadWidths);
        list->OnItemChecked = [this](platform::TListView& l, int row) { EntryChecked(l, row); };
    }
    DebitListView.Columns[3].Width = 60;
    CreditListView.Columns[2].Width = 60;
    DebitListView.OnDblClick = [this](platform::TComponent&) { SplitTwo(DebitListView, CreditListView); };
    CreditListView.OnDblClick = [this](platform::TComponent&) { SplitTwo(CreditListView, DebitListView); };
    ActAnalCurrent.SetVisible(false);
    ActPreAnal.OnExecute = [this](platform::TComponent&) { PreAnal(); };
    ActPreAnal.OnUpdate = [this](platform::TComponent&) { ActPreAnal.SetEnabled(CurrentPZ() != nullptr); };
}

void TK8_DJDDMng_Frame::InitFrame() {
    TK8_BasePZMng_Frame::InitFrame();
    SetModule(fmMulti);
    list_ = std::make_unique<TMultiPZs>();
    list_->SetK8EnvObject(this, &GetK8Context());
}

void TK8_DJDDMng_Frame::FinalFrame() {
    TK8_BasePZMng_Frame::FinalFrame();
    list_.reset();
}

void TK8_DJDDMng_Frame::AssignListItem(platform::TListViewItem& row, TBaseCashPZItem& entry) {
    TK8_BasePZMng_Frame::AssignListItem(row, entry);
    auto& item = static_cast<TMultiPZItem&>(entry);
    row.Caption = PZItemPartInSplit[item.SplitMark ? 1 : 0];
    row.Checked = item.SplitMark;
    row.SubItems.push_back(FloatToStrEx(item.SplitNum));
    row.SubItems.push_back("");
}

void TK8_DJDDMng_Frame::RefreshPZList() {
    FillPZListView([this](TBaseCashPZ& voucher) { return static_cast<TMultiPZ&>(voucher).Check(filter_); });
}

void TK8_DJDDMng_Frame::EntryChecked(platform::TListView& list, int row) {
    auto* item = static_cast<TMultiPZItem*>(EntryOf(list, row));
    if (!item || list.Items[size_t(row)].Checked == item->SplitMark) return;
    if (item->SwitchMark()) {
        list.Items[size_t(row)].Caption = PZItemPartInSplit[item->SplitMark ? 1 : 0];
        platform::K8MsgHint("更新凭证分录是否参与抵减标记成功！");
    } else {
        platform::K8MsgHint("更新凭证分录是否参与抵减标记失败！");
        list.Items[size_t(row)].Checked = item->SplitMark;
    }
}

void TK8_DJDDMng_Frame::SplitTwo(platform::TListView& list, platform::TListView& other) {
    auto* item = static_cast<TMultiPZItem*>(EntryOf(list, list.ItemIndex()));
    if (!item) return;
    if (item->GetIsZero()) {
        platform::K8MsgHint("当前分录抵减金额已经为0，不能再抵减。");
        return;
    }
    auto* otherItem = static_cast<TMultiPZItem*>(EntryOf(other, other.ItemIndex()));
    if (!otherItem) {
        platform::K8MsgHint("请选择要抵减的对方科目。");
        return;
    }
    if (otherItem->GetIsZero()) {
        platform::K8MsgHint("对方分录抵减金额已经为0，不能再抵减。");
        return;
    }
    auto& voucher = static_cast<TMultiPZ&>(*item->Owner);
    if (!voucher.SplitTwo(*item, *otherItem)) {
        platform::K8MsgHint("抵减凭证分录失败！");
        return;
    }
    if (SwitchesToSplit()) {
        AutoChangeFilter(&voucher, item, otherItem);
        platform::K8MsgHint("过滤条件自动从未抵减切换为已抵减！");
        return;
    }
    list.Items[size_t(list.ItemIndex())].SubItems[4] = FloatToStrEx(item->SplitNum);
    other.Items[size_t(other.ItemIndex())].SubItems[4] = FloatToStrEx(otherItem->SplitNum);
}

void TK8_DJDDMng_Frame::AutoChangeFilter(TBaseCashPZ* voucher, TBaseCashPZItem* first, TBaseCashPZItem* second) {
    SetStatusCriterion(true, true);
    UpdateFilterStatus(filter_, StatusTabs);
    RefreshPZList();
    SelectPZ(voucher);
    if (first) SelectEntry(first);
    if (second) SelectEntry(second);
}

void TK8_DJDDMng_Frame::SplitOrUndo(bool split) {
    TBaseCashPZ* voucher = CurrentPZ();
    if (!voucher) return;
    if (!list_->SplitOrUndo(static_cast<TMultiPZ&>(*voucher), split)) {
        platform::K8MsgHint(split ? "凭证抵减失败！" : "凭证撤销失败！");
        return;
    }
    if (split && SwitchesToSplit()) {
        AutoChangeFilter(voucher, nullptr, nullptr);
        platform::K8MsgHint("过滤条件自动从未抵减切换为已抵减！");
        return;
    }
    RefreshPZList();
    SelectPZ(voucher);
}

void TK8_DJDDMng_Frame::SplitOrUndoAll(bool split) {
    TBaseCashPZ* voucher = CurrentPZ();
    if (!list_->SplitOrUndoAll(split)) {
        platform::K8MsgHint(split ? "凭证抵减失败！" : "凭证撤销失败！");
        return;
    }
    if (split && SwitchesToSplit()) {
        AutoChangeFilter(voucher, nullptr, nullptr);
        platform::K8MsgHint("过滤条件自动从未抵减切换为已抵减！");
        return;
    }
    RefreshPZList();
    SelectPZ(voucher);
}

void TK8_DJDDMng_Frame::PreAnal() {
    const auto accounts = FetchXJLLAccountRows(this);
    for (platform::TListView* list : {&DebitListView, &CreditListView})
        for (int i = 0; i < int(list->Items.size()); ++i) {
            auto* item = static_cast<TMultiPZItem*>(EntryOf(*list, i));
            std::string text;
            const TXJLLAccountRow* account = item->GetIsZero() ? nullptr : FindXJLLAccountRow(accounts, item->Rec.KMCode);
            if (account) {
                const bool credit = item->GetItemOrient() == pdCredit;
                const int flow = credit ? account->CreditItem : account->DebitItem;
                if (flow) {
                    const std::string name = GetItemNameByID(flow, this);
                    platform::TBaseDataGetGivenDataFilterAtom atom(platform::tbl_CashFlowItem);
                    atom.SetUserDynamicFilter(
                        [flow](platform::TBaseDataAtom&, platform::TK8CacheItem& row) { return row.FieldByName("RwID").AsInteger() == flow; });
                    DoFilterObject(atom, 1);
                    const auto rows = atom.Rows();
                    text = "(" + (rows.empty() ? std::string() : rows.front()->FieldByName("StdCode").AsString()) + ")" + name;
                } else {
                    text = credit ? "未设置科目的贷方流向" : "未设置科目的借方流向";
                }
            }
            list->Items[size_t(i)].SubItems[5] = text;
        }
}

// ---- the special-voucher screen

TK8_TSMng_Frame::TK8_TSMng_Frame() {
    for (platform::TListView* list : {&DebitListView, &CreditListView}) {
        InitListViewHead(*list, TSPZItemLIST_Heads, TSPZItemLIST_HeadWidths);
        list->OnItemChecked = [this](platform::TListView& l, int row) { EntryChecked(l, row); };
    }
    DebitListView.Columns[3].Width = 60;
    CreditListView.Columns[2].Width = 60;
    DebitListView.OnDblClick = [this](platform::TComponent&) { SplitTwo(DebitListView, CreditListView); };
    CreditListView.OnDblClick = [this](platform::TComponent&) { SplitTwo(CreditListView, DebitListView); };
    ActUndoCurrent.SetCaption("撤销当前抵减");
    ActUndoAll.SetCaption("撤销全部抵减");
    ActAnalCurrent.OnExecute = [this](platform::TComponent&) { Anal(true, false); };
    ActAnalAll.OnExecute = [this](platform::TComponent&) { Anal(false, false); };
    ActUndoAnalCurrent.OnExecute = [this](platform::TComponent&) { Anal(true, true); };
    ActUndoAnalAll.OnExecute = [this](platform::TComponent&) { Anal(false, true); };
    ActModify.OnExecute = [this](platform::TComponent&) { Modify(); };
    ActDelete.OnExecute = [this](platform::TComponent&) { DeleteVoucher(); };
    for (platform::TAction* action : {&ActAnalCurrent, &ActUndoAnalCurrent, &ActDelete})
        action->OnUpdate = [this, action](platform::TComponent&) { action->SetEnabled(CurrentPZ() != nullptr); };
    for (platform::TAction* action : {&ActAnalAll, &ActUndoAnalAll})
        action->OnUpdate = [this, action](platform::TComponent&) { action->SetEnabled(list_ && list_->GetCount() > 0); };
    ActModify.OnUpdate = [this](platform::TComponent&) {
        bool enabled = false;
        for (platform::TListView* list : {&DebitListView, &CreditListView}) {
            auto* item = static_cast<TSpecialPZItem*>(EntryOf(*list, list->ItemIndex()));
            enabled = enabled || (item && item->IsInfected);
        }
        ActModify.SetEnabled(enabled);
    };
}

void TK8_TSMng_Frame::InitFrame() {
    TK8_BasePZMng_Frame::InitFrame();
    SetModule(fmSpeci);
    list_ = std::make_unique<TSpecialPZs>();
    list_->SetK8EnvObject(this, &GetK8Context());
}

void TK8_TSMng_Frame::FinalFrame() {
    TK8_BasePZMng_Frame::FinalFrame();
    list_.reset();
}

bool TK8_TSMng_Frame::ShowsEntry(const TBaseCashPZItem& entry) const {
    return static_cast<const TSpecialPZItem&>(entry).Check(filter_);
}

void TK8_TSMng_Frame::AssignListItem(platform::TListViewItem& row, TBaseCashPZItem& entry) {
    TK8_BasePZMng_Frame::AssignListItem(row, entry);
    auto& item = static_cast<TSpecialPZItem&>(entry);
    row.Caption = PZItemPartInSplit[item.SplitMark ? 1 : 0];
    row.Checked = item.SplitMark;
    const int prop = item.GetKMProp();
    row.SubItems.push_back(FloatToStrEx(item.GetSplitNum()));
    row.SubItems.push_back(prop >= 0 && prop < int(KMXJLLPropChineseName.size()) ? KMXJLLPropChineseName[size_t(prop)] : "");
    row.SubItems.push_back(FloatToStrEx(item.InfectPrice));
    row.SubItems.push_back(item.IsInfected && item.FBXJXMID ? GetItemNameByID(item.FBXJXMID, this) : "");
    row.ImageIndex = item.IsInfected ? 32 : 31;
}

void TK8_TSMng_Frame::RefreshPZList() {
    FillPZListView([](TBaseCashPZ&) { return true; });
    TotalLabel.SetCaption(Current() ? Current()->StatInfectResult() + " " : "");
}

void TK8_TSMng_Frame::ShowCurrentAgain() {
    RefreshPZItems();
    TotalLabel.SetCaption(Current() ? Current()->StatInfectResult() + " " : "");
}

void TK8_TSMng_Frame::EntryChecked(platform::TListView& list, int row) {
    auto* item = static_cast<TSpecialPZItem*>(EntryOf(list, row));
    if (!item || list.Items[size_t(row)].Checked == item->SplitMark) return;
    if (!item->GetIsOperating()) {
        platform::K8MsgHint("非经营活动科目分录不能参与抵减！");
        list.Items[size_t(row)].Checked = item->SplitMark;
        return;
    }
    if (item->SwitchMark()) {
        list.Items[size_t(row)].Caption = PZItemPartInSplit[item->SplitMark ? 1 : 0];
        platform::K8MsgHint("更新凭证分录是否参与抵减标记成功！");
    } else {
        platform::K8MsgHint("更新凭证分录是否参与抵减标记失败！");
        list.Items[size_t(row)].Checked = item->SplitMark;
    }
}

void TK8_TSMng_Frame::SplitTwo(platform::TListView& list, platform::TListView& other) {
    auto* item = static_cast<TSpecialPZItem*>(EntryOf(list, list.ItemIndex()));
    if (!item) return;
    if (!item->GetIsOperating()) {
        platform::K8MsgHint("非经营活动科目分录不能参与抵减！");
        return;
    }
    if (item->GetIsZero()) {
        platform::K8MsgHint("当前分录影响金额已经为0，不能再抵减。");
        return;
    }
    auto* otherItem = static_cast<TSpecialPZItem*>(EntryOf(other, other.ItemIndex()));
    if (!otherItem) {
        platform::K8MsgHint("请选择要抵减的对方科目。");
        return;
    }
    if (!otherItem->GetIsOperating()) {
        platform::K8MsgHint("非经营活动科目分录不能参与抵减！");
        return;
    }
    if (otherItem->GetIsZero()) {
        platform::K8MsgHint("对方分录影响金额已经为0，不能再抵减。");
        return;
    }
    if (!static_cast<TSpecialPZ&>(*item->Owner).SplitTwo(*item, *otherItem)) {
        platform::K8MsgHint("抵减凭证分录失败！");
        return;
    }
    list.Items[size_t(list.ItemIndex())].SubItems[6] = FloatToStrEx(item->InfectPrice);
    other.Items[size_t(other.ItemIndex())].SubItems[6] = FloatToStrEx(otherItem->InfectPrice);
}

void TK8_TSMng_Frame::Anal(bool current, bool undo) {
    if (current && !Current()) return;
    bool done;
    if (current) done = undo ? list_->UndoAnal(*Current()) : list_->DoAnal(*Current(), this);
    else done = undo ? list_->UnAnalAll() : list_->AnalAll(this);
    if (!done) {
        platform::K8MsgHint(undo ? "凭证分录撤销失败！" : "凭证分录分析失败！");
        return;
    }
    ShowCurrentAgain();
}

void TK8_TSMng_Frame::SplitOrUndo(bool split) {
    if (!Current()) return;
    if (!list_->SplitOrUndo(*Current(), split)) {
        platform::K8MsgHint(split ? "凭证抵减失败！" : "凭证撤销失败！");
        return;
    }
    ShowCurrentAgain();
}

void TK8_TSMng_Frame::SplitOrUndoAll(bool split) {
    if (!list_->SplitOrUndoAll(split)) {
        platform::K8MsgHint(split ? "凭证抵减失败！" : "凭证撤销失败！");
        return;
    }
    ShowCurrentAgain();
}

void TK8_TSMng_Frame::Modify() {
    const int itemID = ChooseXJXMItem(this);
    if (!itemID) return;
    auto* debit = static_cast<TSpecialPZItem*>(EntryOf(DebitListView, DebitListView.ItemIndex()));
    auto* credit = static_cast<TSpecialPZItem*>(EntryOf(CreditListView, CreditListView.ItemIndex()));
    if (!list_->ManualAnal(debit, credit, itemID)) {
        platform::K8MsgHint("凭证分录修改失败！");
        return;
    }
    const std::string name = GetItemNameByID(itemID, this);
    if (debit && debit->IsInfected) DebitListView.Items[size_t(DebitListView.ItemIndex())].SubItems[7] = name;
    if (credit && credit->IsInfected) CreditListView.Items[size_t(CreditListView.ItemIndex())].SubItems[7] = name;
}

void TK8_TSMng_Frame::DeleteVoucher() {
    if (!Current() || !platform::K8MsgAsk("确定要删除所选择的凭证吗？", false)) return;
    if (!list_->DeletePZ(*Current())) {
        platform::K8MsgHint("删除凭证失败！");
        return;
    }
    LoadPZs();
    RefreshPZList();
}

}  // namespace cashflow_client
