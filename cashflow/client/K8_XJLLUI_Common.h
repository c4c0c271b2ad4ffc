// What the cash-flow screens share: the statement's line-number tables of
// the old and the new layout, the display names of states and attributes,
// the heads and widths of the lists and grids, the voucher-list filter and
// small screen helpers.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/datetime.h"
#include "platform/sheet/sheet.h"

namespace platform {
class TK8GridView;
class TListView;
class TTabSet;
}  // namespace platform

namespace cashflow_client {

// ---- the statement layout

// The layout of line numbers: false the old one (main part up to line 56),
// true the new one (up to 140). The statement builder sets it at the start
// of every build.
extern bool IsNewXJLLReport;

// Inflow and outflow subtotal lines of operating, investing, financing.
const std::array<std::string_view, 6>& GetLittleTotalLineNo();
// Net-amount lines of the three activities.
const std::array<std::string_view, 3>& GetTotalLineNo();
// Per activity: first inflow line, inflow subtotal, first outflow line,
// outflow subtotal, net line.
const std::array<std::string_view, 15>& GetLineNos2MainItemCalc();
// The four lines summed into the fifth (net increase of cash).
const std::array<std::string_view, 5>& GetLineNo2MainTotal();
// The last line of each of the five main kinds.
const std::array<std::string_view, 5>& GetLineNoMainMax();
// First line and result line of the reconciliation of net profit.
const std::array<std::string_view, 2>& GetLineNo2MinorProfit();
// Closing balance of cash, of cash equivalents.
const std::array<std::string_view, 2>& GetLineNo2MinorCash_QM();
// Opening balance of cash, of cash equivalents.
const std::array<std::string_view, 2>& GetLineNo2MinorCash_QC();
// 56 (old layout) or 140 (new).
int GetMaxMainItemLineNo();

// Row identifiers of the computed rows: the inflow and outflow subtotals of
// operating, investing and financing activities, and their net rows.
inline constexpr std::array<int, 6> LittleTotalIDValue = {-11, -12, -21, -22, -31, -32};
inline constexpr std::array<int, 3> TotalIDValue = {-10, -20, -30};

// ---- states and display names

enum TFuncModule { fmMulti, fmMain, fmSpeci };
enum TPZAnalStatus { psAnaled, psNotAnaled };
enum TPZItemOrient { pdDebit, pdCredit };
inline constexpr std::array<int, 2> PZItemOrientValue = {1, -1};

inline constexpr std::array<const char*, 6> KMXJLLPropChineseName = {"现金科目", "经营活动", "投资活动",
                                                                     "筹资活动", "表内其它", "表外其它"};
inline constexpr std::array<const char*, 3> XJLL_FUNC_TITLE = {"抵减凭证", "主表凭证", "特殊凭证"};
inline constexpr std::array<const char*, 2> PZAnalStatusName = {"已分析", "未分析"};
inline constexpr std::array<const char*, 2> SpecPZItemInfectName = {"不影响", "影响"};
inline constexpr std::array<const char*, 2> MultiItemSplitStatus = {"未抵减", "已抵减"};
inline constexpr std::array<const char*, 2> PZItemPartInSplit = {"不参与", "参与"};
inline constexpr std::array<const char*, 13> ChinaNumbers = {"一", "二", "三", "四", "五", "六", "七",
                                                             "八", "九", "十", "十一", "十二", "十三"};
inline constexpr std::array<const char*, 2> MinorItemGainDireName = {"＋", "－"};
inline constexpr std::array<const char*, 6> MinorItemGainTypeName = {"期初余额", "借方发生额", "贷方发生额",
                                                                     "期末余额", "损益类借方发生额", "损益类贷方发生额"};
// Keys a number edit accepts: the digits and backspace.
inline constexpr std::string_view NumberCharSet = "0123456789\b";

// ---- heads and widths of the lists and grids

inline constexpr std::array<const char*, 6> FBXMQSSZ_Heads = {"编号", "科目代码", "科目名称", "反映方式", "取数类型", ""};
inline constexpr std::array<int, 6> FBXMQSSZ_HeadWidths = {30, 80, 150, 75, 120, 0};
inline constexpr std::array<const char*, 3> PZLIST_Heads = {"期间", "日期", "编号"};
inline constexpr std::array<int, 3> PZLIST_HeadWidths = {40, 75, 60};
inline constexpr std::array<const char*, 7> DJDDPZItemLIST_Heads = {"参与抵减", "摘要", "借方分录", "贷方分录",
                                                                    "原金额", "抵减后金额", "流向项目"};
inline constexpr std::array<int, 7> DJDDPZItemLIST_HeadWidths = {60, 200, 150, 150, 80, 80, 175};
inline constexpr std::array<const char*, 6> ZBPZItemLIST_Heads = {"摘要", "借方分录", "贷方分录",
                                                                  "金额", "流向项目", "分析金额"};
inline constexpr std::array<int, 6> ZBPZItemLIST_HeadWidths = {200, 150, 150, 80, 150, 80};
inline constexpr std::array<const char*, 9> TSPZItemLIST_Heads = {"参与抵减", "摘要", "借方分录", "贷方分录", "金额",
                                                                  "抵减金额", "科目属性", "影响金额", "流向项目"};
inline constexpr std::array<int, 9> TSPZItemLIST_HeadWidths = {80, 150, 150, 150, 80, 80, 75, 80, 135};
inline constexpr std::array<const char*, 8> Rep_SrcItem_Heads = {"期间", "日期", "编号", "摘要",
                                                                 "借方科目", "贷方科目", "分录金额", "分析金额"};
inline constexpr std::array<int, 8> Rep_SrcItem_HeadWidths = {40, 75, 60, 150, 150, 150, 80, 80};
inline constexpr std::array<const char*, 5> Rep_SrcSum_Heads = {"科目代码", "科目名称", "借方发生额", "贷方发生额", "小计"};
inline constexpr std::array<int, 5> Rep_SrcSum_HeadWidths = {80, 150, 100, 100, 100};
inline constexpr std::array<const char*, 5> Rep_FmlItem_Heads = {"科目代码", "科目名称", "反映方式", "取数类型", "金额"};
inline constexpr std::array<int, 5> Rep_FmlItem_HeadWidths = {80, 150, 80, 80, 100};

// ---- the voucher-list filter

enum TPZFilterCriterion { pfcStatus, pfcToTableItem, pfcSubject };
enum TCondRelation { crAnd, crOr };

// The filter of the voucher lists of the management screens.
struct TPZFilterRec {
    int FromPeriod = 0;
    int ToPeriod = 0;
    std::set<TPZFilterCriterion> Criteria;
    bool Status = false;        // wanted: analysed, offset or affected (by module)
    int ToTableItemID = 0;      // cash-flow item
    std::string SubjectText;    // account-code text
    TCondRelation Relation = crAnd;
    bool Has(TPZFilterCriterion c) const { return Criteria.count(c) != 0; }
    bool operator==(const TPZFilterRec&) const = default;
};

// From and to period the period, no criteria, relation crAnd.
void InitXJLLPZFilterInfo(int period, TPZFilterRec& filter);

// ---- helpers

// The first day of the month; the to date: EncodeCurrentDate.
platform::TDateTime GetDefaultFromDate(int year, int period);
platform::TDateTime GetDefaultToDate(int year, int period);
// "一、" ... "五、" for kinds 0 to 4, "1．" ... "3．" for kinds 0 to 2; other
// kinds leave the target unchanged.
void ChineseTitleByXJXMKindID(int kind, std::string& target);
void NumberTitleByXJXMKindID(int kind, std::string& target);

// One column per head with its width.
void InitListViewHead(platform::TListView& list, const char* const* heads, const int* widths, int count);
template <size_t N>
void InitListViewHead(platform::TListView& list, const std::array<const char*, N>& heads, const std::array<int, N>& widths) {
    InitListViewHead(list, heads.data(), widths.data(), int(N));
}
// "全部", then the two states of the module.
void InitPZFilterTabCtrl(platform::TTabSet& tabs, TFuncModule module);
// No criteria: tab 0; with the status criterion tab 1 (wanted true) or 2.
void UpdateFilterStatus(const TPZFilterRec& filter, platform::TTabSet& tabs);
// The grid as a person sees it, as an export sheet: the shown columns only
// (hidden and zero-width ones left out), the row headRow as the captions and
// the shown rows below it as the cells; tabs of a text (the indentation of
// item names) become blanks. The cells of numberColumns (grid column ->
// number format, "" for general) that read as a number are numbers in that
// format; every other cell is a text.
platform::TSheetData ShownGridSheet(const platform::TK8GridView& grid, int headRow,
                                    const std::map<int, std::string>& numberColumns);
// Writes the sheet of ShownGridSheet in the format the file name asks for:
// CSV text when it ends in ".csv" (any case), otherwise a workbook. The file
// is written under a temporary name beside it and renamed into place, so an
// existing file is replaced whole, never added to or left half-written.
void ExportGridToXls(const platform::TK8GridView& grid, const std::string& file, int headRow,
                     const std::map<int, std::string>& numberColumns);

}  // namespace cashflow_client
