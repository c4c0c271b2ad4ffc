/*
 * Carries a direct-payment application through numbering, editing, checking, reporting, review,
 * summary, finance approval and confirmation. An operation filter enters at FilterBillOpNotify and
 * DoFilterBillOp picks the step. A step tests the head's state fields, sends a service job through
 * Ask or Step, and in many cases reloads with Refurbish so the screen shows what the service
 * stored. motZJZFBegin must come before loading, because screenKind_ and receiptState_ decide how
 * lines are joined to the head and which edits open. Who may act depends on comparing the state
 * number in DZZT_DM with the login unit's level, which ReadLevel has to fetch first.
 */
#include "K8_Util_ZJZFSQModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_YSEntrySteps.h"
#include "K8_job_ZJZFSQ.h"
#include <fmt/format.h>
#include "platform/billdesign/billshown.h"
#include "platform/billdesign/billview.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/gridview.h"

using namespace platform;
using namespace treasury_jobs;

namespace treasury_models {

namespace {

// Sends one job of the direct-payment service: fill writes the record, read
// takes the answer. Answers whether the service ran it and answered success;
// a failed request leaves its text in error.
template <class Job, class M, class Fill, class Read>
bool Ask(M method, Fill&& fill, Read&& read, std::string* error = nullptr) {
    // Three things can go wrong, and they are told apart in this order: the request throws, the
    // job does not reach jsSucceeded, or the job ran but its record says IsSucceed is false. Only
    // the third still calls read, so a reader that must not take data from a refused job has to
    // test IsSucceed itself, as ReviewStateFromServer and BeforeLookup do.
    IQELRequest request(0x13210001, 0, 3);
    auto& job = request.Add<Job>(method);
    fill(job.Data);
    try {
        request.Execute();
    } catch (const EQELException& e) {
        if (error) *error = e.what();
        return false;
    }
    if (job.JobState() != jsSucceeded) {
        if (error) *error = job.JobMessage();
        return false;
    }
    read(job);
    // The requires test lets this template serve job records that have no ErrMsg field; for those,
    // a refusal by the service leaves error as it was, and Failed then shows the fixed text alone.
    if constexpr (requires { job.Data.ErrMsg; })
        if (error && !job.Data.IsSucceed) *error = job.Data.ErrMsg;
    return job.Data.IsSucceed;
}

template <class Job, class M, class Fill>
bool Ask(M method, Fill&& fill, std::string* error = nullptr) {
    return Ask<Job>(method, std::forward<Fill>(fill), [](Job&) {}, error);
}

// A step's fixed failure text followed by why the service refused it (its
// message, or the request's failure), as the workflow screens say it.
std::string Failed(const char* text, const std::string& why) { return why.empty() ? text : text + why; }

// Sends a workflow step of one application and says its outcome: the
// success text, or the failure text with the service's reason.
template <class Job, class Log, class M, class Fill>
bool Step(Log& log, M method, Fill&& fill, const char* done, const char* failed) {
    // The outcome is both logged and returned, so a caller must not log it again; callers that
    // word their own message use Ask directly.
    std::string why;
    const bool ok = Ask<Job>(method, std::forward<Fill>(fill), &why);
    log.LogMsg(1, ok ? std::string(done) : Failed(failed, why));
    return ok;
}

// Fills with zeros on the left and never cuts: "3" to width 2 gives "03", while a text already
// longer than the width comes back unchanged.
std::string PadLeft(std::string text, size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

bool OneOf(const std::string& v, std::initializer_list<const char*> list) {
    for (const char* s : list)
        if (v == s) return true;
    return false;
}

// A column absent from the row and a null value both count as zero. CheckZJZF relies on this: an
// empty applied amount is refused as zero, and an empty CZBPFJE allows no positive amount.
Currency CurrOf(TK8CacheItem& row, const char* field) {
    auto f = row.FindField(field);
    return f.Item() && !f.IsNull() ? f.AsCurrency() : Currency();
}

// Head and line columns of the base lock.
const char* const kBaseHead[] = {"XLH", "SQSJ", "ZCLX_DM", "ZCLX_MC", "ZJXZDM", "ZJXZMC",
                                 "MC",  "DZZT_DM", "DZZT_MC", "FSZT_DM"};
// Lock switches these columns off by name and skips a name the screen's design does not have, so
// one list can serve differently designed screens. The opinion and approval columns are left out
// because Lock decides on them by who is editing.
const char* const kBaseLines[] = {"MXBH", "YSDWDM", "YSDWMC", "JZZFZCLX_DM", "JZZFZCLX_MC", "ZFFS_DM", "YSKMBM",
                                  "YSKMMC", "JJFLBH", "JJFLMC", "ZHBH", "ZHMC", "SKZH", "KHYH", "SQJE",
                                  "XMBH", "XMMC", "BZ", "Purpose"};

// A sum of the amount lookups: every row the query answers counts (two
// indicators of one subject add up).
Currency SumOf(TK8UIContext& ctx, const std::string& sql, const char* column) {
    // Starts at zero, so a query without rows and rows with null sums both add nothing.
    Currency sum;
    IQELRecordSet rs = ctx.OpenRecordSet(sql);
    for (rs->First(); !rs->Eof(); rs->Next()) {
        const Variant v = rs->FieldByName(column).Value();
        if (!v.IsNull()) sum += Currency::FromDouble(v.AsDouble());
    }
    return sum;
}

}  // namespace

// ---- class answers and hooks ----------------------------------------------------------

bool TZJZFSQModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JZZF_ZJZFSQ;
    detail = tbl_JZZF_ZJZFSQMX;
    assist = 0;
    return true;
}

// The three filters are how screens reach this model: one carries the operations, the other two
// hand out facts about the open application. The base class registers its own first, and a filter
// type not defined here would not reach its handler.
void TZJZFSQModel::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TBizVTBillModel::DefineObjFilter(definer);
    definer.Define(this, &TZJZFSQModel::FilterBillOpNotify);
    definer.Define(this, &TZJZFSQModel::FilterCheck);
    definer.Define(this, &TZJZFSQModel::FilterBack);
}

void TZJZFSQModel::FilterBillOpNotify(TQELFilterEvent& e, TZJZFSQModelOpNotifyFilter& filter) {
    if (e.Mode != 5) return;
    DoFilterBillOp(filter);
}

void TZJZFSQModel::FilterCheck(TQELFilterEvent& e, TZJZFSQCheckFilter& filter) {
    if (e.Mode != 5) return;
    filter.BillNo = Head("SQDBH");
    filter.CheckPassed = checkPassed_;
}

// CanReject repeats, without messages, the two conditions MayReject applies when the review step
// is on. It is written only for the kind "SQBH"; for other kinds the field keeps what the sender
// put there.
void TZJZFSQModel::FilterBack(TQELFilterEvent& e, TZJZFSQBackFilter& filter) {
    if (e.Mode != 5) return;
    TK8CacheItem* head = GetMasterCacheItem();
    filter.BillNo = Head("SQDBH");
    filter.Rejected = head && ysentry::BoolOf(*head, "BH_BZ") ? 1 : 0;
    filter.ReviewState = Head("FSZT_DM");
    if (filter.BackKind == "SQBH")
        filter.CanReject = OneOf(filter.ReviewState, {"1", "4"}) && Head("YHZ_BZ") == "N";
}

// ReadLevel has to run before IsEntryUnit, which answers false until the unit has been found.
// Entry units start in edit state 2, the state also set after saving or cancelling, while 1 stands
// for editing. numbered_ starts true so that opening an existing application does not draw a new
// number; NewOp turns it off.
void TZJZFSQModel::DoInitialize() {
    TBizVTBillModel::DoInitialize();
    ReadLevel();
    if (IsEntryUnit()) editState_ = 2;
    checkPassed_ = true;
    numbered_ = true;
    // Opened from its format rather than from a direct-payment screen, the
    // bill finds its lines as the application screen does: by its number.
    if (GetBillQuery().SelectExpression().empty()) GetBillQuery().SetSelectExpression("单据.Field.SQDBH=单据.Details.SQDBH");
    subjects_.clear();
    projects_.clear();
    // The same handler serves head and line lookups, because BeforeLookup decides by the
    // referenced table. The handles are kept since DoFinalize must unregister these callbacks,
    // which capture this.
    auto before = [this](TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool&) { BeforeLookup(cs, atom); };
    beforeMaster_ = GetMasterCtrlColumnSets().GetDataMonitor().RegisterBeforeLookup(before);
    beforeDetail_ = GetDetailCtrlColumnSets().GetDataMonitor().RegisterBeforeLookup(before);
    afterDetail_ = GetDetailCtrlColumnSets().GetDataMonitor().RegisterAfterLookup(
        [this](TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom) { AfterLookup(cs, atom); });
}

void TZJZFSQModel::DoFinalize() {
    TBizVTBillModel::DoFinalize();
    subjects_.clear();
    projects_.clear();
    GetMasterCtrlColumnSets().GetDataMonitor().Unregister(beforeMaster_);
    GetDetailCtrlColumnSets().GetDataMonitor().Unregister(beforeDetail_);
    GetDetailCtrlColumnSets().GetDataMonitor().Unregister(afterDetail_);
}

void TZJZFSQModel::DoLoaded() {
    TBizVTBillModel::DoLoaded();
    const std::string d = Head("DZZT_DM");
    const std::string f = Head("FSZT_DM");
    TK8CacheItem* head = GetMasterCacheItem();
    const bool rejected = head && ysentry::BoolOf(*head, "BH_BZ");
    // Taken once per load and handed out later by StateOp, so it describes the application as
    // loaded, not as edited since. IsShB raises a message when the state code is not a number.
    reported_ = IsShB();
    if (IsEntryUnit()) {
        // The search stops at the first line with an opinion. The column is hidden for an entry
        // unit only when no line has one, so an opinion given by the supervising unit stays
        // visible to the applicant.
        bool opinion = false;
        for (int i = 0; i < LineCount() && !opinion; ++i) opinion = !ysentry::TextOf(Line(i), "ZGDWYJ_DM").empty();
        if (!opinion) HideOpinionColumn();
    }
    // ApplyCaption can raise through StateNumber, so EndUpdate is called on both paths; otherwise
    // the BeginUpdate would stay unmatched. The same pattern is used wherever work that may raise
    // runs between the two.
    BeginUpdate();
    try {
        ApplyCaption(d, f, rejected);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    FocusSecondColumn();
}

// Runs inside Save, after pending cell input has been taken over by UpdateEditing. It completes
// the head, draws a number where one is needed and can veto the save before the base class makes
// its own checks.
bool TZJZFSQModel::CanSave() {
    UpdateEditing();
    SetHead("DYYDM", Variant(Head("ZCLX_DM") == "11" ? "1" : "2"));
    // A new application gets its number at its first save; one started
    // without the screen's 新增 too, or its lines would not be found again.
    if ((!numbered_ || (LoadedRowID() <= 0 && Head("SQDBH").empty())) && IsEntryUnit()) {
        std::string number;
        const bool ok = Ask<TZJZFSQJob>(
            jm_ZJZFSQ_QC, [&](TZJZFSQJobData& d) { d.OrgID = GetK8Context().GetOrgRwID(); },
            [&](TZJZFSQJob& job) { number = job.Data.SQBH; });
        if (ok) {
            // The number goes to the head and to the lines already entered, since the lines are
            // found again by SQDBH. XLH joins year, two-digit month and five-digit number: year
            // 2024, month 3 and number 17 give "20240300017". A number with more than five digits
            // is kept whole.
            SetHead("SQDBH", Variant(number));
            SetHead("XLH", Variant(Head("ND") + PadLeft(Head("YF"), 2) + PadLeft(number, 5)));
            for (int i = 0; i < LineCount(); ++i) ysentry::SetField(Line(i), "SQDBH", Variant(number));
        }
    }
    // On the summary screen a plain save is refused; FinanceSaveOp raises financeSave_ first,
    // because it also marks the approved lines and tells the service which applications they
    // belong to.
    if (screenKind_ == "ZJZFSQHZ" && !financeSave_) {
        MsgLog().LogMsg(1, "财政批复失败,请重新点击\"保存\"按钮!");
        return false;
    }
    return TBizVTBillModel::CanSave();
}

// Fills what the user does not type before the base class sees the line. HDQRZT_DM "01" is the
// state SetBillQuery looks for under "WCL"; ReceiptOp later turns it into "03" or "02". In a new
// application SQDBH may still be empty here, and CanSave writes it to the lines once the number is
// drawn.
void TZJZFSQModel::DoItemAdded() {
    if (TK8CacheItem* line = GetDetailCtrlColumnSets().CurrentItem()) {
        TK8UIContext& ctx = GetK8Context();
        ysentry::SetField(*line, "ND", Variant(GetJZZFCurrYear(ctx.GetCurrLoginDate())));
        ysentry::SetField(*line, "HDQRZT_DM", Variant("01"));
        ysentry::SetField(*line, "SQDBH", Variant(Head("SQDBH")));
        ysentry::SetField(*line, "YSDWID", Variant(ctx.GetOrgRwID()));
    }
    TBizVTBillModel::DoItemAdded();
}

void TZJZFSQModel::DoItemsChanged() {
    for (int i = 0; i < LineCount(); ++i) ysentry::SetField(Line(i), "MXBH", Variant(i + 1));
    TBizVTBillModel::DoItemsChanged();
}

// The deletion is done by the service inside DeleteBill. Raising the abort when it answers false,
// which includes the user declining the question, keeps the platform's delete from going on as if
// the application were gone.
void TZJZFSQModel::HandleDelete() {
    if (!DeleteBill()) throw EBizSilentAbort();
}

// Deletes the stored lines the user removed, found by comparing the rows as loaded with those
// present now. With 11, 12 and 13 loaded and 11 and 13 left, gone becomes "12". Without a detail
// table or an original head there is nothing to compare, and the base class takes over at once.
bool TZJZFSQModel::CheckSavedBill() {
    const TQELDBTableLabel* detail = BillDataObj().DetailLabel();
    const TK8CacheItem* before = BillDataObj().OriginalHead();
    if (!detail || !before) return TBizVTBillModel::CheckSavedBill();
    // Only lines of this application go: a summary bill shows the lines of
    // the applications it summarises, which stay theirs.
    const std::string own = Head("SQDBH");
    std::string gone;
    for (int i = 0; i < before->Count(); ++i) {
        auto& row = const_cast<TK8CacheItem&>(before->ItemAs<TK8CacheItem>(i));
        // A row ID of zero or less means the line has no stored row to delete. gone is built from
        // integers only, so it can go into the statement as it is.
        const int32_t id = ysentry::IntOf(row, "RWID");
        if (id <= 0 || ysentry::TextOf(row, "SQDBH") != own) continue;
        bool kept = false;
        for (int j = 0; j < LineCount() && !kept; ++j) kept = ysentry::IntOf(Line(j), "RWID") == id;
        if (!kept) gone += (gone.empty() ? "" : ",") + std::to_string(id);
    }
    if (!gone.empty())
        GetK8Context().Database().Execute("delete from " + std::string(detail->TableName()) + " where RWID in (" +
                                          gone + ")");
    return TBizVTBillModel::CheckSavedBill();
}

// Gives a new application its title and starting state. For a unit named X, year 2024 and a login
// date in March the title is "X2024年3月直接支付申请"; a unit at level 4 gets state "04". NewOp relies on
// the ReadLevel call here and afterwards overwrites the state.
void TZJZFSQModel::SetBillInfos(TZJZFSQModelOpNotifyFilter* filter) {
    if (!filter) return;
    TK8UIContext& ctx = GetK8Context();
    SetHead("MC", Variant(filter->OrgName + filter->Year + "年" + std::to_string(MonthOf(ctx.GetCurrLoginDate())) +
                          "月" + "直接支付申请"));
    ReadLevel();
    SetHead("DZZT_DM", Variant("0" + std::to_string(AbsLevel())));
    SetHead("DZZT_MC", Variant("编辑"));
}

// ---- facts ---------------------------------------------------------------------------------

std::string TZJZFSQModel::Head(const char* field) {
    TK8CacheItem* head = GetMasterCacheItem();
    return head ? ysentry::TextOf(*head, field) : std::string();
}

void TZJZFSQModel::SetHead(const char* field, const Variant& value) {
    if (TK8CacheItem* head = GetMasterCacheItem()) ysentry::SetField(*head, field, value);
}

int TZJZFSQModel::LineCount() { return HasDetail() ? BillDataObj().DetailCount() : 0; }
TK8CacheItem& TZJZFSQModel::Line(int index) { return BillDataObj().DetailItem(index); }

// Must run before IsEntryUnit or a comparison with the unit's level can be relied on. An unknown
// unit leaves level 0 and levelFound_ false, which makes IsEntryUnit false. level_ keeps its sign
// because a negative level by itself marks an entry unit.
bool TZJZFSQModel::ReadLevel() {
    TK8UIContext& ctx = GetK8Context();
    TK8CacheItem* org = ctx.LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(ctx.GetOrgRwID()));
    levelFound_ = org != nullptr;
    level_ = org ? org->FieldByColumnID(orgLevel).AsInteger() : 0;
    return levelFound_;
}

bool TZJZFSQModel::IsEntryUnit() {
    if (!levelFound_) return false;
    return AbsLevel() == GetFWHFOrgLevel(GetK8Context(), "11") || level_ < 0;
}

// Turns a state code such as "04" into 4 so it can be compared with a level. An empty or
// non-numeric code raises a message naming the application; callers that may meet an empty state,
// such as ApplyCaption and StateOp, test for it first.
int TZJZFSQModel::StateNumber(const std::string& d) {
    int n = 0;
    if (!TryStrToInt(Trim(d), n))
        RaiseMsgToUI("直接支付申请【" + Head("SQDBH") + "】的状态代码“" + d + "”不是数字，无法判断申请的状态！");
    return n;
}

// An application counts as reported when its state number differs from the login unit's level: at
// level 4, "04" is still in the unit's hands and "03" has gone up. One without a number answers
// true, so MayModify refuses it before any comparison is made.
bool TZJZFSQModel::IsShB() {
    if (Head("SQDBH").empty()) return true;
    return StateNumber(Head("DZZT_DM")) != AbsLevel();
}

// Asks the service on each call, so callers fetch the answer once and use it both for the decision
// and for the wording of the message. A request that fails reads the same as the step being off.
bool TZJZFSQModel::ReviewStepOn() {
    const std::string number = Head("SQDBH");
    return Ask<TZJZFHZJob>(jm_ZJZFSQ_FSQYZT, [&](TZJZFHZJobData& d) { d.HZBH = number; });
}

namespace {
// Why a review step finds the application out of review: already reviewed
// ("3" passed, "4" returned), or never sent (or sent back by its unit).
std::string OutOfReviewText(const std::string& state, const char* step) {
    if (state == "3" || state == "4") return std::string("这张直接支付申请已复审,不能") + step + "!";
    return std::string("这张直接支付申请没有送审或已撤消送审,不能") + step + "!";
}
}  // namespace

// Reads the review state afresh instead of taking FSZT_DM from the loaded head, because another
// person may have reviewed or withdrawn the application meanwhile. A failed request gives an empty
// state, which is not "2", so returning and passing are then refused.
std::string TZJZFSQModel::ReviewStateFromServer() {
    const std::string number = Head("SQDBH");
    std::string state;
    Ask<TZJZFQTJob>(
        jm_ZJZFSQ_GetFSZT, [&](TZJZFQTJobData& d) { d.SQBH = number; },
        [&](TZJZFQTJob& job) {
            if (!job.Data.IsSucceed) return;
            const Variant v = job.FirstValue();
            state = v.IsNull() ? std::string() : v.AsString();
        });
    return state;
}

// ---- caption, query, loading -------------------------------------------------------------

void TZJZFSQModel::ApplyCaption(const std::string& d, const std::string& f, bool rejected) {
    ReadLevel();
    if (Trim(d).empty()) return;
    // The order of the tests matters: cases at the unit's own level come first, then the two
    // finance states, and a lower number last. At level 4, state 4 with review "2" gives 待复审 and
    // state "03" gives 已上报. If nothing fits, for example state 4 with review "1" and no rejection,
    // the stored caption stays.
    const int state = StateNumber(d);
    const int a = AbsLevel();
    const char* caption = nullptr;
    if (state == a && f == "2")
        caption = "待复审";
    else if (state == a && f == "3")
        caption = "复审通过";
    else if (state == a && f == "4")
        caption = "退回";
    else if (state == a && rejected)
        caption = "上级驳回";
    else if (d == "06")
        caption = "财政审批";
    else if (d == "07")
        caption = "财政批复";
    else if (state < a)
        caption = "已上报";
    if (caption) SetHead("DZZT_MC", Variant(caption));
}

// Sets how lines are matched to the head before a load. Application screens join by the
// application's own number; other screens join by HZDBH, so a summary bill gathers lines belonging
// to several applications. The receipt screen joins by own number but narrows the lines further.
void TZJZFSQModel::SetBillQuery() {
    std::string expr;
    if (screenKind_ == "ZJZFSQBZ" || screenKind_ == "ZJZFFSBZ") {
        expr = "单据.Field.SQDBH=单据.Details.SQDBH";
    } else if (screenKind_ != "ZJZFHDBZ") {
        expr = "单据.Field.SQDBH=单据.Details.HZDBH";
    } else {
        // These are the values ReceiptOp writes: "03" for confirmed, "02" for returned, with "01"
        // from DoItemAdded for lines not yet handled. The YPF_BZ condition admits only lines
        // marked by FinanceSaveOp. A handled line thus drops out of the "WCL" list at the next
        // load.
        const char* state = receiptState_ == "WCL" ? "01" : receiptState_ == "YQR" ? "03" : "02";
        expr = std::string("(单据.Field.SQDBH=单据.Details.SQDBH) and (单据.Details.HDQRZT_DM='") + state +
               "') and (单据.Details.YPF_BZ='Y')";
    }
    GetBillQuery().SetSelectExpression(expr);
}

// Call it after Load or Add, since it writes into the current head. Code "01" gives 元, another
// code 万元, and a failed request an empty unit. CCSValueFormatEvent converts amounts only for 万元,
// so an empty unit shows them unconverted.
void TZJZFSQModel::SetMoneyUnitCode() {
    std::string code;
    const bool ok = Ask<TZJZFSQJob>(
        jm_ZJZFSQ_MoneyUnitCode, [](TZJZFSQJobData& d) { d.MKBS = "zjzfglCen"; },
        [&](TZJZFSQJob& job) { code = job.Data.JEDWDM; });
    SetHead("JEDW", Variant(!ok ? "" : code == "01" ? "元" : "万元"));
    ReadDecimals();
}

// Zero to four is accepted because CCSValueFormatEvent writes four places and could not hold more.
// A missing row, a text that is no number, a value such as 6 or a failed query all leave the
// default of two.
void TZJZFSQModel::ReadDecimals() {
    // The decimals of the module's setting (written by 系统配置 under its
    // key); two when it has none or cannot be read.
    decimals_ = 2;
    try {
        auto rs = GetK8Context().OpenRecordSet(
            "select XSWCD from jc_jedwpz where Upper(StdName) = Upper('zjzfglCen') or Upper(MKBS) = Upper('zjzfglCen')");
        int decimals = 0;
        if (rs && !rs->Eof() && TryStrToInt(Trim(rs->Fields(0).AsString()), decimals) && decimals >= 0 && decimals <= 4)
            decimals_ = decimals;
    } catch (const std::exception&) {
    }
}

// Converts currency texts between the stored amount and the shown unit: kind 0 divides for 万元,
// kind 1 multiplies back. It leaves alone what the base class has handled and columns that are not
// currency. A negative decimals_ means the setting has not been read yet.
void TZJZFSQModel::CCSValueFormatEvent(uint32_t table, TK8CtrlColumnSet& cs, int kind, std::string& text,
                                       bool& handled) {
    TBizVTBillModel::CCSValueFormatEvent(table, cs, kind, text, handled);
    if (handled || cs.DataType() != dtCurrency) return;
    if (decimals_ < 0) ReadDecimals();
    if (kind == kFormatShownDecimals) {
        text = std::to_string(decimals_);
        handled = true;
        return;
    }
    const bool tenThousand = Head("JEDW") == "万元";
    // Thousands separators must go before parsing. An empty text, one that is no number and an
    // infinite value leave text and handled as they came.
    std::string plain = Trim(text);
    plain.erase(std::remove(plain.begin(), plain.end(), ','), plain.end());
    double value = 0;
    if (plain.empty() || !TryStrToFloat(plain, value) || !std::isfinite(value)) return;
    if (kind == 0 && tenThousand) {
        // Four places keep whole yuan visible after the division: 123456 becomes "12.3456".
        text = fmt::format("{:.4f}", value / 10000);
    } else if (kind == 1) {
        // Cut, not rounded, to the decimals shown.
        const double step = std::pow(10.0, decimals_);
        // The small nudge offsets binary rounding: 0.29 * 100 is slightly below 29 and would be
        // cut to 28 without it; for negative values it points the other way. With two decimals
        // "1,234.567" becomes 1234.56, and under 万元 the result is "12345600.0000".
        const double cut = std::trunc(value * step + (value < 0 ? -1e-9 : 1e-9)) / step;
        text = fmt::format("{:.4f}", tenThousand ? cut * 10000 : cut);
    }
}

// Brings back the application the service names for this unit and year; used after a cancel and
// after a deletion. Units that do not enter applications keep what is shown. The caption uses the
// states from the answer rather than those in the loaded head.
void TZJZFSQModel::QueryBiil() {
    if (!IsEntryUnit()) return;
    TK8UIContext& ctx = GetK8Context();
    TZJZFSQJobData answer;
    const bool ok = Ask<TZJZFSQJob>(
        jm_ZJZFSQ_RWID,
        [&](TZJZFSQJobData& d) {
            d.OrgID = ctx.GetOrgRwID();
            d.ND = YearOf(ctx.GetCurrLoginDate());
        },
        [&](TZJZFSQJob& job) { answer = job.Data; });
    if (!ok) return;
    Load(answer.BillRwID);
    SetMoneyUnitCode();
    ApplyCaption(answer.DZZT, answer.FSZT, answer.BHBZ == 1);
}

// Reloads the open application so that changes made by a service job appear. The query is set
// again first because Load depends on it, and the head is fetched a second time because the
// earlier pointer belongs to the rows before the load. Without a head it loads row 0.
void TZJZFSQModel::Refurbish() {
    SetBillQuery();
    TK8CacheItem* head = GetMasterCacheItem();
    Load(head ? ysentry::IntOf(*head, "RWID") : 0);
    head = GetMasterCacheItem();
    BeginUpdate();
    try {
        ApplyCaption(Head("DZZT_DM"), Head("FSZT_DM"), head && ysentry::BoolOf(*head, "BH_BZ"));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    SetMoneyUnitCode();
}

bool TZJZFSQModel::DeleteBill() {
    if (!BillPresent() || !MsgLog().AskMsg("是否要删除这张申请?")) return false;
    // Copied before Reset, which clears the bill the number comes from. Reset and QueryBiil run
    // whether or not the service agreed, so after a refusal the entry unit sees what is really
    // stored.
    const std::string number = Head("SQDBH");
    // The unit goes with the number: numbers are the unit's own.
    const bool ok = Ask<TZJZFSQJob>(jm_ZJZFSQ_HandleDelete, [&](TZJZFSQJobData& d) {
        d.SQBH = number;
        d.OrgID = GetK8Context().GetOrgRwID();
    });
    Reset();
    QueryBiil();
    return ok;
}

// ---- the check before reporting -------------------------------------------------------------

bool TZJZFSQModel::CheckZJZF(const std::string& mode) {
    // A state number below the unit's level means the application has already gone up, so it is
    // not checked again: state "03" at level 4 passes at once.
    if (StateNumber(Head("DZZT_DM")) < AbsLevel()) return true;
    TK8CtrlColumnSets& lines = GetDetailCtrlColumnSets();
    // The opinion of the supervising unit is demanded only from a supervising unit on the
    // application screen; an entry unit could not have it yet.
    const bool supervised = !IsEntryUnit() && screenKind_ == "ZJZFSQBZ";
    for (int i = 0; i < LineCount(); ++i) {
        TK8CacheItem& line = Line(i);
        const std::string n = std::to_string(i + 1);
        std::string text;
        const char* column = nullptr;
        // The order decides which message the user gets: a zero amount is reported before a
        // missing indicator, and that before the limit. An amount of 500 against a CZBPFJE of 400
        // is refused, while 400 against 400 passes. For both opinions "01" and "03" count as
        // consent.
        const Currency amount = CurrOf(line, "SQJE");
        if (amount == Currency()) {
            text = "第" + n + "行,申请金额为零，审核未通过！";
            column = "SQJE";
        } else if (ysentry::TextOf(line, "YSZBBH").empty()) {
            text = "第" + n + "行,没有对应的预算指标，审核未通过！";
        } else if (amount > CurrOf(line, "CZBPFJE")) {
            text = "第" + n + "行,申请金额大于财专办批复金额，审核未通过！";
            column = "SQJE";
        } else if (!OneOf(ysentry::TextOf(line, "CZBYJ_DM"), {"01", "03"})) {
            text = "第" + n + "行,财专办未同意，审核未通过！";
            column = "CZBYJ_DM";
        } else if (supervised && !OneOf(ysentry::TextOf(line, "ZGDWYJ_DM"), {"01", "03"})) {
            text = "第" + n + "行,上级主管未同意，审核未通过！";
            column = "ZGDWYJ_DM";
        } else {
            continue;
        }
        // The line must be current before its column is focused, so the cursor lands on the
        // failing cell. checkPassed_ is set to true although the check failed: it turns false
        // solely when the service finds the amounts too high, and FilterCheck passes it on.
        lines.LocateIndex(i);
        MsgLog().LogMsg(1, text);
        if (column)
            if (TK8CtrlColumnSet* cs = lines.FindColumnSet(column)) cs->SetFocus();
        checkPassed_ = true;
        return false;
    }
    ReadLevel();
    TK8UIContext& ctx = GetK8Context();
    // An entry unit checks its own application; a supervising unit looks at someone else's, so the
    // unit must come from the application's head and not from the login.
    const int32_t org = IsEntryUnit() ? ctx.GetOrgRwID() : StrToIntDef(Head("DWID"), 0);
    const std::string number = Head("SQDBH");
    int32_t fits = 0;
    std::string failure;
    TK8CacheItem* head = GetMasterCacheItem();
    const bool ok = Ask<TZJZFSQJob>(
        jm_ZJJFSQ_Check,
        [&](TZJZFSQJobData& d) {
            d.ND = YearOf(ctx.GetCurrLoginDate());
            d.OrgID = org;
            d.SQBH = number;
            // The application as this person read it: one another person
            // changed or deleted meanwhile is refused by the service.
            if (head) {
                d.BillRwID = ysentry::IntOf(*head, "RWID");
                d.RwVrsn = ysentry::IntOf(*head, "RwVrsn");
            }
        },
        [&](TZJZFSQJob& job) { fits = job.Data.IsFitJD; }, &failure);
    if (!failure.empty()) {
        // Refused (or not answered): the service's own words; the amounts
        // were not looked at, so there is no audit report to show.
        MsgLog().LogMsg(1, failure);
        checkPassed_ = true;
        return false;
    }
    if (ok && fits != 0) {
        if (mode == "Check") MsgLog().LogMsg(1, "直接支付符合上报进度！");
        checkPassed_ = true;
        return true;
    }
    MsgLog().LogMsg(1, "申请金额超出可用金额，不符合上报进度！");
    checkPassed_ = false;
    return false;
}

// ---- amount lookups and reference lists ---------------------------------------------------

TZJZFSQModel::TAvailable TZJZFSQModel::ReadAvailable(const std::string& k, const std::string& p,
                                                     const std::string& e) {
    TK8UIContext& ctx = GetK8Context();
    const std::string y = QuotedStr(GetJZZFCurrYear(ctx.GetCurrLoginDate()));
    const std::string o = std::to_string(ctx.GetOrgRwID());
    // Each sum is grouped by unit, year and indicator and kept for the
    // indicators of subject k (and project p for project expenditure).
    const std::string joins =
        " left outer join jc_yszb on t.yszbbh = jc_yszb.yszbbh"
        " left outer join jc_yskm on jc_yszb.yskmbh = jc_yskm.yskmbh"
        " left outer join jc_zfxm on jc_yszb.ysxmbh = jc_zfxm.xmbh"
        " where jc_yskm.stdcode = " + QuotedStr(k) +
        (e == "12" ? " and jc_zfxm.stdcode = " + QuotedStr(p) : std::string(" and jc_yszb.ysxmbh is null"));
    const std::string head =
        "select jc_yskm.stdcode as yskmcode, jc_zfxm.stdcode as ysxmcode, t.dw, t.nd, t.yszbbh, t.je from (";
    const std::string sbje =
        head +
        "select sq.dwid as dw, mx.nd as nd, mx.yszbbh as yszbbh, sum(nvl(mx.sqje,0)) as je"
        " from jzzf_zjzfsqmx mx"
        " inner join jzzf_zjzfsq sq on mx.sqdbh = sq.sqdbh"
        " inner join sys_orgunit org on sq.dwid = org.rwid"
        " where sq.sqdbh in (select a.sqdbh from jzzf_zjzfsq a inner join sys_orgunit b on a.dwid = b.rwid"
        " where cast(a.dzzt_dm as int) <> abs(b.\"LEVEL\"))"
        " and mx.hdqrzt_dm <>'02' and mx.nd = " + y + " and sq.dwid = " + o + " and sq.hz_bz = 'N'"
        " group by sq.dwid, mx.nd, mx.yszbbh) t" + joins;
    // The plan and remainder tables identify the unit by its GUID, unlike applications, which
    // store the row ID. Joining sys_orgunit lets all three sums be limited by the same login
    // unit's row ID.
    const std::string kyje =
        head +
        "select jh.dwbh as dw, jh.nd as nd, jh.yszbbh as yszbbh, sum(nvl(jh.sbje,0)) as je"
        " from jzzf_xvykjh jh"
        " inner join jzzf_ykjhzy zy on jh.jhzybh = zy.jhzybh"
        " inner join sys_orgunit org on jh.dwbh = org.orgguid"
        " where zy.jhzt_dm = '05' and jh.zffs_dm = '10' and jh.nd = " + y + " and org.rwid = " + o +
        " group by jh.dwbh, jh.nd, jh.yszbbh) t" + joins;
    const std::string jyje =
        head +
        "select jy.dwbh as dw, jy.nd as nd, jy.yszbbh as yszbbh, sum(nvl(jy.qvsnjyje,0)) as je"
        " from jzzf_qvnzjy jy"
        " inner join sys_orgunit org on jy.dwbh = org.orgguid"
        " where jy.zffs_dm = '10' and jy.nd = " + y + " and org.rwid = " + o +
        " group by jy.dwbh, jy.nd, jy.yszbbh) t" + joins;
    TAvailable a;
    a.Applied = SumOf(ctx, sbje, "je");
    a.Budget = SumOf(ctx, kyje, "je") + SumOf(ctx, jyje, "je");
    a.Remaining = a.Budget - a.Applied;
    return a;
}

// After a subject or project is picked, refreshes the current line's three amounts. The new pick
// is combined with the line's other, already stored code. The picked code is also written to the
// line, so the next lookup can pair with it; XMBH receives the project's StdCode, which is what
// ReadAvailable compares.
void TZJZFSQModel::AfterLookup(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom) {
    const uint32_t table = cs.RefTableID();
    if (table != tbl_JC_YSKM && table != tbl_JC_ZFXM) return;
    if (atom.ResultCode != 2 || atom.RowCount() == 0) return;
    TK8CacheItem* line = GetDetailCtrlColumnSets().CurrentItem();
    if (!line) return;
    const std::string picked = ysentry::TextOf(*atom.CacheItem(), "StdCode");
    const bool subject = table == tbl_JC_YSKM;
    const std::string k = subject ? picked : ysentry::TextOf(*line, "YSKMBM");
    const std::string p = subject ? ysentry::TextOf(*line, "XMBH") : picked;
    const TAvailable a = ReadAvailable(k, p, Head("ZCLX_DM"));
    BeginUpdate();
    try {
        ysentry::SetField(*line, "QLYSJE", Variant(CurrToStr(a.Budget)));
        ysentry::SetField(*line, "LJSBJE", Variant(CurrToStr(a.Applied)));
        ysentry::SetField(*line, "SYKBJE", Variant(CurrToStr(a.Remaining)));
        ysentry::SetField(*line, subject ? "YSKMBM" : "XMBH", Variant(subject ? k : p));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Narrows a lookup before it opens. Subjects and projects are fetched anew each time, because they
// depend on the head's fund and expenditure type and, for projects, on the line's subject. The
// list is emptied first, so a failed request offers no rows instead of those of an earlier lookup.
void TZJZFSQModel::BeforeLookup(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom) {
    const uint32_t table = cs.RefTableID();
    TK8UIContext& ctx = GetK8Context();
    const int32_t year = YearOf(ctx.GetCurrLoginDate());
    auto refill = [](std::vector<std::string>& list, auto& job) {
        list.clear();
        IQELRecordSet rs = job.RecordSet();
        if (!rs) return;
        for (rs->First(); !rs->Eof(); rs->Next()) list.push_back(rs->Fields(0).AsString());
    };
    auto codeIn = [](const std::vector<std::string>& list, TK8CacheItem& row) {
        const std::string code = ysentry::TextOf(row, "StdCode");
        for (const auto& c : list)
            if (c == code) return true;
        return false;
    };
    if (table == tbl_JC_YSKM) {
        const std::string zjxz = Head("ZJXZDM"), zclx = Head("ZCLX_DM");
        subjects_.clear();
        Ask<TZJZFHZJob>(
            jm_ZJZFSQ_YSKM,
            [&](TZJZFHZJobData& d) {
                d.ND = year;
                d.OrgID = ctx.GetOrgRwID();
                d.ZJXZ = zjxz;
                d.ZCLX = zclx;
            },
            [&](TZJZFHZJob& job) {
                if (job.Data.IsSucceed) refill(subjects_, job);
            });
        // The row filter runs after this method has returned, so codeIn is captured by value,
        // while subjects_ is read through this and must stay a member.
        atom.SetUserDynamicFilter([this, codeIn](TBaseDataAtom&, TK8CacheItem& row) { return codeIn(subjects_, row); });
    } else if (table == tbl_JC_ZFXM) {
        TK8CacheItem* line = GetDetailCtrlColumnSets().CurrentItem();
        const std::string subject = line ? ysentry::TextOf(*line, "YSKMBM") : std::string();
        const std::string zjxz = Head("ZJXZDM");
        projects_.clear();
        Ask<TZJZFHZJob>(
            jm_ZJZFSQ_YSXM,
            [&](TZJZFHZJobData& d) {
                d.ND = year;
                d.OrgID = ctx.GetOrgRwID();
                d.YSKMBM = subject;
                d.ZJXZ = zjxz;
            },
            [&](TZJZFHZJob& job) {
                if (job.Data.IsSucceed) refill(projects_, job);
            });
        const std::string nd = std::to_string(year);
        // A project must be in the fetched list and also belong to the login year, since the code
        // alone would admit a row of another year with the same StdCode.
        atom.SetUserDynamicFilter([this, codeIn, nd](TBaseDataAtom&, TK8CacheItem& row) {
            return codeIn(projects_, row) && ysentry::TextOf(row, "ND") == nd;
        });
    } else if (table == tbl_JC_ZJXZ) {
        atom.SetUserDynamicFilter([](TBaseDataAtom&, TK8CacheItem& row) {
            return OneOf(ysentry::TextOf(row, "StdCode"), {"11", "12"});
        });
    }
}

// ---- edits and locks -------------------------------------------------------------------------

void TZJZFSQModel::SetEditState(TZJZFSQModelOpNotifyFilter& filter, int32_t state) {
    editState_ = state;
    filter.EditState = state;
}

// Opens an existing application for editing. numbered_ goes back to true so that CanSave keeps the
// number it has instead of drawing another. Where a lock applies, callers place it after this
// call.
void TZJZFSQModel::StartEdit(TZJZFSQModelOpNotifyFilter& filter) {
    numbered_ = true;
    filter.OpResult = Edit();
    SetEditState(filter, 1);
}

// Only disables columns and never enables them. OpinionOnly closes just the two opinion columns,
// for applicants changing their own application. The other kinds close the base columns and leave
// at most one open: ZGDWYJ_DM for Supervisor, CZPFJE for Finance, neither for Full.
void TZJZFSQModel::Lock(TZJZFSQLock lock) {
    auto off = [](TK8CtrlColumnSets& sets, const char* name) {
        if (TK8CtrlColumnSet* cs = sets.FindColumnSet(name)) cs->SetEnabled(false);
    };
    TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    TK8CtrlColumnSets& lines = GetDetailCtrlColumnSets();
    if (lock == TZJZFSQLock::OpinionOnly) {
        off(lines, "ZGDWYJ_DM");
        off(lines, "ZGDWYJ_MC");
        return;
    }
    for (const char* c : kBaseHead) off(head, c);
    for (const char* c : kBaseLines) off(lines, c);
    off(lines, "CZBYJ_DM");
    off(lines, "CZBPFJE");
    if (lock != TZJZFSQLock::Supervisor) off(lines, "ZGDWYJ_DM");
    if (lock != TZJZFSQLock::Finance) off(lines, "CZPFJE");
}

void TZJZFSQModel::HideOpinionColumn() {
    if (TK8CtrlColumnSet* cs = GetDetailCtrlColumnSets().FindColumnSet("ZGDWYJ_DM")) cs->SetVisible(false);
}

void TZJZFSQModel::FocusSecondColumn() {
    if (!View()) return;
    TK8GridView& grid = View()->Grid();
    // The column index counts from zero, so cell 2 exists only with more than two columns; the row
    // is left as it is.
    if (grid.ColCount() > 2 && grid.RowCount() > 0) grid.FocusCell(2, grid.Row());
}

// Shared by changing and deleting. With the review step on, an application sent for review ("2")
// or passed ("3") is closed even while still at the unit's level; without it, only reporting
// closes it.
bool TZJZFSQModel::MayModify(bool reviewOn) {
    if (reviewOn) return !OneOf(Head("FSZT_DM"), {"2", "3"}) && !IsShB();
    return !IsShB();
}

std::vector<int> TZJZFSQModel::SelectedLines() {
    std::vector<int> out;
    for (int i = 0; i < LineCount(); ++i)
        if (ysentry::BoolOf(Line(i), "Select")) out.push_back(i);
    return out;
}

// QRSJ is the date ReceiptOp writes when a line is confirmed or returned. Such a line may no
// longer get an approved amount, so one selected line with a date stops the whole operation, and
// the message gives its position counted from 1.
bool TZJZFSQModel::NoConfirmedSelection() {
    for (int i : SelectedLines())
        if (!ysentry::TextOf(Line(i), "QRSJ").empty()) {
            MsgLog().LogMsg(1, "第" + std::to_string(i + 1) + "行分录已确认,不能置批复数!");
            return false;
        }
    return true;
}

// ---- requests ----------------------------------------------------------------------------------

bool TZJZFSQModel::ReportUp(bool reviewOn) {
    ReadLevel();
    const bool atLevel = StateNumber(Head("DZZT_DM")) == AbsLevel();
    const bool may = reviewOn ? Head("FSZT_DM") == "3" && atLevel : atLevel && Head("SH_BZ") == "Y";
    if (!may) {
        MsgLog().LogMsg(1, reviewOn ? "申请未复审或已上报，不能上报!" : "申请未审核，不能上报!");
        return false;
    }
    const std::string number = Head("SQDBH");
    const int32_t org = GetK8Context().GetOrgRwID(), level = AbsLevel();
    return Step<TZJZFSQJob>(MsgLog(), jm_ZJJFSQ_SHB,
        [&](TZJZFSQJobData& d) {
            d.SQBH = number;
            d.OrgID = org;
            d.OrgLevel = level;
        },
        "申请上报成功！", "申请上报失败！");
}

// Sends the level of the unit that made the application, looked up by the head's DWID, and not
// that of the unit rejecting it. An unknown unit sends 0.
bool TZJZFSQModel::Reject() {
    int32_t level = 0;
    if (TK8CacheItem* org = GetK8Context().LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(StrToIntDef(Head("DWID"), 0))))
        level = std::abs(org->FieldByColumnID(orgLevel).AsInteger());
    const std::string number = Head("SQDBH");
    return Step<TZJZFSQJob>(MsgLog(), jm_ZJZFSQ_BH,
        [&](TZJZFSQJobData& d) {
            d.SQBH = number;
            d.OrgLevel = level;
        },
        "驳回成功!", "驳回失败!");
}

bool TZJZFSQModel::ReturnBill() {
    // Only an application now waiting for review ("2") can be returned, and the server's state
    // decides, not the loaded one.
    if (const std::string state = ReviewStateFromServer(); state != "2") {
        MsgLog().LogMsg(1, OutOfReviewText(state, "退回"));
        return false;
    }
    TK8CacheItem* head = GetMasterCacheItem();
    const int32_t id = head ? ysentry::IntOf(*head, "RWID") : 0;
    return Step<TZJZFSQJob>(MsgLog(), jm_ZJZFSQ_BillReturn, [&](TZJZFSQJobData& d) { d.BillRwID = id; }, "申请退回成功！",
                            "申请退回失败！");
}

// The summary flag is tested last and in both modes: once the application is part of a summary it
// cannot be rejected, whatever its review state. A head without the flag is refused as well, since
// the value must be "N".
bool TZJZFSQModel::MayReject(bool reviewOn) {
    if (reviewOn) {
        if (!OneOf(Head("FSZT_DM"), {"1", "4"})) {
            MsgLog().LogMsg(1, "申请已送审或已上报,不能驳回！");
            return false;
        }
    } else if (IsShB()) {
        MsgLog().LogMsg(1, "申请已上报,不能驳回！");
        return false;
    }
    if (Head("YHZ_BZ") != "N") {
        MsgLog().LogMsg(1, "申请已汇总,不能驳回！");
        return false;
    }
    return true;
}

// ---- the operations ------------------------------------------------------------------------------

void TZJZFSQModel::NewOp(TZJZFSQModelOpNotifyFilter& filter) {
    Add();
    SetBillInfos(&filter);
    SetMoneyUnitCode();
    SetEditState(filter, 1);
    numbered_ = false;
    TK8UIContext& ctx = GetK8Context();
    const bool entry = IsEntryUnit();
    BeginUpdate();
    try {
        const int32_t org = ctx.GetOrgRwID();
        TK8CacheItem* unit = ctx.LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(org));
        SetHead("DWID", Variant(org));
        SetHead("DWYQM", Variant(unit ? unit->FieldByColumnID(orgSealCode).AsString() : std::string()));
        SetHead("OrgName", Variant(unit ? unit->FieldByColumnID(orgStdName).AsString() : std::string()));
        SetHead("ND", Variant(GetJZZFCurrYear(ctx.GetCurrLoginDate())));
        SetHead("YF", Variant(std::to_string(MonthOf(ctx.GetCurrLoginDate()))));
        SetHead("BH_BZ", Variant(false));
        SetHead("YHZ_BZ", Variant("N"));
        SetHead("HZ_BZ", Variant("N"));
        SetHead("SH_BZ", Variant("N"));
        SetHead("FSZT_DM", Variant("1"));
        // "04" replaces the state set by SetBillInfos and is itself only the default. For an entry
        // unit the service may answer another: 3 gives "03", while an answer outside 2 to 4 or a
        // failed request leaves "04".
        SetHead("DZZT_DM", Variant("04"));
        SetHead("ZJXZDM", Variant("11"));
        SetHead("ZJXZMC", Variant("一般预算"));
        if (entry) {
            int32_t state = 0;
            const bool ok = Ask<TZJZFSQJob>(
                jm_ZJZFSQ_StateCode, [&](TZJZFSQJobData& d) { d.OrgID = org; },
                [&](TZJZFSQJob& job) { state = job.Data.OrgLevel; });
            if (ok && state >= 2 && state <= 4) {
                SetHead("DZZT_DM", Variant("0" + std::to_string(state)));
                SetHead("DZZT_MC", Variant("编辑"));
            }
            HideOpinionColumn();
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    FocusSecondColumn();
}

void TZJZFSQModel::SaveOp(TZJZFSQModelOpNotifyFilter& filter) {
    UpdateEditing();
    TK8UIContext& ctx = GetK8Context();
    // The tests build on one another: the month is parsed before it is compared. With a login date
    // in March, "2" is refused and "3" to "12" pass. A refusal puts the edit state back to 1 so
    // the user can correct the entry.
    const std::string month = Trim(Head("YF"));
    int m = 0;
    const char* refusal = nullptr;
    if (month.empty())
        refusal = "申请月份不能为空!";
    else if (!TryStrToInt(month, m))
        refusal = "申请月份不是有效的月份!";
    else if (m < MonthOf(ctx.GetCurrLoginDate()))
        refusal = "申请月份不能小于当前月份!";
    else if (m > 12)
        refusal = "申请月份不能大于12!";
    else if (LineCount() == 0)
        refusal = "申请单明细数据不能为空!";
    if (refusal) {
        MsgLog().LogMsg(1, refusal);
        SetEditState(filter, 1);
        return;
    }
    filter.OpResult = Save();
    if (!filter.OpResult) return;
    MsgLog().LogMsg(1, "保存成功！");
    SetEditState(filter, 2);
    // Read only after Save, because CanSave may just have drawn the number. The follow-up job
    // finds the application by it, and the reload comes last so the screen includes what the job
    // changed.
    const std::string number = Head("SQDBH"), zclx = Head("ZCLX_DM");
    Ask<TZJZFSQJob>(jm_ZJZFSQ_AfterSave, [&](TZJZFSQJobData& d) {
        d.SQBH = number;
        d.OrgID = ctx.GetOrgRwID();
        d.ND = YearOf(ctx.GetCurrLoginDate());
        d.ZCLX = zclx;
    });
    Refurbish();
    ReadLevel();
    // A supervising unit goes straight back to editing after the reload, while an entry unit stays
    // in state 2 until it chooses to modify.
    if (!IsEntryUnit() && screenKind_ == "ZJZFSQBZ") {
        filter.OpResult = Edit();
        SetEditState(filter, 1);
    }
}

void TZJZFSQModel::OpenOp(TZJZFSQModelOpNotifyFilter& filter) {
    Load(filter.BillID);
    BeginUpdate();
    try {
        TK8CacheItem* head = GetMasterCacheItem();
        ApplyCaption(Head("DZZT_DM"), Head("FSZT_DM"), head && ysentry::BoolOf(*head, "BH_BZ"));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    SetMoneyUnitCode();
    // After loading, at most one of three cases opens editing: a supervising unit with an
    // unaudited application, a level-1 unit with a summary bill in a finance state, or the receipt
    // screen with unhandled lines. Otherwise the application is shown without starting an edit.
    const std::string d = Head("DZZT_DM");
    if (!IsEntryUnit() && screenKind_ == "ZJZFSQBZ" && Head("SH_BZ") == "N") {
        StartEdit(filter);
        Lock(TZJZFSQLock::Supervisor);
    } else if (level_ == 1 && screenKind_ == "ZJZFSQHZ" && OneOf(d, {"06", "07", "08"})) {
        StartEdit(filter);
        Lock(TZJZFSQLock::Finance);
    } else if (screenKind_ == "ZJZFHDBZ" && receiptState_ == "WCL") {
        StartEdit(filter);
        Lock(TZJZFSQLock::Full);
    }
}

void TZJZFSQModel::StateOp(TZJZFSQModelOpNotifyFilter& filter) {
    ReadLevel();
    const std::string d = Head("DZZT_DM");
    const std::string f = Head("FSZT_DM");
    TK8CacheItem* head = GetMasterCacheItem();
    // An application without a state gets a number far above the levels, so a screen comparing it
    // with a level does not take it for reported or for its own. OwnLevelBack joins both ways of
    // coming back to the unit: returned in review ("4") or rejected from above.
    filter.StateLevel = Trim(d).empty() ? 999999 : StateNumber(d);
    filter.EditState = editState_;
    filter.Reported = reported_;
    filter.ReviewState = f;
    filter.ToSummaryFlag = Head("ZHZ_BZ");
    filter.OwnLevelBack =
        filter.StateLevel == AbsLevel() && (f == "4" || (head && ysentry::BoolOf(*head, "BH_BZ")));
    filter.Audited = Head("SH_BZ") == "Y";
}

void TZJZFSQModel::CheckOp(TZJZFSQModelOpNotifyFilter& filter) {
    if (!Marked()) return;
    // The supervising unit edits while it checks, so its opinions are saved before the check and
    // the service sees them. If the check fails, editing reopens for corrections; if it passes,
    // the reload shows the stored state.
    const bool supervised = !IsEntryUnit() && screenKind_ == "ZJZFSQBZ";
    if (supervised && editState_ == 1) {
        filter.OpResult = Save();
        SetEditState(filter, 2);
    }
    if (CheckZJZF("Check")) {
        Refurbish();
    } else if (supervised) {
        filter.OpResult = Edit();
        SetEditState(filter, 1);
    }
}

// Proposes the applied amount as the approved one for the selected lines. The values stay in the
// bill until FinanceSaveOp stores them, so the user can still change them.
void TZJZFSQModel::ApprovalOp(TZJZFSQModelOpNotifyFilter&) {
    if (!BillPresent() || !OneOf(Head("DZZT_DM"), {"06", "07", "08"})) return;
    if (!NoConfirmedSelection()) return;
    const std::vector<int> selected = SelectedLines();
    if (selected.empty()) {
        MsgLog().LogMsg(1, "请至少选择一条分录！");
        return;
    }
    BeginUpdate();
    for (int i : selected) ysentry::SetField(Line(i), "CZPFJE", Variant(CurrOf(Line(i), "SQJE")));
    EndUpdate();
    RefreshCtrlColumnSets();
    MsgLog().LogMsg(1, "置批复数成功！");
}

void TZJZFSQModel::FinanceSaveOp(TZJZFSQModelOpNotifyFilter& filter) {
    if (!BillPresent()) return;
    if (!NoConfirmedSelection()) return;
    const std::vector<int> selected = SelectedLines();
    if (selected.empty()) {
        MsgLog().LogMsg(1, "没有选择分录,保存失败！");
        return;
    }
    // Selected lines are marked as approved; for the others the approved amount is set to zero, so
    // an amount typed into an unselected line is not stored.
    for (int i = 0; i < LineCount(); ++i) {
        if (ysentry::BoolOf(Line(i), "Select"))
            ysentry::SetField(Line(i), "YPF_BZ", Variant("Y"));
        else
            ysentry::SetField(Line(i), "CZPFJE", Variant(Currency()));
    }
    // Lets the following Save through the check in CanSave that refuses plain saves on the summary
    // screen.
    financeSave_ = true;
    if (!Save()) {
        MsgLog().LogMsg(1, "保存失败！");
        filter.OpResult = false;
        return;
    }
    MsgLog().LogMsg(1, "保存成功！");
    filter.OpResult = true;
    // Collects the application number of each selected line before Refurbish replaces the lines. A
    // number appears once per line, so two lines of application 15 and one of 16 give
    // '15','15','16'. Select is cleared on the way, which is why the number is read first.
    std::string numbers;
    for (int i = 0; i < LineCount(); ++i) {
        TK8CacheItem& line = Line(i);
        if (ysentry::BoolOf(line, "Select"))
            numbers += (numbers.empty() ? "" : ",") + QuotedStr(ysentry::TextOf(line, "SQDBH"));
        ysentry::SetField(line, "Select", Variant(false));
    }
    const std::string number = Head("SQDBH");
    Ask<TZJZFHZJob>(jm_ZJZFSQ_AfterCZSave, [&](TZJZFHZJobData& d) {
        d.HZBH = number;
        d.SQBHs = numbers;
    });
    Refurbish();
    Edit();
    financeSave_ = false;
}

// Confirming and returning differ only in texts and in the line state, "03" or "02". With no
// selection, or when the user declines, ShowBill stays true so the screen keeps the application
// open.
void TZJZFSQModel::ReceiptOp(TZJZFSQModelOpNotifyFilter& filter, bool confirm) {
    if (!BillPresent()) return;
    if (SelectedLines().empty()) {
        MsgLog().LogMsg(1, confirm ? "没有选择分录,不能确认，请选择分录后重新确认！"
                                   : "没有选择分录,不能退单，请选择分录后重新退单！");
        filter.ShowBill = true;
        return;
    }
    if (!MsgLog().AskMsg(confirm ? "支付申请将确认,是否继续?" : "支付申请将退单,是否继续?")) {
        filter.ShowBill = true;
        return;
    }
    const std::string today = DateToStr(GetK8Context().GetCurrLoginDate());
    SetHead("DZZT_DM", Variant("08"));
    TK8CtrlColumnSets& lines = GetDetailCtrlColumnSets();
    // SelectedLines builds its list once, before the loop, so clearing Select inside it does not
    // shift the positions still to be visited.
    for (int i : SelectedLines()) {
        lines.LocateIndex(i);
        ysentry::SetField(Line(i), "HDQRZT_DM", Variant(confirm ? "03" : "02"));
        ysentry::SetField(Line(i), "QRSJ", Variant(today));
        ysentry::SetField(Line(i), "Select", Variant(false));
    }
    MsgLog().LogMsg(1, confirm ? "确认成功！" : "退单成功！");
    filter.OpResult = Save();
    Refurbish();
    // Handled lines have left the "WCL" query after the reload. If a line with a number remains,
    // the bill stays open and locked for the next selection; if none is left, ShowBill tells the
    // screen to close it.
    bool any = false;
    for (int i = 0; i < LineCount() && !any; ++i) any = !ysentry::TextOf(Line(i), "SQDBH").empty();
    filter.ShowBill = any;
    if (any) {
        StartEdit(filter);
        Lock(TZJZFSQLock::Full);
    }
}

// Single entry for the screen's operations. Guards come before requests, a message explains most
// refusals, and OpResult is what the screen acts on. Operations that need an application first ask
// Marked or BillPresent, so they do nothing on an empty bill.
void TZJZFSQModel::DoFilterBillOp(TZJZFSQModelOpNotifyFilter& filter) {
    switch (filter.OpType) {
        case TModelOpType::motNew:
            NewOp(filter);
            break;
        case TModelOpType::motModify: {
            if (!BillPresent()) break;
            const bool reviewOn = ReviewStepOn();
            if (MayModify(reviewOn)) {
                StartEdit(filter);
                Lock(TZJZFSQLock::OpinionOnly);
            } else {
                MsgLog().LogMsg(1, reviewOn ? "申请已送审或已上报不能修改！" : "申请已上报不能修改！");
            }
            break;
        }
        case TModelOpType::motSave:
            SaveOp(filter);
            break;
        case TModelOpType::motCancel:
            QueryBiil();
            SetEditState(filter, 2);
            break;
        case TModelOpType::motQuery:
            month_ = filter.Month;
            break;
        case TModelOpType::motPrint:
            PrintBill(0);
            break;
        case TModelOpType::motZJZFOpen:
            OpenOp(filter);
            break;
        case TModelOpType::motZJZFReturn:
            filter.OpResult = Marked() && BillPresent() ? ReturnBill() : false;
            break;
        // The server must still report "2". The service's own refusal text is preferred; error
        // steps in when the request failed and no record was read. After success the bill is
        // cleared, since it has left this reviewer's work.
        case TModelOpType::motZJZFCheckPass: {
            if (!Marked()) break;
            if (const std::string state = ReviewStateFromServer(); state != "2") {
                MsgLog().LogMsg(1, OutOfReviewText(state, "审核通过"));
                break;
            }
            TK8CacheItem* head = GetMasterCacheItem();
            const int32_t id = head ? ysentry::IntOf(*head, "RWID") : 0;
            const std::string number = Head("SQDBH");
            std::string error, message;
            const bool ok = Ask<TZJZFSQJob>(
                jm_ZJZFSQ_BillCheckPass,
                [&](TZJZFSQJobData& d) {
                    d.BillRwID = id;
                    d.SQBH = number;
                },
                [&](TZJZFSQJob& job) { message = job.Data.ErrMsg; }, &error);
            if (ok) {
                MsgLog().LogMsg(1, "申请审核通过！");
                Reset();
            } else {
                MsgLog().LogMsg(1, !message.empty() ? message : error);
            }
            break;
        }
        case TModelOpType::motReCheck: {
            if (!Marked()) break;
            // The conditions run from cheap to costly: reported, unaudited and summarised are read
            // from the head, and only then does CheckZJZF go to the service. The reload follows a
            // failed step too, so the buttons match the stored state.
            if (IsShB()) {
                MsgLog().LogMsg(1, "申请已上报，不能送审！");
            } else if (Head("SH_BZ") == "N") {
                MsgLog().LogMsg(1, "申请未审核或未审核通过，不能送审！");
            } else if (Head("YHZ_BZ") == "Y") {
                MsgLog().LogMsg(1, "申请已汇总，不能送审！");
            } else if (CheckZJZF("Other")) {
                const std::string number = Head("SQDBH");
                Step<TZJZFSQJob>(MsgLog(), jm_ZJJFSQ_ReCheck, [&](TZJZFSQJobData& d) { d.SQBH = number; }, "申请送审成功！",
                                 "申请送审失败！");
                Refurbish();
            }
            break;
        }
        case TModelOpType::motAddRow:
            InsertItem(0, -1, 1);
            break;
        case TModelOpType::motDelRow: {
            // Without a current line, or with a stale position past the end, nothing is deleted.
            const int current = GetDetailCtrlColumnSets().CurrentIndex();
            if (current >= 0 && current < LineCount()) DeleteItem(0, current, 1);
            break;
        }
        case TModelOpType::motDel: {
            if (!BillPresent()) break;
            const bool reviewOn = ReviewStepOn();
            if (MayModify(reviewOn)) {
                filter.OpResult = DeleteBill();
            } else {
                MsgLog().LogMsg(1, reviewOn ? "申请已送审或已上报不能删除！" : "申请已上报不能删除！");
                filter.OpResult = false;
            }
            break;
        }
        case TModelOpType::motShB:
            // Set to false first, so that the exits without a report, such as an unmarked bill or
            // a failed check, count as not reported.
            filter.OpResult = false;
            if (!Marked()) break;
            if (IsShB()) {
                MsgLog().LogMsg(1, "申请已上报，不能重复上报！");
            } else if (CheckZJZF("Other")) {
                filter.OpResult = ReportUp(ReviewStepOn());
                Refurbish();
            }
            break;
        case TModelOpType::motBH:
            if (BillPresent()) {
                filter.OpResult = Reject();
                Refurbish();
            } else {
                filter.OpResult = false;
            }
            break;
        case TModelOpType::motQueryBillSate:
            StateOp(filter);
            break;
        case TModelOpType::motZJZFCheck:
            CheckOp(filter);
            break;
        case TModelOpType::motZJZFShow:
            if (filter.FuncKind == "ZJZFFS") Reset();
            break;
        case TModelOpType::motZJZFCanSBCZ:
            if (OneOf(Head("DZZT_DM"), {"06", "07"})) {
                MsgLog().LogMsg(1, "汇总单已上报财政，不能重复上报！");
                filter.OpResult = false;
            } else {
                filter.OpResult = true;
            }
            break;
        case TModelOpType::motZJZFBegin:
            // Both values are kept for the life of the screen: they steer the query, the locks in
            // OpenOp, the checks for a supervising unit and the save rule for summaries.
            screenKind_ = filter.ScreenKind;
            receiptState_ = filter.ReceiptState;
            SetBillQuery();
            break;
        case TModelOpType::motShbAll: {
            TK8UIContext& ctx = GetK8Context();
            ReadLevel();
            const int32_t level = AbsLevel();
            // Reports the unit's applications in one job without needing an open one. The service
            // gets the review setting as 1 or 0, because the per-application test of ReportUp is
            // not made here.
            const int32_t review = ReviewStepOn() ? 1 : 0;
            const bool ok = Ask<TZJZFSQJob>(jm_ZJZFSQ_SHBAll, [&](TZJZFSQJobData& d) {
                d.OrgID = ctx.GetOrgRwID();
                d.OrgLevel = level;
                d.FSQYZT = review;
            });
            MsgLog().LogMsg(1, ok ? "申请上报成功！" : "没有可以上报的申请单！");
            Refurbish();
            break;
        }
        case TModelOpType::motZJZFCXHZ: {
            if (!BillPresent()) {
                MsgLog().LogMsg(1, "请选择一张汇总单！");
                filter.OpResult = false;
            } else if (Head("DZZT_DM") != "01") {
                MsgLog().LogMsg(1, "汇总单已上报财政,不能撤消汇总！");
                filter.OpResult = false;
            } else {
                const std::string number = Head("SQDBH");
                const bool ok = Ask<TZJZFHZJob>(jm_ZJZFSQ_CXHZ, [&](TZJZFHZJobData& d) { d.SQBH = number; });
                if (ok) {
                    MsgLog().LogMsg(1, "汇总单撤消成功！");
                    Reset();
                } else {
                    MsgLog().LogMsg(1, "汇兑单撤消失败！");
                }
                filter.OpResult = ok;
            }
            break;
        }
        // After the summary has gone to finance it is reloaded first, then opened for editing, and
        // only then locked, leaving the approved amount as the column to fill in.
        case TModelOpType::motZJZFSBCZ: {
            const std::string number = Head("SQDBH");
            if (Ask<TZJZFHZJob>(jm_ZJZFSQ_SBCZ, [&](TZJZFHZJobData& d) { d.HZBH = number; })) {
                Refurbish();
                StartEdit(filter);
                Lock(TZJZFSQLock::Finance);
                filter.OpResult = true;
            } else {
                MsgLog().LogMsg(1, "上报财政失败！");
                filter.OpResult = false;
            }
            break;
        }
        case TModelOpType::motZJZFZPFS:
            ApprovalOp(filter);
            break;
        case TModelOpType::motZJZFCZSave:
            FinanceSaveOp(filter);
            break;
        case TModelOpType::motZJZFQRSave:
            ReceiptOp(filter, true);
            break;
        case TModelOpType::motZJZFTDSave:
            ReceiptOp(filter, false);
            break;
        case TModelOpType::motZJZFBHCheck:
            if (BillPresent()) filter.OpResult = MayReject(ReviewStepOn());
            break;
        case TModelOpType::motZJZFCXSBCZ: {
            // Once approved amounts are set ("07") or lines are confirmed ("08", written by
            // ReceiptOp), the report to finance can no longer be withdrawn. After a withdrawal the
            // bill is not editable, hence state 2.
            if (OneOf(Head("DZZT_DM"), {"07", "08"})) {
                MsgLog().LogMsg(1, "汇总单置批复数,不能撤消上报财政!");
                filter.OpResult = false;
                break;
            }
            const std::string number = Head("SQDBH");
            if (Ask<TZJZFHZJob>(jm_ZJZFSQ_CXSBCZ, [&](TZJZFHZJobData& d) { d.HZBH = number; })) {
                Refurbish();
                SetEditState(filter, 2);
                filter.OpResult = true;
            } else {
                MsgLog().LogMsg(1, "撤消上报财政失败！");
                filter.OpResult = false;
            }
            break;
        }
        // Sends no request: it reopens the application for the supervising unit with its opinion
        // column left open. Once sent for review ("2") or passed ("3") it stays closed.
        case TModelOpType::motZJZFCXSH:
            if (OneOf(Head("FSZT_DM"), {"2", "3"})) {
                MsgLog().LogMsg(1, "申请已送审，不能撤消审核！");
            } else {
                StartEdit(filter);
                Lock(TZJZFSQLock::Supervisor);
            }
            break;
        case TModelOpType::motZJZFCXSS: {
            if (!BillPresent()) break;
            // Asks the server because a reviewer may have decided since the application was
            // loaded; a passed or returned review cannot be withdrawn.
            if (OneOf(ReviewStateFromServer(), {"3", "4"})) {
                MsgLog().LogMsg(1, "这张直接支付申请已复审,不能撤消送审!");
                break;
            }
            const std::string number = Head("SQDBH");
            Step<TZJZFQTJob>(MsgLog(), jm_ZJZFSQ_CXSS, [&](TZJZFQTJobData& d) { d.SQBH = number; }, "撤消送审成功！",
                             "撤消送审失败！");
            Refurbish();
            break;
        }
        case TModelOpType::motZJZFZHZ: {
            if (!BillPresent()) break;
            // Which approval counts depends on the setting: with the review step on, review "3" is
            // required; with it off, the audit flag "Y". The same pair of rules governs ReportUp.
            const bool reviewOn = ReviewStepOn();
            if (reviewOn && Head("FSZT_DM") != "3") {
                MsgLog().LogMsg(1, "这张直接支付申请未复审通过,不能转汇总!");
                filter.OpResult = false;
            } else if (!reviewOn && Head("SH_BZ") != "Y") {
                MsgLog().LogMsg(1, "这张直接支付申请未审核通过,不能转汇总!");
                filter.OpResult = false;
            } else {
                const std::string number = Head("SQDBH");
                filter.OpResult = Step<TZJZFQTJob>(MsgLog(), jm_ZJZFSQ_ZHZ, [&](TZJZFQTJobData& d) { d.SQBH = number; },
                                                   "转汇总成功！", "转汇总失败！");
            }
            break;
        }
        case TModelOpType::motZJZFZHD: {
            if (!BillPresent()) break;
            const std::string number = Head("SQDBH");
            const bool ok = Ask<TZJZFQTJob>(jm_ZJZFSQ_ZHD, [&](TZJZFQTJobData& d) { d.SQBH = number; });
            MsgLog().LogMsg(1, ok ? "转核定成功！" : "转核定失败！");
            filter.OpResult = ok;
            break;
        }
        case TModelOpType::motZJZFFZXZ: {
            // Inverts the selection line by line, so pressing it twice restores the earlier one.
            // Confirmed lines are included here; NoConfirmedSelection stops them later.
            TK8CtrlColumnSets& lines = GetDetailCtrlColumnSets();
            BeginUpdate();
            for (int i = 0; i < LineCount(); ++i) {
                lines.LocateIndex(i);
                ysentry::SetField(Line(i), "Select", Variant(!ysentry::BoolOf(Line(i), "Select")));
            }
            EndUpdate();
            break;
        }
        default:  // motAdd, motPreview, motUnSB, motGetGridView, motFSSave, CheckDataM
            break;
    }
}

K8_REGISTER_BILLMODELS(TZJZFSQModel);

}  // namespace treasury_models
