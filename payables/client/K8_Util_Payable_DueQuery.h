// The payables due settlement table's condition ("应付到期结算表"): the
// audited payables bills of the current account year that still have a
// balance, with the amount due by a cut-off date and the amount falling due
// within the period of that date, by the supplier's payment term (ZQUnit 0
// days, 1 months, empty: always due).
#pragma once

#include <cstdint>
#include <string>

#include "platform/analysis/fixfilter.h"
#include "platform/core/datetime.h"
#include "platform/core/record.h"

namespace payables_client {

struct TPybPayableCollectionFilterData {
    int32_t GysFromID = 0;  // 0: open
    std::string GysFromCode, GysFromName;
    int32_t GysToID = 0;    // 0: open
    std::string GysToCode, GysToName;
    int32_t KmID = 0;       // credit account of the bill; 0: every account
    std::string KmCode, KmName;
    platform::TDateTime UptoDate = 0;     // "截至日期"
    platform::TDateTime BqBeginDate = 0;  // first day of the period holding the cut-off date
    int32_t Period = 0;                   // period of the cut-off date
    int32_t Year = 0;                     // current account year
    bool ShowZeroDue = false;    // "显示到期金额为零的单据"
    bool ShowZeroBqDue = false;  // "显示本期到期金额为零的单据"
};
K8_RECORD(TPybPayableCollectionFilterData, GysFromID, GysFromCode, GysFromName, GysToID, GysToCode, GysToName, KmID,
          KmCode, KmName, UptoDate, BqBeginDate, Period, Year, ShowZeroDue, ShowZeroBqDue);

class TPybPayableCollectionFilter
    : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TPybPayableCollectionFilterData> {
public:
    K8_CLASS(TPybPayableCollectionFilter, 0x11c20324);
    TPybPayableCollectionFilter() { SetCaption("应付到期结算表"); }

    // Period and year := the context's current ones; a condition without a
    // cut-off date gets the last day of that period (the condition screen's
    // default).
    void SetUIContext(platform::TK8UIContext* context) override;
    // SQL type 1 with literals; SQL Server declares the four values first.
    // Dates as date literals, supplier codes quoted.
    std::string BuildSQL() override;

    // The closing condition and the extra condition on the bills.
    std::string ClosingCondition() const;
    std::string ExtraCondition() const;
};

}  // namespace payables_client
