// The wage categories ("工资类别"): the data module's category list with
// add, modify and delete; and the selector of the user's current category
// ("设置当前工资类别").
#pragma once

#include "K8_Frame_GzBase.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CacheItem;
}

namespace payroll_client {

class TK8FrmGzlbList : public TK8GzBaseFrame {
public:
    K8_CLASS(TK8FrmGzlbList, 0x12420014);
    TK8FrmGzlbList();
    static constexpr int HelpContext = 8020100;
    void InitFrame() override;

    void DrawGrid();
    // The category of the current grid row; nullptr when the row holds none.
    platform::TK8CacheItem* CurrentRow() const;
    void AddGzLb();
    void ModifyGzLb();
    void DeleteGzLb();

    platform::TLabel LblPosition{this, "LblPosition", "当前位置:"};
    platform::TK8GridView GvGzLb{this, "GvGzLb"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction Act_Add{&ActionList1, "Act_Add", "增加"};
    platform::TAction Act_Modify{&ActionList1, "Act_Modify", "修改"};
    platform::TAction Act_Delete{&ActionList1, "Act_Delete", "删除"};
    platform::TAction Act_Exit{&ActionList1, "Act_Exit", "退出"};

private:
    const platform::TQELCollection* list_ = nullptr;
};

class TK8FrmGzLbSelect : public TK8GzBaseFrame {
public:
    K8_CLASS(TK8FrmGzLbSelect, 0x12420011);
    TK8FrmGzLbSelect();
    static constexpr int HelpContext = 8020300;
    void InitFrame() override;
    // The category of the current row becomes the user's current one.
    void Choose();
    // The category does not close this screen: it is choosing one.
    void FilterSetCurrGzLbOwn(platform::TQELFilterEvent&, TGzSetCurrGzLbAtom&) {}
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    platform::TLabel LblCurrent{this, "LblCurrent", "当前工资类别："};
    platform::TK8GridView GvGzLb{this, "GvGzLb"};
    platform::TK8Button BtnOK{this, "BtnOK", "确定"};
    platform::TK8Button BtnClose{this, "BtnClose", "关闭"};
};

}  // namespace payroll_client
