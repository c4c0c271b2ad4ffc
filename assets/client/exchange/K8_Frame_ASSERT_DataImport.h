// Asset cards from workbooks: the layouts of "AssetBillCfg.ini" (a layout per
// workbook or sheet name, its card type and column captions and defaults), a
// sheet read into an editable grid with one card row a data row, the check of
// every card through its card model's formulas ("审核"), and the saving of the
// cards that pass, a card of quantity n as n single cards, optionally
// confirmed ("入账") on the asset service.
//
//     TK8AssetDataImport engine(context);          // raises without a layout file
//     engine.ReadWorkbook("/data/卡片.xlsx");       // a sheet a tab
//     for (auto& sheet : engine.Sheets()) engine.DoImport(*sheet);
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/billdesign/bizmodel.h"
#include "platform/screens/grideditors.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8UIContext;
class TK8CacheItem;
class TQELDBTableLabel;
class TQELDBColumnLabel;
}  // namespace platform

namespace assets_client {

inline constexpr const char* AssetBillCfgFileName = "AssetBillCfg.ini";
// The mark of cards that came from a workbook (card column Manufactory).
inline constexpr const char* WorkbookCardMark = "Excel";

// The check state of a grid row.
enum TK8CardAuditType { catUnKnown = 0, catUnAudit = 1, catPass = 2, catUnPass = 3 };

// One field entry of a layout.
struct TK8AssetFieldCfgItem {
    std::string FieldName;
    std::string FieldDefault;
    std::string FieldLabel;
};

// One layout: the card type, its names and its field entries in file order.
struct TK8AssetBillCfg {
    int32_t CardType = 0;
    std::string BillName;
    std::string KeyWord;
    std::vector<TK8AssetFieldCfgItem> Fields;
    std::string XlsFile;  // the workbook a sheet's copy was read from

    // The last entry whose field name equals name without regard to case, or
    // whose caption equals it exactly; nullptr when none.
    const TK8AssetFieldCfgItem* FindField(const std::string& name) const;
};

// The layouts of a layout file's text (UTF-8), in file order. A Count or
// FieldCount above the sections or entries the text holds is refused with
// EQELException naming fileName.
std::vector<TK8AssetBillCfg> ParseAssetBillCfg(const std::string& text,
                                               const std::string& fileName = AssetBillCfgFileName);
// The layout for a workbook file name or sheet name: the first whose name
// equals it exactly, else the last whose non-empty key word occurs in it.
const TK8AssetBillCfg* FindAssetBillCfg(const std::vector<TK8AssetBillCfg>& layouts, const std::string& name);

// The parts of a grid header "caption(Name)".
std::string ImportHeaderLabel(const std::string& header);  // before the first "(" (all without one)
std::string ImportHeaderName(const std::string& header);   // between "(" and ")"; "" without

// A grid column or a layout default and the card column it fills.
struct TFldInfo {
    const platform::TQELDBColumnLabel* Field = nullptr;  // the card column; nullptr: fills nothing
    // A reference column: the referenced table and its identifier, code and
    // name columns, and the linked card columns with the referenced columns
    // that fill them.
    const platform::TQELDBTableLabel* RefTable = nullptr;
    const platform::TQELDBColumnLabel* IDCol = nullptr;
    const platform::TQELDBColumnLabel* CodeCol = nullptr;
    const platform::TQELDBColumnLabel* NameCol = nullptr;
    std::vector<const platform::TQELDBColumnLabel*> RefLinks;
    std::vector<const platform::TQELDBColumnLabel*> CardLinks;
    std::string Default;
    bool FromSheet = true;
    std::string Caption;
    // Texts already looked up: the identifier and the linked values found
    // (empty: no such row).
    std::map<std::string, std::vector<std::string>> Resolved;

    bool IsReference() const { return RefTable && IDCol && CodeCol && NameCol; }
};

// One grid data row: its card row and its check state.
struct TRowInfo {
    std::unique_ptr<platform::TK8CacheItem> Card;
    TK8CardAuditType State = catUnAudit;
};

// One message line, tied to a grid row and column (0: none).
struct TErrMsgItem {
    int Row = 0;
    std::string Text;
    int Col = 0;
};

// A tab of the import: its grid (row 0 the header, column 0 unused), its
// layout copy, its column map, one row record a data row, its messages.
struct TK8ImportSheet {
    // The grid shows inside parent (a tab of the screen), when there is one.
    explicit TK8ImportSheet(platform::TComponent* parent = nullptr) : Grid(parent, "GridView") {}
    std::string Caption;
    TK8AssetBillCfg Layout;
    platform::TK8GridView Grid;
    std::vector<TFldInfo> Columns;   // index = grid column (0 unused)
    std::vector<TFldInfo> Defaults;  // the layout's entries
    std::vector<std::unique_ptr<TRowInfo>> Rows;  // index = grid row (0 unused)
    std::vector<TErrMsgItem> Messages;
    std::vector<std::unique_ptr<platform::TGridDropDownTreeView>> Editors;  // drop-downs of reference columns
    std::vector<int> EditorCols;                                            // their grid columns
    bool Imported = false;

    TRowInfo* RowInfo(int row) const;
    TK8CardAuditType GetCheck(int row) const;
    void SetCheck(int row, TK8CardAuditType state);
    // A person's edit of a cell: the row is to be checked again.
    void CellEdited(int row) { SetCheck(row, catUnAudit); }
    int DataRows() const { return Grid.RowCount() - 1; }
};

class TK8AssetDataImport : public platform::IBizDialog {
public:
    // Reads the layouts; raises "无法查找到EXCEL导入配置文件" without the file.
    explicit TK8AssetDataImport(platform::TK8UIContext& context);
    ~TK8AssetDataImport() override;

    // The layout file in the client data folder; "" when there is none.
    static std::string GetFileName();
    const std::vector<TK8AssetBillCfg>& Layouts() const { return layouts_; }
    const TK8AssetBillCfg* GetBillCfg(const std::string& name) const { return FindAssetBillCfg(layouts_, name); }

    // Reads a workbook into new tabs; answers how many it made. A file that
    // is no readable workbook, or one of which no layout fits, raises a
    // message naming it; tabs already made stay.
    int ReadWorkbook(const std::string& path);
    std::vector<std::unique_ptr<TK8ImportSheet>>& Sheets() { return sheets_; }
    void ClearSheets() { sheets_.clear(); }
    void RemoveSheet(const TK8ImportSheet* sheet);
    // Where a new tab's grid goes (its parent); nullptr or unset: nowhere.
    std::function<platform::TComponent*(const std::string& caption)> OnNewSheet;

    // Reads grid rows from a sheet's cells (column, row from 1) into a new tab.
    TK8ImportSheet& AddSheet(const std::string& caption, const TK8AssetBillCfg& layout,
                             const std::vector<std::vector<std::string>>& cells);

    // The check of one tab (messages added to it).
    void Audit(TK8ImportSheet& sheet);
    // Check and save of one tab: nothing is saved when the check reports
    // anything; the tab is emptied once its cards are saved.
    void DoImport(TK8ImportSheet& sheet);

    bool ConfirmAfterImport = false;
    bool ClearBeforeAdd = false;
    const std::string& Log() const { return log_; }

    // ---- IBizDialog: the card models report here while checked and saved
    void LogMsg(int kind, const std::string& text, bool& handled) override;
    bool AskMsg(const std::string& text) override;
    int QueryMsg(const std::string& text) override;

private:
    using TAuditCallback = void (TK8AssetDataImport::*)(platform::TBizModel& model, std::string& error, bool passed);

    void BuildFlds(TK8ImportSheet& sheet);
    bool CopyToCacheItem(TK8ImportSheet& sheet, int row, std::vector<TErrMsgItem>& messages,
                         platform::TK8CacheItem& card);
    void SetFldValue(TFldInfo& info, const std::string& text, platform::TK8CacheItem& card, std::string& error);
    void SetGridViewColEditor(TK8ImportSheet& sheet, const TFldInfo& info, int col);
    void CheckCol(TK8ImportSheet& sheet);
    void DoAudit(TK8ImportSheet& sheet, bool copyBack, TAuditCallback callback);
    bool CheckCanConfirm(platform::TBizModel& model);
    void OnAuditedImp(platform::TBizModel& model, std::string& error, bool passed);
    platform::TBizModel& GetModel(int32_t cardType);
    void ClearEarlierImports();
    void SendConfirm(bool unconfirm);

    platform::TK8UIContext& context_;
    const platform::TQELDBTableLabel& card_;
    std::vector<TK8AssetBillCfg> layouts_;
    std::vector<std::unique_ptr<TK8ImportSheet>> sheets_;
    std::map<std::string, std::unique_ptr<platform::TBizModel>> models_;
    std::string log_;
    std::vector<int32_t> confirmIDs_;
    bool firstClearing_ = true;
};

}  // namespace assets_client

#include "platform/screens/frames.h"

namespace assets_jobs {
class TK8SelImportModeFilter;
}

namespace assets_client {

// The options asked before every workbook import.
class TK8_Form_ImortSets : public platform::TForm {
public:
    TK8_Form_ImortSets();
    bool IsClearBeforeAdd() const { return !RadioAppend.Checked(); }
    void SetClearBeforeAdd(bool clear) { (clear ? RadioClear : RadioAppend).SetChecked(true); }
    bool IsSetConfirm() const { return CheckConfirm.Checked(); }
    void SetConfirm(bool confirm) { CheckConfirm.SetChecked(confirm); }

    platform::TGroupBox Group{this, "GroupBox1", "导数选项"};
    platform::TLabel ModeLabel{&Group, "Label1", "导入方式："};
    platform::TRadioButton RadioAppend{&Group, "RadioButton_Append", "追加导入"};
    platform::TLabel AppendNote{&Group, "Label2", "说明：导入时，系统会直接在原有数据基础上追加本次导入的数据"};
    platform::TRadioButton RadioClear{&Group, "RadioButton_Clear", "清空导入"};
    platform::TLabel ClearNote{&Group, "Label3", "说明：导入时，系统首先会清空以往通过Excel模板导入数据，然后再进行本次数据导入"};
    platform::TCheckBox CheckConfirm{&Group, "CheckBox_Confirm", "资产导入后是否马上入账"};
    platform::TButton ButtonOK{this, "Button_OK", "确定(&O)"};
    platform::TButton ButtonCancel{this, "Button_Cancel", "取消(&C)"};
};

// The card import screen: a tab a sheet read from the workbooks (workbook
// mode), or the cards brought over from the census database (census mode).
class TK8_Frame_DataImport : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_DataImport, 0x12630067);
    TK8_Frame_DataImport();
    ~TK8_Frame_DataImport() override;

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;

    platform::TActionList Actions{this, "K8ActionList"};
    platform::TAction Action_ZCXImp{&Actions, "Action_ZCXImp", "资产清查卡片导入"};
    platform::TAction Action_ImportExcel{&Actions, "Action_ImportExcel", "EXCEL导入"};
    platform::TAction Action_ExportExcel{&Actions, "Action_ExportExcel", "EXCEL导出"};
    platform::TAction Action_Audit{&Actions, "Action_Audit", "审核"};
    platform::TAction Action_Clear{&Actions, "Action_Clear", "清除"};
    platform::TAction Action_ClearAll{&Actions, "Action_ClearAll", "全清"};
    platform::TAction Action_ExcImport{&Actions, "Action_ExcImport", "执行导入"};
    platform::TAction Action_Close{&Actions, "Action_Close", "退出"};
    platform::TAction Action_Search{&Actions, "Action_Search", "查询"};
    platform::TAction Action_ExportErrMsg{&Actions, "Action_ExportErrMsg", "导出错误信息"};

    platform::TToolBar ToolBar{this, "ToolBar"};
    platform::TPanel QueryPanel{this, "QueryPanel"};
    platform::TLabel LabelCensusNo{&QueryPanel, "Label_QCBH", "清查系统卡片编号："};
    platform::TEdit EditCensusNo{&QueryPanel, "Edit_QCBH"};
    platform::TLabel LabelCode{&QueryPanel, "Label_ZCBH", "导入后资产编号："};
    platform::TEdit EditCode{&QueryPanel, "Edit_ZCBH"};
    platform::TLabel LabelName{&QueryPanel, "Label_ZCMC", "资产名称："};
    platform::TEdit EditName{&QueryPanel, "Edit_ZCMC"};
    platform::TLabel LabelCatalog{&QueryPanel, "Label_ZCFL", "资产分类代码："};
    platform::TEdit EditCatalog{&QueryPanel, "Edit_ZCFL"};
    platform::TCheckBox CheckDate{&QueryPanel, "CheckBox_Date", "取得日期范围："};
    platform::TDateEdit DateFrom{&QueryPanel, "DateEdit_From"};
    platform::TLabel LabelTo{&QueryPanel, "Label_To", "至"};
    platform::TDateEdit DateTo{&QueryPanel, "DateEdit_To"};
    platform::TButton ButtonSearch{&QueryPanel, "Button_Search", "查询"};
    platform::TPageControl Pages{this, "PageControl"};
    platform::TPanel ResultPanel{this, "ResultPanel"};
    platform::TK8GridView ResultGrid{&ResultPanel, "ResultGrid"};

    TK8AssetDataImport* Engine() const { return engine_.get(); }
    const std::vector<std::string>& LoadedFiles() const { return loaded_; }
    bool WorkbookMode() const { return mode_ == 1; }
    bool CensusMode() const { return mode_ == 2; }

    // The actions.
    void ImportExcel();
    void ImportFiles(const std::vector<std::string>& files);
    void AuditAll();
    void ExecuteImport();
    void ClearCurrent();
    void ClearAll();
    void ExportCurrent(const std::string& file);
    void Search();
    // The query of the imported census cards, by the connection's dialect.
    std::string SearchSql() const;
    // The sheet of a tab (nullptr when none).
    TK8ImportSheet* SheetOf(platform::TTabSheet* tab) const;
    // The current tab's messages as the lists show them.
    std::vector<std::string> MessagesOf(platform::TTabSheet* tab) const;

private:
    void FilterMode(platform::TQELFilterEvent& e, assets_jobs::TK8SelImportModeFilter& msg);
    void AddTab(TK8ImportSheet& sheet);
    void UpdateActions();
    void ShowMessages(platform::TTabSheet& tab);

    std::unique_ptr<TK8AssetDataImport> engine_;
    std::vector<std::string> loaded_;  // sorted
    std::map<platform::TTabSheet*, TK8ImportSheet*> tabs_;
    int mode_ = 0;  // 0 both, 1 workbook, 2 census
};

}  // namespace assets_client
