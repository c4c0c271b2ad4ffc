// The condition screen ("过滤条件设置") of the store transfer processors:
// dates and bill numbers edited in the processor's condition; out store,
// in store and their keepers in a private transfer head row copied into the
// processor's filter row on OK. Cancel leaves the processor as it was.
#pragma once

#include <memory>

#include "K8_BillModel_JXC_KJDBD.h"
#include "platform/billdesign/billdata.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace stock_client {

class TKJDBDProcessFilterCondiFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TKJDBDProcessFilterCondiFrame, 0x12120054);
    TKJDBDProcessFilterCondiFrame();
    ~TKJDBDProcessFilterCondiFrame() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void FinalFrame() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    platform::TPanel BillStatusPanel{this, "BillStatusPanel", "状    态："};
    platform::TLabel BillDateLabel{this, "BillDateLabel", "单据日期："};
    platform::TDateEdit BillDateFromDatePickEdit{this, "BillDateFromDatePickEdit"};
    platform::TLabel BillDateToLabel{this, "BillDateToLabel", "到："};
    platform::TDateEdit BillDateToDatePickEdit{this, "BillDateToDatePickEdit"};
    platform::TLabel BillCodeLabel{this, "BillCodeLabel", "单据编号："};
    platform::TEdit BillCodeFromEdit{this, "BillCodeFromEdit"};
    platform::TLabel BillCodeToLabel{this, "BillCodeToLabel", "到："};
    platform::TEdit BillCodeToEdit{this, "BillCodeToEdit"};
    platform::TLabel StoreOutLabel{this, "StoreOutLabel", "调出仓库："};
    platform::TButtonEdit StoreOutEdit{this, "StoreOutEdit"};
    platform::TLabel StoreInLabel{this, "StoreInLabel", "调入仓库："};
    platform::TButtonEdit StoreInEdit{this, "StoreInEdit"};
    platform::TLabel OutManLabel{this, "OutManLabel", "调出库管："};
    platform::TButtonEdit OutManEdit{this, "OutManEdit"};
    platform::TLabel InManLabel{this, "InManLabel", "调入库管："};
    platform::TButtonEdit InManEdit{this, "InManEdit"};
    platform::TButton OkButton{this, "OkButton", "确定(&O)"};
    platform::TButton CancelButton{this, "CancelButton", "取消(&C)"};

    void FilterCondi(TK8JXCKJDBDBillProcessor& processor);
    void OkButtonClick();
    int HelpContext() const { return helpContext_; }

private:
    TK8JXCKJDBDBillProcessor* processor_ = nullptr;
    std::unique_ptr<platform::TK8CacheItem> headRow_;
    std::unique_ptr<platform::TK8CtrlColumnSets> headSets_;
    int helpContext_ = 0;
};

}  // namespace stock_client
