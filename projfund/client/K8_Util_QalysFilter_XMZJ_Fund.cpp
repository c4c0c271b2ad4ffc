/*
 * Builds the fund queries of project money: use of funds, two fund-status reports per plan batch,
 * and the table of requests from investment plans. Apart from the first, each can be had in two
 * ways: BuildSQL returns a T-SQL script that collects rows in a work table, or with ViaProcedure
 * an exec call, and the procedures registered here answer that call on the embedded database. Both
 * ways use the same static functions for the rows and the final select, fed with script variables
 * in one case and literal values in the other. A change to columns or arguments therefore has to
 * suit both.
 */
#include "K8_Util_QalysFilter_XMZJ_Fund.h"

#include <functional>
#include <initializer_list>

#include <fmt/format.h>

#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/sql/sqldb.h"
#include "platform/sql/storedproc.h"

namespace projfund_client {

K8_REGISTER_CLASSES(TQalysUVMoneyUse, TQalysUVZJFundStatus, TQalysUVGLJFundStatus, TQalysTZJHSB);

namespace {

// The text with every {name} of the table replaced by its value, in one
// pass over the text: a value is never searched again, so a condition that
// holds "{id}" stays as typed.
std::string FundFill(const std::string& text, std::initializer_list<std::pair<const char*, std::string>> values) {
    // A name that isn't in the table keeps its brace, and the search goes on right behind it, so
    // "{x{id}" still gets its {id} filled. This also lets a text be filled in two rounds, with the
    // names of the second round surviving the first.
    std::string out;
    size_t from = 0;
    while (from < text.size()) {
        const size_t open = text.find('{', from);
        if (open == std::string::npos) break;
        const size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        const std::string_view name(text.data() + open + 1, close - open - 1);
        const std::string* value = nullptr;
        // The loop doesn't stop at a match, so the last entry wins if a name is given twice. The
        // pointer refers into the caller's list, which lives until the call returns.
        for (const auto& [key, v] : values)
            if (name == key) value = &v;
        out.append(text, from, open - from);
        if (value) {
            out += *value;
            from = close + 1;
        } else {
            out += '{';
            from = open + 1;
        }
    }
    // Copies what follows the last placeholder, including a brace that is never closed.
    return out.append(text, from, std::string::npos);
}

// Runs a batch's loop over the batches in code order on the embedded
// database: the rows of every batch as one union, answered by answer(),
// or the empty row when there are none.
platform::IQELRecordSet RunOverPlanBatches(platform::TSqlConnection& conn,
                                       const std::function<std::string(int64_t, const std::string&)>& batchRows,
                                       const std::function<std::string(const std::string&)>& answer,
                                       const char* empty) {
    // Each batch contributes one complete select with its own values written in, so the statement
    // grows with the number of batches.
    std::string rows;
    auto batches = conn.OpenRecordSet("select RwID, StdCode from JC_PlanNum order by StdCode");
    for (batches->First(); !batches->Eof(); batches->Next()) {
        // Put between selects only, hence the test for earlier text. It must be "union all": a
        // plain union would merge rows that happen to be equal.
        if (!rows.empty()) rows += "\r\n union all\r\n";
        rows += batchRows(batches->FieldByName("RwID").AsInt64(), batches->FieldByName("StdCode").AsString());
    }
    // With no batches there is nothing to put in the parentheses, so the answer is skipped and the
    // empty row is returned directly.
    if (!rows.empty()) {
        auto rs = conn.OpenRecordSet(answer("(" + rows + ")"));
        // The answer is run first and its rows counted; the empty row costs a second query only
        // when none came back.
        if (rs->RecordCount() > 0) return rs;
    }
    return conn.OpenRecordSet(empty);
}

// A missing argument and a null one both read as "", which in a condition means no restriction.
std::string FundArg(const std::vector<platform::Variant>& args, size_t i) {
    return i < args.size() && !args[i].IsNull() ? args[i].AsString() : std::string();
}

const platform::TStoredProcedureRegistrar kUVZJFundStatus(
    "XMZJ_UVZJFundStatus", [](platform::TSqlConnection& conn, const std::vector<platform::Variant>& args) {
        // The arguments arrive in the order ProcedureCall writes them: the condition as ready SQL
        // text, then the year, with 0 for a missing or null year.
        const std::string cond = FundArg(args, 0);
        const int32_t year = args.size() > 1 && !args[1].IsNull() ? args[1].AsInteger() : 0;
        return RunOverPlanBatches(
            conn,
            [&](int64_t id, const std::string& code) {
                // The batch's number and quoted code stand exactly where the script version has
                // @PlanNoID and @PlanNoCode.
                return TQalysUVZJFundStatus::BatchRows(cond, year, std::to_string(id), platform::QuotedStr(code));
            },
            TQalysUVZJFundStatus::Answer, TQalysUVZJFundStatus::EmptyAnswer());
    });

const platform::TStoredProcedureRegistrar kUVGLJFundStatus(
    "XMZJ_UVGLJFundStatus", [](platform::TSqlConnection& conn, const std::vector<platform::Variant>& args) {
        const std::string cond = FundArg(args, 0);
        // This report accumulates nothing over batches, so the batch code is ignored and no year
        // is passed.
        return RunOverPlanBatches(
            conn, [&](int64_t id, const std::string&) { return TQalysUVGLJFundStatus::BatchRows(cond, std::to_string(id)); },
            TQalysUVGLJFundStatus::Answer, TQalysUVGLJFundStatus::EmptyAnswer());
    });

const platform::TStoredProcedureRegistrar kTZJHSB(
    "XMZJ_TZJHSB", [](platform::TSqlConnection& conn, const std::vector<platform::Variant>& args) {
        // The call sends the plan condition first and the kind second, while KindLines takes the
        // kind first, hence the crossed indexes. The empty bill makes KindLines select the lines
        // of all matching bills at once, so no loop or work table is needed. Unlike the two status
        // procedures, this one returns no substitute row when nothing is found.
        const std::string lines = TQalysTZJHSB::KindLines(FundArg(args, 1), FundArg(args, 0), "");
        return conn.OpenRecordSet(TQalysTZJHSB::Answer("(" + lines + ")", FundArg(args, 2), FundArg(args, 3)));
    });

}  // namespace

// ---- TQalysUVFundBase

std::string TQalysUVFundBase::ListCond(const char* expr, const std::string& value, bool contains) {
    // An empty value sets no condition. "'01','02'" becomes "in ('01','02')", which matches
    // exactly these codes, while a single "'01'" becomes "like '01%'" and takes in the codes below
    // it as well.
    if (value.empty()) return {};
    if (value.find(',') != std::string::npos)
        return fmt::format(" and {} in ({}) ", expr, XMZJQuotedList(XMZJListItems(value)));
    // A single pick arrives with its quotes; they are removed because the LIKE helpers add their
    // own around the pattern.
    const std::string item = platform::StringReplace(value, "'", "", platform::rfReplaceAll);
    return fmt::format(" and {} like {} ", expr, contains ? LikeContains(item) : LikePrefix(item));
}

// Restricts rows to the user's own unit and those below it: a user of unit 0102 sees 0102 and
// 010203, but not 0103. Picked organisations are added with "and", so they can only narrow this.
std::string TQalysUVFundBase::LoginOrgCond() const {
    const platform::TK8UIContext* context = GetUIContext();
    // Without a login the unit number is 0. If no unit has that number, the subselect is null, the
    // LIKE matches nothing and the query returns no rows.
    const int32_t org = context && context->IsLoggedIn() ? context->GetOrgRwID() : 0;
    return fmt::format(" and O.StdCode like (select StdCode from Sys_OrgUnit where RwID = {})+'%' ", org);
}

// The fragments use the aliases H, P, O, S and N, which kFundStatusJoins and the grouped figures
// provide. The result starts with " and " and must follow an existing condition, there "where
// 1=1".
std::string TQalysUVFundBase::FundStatusCond() const {
    std::string cond;
    if (Data.StrYear != 0) cond += fmt::format(" and H.[year] = '{}' ", Data.StrYear);
    cond += ListCond("P.StdName", Data.ProjNames, true);
    cond += ListCond("O.StdCode", Data.OrgCodes);
    cond += ListCond("S.StdCode", Data.MoneySrcCodes);
    cond += ListCond("N.StdCode", Data.PlanNumCodes);
    return cond + LoginOrgCond();
}

// Sorts the chosen sources into the kinds KindLines compares by name: "'02'" gives uvjj, "'03'"
// gives ysnbk, both together give possession. Without either code the result is "nothing", which
// KindLines doesn't know and so leaves unrestricted.
std::string TQalysUVFundBase::MoneySrcKind(const std::string& moneySrcCodes) {
    const bool ys = moneySrcCodes.find("03") != std::string::npos;
    const bool uv = moneySrcCodes.find("02") != std::string::npos;
    return ys && uv ? "possession" : uv ? "uvjj" : ys ? "ysnbk" : "nothing";
}

// ---- TQalysUVMoneyUse

std::string TQalysUVMoneyUse::BuildSQL() {
    // Payments are summed per year and project over all batches, but the total comes from the
    // highest plannoid alone: with totals of 100 and then 120 and payments of 30 and 40,
    // UnPayMoney is 120 - 70 = 50. Only confirmed use bills count, and the outer join keeps
    // projects that have none.
    std::string cond;
    if (Data.StrYear != 0) cond += fmt::format(" and r.nd = '{}' ", Data.StrYear);
    cond += ListCond("P.StdName", Data.ProjNames, true);
    cond += ListCond("O.StdCode", Data.OrgCodes);
    cond += LoginOrgCond();
    return " select O.StdCode OrgCode,O.StdName OrgName,P.StdCode ProjCode,P.StdName ProjName,\r\n"
           "        R.PayMoney,(select sum(TotalMoney) from JJ_MoneySrcRoll where nd=r.nd and ProjID=r.ProjID and "
           "plannoid = (select max(plannoid) from JJ_MoneySrcRoll where ProjID=r.ProjID and nd=r.nd))-R.PayMoney as "
           "UnPayMoney, \r\n"
           "        U.UseMoney,R.PayMoney-U.UseMoney UnUseMoney\r\n"
           " from \r\n"
           "     ( select nd,ProjID,sum(PayMoney) PayMoney        from JJ_MoneySrcRoll\r\n"
           "       group by nd,ProjID\r\n"
           "     ) R\r\n"
           " left outer join \r\n"
           "     ( select H.ZTYear,H.ProjID,sum(I.Money) UseMoney\r\n"
           "       from JJ_MoneyUse_H H\r\n"
           "            inner join JJ_MoneyUse_I I on I.MstrID = H.RwID\r\n"
           "       where H.ConfirmFlag = 1\r\n"
           "       group by H.ZTYear,H.ProjID\r\n"
           "     ) U on U.ProjID = R.ProjID and r.nd=u.ztyear \r\n"
           " inner join JC_Project P on P.RwID = R.ProjID\r\n"
           " inner join Sys_OrgUnit O on O.RwID = P.OrgID\r\n"
           " where 1=1 " +
           cond;
}

// ---- TQalysUVZJFundStatus

namespace {

// The approved money of the applied and appropriated money applications of
// a batch, the last figures of both fund-status batches, and what closes
// their figures (summed per year, project and source).
constexpr const char* kApprovedMoneyFrom =
    "                      from JJ_MoneyApply_H H inner join JJ_MoneyApply_I I on I.MstrID=H.RwID\r\n"
    "                      where H.PlanNoID={id} and H.ApplyFlag=1 and H.AuditFlag=1\r\n"
    "                    ) F\r\n"
    "               group by F.[year],F.ProjID,F.SrcID\r\n"
    "             ) H\r\n";

// The names beside the figures and the conditions.
constexpr const char* kFundStatusJoins =
    "        inner join JC_Project P on P.RwID=H.ProjID\r\n"
    "        inner join JC_FinacSrc S on S.RwID=H.SrcID\r\n"
    "        inner join Sys_OrgUnit O on O.RwID=P.OrgID\r\n"
    "        inner join JC_PlanNum N on N.RwID={id}\r\n"
    "        where 1=1 {cond}\r\n"
    "      ) T";

}  // namespace

// Five selects each fill one amount column and put 0.00 in the others; the union is then summed
// per year, project and source. Joining the sources side by side would multiply their amounts. The
// columns of a union match by position, so a new amount needs its place in all five. The cumulated
// select also brings in projects of earlier batches, which then appear under this batch with a
// PlanMoney of 0.
std::string TQalysUVZJFundStatus::BatchRows(const std::string& cond, int32_t year, const std::string& batchID,
                                            const std::string& batchCode) {
    // LJPlanMoney compares year and batch code as one text, with earlier years raised to the
    // chosen one: for 2024 and batch 03, a 2022 bill of batch 02 becomes 202402 and counts in
    // 2024, while a 2025 bill of batch 01 becomes 202501 and stays out. Units with a level of 2 or
    // -2 count approved applications as paid, others the audited plan. With 100 planned, 60
    // audited and 40 approved, UnPayMoney is 60 for the former and 40 for the latter.
    const std::string text = FundFill(
        " select [year],OrgCode,OrgName,ProjCode,ProjName,SrcCode,SrcName,PlanNoCode,PlanNoName,\r\n"
        "        TotalMoney,PlanMoney,TotalMoney-LJPlanMoney UnPlanMoney,ApplyMoney,PlanMoney-ApplyMoney UnAppMoney,\r\n"
        "        PlanPayMoney,AuditMoney,PlanPayMoney+AuditMoney PayMoney,PlanMoney-PlanPayMoney-AuditMoney UnPayMoney\r\n"
        " from ( select H.[year],O.StdCode OrgCode,O.StdName OrgName,P.StdCode ProjCode,P.StdName ProjName,\r\n"
        "               S.StdCode SrcCode,S.StdName SrcName,N.StdCode PlanNoCode,N.StdName PlanNoName,\r\n"
        "               isnull(R.TotalMoney,0) TotalMoney,H.PlanMoney,H.LJPlanMoney,H.ApplyMoney,\r\n"
        "               case when abs(O.Level)=2 then 0 else H.PlanPayMoney end PlanPayMoney,\r\n"
        "               case when abs(O.Level)=2 then H.AuditMoney else 0 end AuditMoney\r\n"
        "        from ( select F.[year],F.ProjID,F.SrcID,sum(F.PlanMoney) PlanMoney,sum(F.ApplyMoney) ApplyMoney,\r\n"
        "                      sum(F.LJPlanMoney) LJPlanMoney,sum(F.PlanPayMoney) PlanPayMoney,sum(F.AuditMoney) AuditMoney\r\n"
        "               from ( select H.[year],H.ProjectID ProjID,I.MoneySrcID SrcID,I.Money PlanMoney,0.00 ApplyMoney,\r\n"
        "                             0.00 LJPlanMoney,0.00 PlanPayMoney,0.00 AuditMoney\r\n"
        "                      from JJ_ProjIvstPlan_H H inner join JJ_ProjIvstPlan_I I on I.MstrID=H.RwID\r\n"
        "                      where H.PlanNoID={id}\r\n"
        "                      union all\r\n"
        "                      select H.[year],H.ProjectID,I.MoneySrcID,0.00,I.BCQKMoney,0.00,0.00,0.00\r\n"
        "                      from JJ_ProjIvstPlan_H H inner join JJ_ProjIvstPlan_I I on I.MstrID=H.RwID\r\n"
        "                      where H.PlanNoID={id} and H.ConfirmFlag=1\r\n"
        "                      union all\r\n"
        "                      select case when H.[year]<{year} then {year} else H.[year] end,H.ProjectID,I.MoneySrcID,\r\n"
        "                             0.00,0.00,I.Money,0.00,0.00\r\n"
        "                      from JJ_ProjIvstPlan_H H inner join JJ_ProjIvstPlan_I I on I.MstrID=H.RwID\r\n"
        "                           inner join JC_PlanNum N on N.RwID=H.PlanNoID\r\n"
        "                      where cast(case when H.[year]<{year} then {year} else H.[year] end as varchar(10))+N.StdCode"
        "<='{year}'+{code}\r\n"
        "                      union all\r\n"
        "                      select H.[year],H.ProjectID,I.MoneySrcID,0.00,0.00,0.00,I.BCQKMoney,0.00\r\n"
        "                      from JJ_ProjIvstPlan_H H inner join JJ_ProjIvstPlan_I I on I.MstrID=H.RwID\r\n"
        "                      where H.PlanNoID={id} and H.AuditFlag=1\r\n"
        "                      union all\r\n"
        "                      select H.[Year],H.ProjID,I.SrcID,0.00,0.00,0.00,0.00,I.AuditMoney\r\n"
        "{approved}"
        "        left outer join JJ_MoneySrcRoll R on R.nd=H.[year] and R.ProjID=H.ProjID and R.SrcID=H.SrcID"
        " and R.PlanNoID={id}\r\n"
        "{joins}",
        {{"approved", kApprovedMoneyFrom}, {"joins", kFundStatusJoins}});
    // A second round is needed because the fragments put in by the first one hold {id} and {cond}
    // themselves. The condition comes in last, and inserted values aren't searched, so braces
    // typed by a person stay as they are.
    return FundFill(text, {{"cond", cond}, {"id", batchID}, {"code", batchCode}, {"year", std::to_string(year)}});
}

// The rows may be a select in parentheses or the name of a work table; either gets the alias W.
// The plan amounts leave under names ending in 1, so EmptyAnswer must use those names as well.
std::string TQalysUVZJFundStatus::Answer(const std::string& rows) {
    return " select [year],OrgCode,OrgName,ProjCode,ProjName,SrcCode,SrcName,PlanNoCode,PlanNoName,\r\n"
           "        TotalMoney TotalMoney1,PlanMoney PlanMoney1,UnPlanMoney UnPlanMoney1,ApplyMoney ApplyMoney1,"
           "UnAppMoney UnAppMoney1,\r\n"
           "        PlanPayMoney,AuditMoney,PayMoney,UnPayMoney\r\n"
           " from " +
           rows +
           " W\r\n"
           " order by [year],OrgCode,ProjCode,SrcCode,PlanNoCode";
}

// Takes the place of Answer when there are no rows, so it must list the same column names in the
// same order.
const char* TQalysUVZJFundStatus::EmptyAnswer() {
    return " select '' [year],'' OrgCode,'' OrgName,'' ProjCode,'' ProjName,'' SrcCode,'' SrcName,'' PlanNoCode,"
           "'' PlanNoName,\r\n"
           "        0.00 TotalMoney1,0.00 PlanMoney1,0.00 UnPlanMoney1,0.00 ApplyMoney1,0.00 UnAppMoney1,\r\n"
           "        0.00 PlanPayMoney,0.00 AuditMoney,0.00 PayMoney,0.00 UnPayMoney";
}

namespace {

// The loop of a fund-status batch: a cursor over the batches in code order,
// the rows of each collected in the work table, then the answer or the
// empty row; the work table is the run's own (#: local to the connection).
std::string FundStatusBatch(const char* table, const char* columns, const std::string& rows,
                            const std::string& answer, const char* empty) {
    // The insert names no columns, so the column list of the table has to follow the order of the
    // select in rows. The fetch at the end of the loop moves to the next batch; without it the
    // loop would not end. "set nocount on" suppresses the row counts of the inserts, leaving the
    // final select as the result. Each branch of the if is a single select and therefore needs no
    // begin and end.
    return FundFill(
        " set nocount on\r\n"
        " declare @PlanNoID int,@PlanNoCode varchar(60)\r\n"
        " create table {table} ({columns})\r\n"
        " declare cur_PlanNum cursor local fast_forward for\r\n"
        "   select RwID,StdCode from JC_PlanNum order by StdCode\r\n"
        " open cur_PlanNum\r\n"
        " fetch next from cur_PlanNum into @PlanNoID,@PlanNoCode\r\n"
        " while @@FETCH_STATUS = 0\r\n"
        " begin\r\n"
        "   insert into {table}\r\n"
        "{rows}\r\n"
        "   fetch next from cur_PlanNum into @PlanNoID,@PlanNoCode\r\n"
        " end\r\n"
        " close cur_PlanNum\r\n"
        " deallocate cur_PlanNum\r\n"
        " if exists (select 1 from {table})\r\n"
        "{answer}\r\n"
        " else\r\n"
        "{empty}\r\n"
        " drop table {table}\r\n",
        {{"table", table}, {"columns", columns}, {"rows", rows}, {"answer", answer}, {"empty", empty}});
}

}  // namespace

std::string TQalysUVZJFundStatus::BuildSQL() {
    if (ViaProcedure) return ProcedureCall();
    // The script's variable names go in as batch number and code, so one text serves every turn of
    // the cursor. The column list below repeats the order of the outer select in BatchRows.
    return FundStatusBatch(
        "#UVZJFundStatus",
        "[year] int,OrgCode varchar(60),OrgName varchar(200),ProjCode varchar(60),ProjName varchar(200),"
        "SrcCode varchar(60),SrcName varchar(200),PlanNoCode varchar(60),PlanNoName varchar(200),"
        "TotalMoney decimal(19,6),PlanMoney decimal(19,6),UnPlanMoney decimal(19,6),ApplyMoney decimal(19,6),"
        "UnAppMoney decimal(19,6),PlanPayMoney decimal(19,6),AuditMoney decimal(19,6),PayMoney decimal(19,6),"
        "UnPayMoney decimal(19,6)",
        BatchRows(FundStatusCond(), Data.StrYear, "@PlanNoID", "@PlanNoCode"), Answer("#UVZJFundStatus"),
        EmptyAnswer());
}

std::string TQalysUVZJFundStatus::ProcedureCall() {
    // The condition contains quoted literals of its own, so it's quoted once more as a whole to
    // arrive as one argument. The year follows as a plain number.
    return fmt::format("exec XMZJ_UVZJFundStatus {}, {}", platform::QuotedStr(FundStatusCond()), Data.StrYear);
}

// ---- TQalysUVGLJFundStatus

std::string TQalysUVGLJFundStatus::BatchRows(const std::string& cond, const std::string& batchID) {
    // Three selects here: the requested money of all plan bills of the batch, the planned money of
    // the audited ones, and the approved applications. A request of 100 with 70 approved gives an
    // UnPayMoney of 30. AuditMoney repeats PayMoney under a second name.
    const std::string text = FundFill(
        " select [year],OrgCode,OrgName,ProjCode,ProjName,SrcCode,SrcName,PlanNoCode,PlanNoName,\r\n"
        "        PlanPayMoney,Money,PlanPayMoney-PayMoney UnPayMoney,PayMoney,PayMoney AuditMoney\r\n"
        " from ( select H.[year],O.StdCode OrgCode,O.StdName OrgName,P.StdCode ProjCode,P.StdName ProjName,\r\n"
        "               S.StdCode SrcCode,S.StdName SrcName,N.StdCode PlanNoCode,N.StdName PlanNoName,\r\n"
        "               H.PlanPayMoney,H.Money,H.PayMoney\r\n"
        "        from ( select F.[year],F.ProjID,F.SrcID,sum(F.PlanPayMoney) PlanPayMoney,sum(F.Money) Money,\r\n"
        "                      sum(F.PayMoney) PayMoney\r\n"
        "               from ( select H.[year],H.ProjectID ProjID,I.MoneySrcID SrcID,I.BCQKMoney PlanPayMoney,\r\n"
        "                             0.00 Money,0.00 PayMoney\r\n"
        "                      from JJ_ProjIvstPlan_H H inner join JJ_ProjIvstPlan_I I on I.MstrID=H.RwID\r\n"
        "                      where H.PlanNoID={id}\r\n"
        "                      union all\r\n"
        "                      select H.[year],H.ProjectID,I.MoneySrcID,0.00,I.Money,0.00\r\n"
        "                      from JJ_ProjIvstPlan_H H inner join JJ_ProjIvstPlan_I I on I.MstrID=H.RwID\r\n"
        "                      where H.PlanNoID={id} and H.AuditFlag=1\r\n"
        "                      union all\r\n"
        "                      select H.[Year],H.ProjID,I.SrcID,0.00,0.00,I.AuditMoney\r\n"
        "{approved}"
        "{joins}",
        {{"approved", kApprovedMoneyFrom}, {"joins", kFundStatusJoins}});
    // The text has no {year} or {code}, since only the batch itself is read.
    return FundFill(text, {{"cond", cond}, {"id", batchID}});
}

// Accepts the same two forms of rows as its counterpart in TQalysUVZJFundStatus, but keeps the
// amount names unchanged.
std::string TQalysUVGLJFundStatus::Answer(const std::string& rows) {
    return " select [year],OrgCode,OrgName,ProjCode,ProjName,SrcCode,SrcName,PlanNoCode,PlanNoName,\r\n"
           "        PlanPayMoney,Money,UnPayMoney,PayMoney,AuditMoney\r\n"
           " from " +
           rows +
           " W\r\n"
           " order by [year],OrgCode,ProjCode,SrcCode,PlanNoCode";
}

// Must keep step with the columns of Answer, as the script and the procedure return one or the
// other.
const char* TQalysUVGLJFundStatus::EmptyAnswer() {
    return " select '' [year],'' OrgCode,'' OrgName,'' ProjCode,'' ProjName,'' SrcCode,'' SrcName,'' PlanNoCode,"
           "'' PlanNoName,\r\n"
           "        0.00 PlanPayMoney,0.00 Money,0.00 UnPayMoney,0.00 PayMoney,0.00 AuditMoney";
}

std::string TQalysUVGLJFundStatus::BuildSQL() {
    if (ViaProcedure) return ProcedureCall();
    // BatchRows gives PlanPayMoney, Money, UnPayMoney, PayMoney and AuditMoney in this order, and
    // the table must declare them likewise: a swap of two decimal columns would raise no error.
    return FundStatusBatch(
        "#UVGLJFundStatus",
        "[year] int,OrgCode varchar(60),OrgName varchar(200),ProjCode varchar(60),ProjName varchar(200),"
        "SrcCode varchar(60),SrcName varchar(200),PlanNoCode varchar(60),PlanNoName varchar(200),"
        "PlanPayMoney decimal(19,6),Money decimal(19,6),UnPayMoney decimal(19,6),PayMoney decimal(19,6),"
        "AuditMoney decimal(19,6)",
        BatchRows(FundStatusCond(), "@PlanNoID"), Answer("#UVGLJFundStatus"), EmptyAnswer());
}

// A single argument: a year in Data is already part of the condition text.
std::string TQalysUVGLJFundStatus::ProcedureCall() {
    return "exec XMZJ_UVGLJFundStatus " + platform::QuotedStr(FundStatusCond());
}

// ---- TQalysTZJHSB

std::string TQalysTZJHSB::PlanCond() const {
    // Money sources are left out on purpose of the bill choice: they act through the kind in
    // KindLines and through SrcCond. The aliases are those of PlanBills.
    std::string cond;
    if (Data.StrYear != 0) cond += fmt::format(" and H.[year] = '{}' ", Data.StrYear);
    cond += ListCond("P.StdName", Data.ProjNames, true);
    cond += ListCond("O.StdCode", Data.OrgCodes);
    // Picked batches as a list (every one of them), typed text as a prefix.
    cond += ListCond("N.StdCode", Data.PlanNumCodes);
    return cond + LoginOrgCond();
}

// Starts with 1=1 because Answer writes "and" in front of it, so the text must be a complete
// condition even when no source is chosen.
std::string TQalysTZJHSB::SrcCond() const { return "1=1" + ListCond("S.StdCode", Data.MoneySrcCodes); }

std::string TQalysTZJHSB::BatchBelow() const {
    // "'05'" becomes 05 and "'05','06'" becomes 05,06; the comma that remains tells Answer that
    // several batches were picked.
    return platform::StringReplace(Data.PlanNumCodes, "'", "", platform::rfReplaceAll);
}

// Used both as the cursor's select and inside "in (...)", so it must return a single column and
// carry no "order by", which T-SQL refuses in such a subselect.
std::string TQalysTZJHSB::PlanBills(const std::string& planCond) {
    return " select H.RwID from JJ_ProjIvstPlan_H H\r\n"
           "        inner join JC_Project P on P.RwID=H.ProjectID\r\n"
           "        inner join Sys_OrgUnit O on O.RwID=P.OrgID\r\n"
           "        inner join JC_PlanNum N on N.RwID=H.PlanNoID\r\n"
           " where 1=1 " +
           planCond;
}

std::string TQalysTZJHSB::KindLines(const std::string& kind, const std::string& planCond, const std::string& bill) {
    // Tests whether the bill has a line of the given source. It refers to the outer H, and its own
    // aliases I2 and S2 keep it apart from the line being selected.
    auto has = [](const char* code) {
        return fmt::format("exists (select 1 from JJ_ProjIvstPlan_I I2 inner join JC_FinacSrc S2 on "
                           "S2.RwID=I2.MoneySrcID where I2.MstrID=H.RwID and S2.StdCode='{}')",
                           code);
    };
    // A bill with both sources belongs to possession alone: its 02 and 03 lines are found there
    // and are shut out of uvjj and ysnbk by the "not exists" test.
    std::string byKind;
    if (kind == "ysnbk")
        byKind = " and S.StdCode='03' and not " + has("02");
    else if (kind == "uvjj")
        byKind = " and S.StdCode='02' and not " + has("03");
    else if (kind == "possession")
        byKind = " and S.StdCode in ('02','03') and " + has("02") + " and " + has("03");
    // With a bill the select reads that one, as the cursor loop needs, and the plan condition is
    // ignored. Without one, PlanBills picks the bills; the H inside its subselect hides the outer
    // H, so the condition applies to the inner one.
    const std::string which = bill.empty() ? "H.RwID in (" + PlanBills(planCond) + ")" : "H.RwID=" + bill;
    return " select H.[year],H.PlanNoID,S.StdCode SrcCode,O.StdCode OrgCode,P.StdCode ProjCode,I.BCQKMoney\r\n"
           " from JJ_ProjIvstPlan_H H\r\n"
           "      inner join JJ_ProjIvstPlan_I I on I.MstrID=H.RwID\r\n"
           "      inner join JC_FinacSrc S on S.RwID=I.MoneySrcID\r\n"
           "      inner join JC_Project P on P.RwID=H.ProjectID\r\n"
           "      inner join Sys_OrgUnit O on O.RwID=P.OrgID\r\n"
           " where " +
           which + byKind;
}

std::string TQalysTZJHSB::Answer(const std::string& lines, const std::string& srcCond, const std::string& batchBelow) {
    // Earlier requests: below the chosen batch; with several batches picked,
    // below the batch of the row itself.
    const std::string below = batchBelow.empty()                           ? ""
                              : batchBelow.find(',') != std::string::npos ? " and N.StdCode<FN.StdCode"
                                                                          : " and N.StdCode<" + platform::QuotedStr(batchBelow);
    // LJQKMoney adds the requests of the same year, unit, project and source. With 30, 20 and 50
    // in batches 01 to 03, choosing 03 gives 50; picking 02 and 03 gives 30 on the row of 02 and
    // 50 on that of 03; with no batch chosen all 100 count. BNYSMoney comes from the matching
    // estimate bill with the highest RwID. The subselects use the outer RwIDs, which is why these
    // are in the "group by", and the outer aliases begin with F so the inner ones can't hide them.
    return FundFill(
        " select T.[year],FO.StdCode OrgCode,FO.StdName OrgName,FP.StdCode ProjCode,FP.StdName ProjName,\r\n"
        "        FN.StdCode PlanNoCode,FN.StdName PlanNoName,FS.StdCode SrcCode,FS.StdName SrcName,"
        "FS.StdName FinacSrc,\r\n"
        "        sum(T.BCQKMoney) BCSQMoney,\r\n"
        "        (select top 1 PH.yss from JJ_ProjPlan_H PH\r\n"
        "          where year(PH.BillDate)=T.[year] and PH.OrgID=FO.RwID and PH.ProjectID=FP.RwID"
        " and PH.PlanNoID=T.PlanNoID\r\n"
        "          order by PH.RwID desc) BNYSMoney,\r\n"
        "        (select sum(I.BCQKMoney) from JJ_ProjIvstPlan_I I\r\n"
        "                inner join JJ_ProjIvstPlan_H H on H.RwID=I.MstrID\r\n"
        "                inner join JC_PlanNum N on N.RwID=H.PlanNoID\r\n"
        "                inner join JC_Project P on P.RwID=H.ProjectID\r\n"
        "                inner join JC_FinacSrc S on S.RwID=I.MoneySrcID\r\n"
        "          where H.[year]=T.[year] and I.MoneySrcID=FS.RwID and P.OrgID=FO.RwID and H.ProjectID=FP.RwID"
        "{below}\r\n"
        "                and {src}) LJQKMoney\r\n"
        " from {lines} T\r\n"
        "      inner join JC_PlanNum FN on FN.RwID=T.PlanNoID\r\n"
        "      inner join Sys_OrgUnit FO on FO.StdCode=T.OrgCode\r\n"
        "      inner join JC_Project FP on FP.StdCode=T.ProjCode\r\n"
        "      inner join JC_FinacSrc FS on FS.StdCode=T.SrcCode\r\n"
        " group by T.[year],T.PlanNoID,FO.RwID,FO.StdCode,FO.StdName,FP.RwID,FP.StdCode,FP.StdName,\r\n"
        "          FN.StdCode,FN.StdName,FS.RwID,FS.StdCode,FS.StdName\r\n"
        " order by T.[year],FO.StdCode,FP.StdCode,FN.StdCode,FS.StdCode",
        {{"lines", lines}, {"below", below}, {"src", srcCond}});
}

std::string TQalysTZJHSB::BuildSQL() {
    if (ViaProcedure) return ProcedureCall();
    const std::string planCond = PlanCond();
    // PlanBills drives the cursor, and KindLines adds the lines of the current @BillID to the work
    // table, so the bill is chosen once and its lines are filtered by kind. The work table is
    // dropped after the answer, which may have no rows.
    return FundFill(" set nocount on\r\n"
                " declare @BillID int\r\n"
                " create table #TZJHSB ([year] int,PlanNoID int,SrcCode varchar(60),OrgCode varchar(60),"
                "ProjCode varchar(60),BCQKMoney decimal(19,6))\r\n"
                " declare cur_IvstPlan cursor local fast_forward for\r\n"
                "{bills}\r\n"
                " open cur_IvstPlan\r\n"
                " fetch next from cur_IvstPlan into @BillID\r\n"
                " while @@FETCH_STATUS = 0\r\n"
                " begin\r\n"
                "   insert into #TZJHSB ([year],PlanNoID,SrcCode,OrgCode,ProjCode,BCQKMoney)\r\n"
                "{lines}\r\n"
                "   fetch next from cur_IvstPlan into @BillID\r\n"
                " end\r\n"
                " close cur_IvstPlan\r\n"
                " deallocate cur_IvstPlan\r\n"
                "{answer}\r\n"
                " drop table #TZJHSB\r\n",
                {{"bills", PlanBills(planCond)},
                 {"lines", KindLines(MoneySrcKind(Data.MoneySrcCodes), planCond, "@BillID")},
                 {"answer", Answer("#TZJHSB", SrcCond(), BatchBelow())}});
}

std::string TQalysTZJHSB::ProcedureCall() {
    // The registered procedure reads these by position: plan condition, kind, source condition,
    // batch limit. Each is quoted as a whole, since the conditions hold literals themselves.
    return fmt::format("exec XMZJ_TZJHSB {}, {}, {}, {}", platform::QuotedStr(PlanCond()),
                       platform::QuotedStr(MoneySrcKind(Data.MoneySrcCodes)), platform::QuotedStr(SrcCond()),
                       platform::QuotedStr(BatchBelow()));
}

}  // namespace projfund_client
