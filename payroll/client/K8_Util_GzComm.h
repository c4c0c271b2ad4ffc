// The payroll screens' vocabulary: field descriptors and their collections,
// the formula object, saved query schemes and the grid change listener.
//
// A field descriptor names one column a payroll screen can show: a wage
// item of the pay-off rows (table label 69120, SQL alias P) or a column of
// the payroll employees (69121, alias E). Formulas and conditions are kept
// in caption form, with field captions in square brackets, and become SQL
// through the formula's analyser:
//
//     payroll_client::TFormulaBase formula;
//     formula.SetFieldCollection(&unionFields);
//     formula.SetCaption("[基本工资]+[职员编号]");
//     std::string sql = formula.GetSqlStr();       // "P.F1+E.StdCode"
//
// A saved query scheme (TQueryFaSet) keeps the chosen columns, the order and
// the filter of a query in the application-option store:
//
//     scheme.SetContext(&ctx);
//     scheme.SaveFaAs("A12", "A", true, 563, 12);  // name, caption, new, type, key
//     scheme.LoadFaAs("A12", 563);                 // the default set when missing or unreadable
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/collection.h"
#include "platform/core/guid.h"
#include "platform/core/record.h"
#include "platform/data/optstore.h"

namespace platform {
class TK8UIContext;
}

namespace payroll_client {

// Table labels of the payroll field descriptors.
inline constexpr int32_t GzLabelSalaryDetail = 69120;
inline constexpr int32_t GzLabelEmployeeInfo = 69121;

// ---- field descriptors ---------------------------------------------------------------------

struct TFieldItemData {
    std::string FieldName;     // the column name
    std::string Caption;
    uint8_t DataType = 10;     // platform column type: 0 boolean, 4 integer, 6 date-time, 7 quantity, 8 amount, 10 string
    std::string TableName;     // "Gz_SalaryDetail" or "Gz_EmployeeInfo"
    int32_t RefTableID = 0;    // referenced base data (employee columns); 0 for wage items
    int32_t RefColumnID = 0;
    int32_t RefShowColumnID = 0;  // the referenced column shown
    int32_t TableLabel = 0;    // 69120 or 69121
    int32_t ColumnID = 0;
    bool CanEdit = false;
    bool UserVisible = false;  // offered in the dialogs' field lists
    bool Locked = false;       // wage items only
};
K8_RECORD(TFieldItemData, FieldName, Caption, DataType, TableName, RefTableID, RefColumnID, RefShowColumnID, TableLabel,
          ColumnID, CanEdit, UserVisible, Locked);

class TFieldItem : public platform::TQELRecordObj<platform::TQELCollectionItem, TFieldItemData> {
public:
    K8_CLASS(TFieldItem, 0x12420101);
    bool GetCanEdit() const { return Data.CanEdit; }
    // The SQL alias of the field's table: "P" for the pay-off rows, else "E".
    const char* TableAlias() const { return Data.TableLabel == GzLabelSalaryDetail ? "P" : "E"; }
};

enum TSelState : uint8_t { ssNone = 0, ssGrouped = 1, ssGathered = 2 };

struct TSelFieldItemData {
    int32_t GridColumn = -1;   // -1 when not shown
    int32_t ResultIndex = -1;  // -1 when the result lacks the field
    TSelState State = ssNone;
    int32_t Width = 80;
    std::string Alias;
    bool Fixed = false;        // stays in the scheme whatever the settings dialogs check
    bool Visible = false;
};
K8_RECORD(TSelFieldItemData, GridColumn, ResultIndex, State, Width, Alias, Fixed, Visible);

// A selected column of a query.
class TSelFieldItem : public TFieldItem {
public:
    K8_CLASS(TSelFieldItem, 0x12420102);
    TSelFieldItemData Sel;
    void DefineRecord(platform::IQELFilter& f) override {
        TFieldItem::DefineRecord(f);
        f.DefineRecordData(Sel);
    }
    // The alias, or the field name while no alias is set.
    const std::string& GetAliasName() const { return Sel.Alias.empty() ? Data.FieldName : Sel.Alias; }
};

struct TOrderFieldData {
    bool Descending = false;
};
K8_RECORD(TOrderFieldData, Descending);

class TOrderField : public TFieldItem {
public:
    K8_CLASS(TOrderField, 0x12420103);
    TOrderFieldData Order;
    void DefineRecord(platform::IQELFilter& f) override {
        TFieldItem::DefineRecord(f);
        f.DefineRecordData(Order);
    }
};

// An owning collection whose items are of the class DefineClass names.
class TGzCollection : public platform::TQELCollection {
public:
    virtual platform::ClassID DefineClass() const = 0;
    bool ValidateItem(const platform::TQELBase& item) const override;  // any item
    std::unique_ptr<platform::TQELBase> CreateItem() const override;
};

class TFieldCollection : public TGzCollection {
public:
    K8_CLASS(TFieldCollection, 0x12420104);
    platform::ClassID DefineClass() const override { return TFieldItem::K8ClassID; }

    TFieldItem& GetField(int index) const { return ItemAs<TFieldItem>(index); }
    // The first item whose name / caption equals the text ignoring case; nullptr when none.
    TFieldItem* FieldByName(std::string_view name) const;
    TFieldItem* FieldByTitle(std::string_view caption) const;
    // Appends a copy of each item of other whose caption is not yet present.
    void AddCollection(const TFieldCollection& other);
    // Copies the collection's own record only, not its items.
    void Assign(const platform::TQELBase& source) override;
};

class TSelFieldCollection : public TFieldCollection {
public:
    K8_CLASS(TSelFieldCollection, 0x12420105);
    platform::ClassID DefineClass() const override { return TSelFieldItem::K8ClassID; }

    TSelFieldItem& GetSelField(int index) const { return ItemAs<TSelFieldItem>(index); }
    // A copy of field at the end (visible when the field is user-visible);
    // nullptr for nullptr or for a caption already present.
    TSelFieldItem* AddField(const TFieldItem* field);
    // AddField for each item of other.
    void AddCollection(const TFieldCollection& other);
    TSelFieldItem& NewSelField();
    // A new field of that table label, name, visibility, data type and caption; the alias is the name.
    TSelFieldItem& NewSelField(int32_t tableLabel, const std::string& name, bool visible, bool userVisible,
                               uint8_t dataType, const std::string& caption);
    int GetGroupFieldCount() const;    // items grouped (ssGrouped)
    int GetVisibleFieldCounts() const;
};

class TOrderFieldCollection : public TFieldCollection {
public:
    K8_CLASS(TOrderFieldCollection, 0x12420106);
    platform::ClassID DefineClass() const override { return TOrderField::K8ClassID; }
    TOrderField& GetOrderField(int index) const { return ItemAs<TOrderField>(index); }
    // Always appends a copy of field.
    TOrderField& AddField(const TFieldItem& field);
    TOrderField& NewOrderField();
};

// ---- formulas ------------------------------------------------------------------------------

// Refuses a caption-form formula or condition that holds anything but
// bracketed captions, numbers, quoted literals, operators and comparisons,
// brackets and commas, the CASE words, AND/OR/NOT/IS/NULL/LIKE/IN/BETWEEN and
// the system values "<当前年>", "<当前期>", "<当前次>", "<抵扣费用>": a ";",
// a comment or any other word raises EQELException with the system's
// message, so that nothing but an expression reaches SQL.
void CheckFormulaTokens(std::string_view text);
// Refuses SQL that holds, outside its quoted literals, a ";" or a comment:
// a condition is one expression of one statement.
void CheckNoSecondStatement(std::string_view sql);

struct TFormulaData {
    std::string FormulaText;  // caption form, as the user wrote it
    std::string Text2;
};
K8_RECORD(TFormulaData, FormulaText, Text2);

class TFormulaBase;
// The analyser: caption form in, SQL out.
using TFmPurseFormulaEvent = std::function<void(TFormulaBase& sender, const std::string& text, std::string& result)>;
// The checker: the database's verdict on a statement.
using TFmCheckFormulaEvent = std::function<void(TFormulaBase& sender, const std::string& statement, bool& valid)>;

class TFormulaBase : public platform::TQELRecordObj<platform::TQELParameterObj, TFormulaData> {
public:
    K8_CLASS(TFormulaBase, 0x12420107);

    TFmPurseFormulaEvent OnPurseFormula;
    TFmCheckFormulaEvent OnCheckFormula;
    void SetFieldCollection(const TFieldCollection* fields) { fields_ = fields; }
    const TFieldCollection* FieldCollection() const { return fields_; }

    // The record and both events; not the field collection.
    void Assign(const platform::TQELBase& source) override;

    // Stores the trimmed text as the formula text.
    void SetCaption(std::string_view text);
    const std::string& Caption() const { return Data.FormulaText; }
    std::string GetSqlStr() { return PurseFormula(Data.FormulaText); }
    // The text's SQL: the token check, then the analyser (the default
    // analyser over the field collection when none is set).
    std::string PurseFormula(const std::string& text);
    // The checker's verdict (hint "检查公式出错" when false); raises
    // "未指定公式检查器或此处不能设置公式" without a checker.
    bool CheckFormula(const std::string& statement);
    // CheckFormula(PurseFormula(text)); any failure shows
    // "公式检查出错,详细信息:[%s]" and answers false.
    bool CheckFormulaCaption(const std::string& text);

    // The default analyser: each "[caption]" becomes the field's alias and
    // name ("P.F1", "E.StdCode"); raises "位置[%d]处出错" for a bracket out
    // of order and "字段[%s]不存在" for an unknown caption.
    static std::string DefaultPurse(const TFieldCollection* fields, const std::string& text);

private:
    const TFieldCollection* fields_ = nullptr;
};

// ---- saved query schemes -------------------------------------------------------------------

struct TQueryFaSetData {
    std::string FaName;
    int32_t InfoType = 0;  // the query type it is stored under
    std::string Caption;
    int32_t Key = 0;
};
K8_RECORD(TQueryFaSetData, FaName, InfoType, Caption, Key);

class TQueryFaSet;
using TDefaultSetEvent = std::function<void(TQueryFaSet& sender)>;
using TRescueFaSetEvent = std::function<void(TQueryFaSet& sender)>;

class TQueryFaSet : public platform::TQELRecordObj<platform::TQELParameterObj, TQueryFaSetData> {
public:
    K8_CLASS(TQueryFaSet, 0x12420108);
    TQueryFaSet();
    ~TQueryFaSet() override;

    TSelFieldCollection& SelFields() const { return *selFields_; }
    TOrderFieldCollection& OrderFields() const { return *orderFields_; }
    TFormulaBase& Filter() const { return *filter_; }

    TDefaultSetEvent OnDefaultSet;
    TRescueFaSetEvent OnRescueFaSet;

    void SetContext(platform::TK8UIContext* context) { context_ = context; }
    platform::TK8UIContext* Context() const { return context_; }
    // The option item last saved to or loaded from.
    const std::optional<platform::TQELAppOptInfoItem>& OptionItem() const { return item_; }

    // The record, then the three parts.
    void DefineRecord(platform::IQELFilter& f) override;

    // Saves under the name (nothing for a name empty after trimming); a
    // write that fails is told to the user and answers false.
    bool SaveFaAs(const std::string& name, const std::string& caption, bool forceNew, int32_t infoType, int32_t key,
                  const platform::TGUID& user = {});
    bool SaveFaAs(const std::string& name, int32_t infoType, bool forceNew);
    bool SaveFa(bool forceNew);
    // Loads the scheme of that name: the default set when there is no
    // stored scheme or it cannot be read, else the rescue event.
    void LoadFaAs(const std::string& name, int32_t infoType, const platform::TGUID& user = {});
    void LoadFa();
    void DefaultSet();
    void RescueFaSet();
    // The settings dialogs' copy: the source's scheme with its filter's
    // events and fields (CopyForEdit), handed back keeping this scheme's
    // own filter events (TakeEdited).
    void CopyForEdit(const TQueryFaSet& source);
    void TakeEdited(const TQueryFaSet& edited);

private:
    std::unique_ptr<TSelFieldCollection> selFields_;
    std::unique_ptr<TOrderFieldCollection> orderFields_;
    std::unique_ptr<TFormulaBase> filter_;
    platform::TK8UIContext* context_ = nullptr;
    std::optional<platform::TQELAppOptInfoItem> item_;
};

// ---- the grid's changed rows ---------------------------------------------------------------

class IGzGridDataChange {
public:
    virtual ~IGzGridDataChange() = default;
    virtual void AddChangeRow(int row) = 0;
    virtual std::vector<int> GetChangeRows() const = 0;
    virtual void ClearChangeRows() = 0;
};

// Collects the numbers of the rows whose data changed, each once.
class TGzGridDataChange : public IGzGridDataChange {
public:
    void AddChangeRow(int row) override { rows_.insert(row); }
    std::vector<int> GetChangeRows() const override { return {rows_.begin(), rows_.end()}; }
    void ClearChangeRows() override { rows_.clear(); }
    // The grid's after-data-change notice.
    void AfterDataChange(int /*col*/, int row) { AddChangeRow(row); }

private:
    std::set<int> rows_;
};

}  // namespace payroll_client
