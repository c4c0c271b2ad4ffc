// The asset tables' descriptors and their registration with the platform's
// table catalogue.

#include "K8_TBLB_ASSET.h"

#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/remote/service.h"

namespace assets_jobs {

namespace {

using platform::TQELColumnLabelData;
using platform::TQELTableDef;
using platform::TQELTableLabelData;
using platform::dtBoolean;
using platform::dtDateTime;
using platform::dtGuidText;
using platform::dtFloat;
using platform::dtInteger;
using platform::dtString;

// The argument n is the table's position in kAssetTables: the card head is 0, the log table 11.
// Position 5 gives 0x12611000 + 10 + 1 = 0x1261100B. Two tables with the same n would claim the
// same row class, so a new table takes the next free number, 12.
constexpr uint32_t RowClassOf(int n) { return 0x12611000u + 2u * uint32_t(n) + 1u; }

// Descriptor fields, in order: name, caption, default, fourth text, reference
// table, reference column, dictionary kind, column ID, length, decimals, link
// group, type, flags, word 9.

constexpr TQELTableLabelData kCardTable = {"GD_AssetCard_H", "资产卡片", tbl_GD_AssetCard_H, 0, 0, RowClassOf(0),
                                           0, platform::tkBill, 4, 0};
// The depreciation calculator finds 16 of these columns by name, from QTY to IsFuture, and raises
// when one is absent, so renaming such a column breaks the calculation. A quantity of 1, the
// default, just meets the calculator's minimum. Link group 1 ties DeptID, DeptCode and DeptName to
// columns 1, 6 and 8 of the department table; group 2 does the same for the asset type.
// DPRCTWayID, UseState and DPRCTState share one dictionary table and differ by the kinds 38, 35
// and 34.
constexpr TQELColumnLabelData kCardColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, card_RwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"BillCode", "资产编号", "''", "", 0, 0, 0, card_BillCode, 50, 0, 0, dtString, 0x16, {}},
    {"StdName", "资产名称", "''", "", 0, 0, 0, card_StdName, 100, 0, 0, dtString, 0x12, {}},
    {"QTY", "数量", "1", "", 0, 0, 0, card_QTY, 0, 2, 0, dtFloat, 0x10, {}},
    {"Price", "单价", "0", "", 0, 0, 0, card_Price, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTWayID", "折旧方法", "0", "", platform::tbl_EnumDict, 1, 38, card_DPRCTWayID, 0, 0, 0, dtInteger, 0x10, {}},
    {"OrgnValue", "资产原值", "0", "", 0, 0, 0, card_OrgnValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"DeValue", "减值准备", "0", "", 0, 0, 0, card_DeValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"ExptMonth", "使用寿命（月）", "0", "", 0, 0, 0, card_ExptMonth, 0, 0, 0, dtInteger, 0x10, {}},
    {"UsedMonth", "已使用月数", "0", "", 0, 0, 0, card_UsedMonth, 0, 0, 0, dtInteger, 0x10, {}},
    {"RMValueRate", "残值率", "0", "", 0, 0, 0, card_RMValueRate, 0, 6, 0, dtFloat, 0x10, {}},
    {"RMValue", "预计残值", "0", "", 0, 0, 0, card_RMValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTRate", "折旧率", "0", "", 0, 0, 0, card_DPRCTRate, 0, 4, 0, dtFloat, 0x10, {}},
    {"DPRCTValue", "折旧金额", "0", "", 0, 0, 0, card_DPRCTValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotal", "累计折旧", "0", "", 0, 0, 0, card_DPRCTTotal, 0, 2, 0, dtFloat, 0x10, {}},
    {"CurrValue", "账面净值", "0", "", 0, 0, 0, card_CurrValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"ExptLoad", "预计工作量", "0", "", 0, 0, 0, card_ExptLoad, 0, 2, 0, dtFloat, 0x10, {}},
    {"CmpltLoad", "已完成工作量", "0", "", 0, 0, 0, card_CmpltLoad, 0, 2, 0, dtFloat, 0x10, {}},
    {"DeNetValue", "原值减减值准备", "0", "", 0, 0, 0, card_DeNetValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"UseState", "使用状况", "0", "", platform::tbl_EnumDict, 1, 35, card_UseState, 0, 0, 0, dtInteger, 0x10, {}},
    {"IsFuture", "未来适应法", "0", "", 0, 0, 0, card_IsFuture, 0, 0, 0, dtBoolean, 0x10, {}},
    {"G_id", "行GUID", "''", "", 0, 0, 0, card_RowGuid, 50, 0, 0, dtGuidText, 0x11, {}},
    {"ZTYear", "年度", "0", "", 0, 0, 0, card_ZTYear, 0, 0, 0, dtInteger, 0x11, {}},
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, card_OrgID, 0, 0, 0, dtInteger, 0x11, {}},
    {"ConfirmFlag", "入账标志", "0", "", 0, 0, 0, card_ConfirmFlag, 0, 0, 0, dtBoolean, 0x11, {}},
    {"BillTag", "卡片类型", "0", "", 0, 0, 0, card_BillTag, 0, 0, 0, dtInteger, 0x11, {}},
    {"Period", "会计期间", "0", "", 0, 0, 0, card_Period, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "建卡日期", "", "", 0, 0, 0, card_BillDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Confirmer", "入账人", "''", "", 0, 0, 0, card_Confirmer, 60, 0, 0, dtString, 0x10, {}},
    {"ConfirmDate", "入账日期", "", "", 0, 0, 0, card_ConfirmDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"BillGUID", "卡片GUID", "''", "", 0, 0, 0, card_BillGUID, 50, 0, 0, dtGuidText, 0x11, {}},
    {"PipeNo", "流水号", "0", "", 0, 0, 0, card_PipeNo, 0, 0, 0, dtInteger, 0x10, {}},
    {"CodeSerial", "编号序号", "0", "", 0, 0, 0, card_CodeSerial, 0, 0, 0, dtInteger, 0x10, {}},
    {"IsUsedAsChild", "已作子卡片", "0", "", 0, 0, 0, card_IsUsedAsChild, 0, 0, 0, dtBoolean, 0x10, {}},
    {"StartDate", "开始使用日期", "", "", 0, 0, 0, card_StartDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"DPRCTState", "折旧状态", "0", "", platform::tbl_EnumDict, 1, 34, card_DPRCTState, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssertAttrID", "资产属性", "0", "", 0, 0, 0, card_AssertAttrID, 0, 0, 0, dtInteger, 0x10, {}},
    {"CatalogID", "资产分类", "0", "", tbl_JC_AssetCatalog, 1, 0, card_CatalogID, 0, 0, 0, dtInteger, 0x10, {}},
    {"TypeID", "资产类型", "0", "", tbl_JC_AssetType, 1, 0, card_TypeID, 0, 0, 2, dtInteger, 0x10, {}},
    {"TypeCode", "资产类型编码", "''", "", tbl_JC_AssetType, 6, 0, card_TypeCode, 50, 0, 2, dtString, 0x30, {}},
    {"TypeName", "资产类型名称", "''", "", tbl_JC_AssetType, 8, 0, card_TypeName, 100, 0, 2, dtString, 0x30, {}},
    {"QTYUnit", "计量单位", "''", "", 0, 0, 0, card_QTYUnit, 20, 0, 0, dtString, 0x10, {}},
    {"BillStdCode", "标准编号", "''", "", 0, 0, 0, card_BillStdCode, 50, 0, 0, dtString, 0x10, {}},
    {"DPRCTAdjust", "折旧调整额", "0", "", 0, 0, 0, card_DPRCTAdjust, 0, 2, 0, dtFloat, 0x10, {}},
    {"InitFlag", "初始标志", "0", "", 0, 0, 0, card_InitFlag, 0, 0, 0, dtBoolean, 0x10, {}},
    {"IsNewCard", "新建卡片", "0", "", 0, 0, 0, card_IsNewCard, 0, 0, 0, dtBoolean, 0x10, {}},
    {"IsCreatePZ", "已生成凭证", "0", "", 0, 0, 0, card_IsCreatePZ, 0, 0, 0, dtBoolean, 0x10, {}},
    {"DeptID", "部门", "0", "", tbl_JC_BM, 1, 0, card_DeptID, 0, 0, 1, dtInteger, 0x10, {}},
    {"DeptCode", "部门编码", "''", "", tbl_JC_BM, 6, 0, card_DeptCode, 50, 0, 1, dtString, 0x30, {}},
    {"DeptName", "部门名称", "''", "", tbl_JC_BM, 8, 0, card_DeptName, 100, 0, 1, dtString, 0x30, {}},
    {"AddDate", "增加日期", "", "", 0, 0, 0, card_AddDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Place", "存放地点", "''", "", 0, 0, 0, card_Place, 100, 0, 0, dtString, 0x10, {}},
    {"Spec", "规格型号", "''", "", 0, 0, 0, card_ModelSize, 100, 0, 0, dtString, 0x10, {}},
    {"LoadUnit", "工作量单位", "''", "", 0, 0, 0, card_LoadUnit, 20, 0, 0, dtString, 0x10, {}},
    {"ZGFlag", "暂估标志", "0", "", 0, 0, 0, card_ZGFlag, 0, 0, 0, dtInteger, 0x10, {}},
    {"WeiCZ", "未处置", "1", "", 0, 0, 0, card_WeiCZ, 0, 0, 0, dtInteger, 0x10, {}},
    {"IsUsed", "已领用", "0", "", 0, 0, 0, card_IsUsed, 0, 0, 0, dtInteger, 0x10, {}},
    {"RwVrsn", "行版本", "0", "", 0, 0, 0, card_RwVrsn, 0, 0, 0, dtInteger, 0x11, {}},
    {"EndueDate", "赋码日期", "", "", 0, 0, 0, card_EndueDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Manufactory", "生产厂家", "''", "", 0, 0, 0, card_Manufactory, 100, 0, 0, dtString, 0x10, {}},
    {"QingCXTZCBH", "清查系统卡片编号", "''", "", 0, 0, 0, card_QingCXTZCBH, 60, 0, 0, dtString, 0x10, {}},
};

// The equipment rows have their own table ID and row class, 0x1261100B, and are of kind tkOther,
// while the card head they hang on is a tkBill table.
constexpr TQELTableLabelData kCardItemTable = {"GD_AssetCard_I", "卡片附属设备", tbl_GD_AssetCard_I, 0, 0,
                                               RowClassOf(5), 0, platform::tkOther, 4, 0};
// MstrID and ChildCardID both refer to column 1 of the card head, so a row belongs to one card and
// can name another as its child. The amount columns carry the same IDs as on the card head, for
// example 53 for OrgnValue and 61 for DPRCTTotal; a change of such an ID on one side ends that
// match. Share has six decimals, as a proportion needs more places than the two of the amounts.
constexpr TQELColumnLabelData kCardItemColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, eq_RwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "卡片ID", "", "", tbl_GD_AssetCard_H, 1, 0, eq_MstrID, 0, 0, 0, dtInteger, 0x13, {}},
    {"StdName", "设备名称", "''", "", 0, 0, 0, eq_StdName, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "原值", "0", "", 0, 0, 0, eq_OrgnValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"DeValue", "减值准备", "0", "", 0, 0, 0, eq_DeValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"RMValue", "预计残值", "0", "", 0, 0, 0, eq_RMValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTValue", "月折旧额", "0", "", 0, 0, 0, eq_DPRCTValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotal", "累计折旧", "0", "", 0, 0, 0, eq_DPRCTTotal, 0, 2, 0, dtFloat, 0x10, {}},
    {"CurrValue", "账面净值", "0", "", 0, 0, 0, eq_CurrValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"Share", "占比", "0", "", 0, 0, 0, eq_Share, 0, 6, 0, dtFloat, 0x10, {}},
    {"CardStateCode", "设备状态", "1800", "", 0, 0, 0, eq_CardStateCode, 0, 0, 0, dtInteger, 0x10, {}},
    {"ChildCardID", "子卡片ID", "", "", tbl_GD_AssetCard_H, 1, 0, eq_ChildCardID, 0, 0, 0, dtInteger, 0x10, {}},
    {"Spec", "规格型号", "''", "", 0, 0, 0, eq_ModelSize, 100, 0, 0, dtString, 0x10, {}},
    {"QTY", "数量", "1", "", 0, 0, 0, eq_QTY, 0, 2, 0, dtFloat, 0x10, {}},
};

// A tkCode table, as its rows are looked up by others: the card's CatalogID refers to column 1
// here. The caption is display text, while the references go by the table ID.
constexpr TQELTableLabelData kCatalogTable = {"JC_AssetCatalog", "资产分类目录", tbl_JC_AssetCatalog, 0, 0,
                                              RowClassOf(6), 0, platform::tkCode, 4, 0};
constexpr TQELColumnLabelData kCatalogColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, cat_RwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"StdCode", "分类编码", "''", "", 0, 0, 0, cat_StdCode, 50, 0, 1, dtString, 0x16, {}},
    {"StdName", "分类名称", "''", "", 0, 0, 0, cat_StdName, 100, 0, 1, dtString, 0x12, {}},
    {"DPRCTYear", "折旧年限", "0", "", 0, 0, 0, cat_DPRCTYear, 0, 0, 0, dtInteger, 0x10, {}},
    {"QTYUnit", "计量单位", "''", "", 0, 0, 0, cat_QTYUnit, 20, 0, 0, dtString, 0x10, {}},
    {"RMValueRate", "残值率", "0", "", 0, 0, 0, cat_RMValueRate, 0, 6, 0, dtFloat, 0x10, {}},
    {"PrntCode", "上级路径", "''", "", 0, 0, 0, cat_PrntCode, 255, 0, 0, dtString, 0x10, {}},
    {"Spell", "助记码", "''", "", 0, 0, 0, cat_Spell, 60, 0, 0, dtString, 0x10, {}},
    {"StartFlag", "使用状态", "1", "", 0, 0, 0, cat_StartFlag, 0, 0, 0, dtBoolean, 0x10, {}},
    {"RegUnit", "登记单位", "''", "", 0, 0, 0, cat_RegUnit, 60, 0, 0, dtString, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, cat_Remark, 60, 0, 0, dtString, 0x10, {}},
};

// The decrease bill's ShenPZTID refers to column 1 of this table. The approval head's AuditState
// names no reference table, so its descriptor does not lead here.
constexpr TQELTableLabelData kAuditStateTable = {"JC_AuditState", "审批状态", tbl_JC_AuditState, 0, 0, RowClassOf(7),
                                                 0, platform::tkCode, 4, 0};
// The header has no column enum for this table, so the IDs are written as literals. They follow
// the numbering of the other code tables: 1 for the row ID, 6 for the code and 8 for the name.
// ShenPZTID depends on the 1.
constexpr TQELColumnLabelData kAuditStateColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"StdCode", "状态编码", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x16, {}},
    {"StdName", "状态名称", "''", "", 0, 0, 0, 8, 100, 0, 0, dtString, 0x12, {}},
};

// Position 1 in kAssetTables gives the row class 0x12611003. Like the card head this is a tkBill
// table; its detail rows are described separately as tkOther.
constexpr TQELTableLabelData kDecHeadTable = {"GD_AssetDec_H", "资产减少单", tbl_GD_AssetDec_H, 0, 0, RowClassOf(1),
                                              0, platform::tkBill, 4, 0};
// Head and detail take their IDs from one enum, in which a number can occur twice: 33 is
// DefDeTypeID here and AssetCode in the detail table. A column ID therefore means something only
// together with its table ID. G_id has the ID -1, the same as on the card head. ShenPZTID is
// resolved through the approval state table, whereas DefDeTypeID names no reference table.
constexpr TQELColumnLabelData kDecHeadColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, dec_RwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"ZTYear", "年度", "0", "", 0, 0, 0, dec_ZTYear, 0, 0, 0, dtInteger, 0x13, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, dec_BillCode, 50, 0, 0, dtString, 0x12, {}},
    {"ConfirmFlag", "确认标志", "0", "", 0, 0, 0, dec_ConfirmFlag, 0, 0, 0, dtBoolean, 0x11, {}},
    {"IsCreatePZ", "已生成凭证", "0", "", 0, 0, 0, dec_IsCreatePZ, 0, 0, 0, dtBoolean, 0x10, {}},
    {"Period", "会计期间", "0", "", 0, 0, 0, dec_Period, 0, 0, 0, dtInteger, 0x13, {}},
    {"G_id", "行GUID", "''", "", 0, 0, 0, dec_RowGuid, 50, 0, 0, dtGuidText, 0x11, {}},
    {"BillTag", "单据类型", "0", "", 0, 0, 0, dec_BillTag, 0, 0, 0, dtInteger, 0x11, {}},
    {"ShenPZTID", "审批状态", "0", "", tbl_JC_AuditState, 1, 0, dec_ShenPZTID, 0, 0, 0, dtInteger, 0x10, {}},
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, dec_OrgID, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, dec_BillDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"DefDeTypeID", "默认减少方式", "0", "", 0, 0, 0, dec_DefDeTypeID, 0, 0, 0, dtInteger, 0x10, {}},
};

// Detail rows of the decrease bill, at position 2 and so with the row class 0x12611005. They are
// tied to the head through MstrID and to the decreased card through CardID.
constexpr TQELTableLabelData kDecItemTable = {"GD_AssetDec_I", "资产减少单明细", tbl_GD_AssetDec_I, 0, 0,
                                              RowClassOf(2), 0, platform::tkOther, 4, 0};
// Each row has its own amount columns beside CardID, so it can hold figures that differ from the
// card's present ones. Their IDs are not those of the card: OrgnValue is 38 here and 53 there,
// DPRCTTotal 41 here and 61 there. Copying between the two tables must map the columns explicitly;
// matching names is not enough either, as the card's BillCode and StdName are AssetCode and
// AssetName here.
constexpr TQELColumnLabelData kDecItemColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, dec_RwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetDec_H, 1, 0, dec_MstrID, 0, 0, 0, dtInteger, 0x13, {}},
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, dec_CardID, 0, 0, 0, dtInteger, 0x11, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, dec_AssetCode, 50, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, dec_AssetName, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "资产原值", "0", "", 0, 0, 0, dec_OrgnValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"RMValue", "预计残值", "0", "", 0, 0, 0, dec_RMValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"DeValue", "减值准备", "0", "", 0, 0, 0, dec_DeValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotal", "累计折旧", "0", "", 0, 0, 0, dec_DPRCTTotal, 0, 2, 0, dtFloat, 0x10, {}},
    {"CurrValue", "账面净值", "0", "", 0, 0, 0, dec_CurrValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"DeTypeID", "减少方式", "0", "", 0, 0, 0, dec_DeTypeID, 0, 0, 0, dtInteger, 0x10, {}},
    {"GainValue", "处置收益", "0", "", 0, 0, 0, dec_GainValue, 0, 2, 0, dtFloat, 0x10, {}},
};

// The approval head is of kind tkOther although it is the parent of the approval steps; tkBill is
// used in this catalogue for the card and the decrease bill.
constexpr TQELTableLabelData kAuditHeadTable = {"GD_BillAudit_H", "单据审批", tbl_GD_BillAudit_H, 0, 0, RowClassOf(3), 0,
                                                platform::tkOther, 4, 0};
// Ident is the key that the steps repeat, so its length of 50 has to agree with that of MstrIdent.
// BillRwID names no reference table: the descriptor does not tie it to one kind of bill, and
// BillTag stands beside it for the bill's type. CardSortID refers to column 1 of the major
// classes. The IDs 47 to 49 continue after 40 to 46, which the shared enum gives to the steps.
constexpr TQELColumnLabelData kAuditHeadColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, audit_RwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"Ident", "审批标识", "''", "", 0, 0, 0, audit_Ident, 50, 0, 0, dtString, 0x13, {}},
    {"BillGUID", "单据GUID", "''", "", 0, 0, 0, audit_BillGUID, 50, 0, 0, dtGuidText, 0x11, {}},
    {"BillTag", "单据类型", "0", "", 0, 0, 0, audit_BillTag, 0, 0, 0, dtInteger, 0x11, {}},
    {"AuditState", "审批状态", "0", "", 0, 0, 0, audit_AuditState, 0, 0, 0, dtInteger, 0x10, {}},
    {"CtrlState", "控制状态", "0", "", 0, 0, 0, audit_CtrlState, 0, 0, 0, dtInteger, 0x10, {}},
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, audit_OrgID, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillRwID", "单据ID", "0", "", 0, 0, 0, audit_BillRwID, 0, 0, 0, dtInteger, 0x10, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, audit_BillCode, 50, 0, 0, dtString, 0x10, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, audit_BillDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"AuditAmount", "审批金额", "0", "", 0, 0, 0, audit_AuditAmount, 0, 2, 0, dtFloat, 0x10, {}},
    {"CardSortID", "资产大类", "0", "", tbl_JC_CardSort, 1, 0, audit_CardSortID, 0, 0, 0, dtInteger, 0x10, {}},
};

// The major classes of assets a bill's approval is listed under.
constexpr TQELTableLabelData kCardSortTable = {"JC_CardSort", "资产大类", tbl_JC_CardSort, 0, 0, RowClassOf(10), 0,
                                              platform::tkOther, 4, 0};
// The IDs are literals, as the header has no enum for this table. They repeat the pattern of the
// approval states, 1, 6 and 8, and the approval head's CardSortID relies on column 1 being the row
// ID.
constexpr TQELColumnLabelData kCardSortColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"StdCode", "大类编码", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x16, {}},
    {"StdName", "大类名称", "''", "", 0, 0, 0, 8, 100, 0, 0, dtString, 0x12, {}},
};

// The steps stand at position 4, directly after their head at 3, which gives them the row class
// 0x12611009.
constexpr TQELTableLabelData kAuditStepTable = {"GD_BillAudit_I", "单据审批明细", tbl_GD_BillAudit_I, 0, 0, RowClassOf(4),
                                                0, platform::tkOther, 4, 0};
// MstrIdent joins a step to its head by text and not by row ID, so it has no reference table, and
// its ID 6 and length 50 equal those of the head's Ident. A head whose Ident is changed loses its
// steps unless MstrIdent is changed with it. AuditType is a plain integer without a reference to
// the approval state table.
constexpr TQELColumnLabelData kAuditStepColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, audit_RwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrIdent", "审批标识", "''", "", 0, 0, 0, audit_MstrIdent, 50, 0, 0, dtString, 0x13, {}},
    {"AuditOrgCode", "审批单位代码", "''", "", 0, 0, 0, audit_AuditOrgCode, 50, 0, 0, dtString, 0x10, {}},
    {"AuditOrgName", "审批单位名", "''", "", 0, 0, 0, audit_AuditOrgName, 100, 0, 0, dtString, 0x10, {}},
    {"AuditUserName", "审批人", "''", "", 0, 0, 0, audit_AuditUserName, 60, 0, 0, dtString, 0x10, {}},
    {"AuditType", "审批状态", "0", "", 0, 0, 0, audit_AuditType, 0, 0, 0, dtInteger, 0x10, {}},
    {"Remark", "审批意见", "''", "", 0, 0, 0, audit_Remark, 250, 0, 0, dtString, 0x10, {}},
    {"AuditCode", "审批文号", "''", "", 0, 0, 0, audit_AuditCode, 50, 0, 0, dtString, 0x10, {}},
    {"AuditDate", "审批日期", "", "", 0, 0, 0, audit_AuditDate, 0, 0, 0, dtDateTime, 0x10, {}},
};

// A tkCode table at position 8, with the row class 0x12611011. Its rows name columns of the card
// head, so they are data about the structure described further up.
constexpr TQELTableLabelData kCHGItemTable = {"JC_AssetCHGItm", "变动项目", tbl_JC_AssetCHGItm, 0, 0, RowClassOf(8), 0,
                                              platform::tkCode, 4, 0};
// The first seven IDs are literals that must equal the header's enum: 30 is chgitm_StartFlag, 31
// chgitm_CHGColID, 32 chgitm_ColDataType and 33 chgitm_CHGTableID. A change in the enum does not
// reach them. The default 70662 is tbl_GD_AssetCard_H, 0x11406, in decimal; being text, it does
// not follow the constant either. CHGColID holds a card column ID, so an item for the original
// value would carry 53.
constexpr TQELColumnLabelData kCHGItemColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"StdCode", "变动项目标识", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x16, {}},
    {"StdName", "变动项目名称", "''", "", 0, 0, 0, 8, 100, 0, 0, dtString, 0x12, {}},
    {"StartFlag", "启用", "1", "", 0, 0, 0, 30, 0, 0, 0, dtBoolean, 0x10, {}},
    {"CHGColID", "卡片列ID", "0", "", 0, 0, 0, 31, 0, 0, 0, dtInteger, 0x10, {}},
    {"ColDataType", "列类型", "0", "", 0, 0, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"CHGTableID", "卡片表ID", "70662", "", 0, 0, 0, 33, 0, 0, 0, dtInteger, 0x10, {}},
    {"Spell", "助记码", "''", "", 0, 0, 0, chgitm_Spell, 60, 0, 0, dtString, 0x10, {}},
    {"DPRCTFlag", "影响折旧", "0", "", 0, 0, 0, chgitm_DPRCTFlag, 0, 0, 0, dtBoolean, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, chgitm_Remark, 60, 0, 0, dtString, 0x10, {}},
};

// The values of the card columns that change items name: one column per
// such card column, added by the structure job when an item names a new one.
constexpr TQELTableLabelData kCHGColTable = {"GD_AssetCHGCol", "变动项目字段", tbl_GD_AssetCHGCol, 0, 0, RowClassOf(9), 0,
                                             platform::tkOther, 4, 0};
// The row ID is the one column known at compile time. The value columns depend on the rows of the
// change item table, so code must not take this list for the full set of columns a database has.
constexpr TQELColumnLabelData kCHGColColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
};

// The exchange service's log: one row per exchange file it handled.
constexpr TQELTableLabelData kDECLogTable = {"DEC_LogData", "交换日志", tbl_DEC_LogData, 0, 0, RowClassOf(11), 0,
                                            platform::tkOther, 4, 0};
// The IDs simply count from 1 to 10, so 6 and 8 are the server address and the date here, not a
// code and a name as in the code tables. Logdate is text of 19 characters, room for a form such as
// 2000-01-31 08:05:09, and not a dtDateTime column. G_Id is likewise an ordinary string column
// with the ID 2, unlike the G_id of the bills with the ID -1.
constexpr TQELColumnLabelData kDECLogColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"G_Id", "单据G_Id", "''", "", 0, 0, 0, 2, 50, 0, 0, dtString, 0x10, {}},
    {"FileName", "文件名", "''", "", 0, 0, 0, 3, 255, 0, 0, dtString, 0x10, {}},
    {"ExcState", "执行情况", "''", "", 0, 0, 0, 4, 100, 0, 0, dtString, 0x10, {}},
    {"ActDes", "动作描述", "''", "", 0, 0, 0, 5, 255, 0, 0, dtString, 0x10, {}},
    {"SvrIP", "服务器地址", "''", "", 0, 0, 0, 6, 100, 0, 0, dtString, 0x10, {}},
    {"UserName", "用户", "''", "", 0, 0, 0, 7, 60, 0, 0, dtString, 0x10, {}},
    {"Logdate", "当前日期", "''", "", 0, 0, 0, 8, 19, 0, 0, dtString, 0x10, {}},
    {"Des", "描述", "''", "", 0, 0, 0, 9, 255, 0, 0, dtString, 0x10, {}},
    {"FileID", "文件唯一标识", "''", "", 0, 0, 0, 10, 50, 0, 0, dtString, 0x10, {}},
};

// The order matters: an entry's index is the n its label passes to RowClassOf, so new tables go to
// the end and an entry is not moved. Every column array has the same element type, so a label
// paired with the wrong columns would still compile. The labels are held by address, which is
// sound because they are constants of static duration.
constexpr TQELTableDef kAssetTables[] = {
    {&kCardTable, kCardColumns},
    {&kDecHeadTable, kDecHeadColumns},
    {&kDecItemTable, kDecItemColumns},
    {&kAuditHeadTable, kAuditHeadColumns},
    {&kAuditStepTable, kAuditStepColumns},
    {&kCardItemTable, kCardItemColumns},
    {&kCatalogTable, kCatalogColumns},
    {&kAuditStateTable, kAuditStateColumns},
    {&kCHGItemTable, kCHGItemColumns},
    {&kCHGColTable, kCHGColColumns},
    {&kCardSortTable, kCardSortColumns},
    {&kDECLogTable, kDECLogColumns},
};

// Nothing uses this object by name; its work is done by the constructor, which runs during static
// initialisation when the package is loaded. The tables, the structure version and the service ID
// it receives are compile-time constants, so they are ready by then whatever the order among the
// source files.
const platform::TTableCatalogueRegistrar kAssetCatalogue(kAssetTables, AssetTblbStructVrsn, AssetServiceID);
// Uses the same service ID as the registrar, so caption and tables belong to one service. Within
// this source file it is constructed after the registrar, in the order of definition.
const platform::TServiceCaption kAssetServiceCaption(AssetServiceID, "固定资产管理");

}  // namespace

// The span refers to the static array and copies nothing, so it stays valid for the whole run of
// the program. As the array is a compile-time constant, the function also gives the full list of
// twelve tables when it is called during static initialisation.
std::span<const platform::TQELTableDef> AssetTables() { return kAssetTables; }

}  // namespace assets_jobs
