/*
 * Opens, edits, submits, rejects and withdraws a monthly reconciliation bill. Operation atoms
 * reach DoFilterBillOp, which runs the matching check, performs the step and reports through
 * OpResult. The bill's state is the head field SBZT_DM: the checks read it and the steps move it
 * on. TCZDZBillFunctions gives the bill's formulas sums queried from the database and cached for
 * the current detail row, and the submit check uses the same sums. Each load drops that cache,
 * then refreshes the head texts and the grid's total row.
 */
#include "K8_Util_CZDZModel.h"

#include <fmt/format.h>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_DZModelSupport.h"
#include "K8_Util_YSEntrySteps.h"
#include "K8_job_JZZF.h"
#include "platform/core/money.h"
#include "platform/billdesign/billview.h"
#include "platform/core/currency.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/gridview.h"

using namespace platform;
using namespace treasury_jobs;

namespace treasury_models {

namespace {

// The month as the integer the statements carry; raises for a month text
// that is no month.
int MonthOf(const std::string& month) {
    double v = 0;
    // "3" and "03" both give 3; "3.5" fails the whole-number test and "13" the range.
    if (!TryStrToFloat(month, v) || v != double(int(v)) || v < 1 || v > 12)
        throw EQELException("月份错误：" + month);
    return int(v);
}

// The position counts: method 0 or 1 indexes both this array and the first dimension of sums_,
// while method 2 means the two added together.
const char* kMethods[2] = {"10", "20"};

}  // namespace

// ---- TCZDZBillFunctions ---------------------------------------------------------------------------

void TCZDZBillFunctions::SetHJValuesZero() {
    for (auto& m : sums_)
        for (double& v : m) v = 0;
}

// Registers two families of formulas: one queries a figure for the current row on each call, the
// other reads the cached sums. The lambdas capture this, so the set has to outlive its
// registration.
void TCZDZBillFunctions::InitFunctions() {
    auto rowValue = [this](const char* kind) {
        return [this, kind](TBizModel& sender, const std::vector<Variant>&, Variant& result) {
            if (!model_) model_ = dynamic_cast<TCZDZModel*>(&sender);
            result = Variant(DoGetNcJyects(kind));
        };
    };
    auto sum = [this](int method) {
        return [this, method](TBizModel& sender, const std::vector<Variant>& args, Variant& result) {
            model_ = dynamic_cast<TCZDZModel*>(&sender);
            double value = 0;
            // An unknown kind leaves the formula's result untouched instead of setting it to 0.
            if (DoGetCZDZValue(method, args.empty() ? std::string() : args[0].AsString(), value))
                result = Variant(value);
        };
    };
    AddFunction("function CZDZ_GetNCJYByKM: Double", rowValue("NCJY"));
    AddFunction("function CZDZ_GetYuSuanValue: Double", rowValue("YS"));
    AddFunction("function CZDZ_GetShenQingValue: Double", rowValue("SQ"));
    AddFunction("function CZDZ_GetHeJiValue(ASJLX:String): Double", sum(2));
    AddFunction("function CZDZ_GetZhiJieValue(ASJLX:String): Double", sum(0));
    AddFunction("function CZDZ_GetShouQuanValue(ASJLX:String): Double", sum(1));
}

// Queries once per payment method when the detail index has changed, so several formulas on one
// row share two queries. The key is the index alone: a different bill at the same index needs
// ClearDetailIndex first.
void TCZDZBillFunctions::ComputeSums() {
    if (!model_) return;
    TK8CtrlColumnSets& details = model_->GetDetailCtrlColumnSets();
    if (details.CurrentIndex() == index_) return;
    // Cleared before the queries, so a position without a row reads as zeros and not as the
    // previous row's sums.
    SetHJValuesZero();
    index_ = details.CurrentIndex();
    TK8CacheItem* row = details.CurrentItem();
    if (!row) return;
    TK8UIContext& ctx = model_->GetK8Context();
    for (int m = 0; m < 2; ++m) {
        const std::string sql = fmt::format(
            " Select Sum(nvl(ZCJE,0)) as DWJE,Sum(nvl(CZDRJE,0)) as CZJE,Sum(nvl(CZDRJE,0))-Sum(nvl(ZCJE,0)) as CYJE "
            "From Jzzf_Czdzsj where CZDZBBH={} and YSKMBH={} and Zffs_DM ='{}'",
            QuotedStr(model_->Head("DZBH")), QuotedStr(ysentry::TextOf(*row, "YSKMBH")), kMethods[m]);
        ++sumQueries_;
        IQELRecordSet rs = ctx.OpenRecordSet(sql);
        if (rs->RecordCount() == 0) continue;
        rs->First();
        // The order CZJE, DWJE, CYJE must match the indexes for "CZ", "DW" and "CY" in
        // DoGetCZDZValue. With CZDRJE 500 and ZCJE 480 the three are 500, 480 and 20.
        sums_[m][0] = rs->FieldByName("CZJE").AsFloat();
        sums_[m][1] = rs->FieldByName("DWJE").AsFloat();
        sums_[m][2] = rs->FieldByName("CYJE").AsFloat();
    }
}

bool TCZDZBillFunctions::DoGetCZDZValue(int method, const std::string& kind, double& value) {
    int k = kind == "CZ" ? 0 : kind == "DW" ? 1 : kind == "CY" ? 2 : -1;
    if (k < 0) return false;
    ComputeSums();
    // Method 2 adds as money rather than as plain doubles, which matters because the submit check
    // compares the result with exactly 0.
    value = method == 2 ? SumMoney({sums_[0][k], sums_[1][k]}).ToDouble() : sums_[method][k];
    return true;
}

// Sums one figure for the current row, chosen by kind: "NCJY", "YS" or "SQ". No model, no row or
// another kind gives 0. The queries differ in table but share the year, unit, payment method and
// code prefix.
double TCZDZBillFunctions::DoGetNcJyects(const std::string& kind) {
    if (!model_) return 0;
    TK8CacheItem* row = model_->GetDetailCtrlColumnSets().CurrentItem();
    if (!row) return 0;
    SetNcJyectsZero();
    const std::string year = model_->Head("ND");
    const std::string month = model_->Head("YF");
    const std::string unit = model_->Head("DWBH");
    const std::string zclx = ysentry::TextOf(*row, "ZCLX_DM");
    const std::string method = ysentry::TextOf(*row, "ZFFS_DM");
    // Without an expenditure type its two places match any characters.
    const std::string prefix = year + (zclx.empty() ? std::string("__") : zclx) + ysentry::TextOf(*row, "YSKMCode");
    TK8UIContext& ctx = model_->GetK8Context();
    std::string sql;
    if (kind == "NCJY") {
        sql = "select sum(QVSNJYJE) as NCJY from jzzf_qvnzjy where Nd = " + QuotedStr(year) +
              " and yszbbh like " + QuotedStr(prefix + "%") + " and zffs_dm = " + QuotedStr(method) +
              " and dwbh = " + QuotedStr(unit) + " and zjxzdm = '11'";
    } else if (kind == "YS") {
        sql = "select sum(zb.zfje) as ZFJe from jzzf_zfzblj zb left join jc_zjxz zjxz on zjxz.rwid = zb.zjxzid "
              "where zb.Nd = " + QuotedStr(year) + " and zb.yszbbh like " + QuotedStr(prefix + "%") +
              " and zb.zffs_dm = " + QuotedStr(method) + " and zb.dwbh = " + QuotedStr(unit) +
              " and zjxz.stdcode = '11'";
    } else if (kind == "SQ") {
        // Unlike the other two, this figure runs up to the statement's month, so month 3 sums
        // months 1 to 3. It is also the only branch that raises for an invalid month.
        sql = "select sum(nvl(jh.kzje,0)) as kzje from jzzf_xvykjh jh left join jzzf_ykjhzy zy on zy.jhzybh = "
              "jh.jhzybh where jh.Nd = " + QuotedStr(year) + " and jh.Yf <= " + std::to_string(MonthOf(month)) +
              " and jh.yszbbh like " + QuotedStr(prefix + "%") + " and jh.zffs_dm = " + QuotedStr(method) +
              " and jh.dwbh = " + QuotedStr(unit) + " and zy.zjxz_dm = '11' and zy.jhzt_dm = '05'";
    } else {
        return 0;
    }
    const double v = dzsupport::FirstFloat(ctx, sql);
    (kind == "NCJY" ? ncjy_ : kind == "YS" ? ys_ : sq_) = v;
    return v;
}

// ---- TCZDZModel ------------------------------------------------------------------------------------

TCZDZModel::TCZDZModel() {
    EventTracer().RegisterNotify([this](int event, TBizEventTracer& tracer) { DoTracerNotify(event, tracer); });
}

bool TCZDZModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JZZF_CZDZ;
    detail = tbl_JZZF_CZDZSJ;
    assist = 0;
    return true;
}

void TCZDZModel::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TBizVTBillModel::DefineObjFilter(definer);
    definer.Define(this, &TCZDZModel::FilterBillOpNotify);
}

void TCZDZModel::FilterBillOpNotify(TQELFilterEvent& e, TCZDZModelOpNotifyFilter& filter) {
    // Atoms sent in another mode are ignored and leave OpResult as it was.
    if (e.Mode != 5) return;
    DoFilterBillOp(filter);
    last_ = &filter;
}

// Event 0 hands a new function set to the registry, which takes ownership, while functions_ keeps
// a plain pointer to it. Event 1 clears that pointer before the registry releases the set, so
// DoLoaded cannot use a dead one.
void TCZDZModel::DoTracerNotify(int event, TBizEventTracer& tracer) {
    IBillFunctionRegistry* registry = tracer.FunctionRegistry();
    if (!registry) return;
    if (event == 0) {
        auto set = std::make_unique<TCZDZBillFunctions>(this);
        functions_ = set.get();
        registry->RegisterFunctions(*this, std::move(set));
    } else if (event == 1) {
        functions_ = nullptr;
        registry->ReleaseFunctions(*this);
    }
}

// Gives empty text when there is no head, so state comparisons in the checks simply fail to match.
std::string TCZDZModel::Head(const char* field) {
    TK8CacheItem* head = GetMasterCacheItem();
    return head ? ysentry::TextOf(*head, field) : std::string();
}

void TCZDZModel::SetHead(const char* field, const Variant& value) {
    if (TK8CacheItem* head = GetMasterCacheItem()) ysentry::SetField(*head, field, value);
}

void TCZDZModel::DoFilterBillOp(TCZDZModelOpNotifyFilter& filter) {
    switch (filter.OpType) {
        case TModelOpType::motModify:
            filter.OpResult = CheckCanModify() ? Edit() : false;
            break;
        case TModelOpType::motSave:
            BeginUpdate(2);
            // Outside the editing state nothing is saved, and the answer is false without a
            // message.
            filter.OpResult = GetState() == bmsEditing ? Save() : false;
            EndUpdate();
            if (filter.OpResult) MsgLog().LogMsg(1, "保存成功！");
            break;
        case TModelOpType::motCancel:
            BeginUpdate(2);
            filter.OpResult = Load(ysentry::IntOf(*GetMasterCacheItem(), "RwID"));
            EndUpdate();
            // During Load, DoLoaded still sees the atom of an earlier operation, because last_ is
            // set only after this one ends. The head texts are therefore written again with the
            // current atom.
            SetBillInfos(&filter);
            break;
        case TModelOpType::motQuery:
            OpenMonth(filter);
            break;
        case TModelOpType::motShB:
            // OpResult first carries the verdict of the check; ShB then overwrites it with the
            // outcome of the submission.
            filter.OpResult = CheckCanShB(filter);
            if (filter.OpResult) ShB(filter);
            break;
        case TModelOpType::motBH:
            filter.OpResult = CheckCanBH(filter);
            if (filter.OpResult) {
                if (MsgLog().AskMsg("确认要驳回当前对账数据吗？")) BH(filter);
                else filter.OpResult = false;
            }
            break;
        case TModelOpType::motUnSB:
            filter.OpResult = CheckCanUnSB(filter);
            if (filter.OpResult) {
                if (MsgLog().AskMsg("只有接到上级正式通知才需要进行撤消上报，确认要撤消上报吗？")) UnSB(filter);
                else filter.OpResult = false;
            }
            break;
        case TModelOpType::motGetGridView:
            // Without a detail or a view, the atom's print information and OpResult stay as the
            // sender set them.
            if (HasDetail() && View()) {
                filter.PrintInfo.Grid = &View()->Grid();
                filter.PrintInfo.Title = Head("BillTitle");
                filter.PrintInfo.StateText = Head("SBZT");
                filter.PrintInfo.MoneyUnit = Head("JEDW");
                filter.OpResult = true;
            }
            break;
        default:
            break;
    }
}

// Looks up the statement of one unit, year and month, then loads it or shows an empty bill. The
// month goes through MonthOf first, so an invalid one raises before any query.
void TCZDZModel::OpenMonth(TCZDZModelOpNotifyFilter& filter) {
    TK8UIContext& ctx = GetK8Context();
    const int month = MonthOf(filter.Month);
    Variant id = ctx.OpenValue("Select RwID From JZZF_CZDZ where DWBH=" + ctx.GUIDToSqlStr(filter.OrgGuid) +
                               " and Nd=" + QuotedStr(filter.Year) + " and YF=" + std::to_string(month));
    if (!ctx.GetAppFlag("AppVer_QVJZZF") && filter.IsEntryUnit) {
        // Refreshes the unit's spending figures; the answer is not read.
        IQELRequest request(GetDefaultSvcID(), 0, 3);
        auto& job = request.Add<TCZDZJYJob>(jm_czdz_UpdateZcje);
        job.Data.DWGuid = ctx.ChangeGuidToStr(filter.OrgGuid);
        job.Data.ND = filter.Year;
        job.Data.YF = month;
        // Runs before the bill is loaded below, so the load reads the rows as they stand after the
        // refresh.
        request.Execute();
    }
    if (id.IsNull()) {
        filter.OpResult = false;
        // With no statement for the month the old bill is cleared, and the load hooks are run by
        // hand so that the row cache, head texts and totals follow.
        ClearBill();
        if (CanLoad(0)) DoLoaded();
    } else {
        filter.OpResult = Load(int32_t(id.AsInt64()));
    }
    SetBillInfos(&filter);
}

void TCZDZModel::SetBillInfos(TCZDZModelOpNotifyFilter* filter) {
    if (!filter || !GetMasterCacheItem()) return;
    SetHead("BillTitle", Variant(filter->OrgName + filter->Year + "年" + filter->Month + "月财政对账表"));
    // Only a blank state gets the default "01"; a state that was loaded is kept.
    if (Head("SBZT_DM").empty()) {
        SetHead("SBZT_DM", Variant("01"));
        SetHead("SBZT", Variant("编辑"));
    }
    SetHead("JEDW", Variant(GetJEDWMC(GetK8Context())));
}

void TCZDZModel::DoLoaded() {
    TBizVTBillModel::DoLoaded();
    // Row 0 of the new bill has the same index as row 0 of the old one, so without this the
    // formulas would return the old sums.
    if (functions_) functions_->ClearDetailIndex();
    SetBillInfos(last_);
    CalculateRowSum();
}

void TCZDZModel::UpdateView(bool shown) {
    TBizVTBillModel::UpdateView(shown);
    // The headless grid has no paint of its own: the totals are written
    // whenever the view is brought up to date.
    if (shown && View()) CalculateRowSum();
}

// Refuses new rows at every position.
bool TCZDZModel::CanAddItem(int, int) { return false; }

// Only "01" and "02" can be edited. The submitted state "03", as well as "04" or an empty state,
// is refused.
bool TCZDZModel::CheckCanModify() {
    const std::string state = Head("SBZT_DM");
    return state == "01" || state == "02";
}

// Stores CZDRJE minus ZCJE directly in the table: 500 and 480 give 20, and a null on either side
// gives null. An empty bill number updates nothing.
void TCZDZModel::UpdateCZDZSJCE(const std::string& dzbh) {
    if (dzbh.empty()) return;
    GetK8Context().ExecuteSQL("Update Jzzf_Czdzsj set CE=CZDRJE-ZCJE Where CZDZBBH=" + QuotedStr(dzbh));
}

// Passes only when each row's difference over both payment methods is 0. The cheap checks on unit,
// state and editing come first; the per-row queries run last.
bool TCZDZModel::CheckCanShB(TCZDZModelOpNotifyFilter& filter) {
    TK8UIContext& ctx = GetK8Context();
    // The bill designer's data validity check: the format's check formulas.
    if (!ExecuteFormular(*this, 0, ~0u, 1)) {
        MsgLog().LogMsg(1, "当前月份没有财政对账导入数据,不能上报！");
        return false;
    }
    if (!dzsupport::IsOwnUnit(ctx, filter)) return false;
    const std::string state = Head("SBZT_DM");
    if (state == "03" || state == "04") {
        MsgLog().LogMsg(1, filter.Month + "月份对账表已经上报，不需要重复上报！");
        return false;
    }
    if (GetState() == bmsEditing) {
        MsgLog().LogMsg(1, "当前正在编辑数据，请保存后再进行此操作。");
        return false;
    }
    // Applies only to units that are not entry units: they must have summarised before they can
    // submit.
    if (!filter.IsEntryUnit && Head("HZZT_DM") == "01") {
        MsgLog().LogMsg(1, "财政对账数据还没有汇总，不能上报。");
        return false;
    }
    TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    const int current = details.CurrentIndex();
    // A separate function set with its own row cache, so walking the rows does not disturb the
    // sums held for the bill's formulas.
    TCZDZBillFunctions check(this);
    UpdateCZDZSJCE(Head("DZBH"));
    const int rows = BillDataObj().DetailCount();
    // An entry unit with no rows gets past this; the loop below then has nothing to test and the
    // check succeeds.
    if (rows == 0 && !filter.IsEntryUnit) {
        MsgLog().LogMsg(1, "没有财政对账数据，不能上报");
        return false;
    }
    bool allZero = true;
    for (int i = 0; i < rows && allZero; ++i) {
        // The sums are taken for the current row, so the position has to move with the loop. It is
        // put back below, even when the loop stops early at the first difference.
        details.SetIndexSilently(i);
        double cy = 0;
        check.DoGetCZDZValue(2, "CY", cy);
        if (cy != 0) allZero = false;
    }
    details.SetIndexSilently(current);
    if (!allZero) {
        MsgLog().LogMsg(1, "财政对账核对差异表不全为0，不能上报。");
        return false;
    }
    return true;
}

// Submits in one of two ways. An entry unit, or an installation without the AppVer_QVJZZF flag,
// changes the state on the loaded bill and saves it; otherwise the unit's tables are exported.
void TCZDZModel::ShB(TCZDZModelOpNotifyFilter& filter) {
    TK8UIContext& ctx = GetK8Context();
    // Built before anything is saved or reloaded, while the head still shows the bill being
    // submitted.
    const std::string logText = fmt::format("【{}】上报财政对账【{}】成功。", Head("DWMC"), filter.Month + "月");
    if (filter.IsEntryUnit || !ctx.GetAppFlag("AppVer_QVJZZF")) {
        Edit();
        SetHead("SBZT_DM", Variant("03"));
        SetHead("SBZT", Variant("已上报"));
        SetHead("SBSJ", Variant::FromDateTime(Now()));
        filter.OpResult = Save();
        if (filter.OpResult) {
            ctx.LogMsg("上报财政对账", logText);
            MsgLog().LogMsg(1, "上报成功！");
        }
        return;
    }
    const std::string guid = QuotedStr(ctx.ChangeGuidToStr(filter.OrgGuid));
    // Covers the unit itself and its direct children; deeper levels are not included.
    const std::string where = " ND=" + QuotedStr(filter.Year) + " and YF=" + std::to_string(MonthOf(filter.Month)) +
                              " and DWBH in (Select Orgguid from Sys_OrgUnit Where OrgParent=" + guid +
                              " or Orgguid=" + guid + ")";
    std::vector<TDataExportTableRec> tables(2);
    tables[0].TableName = "JZZF_CZDZ";
    tables[0].Condition = where;
    tables[0].UpdateExpr = " SBZT_DM='03'";
    tables[1].TableName = "JZZF_CZDZSJ";
    // The rows carry no unit or month condition of their own here; they are picked through the
    // bill numbers of the heads selected above.
    tables[1].Condition = " Czdzbbh in (Select Dzbh from jzzf_czdz Where" + where + ")";
    std::string error;
    try {
        filter.OpResult = dzsupport::ExportTables(tables, error);
    } catch (const EQELException& e) {
        // An exception ends up like a refusal with a text: the user gets the message and the
        // sender sees false.
        filter.OpResult = false;
        error = e.what();
    }
    if (filter.OpResult) {
        ctx.LogMsg("上报财政对账", logText);
        MsgLog().LogMsg(1, "上报成功。");
        // This path does not edit the loaded head, so the bill is reloaded to show what the tables
        // now hold.
        Load(ysentry::IntOf(*GetMasterCacheItem(), "RwID"));
    } else if (!error.empty()) {
        MsgLog().LogMsg(1, error);
    }
}

bool TCZDZModel::CheckCanBH(TCZDZModelOpNotifyFilter& filter) {
    TK8UIContext& ctx = GetK8Context();
    // The reverse of the submit and withdraw checks: a unit cannot reject its own statement.
    if (dzsupport::IsOwnUnit(ctx, filter)) return false;
    Variant own = ctx.OpenValue("Select SBZT_DM from jzzf_czdz where ND=" + QuotedStr(filter.Year) +
                                " and YF=" + std::to_string(MonthOf(filter.Month)) +
                                " and Dwbh=" + QuotedStr(dzsupport::LoginGuidText(ctx)));
    // No record for the login unit in that month counts as not submitted, so it does not block the
    // rejection.
    const std::string ownState = own.IsNull() ? std::string() : own.AsString();
    if (ownState == "03" || ownState == "04") {
        MsgLog().LogMsg(1, "本级单位已经上报，不能再驳回下级财政对账数据。");
        return false;
    }
    if (Head("SBZT_DM") != "03") {
        MsgLog().LogMsg(1, "当前财政对账表不是已上报状态，不能驳回！");
        return false;
    }
    if (GetState() == bmsEditing) {
        MsgLog().LogMsg(1, "当前正在编辑数据，请保存后再进行此操作。");
        return false;
    }
    return true;
}

void TCZDZModel::BH(TCZDZModelOpNotifyFilter& filter) {
    TK8UIContext& ctx = GetK8Context();
    Edit();
    std::string reason;
    {
        TCZDZBHYYFilter ask;
        ask.ShowType = TCZDZBHYYShowType::fbEdit;
        if (GetFrameMgr().ShowModalFrame(this, 0x1322003c, &ask) != 1) return;
        reason = ask.Reason;
    }
    // Only the rejected bill's month of the rejecting unit becomes not summarised.
    ctx.ExecuteSQL("Update Jzzf_CZDZ Set Hzzt_dm='01' where Dwbh=" + QuotedStr(dzsupport::LoginGuidText(ctx)) +
                   " and ND=" + QuotedStr(Head("ND")) + " and YF=" + std::to_string(MonthOf(Head("YF"))));
    // "02" is one of the two states CheckCanModify accepts, so the rejected unit can edit its
    // statement again.
    SetHead("SBZT_DM", Variant("02"));
    SetHead("SBZT", Variant("驳回"));
    SetHead("BHYY", Variant(reason));
    SetHead("SBSJ", Variant::FromDateTime(Now()));
    filter.OpResult = Save();
    if (filter.OpResult) {
        ctx.LogMsg("驳回财政对账", fmt::format("【{}】驳回财政对账【{}】【{}】成功。", dzsupport::LoginUnitName(ctx),
                                               Head("DWMC"), filter.Month + "月"));
        MsgLog().LogMsg(1, "驳回成功!");
    }
}

// Only a unit's own statement in state "03" can be withdrawn; "04" is refused.
bool TCZDZModel::CheckCanUnSB(TCZDZModelOpNotifyFilter& filter) {
    if (!dzsupport::IsOwnUnit(GetK8Context(), filter)) return false;
    if (Head("SBZT_DM") != "03") {
        MsgLog().LogMsg(1, filter.Month + "月份对账表不是已上报状态，不能撤消上报！");
        return false;
    }
    return true;
}

void TCZDZModel::UnSB(TCZDZModelOpNotifyFilter& filter) {
    Edit();
    SetHead("SBZT_DM", Variant("01"));
    SetHead("SBZT", Variant("未上报"));
    // Marks the statement as not summarised again, which CheckCanShB tests before a unit above
    // entry level may submit.
    SetHead("HZZT_DM", Variant("01"));
    filter.OpResult = Save();
    if (filter.OpResult)
        GetK8Context().LogMsg("撤消上报财政对账",
                              fmt::format("【{}】撤消上报财政对账【{}】成功。", Head("DWMC"), filter.Month + "月"));
}

// Adds up each column from the fourth on and writes the total into the first tail row. A column
// with a non-numeric cell, or with no rows to read, keeps its total cell.
void TCZDZModel::CalculateRowSum() {
    if (!View()) return;
    TK8GridView& grid = View()->Grid();
    const int cols = grid.ColCount();
    if (cols <= 3) return;
    // The totals are shown only: they do not go into the bill's rows.
    IGridDataEvent* listener = grid.DataEvent();
    // With the listener detached, writing totals raises no data events. Exceptions are caught
    // inside the column loop, so the listener is put back at the end.
    grid.SetDataEvent(nullptr);
    for (int col = 3; col < cols; ++col) {
        try {
            const int total = grid.RowCount() - grid.TailRowCount;
            Currency sum;
            bool numeric = true;
            int read = 0;
            // With 12 rows, one head row and one tail row, rows 2 to 10 are added and the total
            // goes to row 11.
            for (int row = grid.HeadRowCount + 1; row < total; ++row) {
                double v = 0;
                if (!TryStrToFloat(FormatFloatStr(grid.Cells(col, row)), v)) {
                    numeric = false;
                    break;
                }
                // Adding as Currency keeps binary rounding errors from building up over many rows.
                sum = sum + Currency::FromDouble(v);
                ++read;
            }
            if (numeric && read > 0) grid.SetCells(col, total, FormatCurr("#,##0.00", sum));
        } catch (const std::exception&) {
            // A column that cannot be summed keeps its total cell as it is.
        }
    }
    grid.SetDataEvent(listener);
}

// ---- TCZDZCYModel ------------------------------------------------------------------------------------

void TCZDZCYModel::SetBillInfos(TCZDZModelOpNotifyFilter* filter) {
    // The base writes its own title first and this one replaces it. The method is virtual, so the
    // base's calls on load and on operations arrive here too.
    TCZDZModel::SetBillInfos(filter);
    if (!filter || !GetMasterCacheItem()) return;
    SetHead("BillTitle", Variant(filter->OrgName + filter->Year + "年" + filter->Month + "月财政对账差异表"));
}

void TCZDZCYModel::DoLoaded() {
    TCZDZModel::DoLoaded();
    UpdateCZDZSJCE(Head("DZBH"));
}

K8_REGISTER_BILLMODELS(TCZDZModel, TCZDZCYModel);

}  // namespace treasury_models
