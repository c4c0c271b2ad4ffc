// The common screen of the reconciliation and year-end workflows: the
// login unit and its direct subordinates with their report states, the one
// hosted bill (reconciliation or year-end balance), print, preview and
// workbook export of the bill's detail grid, and the operation-log entry of
// every successful workflow step. Never opened by itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Util_YSLRBillUICtrl.h"
#include "K8_job_JZZF.h"
#include "platform/screens/frames.h"

namespace platform {
class TK8QAlysPrinter;
}

namespace treasury_client {

using TCZDZOrgItem = treasury_jobs::K8_job_JZZF::TOrgZTItemData;

class TK8FrmCZDZBase : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmCZDZBase, 0x13220024);
    TK8FrmCZDZBase();
    ~TK8FrmCZDZBase() override;

    uint32_t GetDefaultSvcID() const override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    // ---- virtual steps
    virtual bool CheckCanCloseParentForm() { return true; }
    virtual void WhenPrint(platform::TK8QAlysPrinter& printer);
    virtual bool QueryModelBill() { return true; }
    // The workflow word of the log texts: "财政对账" or "结余对账".
    virtual std::string WorkflowWord() const { return "结余对账"; }

    // ---- services
    // The row ID of the format of the bill model (BillType 3); raises
    // "ModelID为<n>的单据不存在." when there is none.
    int32_t QueryBillTag(int32_t modelID);
    int GetND();
    // The unit whose bill is shown; both outputs unchanged when there is none.
    void GetCurrDW(platform::TGUID& guid, std::string& name);
    void BuildOrgTree(treasury_jobs::TCZDZJYJob& job);
    void DisposeOrgTree();
    void LogMsg(const std::string& operation, const std::string& detail);
    void PrintProcess(platform::TK8GridView& grid, bool print);

    void CloseExecute();
    void ActCloseTabExecute();
    void ActPreviewExecute();
    void ActPrintExecute();
    void ActExportExecute();
    void K8TVOrgClick();

    // ---- facts
    uint8_t Role() const { return role_; }
    bool EntryMode() const { return entryMode_; }
    const std::string& LoginUnitName() const { return loginName_; }
    TCZDZModelUtil* BillUtil() const { return billUtil_.get(); }
    static TCZDZOrgItem* ItemOf(platform::TTreeNode* node);
    // The login unit's GUID as SQL text of the connection.
    std::string LoginGuidText();
    // The unit whose bill is shown is the login unit.
    bool CurrentIsLoginUnit();

    platform::TToolBar ToolBar1{this, "ToolBar1"};
    platform::TBevel Bevel1{this, "Bevel1"};
    platform::TPanel plLeft{this, "plLeft", "组织机构"};
    platform::TTreeView K8TVOrg{&plLeft, "K8TVOrg"};
    platform::TSplitter Splitter1{this, "Splitter1"};
    platform::TPanel plMain{this, "plMain"};
    platform::TPanel PnlSHJG{&plMain, "PnlSHJG", "审核结果"};
    platform::TPageControl PageControlMain{&plMain, "PageControlMain"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction Close{&ActionList1, "Close", "退出"};
    platform::TAction ActCloseTab{&ActionList1, "ActCloseTab", "关闭"};
    platform::TAction ActExport{&ActionList1, "ActExport", "导出"};
    platform::TAction ActPreview{&ActionList1, "ActPreview", "预览"};
    platform::TAction ActPrint{&ActionList1, "ActPrint", "打印"};

protected:
    platform::TToolButton& AddButton(platform::TAction* action);
    // The splitter button shows or hides the unit tree on the left.
    void ToggleLeftPanel(platform::TButton& splitterButton);
    // Keeps the splitter button on the splitter, halfway down.
    void PlaceSplitterButton(platform::TButton& splitterButton);
    // Frees the bill view on its sheet, then the bill host.
    void ReleaseBillHost(platform::TTabSheet& billSheet);
    // Fills the host's notify filter with the current unit, the year and
    // the month text, asks the model for the bill; answers its result.
    bool QueryBill(const std::string& month);
    // Year-end screen: tree text colours by state.
    bool drawStateColours_ = false;
    std::unique_ptr<TCZDZModelUtil> billUtil_;
    bool entryMode_ = false;

private:
    void ApplyNodeColour(platform::TTreeNode& node);
    std::string zjxzdm_;
    uint8_t role_ = 0;
    std::string loginName_;
};

}  // namespace treasury_client
