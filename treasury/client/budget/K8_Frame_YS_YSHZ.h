// Budget summary: the supervising department's screen for the budgets of
// the units below it: confirm or reject what they reported (one unit or in
// a batch), list the units that have not reported, summarize the confirmed
// budgets into its own budget and report (or, at the top unit, confirm)
// that summary, and undo summary and confirmation.
#pragma once

#include <string>
#include <vector>

#include "K8_Util_BMYSExchange.h"

#include "K8_Frame_YS_Base.h"

namespace treasury_client {

class TK8FrmYSHZ : public TK8FrmYSBase {
public:
    K8_CLASS(TK8FrmYSHZ, 0x13220046);
    TK8FrmYSHZ();

    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void CreateOrgTree() override;
    void ResetPopMenu() override { TK8FrmYSBase::ResetPopMenu(); }
    void K8TVOrgClick() override;

    void SetBJYSZT();
    void SelAllOrgClick();
    void ClearSelClick();
    void K8LVRptDblClick();
    void LocateBill() override;
    void GetOrgIDArray();
    void GetOrgName(int32_t unitID, std::string& name) const;
    void GetCurOrgYSZT(std::string& code) const;
    bool CheckOrg() const;

    // "确认" at the top unit, "上报" elsewhere.
    std::string Verb() const { return IsTopOrg ? "确认" : "上报"; }
    void SHTG();
    void SB();
    void CXSB();
    void BH();
    void BHYY();
    void HZ();
    void CXHZ();
    void PLSH();
    void WSBQuery();
    void QRQuery(const std::string& message);
    void UpdateActions();

    // The units ticked, and the unit last ticked.
    treasury_jobs::TYSLRFilter& BillFilter() { return *filter_; }

    platform::TAction ActSHTG{&ActionList1, "ActSHTG", "确认通过"};
    platform::TAction ActPLSH{&ActionList1, "ActPLSH", "批量确认"};
    platform::TAction ActBH{&ActionList1, "ActBH", "驳回"};
    platform::TAction ActBHYY{&ActionList1, "ActBHYY", "驳回原因"};
    platform::TAction ActWSB{&ActionList1, "ActWSB", "未上报查询"};
    platform::TAction ActHZ{&ActionList1, "ActHZ", "汇总"};
    platform::TAction ActSB{&ActionList1, "ActSB", "上报"};
    platform::TAction ActCXSB{&ActionList1, "ActCXSB", "撤销确认"};
    platform::TAction ActCXHZ{&ActionList1, "ActCXHZ", "撤销汇总"};
    platform::TAction ActExport{&ActionList1, "ActExport", "上报财政"};
    platform::TPopupMenu pmOrg{this, "pmOrg"};

    // ---- export to the outside departmental-budget system
    platform::TAction ActExportAll{&ActionList1, "ActExportAll", "全部导出"};
    platform::TAction ActExportCust{&ActionList1, "ActExportCust", "指定组织单位导出"};
    platform::TPopupMenu Pm_Export{this, "Pm_Export"};
    void ExportDatas(bool allUnits);
    bool CheckInfo();
    void DoFile(const std::string& folder, std::vector<std::string>& list, int year, bool allUnits);
    bool GetData(const std::string& folder, std::vector<std::string>& written, bool allUnits);
    bool GetSelectedUnitsToFilter(treasury_jobs::TYSLRFilter* filter);
    const TBMYSCoder& Coder() const { return coder_; }

private:
    TBMYSCoder coder_;
    std::vector<std::string> selectedUnits_;
    // The state job of the first ticked unit; answers its success flag.
    bool UpdateState(const std::string& code, const std::string& reason = {});
    // The entry-state list over the record set with the title.
    void ShowStateList(const platform::IQELRecordSet& records, const std::string& title);
    std::string LoginCaption() const;
    std::unique_ptr<treasury_jobs::TYSLRFilter> filter_;
};

// The summary field settings of a key (312), empty when none are stored.
template <class Info>
void LoadHZInfo(const char* key, Info& info);

}  // namespace treasury_client
