// The origin of a payables bill (应付单据来源查询): the purchasing bills it
// was made from (acceptance, urgent acceptance and return bills) with their
// numbers, dates and amounts, as the payables service answers them. Opened
// modally by the payables bill's "验货单" action with the bill's row ID as
// the creation parameter.
#pragma once

#include <cstdint>

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/sql/recordset.h"

namespace payables_client {

class TYFBillOriginFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TYFBillOriginFrame, 0x11c20019);
    TYFBillOriginFrame();
    void InitFrame() override;
    // code: the payables bill's row ID.
    void CreateNotify(platform::TQELBase* object, int code) override;

    // Fills the grid from the origin bills: one row each under the header,
    // at least one (empty) row.
    void FillGrid(const platform::IQELRecordSet& rs);

    platform::TK8GridView DataGridView{this, "DataGridView"};
    platform::TButton OkK8Button{this, "OkK8Button", "确定(&O)"};
};

}  // namespace payables_client
