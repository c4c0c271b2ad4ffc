// The special-voucher screen: analysis, offsetting, manual items, deleting a
// voucher and the effect totals.
#pragma once

#include <memory>

#include "K8_Frame_BasePZMng.h"

namespace cashflow_client {

// The special-voucher screen (特殊凭证).
class TK8_TSMng_Frame : public TK8_BasePZMng_Frame {
public:
    K8_CLASS(TK8_TSMng_Frame, 0x11e20016);
    TK8_TSMng_Frame();
    void InitFrame() override;
    void FinalFrame() override;

    // ActionList belongs to the base class, which is fully constructed before these members, so
    // its address is ready for use here.
    platform::TAction ActAnalAll{&ActionList, "ActAnalAll", "分析全部"};
    platform::TAction ActUndoAnalCurrent{&ActionList, "ActUndoAnalCurrent", "撤销当前分析"};
    platform::TAction ActUndoAnalAll{&ActionList, "ActUndoAnalAll", "撤销全部分析"};
    platform::TAction ActModify{&ActionList, "ActModify", "修改"};
    platform::TAction ActDelete{&ActionList, "ActDelete", "删除"};
    platform::TLabel TotalLabel{this, "lbTotal"};

    // Dereferences list_ without a test; valid only after InitFrame and before FinalFrame.
    TSpecialPZs& List() { return *list_; }

protected:
    TBaseCashPZs& PZs() override { return *list_; }
    void AssignListItem(platform::TListViewItem& row, TBaseCashPZItem& entry) override;
    void SplitOrUndo(bool split) override;
    void SplitOrUndoAll(bool split) override;
    void RefreshPZList() override;
    bool ShowsEntry(const TBaseCashPZItem& entry) const override;

private:
    // The downcast holds because PZs() gives the base a TSpecialPZs list. With no current voucher
    // the result is null, which callers must test.
    TSpecialPZ* Current() const { return static_cast<TSpecialPZ*>(CurrentPZ()); }
    // Private here, yet still reached through the base class, since access is checked at the
    // caller's static type and not at the override.
    void EntryChecked(platform::TListView& list, int row) override;
    void SplitTwo(platform::TListView& list, platform::TListView& other) override;
    void Anal(bool current, bool undo);
    void Modify();
    void DeleteVoucher();
    void ShowCurrentAgain();

    // Created by InitFrame and released by FinalFrame, so the frame object can exist without it.
    std::unique_ptr<TSpecialPZs> list_;
};

}  // namespace cashflow_client
