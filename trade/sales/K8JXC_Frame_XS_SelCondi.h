// The condition frame of the sales reference pick ("单据过滤条件"): the bill
// date range, customer, salesman, store and department (edited in a row of
// the order heads) and the contract or order number the model asks for.
// OK needs a customer.
#pragma once

#include <memory>

#include "K8JXC_Util_XSFilter.h"
#include "platform/billdesign/billdata.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace sales_client {

class TFrmSelCondi : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmSelCondi, 0x12320004);
    TFrmSelCondi();
    ~TFrmSelCondi() override;
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TGroupBox GroupBox1{this, "GroupBox1", "过滤条件"};
    platform::TLabel Label1{&GroupBox1, "Label1", "单据日期"};
    platform::TDateEdit StartDateDP{&GroupBox1, "StartDateDP"};
    platform::TLabel Label2{&GroupBox1, "Label2", "到"};
    platform::TDateEdit EndDateDP{&GroupBox1, "EndDateDP"};
    platform::TLabel Label3{&GroupBox1, "Label3", "客户"};
    platform::TButtonEdit CustBEdt{&GroupBox1, "CustBEdt"};
    platform::TLabel Label4{&GroupBox1, "Label4", "业务员"};
    platform::TButtonEdit YWYBEdt{&GroupBox1, "YWYBEdt"};
    platform::TLabel Label5{&GroupBox1, "Label5", "仓库"};
    platform::TButtonEdit StoreBEdt{&GroupBox1, "StoreBEdt"};
    platform::TLabel Label6{&GroupBox1, "Label6", "部门"};
    platform::TButtonEdit BMBEdt{&GroupBox1, "BMBEdt"};
    platform::TLabel RefCodeLb{&GroupBox1, "RefCodeLb"};
    platform::TEdit RefCodeEdit{&GroupBox1, "RefCodeEdit"};
    platform::TButton OKBt{this, "OKBt", "确定(&O)"};
    platform::TButton CancelBt{this, "CancelBt", "取消(&C)"};

    void OKBtClick();
    void CancelBtClick() { SetModalResult(2); }
    platform::TK8CacheItem& Row() const { return *row_; }

private:
    TJXCXSBillSelCondiAtom* atom_ = nullptr;
    std::unique_ptr<platform::TK8CacheItem> row_;
    std::unique_ptr<platform::TK8CtrlColumnSets> sets_;
};

}  // namespace sales_client
