/*
 * Holds the conditions of the payment queries and turns them into SQL text. SetUIContext fills the
 * defaults, the helpers turn single conditions into fragments that are empty when nothing was
 * chosen, and BuildSQL joins such fragments behind a where clause that already holds. Code
 * conditions pass through XMZJListItems, so one plain code and a quoted list of codes are handled
 * alike, and they match by prefix, which takes in the codes below them.
 */
#include "K8_Util_QalysFilter_XMZJ.h"

#include <charconv>

#include <fmt/format.h>

#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/data/xmzjctrlitem.h"

namespace projfund_client {

K8_RECORDS_DEFINE(TCondicXMSFKZZ);
K8_REGISTER_CLASSES(TQlysXMSFKBase, TQualysXMSFKZZ);

// ---- lists

std::vector<std::string> XMZJListItems(const std::string& text) {
    // Reads 'a','b' as two items and a doubled quote inside an item as one quote, so 'it''s' gives
    // it's. Text that is not a well-formed list, such as a plain code, an unclosed quote or a
    // trailing comma, comes back whole as a single item; empty text gives no items.
    if (text.empty()) return {};
    std::vector<std::string> items;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        if (text[i] != '\'') return {text};
        std::string item;
        ++i;
        bool closed = false;
        while (i < n) {
            if (text[i] == '\'') {
                if (i + 1 < n && text[i + 1] == '\'') {
                    item += '\'';
                    i += 2;
                    continue;
                }
                ++i;
                closed = true;
                break;
            }
            item += text[i++];
        }
        if (!closed) return {text};
        items.push_back(std::move(item));
        while (i < n && text[i] == ' ') ++i;
        if (i == n) break;
        if (text[i] != ',') return {text};
        ++i;
        while (i < n && text[i] == ' ') ++i;
        if (i == n) return {text};
    }
    return items;
}

std::string XMZJQuotedList(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        // An empty item is still written as two quotes, so testing the output for emptiness is
        // enough to place the commas.
        if (!out.empty()) out += ',';
        out += platform::QuotedStr(item);
    }
    return out;
}

// ---- TQlysXMSFKBase

void TQlysXMSFKBase::Assign(const platform::TQELBase& source) {
    TAbsFixFilterBase::Assign(source);
    if (const auto* other = dynamic_cast<const TQlysXMSFKBase*>(&source)) Data = other->Data;
}

void TQlysXMSFKBase::DefineRecord(platform::IQELFilter& filter) {
    TAbsFixFilterBase::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

void TQlysXMSFKBase::SetUIContext(platform::TK8UIContext* context) {
    // Defaults are filled only for a context that differs from the present one, so setting the
    // same context again keeps conditions already entered. The comparison needs the old context,
    // hence the base call at the end.
    if (context && context != GetUIContext()) {
        Data.CodeLevel = 1;
        Data.StrYear = Data.TilYear = context->GetCurrYear();
        Data.StrMonth = Data.TilMonth = context->GetCurrPeriod();
        Data.SFKType = sfktFK;
        // Periods are the calendar months: the current period's first and last day.
        const auto [first, last] = context->DateRangeOfPeriod(Data.StrYear, Data.StrMonth);
        Data.StrDate = first;
        Data.TilDate = last;
        platform::TXmZjCtrlItem options(*context);
        options.Load();
        Data.BudgetBySrc = options.Data.BudgetKind != 1;
    }
    TAbsFixFilterBase::SetUIContext(context);
}

std::string TQlysXMSFKBase::ReplaceString(const std::string& text) {
    // An opening bracket starts a character set in a LIKE pattern; A[1 becomes A[[]1, which
    // matches the bracket itself.
    if (text.find('[') == std::string::npos) return text;
    return platform::StringReplace(text, "[", "[[]", platform::rfReplaceAll);
}

std::string TQlysXMSFKBase::LikeAny(const std::string& expr, const std::string& codes, const char* likeWord) {
    const std::vector<std::string> items = XMZJListItems(codes);
    auto like = [&](const std::string& code) { return expr + likeWord + LikePrefix(code); };
    // Two or more codes are put in parentheses, since a bare "or" would bind more weakly than the
    // "and" conditions around it: '01','02' gives (x like '01%' or x like '02%').
    if (items.size() <= 1) return items.empty() ? std::string() : like(items.front());
    std::string any;
    for (const std::string& code : items) any += (any.empty() ? "" : " or ") + like(code);
    return "(" + any + ")";
}

std::string TQlysXMSFKBase::LikeOrAll(const std::string& expr, const std::string& codes) {
    const std::vector<std::string> items = XMZJListItems(codes);
    // With no codes the first half is true by itself, so rows whose expression is null pass too.
    if (items.empty()) return "(''='' or " + expr + " like '%')";
    std::string joined;
    for (const std::string& code : items) joined += (joined.empty() ? "" : ",") + code;
    return "(" + platform::QuotedStr(joined) + "='' or " + LikeAny(expr, codes) + ")";
}

std::string TQlysXMSFKBase::LikeCodes(const std::string& expr, const std::string& codes, const char* andWord,
                                      const char* tail, const char* likeWord) {
    const std::string like = LikeAny(expr, codes, likeWord);
    return like.empty() ? like : andWord + like + tail;
}

std::string TQlysXMSFKBase::LikePrefix(const std::string& text) { return platform::QuotedStr(ReplaceString(text) + "%"); }

std::string TQlysXMSFKBase::LikeContains(const std::string& text) {
    return platform::QuotedStr("%" + ReplaceString(text) + "%");
}

std::string TQlysXMSFKBase::LikeIf(const char* andExpr, const std::string& value, const char* tail) {
    return value.empty() ? std::string() : andExpr + LikePrefix(value) + tail;
}

std::string TQlysXMSFKBase::AmountIf(const char* andExpr, double value) {
    // Zero means no condition. The number is written in its shortest exact form without regard to
    // locale, so the decimal sign is a point; 1234.5 stays as it is and 100000 becomes 1e+05.
    if (value == 0) return {};
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return andExpr + std::string(buf, res.ptr);
}

std::string TQlysXMSFKBase::OrgIf(const char* andExpr, int32_t org) {
    return org == 0 ? std::string() : andExpr + std::to_string(org);
}

void TQlysXMSFKBase::Glue(std::string& text, const std::string& fragment) {
    if (fragment.empty()) return;
    // One space is added only when neither side brings its own, so that words do not run together.
    if (!text.empty() && text.back() != ' ' && fragment.front() != ' ') text += ' ';
    text += fragment;
}

std::string TQlysXMSFKBase::DateText(platform::TDateTime date) { return platform::FormatDateTime("yyyy-mm-dd", date); }

// ---- TQualysXMSFKZZ

std::string TQualysXMSFKZZ::BuildSQL() {
    std::string cond = LikeCodes("P.StdCode", Data.ProjCodes);
    if (!Data.ContentCode.empty())
        cond += " and PCPrnt.StdCode like " + LikePrefix(Data.ContentCode);
    // Level 0 sets no limit; the sign of the stored level is ignored, here and in the indent.
    if (Data.CodeLevel != 0) cond += fmt::format(" and abs(PCPrnt.Level) <= {}", Data.CodeLevel);
    if (OrgID() != 0) cond += fmt::format(" and CR.OrgID = {}", OrgID());
    // The prefix join counts a roll row under its own content and under each content whose code
    // begins it: an amount on 0102 is summed for 0102 and for 01, so adding up the result rows
    // would count it twice. Being an inner join, it also drops rolls without a matching content.
    // Names are indented by two spaces for each level below the first, four at level 3, and that
    // expression must be repeated in the group by.
    return " select P.RwID ProjID, P.StdCode ProjCode, P.StdName ProjName,\r\n"
           " PCPrnt.StdCode PCCode, space((abs(PCPrnt.level)-1)*2)+PCPrnt.StdName PCName,\r\n"
           " sum(CR.DsgnMoney) DsgnMoney, sum(CR.PayMoney) PayMoney, sum(CR.UnPayMoney) UnPayMoney\r\n"
           " from JJ_ContentRoll CR\r\n"
           " left outer join JC_Project P on CR.ProjID=P.RwID\r\n"
           " left outer join JC_PayContent PC on CR.ContentID=PC.RwID\r\n"
           " inner join JC_PayContent PCPrnt on PC.StdCode like PCPrnt.StdCode+'%'\r\n"
           " where 1=1 " +
           cond +
           "\r\n"
           " group by P.RwID, P.StdCode, P.StdName, PCPrnt.StdCode, space((abs(PCPrnt.level)-1)*2)+PCPrnt.StdName";
}

}  // namespace projfund_client
