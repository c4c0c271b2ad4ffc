// The base-data sort dialog (0x1132002f): opened modally with a
// TBaseDataSortUtil holding the list's fields and its current orders; the
// person builds the orders line by line ("添加" the field chosen in
// "cbField" with the direction of "cbDirection", "删除" the current line of
// "gvOrders"); "确定" (modal result 1) writes them back into the util's
// orders, "取消" leaves them.
//
//     platform::TBaseDataSortUtil util;
//     util.Fields.AssignSelfAndSub(fields);
//     util.Orders.AssignSelfAndSub(orders);
//     if (platform::GetFrameMgr().ShowModalFrame(this, platform::TBaseDataSortFrame::K8ClassID, &util) == 1)
//         orders.AssignSelfAndSub(util.Orders);
#pragma once

#include "platform/data/basedatagui.h"
#include "platform/screens/frames.h"

namespace platform {

// The dialog's input and answer; the caller's, for one dialog (not persisted).
class TBaseDataSortUtil : public TQELFilterAtom {
public:
    K8_CLASS(TBaseDataSortUtil, 0x11730014);
    TBaseDataGUIFields Fields;
    TQELQueryOrders Orders;
};

class TBaseDataSortFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TBaseDataSortFrame, 0x1132002f);
    TBaseDataSortFrame();

    TK8GridView gvOrders{this, "gvOrders"};
    TComboBox cbField{this, "cbField"};
    TComboBox cbDirection{this, "cbDirection"};
    TButton btnAdd{this, "btnAdd", "添加"};
    TButton btnDelete{this, "btnDelete", "删除"};
    TButton btnOk{this, "btnOk", "确定"};
    TButton btnCancel{this, "btnCancel", "取消"};

    void CreateNotify(TQELBase* object, int code) override;
    void CustomizeFrame() override;
    const TQELQueryOrders& Orders() const { return orders_; }

private:
    void ShowOrders();
    std::string CaptionOf(int16_t columnID) const;
    TBaseDataSortUtil* util_ = nullptr;
    TQELQueryOrders orders_;  // the lines being edited
};

}  // namespace platform
