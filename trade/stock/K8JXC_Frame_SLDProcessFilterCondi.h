// The condition screen ("过滤条件设置") of the requisition processors:
// dates and bill numbers edited in the processor's condition, store,
// department and person in a private requisition head row copied into the
// processor's filter row on OK; the kind becomes the requisition. Cancel
// leaves the processor as it was.
#pragma once

#include <memory>

#include "K8_BillModel_JXC_SLD.h"
#include "platform/billdesign/billdata.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace stock_client {

class TSLDProcessFilterCondiFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TSLDProcessFilterCondiFrame, 0x12120059);
    TSLDProcessFilterCondiFrame();
    ~TSLDProcessFilterCondiFrame() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void FinalFrame() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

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
    platform::TLabel DeptLabel{this, "DeptLabel", "申领部门："};
    platform::TButtonEdit DeptEdit{this, "DeptEdit"};
    platform::TLabel ManLabel{this, "ManLabel", "申 领 人："};
    platform::TButtonEdit ManEdit{this, "ManEdit"};
    platform::TButton OkButton{this, "OkButton", "确定(&O)"};
    platform::TButton CancelButton{this, "CancelButton", "取消(&C)"};

    void FilterCondi(TK8JXCSLDBillProcessor& processor);
    void OkButtonClick();
    int HelpContext() const { return helpContext_; }

private:
    TK8JXCSLDBillProcessor* processor_ = nullptr;
    std::unique_ptr<platform::TK8CacheItem> headRow_;
    std::unique_ptr<platform::TK8CtrlColumnSets> headSets_;
    int helpContext_ = 0;
};

}  // namespace stock_client
