// Batch calculate ("批量计算"): recalculates derived columns of the
// employees' basic information for all employees or for the ones chosen in
// the employee selector: 15-digit resident ID numbers converted to 18
// digits, the birthday taken from the ID number, the age, the continuous work
// age and the work age in the company. Every calculation is SQL sent to the
// personnel service (TExcuteSqlJob); the ID conversion works the new numbers
// out here and sends one text with an update per employee. Opened modally
// by the personnel file screen with a THrFilterEmpTranslate, which it
// accepts and does not read.
#pragma once

#include <optional>
#include <string>

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace hr_client {

// The formulas in their list order.
enum THrBatchFormula : int {
    hbfIdCard18 = 0,   // "转换身份证号（15位转18位）"
    hbfBirthday = 1,   // "从身份证号取生日"
    hbfAge = 2,        // "计算年龄"
    hbfWorkAge = 3,    // "计算工龄"
    hbfCompanyAge = 4  // "计算司龄"
};
inline constexpr int HrBatchFormulaCount = 5;
const char* HrBatchFormulaCaption(int formula);
// The statement of a formula worked out on the server (the ID conversion
// has none: ""), for the quoted GUID list of the chosen employees (empty:
// every employee).
std::string HrBatchFormulaSql(int formula, const std::string& guids);
// The 18-character number of a 15-character one: "19" after the sixth
// character and the check character of the 17; nothing when the number is
// not 15 characters long or one of the 17 is no digit.
std::optional<std::string> HrIdCard15To18(const std::string& number);

class TK8HrEmpBatchCalculateFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8HrEmpBatchCalculateFrame, 0x12760040);
    TK8HrEmpBatchCalculateFrame();

    platform::TGroupBox gbFormula{this, "gbFormula", "公式选择"};
    platform::TListView lvFormula{&gbFormula, "lvFormula"};
    platform::TLabel lbNote{this, "lbNote", "如果未进行员工选择，则默认计算所有状态员工之数据。"};
    platform::TLabel lbEmpCount{this, "lbEmpCount", "已选择员工人数："};
    platform::TK8GridView grdEmp{this, "grdEmp"};
    platform::TLabel lbHint{this, "lbHint"};
    platform::TProgressBar pbCalc{this, "pbCalc"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction SelectAction{&Actions, "SelectAction", "员工选择"};
    platform::TAction OkAction{&Actions, "OkAction", "确定"};
    platform::TAction CancelAction{&Actions, "CancelAction", "取消"};

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void CustomizeFrame() override;
    uint32_t GetDefaultSvcID() const override;

    // The chosen employees (quoted GUIDs joined by ","; empty: all).
    const std::string& EmpGuids() const { return guids_; }
    void SelectEmployees();
    // Lists the chosen employees (all when none are chosen) in the order.
    void ShowEmpInfo(const std::string& order);
    // A double-click on header column 1..4 orders the list by it.
    void OrderByColumn(int col);
    // Runs the ticked formulas in list order; closes with OK after the last.
    void Calculate();
    // The ID conversion of the chosen employees' 15-character numbers.
    void IdCardConversion();

protected:
    virtual int OpenModal(platform::ClassID classID, platform::TQELBase* atom);

private:
    void RunFormula(int formula);

    std::string guids_;
};

}  // namespace hr_client
