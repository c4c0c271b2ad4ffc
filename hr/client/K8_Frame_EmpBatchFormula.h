// The batch formula editor ("复杂设置"): the advanced value of a column in
// batch modify. The user writes an expression in Chinese keywords and field
// captions (如果 … 当 … 则 … 否则 …); the editor translates it into a SQL
// Server expression (a CASE expression for a condition), checks that it
// holds only field names, numbers, texts, operators, the CASE words and the
// listed functions, then checks it on the database three times (as a
// select, for its result type, and as an update rolled back) before handing
// it back in the TEmpBatchOperateFilter, in parentheses. Opened modally by
// the batch modify condition dialog; the filter arrives in mode 6.
#pragma once

#include <string>
#include <vector>

#include "K8_Util_HrFilter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/keywordmemo.h"

namespace hr_client {

// A field of the expression: caption, column name, kind (0 other, 1 number, 2 date).
struct THrFormulaField {
    std::string Caption;
    std::string Name;
    int Kind = 0;
};
// The fields of a table: its columns in order, less hidden ones (flag bit 0
// or 5), reference columns and references to employee basic information.
std::vector<THrFormulaField> HrFormulaFields(uint32_t tableID);

// A function of the function tree.
struct THrFormulaFunction {
    const char* Caption;
    const char* Sql;
    bool TakesField;
    const char* Prefix;
    bool DateOnly;
};
const std::vector<THrFormulaFunction>& HrFormulaFunctions();
// The keywords of the operator list with their SQL words.
const std::vector<std::pair<const char*, const char*>>& HrFormulaKeywords();

// The simple check: false for an empty text and, with the message, for
// "如果" without "当".
bool HrFormulaSimpleCheck(const std::string& text);
// The expression as SQL: captions of fields, functions and keywords
// replaced in that order, a CASE completed with " ELSE " column and " END ".
std::string HrFormulaTranslate(const std::string& text, const std::vector<THrFormulaField>& fields,
                               const std::string& columnName);
// Whether the translated expression holds only the column names of the
// table, numbers, text literals, operators, parentheses and commas, the CASE
// words, AND, OR, NOT, NULL, IS and the listed functions; otherwise the
// message names the first thing that is none of these (a ";", a comment, a
// second statement, a word left untranslated).
bool HrFormulaTokensOk(const std::string& sql, uint32_t tableID);

class TK8HrEmpBatchFormulaFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8HrEmpBatchFormulaFrame, 0x12760041);
    TK8HrEmpBatchFormulaFrame();
    ~TK8HrEmpBatchFormulaFrame() override;

    platform::TPageControl pcMain{this, "pcMain"};
    platform::TTabSheet tsSet{&pcMain, "tsSet", "设置页面"};
    platform::TTabSheet tsExample{&pcMain, "tsExample", "范例页面"};
    platform::TListView lvFields{&tsSet, "lvFields"};
    platform::TTreeView tvFunctions{&tsSet, "tvFunctions"};
    platform::TListBox lbOperators{&tsSet, "lbOperators"};
    platform::TGroupBox gbExpr{&tsSet, "gbExpr", "表达式设置"};
    platform::TKeywordMemo meExpr{&gbExpr, "meExpr"};
    platform::TLabel lbAge{&tsExample, "lbAge", "员工年龄计算:"};
    platform::TMemo meAge{&tsExample, "meAge"};
    platform::TLabel lbWorkAge{&tsExample, "lbWorkAge", "员工工龄计算:"};
    platform::TMemo meWorkAge{&tsExample, "meWorkAge"};
    platform::TLabel lbCompanyAge{&tsExample, "lbCompanyAge", "员工司龄计算:"};
    platform::TMemo meCompanyAge{&tsExample, "meCompanyAge"};
    platform::TLabel lbOwn{&tsExample, "lbOwn", "自组条件计算:"};
    platform::TMemo meOwn{&tsExample, "meOwn"};
    platform::TLabel lbNote1{&tsExample, "lbNote1",
                             "说明：1.所有得范例均以员工基本信息表为例，在选择更新其它表时，范例不能通过语法检查"};
    platform::TLabel lbNote2{&tsExample, "lbNote2", "2.在更新员工基本信息表数据时可以直接使用范例"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction CheckAction{&Actions, "CheckAction", "语法检查"};
    platform::TAction ExampleAction{&Actions, "ExampleAction", "范例"};
    platform::TAction OkAction{&Actions, "OkAction", "确定"};
    platform::TAction CancelAction{&Actions, "CancelAction", "取消"};

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void CustomizeFrame() override;
    uint32_t GetDefaultSvcID() const override;

    const std::vector<THrFormulaField>& Fields() const { return fields_; }
    // Double-clicks: the selected field, operator or function into the memo.
    void InsertField();
    void InsertOperator();
    void InsertFunction();
    // The simple check, the translation, the token check and the three
    // database checks; false at the first that fails (after its message).
    bool ExpressionCheck();
    void CheckSyntax();  // "语法检查"
    void ToggleExample();
    void Confirm();
    void Cancel();
    void SortFields(int column);

private:
    void FilterOperate(platform::TQELFilterEvent& e, hr_models::TEmpBatchOperateFilter& filter);
    std::string Qualified() const;
    bool CheckSql(const std::string& expr);
    bool CheckDataType(const std::string& expr);
    bool CheckUpdateSql(const std::string& expr);

    hr_models::TEmpBatchOperateFilter* filter_ = nullptr;
    std::string tableName_;
    std::vector<THrFormulaField> fields_;
    int sortColumn_ = -1;
    bool sortAscending_ = false;
};

}  // namespace hr_client
