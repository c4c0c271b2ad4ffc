// The progress check of a spending plan: for every plan row and month the
// amount reported up to that month may not exceed the annual budget times
// month / 12. A plan within the limits is confirmed and the dialog closes
// with OK; otherwise every row and month over the limit is listed.
#pragma once

#include "K8_Util_JZZFFilter.h"
#include "K8_job_JZZF.h"
#include "platform/screens/frames.h"

namespace treasury_client {

class TK8YKJHSHReport : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8YKJHSHReport, 0x13220007);

    TK8YKJHSHReport();
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void SetGridProp();
    void InitGvTitle();
    // Lists the months over the limit; true when there are none.
    bool AudtiYKJH();
    static double GetSbsOrKzsByYF(bool reported, int month, const treasury_jobs::TYKJHJobItem& row);
    double GetSumSBSOfCurrYKJH(const treasury_jobs::TYKJHJobItem& row) const;
    std::string FormatFloatByJEDW(const std::string& format, double value) const;
    void MnExportExcelClick();

    const platform::TK8GridView& Report() const { return GvReport; }

private:
    void FilterAuditData(platform::TQELFilterEvent& e, TYKJHAuditFilter& atom);
    TYKJHAuditFilter* filter_ = nullptr;
    int decimals_ = 2;
    platform::TK8Panel plTop{this, "plTop", "用款计划审核报告"};
    platform::TLabel lbJEDWCap{&plTop, "lbJEDWCap", "金额单位："};
    platform::TLabel lbJEDW{&plTop, "lbJEDW"};
    platform::TK8GridView GvReport{this, "GvReport"};
    platform::TK8Panel plBottom{this, "plBottom"};
    platform::TButton BtnOk{&plBottom, "BtnOk", "确定(&O)"};
    platform::TButton BtnCancel{&plBottom, "BtnCancel", "关闭(&C)"};
    platform::TActionList PopupActions{this, "K8PopupMenu1"};
    platform::TAction MnExportExcel{&PopupActions, "MnExportExcel", "导出(&O)... "};
};

}  // namespace treasury_client
