/*
 * Answers the depreciation forecast and the card history by reading card rows from the database
 * and reworking them in memory; nothing is written back. Both answers copy the source rows into
 * Variant rows, build an output record set whose first fields repeat the source's fields in the
 * same order, and append the rows that remain. Because of that order, a field index found on the
 * source also addresses the copied row and the output. The history also gathers one message per
 * card it cannot restore, and ProblemsRecordSet turns such messages into a record set.
 */
#include "K8_Util_ASSET_QalysAnswers.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "K8_Util_ASSET_QalysFilter.h"
#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"

namespace assets_client {

using platform::IQELRecordSet;
using platform::TQELRecordSet;
using platform::Variant;

namespace {

// The rows of a record set as Variants, fields in order.
std::vector<std::vector<Variant>> RowsOf(const TQELRecordSet& rs) {
    // Works on a copy so that callers can overwrite and widen rows freely. The position in a row
    // equals the field index of the record set, and both answers below rely on that.
    std::vector<std::vector<Variant>> rows;
    rows.reserve(size_t(rs.RecordCount()));
    for (int r = 0; r < rs.RecordCount(); ++r) {
        std::vector<Variant> row;
        for (int c = 0; c < rs.FieldCount(); ++c)
            row.push_back(platform::sqlvalue::AsVariant(rs.Cell(r, c), rs.FieldType(c)));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Null counts as 0, so blank amounts can enter the sums and comparisons.
double Num(const Variant& v) { return v.IsNull() ? 0 : v.AsDouble(); }

// Booleans count as numbers here, so a change to such a column has to pass ReadNumber before it is
// written.
bool IsNumericType(platform::TQELDataType t) {
    return t == platform::dtSmallInt || t == platform::dtInteger || t == platform::dtLargeInt ||
           t == platform::dtFloat || t == platform::dtCurrency || t == platform::dtBoolean;
}

// A number typed as text; false when it is none.
bool ReadNumber(const std::string& text, double& value) {
    const std::string t = platform::Trim(text);
    // Blank text is a valid 0, not a failure; the history needs this for change lines that hold no
    // earlier value.
    if (t.empty()) {
        value = 0;
        return true;
    }
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    // The whole text must be used up and the result finite: "12.5" passes, "12abc" stops at the a
    // and fails, and "1e999" overflows to infinity and fails.
    return end && *end == 0 && std::isfinite(value);
}

}  // namespace

// Keeps the order of the messages. An empty list still gives a record set with its Msg column,
// only without rows.
IQELRecordSet ProblemsRecordSet(const std::vector<std::string>& problems) {
    auto rs = TQELRecordSet::Create();
    rs->AddField("Msg", platform::dtString, 500);
    for (const std::string& p : problems) rs->AppendRow(std::vector<Variant>{Variant(p)});
    return rs;
}

// ---- forecast ---------------------------------------------------------------------------

IQELRecordSet AnswerForecast(platform::TK8UIContext& ctx, const assets_jobs::TK8ASSETForecastSPCData& rec) {
    TQalysASSERT_TreeCard cards;  // the card columns of the unit, decreased cards left out
    // The unit is the only filter value BuildCardSQL reads, so the filter object needs no UI
    // context here. Unit 0 selects the cards of every unit.
    cards.SetOrgID(rec.OrgID);
    IQELRecordSet src = ctx.OpenRecordSet(cards.BuildCardSQL());
    // Three years become 36 months; a forecast type that is neither year nor month leaves 0 and
    // projects nothing.
    int32_t months = 0;
    if (rec.ForeCastType == assets_jobs::fctYear) months = rec.ForeCastCount * 12;
    else if (rec.ForeCastType == assets_jobs::fctMonth) months = rec.ForeCastCount;

    auto out = TQELRecordSet::Create();
    // The source fields must be added before the forecast fields, otherwise the indexes looked up
    // on src below would point at the wrong cells.
    for (int c = 0; c < src->FieldCount(); ++c) out->AddField(src->FieldName(c), src->FieldType(c), src->FieldSize(c));
    const int fcMonth = out->AddField("FCMonth", platform::dtInteger);
    const int fcValue = out->AddField("FCDPRCTValue", platform::dtFloat);
    const int fcOld = out->AddField("FCOld", platform::dtInteger);
    const int fcOldValue = out->AddField("FCOldAssetValue", platform::dtFloat);
    const int fcCount = out->AddField("FCCount", platform::dtInteger);
    const int fcRatio = out->AddField("FCOldRatio", platform::dtFloat);
    const int fcDate = out->AddField("FCDate", platform::dtDateTime);
    const int state = src->FindField("DPRCTState"), value = src->FindField("DPRCTValue"),
              curr = src->FindField("CurrValue"), rm = src->FindField("RMValue"), total = src->FindField("DPRCTTotal"),
              orgn = src->FindField("OrgnValue");

    std::vector<std::vector<Variant>> rows = RowsOf(*src);
    // Sums the original value of every card read, including those the second loop drops. The ratio
    // needs the finished sum, which is why there are two loops.
    double orgnSum = 0;
    for (auto& row : rows) {
        orgnSum += Num(row[size_t(orgn)]);
        // Makes room for the forecast cells, whose indexes lie past the source's fields.
        row.resize(size_t(out->FieldCount()));
        int32_t m = months;
        row[size_t(fcValue)] = Variant(0.0);
        row[size_t(fcOld)] = Variant(int32_t(0));
        row[size_t(fcOldValue)] = Variant(0.0);
        row[size_t(fcCount)] = Variant(int32_t(1));
        row[size_t(fcDate)] = Variant(platform::Now());
        if (Num(row[size_t(state)]) == DPRCTStateDepreciating) {
            const double dprct = Num(row[size_t(value)]);
            // The amount that can still be written off. With 36 months asked, 100 a month and a
            // room of 1250, the quotient is 12.5, so m becomes 12 and 1200 is projected. A monthly
            // value of 0 gives 0 months and avoids the division.
            const double room = Num(row[size_t(curr)]) - Num(row[size_t(rm)]);
            // FCMonth is an integer column: the months the room allows, whole.
            if (dprct == 0) m = 0;
            else if (!(m <= room / dprct)) m = int32_t(std::trunc(room / dprct));
            const double projected = dprct * m;
            row[size_t(total)] = Variant(Num(row[size_t(total)]) + projected);
            row[size_t(curr)] = Variant(Num(row[size_t(curr)]) - projected);
            row[size_t(fcValue)] = Variant(projected);
            // Compares the net value already reduced above. In a card with a room of 1200 and 100
            // a month, 12 months bring it exactly to the residual value and it turns over-age;
            // with a room of 1250, 50 remain and it does not.
            if (Num(row[size_t(curr)]) <= Num(row[size_t(rm)])) {
                row[size_t(fcOld)] = Variant(int32_t(1));
                row[size_t(fcOldValue)] = Variant(Num(row[size_t(orgn)]));
                row[size_t(state)] = Variant(int32_t(DPRCTStateFullyDepreciated));
            }
        }
        // A card that is not depreciating keeps the full number of months asked, with a projected
        // value of 0.
        row[size_t(fcMonth)] = Variant(m);
    }
    for (auto& row : rows) {
        // A percentage of the whole: an over-age card of 5000 among cards worth 20000 gives 25. A
        // sum of 0 gives 0 instead of a division by zero.
        row[size_t(fcRatio)] = Variant(orgnSum == 0 ? 0.0 : Num(row[size_t(fcOldValue)]) * 100 / orgnSum);
        if (Num(row[size_t(state)]) == DPRCTStateNotDepreciated) continue;
        out->AppendRow(row);
    }
    return out;
}

// ---- card history ---------------------------------------------------------------------------

TCardHistoryAnswer AnswerCardHistory(platform::TK8UIContext& ctx, const assets_jobs::TK8ASSETCardHistoryData& rec) {
    const std::string date = platform::FormatDateTime("yyyy-mm-dd", rec.ToDate);
    std::string sql = "select * from GD_AssetCard_H where BillDate <= ?";
    // The end of the day is added so that bills carrying a time on the chosen date still count.
    platform::TSqlParams params{Variant(date + " 23:59:59")};
    if (rec.OrgID > 0) {
        sql += " and OrgID = ?";
        params.push_back(Variant(rec.OrgID));
    }
    if (rec.BillTag != 0) {
        sql += " and BillTag = ?";
        params.push_back(Variant(rec.BillTag));
    }
    if (!rec.BillCode.empty()) {
        sql += ctx.GetAppFlag("AppVer_ZCGL_KVD") ? " and BillStdCode like ?" : " and BillCode like ?";
        params.push_back(Variant(rec.BillCode + "%"));
    }
    sql += " and not RwID in (select I.CardID from GD_AssetDec_H H inner join GD_AssetDec_I I on H.RwID = I.MstrID "
           "where H.BillDate <= ? union select I.CardID from GD_AssetDispose_H H inner join GD_AssetDispose_I I on "
           "H.RwID = I.MstrID where H.BillDate <= ?) order by RwID";
    // The placeholders are filled by position. The two dates of the union stand last in the text,
    // so they must be pushed after the optional parameters.
    params.push_back(Variant(date + " 23:59:59"));
    params.push_back(Variant(date + " 23:59:59"));
    IQELRecordSet cards = ctx.OpenRecordSet(sql, params);

    // May be null; every change item then fails the column check below and its card is reported.
    const platform::TQELDBTableLabel* label = ctx.TableLabelOfID(assets_jobs::tbl_GD_AssetCard_H);
    TCardHistoryAnswer answer;
    auto out = TQELRecordSet::Create();
    for (int c = 0; c < cards->FieldCount(); ++c)
        out->AddField(cards->FieldName(c), cards->FieldType(c), cards->FieldSize(c));
    const int idField = cards->FindField("RwID");
    const int codeField = cards->FindField("BillCode");
    for (auto& row : RowsOf(*cards)) {
        const int32_t cardID = int32_t(Num(row[size_t(idField)]));
        const std::string code = codeField >= 0 ? row[size_t(codeField)].AsString() : std::to_string(cardID);
        // Starts exactly where the card selection ends. Newest first matters because each step
        // overwrites the last: after changes 100 to 120 and 120 to 150, the values written are
        // 120, then 100, which is the value on the date.
        auto changes = ctx.OpenRecordSet(
            "select CI.StdCode, I.BeforeValue1, CI.ColDataType from GD_AssetCHG_H H inner join GD_AssetCHG_I I on "
            "H.RwID = I.MstrID inner join JC_AssetCHGItm CI on I.CHGItmID = CI.RwID where H.CardID = ? and "
            "H.BillDate > ? and H.ConfirmFlag = 1 order by H.BillDate desc, H.RwID desc",
            {Variant(cardID), Variant(date + " 23:59:59")});
        bool ok = true;
        for (changes->First(); ok && !changes->Eof(); changes->Next()) {
            const std::string column = changes->Fields(0).AsString();
            const std::string before = changes->Fields(1).AsString();
            const int32_t colType = changes->Fields(2).AsInteger();
            const auto* col = label ? label->FindColumnLabelByName(column) : nullptr;
            const int field = out->FindField(column);
            if (!col || field < 0) {
                answer.Problems.push_back("卡片" + code + "：变动项目“" + column + "”不是卡片的列。");
                ok = false;
                break;
            }
            // Either sign is enough: the type of the card column or the data type code stored with
            // the change item.
            const bool numeric = IsNumericType(col->DataType()) || std::set<int32_t>{3, 4, 5, 7, 8}.count(colType);
            if (!numeric) {
                row[size_t(field)] = Variant(before);
                continue;
            }
            double v = 0;
            if (!ReadNumber(before, v)) {
                answer.Problems.push_back("卡片" + code + "的列" + column + "：变动前的值“" + before + "”不是数字。");
                ok = false;
                break;
            }
            const auto t = col->DataType();
            // Whole-number columns get the rounded value, so "12.6" is written as 13; other
            // numeric columns keep the fraction.
            if (t == platform::dtInteger || t == platform::dtSmallInt || t == platform::dtLargeInt ||
                t == platform::dtBoolean)
                row[size_t(field)] = Variant(int64_t(std::llround(v)));
            else
                row[size_t(field)] = Variant(v);
        }
        // A card with one failed step is dropped whole, since its row may already be half
        // restored.
        if (ok) out->AppendRow(row);
    }
    answer.Rows = out;
    return answer;
}

}  // namespace assets_client
