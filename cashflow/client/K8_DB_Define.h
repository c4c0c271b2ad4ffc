// The SQL texts of the cash-flow engine. Every statement the engine runs is
// one of these texts completed by FormatXJLLSQL and sent through the
// cash-flow SQL job (K8_Base_XJLL.h). A text ending a name in _PLSQL is the
// Oracle form of the text without the suffix; ChooseXJLLSQL picks the form
// of the connection's SQL type (1 Oracle: the _PLSQL form where there is
// one). Inserts end with "RwID) Values(... , ": the engine appends "%d)" and
// the job puts a new row identifier of the table in place of "%d".
//
// Integers go in with %d, amounts with %f (two decimals), texts with '%s':
// FormatXJLLSQL quotes a text that stands between single quotes (its quotes
// doubled), so an account name or a summary is stored as it is. Dates are
// ISO texts (DateToStr: "YYYY-MM-DD").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/format.h"

namespace cashflow_client {

// ---- voucher source, work-table inserts and queries, deletes and updates,
// supplementary-item rules, the statement (in this order)
extern const char* const _ZW_QueryAllPZIDs;
extern const char* const _ZW_QueryAllPZIDs_PLSQL;
extern const char* const _ZW_QueryAllPZIDs_IncludeNoPosted;
extern const char* const _ZW_QueryAllPZIDs_IncludeNoPosted_PLSQL;
extern const char* const _ZW_QueryAllPZIDsByPeriod;
extern const char* const _ZW_QueryAllPZIDsByPeriod_IncludeNoPosted;
extern const char* const _ZW_QueryAllPZIDs_FltrByGroup;
extern const char* const _ZW_QueryAllPZIDs_FltrByGroup_PLSQL;
extern const char* const _ZW_QueryAllPZIDs_Order;
extern const char* const _ZW_QueryAllPZIDs_Order_PLSQL;
extern const char* const _ZW_QueryOnePZInfo;
extern const char* const _ZW_QueryOnePZInfo_PLSQL;
// The same entries for a list of vouchers ("1, 2, 3"), voucher by voucher.
extern const char* const _ZW_QueryPZInfoOfList;
extern const char* const _ZW_QueryPZInfoOfList_PLSQL;
extern const char* const _ZBVchrItem_AddOneREC;
extern const char* const _DJDDVchrItem_AddOneREC;
extern const char* const _TSVchrItem_AddOneREC;
extern const char* const _ZBVchrItem_QueryAllPZInfo;
extern const char* const _ZBVchrItem_QueryPZInfoOnDate;
extern const char* const _ZBVchrItem_QueryPZInfoOnDate_PLSQL;
extern const char* const _ZBVchrItem_QueryAllPZInfo_FltrByGroup;
extern const char* const _ZBVchrItem_QueryPZInfoOnDate_FltrByGroup;
extern const char* const _ZBVchrItem_QueryPZInfoOnDate_FltrByGroup_PLSQL;
extern const char* const _DJDDVchrItem_QueryAllPZInfo;
extern const char* const _DJDDVchrItem_QueryAllPZInfoByDate;
extern const char* const _DJDDVchrItem_QueryAllPZInfoByDate_PLSQL;
extern const char* const _DJDDVchrItem_QueryAllPZInfo_FltrByGroup;
extern const char* const _DJDDVchrItem_QueryAllPZInfoByDate_FltrByGroup;
extern const char* const _DJDDVchrItem_QueryAllPZInfoByDate_FltrByGroup_PLSQL;
extern const char* const _TSVchrItem_QueryAllPZInfo;
extern const char* const _TSVchrItem_QueryAllPZInfoByDate;
extern const char* const _TSVchrItem_QueryAllPZInfoByDate_PLSQL;
extern const char* const _TSVchrItem_QueryAllPZInfo_FltrByGroup;
extern const char* const _TSVchrItem_QueryAllPZInfoByDate_FltrByGroup;
extern const char* const _TSVchrItem_QueryAllPZInfoByDate_FltrByGroup_PLSQL;
extern const char* const _VchrItem_Delete_All;
extern const char* const _VchrItem_Delete_All_PLSQL;
extern const char* const _VchrItem_Delete_AllByPeriod;
extern const char* const _VchrItem_Delete_All_FltrByGroup;
extern const char* const _VchrItem_Delete_All_FltrByGroup_PLSQL;
extern const char* const _VchrItem_Delete_AllByPeriod_FltrByGroup;
extern const char* const _Vchr_DeleteOneRecord;
extern const char* const _ZBVchrItem_UpdateAnalResult;
extern const char* const _TSVchrItem_UpdateAnalResult;
extern const char* const _TSVchrItem_UpdateInfectNum;
extern const char* const _Vchr_UpdateAnalStatus;
extern const char* const _DJDDVchrItem_SwitchMark;
extern const char* const _TSVchrItem_SwitchMark;
extern const char* const _DJDDVchrItem_UpdateSplitNumInZB;
extern const char* const _DJDDVchrItem_UpdateSplitNumInTS;
extern const char* const _FBXMQSSZ_QueryALLFBXM;
extern const char* const _FBXMQSSZ_QueryOneFBXM;
extern const char* const _FBXMQSSZ_AddOneFBXMREC;
extern const char* const _FBXMQSSZ_ModifyOneFBXMREC;
extern const char* const _FBXMQSSZ_DeleteOneFBXMREC;
extern const char* const _Report_QueryOneFBXMResult;
extern const char* const _Report_QueryOneFBXMResult_ALL;
extern const char* const _Report_QueryOneFBXMResult_SYDebit;
extern const char* const _Report_QueryOneFBXMResult_SYCredit;
extern const char* const _Report_QueryOneReport;
extern const char* const _Report_QueryOneReportExist;
extern const char* const _Report_DeleteOneRep;
extern const char* const _Report_AddOneRepRec;
extern const char* const _XJXM_QueryMaxLineNoValue;

// The column expression of the balance tables for a price type 0 to 5:
// "KM_C", "Sum(KM_JF)", "Sum(KM_DF)", "KM_YE", "", "".
extern const char* const K8FldFlg_KMZD_NumGain[6];
// The year-start balance column.
inline constexpr const char* K8Fld_KMZD_YearStart = "KM_NC";

// One named text.
struct TXJLLSqlText {
    const char* Name;
    const char* Text;
};
// All 62 texts by name, in the order above.
std::span<const TXJLLSqlText> XJLLSqlTexts();

// The form of the SQL type: plsql for type 1 when given, else plain.
const char* ChooseXJLLSQL(int sqlType, const char* plain, const char* plsql = nullptr);

// The text with its values: Format of the run-time's format strings, where a
// text value standing between single quotes ('%s') is quoted (its single
// quotes doubled). A bare %s (a table name, a column expression) goes in as
// it is: the engine gives only its own names there.
std::string FormatXJLLSQL(std::string_view text, std::span<const platform::FormatArg> args);
inline std::string FormatXJLLSQL(std::string_view text, std::initializer_list<platform::FormatArg> args) {
    return FormatXJLLSQL(text, std::span<const platform::FormatArg>(args.begin(), args.size()));
}

// An insert text with its values and the row-identifier placeholder: the
// formatted text followed by "%d)".
std::string FormatXJLLInsert(std::string_view text, std::initializer_list<platform::FormatArg> args);

// A value of a text filled by FormatXJLLValues: an integer, an amount or a
// text read where it lies (the text must outlive the call).
class TXJLLValue {
public:
    enum class Kind : unsigned char { Int, Float, Text };
    TXJLLValue() : kind_(Kind::Int), i_(0) {}
    TXJLLValue(int v) : kind_(Kind::Int), i_(v) {}
    TXJLLValue(int64_t v) : kind_(Kind::Int), i_(v) {}
    TXJLLValue(double v) : kind_(Kind::Float), f_(v) {}
    TXJLLValue(std::string_view s) : kind_(Kind::Text), s_(s) {}
    TXJLLValue(const std::string& s) : kind_(Kind::Text), s_(s) {}
    TXJLLValue(const char* s) : kind_(Kind::Text), s_(s ? s : "") {}
    TXJLLValue(bool) = delete;

    Kind kind() const { return kind_; }
    // The value of the value's kind.
    int64_t asInt() const { return i_; }
    double asFloat() const { return f_; }
    std::string_view asText() const { return s_; }
    platform::FormatArg ToFormatArg() const;

private:
    Kind kind_;
    union {  // the one of the kind
        int64_t i_;
        double f_;
        std::string_view s_;
    };
};

// The same text FormatXJLLSQL gives for the same values, written into out
// (replacing what it held) without a copy of the values. Conversions other
// than a plain %d, %f or %s, or a value of another kind, are left to
// FormatXJLLSQL. The rows of a long list are written with TXJLLTextShape.
void FormatXJLLValues(std::string& out, std::string_view text, std::span<const TXJLLValue> values);
// The same, answered.
std::string FormatXJLLRow(std::string_view text, std::initializer_list<TXJLLValue> values);

// A text read once for the many rows written with it: its plain pieces and
// its conversions. Write gives what FormatXJLLValues gives for the same
// values without searching the text again for every row.
class TXJLLTextShape {
public:
    explicit TXJLLTextShape(std::string_view text);
    const std::string& Text() const { return text_; }
    void Write(std::string& out, std::span<const TXJLLValue> values) const;
    std::string Row(std::initializer_list<TXJLLValue> values) const;

private:
    // The plain text before a conversion (of Type: 'd', 'f' or 's'; '\0'
    // for the text after the last one); Quoted when '%s' stands between
    // single quotes.
    struct TPiece {
        size_t From, Size;
        char Type;
        bool Quoted;
    };
    std::string text_;
    std::string plain_;  // the plain pieces one after the other ("%%" read as "%")
    std::vector<TPiece> pieces_;
    size_t conversions_ = 0;
    bool simple_ = true;  // only plain %d, %f and %s: else written value by value
};

}  // namespace cashflow_client
