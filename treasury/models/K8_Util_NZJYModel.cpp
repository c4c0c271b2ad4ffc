/*
 * Runs the year-end balance bill of a unit and builds the SQL that compares it with the finance
 * office's figures. Screen operations arrive in a filter object, are dispatched on its OpType, and
 * answer through OpResult; reporting, rejecting and revoking first pass a check method of their
 * own. The head field JYZT_DM carries the state between them: "01" and "02" can be edited, "03" is
 * reported, and "04" also blocks a report. The last filter is kept because loading a bill fills
 * head fields from it. A formula function for the same bill stands at the end.
 */
#include "K8_Util_NZJYModel.h"

#include <fmt/format.h>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_DZModelSupport.h"
#include "K8_Util_YSEntrySteps.h"
#include "platform/billdesign/billview.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"

using namespace platform;
using namespace treasury_jobs;

namespace treasury_models {

namespace {

// One of the four rows the finance office's year-end record unfolds into.
std::string FinanceRow(const char* zclx, const char* zffs, const char* plan, const char* spent, const char* balance,
                       const std::string& year, const std::string& dwbh) {
    // The two codes are quoted by the pattern, while plan, spent and balance go in bare as column
    // names. year and dwbh must arrive already quoted. With "11", "10" and PFYKJHSJBZJ the row
    // reads '11' as ZCLXDM, '10' as ZFFSDM, nvl(PFYKJHSJBZJ,0) as PFYKJHS.
    return fmt::format(
        "select KMBM, ZFXMBM, '{0}' as ZCLXDM, '{1}' as ZFFSDM, nvl({2},0) as PFYKJHS, nvl({3},0) as SJZC, "
        "nvl({4},0) as ZBJYS from jzzf_cznzjy where nd = {5} and dwbh = {6}",
        zclx, zffs, plan, spent, balance, year, dwbh);
}

}  // namespace

// Quotes both arguments once, puts them into V1 and into the four finance selects, and joins the
// two sides. The left join keeps a row of the unit that has no finance row; its finance amounts
// then count as zero and show up as differences.
std::string NZJYBalanceCheckSQL(const std::string& year, const std::string& dwbh) {
    const std::string y = QuotedStr(year), d = QuotedStr(dwbh);
    // The inner joins drop balances whose subject, expenditure type or payment method code is not
    // in its base table. The project is left joined, so a balance without a project stays, with a
    // null ZFXMDM. nvl inside the sums keeps the three amounts from being null in the arithmetic
    // further down.
    const std::string v1 =
        "select km.stdcode as YSKMDM, km.stdname as YSKMMC, zc.stdcode as ZCLXDM, zc.stdname as ZCLXMC, "
        "zf.stdcode as ZFFSDM, zf.stdname as ZFFSMC, xm.stdcode as ZFXMDM, xm.stdname as ZFXMMC, "
        "sum(nvl(jy.QVSNJYJE,0)) as QVSNJYJE, sum(nvl(jy.JHPFJE,0)) as QVBNSQED, sum(nvl(jy.ZFJE,0)) as QVZFJE "
        "from jzzf_qvnzjy jy "
        "inner join jc_yskm km on km.stdcode = jy.yskmdm "
        "inner join jc_zclx zc on zc.stdcode = jy.zclxdm "
        "inner join jc_zffs zf on zf.stdcode = jy.zffs_dm "
        "left join jc_zfxm xm on jy.xmbh = xm.xmbh "
        "where jy.nd = " + y + " and jy.dwbh = " + d +
        " group by km.stdcode, km.stdname, zc.stdcode, zc.stdname, zf.stdcode, zf.stdname, xm.stdcode, xm.stdname";
    // The type and method codes are constants paired with the columns that hold that pair's
    // amounts, so a code and its three columns must be changed together. These codes are what the
    // join compares with V1.
    const std::string v3 = FinanceRow("11", "10", "PFYKJHSJBZJ", "QNSJZCJBZJ", "ZBJYSHJJBZJ", y, d) + " union all " +
                           FinanceRow("11", "20", "PFYKJHSJBSQ", "QNSJZCJBSQ", "ZBJYSJBSQ", y, d) + " union all " +
                           FinanceRow("12", "10", "PFYKJHSXMZJ", "QNSJZCXMZJ", "ZBJYSXMZJ", y, d) + " union all " +
                           FinanceRow("12", "20", "PFYKJHSXMSQ", "QNSJZCXMSQ", "ZBJYSXMSQ", y, d);
    // Worked row: carried over 20, approved 80, paid 90 on the unit's side; plan 100, spent 90,
    // balance 10 on the finance side. QVJYJE = 20 + 80 - 90 = 10, CZSNJYJE = 100 - 80 = 20, SNJYCY
    // = 100 - 80 - 20 = 0, SJZFCY = 90 - 90 = 0, JYCY = 10 - 10 = 0. In the join, subject and
    // project go through Nvl to a blank because null never equals null in SQL, and rows without a
    // project would otherwise not meet.
    return "select V1.YSKMDM, V1.YSKMMC, V1.ZFXMDM, V1.ZFXMMC, V1.ZCLXDM, V1.ZCLXMC, V1.ZFFSDM, V1.ZFFSMC, "
           "V1.QVSNJYJE, V1.QVBNSQED, V1.QVZFJE, "
           "V1.QVSNJYJE + V1.QVBNSQED - V1.QVZFJE as QVJYJE, "
           "nvl(V3.PFYKJHS,0) - V1.QVBNSQED as CZSNJYJE, "
           "nvl(V3.PFYKJHS,0) - (nvl(V3.PFYKJHS,0) - V1.QVBNSQED) as CZBNSQED, "
           "nvl(V3.SJZC,0) as CZSJZFJE, "
           "nvl(V3.ZBJYS,0) as CZJYJE, "
           "nvl(V3.PFYKJHS,0) - V1.QVBNSQED - V1.QVSNJYJE as SNJYCY, "
           "nvl(V3.PFYKJHS,0) - (nvl(V3.PFYKJHS,0) - V1.QVBNSQED) - V1.QVBNSQED as BNSQCY, "
           "nvl(V3.SJZC,0) - V1.QVZFJE as SJZFCY, "
           "nvl(V3.ZBJYS,0) - (V1.QVSNJYJE + V1.QVBNSQED - V1.QVZFJE) as JYCY "
           "from (" + v1 + ") V1 left join (" + v3 + ") V3 "
           "on Nvl(V1.YSKMDM,' ') = Nvl(V3.KMBM,' ') and Nvl(V1.ZFXMDM,' ') = Nvl(V3.ZFXMBM,' ') "
           "and V1.ZCLXDM = V3.ZCLXDM and V1.ZFFSDM = V3.ZFFSDM "
           "order by V1.YSKMDM, V1.ZFXMDM";
}

// ---- TNZJYModel ---------------------------------------------------------------------------------

TNZJYModel::TNZJYModel() {
    // The handler captures this, so it must not be called once the model is gone.
    EventTracer().RegisterNotify([this](int event, TBizEventTracer& tracer) { DoTracerNotify(event, tracer); });
}

bool TNZJYModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JZZF_NZJYZT;
    detail = tbl_JZZF_QVNZJY;
    assist = 0;
    return true;
}

void TNZJYModel::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TBizVTBillModel::DefineObjFilter(definer);
    definer.Define(this, &TNZJYModel::FilterBillOpNotify);
}

// Filters of another mode are ignored. last_ is set before the operation runs because a Load
// inside it ends in DoLoaded, which reads the unit's name and year through that pointer. The
// filter is not copied, so it has to outlive those loads.
void TNZJYModel::FilterBillOpNotify(TQELFilterEvent& e, TCZDZModelOpNotifyFilter& filter) {
    if (e.Mode != 5) return;
    last_ = &filter;
    DoFilterBillOp(filter);
}

// Event 0 hands the registry a fresh function object for this model and event 1 releases it again;
// other events, or a tracer without a registry, do nothing.
void TNZJYModel::DoTracerNotify(int event, TBizEventTracer& tracer) {
    IBillFunctionRegistry* registry = tracer.FunctionRegistry();
    if (!registry) return;
    if (event == 0) registry->RegisterFunctions(*this, std::make_unique<TNZJYCYBillFunctions>());
    else if (event == 1) registry->ReleaseFunctions(*this);
}

// Without a head row this gives an empty string, the same answer as for an empty field, so callers
// can compare state codes without testing for a head first.
std::string TNZJYModel::Head(const char* field) {
    TK8CacheItem* head = GetMasterCacheItem();
    return head ? ysentry::TextOf(*head, field) : std::string();
}

// A write without a head row is dropped silently.
void TNZJYModel::SetHead(const char* field, const Variant& value) {
    if (TK8CacheItem* head = GetMasterCacheItem()) ysentry::SetField(*head, field, value);
}

// Sends one screen request to its operation. An OpType not listed here leaves OpResult as the
// caller set it, and so does a grid request while there is no view.
void TNZJYModel::DoFilterBillOp(TCZDZModelOpNotifyFilter& filter) {
    switch (filter.OpType) {
        case TModelOpType::motModify:
            filter.OpResult = CheckCanModify() ? Edit() : false;
            break;
        case TModelOpType::motSave: {
            BeginUpdate(2);
            // Save is tried only from the editing state; otherwise the answer is false and no
            // message appears.
            filter.OpResult = GetState() == bmsEditing ? Save() : false;
            EndUpdate();
            if (filter.OpResult) MsgLog().LogMsg(1, "保存成功！");
            break;
        }
        case TModelOpType::motCancel: {
            BeginUpdate(2);
            // The id is read before Load replaces the bill. Loading the stored row again is what
            // discards the edits.
            const int32_t id = ysentry::IntOf(*GetMasterCacheItem(), "RwID");
            filter.OpResult = Load(id);
            EndUpdate();
            SetBillInfos(&filter);
            break;
        }
        case TModelOpType::motQuery:
            OpenYear(filter);
            break;
        case TModelOpType::motShB:
            filter.OpResult = CheckCanShB(filter);
            if (filter.OpResult) ShB(filter);
            break;
        case TModelOpType::motBH:
            filter.OpResult = CheckCanBH(filter);
            if (filter.OpResult) {
                // The check above has already put true into OpResult, so declining the question
                // must set it back to false. Revoking a report below follows the same pattern.
                if (MsgLog().AskMsg("确认要驳回当前年终结余数据吗？")) BH(filter);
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
            if (View()) {
                filter.PrintInfo.Grid = &View()->Grid();
                filter.PrintInfo.Title = Head("BillTitle");
                filter.PrintInfo.SubTitle = Head("DWMC");
                filter.PrintInfo.StateText = Head("JYZTName");
                filter.PrintInfo.MoneyUnit = Head("JEDW");
                filter.OpResult = true;
            }
            break;
        case TModelOpType::CheckDataM:
            // Tells the screen whether the bill has at least one detail row.
            filter.OpResult = BillDataObj().DetailCount() > 0;
            break;
        default:
            break;
    }
}

// Looks up the bill of the filter's unit and year and loads it. When there is none, the screen
// gets an empty bill and OpResult is false.
void TNZJYModel::OpenYear(TCZDZModelOpNotifyFilter& filter) {
    TK8UIContext& ctx = GetK8Context();
    BeginUpdate(2);
    // GUIDToSqlStr's text is inserted as it stands, while the year is quoted here.
    const std::string sql = "Select RwID From JZZF_NZJYZT where DWBH=" + ctx.GUIDToSqlStr(filter.OrgGuid) +
                            " and Nd=" + QuotedStr(filter.Year);
    Variant id = ctx.OpenValue(sql);
    if (id.IsNull()) {
        filter.OpResult = false;
        // DoLoaded is called by hand since no Load runs on this branch.
        ClearBill();
        if (CanLoad(0)) DoLoaded();
    } else {
        filter.OpResult = Load(int32_t(id.AsInt64()));
    }
    EndUpdate();
    SetBillInfos(&filter);
}

namespace {
// The declaration's title as the head's title column keeps it: the full
// name of the table where it fits, else its short name, the unit's name
// before it where that fits too (the unit is printed beside it anyway).
std::string YearEndTitle(const std::string& org, const std::string& year) {
    const platform::TQELDBColumnLabel* column = platform::TableLabelByID(tbl_JZZF_NZJYZT).FindColumnLabelByName("BillTitle");
    // A missing column or one without a length counts as unlimited room, so the first and longest
    // title is taken.
    const size_t room = column && column->Length() > 0 ? size_t(column->Length()) : size_t(-1);
    const std::string candidates[] = {org + year + "年财政国库管理制度实施单位年终预算结余资金申报核定表",
                                      org + year + "年年终预算结余资金申报核定表", year + "年年终预算结余资金申报核定表"};
    // Candidates run from longest to shortest and the first that fits wins. The length is taken by
    // gbkLength, not by size(), because the two differ for Chinese text.
    for (const std::string& title : candidates)
        if (platform::gbkLength(title) <= room) return title;
    // The shortest title is returned even when it does not fit either.
    return candidates[2];
}
}  // namespace

// Fills the head fields that come from the screen or the context. filter is null when a bill is
// loaded before an operation has arrived, and then nothing is written.
void TNZJYModel::SetBillInfos(TCZDZModelOpNotifyFilter* filter) {
    if (!filter || !GetMasterCacheItem()) return;
    SetHead("BillTitle", Variant(YearEndTitle(filter->OrgName, filter->Year)));
    // Only an empty state gets the starting value "01"; a stored state such as "03" must survive,
    // since the checks depend on it.
    if (Head("JYZT_DM").empty()) {
        SetHead("JYZT_DM", Variant(std::string("01")));
        SetHead("JYZTName", Variant(std::string("编辑")));
    }
    SetHead("JEDW", Variant(GetJEDWMC(GetK8Context())));
}

void TNZJYModel::DoLoaded() {
    TBizVTBillModel::DoLoaded();
    SetBillInfos(last_);
}

// "01" is a bill being edited and "02" one that was rejected. An empty state or a reported one
// gives false.
bool TNZJYModel::CheckCanModify() {
    const std::string state = Head("JYZT_DM");
    return state == "01" || state == "02";
}

// Tests run from cheap to costly: own unit, state, unsaved edits, summary flag, and last the
// balance query. A unit other than the user's own is refused without a message.
bool TNZJYModel::CheckCanShB(TCZDZModelOpNotifyFilter& filter) {
    TK8UIContext& ctx = GetK8Context();
    if (!dzsupport::IsOwnUnit(ctx, filter)) return false;
    const std::string state = Head("JYZT_DM");
    if (state == "03" || state == "04") {
        MsgLog().LogMsg(1, "结余表已经上报，不需要重复上报！");
        return false;
    }
    // The balance query reads stored rows, so unsaved edits would escape the comparison.
    if (GetState() == bmsEditing) {
        MsgLog().LogMsg(1, "当前正在编辑数据，请保存后再进行此操作。");
        return false;
    }
    // Units that do not enter data themselves report summarised figures. BH and UnSB set YHZ_BZ to
    // "N", which makes a new summary necessary before the next report.
    if (!filter.IsEntryUnit && Head("YHZ_BZ") == "N") {
        MsgLog().LogMsg(1, "结余数据还没有汇总，不能上报。");
        return false;
    }
    IQELRecordSet rs = ctx.OpenRecordSet(NZJYBalanceCheckSQL(filter.Year, ctx.ChangeGuidToStr(filter.OrgGuid)));
    // An entry unit may report without balances: the loop below then has no rows and the check
    // succeeds.
    if (rs->RecordCount() == 0 && !filter.IsEntryUnit) {
        MsgLog().LogMsg(1, "没有年终结余数据，不能上报");
        return false;
    }
    for (rs->First(); !rs->Eof(); rs->Next()) {
        for (const char* name : {"SNJYCY", "BNSQCY", "SJZFCY", "JYCY"}) {
            // Differences count after rounding to two decimals: 0.004 becomes 0 and passes, 0.006
            // becomes 0.01 and blocks the report.
            if (RoundTo(rs->FieldByName(name).AsFloat(), -2) != 0) {
                MsgLog().LogMsg(1, "结余核对表差异不全为0，不能上报。");
                return false;
            }
        }
    }
    return true;
}

// Reports in one of two ways. An entry unit, or an installation without the AppVer_QVJZZF flag,
// marks its own head as "03" and saves; otherwise the rows of the unit and its direct subordinates
// are handed to ExportTables.
void TNZJYModel::ShB(TCZDZModelOpNotifyFilter& filter) {
    TK8UIContext& ctx = GetK8Context();
    if (filter.IsEntryUnit || !ctx.GetAppFlag("AppVer_QVJZZF")) {
        Edit();
        SetHead("JYZT_DM", Variant(std::string("03")));
        SetHead("JYZTName", Variant(std::string("已上报")));
        SetHead("SBSJ", Variant::FromDateTime(Now()));
        filter.OpResult = Save();
        if (filter.OpResult) {
            ctx.LogMsg("上报结余对账", fmt::format("【{}】上报结余对账成功。", Head("DWMC")));
            MsgLog().LogMsg(1, "上报成功！");
        }
        return;
    }
    const std::string guid = QuotedStr(ctx.ChangeGuidToStr(filter.OrgGuid));
    const std::string year = QuotedStr(filter.Year);
    // Takes in the unit itself and those naming it as OrgParent, one level deep; units further
    // down are not selected.
    const std::string units = "(Select Orgguid from Sys_OrgUnit Where OrgParent=" + guid + " or Orgguid=" + guid + ")";
    std::vector<TDataExportTableRec> tables(2);
    tables[0].TableName = "JZZF_NZJYZT";
    tables[0].Condition = " ND=" + year + " and DWBH in " + units;
    tables[0].UpdateExpr = " JYZT_DM='03'";
    tables[1].TableName = "JZZF_QVNZJY";
    // Detail rows are chosen through the JYZTBH of the heads selected for the first table, so both
    // conditions must keep the same year and unit list.
    tables[1].Condition = " JYZTBH in (Select JYZTBH from Jzzf_NZJYZT Where ND=" + year + " and DWBH in " + units + ")";
    std::string error;
    try {
        filter.OpResult = dzsupport::ExportTables(tables, error);
    } catch (const EQELException& e) {
        filter.OpResult = false;
        error = e.what();
    }
    if (filter.OpResult) {
        ctx.LogMsg("上报结余对账", fmt::format("【{}】上报结余对账成功。", Head("DWMC")));
        MsgLog().LogMsg(1, "数据上报成功。");
        // This path did not change the loaded head, so the bill is read again to show what is
        // stored now.
        Load(ysentry::IntOf(*GetMasterCacheItem(), "RwID"));
    } else if (!error.empty()) {
        MsgLog().LogMsg(1, error);
    }
}

// Here the bill must belong to another unit than the user's, the reverse of the test for reporting
// and revoking.
bool TNZJYModel::CheckCanBH(TCZDZModelOpNotifyFilter& filter) {
    TK8UIContext& ctx = GetK8Context();
    if (dzsupport::IsOwnUnit(ctx, filter)) return false;
    // The loaded bill is the subordinate's, so the state of the user's own unit has to come from
    // the database. No row for the year gives an empty state, which does not block the rejection.
    Variant own = ctx.OpenValue("Select JYZT_DM from jzzf_nzjyzt where ND=" + QuotedStr(filter.Year) +
                                " and Dwbh=" + QuotedStr(dzsupport::LoginGuidText(ctx)));
    const std::string ownState = own.IsNull() ? std::string() : own.AsString();
    if (ownState == "03" || ownState == "04") {
        MsgLog().LogMsg(1, "本级单位已经上报，不能再驳回下级结余数据。");
        return false;
    }
    if (Head("JYZT_DM") != "03") {
        MsgLog().LogMsg(1, "当前结余表不是已上报状态，不能驳回！");
        return false;
    }
    if (GetState() == bmsEditing) {
        MsgLog().LogMsg(1, "当前正在编辑数据，请保存后再进行此操作。");
        return false;
    }
    return true;
}

// Puts the bill back to "02", which CheckCanModify accepts again. The user's own unit gets YHZ_BZ
// 'N', so CheckCanShB refuses its report until the flag changes, unless it is an entry unit.
void TNZJYModel::BH(TCZDZModelOpNotifyFilter& filter) {
    TK8UIContext& ctx = GetK8Context();
    Edit();
    // Only the rejected bill's year of the rejecting unit becomes not summarised.
    ctx.ExecuteSQL("Update Jzzf_Nzjyzt Set YHZ_BZ='N' Where Dwbh=" + QuotedStr(dzsupport::LoginGuidText(ctx)) +
                   " and ND=" + QuotedStr(Head("ND")));
    SetHead("JYZT_DM", Variant(std::string("02")));
    SetHead("JYZTName", Variant(std::string("驳回")));
    // SBSJ now holds the time of the rejection in place of the time of the report.
    SetHead("SBSJ", Variant::FromDateTime(Now()));
    filter.OpResult = Save();
    if (filter.OpResult) {
        ctx.LogMsg("驳回结余对账",
                   fmt::format("【{}】驳回结余对账【{}】成功。", dzsupport::LoginUnitName(ctx), Head("DWMC")));
        MsgLog().LogMsg(1, "驳回成功!");
    }
}

bool TNZJYModel::CheckCanUnSB(TCZDZModelOpNotifyFilter& filter) {
    if (!dzsupport::IsOwnUnit(GetK8Context(), filter)) return false;
    if (Head("JYZT_DM") != "03") {
        MsgLog().LogMsg(1, "结余表不是已上报状态，不能撤消上报！");
        return false;
    }
    return true;
}

// Returns the bill to "01". The label written here stays, because SetBillInfos fills the state
// name only when the state code is empty.
void TNZJYModel::UnSB(TCZDZModelOpNotifyFilter& filter) {
    Edit();
    SetHead("JYZT_DM", Variant(std::string("01")));
    SetHead("JYZTName", Variant(std::string("未上报")));
    SetHead("YHZ_BZ", Variant(std::string("N")));
    filter.OpResult = Save();
    if (filter.OpResult)
        GetK8Context().LogMsg("撤消上报结余对账", fmt::format("【{}】撤消上报结余对账成功。", Head("DWMC")));
}

// ---- TNZJYCYBillFunctions -----------------------------------------------------------------------

void TNZJYCYBillFunctions::InitFunctions() {
    AddFunction("function NZJY_GetDWDNDZED(): Double",
                [this](TBizModel& sender, const std::vector<Variant>&, Variant& result) {
                    result = Variant(NZJY_GetDWDNDZED(sender));
                });
}

// DoTracerNotify creates one function object per model, and the first sender is kept for later
// calls. Without a current detail row the result is 0.
double TNZJYCYBillFunctions::NZJY_GetDWDNDZED(TBizModel& sender) {
    if (!model_) model_ = &sender;
    value_ = 0;
    TK8CtrlColumnSets& details = model_->GetDetailCtrlColumnSets();
    TK8CacheItem* row = details.CurrentItem();
    if (!row) return value_;
    // The grouping columns are the ones fixed by the conditions, so the query yields at most one
    // row, and none when no plan matches.
    const std::string sql = fmt::format(
        "select sum(jh.Kzje) as Kzje from jzzf_ykjhzy zy inner join jzzf_xvykjh jh on zy.jhzybh = jh.jhzybh "
        "where jh.Nd = {} and jh.yszbbh = {} and jh.zffs_dm = {} and jh.dwbh = {} and zy.sblx_dm <> '99' "
        "and zy.jhzt_dm = '05' and zy.zjxz_dm = '11' group by jh.Nd, jh.yszbbh, jh.zffs_dm, jh.dwbh",
        QuotedStr(ysentry::TextOf(*row, "ND")), QuotedStr(ysentry::TextOf(*row, "YSZBBH")),
        QuotedStr(ysentry::TextOf(*row, "ZFFS_DM")), QuotedStr(ysentry::TextOf(*row, "DWBH")));
    value_ = dzsupport::FirstFloat(model_->GetK8Context(), sql);
    return value_;
}

K8_REGISTER_BILLMODELS(TNZJYModel);

}  // namespace treasury_models
