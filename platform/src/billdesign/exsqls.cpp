/*
 * Runs a bill's extension script: SQL clauses, optionally in braces, with :Table.Column parameters
 * filled from the bill's head row and detail rows. The script is first split into clauses, and
 * each clause records its parameters and their positions in the text. For execution, a clause is
 * turned into a statement with ? placeholders and an ordered value list, once per detail row if it
 * names the detail table and otherwise once. SELECT results are gathered as messages, other
 * statements are simply executed, and a readable copy of both kinds is logged.
 */
#include "platform/billdesign/exsqls.h"

#include <fmt/format.h>

#include "platform/billdesign/bizmodel.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/sql/recordset.h"

namespace platform {

namespace {
// Bytes from 0x80 up count as name characters, so multibyte table and column names are not cut
// apart. The cast matters because isalnum is undefined for negative char values.
bool IdentChar(char c) { return std::isalnum(uint8_t(c)) || c == '_' || uint8_t(c) >= 0x80; }
}  // namespace

// Builds text for reading only; execution uses Sql and Params separately. A ? inside quotes is
// copied as it stands and uses up no value, and so is one left over once Params runs out.
std::string TExStatement::DisplayText() const {
    std::string out;
    size_t next = 0;
    char quote = 0;
    for (char c : Sql) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?' && next < Params.size()) {
            const Variant& v = Params[next++];
            if (v.IsNull()) out += "null";
            else if (v.Type() == VarType::Text || v.Type() == VarType::DateTime) out += QuotedStr(v.AsString());
            else out += v.AsString();
            continue;
        }
        out += c;
    }
    return out;
}

// Rebuilds params_ and spans_ in step: entry k of each describes the same parameter, and spans_
// holds offset and length in text_. For "x=:T.Qty" the colon is at 2, a stops at 4 and b at 8,
// giving T, Qty and span (2, 6).
void TExClause::SetClause(std::string text) {
    text_ = std::move(text);
    params_.clear();
    spans_.clear();
    const std::string& s = text_;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\'' || c == '"') {  // literals and quoted names are left alone
            const size_t end = s.find(c, i + 1);
            // An unclosed quote ends the scan, so nothing after it is taken as a parameter.
            if (end == std::string::npos) break;
            i = end;
            continue;
        }
        if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {  // line comment
            const size_t end = s.find('\n', i);
            if (end == std::string::npos) break;
            i = end;
            continue;
        }
        if (c != ':' || i + 1 >= s.size() || !IdentChar(s[i + 1])) continue;
        size_t a = i + 1;
        while (a < s.size() && IdentChar(s[a])) ++a;
        if (a >= s.size() || s[a] != '.' || a + 1 >= s.size() || !IdentChar(s[a + 1])) {
            i = a - 1;  // ":name" without a table is not a bill parameter
            continue;
        }
        size_t b = a + 1;
        while (b < s.size() && IdentChar(s[b])) ++b;
        params_.push_back({s.substr(i + 1, a - i - 1), s.substr(a + 1, b - a - 1)});
        spans_.emplace_back(i, b - i);
        // Steps back one because the loop's ++i then lands on the first character after the
        // parameter.
        i = b - 1;
    }
}

// One parameter on the detail table is enough to make the clause repeat per row; without a detail
// it never does.
bool TExClause::BodyLooped(const TQELTableLabel* master, const TQELTableLabel* detail) const {
    (void)master;
    if (!detail) return false;
    for (const auto& p : params_)
        if (SameText(p.Table, detail->TableName())) return true;
    return false;
}

// Copies the text between spans and puts a ? for each parameter, so values never become part of
// the SQL. A parameter used twice yields two placeholders and two values, keeping Params in
// placeholder order.
TExStatement TExClause::ReplaceParam(const TQELCacheItem* master, const TQELCacheItem* detail) const {
    TExStatement st;
    size_t from = 0;
    for (size_t k = 0; k < params_.size(); ++k) {
        const TExParam& p = params_[k];
        const TQELCacheItem* row = nullptr;
        // The master is tried first, so it wins if both tables have the same name.
        if (master && SameText(p.Table, master->TableLabel().TableName())) row = master;
        else if (detail && SameText(p.Table, detail->TableLabel().TableName())) row = detail;
        const int column = row ? row->IndexOfName(p.Column) : -1;
        if (column < 0) throw EQELException(fmt::format("扩展脚本的参数 :{}.{} 无法取值。", p.Table, p.Column));
        st.Sql += text_.substr(from, spans_[k].first - from);
        st.Sql += '?';
        from = spans_[k].first + spans_[k].second;
        st.Params.push_back(row->GetValue(column));
    }
    st.Sql += text_.substr(from);
    return st;
}

TExSQLs::TExSQLs(std::string_view script) {
    auto add = [this](std::string_view text) {
        std::string t = Trim(std::string(text));
        if (!t.empty()) clauses_.emplace_back(std::move(t));
    };
    // A script without braces is one single clause; a blank one gives none.
    if (script.find('{') == std::string_view::npos && script.find('}') == std::string_view::npos) {
        add(script);
        return;
    }
    int depth = 0;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        // Quotes count only inside a clause, where they hide braces in literals. Text between
        // clauses is dropped, so an apostrophe there has no effect.
        if ((c == '\'' || c == '"') && depth > 0) {
            quote = c;
        } else if (c == '{') {
            // Only the outermost pair delimits a clause: "{a{b}c}" gives the one clause "a{b}c".
            if (depth++ == 0) start = i + 1;
        } else if (c == '}') {
            if (depth == 0) throw EQELException("扩展脚本的括号不配对。");
            if (--depth == 0) add(script.substr(start, i - start));
        }
    }
    if (depth != 0 || quote) throw EQELException("扩展脚本的括号不配对。");
}

TExSQLsResult ExecuteExSQLs(TBizModel& model, std::string_view script) {
    TExSQLsResult result;
    TK8CacheItem* head = model.GetMasterCacheItem();
    if (!head) return result;
    TK8CtrlColumnSets* details = model.HasDetail() ? &model.GetDetailCtrlColumnSets() : nullptr;
    const TQELTableLabel* detailLabel = details ? &details->TableLabel() : nullptr;
    // The loop below moves the detail's current row, so its index is kept and put back on both the
    // normal and the exception path.
    const int keep = details ? details->CurrentIndex() : -1;
    auto& ctx = model.GetK8Context();
    auto run = [&](const TExClause& clause, const TQELCacheItem* detailRow) {
        TExStatement st = clause.ReplaceParam(head, detailRow);
        st.Sql = Trim(st.Sql);
        if (st.Sql.empty()) return;
        result.Executed += "\r\n" + st.DisplayText();
        if (UpperCase(st.Sql).rfind("SELECT ", 0) == 0) {
            std::string collected;
            auto rs = ctx.OpenRecordSet(st.Sql, st.Params);
            for (rs->First(); !rs->Eof(); rs->Next()) {
                const std::string v = rs->Fields(0).IsNull() ? std::string() : rs->Fields(0).AsString();
                // Blank values after the first non-empty one are skipped, so they add no empty
                // lines to the message.
                if (collected.empty()) {
                    collected = v;
                } else if (!Trim(v).empty()) {
                    collected += "\r\n" + v;
                }
            }
            if (!collected.empty()) result.Messages += "\r\n" + collected;
        } else {
            ctx.ExecuteSQL(st.Sql, st.Params);
        }
    };
    try {
        // The whole script is split before anything runs, so unbalanced braces throw before the
        // first statement. An unresolvable parameter only shows when its own clause is reached.
        TExSQLs sqls(script);
        for (int i = 0; i < sqls.Count(); ++i) {
            const TExClause& clause = sqls.Clauses(i);
            if (details && clause.BodyLooped(&model.GetMasterCtrlColumnSets().TableLabel(), detailLabel)) {
                // With no detail rows, a clause that names the detail table does not run at all.
                for (int r = 0; r < details->RowCount(); ++r) {
                    details->SetIndexSilently(r);
                    run(clause, details->CurrentItem());
                }
            } else {
                run(clause, details ? details->CurrentItem() : nullptr);
            }
        }
    } catch (...) {
        if (details) details->SetIndexSilently(keep);
        throw;
    }
    if (details) details->SetIndexSilently(keep);
    return result;
}

}  // namespace platform
