/*
 * Runs one bill from opening to saving: a head row with its detail and assist rows in data_, the
 * column sets bound to those rows, and the actions that work on them. Initialize comes first and
 * resolves the tables, builds the column sets and collects the actions; Load, Open or Add then put
 * a bill in place. Reads, saves and deletes travel as jobs of a request to the bill store, and a
 * save runs inside a transaction that can put the former rows back. Code that replaces rows has to
 * rebind the column sets afterwards. The members reinited_, updates_, changeDepth_ and restoring_
 * decide whether a change records an undo step, is announced at once, or counts as the model's
 * own.
 */
#include "platform/billdesign/bizmodel.h"
#include "platform/local/billcheck.h"
#include "platform/screens/basedataframes.h"

#include "billdesign/headlink.h"
#include "billdesign/storedvalues.h"
#include "platform/screens/frames.h"

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <set>

#include <fmt/format.h>

#include "platform/core/setuphint.h"
#include "platform/billdesign/billactions.h"
#include "platform/billdesign/billattach.h"
#include "platform/billdesign/billcode.h"
#include "platform/billdesign/billnumber.h"
#include "platform/billdesign/billformula.h"
#include "platform/billdesign/billstore.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/billviewset.h"
#include "platform/billdesign/selectexpr.h"
#include "platform/core/text.h"
#include "platform/data/optstore.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace platform {

// ---- sinks ---------------------------------------------------------------------------

void TUIBizDialog::LogMsg(int kind, const std::string& text, bool& flag) {
    (void)flag;
    // Kind 2 and above is shown as a warning, lower kinds as a hint: the save checks log with 2,
    // the advice for a drop-down button with 1.
    if (kind >= 2) K8MsgWarnEx(text);
    else K8MsgHint(text);
}
bool TUIBizDialog::AskMsg(const std::string& text) { return K8MsgAsk(text, false); }
// An answer other than yes or no counts as cancel, so a caller such as LeaveChangedBill stays on
// the bill.
int TUIBizDialog::QueryMsg(const std::string& text) {
    switch (K8MsgQuery(text)) {
        case mrYes: return bqYes;
        case mrNo: return bqNo;
        default: return bqCancel;
    }
}

// Collects the message for Text() instead of showing it and leaves flag as it came, unlike
// TNullBillLog.
void TSilentBizDialog::LogMsg(int kind, const std::string& text, bool& flag) {
    (void)flag;
    Messages.push_back({kind, text});
}
// Records the question and gives the preset answer, so code that asks can run without a person.
// QueryMsg does the same with its own preset.
bool TSilentBizDialog::AskMsg(const std::string& text) {
    Questions.push_back(text);
    return ask_;
}
int TSilentBizDialog::QueryMsg(const std::string& text) {
    Questions.push_back(text);
    return query_;
}
// Joins the collected messages with line breaks between them and none at the end; the kinds are
// left out.
std::string TSilentBizDialog::Text() const {
    std::string all;
    for (const auto& m : Messages) all += (all.empty() ? "" : "\n") + m.Text;
    return all;
}
// Records like its base and then clears the caller's flag, which the base leaves untouched.
void TNullBillLog::LogMsg(int kind, const std::string& text, bool& flag) {
    TSilentBizDialog::LogMsg(kind, text, flag);
    flag = false;
}

// ---- formats ----------------------------------------------------------------------------

namespace {

// The column that tags a bill with its format: the integer column 13. A
// table whose column 13 is something else (a text such as an identity
// number) has no tag: nothing is written there or looked up by it.
const TQELDBColumnLabel* BillTagColumn(const TQELDBTableLabel& table) {
    const TQELDBColumnLabel* tag = table.FindColumnLabel(bcBillTag);
    if (!tag) return nullptr;
    const auto type = tag->DataType();
    return type == dtInteger || type == dtSmallInt || type == dtLargeInt ? tag : nullptr;
}
// The fields a bill format makes required (jc_billformatfield): a field
// named there is required (Required 1) or not (0) in the head and in the
// detail rows, whichever of the bill's tables has it; what the column's own
// flag says holds for the fields the format does not name.
void ApplyFormatFields(int32_t formatID, TK8CtrlColumnSets& head, TK8CtrlColumnSets* detail) {
    auto* ctx = FindCurrentUIContext();
    // Without a format, a UI context or the setup table, the columns keep their own required
    // flags.
    if (!formatID || !ctx || !ctx->Database().TableExists("jc_billformatfield")) return;
    auto rs = ctx->Database().Query("select FieldName, Required from jc_billformatfield where FormatID = ?",
                                    {Variant(formatID)});
    for (rs->First(); !rs->Eof(); rs->Next()) {
        const std::string name = Trim(rs->Fields(0).AsString());
        const bool required = rs->Fields(1).AsInteger() != 0;
        // Stays false until the head or the detail set knows the name. The search does not stop at
        // the first hit, so a field present in both tables is set in both.
        bool found = false;
        for (TK8CtrlColumnSets* sets : {&head, detail})
            if (TK8CtrlColumnSet* cs = sets ? sets->FindColumnSet(name) : nullptr) {
                cs->SetRequired(required);
                found = true;
            }
        // A setup row that names an unknown field stops the model's initialisation instead of
        // being passed over. The assist table is not searched.
        if (!found)
            throw EQELException(fmt::format("单据格式 {} 的必填字段 {} 不是单据的字段（jc_billformatfield）。", formatID, name));
    }
}

// Whether a column keeps the bill together rather than telling a person
// anything: row ID, row version, format tag, head link, organisation and
// object IDs, GUIDs, spare columns, and the ID behind a code or a name of
// the same reference.
bool InternalBillColumn(TK8CtrlColumnSets& sets, const TK8CtrlColumnSet& cs, const TQELDBTableLabel* head) {
    const TQELDBColumnLabel& c = cs.ColumnLabel();
    const int16_t id = c.ColumnID();
    // The tag ID alone does not hide a column: it must also be called BillTag, because some tables
    // use that column ID for something a person reads.
    if (id == bcRwID || IsRowVersionColumn(c, sets.TableLabel()) || (id == bcBillTag && SameText(c.Name(), "BillTag")))
        return true;
    // Compares label addresses, since HeadLinkOf returns the label of this same table. Table index
    // 0 is the head, which has no link to itself.
    if (sets.TableIndex() != 0 && &c == HeadLinkOf(sets.TableLabel(), head)) return true;
    const std::string name = LowerCase(c.Name());
    const std::string caption = Trim(c.Caption());
    if (name == "orgid" || name == "objid" || name == "g_id" || c.DataType() == dtGuidText) return true;
    // Catches names that end in "guid" with something in front: "billguid" matches, a bare "guid"
    // does not match this test.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, "guid") == 0) return true;
    if (caption.rfind("备用", 0) == 0 || caption == "行版本" || caption == "单位ID" || caption == "组织ID") return true;
    // An ID that refers to another table's row is hidden when its link group also shows a
    // different column of that table, such as a code. With no such partner it stays visible, as
    // the sole sign of the reference.
    if (cs.RefTableID() && cs.RefColumnID() == bcRwID && cs.LinkGroup()) {
        for (int i = 0; i < sets.Count(); ++i) {
            const TK8CtrlColumnSet& other = sets.Items(i);
            if (&other != &cs && other.LinkGroup() == cs.LinkGroup() && other.RefTableID() == cs.RefTableID() &&
                other.RefColumnID() != bcRwID)
                return true;
        }
    }
    return false;
}

// Hides the internal columns of a bill's table, save those the format names.
void HideInternalColumns(int32_t formatID, TK8CtrlColumnSets* sets, const TQELDBTableLabel* head) {
    if (!sets) return;
    // Names are compared in lower case on both sides. A column named by the format is exempt from
    // hiding; its visibility is not changed here.
    std::set<std::string> named;
    auto* ctx = FindCurrentUIContext();
    if (formatID && ctx && ctx->Database().TableExists("jc_billformatfield")) {
        auto rs = ctx->Database().Query("select FieldName from jc_billformatfield where FormatID = ?", {Variant(formatID)});
        for (rs->First(); !rs->Eof(); rs->Next()) named.insert(LowerCase(Trim(rs->Fields(0).AsString())));
    }
    for (int i = 0; i < sets->Count(); ++i) {
        TK8CtrlColumnSet& cs = sets->Items(i);
        if (!named.count(LowerCase(cs.FieldName())) && InternalBillColumn(*sets, cs, head)) cs.SetVisible(false);
    }
}

// Whether a bill field holds no value: null, a blank text, or with
// zeroIsEmpty a number left at 0 (a reference's ID 0 chooses nothing; a
// required amount or quantity is not 0).
bool EmptyBillValue(TK8CacheItem& row, const TK8CtrlColumnSet& cs, bool zeroIsEmpty) {
    // A column the row does not have counts as empty, the same as null.
    const int at = row.IndexOfColumnID(cs.ColumnID());
    if (at < 0 || row.IsNull(at)) return true;
    const TQELDataType t = cs.ColumnLabel().DataType();
    if (t == dtString || t == dtFixedString || t == dtMemo || t == dtWideMemo)
        return Trim(row.GetValue(at).AsString()).empty();
    // A quantity of 0 is empty for FormatRequiredProblems, which passes true, and filled for
    // InvalidData, which passes false.
    if (zeroIsEmpty && (t == dtInteger || t == dtFloat || t == dtCurrency)) return row.GetValue(at).AsDouble() == 0;
    return false;
}

// The empty fields a bill format makes required (jc_billformatfield,
// Required 1): "“供应商”不能为空。" for the head, "第 2 行“数量”不能为空。"
// for a detail row.
std::vector<std::string> FormatRequiredProblems(int32_t formatID, TBizData& data, TK8CtrlColumnSets* head,
                                                TK8CtrlColumnSets* detail) {
    std::vector<std::string> problems;
    auto* ctx = FindCurrentUIContext();
    // An empty answer means nothing stands in the way of the save, which is also the answer where
    // no format, context, head columns or setup table exists.
    if (!formatID || !ctx || !head || !ctx->Database().TableExists("jc_billformatfield")) return problems;
    std::vector<std::string> names;
    auto rs = ctx->Database().Query(
        "select FieldName from jc_billformatfield where FormatID = ? and Required <> 0",
        {Variant(formatID)});
    for (rs->First(); !rs->Eof(); rs->Next()) names.push_back(Trim(rs->Fields(0).AsString()));
    // Falls back to the field name, so the message names something even for a column without a
    // caption.
    auto title = [](const TK8CtrlColumnSet& cs) {
        const std::string caption = cs.ColumnLabel().Caption();
        return caption.empty() ? std::string(cs.FieldName()) : caption;
    };
    if (TK8CacheItem* row = data.GetMasterCacheItem())
        for (const auto& name : names)
            if (TK8CtrlColumnSet* cs = head->FindColumnSet(name); cs && EmptyBillValue(*row, *cs, true))
                problems.push_back(fmt::format("“{}”不能为空。", title(*cs)));
    // Rows are numbered from 1 in the messages: the row at index 1 is reported as 第 2 行.
    if (detail)
        for (int r = 0; r < data.DetailCount(); ++r)
            for (const auto& name : names)
                if (TK8CtrlColumnSet* cs = detail->FindColumnSet(name); cs && EmptyBillValue(data.DetailItem(r), *cs, true))
                    problems.push_back(fmt::format("第 {} 行“{}”不能为空。", r + 1, title(*cs)));
    return problems;
}

// Reads by column name, so the order in kFormatColumns is free, but a name read here has to be in
// that select.
TBillFormat FormatFromRecord(const TQELRecordSet& rs) {
    TBillFormat f;
    f.RwID = int32_t(rs.FieldByName("RwID").AsInteger());
    f.StdCode = rs.FieldByName("StdCode").AsString();
    f.BillName = rs.FieldByName("BillName").AsString();
    f.ModelClassID = ClassID(rs.FieldByName("ModelClassID").AsInt64());
    f.ModelID = rs.FieldByName("ModelID").AsInteger();
    f.BillType = rs.FieldByName("BillType").AsInteger();
    f.MasterTableID = uint32_t(rs.FieldByName("MasterTableID").AsInt64());
    f.DetialTableID = uint32_t(rs.FieldByName("DetialTableID").AsInt64());
    f.AssistTableID = uint32_t(rs.FieldByName("AssistTableID").AsInt64());
    f.TableRelation = rs.FieldByName("TableRelation").AsInteger();
    f.CanInput = rs.FieldByName("CanInput").AsInteger() != 0;
    f.SvcID = uint32_t(rs.FieldByName("SvcID").AsInt64());
    return f;
}
// Ends in a blank so that the callers can append their where clause directly.
constexpr const char* kFormatColumns =
    "select RwID, StdCode, BillName, ModelClassID, ModelID, BillType, MasterTableID, DetialTableID, "
    "AssistTableID, TableRelation, CanInput, SvcID from jc_billformat ";
}  // namespace

std::optional<TBillFormat> FindBillFormat(int32_t formatID) {
    auto rs = CurrentUIContext().Database().Query(std::string(kFormatColumns) + "where RwID = ?", {Variant(formatID)});
    rs->First();
    if (rs->Eof()) return std::nullopt;
    return FormatFromRecord(*rs);
}

// Ordered by row ID because AnswerAcquireDefaultBill takes the first format that fits.
std::vector<TBillFormat> BillFormatsOfModel(int32_t modelID) {
    auto rs = CurrentUIContext().Database().Query(std::string(kFormatColumns) + "where ModelID = ? order by RwID",
                                                  {Variant(modelID)});
    std::vector<TBillFormat> all;
    for (rs->First(); !rs->Eof(); rs->Next()) all.push_back(FormatFromRecord(*rs));
    return all;
}

// Writes the format and, for a new one, leaves the number given to it in f. A new format gets the
// highest number plus one: after 41 comes 42, and an empty table starts at 1.
void SaveBillFormat(TBillFormat& f) {
    auto& db = CurrentUIContext().Database();
    if (f.RwID <= 0) {
        const Variant top = db.QueryValue("select max(RwID) from jc_billformat");
        f.RwID = int32_t((top.IsNull() ? 0 : top.AsInt64()) + 1);
    }
    // Replaces the whole row when the number exists, so f has to carry the values of the other
    // columns too, not just the changed ones.
    db.Execute("insert or replace into jc_billformat (RwID, StdCode, BillName, ModelClassID, ModelID, BillType, "
               "MasterTableID, DetialTableID, AssistTableID, TableRelation, CanInput, SvcID) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {Variant(f.RwID), Variant(f.StdCode), Variant(f.BillName), Variant(int64_t(f.ModelClassID)),
                Variant(f.ModelID), Variant(f.BillType), Variant(int64_t(f.MasterTableID)),
                Variant(int64_t(f.DetialTableID)), Variant(int64_t(f.AssistTableID)), Variant(f.TableRelation),
                Variant(int32_t(f.CanInput ? 1 : 0)), Variant(int64_t(f.SvcID))});
}

// ---- base models -----------------------------------------------------------------------

TQELBaseModel::~TQELBaseModel() { UnregisterObjFilter(); }

TK8UIContext& TQELBaseModel::GetK8Context() const { return CurrentUIContext(); }

// The model joins the filter dispatch before its own hooks run. initialized_ is set last, so after
// a hook that threw, Finalize does nothing.
void TK8BusinessModel::Initialize(TQELFilterParticipant* owner, TQELBase* sender, int param) {
    // An owner that is not registered in the dispatch is treated as none.
    filterOwner_ = owner && owner->IsObjFilterRegistered() ? owner : nullptr;
    RegisterObjFilter(filterOwner_);
    InitModel();
    CustomizeModel();
    CreateNotify(sender, param);
    initialized_ = true;
}

// The flag is cleared first, so a second or nested call returns at once. FinalModel runs while the
// model is still registered.
void TK8BusinessModel::Finalize() {
    if (!initialized_) return;
    initialized_ = false;
    FinalModel();
    UnregisterObjFilter();
    filterOwner_ = nullptr;
}

// False means the model defines no tables and the format's apply; the three arguments are then
// left as they were.
bool TAbstractBusinessModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    (void)master; (void)detail; (void)assist;
    return false;
}
bool TAbstractBusinessModel::DefDefTableRelation(int& relation) const {
    (void)relation;
    return false;
}

bool TBillModelClassInfo::InheritsFrom(const std::type_info& base) const {
    return Type && TypeInheritsFrom(*Type, base);
}

// Lists the registered classes derived from the abstract business model. An entry whose instance
// cannot be made stays in the list with the values TBillModelClassInfo starts with.
std::vector<TBillModelClassInfo> GetAllModel() {
    std::vector<TBillModelClassInfo> all;
    for (const auto& e : ModelRegistry().Entries()) {
        if (!e.Info.Type || !TypeInheritsFrom(*e.Info.Type, typeid(TAbstractBusinessModel))) continue;
        TBillModelClassInfo info;
        info.ClassIDValue = e.Info.ID;
        info.ClassName = e.Info.Name;
        info.Type = e.Info.Type;
        // Class answers come from a bare instance (constructors do no work).
        if (auto m = ModelRegistry().TryCreate(e.Key)) {
            if (auto* bm = dynamic_cast<TAbstractBusinessModel*>(m.get())) {
                info.ModelId = bm->ModelId();
                info.DefaultSvcID = bm->GetDefaultSvcID();
                info.Description = bm->ModelDescription();
            }
        }
        all.push_back(std::move(info));
    }
    return all;
}

// The class named by the format goes before the one named by the atom. With neither, the model
// number decides, but just when one class is registered for it: a number with two classes throws,
// because picking one would be a guess.
ClassID ResolveBillModelClass(int32_t modelNumber, ClassID formatClass, ClassID atomClass) {
    if (formatClass) return formatClass;
    if (atomClass) return atomClass;
    const auto classes = BillModelRegistry().FindAll(uint32_t(modelNumber));
    if (classes.empty()) throw EQELException(fmt::format("单据模型 {} 没有注册。", modelNumber));
    if (classes.size() > 1)
        throw EQELException(fmt::format("单据模型 {} 注册了 {} 个类，请在单据格式中指定模型类。", modelNumber,
                                        classes.size()));
    return classes.front().ID;
}

// ---- TBaseDataModelManager -------------------------------------------------------------------

TBaseDataModelManager& TBaseDataModelManager::Instance() {
    // Built on first use, so registrations made during static initialisation of other units find
    // it ready.
    static TBaseDataModelManager manager;
    return manager;
}
// Removes the table's former entry first, so a table has one model class and the latest
// registration holds.
void TBaseDataModelManager::RegisterModel(uint32_t tableID, ClassID modelClass) {
    UnregisterModel(tableID);
    models_.emplace_back(tableID, modelClass);
}
void TBaseDataModelManager::UnregisterModel(uint32_t tableID) {
    std::erase_if(models_, [tableID](const auto& m) { return m.first == tableID; });
}
ClassID TBaseDataModelManager::ModelOfTable(uint32_t tableID) const {
    for (const auto& [t, c] : models_)
        if (t == tableID) return c;
    return 0;
}

// A new row of a base-data detail screen goes through the base-data model
// of its table: a model on the row's values, whose save check may refuse it
// or fill columns, which the row then takes.
namespace {
// Returns false when the model refuses the row, which then keeps its values. A table without a
// registered model accepts the row unchecked.
bool CheckRowByBaseDataModel(TK8CacheItem& row) {
    const ClassID modelClass = TBaseDataModelManager::Instance().ModelOfTable(row.TableLabel().TableID());
    if (!modelClass) return true;
    std::unique_ptr<TBizModel> model = CreateBillModel(modelClass);
    // Add comes before the values are assigned, because it clears the head and sets the new bill's
    // defaults.
    if (!model->Add()) return false;
    TK8CacheItem* head = model->GetMasterCacheItem();
    // A model whose head is another table cannot judge this row, so the row passes.
    if (!head || head->TableLabel().TableID() != row.TableLabel().TableID()) return true;
    head->Assign(row);
    if (!model->CanSave()) return false;
    // CanSave may have filled columns; copying back gives them to the row.
    row.Assign(*head);
    return true;
}
// The comma expression installs the check as a side effect of initialising the constant, before
// main runs.
const bool kBaseDataRowCheckInstalled = (SetBaseDataRowCheck(CheckRowByBaseDataModel), true);
}  // namespace

// ---- the engine ------------------------------------------------------------------------------

namespace {
// Lines a model added by itself (while a change of the person's ran its
// events, or as a new bill's defaults): one left blank is no line of the
// person's and is not stored. Kept per model while it has any.
struct TModelLines {
    // Addresses used for comparison. A row has to be forgotten before it is freed, or a later row
    // at the same address would pass for one the model added.
    std::vector<const TQELBase*> Lines;
    // True while Add runs DoAdded, so that the lines it inserts are noted as the model's.
    bool Adding = false;
};
std::mutex& ModelLinesLock() {
    static std::mutex lock;
    return lock;
}
// Keyed by the model's address; the destructor erases the entry so that a later model at that
// address starts with none. Callers hold ModelLinesLock while they use the map.
std::map<const TBizModel*, TModelLines>& AllModelLines() {
    static std::map<const TBizModel*, TModelLines> all;
    return all;
}
void ClearModelLines(const TBizModel* m) {
    std::lock_guard<std::mutex> hold(ModelLinesLock());
    AllModelLines().erase(m);
}
void ForgetModelLine(const TBizModel* m, const TQELBase* line) {
    std::lock_guard<std::mutex> hold(ModelLinesLock());
    if (auto it = AllModelLines().find(m); it != AllModelLines().end()) std::erase(it->second.Lines, line);
}
// Switching on creates the entry; switching off just looks it up, so a model without lines gets no
// entry from it.
void SetAddingBill(const TBizModel* m, bool adding) {
    std::lock_guard<std::mutex> hold(ModelLinesLock());
    if (adding) AllModelLines()[m].Adding = true;
    else if (auto it = AllModelLines().find(m); it != AllModelLines().end()) it->second.Adding = false;
}
// Notes the line when it was inserted inside a running change or while a new bill is being set up.
// A line the person inserts directly is not noted and is therefore stored even when blank.
void NoteNewLine(const TBizModel* m, const TQELBase* line, bool inChange) {
    std::lock_guard<std::mutex> hold(ModelLinesLock());
    auto it = AllModelLines().find(m);
    const bool adding = it != AllModelLines().end() && it->second.Adding;
    if (inChange || adding) AllModelLines()[m].Lines.push_back(line);
}
// Returns a copy, so the caller can walk the list after the lock is released.
std::vector<const TQELBase*> ModelLinesOf(const TBizModel* m) {
    std::lock_guard<std::mutex> hold(ModelLinesLock());
    auto it = AllModelLines().find(m);
    return it == AllModelLines().end() ? std::vector<const TQELBase*>{} : it->second.Lines;
}
}  // namespace

TBizModel::TBizModel() : tracer_(std::make_unique<TBizEventTracer>(*this)) {}

TBizModel::~TBizModel() {
    ClearModelLines(this);
    if (initialized_ && !finalized_) {
        // The derived model is gone by now: its release handlers cannot run.
        tracer_->ClearNotifies();
        // An exception leaving a destructor would end the program, so failures of the forced
        // finalize are dropped here.
        try {
            Finalize(true);
        } catch (...) {
        }
    }
}

// Sets the model up once, in a fixed order: join the dispatch, resolve the tables, run the model's
// hooks, define the actions, then send the start notifications. owner is the frame the model
// belongs to; format may be null.
void TBizModel::Initialize(TQELFilterParticipant* owner, const TBillFormat* format, TQELBase* creator, int param) {
    if (initialized_) throw EQELException("单据模型已经初始化。");
    ownerFrame_ = owner;
    // The format is copied, so the caller's may go away. Where it names no model number or class,
    // this model's own are filled in, and the store jobs later carry them.
    if (format) format_ = *format;
    if (!format_.ModelID) format_.ModelID = ModelId();
    if (!format_.ModelClassID) format_.ModelClassID = DefineClassID();
    // DefineObjFilter runs as the model joins the dispatch under its owner.
    RegisterObjFilter(owner && owner->IsObjFilterRegistered() ? owner : nullptr);
    InitModel();
    // InitModel has run by now and can prepare what DefDefTable answers. A model without a head
    // table throws here, before initialized_ is set, so the destructor skips Finalize.
    BuildColumnSets();
    fieldTracer_ = DefineFieldTracerClass();
    // Set before the hooks below, so if one of them throws, the destructor still finalizes what
    // was set up.
    initialized_ = true;
    DoInitialize();
    CustomizeModel();
    DefineDepends();
    // Actions: the promulgator's or the item definitions.
    {
        TActionItemDefiner definer(actions_);
        promulgator_ = DefineActPromulgatorClass();
        // With a promulgator the standard actions are there before its own are defined. Without
        // one the model defines its list, and gets the standard actions if it defined none.
        if (promulgator_) {
            // The platform's actions first, then the promulgator's own.
            definer.AddStandardActions();
            promulgator_->SetModel(this);
            promulgator_->DefineActions(definer);
        } else {
            DefineActionData(definer);
            if (actions_.empty()) definer.AddStandardActions();
        }
        // Runs after the list is complete, so the hook can look at the other actions as well.
        for (auto& item : actions_) AfterActionDefined(*item);
    }
    tracer_->DoNotify(0);
    CreateNotify(creator, param);
    Notify(0);
}

// Returns false just when the clean-up is refused, which force overrides. A model that was not
// initialised, or is already finalized, answers true.
bool TBizModel::Finalize(bool force) {
    if (!initialized_ || finalized_) return true;
    if (!force && !CanCleanup()) return false;
    // Set before the hooks, so a hook that calls Finalize again returns at once.
    finalized_ = true;
    FinalModel();
    DoFinalize();
    tracer_->DoNotify(1);
    UnregisterObjFilter();
    return true;
}

// Settles which tables the bill uses, the model's answer before the format's, and builds data and
// column sets for them. Relation 1 opens the detail table, 2 and above the assist table too.
void TBizModel::BuildColumnSets() {
    uint32_t master = format_.MasterTableID, detail = format_.DetialTableID, assist = format_.AssistTableID;
    uint32_t m = 0, d = 0, a = 0;
    // The three IDs are taken together: a model that answers with a head and no detail drops the
    // format's detail table.
    if (DefDefTable(m, d, a)) {
        master = m;
        detail = d;
        assist = a;
    }
    int relation = format_.TableRelation;
    int r = 0;
    if (DefDefTableRelation(r)) relation = r;
    // A detail table without a stated relation is treated as relation 1; otherwise it would stay
    // closed below.
    if (relation <= 0 && detail) relation = 1;
    const TQELDBTableLabel* ml = master ? &TableLabelByID(master) : nullptr;
    const TQELDBTableLabel* dl = (detail && relation >= 1) ? &TableLabelByID(detail) : nullptr;
    const TQELDBTableLabel* al = (assist && relation >= 2) ? &TableLabelByID(assist) : nullptr;
    if (!ml)
        throw EQELException(fmt::format("单据模型 {} 没有表头数据表。", ClassName()) +
                            SetupHint("jc_billformat", "ModelID", std::to_string(ModelId())));
    // Written back as resolved, because the load, save and delete jobs take their table IDs from
    // format_. With relation 1 and an assist table of 30, AssistTableID becomes 0.
    format_.MasterTableID = master;
    format_.DetialTableID = dl ? detail : 0;
    format_.AssistTableID = al ? assist : 0;
    format_.TableRelation = relation;
    // Destroyed and built again at the same address for the resolved labels. The column sets are
    // created afterwards and get bound to its rows at the end of this method.
    data_.~TBizData();
    new (&data_) TBizData(ml, dl, al);
    // The numbers 0, 1 and 2 mark head, detail and assist; InternalBillColumn relies on 0 being
    // the head.
    masterSets_ = std::make_unique<TK8CtrlColumnSets>(this, 0, *ml);
    if (dl) detailSets_ = std::make_unique<TK8CtrlColumnSets>(this, 1, *dl);
    if (al) assistSets_ = std::make_unique<TK8CtrlColumnSets>(this, 2, *al);
    ApplyFormatFields(format_.RwID, *masterSets_, detailSets_.get());
    for (TK8CtrlColumnSets* sets : {masterSets_.get(), detailSets_.get(), assistSets_.get()})
        HideInternalColumns(format_.RwID, sets, ml);
    RefreshCtrlColumnSets();
}

// Throws instead of handing out null: the sets exist from BuildColumnSets on. The detail and
// assist getters also throw for a bill that has no such table.
TK8CtrlColumnSets& TBizModel::GetMasterCtrlColumnSets() {
    if (!masterSets_) throw EQELException("单据模型尚未初始化。");
    return *masterSets_;
}
TK8CtrlColumnSets& TBizModel::GetDetailCtrlColumnSets() {
    if (!detailSets_) throw EQELException(fmt::format("单据模型 {} 没有明细表。", ClassName()));
    return *detailSets_;
}
TK8CtrlColumnSets& TBizModel::GetAssistCtrlColumnSets() {
    if (!assistSets_) throw EQELException(fmt::format("单据模型 {} 没有辅助表。", ClassName()));
    return *assistSets_;
}

// Binds the column sets to the rows now in data_; needed after rows were replaced, since the sets
// work on the rows they were bound to. With tableID 0 it covers the sets that exist, otherwise
// those of that table.
void TBizModel::RefreshCtrlColumnSets(uint32_t tableID) {
    if (masterSets_ && (!tableID || tableID == masterSets_->TableID()))
        masterSets_->Bind(nullptr, data_.GetMasterCacheItem());
    if (detailSets_ && (!tableID || tableID == detailSets_->TableID())) {
        const int keep = detailSets_->CurrentIndex();
        detailSets_->Bind(data_.GetDetailCacheItems());
        if (keep >= 0 && keep < detailSets_->RowCount()) detailSets_->SetIndexSilently(keep);
    }
    if (assistSets_ && (!tableID || tableID == assistSets_->TableID())) assistSets_->Bind(&data_.GetAssistCacheItems());
}

// Takes over head and rows as a refill: reinited_ is on meanwhile, so RecordUndoStep does nothing.
// The former value is put back, also on an exception, so a refill inside a refill does not end the
// outer one.
void TBizModel::AssignBillData(const TK8CacheItem& head) {
    bool& flag = reinited_;
    const bool old = flag;
    flag = true;
    try {
        data_.Assign(head);
        RefreshCtrlColumnSets();
    } catch (...) {
        flag = old;
        throw;
    }
    flag = old;
}

void TBizModel::ResetDetailData() {
    data_.ResetDetailData();
    RefreshCtrlColumnSets();
}

// A sink that was set goes first. The dialog is created on the first message, so a model that
// reports nothing does not make one.
IBizDialog& TBizModel::MsgLog() {
    if (sink_) return *sink_;
    if (!uiSink_) uiSink_ = std::make_unique<TUIBizDialog>();
    return *uiSink_;
}

// Reads the head's stored version again. The remembered version is cleared first, so an early
// return leaves none and later saves send no version.
void TBizModel::RememberStoredVersion(int32_t rowID) {
    readVersion_ = {};
    const TQELDBTableLabel* master = data_.MasterLabel();
    const TQELDBColumnLabel* v = master ? RowVersionColumn(*master) : nullptr;
    const TQELDBColumnLabel* id = master ? master->FindColumnLabel(bcRwID) : nullptr;
    if (!v || !id || rowID <= 0) return;
    auto& db = CurrentUIContext().Database();
    if (!db.TableExists(master->TableName())) return;  // a store of its own elsewhere
    const Variant stored = db.QueryValue(
        fmt::format("select {} from {} where {} = ?", v->Name(), master->TableName(), id->Name()), {Variant(rowID)});
    // A null version is remembered as 0.
    readVersion_ = {rowID, stored.IsNull() ? 0 : stored.AsInt64()};
}

// Returns without a check when the remembered version belongs to another row or nothing stored is
// loaded.
void TBizModel::RefuseIfChangedSinceRead(int32_t direction) const {
    const int32_t id = LoadedRowID();
    const TQELDBTableLabel* master = data_.MasterLabel();
    const TK8CacheItem* head = data_.GetMasterCacheItem();
    if (id <= 0 || !master || !head || readVersion_.RowID != id) return;
    TBillSymbolData bill;
    NoteBillAsRead(bill, *head);
    // The row ID and version remembered at reading replace what the head row itself says, as the
    // head may have been changed since.
    bill.RowID = id;
    bill.RowVersion = int32_t(readVersion_.Version);
    bill.Direction = direction;
    RefuseBillsChangedSinceRead(CurrentUIContext().Database(), {&bill},
                                [master](int32_t) { return std::string(master->TableName()); });
}

std::vector<std::string> TBizModel::ReadVersionParams() const {
    // A bill that was not read from the store (a new one) has no version to hold.
    const int32_t id = LoadedRowID();
    // The row comparison keeps a version read for one bill from being sent with another.
    if (id <= 0 || readVersion_.RowID != id) return {};
    return {std::to_string(readVersion_.Version)};
}

// 0 stands for a bill that is not stored: no head, no row ID column, or a null value. Add writes 0
// there, so a new bill reads the same way.
int32_t TBizModel::LoadedRowID() const {
    const TK8CacheItem* head = data_.GetMasterCacheItem();
    if (!head) return 0;
    const int c = head->IndexOfColumnID(bcRwID);
    return c < 0 || head->IsNull(c) ? 0 : head->GetValue(c).AsInteger();
}

void TBizModel::SetState(uint8_t state) { ChangeState(state); }

// The state is set before the hooks, which therefore see the new one. An unchanged state calls no
// hook: loading one bill after another while browsing reports nothing here.
void TBizModel::ChangeState(uint8_t state) {
    if (state == state_) return;
    const uint8_t old = state_;
    state_ = state;
    DoStateChanged();
    DoBillStateChanged(old, state);
}

// Opens a bracket in which repaints and item notices are held back. Brackets nest, and each needs
// its EndUpdate, also when an exception passes through.
void TBizModel::BeginUpdate(uint32_t kinds) {
    if (updates_ == 0) {
        updateKinds_ = 0;
        bracketRecorded_ = false;
    }
    // kinds is a bit number: 1 sets the value 2. The mask keeps the shift within 32 bits, so 33
    // sets that same bit.
    updateKinds_ |= 1u << (kinds & 31);
    // Just the outermost bracket switches the drawing off, matching the single switch back on in
    // EndUpdate.
    if (updates_++ == 0) {
        if (masterSets_) masterSets_->DisableInvalidate();
        if (detailSets_) detailSets_->DisableInvalidate();
    }
}

// A call without an open bracket is ignored. The work below runs when the outermost bracket
// closes.
void TBizModel::EndUpdate() {
    if (updates_ == 0) return;
    if (--updates_ == 0) {
        if (masterSets_) masterSets_->EnableInvalidate();
        if (detailSets_) detailSets_->EnableInvalidate();
        // The pending flag is cleared before the hook. The hook runs before the refresh below, so
        // values it changes are shown by that refresh.
        if (itemsChangedPending_) {
            itemsChangedPending_ = false;
            DoItemsChanged();
            if (view_) view_->RefreshGrid();
        }
        if (masterSets_) masterSets_->Refresh();
        if (detailSets_) detailSets_->Refresh();
        updateKinds_ = 0;
        bracketRecorded_ = false;
    }
}

// Inside a bracket the notice is put off, so three inserts in one bracket lead to a single
// DoItemsChanged.
void TBizModel::ItemsChanged() {
    if (updates_ > 0) {
        itemsChangedPending_ = true;
        return;
    }
    DoItemsChanged();
    // The view's grid has a line for every row at once, whoever added it:
    // a new line can be selected without the view being read first.
    if (view_) view_->RefreshGrid();
}

// The noted line addresses go before the rows they point to are freed.
void TBizModel::ClearBill() {
    ClearModelLines(this);
    data_.Clear();
    RefreshCtrlColumnSets();
}

namespace {
// Sets a detail row's head link (clears it for id 0 when asked).
void SetHeadLinkOf(TK8CacheItem& row, const TQELDBTableLabel* head, int32_t id, bool clear = false) {
    // Does nothing for a table without a head link. With clear set the link becomes null and id is
    // ignored; without it, id 0 is written as 0.
    const TQELDBColumnLabel* link = HeadLinkOf(row.TableLabel(), head);
    if (!link) return;
    if (clear) row.SetValue(link->Index(), Variant());
    else row.SetValue(link->Index(), Variant(id));
}
}  // namespace

namespace {
// Sets reinited for the life of a refill.
struct TReinitScope {
    bool& flag;
    // Keeps the former value, so leaving an inner scope does not end an outer refill.
    bool old;
    explicit TReinitScope(bool& f) : flag(f), old(f) { flag = true; }
    ~TReinitScope() { flag = old; }
};
}  // namespace

// Replaces the detail rows by those the bill's select expression finds, or by those linked to
// headID when there is no expression. headID 0 means the expression stands alone; another value
// lets it use the shown head's values.
void TBizModel::LoadDetailsBySelectExpression(int32_t headID) {
    if (!detailSets_) return;
    const TQELDBTableLabel& detail = *data_.DetailLabel();
    IQELRequest request(BillStoreServiceID);
    auto& job = request.Add<TBillInputDataAccessJob>(bsmLoadDetails);
    job.Data.BillTag = format_.RwID;
    job.Data.DetailTableID = detail.TableID();
    if (!query_.SelectExpression().empty()) {
        TBillSelectExpression expr(query_.SelectExpression());
        const TBillSqlCondition cond =
            expr.ToSql(detail, data_.MasterLabel(), headID ? data_.GetMasterCacheItem() : nullptr, "A");
        job.Data.Condition = cond.Sql;
        // The job carries its parameters as texts, so null travels as a marker text that differs
        // from an empty string.
        for (const auto& p : cond.Params) job.Data.Params.push_back(p.IsNull() ? std::string("\x01null") : p.AsString());
    } else {
        const TQELDBColumnLabel* link = HeadLinkOf(detail, data_.MasterLabel());
        // Without a recognised head link, the table's first column is compared with the head's ID.
        job.Data.Condition = "A." + std::string(detail.Columns(link ? link->Index() : 0).Name()) + " = ?";
        job.Data.Params.push_back(std::to_string(headID));
    }
    request.Execute();
    TK8CacheItem* head = data_.GetMasterCacheItem();
    // The old rows are dropped after the request succeeded, so a failed query leaves them in
    // place. Clear removes the rows beneath the head, not the head's own values.
    head->Clear();
    while (job.Count() > 0) head->Add(job.Extract(0));
}

// Shows the stored bill rowID; 0 shows the detail rows without a head. False means CanLoad
// refused. A bill that is not found still returns true, with an empty bill in the idle state, so
// callers that need to know look at the state.
bool TBizModel::Load(int32_t rowID) {
    if (!CanLoad(rowID)) return false;
    // The undo steps are copies of the bill being left and must not be restored over the new one.
    ClearUndo();
    bool found = false;
    {
        TReinitScope scope(reinited_);
        BeginUpdate();
        try {
            ClearModelLines(this);
            data_.Clear();
            RefreshCtrlColumnSets();
            if (rowID != 0) {
                IQELRequest request(BillStoreServiceID);
                auto& job = request.Add<TBillInputDataAccessJob>(bsmLoad);
                job.Data.BillTag = format_.RwID;
                job.Data.MasterTableID = format_.MasterTableID;
                job.Data.DetailTableID = format_.DetialTableID;
                job.Data.RwID = rowID;
                // The assist rows come under an empty row of their table.
                if (const TQELDBTableLabel* assist = data_.AssistLabel()) job.Add(assist->CreateEmptyCacheItem());
                request.Execute();
                // Cleared before the result is looked at, so a bill that is not found leaves no
                // version behind.
                readVersion_ = {};
                if (job.Data.Success && job.Count() > 0) {
                    // The job holds the head first and then one holder row whose children are the
                    // assist rows. Taking the head out moves the holder to index 0.
                    auto row = job.Extract(0);
                    data_.SetHead(std::unique_ptr<TK8CacheItem>(static_cast<TK8CacheItem*>(row.release())));
                    if (data_.AssistLabel() && job.Count() > 0)
                        if (auto* holder = dynamic_cast<TQELCollection*>(job.Items(0)))
                            for (auto& assistRow : holder->ReleaseAll()) data_.GetAssistCacheItems().Add(std::move(assistRow));
                    found = true;
                    const TK8CacheItem* head = data_.GetMasterCacheItem();
                    // Taken from the head just read and not by a second query, so the version
                    // belongs to the values shown.
                    if (const TQELDBColumnLabel* v = RowVersionColumn(*data_.MasterLabel()))
                        if (const int c = head->IndexOfColumnID(v->ColumnID()); c >= 0)
                            readVersion_ = {rowID, head->IsNull(c) ? 0 : head->GetValue(c).AsInt64()};
                }
                // Runs after the head is in place, because the expression may compare with the
                // head's values. Its rows replace those that came with the load.
                if (found && !query_.SelectExpression().empty()) LoadDetailsBySelectExpression(rowID);
            } else {
                LoadDetailsBySelectExpression(0);
            }
            RefreshCtrlColumnSets();
            // Comes after the last row is in, so a freshly loaded bill counts as unchanged.
            data_.CleanOriginalData();
        } catch (...) {
            // Rebinds the sets to the rows that are there now and drops the pending notice, so
            // EndUpdate does not call DoItemsChanged for a half-loaded bill.
            RefreshCtrlColumnSets();
            itemsChangedPending_ = false;
            EndUpdate();
            throw;
        }
        itemsChangedPending_ = false;
        EndUpdate();
    }
    // Outside the refill scope, so changes the model makes in the hooks below are treated as they
    // would be at other times.
    ChangeState(found ? bmsBrowsing : bmsIdle);
    DoLoaded();
    DoFoundBill(rowID);
    // The view's grid shows the bill just loaded at once, whoever reads it
    // next (a screen's page drawn from the grid, not only a print of the bill).
    if (view_) view_->RefreshGrid();
    return true;
}

// Loads the stored bill that has the shown head's key values; if there is none, the shown head
// becomes a new bill. The caller fills the key columns first.
bool TBizModel::Open() {
    // The stored head whose key columns equal the shown head's values.
    TK8CacheItem* head = data_.GetMasterCacheItem();
    const TQELDBTableLabel& master = *data_.MasterLabel();
    // The keys come from the head columns of the select expression, without RwID, or else from the
    // unique columns. An expression using RwID and Code looks for "A.Code = ?".
    std::vector<std::string> keys;
    if (!query_.SelectExpression().empty()) keys = TBillSelectExpression(query_.SelectExpression()).HeadColumns();
    std::erase_if(keys, [](const std::string& k) { return SameText(k, "RwID"); });
    if (keys.empty())
        for (const auto& c : master.GetColumns())
            if (c.HasFlag(cfUnique)) keys.push_back(c.Name());
    int32_t found = 0;
    // Without key columns there is nothing to look up, and the bill is treated as new.
    if (!keys.empty()) {
        IQELRequest request(BillStoreServiceID);
        auto& job = request.Add<TBillInputDataAccessJob>(bsmFindHead);
        job.Data.MasterTableID = master.TableID();
        job.Data.BillTag = format_.RwID;
        std::string cond;
        for (const auto& k : keys) {
            const TQELDBColumnLabel* c = master.FindColumnLabelByName(k);
            if (!c) throw EQELException(fmt::format("表 {} 没有列 {}。", master.TableName(), k));
            cond += (cond.empty() ? "" : " and ") + std::string("A.") + c->Name() + " = ?";
            job.Data.Params.push_back(head->FieldByName(k).AsString());
        }
        job.Data.Condition = cond;
        request.Execute();
        found = job.Data.RwID;
    }
    if (found > 0) return Load(found);
    if (!query_.SelectExpression().empty() && detailSets_) {
        TReinitScope scope(reinited_);
        // -1 is no stored ID, but being other than 0 it lets the expression read the shown head's
        // values.
        LoadDetailsBySelectExpression(-1);
        RefreshCtrlColumnSets();
    }
    ChangeState(bmsNew);
    return true;
}

// Starts an empty bill of this format and lets DoAdded fill in defaults. Returns false, with the
// current bill untouched, when CanAdd refuses.
bool TBizModel::Add() {
    if (!CanAdd()) return false;
    ClearUndo();
    {
        TReinitScope scope(reinited_);
        ClearModelLines(this);
        data_.Clear();
        TK8CacheItem* head = data_.GetMasterCacheItem();
        // Tests the column's type first, so a text column that shares the tag's ID is not
        // overwritten with a number.
        if (BillTagColumn(head->TableLabel()))
            if (auto f = head->FindFieldByColumnID(bcBillTag); f.Item()) f.SetAsInteger(format_.RwID);
        // Row ID 0 is what makes LoadedRowID report the bill as not stored.
        if (auto f = head->FindFieldByColumnID(bcRwID); f.Item()) f.SetAsInteger(0);
        RefreshCtrlColumnSets();
        data_.CleanOriginalData();
    }
    ChangeState(bmsNew);
    // Lines inserted while DoAdded runs are noted as the model's own; the ones left blank are then
    // kept out of the store. The mark is taken off on an exception too, or later lines would count
    // as well.
    SetAddingBill(this, true);
    try {
        DoAdded();
    } catch (...) {
        SetAddingBill(this, false);
        throw;
    }
    SetAddingBill(this, false);
    // What the model filled in is the new bill as it starts: a bill the
    // person leaves untouched has no changes to ask about.
    data_.CleanOriginalData();
    return true;
}

bool TBizModel::Edit() {
    if (state_ != bmsBrowsing) return false;
    if (!CanEdit()) return false;
    // Called while the state is still browsing; the change to editing follows.
    DoBeforeEdit();
    ChangeState(bmsEditing);
    return true;
}

bool TBizModel::Save(IQELRequest* request) {
    if (!IsEditing()) return false;
    return RunSave(request);
}

// Skips the test for an editing state, so a bill that is being browsed can be saved too. The
// checks inside RunSave still apply.
bool TBizModel::ForcibleSave(IQELRequest* request) { return RunSave(request); }

// Checks, stores and takes over the bill. False means it was refused or a handled error occurred;
// an error that HandleSavedException does not take is thrown on. given lets the caller's jobs run
// in the same request.
bool TBizModel::RunSave(IQELRequest* given) {
    if (!CanSave()) return false;
    // Rows the model does not count as filled are dropped.
    if (TK8CacheItem* head = data_.GetMasterCacheItem())
        for (int i = head->Count() - 1; i >= 0; --i)
            if (!IsValidItem(0, i)) {
                // The loop runs from the last row to the first, so a deletion does not move rows
                // still to be tested. The address is forgotten before the row is freed.
                ForgetModelLine(this, &head->ItemAs<TK8CacheItem>(i));
                head->Delete(i);
            }
    // Lines found through the bill's select expression hold what it looks
    // them up by, or they would be saved where the bill never finds them.
    if (TK8CacheItem* head = data_.GetMasterCacheItem(); head && head->Count() > 0 && !query_.SelectExpression().empty())
        TakeSelectExpressionKeys(query_.SelectExpression(), *head);
    RefreshCtrlColumnSets();
    // A field the format makes required refuses the save while empty,
    // naming the row and the field.
    if (const auto problems = FormatRequiredProblems(format_.RwID, data_, masterSets_.get(), detailSets_.get());
        !problems.empty()) {
        for (const auto& p : problems) MsgLog().LogMsg(2, p);
        return false;
    }
    // A value the store cannot keep as it is (a text past its column, a
    // number past the store's decimals) refuses the save, never cut.
    if (const auto problems = StoredValueProblems(data_); !problems.empty()) {
        for (const auto& p : problems) MsgLog().LogMsg(2, p);
        return false;
    }
    IQELRequest own(BillStoreServiceID);
    IQELRequest& request = given ? *given : own;
    // Marks where this bill's jobs start. With 2 jobs already in the caller's request, the search
    // below begins at index 2 and cannot pick up another bill's save.
    const int firstOwn = request.JobCount();
    ExtSavedRequest(request);
    // Stays null when an overriding ExtSavedRequest adds no save job; the bill then keeps its
    // rows, and the lines noted as the model's are kept.
    TBillInputDataAccessJob* saveJob = nullptr;
    for (int i = firstOwn; i < request.JobCount(); ++i)
        if (auto* j = dynamic_cast<TBillInputDataAccessJob*>(&request.Jobs(i)); j && j->Method() == bsmSave) saveJob = j;
    auto& db = CurrentUIContext().Database();
    // Spans the request and CheckSavedBill, so a refusal after storing still undoes what was
    // stored.
    TSqlDatabase::Transaction tx(db);
    // The store saves a copy of the bill (ExtSavedRequest), which takes the
    // bill's place once saved; the bill as it stood comes back in place when
    // the save is rolled back.
    std::unique_ptr<TK8CacheItem> before;
    std::vector<std::unique_ptr<TQELBase>> assistBefore;
    bool assistReplaced = false;
    // Puts back what was swapped. If the request failed before the swap, before is null and
    // nothing was replaced, so this just rebinds the sets.
    auto restore = [&] {
        if (before) data_.SetHead(std::move(before));
        if (assistReplaced) {
            data_.GetAssistCacheItems().Clear();
            for (auto& row : assistBefore) data_.GetAssistCacheItems().Add(std::move(row));
        }
        RefreshCtrlColumnSets();
    };
    try {
        request.Execute();
        if (saveJob && saveJob->Count() > 0) {
            // The saved head with the row IDs the store gave, and the saved
            // assist rows.
            auto saved = saveJob->Extract(0);
            std::unique_ptr<TQELBase> savedAssist = saveJob->Count() > 0 ? saveJob->Extract(0) : nullptr;
            // ReplaceHead hands back the former head, which is kept alive until the save is
            // settled.
            before = data_.ReplaceHead(std::unique_ptr<TK8CacheItem>(static_cast<TK8CacheItem*>(saved.release())));
            if (auto* holder = dynamic_cast<TQELCollection*>(savedAssist.get()); holder && data_.AssistLabel()) {
                assistBefore = data_.GetAssistCacheItems().ReleaseAll();
                assistReplaced = true;
                for (auto& row : holder->ReleaseAll()) data_.GetAssistCacheItems().Add(std::move(row));
            }
            RefreshCtrlColumnSets();
        }
        // Runs after the swap and before the commit: the check sees the bill with its stored row
        // IDs and can still turn the save down.
        if (!CheckSavedBill()) {
            tx.Rollback();
            restore();
            return false;
        }
        tx.Commit();
    } catch (const EBizSilentAbort&) {
        // A silent abort ends the save with false and without a message from here.
        tx.Rollback();
        restore();
        return false;
    } catch (const EQELException& e) {
        // Rollback and restore come first, so the handler below meets the bill as it was before
        // the save.
        tx.Rollback();
        restore();
        if (HandleSavedException(e.what())) return false;
        throw;
    }
    // The noted addresses belong to the former rows, which have been replaced by the saved ones.
    if (saveJob) ClearModelLines(this);
    data_.CleanOriginalData(std::move(before));
    // Earlier steps hold the bill from before the save, without the row IDs given since.
    ClearUndo();
    ChangeState(bmsBrowsing);
    DoSaved();
    // The version as saved, and as the model's own steps after the save
    // (services it ran, fix-ups of the stored head) left it: this person's
    // next save holds to it.
    RememberStoredVersion(LoadedRowID());
    return true;
}

namespace {
// A line holding nothing but its keys: every other value empty, zero or as
// a new line has it.
bool BlankBillLine(const TK8CacheItem& row, const TQELDBTableLabel* head) {
    const TQELDBTableLabel& label = row.TableLabel();
    const TQELDBColumnLabel* link = HeadLinkOf(label, head);
    // A new row of the table, used to recognise values that are just the column's defaults.
    auto fresh = label.CreateEmptyCacheItem();
    for (int c = 0; c < label.ColumnCount(); ++c) {
        const TQELDBColumnLabel& col = label.Columns(c);
        // Row ID, version, format tag and head link do not count as content, and neither does
        // null.
        if (col.ColumnID() == bcRwID || col.ColumnID() == bcRwVrsn || IsRowVersionColumn(col, label) ||
            &col == BillTagColumn(label) || &col == link ||
            row.IsNull(c))
            continue;
        const Variant v = row.GetValue(c);
        // Compared as text, so a line still holding the default 1 in some column remains blank.
        if (!fresh->IsNull(c) && fresh->GetValue(c).AsString() == v.AsString()) continue;
        switch (col.DataType()) {
            case dtString:
            case dtFixedString:
            case dtMemo:
            case dtWideMemo:
                if (Trim(v.AsString()).empty()) continue;
                return false;
            case dtInteger:
            case dtSmallInt:
            case dtLargeInt:
            case dtFloat:
            case dtCurrency:
            case dtBoolean:
            case dtDateTime: {
                // Zero is recognised from the text first, so "0.00" counts as blank while "2"
                // makes the line a filled one. Values that are not text are also compared as
                // numbers.
                double n = 0;
                if (TryStrToFloat(v.AsString(), n) && n == 0) continue;
                if (v.Type() != VarType::Text && v.AsDouble() == 0) continue;
                return false;
            }
            // For the other data types a value that differs from the default counts as filled.
            default: return false;
        }
    }
    return true;
}

// The bill as the store keeps it: a copy without the lines the model added
// by itself that nobody filled (the bill itself keeps them until the save
// went through, so a failed save leaves it as it was).
std::unique_ptr<TK8CacheItem> HeadToStore(const TBizModel& model, const TBizData& data) {
    // The clone has rows in the same order as the original, which lets the loop below find a line
    // by address in the original and delete it by index in the copy.
    auto copy = data.CloneHead();
    const std::vector<const TQELBase*> lines = ModelLinesOf(&model);
    if (lines.empty() || !copy) return copy;
    const TK8CacheItem* head = data.GetMasterCacheItem();
    // Runs backwards so that a deletion in the copy does not shift the indexes still to be
    // visited.
    for (int i = head->Count() - 1; i >= 0; --i) {
        const auto& line = head->ItemAs<TK8CacheItem>(i);
        if (std::find(lines.begin(), lines.end(), static_cast<const TQELBase*>(&line)) != lines.end() &&
            BlankBillLine(line, data.MasterLabel()))
            copy->Delete(i);
    }
    return copy;
}
}  // namespace

// Adds the bill's save job to the request. The job gets the head copy first and the assist holder
// second; RunSave takes them out again in that order.
void TBizModel::ExtSavedRequest(IQELRequest& request) {
    auto& job = request.AddFor<TBillInputDataAccessJob>(bsmSave, BillStoreServiceID);
    job.Data.BillTag = format_.RwID;
    job.Data.ModelID = format_.ModelID;
    job.Data.MasterTableID = format_.MasterTableID;
    job.Data.DetailTableID = format_.DetialTableID;
    // Carries the version remembered at reading, or nothing for a bill not read from the store.
    job.Data.Params = ReadVersionParams();
    job.Add(HeadToStore(*this, data_));
    // The assist rows go as the bill's further table: an empty row of it
    // holding copies of them.
    if (const TQELDBTableLabel* assist = data_.AssistLabel()) {
        auto holder = assist->CreateEmptyCacheItem();
        TQELCollection& rows = data_.GetAssistCacheItems();
        for (int i = 0; i < rows.Count(); ++i) {
            auto copy = assist->CreateEmptyCacheItem();
            // Copies are sent, so the rows of the bill stay where they are until the save went
            // through.
            copy->AssignSelfAndSub(rows.ItemAs<TK8CacheItem>(i));
            holder->Add(std::move(copy));
        }
        job.Add(std::move(holder));
    }
}


// Leaves the current work: a stored bill being edited is loaded again as stored, anything else is
// cleared and the model goes idle. It asks no question itself.
bool TBizModel::Reset(int flag) {
    (void)flag;
    const int32_t id = LoadedRowID();
    if (state_ == bmsEditing && id > 0) return Load(id);
    ClearUndo();
    {
        TReinitScope scope(reinited_);
        ClearBill();
        data_.CleanOriginalData();
    }
    ChangeState(bmsIdle);
    return true;
}

// Sends the delete with the remembered version, as a save does. Deleted calls it inside its own
// error handling, so an override may throw.
void TBizModel::HandleDelete() {
    IQELRequest request(BillStoreServiceID);
    auto& job = request.Add<TBillInputDataAccessJob>(bsmDelete);
    job.Data.BillTag = format_.RwID;
    job.Data.MasterTableID = format_.MasterTableID;
    job.Data.DetailTableID = format_.DetialTableID;
    job.Data.RwID = LoadedRowID();
    job.Data.Params = ReadVersionParams();
    // The assist rows go with the head.
    if (const TQELDBTableLabel* assist = data_.AssistLabel()) job.Add(assist->CreateEmptyCacheItem());
    request.Execute();
}

// Deletes the loaded bill and clears the model. Returns false when nothing stored is loaded,
// CanDelete refuses, or the delete fails; the bill then stays shown.
bool TBizModel::Deleted() {
    const int32_t id = LoadedRowID();
    if (id <= 0 || !CanDelete()) return false;
    // Worked out while the bill is still loaded. Attachments are deleted with the bill when they
    // are filed under this very head row, not when the model points to another table or row.
    const bool ownAttachments = DefineAcsrisTableID() == format_.MasterTableID && DefineAcsrisRwID() == id;
    try {
        HandleDelete();
        if (ownAttachments) TBillAttachments(format_.MasterTableID, id).DeleteAll();
    } catch (const EBizSilentAbort&) {
        return false;
    } catch (const std::exception& e) {
        // The model's handler may take the error; otherwise it is reported with the reason. In
        // both cases the exception ends here.
        if (!HandleException(e)) MsgLog().LogMsg(3, std::string("删除单据失败[") + e.what() + "]");
        return false;
    }
    ClearUndo();
    {
        TReinitScope scope(reinited_);
        ClearBill();
        data_.CleanOriginalData();
    }
    ChangeState(bmsIdle);
    DoDeleted();
    // Uses the ID saved at the start, since clearing the bill has set LoadedRowID back.
    DoDeletedBill(id);
    return true;
}

// Inserts up to count blank detail rows at position; table 0 is the one it accepts. It stops at
// the first row CanAddItem refuses and keeps those already in, so true means at least one was
// added.
bool TBizModel::InsertItem(int table, int position, int count) {
    if (table != 0 || !detailSets_ || count <= 0) return false;
    TK8CacheItem* head = data_.GetMasterCacheItem();
    // A negative or too large position means the end, which is how the add-row action calls it
    // with -1.
    if (position < 0 || position > head->Count()) position = head->Count();
    bool any = false;
    for (int k = 0; k < count; ++k) {
        const int at = position + k;
        if (!CanAddItem(0, at)) break;
        // Recorded once and before the first row goes in, so a single undo takes the whole call
        // back.
        if (!any) RecordUndoStep();
        auto row = data_.DetailLabel()->CreateEmptyCacheItem();
        SetHeadLinkOf(*row, data_.MasterLabel(), LoadedRowID());
        // A change step that is open means the row comes from the model's reaction to a change.
        // The address noted stays right, because moving the pointer into the head does not move
        // the row.
        NoteNewLine(this, row.get(), changeDepth_ > 0);
        head->Insert(at, std::move(row));
        // The new row is bound and current before DoItemAdded, so the hook can fill it through the
        // column sets.
        detailSets_->Bind(head);
        detailSets_->SetIndexSilently(at);
        any = true;
        DoItemAdded();
    }
    if (any) ItemsChanged();
    return any;
}

// Deletes count rows from position on, reading the same position again because later rows move up.
// From 5 rows, position 2 and count 4 remove three rows and then stop at the end.
bool TBizModel::DeleteItem(int table, int position, int count) {
    if (table != 0 || !detailSets_ || count <= 0) return false;
    TK8CacheItem* head = data_.GetMasterCacheItem();
    bool any = false;
    for (int k = 0; k < count; ++k) {
        if (position < 0 || position >= head->Count()) break;
        // Two refusals are possible: CanDelItem, and then DoBeforeItemDelete, which clears allow
        // or throws a silent abort. Rows deleted before the refusal stay deleted.
        bool allow = CanDelItem(0, position);
        try {
            if (allow) DoBeforeItemDelete(0, position, allow);
        } catch (const EBizSilentAbort&) {
            allow = false;
        }
        if (!allow) break;
        if (!any) RecordUndoStep();
        ForgetModelLine(this, &head->ItemAs<TK8CacheItem>(position));
        head->Delete(position);
        detailSets_->Bind(head);
        // The row that moved up becomes current, or the last one if the end was deleted; with no
        // rows left the index is -1.
        detailSets_->SetIndexSilently(std::min(position, head->Count() - 1));
        any = true;
        DoItemDeleted();
    }
    if (any) ItemsChanged();
    return any;
}

bool TBizModel::PrintBill(int kind) {
    (void)kind;
    ++prints_;
    return true;
}

namespace {
// Brackets each part, so an "or" inside one cannot reach into the next: "a=1" and "b=2 or c=3"
// become "(a=1) and (b=2 or c=3)". Blank parts are skipped.
void AndCondition(std::string& all, const std::string& c) {
    if (Trim(c).empty()) return;
    all += (all.empty() ? "(" : " and (") + c + ")";
}
}  // namespace

std::string TBizModel::CaseConditions(const std::string& alias) {
    std::string all;
    const auto filters = browseFilters_.filters_;  // a filter may unregister itself
    for (const auto& [handle, f] : filters) {
        std::string c;
        f(alias, c);
        AndCondition(all, c);
    }
    return all;
}

// Joins the model's own filter with those of the registered browse filters. The mark "****" stands
// for the table alias: "****.State=1" becomes "(A.State=1)" for alias A. Empty means no
// restriction.
std::string TBizModel::BrowseCondition(const std::string& alias) {
    std::string all;
    AndCondition(all, StringReplace(GetBrowseFilter(alias), "****", alias, rfReplaceAll));
    AndCondition(all, CaseConditions(alias));
    return all;
}

// Gives the IDs of the bills the person may step through, limited to this format where the table
// has a tag column and to the browse condition.
std::vector<int32_t> TBizModel::BrowseBillIDs() {
    const TQELDBTableLabel& master = *data_.MasterLabel();
    std::string cond;
    TSqlParams params;
    if (const TQELDBColumnLabel* tag = BillTagColumn(master)) {
        cond = std::string("A.") + tag->Name() + " = ?";
        params.push_back(Variant(format_.RwID));
    }
    const std::string filter = BrowseCondition("A");
    // The browse condition comes with its parts in brackets, so it can be joined to the tag
    // condition with a plain "and".
    if (!filter.empty()) cond = cond.empty() ? filter : cond + " and " + filter;
    std::string sql = fmt::format("select A.{} from {} A", master.Columns(0).Name(), master.TableName());
    if (!cond.empty()) sql += " where " + cond;
    // The ascending order matters: stepping to the prior or next bill uses it, and the locate
    // action searches the list by halves.
    sql += " order by 1";
    auto rs = CurrentUIContext().Connection().OpenRecordSet(sql, params);
    std::vector<int32_t> ids;
    for (rs->First(); !rs->Eof(); rs->Next()) ids.push_back(rs->Fields(0).AsInteger());
    return ids;
}

// ---- actions --------------------------------------------------------------------------------

TActionCollectionItem* TBizModel::FindAction(int actionID) const {
    for (const auto& a : actions_)
        if (a->ActionID == actionID) return a.get();
    return nullptr;
}

// An action has one handler; binding again replaces it. A bound handler is used in place of the
// standard handling in both UpdateActions and ExecuteAction.
void TBizModel::BindAction(int actionID, TActionHandler handler) {
    for (auto& [id, h] : handlers_)
        if (id == actionID) {
            h = std::move(handler);
            return;
        }
    handlers_.emplace_back(actionID, std::move(handler));
}

// Changes the item alone. Handlers are looked up by the item's current ID, and entries in
// handlers_ keep the ID they were bound with.
void TBizModel::ChangeActionID(int oldID, int newID) {
    if (auto* a = FindAction(oldID)) a->ActionID = newID;
}

// The pointer reaches into handlers_ and may become invalid when BindAction adds another entry.
const TBizModel::TActionHandler* TBizModel::FindHandler(int actionID) const {
    for (const auto& [id, h] : handlers_)
        if (id == actionID) return &h;
    return nullptr;
}

namespace {
// The number of the bill the model shows (empty while it has none).
std::string ShownBillNumber(TBizModel& model) {
    const TQELDBColumnLabel* col = BillNumberColumn(*model.BillDataObj().MasterLabel());
    TK8CacheItem* head = model.BillDataObj().GetMasterCacheItem();
    return col && head && !head->IsNull(col->Index()) ? Trim(head->GetValue(col->Index()).AsString()) : std::string();
}

// A bill being edited with changes is left only after the person chose to
// save them (and they were saved) or to drop them.
bool LeaveChangedBill(TBizModel& model) {
    // True means the bill may be left. Choosing to save gives the result of the save, so a refused
    // save keeps the person on the bill.
    if (!model.IsEditing() || !model.DataIsChanged()) return true;
    switch (model.MsgLog().QueryMsg("单据数据已经改变，是否保存？")) {
        case bqYes: return model.Save();
        case bqNo: return true;
        default: return false;
    }
}
}  // namespace

// Standard handling of an action in two modes: 1 works out info.Enabled, other values carry the
// action out. The result tells whether the ID is known, not whether the action succeeded.
bool TBizModel::StandardAction(int actionID, TQELUIActionInfo& info, int mode) {
    const bool stored = LoadedRowID() > 0;
    const bool editing = IsEditing();
    // A new bill is left for a stored one as a bill is closed: its changes
    // are offered for saving first. A stored bill being edited is saved or
    // undone before the person moves on.
    const bool leavable = !editing || state_ == bmsNew;
    auto navigate = [this](int which) {
        const std::vector<int32_t> ids = BrowseBillIDs();
        if (ids.empty()) return K8MsgHint("没有可以浏览的单据。");
        const auto at = std::find(ids.begin(), ids.end(), LoadedRowID());
        // 0 serves for the first bill. With IDs 3, 7 and 9 and bill 7 shown, prior gives 3 and
        // next 9; from 9, next stays at 9; from a new bill, prior gives 9.
        size_t i = 0;
        // A bill not among them (a new one) comes after the stored ones.
        if (which == baLast || (which == baPrior && at == ids.end())) i = ids.size() - 1;
        else if (which == baPrior) i = at == ids.begin() ? 0 : size_t(at - ids.begin()) - 1;
        else if (which == baNext) i = at == ids.end() ? ids.size() - 1 : std::min(size_t(at - ids.begin()) + 1, ids.size() - 1);
        if (LeaveChangedBill(*this)) Load(ids[i]);
    };
    // 定位: the person names the bill by its number among the bills the
    // window browses (they are offered in the question), and it is loaded.
    auto locate = [this] {
        const std::vector<int32_t> ids = BrowseBillIDs();
        if (ids.empty()) return K8MsgHint("没有可以定位的单据。");
        const TQELDBTableLabel& master = *data_.MasterLabel();
        const TQELDBColumnLabel* code = BillNumberColumn(master);
        std::vector<std::pair<int32_t, std::string>> bills;  // id, number (or place)
        if (code) {
            // Reads the numbers of the whole table and keeps the rows whose ID is among the
            // browsed ones. Bills without a number are left out, as they could not be named.
            auto rs = CurrentUIContext().Connection().OpenRecordSet(
                fmt::format("select A.{}, A.{} from {} A order by 1", master.Columns(0).Name(), code->Name(), master.TableName()));
            for (rs->First(); !rs->Eof(); rs->Next())
                if (std::binary_search(ids.begin(), ids.end(), rs->Fields(0).AsInteger()))
                    if (std::string number = Trim(rs->Fields(1).AsString()); !number.empty())
                        bills.emplace_back(rs->Fields(0).AsInteger(), std::move(number));
        } else {
            // Without a number column a bill is named by its place in the list, counted from 1.
            for (size_t i = 0; i < ids.size(); ++i) bills.emplace_back(ids[i], std::to_string(i + 1));
        }
        if (bills.empty()) return K8MsgHint("没有带编号的单据可以定位。");
        std::string offered;
        // The question lists 30 bills at the most, but the answer is compared with the full list.
        for (size_t i = 0; i < bills.size() && i < 30; ++i) offered += (i ? "、" : "") + bills[i].second;
        if (bills.size() > 30) offered += "……";
        std::string value;
        const std::string prompt = (code ? "单据编号（" : "第几张（") + offered + "）";
        if (!InputQuery("定位", prompt, value)) return;
        value = Trim(value);
        // Upper and lower case are not told apart, and the first match in ID order is loaded.
        for (const auto& [id, number] : bills)
            if (SameText(number, value)) {
                if (LeaveChangedBill(*this)) Load(id);
                return;
            }
        K8MsgHint(code ? "没有编号为“" + value + "”的单据。" : "没有第“" + value + "”张单据。");
    };
    // 删除 asks first, naming the bill.
    auto remove = [this] {
        const std::string number = ShownBillNumber(*this);
        // Declining leaves the bill alone. Deleted makes its own checks and reports failures, so
        // its result is not needed here.
        if (!MsgLog().AskMsg("确实要删除单据" + BillNamed(number, LoadedRowID()) + "吗？")) return;
        Deleted();
    };
    switch (actionID) {
        case baAdd: if (mode == 1) info.Enabled = !editing; else Add(); return true;
        case baModify: if (mode == 1) info.Enabled = state_ == bmsBrowsing && stored; else Edit(); return true;
        case baDelete: if (mode == 1) info.Enabled = state_ == bmsBrowsing && stored; else remove(); return true;
        case baSave: if (mode == 1) info.Enabled = editing; else Save(); return true;
        case baPrint: case baPreview: if (mode == 1) info.Enabled = stored; else PrintBill(0); return true;
        // Add-row appends; insert-row puts the new row before the current one, or at the top when
        // none is current. The detail set is used without a test, relying on the mode 1 answer
        // having been asked first.
        case baAddRow: case baInsertRow:
            if (mode == 1) info.Enabled = editing && detailSets_;
            else InsertItem(0, actionID == baAddRow ? -1 : std::max(0, detailSets_->CurrentIndex()), 1);
            return true;
        case baDeleteRow:
            if (mode == 1) info.Enabled = editing && detailSets_ && detailSets_->RowCount() > 0;
            else DeleteItem(0, detailSets_->CurrentIndex(), 1);
            return true;
        case baFirst: case baPrior: case baLast:
            if (mode == 1) info.Enabled = leavable; else navigate(actionID);
            return true;
        case baNext:  // nothing follows a new bill
            if (mode == 1) info.Enabled = !editing; else navigate(actionID);
            return true;
        case baLocate: if (mode == 1) info.Enabled = leavable; else locate(); return true;
        case baRefresh: if (mode == 1) info.Enabled = !editing && stored; else Load(LoadedRowID()); return true;
        case baClose: if (mode == 1) info.Enabled = true; else Reset(0); return true;
        case baUndo: if (mode == 1) info.Enabled = CanUndo(); else Undo(); return true;
        case baRedo: if (mode == 1) info.Enabled = CanRedo(); else Redo(); return true;
        case baCopy:
            if (mode == 1) info.Enabled = (stored || editing) && CanCopyBill();
            else CopyBill();
            return true;
        case baPaste: if (mode == 1) info.Enabled = editing && CanPasteBill(); else PasteBill(); return true;
        case baDraftSave: if (mode == 1) info.Enabled = stored || editing; else SaveDraft(); return true;
        case baDraftLoad: if (mode == 1) info.Enabled = editing && HasDraft(); else LoadDraft(); return true;
        case baAttachments:
            // Attachments are filed under a stored row's ID, so a new bill cannot have them yet.
            if (mode == 1) info.Enabled = DefineAcsrisRwID() > 0 && state_ != bmsNew;
            else ShowAttachments();
            return true;
        case baLiquidate:
            if (mode == 1) info.Enabled = editing && detailSets_ && liquidateSource_.FormatID != 0;
            else Liquidate();
            return true;
        default: return false;
    }
}

// Refreshes the state of the actions. An item's own OnUpdate goes first, then a bound handler,
// then the standard handling; an action that none of them knows keeps its state.
void TBizModel::UpdateActions() {
    for (auto& a : actions_) {
        if (a->Style == aisSeparator) continue;
        if (a->OnUpdate) {
            a->OnUpdate(*a);
            continue;
        }
        // The handlers work on this copy, and the values are taken back into the item afterwards.
        TQELUIActionInfo info{a->ActionID, a->Enabled, a->Checked, a->Caption, a->ImageIndex, {}};
        if (const auto* h = FindHandler(a->ActionID)) (*h)(*this, info, 1);
        else if (!StandardAction(a->ActionID, info, 1)) continue;
        a->Enabled = info.Enabled;
        a->Checked = info.Checked;
        a->Caption = info.Caption;
        a->ImageIndex = info.ImageIndex;
    }
}

// Runs an action in the same order of precedence as UpdateActions. Returns false for an unknown,
// disabled or separator item, and for one that nothing handles.
bool TBizModel::ExecuteAction(int actionID) {
    TActionCollectionItem* a = FindAction(actionID);
    if (!a || !a->Enabled || a->Style == aisSeparator) return false;
    if (a->OnExecute) {
        // Set before the call, so a handler shared by several items can tell which one was chosen.
        if (promulgator_) promulgator_->TriggerCaption = a->Caption;
        a->OnExecute(*a);
        return true;
    }
    TQELUIActionInfo info{a->ActionID, a->Enabled, a->Checked, a->Caption, a->ImageIndex, a->Caption};
    if (const auto* h = FindHandler(actionID)) {
        (*h)(*this, info, 2);
        return true;
    }
    // The designer's own handling of the standard actions, when enabled.
    TQELUIActionInfo probe = info;
    // Asks for the state again instead of relying on the last UpdateActions, since the bill may
    // have changed in between.
    if (!StandardAction(actionID, probe, 1)) {
        // A drop-down button that does nothing of its own opens its entries:
        // the person is told which to choose.
        if (a->Style == aisDropDown) {
            std::string entries;
            auto it = std::find_if(actions_.begin(), actions_.end(), [a](const auto& p) { return p.get() == a; });
            // The entries of a drop-down are the items after it in the same group, up to a
            // separator or the next drop-down. Hidden ones are not named in the message.
            for (++it; it != actions_.end() && (*it)->Style != aisSeparator && (*it)->Style != aisDropDown &&
                       (*it)->Group == a->Group;
                 ++it)
                if ((*it)->Visible) entries += (entries.empty() ? "“" : "、“") + (*it)->Caption + "”";
            if (!entries.empty()) MsgLog().LogMsg(1, fmt::format("“{}”下有{}，请选择其中的一项。", a->Caption, entries));
        }
        return false;
    }
    if (!probe.Enabled) return false;
    return StandardAction(actionID, info, 2);
}

// Appends an item and returns it for further settings. The list holds pointers, so the reference
// stays valid while more items are added.
TActionCollectionItem& TActionItemDefiner::AddItem(int actionID, std::string caption, int imageIndex,
                                                   std::string shortCut, bool visible, int style, int group) {
    auto item = std::make_unique<TActionCollectionItem>();
    item->ActionID = actionID;
    item->Caption = std::move(caption);
    item->ImageIndex = imageIndex;
    item->ShortCut = std::move(shortCut);
    item->Visible = visible;
    item->Style = style;
    item->Group = group;
    items_->push_back(std::move(item));
    return *items_->back();
}
// The ID 0 is shared by the separators; UpdateActions and ExecuteAction recognise them by their
// style.
TActionCollectionItem& TActionItemDefiner::AddSeparator(int group) {
    return AddItem(0, "-", -1, {}, true, aisSeparator, group);
}
// Adds print and preview, and the print setup too when n is 3 or more.
void TActionItemDefiner::RegPrintActionData(int n) {
    AddItem(baPrint, "打印", 5, "Ctrl+P", true, aisButton, 0);
    AddItem(baPreview, "预览", 6, {}, true, aisButton, 0);
    if (n >= 3) AddItem(baPrintSetup, "打印设置", 7, {}, true, aisButton, 0);
}
void TActionItemDefiner::AddStandardActions() {
    // Category texts group the items for the view ("基本", "导航", ...).
    auto in = [](TActionCollectionItem& item, const char* group) { item.Category = group; };
    in(AddItem(baAdd, "新增", 45, "Ctrl+N"), "基本");
    in(AddItem(baModify, "修改", 42, "Ctrl+E"), "基本");
    in(AddItem(baDelete, "删除", 33, "Ctrl+D"), "基本");
    in(AddItem(baSave, "保存", 13, "Ctrl+S"), "基本");
    AddSeparator();
    // RegPrintActionData returns no items, so the index where they start is kept to give them
    // their category afterwards.
    const size_t printFrom = items_->size();
    RegPrintActionData(2);
    for (size_t i = printFrom; i < items_->size(); ++i) (*items_)[i]->Category = "打印";
    AddSeparator();
    in(AddItem(baAddRow, "增行", 66), "明细");
    in(AddItem(baInsertRow, "插行", 62), "明细");
    in(AddItem(baDeleteRow, "删行", 61), "明细");
    AddSeparator();
    in(AddItem(baUndo, "撤销", 30, "Ctrl+Z"), "编辑");
    in(AddItem(baRedo, "重做", 31, "Ctrl+Y"), "编辑");
    in(AddItem(baCopy, "复制", 28, "Ctrl+Shift+C"), "编辑");
    in(AddItem(baPaste, "粘贴", 29, "Ctrl+Shift+V"), "编辑");
    in(AddItem(baDraftSave, "存草稿", 14), "编辑");
    in(AddItem(baDraftLoad, "取草稿", 15), "编辑");
    in(AddItem(baAttachments, "附件", 59), "编辑");
    AddSeparator();
    in(AddItem(baFirst, "首张", 57, "Ctrl+F11"), "导航");
    in(AddItem(baPrior, "上张", 56, "F11"), "导航");
    in(AddItem(baNext, "下张", 58, "F12"), "导航");
    in(AddItem(baLast, "末张", 55), "导航");
    in(AddItem(baLocate, "定位", 22, "Ctrl+F"), "导航");
    in(AddItem(baRefresh, "刷新", 37), "导航");
    AddSeparator();
    in(AddItem(baClose, "关闭", 52), "基本");
}

void TActionItemDefiner::RegLiquidateActionData(int n) {
    (void)n;
    AddItem(baLiquidate, "引用", 18, {}, true, aisDropDown, 0);
}

// ---- the designer's atoms ---------------------------------------------------------------------

void TBizModel::DefineObjFilter(TQELObjFilterDefiner& definer) {
    // The base's handlers are defined first. This runs from RegisterObjFilter in Initialize,
    // before InitModel.
    TAbstractBusinessModel::DefineObjFilter(definer);
    definer.Define(this, &TBizModel::FilterRecallFrame);
}

void TBizModel::FilterRecallFrame(TQELFilterEvent& e, TBillViewRecallFrameFilterAtom& atom) {
    // Answers just for this model, in mode 1, while nobody else has answered and a view exists;
    // otherwise the event passes on untouched.
    if (e.Mode != 1 || e.Handled || atom.Model != this || !view_) return;
    atom.Container = &view_->BrowsePlace();
    e.Handled = true;
}

// ---- undo and redo ---------------------------------------------------------------------------

namespace {
// Number of undo steps kept. Each is a full copy of the bill, and when the 101st is recorded the
// oldest is dropped.
constexpr size_t kUndoDepth = 100;
}

void TBizModel::ClearUndo() {
    undo_.clear();
    redo_.clear();
    bracketRecorded_ = false;
}

// Has to be called before the change, because it stores the bill as it stands. Refills, restores
// and bills that are not being edited record nothing.
void TBizModel::RecordUndoStep() {
    if (!IsEditing() || reinited_ || restoring_ || !data_.GetMasterCacheItem()) return;
    if (updates_ > 0) {
        // An update bracket gives one step however many changes it holds; the copy from its first
        // change covers them.
        if (bracketRecorded_) return;
        bracketRecorded_ = true;
    }
    undo_.push_back(data_.CloneHead());
    if (undo_.size() > kUndoDepth) undo_.erase(undo_.begin());
    // A new change makes the undone steps unreachable, as they no longer follow from the bill
    // shown.
    redo_.clear();
}

// Brackets one change of a value. The outermost call records the undo step, so changes set off by
// it belong to the same step; the depth also tells InsertItem that a row is the model's own.
void TBizModel::BeginChangeStep() {
    if (changeDepth_++ == 0) RecordUndoStep();
}

void TBizModel::EndChangeStep() {
    if (changeDepth_ > 0) --changeDepth_;
}

bool TBizModel::Undo() {
    if (!CanUndo()) return false;
    StepBack(undo_, redo_);
    return true;
}

bool TBizModel::Redo() {
    if (!CanRedo()) return false;
    StepBack(redo_, undo_);
    return true;
}

// Restores the last state of from; the state replaced goes onto to.
void TBizModel::StepBack(std::vector<std::unique_ptr<TK8CacheItem>>& from,
                         std::vector<std::unique_ptr<TK8CacheItem>>& to) {
    // If undo_ holds s1 and s2 while s3 is shown, Undo brings back s2, leaves s1 in undo_ and puts
    // s3 onto redo_. The callers have checked that from is not empty.
    auto step = std::move(from.back());
    from.pop_back();
    to.push_back(data_.CloneHead());
    // The rows are about to be replaced, so the noted addresses would no longer mean them.
    ClearModelLines(this);
    // Keeps RecordUndoStep from storing the restore itself as a change. It is reset on an
    // exception too, or later changes would go unrecorded.
    restoring_ = true;
    try {
        AssignBillData(*step);
    } catch (...) {
        restoring_ = false;
        throw;
    }
    restoring_ = false;
    ItemsChanged();
}

// ---- copy, paste, drafts ------------------------------------------------------------------------

namespace {
// The bill copied last (the designer's clipboard): its head table and its
// persisted form, so that it outlives the model and the rows it came from.
struct TBillClip {
    uint32_t TableID = 0;
    std::string Bill;
};
// One clipboard for the process, shared by the models, so a bill can be copied in one and pasted
// in another.
TBillClip& BillClipboard() {
    static TBillClip clip;
    return clip;
}
}  // namespace

// Fills the current bill from another one on the same head table while it keeps its own identity.
// Used by PasteBill and LoadDraft.
void TBizModel::TakeBillValues(const TK8CacheItem& source) {
    TK8CacheItem* head = data_.GetMasterCacheItem();
    if (!head || &source.TableInfo() != &head->TableInfo())
        throw EQELException(fmt::format("单据 {} 不能取用另一种表的单据。", ClassName()));
    // Comes before the refill scope, because RecordUndoStep does nothing while reinited_ is set.
    RecordUndoStep();
    TReinitScope scope(reinited_);
    const int32_t id = LoadedRowID();
    for (int c = 0; c < head->ColumnCount(); ++c) {
        const int16_t col = head->TableLabel().Columns(c).ColumnID();
        // Row ID, version and format tag stay those of this bill; taking them over would make a
        // later save aim at the source bill.
        if (col == bcRwID || col == bcRwVrsn || &head->TableLabel().Columns(c) == BillTagColumn(head->TableLabel()) ||
            IsRowVersionColumn(head->TableLabel().Columns(c), head->TableLabel()))
            continue;
        head->SetValue(c, source.GetValue(c));
    }
    // Drops the old detail rows; the head values set above remain.
    head->Clear();
    if (const TQELDBTableLabel* detail = data_.DetailLabel()) {
        for (int i = 0; i < source.Count(); ++i) {
            auto row = detail->CreateEmptyCacheItem();
            const TK8CacheItem& from = source.ItemAs<TK8CacheItem>(i);
            if (&from.TableInfo() == &row->TableInfo()) {
                row->Assign(from);
            } else {  // a bill of another format on the same head table: same-named columns
                for (const TQELDBColumnLabel& c : detail->GetColumns()) {
                    const int at = from.IndexOfName(c.Name());
                    if (at >= 0) row->SetValue(c.Index(), from.GetValue(at));
                }
            }
            // The rows become new ones: without their old row ID, and linked to this bill instead
            // of the source.
            if (auto f = row->FindFieldByColumnID(bcRwID); f.Item()) f.Clear();
            SetHeadLinkOf(*row, data_.MasterLabel(), id);
            head->Add(std::move(row));
        }
    }
    RefreshCtrlColumnSets();
}

// Needs a stored bill or one being edited. The clipboard gets the persisted text of a copy,
// including changes not yet saved.
bool TBizModel::CopyBill() {
    if ((LoadedRowID() <= 0 && !IsEditing()) || !CanCopyBill()) return false;
    BillClipboard() = {data_.MasterLabel()->TableID(), SaveObjectToHexStr(*data_.CloneHead())};
    return true;
}

// A bill fits when its head table is the same; the format may differ.
bool TBizModel::CanPasteBill() const {
    const TBillClip& clip = BillClipboard();
    return !clip.Bill.empty() && data_.MasterLabel() && clip.TableID == data_.MasterLabel()->TableID();
}

bool TBizModel::PasteBill() {
    if (!IsEditing() || !CanPasteBill()) return false;
    auto copy = data_.MasterLabel()->CreateEmptyCacheItem();
    // Read into a separate row first, so text that fails to load leaves the current bill
    // untouched.
    LoadObjectFromHexStr(BillClipboard().Bill, *copy);
    TakeBillValues(*copy);
    ItemsChanged();
    AfterPaste();
    return true;
}

// One draft per format and user; a bill without a stored format uses the model number in place of
// the format's. Saving, finding and deleting a draft go through this same key.
std::string TBizModel::DraftKey() const {
    return fmt::format("BillDraft{}:{}", format_.RwID ? format_.RwID : ModelId(), GetK8Context().GetCurrUser());
}

// Files a copy of the bill as the user's draft. The item is looked up before one is created, so a
// later draft takes the place of the earlier.
bool TBizModel::SaveDraft() {
    if (LoadedRowID() <= 0 && !IsEditing()) return false;
    auto& ctx = GetK8Context();
    auto& store = ctx.GetAppOptInfoProvider();
    TQELAppOptInfoItem item = store.GetOrCreateItem(BillDraftInfoType, DraftKey(), ctx.GetCurrUserGUID());
    item.Caption = GetName().empty() ? ModelDescription() : GetName();
    item.Description = "单据草稿";
    item.SetObject(*data_.CloneHead());
    store.SaveItem(item);
    return true;
}

bool TBizModel::HasDraft() const {
    auto& ctx = GetK8Context();
    auto item = ctx.GetAppOptInfoProvider().FindItem(BillDraftInfoType, DraftKey(), ctx.GetCurrUserGUID());
    return item && item->HasObject();
}

bool TBizModel::LoadDraft() {
    if (!IsEditing()) return false;
    auto& ctx = GetK8Context();
    auto item = ctx.GetAppOptInfoProvider().FindItem(BillDraftInfoType, DraftKey(), ctx.GetCurrUserGUID());
    if (!item || !item->HasObject()) return false;
    auto draft = data_.MasterLabel()->CreateEmptyCacheItem();
    item->LoadObject(*draft);  // a broken draft raises before the bill is touched
    TakeBillValues(*draft);
    ItemsChanged();
    return true;
}

void TBizModel::DeleteDraft() {
    auto& ctx = GetK8Context();
    ctx.GetAppOptInfoProvider().DeleteItem(BillDraftInfoType, DraftKey(), ctx.GetCurrUserGUID());
}

// ---- checks and facts ------------------------------------------------------------------------------

std::vector<std::string> TBizModel::InvalidData() {
    // Goes by the required flag of the column sets, while FormatRequiredProblems goes by the setup
    // table. Here a number 0 counts as filled.
    std::vector<std::string> problems;
    auto empty = [](TK8CacheItem& row, const TK8CtrlColumnSet& cs) { return EmptyBillValue(row, cs, false); };
    if (TK8CacheItem* head = data_.GetMasterCacheItem())
        for (int i = 0; i < masterSets_->Count(); ++i) {
            TK8CtrlColumnSet& cs = masterSets_->Items(i);
            if (cs.Required() && empty(*head, cs))
                problems.push_back(fmt::format("“{}”不能为空。", cs.ColumnLabel().Caption()));
        }
    if (detailSets_)
        for (int r = 0; r < data_.DetailCount(); ++r)
            for (int i = 0; i < detailSets_->Count(); ++i) {
                TK8CtrlColumnSet& cs = detailSets_->Items(i);
                if (cs.Required() && empty(data_.DetailItem(r), cs))
                    problems.push_back(fmt::format("第 {} 行“{}”不能为空。", r + 1, cs.ColumnLabel().Caption()));
            }
    return problems;
}

// Reports the full list of problems, so the person can mend them in one go, and returns true when
// there are none.
bool TBizModel::ConfirmBill() {
    const auto problems = InvalidData();
    for (const auto& p : problems) MsgLog().LogMsg(2, p);
    return problems.empty();
}

void TBizModel::UpdateEditing() {
    if (view_) view_->RefreshGrid();
}

TBillTypeDataRec TBizModel::GetBillTypes() {
    TBillTypeDataRec rec;
    rec.BillType = ModelId();
    rec.BillName = !format_.BillName.empty() ? format_.BillName : ModelDescription();
    return rec;
}

int TBizModel::GetPeriodByBillDate() {
    auto& ctx = GetK8Context();
    TK8CacheItem* head = data_.GetMasterCacheItem();
    const int at = head ? head->IndexOfColumnID(bcBillDate) : -1;
    // A bill without a date column, or with the date left empty, belongs to the period of the
    // login date.
    const TDateTime date = at >= 0 && !head->IsNull(at) ? head->GetValue(at).AsDateTime() : ctx.GetCurrLoginDate();
    return ctx.PeriodOfDate(date);
}

void TBizModel::EmptyGridExternalData() {
    if (view_) view_->EmptyGridExternalData();
}

// ---- attachments ------------------------------------------------------------------------------------

uint32_t TBizModel::DefineAcsrisTableID() { return format_.MasterTableID; }

int TBizModel::AttachmentCount() {
    // 0 for a bill that has no stored row yet; the attachment store is then not asked.
    const int32_t row = DefineAcsrisRwID();
    return row > 0 ? TBillAttachments(DefineAcsrisTableID(), row).Count() : 0;
}

// Opens the attachments of the stored row in a modal window, for reading alone when the bill is
// read-only. AfterBillAcsris gets the count even when it has not changed. Returns false for a bill
// without a stored row.
bool TBizModel::ShowAttachments() {
    const int32_t row = DefineAcsrisRwID();
    if (row <= 0) return false;
    TBillAcsrisAtom atom;
    atom.Data.TableID = DefineAcsrisTableID();
    atom.Data.RwID = row;
    atom.Data.ReadOnly = state_ == bmsReadOnly;
    const int before = TBillAttachments(atom.Data.TableID, row).Count();
    atom.Data.Count = before;
    GetFrameMgr().ShowModalFrame(GetOwnerFrame(), TBillAcsrisFrame::K8ClassID, &atom);
    // Closed any way: the count is what is stored now.
    atom.Data.Count = TBillAttachments(atom.Data.TableID, row).Count();
    AfterBillAcsris(atom.Data.Count);
    return true;
}

// ---- liquidation ------------------------------------------------------------------------------------

bool TBizModel::Liquidate() {
    // Copies chosen detail rows of another format's bills into this one. It needs a bill being
    // edited, a detail table and a source; false also means that nothing was chosen.
    if (!IsEditing() || !detailSets_ || !liquidateSource_.FormatID) return false;
    const std::optional<TBillFormat> source = FindBillFormat(liquidateSource_.FormatID);
    if (!source || !source->DetialTableID)
        throw EQELException(fmt::format("引用的单据格式 {} 没有明细表。", liquidateSource_.FormatID));
    const TQELDBTableLabel& sourceHead = TableLabelByID(source->MasterTableID);
    const TQELDBTableLabel& sourceDetail = TableLabelByID(source->DetialTableID);
    const TQELDBColumnLabel* link = HeadLinkOf(sourceDetail, &sourceHead);
    const TQELDBColumnLabel* headID = sourceHead.FindColumnLabel(bcRwID);
    const TQELDBColumnLabel* tag = BillTagColumn(sourceHead);
    if (!link || !headID) throw EQELException(fmt::format("表 {} 不是单据明细表。", sourceDetail.TableName()));
    IQELRequest request(BillStoreServiceID);
    auto& job = request.Add<TBillInputDataAccessJob>(bsmLoadDetails);
    job.Data.DetailTableID = sourceDetail.TableID();
    // For a tagged source this gives, for instance, "A.HeadID in (select H.RwID from Orders H
    // where H.BillTag = ?)". A condition of the source follows in brackets, joined by "and".
    std::string cond = fmt::format("A.{} in (select H.{} from {} H{})", link->Name(), headID->Name(),
                                   sourceHead.TableName(), tag ? fmt::format(" where H.{} = ?", tag->Name()) : "");
    // Parameters are matched by position: the tag's question mark comes first, so its value has to
    // go in before those of the source's condition.
    if (tag) job.Data.Params.push_back(std::to_string(source->RwID));
    if (!liquidateSource_.Condition.empty()) {
        cond += " and (" + liquidateSource_.Condition + ")";
        for (const auto& p : liquidateSource_.Params) job.Data.Params.push_back(p);
    }
    job.Data.Condition = cond;
    request.Execute();
    // These point to rows the job owns, and so do the chosen ones; they last as long as request
    // does.
    std::vector<TK8CacheItem*> offered;
    for (int i = 0; i < job.Count(); ++i) offered.push_back(&job.ItemAs<TK8CacheItem>(i));
    const std::vector<TK8CacheItem*> chosen = LiquidateChoose(offered);
    if (chosen.empty()) return false;
    TK8CacheItem* head = data_.GetMasterCacheItem();
    const TQELDBTableLabel& target = *data_.DetailLabel();
    // Puts the added rows into one undo step and one items notice, which is delivered by the
    // EndUpdate below.
    BeginUpdate(1);
    try {
        RecordUndoStep();
        const TQELDBColumnLabel* targetLink = HeadLinkOf(target, data_.MasterLabel());
        for (TK8CacheItem* from : chosen) {
            auto row = target.CreateEmptyCacheItem();
            for (const TQELDBColumnLabel& c : target.GetColumns()) {
                // The new row gets its own row ID and the link to this bill. Other columns are
                // taken by name, and those the source lacks or has as null keep their default.
                if (c.ColumnID() == bcRwID || &c == targetLink) continue;
                const int at = from->IndexOfName(c.Name());
                if (at >= 0 && !from->IsNull(at)) row->SetValue(c.Index(), from->GetValue(at));
            }
            SetHeadLinkOf(*row, data_.MasterLabel(), LoadedRowID());
            head->Add(std::move(row));
        }
        detailSets_->Bind(head);
        detailSets_->SetIndexSilently(head->Count() - 1);
        ItemsChanged();
    } catch (...) {
        // The bracket has to be closed before the error goes on, or the bill would stop
        // refreshing.
        EndUpdate();
        throw;
    }
    EndUpdate();
    AfterLiquidate();
    return true;
}

// ---- bill-business family --------------------------------------------------------------------

uint8_t TAbstractBillBusinessModel::GetBillState() const {
    // Reduces the model's states to three: idle and read-only count as browsing here.
    switch (GetState()) {
        case bmsNew: return bsNew;
        case bmsEditing: return bsEditing;
        default: return bsBrowsing;
    }
}

// The way back is not one to one: browsing becomes idle when no stored bill is loaded.
void TAbstractBillBusinessModel::SetBillState(uint8_t billState) {
    switch (billState) {
        case bsNew: ChangeState(bmsNew); break;
        case bsEditing: ChangeState(bmsEditing); break;
        default: ChangeState(LoadedRowID() > 0 ? bmsBrowsing : bmsIdle); break;
    }
}

// Compares the reduced states, so a step from idle to browsing calls no BillStateChange, while
// browsing to editing does.
void TAbstractBillBusinessModel::DoBillStateChanged(uint8_t oldState, uint8_t newState) {
    auto bill = [](uint8_t s) -> uint8_t { return s == bmsNew ? bsNew : s == bmsEditing ? bsEditing : bsBrowsing; };
    if (bill(oldState) != bill(newState)) BillStateChange(bill(oldState), bill(newState));
}

void TAbstractBillBusinessModel::DoBeforeItemDelete(int table, int index, bool& allow) {
    (void)table;
    // Hands over the table's ID in place of the table index. allow is left as it is; a silent
    // abort thrown from BeforeDelRow makes DeleteItem refuse the row.
    BeforeDelRow(GetDetailCtrlColumnSets().TableID(), index);
    (void)allow;
}

bool TAbstractBillBusinessModel::NoneBill() { return Reset(0); }

// force drops changes without asking. Otherwise the person may save or drop them, and a cancel
// leaves the bill open.
bool TAbstractBillBusinessModel::CloseBill(bool force) {
    if (!force && !BillIsCanChanged(true)) return false;
    return Reset(0);
}

// True when the bill can be left. With changes and ask false the answer is a plain no, without a
// question.
bool TAbstractBillBusinessModel::BillIsCanChanged(bool ask) {
    if (!IsEditing() || !DataIsChanged()) return true;
    return ask && LeaveChangedBill(*this);
}

bool TAbstractBillBusinessModel::CheckBillAuthority(int64_t right) const {
    return CurrentUIContext().HasResourceRight(right);
}

// Takes the next code and writes it through the column set when the table has a number column. The
// code is returned either way.
std::string TAbstractBillBusinessModel::BuildBillCode() {
    const std::string code = NextBillRuleCode(*this);
    if (const TQELDBColumnLabel* col = BillNumberColumn(*BillDataObj().MasterLabel()))
        if (auto* cs = GetMasterCtrlColumnSets().FindColumnSet(int16_t(col->ColumnID()))) cs->SetValue(Variant(code));
    return code;
}

// Makes a new, unsaved bill from the loaded one with the marked amounts negated. Returns false
// when nothing stored is loaded, or when CheckIsCanRed or Add refuses.
bool TAbstractBillBusinessModel::RedLiquidate() {
    if (LoadedRowID() <= 0 || !CheckIsCanRed()) return false;
    // Copied before Add, which clears the current bill.
    auto source = BillDataObj().CloneHead();
    if (!Add()) return false;
    const uint32_t master = BillDataObj().MasterLabel()->TableID();
    const uint32_t detail = BillDataObj().DetailLabel() ? BillDataObj().DetailLabel()->TableID() : 0;
    BeginUpdate(1);
    {
        TK8CacheItem* head = BillDataObj().GetMasterCacheItem();
        // CheckIsRedColumn decides which columns change sign; null stays null. Each type is
        // negated in its own form, so a currency 12.50 becomes -12.50 without a detour through a
        // float.
        auto negate = [this](TK8CacheItem& row, uint32_t table) {
            for (int c = 0; c < row.ColumnCount(); ++c) {
                const TQELDBColumnLabel& col = row.TableLabel().Columns(c);
                if (row.IsNull(c) || !CheckIsRedColumn(table, col.ColumnID())) continue;
                const Variant v = row.GetValue(c);
                if (col.DataType() == dtCurrency) row.SetValue(c, Variant(-v.AsCurrency()));
                else if (col.DataType() == dtFloat) row.SetValue(c, Variant(-v.AsDouble()));
                else row.SetValue(c, Variant(-v.AsInt64()));
            }
        };
        // Copy the source bill (new row IDs are given on save).
        for (int c = 0; c < head->ColumnCount(); ++c) {
            const int16_t id = head->TableLabel().Columns(c).ColumnID();
            // Keeps the row ID 0, the version and the tag that Add prepared, so the bill is stored
            // as a new one.
            if (id == bcRwID || id == bcRwVrsn || &head->TableLabel().Columns(c) == BillTagColumn(head->TableLabel()) ||
                IsRowVersionColumn(head->TableLabel().Columns(c), head->TableLabel()))
                continue;
            head->SetValue(c, source->GetValue(c));
        }
        negate(*head, master);
        for (int i = 0; i < source->Count(); ++i) {
            auto row = BillDataObj().DetailLabel()->CreateEmptyCacheItem();
            row->Assign(source->ItemAs<TK8CacheItem>(i));
            if (auto f = row->FindFieldByColumnID(bcRwID); f.Item()) f.Clear();
            // The new head has no ID before it is saved, so the link is left null instead of
            // pointing at the source bill.
            SetHeadLinkOf(*row, BillDataObj().MasterLabel(), 0, true);
            negate(*row, detail);
            head->Add(std::move(row));
        }
        RefreshCtrlColumnSets();
    }
    EndUpdate();
    // Called with the rows in place and the bracket closed; the bill is in the new state and not
    // stored yet.
    BeforeRedLiquidte();
    return true;
}

// ---- creating ----------------------------------------------------------------------------------

std::unique_ptr<TBizModel> CreateBillModel(ClassID classID, TQELFilterParticipant* owner, const TBillFormat* format,
                                           TQELBase* creator, int param) {
    // A class that is not registered, or is not derived from TBizModel, gives null and is refused
    // below. The model is returned initialised; if Initialize throws, it is destroyed on the way
    // out.
    auto model = ModelRegistry().TryCreateAs<TBizModel>(classID);
    if (!model) throw EQELException(fmt::format("单据模型类 {} 没有注册。", ClassIDToStr(classID)));
    model->Initialize(owner, format, creator, param);
    return model;
}

TQELClientBaseFrame* TBizModel::GetParentFrame() const {
    // Climbs from the view through its parents to the nearest client frame; without a view the
    // result is null.
    for (TControl* c = view_; c; c = c->Parent())
        if (auto* frame = dynamic_cast<TQELClientBaseFrame*>(c)) return frame;
    return nullptr;
}

}  // namespace platform
