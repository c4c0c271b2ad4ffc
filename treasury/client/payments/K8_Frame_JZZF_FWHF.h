// The scope-division workflow screen: the login unit and its direct
// subordinates with their report states, one hosted scope-division bill at
// a time, and the workflow steps (summarise, revoke the summary, report or
// confirm, revoke the report, reject, mark as read) sent to the treasury
// service. Opened by the data module with the scope-division condition.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "K8_Util_BMYS_Filter.h"
#include "K8_Util_FWHFBillUICtrl.h"
#include "K8_Util_JZZFFilter.h"
#include "K8_job_FWHF.h"
#include "platform/screens/frames.h"

namespace treasury_client {

using TFWHFOrgItem = treasury_jobs::K8_job_FWHF::TOrgZTItemData;

// Tree text colours of the report states ("01" black, "02" red, "03" navy,
// "11" blue, "12" green); the default colour for any other code.
platform::TColor FWHFStateColor(const std::string& code);

class TK8FrmJZZF_FWHF : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmJZZF_FWHF, 0x1322002a);
    TK8FrmJZZF_FWHF();
    ~TK8FrmJZZF_FWHF() override;

    uint32_t GetDefaultSvcID() const override;
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    // ---- the opening condition and the batch description
    const TFWHFCondiFilter& Condition() const { return cond_; }
    std::string GetFWHFPCDesc() const;
    bool SummaryMode() const { return summaryMode_; }
    int InitiatingLevel() const { return orgLevel_; }

    // ---- bills
    bool LoadBillInfo();
    void ShowBill(int32_t orgID, int32_t formatID);
    void DesposeBill();
    int32_t ShownFormat() const { return shownFormat_; }
    std::optional<int32_t> ShownOrg() const { return shownOrg_; }
    int32_t EntryFormat() const { return lrFormat_; }
    TFWHFBillUtil* BillUtil() const { return billUtil_.get(); }

    // ---- the tree
    void CreateOrgTree();
    void DisposeOrgTree();
    void DoSelectOrgItem();
    void OrgItemUpdate();
    void SetSBZTCode(const std::string& code);
    platform::TTreeNode* RootNode() const { return tvOrg.GetFirstNode(); }
    platform::TTreeNode* CurrentNode() const;
    static TFWHFOrgItem* ItemOf(platform::TTreeNode* node);
    bool HasSB() const;
    bool HasBH() const;
    bool HasHZ() const;
    bool AllChildSB() const;

    // ---- steps
    void actHZExecute();
    void actCXHZExecute();
    void actSBExecute();
    void actCXSBExecute();
    void actBHExecute();
    void actYYExecute();
    void actBHYYExecute();
    void actWSBQryExecute();
    void ActionListUpdate();
    void btnSplitterClick();
    void PlaceSplitterButton();

    platform::TToolBar ToolBar1{this, "ToolBar1"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction actWSBQry{&ActionList1, "actWSBQry", "未上报查询"};
    platform::TAction actHZ{&ActionList1, "actHZ", "汇总"};
    platform::TAction actCXHZ{&ActionList1, "actCXHZ", "撤消汇总"};
    platform::TAction actSB{&ActionList1, "actSB", "上报"};
    platform::TAction actCXSB{&ActionList1, "actCXSB", "撤消上报"};
    platform::TAction actBH{&ActionList1, "actBH", "驳回"};
    platform::TAction actBHYY{&ActionList1, "actBHYY", "驳回原因"};
    platform::TAction actYY{&ActionList1, "actYY", "已阅"};
    platform::TAction actSave{&ActionList1, "actSave", "保存"};
    platform::TAction actModify{&ActionList1, "actModify", "修改"};
    platform::TAction actLock{&ActionList1, "actLock", "锁定"};
    platform::TAction actExport{&ActionList1, "actExport", "导出"};
    platform::TAction actPreview{&ActionList1, "actPreview", "预览"};
    platform::TAction actPrint{&ActionList1, "actPrint", "打印"};
    platform::TAction ActClose{&ActionList1, "ActClose", "退出"};
    platform::TPanel plLeft{this, "plLeft", "选择单位"};
    platform::TTreeView tvOrg{&plLeft, "tvOrg"};
    platform::TSplitter Splitter1{this, "Splitter1"};
    platform::TButton btnSplitter{this, "btnSplitter", "<<"};
    platform::TPanel plBill{this, "plBill"};

private:
    platform::TToolButton& AddButton(platform::TAction* action);
    void SendStep(treasury_jobs::TJobMethodFWHF method, int32_t orgID, const std::string& reason,
                  treasury_jobs::TFWHFJobData& answer);
    void FillJobWithFWHFPC(treasury_jobs::TFWHFJob& job) const;
    bool RootIsCurrent() const;

    TFWHFCondiFilter cond_;
    bool condGiven_ = false;
    std::unique_ptr<treasury_jobs::TOrgInfoFilter> orgInfo_;
    std::unique_ptr<TFWHFBillUtil> billUtil_;
    bool summaryMode_ = false;
    int orgLevel_ = 0;
    int32_t lrFormat_ = 0;
    int32_t hzFormat_ = 0;
    int32_t shownFormat_ = 0;
    std::optional<int32_t> shownOrg_;
    bool frozen_ = false;
    bool canSave_ = false;
    bool canModify_ = false;
    platform::TToolButton* sepAfterLock_ = nullptr;
};

}  // namespace treasury_client
