// The condition screen ("过滤条件设置") of the stock-in and stock-out batch
// processors: dates, bill numbers, the bill kind and the goods category are
// edited in the processor's condition; store, supplier, department, person
// and store keeper in a private head row copied into the processor's filter
// buffer on OK. Cancel leaves the processor as it was.
#pragma once

#include <memory>

#include "K8JXC_Util_KCProcessors.h"
#include "platform/billdesign/billdata.h"
#include "platform/data/reflabel.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace stock_client {

// What differs between the stock-in and the stock-out screen.
struct TKCFilterScreenKind {
    const char* KindLabel;
    uint32_t HeadTable;
    int16_t Store, Gys, Dept, Man, KGY;  // head ID columns (each followed by its code column)
};

class TKCProcessFilterCondiFrame : public platform::TK8ClientBaseFrame {
public:
    ~TKCProcessFilterCondiFrame() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void FinalFrame() override;

    platform::TLabel BillTypeLabel{this, "BillTypeLabel"};
    platform::TComboBox BillTypeComboBox{this, "BillTypeComboBox"};
    platform::TPanel BillStatusPanel{this, "BillStatusPanel", "状    态："};
    platform::TRadioButton AuditedRadio{&BillStatusPanel, "AuditedRadio", "审核"};
    platform::TRadioButton UnauditedRadio{&BillStatusPanel, "UnauditedRadio", "未审核"};
    platform::TLabel BillDateLabel{this, "BillDateLabel", "单据日期："};
    platform::TDateEdit BillDateFromDatePickEdit{this, "BillDateFromDatePickEdit"};
    platform::TLabel BillDateToLabel{this, "BillDateToLabel", "到："};
    platform::TDateEdit BillDateToDatePickEdit{this, "BillDateToDatePickEdit"};
    platform::TLabel BillCodeLabel{this, "BillCodeLabel", "单据编号："};
    platform::TEdit BillCodeFromEdit{this, "BillCodeFromEdit"};
    platform::TLabel BillCodeToLabel{this, "BillCodeToLabel", "到："};
    platform::TEdit BillCodeToEdit{this, "BillCodeToEdit"};
    platform::TLabel StoreLabel{this, "StoreLabel", "仓    库："};
    platform::TButtonEdit StoreEdit{this, "StoreEdit"};
    platform::TLabel GysLabel{this, "GysLabel", "供 应 商："};
    platform::TButtonEdit GysEdit{this, "GysEdit"};
    platform::TLabel DeptLabel{this, "DeptLabel", "部    门："};
    platform::TButtonEdit DeptEdit{this, "DeptEdit"};
    platform::TLabel ManLabel{this, "ManLabel", "领 用 人："};
    platform::TButtonEdit ManEdit{this, "ManEdit"};
    platform::TLabel KGYLabel{this, "KGYLabel", "库 管 员："};
    platform::TButtonEdit KGYEdit{this, "KGYEdit"};
    platform::TLabel WpLabel{this, "WpLabel", "物品类别："};
    platform::TButtonEdit WpBEdt{this, "WpBEdt"};
    platform::TButton OkButton{this, "OkButton", "确定(&O)"};
    platform::TButton CancelButton{this, "CancelButton", "取消(&C)"};

    // Loads the screen from the processor (the input of modes 5 and 6).
    void FilterCondi(TK8JXCKCInOutBillProcessor& processor);
    void OkButtonClick();
    void SetStatusVsb(bool visible) { BillStatusPanel.SetVisible(visible); }
    int HelpContext() const { return helpContext_; }
    TK8JXCKCInOutBillProcessor* Processor() const { return processor_; }

protected:
    explicit TKCProcessFilterCondiFrame(const TKCFilterScreenKind& kind);

private:
    const TKCFilterScreenKind* kind_;
    TK8JXCKCInOutBillProcessor* processor_ = nullptr;
    std::unique_ptr<platform::TK8CacheItem> headRow_;
    std::unique_ptr<platform::TK8CtrlColumnSets> headSets_;
    std::unique_ptr<platform::TK8RefTableLabel> refLabel_;
    std::unique_ptr<platform::TK8CtrlColumnSets> refSets_;
    int helpContext_ = 0;
};

class TRKDProcessFilterCondiFrame : public TKCProcessFilterCondiFrame {
public:
    K8_CLASS(TRKDProcessFilterCondiFrame, 0x12120051);
    TRKDProcessFilterCondiFrame();
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
};

class TCKDProcessFilterCondiFrame : public TKCProcessFilterCondiFrame {
public:
    K8_CLASS(TCKDProcessFilterCondiFrame, 0x12120052);
    TCKDProcessFilterCondiFrame();
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
};

}  // namespace stock_client
