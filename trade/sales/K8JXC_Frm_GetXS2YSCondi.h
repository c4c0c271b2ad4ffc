// The condition of sales to receivables ("销售传应收条件"): the date range
// of the sales bills, a customer range, a salesman and the receivable date.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/billdesign/billdata.h"
#include "platform/core/datetime.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {
class TK8UIContext;
}

namespace sales_client {

class TK8FrmXS2YsCondi : public platform::TForm {
public:
    TK8FrmXS2YsCondi();
    ~TK8FrmXS2YsCondi() override;

    platform::TGroupBox GroupBox1{this, "GroupBox1", "条件"};
    platform::TLabel Label1{&GroupBox1, "Label1", "从"};
    platform::TDateEdit FromDateDP{&GroupBox1, "FromDateDP"};
    platform::TLabel Label2{&GroupBox1, "Label2", "到"};
    platform::TDateEdit EndDateDP{&GroupBox1, "EndDateDP"};
    platform::TLabel Label3{&GroupBox1, "Label3", "客户从"};
    platform::TButtonEdit FromCustBEdt{&GroupBox1, "FromCustBEdt"};
    platform::TLabel Label4{&GroupBox1, "Label4", "到"};
    platform::TButtonEdit EndCustBEdt{&GroupBox1, "EndCustBEdt"};
    platform::TLabel Label5{&GroupBox1, "Label5", "业务员"};
    platform::TButtonEdit YWYBEdt{&GroupBox1, "YWYBEdt"};
    platform::TLabel Label6{this, "Label6", "应收日期"};
    platform::TDateEdit YsDateDP{this, "YsDateDP"};
    platform::TButton OKBt{this, "OKBt", "确定(&O)"};
    platform::TButton CancelBt{this, "CancelBt", "取消(&C)"};

    // The row of the first customer and the salesman (an order head) and
    // the row of the last customer (a sales-to-receivables head).
    platform::TK8CacheItem& FromRow() const { return *fromRow_; }
    platform::TK8CacheItem& ToRow() const { return *toRow_; }

private:
    std::unique_ptr<platform::TK8CacheItem> fromRow_, toRow_;
    std::unique_ptr<platform::TK8CtrlColumnSets> fromSets_, toSets_;
};

// Edits the condition; true on OK with the values written back (an empty
// last customer takes the first).
bool DoShowXS2YSCondi(platform::TK8UIContext& context, platform::TQELFilterParticipant* uiUtil,
                      platform::TDateTime& dateFrom, platform::TDateTime& dateTo, platform::TDateTime& ysDate,
                      std::string& customerFrom, std::string& customerTo, int32_t& salesmanID);

}  // namespace sales_client
