// Summary field settings: per bill type of departmental-budget entry, which
// columns of the bill type's table are grouping dimensions ("分组字段") and
// which are summed ("计算字段") when the server summarizes, undoes a
// summary or copies data, and whether the table takes part in the summary
// ("数据汇总") and in the copy of "一上" into "二上" ("二上提取"). The
// settings are one persisted object in the application-option store (312).
//
// The budget screen and its balance twin (K8_Frame_JYLRBillHZField) share
// the screen below; they differ in the settings classes, the option key,
// the system fields, the bill models offered and the copy box.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "K8_job_JYLR.h"
#include "K8_job_YSLR.h"
#include "platform/data/optstore.h"
#include "platform/screens/frames.h"

namespace treasury_client {

// What tells the budget and the balance screen apart.
struct TBillHZFieldKind {
    const char* Caption;
    const char* OptionKey;    // info type 312
    const char* Description;  // of the option item
    std::vector<std::string> SysFields;
    const std::type_info* BaseModel;
    bool ShowTQ;  // the "二上提取" box
};

// A drop-down entry: the bill type's table and its ID.
struct TBillTypeEntry {
    uint32_t TableID = 0;
    int32_t BillTypeID = 0;
};

template <class InfoT>
class TK8BillHZFieldFrameT : public platform::TK8ClientBaseFrame {
public:
    using ItemsT = std::remove_reference_t<decltype(std::declval<InfoT&>().AddItem())>;

    explicit TK8BillHZFieldFrameT(TBillHZFieldKind kind);

    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void FinalFrame() override;

    void LoadBillFieldList();
    void K8BillTableNameChange();
    void Move(platform::TListView& source, platform::TListView& target);
    void AllMove(platform::TListView& source, platform::TListView& target);
    void ExchangeListItem(int i, int j, platform::TListView& list);
    void SaveBillFieldList();
    void SaveExecute();
    void CheckHZInfo();
    void Clear();
    void FreeBillInfo();
    void K8CheckHZClick();
    void K8CheckTQClick();
    void K8BtnClearClick();
    void CloseExecute();

    // The summary info as the screen holds it, and the table settings edited.
    const InfoT& HZInfo() const { return info_; }
    const ItemsT* CurrentItems() const { return current_; }
    bool Modified() const { return modified_; }

    platform::TPanel plTop{this, "plTop"};
    platform::TComboBox K8BillTableName{&plTop, "K8BillTableName"};
    platform::TCheckBox K8CheckHZ{&plTop, "K8CheckHZ", "数据汇总"};
    platform::TCheckBox K8CheckTQ{&plTop, "K8CheckTQ", "二上提取"};
    platform::TPanel plLists{this, "plLists"};
    platform::TListView AllListView{&plLists, "AllListView"};
    platform::TListView DimListView{&plLists, "DimListView"};
    platform::TListView NumListView{&plLists, "NumListView"};
    platform::TPanel plBottom{this, "plBottom"};
    platform::TButton K8BtnClear{&plBottom, "K8BtnClear", "清空"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction ToDim{&ActionList1, "ToDim", ">"};
    platform::TAction AllToDim{&ActionList1, "AllToDim", ">>"};
    platform::TAction FromDim{&ActionList1, "FromDim", "<"};
    platform::TAction AllFromDim{&ActionList1, "AllFromDim", "<<"};
    platform::TAction ToNum{&ActionList1, "ToNum", ">"};
    platform::TAction AllToNum{&ActionList1, "AllToNum", ">>"};
    platform::TAction FromNum{&ActionList1, "FromNum", "<"};
    platform::TAction AllFromNum{&ActionList1, "AllFromNum", "<<"};
    platform::TAction DimToNum{&ActionList1, "DimToNum", "∨"};
    platform::TAction NumToDim{&ActionList1, "NumToDim", "∧"};
    platform::TAction UpDim{&ActionList1, "UpDim", "∧"};
    platform::TAction DownDim{&ActionList1, "DownDim", "∨"};
    platform::TAction UpNum{&ActionList1, "UpNum", "∧"};
    platform::TAction DownNum{&ActionList1, "DownNum", "∨"};
    platform::TAction Save{&ActionList1, "Save", "保存"};
    platform::TAction Close{&ActionList1, "Close", "关闭"};
    platform::TButton btnSave{&plBottom, "btnSave"};
    platform::TButton btnClose{&plBottom, "btnClose"};

private:
    void UpdateActions(platform::TAction& action);
    void SetSysField();
    void ListColumns();
    TBillHZFieldKind kind_;
    InfoT info_;
    ItemsT standalone_;
    ItemsT* current_ = nullptr;
    std::vector<std::string> models_;     // wanted bill-model numbers (decimal text)
    std::vector<std::string> sysFields_;
    std::optional<platform::TQELAppOptInfoItem> item_;
    bool modified_ = false;
};

extern template class TK8BillHZFieldFrameT<treasury_jobs::TYSLRHZInfo>;
extern template class TK8BillHZFieldFrameT<treasury_jobs::TJYLRHZInfo>;

// Selected items of a multi-select list view (the focused one included), in order.
std::vector<int> SelectedListItems(const platform::TListView& list);

class TYSLRBillHZFieldFrame : public TK8BillHZFieldFrameT<treasury_jobs::TYSLRHZInfo> {
public:
    K8_CLASS(TYSLRBillHZFieldFrame, 0x13220047);
    TYSLRBillHZFieldFrame();
};

}  // namespace treasury_client
