/*
 * Shows the voucher templates of the current wage category, lets their debit and credit lines be
 * edited, and passes them on to make a ledger voucher. The grid cells are the working copy:
 * PutLine spreads a line over cell texts, carried objects and a tag, and LineAt gathers it again
 * for recalculating, saving and voucher making. state_ decides whether lines may be changed, and
 * ShowTemplate puts it back to FBrowse, which ends an edit. InitFrame has to run before
 * CustomizeFrame, which uses the templates_ it creates. filling_ silences the tree and period
 * handlers while their lists are rebuilt.
 */
#include "K8_Frame_GzCreatePz.h"

#include <any>

#include "K8_Frame_GzCreatePzItem.h"
#include "K8_Util_GzCommFunc.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/ledgerops/gl.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;
using platform::TK8GridView;

// Read with column - 1, so the order must follow TGzPzGridCol. A missing entry would still compile
// and leave a null pointer at the end for DrawGridHead to pass on.
const char* const PzGridViewHead[GzPzGridColCount - 1] = {
    "序号", "摘  要", "科目代码", "科目名称", "分配范围", "汇总项目", "金  额",
    "乘以比率", "辅助核算", "", "", "", "业务日期描述", "业务日期"};

namespace {

using TDimIDs = std::array<int32_t, 5>;

// A cell's text with what it carries.
void SetCell(TK8GridView& grid, int col, int row, std::string text, std::any object = {}, int32_t tag = 0) {
    // Text, object and tag are replaced together, so a call that leaves out the object or tag
    // wipes the old one. This is why RecalcBusinessDates passes the rule again with each new date
    // text.
    platform::TGridCell& cell = grid.Cell(col, row);
    cell.Text = std::move(text);
    cell.Object = std::move(object);
    cell.Tag = tag;
}

// Reads back the object SetCell stored. any_cast matches the exact type only, so an empty cell or
// one holding another type gives the fallback; the type written in PutLine and the type asked for
// in LineAt have to stay the same.
template <class T>
T Carried(const TK8GridView& grid, int col, int row, T otherwise = T()) {
    const std::any& object = grid.Cell(col, row).Object;
    if (const T* value = std::any_cast<T>(&object)) return *value;
    return otherwise;
}

}  // namespace

TGzCreatePzFrame::TGzCreatePzFrame() {
    SetCaption("工资-生成凭证");
    PnlTop.SetAlign(platform::alTop);
    TvTemplates.SetAlign(platform::alLeft);
    TvTemplates.ReadOnly = true;
    PnlLines.SetAlign(platform::alClient);
    CmbGroup.Style = platform::csDropDownList;
    CmbPeriod.Style = platform::csDropDownList;
    for (TK8GridView* grid : {&GvDebit, &GvCredit}) {
        grid->ReadOnly = true;
        grid->Options |= platform::goRowSelect;
        DrawGridHead(*grid);
    }
    // Agrees with the initial side_ of psDebit, and comes before the handlers below are attached,
    // so it runs none of them.
    RbDebit.SetChecked(true);

    RbDebit.OnClick = [this](TComponent&) { ChooseSide(psDebit); };
    RbCredit.OnClick = [this](TComponent&) { ChooseSide(psCredit); };
    GvDebit.OnClick = [this](TComponent&) { ChooseSide(psDebit); };
    GvCredit.OnClick = [this](TComponent&) { ChooseSide(psCredit); };
    GvDebit.OnDblClick = [this](TComponent&) { EditLine(GvDebit); };
    GvCredit.OnDblClick = [this](TComponent&) { EditLine(GvCredit); };
    // BuildTree moves the selection while it refills the tree and calls ShowTemplate itself at the
    // end, so changes made under filling_ are ignored here.
    TvTemplates.OnChange = [this](platform::TTreeView&, platform::TTreeNode*) {
        if (!filling_) ShowTemplate(SelectedTemplate());
    };
    CmbPeriod.OnChange = [this](TComponent&) {
        if (!filling_) RecalcAmounts();
    };

    Act_Add.OnExecute = [this](TComponent&) { AddTemplate(); };
    Act_Modify.OnExecute = [this](TComponent&) { ModifyTemplate(); };
    Act_Delete.OnExecute = [this](TComponent&) { DeleteTemplate(); };
    Act_AddLine.OnExecute = [this](TComponent&) { AddLine(); };
    Act_DelLine.OnExecute = [this](TComponent&) { DeleteLine(); };
    Act_Save.OnExecute = [this](TComponent&) { SaveTemplate(); };
    Act_Calc.OnExecute = [this](TComponent&) { Calculate(); };
    Act_CreatePz.OnExecute = [this](TComponent&) { CreateVoucher(); };
    Act_Cancel.OnExecute = [this](TComponent&) { CancelEdit(); };
    Act_Exit.OnExecute = [this](TComponent&) { CloseParentForm(); };
    // Holds this rather than a copy of the state, so each update sees the current state_. The
    // handlers below take their own copy of it, because this local ends with the constructor.
    const auto editing = [this] { return state_ == FAdd || state_ == FModify; };
    Act_Modify.OnUpdate = [this](TComponent&) { Act_Modify.SetEnabled(SelectedTemplate() > 0); };
    Act_Delete.OnUpdate = [this](TComponent&) { Act_Delete.SetEnabled(SelectedTemplate() > 0); };
    for (platform::TAction* action : {&Act_AddLine, &Act_DelLine, &Act_Save, &Act_Cancel})
        action->OnUpdate = [action, editing](TComponent&) { action->SetEnabled(editing()); };
    // A voucher is made from a stored template: while one is being added or
    // changed (计算 changing its amounts too) it waits for 保存 or 取消.
    Act_CreatePz.OnUpdate = [this, editing](TComponent&) {
        const bool chosen = SelectedTemplate() > 0;
        Act_CreatePz.SetEnabled(!editing() && chosen);
        // calcChanged_ is tested before editing() because it is set only in FModify, where
        // editing() holds as well and would hide the more exact hint.
        Act_CreatePz.SetHint(calcChanged_ ? "计算后模板正在编辑：先“保存”或“取消”，再生成凭证"
                             : editing()  ? "模板正在编辑：先“保存”或“取消”，再生成凭证"
                             : chosen  ? std::string()
                                       : "先在“所有凭证”下选择一个凭证模板");
    };
    Act_Calc.OnUpdate = [this](TComponent&) { Act_Calc.SetEnabled(CmbPeriod.Count() > 0); };
}

TGzCreatePzFrame::~TGzCreatePzFrame() = default;

void TGzCreatePzFrame::InitFrame() {
    TK8GzBaseFrame::InitFrame();
    category_ = GetCurrGzLb();
    // Nothing works without a category: the templates are built from it on the next line, and
    // FillPeriods and AddLine read its period.
    if (!category_) platform::RaiseMsgToUI("尚未设置工资类别。");
    templates_ = std::make_unique<TGzPzTemplates>(GetK8Context(), *category_);
    SetState(FBrowse);
    ChooseSide(psDebit);
}

// The order matters. ShowTemplate, reached through BuildTree, looks up the voucher group in the
// list FillGroups made, and BuildTree reads the heads that Load fetched. FillPeriods comes last
// because it recalculates the lines already shown; until then ChosenPeriod is 0 and the business
// dates are worked out with that period.
void TGzCreatePzFrame::CustomizeFrame() {
    TK8GzBaseFrame::CustomizeFrame();
    DrawGridHead(GvDebit);
    DrawGridHead(GvCredit);
    FillGroups();
    templates_->Load();
    BuildTree();
    FillPeriods();
    UpdateActions();
}

// ---- the grids

void TGzCreatePzFrame::DrawGridHead(TK8GridView& grid) {
    grid.SetColCount(GzPzGridColCount);
    grid.SetRowCount(GzPzFirstLineRow + 1);
    grid.SetFixedCols(1);
    grid.SetFixedRows(GzPzFirstLineRow);
    grid.SetRowVisible(0, false);
    grid.Columns(0).Visible = false;
    for (int col = pcNo; col < GzPzGridColCount; ++col) {
        grid.PutCell(col, GzPzHeadRow, PzGridViewHead[col - 1]);
        grid.Columns(col).Caption = PzGridViewHead[col - 1];
    }
    // These columns stay out of sight. The first two still carry data: LineAt takes the condition
    // and the expression of the line from their cells, so they must not be dropped as unused.
    for (int col : {int(pcRangeCondition), int(pcItemExpression), int(pcSpare)}) grid.Columns(col).Visible = false;
    grid.Columns(pcNo).Width = 30;
    grid.Columns(pcRangeText).Width = 100;
    grid.Columns(pcAmount).Alignment = platform::taRightJustify;
    grid.Columns(pcRate).Alignment = platform::taRightJustify;
}

// Cuts the grid down to the two rows above the lines, then adds one again as the blank last row.
// Setting the final count at once would leave the first line's row in place with its cells.
void TGzCreatePzFrame::ClearGrid(TK8GridView& grid) {
    grid.SetRowCount(GzPzFirstLineRow);
    grid.SetRowCount(GzPzFirstLineRow + 1);
}

// The last row is blank by rule and does not count. With a RowCount of 5, rows 2 and 3 are lines
// and row 4 is the blank one; with 3 there are no lines.
bool TGzCreatePzFrame::IsLineRow(const TK8GridView& grid, int row) const {
    return row >= GzPzFirstLineRow && row < grid.RowCount() - 1;
}

// Has to follow each insertion or removal of rows. Row 2 gets \"1\", row 3 gets \"2\", and the
// blank last row gets an empty number.
void TGzCreatePzFrame::Renumber(TK8GridView& grid) {
    for (int row = GzPzFirstLineRow; row < grid.RowCount(); ++row)
        SetCell(grid, pcNo, row, IsLineRow(grid, row) ? std::to_string(row - GzPzFirstLineRow + 1) : std::string());
}

// Writes the line so that LineAt can rebuild it from the cells alone. What the texts cannot hold
// travels as objects: the account ID with the code, the dimensions with their text, the date rule
// with the date.
void TGzCreatePzFrame::PutLine(TK8GridView& grid, int row, const TGzPzLine& line) {
    SetCell(grid, pcSummary, row, line.Summary);
    SetCell(grid, pcKmCode, row, line.AccountCode, line.AccountID);
    SetCell(grid, pcKmName, row, line.AccountName);
    SetCell(grid, pcRangeText, row, line.RangeText);
    SetCell(grid, pcItemCaption, row, line.ItemCaption);
    // LineAt parses the amount from this text, so later steps work with the rounded value:
    // 1234.567 is read back as 1234.57.
    SetCell(grid, pcAmount, row, platform::Format("%.2f", {line.Amount}));
    SetCell(grid, pcRate, row, platform::Format("%.3f", {line.Rate}), {}, line.DimsChosen ? GzPzDimsChosenMark : 0);
    // The dimension cell carries one of two types, the array of five IDs or a single combination
    // ID. The mark on the rate cell tells LineAt which one to ask for; the two must be written
    // together.
    if (line.DimsChosen)
        SetCell(grid, pcHsText, row, line.HsText, line.DimIDs);
    else
        SetCell(grid, pcHsText, row, line.HsText, line.HsCombID);
    SetCell(grid, pcRangeCondition, row, line.RangeCondition);
    SetCell(grid, pcItemExpression, row, line.ItemExpression);
    SetCell(grid, pcSpare, row, {});
    // A rule outside the known range becomes the login date rule. The corrected rule is what the
    // cell carries, so it is also what LineAt returns and a save passes on.
    const int rule = line.DateRule >= drLoginDate && line.DateRule <= drPeriodLastDay ? line.DateRule : drLoginDate;
    SetCell(grid, pcDateCaption, row, GzPzDateRuleCaptions[rule]);
    const platform::TDateTime date =
        GzPzBusinessDate(rule, GetK8Context().GetCurrLoginDate(), templates_->GzYear(), ChosenPeriod());
    SetCell(grid, pcBizDate, row, platform::DateToStr(date), rule);
}

// The reverse of PutLine. Blank or unreadable amounts and rates become 0, and a cell without the
// expected object gives a zero ID or rule. The side is not in the cells, so the caller has to
// supply it.
TGzPzLine TGzCreatePzFrame::LineAt(const TK8GridView& grid, int row, int side) const {
    TGzPzLine line;
    line.Side = side;
    line.Summary = grid.Cells(pcSummary, row);
    line.AccountID = Carried<int32_t>(grid, pcKmCode, row);
    line.AccountCode = grid.Cells(pcKmCode, row);
    line.AccountName = grid.Cells(pcKmName, row);
    line.RangeText = grid.Cells(pcRangeText, row);
    line.RangeCondition = grid.Cells(pcRangeCondition, row);
    line.ItemCaption = grid.Cells(pcItemCaption, row);
    line.ItemExpression = grid.Cells(pcItemExpression, row);
    line.Amount = platform::StrToFloatDef(platform::Trim(grid.Cells(pcAmount, row)), 0);
    line.Rate = platform::StrToFloatDef(platform::Trim(grid.Cells(pcRate, row)), 0);
    line.DimsChosen = grid.Cell(pcRate, row).Tag == GzPzDimsChosenMark;
    if (line.DimsChosen)
        line.DimIDs = Carried<TDimIDs>(grid, pcHsText, row);
    else
        line.HsCombID = Carried<int32_t>(grid, pcHsText, row);
    line.HsText = grid.Cells(pcHsText, row);
    line.DateRule = Carried<int>(grid, pcBizDate, row);
    platform::TDateTime date = 0;
    // The date is taken over only when the text parses; otherwise BizDate keeps its initial value.
    if (platform::TryStrToDate(grid.Cells(pcBizDate, row), date)) line.BizDate = date;
    return line;
}

std::vector<TGzPzLine> TGzCreatePzFrame::GridLines() const {
    std::vector<TGzPzLine> lines;
    for (int side : {psDebit, psCredit}) {
        const TK8GridView& grid = side == psDebit ? GvDebit : GvCredit;
        // The loop stops at the blank last row, since IsLineRow is false there.
        for (int row = GzPzFirstLineRow; IsLineRow(grid, row); ++row) lines.push_back(LineAt(grid, row, side));
    }
    return lines;
}

// ---- states, lists and the tree

void TGzCreatePzFrame::SetState(TGzCreatePzModel state) {
    state_ = state;
    // Each change of state clears the flag, so a caller that wants it set has to do so after this
    // call, as Calculate does.
    calcChanged_ = false;
    const bool editing = state == FAdd || state == FModify;
    EdtName.SetEnabled(editing);
    CmbGroup.SetEnabled(editing);
    UpdateActions();
}

// Reached from the radio buttons and from clicks in the grids. side_ is what AddLine and
// DeleteLine go by; the button is set only if it is not yet checked, so a click on the button
// itself does not set it again.
void TGzCreatePzFrame::ChooseSide(int side) {
    side_ = side;
    platform::TRadioButton& button = side == psDebit ? RbDebit : RbCredit;
    if (!button.Checked()) button.SetChecked(true);
}

void TGzCreatePzFrame::FillGroups() {
    CmbGroup.Clear();
    for (const auto& group : platform::FetchPzGroupProcedure(GetK8Context())) CmbGroup.AddItem(group.Word, group.ID);
    if (CmbGroup.Count() > 0) CmbGroup.SetItemIndex(0);
}

// Offers the periods from 1 up to the category's current one and chooses the last: a current
// period of 3 gives 1, 2 and 3 with 3 chosen. With a current period of 0 the list stays empty,
// nothing is recalculated and Act_Calc is disabled.
void TGzCreatePzFrame::FillPeriods() {
    {
        filling_ = true;
        CmbPeriod.Clear();
        const int current = GzRowInt(*category_, pj::gzlbGzPeriod);
        for (int period = 1; period <= current; ++period) CmbPeriod.AddItem(std::to_string(period));
        filling_ = false;
    }
    if (CmbPeriod.Count() == 0) return;
    CmbPeriod.SetItemIndex(CmbPeriod.Count() - 1);
    RecalcAmounts();
}

int TGzCreatePzFrame::ChosenPeriod() const { return platform::StrToIntDef(CmbPeriod.Text(), 0); }

int32_t TGzCreatePzFrame::SelectedTemplate() const {
    const platform::TTreeNode* node = TvTemplates.Selected();
    if (!node) return 0;
    // The root node is added without an ID, so the cast yields null for it and the answer is 0,
    // the same as for no selection.
    const int32_t* id = std::any_cast<int32_t>(&node->Data);
    return id ? *id : 0;
}

void TGzCreatePzFrame::BuildTree(int32_t select) {
    platform::TTreeNode* chosen = nullptr;
    {
        filling_ = true;
        TvTemplates.Clear();
        platform::TTreeNode& root = TvTemplates.AddChild(nullptr, "所有凭证");
        auto& heads = templates_->Heads();
        for (int i = 0; i < heads.Count(); ++i) {
            auto& head = heads.ItemAs<platform::TK8CacheItem>(i);
            const int32_t id = head.FieldByColumnID(pj::gzpmRwID).AsInteger();
            platform::TTreeNode& node =
                TvTemplates.AddChild(&root, head.FieldByColumnID(pj::gzpmTempName).AsString(), id);
            // The first template is taken as a fallback and replaced once the wanted one turns up.
            // With heads 5, 8, 9 and select 8, chosen goes from 5 to 8 and stays there; with
            // select 0 it stays at 5.
            if (id == select || !chosen) chosen = &node;
            if (id == select) select = -1;  // found: keep it
        }
        root.Expand();
        // Without templates the root is selected, and ShowTemplate then gets 0 and leaves the
        // grids and the name empty.
        TvTemplates.SetSelected(chosen ? chosen : &root);
        filling_ = false;
    }
    ShowTemplate(SelectedTemplate());
}

// Discards whatever the grids hold and reloads the template's lines, which is also how CancelEdit
// undoes changes. An ID of 0 or one without a head gives an empty screen.
void TGzCreatePzFrame::ShowTemplate(int32_t tempID) {
    ClearGrid(GvDebit);
    ClearGrid(GvCredit);
    platform::TK8CacheItem* head = tempID > 0 ? templates_->FindHead(tempID) : nullptr;
    EdtName.SetText(head ? head->FieldByColumnID(pj::gzpmTempName).AsString() : std::string());
    if (head) {
        const int32_t group = head->FieldByColumnID(pj::gzpmPzGroupID).AsInteger();
        for (int i = 0; i < CmbGroup.Count(); ++i)
            if (const int32_t* id = std::any_cast<int32_t>(&CmbGroup.Items(i).Object); id && *id == group)
                CmbGroup.SetItemIndex(i);
        for (const TGzPzLine& line : templates_->LinesOf(tempID)) {
            TK8GridView& grid = SideGrid(line.Side);
            // The blank last row takes the line, and the grid grows by one for a new blank row:
            // with 3 rows the line goes into row 2 and the count becomes 4.
            const int row = grid.RowCount() - 1;
            grid.SetRowCount(row + 2);
            PutLine(grid, row, line);
        }
    }
    Renumber(GvDebit);
    Renumber(GvCredit);
    SetState(FBrowse);
}

// ---- amounts and dates

void TGzCreatePzFrame::RecalcAmounts() {
    const int period = ChosenPeriod();
    for (int side : {psDebit, psCredit}) {
        TK8GridView& grid = SideGrid(side);
        for (int row = GzPzFirstLineRow; IsLineRow(grid, row); ++row) {
            const double amount = templates_->LineAmount(LineAt(grid, row, side), period);
            SetCell(grid, pcAmount, row, platform::FloatToStr(amount));
        }
    }
    RecalcBusinessDates();
}

void TGzCreatePzFrame::RecalcBusinessDates() {
    const platform::TDateTime login = GetK8Context().GetCurrLoginDate();
    for (TK8GridView* grid : {&GvDebit, &GvCredit})
        for (int row = GzPzFirstLineRow; IsLineRow(*grid, row); ++row) {
            // The rule is read from the cell before the cell is overwritten, and goes back in with
            // the new date.
            const int rule = Carried<int>(*grid, pcBizDate, row);
            SetCell(*grid, pcBizDate, row,
                    platform::DateToStr(GzPzBusinessDate(rule, login, templates_->GzYear(), ChosenPeriod())), rule);
        }
}

void TGzCreatePzFrame::Calculate() {
    RecalcAmounts();
    // 计算 makes the template a change to be saved or cancelled (a template
    // being added stays one: taken for a change it would be stored over the
    // template selected in the tree); the hint of 生成凭证 says it was 计算.
    if (CmbPeriod.Count() > 0 && state_ != FAdd) {
        // Read before SetState changes state_; the flag is set after it, because SetState clears
        // calcChanged_.
        const bool wasBrowsing = state_ == FBrowse;
        SetState(FModify);
        calcChanged_ = wasBrowsing;
    }
    RecalcBusinessDates();
}

// ---- templates

void TGzCreatePzFrame::AddTemplate() {
    SetState(FAdd);
    EdtName.SetText({});
    if (CmbGroup.Count() > 0) CmbGroup.SetItemIndex(0);
    ClearGrid(GvDebit);
    ClearGrid(GvCredit);
    if (platform::TForm* form = ParentForm()) platform::SetActiveControl(*form, &EdtName);
}

void TGzCreatePzFrame::ModifyTemplate() {
    if (SelectedTemplate() <= 0) return;
    SetState(FModify);
}

void TGzCreatePzFrame::DeleteTemplate() {
    const int32_t tempID = SelectedTemplate();
    if (tempID <= 0) return;
    platform::TK8CacheItem* head = templates_->FindHead(tempID);
    const std::string name = head ? head->FieldByColumnID(pj::gzpmTempName).AsString() : EdtName.Text();
    if (!platform::K8MsgAsk("您确实要删除凭证模板[" + name + "]吗？")) return;
    templates_->Delete(tempID, EdtName.Text());
    BuildTree();
}

void TGzCreatePzFrame::SaveTemplate() {
    if (state_ != FAdd && state_ != FModify) return;
    const bool adding = state_ == FAdd;
    // An ID of 0 stands for a new template. Taking the selected ID while adding would direct the
    // save at the template still selected in the tree.
    const int32_t tempID = adding ? 0 : SelectedTemplate();
    const std::vector<TGzPzLine> lines = GridLines();
    if (const std::string refusal = templates_->CheckSave(tempID == 0, EdtName.Text(), lines); !refusal.empty()) {
        platform::K8MsgHint(refusal);
        // The refusal is recognised by its wording, so these two texts have to match what
        // CheckSave returns; a changed wording would still be shown but no longer move the focus
        // to the name.
        if (refusal == "请输入凭证名称！" || refusal == "已经存在这样的凭证，请重新输入凭证名称！")
            if (platform::TForm* form = ParentForm()) platform::SetActiveControl(*form, &EdtName);
        return;
    }
    const int32_t* group = std::any_cast<int32_t>(&CmbGroup.SelectedObject());
    // The saved template stays chosen, a new one too.
    BuildTree(templates_->Save(tempID, EdtName.Text(), group ? *group : 0, lines));
}

// After an addition the tree is rebuilt and its first template selected; after a change the same
// template is loaded again. In FBrowse there is nothing to undo.
void TGzCreatePzFrame::CancelEdit() {
    if (state_ == FAdd)
        BuildTree();
    else if (state_ == FModify)
        ShowTemplate(SelectedTemplate());
}

// The lines are passed as the grids show them, with the amounts of the chosen period. Act_CreatePz
// is disabled during an edit, but this method does not check the state itself.
void TGzCreatePzFrame::CreateVoucher() {
    const int32_t tempID = SelectedTemplate();
    if (tempID <= 0) platform::RaiseMsgToUI("请选择凭证模板！");
    templates_->CreateVoucher(tempID, GridLines(), ChosenPeriod());
}

// ---- lines

bool TGzCreatePzFrame::RunLineEditor(TGzCreatePzItemAtom& atom) {
    return platform::GetUIMgr().OpenFrame(this, platform::omModal, TCreatePzItemFrame::K8ClassID, &atom) ==
           platform::mrOk;
}

// Marks the dimensions as chosen, so PutLine stores the five IDs instead of a combination ID.
// BizDate is not filled here, since PutLine works the date out from the rule.
TGzPzLine TGzCreatePzFrame::LineFromAtom(const TGzCreatePzItemAtom& atom, int side) const {
    const auto& d = atom.Data;
    TGzPzLine line;
    line.Side = side;
    line.Summary = d.Summary;
    line.AccountID = d.AccountID;
    line.AccountCode = d.AccountCode;
    line.AccountName = d.AccountName;
    line.RangeText = d.RangeText;
    line.RangeCondition = d.RangeCondition;
    line.ItemCaption = d.ItemCaption;
    line.ItemExpression = d.ItemExpression;
    line.Amount = d.Amount;
    line.Rate = d.Rate;
    line.DimsChosen = true;
    for (size_t i = 0; i < atom.Dims.size(); ++i) {
        line.DimIDs[i] = atom.Dims[i].ID;
        // The names are joined without a separator: 研发部 and 甲公司 become 研发部甲公司. The text is for
        // display; the IDs identify the dimensions.
        line.HsText += atom.Dims[i].Name;
    }
    line.DateRule = d.DateRule;
    return line;
}

void TGzCreatePzFrame::AddLine() {
    if (state_ != FAdd && state_ != FModify) return;
    TGzCreatePzItemAtom atom;
    atom.Data.GzLbID = templates_->GzLbID();
    atom.Data.GzYear = templates_->GzYear();
    atom.Data.GzPeriod = GzRowInt(*category_, pj::gzlbGzPeriod);
    // The grid is not touched before the editor closes with OK, so a cancelled line leaves no
    // trace.
    if (!RunLineEditor(atom)) return;
    TK8GridView& grid = SideGrid(side_);
    const int row = grid.RowCount() - 1;  // the blank last row
    grid.SetRowCount(row + 2);
    PutLine(grid, row, LineFromAtom(atom, side_));
    Renumber(grid);
}

void TGzCreatePzFrame::DeleteLine() {
    if (state_ != FAdd && state_ != FModify) return;
    TK8GridView& grid = SideGrid(side_);
    const int row = grid.Row();
    if (row < GzPzFirstLineRow || row >= grid.RowCount()) return;
    // Only a real line is removed. On the blank last row the cells are emptied instead, because
    // deleting it would turn the line above into the row IsLineRow leaves out.
    if (IsLineRow(grid, row))
        grid.DeleteRows(row);
    else
        for (int col = pcSummary; col < GzPzGridColCount; ++col) SetCell(grid, col, row, {});
    Renumber(grid);
}

// Does nothing while browsing. The side follows from which grid was double-clicked, and ChooseSide
// keeps the radio button and later added lines on that side.
void TGzCreatePzFrame::EditLine(TK8GridView& grid) {
    if (state_ != FAdd && state_ != FModify) return;
    const int side = &grid == &GvDebit ? psDebit : psCredit;
    ChooseSide(side);
    const int row = grid.Row();
    if (!IsLineRow(grid, row)) return;
    const TGzPzLine line = LineAt(grid, row, side);
    if (line.Summary.empty() && line.AccountCode.empty() && line.AccountName.empty() && line.RangeText.empty())
        return;
    TGzCreatePzItemAtom atom;
    auto& d = atom.Data;
    d.Summary = line.Summary;
    d.AccountID = line.AccountID;
    d.AccountCode = line.AccountCode;
    d.AccountName = line.AccountName;
    d.RangeText = line.RangeText;
    d.RangeCondition = line.RangeCondition;
    d.ItemCaption = line.ItemCaption;
    d.ItemExpression = line.ItemExpression;
    d.Amount = line.Amount;
    // A blank rate cell means a factor of 1; LineAt alone would have read it as 0.
    d.Rate = platform::Trim(grid.Cells(pcRate, row)).empty() ? 1 : line.Rate;
    d.GzLbID = templates_->GzLbID();
    d.GzYear = templates_->GzYear();
    d.GzPeriod = ChosenPeriod();
    d.DateRule = line.DateRule;
    // A loaded line knows its dimensions only as a combination, which is split into the five IDs
    // the editor works with. A line already changed in the editor carries those IDs itself.
    const TDimIDs dims = line.DimsChosen ? line.DimIDs : GzPzCombDims(templates_->FindComb(line.HsCombID));
    for (size_t i = 0; i < dims.size(); ++i) atom.Dims[i].ID = dims[i];
    if (!RunLineEditor(atom)) return;
    PutLine(grid, row, LineFromAtom(atom, side));
    Renumber(grid);
}

K8_REGISTER_FRAMES(TGzCreatePzFrame);

}  // namespace payroll_client
