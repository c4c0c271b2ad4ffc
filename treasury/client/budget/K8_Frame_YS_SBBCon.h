// The report-table consoles: the user picks a unit, the year (and for the
// budget tables the batch) and a table; each table opens as a tab holding a
// report-table view. The four consoles are one design; what differs is
// data (TSBBConsoleDesc) and the atoms of their filter unit.
//
//   TFrm_YS_SBBCon      0x13220050  budget report tables
//   TFrm_YS_PFBCon      0x1322008a  budget approval tables
//   TFrm_YS_NZJYSBCon   0x13220075  balance report table
//   TFrm_YS_YSJYPFCon   0x13220079  balance approval table
//
// Each tab keeps the row ID of its unit, so the console's commands reach the
// view of that tab whatever the unit's code holds. The set-printing settings
// live in option 298 key "1906" (read at opening when it exists, written at
// closing).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "K8_Util_YSSBB_Filter.h"
#include "platform/analysis/printinfo.h"
#include "platform/data/optstore.h"
#include "platform/screens/frames.h"

namespace treasury_client {

struct TSBBTableItem {
    const char* Number;    // "预算01表"
    const char* FullName;  // "收支预算总表"
    int Mark;
};

enum class TSBBDetailChoice { CheckBox, RadioHidden, Radio };

struct TSBBConsoleDesc {
    const char* Caption;
    platform::ClassID ViewID;
    bool Balance;                // balance consoles: no batch
    std::vector<TSBBTableItem> Tables;
    TSBBDetailChoice Detail;
    const char* DefaultCaption;  // chb_UserDefault
    bool AddMissingBatch;        // approval: the default batch is added when missing
    bool SetButtons;             // set printing / preview on the tool bar
    const char* PrintInfoDescription;
    const char* NoTableMessage;
    const char* NoYearMessage;
};

// The console's table lists, as data.
const TSBBConsoleDesc& SBBReportConsole();
const TSBBConsoleDesc& PFBConsole();
const TSBBConsoleDesc& NZJYSBConsole();
const TSBBConsoleDesc& YSJYPFConsole();

inline constexpr int32_t kSBBPrintInfoType = 298;
inline constexpr const char* kSBBPrintInfoKey = "1906";

// Node data of the unit tree.
struct TSBBOrgFieldData {
    int32_t OrgID = 0;
    std::string OrgCode;
    std::string Spare;
    std::string OrgName;
};

class TYSSBBConBase : public platform::TK8ClientBaseFrame {
public:
    explicit TYSSBBConBase(const TSBBConsoleDesc& desc);
    ~TYSSBBConBase() override;

    const TSBBConsoleDesc& Desc() const { return desc_; }

    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    void GetOrgTree(platform::TTreeView& tree);
    void GetYSPCInfo();
    void GetYSYear(platform::TComboBox& combo);
    void GetYSPC(platform::TComboBox& combo);
    void GetSBBName();
    bool CheckCurrOrgIsDetail();
    // Opens the table for the unit, or re-queries its tab with the new conditions.
    void DoQueryWithCon(const std::string& fullName, int mark, int32_t orgID, int year, int32_t batchID, bool detail,
                        const std::string& orgText, const std::string& batchName);
    // The unit row ID whose code is the first part of a tab title; 0 when
    // the title does not split in two or no unit has the code.
    int32_t GetORGID(const std::string& title);
    bool CheckQuery();
    void SetPrintInfo();

    // Event handlers
    void trv_OrgUnitClick();
    void chb_UserDefaultClick();
    void K8Btn_SplitterClick();

    // What the console holds.
    platform::TGridPrinter& SetPrinter() { return *setPrinter_; }
    TSBBPrintData& PrintData() { return *printData_; }
    bool HasPrintItem() const { return printItem_.has_value(); }
    platform::TK8GridView* LastGridData() const { return gridData_; }
    int LastHeadRowCount() const { return headRows_; }
    int32_t TabOrgID(platform::TTabSheet* tab) const;

    platform::TK8Panel pnl_Left{this, "pnl_Left"};
    platform::TLabel lbl_Caption{&pnl_Left, "lbl_Caption", "选择单位"};
    platform::TTreeView trv_OrgUnit{&pnl_Left, "trv_OrgUnit"};
    platform::TK8Panel pnl_Option{&pnl_Left, "pnl_Option"};
    platform::TCheckBox chb_HasDtl{&pnl_Option, "chb_HasDtl", "包括明细数据"};
    platform::TRadioButton RadstdDetail{&pnl_Option, "RadstdDetail", "显示明细数据"};
    platform::TRadioButton RadstdTotal{&pnl_Option, "RadstdTotal", "显示汇总数据"};
    platform::TCheckBox chb_UserDefault{&pnl_Option, "chb_UserDefault"};
    platform::TK8Panel pnl_YearAndPC{&pnl_Option, "pnl_YearAndPC"};
    platform::TLabel lbl_YSYear{&pnl_YearAndPC, "lbl_YSYear", "预算年度"};
    platform::TComboBox cmb_YSYear{&pnl_YearAndPC, "cmb_YSYear"};
    platform::TLabel lbl_YSPC{&pnl_YearAndPC, "lbl_YSPC", "预算批次"};
    platform::TComboBox cmb_YSPC{&pnl_YearAndPC, "cmb_YSPC"};
    platform::TListView lv_SBB{&pnl_Left, "lv_SBB"};
    platform::TK8Panel Splitter2{this, "Splitter2"};
    platform::TK8Button K8Btn_Splitter{this, "K8Btn_Splitter", "<<"};
    platform::TPageControl pgc_Main{this, "pgc_Main"};
    platform::TToolBar ToolBar1{this, "ToolBar1"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction& act_Close;
    platform::TAction& act_Print;
    platform::TAction& act_Preview;
    platform::TAction& act_Export;
    platform::TAction& act_CloseCurrTab;
    platform::TAction& act_CloseAllTab;
    platform::TAction& act_DoQuery;
    platform::TAction& Act_AllPrint;
    platform::TAction& Act_AllView;
    platform::TAction& act_ClearFmt;
    platform::TAction& act_Test;
    platform::TAction& act_SetVisible;

protected:
    // The atoms of the console's filter unit.
    virtual std::unique_ptr<platform::TAbsFixFilterBase> CreateQueryAtom(const std::string& name, int mark,
                                                                         const std::string& title,
                                                                         const std::string& fullName, int32_t orgID,
                                                                         const std::string& orgText, int32_t batchID,
                                                                         const std::string& batchName, int year,
                                                                         bool detail) = 0;
    // Sends the operation atom (op 0..3; the conditions for a re-query); answers whether a view took it.
    virtual bool SendOperation(int op, int mark, int32_t orgID, int32_t batchID, const std::string& batchName, int year,
                               bool detail) = 0;
    // Sends a grid atom for the mark; answers the grid and its head-row count.
    virtual platform::TK8GridView* SendGridAtom(int mark, int& headRows) = 0;
    virtual std::unique_ptr<platform::TQELBase> CreatePrintInfo() = 0;
    virtual TSBBPrintData& PrintDataOf(platform::TQELBase& info) = 0;
    virtual void LoadPrintInfo(platform::TQELBase& info, const platform::TQELAppOptInfoItem& item) = 0;

private:
    struct TTab {
        platform::TTabSheet* Sheet;
        int Mark;
        int32_t OrgID;
    };
    void DoQuery();
    void RunOnActiveTab(int op);
    void CloseTab(platform::TTabSheet* sheet);
    void CloseAllTabs();
    void ClearFormats();
    void SetView(bool print);
    bool IsRootTicked() const;
    TTab* FindTab(platform::TTabSheet* sheet);
    // The texts of the grid's shown columns without RWID and ChuTiFlag.
    platform::TSheetData PrintSheetOf(const platform::TK8GridView& grid, const std::string& name);

    const TSBBConsoleDesc& desc_;
    std::vector<std::unique_ptr<platform::TToolButton>> toolButtons_;
    std::vector<TTab> tabs_;
    std::unique_ptr<platform::TGridPrinter> setPrinter_;
    std::unique_ptr<platform::TQELBase> printInfo_;
    TSBBPrintData* printData_ = nullptr;
    std::optional<platform::TQELAppOptInfoItem> printItem_;
    platform::TK8GridView* gridData_ = nullptr;
    int headRows_ = 0;
    int32_t defaultBatchID_ = 0;
    std::string defaultBatchName_;
    std::string defaultYear_;
    bool detailLogin_ = false;
};

#define K8_SBB_CONSOLE_DECL(Name, ID)                                                                                  \
    class Name : public TYSSBBConBase {                                                                                \
    public:                                                                                                            \
        K8_CLASS(Name, ID);                                                                                            \
        Name();                                                                                                        \
                                                                                                                       \
    protected:                                                                                                         \
        std::unique_ptr<platform::TAbsFixFilterBase> CreateQueryAtom(                                                  \
            const std::string& name, int mark, const std::string& title, const std::string& fullName, int32_t orgID,   \
            const std::string& orgText, int32_t batchID, const std::string& batchName, int year, bool detail) override; \
        bool SendOperation(int op, int mark, int32_t orgID, int32_t batchID, const std::string& batchName, int year,   \
                           bool detail) override;                                                                      \
        platform::TK8GridView* SendGridAtom(int mark, int& headRows) override;                                         \
        std::unique_ptr<platform::TQELBase> CreatePrintInfo() override;                                                \
        TSBBPrintData& PrintDataOf(platform::TQELBase& info) override;                                                 \
        void LoadPrintInfo(platform::TQELBase& info, const platform::TQELAppOptInfoItem& item) override;               \
    }

K8_SBB_CONSOLE_DECL(TFrm_YS_SBBCon, 0x13220050);
K8_SBB_CONSOLE_DECL(TFrm_YS_PFBCon, 0x1322008a);
K8_SBB_CONSOLE_DECL(TFrm_YS_NZJYSBCon, 0x13220075);
K8_SBB_CONSOLE_DECL(TFrm_YS_YSJYPFCon, 0x13220079);

#undef K8_SBB_CONSOLE_DECL

}  // namespace treasury_client
