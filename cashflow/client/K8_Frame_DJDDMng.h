// The offset screen of the vouchers with several debit and several credit
// entries: participation marks, pairwise offset and the flow-item preview.
#pragma once

#include <memory>

#include "K8_Frame_BasePZMng.h"

namespace cashflow_client {

// The offset screen (抵减凭证) of the vouchers with several debit and
// several credit entries.
class TK8_DJDDMng_Frame : public TK8_BasePZMng_Frame {
public:
    K8_CLASS(TK8_DJDDMng_Frame, 0x11e20014);
    TK8_DJDDMng_Frame();
    void InitFrame() override;
    void FinalFrame() override;

    platform::TAction ActPreAnal{&ActionList, "ActPreAnal", "预分析"};

    TMultiPZs& List() { return *list_; }

protected:
    TBaseCashPZs& PZs() override { return *list_; }
    void AssignListItem(platform::TListViewItem& row, TBaseCashPZItem& entry) override;
    void SplitOrUndo(bool split) override;
    void SplitOrUndoAll(bool split) override;
    void RefreshPZList() override;

private:
    void EntryChecked(platform::TListView& list, int row) override;
    void SplitTwo(platform::TListView& list, platform::TListView& other) override;
    void AfterSplitOrUndo(bool done, bool split, TBaseCashPZ* voucher);
    void AutoChangeFilter(TBaseCashPZ* voucher, TBaseCashPZItem* first, TBaseCashPZItem* second);
    void PreAnal();
    bool SwitchesToSplit() const { return filter_.Has(pfcStatus) && !filter_.Status; }

    std::unique_ptr<TMultiPZs> list_;
};

}  // namespace cashflow_client
