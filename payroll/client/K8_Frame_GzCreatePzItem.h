// The line editor of the payroll voucher templates ("工资-生成凭证分录"):
// summary, account, distribution range, summary item, rate, the account's
// auxiliary dimensions and the business-date rule; OK asks the payroll
// service for the line's amount in the atom's period.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "K8_Frame_GzBase.h"
#include "K8_Util_GzComm.h"

namespace payroll_client {

// A dimension of a line: its base-data row.
struct TGzPzDim {
    int32_t ID = 0;
    std::string Code, Name;
};

// The five dimensions in their order: project, department, customer, supplier, person.
enum TGzPzDimIndex : int { pdProject = 0, pdDept, pdCustomer, pdSupplier, pdPerson, GzPzDimCount };

struct TGzCreatePzItemData {
    std::string Summary;
    int32_t AccountID = 0;
    std::string AccountCode, AccountName;
    std::string RangeText, RangeCondition;
    std::string ItemCaption, ItemExpression;
    double Amount = 0, Rate = 0;
    int32_t GzYear = 0, GzPeriod = 0, GzLbID = 0;
    int32_t DateRule = 0;  // 0 login date, 1 first day of the period, 2 its last day
};
K8_RECORD(TGzCreatePzItemData, Summary, AccountID, AccountCode, AccountName, RangeText, RangeCondition, ItemCaption,
          ItemExpression, Amount, Rate, GzYear, GzPeriod, GzLbID, DateRule);

// The line exchanged with the editor (mode 6); the dimensions beside the record.
class TGzCreatePzItemAtom : public platform::TQELRecordObj<platform::TQELFilterAtom, TGzCreatePzItemData> {
public:
    K8_CLASS(TGzCreatePzItemAtom, 0x12420145);
    std::array<TGzPzDim, GzPzDimCount> Dims{};
};

class TCreatePzItemFrame : public TK8GzBaseFrame {
public:
    K8_CLASS(TCreatePzItemFrame, 0x12420045);
    TCreatePzItemFrame();
    ~TCreatePzItemFrame() override;
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;

    // The account's tags enable the dimension edits; a disabled one is cleared.
    void AccountChanged();
    void EditRange();
    void EditItem();
    // Validates, asks for the amount and writes the atom; answers whether the dialog may close.
    bool Confirm();

    platform::TLabel LblSummary{this, "LblSummary", "摘要："};
    platform::TK8Edit EdtSummary{this, "EdtSummary"};
    platform::TLabel LblAccount{this, "LblAccount", "科目："};
    platform::TK8ButtonEdit EdtAccount{this, "EdtAccount"};
    platform::TLabel LblRange{this, "LblRange", "分配范围："};
    platform::TK8ButtonEdit EdtRange{this, "EdtRange"};
    platform::TLabel LblItem{this, "LblItem", "汇总项目："};
    platform::TK8ButtonEdit EdtItem{this, "EdtItem"};
    platform::TLabel LblRate{this, "LblRate", "乘以比率："};
    platform::TAmountEdit EdtRate{this, "EdtRate", 3};
    platform::TLabel LblProject{this, "LblProject", "项目："};
    platform::TK8ButtonEdit EdtProject{this, "EdtProject"};
    platform::TLabel LblDept{this, "LblDept", "部门："};
    platform::TK8ButtonEdit EdtDept{this, "EdtDept"};
    platform::TLabel LblCustomer{this, "LblCustomer", "客户："};
    platform::TK8ButtonEdit EdtCustomer{this, "EdtCustomer"};
    platform::TLabel LblSupplier{this, "LblSupplier", "供应商："};
    platform::TK8ButtonEdit EdtSupplier{this, "EdtSupplier"};
    platform::TLabel LblPerson{this, "LblPerson", "人员："};
    platform::TK8ButtonEdit EdtPerson{this, "EdtPerson"};
    platform::TLabel LblDate{this, "LblDate", "业务日期"};
    platform::TK8ComboBox CmbDate{this, "CmbDate"};
    platform::TK8Button BtnOK{this, "BtnOK", "确定(&O)"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消(&C)"};

private:
    platform::TButtonEdit& DimEdit(int index);
    void ShowDim(int index);
    void TakeAccount(const std::string& code);
    void TakeDim(int index, const std::string& code);

    TGzCreatePzItemAtom* atom_ = nullptr;
    TGzPzDim account_;
    std::string accountTags_;
    std::array<TGzPzDim, GzPzDimCount> dims_{};
    TFormulaBase range_;
    std::string rangeCondition_, itemExpression_;
    platform::TK8CacheItem* category_ = nullptr;
};

}  // namespace payroll_client
