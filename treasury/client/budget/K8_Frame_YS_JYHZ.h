// Balance summary: the supervising unit's screen for the departmental
// balance: the subordinate units with their states, their balance bills,
// confirm or reject what they reported, summarize (fully or partly) into
// the own summary balance and report (at the top unit confirm) it, confirm
// and approve in batches, undo approval, state queries, the bill grid
// export and the start of the exchange exports.
#pragma once

#include "K8_Util_BMYSExchange.h"

#include "K8_Frame_YS_Base.h"
#include "K8_job_JYLR.h"

namespace treasury_client {

class TK8FrmJYHZ : public TK8FrmYSBase {
public:
    K8_CLASS(TK8FrmJYHZ, 0x13220078);
    TK8FrmJYHZ();

    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void CreateOrgTree() override;
    void ResetPopMenu() override { TK8FrmYSBase::ResetPopMenu(); }
    void K8TVOrgClick() override;
    void SetDWXZ(const std::string& caption, int32_t natureID) override;
    void ActSetBilllistExecute() override;

    void SetRootState();
    void AnalyseTicks();
    void SelAllOrgClick();
    void ClearSelClick();
    void K8LVRptDblClick();
    void LocateBill() override;
    void FillChildOrgs();
    bool ForceEdit() const;

    std::string Verb() const { return IsTopOrg ? "确认" : "上报"; }
    void SB();
    void SHTG();
    void BH();
    void CXSB();
    void HZ();
    void CXHZ();
    void WSB();
    void PLSH();
    void PF();
    void CXPF();
    void ZK();
    void ExExcel();
    void Export();
    void ExportCust();
    void UpdateActions();
    // The export code of a root unit code (see GetExportFileStdCode).
    static std::string ExportCode(const std::string& code) { return GetExportFileStdCode(code); }

    treasury_jobs::TYSLRFilter& BillFilter() { return *filter_; }

    platform::TAction ActZK{&ActionList1, "ActZK", "展开"};
    platform::TAction ActAddItem{&ActionList1, "ActAddItem", "增行"};
    platform::TAction ActDelItem{&ActionList1, "ActDelItem", "删行"};
    platform::TAction ActSave{&ActionList1, "ActSave", "保存"};
    platform::TAction ActSHTG{&ActionList1, "ActSHTG", "确认通过"};
    platform::TAction ActPLSH{&ActionList1, "ActPLSH", "批量确认"};
    platform::TAction ActBH{&ActionList1, "ActBH", "驳回"};
    platform::TAction ActBHYY{&ActionList1, "ActBHYY", "驳回原因"};
    platform::TAction ActWSB{&ActionList1, "ActWSB", "状态"};
    platform::TAction ActHZ{&ActionList1, "ActHZ", "汇总"};
    platform::TAction ActSB{&ActionList1, "ActSB", "上报"};
    platform::TAction ActCXSB{&ActionList1, "ActCXSB", "撤销确认"};
    platform::TAction ActCXHZ{&ActionList1, "ActCXHZ", "撤销汇总"};
    platform::TAction ActPF{&ActionList1, "ActPF", "批量批复"};
    platform::TAction ActCXPF{&ActionList1, "ActCXPF", "撤消批复"};
    platform::TAction ActExport{&ActionList1, "ActExport", "财政"};
    platform::TAction ActExExcel{&ActionList1, "ActExExcel", "导出全部"};
    platform::TAction ActExportAll{&ActionList1, "ActExportAll", "全部导出"};
    platform::TAction ActExportCust{&ActionList1, "ActExportCust", "指定组织单位导出"};
    platform::TPopupMenu pmOrg{this, "pmOrg"};
    platform::TPopupMenu Pm_Export{this, "Pm_Export"};

private:
    TBMYSCoder coder_;
    bool UpdateState(const std::string& code, const std::string& reason = {});
    // The state query for the login unit (with the ticked units when given).
    platform::IQELRecordSet QueryStates(treasury_jobs::TZTQueryType kind, bool withTicked = false);
    void ShowStateList(const platform::IQELRecordSet& records, const std::string& title);
    // Batch steps 1 and 2: the ticked units, the question, the unit check.
    bool CheckBatch(const std::string& question, const std::string& refusal);
    void FollowUp(const std::string& message);
    std::string RootCaption() const;
    void SetState(int32_t unitID, const std::string& code);
    std::unique_ptr<treasury_jobs::TYSLRFilter> filter_;
    platform::TToolButton* firstSeparator_ = nullptr;
};

}  // namespace treasury_client
