// The screens of the stocktaking: the condition screen of stocktaking
// processing ("过滤条件设置": dates, bill numbers, store and person in
// charge), the goods initialisation ("添加物品盘点项"), the surplus prices
// ("确定盘盈物品的入库单价": by hand or the service's moving-average
// prices) and the registered screen without content.
#pragma once

#include <string>
#include <vector>

#include "K8JXC_Frame_KCBillProcessFilter.h"
#include "K8_BillModel_JXC_PDD.h"
#include "platform/billdesign/billdata.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace stock_client {

class TPDDProcessFilterCondiFrame : public TKCBillProcessFilterFrame<TK8JXCPDDBillProcessor> {
public:
    K8_CLASS(TPDDProcessFilterCondiFrame, 0x12120053);

    platform::TLabel StoreLabel{this, "StoreLabel", "仓库："};
    platform::TButtonEdit StoreEdit{this, "StoreEdit"};
    platform::TLabel FZRLabel{this, "FZRLabel", "盘点负责人："};
    platform::TButtonEdit FZREdit{this, "FZREdit"};

protected:
    uint32_t HeadTableID() const override { return platform::stock_jobs::tbl_JXC_PDDH; }
    std::vector<std::pair<platform::TButtonEdit*, int16_t>> RefEdits() override {
        using namespace platform::stock_jobs;
        return {{&StoreEdit, pddhStore}, {&FZREdit, pddhFZR}};
    }
};

// The goods a stocktaking starts with: those of the store the service
// names (optionally of one goods category, appended or replacing the
// lines), or none so that they are entered by hand.
class TK8PDInitCondiFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8PDInitCondiFrame, 0x12120062);
    TK8PDInitCondiFrame();
    void InitFrame() override;
    void CustomizeFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void FinalFrame() override;

    platform::TPanel pnlMode{this, "pnlMode"};
    platform::TRadioButton btnAuto{&pnlMode, "btnAuto", "添加上次盘点数不为零 或 有业务发生的物品项"};
    platform::TRadioButton btnMun{&pnlMode, "btnMun", "手工逐一添加盘点物品项"};
    platform::TLabel lbWPDL{this, "lbWPDL", "按物品大类过滤"};
    platform::TButtonEdit lbeWPDL{this, "lbeWPDL"};
    platform::TCheckBox ckbAppend{this, "ckbAppend", "追加物品项目(&A)"};
    platform::TButton btnOK{this, "btnOK", "确定(&O)"};
    platform::TButton btnCancel{this, "btnCancel", "取消(&C)"};

    void btnAutoClick();
    void ckbAppendClick();
    void btnOKClick();
    TK8JXCPDInitRec* Caller() const { return caller_; }

private:
    TK8JXCPDInitRec* caller_ = nullptr;
    std::unique_ptr<platform::TK8CacheItem> row_;
    std::unique_ptr<platform::TK8CtrlColumnSets> sets_;
    bool warned_ = false;
};

// The stock-in unit prices of the goods counted above their book quantity.
class TK8PYPriceFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8PYPriceFrame, 0x12120060);
    TK8PYPriceFrame();
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;

    platform::TPanel pnPrices{this, "pnPrices"};
    platform::TK8GridView grdPrices{&pnPrices, "grdPrices"};
    platform::TPanel pnBottom{this, "pnBottom"};
    platform::TRadioButton btnAVGAll{&pnBottom, "btnAVGAll", "全部取移动平均价"};
    platform::TRadioButton btnAVGPart{&pnBottom, "btnAVGPart", "未填的取移动平均价"};
    platform::TRadioButton btnM{&pnBottom, "btnM", "手工录入"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction actnOK{&Actions, "actnOK", "确定(&O)"};
    platform::TButton btnOK{&pnBottom, "btnOK"};
    platform::TButton btnCancel{&pnBottom, "btnCancel", "取消(&X)"};

    void BuildGrid();
    // The line shown in a grid row (nullptr: none).
    platform::TK8CacheItem* RowLine(int row) const;
    // The price rule of the chosen radio button (0 hand, 1 the empty ones, 2 all).
    uint8_t PriceRule() const;

private:
    void actnOKExecute();
    platform::TK8CacheItem* head_ = nullptr;
    std::vector<platform::TK8CacheItem*> lines_;  // per data row
};

// Registered without content.
class TK8PDCYFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8PDCYFrame, 0x12120063);
};

}  // namespace stock_client
