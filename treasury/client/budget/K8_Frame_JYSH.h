// The balance audit: six checks of the balances the detail units entered
// against the approval data imported from the outside departmental-budget
// system, one grid per check, the tab of a check that finds rows in red once
// the audit has started.
#pragma once

#include <string>
#include <vector>

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace treasury_client {

class TK8FrmJYSH : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmJYSH, 0x1322010f);
    TK8FrmJYSH();

    void CustomizeFrame() override;

    void ChecktActionExecute();
    void ImportActionExecute();
    void CloseExecute();
    void TabSet1Change(int newTab);
    // Draws the tabs: each check runs counting only; a tab whose check finds
    // rows turns red once the audit has started; every tab is bold.
    void TabSet1DrawTab();

    bool JYLXCheck(bool countOnly);
    bool JYXMCheck(bool countOnly);
    bool FSCheck(bool countOnly);
    bool JBZCCheck(bool countOnly);
    bool PFSCheck(bool countOnly);
    bool JYZSCheck(bool countOnly);
    bool RunCheck(int tab, bool countOnly);

    int CurrND() const { return currND_; }
    bool CheckFlag() const { return checkFlag_; }

    platform::TToolBar ToolBar1{this, "ToolBar1"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction ImportAction{&ActionList1, "ImportAction", "导入"};
    platform::TAction ChecktAction{&ActionList1, "ChecktAction", "审核"};
    platform::TAction Close{&ActionList1, "Close", "退出"};
    platform::TTabSet TabSet1{this, "TabSet1"};
    platform::TK8GridView K8GridView_JYSH{this, "K8GridView_JYSH"};

private:
    struct TColumn {
        std::string Caption;
        int Width;
    };
    bool Check(const std::string& sql, const std::vector<TColumn>& columns, bool countOnly);
    void PrepareGrid(const std::vector<TColumn>& columns);
    int currND_ = 0;
    bool checkFlag_ = false;
};

}  // namespace treasury_client
