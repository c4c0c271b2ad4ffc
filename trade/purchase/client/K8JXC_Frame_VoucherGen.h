// The voucher dialogs over the bill selection dialog: "生成凭证"
// (0x12020032) offers the voucher source rows without voucher of the
// summary conditions and makes the vouchers of the rows picked (store
// group first; a failing group is restored, its vouchers removed and the
// error raised); "取消凭证" (0x12020036, K8JXC_Frame_UnVoucherGen.h) offers
// the rows with vouchers and cancels the vouchers of the rows picked.
#pragma once

#include <memory>
#include <string>

#include "K8JXC_Util_UIComm.h"
#include "platform/billdesign/billdata.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {
class TCreatePzCtrl2;
}
namespace purchase_jobs {
class TLoadYSDDataJob;
}

namespace purchase_client {

// What both dialogs share: the summary conditions on an empty voucher
// source row, the selection of source rows and the voucher control.
class TCGVoucherDialog : public platform::TK8ClientBaseFrame, public trade_common_client::IBillSelection {
public:
    TCGVoucherDialog();
    ~TCGVoucherDialog() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TGroupBox GroupBox1{this, "GroupBox1", "汇总条件设置"};
    platform::TLabel Label1{&GroupBox1, "Label1", "时间从"};
    platform::TDateEdit DpeStartDate{&GroupBox1, "DpeStartDate"};
    platform::TLabel Label2{&GroupBox1, "Label2", "至"};
    platform::TDateEdit DpeEndDate{&GroupBox1, "DpeEndDate"};
    platform::TLabel Label3{&GroupBox1, "Label3", "物品大类:"};
    platform::TButtonEdit edtWPDL{&GroupBox1, "edtWPDL"};
    platform::TLabel Label4{&GroupBox1, "Label4", "部  门:"};
    platform::TButtonEdit edtDept{&GroupBox1, "edtDept"};
    platform::TLabel Label5{&GroupBox1, "Label5", "仓    库:"};
    platform::TButtonEdit edtStore{&GroupBox1, "edtStore"};
    platform::TButton BtnOK{this, "BtnOK", "提取"};
    platform::TButton BtnClose{this, "BtnClose", "关闭"};

    bool GetCanMutilSelect() override { return true; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    uint32_t GetDataTableID() override;
    std::string GetFormatedString(const std::string& text, int32_t columnID) override {
        (void)columnID;
        return text;
    }
    void FetchDataCollection(platform::TQELCollection& collection) override;

    void Extract();
    platform::TK8CacheItem& ConditionRow() const { return *condition_; }
    platform::TBillSymbolList& Symbols() const { return *symbols_; }

protected:
    virtual void FillCondition(purchase_jobs::TLoadYSDDataJob& job) = 0;
    virtual const char* SuccessText() const = 0;

    std::unique_ptr<platform::TK8CacheItem> condition_;
    std::unique_ptr<platform::TK8CtrlColumnSets> conditionSets_;
    std::unique_ptr<platform::TCreatePzCtrl2> ctrl_;
    std::unique_ptr<platform::TBillSymbolList> symbols_;
};

class TFrmGenVoucher : public TCGVoucherDialog {
public:
    K8_CLASS(TFrmGenVoucher, 0x12020032);
    TFrmGenVoucher();
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TLabel Label6{&GroupBox1, "Label6", "验收员:"};
    platform::TButtonEdit edtYHY{&GroupBox1, "edtYHY"};

    void FeedBackSelectedList(trade_common_client::TQELList& list) override;
    // The inspector condition: a row of the payables source documents.
    platform::TK8CacheItem& InspectorRow() const { return *inspector_; }

protected:
    void FillCondition(purchase_jobs::TLoadYSDDataJob& job) override;
    const char* SuccessText() const override { return "生成凭证成功!"; }

private:
    void LookupInspector();
    std::unique_ptr<platform::TK8CacheItem> inspector_;
};

}  // namespace purchase_client
