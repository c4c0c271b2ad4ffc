#include "platform/local/sqlanswer.h"

#include <cctype>
#include <map>
#include <optional>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/builtinanswer.h"
#include "platform/remote/sqlcallinfo.h"
#include "platform/sql/sqldb.h"

namespace platform {

namespace {

// The first placeholder outside the text literals of sql from position
// from on (which lies outside a literal); npos when there is none. A doubled
// quote closes one literal and opens the next: still inside.
size_t NextRwIDPlaceholder(std::string_view sql, size_t from) {
    const size_t npos = std::string_view::npos;
    size_t mark = sql.find(RwIDPlaceholder[0], from);
    size_t quote = sql.find('\'', from);
    while (mark != npos) {
        if (quote == npos || mark < quote) {
            if (sql.compare(mark, RwIDPlaceholder.size(), RwIDPlaceholder) == 0) return mark;
            mark = sql.find(RwIDPlaceholder[0], mark + 1);
            continue;
        }
        // A literal from quote on: what lies inside is data.
        const size_t close = sql.find('\'', quote + 1);
        if (close == npos) break;  // an open literal runs to the end
        if (mark < close) mark = sql.find(RwIDPlaceholder[0], close + 1);
        quote = sql.find('\'', close + 1);
    }
    return npos;
}

// sql with its placeholders, the first at first, replaced by rwID, written into out.
void ReplaceRwIDPlaceholderInto(std::string& out, std::string_view sql, int32_t rwID,
                                size_t first = std::string_view::npos) {
    out.clear();
    out.reserve(sql.size() + 8);
    const std::string id = IntToStr(rwID);
    size_t done = 0;
    for (size_t pos = first == std::string_view::npos ? NextRwIDPlaceholder(sql, 0) : first;
         pos != std::string_view::npos; pos = NextRwIDPlaceholder(sql, pos + RwIDPlaceholder.size())) {
        out.append(sql.substr(done, pos - done));
        out += id;
        done = pos + RwIDPlaceholder.size();
    }
    out.append(sql.substr(done));
}

bool IsSqlNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#'; }

// The next word of sql from pos on (blanks skipped), moving pos past it.
std::string_view NextSqlWord(std::string_view sql, size_t& pos) {
    while (pos < sql.size() && std::isspace(static_cast<unsigned char>(sql[pos]))) ++pos;
    const size_t start = pos;
    while (pos < sql.size() && IsSqlNameChar(sql[pos])) ++pos;
    return sql.substr(start, pos - start);
}

// Whether the last statement of the rendered text answers rows.
bool SqlTextReads(std::string_view text, int sqlType) {
    std::vector<std::string> statements;
    try {
        statements = SqlToSQLite(text, sqlType);
    } catch (const std::exception&) {
        return false;  // running it raises the layer's message
    }
    if (statements.empty()) return false;
    const std::string& last = statements.back();
    size_t pos = last.find_first_not_of(" \t\r\n(");
    if (pos == std::string::npos) return false;
    const std::string head = UpperCase(NextSqlWord(last, pos));
    return head == "SELECT" || head == "WITH" || head == "VALUES";
}

// The table an insert names, as it stands in the text; empty when sql is
// no insert.
std::string_view InsertTargetView(std::string_view sql) {
    size_t pos = 0;
    if (UpperCase(NextSqlWord(sql, pos)) != "INSERT") return {};
    size_t at = pos;
    std::string_view word = NextSqlWord(sql, at);
    if (UpperCase(word) == "INTO") {
        pos = at;
        word = NextSqlWord(sql, at);
    }
    // An owner prefix ("dbo.") drops, as the compatibility layer drops it.
    while (at < sql.size() && sql[at] == '.' && !word.empty()) {
        ++at;
        word = NextSqlWord(sql, at);
    }
    return word;
}

// New row identifiers for the inserts of one answer: the identifiers of a
// registered table are taken from its counter at once for every insert of
// the list into it, then handed out in order.
class TNewRowIDs {
public:
    TNewRowIDs(TK8UIContext& context, const std::vector<std::string>& texts) : context_(context) {
        for (const std::string& text : texts)
            if (HasRwIDPlaceholder(text)) {
                const std::string_view table = InsertTargetView(text);
                if (table.empty()) continue;
                TTarget& target = targetOf(table);
                if (target.Label) ++target.Wanted;
            }
    }

    // A new row identifier of the table an insert names.
    int32_t For(std::string_view sql) {
        const std::string_view table = InsertTargetView(sql);
        if (table.empty()) throw EQELException("只有插入语句可以用“%d”取新行ID：" + std::string(sql));
        TTarget& target = targetOf(table);
        if (const TQELDBTableLabel* label = target.Label) {
            if (target.Left == 0) {
                target.Left = target.Wanted > 0 ? target.Wanted : 1;
                target.Wanted = 0;
                target.Next = label->NewRowID(context_.Database(), target.Left);
            }
            --target.Left;
            return target.Next++;
        }
        // A table outside the catalogue: one above its highest row identifier
        // (the name is made only of name characters, see InsertTargetTable).
        return int32_t(
            context_.Database().QueryValue("select ifnull(max(RwID), 0) + 1 from " + std::string(table)).AsInt64());
    }

private:
    // A registered table's identifiers: wanted by the inserts not yet given
    // one, taken from the counter and not yet handed out.
    struct TTarget {
        const TQELDBTableLabel* Label = nullptr;
        int Wanted = 0;
        int32_t Next = 0;
        int Left = 0;
    };

    // The table of a name as an insert writes it; every spelling of one
    // table's name shares the table's entry.
    TTarget& targetOf(std::string_view name) {
        if (last_ && lastName_ == name) return *last_;
        auto spelt = bySpelling_.find(name);
        if (spelt == bySpelling_.end()) {
            const std::string key = UpperCase(name);
            auto [it, fresh] = byTable_.try_emplace(key);
            if (fresh) it->second.Label = TableLabelOfName(name);
            spelt = bySpelling_.emplace(std::string(name), &it->second).first;
        }
        lastName_ = spelt->first;
        last_ = spelt->second;
        return *last_;
    }

    TK8UIContext& context_;
    std::map<std::string, TTarget> byTable_;                   // by the name in capitals
    std::map<std::string, TTarget*, std::less<>> bySpelling_;  // by the name as written
    std::string lastName_;
    TTarget* last_ = nullptr;
};

// Whether a text may call a procedure or be a check rolled back (every
// such text starts with IF, EXEC, CALL or BEGIN): such texts are run as
// the procedure layer reads them.
bool MayRunProcedure(std::string_view sql) {
    size_t pos = 0;
    const std::string head = UpperCase(NextSqlWord(sql, pos));
    return head == "IF" || head.starts_with("EXEC") || head == "CALL" || head == "BEGIN";
}

void CheckSqlOnly(TK8UIContext& context, const std::vector<std::string>& texts) {
    static const char* const kOneQuery = "只检查不执行时，只能给出一条查询语句。";
    if (texts.size() != 1) throw EQELException(kOneQuery);
    const std::vector<std::string> statements = SqlToSQLite(texts[0], context.GetSqlType());
    if (statements.size() != 1) throw EQELException(kOneQuery);
    TSqlStatement statement = context.Database().Prepare(statements[0]);  // the engine's message on an error
    if (!statement.IsReadOnly() || statement.ColumnCount() == 0)
        throw EQELException(std::string(kOneQuery) + "\nSQL: " + texts[0]);
}

// The SQL call record, answered on the login context.
void AnswerSqlCallRecord(TK8SQLRSSmplCallInfo& record, TQELSimpleCallContext& call) {
    try {
        TSqlAnswer answer = RunSqlAnswer(SqlAnswerContext(), {record.SQL});
        record.Msg.clear();
        if (record.NeedRecordSet)
            for (auto& rs : answer.RecordSets) call.AddRecordSet(std::move(rs));
    } catch (const std::exception& e) {
        record.Msg = e.what();
    }
}

const TBuiltInAnswerRegistrar kSqlCallRecordAnswer =
    TBuiltInAnswerRegistrar::ForRecord<TK8SQLRSSmplCallInfo>(AnswerSqlCallRecord);

}  // namespace

bool HasRwIDPlaceholder(std::string_view sql) { return NextRwIDPlaceholder(sql, 0) != std::string_view::npos; }

std::string ReplaceRwIDPlaceholder(std::string_view sql, int32_t rwID) {
    std::string out;
    ReplaceRwIDPlaceholderInto(out, sql, rwID);
    return out;
}

std::string InsertTargetTable(std::string_view sql) { return std::string(InsertTargetView(sql)); }

TK8UIContext& SqlAnswerContext() {
    TK8UIContext* context = FindCurrentUIContext();
    if (!context) throw EQELException("没有登录的上下文，不能执行 SQL。");
    return *context;
}

TSqlAnswer RunSqlAnswer(TK8UIContext& context, const std::vector<std::string>& texts,
                        const TSqlAnswerOptions& options) {
    TSqlAnswer answer;
    if (options.CheckOnly) {
        CheckSqlOnly(context, texts);
        return answer;
    }
    TSqlConnection& conn = context.Connection();
    TSqlDatabase::Transaction tx(context.Database());
    std::optional<TNewRowIDs> ids;
    if (options.NewRowIDs) ids.emplace(context, texts);
    std::string replaced;
    for (const std::string& given : texts) {
        std::string_view text = given;
        const size_t mark = ids ? NextRwIDPlaceholder(text, 0) : std::string_view::npos;
        if (mark != std::string_view::npos) {
            const int32_t id = ids->For(text);
            ReplaceRwIDPlaceholderInto(replaced, text, id, mark);
            text = replaced;
            answer.NewRowIDs.push_back(id);
        }
        if (MayRunProcedure(text)) {
            if (SqlTextReads(text, conn.SQLType()))
                answer.RecordSets.push_back(conn.OpenRecordSet(text));
            else
                answer.Changes += conn.ExecuteSQL(text);
            continue;
        }
        TSqlConnection::TRunResult ran = conn.Run(text);
        if (ran.Rows) answer.RecordSets.push_back(std::move(ran.Rows));
        else answer.Changes += ran.Changes;
    }
    tx.Commit();
    return answer;
}

}  // namespace platform
