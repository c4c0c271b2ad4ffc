// The wage items of the current category ("工资项目设置"): captions,
// order, descriptions, the formula of each item and the condition under
// which it applies, saved through the payroll service; and the formula
// file that carries a category's formulas to another category.
//
// The formula file (GBK, lines ended by CR LF): line 1 the category name,
// ";" and the date; then one line per item: caption, formula, formula SQL,
// condition, condition SQL, each followed by ";". A field that holds a ";"
// (or starts with a double quote) is written between double quotes with its
// quotes doubled, so that it reads back whole; every other line is written
// as it always was.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "K8_Frame_GzBase.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CacheItem;
}

namespace payroll_client {

class TFormulaBase;
class TFieldCollection;

// The five texts of one item line of the formula file.
using TGzFormulaFields = std::array<std::string, 5>;
// The item line of the fields ("a;b;c;d;e;").
std::string GzFormulaLine(const TGzFormulaFields& fields);
// The fields of an item line: each the text before the next ";" (a quoted
// field read whole); the fields after the last ";" are empty.
TGzFormulaFields GzSplitFormulaLine(const std::string& line);
// The lines of a formula file's text (line ends CR LF or LF): a line break
// inside a quoted field belongs to the field, not to the next line.
std::vector<std::string> GzSplitFormulaText(const std::string& text);

// True when the formula only adds and subtracts items ("[基本工资]+[奖金]-[扣款]"):
// the form the two totals of a category take.
bool GzIsItemSum(const std::string& formula);

class TK8FrmGzXmList : public TK8GzBaseFrame {
public:
    K8_CLASS(TK8FrmGzXmList, 0x12420016);
    TK8FrmGzXmList();
    void InitFrame() override;

    void LoadItems();
    void DrawGrid();
    platform::TK8CacheItem* ItemOfRow(int row) const;
    bool Modified() const { return modified_; }

    // The formula (column 2) or condition (column 3) of the row through the formula editor.
    void EditFormulaCell(int col, int row);
    // Takes the formula (col 2) or condition (col 3) typed into a row's cell:
    // false when it does not check.
    bool TakeTypedFormula(int col, int row);
    void CheckFilterSql(TFormulaBase& sender, const std::string& expression, bool& valid);
    void CheckCondiFilterSql(TFormulaBase& sender, const std::string& condition, bool& valid);
    // False (and the hint) when two rows carry the same caption.
    bool SaveGzXmInfo();
    void DeleteItem();
    void MoveRow(int offset);
    void DefaultItems();
    void SyncLabels();
    void ExportFormulas(const std::string& file);
    void ImportFormulas(const std::string& file);
    void Exit();

    platform::TLabel LblPosition{this, "LblPosition", "当前位置:"};
    platform::TK8GridView GvXm{this, "GvXm"};
    platform::TMemo MemCell{this, "MemCell"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction Act_Save{&ActionList1, "Act_Save", "保存"};
    platform::TAction Act_Modify{&ActionList1, "Act_Modify", "修改"};
    platform::TAction Act_Delete{&ActionList1, "Act_Delete", "删除"};
    platform::TAction Act_Export{&ActionList1, "Act_Export", "公式导出"};
    platform::TAction Act_Import{&ActionList1, "Act_Import", "公式导入"};
    platform::TAction Act_Exit{&ActionList1, "Act_Exit", "退出"};
    platform::TAction Act_Up{&ActionList1, "Act_Up", "∧"};
    platform::TAction Act_Down{&ActionList1, "Act_Down", "∨"};
    platform::TAction Act_SyncLabels{&ActionList1, "Act_SyncLabels", "同步表标签"};
    platform::TAction Act_DefaultItems{&ActionList1, "Act_DefaultItems", "默认项目"};

private:
    int32_t GzLbID() const;
    bool RowEditable(int row) const;
    // The fields a formula of this edit may name: the stored ones with the
    // captions as the grid now shows them, items started in this edit too.
    TFieldCollection* FieldsOfEdit();
    std::unique_ptr<platform::TQELCollection> items_;
    TFieldCollection* unionFields_ = nullptr;
    std::unique_ptr<TFieldCollection> editFields_;
    bool modified_ = false;
    bool editing_ = false;
};

}  // namespace payroll_client
