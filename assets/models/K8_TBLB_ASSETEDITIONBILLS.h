// The tables of the administrative-institution edition bills (operating use,
// disposal, return to non-operating use, issue, income hand-in) and of the
// asset configuration bill, as constant descriptors of the platform's table
// catalogue. Only the columns the bill models read or write are described.
// Label class n has the ID 0x12641000 + 2n (n from 40), its row class the
// label's ID + 1.
#pragma once

#include <cstdint>
#include <span>

#include "K8_TBLB_ASSET.h"
#include "platform/data/tabledesc.h"

namespace assets_models {

inline constexpr uint32_t tbl_GD_AssetToMNG_H = 0x11425;    // 资产非转经处理单 (70693)
inline constexpr uint32_t tbl_GD_AssetToMNG_I = 0x11426;    // 资产非转经处理单明细 (70694)
inline constexpr uint32_t tbl_GD_AssetDispose_H = 0x11427;  // 资产处置单 (70695)
inline constexpr uint32_t tbl_GD_AssetDispose_I = 0x11428;  // 资产处置单明细 (70696)
inline constexpr uint32_t tbl_GD_AssetToUnMNG_H = 0x11429;  // 资产经转非处理单 (70697)
inline constexpr uint32_t tbl_GD_AssetToUnMNG_I = 0x1142a;  // 资产经转非处理单明细 (70698)
inline constexpr uint32_t tbl_GD_AssetUsed_H = 0x1142b;     // 资产领用单 (70699)
inline constexpr uint32_t tbl_GD_AssetUsed_I = 0x1142c;     // 资产领用单明细 (70700)
inline constexpr uint32_t tbl_GD_AssetHandIn_H = 0x1142f;   // 资产收益上缴单 (70703)
inline constexpr uint32_t tbl_GD_AssetHandIn_I = 0x11430;   // 资产收益上缴单明细 (70704)
inline constexpr uint32_t tbl_GD_AssertConfig_H = 0x11431;  // 资产配置单 (70705)
inline constexpr uint32_t tbl_GD_AssertConfig_I = 0x11432;  // 资产配置单明细 (70706)

// Columns of the rows of the four card bills.
enum : int16_t {
    xz_CardID = 32,
    xz_AssetCode = 33,
    xz_AssetName = 34,
    xz_OrgnValue = 35,
    xz_DPRCTTotal = 36,
    xz_UseState = 37,
    xz_UseStateName = 38,
    xz_RefID = 39,    // the further card reference (A, or B for the disposal)
    xz_RefName = 40,
    xz_BMID = 41,     // issue: the card's current department
    xz_BMCode = 42,
    xz_BMName = 43,
    xz_CardText = 44, // issue: the further card text (C)
    xz_RecvID = 45,   // issue: receiving reference and text of the row
    xz_RecvCode = 46,
    xz_RecvName = 47,
    xz_RecvText = 48,
};
// Columns of the issue head.
enum : int16_t {
    used_IsUsed = 32,  // offer issued cards (true) or cards never issued
    used_RecvID = 33,
    used_RecvCode = 34,
    used_RecvName = 35,
    used_RecvText = 36,
};
// Columns of the configuration head and rows.
enum : int16_t {
    cfgh_CardID = 32,
    cfgh_CardCode = 33,
    cfgh_CardName = 34,
    cfgh_CardModelSize = 35,
    cfgh_OrgnValue = 36,
    cfgh_DeptID = 37,
    cfgh_DeptCode = 38,
    cfgh_DeptName = 39,
    cfgh_Place = 40,
    cfgi_ChildCardID = 33,  // the accessory
    cfgi_ChildCode = 34,
    cfgi_ChildName = 35,
    cfgi_ChildModelSize = 36,
    cfgi_OrgnValue = 37,
    cfgi_IsNew = 38,
    cfgi_CardState = 46,    // use state (a card-state entry of the dictionary)
    cfgi_CardStateName = 47,
};
// Card states of accessory rows, entries of the platform's dictionary.
inline constexpr int32_t CardStateInUse = 1800, CardStateRemoved = 1801, CardStateNew = 1802;

// The tables, in registration order.
std::span<const platform::TQELTableDef> AssetEditionBillTables();

}  // namespace assets_models
