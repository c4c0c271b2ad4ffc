// The condition screen ("过滤条件设置") of the requisition processors:
// dates and bill numbers, store, department and person; the kind becomes
// the requisition on OK.
#pragma once

#include "K8JXC_Frame_KCBillProcessFilter.h"
#include "K8_BillModel_JXC_SLD.h"

namespace stock_client {

class TSLDProcessFilterCondiFrame : public TKCBillProcessFilterFrame<TK8JXCSLDBillProcessor> {
public:
    K8_CLASS(TSLDProcessFilterCondiFrame, 0x12120059);

    platform::TRadioButton AuditedRadio{&BillStatusPanel, "AuditedRadio", "审核"};
    platform::TRadioButton UnauditedRadio{&BillStatusPanel, "UnauditedRadio", "未审核"};
    platform::TLabel StoreLabel{this, "StoreLabel", "仓    库："};
    platform::TButtonEdit StoreEdit{this, "StoreEdit"};
    platform::TLabel DeptLabel{this, "DeptLabel", "申领部门："};
    platform::TButtonEdit DeptEdit{this, "DeptEdit"};
    platform::TLabel ManLabel{this, "ManLabel", "申 领 人："};
    platform::TButtonEdit ManEdit{this, "ManEdit"};

    // Each lookup is named as its label reads (without the spacing).
    TSLDProcessFilterCondiFrame() {
        StoreEdit.SetCaption("仓库");
        DeptEdit.SetCaption("申领部门");
        ManEdit.SetCaption("申领人");
    }

protected:
    uint32_t HeadTableID() const override { return platform::stock_jobs::tbl_JXC_SLDH; }
    std::vector<std::pair<platform::TButtonEdit*, int16_t>> RefEdits() override {
        using namespace platform::stock_jobs;
        return {{&StoreEdit, sldhStore}, {&DeptEdit, sldhDept}, {&ManEdit, sldhMan}};
    }
    void ConfirmCondi(TK8JXCSLDBillProcessor& processor) override { processor.Condi.ModelID = 0x1150; }
};

}  // namespace stock_client
