// What the project-funds query screens share beyond their two bases: the
// table of the family's members (screens, builder, caption, organisation
// chooser, toolbar), the drill-downs that open one query from a row of
// another with its builder already filled, and the title hint line with its
// printout.
//
// A drill-down acts only on a data row (below the grid's head rows) whose
// key is not empty; the builder is handed to the opened screen, which owns
// it and shows its result without asking for conditions:
//
//     void TK8_Frame_Qalys_JJWLK::GridViewDblClick() { XMZJOpenPactOfRow(*this); }
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "K8_Util_QalysFilter_XMZJ_Budget.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "platform/analysis/fixqalys.h"

namespace projfund_client {

// The platform's result-screen actions, one bit each.
enum TXMZJQalysAction : uint32_t {
    qaReQuery = 1u << 0,
    qaRefBill = 1u << 1,
    qaFilter = 1u << 2,
    qaSelCol = 1u << 3,
    qaSort = 1u << 4,
    qaGroup = 1u << 5,
    qaCollapse = 1u << 6,
    qaExpand = 1u << 7,
    qaGraph = 1u << 8,
    qaFixed = 1u << 9,
    qaExport = 1u << 10,
    qaPreView = 1u << 11,
    qaPrint = 1u << 12,
    qaClose = 1u << 13,
    qaAll = (1u << 14) - 1,
};

// One member of the query family.
struct TXMZJQalysMember {
    const char* Member;
    platform::ClassID Result;     // result screen
    platform::ClassID Condition;  // condition screen
    platform::ClassID Builder;    // condition object (SQL builder)
    const char* Caption;          // the builder's caption ("" when chosen by grouping or edition)
    bool NeedOrgFrame;            // the platform's organisation chooser
    uint32_t Actions;             // toolbar
};

// The thirty-nine members, in the order of the module's member table.
std::span<const TXMZJQalysMember> XMZJQalysMembers();
// The member of a result or condition screen, or of a member name; nullptr
// when none.
const TXMZJQalysMember* FindXMZJQalysMember(platform::ClassID screen);
const TXMZJQalysMember* FindXMZJQalysMember(const std::string& member);
// Shows only the given actions of a result screen's toolbar.
void XMZJApplyToolbar(platform::TK8AbsFixQAlysBaseFrame& screen, uint32_t actions);

// ---- rows and drill-downs

// Whether the grid's current row is a data row (below the head rows).
bool XMZJOnDataRow(platform::TK8AbsFixQAlysBaseFrame& screen);
// The current data row's text in the field's column, trimmed; "" on a head
// row or without such a column.
std::string XMZJRowText(platform::TK8AbsFixQAlysBaseFrame& screen, const char* field);
// The same as an integer (0 when empty or no number).
int32_t XMZJRowInt(platform::TK8AbsFixQAlysBaseFrame& screen, const char* field);
// Marks the builder given and opens the target result screen with it,
// modally (open mode 4); answers the modal result.
int XMZJDrillDown(platform::TK8AbsFixQAlysBaseFrame& from, platform::ClassID target,
                  std::unique_ptr<platform::TAbsFixFilterBase> builder);

// The builders the drill-downs fill, as the member table of the screens
// says. Each takes the opening screen's context first, so that the opened
// screen keeps the keys instead of filling a new context's defaults over
// them. The ledger of a project for the year of a row (1 January to 31
// December); nullptr when the year is no year.
std::unique_ptr<TQalysZJGCTZ> XMZJLedgerOfYear(platform::TK8UIContext* context, const std::string& projCode,
                                               const std::string& year);
// The signed contracts of one master contract.
std::unique_ptr<TQalysPactOrginal> XMZJPactOrginalOf(platform::TK8UIContext* context, int32_t contractID);
// The payments of a contract in the ledger.
std::unique_ptr<TQalysZJGCTZ> XMZJPaymentsOfContract(platform::TK8UIContext* context, const std::string& projCode,
                                                     const std::string& projName, int32_t contractID);

// The drill-downs of the rows. Each answers whether a screen was opened.
// 预算执行情况 "明细": the ledger of the row's project (XMID) and year (ND).
bool XMZJOpenLedgerOfRow(platform::TK8AbsFixQAlysBaseFrame& screen);
// 基建往来款: the contracts of the row's project (ProjCode) and contractor (UnitCode).
bool XMZJOpenPactOfRow(platform::TK8AbsFixQAlysBaseFrame& screen);
// 合同查询（按付款类型）, 合同查询 and 合同分析一览表: the signed contracts of
// the row's contract (RwID; nothing for 0 when idRequired); under edition
// flag A the contract details instead (the row's project XMID and
// contractor SKDWID, which is what their conditions hold).
bool XMZJOpenContractOfRow(platform::TK8AbsFixQAlysBaseFrame& screen, bool idRequired);
// 合同查询 and 合同分析一览表: the signed contracts of the row's master
// contract (RwID; nothing for 0 when idRequired), in every edition.
bool XMZJOpenSignedContractsOfRow(platform::TK8AbsFixQAlysBaseFrame& screen, bool idRequired);
// 合同分析一览表 "付款明细": the payments of the row's contract in the ledger.
bool XMZJOpenPaymentsOfRow(platform::TK8AbsFixQAlysBaseFrame& screen);
// 指标统计, 投资统计, 拨付统计: the detail query of the row's statistic key
// (Code, not the total row) with the statistics' conditions.
bool XMZJOpenStatDetailOfRow(platform::TK8AbsFixQAlysBaseFrame& screen);

// The detail builder of a statistics row: the target query for the target
// statistics, the investment plans for the investment statistics, the
// disbursements for the disbursement statistics; code and name are the row
// key, row gives the row's document-number columns (target statistics by
// project).
struct TXMZJStatRow {
    std::string Code, Name;
    TQalysTgtFiles Files;  // the row's ZIRFileCode (ministry), FGWFileCode, FileCode, CZJFileCode
};
std::unique_ptr<platform::TAbsFixFilterBase> XMZJStatDetail(platform::TK8UIContext* context,
                                                            const TQalysProjTgtStat& stat, const TXMZJStatRow& row,
                                                            platform::ClassID& target);

// ---- columns

// One result column as the screens declare it: hidden columns are fetched
// and not shown, a column with an order is added to the query's orders
// (ascending) right after it is created, so the sort keys follow creation
// order; width 0 keeps the platform's.
struct TXMZJColumn {
    const char* Caption;
    const char* Field;
    int Type;  // platform column type
    int Width = 0;
    bool Hidden = false;
    bool Order = false;
    bool Grouped = false;
    bool Sum = false;
    const char* Group = nullptr;  // first header line over the caption
    bool Inner = false;           // fetched, never shown
};
void XMZJCreateColumns(platform::TQELQueryDef& query, std::span<const TXMZJColumn> columns);

// ---- title hint and printout

// Appends "format" filled with code and name to the hint when code is not empty.
void XMZJAppendHint(std::string& hint, const char* format, const std::string& code, const std::string& name);
// The hint as an appended printout line (position code 3); font name and
// size taken over when given.
platform::TPrintTextLine& XMZJPrintHint(platform::TK8QAlysPrinter& printer, const std::string& hint,
                                        int fontSize = 0, const std::string& fontName = {});

}  // namespace projfund_client
