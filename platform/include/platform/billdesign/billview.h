// Bill views: a bill model shown in a parent control, opened by a bill
// reference; the bill view frame that hosts one; the bill list of a format
// (view set); the headless bill service; the bill storage (bill types and
// their formats).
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
    TQELBase* Sender = nullptr;               // who asks (CreateNotify's sender is the atom)
    TQELFilterParticipant* Owner = nullptr;   // the model joins the dispatch under it
    TControl* Parent = nullptr;               // where the view goes (nullptr: held by the handler)
    // Answers.
    TBillView* View = nullptr;
    TBizModel* Model = nullptr;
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
    std::vector<uint8_t> hidden_;  // per detail row
    bool filling_ = false;
};

// Opens a bill reference (the handler's work, callable directly): creates
// view and model as the header describes. owner may be nullptr (the atom's
// Owner, else a top-level model); holder keeps views without a parent.
TBillView& OpenBillReference(TBillReferenceFilterAtom& atom, TQELFilterParticipant* owner, TComponent* holder);

// The designer's handler of bill references (mode 0), installed explicitly.
class TBillReferenceHandler : public TComponent, public TQELFilterParticipant {
public:
    TBillReferenceHandler();
    ~TBillReferenceHandler() override;
    void DefineObjFilter(TQELObjFilterDefiner& definer) override;
    // Views opened without a parent control.
    std::vector<TBillView*> HeldViews() const;

private:
    void FilterReference(TQELFilterEvent& e, TBillReferenceFilterAtom& atom);
};

// The bill view frame: hosts the bill its input reference names; the
// model's action items become the frame's actions (by caption).
class TBillViewFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TBillViewFrame, 0x11510031);
    TBillViewFrame(TComponent* parent = nullptr, std::string name = {});
    ~TBillViewFrame() override;
    void DefineObjFilter(TQELObjFilterDefiner& definer) override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    TBillView* View() const { return view_; }
    TBizModel* Model() const { return view_ ? view_->Model() : nullptr; }
    TActionList& Actions() { return *actions_; }
    // Shows the bill before / after the current one of the view's list (or
    // the format's stored bills).
    void LocateLast();
    void Preview();
    void Print();

private:
    void FilterInput(TQELFilterEvent& e, TBillReferenceFilterAtom& atom);
    void BuildActions();
    TBillView* view_ = nullptr;
    TActionList* actions_ = nullptr;
};

// The bill list of a format: head columns of the stored bills under the
// model's browse filter, shown in a grid in a parent control.
class TBillViewSet : public TPanel {
public:
    TBillViewSet(TComponent* parent = nullptr, std::string name = {});
    const char* Kind() const override { return "BillViewSet"; }
    struct TViewItem {
        std::string Column;
        std::string Caption;
        bool Visible = true;
    };
    std::vector<TViewItem> Items;
    bool Modified = false;
    // Lists the bills of the model's format (head columns by default).
    void Open(TBizModel& model);
    TK8GridView& Grid() { return *grid_; }
    // Row IDs of the listed bills, in grid order.
    const std::vector<int32_t>& BillIDs() const { return ids_; }

private:
    TK8GridView* grid_;
    std::vector<int32_t> ids_;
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
