// The platform's own database tables.
//
// Five are catalogue tables with labels and rows, referred to by the
// packages' columns: the dictionary (0x10211), the organisation units
// (0x10227, `Sys_OrgUnit`), the unit natures (0x10230), the unit security
// levels (0x10240) and the areas (0x1022d, `Jc_EmpArea`, a code tree the
// units' `WorkAreaId` points into). The others are the platform's working tables, reached by
// SQL: the option store `jc_sysoptinfo`, the bill formats `jc_billformat`,
// the row-identifier counter `qel_ids` and the operation log
// `Sys_OperationLog`. Every database opened gets all of them
// (platformtables.cpp defines them, column by column).
#pragma once

#include <cstdint>
#include <span>

#include "platform/data/tabledesc.h"

namespace platform {

// Table IDs.
inline constexpr uint32_t tbl_EnumDict = 0x10211;       // JC_EnumDict: dictionary entries by kind
inline constexpr uint32_t tbl_OrgUnit = 0x10227;        // Sys_OrgUnit: organisation units
inline constexpr uint32_t tbl_IndustryType = 0x10230;   // Jc_IndustryType: unit natures
inline constexpr uint32_t tbl_SecrecyLevel = 0x10240;   // JC_SecrecyLevel: unit security levels
inline constexpr uint32_t tbl_EmpArea = 0x1022d;        // Jc_EmpArea: areas (a code tree), Sys_OrgUnit.WorkAreaId
inline constexpr uint32_t tbl_HB = 0x10204;             // JC_HB: currencies

// The base data the business modules share (systemtables.cpp): code trees
// of the standard code columns, each with the columns listed.
inline constexpr uint32_t tbl_Project = 0x10200;       // JC_XM: projects
inline constexpr uint32_t tbl_SettleMode = 0x10201;    // JC_JSFS: settlement modes; IsDefault marks the default
inline constexpr uint32_t tbl_Dept = 0x10202;          // JC_BM: departments; OrgGuid, OrgParent
inline constexpr uint32_t tbl_Staff = 0x10203;         // JC_ZY: staff; BMID (department), FrgnPrntCode, DutyID
inline constexpr uint32_t tbl_Account = 0x10205;       // JC_KM: accounts; KMYT (use category, column 68)
inline constexpr uint32_t tbl_Customer = 0x10206;      // JC_KH: customers; CreditLimit, CreditDays
inline constexpr uint32_t tbl_MeasureUnit = 0x10208;   // JC_JLDW: units of measure
inline constexpr uint32_t tbl_Goods = 0x10209;         // JC_WP: goods, categories above goods leaves (see TGoodsColumn)
inline constexpr uint32_t tbl_Supplier = 0x10217;      // JC_GYS: suppliers; PhoneNo, ConTractMan, DiscountRate, ZQUnit, ZQTime
inline constexpr uint32_t tbl_DiscountMode = 0x10218;  // jc_ZkMode: discount modes
inline constexpr uint32_t tbl_Store = 0x1022c;         // jxc_Store: stores; BMID (department, column 32), StoreKind
inline constexpr uint32_t tbl_CashFlowItem = 0x10229;  // JC_XJXM: cash-flow items (see TCashFlowItemColumn)
// Working table of the stock balance, reached by SQL: jxc_kcye (StoreID,
// WPID, YEQty confirmed balance, YEInQty_U and YEOutQty_U unconfirmed in and out).

// Column IDs of the cash-flow settings of JC_KM.
enum TAccountCashFlowColumn : int16_t {
    kmXJLLSX = 69,       // XJLLSX: cash-flow attribute, 0 cash ... 5 off-statement other
    kmDebitItem = 70,    // JFXJXMID: the item a debit entry flows to (JC_XJXM)
    kmCreditItem = 71,   // DFXJXMID: the item a credit entry flows to
    kmSpecialItem = 72,  // TSXJXMID: the special balance item
};

// Column IDs of JC_XJXM (besides the standard code columns: RwID 1,
// StdCode 6, StdName 8).
enum TCashFlowItemColumn : int16_t {
    xjKind = 33,       // XMKind: the item kind
    xjViewOrder = 34,  // ViewOrder: the line number on the statement
    xjDirection = 35,  // Direction: 1 inflow, -1 outflow
};

// Column IDs of JC_WP that callers name.
enum TGoodsColumn : int16_t {
    wpUnit = 33,          // JLDWID: base unit (JC_JLDW)
    wpMode = 34,          // WPMode: model and size
    wpPackUnit1 = 35,     // BZDW1ID, BZDW1Rate (36); BZDW2ID 37, BZDW2Rate 38; BZDW3ID 39, BZDW3Rate 40
    wpHasShelfLife = 41,  // HasBZQ
    wpShelfDays = 42,     // BZQDays
    wpKind = 43,          // WPKind
    wpBatch = 44,         // IsBatch: kept by lots
    wpSelectable = 45,    // IsSelectable: may be chosen on bills (categories: no)
    wpStore = 46,         // StoreID: the store holding it (jxc_Store)
    wpABCClass = 47,      // ABCClass: "A" kept in its store
    wpStock = 48,         // IsStock: stock goods
    wpMaxQty = 49,
    wpMinQty = 50,
    wpSafeQty = 51,
    wpOverReceipt = 52,   // CanOverRcv; OverRcvIsRate 53; OverRcvQty 54
};

// Column IDs of Sys_OrgUnit that callers name.
enum TOrgUnitColumn : int16_t {
    orgRwID = 1,
    orgStdCode = 6,
    orgPrntCode = 7,   // ancestor path "|id|...|own id|"
    orgStdName = 8,
    orgLevel = 9,      // depth from 1; negative for a unit without subordinates
    orgGuid = 33,      // GUID text in the connection's GUID form
    orgParent = 34,    // OrgGuid of the superior unit (a top unit: its own)
    orgSealCode = 78,  // yqm
    orgAssetFlow = 79, // ZiCGLBFID
    orgSummary = 80,   // IsSumOrg
};

// Column IDs of JC_EnumDict.
enum TEnumDictColumn : int16_t {
    enumID = 1,
    enumCode = 6,
    enumValue = 8,
    enumFamily = 33,  // dictionary kind (0x39 yes/no, 0x212 fund indicators, ...)
};

// Column IDs of JC_HB beyond the code columns (6 code, 8 name).
enum THBColumn : int16_t {
    hbConvertMode = 33,  // ZSFS: conversion to the home currency, 5 multiply by the rate, 6 divide by it
    hbRate = 34,         // HL: exchange rate
    hbFixedRate = 35,    // IsFixHL: the rate is fixed (not entered on bills)
    hbHome = 36,         // IsBWB: the home currency
};

// The platform's catalogue tables (registered by the platform itself).
std::span<const TQELTableDef> PlatformTables();

// Service identifier the platform's catalogue is registered for (base data).
inline constexpr uint32_t PlatformBaseDataServiceID = 0x11710010;

}  // namespace platform
