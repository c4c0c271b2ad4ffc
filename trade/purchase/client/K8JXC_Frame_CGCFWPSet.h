// The kitchen requisition template ("厨房申购模板设置", 0x12020018): the
// ordered goods every new kitchen requisition starts with, kept as one text
// of goods row identifiers ("12,7,30") in the option store; and the
// common-goods template choice ("常用物品选择", 0x12020055) the requisition's
// common-goods action opens.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "K8JXC_Util_CGFilter.h"
#include "platform/data/optstore.h"
#include "platform/data/reflabel.h"
#include "platform/screens/basedatatree.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CtrlColumnSets;
}

namespace purchase_client {

class TK8JXC_Frame_CGCFWPSet : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8JXC_Frame_CGCFWPSet, 0x12020018);
    TK8JXC_Frame_CGCFWPSet();
    ~TK8JXC_Frame_CGCFWPSet() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;

    platform::TActionList Actions{this, "Actions"};
    platform::TAction SaveAction{&Actions, "SaveAction", "保存模板"};
    platform::TAction CloseAction{&Actions, "CloseAction", "关 闭"};
    platform::TPanel ToolPanel{this, "ToolPanel"};
    platform::TButton SaveButton{&ToolPanel, "SaveButton"};
    platform::TButton CloseButton{&ToolPanel, "CloseButton"};
    platform::TK8TreeView K8TVWP{this, "K8TVWP"};
    platform::TPanel ButtonPanel{this, "ButtonPanel"};
    platform::TButton K8ButtonSel{&ButtonPanel, "K8ButtonSel", "> >"};
    platform::TButton K8ButtonDel{&ButtonPanel, "K8ButtonDel", "< <"};
    platform::TButton K8ButtonUp{&ButtonPanel, "K8ButtonUp", "向上"};
    platform::TButton K8ButtonDown{&ButtonPanel, "K8ButtonDown", "向下"};
    platform::TListView K8LVWP{this, "K8LVWP"};

    bool Modified() const { return modified_; }
    // Adds the goods of the selected tree node at index (-1: appended).
    void AddNewLVItem(int index);
    // A drop from the goods tree on list entry index (-1: below the entries).
    void K8LVWPDragDrop(int index);
    void DeleteLVItem();
    void MoveUpLVItem();
    void MoveDownLVItem();
    // Stores the list; true when it was stored.
    bool SaveWPDataTemplate();
    void K8TVWPDblClick();

private:
    void LoadWPTree();
    void LoadWPDataTemplate();
    void AppendGoods(platform::TK8CacheItem& row, int at);
    void DoExchangeItem(int a, int b);
    std::unique_ptr<platform::TBaseDataTreeViewProcessUtil> filler_;
    std::optional<platform::TQELAppOptInfoItem> item_;
    bool modified_ = false;
};

class TFrmCommUseWPSel : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmCommUseWPSel, 0x12020055);
    TFrmCommUseWPSel();
    ~TFrmCommUseWPSel() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TGroupBox TopGroup{this, "TopGroup"};
    platform::TButtonEdit LBedtStore{&TopGroup, "LBedtStore"};
    platform::TButtonEdit LBEdtBM{&TopGroup, "LBEdtBM"};
    platform::TButton BtQuery{&TopGroup, "BtQuery", "查询"};
    platform::TK8GridView GridViewSel{this, "GridViewSel"};
    platform::TPanel BottomPanel{this, "BottomPanel"};
    platform::TButton BTOK{&BottomPanel, "BTOK", "确定(&O)"};
    platform::TButton BtCancel{&BottomPanel, "BtCancel", "取消(&C)"};

    void LoadInfo();
    void FillValueBack();
    // The chosen store and department (0: none), as the lookups hold them.
    int32_t StoreID() const;
    int32_t DeptID() const;

private:
    TJXCCGCommUseWPSelAtom* atom_ = nullptr;
    std::unique_ptr<platform::TK8RefTableLabel> storeRef_, deptRef_;
    std::unique_ptr<platform::TK8CtrlColumnSets> storeSets_, deptSets_;
};

}  // namespace purchase_client
