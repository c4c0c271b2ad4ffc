/*
 * Supplies the code behind the asset module's save job, silent bill log, ledger reconciliation and
 * amount splitting. In a reconciliation, SetKMID gives an item its account and BuildSQL turns the
 * item into one statement that yields the asset value and the ledger balance side by side.
 * ChkBlncHint then reports whatever AssetValue and GLValue the items hold, so these must be filled
 * in before it is called. Nothing here runs the statement or stores its answer.
 */
#include "K8_Job_ASSERT.h"

#include <cmath>

#include "K8_Util_ASSERT_DPRCT.h"
#include "platform/core/money.h"
#include "platform/core/format.h"
#include "platform/sql/sqlcompat.h"
#include "platform/core/text.h"

namespace assets_jobs {

// ---- the server job ------------------------------------------------------------------

void TK8SaveCacheItemJob::DefineRecord(platform::IQELFilter& filter) {
    // The base job's fields come first and Int1 after them; this order is the layout of the
    // record.
    TQELJob::DefineRecord(filter);
    filter.DefineData(&Int1, sizeof(Int1));
}

bool TK8SaveCacheItemJob::ValidateItem(const platform::TQELBase& item) const {
    return dynamic_cast<const platform::TQELCacheItem*>(&item) != nullptr;
}

K8_REGISTER_CLASSES(TK8SaveCacheItemJob, TK8AssetConfirmDpk);

// ---- the silent bill log ----------------------------------------------------------------

bool TNullBillLog::AskMsg(const std::string&) { return true; }

int TNullBillLog::QueryMsg(const std::string&) { return 1; }

// Flag is cleared whatever the level or text.
void TNullBillLog::LogMsg(int, const std::string&, bool& Flag) { Flag = false; }

// ---- reconciliation with the general ledger -------------------------------------------

const char* const ChkTypeNames[3] = {"无", "固定资产", "累计折旧"};

namespace {

// The comparison statement: %0 the card column summed, %1 the use state left
// out, %2 the account list, %3 the year, %4 the period, %5 the dialect's
// null replacement.
constexpr std::string_view kChkBlncSql =
    " select    (select sum(case when DI.CardID is null then %5:s(D.%0:s,0) else 0 end) from gd_assetDtl D \r\n"
    "      left outer join (select I.CardID, H.ZTYear, H.Period from GD_AssetDec_H H inner join GD_AssetDec_I I on "
    "H.RwID=I.MstrID where ConfirmFlag=1) DI on D.AssetID=DI.CardID and D.ZTYear=DI.ZTYear and "
    "D.Period=DI.Period\r\n"
    "      where D.UseState<>%1:d and D.ZTYear=%3:d and D.Period=%4:d) as ASSETValue,    (select sum(KM_YE) KM_YE "
    "from ZW_KMZD where KMID in (%2:s) and ZTYear=%3:d and PzPeriod=%4:d) as GLValue";

constexpr std::string_view kChkBlncHint =
    "%d、对帐项目：%s \r\n    固定资产系统中值为：[%.2n]\r\n    总帐科目(%s-%s)余额为：[%.2n]\r\n状态：(%s)   "
    "差额：[%.2n]\r\n\r\n";

const char* ChkColumnOf(TChkType type) {
    switch (type) {
        case TChkType::ctAssetCard: return "OrgnValue";
        case TChkType::ctAssetDPRCT: return "DPRCTTotal";
        default: return "";
    }
}

// A value beyond the three captions gives an empty text instead of reading past the array.
const char* ChkTypeName(TChkType type) {
    const auto i = size_t(type);
    return i < std::size(ChkTypeNames) ? ChkTypeNames[i] : "";
}


}  // namespace

void TK8AssetChkBlncItem::SetKMID(int32_t KMID) {
    Data.KMID = KMID;
    // The empty text for 0 or a negative KMID is what makes BuildSQL return no statement.
    Data.KMIDText = KMID > 0 ? platform::IntToStr(KMID) : std::string();
}

std::string TK8AssetChkBlncItem::FormatKM() const { return platform::Format("%s-%s", {Data.KMCode, Data.KMName}); }

// The asset side sums one card column over the period's rows, leaving out cards in the decreased
// state. A card that also has a confirmed decrease bill in the same year and period stays in the
// sum but counts as 0.
std::string TK8AssetChkBlncItem::BuildSQL(int Year, int Period, int SqlType) const {
    if (Data.KMIDText.empty()) return {};
    // The list comes from a stored option: it goes into the statement only
    // when it is what SetKMID writes.
    if (!platform::IsSqlIntegerList(Data.KMIDText))
        platform::RaiseMsgToUI(platform::Format("对帐科目ID[%s]无效，无法生成对帐语句！", {Data.KMIDText}));
    const bool oracle = SqlType == platform::stOracle;
    std::string sql = platform::Format(kChkBlncSql, {ChkColumnOf(Data.ChkType), AssetUseStateDecreased, Data.KMIDText,
                                                     Year, Period, oracle ? "nvl" : "isnull"});
    // Oracle needs a from clause even for a select made only of subqueries.
    if (oracle) sql += "\r\n from dual";
    return sql;
}

// The order is kept by the report: historical cost is item 0, accumulated depreciation item 1.
TK8AssetChkBlnc::TK8AssetChkBlnc() {
    Add<TK8AssetChkBlncItem>().Data.ChkType = TChkType::ctAssetCard;
    Add<TK8AssetChkBlncItem>().Data.ChkType = TChkType::ctAssetDPRCT;
}

// Only the two results are cleared; the accounts stay, so the items can be queried again.
void TK8AssetChkBlnc::ZeroValues() {
    for (int i = 0; i < Count(); ++i) {
        GetItems(i).Data.AssetValue = 0;
        GetItems(i).Data.GLValue = 0;
    }
}

std::string TK8AssetChkBlnc::ChkBlncHint() const {
    std::string hint;
    for (int i = 0; i < Count(); ++i) {
        const TChkBlncItemData& d = GetItems(i).Data;
        // Items are numbered from 1, and the difference is shown without its sign.
        hint += platform::Format(kChkBlncHint, {i + 1, ChkTypeName(d.ChkType), d.AssetValue, d.KMCode, d.KMName,
                                                d.GLValue, d.AssetValue == d.GLValue ? "平" : "不平",
                                                std::fabs(d.AssetValue - d.GLValue)});
    }
    return hint;
}

// ---- numbers ---------------------------------------------------------------------------

double RoundValue(double Value) { return RoundValue(2, Value); }

// For example, 100 in 3 shares gives 33.33 for shares 1 and 2, and 100 - 2 × 33.33 = 33.34 for
// share 3. When the equal share was rounded up, the last one is smaller: 200 in 3 gives 66.67,
// 66.67 and 66.66.
double GetSpilitValue(double Value, int Index, int Count) {
    if (Count < 1) platform::RaiseMsgToUI(platform::Format("拆分份数[%d]无效，份数至少为1！", {Count}));
    if (Count == 1) return Value;
    const double part = RoundValue(Value / Count);
    if (Index != Count) return part;
    // the last part takes the rest, worked as money so that it is the exact cents left
    return (platform::MoneyOf(Value) - platform::MoneyOf(part) * int64_t{Count - 1}).ToDouble();
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TK8ASSERTConfirmSPCData, TK8ASSERTGRTVchrSPCData, TK8ASSETMonthEndSPCData,
                  TK8ASSETForecastSPCData, TK8ASSETCardHistoryData, TK8ASSETTblbALLSQLSPCData, TCondiData,
                  TK8AssetBillAllDetailData, TBillDelRecData, TAssetZCXImportData, TSvrInfo,
                  TK8DECParamServiceData, TK8DECParamServiceActData, TChkBlncItemData);

}  // namespace assets_jobs
