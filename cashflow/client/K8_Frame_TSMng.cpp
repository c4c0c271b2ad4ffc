/*
 * Lets the user analyse vouchers, offset their entries against each other, assign items by hand
 * and delete vouchers. The constructor binds the actions to handlers, the handlers pass the work
 * to list_, and a false result gives a message and leaves the rows as they are. After success the
 * screen is brought up to date as narrowly as the change allows: single cells for a pair or a
 * manual item, the current voucher's entries for an analysis, a full reload after a deletion.
 * list_ exists only between InitFrame and FinalFrame, so the handlers that use it must run between
 * the two.
 */
#include "K8_Frame_TSMng.h"

#include "CommonFunc.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/screens/msgbox.h"

namespace cashflow_client {

K8_REGISTER_FRAMES(TK8_TSMng_Frame);

// ---- the special-voucher screen

TK8_TSMng_Frame::TK8_TSMng_Frame() {
    InitEntryLists(TSPZItemLIST_Heads, TSPZItemLIST_HeadWidths);
    ActUndoCurrent.SetCaption("撤销当前抵减");
    ActUndoAll.SetCaption("撤销全部抵减");
    // The arguments are (current, undo): Anal(true, false) analyses the current voucher, and
    // Anal(false, true) undoes the analysis of the whole list.
    ActAnalCurrent.OnExecute = [this](platform::TComponent&) { Anal(true, false); };
    ActAnalAll.OnExecute = [this](platform::TComponent&) { Anal(false, false); };
    ActUndoAnalCurrent.OnExecute = [this](platform::TComponent&) { Anal(true, true); };
    ActUndoAnalAll.OnExecute = [this](platform::TComponent&) { Anal(false, true); };
    ActModify.OnExecute = [this](platform::TComponent&) { Modify(); };
    ActDelete.OnExecute = [this](platform::TComponent&) { DeleteVoucher(); };
    // action is captured by value because the handler outlives the loop; a reference to the loop
    // variable would dangle.
    for (platform::TAction* action : {&ActAnalCurrent, &ActUndoAnalCurrent, &ActDelete})
        action->OnUpdate = [this, action](platform::TComponent&) { action->SetEnabled(CurrentPZ() != nullptr); };
    // list_ is tested first because an update may come while there is no list, before InitFrame or
    // after FinalFrame.
    for (platform::TAction* action : {&ActAnalAll, &ActUndoAnalAll})
        action->OnUpdate = [this, action](platform::TComponent&) { action->SetEnabled(list_ && list_->GetCount() > 0); };
    // One selected entry with IsInfected set, on either side, is enough, since Modify treats the
    // two sides separately.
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
    // The base class finishes while list_ still exists, because PZs() dereferences it; resetting
    // the list first would leave that call nothing to refer to.
    TK8_BasePZMng_Frame::FinalFrame();
    list_.reset();
}

bool TK8_TSMng_Frame::ShowsEntry(const TBaseCashPZItem& entry) const {
    // The cast is unchecked and relies on the entries coming from a TSpecialPZs list, which is
    // what PZs() hands to the base class.
    return static_cast<const TSpecialPZItem&>(entry).Check(filter_);
}

// Appends its cells behind those of the base class. SplitTwo later rewrites cell 6 as InfectPrice
// and Modify cell 7 as the item name, so adding or reordering cells here or in the base means
// changing those indexes too.
void TK8_TSMng_Frame::AssignListItem(platform::TListViewItem& row, TBaseCashPZItem& entry) {
    TK8_BasePZMng_Frame::AssignListItem(row, entry);
    auto& item = static_cast<TSpecialPZItem&>(entry);
    row.Caption = PZItemPartInSplit[item.SplitMark ? 1 : 0];
    row.Checked = item.SplitMark;
    const int prop = item.GetKMProp();
    row.SubItems.push_back(FloatToStrEx(item.GetSplitNum()));
    // A property outside the name table shows as an empty cell instead of reading past the table.
    row.SubItems.push_back(prop >= 0 && prop < int(KMXJLLPropChineseName.size()) ? KMXJLLPropChineseName[size_t(prop)] : "");
    row.SubItems.push_back(FloatToStrEx(item.InfectPrice));
    row.SubItems.push_back(item.IsInfected && item.FBXJXMID ? GetItemNameByID(item.FBXJXMID, this) : "");
    row.ImageIndex = item.IsInfected ? 32 : 31;
}

void TK8_TSMng_Frame::RefreshPZList() {
    // The filter accepts each voucher, so nothing is held back from the list here.
    FillPZListView([](TBaseCashPZ&) { return true; });
    TotalLabel.SetCaption(Current() ? Current()->StatInfectResult() + " " : "");
}

// Serves operations that change entries but not the set of vouchers: it redraws the entries and
// the total without refilling the voucher list.
void TK8_TSMng_Frame::ShowCurrentAgain() {
    RefreshPZItems();
    TotalLabel.SetCaption(Current() ? Current()->StatInfectResult() + " " : "");
}

void TK8_TSMng_Frame::EntryChecked(platform::TListView& list, int row) {
    auto* item = static_cast<TSpecialPZItem*>(EntryOf(list, row));
    // The null test comes first because the row index is used right after it. A check that already
    // equals SplitMark needs no work, which also ends the matter if resetting the check below
    // raises the event again.
    if (!item || list.Items[size_t(row)].Checked == item->SplitMark) return;
    if (!item->GetIsOperating()) {
        platform::K8MsgHint("非经营活动科目分录不能参与抵减！");
        list.Items[size_t(row)].Checked = item->SplitMark;
        return;
    }
    SwitchMarkOfRow(list, row, *item);
}

// The tests run from the entry's own state to the partner's, and the first that fails gives its
// message and stops. Both entries must be operating ones with an amount left, so nothing has been
// changed when a test fails.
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
    // Only the amount cells of the two rows are rewritten, so the lists are not rebuilt and both
    // selections stay.
    list.Items[size_t(list.ItemIndex())].SubItems[6] = FloatToStrEx(item->InfectPrice);
    other.Items[size_t(other.ItemIndex())].SubItems[6] = FloatToStrEx(otherItem->InfectPrice);
}

void TK8_TSMng_Frame::Anal(bool current, bool undo) {
    // Only the single-voucher form needs a current voucher; the whole-list form goes on without
    // one, and ShowCurrentAgain copes with that by testing Current() itself.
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
    // Zero means that no item was chosen, and the entries stay as they were.
    if (!itemID) return;
    auto* debit = static_cast<TSpecialPZItem*>(EntryOf(DebitListView, DebitListView.ItemIndex()));
    auto* credit = static_cast<TSpecialPZItem*>(EntryOf(CreditListView, CreditListView.ItemIndex()));
    if (!list_->ManualAnal(debit, credit, itemID)) {
        platform::K8MsgHint("凭证分录修改失败！");
        return;
    }
    const std::string name = GetItemNameByID(itemID, this);
    // Either pointer is null when its list has no selected entry, hence the test. A side without
    // IsInfected keeps its old cell text.
    if (debit && debit->IsInfected) DebitListView.Items[size_t(DebitListView.ItemIndex())].SubItems[7] = name;
    if (credit && credit->IsInfected) CreditListView.Items[size_t(CreditListView.ItemIndex())].SubItems[7] = name;
}

void TK8_TSMng_Frame::DeleteVoucher() {
    if (!Current() || !platform::K8MsgAsk("确定要删除所选择的凭证吗？", false)) return;
    if (!list_->DeletePZ(*Current())) {
        platform::K8MsgHint("删除凭证失败！");
        return;
    }
    // The vouchers are loaded again before the view is refilled, so the view does not show the
    // deleted one.
    LoadPZs();
    RefreshPZList();
}

}  // namespace cashflow_client
