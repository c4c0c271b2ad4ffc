// The attachments screen: lists the attachments of a row, adds, loads,
// renames, deletes, saves out and opens them, and writes every change on OK.
#pragma once

#include "K8_Util_XMZJ_UI.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace projfund_client {

// The report list whose first column a person edits: a value set on it
// becomes the selected line's description.
class TXMZLAcsrisListView : public platform::TListView {
public:
    using TListView::TListView;
    std::function<void(int item, const std::string& text)> OnEdited;
    void UserSetValue(const std::string& text) override;
};

class TXMZLAcsrisFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TXMZLAcsrisFrame, 0x1259002B);
    TXMZLAcsrisFrame();
    ~TXMZLAcsrisFrame() override;

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void CustomizeFrame() override;
    void FilterAcsrisUtil(platform::TQELFilterEvent& e, TK8XMZJAcsrisUtil& util);

    TXMZLAcsrisListView List{this, "lvAcsris"};
    platform::TButton NewButton{this, "btNew", "新增附件(&N)"};
    platform::TButton DeleteButton{this, "btDelete", "删除附件(&D)"};
    platform::TButton DeleteAllButton{this, "btDeleteAll", "全部删除(&A)"};
    platform::TButton LoadButton{this, "btLoad", "加载附件(&L)"};
    platform::TButton SaveAsButton{this, "btSaveAs", "另存附件(&S)"};
    platform::TButton OpenButton{this, "btOpen", "打开附件(&O)"};
    platform::TButton OKButton{this, "btOK", "确定(&O)"};
    platform::TButton CancelButton{this, "btCancel", "取消(&C)"};

private:
    TK8XMZJAcsrisItem* Current() const;
    void ShowList();
    void LoadCurrent();
    TK8XMZJAcsrisUtil* util_ = nullptr;
};

}  // namespace projfund_client
