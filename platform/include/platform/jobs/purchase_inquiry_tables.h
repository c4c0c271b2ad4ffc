// The inquiry tables of the purchasing service (0x12010000): the inquiry
// head ("询价单", one supplier or one goods item) and its lines (one goods
// item quoted by one supplier). The price list they feed is jxc_xjd_p
// (purchase_tables.h).
//
//     auto& line = platform::TableLabelByID(platform::purchase_inquiry::tbl_JXC_XJDT).CreateEmptyCacheItem();
//     line.FieldByColumnID(platform::purchase_inquiry::xjtPrice).SetAsFloat(3.5);
#pragma once

#include <cstdint>

namespace platform::purchase_inquiry {

inline constexpr uint32_t tbl_JXC_XJDH = 0x10F00;  // jxc_xjdh: inquiry heads
inline constexpr uint32_t tbl_JXC_XJDT = 0x10F01;  // jxc_xjdt: inquiry lines

// Columns of the inquiry head.
enum : int16_t {
    xjhYear = 4,
    xjhCode = 6,
    xjhOrg = 11,
    xjhDate = 15,      // "登记日期"
    xjhBuyer = 32,     // buyer ID, code 33, name 34
    xjhBuyerCode = 33,
    xjhBuyerName = 34,
    xjhMaker = 35,     // "制单人"
    xjhGYS = 37,       // supplier ID, code 38, name 39 (bills by supplier)
    xjhGYSCode = 38,
    xjhGYSName = 39,
    xjhWP = 40,        // goods ID, code 41, name 42 (bills by goods)
    xjhWPCode = 41,
    xjhWPName = 42,
};

// Columns of the inquiry lines.
enum : int16_t {
    xjtShownInvalidDate = 33,  // expiry of the goods' default price, as the entry screen shows it
    xjtGYS = 34,               // supplier ID, code 35, name 36
    xjtGYSCode = 35,
    xjtGYSName = 36,
    xjtWP = 37,                // goods ID, code 38, name 39
    xjtWPCode = 38,
    xjtWPName = 39,
    xjtModel = 40,
    xjtUnit = 41,              // unit ID, code 42, name 43
    xjtUnitCode = 42,
    xjtUnitName = 43,
    xjtPrice = 44,
    xjtJoin = 45,              // "是否参选": 1 takes part in the choice, 0 not
    xjtYear = 46,
    xjtOrg = 47,
    xjtBuyerID = 48,
    xjtFlag2 = 49,             // set to 0 by every save
    xjtBuyer = 50,             // buyer (name)
    xjtDefGYSName = 51,        // current default supplier of the goods
    xjtInvalidDate = 52,       // expiry of the goods' default price
    xjtLowPrice = 53,
    xjtHighPrice = 54,
    xjtAvgPrice = 55,
    xjtRemark = 56,            // "询价备注"
};

// Columns of the price list jxc_xjd_p (0x10F02). A save writes its five
// state values into IsValid, IsInvalid, PipeState, IsApproved and
// ApproveResult, in this order.
enum : int16_t {
    xjpWP = 0x20,
    xjpDefGHS = 0x21,
    xjpDefPrice = 0x22,
    xjpIsInvalid = 0x23,
    xjpInvalidDate = 0x24,
    xjpPipeState = 0x25,
    xjpApproveResult = 0x26,
    xjpWPCode = 0x50,
    xjpWPName = 0x51,
    xjpModel = 0x52,
    xjpUnit = 0x53,  // unit ID, code 0x54, name 0x55
    xjpUnitCode = 0x54,
    xjpUnitName = 0x55,
    xjpDefGHSCode = 0x56,
    xjpDefGHSName = 0x57,
    xjpEffectDays = 0x58,
    xjpEntryTime = 0x59,
    xjpYear = 0x5A,
    xjpOrg = 0x5B,
    xjpBuyer = 0x5C,
    xjpBillCode = 0x5D,
    xjpRemark = 0x5E,
    xjpIsValid = 0x5F,
    xjpIsApproved = 0x60,
};

// Columns of the purchase plan lines (jxc_cgjhdb, purchase_tables.h) that
// the supplier choice fills.
enum : int16_t {
    jhxGYS = 0x32,  // supplier ID, code 0x33, name 0x34
    jhxGYSCode = 0x33,
    jhxGYSName = 0x34,
    jhxPrice = 0x35,
    jhxMoney = 0x36,
    jhxMakeDate = 0x46,
    jhxMaker = 0x47,
};

}  // namespace platform::purchase_inquiry
