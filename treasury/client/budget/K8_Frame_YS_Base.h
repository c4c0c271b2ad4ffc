// The departmental-budget base frame: the organisation units the user may
// work for, the configured budget (or balance) bills, one tab per opened
// bill hosted by the entry kind's bill host, and the formula audit whose
// failures are listed in a result grid from which the user jumps to the
// offending bill row. Used through its descendants: budget entry and
// summary (entry kind sYslr), balance entry and summary (sJylr).
//
// Event handlers are virtual: a descendant replaces a handler of the base
// by overriding it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "K8_Util_BMYS_Filter.h"
#include "K8_Util_YSLRBillUICtrl.h"
#include "platform/data/formulaprovider.h"
#include "platform/data/optstore.h"
#include "platform/screens/frames.h"
#include "platform/screens/menus.h"

namespace treasury_client {

enum TLrlx : uint8_t { sYslr = 0, sJylr = 1 };

// The record of an organisation-tree node.
struct TYSOrgFieldData {
    int32_t ID = 0;    // unit row ID
    std::string Str1;  // unit code
    std::string Str2;  // level as text
    std::string Str3;  // state code
    std::string Str4;  // unit name
    int32_t Level = 0;
};

// Whether a state code allows editing ("01" being compiled, "04" rejected).
inline bool IsOpenState(const std::string& code) { return code == "01" || code == "04"; }

// Tree images: not ticked, ticked.
inline constexpr int kImgUnticked = 1;
inline constexpr int kImgTicked = 2;

class TK8FrmYSBase : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmYSBase, 0x13220040);
    TK8FrmYSBase();
    ~TK8FrmYSBase() override;

    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    // Jobs go to the treasury service.
    uint32_t GetDefaultSvcID() const override;

    // ---- virtual operations of the frame
    virtual void ResetPopMenu() {}
    virtual bool CheckCanCloseParentForm() { return true; }
    virtual bool ExcuteFormula();
    virtual void CreateOrgTree() {}
    // Loads the ticked unit's bill into the active tab.
    virtual void LocateBill() {}

    // ---- settings, batch, login unit, tree
    void LoadSysOption();
    void SetSysOption();
    void SaveSysOption();
    void GetYSPCInfo();
    void GetOrgInfo();
    void CreateBJTree();
    void DisposeOrgTree();
    void OnShow();
    void LoadBillList(const char* optionKey = "1901");

    // ---- ticking
    int32_t GetCurOrgID() const;
    void GetCurOrgName(std::string& name) const;
    void SetZTCode(const std::string& code);
    void SetOrgSelInfo();
    int32_t GetCurBillTag() const;
    std::string GetSHDWList() const;
    static bool IsTicked(const platform::TTreeNode& node) { return node.ImageIndex == kImgTicked; }
    static void SetTicked(platform::TTreeNode& node, bool ticked);
    static TYSOrgFieldData* NodeData(platform::TTreeNode& node);
    static const TYSOrgFieldData* NodeData(const platform::TTreeNode& node);
    // Caption of the first ticked node; "" when none.
    std::string TickedCaption() const;

    // ---- audit
    using platform::TControl::Execute;
    void Execute(int32_t category);
    void SetParamsEx(const platform::TStringList& tables, const platform::TStringList& second,
                     platform::TFormulaParamList& params);
    void ShowExecuteResult(const platform::TStringList& keyValues, const std::string& leftText,
                           const std::string& compare, const std::string& rightText, const std::string& formulaName,
                           const std::string& displayText, double leftValue, double rightValue, bool passed,
                           int* counter);
    void SetSHJGGridView();
    void ShowSHJG(bool show);

    // ---- jumping to a wrong row
    void LocateWrongBill(int32_t unitID, int32_t billFormatID);
    int32_t GetDWIDFromSHJG() const;
    // What a row of the bill list keeps besides its number and name.
    struct TBillListRow {
        int32_t BillID = 0;
        std::string TableName;
    };
    TBillListRow BillListRow(int index) const;
    std::string BillListCaption(int index) const;
    int32_t GetBillTagByTableName(const std::string& tableName) const;
    void GetBillNameByBillId(int32_t billFormatID, std::string& name) const;

    // ---- handlers (a descendant replaces one by overriding it)
    virtual void K8TVOrgClick();
    virtual void ActionList1Update();
    virtual void SetDWXZ(const std::string& caption, int32_t natureID);
    virtual void ActSetBilllistExecute();
    virtual void K8GridView_SHJGDblClick();
    virtual void actYSSHExecute();
    void ActCloseTabExecute();
    void ActCloseAllTabExecute();
    void ActLockExecute();
    void ActExportSHJGExecute();
    void SetSplitterBtn();

    // The bill host of the entry kind.
    TEntryBillUtil& Host() const;
    TYSLRBillInfoItems& BillInfos() const { return *billInfos_; }
    // Adds a tab for the format (hidden until shown), creating the bill view on it.
    platform::TTabSheet* FindTab(int32_t billFormatID) const;

    // ---- frame state
    TLrlx Lrlx = sYslr;
    int32_t Year = 0;
    int32_t YSPCID = 0;   // budget batch
    int32_t SBPCID = 0;   // reporting batch
    std::string PCName;   // batch name
    bool PCQR = false;    // batch confirmed
    int32_t LoginOrgID = 0;
    bool IsDetailOrg = false;
    bool IsTopOrg = false;
    int32_t CurOrgID = -1;
    int32_t CurBillRwID = 0;
    std::string CurZTCode;
    int32_t LoadedOrgID = 0;
    bool MultiOrg = false;
    bool OwnOrg = false;
    bool AllDetail = false;
    bool MixedLength = false;
    bool GroupReported = false;
    int32_t CurRow = -1;
    bool LockAtCurCol = false;
    bool CanOptRow = false;
    // audit state
    int NextRow = 1;
    bool AuditPassed = true;
    int FormulaCounter = 1;
    std::string RelatedTables;
    int LastDblRow = -1;
    int TableIndex = 0;

    // ---- controls
    platform::TToolBar ToolBar1{this, "ToolBar1"};
    platform::TPanel plLeft{this, "plLeft"};
    platform::TPanel plOrg{&plLeft, "plOrg", "选择单位"};
    platform::TTreeView K8TVOrg{&plOrg, "K8TVOrg"};
    platform::TListView K8LVRpt{&plLeft, "K8LVRpt"};
    platform::TPanel plControl{&plLeft, "plControl"};
    platform::TMemo memoHint{&plControl, "memoHint"};
    platform::TSplitter Splitter1{this, "Splitter1"};
    platform::TButton btnSplitter{this, "btnSplitter", "<<"};
    platform::TPanel plRight{this, "plRight"};
    platform::TPageControl PageControlMain{&plRight, "PageControlMain"};
    platform::TSplitter SplitterSHJG{&plRight, "SplitterSHJG"};
    platform::TPanel PnlSHJG{&plRight, "PnlSHJG", "审核结果"};
    platform::TK8GridView K8GridView_SHJG{&PnlSHJG, "K8GridView_SHJG"};
    platform::TButton btnCloseSHJG{&PnlSHJG, "btnCloseSHJG", "x"};
    platform::TPanel plProgress{&plRight, "plProgress"};
    platform::TProgressBar ProgressBar1{&plProgress, "ProgressBar1"};
    platform::TLabel lbFormulaName{&plProgress, "lbFormulaName", "审核公式名称"};

    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction ActClose{&ActionList1, "ActClose", "退出"};
    platform::TAction ActCloseTab{&ActionList1, "ActCloseTab", "关闭当前页签"};
    platform::TAction actYSSH{&ActionList1, "actYSSH", "审核"};
    platform::TAction ActSetBilllist{&ActionList1, "ActSetBilllist", ""};
    platform::TAction ActCloseAllTab{&ActionList1, "ActCloseAllTab", "关闭所有页签"};
    platform::TAction ActExportSHJG{&ActionList1, "ActExportSHJG", "导出审核结果"};
    platform::TAction ActLock{&ActionList1, "ActLock", "固定"};

    platform::TPopupMenu pmTab{this, "pmTab"};
    platform::TPopupMenu pmSHJG{this, "pmSHJG"};
    platform::TPopupMenu pmDWXZ{this, "pmDWXZ"};

protected:
    // Adds a tool button for the action.
    platform::TToolButton& AddToolButton(platform::TAction& action);
    void AddToolSeparator();
    // A new tab for the format (captioned), active, with the bill view on it.
    platform::TTabSheet& NewBillTab(int32_t billFormatID, const std::string& caption);
    // The entry frames' tree: the login unit as an untickable root over the
    // units the organisation query answered (method: budget or balance).
    void CreateEntryTree(int method, bool budget, bool entry = true);
    // The entry frames' tick: one unit at a time, never the root.
    void TickOneUnit();
    // Opens the selected bill-list row's bill: an existing tab is activated,
    // else a new tab is made; locate loads the bill. An error while making
    // the tab removes it silently.
    void OpenEntryBill(const std::function<void()>& locate);
    // Broadcasts the unit's bill opener (mode 5) for the active tab.
    void LoadUnitBill(int32_t unitID, bool entryMode, treasury_jobs::TYSLRFilter& filter);
    // Colours the units by state and repaints.
    void RepaintTree();
    // After a successful state job: logs and tells the user, takes the new
    // state, reloads the bill and recolours the tree.
    void AfterState(const std::string& code, const std::string& logCaption, const std::string& logText,
                    const std::string& hint);

private:
    void BindHandlers();
    std::unique_ptr<TBillListUtil> host_;
    std::unique_ptr<TYSLRBillInfoItems> billInfos_;
    std::unique_ptr<treasury_jobs::TYSBaseFrmSysOption> option_;
    std::optional<platform::TQELAppOptInfoItem> optionItem_;
    std::unordered_set<std::string> titled_;
    int toolButtons_ = 0;
    std::string auditJobMessage_;
    bool auditJobFailed_ = false;
};

// Lines of a text (CR LF or LF); a final line break ends the last line.
std::vector<std::string> TextLines(const std::string& text);
// Lines joined as a text: each line followed by CR LF.
std::string LinesText(const std::vector<std::string>& lines);

}  // namespace treasury_client
