// The column-update dialog of batch modify ("批处理列调设置"): the user
// picks a column, an operator and a value (or an advanced expression from
// the batch formula editor) for each column to change; OK writes the update
// statement of the entries into the TBatchUpdateAtom, with the related
// updates and the field values the server needs. Values are checked against
// their column's type and quoted before they go into the statement.
#pragma once

#include <string>
#include <vector>

#include "K8_Util_HrComm.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace hr_client {

// The operators offered for a column type: "=" for 1, 6, 9, 10, 11; "=",
// "+", "-" for 2, 4, 5, 7, 8; none for the others.
std::vector<std::string> HrBatchOperators(int type);
// The assignment of one entry (" name=value," and so on; "" for a type that
// takes none). value is the typed text, a date as yyyy-mm-dd, or for a
// reference column the chosen row identifier (a department's GUID);
// advanced is an expression from the formula editor, used as it is. Raises
// EQELException naming the column for a value that does not fit its type.
std::string HrBatchUpdatePiece(const TFieldItemData& field, const std::string& op, const std::string& value,
                               const std::string& advanced = {});

// One entry of the set list.
struct TRelationField {
    TFieldItemData Field;
    std::string ValueText;  // as shown
    std::string Piece;
};

class TBatchModifyCndFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TBatchModifyCndFrame, 0x12760022);
    TBatchModifyCndFrame();

    platform::TListBox lbFields{this, "lbFields"};
    platform::TEdit edField{this, "edField"};
    platform::TComboBox cbOperator{this, "cbOperator"};
    platform::TComboBox cbValue{this, "cbValue"};
    platform::TDateEdit dtValue{this, "dtValue"};
    platform::TListBox lbSet{this, "lbSet"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction AdvancedAction{&Actions, "AdvancedAction", "高级"};
    platform::TAction AddAction{&Actions, "AddAction", "添加"};
    platform::TAction DelAction{&Actions, "DelAction", "删除"};
    platform::TAction OkAction{&Actions, "OkAction", "确定"};
    platform::TAction CancelAction{&Actions, "CancelAction", "取消"};

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void CustomizeFrame() override;
    uint32_t GetDefaultSvcID() const override;

    const std::vector<TRelationField>& Entries() const { return entries_; }
    void ChooseField(int index);
    void OpenAdvanced();
    void AddEntry();
    void DeleteEntry(int index);
    void Confirm();

protected:
    virtual int OpenModal(platform::ClassID classID, platform::TQELBase* atom);

private:
    void FilterUpdate(platform::TQELFilterEvent& e, TBatchUpdateAtom& atom);
    bool IsReference() const;

    TBatchUpdateAtom* atom_ = nullptr;
    int current_ = -1;
    std::string advanced_;
    std::vector<THrChoice> choices_;
    std::vector<TRelationField> entries_;
};

}  // namespace hr_client
