// Batch-operation definitions ("批量功能维护"): which personnel table a
// batch operation works on, the columns it shows ("设置显示字段") and the
// columns it may change ("设置修改字段"). Definitions are TBatchThingSet
// objects in the option store under information type 1537, keyed by the
// table name (one definition per table), with the operation's name as
// caption and an order number.
#pragma once

#include <cstdint>
#include <string>

#include "K8_Util_HrComm.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace hr_client {

// The usable columns of a table as field items, in column order: hidden
// columns (flag bit 0) and reference columns not shown by their link group
// (without flag bit 5) left out; a looked-up column shows and writes the
// identifier column of its link group (type 4 or 9), and cannot be edited
// when that column refers to column 87; the employee columns whose change
// must reach the work experience and the redeployments marked so.
void HrFetchFieldCollection(uint32_t tableID, TFieldCollection& fields);

enum TBatchThingStatus { bsAdd, bsModify, bsBrowse };

class TK8FrmHrBatchSet : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmHrBatchSet, 0x12760023);
    TK8FrmHrBatchSet();
    ~TK8FrmHrBatchSet() override;

    platform::TLabel lbBatch{this, "lbBatch", "批量功能列表:"};
    platform::TComboBox cbBatch{this, "cbBatch"};
    platform::TLabel lbName{this, "lbName", "批量功能名称:"};
    platform::TEdit edName{this, "edName"};
    platform::TLabel lbTable{this, "lbTable", "对应表单:"};
    platform::TComboBox cbTable{this, "cbTable"};
    platform::TPageControl pcFields{this, "pcFields"};
    platform::TTabSheet tsDisplay{&pcFields, "tsDisplay", "设置显示字段"};
    platform::TTabSheet tsModify{&pcFields, "tsModify", "设置修改字段"};
    platform::TListView lvDispSource{&tsDisplay, "lvDispSource"};
    platform::TListBox lbDisplay{&tsDisplay, "lbDisplay"};
    platform::TListView lvModSource{&tsModify, "lvModSource"};
    platform::TListBox lbModify{&tsModify, "lbModify"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction AddAction{&Actions, "AddAction", "添加"};
    platform::TAction ModifyAction{&Actions, "ModifyAction", "修改"};
    platform::TAction CancelAction{&Actions, "CancelAction", "取消"};
    platform::TAction DeleteAction{&Actions, "DeleteAction", "删除"};
    platform::TAction SaveAction{&Actions, "SaveAction", "保存"};
    platform::TAction ExitAction{&Actions, "ExitAction", "退出"};
    // The list buttons of the two pages.
    platform::TAction DispAdd{&Actions, "DispAdd", ">"};
    platform::TAction DispAddAll{&Actions, "DispAddAll", ">>"};
    platform::TAction DispRemove{&Actions, "DispRemove", "<"};
    platform::TAction DispClear{&Actions, "DispClear", "<<"};
    platform::TAction DispUp{&Actions, "DispUp", "∧"};
    platform::TAction DispDown{&Actions, "DispDown", "∨"};
    platform::TAction DispToModify{&Actions, "DispToModify", ">>>"};
    platform::TAction ModAdd{&Actions, "ModAdd", ">"};
    platform::TAction ModAddAll{&Actions, "ModAddAll", ">>"};
    platform::TAction ModRemove{&Actions, "ModRemove", "<"};
    platform::TAction ModClear{&Actions, "ModClear", "<<"};
    platform::TAction ModUp{&Actions, "ModUp", "∧"};
    platform::TAction ModDown{&Actions, "ModDown", "∨"};
    platform::TAction ModToDisplay{&Actions, "ModToDisplay", "<<<"};

    void CustomizeFrame() override;
    uint32_t GetDefaultSvcID() const override;

    TBatchThingStatus Status() const { return status_; }
    bool Changed() const { return changed_; }
    const TFieldCollection& AllFields() const { return fields_; }
    const TFieldCollection& DisplayFields() const { return display_; }
    const TFieldCollection& ModifyFields() const { return modify_; }

    void RefreshData();
    // A person's choice of another definition / table.
    void ChooseDefinition(int index);
    void ChooseTable(int index);
    void DoAdd();
    void DoModify();
    void DoDelete();
    void DoCancel();
    // False when nothing was saved (with the message).
    bool SaveBatchThings();
    void DoExit();

    // List operations; the source rows are the selected items of the source list.
    void AddToDisplay(bool all);
    void AddToModify(bool all);
    void RemoveFrom(bool display, bool all);
    void MoveEntry(bool display, int delta);
    void DisplayToModify();
    void ModifyToDisplay();

private:
    void ShowTarget(bool display);
    void ShowSources();
    void ListChanged();
    void LoadFields(uint32_t tableID);
    void ShowNameBox(bool adding);
    bool IsDuplicateForModify(const TFieldItem& field) const;
    // "数据已经变动,是否保存?": true to go on (No, or Yes and saved).
    bool AskSave();

    TBatchThingSet thing_;
    TFieldCollection fields_, display_, modify_;
    TBatchThingStatus status_ = bsBrowse;
    bool changed_ = false;
    int tableIndex_ = -1;
};

}  // namespace hr_client
