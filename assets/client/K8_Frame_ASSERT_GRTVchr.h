// The bill list screen of bill management (批量入账 / 单据管理), voucher
// generation and batch delete (批量删除): a kind, a state and a date range,
// a page of bills with tick boxes, and the actions on the ticked bills.
#pragma once

#include <memory>
#include <vector>

#include "K8_Util_ASSERT_Filter.h"
#include "K8_Util_ASSERT_GRTVchr.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace assets_client {

class TK8ASSERTGenerateVchr : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8ASSERTGenerateVchr, 0x12630014);
    TK8ASSERTGenerateVchr();
    ~TK8ASSERTGenerateVchr() override;
    // The help context of the screen's kind: bill management 9030100, voucher generation 9040200,
    // batch delete 9030200 (0 before the opening message gave the kind).
    int GetHelpContext() const;
    // The title bitmap (a bitmap resource of the platform).
    static const char* TitlePicture() { return "TopBarBmpRes"; }

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void CustomizeFrame() override;

    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction ConfirmAllAction{&Actions, "actConfirmAll", "全部确认"};
    platform::TAction ConfirmAction{&Actions, "actConfirm", "确认"};
    platform::TAction UnConfirmAction{&Actions, "actUnConfirm", "反确认"};
    platform::TAction VchrAction{&Actions, "actGRTVchr", "凭证生成"};
    platform::TAction CancelVchrAction{&Actions, "actCancelVchr", "取消"};
    platform::TAction DeleteAction{&Actions, "actDelete", "删除"};
    platform::TAction BillAction{&Actions, "actBill", "单据"};
    platform::TAction SelAllAction{&Actions, "actSelAll", "全选"};
    platform::TAction UnSelAllAction{&Actions, "actUnSelAll", "全清"};
    platform::TAction ExitAction{&Actions, "actExit", "退出"};
    platform::TAction ShowAllAction{&Actions, "actShowAll", "显示全部"};
    platform::TAction QueryAction{&Actions, "actQuery", "查询"};
    platform::TAction FirstAction{&Actions, "actFirst", "首页"};
    platform::TAction PriorAction{&Actions, "actPrior", "上页"};
    platform::TAction NextAction{&Actions, "actNext", "下页"};
    platform::TAction LastAction{&Actions, "actLast", "尾页"};

    platform::TComboBox KindCombo{this, "cbBillType"};
    platform::TLabel KindLabel{this, "lbBillType", "原始单据类型"};
    platform::TEdit CatalogEdit{this, "edCatalog"};
    platform::TLabel CatalogLabel{this, "lbCatalog", "分类代码"};
    platform::TLabel DateLabel{this, "lbDate", "单据日期"};
    platform::TDateEdit DateFrom{this, "dtFrom"};
    platform::TDateEdit DateTo{this, "dtTo"};
    platform::TCheckBox AllDatesCheck{this, "cbAllDates"};
    platform::TRadioGroup StateGroup{this, "rgState"};
    platform::TK8GridView Grid{this, "sgBills"};
    platform::TMemo MessageMemo{this, "mmMessage"};

    TK8ASSERTGRTVchrUtil* List() const { return list_.get(); }
    TK8GRTVChrDispUtil* Disp() const { return disp_.get(); }
    assets_jobs::TBillMngType MngType() const { return mngType_; }
    // The row shown in grid row (1-based), nullptr when none.
    platform::TK8CacheItem* RowAt(int gridRow) const;

private:
    void FilterBillMng(platform::TQELFilterEvent& e, assets_jobs::TK8AssetBillMngFilter& msg);
    void KindChanged();
    void StateChanged();
    void Query(assets_jobs::TPageOpeType ope);
    void ShowRow(platform::TK8CacheItem* row, int index);
    void BuildColumns();
    void SetAllSelected(bool flag);
    bool Confirm(bool confirm);
    void ShowMessageText(const std::string& text);

    // The type the opening message gave: the message itself lives only while
    // it is broadcast, so its type is kept, not the message.
    assets_jobs::TBillMngType mngType_ = assets_jobs::btNone;
    std::unique_ptr<TK8ASSERTGRTVchrUtil> list_;
    std::unique_ptr<TK8GRTVChrDispUtil> disp_;
    std::vector<platform::TK8CacheItem*> rows_;
    std::vector<std::string> columns_;
};

}  // namespace assets_client
