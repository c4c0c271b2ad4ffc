/*
 * Holds the table that ties each query's result screen, condition screen and builder class
 * together, and the helpers result screens use for toolbars, drill-downs, hints and columns. A
 * drill-down reads keys from the current grid row, puts them into a new builder made in the
 * screen's own context, and hands that builder to the target screen. The functions that open a
 * screen from a row return false when the row gives them nothing to open. Statistics rows take a
 * longer path, in which the kind of statistic decides both the target screen and which condition
 * the row's key replaces.
 */
#include "K8_Frame_XMZJ_QalysTable.h"

#include <array>
#include <charconv>

#include "K8_Const_XMZJ.h"
#include "K8_Util_QalysFilter_XMZJ_Fund.h"
#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

namespace {

// The common tail that the masks listing their flags one by one all end with.
constexpr uint32_t kExportToClose = qaExport | qaPreView | qaPrint | qaClose;
// This mask and the two derived from it start from qaAll and clear bits, so a flag added to qaAll
// reaches them by itself. The masks further down name their flags and need a new one added by
// hand.
constexpr uint32_t kNoFixed = qaAll & ~qaFixed;
constexpr uint32_t kNoFixedSort = kNoFixed & ~qaSort;
constexpr uint32_t kNoFixedRefBill = kNoFixed & ~qaRefBill;
constexpr uint32_t kPactAudit =
    qaReQuery | qaRefBill | qaFilter | qaSelCol | qaSort | qaGroup | qaGraph | kExportToClose;
constexpr uint32_t kStatTrees = qaReQuery | qaSelCol | qaFilter | qaGroup | qaCollapse | qaExpand | qaGraph | kExportToClose;
// A row of the table can widen a mask in place, as YSBFJD does by adding qaGroup to this one.
constexpr uint32_t kDetailRows = qaReQuery | qaRefBill | qaFilter | qaSelCol | qaGraph | kExportToClose;
constexpr uint32_t kSortedList = qaReQuery | qaFilter | qaSelCol | qaSort | qaGraph | kExportToClose;
constexpr uint32_t kOffset = qaReQuery | qaSelCol | qaFilter | qaGraph | kExportToClose;
constexpr uint32_t kPlanFund = qaReQuery | qaFilter | qaSelCol | qaSort | kExportToClose;
// Of the masks that list their flags, this is the one that keeps qaFixed; it leaves out qaFilter,
// qaRefBill and qaGraph.
constexpr uint32_t kFundStatus =
    qaReQuery | qaSelCol | qaSort | qaGroup | qaExpand | qaCollapse | qaFixed | kExportToClose;

// The size is written out and has to change with the rows: too small does not compile, too large
// leaves blank rows at the end that the lookups would also visit. Both lookups return the first
// match, so screen IDs and member names must stay unique.
const std::array<TXMZJQalysMember, 39> kMembers{{
    {"XMSFKZZ", 0x1259001c, 0x1259001b, TQualysXMSFKZZ::K8ClassID, "项目付款统计", true, qaAll},
    {"XMSFKMCZ", 0x1259001f, 0x1259001e, TQalysXMSFKMCZ::K8ClassID, "项目收款统计", true, kSortedList},
    {"ZJGCTZ", 0x12590021, 0x12590020, TQalysZJGCTZ::K8ClassID, "在建工程台帐", true, kNoFixed},
    {"ZJGCDetail", 0x12590015, 0x12590014, TQalysZJGCDetail::K8ClassID, "在建工程详情", true, kSortedList},
    {"CYSXM", 0x12590017, 0x12590016, TQalysCYSXM::K8ClassID, "预算执行情况", true, kDetailRows},
    {"DQHT", 0x12590019, 0x12590018, TQalysDQHT::K8ClassID, " 合同查询（按付款类型） ", true, kNoFixedRefBill},
    {"HTMX", 0x1259003e, 0x1259003d, TQalysHTMX::K8ClassID, "合同明细查询", true, kNoFixedSort},
    {"YSBFJD", 0x12590023, 0x12590022, TQalysYSBFJD::K8ClassID, "预算资金拨付进度", true, kDetailRows | qaGroup},
    {"JJWLK", 0x12590025, 0x12590024, TQalysJJWLK::K8ClassID, "基建往来款", true, kNoFixedRefBill},
    {"XMQK", 0x1259003c, 0x1259003b, TQalysXMQK::K8ClassID, "项目请款", true, kNoFixed},
    {"YSZCSKJD", 0x1259002a, 0x12590029, TQalysYSZJSKJD::K8ClassID, "预算资金收款进度", true, kDetailRows},
    {"IvstPlan", 0x1259002f, 0x1259002e, TQalysIvstPlan::K8ClassID, "", true, kNoFixed},
    {"BudgtPay", 0x12590031, 0x12590030, TQalysBudgtPay::K8ClassID, "资金拨付明细", true, kNoFixed},
    {"StockWLK", 0x12590033, 0x12590032, TQalysStockWLK::K8ClassID, "采购往来款", true, kNoFixedSort},
    {"MoneySrc", 0x12590035, 0x12590034, TQalysMoneySrc::K8ClassID, "资金来源结余", true, kDetailRows},
    {"Pact", 0x12590038, 0x12590037, TQalysPact::K8ClassID, "合同查询", true, kNoFixedRefBill},
    {"PactPreView", 0x1259003a, 0x12590039, TQalysPactPreView::K8ClassID, "合同分析一览表", true, kNoFixedRefBill},
    {"ProjAudit", 0x12590040, 0x1259003f, TQalysProjAudit::K8ClassID, "项目评审查询", true, kDetailRows},
    {"Offset", 0x12590043, 0x12590042, TQalysOffset::K8ClassID, "付款抵扣查询", true, kOffset},
    {"PactOrginal", 0x12590045, 0x12590044, TQalysPactOrginal::K8ClassID, " 原始合同查询 ", true, kNoFixed},
    {"PactAudit", 0x12590047, 0x12590046, TQalysPactAudit::K8ClassID, "合同评审查询", true, kPactAudit},
    {"ProjInfos", 0x12590049, 0x12590048, TQalysProjInfos::K8ClassID, " 项目资金概况 ", true, kDetailRows},
    {"GXIvst", 0x1259004b, 0x1259004a, TQalysGXIvst::K8ClassID, " 投资计划查询 ", true, kDetailRows},
    {"GXIvstFinished", 0x1259004d, 0x1259004c, TQalysGXIvstFinished::K8ClassID, "  投资完成情况  ", true, kDetailRows},
    {"GS", 0x12590050, 0x1259004f, TQalysGS::K8ClassID, "", true, kNoFixedSort},
    {"YS", 0x12590052, 0x12590051, TQalysYS::K8ClassID, "预算查询", true, kNoFixedSort},
    {"PayAudit", 0x12590054, 0x12590053, TQalysPayAudit::K8ClassID, "工程进度款审批查询", true, kNoFixedSort},
    {"YSFinished", 0x12590056, 0x12590055, TQalysYSFinished::K8ClassID, "预算完成情况", true, kNoFixedSort},
    {"PactFinished", 0x12590058, 0x12590057, TQalysPactFinished::K8ClassID, "项目合同完成情况", true, kNoFixedSort},
    {"PayAudit_YXR", 0x1259005a, 0x12590059, TQalysPayAudit_YXR::K8ClassID, "工程进度款审批查询", true, kNoFixedSort},
    {"ProjTgt", 0x1259005c, 0x1259005b, TQalysProjTgt::K8ClassID, "指标查询", true, kNoFixed},
    {"ProjTgtStat", 0x1259005e, 0x1259005d, TQalysProjTgtStat::K8ClassID, "指标统计", true, kStatTrees},
    {"IvstPlanStat", 0x12590060, 0x1259005f, TQalysIvstPlanStat::K8ClassID, "投资统计", true, kStatTrees},
    {"BudgtPayStat", 0x12590062, 0x12590061, TQalysBudgtPayStat::K8ClassID, "拨付统计", true, kStatTrees},
    {"ProjPlanFund", 0x12590067, 0x12590066, TQalysProjPlanFund::K8ClassID, "工程进度款查询", true, kPlanFund},
    {"UVZJFundStatus", 0x1259006b, 0x1259006a, TQalysUVZJFundStatus::K8ClassID, "总局项目资金情况查询", false,
     kFundStatus},
    {"UVMoneyUse", 0x1259006d, 0x1259006c, TQalysUVMoneyUse::K8ClassID, "资金到位及使用情况查询", false, kFundStatus},
    {"UVGLJFundStatus", 0x1259006f, 0x1259006e, TQalysUVGLJFundStatus::K8ClassID, "地区管理局资金情况查询", false,
     kFundStatus},
    {"TZJHSB", 0x12590071, 0x12590070, TQalysTZJHSB::K8ClassID, "投资计划上报查询", false, kFundStatus},
}};

// Result screens of the drill-downs.
constexpr platform::ClassID kLedgerScreen = 0x12590021;
// Each of these IDs repeats the result screen of a row in kMembers, and the builder sent with it
// is of that row's class. For example 0x12590038 belongs to the Pact row and is opened with a
// TQalysPact. Change the two places together.
constexpr platform::ClassID kPactScreen = 0x12590038;
constexpr platform::ClassID kPactOrginalScreen = 0x12590045;
constexpr platform::ClassID kContractDetailsScreen = 0x1259003e;
constexpr platform::ClassID kTargetScreen = 0x1259005c;
constexpr platform::ClassID kIvstPlanScreen = 0x1259002f;
constexpr platform::ClassID kBudgtPayScreen = 0x12590031;

bool GivenEdition(platform::TK8AbsFixQAlysBaseFrame& screen, const char* flag) {
    return screen.GetK8Context().GetAppFlag(flag);
}

// The context of the screen's condition (the login context when it has none).
platform::TK8UIContext* ContextOf(platform::TK8AbsFixQAlysBaseFrame& screen) {
    platform::TK8UIContext* context = screen.GetFilter().GetUIContext();
    return context ? context : &screen.GetK8Context();
}

// A builder of class B in the context, its defaults filled before the keys.
template <class B>
std::unique_ptr<B> NewBuilder(platform::TK8UIContext* context) {
    auto b = std::make_unique<B>();
    if (context) b->SetUIContext(context);
    return b;
}

}  // namespace

std::span<const TXMZJQalysMember> XMZJQalysMembers() { return kMembers; }

// Either screen of a pair finds the row: 0x12590038 and 0x12590037 both give Pact. The pointer
// leads into the constant table, so it stays valid and must not be freed; callers have to expect
// nullptr for an ID without a row.
const TXMZJQalysMember* FindXMZJQalysMember(platform::ClassID screen) {
    for (const TXMZJQalysMember& m : kMembers)
        if (m.Result == screen || m.Condition == screen) return &m;
    return nullptr;
}

// The name has to match exactly, including case.
const TXMZJQalysMember* FindXMZJQalysMember(const std::string& member) {
    for (const TXMZJQalysMember& m : kMembers)
        if (member == m.Member) return &m;
    return nullptr;
}

// Every action in the list is set, on or off, so a second call with another mask fully replaces
// the first. Actions outside the list, such as a screen's own Action_Detail, keep their state.
void XMZJApplyToolbar(platform::TK8AbsFixQAlysBaseFrame& screen, uint32_t actions) {
    const std::pair<platform::TAction*, uint32_t> all[] = {
        {&screen.Action_ReQuery, qaReQuery}, {&screen.Action_RefBill, qaRefBill},   {&screen.Action_Filter, qaFilter},
        {&screen.Action_SelCol, qaSelCol},   {&screen.Action_Sort, qaSort},         {&screen.Action_Group, qaGroup},
        {&screen.Action_Collapase, qaCollapse}, {&screen.Action_Expand, qaExpand},  {&screen.Action_Graph, qaGraph},
        {&screen.Action_Fixed, qaFixed},     {&screen.Action_ExportExcel, qaExport}, {&screen.Action_PreView, qaPreView},
        {&screen.Action_Print, qaPrint},     {&screen.Action_Close, qaClose},
    };
    for (const auto& [action, bit] : all) {
        const bool on = (actions & bit) != 0;
        action->SetVisible(on);
        action->SetEnabled(on);
    }
}

// ---- rows and drill-downs

bool XMZJOnDataRow(platform::TK8AbsFixQAlysBaseFrame& screen) {
    platform::TK8GridView& grid = screen.GetGridView();
    const int row = grid.Row();
    // The upper bound is exclusive, because the last row is RowCount() - 1. An empty grid does not
    // pass.
    return row > screen.GetHeadRowCount() && row < grid.RowCount();
}

std::string XMZJRowText(platform::TK8AbsFixQAlysBaseFrame& screen, const char* field) {
    platform::TK8GridView& grid = screen.GetGridView();
    const int col = screen.ColByColumnName(field);
    // The row and column are checked before the cell is read. The empty result therefore has
    // several meanings: no data row, no such column, or a blank cell, and callers cannot tell them
    // apart.
    if (!XMZJOnDataRow(screen) || col < 0 || col >= grid.ColCount()) return {};
    return platform::Trim(grid.Cells(col, grid.Row()));
}

int32_t XMZJRowInt(platform::TK8AbsFixQAlysBaseFrame& screen, const char* field) {
    const std::string text = XMZJRowText(screen, field);
    int32_t value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number that fits: "12" gives 12, while "12.5", "1,200", an empty
    // text or an overflowing number gives 0. Callers thus treat 0 as no usable ID.
    return res.ec == std::errc() && res.ptr == text.data() + text.size() ? value : 0;
}

int XMZJDrillDown(platform::TK8AbsFixQAlysBaseFrame& from, platform::ClassID target,
                  std::unique_ptr<platform::TAbsFixFilterBase> builder) {
    // The mark has to be set before the builder is moved away in the next statement. The builder
    // must not be null.
    builder->SetGivenObject(true);
    return platform::ShowFixQueryFrame(&from, 4, target, std::move(builder));
}

std::unique_ptr<TQalysZJGCTZ> XMZJLedgerOfYear(platform::TK8UIContext* context, const std::string& projCode,
                                               const std::string& year) {
    platform::TDateTime first = 0, last = 0;
    // The year text is completed to whole dates, so "2023" gives 2023-1-1 to 2023-12-31. If either
    // date does not parse, the result is nullptr and no builder is made, which callers must check.
    if (!platform::TryStrToDate(year + "-1-1", first) || !platform::TryStrToDate(year + "-12-31", last))
        return nullptr;
    auto b = NewBuilder<TQalysZJGCTZ>(context);
    b->Data.ProjCodes = projCode;
    b->Data.StrDate = first;
    b->Data.TilDate = last;
    return b;
}

std::unique_ptr<TQalysPactOrginal> XMZJPactOrginalOf(platform::TK8UIContext* context, int32_t contractID) {
    auto b = NewBuilder<TQalysPactOrginal>(context);
    // The contract ID is the only key set; the other conditions stay as the new builder has them.
    b->Data.MstrPactID = contractID;
    return b;
}

std::unique_ptr<TQalysZJGCTZ> XMZJPaymentsOfContract(platform::TK8UIContext* context, const std::string& projCode,
                                                     const std::string& projName, int32_t contractID) {
    // No dates are set here, unlike in XMZJLedgerOfYear, so the period stays as the new builder
    // has it. The ledger is narrowed by project, contract and payment type instead.
    auto b = NewBuilder<TQalysZJGCTZ>(context);
    b->Data.ProjCodes = projCode;
    b->Data.ProjNames = projName;
    b->Data.MstrPactID = contractID;
    b->Data.SFKType = sfktFK;
    return b;
}

bool XMZJOpenLedgerOfRow(platform::TK8AbsFixQAlysBaseFrame& screen) {
    const std::string project = XMZJRowText(screen, "XMID");
    // This also covers a current row that is not a data row, since XMZJRowText returns an empty
    // text for it.
    if (project.empty()) return false;
    auto b = XMZJLedgerOfYear(ContextOf(screen), project, XMZJRowText(screen, "ND"));
    // The year column did not give a valid date range, so nothing is opened.
    if (!b) return false;
    XMZJDrillDown(screen, kLedgerScreen, std::move(b));
    return true;
}

bool XMZJOpenPactOfRow(platform::TK8AbsFixQAlysBaseFrame& screen) {
    // Only the row's position is checked. A blank cell goes into the builder as an empty code and
    // does not stop the drill-down.
    if (!XMZJOnDataRow(screen)) return false;
    auto b = NewBuilder<TQalysPact>(ContextOf(screen));
    b->Data.ProjCodes = XMZJRowText(screen, "ProjCode");
    b->Data.WLDWCode = XMZJRowText(screen, "UnitCode");
    XMZJDrillDown(screen, kPactScreen, std::move(b));
    return true;
}

bool XMZJOpenContractOfRow(platform::TK8AbsFixQAlysBaseFrame& screen, bool idRequired) {
    if (!XMZJOnDataRow(screen)) return false;
    const int32_t contract = XMZJRowInt(screen, "RwID");
    // With idRequired unset, a row without a readable contract ID still goes on, with 0 as its
    // contract.
    if (idRequired && contract <= 0) return false;
    // In this edition the contract ID only serves the check above: the detail screen is keyed by
    // the row's project and unit. In other editions the ID itself is the key.
    if (GivenEdition(screen, projfund_jobs::AppVer_XMZJA)) {
        auto b = NewBuilder<TQalysHTMX>(ContextOf(screen));
        b->Data.ProjCode = XMZJRowText(screen, "XMID");
        b->Data.ProjName = XMZJRowText(screen, "XMMC");
        b->Data.UnitCode = XMZJRowText(screen, "SKDWID");
        b->Data.UnitName = XMZJRowText(screen, "SKDWMC");
        XMZJDrillDown(screen, kContractDetailsScreen, std::move(b));
    } else {
        XMZJDrillDown(screen, kPactOrginalScreen, XMZJPactOrginalOf(ContextOf(screen), contract));
    }
    return true;
}

// Makes the same row and ID checks as XMZJOpenContractOfRow, but opens the original contracts in
// every edition.
bool XMZJOpenSignedContractsOfRow(platform::TK8AbsFixQAlysBaseFrame& screen, bool idRequired) {
    if (!XMZJOnDataRow(screen)) return false;
    const int32_t contract = XMZJRowInt(screen, "RwID");
    if (idRequired && contract <= 0) return false;
    XMZJDrillDown(screen, kPactOrginalScreen, XMZJPactOrginalOf(ContextOf(screen), contract));
    return true;
}

bool XMZJOpenPaymentsOfRow(platform::TK8AbsFixQAlysBaseFrame& screen) {
    if (!XMZJOnDataRow(screen)) return false;
    // The contract ID is passed on unchecked, so an unreadable one arrives as 0. The project is
    // read from ProjCode here, while XMZJOpenLedgerOfRow reads it from XMID.
    XMZJDrillDown(screen, kLedgerScreen,
                  XMZJPaymentsOfContract(ContextOf(screen), XMZJRowText(screen, "ProjCode"), XMZJRowText(screen, "ProjName"),
                                         XMZJRowInt(screen, "RwID")));
    return true;
}

// Turns a statistics row into the builder of its detail query and sets target to the matching
// screen. The investment plan and payment statistics are recognised by their class first; whatever
// remains is treated as a target statistic, so a new statistics class needs its own test before
// that last part. Each path sets target before it returns.
std::unique_ptr<platform::TAbsFixFilterBase> XMZJStatDetail(platform::TK8UIContext* context,
                                                            const TQalysProjTgtStat& stat, const TXMZJStatRow& row,
                                                            platform::ClassID& target) {
    const TCondicXMSFKZZ& c = stat.Data;
    const TStatisticType kind = stat.StatType;
    // The key in the kind's field, the others from the statistics' conditions.
    auto codes = [&](TCondicXMSFKZZ& d) {
        // For example, with kind stMoneySrc and a row code of 03, MoneySrcCodes becomes 03 and the
        // project, industry and budget codes are copied from the conditions.
        d.ProjCodes = kind == stProject ? row.Code : c.ProjCodes;
        d.ProjWayCode = kind == stProjWay ? row.Code : c.ProjWayCode;
        d.MoneySrcCodes = kind == stMoneySrc ? row.Code : c.MoneySrcCodes;
        d.BudgetKMCode = kind == stBudgetKM ? row.Code : c.BudgetKMCode;
        // No kind handled here puts the row's code into this field, so it comes from the
        // conditions each time.
        d.NewBudgetKMCode = c.NewBudgetKMCode;
        d.StrYear = c.StrYear;
        d.TilYear = c.TilYear;
    };
    if (dynamic_cast<const TQalysIvstPlanStat*>(&stat)) {
        auto b = NewBuilder<TQalysIvstPlan>(context);
        codes(b->Data);
        // This has to follow codes(), which fills ProjCodes; both ends of the project condition
        // then hold the same value.
        b->Data.EndProjCode = b->Data.ProjCodes;
        b->FileCode = stat.Files.FileCode;
        // The kinds other than industry and money source, such as by project, use iptNone.
        b->SetIvstPlanType(kind == stProjWay ? iptProjWay : kind == stMoneySrc ? iptMoneySrc : iptNone);
        target = kIvstPlanScreen;
        return b;
    }
    if (dynamic_cast<const TQalysBudgtPayStat*>(&stat)) {
        auto b = NewBuilder<TQalysBudgtPay>(context);
        codes(b->Data);
        // The statistics' file code goes into the plan's file code here, not into a field of the
        // same name as in the investment plan branch.
        b->PlanFileCode = stat.Files.FileCode;
        target = kBudgtPayScreen;
        return b;
    }
    auto b = NewBuilder<TQalysProjTgt>(context);
    TCondicXMSFKZZ& d = b->Data;
    // Does the work of codes() for the target query, but carries the names along with the codes.
    // Code and name are taken from the same source, so they cannot drift apart.
    auto pair = [&](TStatisticType k, std::string& code, std::string& name, const std::string& condCode,
                    const std::string& condName) {
        code = kind == k ? row.Code : condCode;
        name = kind == k ? row.Name : condName;
    };
    pair(stProjWay, d.ProjWayCode, d.ProjWayName, c.ProjWayCode, c.ProjWayName);
    pair(stProject, d.ProjCodes, d.ProjNames, c.ProjCodes, c.ProjNames);
    pair(stMoneySrc, d.MoneySrcCodes, d.MoneySrcNames, c.MoneySrcCodes, c.MoneySrcNames);
    pair(stBudgetKM, d.BudgetKMCode, d.BudgetKMName, c.BudgetKMCode, c.BudgetKMName);
    d.StrYear = c.StrYear;
    d.TilYear = c.TilYear;
    // By project every document number comes from the condition when set,
    // else from the row; by any other kind the finance department's number
    // from the condition.
    auto file = [&](const std::string& cond, const std::string& fromRow) { return cond.empty() ? fromRow : cond; };
    if (kind == stProject) {
        // If the condition holds A1 and the row B2, A1 is used; with an empty condition it is B2.
        b->Files.FileCode = file(stat.Files.FileCode, row.Files.FileCode);
        b->Files.DNVFileCode = file(stat.Files.DNVFileCode, row.Files.DNVFileCode);
        b->Files.FGWFileCode = file(stat.Files.FGWFileCode, row.Files.FGWFileCode);
        b->Files.CZJFileCode = file(stat.Files.CZJFileCode, row.Files.CZJFileCode);
    } else {
        b->Files.FileCode = stat.Files.FileCode;
    }
    target = kTargetScreen;
    return b;
}

bool XMZJOpenStatDetailOfRow(platform::TK8AbsFixQAlysBaseFrame& screen) {
    // Gives nullptr when the screen's builder is not one of the statistics, which the check below
    // turns into a refusal.
    const auto* stat = dynamic_cast<const TQalysProjTgtStat*>(&screen.GetFilter());
    TXMZJStatRow row;
    row.Code = XMZJRowText(screen, "Code");
    // The total line carries its caption in the Code column, so it must be refused here or the
    // caption would be used as a key. The literal, with its inner spaces, has to stay the same as
    // the text in the grid.
    if (!stat || row.Code.empty() || platform::SameText(row.Code, "合    计")) return false;
    row.Name = XMZJRowText(screen, "Name");
    // The column and the field have different names here; the other three file codes use the same
    // name for both.
    row.Files.DNVFileCode = XMZJRowText(screen, "ZIRFileCode");
    row.Files.FGWFileCode = XMZJRowText(screen, "FGWFileCode");
    row.Files.FileCode = XMZJRowText(screen, "FileCode");
    row.Files.CZJFileCode = XMZJRowText(screen, "CZJFileCode");
    platform::ClassID target = 0;
    // Kept as a statement of its own because it fills target: inside the argument list of the next
    // call, target could be read while still 0.
    auto b = XMZJStatDetail(ContextOf(screen), *stat, row, target);
    XMZJDrillDown(screen, target, std::move(b));
    return true;
}

// ---- title hint and printout

void XMZJAppendHint(std::string& hint, const char* format, const std::string& code, const std::string& name) {
    // Parts are joined without a separator, so each format has to bring its own spacing. The code
    // is the first argument and the name the second, and a name without a code is dropped.
    if (!code.empty()) hint += platform::Format(format, {code, name});
}

platform::TPrintTextLine& XMZJPrintHint(platform::TK8QAlysPrinter& printer, const std::string& hint, int fontSize,
                                        const std::string& fontName) {
    platform::TPrintTextLine& line = printer.AddAppendString(hint, 3);
    // A size of 0 or less, or an empty font name, leaves the line's own setting. The line is
    // returned so that the caller can adjust it further.
    if (fontSize > 0) line.FontSize = fontSize;
    if (!fontName.empty()) line.FontName = fontName;
    return line;
}

// ---- columns

void XMZJCreateColumns(platform::TQELQueryDef& query, std::span<const TXMZJColumn> columns) {
    // Columns are created in the order of the array, so that order matters to the caller.
    for (const TXMZJColumn& c : columns) {
        platform::TQELQueryColumn& col = query.CreateColumn(c.Caption, c.Field, c.Type);
        // Width, hidden, inner and group are applied only when given, and otherwise the new column
        // keeps its defaults. Grouping and summing below are written for every column, also when
        // false.
        if (c.Width > 0) col.SetColumnWidth(c.Width);
        if (c.Hidden) col.SetVisibled(false);
        if (c.Inner) col.SetIsInner(true);
        if (c.Group) col.AddCptns({c.Group, c.Caption}, 1);
        col.SetGrouped(c.Grouped);
        col.SetGathered(c.Sum);
        // Sort keys are added as the columns are passed, so of two columns marked Order the one
        // earlier in the array is added first.
        if (c.Order) query.QueryOrders().AddOrderByColumn(c.Field, 0);
    }
}

}  // namespace projfund_client
