// The pay-off table of one pay-off record of the current category, with
// the year and record choice, the payslips, the bank export and the
// condition dialog.
#pragma once

#include <memory>

#include "K8_Frame_GzQueryResult.h"
#include "K8_Util_GzWagePrint.h"

namespace platform {
class TQELCollection;
}

namespace payroll_client {

class TK8FrmPfInfo : public TK8FrmQueryResult {
public:
    K8_CLASS(TK8FrmPfInfo, 0x12420027);
    TK8FrmPfInfo();
    ~TK8FrmPfInfo() override;

    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    bool DefineShowBmTree() override { return true; }
    std::unique_ptr<TGzQueryBase> DefineQueryClass() override;
    // "工资发放表" and the category; "无发放记录" while no record is chosen.
    std::string GetFaName(const std::string& name) override;
    void SelCondiSet() override;

    // The records of the shown year into the record list, the first chosen;
    // answers how many there are.
    int LoadPayOffRecs();
    void PayOffRecChange();
    // Payslips through the payslip column scheme of the category.
    void WagePrint(bool preview);
    void BankExport();
    void WagePreparePrint(platform::TK8QAlysPrinter& printer);
    // The result grid as a text file whose caption row holds the columns' field aliases.
    void TextExport();
    void GridFont();

    TGzPayOffQuery& PayOffQuery() const { return static_cast<TGzPayOffQuery&>(Query()); }
    TK8GzWagePrinter* WagePrinter() const { return wagePrinter_.get(); }

    platform::TLabel LblYear{&PnlTop, "LblYear", "年度:"};
    platform::TK8ComboBox CmbYear{&PnlTop, "CmbYear"};
    platform::TLabel LblPayOffRec{&PnlTop, "LblPayOffRec", "工资发放记录:"};
    platform::TK8ComboBox CmbPayOffRec{&PnlTop, "CmbPayOffRec"};
    platform::TAction Act_WagePreview{&ActionList1, "Act_WagePreview", "工资条预览"};
    platform::TAction Act_WagePrint{&ActionList1, "Act_WagePrint", "工资条打印"};
    platform::TAction Act_BankExport{&ActionList1, "Act_BankExport", "银行代发"};
    platform::TAction Act_TextExport{&ActionList1, "Act_TextExport", "导出文本"};
    platform::TAction Act_GridFont{&ActionList1, "Act_GridFont", "表格字体"};

private:
    std::unique_ptr<platform::TQELCollection> recs_;
    std::unique_ptr<TK8GzWagePrinter> wagePrinter_;
    bool recChosen_ = false;
};

}  // namespace payroll_client
