// The payroll voucher screen: the named voucher templates of the current
// wage category in a tree under "所有凭证", the chosen template's debit and
// credit lines in two grids, their amounts for a payroll period, and the
// ledger voucher made from the template ("生成凭证").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Frame_GzBase.h"
#include "K8_Util_GzCreatePz.h"
#include "platform/screens/gridview.h"

namespace payroll_client {

class TGzCreatePzItemAtom;

// The screen's states (delete runs without one).
enum TGzCreatePzModel : int { FBrowse = 0, FAdd, FModify, FDelete };

// The columns of the two line grids (column 0 and row 0 hidden, row 1 the
// header, lines from row 2, one blank row always last).
enum TGzPzGridCol : int {
    pcNo = 1, pcSummary, pcKmCode, pcKmName, pcRangeText, pcItemCaption, pcAmount, pcRate, pcHsText,
    pcRangeCondition, pcItemExpression, pcSpare, pcDateCaption, pcBizDate, GzPzGridColCount
};
inline constexpr int GzPzHeadRow = 1, GzPzFirstLineRow = 2;
// The rate cell's tag when the line's dimensions were chosen in the line
// editor since the template was loaded.
inline constexpr int32_t GzPzDimsChosenMark = 10;
// The headers of columns 1 to 14.
extern const char* const PzGridViewHead[GzPzGridColCount - 1];

class TGzCreatePzFrame : public TK8GzBaseFrame {
public:
    K8_CLASS(TGzCreatePzFrame, 0x12420044);
    TGzCreatePzFrame();
    ~TGzCreatePzFrame() override;

    void InitFrame() override;
    void CustomizeFrame() override;

    // ---- actions
    void AddTemplate();
    void ModifyTemplate();
    void DeleteTemplate();
    void AddLine();
    void DeleteLine();
    void SaveTemplate();
    void Calculate();
    // True when the amounts shown are not those the selected template stores.
    void CreateVoucher();
    void CancelEdit();
    // A double-click on a line of the grid: the line editor, the line replaced on OK.
    void EditLine(platform::TK8GridView& grid);

    // ---- what the screen shows
    TGzCreatePzModel State() const { return state_; }
    platform::TK8GridView& SideGrid(int side) { return side == psDebit ? GvDebit : GvCredit; }
    int ChosenSide() const { return side_; }
    // The template of the selected tree node (0 for none).
    int32_t SelectedTemplate() const;
    // The chosen payroll period (0 when the list is empty).
    int ChosenPeriod() const;
    // The lines of both grids, debit first, as the cells hold them.
    std::vector<TGzPzLine> GridLines() const;
    TGzPzTemplates& Templates() { return *templates_; }

    platform::TK8Panel PnlTop{this, "PnlTop"};
    platform::TLabel LblName{&PnlTop, "LblName", "凭证名称"};
    platform::TK8Edit EdtName{&PnlTop, "EdtName"};
    platform::TLabel LblGroup{&PnlTop, "LblGroup", "凭证字"};
    platform::TK8ComboBox CmbGroup{&PnlTop, "CmbGroup"};
    platform::TLabel LblPeriod{&PnlTop, "LblPeriod", "工资期间"};
    platform::TK8ComboBox CmbPeriod{&PnlTop, "CmbPeriod"};
    platform::TK8TreeView TvTemplates{this, "TvTemplates"};
    platform::TK8Panel PnlLines{this, "PnlLines"};
    platform::TRadioButton RbDebit{&PnlLines, "RbDebit", "借方分录"};
    platform::TK8GridView GvDebit{&PnlLines, "GvDebit"};
    platform::TRadioButton RbCredit{&PnlLines, "RbCredit", "贷方分录"};
    platform::TK8GridView GvCredit{&PnlLines, "GvCredit"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction Act_Add{&ActionList1, "Act_Add", "增加"};
    platform::TAction Act_Modify{&ActionList1, "Act_Modify", "修改"};
    platform::TAction Act_Delete{&ActionList1, "Act_Delete", "删除"};
    platform::TAction Act_AddLine{&ActionList1, "Act_AddLine", "增行"};
    platform::TAction Act_DelLine{&ActionList1, "Act_DelLine", "删行"};
    platform::TAction Act_Save{&ActionList1, "Act_Save", "保存"};
    platform::TAction Act_Calc{&ActionList1, "Act_Calc", "计算"};
    platform::TAction Act_CreatePz{&ActionList1, "Act_CreatePz", "生成凭证"};
    platform::TAction Act_Cancel{&ActionList1, "Act_Cancel", "取消"};
    platform::TAction Act_Exit{&ActionList1, "Act_Exit", "退出"};

private:
    void SetState(TGzCreatePzModel state);
    void ChooseSide(int side);
    void DrawGridHead(platform::TK8GridView& grid);
    void ClearGrid(platform::TK8GridView& grid);
    void FillGroups();
    void FillPeriods();
    // Rebuilds the tree; selects the template (the first one when 0 or gone).
    void BuildTree(int32_t select = 0);
    void ShowTemplate(int32_t tempID);
    void PutLine(platform::TK8GridView& grid, int row, const TGzPzLine& line);
    TGzPzLine LineAt(const platform::TK8GridView& grid, int row, int side) const;
    bool IsLineRow(const platform::TK8GridView& grid, int row) const;
    void Renumber(platform::TK8GridView& grid);
    // The line editor on the atom; answers whether it closed with OK.
    bool RunLineEditor(TGzCreatePzItemAtom& atom);
    TGzPzLine LineFromAtom(const TGzCreatePzItemAtom& atom, int side) const;
    void RecalcAmounts();
    void RecalcBusinessDates();

    std::unique_ptr<TGzPzTemplates> templates_;
    platform::TK8CacheItem* category_ = nullptr;
    TGzCreatePzModel state_ = FBrowse;
    int side_ = psDebit;
    bool filling_ = false;
    bool calcChanged_ = false;  // the change under way is 计算's new amounts
};

}  // namespace payroll_client
