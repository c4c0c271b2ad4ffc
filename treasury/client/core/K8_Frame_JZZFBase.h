// The common layout of the treasury screens: a toolbar, a foldable left
// panel with a tree, and on the right a tab set above a grid.
#pragma once

#include "platform/screens/frames.h"

namespace treasury_client {

class TK8FrmJZZFBase : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmJZZFBase, 0x13220002);

    TK8FrmJZZFBase();

    void CustomizeFrame() override;

    // Whether the "退出" action may close the window (true here).
    virtual bool CheckCanCloseParentForm() { return true; }

    // The action "退出": closes the window when CheckCanCloseParentForm allows it.
    void CloseExecute();
    // Puts the fold button on the splitter: its left edge on the splitter's,
    // its top at half the splitter's height (halves to the even number).
    void SetSplitterBtn();
    void SplitterRptMoved();
    // Folds the left panel away (">>") or back ("<<").
    void K8Btn_SplitterClick();

protected:
    platform::TToolBar ToolBar1{this, "ToolBar1"};
    platform::TToolButton ToolButton1{&ToolBar1, "ToolButton1"};
    platform::TBevel Bevel1{this, "Bevel1"};
    platform::TK8Panel pcClient{this, "pcClient"};
    platform::TK8Panel K8Panel6{&pcClient, "K8Panel6"};
    platform::TK8Panel plLeft{&pcClient, "plLeft"};
    platform::TPageControl PageControlLeft{&plLeft, "PageControlLeft"};
    platform::TTabSheet TabSheet1{&PageControlLeft, "TabSheet1"};
    platform::TK8TreeView tv1{&TabSheet1, "tv1"};
    platform::TSplitter SplitterRpt{&pcClient, "SplitterRpt"};
    platform::TK8Panel plMain{&pcClient, "plMain"};
    platform::TTabSet tsYKJH{&plMain, "tsYKJH"};
    platform::TPageControl PageControlMain{&plMain, "PageControlMain"};
    platform::TTabSheet TabSheetMain{&PageControlMain, "TabSheetMain"};
    platform::TK8GridView GvMain{&TabSheetMain, "GvMain"};
    platform::TK8Button K8Btn_Splitter{&pcClient, "K8Btn_Splitter", "<<"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction Close{&ActionList1, "Close", "退出"};
};

}  // namespace treasury_client
