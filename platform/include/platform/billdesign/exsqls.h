// Extension scripts of a bill configuration.
//
// A script holds statements in braces, "{update A set X = :BD_Head.Total}
// {insert into L (Y) values (:BD_Item.Amount)}"; a text without braces is one
// statement. ":table.column" names a value of the bill's head or detail row.
// Parameters are never pasted into the text: each becomes "?" and its value
// is bound in order. A clause naming the detail table loops over the detail
// rows (BodyLooped) and runs once per row.
//
//     TExSQLs sqls(cfg.Data.CfmExSQL);
//     for (int i = 0; i < sqls.Count(); ++i) {
//         const TExClause& c = sqls.Clauses(i);
//         auto stmt = c.ReplaceParam(head, detailRow);      // "update A set X = ?" + {value}
//         ctx.ExecuteSQL(stmt.Sql, stmt.Params);
//     }
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"

namespace platform {

class TQELTableLabel;
class TQELCacheItem;
class TBizModel;

// A parameter ":table.column" of a clause.
struct TExParam {
    std::string Table;
    std::string Column;
};

// A statement ready to run: text with "?" and the values in order.
struct TExStatement {
    std::string Sql;
    std::vector<Variant> Params;
    // The text with the values shown as literals (for messages and logs only).
    std::string DisplayText() const;
};

class TExClause {
public:
    TExClause() = default;
    explicit TExClause(std::string text) { SetClause(std::move(text)); }
    // The clause text (as written); its parameters are found again.
    void SetClause(std::string text);
    const std::string& Text() const { return text_; }
    const std::vector<TExParam>& Params() const { return params_; }
    // Whether a parameter names the detail table (then the clause runs once
    // per detail row); false without a detail table.
    bool BodyLooped(const TQELTableLabel* master, const TQELTableLabel* detail) const;
    // The statement with the parameters' values from the head and detail
    // rows (table names compared without case). A parameter of another
    // table or an unknown column raises EQELException naming it.
    TExStatement ReplaceParam(const TQELCacheItem* master, const TQELCacheItem* detail) const;

private:
    std::string text_;
    std::vector<TExParam> params_;
    std::vector<std::pair<size_t, size_t>> spans_;  // where each parameter stands in text_
};

class TExSQLs {
public:
    // Splits on balanced braces; a text without braces is one clause. Blank
    // clauses are left out; an unbalanced brace raises EQELException.
    explicit TExSQLs(std::string_view script);
    int Count() const { return int(clauses_.size()); }
    const TExClause& Clauses(int index) const { return clauses_.at(index); }

private:
    std::vector<TExClause> clauses_;
};

// What running a script answers.
struct TExSQLsResult {
    // The executed statements (as DisplayText), each after "\r\n".
    std::string Executed;
    // Texts collected by SELECT clauses, each run's after "\r\n" (empty: nothing to report).
    std::string Messages;
};

// Runs a script on the bill of model: each clause once, or once per detail
// row when it loops over the body (the detail group's current row follows
// and is restored afterwards, also on failure). A clause starting with
// "SELECT " is opened and the first column of its rows collected; any other
// is executed. A failing statement raises.
TExSQLsResult ExecuteExSQLs(TBizModel& model, std::string_view script);

}  // namespace platform
