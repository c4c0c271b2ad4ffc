// The conditions of the project-funds queries: the record every query
// keeps (TCondicXMSFKZZ), the base of the SQL builders (TQlysXMSFKBase) and
// the builder of the payment statistics by project content.
//
// A builder is the condition object of a fixed query: the condition screen
// fills its record, the result screen asks it for the SQL text.
//
//     TQualysXMSFKZZ q;
//     q.SetUIContext(&ctx);           // defaults: periods, level 1, budget kind
//     q.Data.ProjCodes = "'01','02'"; // a pick: quoted codes joined by commas
//     std::string sql = q.BuildSQL();
//
// Text that came from a person or a pick reaches the SQL only through the
// quoting helper (and, inside a LIKE, through ReplaceString first).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/analysis/fixfilter.h"
#include "platform/core/datetime.h"
#include "platform/core/record.h"

namespace projfund_client {

enum TSFKType : uint8_t { sfktAll, sfktSK, sfktFK };
inline constexpr std::array<const char*, 3> SFKTZTypes{"收付款台帐", "收款台帐", "付款台帐"};

enum TStatisticType : uint8_t { stProjWay, stProject, stMoneySrc, stBudgetKM };
inline constexpr std::array<const char*, 4> StatisticTypes{"按所属行业", "按项目", "按资金性质", "按预算科目"};

enum TIvstPlayType : uint8_t {
    iptNone,
    iptProjWay,
    iptMoneySrc,
    iptBuildArea,
    iptProjProp,
    iptPlanType,
    iptProjScale,
    iptProjType,
    iptProjUse,
    iptProjPivot,
    iptBudgetKM
};
inline constexpr std::array<const char*, 11> IvstPlanCaps{"投资预算台帐", "按行业",     "按资金来源", "按地市",
                                                          "按项目性质",   "按计划类别", "按项目规模", "按项目类型",
                                                          "按项目用途",   "按重点标识", "按预算科目"};

enum TGXIvstType : uint8_t { itBNIvst, itTotalIvst };
inline constexpr std::array<const char*, 2> GXIvstCaptions{"基建项目本年计划投资", "基建项目计划总投资"};

// The conditions of a query. Code fields hold base-data codes, name fields
// their names; a list holds quoted items joined by commas ('c1','c2'), or
// the text a person typed.
struct TCondicXMSFKZZ {
    std::string ProjCodes, ProjNames;
    std::string EndProjCode, EndProjName;
    std::string WLDWCode, WLDWName;
    std::string MoneySrcCodes, MoneySrcNames;
    std::string MoneyUseCode, MoneyUseName;
    int32_t CodeLevel = 0;
    int32_t StrYear = 0;
    int32_t StrMonth = 0;
    platform::TDateTime StrDate = 0;
    int32_t TilYear = 0;
    int32_t TilMonth = 0;
    platform::TDateTime TilDate = 0;
    TSFKType SFKType = sfktAll;
    int32_t MstrPactID = 0;
    std::string PactMark;
    double MoneyFrom = 0;
    double MoneyTo = 0;
    std::string JSDWCode, JSDWName;
    std::string XMLXCode, XMLXName;
    std::string XMXZCode, XMXZName;
    std::string JHLBCode, JHLBName;
    std::string XMGMCode, XMGMName;
    std::string XMYTCode, XMYTName;
    std::string ProjWayCode, ProjWayName;
    std::string CfmUnitCode, CfmUnitName;
    std::string BuildAreaCode, BuildAreaName;
    std::string DeptCode, DeptName;
    std::string EmpCode, EmpName;
    std::string HTLXCode, HTLXName;
    std::string JSZTCode, JSZTName;
    std::string CtrctItemCode, CtrctItemName;
    std::string ContentCode, ContentName;
    std::string PayPeriodCode, PayPeriodName;
    std::string BudgetKMCode, BudgetKMName;
    std::string NewBudgetKMCode, NewBudgetKMName;
    std::string TicketNo;
    std::string BillTypeCode, BillTypeName;
    std::string OrgCodes, OrgNames;
    std::string PlanNumCodes, PlanNumNames;
    bool BudgetBySrc = false;
    bool ItemHorz = false;
};
K8_RECORD(TCondicXMSFKZZ, ProjCodes, ProjNames, EndProjCode, EndProjName, WLDWCode, WLDWName, MoneySrcCodes,
          MoneySrcNames, MoneyUseCode, MoneyUseName, CodeLevel, StrYear, StrMonth, StrDate, TilYear, TilMonth, TilDate,
          SFKType, MstrPactID, PactMark, MoneyFrom, MoneyTo, JSDWCode, JSDWName, XMLXCode, XMLXName, XMXZCode,
          XMXZName, JHLBCode, JHLBName, XMGMCode, XMGMName, XMYTCode, XMYTName, ProjWayCode, ProjWayName, CfmUnitCode,
          CfmUnitName, BuildAreaCode, BuildAreaName, DeptCode, DeptName, EmpCode, EmpName, HTLXCode, HTLXName,
          JSZTCode, JSZTName, CtrctItemCode, CtrctItemName, ContentCode, ContentName, PayPeriodCode, PayPeriodName,
          BudgetKMCode, BudgetKMName, NewBudgetKMCode, NewBudgetKMName, TicketNo, BillTypeCode, BillTypeName,
          OrgCodes, OrgNames, PlanNumCodes, PlanNumNames, BudgetBySrc, ItemHorz);

// The items of a list ('c1','c2' -> c1, c2); a text that is no list of
// quoted items is one item as it stands ("" -> none).
std::vector<std::string> XMZJListItems(const std::string& text);
// The items as a quoted list: 'c1','c2' (each through the quoting helper).
std::string XMZJQuotedList(const std::vector<std::string>& items);

class TQlysXMSFKBase : public platform::TAbsFixFilterBase {
public:
    K8_CLASS(TQlysXMSFKBase, 0x12590200);
    TQlysXMSFKBase() = default;
    explicit TQlysXMSFKBase(std::string caption) : TAbsFixFilterBase(std::move(caption)) {}

    TCondicXMSFKZZ Data;

    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
    // A new context fills the defaults: level 1, the current year and
    // period, the period's first and last day, payments, the budget kind.
    void SetUIContext(platform::TK8UIContext* context) override;

    // The text as a T-SQL LIKE pattern matches it literally: "[" becomes "[[]".
    static std::string ReplaceString(const std::string& text);
    // " and <expr> like 'code%'" for one code, or the codes of a list joined
    // by " or " in parentheses: a list matches any of its codes. andWord is
    // the text before the condition (" and ", " And "), tail the text after it.
    static std::string LikeCodes(const std::string& expr, const std::string& codes, const char* andWord = " and ",
                                 const char* tail = "", const char* likeWord = " like ");
    // "<expr> like 'code%'" for one code, the codes of a list as
    // "(<expr> like 'a%' or <expr> like 'b%')"; "" for none.
    static std::string LikeAny(const std::string& expr, const std::string& codes, const char* likeWord = " like ");
    // "('<codes>'='' or <LikeAny>)": every row when no code is given.
    static std::string LikeOrAll(const std::string& expr, const std::string& codes);
    // The quoted LIKE literal of a code prefix ('A0%'), or of a text
    // contained anywhere ('%A0%').
    static std::string LikePrefix(const std::string& text);
    static std::string LikeContains(const std::string& text);
    // andExpr followed by the value's LIKE prefix literal and tail; "" when
    // the value is empty.
    static std::string LikeIf(const char* andExpr, const std::string& value, const char* tail = "");
    // andExpr followed by the amount (shortest form); "" for 0.
    static std::string AmountIf(const char* andExpr, double value);
    // andExpr followed by the organisation; "" for 0 (every organisation).
    static std::string OrgIf(const char* andExpr, int32_t org);
    // Appends a fragment; a space goes between them when the text so far and
    // the fragment would otherwise run together ("1=1" "And ..." is read as
    // one token "1And" by some engines).
    static void Glue(std::string& text, const std::string& fragment);
    // A date as the builders write it: 'yyyy-mm-dd' without quotes.
    static std::string DateText(platform::TDateTime date);
};

// 项目付款统计: the payment-content roll per project, counted under each
// ancestor content, indented by level.
class TQualysXMSFKZZ : public TQlysXMSFKBase {
public:
    K8_CLASS(TQualysXMSFKZZ, 0x12590201);
    TQualysXMSFKZZ() : TQlysXMSFKBase("项目付款统计") {}
    std::string BuildSQL() override;
};

}  // namespace projfund_client
