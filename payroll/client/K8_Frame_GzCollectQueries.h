// The payroll collect query screens: the custom summary, the month and year
// summaries, the income-tax assistant (the month summary with the
// department tree and the declaration), the bank list (the pay-off table
// with the bank query) and the department summary under its condition.
#pragma once

#include <memory>
#include <string>

#include "K8_Frame_GzPayOffInfoQuery.h"
#include "K8_Frame_GzQueryResult.h"
#include "K8_Util_GzWagePrint.h"

namespace payroll_client {

// The payslip printer's print scheme of the month summary.
inline constexpr int32_t GzMonthWagePrintSchemeKey = 0x12420052;

// The custom summary ("工资自定义汇总表").
class TK8FrmCollectQuery : public TK8FrmQueryResult {
public:
    K8_CLASS(TK8FrmCollectQuery, 0x12420021);
    TK8FrmCollectQuery();
    void InitFrame() override;
    void CustomizeFrame() override;
    bool DefineShowFaSel() override { return true; }
    std::unique_ptr<TGzQueryBase> DefineQueryClass() override;
    void BankExport();

    platform::TLabel LblSchemeCaption{&PnlTop, "LblSchemeCaption", "查询方案名称："};
    platform::TLabel LblScheme{&PnlTop, "LblScheme"};
    platform::TAction Act_BankExport{&ActionList1, "Act_BankExport", "银行代发"};
};

// The month summary: a year and a month of the category, payslips, and the
// reversal of a month end (Ctrl+Alt+R).
class TK8FrmMonthQr : public TK8FrmQueryResult {
public:
    K8_CLASS(TK8FrmMonthQr, 0x12420028);
    TK8FrmMonthQr();
    ~TK8FrmMonthQr() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    bool DefineShowFaSel() override { return true; }
    std::unique_ptr<TGzQueryBase> DefineQueryClass() override;

    void YearChanged();
    // The query's year and period from the lists, then the rows.
    void MonthChanged();
    void WagePrint(bool preview);
    void ReverseMonthEnd();
    TGzMonthCollectQuery& MonthQuery() const { return static_cast<TGzMonthCollectQuery&>(Query()); }
    TK8GzWagePrinter* WagePrinter() const { return wagePrinter_.get(); }

    platform::TLabel LblYear{&PnlTop, "LblYear", "年度:"};
    platform::TK8ComboBox CmbYear{&PnlTop, "CmbYear"};
    platform::TLabel LblMonth{&PnlTop, "LblMonth", "月度:"};
    platform::TK8ComboBox CmbMonth{&PnlTop, "CmbMonth"};
    platform::TK8Button BtnQuery{&PnlTop, "BtnQuery", "查询"};
    platform::TLabel LblScheme{&PnlTop, "LblScheme"};
    platform::TAction Act_WagePreview{&ActionList1, "Act_WagePreview", "工资条预览"};
    platform::TAction Act_WagePrint{&ActionList1, "Act_WagePrint", "工资条打印"};
    platform::TAction Act_ReverseMonthEnd{&ActionList1, "Act_ReverseMonthEnd", "反月结"};

private:
    std::unique_ptr<TK8GzWagePrinter> wagePrinter_;
};

// The year summary.
class TK8FrmYearCollectQr : public TK8FrmQueryResult {
public:
    K8_CLASS(TK8FrmYearCollectQr, 0x12420029);
    TK8FrmYearCollectQr();
    void InitFrame() override;
    void CustomizeFrame() override;
    bool DefineShowFaSel() override { return true; }
    std::unique_ptr<TGzQueryBase> DefineQueryClass() override;
    void YearChanged();

    platform::TLabel LblYear{&PnlTop, "LblYear", "年度:"};
    platform::TK8ComboBox CmbYear{&PnlTop, "CmbYear"};
    platform::TLabel LblScheme{&PnlTop, "LblScheme"};
};

// The income-tax assistant: the month summary of the tax view with the
// department tree; "个人所得税" opens the declaration dialog.
class TK8FrmTaxQr : public TK8FrmMonthQr {
public:
    K8_CLASS(TK8FrmTaxQr, 0x12420030);
    TK8FrmTaxQr();
    void CustomizeFrame() override;
    bool DefineShowBmTree() override { return true; }
    std::unique_ptr<TGzQueryBase> DefineQueryClass() override;
    // The collect settings offering the tax fields only.
    void SelCondiSet() override;
    void IncomeTax();

    platform::TAction Act_IncomeTax{&ActionList1, "Act_IncomeTax", "个人所得税"};
    platform::TToolButton BtnIncomeTax{&PnlTop, "BtnIncomeTax"};
};

// The bank list: the pay-off table of a pay-off with the bank query.
class TK8FrmBankAsstQr : public TK8FrmPfInfo {
public:
    K8_CLASS(TK8FrmBankAsstQr, 0x12420031);
    std::unique_ptr<TGzQueryBase> DefineQueryClass() override;
    void FrameCloseQuery(bool& canClose) override;
};

// The department summary under the department condition.
class TK8FrmBmCollectQr : public TK8FrmQueryResult {
public:
    K8_CLASS(TK8FrmBmCollectQr, 0x12420032);
    TK8FrmBmCollectQr();
    void CustomizeFrame() override;
    void FinalFrame() override;
    std::unique_ptr<TGzQueryBase> DefineQueryClass() override;
    std::string GetFaName(const std::string& name) override;
    void PreparePrint(platform::TCWPrinter& printer) override;
    void SelCondiSet() override;
    // The condition dialog; answers whether it closed with OK.
    bool AskCondition();
    // "2024年第1期 至 2024年第6期 部门级次：1".
    static std::string ConditionText(const TGzBmCollectCondi& condi);
    TGzBmCollectQuery& BmQuery() const { return static_cast<TGzBmCollectQuery&>(Query()); }

    platform::TLabel LblCondition{&PnlTop, "LblCondition"};
    platform::TK8Button BtnQuery{&PnlTop, "BtnQuery", "查询"};

private:
    bool opened_ = false;
};

}  // namespace payroll_client
