// The withholding income-tax detail declaration ("个人所得税明细申报表") of a
// wage category and a tax month of the category's current year: a fixed
// header block from the dialog and three sums, then a line per employee, as
// comma-separated GBK text written whole or not at all.
#pragma once

#include <cstdint>
#include <string>

#include "K8_Frame_GzBase.h"

namespace payroll_client {

// What the header block is filled with, in the order of its placeholders.
struct TGzTaxDeclarationHead {
    std::string ComputerCode, Telephone;
    int32_t TaxMonth = 0;
    std::string DeclareDate, Declarant;
    int32_t UnitPersons = 0;
    double AllIncome = 0, TaxToWithhold = 0;
    int32_t TaxPayers = 0;
    double PayeeIncome = 0, TaxPaid = 0;
    int32_t OutsidePersons = 0;
    double TaxableIncome = 0, TaxInArrears = 0;
    int32_t OutsideTaxPayers = 0;
    double TaxRelief = 0;
    std::string PaymentBookNo;
};

class TFrmPersonalIncomeTax : public TK8GzBaseFrame {
public:
    K8_CLASS(TFrmPersonalIncomeTax, 0x12420050);
    TFrmPersonalIncomeTax();
    void CreateNotify(platform::TQELBase* object, int code) override;

    // The fifteen header lines (UTF-8), each ended by CR LF.
    static std::string DeclarationHeader(const TGzTaxDeclarationHead& head);
    // The statement of the employee lines: the SQL Server text with its table
    // variable, or (SQL type 1) one select numbering the rows.
    static std::string RowSql(int sqlType, int32_t taxMonth, int32_t gzLbID, int32_t year);
    // A sum over the period's salary totals of the column.
    static std::string SumSql(const char* column, int32_t taxMonth, int32_t gzLbID, int32_t year);
    // "导出(&O)".
    void Export();
    void ChoosePath();

    platform::TLabel LblCode{this, "LblCode", "计算机代码"};
    platform::TK8Edit EdtCode{this, "EdtCode"};
    platform::TLabel LblPhone{this, "LblPhone", "有效联系电话"};
    platform::TK8Edit EdtPhone{this, "EdtPhone"};
    platform::TLabel LblMonth{this, "LblMonth", "税款所属月份"};
    platform::TSpinEdit SpnMonth{this, "SpnMonth", 1};
    platform::TLabel LblDate{this, "LblDate", "申报日期"};
    platform::TDateEdit DtDeclare{this, "DtDeclare"};
    platform::TLabel LblDeclarant{this, "LblDeclarant", "申报人"};
    platform::TK8Edit EdtDeclarant{this, "EdtDeclarant"};
    platform::TLabel LblUnitPersons{this, "LblUnitPersons", "本期本单位总人数"};
    platform::TAmountEdit EdtUnitPersons{this, "EdtUnitPersons"};
    platform::TLabel LblAllIncome{this, "LblAllIncome", "全部人员收入总额"};
    platform::TAmountEdit EdtAllIncome{this, "EdtAllIncome"};
    platform::TLabel LblWithhold{this, "LblWithhold", "本期应扣缴税额"};
    platform::TAmountEdit EdtWithhold{this, "EdtWithhold"};
    platform::TLabel LblTaxPayers{this, "LblTaxPayers", "其中纳税总人数"};
    platform::TAmountEdit EdtTaxPayers{this, "EdtTaxPayers"};
    platform::TLabel LblOutside{this, "LblOutside", "本期非本单位总人数"};
    platform::TAmountEdit EdtOutside{this, "EdtOutside"};
    platform::TLabel LblArrears{this, "LblArrears", "本期欠缴税款"};
    platform::TAmountEdit EdtArrears{this, "EdtArrears"};
    platform::TLabel LblOutsidePayers{this, "LblOutsidePayers", "其中纳税人数"};
    platform::TAmountEdit EdtOutsidePayers{this, "EdtOutsidePayers"};
    platform::TLabel LblRelief{this, "LblRelief", "减免税额"};
    platform::TAmountEdit EdtRelief{this, "EdtRelief"};
    platform::TLabel LblBookNo{this, "LblBookNo", "缴款书号码"};
    platform::TK8Edit EdtBookNo{this, "EdtBookNo"};
    platform::TLabel LblPath{this, "LblPath", "存放路径"};
    platform::TK8ButtonEdit EdtPath{this, "EdtPath"};
    platform::TK8Button BtnExport{this, "BtnExport", "导出(&O)"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消(&C)"};

private:
    int32_t gzLbID_ = 0;
    int32_t year_ = 0;
};

}  // namespace payroll_client
