// Stored procedures the embedded engine lacks, supplied in C++ by the module
// that owns them.
//
// A module registers its procedure under the database's name for it; the
// connection then answers the calls the packages write:
//     exec NAME [arg, ...]            execute NAME [arg, ...]   (SQL Server)
//     call NAME(arg, ...)             begin NAME(arg, ...); end; (Oracle)
//     IF EXISTS (SELECT 1 FROM sysobjects WHERE ID = OBJECT_ID('NAME'))
//         exec NAME ... else <statement>
// The last runs the procedure when one is registered, else the statement
// after "else". An argument is a quoted text ('it''s'), a number, null, or a
// parameter (? or :name) taking the next value given to the call; anything
// else is refused. A call of a procedure nobody registered raises ESqlError
// naming it. Names compare without regard to case.
//
//     const platform::TStoredProcedureRegistrar warn("Proc_AssetWarn",
//         [](platform::TSqlConnection& conn, const std::vector<platform::Variant>& args) {
//             return conn.OpenRecordSet("select ... where OrgCode = ?", {args.at(0)});
//         });
//
// A procedure answers the record set it selects, or nullptr when it selects
// nothing (a caller that wants rows is then refused).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"
#include "platform/sql/recordset.h"

namespace platform {

class TSqlConnection;

using TStoredProcedure = std::function<IQELRecordSet(TSqlConnection& connection, const std::vector<Variant>& args)>;

// Registers for the lifetime of the object; a second registration of one
// name raises EQELException.
class TStoredProcedureRegistrar {
public:
    TStoredProcedureRegistrar(std::string name, TStoredProcedure procedure);
    ~TStoredProcedureRegistrar();
    TStoredProcedureRegistrar(const TStoredProcedureRegistrar&) = delete;
    TStoredProcedureRegistrar& operator=(const TStoredProcedureRegistrar&) = delete;

private:
    std::string name_;
};

bool StoredProcedureExists(std::string_view name);

namespace sqlimpl {
// The connection's hook: when sql is a procedure call of the forms above,
// runs it and answers what it selected (engaged, possibly nullptr), or, for
// the IF EXISTS form without procedure, the text after "else" in `otherwise`.
// Answers nullopt for any other text.
struct TProcedureCall {
    bool Called = false;
    IQELRecordSet Rows;
    std::string Otherwise;
};
std::optional<TProcedureCall> CallStoredProcedure(TSqlConnection& connection, std::string_view sql,
                                                  const std::vector<Variant>& params);
}  // namespace sqlimpl

}  // namespace platform
