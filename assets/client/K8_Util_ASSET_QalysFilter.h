// Condition objects of the fixed-asset queries and analyses: what the user
// chose in a condition screen, and the SQL text of the query.
//
// Every kind shares the condition record TASSERT_BaseData (on the shared
// base TQalysASSERT_Base) and adds its own fields. Codes and names typed by
// the user reach SQL only as quoted literals (QuotedStr), so a quote in a
// code stays part of the code.
//
//     TQalysASSERT_Card card;
//     card.SetUIContext(&ctx);                    // years, periods, unit
//     card.Data.IcldDECed = true;
//     std::string sql = card.BuildSQL();          // in the context's dialect
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "K8_Job_ASSERT.h"
#include "platform/analysis/fixfilter.h"

namespace assets_client {

// The shared condition record, in field order.
struct TASSERT_BaseData {
    std::string AssertCode;   // asset code (the card query: the maker)
    std::string AssertName;
    int32_t SYear = 0;
    int32_t EYear = 0;
    int32_t SPeriod = 0;
    int32_t EPeriod = 0;
    int32_t SCardID = 0;      // card row IDs
    int32_t ECardID = 0;
    int32_t DPRCTWayID = 0;   // enumeration IDs; 0 none, -1 nothing chosen
    int32_t UseState = 0;
    int32_t DPRCTState = 0;
    std::string TypeCode, TypeName;
    std::string TypeToCode, TypeToName;
    int32_t TypeLevel = 1;    // level of the main type ("资产大类")
    std::string SrcCode, SrcName;
    std::string BMCode, BMName;
    std::string BMToCode, BMToName;
    std::string PlaceCode, PlaceName;
    std::string StrCatalogCode, StrCatalogName;
    std::string TilCatalogCode, TilCatalogName;
    bool IcldDECed = false;   // include decreased cards
};
K8_RECORD(TASSERT_BaseData, AssertCode, AssertName, SYear, EYear, SPeriod, EPeriod, SCardID, ECardID, DPRCTWayID,
          UseState, DPRCTState, TypeCode, TypeName, TypeToCode, TypeToName, TypeLevel, SrcCode, SrcName, BMCode, BMName,
          BMToCode, BMToName, PlaceCode, PlaceName, StrCatalogCode, StrCatalogName, TilCatalogCode, TilCatalogName,
          IcldDECed);

// Groupings of the layered and gathered queries.
enum TTreeCardType : int32_t { tctCatalog, tctType, tctBM, tctPlace, tctSrc };
inline constexpr int TreeCardTypeCount = 5;
extern const std::array<const char*, TreeCardTypeCount> TreeCardTypes;     // captions "按资产目录", ...
extern const std::array<const char*, TreeCardTypeCount> TreeCardTblbs;     // grouping tables
extern const std::array<const char*, TreeCardTypeCount> TreeCardTailCols;  // card columns

// Enumeration values the texts hold as numbers.
inline constexpr int32_t UseStateDecreased = 189;
inline constexpr int32_t DPRCTStateDepreciating = 182;
inline constexpr int32_t DPRCTStateNotDepreciated = 183;
inline constexpr int32_t DPRCTStateFullyDepreciated = 184;
inline constexpr int32_t CardModelNumber = 176;

// ---- the base ------------------------------------------------------------------------

class TQalysASSERT_Base : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TASSERT_BaseData> {
public:
    K8_CLASS(TQalysASSERT_Base, 0);
    TQalysASSERT_Base() { SetCaption("固定资产查询基类"); }

    // With a new context: zero years, periods and unit take the context's
    // current year, period and login unit.
    void SetUIContext(platform::TK8UIContext* context) override;

    // The context's SQL type (1 Oracle, 2 SQL Server).
    int SqlType() const;
    bool IsOracle() const { return SqlType() == 1; }

protected:
    // " and (<a>.ZTYear*100+<a>.Period >=%d) and (<a>.ZTYear*100+<a>.Period <=%d)"
    std::string PeriodTerm(const char* alias) const;
};

// A kind with fields of its own (Own), copied by Assign with the record.
template <class R>
class TQalysASSERT_Kind : public TQalysASSERT_Base {
public:
    R Own{};
    void DefineRecord(platform::IQELFilter& filter) override {
        TQalysASSERT_Base::DefineRecord(filter);
        filter.DefineRecordData(Own);
    }
};

// ---- the single-statement kinds ----------------------------------------------------

class TQalysASSERT_Card : public TQalysASSERT_Base {
public:
    K8_CLASS(TQalysASSERT_Card, 0);
    TQalysASSERT_Card() { SetCaption("资产查询"); }
    // Also starts the period range at the first period of the books.
    void SetUIContext(platform::TK8UIContext* context) override;
    std::string BuildSQL() override;
};

class TQalysASSERT_DPRCT : public TQalysASSERT_Base {
public:
    K8_CLASS(TQalysASSERT_DPRCT, 0);
    TQalysASSERT_DPRCT() { SetCaption("折旧查询"); }
    std::string BuildSQL() override;
};

class TQalysASSERT_Dtl : public TQalysASSERT_Base {
public:
    K8_CLASS(TQalysASSERT_Dtl, 0);
    TQalysASSERT_Dtl() { SetCaption("资产明细查询"); }
    std::string BuildSQL() override;
};

struct TDPRCTDtlData {
    int32_t DPRCTType = 0;
};
K8_RECORD(TDPRCTDtlData, DPRCTType);

class TQalysASSERT_DPRCTDtl : public TQalysASSERT_Kind<TDPRCTDtlData> {
public:
    K8_CLASS(TQalysASSERT_DPRCTDtl, 0);
    TQalysASSERT_DPRCTDtl() { SetCaption("折旧明细查询"); }
    std::string BuildSQL() override;
};

struct TASSERT_CHGData {
    std::string CHGItmCode, CHGItmName;
};
K8_RECORD(TASSERT_CHGData, CHGItmCode, CHGItmName);

class TQalysASSERT_CHG : public TQalysASSERT_Kind<TASSERT_CHGData> {
public:
    K8_CLASS(TQalysASSERT_CHG, 0);
    TQalysASSERT_CHG() { SetCaption("资产变动查询"); }
    std::string BuildSQL() override;
};

struct TASSERT_DECData {
    std::string DeTypeCode, DeTypeName;
};
K8_RECORD(TASSERT_DECData, DeTypeCode, DeTypeName);

class TQalysASSERT_DEC : public TQalysASSERT_Kind<TASSERT_DECData> {
public:
    K8_CLASS(TQalysASSERT_DEC, 0);
    TQalysASSERT_DEC() { SetCaption("资产减少查询"); }
    std::string BuildSQL() override;
};

class TQalysASSERT_LOAD : public TQalysASSERT_Base {
public:
    K8_CLASS(TQalysASSERT_LOAD, 0);
    TQalysASSERT_LOAD() { SetCaption("工作量查询"); }
    std::string BuildSQL() override;
};

struct TSplitData {
    int32_t SplitType = 0;
};
K8_RECORD(TSplitData, SplitType);

class TQalysASSERT_SPLIT : public TQalysASSERT_Kind<TSplitData> {
public:
    K8_CLASS(TQalysASSERT_SPLIT, 0);
    TQalysASSERT_SPLIT() { SetCaption("卡片拆分查询"); }
    std::string BuildSQL() override;
};

// The four occupation analyses differ only in their grouping.
enum TUsedKind { ukBM, ukType, ukSrc, ukUseState };

class TQalysASSERT_UsedBase : public TQalysASSERT_Base {
public:
    std::string BuildSQL() override;

protected:
    virtual TUsedKind Kind() const = 0;
};

class TQalysASSERT_BMUsed : public TQalysASSERT_UsedBase {
public:
    K8_CLASS(TQalysASSERT_BMUsed, 0);
    TQalysASSERT_BMUsed() { SetCaption("部门占用分析"); }

protected:
    TUsedKind Kind() const override { return ukBM; }
};

class TQalysASSERT_TypeUsed : public TQalysASSERT_UsedBase {
public:
    K8_CLASS(TQalysASSERT_TypeUsed, 0);
    TQalysASSERT_TypeUsed() { SetCaption("类别占用分析"); }

protected:
    TUsedKind Kind() const override { return ukType; }
};

class TQalysASSERT_SrcUsed : public TQalysASSERT_UsedBase {
public:
    K8_CLASS(TQalysASSERT_SrcUsed, 0);
    TQalysASSERT_SrcUsed() { SetCaption("来源占用分析"); }

protected:
    TUsedKind Kind() const override { return ukSrc; }
};

class TQalysASSERT_UseStateUsed : public TQalysASSERT_UsedBase {
public:
    K8_CLASS(TQalysASSERT_UseStateUsed, 0);
    TQalysASSERT_UseStateUsed() { SetCaption("使用状态分析"); }

protected:
    TUsedKind Kind() const override { return ukUseState; }
};

struct TWXData {
    double SWXRate = 0;
    double EWXRate = 0;
};
K8_RECORD(TWXData, SWXRate, EWXRate);

class TQalysASSERT_WX : public TQalysASSERT_Kind<TWXData> {
public:
    K8_CLASS(TQalysASSERT_WX, 0);
    TQalysASSERT_WX() { SetCaption("资产维修查询"); }
    std::string BuildSQL() override;
};

struct TFZJData {
    int32_t DealMethod = 0;
    std::string FZJCode;  // approval number
};
K8_RECORD(TFZJData, DealMethod, FZJCode);

class TQalysASSERT_FZJ : public TQalysASSERT_Kind<TFZJData> {
public:
    K8_CLASS(TQalysASSERT_FZJ, 0);
    TQalysASSERT_FZJ() { SetCaption("非转经资产查询"); }
    std::string BuildSQL() override;
};

struct TGatherAlysData {
    int32_t GatherType = tctType;  // TTreeCardType
    int32_t GroupLevel = 1;
};
K8_RECORD(TGatherAlysData, GatherType, GroupLevel);

class TQalysASSERT_GatherAlys : public TQalysASSERT_Kind<TGatherAlysData> {
public:
    K8_CLASS(TQalysASSERT_GatherAlys, 0);
    TQalysASSERT_GatherAlys() {
        SetCaption("资产汇总统计");
        Base.Grouped = true;
    }
    std::string BuildSQL() override;
};

struct TWUFCardQAlysData {
    int32_t BillTag = 0;  // card format; 0 all
    int32_t BMID = 0;     // department; 0 all
};
K8_RECORD(TWUFCardQAlysData, BillTag, BMID);

class TQalysASSERT_WUFCardQAlys : public TQalysASSERT_Kind<TWUFCardQAlysData> {
public:
    K8_CLASS(TQalysASSERT_WUFCardQAlys, 0);
    TQalysASSERT_WUFCardQAlys() { SetCaption("一般查询"); }
    std::string BuildSQL() override;
};

// ---- the layered card query ----------------------------------------------------------

struct TTreeCardData {
    int32_t TreeCardType = tctCatalog;
};
K8_RECORD(TTreeCardData, TreeCardType);

class TQalysASSERT_TreeCard : public TQalysASSERT_Kind<TTreeCardData> {
public:
    K8_CLASS(TQalysASSERT_TreeCard, 0);
    TQalysASSERT_TreeCard() { SetCaption("资产分层查询"); }
    // The cards of the unit (every unit for OrgID 0), decreased ones left out.
    std::string BuildCardSQL() const;
    // The rows of the grouping table.
    std::string BuildCatalogSQL() const;
    // The cards of one node of the grouping (every node for "").
    std::string BuildSingleSQL(const std::string& nodeCode) const;
    // The card columns without rows.
    std::string BuildSQL() override;
};

// ---- the depreciation forecast and the card history ------------------------------------

class TQalysASSERT_ForceCast : public TQalysASSERT_Kind<assets_jobs::TK8ASSETForecastSPCData> {
public:
    K8_CLASS(TQalysASSERT_ForceCast, 0);
    TQalysASSERT_ForceCast() {
        SetCaption("折旧预测");
        Own.ForeCastType = assets_jobs::fctYear;
        Own.ForeCastCount = 1;
    }
    // Months forecast: years × 12, months, 0 for another type.
    int32_t ForecastMonths() const;
    // The text of a dialect: 1 the card columns for the service's forecast,
    // otherwise the projecting script.
    std::string BuildSQLFor(int sqlType);
    // The embedded engine runs no scripts: the card columns for the service.
    std::string BuildSQL() override { return BuildSQLFor(1); }
};

struct TCardHistoryData {
    platform::TDateTime QueryDate = 0;
    int32_t BillTag = 0;
    std::string CardCode;
    std::string CardCodeTo;
};
K8_RECORD(TCardHistoryData, QueryDate, BillTag, CardCode, CardCodeTo);

class TQalysASSERT_CardHistory : public TQalysASSERT_Kind<TCardHistoryData> {
public:
    K8_CLASS(TQalysASSERT_CardHistory, 0);
    TQalysASSERT_CardHistory() {
        SetCaption("资产历史状态查询");
        Base.Grouped = true;
    }
    // The query date becomes the new context's login date.
    void SetUIContext(platform::TK8UIContext* context) override;
    // The text of a dialect: 1 the card columns (SourceSQL kept for the
    // service), 2 the restoring script, another dialect "".
    std::string BuildSQLFor(int sqlType);
    // The embedded engine runs no scripts: the card columns for the service.
    std::string BuildSQL() override { return BuildSQLFor(1); }

    // The card table's full select, kept for the service (not copied).
    std::string SourceSQL;
};

// ---- the asset configuration query ------------------------------------------------------

class TQalysASSERT_AssertConfig : public TQalysASSERT_Base {
public:
    K8_CLASS(TQalysASSERT_AssertConfig, 0);
    TQalysASSERT_AssertConfig() { SetCaption("资产配置"); }
    std::string BuildSQL() override;
};

// The card table's full select from the module service (raises its error).
std::string CardTableAllSQL();

}  // namespace assets_client
