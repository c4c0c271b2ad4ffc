// SQL a service of the application server would run for its caller, run
// here on the embedded database: the answer behind the SQL call record
// (TK8SQLRSSmplCallInfo, remote/sqlcallinfo.h) and behind the jobs that
// carry SQL, inside fake and fixture services (remote/builtinanswer.h).
//
// RunSqlAnswer runs one text or a list of texts (a text may itself hold
// several statements) on the context's database, in the context's SQL type,
// all in one transaction: when any statement fails nothing of the texts
// stays, and EQELException carries the engine's message. The rows of every
// text that reads come back, in order.
//
// Options:
//   - NewRowIDs ("%d"): a text holding the placeholder "%d" outside its text
//     literals is an insert; each such text gets a new row identifier of
//     the table it inserts into in place of the placeholder (the table's
//     identifier counter for a registered table, else one above the table's
//     highest RwID), so two inserts of a list get distinct identifiers;
//   - CheckOnly: the one statement is prepared, never run (its syntax, its
//     tables and columns are checked); only a single statement that reads
//     is accepted.
//
// The platform answers the SQL call record with it: the record's SQL runs on
// the login context; its rows come back as the call's record sets when the
// record asks for them (NeedRecordSet); a failure answers the engine's
// message in the record's Msg (empty when the statement ran). The jobs that
// carry SQL are registered by the packages that own them.
//
//     auto answer = platform::RunSqlAnswer(ctx, {"insert into T (RwID, A) values (%d, 'x')",
//                                                "select A from T"}, {.NewRowIDs = true});
//     answer.RecordSets[0] ...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/recordset.h"

namespace platform {

class TK8UIContext;

struct TSqlAnswerOptions {
    bool NewRowIDs = false;  // "%d": a new row identifier in each insert
    bool CheckOnly = false;  // prepared, never run; one statement that reads
};

struct TSqlAnswer {
    std::vector<IQELRecordSet> RecordSets;  // the rows of the texts that read, in order
    int64_t Changes = 0;                    // rows inserted, changed or deleted
    std::vector<int32_t> NewRowIDs;         // the identifiers given, in order of the inserts
};

// One text is a list of one ({sql}).
TSqlAnswer RunSqlAnswer(TK8UIContext& context, const std::vector<std::string>& texts,
                        const TSqlAnswerOptions& options = {});

// Statements bound to rows: the statements of text (in the context's SQL
// type), the i-th prepared once and run for each row of rows[i], each of its
// parameters ":Name" bound to the row's value of column Name; all in one
// transaction (nothing stays when one fails). A statement's text never
// holds a value. Raises EQELException when the statements and the row sets
// are not as many, or a parameter has no column; answers the rows changed.
//
//     auto rows = std::make_shared<platform::TQELRecordSet>();
//     rows->AddField("F1", platform::dtCurrency);
//     rows->AddField("Rwid", platform::dtInteger);
//     ... AppendRow for each row ...
//     platform::RunSqlAnswerRows(ctx, "update T set F1=:F1 where Rwid=:Rwid", {rows});
int64_t RunSqlAnswerRows(TK8UIContext& context, std::string_view text, const std::vector<IQELRecordSet>& rows);

// The login context statements run on; raises EQELException when there is none.
TK8UIContext& SqlAnswerContext();

// ---- the row-identifier placeholder

inline constexpr std::string_view RwIDPlaceholder = "%d";

// Whether sql holds the placeholder outside its text literals.
bool HasRwIDPlaceholder(std::string_view sql);
// sql with every placeholder outside text literals ('...', quotes doubled
// inside) replaced by rwID; a "%d" inside a literal is data and stays.
std::string ReplaceRwIDPlaceholder(std::string_view sql, int32_t rwID);
// The table an insert names ("insert into dbo.T (..." gives "T"); "" when sql
// is no insert.
std::string InsertTargetTable(std::string_view sql);

}  // namespace platform
