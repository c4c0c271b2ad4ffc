// The bill query's select expression: which rows make a bill.
//
//     (单据.Details.YSYear=2026) and (单据.Details.YSPCID=1) and ((单据.Details.BJDWID=5) or (单据.Details.BJDWID=6))
//     单据.Field.Rwid=单据.Details.MstrID
//
// Terms are "单据.Field.X" (a head column), "单据.Details.Y" (a detail
// column), integers and quoted texts ('…' or "…"), compared with =, <>,
// <, <=, >, >=; joined by and/or, grouped by parentheses. The expression
// becomes an SQL condition on the detail table (alias given): detail
// columns by name, head columns as bound values of the current head row,
// constants bound. Nothing of the text goes into the SQL unchecked.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"

namespace platform {

class TQELTableLabel;
class TQELCacheItem;

struct TBillSqlCondition {
    std::string Sql;                 // "(A.YSYear = ?) and ..."
    std::vector<Variant> Params;     // in order
    std::vector<std::string> HeadColumns;  // head columns the expression names
};

class TBillSelectExpression {
public:
    // Parses; raises EQELException "选择表达式有误：…" on a malformed text.
    explicit TBillSelectExpression(std::string_view text);
    ~TBillSelectExpression();
    TBillSelectExpression(TBillSelectExpression&&) noexcept;
    TBillSelectExpression& operator=(TBillSelectExpression&&) noexcept;

    // Condition on the detail table under alias; head values from head
    // (nullptr: head terms compare with null, matching nothing). Unknown
    // columns raise EQELException naming them.
    TBillSqlCondition ToSql(const TQELTableLabel& detail, const TQELTableLabel* master, const TQELCacheItem* head,
                            std::string_view alias) const;
    // Head columns named ("Field" terms), in order, without repeats.
    std::vector<std::string> HeadColumns() const;
    // Whether a head term is compared with a detail term (the head is then
    // the details' owner).
    bool LinksHead() const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

}  // namespace platform
