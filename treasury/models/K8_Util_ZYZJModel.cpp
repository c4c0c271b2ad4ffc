/*
 * Runs the bills of two kinds of funds, transfer and industry regulation, from the project through
 * income, indicators and application to the allocation. TZYZJBaseModel holds the common rules: the
 * current year, filtered pickers, checks before edit and delete, and access to head and lines. A
 * model adds its tables, its picker SQL and what a pick fills in. Balances and closing steps go to
 * the model's service through Send and SendLines. DoInitialize reads year_ first, since pickers,
 * requests and year checks rely on it. A pick fills the bill, CanSave weighs the amounts, and
 * RunAction completes a bill that is being browsed.
 */
#include "K8_Util_ZYZJModel.h"

#include <fmt/format.h>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_YSEntrySteps.h"
#include "K8_job_ZYZJ.h"
#include "platform/billdesign/billview.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"

using namespace platform;
using namespace treasury_jobs;

namespace treasury_models {

namespace {

// Values of XMLX in JC_ZYZJZJXM. The picker SQL of TZBBKModel, THYTKZJSQModel and THYTKZJBFModel
// spells the same numbers out in its text, so a change here has to be made there as well.
constexpr int32_t kTransferProject = 8214;
constexpr int32_t kRegulationProject = 8213;

// Sends one job with the record; answers whether the request went through
// (the answer is in data then).
template <class Job, class M, class D>
bool Send(uint32_t service, M method, D& data) {
    IQELRequest request(service, 0, 3);
    auto& job = request.Add<Job>(method);
    job.Data = data;
    try {
        request.Execute();
    } catch (const EQELException&) {
        // The record is copied back after a successful Execute only, so here data still holds what
        // the caller put in. A true answer says nothing about the service's verdict: callers that
        // need it test IsSucceed or another flag of the record as well.
        return false;
    }
    data = job.Data;
    return true;
}

// Sends one job per line in one request, so that the service takes the
// lines together; answers 0 when all went through, else the number of the
// first failing line (from 1) and its message.
template <class Job, class M, class D>
int SendLines(uint32_t service, M method, const std::vector<D>& lines, std::string& message) {
    IQELRequest request(service, 0, 3);
    // The job pointers keep the order of the lines, which lets the loop at the end turn an index
    // into a line number.
    std::vector<Job*> jobs;
    for (const D& d : lines) {
        auto& job = request.Add<Job>(method);
        job.Data = d;
        jobs.push_back(&job);
    }
    try {
        request.Execute();
    } catch (const EQELException& e) {
        // The exception does not end the function: its text is kept and the loop below still looks
        // for the line to blame. This text takes precedence over the message of a single job.
        message = e.what();
    }
    // A job counts as done when it ran and its record says IsSucceed. With three lines of which
    // the second is refused, i is 1 and the answer is 2. An empty list gives 0, the same as full
    // success.
    for (size_t i = 0; i < jobs.size(); ++i)
        if (jobs[i]->JobState() != jsSucceeded || !jobs[i]->Data.IsSucceed) {
            if (message.empty()) message = jobs[i]->JobMessage();
            return int(i) + 1;
        }
    return 0;
}

// A missing column and a null both read as zero, so totals and comparisons need no check of their
// own.
Currency CurrencyOf(TK8CacheItem& row, const char* field) {
    auto f = row.FindField(field);
    return f.Item() && !f.IsNull() ? Currency::FromDouble(f.AsFloat()) : Currency();
}

// The first row's columns by name (nothing when there is no row).
void FillFromFirstRow(TK8UIContext& ctx, const std::string& sql, TK8CacheItem& target,
                      std::initializer_list<std::pair<const char*, const char*>> fields) {
    IQELRecordSet rs = ctx.OpenRecordSet(sql);
    for (rs->First(); !rs->Eof(); rs->Next())
        for (const auto& [to, from] : fields) ysentry::SetField(target, to, Variant(rs->FieldByName(from).AsFloat()));
}

}  // namespace

// ---- the shared rules ----------------------------------------------------------------------

int32_t TZYZJBaseModel::ReadZYZJND() {
    // Without a row marked as the current year the answer is -9999. No ordinary ZTYear equals
    // that, so where the closed-year rule applies edit and delete are refused. TZBSRModel,
    // TZBBKModel and THYTKZJSRModel ask their service for the year instead.
    Variant v = GetK8Context().OpenValue("select ztyear FROM ZYZJ_NDJZ where dqndbz = 'Y'");
    return v.IsNull() ? -9999 : int32_t(v.AsInt64());
}

// The year comes before the hooks because the picker SQL built in BeforeLookup contains it.
void TZYZJBaseModel::DoInitialize() {
    TBizBillModel::DoInitialize();
    year_ = ReadZYZJND();
    // One hook serves head and lines; the captured lines flag tells the handlers which side the
    // picker belongs to. The head gets both handlers. The lines get BeforeLookup when the model
    // has a detail table and LinePickers() agrees, and AfterLookup when LineAfterPick() does too.
    auto hook = [this](TK8CtrlColumnSets& sets, bool lines, bool after) {
        sets.GetDataMonitor().RegisterBeforeLookup(
            [this, lines](TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool&) { BeforeLookup(cs, atom, lines); });
        if (after)
            sets.GetDataMonitor().RegisterAfterLookup(
                [this, lines](TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom) { AfterLookup(cs, atom, lines); });
    };
    hook(GetMasterCtrlColumnSets(), false, true);
    if (HasDetail() && LinePickers()) hook(GetDetailCtrlColumnSets(), true, LineAfterPick());
}

// The head accessors tolerate a bill without a head row: reads give an empty text, 0 or a zero
// amount, and SetHead does nothing.
std::string TZYZJBaseModel::HeadText(const char* field) {
    TK8CacheItem* head = GetMasterCacheItem();
    return head ? ysentry::TextOf(*head, field) : std::string();
}
int32_t TZYZJBaseModel::HeadInt(const char* field) {
    TK8CacheItem* head = GetMasterCacheItem();
    return head ? ysentry::IntOf(*head, field) : 0;
}
Currency TZYZJBaseModel::HeadCurr(const char* field) {
    TK8CacheItem* head = GetMasterCacheItem();
    return head ? CurrencyOf(*head, field) : Currency();
}
void TZYZJBaseModel::SetHead(const char* field, const Variant& value) {
    if (TK8CacheItem* head = GetMasterCacheItem()) ysentry::SetField(*head, field, value);
}
// Models without a detail table answer 0, so loops over the lines simply do not run. Line() does
// no check of its own and expects an index from 0 to LineCount() - 1.
int TZYZJBaseModel::LineCount() { return HasDetail() ? BillDataObj().DetailCount() : 0; }
TK8CacheItem& TZYZJBaseModel::Line(int index) { return BillDataObj().DetailItem(index); }
Currency TZYZJBaseModel::LineTotal(const char* field) {
    Currency sum;
    for (int i = 0; i < LineCount(); ++i) sum += CurrencyOf(Line(i), field);
    return sum;
}

// doneCopy_ mirrors the done flag of the head. It is renewed after load and save, set to N for a
// new bill and to Y by the RunAction methods; models without a done column leave it alone.
void TZYZJBaseModel::RefreshDoneCopy() {
    if (const char* done = DoneColumn()) doneCopy_ = HeadText(done);
}

// The year stamped here is what CanEdit and CanDelete later compare with year_, so a bill falls
// under the closed-year rule as soon as another year is current.
void TZYZJBaseModel::DoAdded() {
    TBizBillModel::DoAdded();
    SetHead("ZTYear", Variant(year_));
    if (const char* done = DoneColumn()) {
        SetHead(done, Variant("N"));
        doneCopy_ = "N";
    }
}

// For models with the closed-year rule, a bill of another year or one whose done flag is Y stays
// as it is. The year is tested first, so a finished bill of an old year reports the closed year.
// The platform's own check comes last.
bool TZYZJBaseModel::CanEdit() {
    if (HasClosedYearRule()) {
        if (HeadInt("ZTYear") != year_) {
            MsgLog().LogMsg(1, ClosedEditText());
            return false;
        }
        if (DoneColumn() && HeadText(DoneColumn()) == "Y") {
            MsgLog().LogMsg(1, DoneEditText());
            return false;
        }
    }
    return TBizBillModel::CanEdit();
}

// Same two tests and same order as CanEdit, with the texts for deleting. Models that override
// CanDelete and call TBizBillModel directly do not pass through here and carry the tests they need
// themselves.
bool TZYZJBaseModel::CanDelete() {
    if (HasClosedYearRule()) {
        if (HeadInt("ZTYear") != year_) {
            MsgLog().LogMsg(1, ClosedDeleteText());
            return false;
        }
        if (DoneColumn() && HeadText(DoneColumn()) == "Y") {
            MsgLog().LogMsg(1, DoneDeleteText());
            return false;
        }
    }
    return TBizBillModel::CanDelete();
}

void TZYZJBaseModel::DoLoaded() {
    TBizBillModel::DoLoaded();
    RefreshDoneCopy();
}

void TZYZJBaseModel::DoSaved() {
    TBizBillModel::DoSaved();
    RefreshDoneCopy();
}

// A bill with lines keeps at least one: with two lines either can go, then the remaining one is
// refused.
bool TZYZJBaseModel::CanDelItem(int tableStyle, int index) {
    if (HasLines() && LineCount() == 1) return false;
    return TBizBillModel::CanDelItem(tableStyle, index);
}

// Returns a reference, so the answer for an unknown table has to be an object that outlives the
// call; hence the static empty list.
const std::vector<int32_t>& TZYZJBaseModel::Offered(uint32_t tableID) const {
    static const std::vector<int32_t> none;
    for (const auto& [id, list] : lists_)
        if (id == tableID) return list;
    return none;
}

// Prepares a picker in two steps: the model's SQL yields the row IDs on offer, then a row filter
// compares them with the rows of the picker. Pickers on other tables, and those for which
// PickerSQL answers an empty text, get no filter from here.
void TZYZJBaseModel::BeforeLookup(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool lines) {
    const uint32_t table = cs.RefTableID();
    if (table != tbl_JC_ZYZJZJXM && table != tbl_JC_ZYZJYHZH && table != platform::tbl_OrgUnit) return;
    const std::string sql = PickerSQL(table, lines);
    if (sql.empty()) return;
    std::vector<int32_t> ids;
    IQELRecordSet rs = GetK8Context().OpenRecordSet(sql);
    for (rs->First(); !rs->Eof(); rs->Next()) ids.push_back(int32_t(rs->Fields(0).AsInteger()));
    // A unit already on another line of the bill is not offered again.
    std::vector<int32_t> used;
    // The line being edited is left out of the used units; otherwise its own unit would vanish
    // from the picker and could not be picked again.
    if (lines && table == platform::tbl_OrgUnit && UnitsOncePerBill()) {
        const int current = GetDetailCtrlColumnSets().CurrentIndex();
        for (int i = 0; i < LineCount(); ++i)
            if (i != current) used.push_back(ysentry::IntOf(Line(i), "OrgID"));
    }
    // There is one list per table, replaced at each opening of a picker. Head and line pickers on
    // the same table therefore share an entry, and the one opened last decides its content.
    bool kept = false;
    for (auto& [id, list] : lists_)
        if (id == table) {
            list = std::move(ids);
            kept = true;
        }
    if (!kept) lists_.emplace_back(table, std::move(ids));
    // The filter holds its own copy of the used units but reads the offered IDs through this when
    // it runs, so it sees the current list. IDs are compared as text. A used unit is refused
    // first, and an empty list hides every row.
    atom.SetUserDynamicFilter([this, table, used](TBaseDataAtom&, TK8CacheItem& row) {
        const std::string id = row.FindFieldByColumnID(1).AsString();
        for (int32_t u : used)
            if (std::to_string(u) == id) return false;
        for (int32_t i : Offered(table))
            if (std::to_string(i) == id) return true;
        return false;
    });
}

// A pick without a row changes nothing. A project in the head is finished here and does not reach
// OtherPicked; a unit on a line is written first and then handed on to OtherPicked, where
// THYTKZJBFModel adds the account and the balances.
void TZYZJBaseModel::AfterLookup(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool lines) {
    if (atom.ResultCode != 2 || atom.RowCount() == 0) return;
    if (!lines && cs.RefTableID() == tbl_JC_ZYZJZJXM) {
        TK8CacheItem& project = *atom.CacheItem();
        // The project fields and whatever ProjectPicked fills go in as one update. ZJXMID has to
        // be set before ProjectPicked, which may read the new project back from the head, as
        // TZBSRModel does. ProjectPicked also runs queries that can throw, so the catch closes the
        // update before passing the exception on.
        BeginUpdate();
        try {
            SetHead("ZJXMID", Variant(ysentry::IntOf(project, "RwID")));
            SetHead("ZJXMCode", Variant(ysentry::TextOf(project, "StdCode")));
            SetHead("ZJXMMC", Variant(ysentry::TextOf(project, "StdName")));
            ProjectPicked(project);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    if (lines && cs.RefTableID() == platform::tbl_OrgUnit) {
        // The unit's row ID, code and name go onto the line together.
        if (TK8CacheItem* line = GetDetailCtrlColumnSets().CurrentItem()) {
            TK8CacheItem& unit = *atom.CacheItem();
            ysentry::SetField(*line, "OrgID", Variant(ysentry::IntOf(unit, "RwID")));
            ysentry::SetField(*line, "OrgCode", Variant(ysentry::TextOf(unit, "StdCode")));
            ysentry::SetField(*line, "OrgName", Variant(ysentry::TextOf(unit, "StdName")));
        }
    }
    OtherPicked(cs, atom, lines);
}

// The action needs a model with a done column, a flag that is not yet Y, a bill that is being
// browsed and, for models with lines, at least one line. During an edit it stays off, so RunAction
// works on figures that are not being typed.
bool TZYZJBaseModel::ActionAllowed() {
    if (!DoneColumn() || HeadText(DoneColumn()) == "Y") return false;
    if (GetState() != bmsBrowsing) return false;
    return !HasLines() || LineCount() > 0;
}

std::string TZYZJBaseModel::ProjectText(const std::string& text) {
    return "项目\"" + HeadText("ZJXMMC") + "\"" + text;
}

void TZYZJActPromulgator::DefineActions(TActionItemDefiner& definer) {
    TActPromulgator::DefineActions(definer);
    // Model() may be of another type, in which case the cast gives null. Both handlers test for
    // that: the action is then disabled and does nothing when executed.
    auto* model = dynamic_cast<TZYZJBaseModel*>(Model());
    TActionCollectionItem& item = definer.AddItem(kZYZJActionID, caption_, 35);
    item.Category = "自定义";
    item.OnExecute = [model](TActionCollectionItem&) {
        if (model) model->RunAction();
    };
    item.OnUpdate = [model](TActionCollectionItem& a) { a.Enabled = model && model->ActionAllowed(); };
}

// ---- own-fund project ----------------------------------------------------------------------------

bool TZYZJXMModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JC_ZYZJZJXM;
    detail = assist = 0;
    return true;
}

// Goes straight to TBizBillModel, so a project gets no ZTYear. It carries its year in ZJND, which
// the project pickers of TZBSRModel and THYTKZJZBLRModel compare with year_.
void TZYZJXMModel::DoAdded() {
    TBizBillModel::DoAdded();
    SetHead("ZJND", Variant(year_));
}

// One row in any of these seven tables is enough to keep the project. A new table that refers to
// projects has to join the union, or its projects could be deleted from under it. The closed-year
// test of the base class is not applied here.
bool TZYZJXMModel::CanDelete() {
    const int32_t id = HeadInt("RwID");
    const std::string sql = fmt::format(
        "select rwid from ZYZJ_HYTKZJZBLR_Main where ZJXMID = {0} union select rwid from ZYZJ_HYTKZJSQ where ZJXMID = "
        "{0} union select rwid from ZYZJ_HYTKZJBF_Main where ZJXMID = {0} union select rwid from ZYZJ_HYTKZJYE where "
        "XMID = {0} union select rwid from ZYZJ_ZBZJSR where ZJXMID = {0} union select rwid from ZYZJ_ZBZJBK_Main "
        "where ZJXMID = {0} union select rwid from ZYZJ_ZBZJYE where XMID = {0} ",
        id);
    if (GetK8Context().OpenRecordSet(sql)->RecordCount() > 0) {
        MsgLog().LogMsg(1, "该项目已经被使用,不能删除!");
        return false;
    }
    return TBizBillModel::CanDelete();
}

// TK for a regulation project, ZB for any other type, then the year and the row ID filled up to
// four digits. Type 8213, year 2020 and row 57 give TK20200057. A longer row ID is not cut: row
// 12345 ends the code with 12345.
std::string TZYZJXMModel::ProjectCode(int32_t projectType, int32_t year, int32_t rowID) {
    std::string id = std::to_string(rowID);
    if (id.size() < 4) id.insert(0, 4 - id.size(), '0');
    return std::string(projectType == kRegulationProject ? "TK" : "ZB") + std::to_string(year) + id;
}

// The code contains the row ID, so it is made after the save and written by a separate update. The
// same statement places the row in the tree: row 57 gets the path |57|, level -1 and itself as
// objid. The new code also goes into the loaded head, so that it agrees with the table.
void TZYZJXMModel::DoSaved() {
    TBizBillModel::DoSaved();
    const int32_t id = HeadInt("RwID");
    const std::string code = ProjectCode(HeadInt("XMLX"), year_, id);
    SetHead("STDCode", Variant(code));
    // Every project is a single-level detail item of its own.
    GetK8Context().ExecuteSQL(fmt::format(
        "update JC_ZYZJZJXM set STDCode = {1}, prntcode = '|'||rwid||'|',\"LEVEL\" = -1,objid = rwid,frgnprntcode = "
        "'|'||rwid||'|' where rwid = {0}",
        id, QuotedStr(code)));
    CleanOriginalData();
}

void TZYZJXMModel::UpdateView(bool shown) {
    TBizBillModel::UpdateView(shown);
    if (View() && View()->RefKind == 2) Add();
}

// ---- transfer income -------------------------------------------------------------------------------

bool TZBSRModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_ZYZJ_ZBZJSR;
    detail = assist = 0;
    return true;
}

int32_t TZBSRModel::ReadZYZJND() {
    TZBZJSRJobData d;
    Send<TZBZJSRJob>(GetDefaultSvcID(), jm_ZBZJSR_GetZYZJND, d);
    return d.ZYZJND;
}

std::string TZBSRModel::PickerSQL(uint32_t tableID, bool) {
    if (tableID != tbl_JC_ZYZJZJXM) return "";
    return fmt::format("select RwID from JC_ZYZJZJXM where XMLX = {} and zjnd={}", kTransferProject, year_);
}

void TZBSRModel::DoAdded() {
    TZYZJBaseModel::DoAdded();
    SetHead("XTSCBZ", Variant("N"));
}

void TZBSRModel::DoStateChanged() {
    TZYZJBaseModel::DoStateChanged();
    // The project of a saved income cannot change.
    if (TK8CtrlColumnSet* cs = GetMasterCtrlColumnSets().FindColumnSet("ZJXMMC")) cs->SetEnabled(GetState() == bmsNew);
}

// A request that does not get through reads as zero, which CanDelete and CanSave cannot tell from
// an empty balance. Deleting a positive income is then refused.
Currency TZBSRModel::ReadAvailable() {
    TZBZJSRJobData d;
    d.XMID = HeadInt("ZJXMID");
    d.ZYZJND = year_;
    return Send<TZBZJSRJob>(GetDefaultSvcID(), jm_ZBZJSR_GetKBFJE, d) ? Currency::FromDouble(d.KBFJE) : Currency();
}

// The project's total without this bill's income, as the service counts it. ProjectPicked passes
// -1 because a new bill has no row ID yet; DoLoaded passes the real one. A failed request gives 0.
double TZBSRModel::AmountBeforeAdjustment(int32_t billID) {
    TZBZJSRJobData d;
    d.BillRwID = billID;
    d.XMID = HeadInt("ZJXMID");
    d.ZYZJND = year_;
    return Send<TZBZJSRJob>(GetDefaultSvcID(), jm_ZBZJSR_GetTZQJE, d) ? d.TZQJE : 0;
}

// Expects ZJXMID in the head already, since both requests take the project from there. When the
// service answers IsQC the bill is marked QCBZ = Y and starts from zero. That mark lasts: DoLoaded
// skips the request for such a bill and CanDelete refuses it.
void TZBSRModel::ProjectPicked(TK8CacheItem& project) {
    SetHead("ZJLXID", Variant(ysentry::IntOf(project, "ZJLXID")));
    SetHead("ZJLXCode", Variant(ysentry::TextOf(project, "ZJLXCode")));
    SetHead("ZJLXMC", Variant(ysentry::TextOf(project, "ZJLXMC")));
    TZBZJSRJobData d;
    d.XMID = HeadInt("ZJXMID");
    d.ZYZJND = year_;
    Send<TZBZJSRJob>(GetDefaultSvcID(), jm_ZBZJSR_IsQC, d);
    if (d.IsQC) {
        SetHead("TZQJE", Variant(0.0));
        SetHead("QCBZ", Variant("Y"));
    } else {
        SetHead("TZQJE", Variant(AmountBeforeAdjustment(-1)));
        SetHead("QCBZ", Variant("N"));
    }
}

// TZQJE and TZHJE are worked out again at each load. With 500 before and an income of 120 they
// read 500 and 620; a bill marked QCBZ = Y with the same income reads 0 and 120.
void TZBSRModel::DoLoaded() {
    TZYZJBaseModel::DoLoaded();
    available_ = ReadAvailable();
    const double income = HeadCurr("SRJE").ToDouble();
    if (HeadText("QCBZ") == "Y") {
        SetHead("TZQJE", Variant(0.0));
        SetHead("TZHJE", Variant(income));
    } else {
        const double before = AmountBeforeAdjustment(HeadInt("RwID"));
        SetHead("TZQJE", Variant(before));
        SetHead("TZHJE", Variant(before + income));
    }
    CleanOriginalData();
}

// Keeps the income as it stood before typing began. CanSave needs it to take the old amount out of
// the available balance, so it is stored once the edit is allowed.
bool TZBSRModel::CanEdit() {
    if (!TZYZJBaseModel::CanEdit()) return false;
    beforeEdit_ = HeadCurr("SRJE");
    return true;
}

// Asks the service before a change: kind 0 is a new bill, 1 an edit, 2 a delete. The bill's row ID
// goes along with an edit. The request must get through and the service must agree for the answer
// to be true.
bool TZBSRModel::BeforeOperate(int32_t kind) {
    TZBZJSRJobData d;
    d.OpKind = kind;
    d.ZYZJND = year_;
    d.XMID = HeadInt("ZJXMID");
    d.SRJE = HeadCurr("SRJE").ToDouble();
    if (kind == 1) d.BillRwID = HeadInt("RwID");
    return Send<TZBZJSRJob>(GetDefaultSvcID(), jm_ZBZJSR_BeforeOperate, d) && d.IsSucceed;
}

// Calls TBizBillModel directly and therefore repeats the year test. Deleting takes the income out
// of the balance, so an income of 30 cannot go when 20 are available, while exactly 30 is enough.
// The service is asked after the local tests have passed.
bool TZBSRModel::CanDelete() {
    if (HasClosedYearRule() && HeadInt("ZTYear") != year_) {
        MsgLog().LogMsg(1, ClosedDeleteText());
        return false;
    }
    if (HeadText("QCBZ") == "Y") {
        MsgLog().LogMsg(1, "期初收入表不能删除!");
        return false;
    }
    available_ = ReadAvailable();
    if (available_ < HeadCurr("SRJE")) {
        MsgLog().LogMsg(1, "删除后可拨付金额为负数,不能删除!");
        return false;
    }
    return BeforeOperate(2) && TBizBillModel::CanDelete();
}

bool TZBSRModel::CanSave() {
    int32_t kind = 0;
    if (GetState() == bmsEditing) {
        available_ = ReadAvailable();
        // The available balance still contains the old income, so that is taken out and the new
        // one put in. With 10 available, an old income of 50 and a new one of 30 the result is 30
        // + (10 - 50) = -10 and the save is refused; a new income of 40 gives 0 and passes.
        if (HeadCurr("SRJE") + (available_ - beforeEdit_) < Currency()) {
            MsgLog().LogMsg(1, "修改后可拨付金额为负数,不能修改!");
            return false;
        }
        kind = 1;
    }
    return BeforeOperate(kind) && TZYZJBaseModel::CanSave();
}

// ---- transfer allocation --------------------------------------------------------------------------

bool TZBBKModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_ZYZJ_ZBZJBK_Main;
    detail = tbl_ZYZJ_ZBZJBK_Sub;
    assist = 0;
    return true;
}

int32_t TZBBKModel::ReadZYZJND() {
    TZBZJBKJobData d;
    Send<TZBZJBKJob>(GetDefaultSvcID(), jm_ZBZJBK_GetBKZYZJND, d);
    return d.ZYZJND;
}

// Offers transfer projects that have an income and a balance with kbfje above zero. The account
// picker is tied to the unit with code 140001, as it is in THYTKZJBFModel.
std::string TZBBKModel::PickerSQL(uint32_t tableID, bool) {
    if (tableID == tbl_JC_ZYZJZJXM)
        return "select RwID from JC_ZYZJZJXM where XMLX = 8214 and RwID in (select zjxmid from ZYZJ_ZBZJSR ) and RwID "
               "in (select xmid from ZYZJ_ZBZJYE where kbfje > 0 )";
    if (tableID == tbl_JC_ZYZJYHZH)
        return "select rwid from JC_ZYZJYHZH where orgid in (select rwid from sys_orgunit where stdcode = '140001')";
    return "";
}

void TZBBKModel::ProjectPicked(TK8CacheItem& project) {
    FillFromFirstRow(GetK8Context(),
                     fmt::format("select SUM(XMZJE) as XMZJE,SUM(YBFJE) as YBFJE,SUM(KBFJE) as KBFJE  from ZYZJ_ZBZJYE "
                                 "where XMID = {} and ND = {}  GROUP BY XMID ",
                                 ysentry::IntOf(project, "RwID"), year_),
                     *GetMasterCacheItem(), {{"XMZJE", "XMZJE"}, {"YBFJE", "YBFJE"}, {"KBFJE", "KBFJE"}});
}

Currency TZBBKModel::ReadAvailable() {
    TZBZJBKJobData d;
    d.XMID = HeadInt("ZJXMID");
    d.ZYZJND = year_;
    return Send<TZBZJBKJob>(GetDefaultSvcID(), jm_ZBZJBK_GetBKKBFJE, d) ? Currency::FromDouble(d.KBFJE) : Currency();
}

// KBFJE in the head is renewed from the service, because CanSave measures the line total against
// that field. For a new bill it is ProjectPicked that fills it.
void TZBBKModel::DoLoaded() {
    TZYZJBaseModel::DoLoaded();
    available_ = ReadAvailable();
    SetHead("KBFJE", Variant(available_));
    total_ = LineTotal("BKJE");
    CleanOriginalData();
}

void TZBBKModel::DoSaved() {
    TZYZJBaseModel::DoSaved();
    available_ = ReadAvailable();
}

bool TZBBKModel::CanSave() {
    // The test for an unpaid allocation of the same project applies to new bills; an edited bill
    // would itself be the unpaid one.
    if (GetState() == bmsNew) {
        TZBZJBKJobData d;
        d.XMID = HeadInt("ZJXMID");
        d.ZYZJND = year_;
        Send<TZBZJBKJob>(GetDefaultSvcID(), jm_ZBZJBK_IsWBK, d);
        if (d.IsWBK) {
            MsgLog().LogMsg(1, ProjectText("存在有未拨款的转拨资金拨款表,不能保存!"));
            return false;
        }
    }
    // Spending the balance to the last unit is allowed: with KBFJE at 100, lines of 60 and 40 pass
    // and lines of 60 and 41 do not. total_ takes the new sum once the base class has agreed too.
    const Currency total = LineTotal("BKJE");
    if (total > HeadCurr("KBFJE")) {
        MsgLog().LogMsg(1, "拨款金额超过可拨付金额,不能保存!");
        return false;
    }
    if (!TZYZJBaseModel::CanSave()) return false;
    total_ = total;
    return true;
}

// Balance and line total are read afresh, since the balance may have moved after the bill was
// loaded. The done flag and the amount are tested before the user is asked.
void TZBBKModel::RunAction() {
    available_ = ReadAvailable();
    const Currency available = available_;
    total_ = LineTotal("BKJE");
    if (HeadText("BKBZ") == "Y") {
        MsgLog().LogMsg(1, "拨款表已拨款,不能重复拨款!");
        return;
    }
    if (available < total_) {
        MsgLog().LogMsg(1, "拨款金额超过可拨付金额,不能拨款!");
        return;
    }
    if (!MsgLog().AskMsg("将要进行拨款,是否继续?")) return;
    TZBZJBKJobData d;
    d.XMID = HeadInt("ZJXMID");
    d.ZYZJND = year_;
    d.BillRwID = HeadInt("RwID");
    d.BKJE = total_.ToDouble();
    // BKBZ turns to Y after the service has confirmed the allocation. The bill is neither saved
    // nor loaded again here, so doneCopy_ has to be set by hand.
    if (Send<TZBZJBKJob>(GetDefaultSvcID(), jm_ZBZJBK_ZBBK, d) && d.IsSucceed) {
        SetHead("BKBZ", Variant("Y"));
        doneCopy_ = "Y";
        CleanOriginalData();
        MsgLog().LogMsg(1, "拨款成功!");
    } else {
        MsgLog().LogMsg(1, "拨款失败!");
    }
}

// ---- industry-regulation income -----------------------------------------------------------------------

bool THYTKZJSRModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_ZYZJ_HYTKZJSR;
    detail = assist = 0;
    return true;
}

int32_t THYTKZJSRModel::ReadZYZJND() {
    THYTKZJSRJobData d;
    Send<THYTKZJSRJob>(GetDefaultSvcID(), jm_HYTKZJSR_GetZYZJND, d);
    return d.ZYZJND;
}

// Regulation income is counted per income type and year, not per project. The bill ID is -1 for a
// bill without a row, and a failed request gives 0.
double THYTKZJSRModel::AmountBeforeAdjustment(int32_t billID, int32_t incomeType) {
    THYTKZJSRJobData d;
    d.BillRwID = billID;
    d.SRLXID = incomeType;
    d.ZYZJND = year_;
    return Send<THYTKZJSRJob>(GetDefaultSvcID(), jm_HYTKZJSR_GetTZQJE, d) ? d.TZQJE : 0;
}

// Picks of the income type arrive here because AfterLookup handles projects and units itself.
// BeforeLookup leaves this table alone, so its picker gets no filter from there. IsQC sets QCBZ
// and the starting amount in the same way as for transfer income.
void THYTKZJSRModel::OtherPicked(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool lines) {
    if (lines || cs.RefTableID() != tbl_JC_ZYZJSRLX) return;
    TK8CacheItem& picked = *atom.CacheItem();
    const int32_t type = ysentry::IntOf(picked, "RwID");
    // The income type's row ID, code and name go into the head together.
    SetHead("SRLXID", Variant(type));
    SetHead("SRLXCode", Variant(ysentry::TextOf(picked, "StdCode")));
    SetHead("SRLXMC", Variant(ysentry::TextOf(picked, "StdName")));
    THYTKZJSRJobData d;
    d.SRLXID = type;
    d.ZYZJND = year_;
    Send<THYTKZJSRJob>(GetDefaultSvcID(), jm_HYTKZJSR_IsQC, d);
    if (d.IsQC) {
        SetHead("TZQJE", Variant(0.0));
        SetHead("QCBZ", Variant("Y"));
    } else {
        SetHead("TZQJE", Variant(AmountBeforeAdjustment(-1, type)));
        SetHead("QCBZ", Variant("N"));
    }
}

void THYTKZJSRModel::DoLoaded() {
    TZYZJBaseModel::DoLoaded();
    const double income = HeadCurr("SRJE").ToDouble();
    if (HeadText("QCBZ") == "Y") {
        SetHead("TZQJE", Variant(0.0));
        SetHead("TZHJE", Variant(income));
    } else {
        const double before = AmountBeforeAdjustment(HeadInt("RwID"), HeadInt("SRLXID"));
        SetHead("TZQJE", Variant(before));
        SetHead("TZHJE", Variant(before + income));
    }
    CleanOriginalData();
}

// The year test holds here without asking HasClosedYearRule(), and a bill marked QCBZ = Y stays.
// There is no balance test as in TZBSRModel.
bool THYTKZJSRModel::CanDelete() {
    if (HeadInt("ZTYear") != year_) {
        MsgLog().LogMsg(1, ClosedDeleteText());
        return false;
    }
    if (HeadText("QCBZ") == "Y") {
        MsgLog().LogMsg(1, "期初收入表不能删除!");
        return false;
    }
    return TBizBillModel::CanDelete();
}

// ---- indicator entry ------------------------------------------------------------------------------------

bool THYTKZJZBLRModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_ZYZJ_HYTKZJZBLR_Main;
    detail = tbl_ZYZJ_HYTKZJZBLR_Sub;
    assist = 0;
    return true;
}

// Head and lines have different lists: regulation projects of the current year for the head, units
// with a negative LEVEL for the lines.
std::string THYTKZJZBLRModel::PickerSQL(uint32_t tableID, bool lines) {
    if (!lines && tableID == tbl_JC_ZYZJZJXM)
        return fmt::format("select RwID from JC_ZYZJZJXM where XMLX = {} and zjnd = {}", kRegulationProject, year_);
    if (lines && tableID == platform::tbl_OrgUnit) return "select RwID from sys_orgunit where \"LEVEL\"<0";
    return "";
}

// Copies the project's classification into the head. The fields have the same names on both sides,
// so one name serves for reading and writing; the IDs go as numbers, codes and names as text.
void THYTKZJZBLRModel::ProjectPicked(TK8CacheItem& project) {
    for (const char* f : {"ZJKMID", "ZJZCLBID", "ZJXZID", "ZJZCLXID"}) SetHead(f, Variant(ysentry::IntOf(project, f)));
    for (const char* f : {"ZJKMCode", "ZJKMMC", "ZJZCLBCode", "ZJZCLBMC", "ZJXZCode", "ZJXZMC", "ZJZCLXCode",
                          "ZJZCLXMC"})
        SetHead(f, Variant(ysentry::TextOf(project, f)));
}

void THYTKZJZBLRModel::DoLoaded() {
    TZYZJBaseModel::DoLoaded();
    total_ = LineTotal("ZBJE");
}

// A bill may be saved while part of the total is still open. With ZBZJE at 1000, lines of 400 and
// 500 can be saved, but RunAction refuses them until the missing 100 has been spread as well.
bool THYTKZJZBLRModel::CanSave() {
    const Currency total = LineTotal("ZBJE");
    if (total > HeadCurr("ZBZJE")) {
        MsgLog().LogMsg(1, "各单位金额合计超过总金额,不能保存!");
        return false;
    }
    total_ = total;
    return TZYZJBaseModel::CanSave();
}

// Confirming demands that the lines add up to ZBZJE exactly, where saving accepts less.
void THYTKZJZBLRModel::RunAction() {
    total_ = LineTotal("ZBJE");
    if (total_ != HeadCurr("ZBZJE")) {
        MsgLog().LogMsg(1, "各单位金额合计不等于总金额,不能确认!");
        return;
    }
    if (HeadText("QRBZ") == "Y") {
        MsgLog().LogMsg(1, "行业调控资金指标录入表已确认,不能重复确认!");
        return;
    }
    if (!MsgLog().AskMsg("将要进行确认,是否继续?")) return;
    // One record per line, each with the same project, year and bill but its own unit and amount.
    // They travel in one request, and the head is marked after SendLines has answered 0; otherwise
    // QRBZ keeps its value and the message names the line.
    std::vector<THYTKZJZBLRJobData> lines;
    for (int i = 0; i < LineCount(); ++i) {
        THYTKZJZBLRJobData d;
        d.XMID = HeadInt("ZJXMID");
        d.ZYZJND = year_;
        d.ZBJE = CurrencyOf(Line(i), "ZBJE").ToDouble();
        d.BillRwID = HeadInt("RwID");
        d.OrgID = ysentry::IntOf(Line(i), "OrgID");
        lines.push_back(d);
    }
    std::string message;
    if (int failed = SendLines<THYTKZJZBLRJob>(GetDefaultSvcID(), jm_HYTKZJZBLR_ZBQR, lines, message)) {
        MsgLog().LogMsg(1, fmt::format("第{}行确认失败!{}", failed, message));
        return;
    }
    SetHead("QRBZ", Variant("Y"));
    doneCopy_ = "Y";
    CleanOriginalData();
    MsgLog().LogMsg(1, "确认成功!");
}

// ---- application -----------------------------------------------------------------------------------

bool THYTKZJSQModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_ZYZJ_HYTKZJSQ;
    detail = assist = 0;
    return true;
}

void THYTKZJSQModel::DoInitialize() {
    // The unit is known before the base class starts up, because GetBrowseFilter builds its
    // condition from org_.
    org_ = GetK8Context().GetOrgRwID();
    TZYZJBaseModel::DoInitialize();
}

// Limits browsing to the applications of the login unit. The alias is put in front of the column
// so that the condition can stand in a query with several tables.
std::string THYTKZJSQModel::GetBrowseFilter(const std::string& alias) {
    return "(" + alias + ".OrgID = " + std::to_string(org_) + ")";
}

// A new application belongs to the login unit and starts with BillState 0. The pickers of
// THYTKZJBFModel look for BillState 1, so it is not offered for allocation yet.
void THYTKZJSQModel::DoAdded() {
    TZYZJBaseModel::DoAdded();
    TK8UIContext& ctx = GetK8Context();
    SetHead("BillState", Variant(int32_t(0)));
    SetHead("ZTMC", Variant("未请款"));
    SetHead("OrgID", Variant(ctx.GetOrgRwID()));
    SetHead("OrgCode", Variant(ctx.GetOrgCode()));
    SetHead("OrgName", Variant(ctx.GetOrgName()));
}

std::string THYTKZJSQModel::PickerSQL(uint32_t tableID, bool) {
    if (tableID != tbl_JC_ZYZJZJXM) return "";
    org_ = GetK8Context().GetOrgRwID();
    return fmt::format(
        "select RwID from JC_ZYZJZJXM where XMLX = 8213 and (RwID in (select ZJXMID from ZYZJ_HYTKZJZBLR_Main a inner "
        "join ZYZJ_HYTKZJZBLR_Sub b on a.RwID = b.MasterID where a.QRBZ = 'Y' and b.OrgID = {0} and a.ZtYear = {1} ) "
        "and RwID in (select XMID from ZYZJ_HYTKZJYE where KSQJE > 0 and OrgID = {0} and ND = {1})) or RwID in "
        "(select XMID from ZYZJ_HYTKZJYE where KSQJE > 0 and OrgID = {0} and ND = {1})",
        org_, year_);
}

void THYTKZJSQModel::ProjectPicked(TK8CacheItem& project) {
    // The balance is that of one unit, so the unit is part of the condition and nothing is summed
    // over units. YQKJE is worked out in the query: 30 in YQKWBFJE and 50 in YBFJE give 80.
    FillFromFirstRow(GetK8Context(),
                     fmt::format("select XMZJE,YBFJE,KSQJE,(YQKWBFJE + YBFJE) as YQKJE  from ZYZJ_HYTKZJYE where XMID "
                                 "= {} and ND = {} and OrgID = {} ",
                                 ysentry::IntOf(project, "RwID"), year_, org_),
                     *GetMasterCacheItem(),
                     {{"XMZJE", "XMZJE"}, {"YBFJE", "YBFJE"}, {"KSQJE", "KSQJE"}, {"YQKJE", "YQKJE"}});
}

// A new application is refused while the same unit has another one for this project and year that
// the service reports with IsWQK. The amount may reach KSQJE but not exceed it.
bool THYTKZJSQModel::CanSave() {
    applied_ = HeadCurr("SQJE");
    if (GetState() == bmsNew) {
        THYTKZJSQJobData d;
        d.OrgID = org_;
        d.XMID = HeadInt("ZJXMID");
        d.ZYZJND = year_;
        Send<THYTKZJSQJob>(GetDefaultSvcID(), jm_HYTKZJSQ_IsWQK, d);
        if (d.IsWQK) {
            MsgLog().LogMsg(1, ProjectText("存在有未请款的行业调控资金申请表,不能保存!"));
            return false;
        }
    }
    if (applied_ > HeadCurr("KSQJE")) {
        MsgLog().LogMsg(1, "申请金额大于可申请金额,不能保存!");
        return false;
    }
    return TZYZJBaseModel::CanSave();
}

void THYTKZJSQModel::RunAction() {
    if (HeadText("QKBZ") == "Y") {
        MsgLog().LogMsg(1, "行业调控资金申请表已请款,不能重复请款!");
        return;
    }
    // A second test at the service, apart from the one in CanSave: while the unit has a requested
    // application for this project that is still unpaid, no further one can be requested. It comes
    // before the question, so the user is not asked in vain.
    THYTKZJSQJobData ask;
    ask.OrgID = org_;
    ask.XMID = HeadInt("ZJXMID");
    ask.ZYZJND = year_;
    Send<THYTKZJSQJob>(GetDefaultSvcID(), jm_HYTKZJSQ_IsWBF, ask);
    if (ask.IsWBF) {
        MsgLog().LogMsg(1, ProjectText("存在有已请款未拨款的行业调控资金申请表,不能请款!"));
        return;
    }
    if (!MsgLog().AskMsg("将要进行请款,是否继续?")) return;
    THYTKZJSQJobData d;
    d.XMID = HeadInt("ZJXMID");
    d.ZYZJND = year_;
    d.OrgID = HeadInt("OrgID");
    d.BillRwID = HeadInt("RwID");
    d.SQJE = (applied_ == Currency() ? HeadCurr("SQJE") : applied_).ToDouble();
    if (Send<THYTKZJSQJob>(GetDefaultSvcID(), jm_HYTKZJSQ_SQQK, d) && d.IsSucceed) {
        SetHead("QKBZ", Variant("Y"));
        SetHead("ZTMC", Variant("已请款"));
        doneCopy_ = "Y";
        CleanOriginalData();
        MsgLog().LogMsg(1, "请款成功!");
    } else {
        MsgLog().LogMsg(1, "请款失败!");
    }
}

// ---- allocation ---------------------------------------------------------------------------------

bool THYTKZJBFModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_ZYZJ_HYTKZJBF_Main;
    detail = tbl_ZYZJ_HYTKZJBF_Sub;
    assist = 0;
    return true;
}

// Projects and units come from applications with BillState 1 in the current year. The unit list
// also depends on the project in the head, so the project has to be picked before the lines are
// filled.
std::string THYTKZJBFModel::PickerSQL(uint32_t tableID, bool lines) {
    if (!lines && tableID == tbl_JC_ZYZJZJXM)
        return fmt::format("select RwID from JC_ZYZJZJXM where XMLX = 8213 and RwID in (select ZJXMID from "
                           "ZYZJ_HYTKZJSQ where BillState = 1 and ZtYear = {})",
                           year_);
    if (lines && tableID == platform::tbl_OrgUnit)
        return fmt::format("select RwID from sys_orgunit where \"LEVEL\"<0 and RwID in(select OrgID from ZYZJ_HYTKZJSQ "
                           "where BillState = 1 and ZtYear = {} and ZJXMID = {})",
                           year_, HeadInt("ZJXMID"));
    if (!lines && tableID == tbl_JC_ZYZJYHZH)
        return "select rwid from JC_ZYZJYHZH where orgid in (select rwid from sys_orgunit where stdcode = '140001')";
    return "";
}

void THYTKZJBFModel::ProjectPicked(TK8CacheItem& project) {
    // Sums the balance over the units of the project. In the pairs the head field stands first and
    // the query column second: YBFJE goes to YBFZJE and KBFJE to KBFZJE, since on this bill the
    // short names belong to the lines.
    FillFromFirstRow(GetK8Context(),
                     fmt::format("select SUM(XMZJE) as XMZJE, SUM(YBFJE) as YBFJE, SUM(KBFJE) AS KBFJE  from "
                                 "ZYZJ_HYTKZJYE where XMID = {} and ND = {} GROUP BY XMID",
                                 ysentry::IntOf(project, "RwID"), year_),
                     *GetMasterCacheItem(), {{"XMZJE", "XMZJE"}, {"YBFZJE", "YBFJE"}, {"KBFZJE", "KBFJE"}});
}

// Runs after AfterLookup has written the unit to the line. The unit's application supplies the
// receiving account through yhid, and the balance row of the same project, year and unit supplies
// the amounts. SQJE is filled from yqkwbfje of the balance, not from the application's own amount.
void THYTKZJBFModel::OtherPicked(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool lines) {
    if (!lines || cs.RefTableID() != platform::tbl_OrgUnit) return;
    TK8CacheItem* line = GetDetailCtrlColumnSets().CurrentItem();
    if (!line) return;
    TK8CacheItem& unit = *atom.CacheItem();
    const int32_t unitID = ysentry::IntOf(unit, "RwID");
    IQELRecordSet rs = GetK8Context().OpenRecordSet(fmt::format(
        "select distinct d.stdcode as orgcode,d.stdname as orgname, c.stdname as skrqc, c.khyh, c.rwid as yhid, "
        "c.khzh as yhzh, b.xmzje, b.ybfje, b.kbfje, b.yqkwbfje  from ZYZJ_HYTKZJSQ a inner join ZYZJ_HYTKZJYE b  on "
        "a.zjxmid = b.xmid and a.ztyear = b.nd and a.orgid = b.orgid  inner join jc_zyzjyhzh c on a.yhid = c.rwid  "
        "inner join sys_orgunit d on a.orgid = d.rwid where a.billstate = 1 and a.orgid = {} and a.zjxmid = {} and "
        "a.ztyear = {} ",
        unitID, HeadInt("ZJXMID"), year_));
    for (rs->First(); !rs->Eof(); rs->Next()) {
        ysentry::SetField(*line, "SKRQC", Variant(rs->FieldByName("skrqc").AsString()));
        ysentry::SetField(*line, "YHMC", Variant(rs->FieldByName("khyh").AsString()));
        ysentry::SetField(*line, "YHZH", Variant(rs->FieldByName("yhzh").AsString()));
        ysentry::SetField(*line, "YHID", Variant(int32_t(rs->FieldByName("yhid").AsInteger())));
        ysentry::SetField(*line, "XMJE", Variant(rs->FieldByName("xmzje").AsFloat()));
        ysentry::SetField(*line, "YBFJE", Variant(rs->FieldByName("ybfje").AsFloat()));
        ysentry::SetField(*line, "KBFJE", Variant(rs->FieldByName("kbfje").AsFloat()));
        ysentry::SetField(*line, "SQJE", Variant(rs->FieldByName("yqkwbfje").AsFloat()));
    }
}

bool THYTKZJBFModel::CanSave() {
    if (GetState() == bmsNew) {
        THYTKZJBFJobData d;
        d.XMID = HeadInt("ZJXMID");
        d.ZYZJND = year_;
        Send<THYTKZJBFJob>(GetDefaultSvcID(), jm_HYTKZJBF_IsTKWBK, d);
        if (d.IsTKWBK) {
            MsgLog().LogMsg(1, ProjectText("存在有未拨款的行业调控资金拨款表,不能保存!"));
            return false;
        }
    }
    for (int i = 0; i < LineCount(); ++i)
        if (CurrencyOf(Line(i), "BFJE") > CurrencyOf(Line(i), "KBFJE")) {
            MsgLog().LogMsg(1, "第" + std::to_string(i + 1) + "行,付款金额超过可拨金额,不能保存!");
            return false;
        }
    return TZYZJBaseModel::CanSave();
}

void THYTKZJBFModel::RunAction() {
    if (HeadText("BFBZ") == "Y") {
        MsgLog().LogMsg(1, "行业调控资金拨款表已拨款,不能重复拨款!");
        return;
    }
    if (!MsgLog().AskMsg("将要进行拨款,是否继续?")) return;
    // The payments go to the service as one request with a record per line. BFBZ is set after
    // SendLines has answered 0; a refusal leaves the flag as it was and reports the line number
    // with the service's text.
    std::vector<THYTKZJBFJobData> lines;
    for (int i = 0; i < LineCount(); ++i) {
        THYTKZJBFJobData d;
        d.XMID = HeadInt("ZJXMID");
        d.ZYZJND = year_;
        d.BFJE = CurrencyOf(Line(i), "BFJE").ToDouble();
        d.BillRwID = HeadInt("RwID");
        d.OrgID = ysentry::IntOf(Line(i), "OrgID");
        lines.push_back(d);
    }
    std::string message;
    if (int failed = SendLines<THYTKZJBFJob>(GetDefaultSvcID(), jm_HYTKZJBF_TKBK, lines, message)) {
        MsgLog().LogMsg(1, fmt::format("第{}行拨款失败!{}", failed, message));
        return;
    }
    SetHead("BFBZ", Variant("Y"));
    doneCopy_ = "Y";
    CleanOriginalData();
    MsgLog().LogMsg(1, "拨款成功!");
}

// Registers the seven concrete models; TZYZJBaseModel is just their common base and is not listed.
// A new model has to be added here.
K8_REGISTER_BILLMODELS(TZYZJXMModel, TZBSRModel, TZBBKModel, THYTKZJSRModel, THYTKZJZBLRModel, THYTKZJSQModel,
                       THYTKZJBFModel);

}  // namespace treasury_models
