// The cash-flow work tables, registered as table labels of the cash-flow
// service: the main table XJLL_ZBVchrItem, the offset table
// XJLL_DJDDVchrItem, the special table XJLL_TSVchrItem, the fetch rules of
// the supplementary items XJLL_FBXMQSSZ and the saved statements
// XJLL_Report. The three voucher tables share their first 17 columns
// (ZTYear ... HasAnaled).
#pragma once

#include <cstdint>

namespace cashflow_client {

inline constexpr uint32_t tbl_XJLL_ZBVchrItem = 0x1e201;
inline constexpr uint32_t tbl_XJLL_DJDDVchrItem = 0x1e202;
inline constexpr uint32_t tbl_XJLL_TSVchrItem = 0x1e203;
inline constexpr uint32_t tbl_XJLL_FBXMQSSZ = 0x1e204;
inline constexpr uint32_t tbl_XJLL_Report = 0x1e205;

inline constexpr const char* XJLL_ZBVchrItem = "XJLL_ZBVchrItem";
inline constexpr const char* XJLL_DJDDVchrItem = "XJLL_DJDDVchrItem";
inline constexpr const char* XJLL_TSVchrItem = "XJLL_TSVchrItem";

}  // namespace cashflow_client
