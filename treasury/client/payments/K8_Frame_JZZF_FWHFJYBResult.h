// The scope-division suggestion table (result screen) and what it shares
// with the detail and indicator results: the money unit of the finance
// suggestion tables (jc_jedwpz, module czjybCen) and the amount formatter
// run after every fill.
//
// Amounts arrive in yuan. A cell is shown on a fixed-point rule: its value
// as a 64-bit count of ten-thousandths; in 万元 one rounded division by
// 10,000; then cut (never rounded) to the configured decimals and shown
// with thousands separators and at least two decimals. Zero shows empty.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Util_JZZFFilterFWHF.h"
#include "platform/analysis/fixqalys.h"

namespace platform {
class TK8UIContext;
class TK8GridView;
}  // namespace platform

namespace treasury_client {

struct TFWHFMoneyUnit {
    bool IsWY = true;  // 万元; false: 元
    int Decimals = 2;  // 0 .. 4
    std::string Name() const { return IsWY ? "万元" : "元"; }
};

// The module's setting; 万元 with 2 decimals when there is none or the
// query fails. Decimals outside 0..4 are kept within.
TFWHFMoneyUnit ReadFWHFMoneyUnit(platform::TK8UIContext& context);
// An amount given in ten-thousandths of a yuan, shown in the unit; shown
// (optional) answers the shown amount in ten-thousandths of the unit.
std::string FormatFWHFAmount(int64_t yuanTenThousandths, const TFWHFMoneyUnit& unit, int64_t* shown = nullptr);
// The formatter over every cell of the grid: "0" and "0.00" emptied, cells
// holding an amount shown in the unit (their value becomes the shown amount).
void FWHFFormatAmounts(platform::TK8GridView& grid, const TFWHFMoneyUnit& unit);

// The scope-division result screens: money unit label and formatter.
class TFWHFQryResultBase : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_NOT_REGISTERED(TFWHFQryResultBase, "the base of the scope-division result screens, never opened itself");
    TFWHFQryResultBase();
    void CustomizeFrame() override;
    void AfterFill() override;
    // One header line: the condition's title.
    void PreparePrint(platform::TK8QAlysPrinter& printer) override;

    const TFWHFMoneyUnit& MoneyUnit() const { return money_; }
    // Header lines of the amount columns, as the suggestion table has them.
    static void DefineAmountColumns(platform::TQELQueryDef& q, bool suggestionHeads);

    platform::TLabel lbJEDW{&K8Panel_Title, "lbJEDW", "金额单位："};
    platform::TLabel lab_JEDW{&K8Panel_Title, "lab_JEDW", "万元"};

protected:
    TFWHFMoneyUnit money_;
};

class TFrmFWHFJYBResult : public TFWHFQryResultBase {
public:
    K8_CLASS(TFrmFWHFJYBResult, 0x13220030);
    TFrmFWHFJYBResult();

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1322002f; }
    bool DefineNeedOrgFrame() override { return true; }
    std::string DefineXLSSheetName() override { return queryCaption_; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void BeforeProcessRqst(platform::IQELRequest& request) override;
    void AfterProcessRqst(platform::IQELRequest& request) override;
    void PreparePrint(platform::TK8QAlysPrinter& printer) override;
    void Action_ExportExcelExecute();
    // The StdName of the organisation; "" when not found.
    std::string GetOrgNameByID(int32_t orgID);

    const std::string& QueryCaption() const { return queryCaption_; }
    TFWHFJYBQueryAtom& Condition() { return static_cast<TFWHFJYBQueryAtom&>(GetFilter()); }
    // The grid with the three title rows, as exported.
    void BuildExportGrid(platform::TK8GridView& copy);

    platform::TLabel labMiniTitle{&K8Panel_Title, "labMiniTitle"};

private:
    std::string queryCaption_;
};

}  // namespace treasury_client
