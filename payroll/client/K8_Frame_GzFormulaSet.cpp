/*
 * Lets the user build a formula as text from fields, system words, operators and comparisons, and
 * hands it back once it passes the check. EditFormula is the way in: it copies the caller's
 * formula into an atom, opens the dialog on it and copies the result back after OK. Inside the
 * dialog, the double clicks and the comparison line all go through InsertText, which edits the
 * memo. The atom's own formula receives the text only in Confirm.
 */
#include "K8_Frame_GzFormulaSet.h"

#include <any>

#include "K8_Util_GzComm.h"
#include "K8_Util_GzCommFunc.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;

const TGzFormulaWord GzSystemFunctions[4] = {
    {"<当前年>", "当前工资发放年度"}, {"<当前期>", "当前工资发放月"},
    {"<当前次>", "当前发放次号"},     {"<抵扣费用>", "当前抵扣费用"},
};

const TGzFormulaWord GzOperators[16] = {
    {"+", "加"},           {"-", "减"},           {"*", "乘"},           {"/", "除"},
    {">", "大于"},         {"=", "等于"},         {"<", "小于"},         {"And", "并且"},
    {"Or", "或者"},        {"Not", "非"},         {"Like", "模糊查询"},  {"Case", "条件赋值开始"},
    {"When", "条件赋值条件"}, {"Then", "条件赋值结果"}, {"Else", "条件赋值其它"}, {"End", "条件赋值结束"},
};

namespace {

// Counted in characters, not bytes, so a Chinese character of three bytes uses up one.
constexpr size_t kGzFormulaMaxChars = 1000;

// The first count characters (UTF-8) of text.
std::string GzFirstChars(const std::string& text, size_t count) {
    // Each pass takes one lead byte and then the continuation bytes (10xxxxxx) behind it, so a
    // character is never cut in half. For "a工资" and a count of 2, i goes from 1 to 4 and the first
    // four bytes are returned.
    size_t i = 0, chars = 0;
    while (i < text.size() && chars < count) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        ++chars;
    }
    return text.substr(0, i);
}

// Word i lands in row i + 1 under the heading row. InsertWordOfGrid depends on this layout: it
// skips row 0 and takes the text of column 0.
void GzFillWordGrid(platform::TK8GridView& grid, const TGzFormulaWord* words, size_t count) {
    grid.SetColCount(2);
    grid.SetRowCount(int(count) + 1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    grid.SetCells(0, 0, "函数名");
    grid.SetCells(1, 0, "函数说明");
    for (size_t i = 0; i < count; ++i) {
        grid.SetCells(0, int(i) + 1, words[i].Name);
        grid.SetCells(1, int(i) + 1, words[i].Description);
    }
}

}  // namespace

TK8FrmFormulaSet::TK8FrmFormulaSet() {
    SetCaption("公式生成器");
    GzFillWordGrid(GvSysFunc, GzSystemFunctions, std::size(GzSystemFunctions));
    GzFillWordGrid(GvOperators, GzOperators, std::size(GzOperators));
    // The comparison line's boxes have no label: their hints name them.
    EdtItem.Hint = "比较项";
    CmbOperator.Hint = "比较符";
    CmbValue.Hint = "比较值";
    CmbOperator.Style = platform::csDropDownList;
    for (const char* op : {"=", ">", "<", ">=", "<="}) CmbOperator.AddItem(op);
    CmbOperator.SetItemIndex(0);
    using platform::TComponent;
    // Each list entry carries the TFieldItem pointer stored by CreateNotify. With nothing selected
    // the index is negative and the current field is reset to null.
    LstFields.OnClick = [this](TComponent&) {
        const int i = LstFields.ItemIndex();
        const auto* field = i >= 0 ? std::any_cast<TFieldItem*>(&LstFields.Items[size_t(i)].Object) : nullptr;
        SetCurrentField(field ? *field : nullptr);
    };
    LstFields.OnDblClick = [this](TComponent&) {
        const int i = LstFields.ItemIndex();
        if (i >= 0) InsertText("[" + LstFields.Items[size_t(i)].Text + "]");
    };
    GvSysFunc.OnDblClick = [this](TComponent&) { InsertWordOfGrid(GvSysFunc); };
    GvOperators.OnDblClick = [this](TComponent&) { InsertWordOfGrid(GvOperators); };
    BtnAdd.OnClick = [this](TComponent&) { AddComparison(); };
    BtnCheck.OnClick = [this](TComponent&) {
        if (CheckFormula()) platform::K8MsgHint("检查正确");
    };
    BtnOK.OnClick = [this](TComponent&) { Confirm(); };
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
}

// The list entries point into the atom's field collection, so that collection must outlive the
// dialog. The formula itself prefers the union collection and falls back to the atom's fields.
// Without a fitting atom the dialog stays empty, and OK cannot close it because CheckFormula
// answers false.
void TK8FrmFormulaSet::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzBaseFrame::CreateNotify(object, code);
    atom_ = dynamic_cast<TGzFmSetAtom*>(object);
    if (!atom_) return;
    atom_->Formula().SetFieldCollection(GetUnionFieldCollection() ? GetUnionFieldCollection() : atom_->Fields);
    if (atom_->Fields)
        for (int i = 0; i < atom_->Fields->Count(); ++i) {
            TFieldItem& field = atom_->Fields->GetField(i);
            if (field.Data.UserVisible) LstFields.AddItem(field.Data.Caption, &field);
        }
    MemFormula.SetText(atom_->Formula().Caption());
}

void TK8FrmFormulaSet::InsertWordOfGrid(platform::TK8GridView& grid) {
    if (grid.Row() >= 1 && grid.Row() < grid.RowCount()) InsertText(grid.Cells(0, grid.Row()));
}

// Puts the piece at the caret, with one space between the parts that are not empty. With the text
// "a + b", caret 3 and piece "[c]", the parts "a +", "[c]" and "b" give "a + [c] b". Text beyond
// the character limit is cut off at the end.
void TK8FrmFormulaSet::InsertText(const std::string& piece) {
    const std::string& text = MemFormula.Text();
    const size_t caret = std::min(caret_, text.size());
    const std::string before = platform::Trim(text.substr(0, caret));
    const std::string after = platform::Trim(GzFirstChars(text.substr(caret), kGzFormulaMaxChars));
    std::string joined = before;
    for (const std::string* part : {&piece, &after})
        if (!part->empty()) joined += (joined.empty() ? "" : " ") + *part;
    MemFormula.SetText(GzFirstChars(joined, kGzFormulaMaxChars));
    // With npos the min() above picks the end of the text, so the next piece is appended.
    caret_ = std::string::npos;
}

// Offers values to compare with. Employee code and name come from a query over the current
// category (ID 0 if there is none); fields referring to one of the two base tables tested below
// take theirs from the base data.
void TK8FrmFormulaSet::SetCurrentField(TFieldItem* field) {
    current_ = field;
    if (!field) {
        EdtItem.SetText("");
        CmbValue.Clear();
        return;
    }
    EdtItem.SetText(field->Data.Caption);
    const int32_t gzLbID = GetCurrGzLb() ? GetCurrGzLb()->FieldByColumnID(pj::gzlbRwID).AsInteger() : 0;
    std::string sql;
    if (field->Data.TableLabel == GzLabelEmployeeInfo && field->Data.ColumnID == pj::gzemEmployeeCode)
        sql = platform::Format("select distinct EmployeeCode from gz_employeeinfo where gzlbID= %d", {gzLbID});
    else if (field->Data.TableLabel == GzLabelEmployeeInfo && field->Data.ColumnID == pj::gzemEmployeeName)
        sql = platform::Format("select distinct EmployeeName from gz_employeeinfo where gzlbID= %d", {gzLbID});
    if (!sql.empty()) {
        platform::IQELRequest request(pj::GzServiceID);
        auto& job = request.Add<pj::TGzQueryJob>(pj::jm_GzQuery_Open);
        job.Data.SqlText = sql;
        request.Execute();
        CmbValue.Clear();
        // The list is cleared before this test, so a job without a record set leaves it empty
        // instead of showing another field's values.
        if (auto rs = job.RecordSet())
            for (rs->First(); !rs->Eof(); rs->Next()) CmbValue.AddItem(rs->Fields(0).AsString());
        return;
    }
    if (field->Data.RefTableID == 66050 || field->Data.RefTableID == 66065) {
        auto& provider = GetK8Context().GetBaseDataProvider(uint32_t(field->Data.RefTableID));
        // A reference without a display column (0) shows its key column instead.
        const int16_t shown = int16_t(field->Data.RefShowColumnID ? field->Data.RefShowColumnID : field->Data.RefColumnID);
        CmbValue.Clear();
        for (int i = 0; i < provider.Count(); ++i) CmbValue.AddItem(provider.Items(i).FieldByColumnID(shown).AsString());
    }
}

// The value is quoted whatever its type: item 级别, operator >= and value 3 give [级别]>='3'.
void TK8FrmFormulaSet::AddComparison() {
    // The value is a literal: a quote inside it is doubled.
    InsertText(platform::Format("[%s]%s%s", {EdtItem.Text(), CmbOperator.Text(), platform::QuotedStr(CmbValue.Text())}));
}

bool TK8FrmFormulaSet::CheckFormula() {
    if (!atom_) return false;
    return atom_->Formula().CheckFormulaCaption(MemFormula.Text());
}

// A formula that fails the check keeps the dialog open and leaves the atom's formula as it was.
void TK8FrmFormulaSet::Confirm() {
    if (!CheckFormula()) return;
    atom_->Formula().SetCaption(MemFormula.Text());
    SetModalResult(platform::mrOk);
}

// The caller's formula is written only after OK; on any other result it is untouched and the
// answer is false. Only its Data comes back, so the field collection set on the atom's formula
// inside the dialog is not carried over.
bool EditFormula(platform::TQELFilterParticipant* owner, TFormulaBase& formula, TFieldCollection* fields) {
    TGzFmSetAtom atom;
    atom.SetFields(fields);
    atom.Formula().Assign(formula);
    if (platform::GetUIMgr().OpenFrame(owner, platform::omModal, TK8FrmFormulaSet::K8ClassID, &atom) != platform::mrOk)
        return false;
    formula.Data = atom.Formula().Data;
    return true;
}

K8_REGISTER_FRAMES(TK8FrmFormulaSet);

}  // namespace payroll_client
