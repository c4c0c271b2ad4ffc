// The tables of the asset bills (change, depreciation, split, workload,
// equipment replacement, count, repair, outside use, batch change, disposal
// application, lending contract, execution and income bills), as constant
// descriptors of the platform's table catalogue. Only the columns the bill
// models read or write are described. Label class n has the ID
// 0x12641000 + 2n, its row class the label's ID + 1.
#pragma once

#include <cstdint>
#include <span>

#include "K8_TBLB_ASSET.h"
#include "platform/data/tabledesc.h"

namespace assets_models {

inline constexpr uint32_t AssetBillTblbStructVrsn = 1;

inline constexpr uint32_t tbl_GD_AssetCHG_H = 0x11408;  // 资产变动单 (70664)
inline constexpr uint32_t tbl_GD_AssetCHG_I = 0x11409;  // 资产变动单明细 (70665)
inline constexpr uint32_t tbl_GD_AssetDPRCT_H = 0x1140c;  // 计提折旧单 (70668)
inline constexpr uint32_t tbl_GD_AssetDPRCT_I = 0x1140d;  // 计提折旧单明细 (70669)
inline constexpr uint32_t tbl_GD_AssetSplit_H = 0x1140e;  // 卡片拆分单 (70670)
inline constexpr uint32_t tbl_GD_AssetSplit_I = 0x1140f;  // 卡片拆分单明细 (70671)
inline constexpr uint32_t tbl_GD_AssetLoad_H = 0x11410;  // 工作量单 (70672)
inline constexpr uint32_t tbl_GD_AssetLoad_I = 0x11411;  // 工作量单明细 (70673)
inline constexpr uint32_t tbl_GD_AssetCHGDvc_H = 0x11414;  // 设备更换单 (70676)
inline constexpr uint32_t tbl_GD_AssetCHGDvc_I = 0x11415;  // 设备更换单明细 (70677)
inline constexpr uint32_t tbl_GD_AssetCheck_H = 0x11416;  // 资产盘点单 (70678)
inline constexpr uint32_t tbl_GD_AssetCheck_I = 0x11417;  // 资产盘点单明细 (70679)
inline constexpr uint32_t tbl_GD_AssetCheckIn_H = 0x11418;  // 资产盘盈单 (70680)
inline constexpr uint32_t tbl_GD_AssetCheckIn_I = 0x11419;  // 资产盘盈单明细 (70681)
inline constexpr uint32_t tbl_GD_AssetCheckOut_H = 0x1141a;  // 资产盘亏单 (70682)
inline constexpr uint32_t tbl_GD_AssetCheckOut_I = 0x1141b;  // 资产盘亏单明细 (70683)
inline constexpr uint32_t tbl_GD_AssetWX = 0x1141c;  // 资产维修单 (70684)
inline constexpr uint32_t tbl_GD_AssetFZJ = 0x1141d;  // 资产出租出借投资单 (70685)
inline constexpr uint32_t tbl_GD_AssetMultiCHG_H = 0x1141e;  // 批量变动单 (70686)
inline constexpr uint32_t tbl_GD_AssetMultiCHG_I = 0x1141f;  // 批量变动单明细 (70687)
inline constexpr uint32_t tbl_GD_AssetCZSB_H = 0x11420;  // 资产处置申报单 (70688)
inline constexpr uint32_t tbl_GD_AssetCZSB_I = 0x11421;  // 资产处置申报单明细 (70689)
inline constexpr uint32_t tbl_GD_AssetContract_I = 0x11422;  // 资产出租出借合同明细 (70690)
inline constexpr uint32_t tbl_GD_AssetFZJExec_H = 0x11423;  // 非转经执行单 (70691)
inline constexpr uint32_t tbl_GD_AssetFZJExec_I = 0x11424;  // 非转经执行单明细 (70692)
inline constexpr uint32_t tbl_GD_AssetIncome = 0x1142d;  // 资产收益单 (70701)
// The bill tables, in registration order.
std::span<const platform::TQELTableDef> AssetBillTables();

}  // namespace assets_models
