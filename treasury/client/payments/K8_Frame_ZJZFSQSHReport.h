// The audit report of a direct-payment application: after a check found the
// application above the available amount, it lists per budget indicator of
// the login unit the full-year amount available (approved plus opening
// balance), the amount reported so far including this application, the
// approved amount, the opening balance and the excess, for the indicators
// that are exceeded.
#pragma once

#include <string>

#include "K8_Util_JZZFCtrl.h"
#include "platform/screens/frames.h"

namespace treasury_client {

inline constexpr platform::ClassID ZJZFSQSHReportFrameID = 0x13220097;

class TK8ZJZFSQSHReportFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8ZJZFSQSHReportFrame, 0x13220097);

    TK8ZJZFSQSHReportFrame();
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitFrame() override;
    void CustomizeFrame() override;

    void InitGvTitle();
    // Runs the report query for the application and fills the grid.
    void SetGrid();
    void plCenterResize();

    // The report's query with the year and the unit in place; the
    // application number is its only parameter, bound twice.
    static std::string ReportSql(int year, int orgRwID);

    const platform::TK8GridView& Report() const { return GvReport; }

private:
    void FilterData(platform::TQELFilterEvent& e, treasury_models::TZJZFSQCheckFilter& atom);
    treasury_models::TZJZFSQCheckFilter* filter_ = nullptr;
    platform::TK8Panel plCenter{this, "plCenter"};
    platform::TLabel lbTitle{&plCenter, "lbTitle", "审核报告"};
    platform::TK8GridView GvReport{this, "GvReport"};
};

}  // namespace treasury_client
