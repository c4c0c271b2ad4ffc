// The base-data sort and column dialogs.
//
// The sort dialog (0x1132002f): opened modally with a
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

// The column dialog (0x11320031): opened modally with a TBaseDataSelColUtil
// holding the list's fields; "gvColumns" lists them in order with their
// visibility ("√") and width; "显示/隐藏" switches the current line's
// visibility, "上移" / "下移" move it; "确定" (modal result 1) writes the
// fields back into the util, "取消" leaves them. The code and name columns
// (key fields) stay visible.
class TBaseDataSelColUtil : public TQELFilterAtom {
public:
    K8_CLASS(TBaseDataSelColUtil, 0x11730015);
    TBaseDataGUIFields Fields;
};

class TBaseDataSelColFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TBaseDataSelColFrame, 0x11320031);
    TBaseDataSelColFrame();

    TK8GridView gvColumns{this, "gvColumns"};
    TButton btnToggle{this, "btnToggle", "显示/隐藏"};
    TButton btnUp{this, "btnUp", "上移"};
    TButton btnDown{this, "btnDown", "下移"};
    TButton btnOk{this, "btnOk", "确定"};
    TButton btnCancel{this, "btnCancel", "取消"};

    void CreateNotify(TQELBase* object, int code) override;
    void CustomizeFrame() override;
    const TBaseDataGUIFields& Fields() const { return fields_; }

private:
    void ShowFields();
    void Move(int by);
    TBaseDataSelColUtil* util_ = nullptr;
    TBaseDataGUIFields fields_;
};

}  // namespace platform
