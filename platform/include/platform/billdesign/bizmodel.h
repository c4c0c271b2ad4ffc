// Bill models: the model registry, the bill-model engine and its two
// families of hooks.
//
// One engine (TBizModel) serves both families:
//   TAbstractBusinessModel -> TBizModel -> TBizBillModel -> TBizVTBillModel
//   TBizModel -> TAbstractBillBusinessModel -> TBillBusinessModel
//             -> TBaseFunctionBillBusinessModel -> TAllFunctionBillBusinessModel
// The engine calls the VT hooks (CanLoad, DoLoaded, ...); the other family
// maps them onto its own names (BeforeAdd, AfterSave, BillCanModify, ...).
//
// Creation order (CreateBillModel / TBizModel::Initialize): constructor ->
// DefineObjFilter (on joining the dispatch under the owner) -> InitModel ->
// column sets and an empty bill from the format -> DoInitialize ->
// CustomizeModel -> DefineDepends -> actions (DefineActionData, or the
// promulgator's DefineActions) -> tracer notify 0 -> CreateNotify(creator,
// param) -> Notify(0). A view then calls UpdateView(true). Closing
// (Finalize, or the destructor): CanCleanup -> FinalModel -> DoFinalize ->
// tracer notify 1.
//
// A unit registers its models with one line:
//     K8_REGISTER_BILLMODELS(TYSLRBaseModel, TJBZCModel);   // class ID and bill-model number
//     K8_REGISTER_MODELS(TK8SomeHostModel);                  // class ID only
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/billdesign/billactions.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/filter.h"
#include "platform/core/guid.h"
#include "platform/remote/request.h"
#include "platform/screens/controls.h"

namespace platform {

class TK8UIContext;
class TQELClientBaseFrame;
class TBizModel;
class TFunctions;
class TBillView;
class TBillViewRecallFrameFilterAtom;
struct TBillTypeDataRec;  // ledgerops/billsymbol.h

// ---- states -------------------------------------------------------------------------

// The model state byte.
enum TBizModelState : uint8_t {
    bmsIdle = 0,      // nothing loaded (or after a reset of a new bill)
    bmsEditing = 1,   // editing a stored bill
    bmsBrowsing = 2,  // a loaded bill, not in edit
    bmsNew = 3,       // a new bill
    bmsDesign = 4,    // design mode (never entered headless)
    bmsReadOnly = 6,  // opened read-only by a reference
};

// Bill state of the bill-business family: 1 new, 2 being edited, 3 browsing.
enum TBillState : uint8_t { bsNew = 1, bsEditing = 2, bsBrowsing = 3 };

// ---- message sinks --------------------------------------------------------------------

// Where a model's messages and questions go.
class IBizDialog {
public:
    virtual ~IBizDialog() = default;
    // kind: 0 information, 1 hint, 2 warning, 3 error. flag: in/out, the
    // sink may clear it (an "ignore further" mark).
    virtual void LogMsg(int kind, const std::string& text, bool& flag) = 0;
    void LogMsg(int kind, const std::string& text) {
        bool f = false;
        LogMsg(kind, text, f);
    }
    // Yes/no question.
    virtual bool AskMsg(const std::string& text) = 0;
    // Yes/no/cancel: answers 6 (yes), 7 (no) or 1 (cancel).
    virtual int QueryMsg(const std::string& text) = 0;
};

// Question answers the models compare with.
enum : int { bqYes = 6, bqNo = 7, bqCancel = 1 };

// The user's message boxes (the current user interaction).
class TUIBizDialog : public IBizDialog {
public:
    void LogMsg(int kind, const std::string& text, bool& flag) override;
    bool AskMsg(const std::string& text) override;
    // K8MsgQuery answers mrCancel (2) for cancel: mapped to 1.
    int QueryMsg(const std::string& text) override;
};
using IBizDialog_UI = TUIBizDialog;

// A sink that records the messages and answers questions with fixed answers.
class TSilentBizDialog : public IBizDialog {
public:
    explicit TSilentBizDialog(bool askAnswer = false, int queryAnswer = bqNo)
        : ask_(askAnswer), query_(queryAnswer) {}
    struct Message {
        int Kind;
        std::string Text;
    };
    std::vector<Message> Messages;
    std::vector<std::string> Questions;
    void LogMsg(int kind, const std::string& text, bool& flag) override;
    bool AskMsg(const std::string& text) override;
    int QueryMsg(const std::string& text) override;
    // Every message text joined by line breaks.
    std::string Text() const;

private:
    bool ask_;
    int query_;
};

// Batch work: every question answered yes (query 1... yes), messages kept,
// the flag cleared.
class TNullBillLog : public TSilentBizDialog {
public:
    TNullBillLog() : TSilentBizDialog(true, bqYes) {}
    void LogMsg(int kind, const std::string& text, bool& flag) override;
};

// Raised to abort an operation without a message (the model answered already).
class EBizSilentAbort : public EQELException {
public:
    EBizSilentAbort() : EQELException("") {}
};

// ---- bill formats ----------------------------------------------------------------------

// One row of jc_billformat: a format of a bill model. The bill tag of a
// bill is its format's row ID.
struct TBillFormat {
    int32_t RwID = 0;
    std::string StdCode;
    std::string BillName;
    ClassID ModelClassID = 0;
    int32_t ModelID = 0;
    int32_t BillType = 1;
    uint32_t MasterTableID = 0;
    uint32_t DetialTableID = 0;
    uint32_t AssistTableID = 0;
    int32_t TableRelation = 0;
    bool CanInput = true;
    uint32_t SvcID = 0;
    uint32_t Options = 0;  // bit 2: our own per-format flag (not stored)
};

// Reads a format by row ID from the current context's database; nothing when absent.
std::optional<TBillFormat> FindBillFormat(int32_t formatID);
// Stores a format (insert, or update by RwID; a new one gets its RwID from qel_ids).
void SaveBillFormat(TBillFormat& format);
// The formats of a bill-model number.
std::vector<TBillFormat> BillFormatsOfModel(int32_t modelID);

// The bill-style interface: what a model knows of its format.
class IBillStyle {
public:
    virtual ~IBillStyle() = default;
    virtual int32_t GetFormatID() const = 0;
    virtual std::string GetCode() const = 0;
    virtual std::string GetName() const = 0;
    virtual uint32_t GetOptions() const = 0;
};

// ---- the model classes -----------------------------------------------------------------

// Base of every model created by class identifier.
class TQELBaseModel : public TComponent, public TQELBase, public TQELFilterParticipant {
public:
    TQELBaseModel() = default;
    ~TQELBaseModel() override;
    const char* Kind() const override { return "Model"; }

    virtual uint32_t GetDefaultSvcID() const { return 0; }
    IQELRequest NewRequest() const { return IQELRequest(GetDefaultSvcID(), 0, 3); }
    TK8UIContext& GetK8Context() const;
};

// Non-bill model hosted by a frame.
class TK8BusinessModel : public TQELBaseModel {
public:
    virtual void InitModel() {}
    virtual void CustomizeModel() {}
    virtual void FinalModel() {}
    virtual void CreateNotify(TQELBase* sender, int param) { (void)sender; (void)param; }
    // Joins the dispatch under owner, then InitModel, CustomizeModel, CreateNotify.
    void Initialize(TQELFilterParticipant* owner, TQELBase* sender = nullptr, int param = 0);
    void Finalize();
    bool IsInitialized() const { return initialized_; }
    // The participant it was initialized under (nullptr: top level).
    TQELFilterParticipant* FilterOwner() const { return filterOwner_; }

private:
    bool initialized_ = false;
    TQELFilterParticipant* filterOwner_ = nullptr;
};

// Class answers of a bill model.
class TAbstractBusinessModel : public TQELBaseModel {
public:
    static constexpr int32_t K8ModelID = 0;
    virtual int32_t ModelId() const { return 0; }
    virtual std::string ModelDescription() const { return ""; }
    // Tables: false = from the bill format.
    virtual bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const;
    // 0 head only, 1 head + detail, 2 head + two details; false = from the format.
    virtual bool DefDefTableRelation(int& relation) const;
    virtual int GetHelpContext() const { return 0; }
    virtual bool MustCheckDtl() const { return false; }
};

// A registered model class as GetAllModel answers it.
struct TBillModelClassInfo {
    ClassID ClassIDValue = 0;
    const char* ClassName = "";
    int32_t ModelId = 0;
    uint32_t DefaultSvcID = 0;
    std::string Description;
    const std::type_info* Type = nullptr;
    bool InheritsFrom(const std::type_info& base) const;
};
// Every class of the model registry that is a bill model.
std::vector<TBillModelClassInfo> GetAllModel();

// The registration calls packages make: TQELBaseModel.ModuleRegSelf(class) and
// TAbstractBusinessModel.ModelRegSelf(class, register).
template <class T>
void ModelModuleRegSelf() { ModelRegistry().Register<T>(); }
template <class T>
void ModelRegSelf(bool doRegister) {
    if (doRegister) BillModelRegistry().Register<T>(T::K8ModelID);
    else BillModelRegistry().Unregister<T>(T::K8ModelID);
}

// The class a bill view opens: the format's model class, else the given
// class, else the single class of the number (raises when none or several).
ClassID ResolveBillModelClass(int32_t modelNumber, ClassID formatClass, ClassID atomClass);

// Interfaces the bill's event tracer offers.
// The function registry: function sets a model registers for its formulas.
class IBillFunctionRegistry {
public:
    virtual ~IBillFunctionRegistry() = default;
    // Takes the set over for model (its InitFunctions runs now).
    virtual void RegisterFunctions(TBizModel& model, std::unique_ptr<TFunctions> set) = 0;
    // Releases the model's sets (they are freed).
    virtual void ReleaseFunctions(TBizModel& model) = 0;
};
// Refresh of the bill's controls after the bill data was replaced.
class IBillTracerRefresh {
public:
    virtual ~IBillTracerRefresh() = default;
    virtual void RefreshTracer() = 0;
};

// The bill's name, as the format gives it.
class IBillName {
public:
    virtual ~IBillName() = default;
    virtual std::string GetBillName() const = 0;
};

// The bill's event tracer: exists from the model's constructor; the model
// registers its notify handlers there (DoTracerNotify), the tracer calls
// them with style 0 when the model is created and 1 when it is released.
class TBizEventTracer : public IBillFunctionRegistry, public IBillTracerRefresh, public IBillName {
public:
    using TNotify = std::function<void(int style, TBizEventTracer& tracer)>;
    explicit TBizEventTracer(TBizModel& model);
    ~TBizEventTracer() override;
    TBizModel& Model() const { return *model_; }
    void RegisterNotify(TNotify handler) { notifies_.push_back(std::move(handler)); }
    void DoNotify(int style);
    // Drops the handlers: a model released by its destructor has lost the
    // derived parts whose handlers they are.
    void ClearNotifies() { notifies_.clear(); }

    // The interfaces offered (nullptr when switched off).
    IBillFunctionRegistry* FunctionRegistry() { return OffersFunctionRegistry ? this : nullptr; }
    IBillTracerRefresh* TracerRefresh() { return OffersRefresh ? this : nullptr; }
    IBillName* BillName() { return OffersBillName ? this : nullptr; }
    bool OffersFunctionRegistry = true;
    bool OffersRefresh = true;
    bool OffersBillName = true;
    // The format's bill name (the model's description when the format has none).
    std::string GetBillName() const override;

    void RegisterFunctions(TBizModel& model, std::unique_ptr<TFunctions> set) override;
    void ReleaseFunctions(TBizModel& model) override;
    // Refreshes the model's column sets.
    void RefreshTracer() override;
    int RefreshCount() const { return refreshes_; }

private:
    TBizModel* model_;
    std::vector<TNotify> notifies_;
    std::vector<std::unique_ptr<TFunctions>> sets_;
    int refreshes_ = 0;
};

// The field tracer of a bill (DefineFieldTracerClass): hooks around the
// lookups of head and detail fields. They run after the model's own lookup
// events and before the data monitor's handlers; accept false answers the
// lookup (the designer's own does not run).
class TCustomFieldTracer {
public:
    explicit TCustomFieldTracer(TBizModel& model) : model_(&model) {}
    virtual ~TCustomFieldTracer() = default;
    TBizModel& Model() const { return *model_; }
    virtual void MasterCCSBeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& accept) {
        (void)cs; (void)atom; (void)accept;
    }
    virtual void MasterCCSAfterQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom) { (void)cs; (void)atom; }
    virtual void DetailCCSBeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& accept) {
        (void)cs; (void)atom; (void)accept;
    }
    virtual void DetailCCSAfterQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom) { (void)cs; (void)atom; }

private:
    TBizModel* model_;
};

// Where the liquidate action (引用) takes detail rows from: the detail rows
// of the stored bills of a source format, under an optional condition on
// alias A (the source detail table; parameters as "?" with Params).
struct TBillLiquidateSource {
    int32_t FormatID = 0;
    std::string Condition;
    std::vector<std::string> Params;
};

// The browse-filter interface of a bill's list (navigation, browse frame):
// extra conditions a model registers (typically when its tracer is created)
// and removes again. Each answers a condition on the alias it is given
// ("" adds nothing); the list ANDs them with the format and the model's
// browse filter.
class IBillBrowseFilter {
public:
    using TCaseFilter = std::function<void(const std::string& prefix, std::string& condition)>;
    virtual ~IBillBrowseFilter() = default;
    // Answers a handle for UnregisterCaseFilter.
    virtual int RegisterCaseFilter(TCaseFilter filter) = 0;
    virtual void UnregisterCaseFilter(int handle) = 0;
};

// A draft of a bill: kept per bill format and user in the option store.
inline constexpr int32_t BillDraftInfoType = 0x1151;

// The engine.
class TBizModel : public TAbstractBusinessModel, public IBillStyle {
public:
    TBizModel();
    ~TBizModel() override;

    // The designer's own atoms: the recall-frame question of this model is
    // answered with its view's browse place.
    void DefineObjFilter(TQELObjFilterDefiner& definer) override;

    // ---- creation and closing (see the top of the file)
    // format may be nullptr (tables from DefDefTable).
    void Initialize(TQELFilterParticipant* owner, const TBillFormat* format, TQELBase* creator = nullptr,
                    int param = 0);
    bool IsInitialized() const { return initialized_; }
    // CanCleanup (unless force) -> FinalModel -> DoFinalize -> tracer notify 1;
    // answers false when CanCleanup refused.
    bool Finalize(bool force = true);

    // ---- state
    uint8_t GetState() const { return state_; }
    void SetState(uint8_t state);  // writes the byte (DoStateChanged when it changes)
    bool IsBrowsing() const { return state_ == bmsIdle || state_ == bmsBrowsing || state_ == bmsReadOnly; }
    bool IsEditing() const { return state_ == bmsEditing || state_ == bmsNew; }
    bool Reinited() const { return reinited_; }
    void BeginUpdate(uint32_t kinds = 0);
    void EndUpdate();
    bool Updating() const { return updates_ > 0; }
    // The kinds of the open update brackets (bit set of the kinds given).
    uint32_t UpdateKinds() const { return updateKinds_; }

    // ---- data
    TBizData& BillDataObj() { return data_; }
    TK8CacheItem* GetMasterCacheItem() const { return data_.GetMasterCacheItem(); }
    TQELCollection* GetDetailCacheItems() const { return data_.GetDetailCacheItems(); }
    TK8CtrlColumnSets& GetMasterCtrlColumnSets();
    TK8CtrlColumnSets& GetDetailCtrlColumnSets();
    TK8CtrlColumnSets& GetAssistCtrlColumnSets();
    bool HasDetail() const { return detailSets_ != nullptr; }
    const TBillFormat& Format() const { return format_; }
    bool DataIsChanged() const { return data_.DataIsChanged(); }
    void CleanOriginalData() { data_.CleanOriginalData(); }
    void ResetDetailData();
    // The bill becomes a copy of head (with its details); Reinited meanwhile.
    void AssignBillData(const TK8CacheItem& head);
    void RefreshCtrlColumnSets(uint32_t tableID = 0);
    void RefreshDataObj(uint32_t tableID = 0) { RefreshCtrlColumnSets(tableID); }

    // Select expression of the bill query ("单据.Field.X=单据.Details.Y ...").
    class TBizVTBillQueryInfo {
    public:
        void SetSelectExpression(std::string text) { expr_ = std::move(text); }
        const std::string& SelectExpression() const { return expr_; }

    private:
        std::string expr_;
    };
    TBizVTBillQueryInfo& GetBillQuery() { return query_; }

    // ---- operations (answer false when a hook refused)
    bool Load(int32_t rowID);
    bool Open();
    bool Add();
    bool Edit();
    // request: added to and executed (nullptr: a new one).
    bool Save(IQELRequest* request = nullptr);
    bool ForcibleSave(IQELRequest* request = nullptr);
    bool Reset(int flag = 0);
    bool Deleted();
    bool InsertItem(int table, int position, int count = 1);
    bool DeleteItem(int table, int position, int count = 1);
    bool PrintBill(int kind = 0);
    int PrintCount() const { return prints_; }
    // The bill's rows of the format under the browse filter (navigation list).
    std::vector<int32_t> BrowseBillIDs();
    // The list's condition on alias: GetBrowseFilter's and every registered
    // case filter's, joined with "and" (empty when none).
    std::string BrowseCondition(const std::string& alias);
    // The registered case filters' conditions alone, joined the same way.
    std::string CaseConditions(const std::string& alias);
    IBillBrowseFilter& BrowseFilterList() { return browseFilters_; }

    // ---- undo and redo: every change of an edited bill (a field entry with
    // what its events wrote, a write by code, rows inserted or deleted, a
    // paste, a draft, a liquidation; everything inside one update bracket
    // counts once) can be undone; loading, adding, saving and resetting
    // forget the steps.
    bool CanUndo() const { return IsEditing() && !undo_.empty(); }
    bool CanRedo() const { return IsEditing() && !redo_.empty(); }
    bool Undo();
    bool Redo();
    void ClearUndo();
    // Records the bill as it stands as the step to go back to (the column
    // sets and the row operations call it; a model may before its own edits).
    void RecordUndoStep();

    // ---- copy and paste: the bill copied (head and details) is pasted into
    // a new or edited bill of the same head table, which keeps its own row
    // ID, version and format; pasted detail rows are new rows. AfterPaste
    // runs after.
    bool CopyBill();
    bool PasteBill();
    bool CanPasteBill() const;
    virtual bool CanCopyBill() { return true; }
    virtual void AfterPaste() {}

    // ---- drafts: the bill as it stands, kept per format and user in the
    // option store (one draft; a later one replaces it). Loading takes the
    // draft into a new or edited bill like a paste.
    bool SaveDraft();
    bool LoadDraft();
    bool HasDraft() const;
    void DeleteDraft();

    // ---- liquidation: the liquidate action appends chosen source rows to
    // the details (same-named columns copied) and then runs AfterLiquidate.
    TBillLiquidateSource& LiquidateSource() { return liquidateSource_; }
    bool Liquidate();
    // The rows taken from those offered (the base takes them all).
    virtual std::vector<TK8CacheItem*> LiquidateChoose(const std::vector<TK8CacheItem*>& offered) { return offered; }
    virtual void AfterLiquidate() {}

    // ---- attachments (billattach.h): kept with the row DefineAcsrisTableID /
    // DefineAcsrisRwID name (the head by default); the action 附件 opens the
    // attachments dialog and then calls AfterBillAcsris with their count.
    // Deleting the bill deletes the attachments of its head.
    virtual uint32_t DefineAcsrisTableID();
    virtual int32_t DefineAcsrisRwID() { return LoadedRowID(); }
    virtual void AfterBillAcsris(int count) { (void)count; }
    bool ShowAttachments();
    int AttachmentCount();

    // ---- the field tracer (created after the column sets, before DoInitialize)
    virtual std::unique_ptr<TCustomFieldTracer> DefineFieldTracerClass() { return nullptr; }
    TCustomFieldTracer* FieldTracer() const { return fieldTracer_.get(); }

    // ---- checks and facts
    // The data validity check: every required field of the head and of each
    // detail row has a value (a text not only blanks). Answers the problems
    // in the system's words, head first.
    std::vector<std::string> InvalidData();
    bool ValidityData() { return InvalidData().empty(); }
    // The confirm check: the validity check's problems go to the message
    // sink (kind 2); true when there were none.
    bool ConfirmBill();
    // A pending cell edit is taken into the bill (headless: the view's grid
    // shows the bill as it stands).
    void UpdateEditing();
    // The bill type of the model: its bill-model number and the format's name.
    TBillTypeDataRec GetBillTypes();
    // The accounting period of the head's bill date (column 15; the login
    // date when the head has none).
    int GetPeriodByBillDate();
    // Drops what was attached to the detail grid beside the bill (hidden
    // rows, range marks).
    void EmptyGridExternalData();

    // ---- messages
    IBizDialog& MsgLog();
    void SetMsgLog(IBizDialog* sink) { sink_ = sink; }
    IBizDialog* GetMsgLog() const { return sink_; }
    // Sets another sink for its life and puts the previous one back, also
    // when an exception passes.
    class TMsgLogScope {
    public:
        TMsgLogScope(TBizModel& model, IBizDialog* sink) : model_(model), old_(model.GetMsgLog()) {
            model.SetMsgLog(sink);
        }
        ~TMsgLogScope() { model_.SetMsgLog(old_); }
        TMsgLogScope(const TMsgLogScope&) = delete;
        TMsgLogScope& operator=(const TMsgLogScope&) = delete;

    private:
        TBizModel& model_;
        IBizDialog* old_;
    };

    // ---- dispatch scope, formulas, tracers
    TBizEventTracer& EventTracer() { return *tracer_; }
    TBillView* View() const { return view_; }
    void SetView(TBillView* view) { view_ = view; }
    TQELFilterParticipant* GetOwnerFrame() const { return ownerFrame_; }
    // The frame of the window hosting the model's bill (the one holding its bill view); nullptr
    // when the bill shows nowhere. A frame the model opens over the bill disables it through this.
    TQELClientBaseFrame* GetParentFrame() const;
    int32_t LoadedRowID() const;
    // An audit the module sends in a call record of its own, naming the bill
    // by its row ID alone: refused first (EBillChangedByOther, the message
    // every bill's audit gives, local/billcheck.h) when the bill was
    // deleted, or changed in its table since this model read it; direction
    // 0 audits, anything else undoes. AcceptOwnChange takes the stored bill
    // as read again once this person's own audit changed it.
    void RefuseIfChangedSinceRead(int32_t direction) const;
    void AcceptOwnChange() { RememberStoredVersion(LoadedRowID()); }

    // IBillStyle
    int32_t GetFormatID() const override { return format_.RwID; }
    std::string GetCode() const override { return format_.StdCode; }
    std::string GetName() const override { return format_.BillName; }
    uint32_t GetOptions() const override { return format_.Options; }

    // ---- the hooks (VT names), in slot order
    virtual void CustomizeModel() {}
    virtual bool CanAdd() { return true; }
    virtual void DoAdded() {}
    virtual bool CanDelete() { return true; }
    virtual void DoDeleted() {}
    virtual bool CanEdit() { return true; }
    virtual bool CanLoad(int32_t rowID) { (void)rowID; return true; }
    virtual void DoLoaded() {}
    virtual bool CanSave() { return true; }
    virtual void DoSaved() {}
    virtual bool CanAddItem(int tableStyle, int index) { (void)tableStyle; (void)index; return true; }
    virtual void DoItemAdded() {}
    virtual bool CanDelItem(int tableStyle, int index) { (void)tableStyle; (void)index; return true; }
    virtual void DoItemDeleted() {}
    virtual void DoItemsChanged() {}
    virtual void DoStateChanged() {}
    virtual bool IsValidItem(int itemStyle, int index) { (void)itemStyle; (void)index; return true; }
    // Deletes the stored bill; the base sends the bill store's delete job.
    virtual void HandleDelete();
    virtual void HandleOpen() {}
    virtual void DoInitialize() {}
    virtual void DoFinalize() {}
    virtual void DefineDepends() {}
    virtual void UpdateView(bool shown) { (void)shown; }
    virtual std::string GetBrowseFilter(const std::string& alias) { (void)alias; return ""; }
    virtual void OpenUpdate() {}
    // Init hooks shared by both families.
    virtual void InitModel() {}
    virtual void FinalModel() {}
    virtual void CreateNotify(TQELBase* sender, int param) { (void)sender; (void)param; }
    virtual void Notify(int code) { (void)code; }
    virtual bool CanCleanup() { return true; }
    // An exception of an operation: answer true when handled (no message).
    virtual bool HandleException(const std::exception& e) { (void)e; return false; }
    // Save-request extension: the base adds the bill store's save job.
    virtual void ExtSavedRequest(IQELRequest& request);
    // A failed save request: true = handled (Save answers false quietly).
    virtual bool HandleSavedException(const std::string& message) { (void)message; return false; }
    // Runs after the bill was written and before the save is committed:
    // false (or a raise) rolls the whole save back.
    virtual bool CheckSavedBill() { return true; }
    // Engine-internal mapping points of the bill-business family.
    virtual void DoBeforeEdit() {}
    virtual void DoBeforeItemDelete(int table, int index, bool& allow) { (void)table; (void)index; (void)allow; }
    virtual void DoBillStateChanged(uint8_t oldState, uint8_t newState) { (void)oldState; (void)newState; }
    virtual void DoFoundBill(int32_t rowID) { (void)rowID; }
    virtual void DoDeletedBill(int32_t rowID) { (void)rowID; }

    // ---- cell events (first argument: table ID); the bill-business names
    virtual void CCSValueChangingEvent(uint32_t table, TK8CtrlColumnSet& cs, std::string& text, bool& refuse) {
        (void)table; (void)cs; (void)text; (void)refuse;
    }
    virtual void CCSValueChangeEvent(uint32_t table, TK8CtrlColumnSet& cs) { (void)table; (void)cs; }
    virtual void FieldValueChangedEvent(TK8CtrlColumnSets& sets, TK8CtrlColumnSet& field) { (void)sets; (void)field; }
    // accept false: the model answered, the designer's lookup does not run.
    virtual void CCSBeforeQueryRefData(uint32_t table, TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& accept) {
        (void)table; (void)cs; (void)atom; (void)accept;
    }
    virtual void CCSAfterQueryRefData(uint32_t table, TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom) {
        (void)table; (void)cs; (void)atom;
    }
    virtual void CCSDataIndexChangingEvent(uint32_t table, TK8CtrlColumnSets& sets, int index, int mode, bool& refuse) {
        (void)table; (void)sets; (void)index; (void)mode; (void)refuse;
    }
    virtual void CCSDataIndexChangeEvent(uint32_t table, TK8CtrlColumnSets& sets, int index) {
        (void)table; (void)sets; (void)index;
    }
    virtual void CCSValueFormatEvent(uint32_t table, TK8CtrlColumnSet& cs, int kind, std::string& text, bool& handled) {
        (void)table; (void)cs; (void)kind; (void)text; (void)handled;
    }

    // ---- actions
    // Items in definition order (after Initialize).
    const std::vector<std::unique_ptr<TActionCollectionItem>>& ActionItems() const { return actions_; }
    TActionCollectionItem* FindAction(int actionID) const;
    // Mode 1 for every item.
    void UpdateActions();
    // Mode 2; answers whether a handler ran (false when disabled or unknown).
    // Standard IDs (1025 add ... 1044 close) without a bound handler run the
    // designer's own operation.
    bool ExecuteAction(int actionID);
    // Binds a handler to an action ID (from DefineObjFilter or later).
    using TActionHandler = std::function<void(TBizModel& sender, TQELUIActionInfo& info, int mode)>;
    void BindAction(int actionID, TActionHandler handler);
    virtual void DefineActionData(TActionItemDefiner& definer) { (void)definer; }
    // Called for each item once all are defined (a model may hide an item,
    // or give it another ID: the item then runs the handler of its new ID).
    virtual void AfterActionDefined(TActionCollectionItem& item) { (void)item; }
    // The promulgator class (nullptr: none).
    virtual std::unique_ptr<TActPromulgator> DefineActPromulgatorClass() { return nullptr; }
    TActPromulgator* Promulgator() const { return promulgator_.get(); }
    // Gives an item another ID: it runs the handler bound to the new ID.
    void ChangeActionID(int oldID, int newID);
    // The designer's handling of a standard action (mode 1 update, 2
    // execute); false for an ID it does not handle.
    bool StandardAction(int actionID, TQELUIActionInfo& info, int mode);

    // ---- formulas
    // Registered function sets reach formulas of this model.
    std::vector<TFunctions*>& FunctionSets() { return functions_; }

protected:
    const TActionHandler* FindHandler(int actionID) const;
    // Writes the state byte and runs DoStateChanged / DoBillStateChanged.
    void ChangeState(uint8_t state);
    void BuildColumnSets();
    void ClearBill();
    bool RunSave(IQELRequest* request);
    void LoadDetailsBySelectExpression(int32_t headID);
    void ItemsChanged();
    // The bill takes source's values (a copy or a draft), keeping its own
    // identity; detail rows become new rows. Reinited meanwhile.
    void TakeBillValues(const TK8CacheItem& source);
    void FilterRecallFrame(TQELFilterEvent& e, TBillViewRecallFrameFilterAtom& atom);
    std::string DraftKey() const;
    // A change step of the column sets: the first of nested steps records.
    void BeginChangeStep();
    void EndChangeStep();

private:
    friend class TK8CtrlColumnSet;
    friend class TK8CtrlColumnSets;
    friend struct TChangeStep;
    TBillFormat format_;
    uint8_t state_ = bmsIdle;
    bool reinited_ = false;
    bool initialized_ = false;
    bool finalized_ = false;
    int updates_ = 0;
    bool itemsChangedPending_ = false;
    int prints_ = 0;
    TBizData data_;
    std::unique_ptr<TK8CtrlColumnSets> masterSets_, detailSets_, assistSets_;
    TBizVTBillQueryInfo query_;
    IBizDialog* sink_ = nullptr;
    std::unique_ptr<TUIBizDialog> uiSink_;
    std::unique_ptr<TBizEventTracer> tracer_;
    uint32_t updateKinds_ = 0;
    TBillView* view_ = nullptr;
    TQELFilterParticipant* ownerFrame_ = nullptr;
    std::vector<std::unique_ptr<TActionCollectionItem>> actions_;
    std::vector<std::pair<int, TActionHandler>> handlers_;
    std::unique_ptr<TActPromulgator> promulgator_;
    std::vector<TFunctions*> functions_;
    std::vector<std::unique_ptr<TK8CacheItem>> undo_, redo_;
    void StepBack(std::vector<std::unique_ptr<TK8CacheItem>>& from, std::vector<std::unique_ptr<TK8CacheItem>>& to);
    int changeDepth_ = 0;
    bool bracketRecorded_ = false;
    bool restoring_ = false;
    TBillLiquidateSource liquidateSource_;
    // The stored row version of the bill as this model read it (or last
    // saved it): what the store compares a save or delete against.
    struct TReadVersion {
        int32_t RowID = 0;
        int64_t Version = 0;
    } readVersion_;
    void RememberStoredVersion(int32_t rowID);
    std::vector<std::string> ReadVersionParams() const;
    class TBrowseFilters : public IBillBrowseFilter {
    public:
        int RegisterCaseFilter(TCaseFilter filter) override {
            filters_.emplace_back(++next_, std::move(filter));
            return next_;
        }
        void UnregisterCaseFilter(int handle) override {
            std::erase_if(filters_, [handle](const auto& f) { return f.first == handle; });
        }
        std::vector<std::pair<int, TCaseFilter>> filters_;
        int next_ = 0;
    } browseFilters_;
    std::unique_ptr<TCustomFieldTracer> fieldTracer_;
};

// ---- the VT family --------------------------------------------------------------------

class TBizBillModel : public TBizModel {};
class TBizVTBillModel : public TBizBillModel {};

// Base-data model: one per base-data table (TBaseDataModelManager).
class TBaseDataModel : public TBizModel {
public:
    virtual uint32_t BaseDataTableID() const { return 0; }
};

// Base-data models by table.
class TBaseDataModelManager {
public:
    static TBaseDataModelManager& Instance();
    void RegisterModel(uint32_t tableID, ClassID modelClass);
    void UnregisterModel(uint32_t tableID);
    // 0 when none.
    ClassID ModelOfTable(uint32_t tableID) const;

private:
    std::vector<std::pair<uint32_t, ClassID>> models_;
};

// ---- the bill-business family ------------------------------------------------------------

class TAbstractBillBusinessModel : public TBizModel {
public:
    // Bill state (derived from the state byte).
    uint8_t GetBillState() const;
    // 2 enters editing without hooks; 1 new and 3 browsing write the byte.
    void SetBillState(uint8_t billState);

    // Operations.
    bool AddBill() { return Add(); }
    bool ModBill() { return Edit(); }
    bool DelBill() { return Deleted(); }
    bool SaveBill(IQELRequest* request = nullptr) { return Save(request); }
    bool ForcibleSaveBill(IQELRequest* request = nullptr) { return ForcibleSave(request); }
    bool FindBill(int32_t rowID) { return Load(rowID); }
    bool NoneBill();
    bool CloseBill(bool force);
    // Asks to save a changed bill: yes saves, no drops, cancel answers false.
    bool BillIsCanChanged(bool ask);
    // Prepares a red (reversing) bill from the shown one.
    bool RedLiquidate();
    bool CheckBillAuthority(int64_t right) const;
    // The next code of the format's rule: the format's number, year and
    // month of the login date and a four-digit sequence reserved by the
    // code-rule job; written into the head's code column (6) when there is
    // one.
    std::string BuildBillCode();
    int32_t BillStyle() const { return GetFormatID(); }

    // ---- hooks of the family
    virtual bool BeforeAdd() { return true; }
    virtual void AfterAdd() {}
    virtual void InitModBill() {}
    virtual bool CheckBill() { return true; }
    virtual bool BeforeSave() { return true; }
    virtual void AfterSave() {}
    virtual bool BeforeDelete() { return true; }
    virtual void AfterDelete(int32_t rowID) { (void)rowID; }
    virtual void AfterFind(int32_t rowID) { (void)rowID; }
    virtual bool CheckIsCanModify() { return true; }
    virtual bool CheckIsCanDelete() { return true; }
    virtual bool CheckIsCanCopy() { return true; }
    virtual bool BillCanModify() { return CheckIsCanModify(); }
    virtual bool BillCanDelete() { return CheckIsCanDelete(); }
    virtual bool AuditBill(bool flag) { (void)flag; ++audits_; return true; }
    virtual bool CheckIsAudit(bool all) { (void)all; return false; }
    virtual bool CheckIsCanCancelAudit() { return true; }
    virtual bool CheckIsRedColumn(uint32_t table, int16_t column) { (void)table; (void)column; return false; }
    virtual bool CheckIsRed() { return false; }
    virtual bool CheckIsCanRed() { return true; }
    virtual void BeforeRedLiquidte() {}
    virtual void BillStateChange(uint8_t oldState, uint8_t newState) { (void)oldState; (void)newState; }
    virtual void BeforeDelRow(uint32_t table, int index) { (void)table; (void)index; }
    virtual std::string GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) {
        (void)alias; (void)flag; return filter;
    }
    virtual bool CheckIsHaveDetail() { return DataIsChanged() || GetBillDetailCount() > 0; }
    // Copying is allowed for a bill not audited that the model lets copy.
    bool CanCopyBill() override { return !CheckIsAudit(true) && CheckIsCanCopy(); }
    int GetBillDetailCount() const { return BillDataObjConst().DetailCount(); }
    int AuditCount() const { return audits_; }

    // Engine mapping.
    bool CanAdd() override { return BeforeAdd(); }
    void DoAdded() override { AfterAdd(); }
    bool CanEdit() override { return BillCanModify(); }
    void DoBeforeEdit() override { InitModBill(); }
    bool CanSave() override { return CheckBill() && BeforeSave(); }
    void DoSaved() override { AfterSave(); }
    bool CanDelete() override { return BillCanDelete() && BeforeDelete(); }
    void DoDeletedBill(int32_t rowID) override { AfterDelete(rowID); }
    void DoFoundBill(int32_t rowID) override { AfterFind(rowID); }
    void DoBeforeItemDelete(int table, int index, bool& allow) override;
    void DoBillStateChanged(uint8_t oldState, uint8_t newState) override;
    std::string GetBrowseFilter(const std::string& alias) override {
        bool flag = true;
        std::string filter;
        return GetBrowseBillFilter(alias, flag, filter);
    }

private:
    const TBizData& BillDataObjConst() const { return const_cast<TAbstractBillBusinessModel*>(this)->BillDataObj(); }
    int audits_ = 0;
};

class TBillBusinessModel : public TAbstractBillBusinessModel {};
class TBaseFunctionBillBusinessModel : public TBillBusinessModel {};
class TAllFunctionBillBusinessModel : public TBaseFunctionBillBusinessModel {};

// ---- creating models -------------------------------------------------------------------

// A bill model of the class, initialized under owner (no view); raises
// EQELException when the class is not a registered bill model.
std::unique_ptr<TBizModel> CreateBillModel(ClassID classID, TQELFilterParticipant* owner = nullptr,
                                           const TBillFormat* format = nullptr, TQELBase* creator = nullptr,
                                           int param = 0);

}  // namespace platform

// Class identity of a bill model with its bill-model number.
#define K8_BILLMODEL(T, ID, NUMBER)                                  \
    K8_CLASS(T, ID);                                                 \
    static constexpr int32_t K8ModelID = (NUMBER);                   \
    int32_t ModelId() const override { return K8ModelID; }           \
    static_assert(true, "K8_BILLMODEL")

#define K8_BILLMODEL_ENTRY_(Base, T) ::platform::ClassRegistry<Base>::EntryOf<T>(T::K8ModelID),

// A unit's registration of its models by class identifier.
#define K8_REGISTER_MODELS(...) \
    K8_REGISTER_CLASSES_IN(::platform::ModelRegistry(), ::platform::TQELBaseModel, __VA_ARGS__)

// A unit's registration of its bill models: by class identifier
// (ModuleRegSelf) and by bill-model number (ModelRegSelf(class, true)).
#define K8_REGISTER_BILLMODELS(...)                                                        \
    K8_REGISTER_MODELS(__VA_ARGS__);                                                       \
    namespace {                                                                            \
    const ::platform::ClassRegistrar K8_PP_CAT(k8_billmodels_, __COUNTER__){              \
        ::platform::BillModelRegistry(),                                                   \
        {K8_PP_FOR_EACH(K8_BILLMODEL_ENTRY_, ::platform::TAbstractBusinessModel, __VA_ARGS__)}}; \
    }                                                                                      \
    static_assert(true, "K8_REGISTER_BILLMODELS")
