// The purchase voucher list screens. "采购生成凭证" (0x12020045) lists the
// voucher source rows without voucher of the conditions chosen in
// "查询条件" (0x12020048); the ticked rows become voucher data rows, saved
// by group (store group first) and turned into merged vouchers. The
// cancellation screen "采购取消凭证" (0x12020046, K8JXC_Frame_UnCreatePZ.h)
// lists the rows that have vouchers and removes them again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Util_CGFilter.h"
#include "K8JXC_Util_CGVoucher.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/collection.h"
#include "platform/core/currency.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TCreatePzCtrl2;
}
namespace purchase_jobs {
class TLoadYSDDataJob;
}

namespace purchase_client {

// What both list screens share: the tool bar, the grid of voucher source
// rows with its tick column, the condition atom and the voucher control.
class TCGPzListFrame : public platform::TK8ClientBaseFrame, protected platform::IGridDataEvent {
public:
    TCGPzListFrame();
    ~TCGPzListFrame() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TActionList Actions{this, "Actions"};
    platform::TAction Act_Query{&Actions, "Act_Query", "查询"};
    platform::TAction Act_SelAll{&Actions, "Act_SelAll", "全选"};
    platform::TAction Act_ClearAll{&Actions, "Act_ClearAll", "全清"};
    platform::TAction Act_Print{&Actions, "Act_Print", "打印"};
    platform::TAction Act_Close{&Actions, "Act_Close", "退出"};
    platform::TK8GridView GvPz{this, "GvPz"};

    const platform::TQELCollection& Rows() const { return rows_; }
    platform::TGridViewSelect& Selector() { return select_; }
    TJXCCGCreatePzCondiAtom& Condition() const { return *atom_; }
    platform::TBillSymbolList& Symbols() const { return *symbols_; }

    void Query();
    void LoadInfo();
    void SelectAll(bool selected);
    void Print();

protected:
    // The screen's own texts and fields.
    virtual std::string Title() const = 0;
    virtual std::string LayoutKey() const = 0;
    virtual std::string PrintTitle() const = 0;
    virtual bool ShowsBillKind() const = 0;
    virtual void FillQuery(purchase_jobs::TLoadYSDDataJob& job) = 0;
    virtual void AfterLoad() {}
    // Opens the condition dialog; false when it was cancelled.
    bool AskCondition();
    // The ticked rows' indexes in grid order.
    std::vector<int> TickedRows() const;
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;

    platform::TQELCollection rows_;
    platform::TGridViewSelect select_{GvPz};
    std::unique_ptr<TJXCCGCreatePzCondiAtom> atom_;
    std::unique_ptr<platform::TCreatePzCtrl2> ctrl_;
    std::unique_ptr<platform::TBillSymbolList> symbols_;
    bool filling_ = false;
};

class TFrmCreatePZ : public TCGPzListFrame {
public:
    K8_CLASS(TFrmCreatePZ, 0x12020045);
    TFrmCreatePZ();
    void CustomizeFrame() override;
    int GetHelpContext() const { return 10040100; }

    platform::TAction Act_CreatePZ{&Actions, "Act_CreatePZ", "生成凭证"};
    platform::TPanel BottomPanel{this, "BottomPanel"};
    platform::TLabel LblTotal{&BottomPanel, "LblTotal", "合计金额:"};
    platform::TEdit TotalPriceCE{&BottomPanel, "TotalPriceCE"};

    void CreatePZ();
    platform::Currency Total() const { return total_; }

protected:
    std::string Title() const override { return "采购生成凭证"; }
    std::string LayoutKey() const override { return "JXCCGNewCGCreatePZ"; }
    std::string PrintTitle() const override { return "生成凭证"; }
    bool ShowsBillKind() const override { return true; }
    void FillQuery(purchase_jobs::TLoadYSDDataJob& job) override;
    void AfterLoad() override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;

private:
    void ShowTotal();
    TCGVoucherGroups groups_;
    platform::Currency total_;
    std::vector<bool> ticked_;
};

}  // namespace purchase_client
