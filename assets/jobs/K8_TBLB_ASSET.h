// The asset tables this package works on: the card head table and the
// decrease bill's head and detail tables and the approval tables, as constant descriptors of the
// platform's table catalogue.
//
// Only the columns that the contracts of this package read or write are
// described; every database opened while the package is loaded gets the
// tables, and card rows are the platform's generic rows of table 0x11406.
// Label class n has the ID 0x12611000 + 2n, its row class the label's ID + 1.
#pragma once

#include <cstdint>
#include <span>

#include "platform/data/tabledesc.h"

namespace assets_jobs {

// Structure version of the catalogue.
inline constexpr uint32_t AssetTblbStructVrsn = 1;

// The module's server service.
inline constexpr uint32_t AssetServiceID = 0x12620010;

// Table IDs.
inline constexpr uint32_t tbl_GD_AssetCard_H = 0x11406;  // 资产卡片 (70662)
inline constexpr uint32_t tbl_GD_AssetCard_I = 0x11407;  // 卡片附属设备 (70663; not described here)
inline constexpr uint32_t tbl_GD_AssetDec_H = 0x1140a;   // 资产减少单
inline constexpr uint32_t tbl_GD_AssetDec_I = 0x1140b;   // 资产减少单明细
inline constexpr uint32_t tbl_GD_BillAudit_H = 0x11433;  // 单据审批 (70707): approval state of a bill
inline constexpr uint32_t tbl_GD_BillAudit_I = 0x11434;  // 单据审批明细 (70708): approval steps
inline constexpr uint32_t tbl_JC_AssetCatalog = 0x11413; // 资产分类目录 (70675)
inline constexpr uint32_t tbl_JC_AssetType = 0x11400;    // 资产类别 (registered with the query tables)
inline constexpr uint32_t tbl_JC_AuditState = 0x11435;   // 审批状态 (70709)
inline constexpr uint32_t tbl_JC_CardSort = 0x11436;     // 资产大类: the major classes of assets
inline constexpr uint32_t tbl_DEC_LogData = 0x11437;     // 交换日志: a row per exchange file the exchange service handled
inline constexpr uint32_t tbl_JC_AssetCHGItm = 0x11405;  // 变动项目 (70661)
inline constexpr uint32_t tbl_GD_AssetCHGCol = 0x11412;  // 变动项目字段 (70674): a column per card column items name
inline constexpr uint32_t tbl_JC_BM = 0x10202;           // 部门 (the platform's departments)

// Column IDs of GD_AssetCard_H.
enum TAssetCardColumn : int16_t {
    card_RwID = 1,
    card_BillCode = 6,
    card_StdName = 8,
    card_QTY = 49,
    card_Price = 50,
    card_DPRCTWayID = 51,
    card_OrgnValue = 53,
    card_DeValue = 54,
    card_ExptMonth = 55,
    card_UsedMonth = 56,
    card_RMValueRate = 57,
    card_RMValue = 58,
    card_DPRCTRate = 59,
    card_DPRCTValue = 60,
    card_DPRCTTotal = 61,
    card_CurrValue = 62,
    card_ExptLoad = 63,
    card_CmpltLoad = 64,
    card_DeNetValue = 100,
    card_UseState = 66,
    card_IsFuture = 67,
    card_RowGuid = -1,       // G_id
    card_ZTYear = 4,
    card_OrgID = 11,
    card_ConfirmFlag = 12,
    card_BillTag = 13,
    card_Period = 14,
    card_BillDate = 15,
    card_Confirmer = 16,
    card_ConfirmDate = 17,
    card_BillGUID = 18,
    card_PipeNo = 19,
    card_CodeSerial = 20,    // sequence number of the card code
    card_IsUsedAsChild = 21,
    card_StartDate = 39,     // the year part of the card code follows it
    card_DPRCTState = 65,
    card_AssertAttrID = 68,
    card_CatalogID = 81,
    card_TypeID = 82,
    card_TypeCode = 83,
    card_TypeName = 84,
    card_QTYUnit = 85,
    card_BillStdCode = 86,
    card_DPRCTAdjust = 88,   // depreciation adjustment; a change recalculates
    card_InitFlag = 97,      // set and reset once on every new card
    card_IsNewCard = 98,     // the card was made by the card model or an import
    card_IsCreatePZ = 99,    // a voucher was generated from the card
    card_DeptID = 33,        // department (reference group 1 with its code and name)
    card_DeptCode = 34,
    card_DeptName = 35,
    card_AddDate = 40,       // the date by which a card counts as new in a period
    card_Place = 47,
    card_ModelSize = 48,     // the asset's model and size (规格型号)
    card_LoadUnit = 87,      // unit of the workload
    card_ZGFlag = 89,        // booked at a provisional value
    card_WeiCZ = 90,         // not disposed of
    card_IsUsed = 101,       // issued to a user (0 = never issued)
    card_RwVrsn = 102,       // row version, raised by every change of the row
    card_EndueDate = 103,    // when the card got its asset code
    card_Manufactory = 104,  // where the card came from ("Excel": a workbook import)
    card_QingCXTZCBH = 105,  // the card's number in the census database it was imported from
};

// Column IDs of GD_AssetCard_I, the card's equipment rows.
enum TAssetCardItemColumn : int16_t {
    eq_RwID = 1,
    eq_MstrID = 2,
    eq_StdName = 8,
    eq_OrgnValue = 53,
    eq_DeValue = 54,
    eq_RMValue = 58,
    eq_DPRCTValue = 60,
    eq_DPRCTTotal = 61,
    eq_CurrValue = 62,
    eq_Share = 70,
    eq_CardStateCode = 71,
    eq_ChildCardID = 72,
    eq_ModelSize = 48,
    eq_QTY = 49,
};

// Column IDs of JC_AssetCatalog.
enum TAssetCatalogColumn : int16_t {
    cat_RwID = 1,
    cat_StdCode = 6,
    cat_StdName = 8,
    cat_DPRCTYear = 30,     // depreciation life in years
    cat_QTYUnit = 31,
    cat_RMValueRate = 32,
    cat_PrntCode = 33,      // ancestors' row IDs, each enclosed by "|" (own ID last)
    cat_Spell = 10,         // pinyin initials of the name
    cat_StartFlag = 12,     // in use
    cat_RegUnit = 39,       // registration unit
    cat_Remark = 40,
};

// Column IDs of JC_AssetCHGItm.
enum TAssetCHGItmColumn : int16_t {
    chgitm_RwID = 1,
    chgitm_StdCode = 6,     // the card column's name
    chgitm_StdName = 8,
    chgitm_Spell = 10,      // pinyin initials of the name
    chgitm_StartFlag = 30,  // in use
    chgitm_CHGColID = 31,   // the card column the item changes
    chgitm_ColDataType = 32,
    chgitm_CHGTableID = 33, // always the card table, 70662
    chgitm_DPRCTFlag = 34,  // a change affects depreciation
    chgitm_Remark = 35,
};

// Column IDs of GD_AssetDec_H and GD_AssetDec_I.
enum TAssetDecColumn : int16_t {
    dec_RwID = 1,
    dec_MstrID = 2,      // detail: the head row
    dec_ZTYear = 4,      // head
    dec_BillCode = 6,    // head
    dec_ConfirmFlag = 12,  // head
    dec_Period = 14,     // head
    dec_CardID = 32,     // detail: the decreased card
    dec_RowGuid = -1,    // head: G_id
    dec_BillTag = 13,    // head
    dec_ShenPZTID = 20,  // head: approval state
    dec_IsCreatePZ = 23, // head: a voucher was generated
    dec_OrgID = 11,      // head
    dec_BillDate = 15,   // head
    dec_DefDeTypeID = 33,  // head: the default decrease type of the rows
    dec_AssetCode = 33,  // detail
    dec_AssetName = 34,  // detail
    dec_OrgnValue = 38,  // detail
    dec_RMValue = 39,    // detail
    dec_DeValue = 40,    // detail
    dec_DPRCTTotal = 41, // detail
    dec_CurrValue = 42,  // detail
    dec_DeTypeID = 43,   // detail: decrease type (JC_AssetDeType)
    dec_GainValue = 44,  // detail
};

// Column IDs of GD_BillAudit_H and GD_BillAudit_I. An approval step refers
// to its head by the head's Ident text (MstrIdent).
enum TBillAuditColumn : int16_t {
    audit_RwID = 1,
    audit_Ident = 6,         // head: the approval's key text
    audit_MstrIdent = 6,     // step: Ident of its head
    audit_BillGUID = 33,     // head
    audit_BillTag = 34,      // head: bill-model number
    audit_AuditState = 35,   // head: 0 to 4
    audit_CtrlState = 36,    // head
    audit_OrgID = 37,        // head: the bill's unit
    audit_BillRwID = 38,     // head: the bill's row ID
    audit_BillCode = 39,     // head
    audit_BillDate = 47,     // head
    audit_AuditAmount = 48,  // head: the amount approved
    audit_CardSortID = 49,   // head: the asset major class (JC_CardSort)
    audit_AuditOrgCode = 40, // step
    audit_AuditOrgName = 41, // step
    audit_AuditUserName = 42,// step
    audit_AuditType = 43,    // step: the state given
    audit_Remark = 44,       // step: opinion
    audit_AuditCode = 45,    // step: approval number
    audit_AuditDate = 46,    // step
};

// The catalogue, in registration order.
std::span<const platform::TQELTableDef> AssetTables();

}  // namespace assets_jobs
