// The tables of the project-funds bills beyond the estimate (K8_TBLB_XMZJ.h):
// the heads and details of budgets, receipts, disbursements (the investment
// plans are the module's jobs' tables), reviews, targets, contracts, payment applications and payments,
// and the rolls the module service keeps (contract roll, advances) with the
// payment contents. Registered while the bill models are loaded; every
// database opened meanwhile gets the tables.
//
// A bill head has the designer's standard columns (RwID 1, year 4, code 6,
// organisation 11, format 13, bill date 15), the state columns 100 to 109
// and the columns of its kind; a detail row RwID 1 and MstrID 2.
#pragma once

#include <cstdint>
#include <span>

#include "K8_Const_XMZJ.h"
#include "platform/data/tabledesc.h"

namespace projfund_models {

// Tables the contracts name already.
using projfund_jobs::tbl_JJ_ProjIvstPlan_H;
using projfund_jobs::tbl_JJ_ProjIvstPlan_I;
using projfund_jobs::tbl_JJ_ProjTgt_H;
using projfund_jobs::tbl_JJ_ProjTgt_I;
using projfund_jobs::tbl_JJ_Contract_H;
using projfund_jobs::tbl_JJ_PayApply_H;
using projfund_jobs::tbl_JJ_PayApply_I;
using projfund_jobs::tbl_JJ_ContractRoll_H;
using projfund_jobs::tbl_JJ_ContractRoll_I;
using projfund_jobs::tbl_JJ_TgtProjIvstPlan_H;
using projfund_jobs::tbl_JJ_TgtProjIvstPlan_I;

inline constexpr uint32_t tbl_JJ_ProjBudget_H = 70417;
inline constexpr uint32_t tbl_JJ_ProjBudget_I = 70418;
inline constexpr uint32_t tbl_JJ_ProjRcv_H = 70421;
inline constexpr uint32_t tbl_JJ_ProjRcv_I = 70422;
inline constexpr uint32_t tbl_JJ_ProjBdgtPay_H = 70426;
inline constexpr uint32_t tbl_JJ_ProjBdgtPay_I = 70427;
inline constexpr uint32_t tbl_JJ_ProjBudget_I_Src = 70437;
inline constexpr uint32_t tbl_JJ_ProjAudit_H = 70444;
inline constexpr uint32_t tbl_JJ_PactAudit_H = 70445;
inline constexpr uint32_t tbl_JJ_PactAudit_I = 70446;
inline constexpr uint32_t tbl_JJ_PayAudit_H = 70447;
inline constexpr uint32_t tbl_JJ_Contract_I = 70453;
inline constexpr uint32_t tbl_JJ_Pay_H = 70456;
inline constexpr uint32_t tbl_JJ_Pay_I = 70457;
inline constexpr uint32_t tbl_JJ_RepPayRoll = 70460;
// The project contents ("项目内容") the payment lines and budgets name.
inline constexpr uint32_t tbl_JC_PayContent = 70451;
inline constexpr uint32_t tbl_JJ_ProjAudit_I = 70468;
// The payment terms of contracts the contract reviews and progress-payment
// approvals take (the grouped term pick), and the payment roll of the terms.
using projfund_jobs::tbl_PactRoll;
inline constexpr uint32_t tbl_JJ_PayRoll = 70440;
inline constexpr uint32_t tbl_JJ_MoneySrcRoll = 70477;
inline constexpr uint32_t tbl_JJ_MoneyUse_H = 70473;
inline constexpr uint32_t tbl_JJ_MoneyUse_I = 70474;
inline constexpr uint32_t tbl_JJ_ProjSchedule_H = 70475;
inline constexpr uint32_t tbl_JJ_ProjSchedule_I = 70476;
using projfund_jobs::tbl_JJ_MoneyApply_H;
using projfund_jobs::tbl_JJ_MoneyApply_I;
// Master data the target and disbursement bills read.
using projfund_jobs::tbl_JC_BuildUnit;
inline constexpr uint32_t tbl_JC_FinacSrc = 70412;
inline constexpr uint32_t tbl_JC_ProjWay = 70431;
inline constexpr uint32_t tbl_JC_BuildArea = 70433;
inline constexpr uint32_t tbl_JC_TargetProj = 70462;
inline constexpr uint32_t tbl_JC_BudgetKM = 70470;
inline constexpr uint32_t tbl_JC_FuncKM = 70480;
inline constexpr uint32_t tbl_JC_EconomicKM = 70481;
// The use types of the money-use bill ("项目用途").
inline constexpr uint32_t tbl_JC_PayType = 70406;
// The plan batches of investment plans and money applications.
inline constexpr uint32_t tbl_JC_PlanNum = 70478;
// The project attributes, tickets and contract clauses the project queries join.
inline constexpr uint32_t tbl_JC_MngRelat = 70403;
inline constexpr uint32_t tbl_JC_ProjectScale = 70404;
inline constexpr uint32_t tbl_JC_ProjectType = 70405;
inline constexpr uint32_t tbl_JC_ProjectPivot = 70407;
inline constexpr uint32_t tbl_JC_ProjSpanArea = 70408;
inline constexpr uint32_t tbl_JC_BuildState = 70409;
inline constexpr uint32_t tbl_JC_ConfirmUnit = 70432;
inline constexpr uint32_t tbl_JC_ContractItem = 70450;
inline constexpr uint32_t tbl_JC_TicketType = 70466;
inline constexpr uint32_t tbl_JC_NewBudgetKM = 70479;
// The project payments the budget and investment completion add up.
inline constexpr uint32_t tbl_JJ_ProjPay_H = 70423;
inline constexpr uint32_t tbl_JJ_ProjPay_I = 70424;
// The contract types, and the contracts of the edition that pays by supply
// contract (their terms and goods lines), which the contract queries join.
inline constexpr uint32_t tbl_JC_PactType = 70410;
// Code tables kept in the master data and picked by the query conditions:
// construction expenditure items, ways of receiving and paying, payment
// periods and kinds of tender.
inline constexpr uint32_t tbl_JC_MoneyUse = 70411;
inline constexpr uint32_t tbl_JC_PayWay = 70413;
inline constexpr uint32_t tbl_JC_PayPeriod = 70465;
inline constexpr uint32_t tbl_JC_InviteType = 70467;
inline constexpr uint32_t tbl_JJ_PayPact_H = 70483;
inline constexpr uint32_t tbl_JJ_PayPact_I = 70484;
inline constexpr uint32_t tbl_JJ_StockPact_I = 70485;
// The rolls of paid contents and of received money sources per project,
// which the payment and receipt statistics add up.
inline constexpr uint32_t tbl_JJ_ContentRoll = 70486;
inline constexpr uint32_t tbl_JJ_SourceRoll = 70487;

// Columns of the contract, application and payment heads the models
// address by identifier.
enum TXMZJBillColumn : int16_t {
    xc_ProjID = 42,
    xc_UnitID = 45,
    xc_MstrID = 48,
    xc_MstrCode = 49,
    xc_ItemID = 51,
    xc_ItemCode = 52,
    xc_ContractUnitCode = 55,  // the contract's unit code (its unit ID is 54)
    xc_PayMoney = 57,
    xc_PayApplyID = 60,
    xc_TgtProjCode = 37,         // the target bill's target project (head)
    xc_ITgtProjCode = 33,        // the target bill's row target project (detail)
    xc_IvstTgtProjCode = 34,     // the target-project investment plan's target project (head)
};

// The contract head's two own texts (the first ones of its row): its code,
// which every contract query reads as the contract's code, and its number.
inline constexpr char ContractText1[] = "StdCode";
inline constexpr char ContractText2[] = "PactNo";

// The catalogue, in registration order.
std::span<const platform::TQELTableDef> XMZJBillTableDefs();

}  // namespace projfund_models
