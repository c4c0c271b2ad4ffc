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
