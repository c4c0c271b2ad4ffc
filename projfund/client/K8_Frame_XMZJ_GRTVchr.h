// Voucher generation (凭证生成): the bills of one kind, state and date range
// with tick boxes; the vouchers of the ticked bills generated or cancelled
// through the voucher package; a bill opened from its row.
#pragma once

#include <memory>
#include <vector>

#include "K8_Util_XMZJ_GRTVchr.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace projfund_client {

class TK8XMZJGenerateVchr : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8XMZJGenerateVchr, 0x1259001D);
    TK8XMZJGenerateVchr();
    ~TK8XMZJGenerateVchr() override;
    // The title bar picture (a bitmap resource of the platform's resource data module).
    static const char* TitlePicture() { return "TopBarBmpRes"; }

    void InitFrame() override;
    void FinalFrame() override;

    platform::TActionList Actions{this, "K8ActionList"};
    platform::TAction GenerateAction{&Actions, "actGenerate", "生成"};
    platform::TAction CancelAction{&Actions, "actCancel", "取消"};
    platform::TAction BillAction{&Actions, "actBill", "单据"};
    platform::TAction SelAllAction{&Actions, "actSelAll", "全选"};
    platform::TAction UnSelAllAction{&Actions, "actUnSelAll", "全清"};
    platform::TAction ExitAction{&Actions, "actExit", "退出"};

    platform::TPanel TitlePanel{this, "pnlTitle"};
    platform::TLabel KindLabel{&TitlePanel, "lbBillType", "原始单据类型"};
    platform::TComboBox KindCombo{&TitlePanel, "cbBillType"};
    platform::TLabel DateLabel{&TitlePanel, "lbDate", "单据日期"};
    platform::TLabel FromLabel{&TitlePanel, "lbFrom", "从"};
    platform::TDateEdit DateFrom{&TitlePanel, "dtFrom"};
    platform::TLabel ToLabel{&TitlePanel, "lbTo", "到"};
    platform::TDateEdit DateTo{&TitlePanel, "dtTo"};
    platform::TButton QueryButton{&TitlePanel, "btQuery", "查询"};
    platform::TRadioGroup StateGroup{&TitlePanel, "rgState"};
    platform::TK8GridView Grid{this, "sgBills"};

    TK8XMZJGRTVchrUtil* List() const { return list_.get(); }
    TK8GRTVChrDispUtil* Disp() const { return disp_.get(); }
    // The row shown in a grid row (nullptr when none).
    platform::TK8CacheItem* RowAt(int gridRow) const;

private:
    void VisitBillData(platform::TK8CacheItem* row, int index);
    void KindChanged();
    void StateChanged();
    void EnableActions();
    void SetAllSelected(bool tick);
    void ToggleRow(int gridRow);

    std::unique_ptr<TK8XMZJGRTVchrUtil> list_;
    std::unique_ptr<TK8GRTVChrDispUtil> disp_;
    std::vector<const platform::TQELDBColumnLabel*> columns_;
};

}  // namespace projfund_client
