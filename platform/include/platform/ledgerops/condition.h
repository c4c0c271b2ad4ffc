// Bill query conditions and their SQL.
//
// A module's condition derives from TBillHeadQueryCondition (or the
// middle-voucher condition), keeps its own record and fills the base's
// parts in three overrides that Prepare runs in order:
//   MakeAddition        where-clause fragments (AddAdditionByString)
//   SpecificToCurrency  column relations (AddRelation) and the order list
//   BuildExtraWhereSql  one more fragment (empty: none)
// ComposeQuerySql then makes one statement on the select-all of the head
// table's label (alias T1; its lookup-display columns such as GysCode or
// DeptName are columns of the label):
//   select T1.... from Head T1 where (add1) and (add2) ... and <relations>
//   and (<extra>) order by <order list>
// with "1=1" when nothing restricts. Relation values are bound parameters;
// a relation whose value equals its skip value drops out (a two-value
// relation drops each bound that equals it). Comparison codes: 0 "=",
// 3 "<=", 4 ">=", 5 "<>". Column names and the order list must be plain
// column names ("T1.BillDate"): anything else raises EQELException.
// Additions and the extra text are SQL written by the module; a value a
// user typed goes into them only through QuotedStr.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/collection.h"
#include "platform/core/datetime.h"
#include "platform/remote/job.h"
#include "platform/sql/sqldb.h"

namespace platform {

class TK8UIContext;
class TQELTableLabel;

// The login facts a condition keeps from its module's context.
struct TK8ContextData {
    int32_t Year = 0;
    int32_t Period = 0;
    TDateTime LoginDate = 0;
    int32_t OrgID = 0;
    int32_t SQLType = 1;
    std::string UserName;
};
K8_RECORD(TK8ContextData, Year, Period, LoginDate, OrgID, SQLType, UserName);

TK8ContextData ContextDataOf(const TK8UIContext& context);

// Value kinds of a relation.
enum TConditionValueKind : uint8_t { cvkInteger = 0, cvkFloat = 1, cvkDateTime = 2 };

struct TConditionRelation {
    std::string ColumnName;
    uint8_t ValueKind = cvkInteger;
    uint8_t TwoValue = 0;       // 1: Value and Value2 are a range
    uint8_t Code = 0;           // comparison of Value
    uint8_t Code2 = 0;          // comparison of Value2
    Variant Value;
    Variant Value2;
    uint8_t Skip = 0;           // 1: drops out when a value equals SkipValue
    Variant SkipValue;
};
K8_RECORD(TConditionRelation, ColumnName, ValueKind, TwoValue, Code, Code2, Value, Value2, Skip, SkipValue);

struct TQueryConditionData {
    uint32_t TableID = 0;
    bool IsCreatePz = false;   // the voucher switch
    int32_t BillType = 0;
    std::vector<std::string> Additions;
    std::string OrderList;     // "BillDate,BillCode,GysCode"
    std::vector<TConditionRelation> Relations;
    std::string ExtraWhere;
};
K8_RECORD(TQueryConditionData, TableID, IsCreatePz, BillType, Additions, OrderList, Relations, ExtraWhere);

class TQueryCondition : public TQELCollectionItem {
public:
    K8_CLASS(TQueryCondition, 0x12500201);
    TQueryCondition() = default;
    explicit TQueryCondition(const TK8ContextData& context) : Context(context) {}

    TK8ContextData Context;
    TQueryConditionData Cond;

    void AddAdditionByString(const std::string& text) { Cond.Additions.push_back(text); }
    void AddRelation(const TConditionRelation& relation) { Cond.Relations.push_back(relation); }
    // A one-value relation; skipped when the value equals skip (skip null: never).
    void AddRelation(std::string column, uint8_t kind, uint8_t code, Variant value, Variant skip = {});
    // A two-value relation (codes for the lower and the upper bound).
    void AddRange(std::string column, uint8_t kind, uint8_t code, uint8_t code2, Variant value, Variant value2,
                  Variant skip = {});

    // Runs MakeAddition, SpecificToCurrency and BuildExtraWhereSql (its text
    // kept as the extra where text).
    void Prepare();

    void DefineRecord(IQELFilter& f) override;

protected:
    virtual void MakeAddition() {}
    virtual void SpecificToCurrency() {}
    virtual std::string BuildExtraWhereSql() { return {}; }
};

class TBillHeadQueryCondition : public TQueryCondition {
public:
    K8_CLASS(TBillHeadQueryCondition, 0x12500202);
    ~TBillHeadQueryCondition() override;
    using TQueryCondition::TQueryCondition;
};

// The base of middle-voucher conditions: the module whose middle vouchers
// are asked for travels with the condition.
class TMiddlePzQueryCondition : public TQueryCondition {
public:
    K8_CLASS(TMiddlePzQueryCondition, 0x12500204);
    using TQueryCondition::TQueryCondition;
    uint32_t ModuleID = 0;
    void DefineRecord(IQELFilter& f) override {
        TQueryCondition::DefineRecord(f);
        f.DefineField(ModuleID);
    }
};

// A statement and its parameters.
struct TConditionSql {
    std::string Sql;
    TSqlParams Params;
};

// The where text of a prepared condition ("1=1" when nothing restricts).
TConditionSql BuildConditionWhere(const TQueryCondition& condition);
// The whole statement on the label (alias T1), order list included.
TConditionSql ComposeQuerySql(const TQueryCondition& condition, const TQELTableLabel& label);

// Dates in additions are written with DateTimeToSqlStr (sql/sqlcompat.h).

// The bill-head query (method 0, service 0x12510001): its one item is the
// condition; the answer is the record set of head rows.
enum TBillHeadQueryMethod : int32_t { bhqQuery = 0 };
inline constexpr uint32_t VoucherServiceID = 0x12510001;

class TBillHeadQueryJob : public TQELRecordSetJob {
public:
    K8_JOB(TBillHeadQueryJob, 0x12500203, TBillHeadQueryMethod, TQueryCondition);
};

// Runs the bill-head query for one condition: the condition is lent to the
// job and taken back also when the request fails. Answers the rows.
IQELRecordSet QueryBillHeads(TQueryCondition& condition, uint32_t serviceID = VoucherServiceID);

// The reference answer to a bill-head query: prepares the condition, looks
// up its table's label, composes and runs the statement on db and adds the
// record set to the job. Raises EQELException for a job without a condition
// or an unknown table.
void AnswerBillHeadQuery(TBillHeadQueryJob& job, TSqlDatabase& db);

}  // namespace platform
