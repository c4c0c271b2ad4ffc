// The base of every monthly spending-plan screen: the fund nature chosen
// when the screen opens (with the login unit's right for it), the plan
// header labels, the module options the grid logic needs, loading one plan
// and showing it through the grid logic, one tab per listed plan, export,
// print and preview of the plan table, and the operation-log entry.
//
// Descendants fill the plan tree, decide who may edit which amounts and add
// the operations. Every request of the screen goes to the treasury service.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Frame_JZZFBase.h"
#include "K8_Util_JZZFFilter.h"
#include "K8_Util_YKJHCtrl.h"
#include "K8_job_JZZF.h"
#include "platform/sheet/printjob.h"

namespace platform {
class TCacheRow;
}

namespace treasury_client {

// The fund-nature dialog the plan screens open first.
inline constexpr platform::ClassID ZJXZCondiFrameID = 0x1322009a;

// One entry of a plan list: a plan type, a unit or a plan, with the
// entries under it.
struct TYKJHListNode {
    treasury_jobs::TTreeNodeData Data;
    std::vector<TYKJHListNode> Subs;
};
// The plan list answered by the list job arranged in levels. The service
// answers one item per plan type (JHLX_DM only), per unit of a type (DWBH
// and JHLX_DM) and per plan (JHZYBH with its JHLX_DM and DWBH). withUnits:
// plan types, their units, the units' plans; else plan types and their plans.
std::vector<TYKJHListNode> YKJHListLevels(const treasury_jobs::TYKJHTreeJob& list, bool withUnits);

class TK8FrmYKJHBase : public TK8FrmJZZFBase {
public:
    // Adds a plan's tab; two plans of one title are told apart by their
    // numbers ("title（number）"), the earlier tab renamed too.
    int AddPlanTab(const std::string& title, const std::string& number);
    K8_CLASS(TK8FrmYKJHBase, 0x13220003);

    TK8FrmYKJHBase();
    ~TK8FrmYKJHBase() override;

    uint32_t GetDefaultSvcID() const override { return treasury_jobs::JZZFServiceID; }
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    // ---- the operations of the plan screens
    virtual void tsYKJHChange(int newTab, bool& allowChange);
    // A new filter of the screen's filter class (TJZZFBaseFilter here).
    virtual std::unique_ptr<TJZZFBaseFilter> DefineFilterClass() const;
    // The sub-dialog's class identifier (0: none).
    virtual platform::ClassID DefineSubFrameClassID() const { return 0; }
    virtual void SetGridProp();
    // Loads the plan into the screen's plan job; raises "查询用款计划失败.".
    virtual void QueryYKJH(const std::string& planNumber);
    virtual void ShowYKJH(const std::string& caption, const std::string& planNumber, bool sbsEdit, bool kzsEdit);
    virtual void ClearYKJH();
    // Lays the plan of job out on grid through the logic, set up as the
    // screen's own (months, money unit, options).
    void LayOutPlan(TYKJHLogic& logic, platform::TK8GridView& grid, treasury_jobs::TYKJHJob& job,
                    const std::string& planNumber, bool sbsEdit, bool kzsEdit);
    virtual void ChangeLabelsPosition();
    virtual void RefreshYKJH(bool sbsEdit, bool kzsEdit);
    virtual void ClearTreeNodePointer(platform::TTreeView& tree);
    virtual void ClearTabNodePointer();
    // Shows the sub-dialog with a copy of the frame filter; true on OK.
    bool ShowSubFrame();
    // A tab is selected, carries a plan, and that plan is the one shown.
    bool CheckYKJHSelected() const;
    // The plan number a tab carries ("" when none).
    std::string TabPlan(int index) const;
    std::string SelectedTabCaption() const;
    // The plan shown ("" when none).
    const std::string& ShownPlan() const { return Logic->JHZYBH; }
    void LogMsg(const std::string& operation);
    bool GetNeedFs();

    // ---- export and print
    void ActExportExecute();
    void actPrintExecute();
    void actPreviewExecute();
    platform::TPrintJob PrintProcess(platform::TK8GridView& grid, bool print, bool withSetup);
    // The print copy: subject code split into 类/款/项, the reported columns only.
    virtual void PrepareGridView(platform::TK8GridView& copy);
    virtual void WhenPrint(platform::TK8QAlysPrinter& printer);
    virtual void WhenPrintPF(platform::TK8QAlysPrinter& printer);
    virtual void WhenPrintNotPF(platform::TK8QAlysPrinter& printer);

    // ---- state the descendants and tests read
    bool HasZJXZ() const { return hasZJXZ_; }
    const std::string& ZJXZDM() const { return zjxzDM_; }
    const std::string& ZJXZMC() const { return zjxzMC_; }
    int32_t ZJXZID() const { return zjxzID_; }
    uint8_t OrgAthrztn() const { return orgAthrztn_; }
    bool NeedFs() const { return needFs_; }
    const std::string& JEDWDM() const { return jedwDM_; }
    const std::string& JEDWMC() const { return jedwMC_; }
    int Decimals() const { return decimals_; }
    treasury_jobs::TYKJHJob& YKJHJob() const { return *job_; }
    TYKJHLogic& GridLogic() const { return *Logic; }
    TJZZFBaseFilter& FrameFilter() const { return *filter_; }
    const std::string& LoginOrgName() const { return loginOrgName_; }

protected:
    // Shows the plan alone in one tab. kzsEdit, when given, decides from the
    // loaded plan whether the control amounts are editable (else not).
    void ShowPlanInOneTab(const std::string& caption, const std::string& plan,
                          bool (*kzsEdit)(const treasury_jobs::TYKJHJob&) = nullptr);
    // A tool button for action on the screen's tool bar.
    platform::TToolButton& AddButton(platform::TAction& action, bool visible = true);
    // Hands the plan over to approval reporting: the summary is undone, the
    // plan marked for reporting and the step logged; false when the service
    // fails (the user is told). The caller has asked the user already.
    bool HandOverPlan(const std::string& plan);
    // The action-list update: export, print and preview follow CheckYKJHSelected.
    virtual void ActionList1Update(platform::TAction& action, bool& handled);
    int LoginYear() const;
    // The grid row/column setup.
    platform::TK8Panel plMainTop{&plMain, "plMainTop"};
    platform::TGroupBox gbMainTop{&plMainTop, "gbMainTop"};
    platform::TLabel lbDWMCCap{&gbMainTop, "lbDWMCCap", "单位名称："};
    platform::TLabel lbDWMC{&gbMainTop, "lbDWMC"};
    platform::TLabel lbJHDHCap{&gbMainTop, "lbJHDHCap", "计划单号："};
    platform::TLabel lbJHDH{&gbMainTop, "lbJHDH"};
    platform::TLabel lbSBLXCap{&gbMainTop, "lbSBLXCap", "上报类型："};
    platform::TLabel lbSBLX{&gbMainTop, "lbSBLX"};
    platform::TLabel lbJHZTCap{&gbMainTop, "lbJHZTCap", "计划状态："};
    platform::TLabel lbJHZT{&gbMainTop, "lbJHZT"};
    platform::TLabel LbJEDWCap{&gbMainTop, "LbJEDWCap", "金额单位："};
    platform::TLabel LbJEDW{&gbMainTop, "LbJEDW"};
    platform::TLabel lbYKJHName{&gbMainTop, "lbYKJHName"};
    platform::TLabel lbClosedMonths{&plMainTop, "lbClosedMonths"};  // the months closed for entry, and why
    platform::TAction ActExport{&ActionList1, "ActExport", "导出"};
    platform::TAction actPrint{&ActionList1, "actPrint", "打印"};
    platform::TAction actPreview{&ActionList1, "actPreview", "预览"};

    std::unique_ptr<TYKJHLogic> Logic;

private:
    std::unique_ptr<TJZZFBaseFilter> filter_;
    std::unique_ptr<treasury_jobs::TYKJHJob> job_;
    std::string jedwDM_ = "01";
    std::string jedwMC_ = "元";
    int decimals_ = 0;
    int jhyf_ = 12;
    std::string loginOrgName_;
    std::string loginOrgCode_;
    int32_t zjxzID_ = 0;
    std::string zjxzMC_;
    std::string zjxzDM_;
    bool hasZJXZ_ = false;
    TYFSBSetupArry yfSetup_;
    std::string sbjzDay_;
    bool needFs_ = false;
    uint8_t orgAthrztn_ = 1;
};

}  // namespace treasury_client
