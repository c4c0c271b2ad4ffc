// The payroll staff of the current wage category ("员工信息录入"): the
// employee list with the department tree, and below it the payroll
// employee bill model, embedded by its class identifier and driven with
// TEmployeeModelOpFilterAtom (mode 5). The screen also imports the staff
// base data, selects employees from personnel, moves employees to another
// category and finds an employee by name.
#pragma once

#include <memory>
#include <string>

#include "K8_Frame_GzQueryResult.h"
#include "K8_Util_GzFilter.h"
#include "platform/screens/menus.h"

namespace platform {
class TBillView;
class TBizModel;
}

namespace payroll_client {

// The payroll employee bill model (payroll_models).
inline constexpr platform::ClassID GzEmployeeModelClassID = 0x12430001;
// The personnel service, and the personnel employee selector.
inline constexpr uint32_t HrServiceNodeID = 0x12750010;
inline constexpr platform::ClassID HrEmpSelectFrameID = 0x12760012;

// What the find dialog asks: the text, the direction and whole-cell matching.
struct TGzFindData {
    std::string Text;
    bool Down = true;
    bool WholeWord = false;
};
K8_RECORD(TGzFindData, Text, Down, WholeWord);
class TGzFindAtom : public platform::TQELRecordObj<platform::TQELFilterAtom, TGzFindData> {
public:
    K8_CLASS(TGzFindAtom, 0x12420142);
};

// The find dialog ("查找"): OK ("查找下一个") closes it with the atom filled.
class TGzFindDialog : public TK8GzBaseFrame {
public:
    K8_CLASS(TGzFindDialog, 0x12420060);
    TGzFindDialog();
    void CreateNotify(platform::TQELBase* object, int code) override;

    platform::TLabel LblText{this, "LblText", "查找内容:"};
    platform::TK8Edit EdtText{this, "EdtText"};
    platform::TCheckBox ChkWholeWord{this, "ChkWholeWord", "全字匹配"};
    platform::TRadioButton RbUp{this, "RbUp", "向上"};
    platform::TRadioButton RbDown{this, "RbDown", "向下"};
    platform::TK8Button BtnFind{this, "BtnFind", "查找下一个"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消"};

private:
    TGzFindAtom* atom_ = nullptr;
};

class TK8FrmEmployeeInfo : public TK8FrmQueryResult {
public:
    K8_CLASS(TK8FrmEmployeeInfo, 0x12420012);
    TK8FrmEmployeeInfo();
    ~TK8FrmEmployeeInfo() override;

    static constexpr int HelpContext = 8030100;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    bool DefineShowBmTree() override { return true; }
    std::unique_ptr<TGzQueryBase> DefineQueryClass() override;
    void LoadData() override;

    // ---- the operations on the embedded model
    void NotifyBillOperator(TOperatorState operation);
    void AddEmployee();
    void ModifyEmployee();
    void DeleteEmployee();
    void SaveEmployee();
    // ---- the other actions
    void ImportEmployees();
    void SelectFromHr();
    void ChangeGzLb();
    // Finds the text in the "员工姓名" column from the search position on
    // (down or up); answers whether a cell was found.
    bool FindNext(const std::string& text, bool down, bool wholeWord = false);
    void ShowFind();

    // ---- answers to the model and the category change
    void FilterEditAtom(platform::TQELFilterEvent& e, TEmployeeInfoEditAtom& atom);
    void FilterAfterGzLbChange(platform::TQELFilterEvent& e, TAfterGzLbChangeAtom& atom);
    void FilterAfterSaveEmployee(platform::TQELFilterEvent& e, TAfterSaveEmployeeInfoAtom& atom);

    TEmployeeInfoQuery& EmployeeQuery() const { return static_cast<TEmployeeInfoQuery&>(Query()); }
    platform::TBizModel* Model() const { return model_; }
    TEmployeeModelOpFilterAtom& OpAtom() { return *opAtom_; }
    // The employee row ID of the grid row (0 when the row holds no record).
    int32_t RowEmployeeID(int row) const;
    // The department row of the selected tree node (nullptr for the root).
    platform::TK8CacheItem* SelectedDept() const;

    platform::TAction Act_Add{&ActionList1, "Act_Add", "增加"};
    platform::TAction Act_Modify{&ActionList1, "Act_Modify", "修改"};
    platform::TAction Act_Delete{&ActionList1, "Act_Delete", "删除"};
    platform::TAction Act_Import{&ActionList1, "Act_Import", "导入职员信息"};
    platform::TAction Act_ChangeGzLb{&ActionList1, "Act_ChangeGzLb", "更改工资类别"};
    platform::TAction Act_SelFromHr{&ActionList1, "Act_SelFromHr", "从人力资源选择员工"};
    platform::TAction Act_SaveBill{&ActionList1, "Act_SaveBill", "保存"};
    platform::TAction Act_Find{&ActionList1, "Act_Find", "查找"};
    platform::TPopupMenu PmGrid{this, "PmGrid"};
    platform::TK8Panel PnlBill{this, "PnlBill"};

private:
    // Takes the current grid row out of the data set and the grid.
    void RemoveCurrentRow();
    void UpdateRow(platform::TK8CacheItem& saved);
    void Reload();
    bool RowHasRecord(int row) const;

    std::unique_ptr<TEmployeeModelOpFilterAtom> opAtom_;
    platform::TBizModel* model_ = nullptr;
    platform::TBillView* view_ = nullptr;
    bool appending_ = false;
    std::string findText_;
    int findPos_ = 0;
};

}  // namespace payroll_client
