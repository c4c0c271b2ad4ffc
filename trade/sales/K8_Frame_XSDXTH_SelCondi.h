// The date range of the consignment return's pick ("代销退回条件").
#pragma once

#include "platform/core/datetime.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace sales_client {

class TFrmXSDXSelCondi : public platform::TForm {
public:
    TFrmXSDXSelCondi();
    platform::TGroupBox GroupBox1{this, "GroupBox1", "条件"};
    platform::TLabel Label1{&GroupBox1, "Label1", "从"};
    platform::TDateEdit StartDP{&GroupBox1, "StartDP"};
    platform::TLabel Label2{&GroupBox1, "Label2", "到"};
    platform::TDateEdit EndDP{&GroupBox1, "EndDP"};
    platform::TButton OKBt{this, "OKBt", "确定(&O)"};
    platform::TButton CancelBt{this, "CancelBt", "取消(&C)"};
};

// Shows the dialog with the two dates; true on OK, the dates then as chosen.
bool ShowXSDXSelCondi(platform::TDateTime& dateFrom, platform::TDateTime& dateTo);

}  // namespace sales_client
