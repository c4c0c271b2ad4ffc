// The base of the voucher management screens: a voucher list of a period
// range with status tabs, the current voucher's debit and credit entries,
// the filter, and the offset and undo actions the screens fill in.
#pragma once

#include <string>

#include "K8_Base_XJLL.h"
#include "K8_XJLLUI_Common.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"

namespace cashflow_client {

class TK8_BasePZMng_Frame : public platform::TK8ClientBaseFrame {
public:
    TK8_BasePZMng_Frame();
    ~TK8_BasePZMng_Frame() override;
    // The voucher management screens' help context.
    int GetHelpContext() const { return 7040200; }

    uint32_t GetDefaultSvcID() const override { return platform::cashflow_jobs::XJLLServiceID; }
    void CustomizeFrame() override;

    platform::TActionList ActionList{this, "ActionList"};
    platform::TAction ActFilter{&ActionList, "ActFilter", "过滤"};
    platform::TAction ActCancelFilter{&ActionList, "ActCancelFilter", "取消过滤"};
    platform::TAction ActSplitCurrent{&ActionList, "ActSplitCurrent", "抵减当前"};
    platform::TAction ActUndoCurrent{&ActionList, "ActUndoCurrent", "撤销当前"};
    platform::TAction ActSplitAll{&ActionList, "ActSplitAll", "抵减全部"};
    platform::TAction ActUndoAll{&ActionList, "ActUndoAll", "撤销全部"};
    platform::TAction ActAnalCurrent{&ActionList, "ActAnalCurrent", "分析当前"};
    platform::TAction ActExit{&ActionList, "ActExit", "退出"};

    platform::TTabSet StatusTabs{this, "StatusTabs"};
    platform::TLabel StatusLabel{this, "lbStatus"};
    platform::TListView PZListView{this, "PZListView"};
    platform::TLabel DebitLabel{this, "lbDebit", "  借方分录："};
    platform::TListView DebitListView{this, "DebitListView"};
    platform::TLabel CreditLabel{this, "lbCredit", "  贷方分录："};
    platform::TListView CreditListView{this, "CreditListView"};

    const TPZFilterRec& Filter() const { return filter_; }
    TBaseCashPZ* CurrentPZ() const { return current_; }

protected:
    // The screen's engine list.
    virtual TBaseCashPZs& PZs() = 0;
    // Fills an entry row (the base: digest, debit account, credit account,
    // amount as its sub-items).
    virtual void AssignListItem(platform::TListViewItem& row, TBaseCashPZItem& entry);
    virtual void SplitOrUndo(bool split) = 0;
    virtual void SplitOrUndoAll(bool split) = 0;
    virtual void RefreshPZList() = 0;
    // Does the entry show under the filter.
    virtual bool ShowsEntry(const TBaseCashPZItem&) const { return true; }

    void SetModule(TFuncModule module) { module_ = module; }
    TFuncModule Module() const { return module_; }
    void LoadPZs();
    // The list rows of the vouchers that pass.
    void FillPZListView(const std::function<bool(TBaseCashPZ&)>& passes);
    // Selects the row of the voucher (none: no current voucher).
    void SelectPZ(TBaseCashPZ* voucher);
    void RefreshPZItems();
    // The entry of a list row (nullptr when none).
    static TBaseCashPZItem* EntryOf(const platform::TListView& list, int row);
    // Selects the row of the entry in its list.
    void SelectEntry(TBaseCashPZItem* entry);
    void SetStatusCriterion(bool on, bool status);
    // Both entry lists with the heads (the cash column of each side 60
    // wide): a check-box click goes to EntryChecked, a double-click to
    // SplitTwo with the opposite list.
    template <size_t N>
    void InitEntryLists(const std::array<const char*, N>& heads, const std::array<int, N>& widths) {
        for (platform::TListView* list : {&DebitListView, &CreditListView}) InitListViewHead(*list, heads, widths);
        ConnectEntryLists();
    }
    virtual void EntryChecked(platform::TListView&, int) {}
    virtual void SplitTwo(platform::TListView&, platform::TListView&) {}
    // The participation mark of a row's entry switched after its box was
    // clicked: told, or the box set back when it cannot be stored.
    template <class Item>
    void SwitchMarkOfRow(platform::TListView& list, int row, Item& item) {
        platform::TListViewItem& shown = list.Items[size_t(row)];
        if (item.SwitchMark()) {
            shown.Caption = PZItemPartInSplit[item.SplitMark ? 1 : 0];
            platform::K8MsgHint("更新凭证分录是否参与抵减标记成功！");
        } else {
            platform::K8MsgHint("更新凭证分录是否参与抵减标记失败！");
            shown.Checked = item.SplitMark;
        }
    }
    TPZFilterRec filter_;

private:
    void ConnectEntryLists();
    void PZListSelected();
    void ChangeFilter();
    void StatusTabChanged(int tab);

    TFuncModule module_ = fmMulti;
    TBaseCashPZ* current_ = nullptr;
};

// The chosen cash-flow item's row identifier; 0 when none was chosen.
int ChooseXJXMItem(platform::TQELClientBaseFrame* frame);

}  // namespace cashflow_client
