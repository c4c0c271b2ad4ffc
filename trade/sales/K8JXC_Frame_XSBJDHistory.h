// The price history of a goods ("报价单历史"): earlier quoted prices for a
// goods, optionally of one customer and one salesman, within a date range,
// with their highest, lowest, average and cost price.
#pragma once

#include <memory>

#include "K8JXC_Util_RecordColumnSets.h"
#include "platform/billdesign/billdata.h"
#include "platform/data/reflabel.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/listcolumnsets.h"
#include "platform/sql/recordset.h"

namespace sales_client {

// One column of the history: the record set's field of its index.
using TBJDHistoryColumnSet = trade_common_client::TJXCRecordColumnSet;

// The five columns of the history record set shown in a grid; the grid's
// current row is the record set's cursor.
class TBJDHistoryColumnSets : public trade_common_client::TJXCRecordColumnSets {
public:
    static constexpr int kColumnCount = 5;
    TBJDHistoryColumnSets() : TJXCRecordColumnSets(kColumnCount) {}
};

class TFrmBJDHistory : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmBJDHistory, 0x12320005);
    TFrmBJDHistory();
    ~TFrmBJDHistory() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TGroupBox GroupBox1{this, "GroupBox1", "查询条件"};
    platform::TLabel Label1{&GroupBox1, "Label1", "物品"};
    platform::TButtonEdit WPBEdt{&GroupBox1, "WPBEdt"};
    platform::TLabel Label2{&GroupBox1, "Label2", "客户"};
    platform::TButtonEdit KHBEdt{&GroupBox1, "KHBEdt"};
    platform::TLabel Label3{&GroupBox1, "Label3", "业务员"};
    platform::TButtonEdit YWYBEdt{&GroupBox1, "YWYBEdt"};
    platform::TLabel Label4{&GroupBox1, "Label4", "单据日期"};
    platform::TLabel Label5{&GroupBox1, "Label5", "从"};
    platform::TDateEdit StartDP{&GroupBox1, "StartDP"};
    platform::TLabel Label6{&GroupBox1, "Label6", "到"};
    platform::TDateEdit EndDP{&GroupBox1, "EndDP"};
    platform::TButton QueryButton{&GroupBox1, "QueryButton", "查询(&R)"};
    platform::TColumnSetGrid BJDHistoryGV{this, "BJDHistoryGV"};
    platform::TLabel Label7{this, "Label7", "最高价"};
    platform::TAmountEdit MaxCEdt{this, "MaxCEdt"};
    platform::TLabel Label8{this, "Label8", "最低价"};
    platform::TAmountEdit MinCEdt{this, "MinCEdt"};
    platform::TLabel Label9{this, "Label9", "平均价"};
    platform::TAmountEdit AvgCEdt{this, "AvgCEdt"};
    platform::TLabel Label10{this, "Label10", "成本价"};
    platform::TAmountEdit CostCEdt{this, "CostCEdt"};
    platform::TButton CancelButton{this, "CancelButton", "关闭(&C)"};

    void QueryButtonClick();
    // The reference row of the goods (0), customer (1) or salesman (2).
    platform::TK8CacheItem& RefRow(int which) const;
    TBJDHistoryColumnSets& ColumnSets() const { return *columnSets_; }

private:
    std::unique_ptr<platform::TK8RefTableLabel> labels_[3];
    std::unique_ptr<platform::TK8CtrlColumnSets> sets_[3];
    std::unique_ptr<TBJDHistoryColumnSets> columnSets_;
};

}  // namespace sales_client
