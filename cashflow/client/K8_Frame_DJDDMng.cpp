/*
 * Offsets debit entries against credit entries of a voucher, either two chosen by hand or through
 * the engine for one voucher or all of them. InitFrame creates the engine list, and the vouchers
 * and entries that come from the base class are cast to the TMulti types, so that list must hold
 * nothing else. After a success the screen is updated in place or refilled; when SwitchesToSplit
 * returns true, the filter moves to the offset status instead and the voucher is selected again.
 */
#include "K8_Frame_DJDDMng.h"

#include "CommonFunc.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/screens/msgbox.h"

namespace cashflow_client {

K8_REGISTER_FRAMES(TK8_DJDDMng_Frame);

// ---- the offset screen

TK8_DJDDMng_Frame::TK8_DJDDMng_Frame() {
    InitEntryLists(DJDDPZItemLIST_Heads, DJDDPZItemLIST_HeadWidths);
    ActAnalCurrent.SetVisible(false);
    ActPreAnal.OnExecute = [this](platform::TComponent&) { PreAnal(); };
    ActPreAnal.OnUpdate = [this](platform::TComponent&) { ActPreAnal.SetEnabled(CurrentPZ() != nullptr); };
}

void TK8_DJDDMng_Frame::InitFrame() {
    TK8_BasePZMng_Frame::InitFrame();
    // The base class takes the title, the filter form and the tabs from the module, so it is set
    // before CustomizeFrame needs it.
    SetModule(fmMulti);
    list_ = std::make_unique<TMultiPZs>();
    list_->SetK8EnvObject(this, &GetK8Context());
}

void TK8_DJDDMng_Frame::FinalFrame() {
    TK8_BasePZMng_Frame::FinalFrame();
    // Released after the base has finished, because the base holds raw pointers to vouchers.
    list_.reset();
}

void TK8_DJDDMng_Frame::AssignListItem(platform::TListViewItem& row, TBaseCashPZItem& entry) {
    TK8_BasePZMng_Frame::AssignListItem(row, entry);
    auto& item = static_cast<TMultiPZItem&>(entry);
    row.Caption = PZItemPartInSplit[item.SplitMark ? 1 : 0];
    row.Checked = item.SplitMark;
    // The base filled sub-items 0 to 3, so the offset amount becomes 4 and the empty text 5.
    // SplitTwo and PreAnal write to these fixed indexes.
    row.SubItems.push_back(FloatToStrEx(item.SplitNum));
    row.SubItems.push_back("");
}

void TK8_DJDDMng_Frame::RefreshPZList() {
    FillPZListView([this](TBaseCashPZ& voucher) { return static_cast<TMultiPZ&>(voucher).Check(filter_); });
}

void TK8_DJDDMng_Frame::EntryChecked(platform::TListView& list, int row) {
    auto* item = static_cast<TMultiPZItem*>(EntryOf(list, row));
    // When the box already agrees with the mark there is nothing to store. This covers boxes set
    // in code, such as one set back after a failed update, which would otherwise switch the mark
    // again.
    if (!item || list.Items[size_t(row)].Checked == item->SplitMark) return;
    SwitchMarkOfRow(list, row, *item);
}

void TK8_DJDDMng_Frame::SplitTwo(platform::TListView& list, platform::TListView& other) {
    auto* item = static_cast<TMultiPZItem*>(EntryOf(list, list.ItemIndex()));
    if (!item) return;
    // The double-clicked entry is checked first, so the user is not asked to choose an opposite
    // entry for one that has nothing left to offset.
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
        // This refills the lists, so the function returns without touching the old rows. The entry
        // pointers stay usable because the vouchers are not loaded again.
        AutoChangeFilter(&voucher, item, otherItem);
        platform::K8MsgHint("过滤条件自动从未抵减切换为已抵减！");
        return;
    }
    // The rows are unchanged here, so rewriting the two amounts is enough and keeps both
    // selections.
    list.Items[size_t(list.ItemIndex())].SubItems[4] = FloatToStrEx(item->SplitNum);
    other.Items[size_t(other.ItemIndex())].SubItems[4] = FloatToStrEx(otherItem->SplitNum);
}

void TK8_DJDDMng_Frame::AutoChangeFilter(TBaseCashPZ* voucher, TBaseCashPZItem* first, TBaseCashPZItem* second) {
    SetStatusCriterion(true, true);
    UpdateFilterStatus(filter_, StatusTabs);
    RefreshPZList();
    // Selecting the voucher rebuilds the entry lists, so the entries can be selected only after
    // it, and the voucher only after the refresh has made its row.
    SelectPZ(voucher);
    if (first) SelectEntry(first);
    if (second) SelectEntry(second);
}

void TK8_DJDDMng_Frame::SplitOrUndo(bool split) {
    TBaseCashPZ* voucher = CurrentPZ();
    if (voucher) AfterSplitOrUndo(list_->SplitOrUndo(static_cast<TMultiPZ&>(*voucher), split), split, voucher);
}

// The current voucher plays no part in the operation; it is passed on to be selected again
// afterwards.
void TK8_DJDDMng_Frame::SplitOrUndoAll(bool split) { AfterSplitOrUndo(list_->SplitOrUndoAll(split), split, CurrentPZ()); }

void TK8_DJDDMng_Frame::AfterSplitOrUndo(bool done, bool split, TBaseCashPZ* voucher) {
    if (!done) {
        platform::K8MsgHint(split ? "凭证抵减失败！" : "凭证撤销失败！");
        return;
    }
    // Only an offset can move the filter; an undo leaves it alone.
    if (split && SwitchesToSplit()) {
        AutoChangeFilter(voucher, nullptr, nullptr);
        platform::K8MsgHint("过滤条件自动从未抵减切换为已抵减！");
        return;
    }
    RefreshPZList();
    // If the voucher no longer passes the filter, SelectPZ finds no row and leaves no voucher
    // current.
    SelectPZ(voucher);
}

void TK8_DJDDMng_Frame::PreAnal() {
    // Fetched once for the entries of both lists.
    const auto accounts = FetchXJLLAccountRows(this);
    for (platform::TListView* list : {&DebitListView, &CreditListView})
        for (int i = 0; i < int(list->Items.size()); ++i) {
            auto* item = static_cast<TMultiPZItem*>(EntryOf(*list, i));
            std::string text;
            // An entry with nothing left to offset, or an account without a row, leaves text
            // empty, and that also wipes a result from an earlier call.
            const TXJLLAccountRow* account = item->GetIsZero() ? nullptr : FindXJLLAccountRow(accounts, item->Rec.KMCode);
            if (account) {
                const bool credit = item->GetItemOrient() == pdCredit;
                // The side of the entry decides which of the account's two items applies; 0 means
                // none is set, and a notice is shown in its place.
                const int flow = credit ? account->CreditItem : account->DebitItem;
                if (flow) {
                    const std::string name = GetItemNameByID(flow, this);
                    platform::TBaseDataGetGivenDataFilterAtom atom(platform::tbl_CashFlowItem);
                    atom.SetUserDynamicFilter(
                        [flow](platform::TBaseDataAtom&, platform::TK8CacheItem& row) { return row.FieldByName("RwID").AsInteger() == flow; });
                    DoFilterObject(atom, 1);
                    const auto rows = atom.Rows();
                    // Code 01 and name A give "(01)A"; if no row has the identifier, the brackets
                    // stay empty.
                    text = "(" + (rows.empty() ? std::string() : rows.front()->FieldByName("StdCode").AsString()) + ")" + name;
                } else {
                    text = credit ? "未设置科目的贷方流向" : "未设置科目的借方流向";
                }
            }
            list->Items[size_t(i)].SubItems[5] = text;
        }
}

}  // namespace cashflow_client
