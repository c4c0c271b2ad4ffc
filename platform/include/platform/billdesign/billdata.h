// Bill data and control column sets.
//
// A bill is a head row of its master table owning its detail rows (rows of
// the detail table, held under the head as its items; column 2 of a detail
// row refers to the head's row ID) and, for three-table bills, assist rows.
// TBizData keeps the bill as shown and a snapshot of it as loaded or saved,
// from which DataIsChanged is answered.
//
// A column-set group (TK8CtrlColumnSets) is a typed binding over the row
// visitor of one table: one column set per column, the current row (index)
// and the data monitor whose handlers run around lookups and value changes.
// Writes through a column set raise the cell events of the model in their
// order: changing (refusable) -> write -> value change -> field changed.
//
//     auto& d = model.GetDetailCtrlColumnSets();
//     d.LocateIndex(2);
//     d.FindColumnSet("Amount")->SetValueText("12.50");     // the user's entry, events fire
//     d.FieldByName("Amount").AsCurrency();                  // the value of the current row
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"

namespace platform {

class TBizModel;
class TButtonEdit;
class TK8CtrlColumnSets;
class TQELFilterAtom;

// Standard column IDs of bill tables.
enum TBillColumnID : int16_t {
    bcRwID = 1,     // row ID
    bcMstrID = 2,   // head row ID of a detail row (MasterID / MstrID)
    bcRwVrsn = 3,   // row version
    bcYear = 4,
    bcCode = 6,
    bcName = 8,
    bcOrgID = 11,
    bcBillTag = 13,  // the bill format the bill belongs to
    bcBillDate = 15,
    bcRowGuid = -1,  // G_id
};

// The row version of a bill table, the column every save and audit checks
// against what a person read: column 3 where the table names it RwVrsn
// (some tables keep something else under that number), else the table's
// column RwVrsn under a number of its own (the asset card's 102); nullptr
// for a table without one.
const TQELDBColumnLabel* RowVersionColumn(const TQELDBTableLabel& table);
inline bool IsRowVersionColumn(const TQELDBColumnLabel& column, const TQELDBTableLabel& table) {
    return &column == RowVersionColumn(table);
}

// Option bits of a column set.
enum TCtrlColumnOption : uint32_t {
    ccoReadOnly = 0x1,
    ccoHidden = 0x2,      // our own: the field is not shown
    ccoMarker20 = 0x20,   // kept and reported only
    ccoPickList = 0x40,
    ccoPickList2 = 0x80,
    ccoMarker800 = 0x800,  // kept and reported only
};

// Lookup options of a bound edit (BindColumnSet).
enum TCtrlLookupOption : uint32_t {
    cloRefLookup = 0x100,   // the edit chooses the column's reference
    cloCategories = 0x200,  // rows with rows below them (categories) may be chosen too
};

// The bill: head row owning the detail rows, assist rows, and the snapshot.
class TBizData {
public:
    TBizData() = default;
    TBizData(const TQELDBTableLabel* master, const TQELDBTableLabel* detail, const TQELDBTableLabel* assist);
    TBizData(const TBizData&) = delete;
    TBizData& operator=(const TBizData&) = delete;

    const TQELDBTableLabel* MasterLabel() const { return master_; }
    const TQELDBTableLabel* DetailLabel() const { return detail_; }
    const TQELDBTableLabel* AssistLabel() const { return assist_; }

    // The head row (always present once tables are known); nullptr without a master table.
    TK8CacheItem* GetMasterCacheItem() const { return head_.get(); }
    // The detail rows: the items of the head row.
    TQELCollection* GetDetailCacheItems() const { return head_.get(); }
    int DetailCount() const { return head_ ? head_->Count() : 0; }
    TK8CacheItem& DetailItem(int index) const;
    TQELCollection& GetAssistCacheItems() { return assist_rows_; }

    // A new empty head with no detail rows.
    void Clear();
    // Removes every detail row (the head stays).
    void ResetDetailData();
    // Takes over a head row with its details (a loaded bill).
    void SetHead(std::unique_ptr<TK8CacheItem> head);
    // Takes over head as SetHead does and answers the head it held.
    std::unique_ptr<TK8CacheItem> ReplaceHead(std::unique_ptr<TK8CacheItem> head);

    // The snapshot: the bill as it was last loaded or saved.
    void CleanOriginalData();
    // The same, given the head the bill held before a save put the saved
    // copy in its place: with as many lines as the bill, it becomes the
    // snapshot, brought up to date in place, where the snapshot had another
    // count of lines (a new bill's), so that the lines are not copied anew.
    void CleanOriginalData(std::unique_ptr<TK8CacheItem> replaced);
    const TK8CacheItem* OriginalHead() const { return original_.get(); }
    // Whether head or detail rows differ from the snapshot (rows added or removed count).
    bool DataIsChanged() const;

    // A deep copy of the head with its details.
    std::unique_ptr<TK8CacheItem> CloneHead() const;
    // Head and details become copies of source's (same tables).
    void Assign(const TK8CacheItem& sourceHead);

private:
    const TQELDBTableLabel* master_ = nullptr;
    const TQELDBTableLabel* detail_ = nullptr;
    const TQELDBTableLabel* assist_ = nullptr;
    std::unique_ptr<TK8CacheItem> head_;
    std::unique_ptr<TK8CacheItem> original_;
    TQELCollection assist_rows_;
};

// A value chosen from a list by its caption. A column takes its value from
// a list of choices when it stores what identifies a dictionary entry (it
// refers to the dictionary's entry ID or code and names the entry kind) or
// a row of a code table (it refers to the table's row ID, is not the row's
// unit, and no column of its reference group carries the row's code or name).
// Such a value is shown by its caption and set by its caption or its code
// (the stored value itself is taken too); a text that is none of them is
// refused naming the field and the choices. Rows that are categories or not
// in use are not offered, but a stored one still shows its caption.
struct TColumnChoice {
    std::string Value;    // as stored, as text (the entry's ID or code, the row's ID)
    std::string Code;     // the entry's or row's code
    std::string Caption;  // what a person reads
};
bool ColumnTakesChoices(const TQELDBColumnLabel& column, uint32_t refTable, int16_t refColumn);
bool ColumnTakesChoices(const TQELDBColumnLabel& column);
// The choices offered (empty without a current context or for another column).
std::vector<TColumnChoice> ColumnChoices(const TQELDBColumnLabel& column, uint32_t refTable, int16_t refColumn);
std::vector<TColumnChoice> ColumnChoices(const TQELDBColumnLabel& column);
// The caption of a stored value: "" for no value (empty, 0), the value's own
// text when it is no entry or row.
std::string ChoiceCaptionOf(const TQELDBColumnLabel& column, uint32_t refTable, int16_t refColumn, const Variant& value);
std::string ChoiceCaptionOf(const TQELDBColumnLabel& column, const Variant& value);
// The stored value (as text) a person's entry stands for: "" (or "0" for a
// number) for an empty entry; raises EQELException naming the field and the
// choices for an entry that is none, or the codes for a caption several
// choices share.
std::string ChoiceValueOf(const TQELDBColumnLabel& column, uint32_t refTable, int16_t refColumn, const std::string& text);
std::string ChoiceValueOf(const TQELDBColumnLabel& column, const std::string& text);

// One column of a group, with its control facts.
class TK8CtrlColumnSet {
public:
    TK8CtrlColumnSet(TK8CtrlColumnSets& owner, const TQELDBColumnLabel& column);

    TK8CtrlColumnSets& Owner() const { return *owner_; }
    const TQELDBColumnLabel& ColumnLabel() const { return *column_; }
    int16_t ColumnID() const { return column_->ColumnID(); }
    const char* FieldName() const { return column_->Name(); }

    // Option bits (TCtrlColumnOption); SetOptions re-binds the control.
    uint32_t Options() const { return options_; }
    void SetOptions(uint32_t options);
    bool ReadOnly() const { return (options_ & ccoReadOnly) != 0; }
    bool IsPickList() const { return (options_ & (ccoPickList | ccoPickList2)) != 0; }
    // A value is required (the column's flag, unless the format or the
    // model says otherwise); row IDs and the head link never count.
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }
    void SetEnabled(bool enabled);   // clears / sets the read-only bit
    void SetVisible(bool visible);

    // The reference binding: table, column, group; changeable and re-bound.
    uint32_t RefTableID() const { return refTable_; }
    int16_t RefColumnID() const { return refColumn_; }
    uint8_t LinkGroup() const { return column_->LinkGroup(); }
    TQELDataType DataType() const { return dataType_; }
    void SetReference(uint32_t tableID, int16_t columnID);
    // The value is chosen from a list shown by captions (ColumnTakesChoices
    // for the column's reference; a pick list of the model's is not).
    bool TakesChoices() const;
    std::vector<TColumnChoice> Choices() const;
    void SetDataType(TQELDataType type);
    void Rebind();
    int BindCount() const { return binds_; }

    // Control facts of the headless control.
    bool Active = false;
    bool Checked = false;
    int MaxLength = 0;
    std::vector<std::string> ValueList;
    bool Changed = false;  // repaint mark
    void SetFocus();

    // The value of the current row.
    TQELPrmtrObjFld Field() const;
    Variant Value() const;
    // The text shown: the value, through the format handlers.
    std::string DisplayText() const;
    // A user's entry: unformat handlers, then the cell events; answers
    // whether the row took it (false when refused or read-only).
    bool SetValueText(std::string text);
    // A write by code: no changing event; the value-change and
    // field-changed events follow.
    void SetValue(const Variant& value);

private:
    TK8CtrlColumnSets* owner_;
    const TQELDBColumnLabel* column_;
    uint32_t options_ = 0;
    uint32_t refTable_ = 0;
    int16_t refColumn_ = 0;
    TQELDataType dataType_;
    int binds_ = 0;
    bool required_ = false;
};

// Handlers around lookups and value changes of one column-set group.
class TDataMonitor {
public:
    using BeforeLookup = std::function<void(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn)>;
    using AfterLookup = std::function<void(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom)>;
    using ValueChange = std::function<void(TK8CtrlColumnSet& cs)>;
    // kind 0 display; text in/out; handled stops the list.
    using Format = std::function<void(TK8CtrlColumnSet& cs, std::string& text, bool& handled)>;

    // Each Register answers a handle for Unregister.
    int RegisterBeforeLookup(BeforeLookup h);
    int RegisterAfterLookup(AfterLookup h);
    int RegisterValueChange(ValueChange h);
    int RegisterFormat(Format h);
    int RegisterUnformat(Format h);
    void Unregister(int handle);

    bool RunBeforeLookup(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom);
    void RunAfterLookup(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom);
    void RunValueChange(TK8CtrlColumnSet& cs);
    void RunFormat(TK8CtrlColumnSet& cs, std::string& text, bool unformat);

private:
    struct Entry {
        int Handle;
        int Kind;  // 0 before, 1 after, 2 change, 3 format, 4 unformat
        BeforeLookup Before;
        AfterLookup After;
        ValueChange Change;
        Format Fmt;
    };
    int add(Entry e);
    std::vector<Entry> entries_;
    int next_ = 1;
};

// The column sets of one table of a bill: fields of the current row.
class TK8CtrlColumnSets {
public:
    // table: 0 master, 1 detail, 2 assist.
    TK8CtrlColumnSets(TBizModel* model, int table, const TQELDBTableLabel& label);
    TK8CtrlColumnSets(const TK8CtrlColumnSets&) = delete;
    TK8CtrlColumnSets& operator=(const TK8CtrlColumnSets&) = delete;

    TBizModel* Model() const { return model_; }
    int TableIndex() const { return table_; }
    uint32_t TableID() const { return label_->TableID(); }
    const TQELDBTableLabel& TableLabel() const { return *label_; }

    // The rows the group walks (the head alone for the master group).
    void Bind(TQELCollection* rows, TK8CacheItem* single = nullptr);
    int RowCount() const;
    int CurrentIndex() const { return index_; }
    // Makes the row current (raising the index events; false when refused
    // or outside); -1 unbinds.
    bool LocateIndex(int index);
    // Sets the current row without events (the designer's own moves).
    void SetIndexSilently(int index);
    TK8CacheItem* CurrentItem() const;
    TQELCacheItemVisitor& Visitor() { return visitor_; }

    int Count() const { return int(sets_.size()); }
    TK8CtrlColumnSet& Items(int index) { return *sets_.at(index); }
    TK8CtrlColumnSet* FindColumnSet(int16_t columnID);
    TK8CtrlColumnSet* FindColumnSet(std::string_view name);
    // Fields of the current row.
    TQELPrmtrObjFld* FindField(int16_t columnID);
    TQELPrmtrObjFld* FindField(std::string_view name);
    TQELPrmtrObjFld& FieldByName(std::string_view name);
    TQELPrmtrObjFld& FieldByColumnID(int16_t columnID);
    // Code and name parts of the reference group of a column.
    TK8CtrlColumnSet* CodePart(uint8_t linkGroup);
    TK8CtrlColumnSet* NamePart(uint8_t linkGroup);

    TDataMonitor& GetDataMonitor() { return monitor_; }

    // Runs a lookup on a column set with a visual pick atom
    // (TBaseDataVisualAtom) of the referenced table offering the given rows:
    // before handlers (goOn false: answered by the model; they may add fixed
    // filters or a row filter), then the designer's pick (picker chooses from
    // the offered rows the filters keep; nullptr picks nothing), then after
    // handlers, which find the picked rows in the atom (ResultCode
    // brConfirmed, CacheItem()). A list lookup (several rows may be picked)
    // sets the atom's ListLookup.
    using Picker = std::function<std::vector<TK8CacheItem*>(const std::vector<TK8CacheItem*>& rows)>;
    bool QueryRefData(TK8CtrlColumnSet& cs, std::vector<TK8CacheItem*> offered, const Picker& picker,
                      bool listLookup = false);
    int LookupsRun() const { return lookupsRun_; }

    // Binds a button edit to a column of the current row: the edit shows
    // the column's text, its caption the display column's (0: none).
    // options is the caller's binding word, kept as given (255 in
    // practice). With cloRefLookup the edit chooses the column's reference
    // (the table and column its label refers to): the button runs a lookup
    // (QueryRefData, answered by the base-data picker) offering the table's
    // details, or every row with cloCategories; a typed code is looked up in
    // the table and refused with a message when no row holds it or, without
    // cloCategories, when it is a category's; an empty text clears. A chosen
    // row fills every column of the column's reference group from the row's
    // referenced columns. Without cloRefLookup a typed text is the column's
    // value (SetValueText). Raises EQELException for a column the table
    // lacks. The group must outlive the edit's use; a later click does nothing.
    void BindColumnSet(TButtonEdit& edit, int16_t columnID, uint32_t options, uint32_t lookupOptions,
                       int16_t displayColumnID = 0);
    int BoundControlCount() const { return int(bindings_.size()); }
    // The bound edits show the current row again (Refresh does it too).
    void LoadBoundControls();

    // Repaint suspension.
    void DisableInvalidate() { ++noPaint_; }
    void EnableInvalidate() { if (noPaint_ > 0) --noPaint_; }
    bool InvalidateDisabled() const { return noPaint_ > 0; }
    void Refresh();
    int RefreshCount() const { return refreshes_; }

private:
    friend class TK8CtrlColumnSet;
    struct TCtrlBinding {
        TButtonEdit* Edit;
        int16_t ColumnID;
        uint32_t Options;
        uint32_t LookupOptions;
        int16_t DisplayColumnID;
    };
    bool PickReference(TK8CtrlColumnSet& cs, bool categories);
    void EnterReferenceCode(TK8CtrlColumnSet& cs, const std::string& text, bool categories);
    // The columns of cs's reference group take the row's values (nullptr: none).
    void FillReference(TK8CtrlColumnSet& cs, TK8CacheItem* row);
    TBizModel* model_;
    int table_;
    const TQELDBTableLabel* label_;
    TQELCacheItemVisitor visitor_;
    TQELCollection* rows_ = nullptr;
    TK8CacheItem* single_ = nullptr;
    int index_ = -1;
    std::vector<std::unique_ptr<TK8CtrlColumnSet>> sets_;
    TDataMonitor monitor_;
    int noPaint_ = 0;
    int refreshes_ = 0;
    int lookupsRun_ = 0;
    std::vector<TCtrlBinding> bindings_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the bound edits' handlers hold it weakly
};

}  // namespace platform
