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
// state values, in the order of the row's fields, into IsValid, IsInvalid,
// PipeState, IsApproved and ApproveResult.
enum : int16_t {
    xjpWP = 33,            // goods ID, code 34, name 35
    xjpWPCode = 34,
    xjpWPName = 35,
    xjpModel = 36,
    xjpUnit = 37,          // unit ID, code 38, name 39
    xjpUnitCode = 38,
    xjpUnitName = 39,
    xjpDefGHS = 40,        // default supplier ID, code 41, name 42
    xjpDefGHSCode = 41,
    xjpDefGHSName = 42,
    xjpDefPrice = 43,
    xjpMemo = 44,           // "备注" of the price list screen
    xjpInvalidDate = 45,
    xjpApproveResult = 46,  // the approval opinion
    xjpPipeState = 47,
    xjpEffectDays = 48,
    xjpEntryTime = 49,
    xjpYear = 50,
    xjpOrg = 51,
    xjpApproveRemark = 52,
    xjpLv1Date = 53,
    xjpLv1Man = 54,
    xjpLv2Date = 55,
    xjpLv2Man = 56,
    xjpIsValid = 57,
    xjpIsApproved = 58,
    xjpAction = 59,         // the workflow action chosen for the line
    xjpBillCode = 60,
    xjpRemark = 61,         // "询价备注"
    xjpBuyer = 62,
    xjpIsInvalid = 63,
    xjpBuyerName = 64,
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
    // The requisition line behind a row of the supplier selection.
    jhxSQCode = 0x5F,
    jhxSQDate = 0x60,
    jhxSQBMCode = 0x62,  // department code, name 0x63
    jhxSQBMName = 0x63,
    jhxSQStoreCode = 0x65,  // store code, name 0x66
    jhxSQStoreName = 0x66,
    jhxSQMan = 0x67,
    jhxSQRemark = 0x68,
    // 1 or more: the group row of a goods; the rows above it are its details.
    jhxGroupCount = 0x69,
    jhxVisible = 0x6A,
};

}  // namespace platform::purchase_inquiry
