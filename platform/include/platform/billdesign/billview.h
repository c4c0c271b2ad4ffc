// Bill views: a bill model shown in a parent control, opened by a bill
// reference; the bill view frame that hosts one; the bill list of a format
// with the stored bills of a view set (browse mode); the headless bill
// service; the bill storage (bill types and their formats).
//
// A bill is opened by handing a TBillReferenceFilterAtom to the dispatch in
// mode 0. The designer's reference handler (TBillReferenceHandler,
// installed by the shell and by fixtures) answers it: it creates the view in
// the atom's parent control and the model in the view; the model joins the
// dispatch under the atom's owner (else under the sender), so from then on
// it receives the owner's atoms. Opening rule: IDs given -> the first is
// loaded (the list drives navigation); no IDs, with a format and a parent ->
// an empty view; no IDs otherwise -> after UpdateView(true) a new bill is
// added unless the model added one itself. Reference kind 6 leaves the bill
// read-only (model state 6).
//
//     TBillReferenceFilterAtom atom;
//     atom.Data.FormatID = 12;
//     atom.Data.BillIDs = {301};
//     atom.Parent = &panel;
//     atom.Owner = this;
//     DoFilterObject(atom, 0);           // atom.View, atom.Model answered
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/billdesign/billviewset.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/filter.h"
#include "platform/core/record.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {

class TBillView;

struct TBillReferenceData {
    int32_t RefKind = 0;        // 1, 2, 6 (read-only), 255 (opened without reference)
    int32_t Value = 0;          // handed to CreateNotify as its parameter (135 ...)
    int32_t FormatID = 0;       // the bill format (= bill tag)
    uint32_t ModelClassID = 0;  // the model class (else the format's, else the number's single class)
    int32_t BillType = 0;
    int32_t BillTag = 0;        // used when FormatID is 0
    int32_t BillFlag = 0;
    std::vector<int32_t> BillIDs;
    bool ShowFlag1 = false;
    bool ShowFlag2 = false;
};
K8_RECORD(TBillReferenceData, RefKind, Value, FormatID, ModelClassID, BillType, BillTag, BillFlag, BillIDs,
          ShowFlag1, ShowFlag2);

class TBillReferenceFilterAtom : public TQELRecordObj<TQELFilterAtom, TBillReferenceData> {
public:
    K8_CLASS(TBillReferenceFilterAtom, 0x11510201);
    ~TBillReferenceFilterAtom() override;
    TQELBase* Sender = nullptr;               // who asks (CreateNotify's sender is the atom)
    TQELFilterParticipant* Owner = nullptr;   // the model joins the dispatch under it
    TControl* Parent = nullptr;               // where the view goes (nullptr: held by the handler)
    // Answers.
    TBillView* View = nullptr;
    TBizModel* Model = nullptr;
};

// A bill handed to the bill model of a class: the model registered under
// ModelClassID takes the bill whose main data (a head row, not owned) the
// access holds. Broadcast in mode 0.
struct TModelBillDataAccess {
    TK8CacheItem* MainBillData = nullptr;
};
class TModelReferenceFilterAtom : public TQELFilterAtom {
public:
    K8_CLASS(TModelReferenceFilterAtom, 0x1151020a);
    uint32_t ModelClassID = 0;
    TModelBillDataAccess BillData;
    TQELBase* Sender = nullptr;
};

// The headless view of one bill: the model, the detail grid, the reference
// kind and the navigation list.
class TBillView : public TPanel, public IGridDataEvent {
public:
    TBillView(TComponent* parent = nullptr, std::string name = {});
    ~TBillView() override;
    const char* Kind() const override { return "BillView"; }

    TBizModel* Model() const { return model_; }
    // Takes the model over (it becomes a component of the view).
    void SetModel(std::unique_ptr<TBizModel> model);
    int32_t RefKind = 255;
    std::vector<int32_t> BillIDs;

    // The detail grid: one fixed header row, one column per visible detail
    // column set, one grid row per detail row (its data object is the row).
    TK8GridView& Grid();
    void RefreshGrid();
    // Grid facts the models read (the grid is brought up to date first).
    int FixedRowCount();
    int HiddenRowCount();
    // The detail row shown in a grid row; nullptr for fixed rows and outside.
    TK8CacheItem* RowObject(int gridRow);
    std::string CellText(int col, int gridRow);
    // Hides / shows the grid row of a detail row.
    void SetDetailRowVisible(int detailIndex, bool visible);
    // Shows every row again and drops the grid's range marks.
    void EmptyGridExternalData();
    // The view's actions (the model's items) of a category ("导航", "基本"
    // ...; compared without case); a model hides some with SetActionsVisible.
    std::vector<TActionCollectionItem*> ActionsOfGroup(const std::string& group) const;
    // Shows or hides the items of the group (all when captions is empty,
    // else those whose caption is listed, compared without case).
    void SetActionsVisible(const std::string& group, bool visible, const std::vector<std::string>& captions = {});
    // The place where the model's browse frame goes (the answer of the
    // recall-frame atom); created on first use.
    TPanel& BrowsePlace();

    // Head fields and detail rows as text (the shell prints this).
    std::string DumpBill();
    void DumpDetails(std::vector<std::string>& lines) const override;

    // IGridDataEvent: a person's cell edit goes through the column set
    // (cell events, refusals), the grid then shows the display text.
    void BeforeDataChange(TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(TK8GridView& sender, int col, int row) override;

private:
    std::vector<TK8CtrlColumnSet*> GridColumns() const;
    TBizModel* model_ = nullptr;
    TK8GridView* grid_ = nullptr;
    TPanel* browsePlace_ = nullptr;
    std::vector<uint8_t> hidden_;  // per detail row
    bool filling_ = false;
};

// Opens a bill reference (the handler's work, callable directly): creates
// view and model as the header describes. owner may be nullptr (the atom's
// Owner, else a top-level model); holder keeps views without a parent.
TBillView& OpenBillReference(TBillReferenceFilterAtom& atom, TQELFilterParticipant* owner, TComponent* holder);

// The designer's handler of bill references (mode 0) and of the bill
// requests TAcquireDefaultBillFilterAtom / TAcquireDefineBillFilterAtom
// (mode 0), installed explicitly.
class TBillReferenceHandler : public TComponent, public TQELFilterParticipant {
public:
    TBillReferenceHandler();
    ~TBillReferenceHandler() override;
    void DefineObjFilter(TQELObjFilterDefiner& definer) override;
    // Views opened without a parent control.
    std::vector<TBillView*> HeldViews() const;
    // Whether a bill asked for with no control to hold it (a menu's bill
    // entry, a ledger's drill-down) opens in a bill window of its own, as
    // at the console, instead of being held without a window.
    bool OpenInWindows = false;

private:
    // The references of the bills opened in windows, kept while the handler lives.
    std::vector<std::unique_ptr<TBillReferenceFilterAtom>> windowReferences_;
    void FilterReference(TQELFilterEvent& e, TBillReferenceFilterAtom& atom);
    void FilterDefaultBills(TQELFilterEvent& e, TAcquireDefaultBillFilterAtom& atom);
    void FilterDefineBills(TQELFilterEvent& e, TAcquireDefineBillFilterAtom& atom);
};

// The bill view frame, in one of two modes by its input atom (mode 6):
//  - a TBillReferenceFilterAtom: hosts the bill the reference names; the
//    model's action items become the frame's actions (by caption);
//  - a TBillViewFilterAtom (browse mode): lists the stored bills of the
//    atom's view set (its statement, else the default one) in BrowseGrid,
//    one row per bill; making a row current loads that bill into the
//    atom's model (not while it is being edited). A data-change atom
//    (mode 5) of the model's class reloads the rows with its filter and
//    then posts TBillViewSyncDataChangeFilterAtom (mode 5) with the change
//    kind as code.
class TBillViewFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TBillViewFrame, 0x11510031);
    TBillViewFrame(TComponent* parent = nullptr, std::string name = {});
    ~TBillViewFrame() override;
    void DefineObjFilter(TQELObjFilterDefiner& definer) override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    TBillView* View() const { return view_; }
    TBizModel* Model() const;
    TActionList& Actions() { return *actions_; }
    // Shows the last bill of the view's list (or of the format's stored
    // bills); in browse mode makes the last row current.
    void LocateLast();
    void Preview();
    void Print();

    // ---- browse mode
    bool IsBrowsing() const { return viewAtom_ != nullptr; }
    TBillViewFilterAtom* ViewAtom() const { return viewAtom_; }
    TToolBar& ToolBar() { return *toolBar_; }
    TPanel& GridPanel() { return *gridPanel_; }
    TK8GridView& BrowseGrid() { return *browseGrid_; }
    // Row IDs of the listed bills, in grid order (grid row r + 1).
    const std::vector<int32_t>& BrowseRowIDs() const { return rowIDs_; }
    const std::string& BrowseFilter() const { return filter_; }
    // Lists the bills again under the filter (condition on alias t_r0).
    void ReloadRows(const std::string& filter);
    // Makes the row (0-based among the listed bills) current; false when
    // outside or refused.
    bool SelectRow(int index);
    // The statement the rows come from.
    std::string BrowseStatement() const;
    // The browse-column maintenance: the browse-column dialog on the view
    // set; when it answers 1 with the columns changed, the rows are listed
    // again and the modified mark is reset. Answers whether they changed.
    bool BrowseMaintain();

private:
    void FilterInput(TQELFilterEvent& e, TBillReferenceFilterAtom& atom);
    void FilterViewInput(TQELFilterEvent& e, TBillViewFilterAtom& atom);
    void FilterDataChange(TQELFilterEvent& e, TBillViewDataChangeFilterAtom& atom);
    void BuildActions();
    void BuildBrowse();
    TBillView* view_ = nullptr;
    TActionList* actions_ = nullptr;
    TBillViewFilterAtom* viewAtom_ = nullptr;  // the model's (not owned)
    TToolBar* toolBar_ = nullptr;
    TPanel* gridPanel_ = nullptr;
    TK8GridView* browseGrid_ = nullptr;
    std::vector<int32_t> rowIDs_;
    std::string filter_;
};

// The bill designer's progress bar, put over a control (a grid) for a long
// loop: Min..Max in steps of Step, with a title line.
class TBillDsgnProgressCtrl : public TProgressBar {
public:
    TBillDsgnProgressCtrl(TComponent* parent, int steps, std::string name = "BillDsgnProgress");
    const char* Kind() const override { return "BillDsgnProgress"; }
    std::string Title;
    void SetTitle(std::string title) { Title = std::move(title); }
    std::string ValueText() const override;
};

// The browse-column dialog (0x1152002A): opened modally with a
// TBillViewFilterAtom; "gvColumns" lists the columns of the bill's head
// table, those of the view set first in its order, with their visibility
// ("√"); "显示/隐藏" switches the current line, "上移" / "下移" move it.
// "确定" (modal result 1) writes the columns into the atom's view set when
// they changed (Modified set, the statement rebuilt) and stores the view
// set with the bill-view job; "取消" (2) leaves it.
class TBillViewColumnFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TBillViewColumnFrame, 0x1152002A);
    TBillViewColumnFrame();

    TK8GridView gvColumns{this, "gvColumns"};
    TButton btnToggle{this, "btnToggle", "显示/隐藏"};
    TButton btnUp{this, "btnUp", "上移"};
    TButton btnDown{this, "btnDown", "下移"};
    TButton btnOk{this, "btnOk", "确定"};
    TButton btnCancel{this, "btnCancel", "取消"};

    void CreateNotify(TQELBase* object, int code) override;
    void CustomizeFrame() override;
    const TBillViewItems& Columns() const { return items_; }

private:
    void ShowColumns();
    void Move(int by);
    void Confirm();
    const TQELDBTableLabel& HeadLabel() const;
    TBillViewFilterAtom* atom_ = nullptr;
    TBillViewItems items_;  // every column, in the order shown
};

// The headless bill service: models without a view, driven by the caller.
class TBillware {
public:
    // A model of the class, initialized under owner with the format of the
    // class's number (when one exists).
    std::unique_ptr<TBizModel> CreateModel(ClassID classID, TQELFilterParticipant* owner = nullptr) const;
    // A model for a bill tag (format ID) or, when no format has that ID, for
    // a bill-model number (mode 2: tag, 5: number).
    std::unique_ptr<TBizModel> CreateModelOfBill(int32_t tagOrNumber, int mode,
                                                 TQELFilterParticipant* owner = nullptr) const;
};
TBillware& GetBillware();

// Bill types of our own table bill_type, and their formats in jc_billformat.
struct TBillTypeInfo {
    int32_t TypeID = 0;
    std::string Name;
    int32_t ModelID = 0;
    uint32_t TableID = 0;
};
struct TBillFormatInfo {
    std::string Name;
    std::string NumberText;
    int32_t FormatID = 0;
    int32_t RwID = 0;
};
class TBillStorage {
public:
    std::vector<TBillTypeInfo> BillTypes() const;
    // Formats of a bill type (by its bill-model number).
    std::vector<TBillFormatInfo> Formats(int32_t typeID) const;
    // Adds or replaces a bill type.
    void SaveBillType(const TBillTypeInfo& type) const;
};
TBillStorage& GetBillStorage();

}  // namespace platform
