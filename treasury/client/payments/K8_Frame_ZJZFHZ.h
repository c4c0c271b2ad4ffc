// The top organisation's direct-payment summaries ("直接支付汇总"): the
// applications transferred to the summary are grouped into a named summary
// bill; summaries are undone, reported to the finance office (the exchange
// file through the export frame, then the mark), exported, given their
// approved amounts and transferred back for approval.
//
// The summary last opened is remembered by its number; a successful report
// or export forgets it ("0"), so the same opening cannot report twice.
#pragma once

#include <memory>
#include <string>

#include "K8_Frame_HZJHName.h"
#include "K8_Util_YSLRBillUICtrl.h"
#include "platform/screens/frames.h"

namespace treasury_client {

inline constexpr platform::ClassID ZJZFHZFrameID = 0x13220093;
inline constexpr int32_t ZJZFHZBillFormatID = 14231;

class TK8FrmZJZFHZ : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmZJZFHZ, 0x13220093);

    TK8FrmZJZFHZ();
    ~TK8FrmZJZFHZ() override;
    uint32_t GetDefaultSvcID() const override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    void RefreshList();
    void LoadZCLX(const std::string& kind);
    void LoadZJXZ(const std::string& kind);
    // The code of a combo item "code|name" without "_"; "" without "|".
    static std::string GetBMFromStr(const std::string& text);
    // text padded on the left with fill up to length; longer texts stay.
    static std::string PLeftStr(const std::string& text, char fill, size_t length);
    void PageControlLeftChange();
    void ActionList1Update();
    void K8LVBillListDblClick(platform::TListView& list);
    void K8Btn_SplitterClick();
    void SetSplitterBtn();

    void ActHZExecute();
    void ActCXHZExecute();
    void ActSBCZExecute();
    void ActDCExecute();
    void ActCXSBExecute();
    void ActZHDExecute();
    void ActFZXZExecute();

    const std::string& RememberedNumber() const { return hzNumber_; }
    bool BillTabShown() const;
    TZJZFSQModelUtil* Util() const { return util_.get(); }

private:
    bool OnSummaryPage() const;
    void ShowBillTab(bool shown);
    // Hints "请选择一张直接支付汇总单!" and answers false while no bill shows.
    bool NeedSummary();
    // Opens the export frame for the remembered summary; answers the filter's outcome.
    bool Export(bool& cancelled);
    bool HasNumber() const { return !hzNumber_.empty() && hzNumber_ != "0"; }

    std::unique_ptr<TZJZFSQModelUtil> util_;
    std::string hzNumber_;
    int32_t billFormatID_ = 0;

    platform::TToolBar ToolBar1{this, "ToolBar1"};
    platform::TK8Panel plLeft{this, "plLeft"};
    platform::TPageControl PageControlLeft{&plLeft, "PageControlLeft"};
    platform::TTabSheet tsWHZ{&PageControlLeft, "tsWHZ", "未汇总"};
    platform::TGroupBox gbWHZ{&tsWHZ, "gbWHZ", "申请单查询条件"};
    platform::TLabel lbZCLX{&gbWHZ, "lbZCLX", "支出类型："};
    platform::TComboBox lcbZCLX{&gbWHZ, "lcbZCLX"};
    platform::TLabel lbZJXZ{&gbWHZ, "lbZJXZ", "资金性质："};
    platform::TComboBox lcbZJXZ{&gbWHZ, "lcbZJXZ"};
    platform::TListView K8LVBillList{&tsWHZ, "K8LVBillList"};
    platform::TTabSheet tsYHZ{&PageControlLeft, "tsYHZ", "已汇总"};
    platform::TGroupBox gbYHZ{&tsYHZ, "gbYHZ", "汇总单查询条件"};
    platform::TLabel lbHZZCLX{&gbYHZ, "lbHZZCLX", "支出类型："};
    platform::TComboBox lcbHZZCLX{&gbYHZ, "lcbHZZCLX"};
    platform::TLabel lbHZZJXZ{&gbYHZ, "lbHZZJXZ", "资金性质："};
    platform::TComboBox lcbHZZJXZ{&gbYHZ, "lcbHZZJXZ"};
    platform::TListView K8LVHZBillList{&tsYHZ, "K8LVHZBillList"};
    platform::TSplitter Splitter1{this, "Splitter1"};
    platform::TButton K8Btn_Splitter{this, "K8Btn_Splitter", "<<"};
    platform::TPageControl PageControl1{this, "PageControl1"};
    platform::TTabSheet tsBill{&PageControl1, "tsBill", "直接支付汇总单"};

    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction ActZHD{&ActionList1, "ActZHD", "转核定"};
    platform::TAction ActHZ{&ActionList1, "ActHZ", "汇总"};
    platform::TAction ActCXHZ{&ActionList1, "ActCXHZ", "撤消汇总"};
    platform::TAction ActSBCZ{&ActionList1, "ActSBCZ", "上报财政"};
    platform::TAction ActFZXZ{&ActionList1, "ActFZXZ", "反选"};
    platform::TAction ActZPFS{&ActionList1, "ActZPFS", "置批复数"};
    platform::TAction ActSave{&ActionList1, "ActSave", "保存"};
    platform::TAction ActDC{&ActionList1, "ActDC", "导出"};
    platform::TAction ActPrint{&ActionList1, "ActPrint", "打印"};
    platform::TAction ActClose{&ActionList1, "ActClose", "退出"};
    platform::TAction ActCXSB{&ActionList1, "ActCXSB", "撤消上报"};
};

}  // namespace treasury_client
