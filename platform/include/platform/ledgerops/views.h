// Console views: the view data of a bill (its fields by role), the cache of
// the rows a query answered, the logic that hands both to a view, the
// browser view (one grid) and the matching view (two grids), the view
// managers that give a view's commands to the console, the grouping dialog
// with the ageing intervals, the column chooser and the base-data cursor.
//
//     logic.GetLogicData(data);                  // view data + row cache
//     FillGridFromLogicData(grid, data);         // row 0 captions, rows from 1
//
// A view frame gets its logic as the input object (ShowView), builds its
// grid from it and broadcasts TSelectRowsAtom (mode 1) when the selected
// rows change.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/filter.h"
#include "platform/core/registry.h"
#include "platform/data/cacheitem.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {

class TQELRecordSet;
class TQELTableLabel;
class TSqlDatabase;
struct TCommandData;
using TCommandDataList = std::vector<TCommandData>;

inline constexpr ClassID cls_GroupingFrame = 0x11220068;
inline constexpr ClassID cls_BrowserFrame = 0x11220069;
inline constexpr ClassID cls_CAVBrowserFrame = 0x1122006a;
inline constexpr ClassID cls_ColumnChooserFrame = 0x1122006b;

// One field of a view list: column ID and field name.
struct TFieldData {
    int16_t ColumnID = 0;
    std::string FieldName;
};
K8_RECORD(TFieldData, ColumnID, FieldName);

// ---- UI fields: how a view shows a field's values

class TUIField : public TQELBase {
public:
    K8_CLASS(TUIField, 0x11220110);
    // The text of a value (null shows empty).
    virtual std::string DisplayText(const Variant& value) const;
};
// The UI-field classes modules register (by class identifier).
ClassRegistry<TUIField>& UIFieldRegistry();
#define K8_REGISTER_UIFIELDS(...) \
    K8_REGISTER_CLASSES_IN(::platform::UIFieldRegistry(), ::platform::TUIField, __VA_ARGS__)

class TUIFieldCreator {
public:
    virtual ~TUIFieldCreator() = default;
    // The UI-field class of a field name (case-sensitive); 0 for the plain one.
    virtual ClassID ReturnUIFieldClass(const std::string& fieldName) const;
    // A UI field of that class (raises EQELException for an unregistered one).
    std::unique_ptr<TUIField> CreateUIField(const std::string& fieldName) const;
};

// ---- view data

// System fields are kept but never shown or offered; a field the user
// unticked in the column chooser is hidden (offered again, unticked).
enum TViewFieldRole : uint8_t { vfSystem = 0, vfNecessary = 1, vfCommon = 2, vfHidden = 3 };
inline bool IsShownRole(uint8_t role) { return role == vfNecessary || role == vfCommon; }

struct TViewField {
    int16_t ColumnID = 0;
    std::string FieldName;
    std::string Caption;
    uint8_t Role = vfCommon;
};
K8_RECORD(TViewField, ColumnID, FieldName, Caption, Role);

// A default view: the three field lists.
struct TDefaultViewRecord {
    std::vector<TFieldData> SystemFields, NecessaryFields, CommonFields;
};

class TBillViewData : public TQELBase {
public:
    K8_CLASS(TBillViewData, 0x11220111);
    std::vector<TViewField> Fields;   // system, necessary, common, in order

    void CreateSystemFields(std::span<const TFieldData> list) { Append(list, vfSystem); }
    void CreateNecessaryFields(std::span<const TFieldData> list) { Append(list, vfNecessary); }
    void CreateCommonFields(std::span<const TFieldData> list) { Append(list, vfCommon); }
    // Replaces the fields by the record's three lists.
    void CreateDefaultView(const TDefaultViewRecord& view);
    // Captions from the label's columns by column ID (a field the label
    // lacks keeps its name as caption).
    void CreateFieldsFromLabel(const TQELTableLabel& label);
    void ClearFields() { Fields.clear(); }
    // The module's creator of UI fields (the plain one by default).
    virtual std::unique_ptr<TUIFieldCreator> GetFieldCreator() const;

private:
    void Append(std::span<const TFieldData> list, uint8_t role);
};

// The rows of a query, as rows of one table.
class TRecordSetCache {
public:
    // Clears the cache, matches the record set's fields to the label's
    // columns and makes one row per record.
    void Rebuild(const TQELTableLabel& label, const TQELRecordSet& rs);
    void Clear() { rows_.Clear(); }
    int Count() const { return rows_.Count(); }
    // Raises EQELException outside.
    TK8CacheItem& Row(int index) const;
    TQELCollection& Rows() { return rows_; }

private:
    TQELCollection rows_;
};

// What a view asks the logic for.
struct TLogicData {
    TBillViewData* ViewData = nullptr;
    TRecordSetCache* Cache = nullptr;
    TQELCacheItemVisitor* Visitor = nullptr;
    int Flag = 0;
};

// The logic base of the consoles: a thing in, conditions and view data out.
class TLogic : public TQELBase {
public:
    virtual void SetThing(const TThingRecord& thing) { Thing = thing; }
    TThingRecord Thing;
    virtual TQELBase* GetQueryCondition() { return nullptr; }
    virtual TQELBase* GetBillCondition() { return GetQueryCondition(); }
    // The data of a one-grid view; false when the logic has none.
    virtual bool GetLogicData(TLogicData& data) { (void)data; return false; }
    // The two grids of the matching view (top: the principals).
    virtual bool GetTopLogicData(TLogicData& data) { return GetLogicData(data); }
    virtual bool GetBottomLogicData(TLogicData& data) { (void)data; return false; }
};

// Fills the grid: row 0 the captions, column 0 the row numbers, one column
// per field (system fields hidden), one row per cached row with the values
// shown through the UI fields (typed values kept). Answers the data rows.
int FillGridFromLogicData(TK8GridView& grid, const TLogicData& data);

// ---- atoms

// The selected rows of a view changed (mode 1): 1-based row numbers as text.
class TSelectRowsAtom : public TQELFilterAtom {
public:
    K8_CLASS(TSelectRowsAtom, 0x11220112);
    int Side = 0;   // 0 the (top) grid, 1 the bottom grid
    std::vector<std::string> Rows;
};

// Asks the console for a cursor over a base-data table (mode 5); table -1
// removes the cursor.
class TBaseDataCursorParameter : public TQELFilterAtom {
public:
    K8_CLASS(TBaseDataCursorParameter, 0x11220113);
    int32_t TableID = -1;
    std::string Caption;
};

// The cursor's row changed (mode 5).
class TBaseDataCursor : public TQELFilterAtom {
public:
    K8_CLASS(TBaseDataCursor, 0x11220114);
    int32_t TableID = 0;
    int32_t RowID = 0;
    TK8CacheItem* Row = nullptr;   // not owned
};

// A view manager's commands for the console (mode 5).
class TViewActionAtom : public TQELFilterAtom {
public:
    K8_CLASS(TViewActionAtom, 0x11220115);
    std::vector<int32_t> ActionIDs;
};

// ---- browsers

class IBrowser {
public:
    virtual ~IBrowser() = default;
    virtual void Build() = 0;
    virtual void Refresh() = 0;
    // Selected data rows, 1-based, as text.
    virtual std::vector<std::string> SelectedRows() const = 0;
    // The current data row, 1-based; 0 when none.
    virtual int CurrentRow() const = 0;
    virtual TK8GridView& Grid() = 0;
};

// The one-grid result view.
class TBrowserFrame : public TK8ClientBaseFrame, public IBrowser {
public:
    K8_CLASS(TBrowserFrame, cls_BrowserFrame);
    TBrowserFrame();
    void CreateNotify(TQELBase* object, int code) override;
    void CustomizeFrame() override { Build(); }

    void Build() override;
    void Refresh() override { Build(); }
    std::vector<std::string> SelectedRows() const override;
    int CurrentRow() const override;
    TK8GridView& Grid() override { return grView; }
    // Selects data rows first..last (1-based) and tells the console.
    void SelectRows(int first, int last);

    TK8GridView grView{this, "grView"};
    TLogic* Logic = nullptr;
};

struct TCAVBrowserData {
    std::string TopCaption, BottomCaption;
    int DisplaySetting = 2;
};

class ICAVBrowser {
public:
    virtual ~ICAVBrowser() = default;
    virtual void Build() = 0;
    virtual void Refresh() = 0;
    virtual void SetCaptions(const TCAVBrowserData& data) = 0;
    // The focused grid: 0 top, 1 bottom; and its current data row (0 none).
    virtual int FocusSide() const = 0;
    virtual int FocusRow() const = 0;
    virtual void Focus(int side, int row) = 0;
    virtual std::vector<std::string> SelectedRowsTop() const = 0;
    virtual std::vector<std::string> SelectedRowsBottom() const = 0;
    virtual TK8GridView& TopGrid() = 0;
    virtual TK8GridView& BottomGrid() = 0;
    // The grid that has the focus.
    TK8GridView& FocusedGrid() { return FocusSide() == 1 ? BottomGrid() : TopGrid(); }
};

// The two-grid matching view: principals on top, subordinates below.
class TCAVBrowserFrame : public TK8ClientBaseFrame, public ICAVBrowser {
public:
    K8_CLASS(TCAVBrowserFrame, cls_CAVBrowserFrame);
    TCAVBrowserFrame();
    void CreateNotify(TQELBase* object, int code) override;
    void CustomizeFrame() override { Build(); }

    void Build() override;
    void Refresh() override { Build(); }
    void SetCaptions(const TCAVBrowserData& data) override;
    int FocusSide() const override { return side_; }
    int FocusRow() const override;
    void Focus(int side, int row) override;
    std::vector<std::string> SelectedRowsTop() const override;
    std::vector<std::string> SelectedRowsBottom() const override;
    TK8GridView& TopGrid() override { return grTop; }
    TK8GridView& BottomGrid() override { return grBottom; }
    // Selects data rows first..last of a grid and tells the console.
    void SelectRows(int side, int first, int last);

    TLabel lbTop{this, "lbTop"};
    TK8GridView grTop{this, "grTop"};
    TLabel lbBottom{this, "lbBottom"};
    TK8GridView grBottom{this, "grBottom"};
    TLogic* Logic = nullptr;
    TCAVBrowserData Data;

private:
    int side_ = 0;
};

// Selected data rows of a grid (1-based, as text), in order, once each.
std::vector<std::string> SelectedDataRows(const TK8GridView& grid);

// ---- view managers

// Gives the console a view's own commands (select columns, fix and unfix a
// column, preview, print, export) and answers them on its view.
class TViewManager : public TQELBase, public TQELFilterParticipant {
public:
    ~TViewManager() override;
    virtual void CreateViewActionData(TCommandDataList& list);
    // Broadcasts the command IDs (TViewActionAtom, mode 5).
    void BroadcastActions();
    // The grid the commands work on; nullptr without a view.
    virtual TK8GridView* ActiveGrid() = 0;
};

class TSingleViewManager : public TViewManager {
public:
    void SetBrowser(IBrowser* browser) { browser_ = browser; }
    IBrowser* Browser() const { return browser_; }
    TK8GridView* ActiveGrid() override { return browser_ ? &browser_->Grid() : nullptr; }

private:
    IBrowser* browser_ = nullptr;
};

class TDuplexViewManager : public TViewManager {
public:
    void SetCAVBrowser(ICAVBrowser* browser) { browser_ = browser; }
    ICAVBrowser* CAVBrowser() const { return browser_; }
    TK8GridView* ActiveGrid() override { return browser_ ? &browser_->FocusedGrid() : nullptr; }

private:
    ICAVBrowser* browser_ = nullptr;
};

// ---- fixed columns and column selection

// Keeps the columns up to the current one in place.
void FixColumn(TK8GridView& grid);
// Lets the columns scroll again from the given column on.
void CancelFixColumn(TK8GridView& grid, int column);

struct TColumnSelectionData {
    std::vector<TViewField> Fields;
};
K8_RECORD(TColumnSelectionData, Fields);
class TColumnSelection : public TQELRecordObj<TQELCollectionItem, TColumnSelectionData> {
public:
    K8_CLASS(TColumnSelection, 0x11220116);
};

// A saved column selection of the current user's store; false when none.
bool LoadColumnSelection(int infoType, const std::string& key, std::vector<TViewField>& fields);
void SaveColumnSelection(int infoType, const std::string& key, const std::vector<TViewField>& fields);

// The column chooser: the input is a TColumnSelection whose fields it
// lists (system fields left out), ticked when shown; OK keeps the ticked
// fields first (at least one) and hides the others; Cancel changes nothing.
class TColumnChooserFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TColumnChooserFrame, cls_ColumnChooserFrame);
    TColumnChooserFrame();
    void CreateNotify(TQELBase* object, int code) override;

    TCheckListBox lbColumns{this, "lbColumns"};
    TActionList alChooser{this, "alChooser"};
    TAction acOK{&alChooser, "acOK", "确定"};
    TAction acCancel{&alChooser, "acCancel", "取消"};
    TColumnSelection* Selection = nullptr;
    std::vector<TViewField> Hidden;   // the system fields (kept, not offered)
};

// Shows the chooser for the view data's fields; on OK the fields are
// reordered and their roles set (unticked ones become hidden), the
// selection is saved under (info type, key) and the grid's columns follow.
// Answers whether the user confirmed.
bool ChooseColumns(TBillViewData& view, TK8GridView* grid, int infoType, const std::string& key,
                   TQELFilterParticipant* owner = nullptr);

// ---- grouping and ageing intervals

// A grouping item: caption, code field, name field and display kind (0 the
// code column, 1 the name column, 2 both: caption + "代码" / + "名称").
struct TAccountingItemData {
    std::string Caption, CodeField, NameField;
    int32_t DisplayKind = 1;
};
K8_RECORD(TAccountingItemData, Caption, CodeField, NameField, DisplayKind);
class TAccountingItem : public TQELRecordObj<TQELCollectionItem, TAccountingItemData> {
public:
    K8_CLASS(TAccountingItem, 0x11220117);
    // The columns it shows: (caption, field) pairs.
    std::vector<std::pair<std::string, std::string>> Columns() const;
};
using TAccountingItemList = TQELCollectionOf<TAccountingItem>;

// The available and the selected groupings (the grouping dialog's input).
class TAccountingPairing : public TQELBase {
public:
    K8_CLASS(TAccountingPairing, 0x11220118);
    TAccountingItemList Available;
    TAccountingItemList Selected;
};

extern const TAccountingItemData CRG_ZlAnalyze_KH;
extern const TAccountingItemData CRG_ZlAnalyze_Dept;
extern const TAccountingItemData CRG_ZlAnalyze_Man;
extern const TAccountingItemData CRG_ZlAnalyze_Currency;
extern const TAccountingItemData CRG_ZlAnalyze_GYS;

// The grouping dialog: moves items between the available and the selected
// list and sets the display kind of the selected one. OK needs at least one
// selected grouping ("请至少选择一个分组项目。"); Cancel leaves the pairing as
// it was.
class TGroupingFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TGroupingFrame, cls_GroupingFrame);
    TGroupingFrame();
    void CreateNotify(TQELBase* object, int code) override;

    TListBox lbAvailable{this, "lbAvailable"};
    TListBox lbSelected{this, "lbSelected"};
    TRadioGroup rgDisplay{this, "rgDisplay"};
    TActionList alGrouping{this, "alGrouping"};
    TAction acAdd{&alGrouping, "acAdd", "添加"};
    TAction acRemove{&alGrouping, "acRemove", "移除"};
    TAction acOK{&alGrouping, "acOK", "确定"};
    TAction acCancel{&alGrouping, "acCancel", "取消"};

private:
    void ShowLists();
    TAccountingPairing* pairing_ = nullptr;
    TAccountingPairing work_;
};

// Ageing intervals: a definition (table 0x10225) with its interval rows.
inline constexpr uint32_t tbl_ZlInterval = 0x10225;        // JC_ZlInterval
inline constexpr uint32_t tbl_ZlIntervalDetail = 0x10226;  // JC_ZlIntervalDetail
enum TZlIntervalColumn : int16_t { ziRwID = 1, ziName = 8, ziTimeUnit = 33 };
enum TZlIntervalDetailColumn : int16_t { zidRwID = 1, zidMstrID = 2, zidStartValue = 33, zidEndValue = 34, zidOrder = 35 };

// The captions of a definition's intervals in order ("0-30天", "31-60天",
// "90天以上" for an open end); the time unit 0 days, 1 months, 2 years.
void GetZlIntervalDescribe(TQELCacheItem& definition, std::vector<std::string>& list);
// A definition with its interval rows (under it, in order); nullptr when absent.
std::unique_ptr<TK8CacheItem> LoadZlInterval(TSqlDatabase& db, int32_t id);

// The base of ageing conditions: the cut-off date and the definition.
class TZlAnalyzeConditionBase : public TQELBase {
public:
    TDateTime CutOffDate = 0;
    std::unique_ptr<TK8CacheItem> Interval;
};

}  // namespace platform
