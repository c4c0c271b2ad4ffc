// The condition of the purchase-to-payables screens ("帐期范围"): the date
// range of the purchase bills, a supplier code range, the checker (验收员), the
// bill type and, on the creation screen, the payables date, which may lie
// only in the payables module's current period.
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

namespace purchase_client {

class TZQForm : public platform::TForm {
public:
    TZQForm();
    ~TZQForm() override;

    platform::TGroupBox GroupBox1{this, "GroupBox1", "条件"};
    platform::TLabel Label1{&GroupBox1, "Label1", "从"};
    platform::TDateEdit dtpDateFrom{&GroupBox1, "dtpDateFrom"};
    platform::TLabel Label2{&GroupBox1, "Label2", "到"};
    platform::TDateEdit dtpDateTo{&GroupBox1, "dtpDateTo"};
    platform::TLabel Label3{&GroupBox1, "Label3", "供应商从"};
    platform::TButtonEdit edtGYSFrom{&GroupBox1, "edtGYSFrom"};
    platform::TLabel Label4{&GroupBox1, "Label4", "到"};
    platform::TButtonEdit edtGYSTo{&GroupBox1, "edtGYSTo"};
    platform::TLabel Label5{&GroupBox1, "Label5", "验收员"};
    platform::TButtonEdit edtYHY{&GroupBox1, "edtYHY"};
    platform::TLabel Label6{&GroupBox1, "Label6", "单据类型:"};
    platform::TComboBox BillTypeCB{&GroupBox1, "BillTypeCB"};
    platform::TCheckBox cbBySupplier{&GroupBox1, "cbBySupplier", "按供应商汇总(&C)"};
    platform::TLabel Label7{this, "Label7", "应付日期"};
    platform::TDateEdit dtpYFDate{this, "dtpYFDate"};
    platform::TButton btnOK{this, "btnOK", "确 定"};
    platform::TButton btnCancel{this, "btnCancel", "取 消"};

    // The order-line row behind "供应商从" and the acceptance row behind
    // "到" and "验收员".
    platform::TK8CacheItem& FromRow() const { return *fromRow_; }
    platform::TK8CacheItem& ToRow() const { return *toRow_; }
    platform::TK8CtrlColumnSets& ToSets() const { return *toSets_; }
    // The first and last day the payables date may take.
    platform::TDateTime MinYFDate = 0, MaxYFDate = 0;

private:
    std::unique_ptr<platform::TK8CacheItem> fromRow_, toRow_;
    std::unique_ptr<platform::TK8CtrlColumnSets> fromSets_, toSets_;
};

// The conditions both screens keep.
struct TYFCondition {
    platform::TDateTime DateFrom = 0, DateTo = 0, PayablesDate = 0;
    bool BySupplier = false;
    std::string SupplierFrom, SupplierTo;
    int32_t YHYID = 0;  // the checker (验收员)
    int32_t BillType = -1;  // -1 none, 0 验收单, 1 无订单收货, 2 退货单
};

// Shows the dialog; true when the user confirms, the arguments then holding
// the entries (an empty last supplier takes the first).
bool DoShowGetPeriodDate(platform::TK8UIContext& context, platform::TQELFilterParticipant* util,
                         platform::TDateTime& dateFrom, platform::TDateTime& dateTo,
                         platform::TDateTime& payablesDate, bool& bySupplier, std::string& supplierFrom,
                         std::string& supplierTo, int32_t& checkerID, int32_t& billType, bool showPayablesDate);
bool DoShowGetPeriodDate(platform::TK8UIContext& context, platform::TQELFilterParticipant* util, TYFCondition& c,
                         bool showPayablesDate);

}  // namespace purchase_client
