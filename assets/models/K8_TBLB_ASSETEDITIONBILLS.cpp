// The edition bills' and the configuration bill's table descriptors and
// their registration with the platform's table catalogue.

#include "K8_TBLB_ASSETEDITIONBILLS.h"

#include "K8_TBLB_ASSETBILLS.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"

namespace assets_models {

namespace {

using namespace assets_jobs;
using platform::TQELColumnLabelData;
using platform::TQELTableDef;
using platform::TQELTableLabelData;
using platform::dtBoolean;
using platform::dtDateTime;
using platform::dtFloat;
using platform::dtGuidText;
using platform::dtInteger;
using platform::dtString;

// Row class ID for table number n of the edition bills. The even offsets 2n are left for the
// labels and the odd ones go to the row classes, so the two never meet: n = 40 gives 0x12641000 +
// 80 + 1 = 0x12641051. This file uses 40 to 51, one number per table; reusing one would give two
// tables the same row class, and the compiler would not object.
constexpr uint32_t EditionRowClassOf(int n) { return 0x12641000u + 2u * uint32_t(n) + 1u; }
// Header table of the bill that moves assets from non-operating to operating use. Header tables
// here are marked tkBill and their detail tables tkOther, and each header takes the even number of
// its pair, its detail the next odd one: 40 here, 41 for the lines below.
constexpr TQELTableLabelData kGD_AssetToMNG_H = {"GD_AssetToMNG_H", "资产非转经处理单", tbl_GD_AssetToMNG_H, 0, 0, EditionRowClassOf(40), 0, platform::tkBill, 4, 0};
// The first eleven columns are the same, entry for entry, in all six bill headers of this file, so
// a change to one of them belongs in all six. The eighth value is the column's number, which is
// not its place in the list: BillCode is the third entry but column 6, and the numbers jump from 1
// to 4 and from 6 to 11. G_id has -1 instead of a number, so it cannot be addressed by index like
// its neighbours.
constexpr TQELColumnLabelData kGD_AssetToMNG_HColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"ZTYear", "年度", "0", "", 0, 0, 0, 4, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 100, 0, 0, dtString, 0x12, {}},
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, 11, 0, 0, 0, dtInteger, 0x11, {}},
    {"ConfirmFlag", "确认标志", "0", "", 0, 0, 0, 12, 0, 0, 0, dtBoolean, 0x11, {}},
    {"BillTag", "单据类型", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"Period", "会计期间", "0", "", 0, 0, 0, 14, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    {"G_id", "行GUID", "''", "", 0, 0, 0, -1, 50, 0, 0, dtGuidText, 0x11, {}},
    {"Confirmer", "确认人", "''", "", 0, 0, 0, 16, 100, 0, 0, dtString, 0x10, {}},
    {"ConfirmDate", "确认日期", "", "", 0, 0, 0, 17, 0, 0, 0, dtDateTime, 0x10, {}},
};
// Detail table of the bill above. It is a catalogue table of its own with its own ID and row
// class; the link to the header is made only by the MstrID column in its list.
constexpr TQELTableLabelData kGD_AssetToMNG_I = {"GD_AssetToMNG_I", "资产非转经处理单明细", tbl_GD_AssetToMNG_I, 0, 0, EditionRowClassOf(41), 0, platform::tkOther, 4, 0};
// MstrID names the header table and its column 1, which is RwID there, so each line points at the
// row ID of its bill. CardID refers to the asset card in the same way. AssetCode, AssetName, the
// amounts and UseStateName name no source table, so they are values held on the line itself rather
// than read through CardID. The xz_ column numbers are shared with the disposal, reverse transfer
// and issue lines: renumbering one moves that column in all four tables.
constexpr TQELColumnLabelData kGD_AssetToMNG_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetToMNG_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, xz_CardID, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, xz_AssetCode, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, xz_AssetName, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "历史成本", "0", "", 0, 0, 0, xz_OrgnValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotal", "累计折旧", "0", "", 0, 0, 0, xz_DPRCTTotal, 0, 2, 0, dtFloat, 0x10, {}},
    {"UseState", "使用状况", "0", "", platform::tbl_EnumDict, 1, 35, xz_UseState, 0, 0, 0, dtInteger, 0x10, {}},
    {"UseStateName", "使用状况名称", "''", "", 0, 0, 0, xz_UseStateName, 100, 0, 0, dtString, 0x10, {}},
    {"RefID", "资产类型", "0", "", 0, 0, 0, xz_RefID, 0, 0, 0, dtInteger, 0x10, {}},
    {"RefName", "资产类型名称", "''", "", 0, 0, 0, xz_RefName, 100, 0, 0, dtString, 0x10, {}},
};
// Header of the disposal bill. Its columns do not differ from those of the transfer bill; the
// table ID and row class 42 are what keep the two apart.
constexpr TQELTableLabelData kGD_AssetDispose_H = {"GD_AssetDispose_H", "资产处置单", tbl_GD_AssetDispose_H, 0, 0, EditionRowClassOf(42), 0, platform::tkBill, 4, 0};
// Only the common header columns, with nothing specific to disposal: what is disposed of is
// recorded on the detail lines. OrgID refers to column 1 of the platform's organisation table.
constexpr TQELColumnLabelData kGD_AssetDispose_HColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"ZTYear", "年度", "0", "", 0, 0, 0, 4, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 100, 0, 0, dtString, 0x12, {}},
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, 11, 0, 0, 0, dtInteger, 0x11, {}},
    {"ConfirmFlag", "确认标志", "0", "", 0, 0, 0, 12, 0, 0, 0, dtBoolean, 0x11, {}},
    {"BillTag", "单据类型", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"Period", "会计期间", "0", "", 0, 0, 0, 14, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    {"G_id", "行GUID", "''", "", 0, 0, 0, -1, 50, 0, 0, dtGuidText, 0x11, {}},
    {"Confirmer", "确认人", "''", "", 0, 0, 0, 16, 100, 0, 0, dtString, 0x10, {}},
    {"ConfirmDate", "确认日期", "", "", 0, 0, 0, 17, 0, 0, 0, dtDateTime, 0x10, {}},
};
// Lines of the disposal bill, number 43, giving row class 0x12641057.
constexpr TQELTableLabelData kGD_AssetDispose_I = {"GD_AssetDispose_I", "资产处置单明细", tbl_GD_AssetDispose_I, 0, 0, EditionRowClassOf(43), 0, platform::tkOther, 4, 0};
// Same layout as the transfer lines with one difference in meaning: RefID and RefName hold the
// using department here, while in the other three tables sharing the xz_ numbers they hold the
// asset type. Code that handles these lines in common must look at the table before it interprets
// or displays RefID. The column names no source table in either case, so the catalogue does not
// tell the two uses apart.
constexpr TQELColumnLabelData kGD_AssetDispose_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetDispose_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, xz_CardID, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, xz_AssetCode, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, xz_AssetName, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "历史成本", "0", "", 0, 0, 0, xz_OrgnValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotal", "累计折旧", "0", "", 0, 0, 0, xz_DPRCTTotal, 0, 2, 0, dtFloat, 0x10, {}},
    {"UseState", "使用状况", "0", "", platform::tbl_EnumDict, 1, 35, xz_UseState, 0, 0, 0, dtInteger, 0x10, {}},
    {"UseStateName", "使用状况名称", "''", "", 0, 0, 0, xz_UseStateName, 100, 0, 0, dtString, 0x10, {}},
    {"RefID", "使用部门", "0", "", 0, 0, 0, xz_RefID, 0, 0, 0, dtInteger, 0x10, {}},
    {"RefName", "使用部门名称", "''", "", 0, 0, 0, xz_RefName, 100, 0, 0, dtString, 0x10, {}},
};
// Header of the transfer in the opposite direction, from operating back to non-operating use. The
// two directions are separate tables rather than one table with a direction column.
constexpr TQELTableLabelData kGD_AssetToUnMNG_H = {"GD_AssetToUnMNG_H", "资产经转非处理单", tbl_GD_AssetToUnMNG_H, 0, 0, EditionRowClassOf(44), 0, platform::tkBill, 4, 0};
// Again just the common header columns. ConfirmFlag starts at 0, so a new bill is unconfirmed;
// Confirmer and ConfirmDate are the columns that go with it.
constexpr TQELColumnLabelData kGD_AssetToUnMNG_HColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"ZTYear", "年度", "0", "", 0, 0, 0, 4, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 100, 0, 0, dtString, 0x12, {}},
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, 11, 0, 0, 0, dtInteger, 0x11, {}},
    {"ConfirmFlag", "确认标志", "0", "", 0, 0, 0, 12, 0, 0, 0, dtBoolean, 0x11, {}},
    {"BillTag", "单据类型", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"Period", "会计期间", "0", "", 0, 0, 0, 14, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    {"G_id", "行GUID", "''", "", 0, 0, 0, -1, 50, 0, 0, dtGuidText, 0x11, {}},
    {"Confirmer", "确认人", "''", "", 0, 0, 0, 16, 100, 0, 0, dtString, 0x10, {}},
    {"ConfirmDate", "确认日期", "", "", 0, 0, 0, 17, 0, 0, 0, dtDateTime, 0x10, {}},
};
// Lines of the reverse transfer, number 45, giving row class 0x1264105B.
constexpr TQELTableLabelData kGD_AssetToUnMNG_I = {"GD_AssetToUnMNG_I", "资产经转非处理单明细", tbl_GD_AssetToUnMNG_I, 0, 0, EditionRowClassOf(45), 0, platform::tkOther, 4, 0};
// Matches the lines of the forward transfer column for column, RefID as asset type included; only
// the table that MstrID points to differs. Copying a list for a new bill therefore means changing
// that reference, or the lines would be tied to another bill's header.
constexpr TQELColumnLabelData kGD_AssetToUnMNG_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetToUnMNG_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, xz_CardID, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, xz_AssetCode, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, xz_AssetName, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "历史成本", "0", "", 0, 0, 0, xz_OrgnValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotal", "累计折旧", "0", "", 0, 0, 0, xz_DPRCTTotal, 0, 2, 0, dtFloat, 0x10, {}},
    {"UseState", "使用状况", "0", "", platform::tbl_EnumDict, 1, 35, xz_UseState, 0, 0, 0, dtInteger, 0x10, {}},
    {"UseStateName", "使用状况名称", "''", "", 0, 0, 0, xz_UseStateName, 100, 0, 0, dtString, 0x10, {}},
    {"RefID", "资产类型", "0", "", 0, 0, 0, xz_RefID, 0, 0, 0, dtInteger, 0x10, {}},
    {"RefName", "资产类型名称", "''", "", 0, 0, 0, xz_RefName, 100, 0, 0, dtString, 0x10, {}},
};
// Header of the issue bill, by which a department takes assets into use. It is the first header
// here with columns beyond the common eleven.
constexpr TQELTableLabelData kGD_AssetUsed_H = {"GD_AssetUsed_H", "资产领用单", tbl_GD_AssetUsed_H, 0, 0, EditionRowClassOf(46), 0, platform::tkBill, 4, 0};
// The receiving department takes three columns: RecvID refers to column 1 of tbl_JC_BM, and
// RecvCode and RecvName to its columns 6 and 8. All three carry the same group number, 1, just
// before the type, which ties the code and name to the row that RecvID selects. RecvText, the
// receiving person, is plain text with no reference. The used_ numbers belong to this header; the
// lines number their own receiver columns with xz_ constants.
constexpr TQELColumnLabelData kGD_AssetUsed_HColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"ZTYear", "年度", "0", "", 0, 0, 0, 4, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 100, 0, 0, dtString, 0x12, {}},
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, 11, 0, 0, 0, dtInteger, 0x11, {}},
    {"ConfirmFlag", "确认标志", "0", "", 0, 0, 0, 12, 0, 0, 0, dtBoolean, 0x11, {}},
    {"BillTag", "单据类型", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"Period", "会计期间", "0", "", 0, 0, 0, 14, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    {"G_id", "行GUID", "''", "", 0, 0, 0, -1, 50, 0, 0, dtGuidText, 0x11, {}},
    {"Confirmer", "确认人", "''", "", 0, 0, 0, 16, 100, 0, 0, dtString, 0x10, {}},
    {"ConfirmDate", "确认日期", "", "", 0, 0, 0, 17, 0, 0, 0, dtDateTime, 0x10, {}},
    {"IsUsed", "已领用资产", "0", "", 0, 0, 0, used_IsUsed, 0, 0, 0, dtBoolean, 0x10, {}},
    {"RecvID", "领用部门", "0", "", tbl_JC_BM, 1, 0, used_RecvID, 0, 0, 1, dtInteger, 0x10, {}},
    {"RecvCode", "领用部门编码", "''", "", tbl_JC_BM, 6, 0, used_RecvCode, 50, 0, 1, dtString, 0x30, {}},
    {"RecvName", "领用部门名称", "''", "", tbl_JC_BM, 8, 0, used_RecvName, 100, 0, 1, dtString, 0x30, {}},
    {"RecvText", "领用人", "''", "", 0, 0, 0, used_RecvText, 100, 0, 0, dtString, 0x10, {}},
};
// Lines of the issue bill, number 47, giving row class 0x1264105F.
constexpr TQELTableLabelData kGD_AssetUsed_I = {"GD_AssetUsed_I", "资产领用单明细", tbl_GD_AssetUsed_I, 0, 0, EditionRowClassOf(47), 0, platform::tkOther, 4, 0};
// Starts with the eleven columns of the transfer lines and adds the current department, the
// specification and the receiver. Both departments come from tbl_JC_BM, so the group number must
// separate them: 1 for BMID, BMCode and BMName, 2 for RecvID, RecvCode and RecvName. With one
// number for both, the current and the receiving department could not be told apart as references.
// The receiver is group 1 in the header but group 2 here, since numbers count within one table.
constexpr TQELColumnLabelData kGD_AssetUsed_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetUsed_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, xz_CardID, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, xz_AssetCode, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, xz_AssetName, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "历史成本", "0", "", 0, 0, 0, xz_OrgnValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotal", "累计折旧", "0", "", 0, 0, 0, xz_DPRCTTotal, 0, 2, 0, dtFloat, 0x10, {}},
    {"UseState", "使用状况", "0", "", platform::tbl_EnumDict, 1, 35, xz_UseState, 0, 0, 0, dtInteger, 0x10, {}},
    {"UseStateName", "使用状况名称", "''", "", 0, 0, 0, xz_UseStateName, 100, 0, 0, dtString, 0x10, {}},
    {"RefID", "资产类型", "0", "", 0, 0, 0, xz_RefID, 0, 0, 0, dtInteger, 0x10, {}},
    {"RefName", "资产类型名称", "''", "", 0, 0, 0, xz_RefName, 100, 0, 0, dtString, 0x10, {}},
    {"BMID", "当前部门", "0", "", tbl_JC_BM, 1, 0, xz_BMID, 0, 0, 1, dtInteger, 0x10, {}},
    {"BMCode", "当前部门编码", "''", "", tbl_JC_BM, 6, 0, xz_BMCode, 50, 0, 1, dtString, 0x30, {}},
    {"BMName", "当前部门名称", "''", "", tbl_JC_BM, 8, 0, xz_BMName, 100, 0, 1, dtString, 0x30, {}},
    {"CardText", "规格型号", "''", "", 0, 0, 0, xz_CardText, 100, 0, 0, dtString, 0x10, {}},
    {"RecvID", "领用部门", "0", "", tbl_JC_BM, 1, 0, xz_RecvID, 0, 0, 2, dtInteger, 0x10, {}},
    {"RecvCode", "领用部门编码", "''", "", tbl_JC_BM, 6, 0, xz_RecvCode, 50, 0, 2, dtString, 0x30, {}},
    {"RecvName", "领用部门名称", "''", "", tbl_JC_BM, 8, 0, xz_RecvName, 100, 0, 2, dtString, 0x30, {}},
    {"RecvText", "领用人", "''", "", 0, 0, 0, xz_RecvText, 100, 0, 0, dtString, 0x10, {}},
};
// Header of the bill that hands in income earned from assets. It deals with amounts and income
// bills, not with asset cards.
constexpr TQELTableLabelData kGD_AssetHandIn_H = {"GD_AssetHandIn_H", "资产收益上缴单", tbl_GD_AssetHandIn_H, 0, 0, EditionRowClassOf(48), 0, platform::tkBill, 4, 0};
// IncomeValue and SrcBillCode use literal column numbers, 32 and 33, which hold for this table
// only: in the detail table 32 is RefRwID and IncomeValue is 34. A number taken from the header
// must not be used on a line.
constexpr TQELColumnLabelData kGD_AssetHandIn_HColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"ZTYear", "年度", "0", "", 0, 0, 0, 4, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 100, 0, 0, dtString, 0x12, {}},
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, 11, 0, 0, 0, dtInteger, 0x11, {}},
    {"ConfirmFlag", "确认标志", "0", "", 0, 0, 0, 12, 0, 0, 0, dtBoolean, 0x11, {}},
    {"BillTag", "单据类型", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"Period", "会计期间", "0", "", 0, 0, 0, 14, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    {"G_id", "行GUID", "''", "", 0, 0, 0, -1, 50, 0, 0, dtGuidText, 0x11, {}},
    {"Confirmer", "确认人", "''", "", 0, 0, 0, 16, 100, 0, 0, dtString, 0x10, {}},
    {"ConfirmDate", "确认日期", "", "", 0, 0, 0, 17, 0, 0, 0, dtDateTime, 0x10, {}},
    {"IncomeValue", "上缴金额", "0", "", 0, 0, 0, 32, 0, 2, 0, dtFloat, 0x10, {}},
    {"SrcBillCode", "收益单据编号", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
};
// Lines of the hand-in bill, number 49, giving row class 0x12641063.
constexpr TQELTableLabelData kGD_AssetHandIn_I = {"GD_AssetHandIn_I", "资产收益上缴单明细", tbl_GD_AssetHandIn_I, 0, 0, EditionRowClassOf(49), 0, platform::tkOther, 4, 0};
// RefRwID points to the row ID of an income bill, a table declared with the asset bills, which is
// one reason for including their header. SrcBillCode names no source table, so it is the line's
// own copy of the income bill's code and does not follow RefRwID by itself.
constexpr TQELColumnLabelData kGD_AssetHandIn_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetHandIn_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"RefRwID", "收益单据", "0", "", tbl_GD_AssetIncome, 1, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"SrcBillCode", "收益单据编号", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
    {"IncomeValue", "上缴金额", "0", "", 0, 0, 0, 34, 0, 2, 0, dtFloat, 0x10, {}},
};
// Header of the configuration bill, which joins one main asset with its attached assets: the main
// card is in the header, the attached ones are the lines.
constexpr TQELTableLabelData kGD_AssertConfig_H = {"GD_AssertConfig_H", "资产配置单", tbl_GD_AssertConfig_H, 0, 0, EditionRowClassOf(50), 0, platform::tkBill, 4, 0};
// CardID is the main card; code, name, model and original value beside it are the bill's own
// values, without a source table. The using department is different: DeptCode and DeptName are
// tied to tbl_JC_BM through group 1, like the receiver of the issue bill. The cfgh_ numbers are
// for this header and the cfgi_ ones for its lines, so the two sets are not interchangeable.
constexpr TQELColumnLabelData kGD_AssertConfig_HColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"ZTYear", "年度", "0", "", 0, 0, 0, 4, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 100, 0, 0, dtString, 0x12, {}},
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, 11, 0, 0, 0, dtInteger, 0x11, {}},
    {"ConfirmFlag", "确认标志", "0", "", 0, 0, 0, 12, 0, 0, 0, dtBoolean, 0x11, {}},
    {"BillTag", "单据类型", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"Period", "会计期间", "0", "", 0, 0, 0, 14, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    {"G_id", "行GUID", "''", "", 0, 0, 0, -1, 50, 0, 0, dtGuidText, 0x11, {}},
    {"Confirmer", "确认人", "''", "", 0, 0, 0, 16, 100, 0, 0, dtString, 0x10, {}},
    {"ConfirmDate", "确认日期", "", "", 0, 0, 0, 17, 0, 0, 0, dtDateTime, 0x10, {}},
    {"CardID", "主卡片", "0", "", tbl_GD_AssetCard_H, 1, 0, cfgh_CardID, 0, 0, 0, dtInteger, 0x10, {}},
    {"CardCode", "资产编号", "''", "", 0, 0, 0, cfgh_CardCode, 100, 0, 0, dtString, 0x10, {}},
    {"CardName", "资产名称", "''", "", 0, 0, 0, cfgh_CardName, 100, 0, 0, dtString, 0x10, {}},
    {"CardSpec", "型号", "''", "", 0, 0, 0, cfgh_CardModelSize, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "原值", "0", "", 0, 0, 0, cfgh_OrgnValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"DeptID", "使用部门", "0", "", tbl_JC_BM, 1, 0, cfgh_DeptID, 0, 0, 1, dtInteger, 0x10, {}},
    {"DeptCode", "使用部门编码", "''", "", tbl_JC_BM, 6, 0, cfgh_DeptCode, 50, 0, 1, dtString, 0x30, {}},
    {"DeptName", "使用部门名称", "''", "", tbl_JC_BM, 8, 0, cfgh_DeptName, 100, 0, 1, dtString, 0x30, {}},
    {"Place", "存放地点", "''", "", 0, 0, 0, cfgh_Place, 100, 0, 0, dtString, 0x10, {}},
};
// Lines of the configuration bill, number 51, the highest in use here, giving row class
// 0x12641067. A further table in this file would need a number that no other label class has.
constexpr TQELTableLabelData kGD_AssertConfig_I = {"GD_AssertConfig_I", "资产配置单明细", tbl_GD_AssertConfig_I, 0, 0, EditionRowClassOf(51), 0, platform::tkOther, 4, 0};
// One attached asset per line. CardStateName refers to column 8 of the enumeration table and
// shares group 1 with CardState, whereas UseStateName on the transfer, disposal and issue lines is
// a plain text column with no reference. IsNew starts at 0, so a line counts as an existing asset
// unless it is marked.
constexpr TQELColumnLabelData kGD_AssertConfig_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssertConfig_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"ChildCardID", "附属资产", "0", "", tbl_GD_AssetCard_H, 1, 0, cfgi_ChildCardID, 0, 0, 0, dtInteger, 0x10, {}},
    {"ChildCode", "资产编号", "''", "", 0, 0, 0, cfgi_ChildCode, 100, 0, 0, dtString, 0x10, {}},
    {"ChildName", "资产名称", "''", "", 0, 0, 0, cfgi_ChildName, 100, 0, 0, dtString, 0x10, {}},
    {"ChildSpec", "型号", "''", "", 0, 0, 0, cfgi_ChildModelSize, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "原值", "0", "", 0, 0, 0, cfgi_OrgnValue, 0, 2, 0, dtFloat, 0x10, {}},
    {"IsNew", "新增", "0", "", 0, 0, 0, cfgi_IsNew, 0, 0, 0, dtBoolean, 0x10, {}},
    {"CardState", "使用状态", "0", "", platform::tbl_EnumDict, 1, 0, cfgi_CardState, 0, 0, 1, dtInteger, 0x10, {}},
    {"CardStateName", "使用状态名称", "''", "", platform::tbl_EnumDict, 8, 0, cfgi_CardStateName, 100, 0, 1, dtString, 0x30, {}},
};
// Pairs each label with its column list, in the order of the row class numbers 40 to 51, each
// header directly before its lines. The pairing is by hand and all the lists have the same element
// type, so a label set beside the wrong list still compiles. A table described above but left out
// here reaches neither the catalogue nor callers of AssetEditionBillTables.
constexpr TQELTableDef kTables[] = {
    {&kGD_AssetToMNG_H, kGD_AssetToMNG_HColumns},
    {&kGD_AssetToMNG_I, kGD_AssetToMNG_IColumns},
    {&kGD_AssetDispose_H, kGD_AssetDispose_HColumns},
    {&kGD_AssetDispose_I, kGD_AssetDispose_IColumns},
    {&kGD_AssetToUnMNG_H, kGD_AssetToUnMNG_HColumns},
    {&kGD_AssetToUnMNG_I, kGD_AssetToUnMNG_IColumns},
    {&kGD_AssetUsed_H, kGD_AssetUsed_HColumns},
    {&kGD_AssetUsed_I, kGD_AssetUsed_IColumns},
    {&kGD_AssetHandIn_H, kGD_AssetHandIn_HColumns},
    {&kGD_AssetHandIn_I, kGD_AssetHandIn_IColumns},
    {&kGD_AssertConfig_H, kGD_AssertConfig_HColumns},
    {&kGD_AssertConfig_I, kGD_AssertConfig_IColumns},
};

// Constructing this object does the registration, so nothing has to call it and nothing refers to
// it by name. kTables is constexpr and therefore complete before any constructor runs. The
// structure version is the constant of the asset bills' header, so raising it there changes the
// version passed for these tables as well.
const platform::TTableCatalogueRegistrar kEditionBillCatalogue(kTables, AssetBillTblbStructVrsn, AssetServiceID);

}  // namespace

// Gives a view of the same array that is registered, twelve entries, without copying. The array
// has static storage, so the span stays valid for the whole run and can be taken even while other
// files' globals are being initialised.
std::span<const platform::TQELTableDef> AssetEditionBillTables() { return kTables; }

}  // namespace assets_models
