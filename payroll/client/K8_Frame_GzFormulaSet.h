// The formula editor ("公式生成器"): one payroll formula or condition in
// caption form, built from the offered fields, the system values and the
// operators, and taken only after the database found it correct.
#pragma once

#include <string>

#include "K8_Frame_GzBase.h"
#include "platform/screens/gridview.h"

namespace payroll_client {

class TFormulaBase;
class TFieldCollection;
class TFieldItem;

// The system values and operators the editor offers: name and description.
struct TGzFormulaWord {
    const char* Name;
    const char* Description;
};
extern const TGzFormulaWord GzSystemFunctions[4];
extern const TGzFormulaWord GzOperators[16];

class TK8FrmFormulaSet : public TK8GzBaseFrame {
public:
    K8_CLASS(TK8FrmFormulaSet, 0x12420018);
    TK8FrmFormulaSet();
    void CreateNotify(platform::TQELBase* object, int code) override;

    // The memo's text before the caret and (at most 1000 characters of) the
    // text after it, trimmed, with the piece between single blanks; the
    // caret goes to the end and the memo keeps at most 1000 characters.
    void InsertText(const std::string& piece);
    // The field becomes current: its caption in the item edit and its values in the value box.
    void SetCurrentField(TFieldItem* field);
    // "[item]op'value'".
    void AddComparison();
    bool CheckFormula();
    void Confirm();

    platform::TLabel LblFields{this, "LblFields", "数据项:"};
    platform::TListBox LstFields{this, "LstFields"};
    platform::TLabel LblSysFunc{this, "LblSysFunc", "系统函数:"};
    platform::TK8GridView GvSysFunc{this, "GvSysFunc"};
    platform::TLabel LblOperators{this, "LblOperators", "操作符与常用函数:"};
    platform::TK8GridView GvOperators{this, "GvOperators"};
    platform::TK8Edit EdtItem{this, "EdtItem"};
    platform::TComboBox CmbOperator{this, "CmbOperator"};
    platform::TComboBox CmbValue{this, "CmbValue"};
    platform::TK8Button BtnAdd{this, "BtnAdd", "添加"};
    platform::TMemo MemFormula{this, "MemFormula"};
    platform::TK8Button BtnCheck{this, "BtnCheck", "检查公式"};
    platform::TK8Button BtnOK{this, "BtnOK", "确定"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消"};

private:
    void InsertWordOfGrid(platform::TK8GridView& grid);
    TGzFmSetAtom* atom_ = nullptr;
    TFieldItem* current_ = nullptr;
    size_t caret_ = std::string::npos;  // byte position in the memo text; npos: the end
};

// The formula editor on a copy of the formula with the fields offered;
// after OK the formula takes the edited text. Answers whether it did.
bool EditFormula(platform::TQELFilterParticipant* owner, TFormulaBase& formula, TFieldCollection* fields);

}  // namespace payroll_client
