// The multi-goods selection dialog ("按类别选择物品", 0x1212005f): the goods
// tree of the base-data cache, filled a level at a time as it is expanded;
// choosing a category (or "全部") collects every selectable goods row below
// it, also below branches never expanded, limited to the head store when the
// same-store box is checked.
#pragma once

#include <string>

#include "K8_BillModel_JXC_KC.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace stock_client {

class TK8KCMultiWPFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8KCMultiWPFrame, 0x1212005f);
    TK8KCMultiWPFrame();
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;

    platform::TPanel TreePanel{this, "TreePanel"};
    platform::TK8TreeView trvwWP{&TreePanel, "trvwWP"};
    platform::TPanel BottomPanel{this, "BottomPanel"};
    platform::TCheckBox ckbxSameStore{&BottomPanel, "ckbxSameStore"};
    platform::TRadioButton rdbtnForAdd{&BottomPanel, "rdbtnForAdd", "追加(&Z)"};
    platform::TRadioButton rdbtnCover{&BottomPanel, "rdbtnCover", "覆盖(&F)"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction actnSelect{&Actions, "actnSelect", "选择(&S)"};
    platform::TButton btnSelect{&BottomPanel, "btnSelect"};
    platform::TButton btnCancel{&BottomPanel, "btnCancel", "取消(&X)"};

    void UpdateFAUI();
    void actnSelectUpdate();
    void actnSelectExecute();
    TK8MultiWPSelectFA* Atom() const { return atom_; }
    // The node text of a goods row: code, name, the model in brackets unless
    // the name holds it, the mnemonic.
    static std::string RowLabel(platform::TK8CacheItem& row);

private:
    // The node's rows a level down: the goods tree's top rows under the root.
    std::vector<platform::TK8CacheItem*> ChildRows(platform::TTreeNode& node) const;
    void AddLevel(platform::TTreeNode& node);
    TK8MultiWPSelectFA* atom_ = nullptr;
};

}  // namespace stock_client
