// The fund-status queries of the plan-batch edition: their list conditions
// (a picked list or typed text), the login organisation's subtree, the
// headquarters and regional fund status per plan batch, the money arrival
// and use per project and year, and the investment-plan report.
//
// The fund status and the plan report are T-SQL batches (a cursor over the
// batches or the plan bills, a work table private to the run). The embedded
// database runs no cursors or temporary tables: there the same work is done
// by the procedures this unit registers, answered by the connection for
// ProcedureCall(), which build their rows from the very statements the
// batches run inside their loops.
#pragma once

#include "K8_Util_QalysFilter_XMZJ.h"

namespace projfund_client {

// The base of the fund-status builders. Their list fields (ProjNames,
// OrgCodes, MoneySrcCodes, PlanNumCodes) hold a picked list 'a','b' or the
// text a person typed.
class TQalysUVFundBase : public TQlysXMSFKBase {
public:
    TQalysUVFundBase() = default;
    explicit TQalysUVFundBase(std::string caption) : TQlysXMSFKBase(std::move(caption)) {}

    // A value with a comma: " and <expr> in ('a','b') " (every item quoted
    // again); one without: its single quotes removed, " and <expr> like
    // '<value>%' " (contains: '%<value>%'). "" for an empty value.
    static std::string ListCond(const char* expr, const std::string& value, bool contains = false);
    // The rows of the login organisation's subtree:
    // " and O.StdCode like (select StdCode from Sys_OrgUnit where RwID = n)+'%' ".
    std::string LoginOrgCond() const;
    // The conditions of the headquarters and regional fund status, in this
    // order: year of the plan, project names (contained), organisations,
    // money sources, plan batches, the login organisation's subtree.
    std::string FundStatusCond() const;
    // The money-source kind of the investment-plan report: "ysnbk" when the
    // sources name 03, "uvjj" for 02, "possession" for both, else "nothing".
    static std::string MoneySrcKind(const std::string& moneySrcCodes);

    // The batch builders (fund status, plan report) answer their procedure
    // call instead of the batch: the result screens set it, since the
    // module's database runs the work through the procedures. Not streamed.
    bool ViaProcedure = false;
};

// 资金到位及使用情况查询: per year and project the money paid in from the
// source rolls, what the latest batch of the year leaves unpaid, and what
// confirmed money-use bills spent of it.
class TQalysUVMoneyUse : public TQalysUVFundBase {
public:
    K8_CLASS(TQalysUVMoneyUse, 0x12590241);
    TQalysUVMoneyUse() : TQalysUVFundBase("资金到位及使用情况查询") {}
    std::string BuildSQL() override;
};

// 总局项目资金情况查询: per batch (in code order), year, unit, project and
// money source the planned, requested, cumulatively planned, paid in and
// approved money beside the source roll's total.
class TQalysUVZJFundStatus : public TQalysUVFundBase {
public:
    K8_CLASS(TQalysUVZJFundStatus, 0x12590242);
    TQalysUVZJFundStatus() : TQalysUVFundBase("总局项目资金情况查询") {}
    std::string BuildSQL() override;
    // "exec XMZJ_UVZJFundStatus '<conditions>', <year>".
    std::string ProcedureCall();
    // The rows of one batch; batchID and batchCode are SQL operands (the
    // cursor's variables, or literals).
    static std::string BatchRows(const std::string& cond, int32_t year, const std::string& batchID,
                                 const std::string& batchCode);
    // The answer over the collected rows (a work table or a sub-query),
    // and the one empty row when there are none.
    static std::string Answer(const std::string& rows);
    static const char* EmptyAnswer();
};

// 地区管理局资金情况查询: per batch, year, unit, project and money source
// the planned payments, the audited plans' money and the approved money.
class TQalysUVGLJFundStatus : public TQalysUVFundBase {
public:
    K8_CLASS(TQalysUVGLJFundStatus, 0x12590243);
    TQalysUVGLJFundStatus() : TQalysUVFundBase("地区管理局资金情况查询") {}
    std::string BuildSQL() override;
    // "exec XMZJ_UVGLJFundStatus '<conditions>'".
    std::string ProcedureCall();
    static std::string BatchRows(const std::string& cond, const std::string& batchID);
    static std::string Answer(const std::string& rows);
    static const char* EmptyAnswer();
};

// 投资计划上报查询: the requested amounts of the matching plan bills by
// money-source kind, grouped by year, unit, project, batch and source, with
// the year's estimate and what earlier batches requested.
class TQalysTZJHSB : public TQalysUVFundBase {
public:
    K8_CLASS(TQalysTZJHSB, 0x12590244);
    TQalysTZJHSB() : TQalysUVFundBase("投资计划上报查询") {}
    std::string BuildSQL() override;
    // "exec XMZJ_TZJHSB '<conditions A>', '<kind>', '<condition B>', '<batch>'".
    std::string ProcedureCall();

    // Conditions A (on the plan bill H, project P, unit O and batch N).
    std::string PlanCond() const;
    // Condition B (on the money source S of the earlier requests): "1=1 ...".
    std::string SrcCond() const;
    // The batch code the earlier requests stay below ("" = every batch).
    std::string BatchBelow() const;
    // The plan bills matching conditions A.
    static std::string PlanBills(const std::string& planCond);
    // The lines a bill gives to the report by kind; bill is an SQL operand
    // (the cursor's variable), or "" for every bill matching planCond.
    static std::string KindLines(const std::string& kind, const std::string& planCond, const std::string& bill);
    // The grouped answer over the lines (the work table or a sub-query);
    // the source name also as FinacSrc, the column of the report screen.
    static std::string Answer(const std::string& lines, const std::string& srcCond, const std::string& batchBelow);
};

}  // namespace projfund_client
