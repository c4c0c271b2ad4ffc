// The asset bill tables' descriptors and their registration with the
// platform's table catalogue.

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

// Gives table n an odd row class id: 0 yields 0x12641001, 8 yields 0x12641011 and 25, the highest
// used here, yields 0x12641033. The even ids between them are skipped. Each label below passes a
// different n, equal to the table's index in kBillTables, so an added table continues with 26.
// Reusing a number would give two tables the same row class. The function is constexpr because the
// constexpr labels call it.
constexpr uint32_t RowClassOf(int n) { return 0x12641000u + 2u * uint32_t(n) + 1u; }

// Head of the change bill. A label ties the table's name and caption to its table id, row class
// and kind: heads and single-table bills are tkBill, line tables are tkOther. Being constexpr at
// namespace scope, the label has a fixed address that kBillTables can store.
constexpr TQELTableLabelData kGD_AssetCHG_H = {"GD_AssetCHG_H", "资产变动单", tbl_GD_AssetCHG_H, 0, 0, RowClassOf(0), 0, platform::tkBill, 4, 0};
// The first eleven entries, RwID to ConfirmDate, recur by name in each of the fourteen tkBill
// tables, so a change to a shared column has to be repeated in all of them. The eighth value does
// not follow the list position: G_id has -1 and stands between 15 and 16. Apart from that, no
// value in this place repeats within a table. A change bill concerns one card, which is why CardID
// sits in the head and the changed items in the lines.
constexpr TQELColumnLabelData kGD_AssetCHG_HColumns[] = {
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
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, 34, 100, 0, 0, dtString, 0x10, {}},
    {"CHGKind", "变动类型", "0", "", 0, 0, 0, 35, 0, 0, 0, dtInteger, 0x10, {}},
    {"SrcBillModel", "来源单据模型", "0", "", 0, 0, 0, 36, 0, 0, 0, dtInteger, 0x10, {}},
};
// Lines of the change bill, one row per changed item of the card named in the head. Line tables
// are tkOther and lack the shared bill columns; year, unit, confirmation and period have to be
// read from the head row.
constexpr TQELTableLabelData kGD_AssetCHG_I = {"GD_AssetCHG_I", "资产变动单明细", tbl_GD_AssetCHG_I, 0, 0, RowClassOf(1), 0, platform::tkOther, 4, 0};
// MstrID names the head's table id, and the 1 after it is also the eighth value of RwID in the
// tables here. Before and after values are text, each in three columns (value, code and display
// text), so one row layout serves items of different types. DelValue is the exception, a dtFloat
// for the impairment provided by this bill. CHGItmCode and CHGItmName point at the same table as
// CHGItmID, but with 6 and 8 in place of 1.
constexpr TQELColumnLabelData kGD_AssetCHG_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetCHG_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"CHGItmID", "变动项目", "0", "", tbl_JC_AssetCHGItm, 1, 0, 32, 0, 0, 1, dtInteger, 0x10, {}},
    {"CHGItmCode", "变动项目标识", "''", "", tbl_JC_AssetCHGItm, 6, 0, 33, 100, 0, 1, dtString, 0x30, {}},
    {"CHGItmName", "变动项目名称", "''", "", tbl_JC_AssetCHGItm, 8, 0, 34, 100, 0, 1, dtString, 0x30, {}},
    {"BeforeValue1", "变动前值", "''", "", 0, 0, 0, 35, 100, 0, 0, dtString, 0x10, {}},
    {"BeforeCode", "变动前编码", "''", "", 0, 0, 0, 36, 100, 0, 0, dtString, 0x10, {}},
    {"BeforeValue", "变动前", "''", "", 0, 0, 0, 37, 100, 0, 0, dtString, 0x10, {}},
    {"AfterValue1", "变动后值", "''", "", 0, 0, 0, 38, 100, 0, 0, dtString, 0x10, {}},
    {"AfterCode", "变动后编码", "''", "", 0, 0, 0, 39, 100, 0, 0, dtString, 0x10, {}},
    {"AfterValue", "变动后", "''", "", 0, 0, 0, 40, 100, 0, 0, dtString, 0x10, {}},
    {"DelValue", "本次计提减值", "0", "", 0, 0, 0, 42, 0, 2, 0, dtFloat, 0x10, {}},
};
// Head of the depreciation bill. It holds no card, since one bill covers many cards through its
// lines.
constexpr TQELTableLabelData kGD_AssetDPRCT_H = {"GD_AssetDPRCT_H", "计提折旧单", tbl_GD_AssetDPRCT_H, 0, 0, RowClassOf(2), 0, platform::tkBill, 4, 0};
// Period has 34 as its eighth value here and 14 in the other bill heads, so this block is not an
// exact copy of theirs. DPRCTType points at the shared enumeration table, and the 36 after the
// reference sets it apart from the other two enumeration columns of these tables: SplitType has 37
// and DPRCTWayID has 38.
constexpr TQELColumnLabelData kGD_AssetDPRCT_HColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"ZTYear", "年度", "0", "", 0, 0, 0, 4, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 100, 0, 0, dtString, 0x12, {}},
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, 11, 0, 0, 0, dtInteger, 0x11, {}},
    {"ConfirmFlag", "确认标志", "0", "", 0, 0, 0, 12, 0, 0, 0, dtBoolean, 0x11, {}},
    {"BillTag", "单据类型", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"Period", "会计期间", "0", "", 0, 0, 0, 34, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    {"G_id", "行GUID", "''", "", 0, 0, 0, -1, 50, 0, 0, dtGuidText, 0x11, {}},
    {"Confirmer", "确认人", "''", "", 0, 0, 0, 16, 100, 0, 0, dtString, 0x10, {}},
    {"ConfirmDate", "确认日期", "", "", 0, 0, 0, 17, 0, 0, 0, dtDateTime, 0x10, {}},
    {"DPRCTType", "折旧方式", "0", "", platform::tbl_EnumDict, 1, 36, 32, 0, 0, 0, dtInteger, 0x10, {}},
};
// Lines of the depreciation bill, one row per card.
constexpr TQELTableLabelData kGD_AssetDPRCT_I = {"GD_AssetDPRCT_I", "计提折旧单明细", tbl_GD_AssetDPRCT_I, 0, 0, RowClassOf(3), 0, platform::tkOther, 4, 0};
// OrgnDPRCTValue is captioned as the monthly depreciation, not as an original cost, and
// CurrDPRCTValue as the depreciation of the current period. The two are separate columns, so the
// amount of the period can differ from the regular monthly one, with Remark to explain it. The
// asset's code and name are columns of the row itself, next to the CardID reference.
constexpr TQELColumnLabelData kGD_AssetDPRCT_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetDPRCT_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, 34, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnDPRCTValue", "月折旧额", "0", "", 0, 0, 0, 35, 0, 2, 0, dtFloat, 0x10, {}},
    {"CurrDPRCTValue", "本期折旧", "0", "", 0, 0, 0, 36, 0, 2, 0, dtFloat, 0x10, {}},
    {"Remark", "说明", "''", "", 0, 0, 0, 37, 100, 0, 0, dtString, 0x10, {}},
};
// Head of the split bill, which describes the card being split; the cards that result from it are
// in the lines.
constexpr TQELTableLabelData kGD_AssetSplit_H = {"GD_AssetSplit_H", "卡片拆分单", tbl_GD_AssetSplit_H, 0, 0, RowClassOf(4), 0, platform::tkBill, 4, 0};
// Besides the shared columns, the head holds the figures of the source card: cost, residual value,
// quantity, impairment, accumulated depreciation, net value and monthly depreciation. QTY and
// SplitQTY are dtInteger, whereas the device, stocktaking, disposal and contract lines declare
// their quantities as dtFloat, so a fractional quantity fits there but not here. SplitType is the
// enumeration reference, and SplitTypeName holds its text in the row without a reference of its
// own.
constexpr TQELColumnLabelData kGD_AssetSplit_HColumns[] = {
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
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, 34, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "资产原值", "0", "", 0, 0, 0, 35, 0, 2, 0, dtFloat, 0x10, {}},
    {"RMValue", "预计残值", "0", "", 0, 0, 0, 36, 0, 2, 0, dtFloat, 0x10, {}},
    {"QTY", "数量", "0", "", 0, 0, 0, 37, 0, 0, 0, dtInteger, 0x10, {}},
    {"DeValue", "减值准备", "0", "", 0, 0, 0, 38, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotal", "累计折旧", "0", "", 0, 0, 0, 39, 0, 2, 0, dtFloat, 0x10, {}},
    {"CurrValue", "账面净值", "0", "", 0, 0, 0, 40, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTValue", "月折旧额", "0", "", 0, 0, 0, 41, 0, 2, 0, dtFloat, 0x10, {}},
    {"SplitType", "拆分方式", "0", "", platform::tbl_EnumDict, 1, 37, 42, 0, 0, 0, dtInteger, 0x10, {}},
    {"SplitTypeName", "拆分方式名称", "''", "", 0, 0, 0, 43, 100, 0, 0, dtString, 0x10, {}},
    {"SplitQTY", "拆分数量", "0", "", 0, 0, 0, 44, 0, 0, 0, dtInteger, 0x10, {}},
};
// Lines of the split bill, one row per resulting card.
constexpr TQELTableLabelData kGD_AssetSplit_I = {"GD_AssetSplit_I", "卡片拆分单明细", tbl_GD_AssetSplit_I, 0, 0, RowClassOf(5), 0, platform::tkOther, 4, 0};
// AssetCode and CardID are captioned as the new asset code and the new card id, while the same
// names in the head mean the source card; a query that joins both tables has to qualify them. The
// eighth values differ between the two as well: OrgnValue is 35 in the head and 36 here, QTY 37
// there and 35 here, yet DeValue is 38 in both. CardID carries 0x11 here, where the CardID columns
// of the other tables carry 0x10.
constexpr TQELColumnLabelData kGD_AssetSplit_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetSplit_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"AssetCode", "新资产编号", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, 34, 100, 0, 0, dtString, 0x10, {}},
    {"QTY", "数量", "0", "", 0, 0, 0, 35, 0, 0, 0, dtInteger, 0x10, {}},
    {"OrgnValue", "资产原值", "0", "", 0, 0, 0, 36, 0, 2, 0, dtFloat, 0x10, {}},
    {"RMValue", "预计残值", "0", "", 0, 0, 0, 37, 0, 2, 0, dtFloat, 0x10, {}},
    {"DeValue", "减值准备", "0", "", 0, 0, 0, 38, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotal", "累计折旧", "0", "", 0, 0, 0, 39, 0, 2, 0, dtFloat, 0x10, {}},
    {"CurrValue", "账面净值", "0", "", 0, 0, 0, 40, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTValue", "月折旧额", "0", "", 0, 0, 0, 41, 0, 2, 0, dtFloat, 0x10, {}},
    {"CardID", "新卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, 45, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillStdCode", "标准编号", "''", "", 0, 0, 0, 46, 100, 0, 0, dtString, 0x10, {}},
};
// Head of the workload bill, for assets whose usage is recorded per period.
constexpr TQELTableLabelData kGD_AssetLoad_H = {"GD_AssetLoad_H", "工作量单", tbl_GD_AssetLoad_H, 0, 0, RowClassOf(6), 0, platform::tkBill, 4, 0};
// Only the eleven shared columns: the head adds nothing of its own, and everything about cards and
// workloads is in the lines. The heads of the stocktaking, surplus, shortage and non-operating
// execution bills have the same eleven entries.
constexpr TQELColumnLabelData kGD_AssetLoad_HColumns[] = {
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
// Lines of the workload bill, one row per card.
constexpr TQELTableLabelData kGD_AssetLoad_I = {"GD_AssetLoad_I", "工作量单明细", tbl_GD_AssetLoad_I, 0, 0, RowClassOf(7), 0, platform::tkOther, 4, 0};
// Expected, completed and current workload are three independent dtFloat columns. LoadUnit is free
// text in the row, so amounts of different rows may be in different units and should not be added
// up without comparing it first.
constexpr TQELColumnLabelData kGD_AssetLoad_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetLoad_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, 34, 100, 0, 0, dtString, 0x10, {}},
    {"ExptLoad", "预计工作量", "0", "", 0, 0, 0, 35, 0, 2, 0, dtFloat, 0x10, {}},
    {"CmpltLoad", "已完成工作量", "0", "", 0, 0, 0, 36, 0, 2, 0, dtFloat, 0x10, {}},
    {"LoadUnit", "工作量单位", "''", "", 0, 0, 0, 37, 100, 0, 0, dtString, 0x10, {}},
    {"CurrLoad", "本期工作量", "0", "", 0, 0, 0, 38, 0, 2, 0, dtFloat, 0x10, {}},
};
// Head of the device replacement bill. Like the change and split bills it concerns a single card,
// with the devices of that card in the lines.
constexpr TQELTableLabelData kGD_AssetCHGDvc_H = {"GD_AssetCHGDvc_H", "设备更换单", tbl_GD_AssetCHGDvc_H, 0, 0, RowClassOf(8), 0, platform::tkBill, 4, 0};
// The figures come in three groups. The plain names hold the state before the replacement, the New
// names the state after it, and the CHG names the difference. The groups are not symmetric: cost,
// impairment, residual value, rate, monthly depreciation, accumulated depreciation and net value
// have a New column, while the residual rate, the depreciation method and the month counts do not,
// and only cost and accumulated depreciation have a CHG column. Code that builds column names by
// prefix has to allow for the missing ones.
constexpr TQELColumnLabelData kGD_AssetCHGDvc_HColumns[] = {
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
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, 34, 100, 0, 0, dtString, 0x10, {}},
    {"DPRCTWayID", "折旧方法", "0", "", platform::tbl_EnumDict, 1, 38, 35, 0, 0, 0, dtInteger, 0x10, {}},
    {"DPRCTWayName", "折旧方法名称", "''", "", 0, 0, 0, 36, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "资产原值", "0", "", 0, 0, 0, 37, 0, 2, 0, dtFloat, 0x10, {}},
    {"DeValue", "减值准备", "0", "", 0, 0, 0, 38, 0, 2, 0, dtFloat, 0x10, {}},
    {"RMValueRate", "残值率", "0", "", 0, 0, 0, 39, 0, 2, 0, dtFloat, 0x10, {}},
    {"RMValue", "预计残值", "0", "", 0, 0, 0, 40, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTRate", "折旧率", "0", "", 0, 0, 0, 41, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTValue", "月折旧额", "0", "", 0, 0, 0, 42, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotal", "累计折旧", "0", "", 0, 0, 0, 43, 0, 2, 0, dtFloat, 0x10, {}},
    {"CurrValue", "账面净值", "0", "", 0, 0, 0, 44, 0, 2, 0, dtFloat, 0x10, {}},
    {"ExptMonth", "使用寿命（月）", "0", "", 0, 0, 0, 45, 0, 0, 0, dtInteger, 0x10, {}},
    {"UsedMonth", "已使用月数", "0", "", 0, 0, 0, 46, 0, 0, 0, dtInteger, 0x10, {}},
    {"NewOrgnValue", "更换后原值", "0", "", 0, 0, 0, 47, 0, 2, 0, dtFloat, 0x10, {}},
    {"NewDeValue", "更换后减值准备", "0", "", 0, 0, 0, 48, 0, 2, 0, dtFloat, 0x10, {}},
    {"NewRMValue", "更换后残值", "0", "", 0, 0, 0, 49, 0, 2, 0, dtFloat, 0x10, {}},
    {"NewDPRCTRate", "更换后折旧率", "0", "", 0, 0, 0, 50, 0, 2, 0, dtFloat, 0x10, {}},
    {"NewDPRCTValue", "更换后月折旧额", "0", "", 0, 0, 0, 51, 0, 2, 0, dtFloat, 0x10, {}},
    {"NewDPRCTTotal", "更换后累计折旧", "0", "", 0, 0, 0, 52, 0, 2, 0, dtFloat, 0x10, {}},
    {"NewCurrValue", "更换后净值", "0", "", 0, 0, 0, 53, 0, 2, 0, dtFloat, 0x10, {}},
    {"CHGOrgnValue", "原值变动", "0", "", 0, 0, 0, 54, 0, 2, 0, dtFloat, 0x10, {}},
    {"CHGDPRCTTotal", "累计折旧变动", "0", "", 0, 0, 0, 55, 0, 2, 0, dtFloat, 0x10, {}},
};
// Lines of the device replacement bill, one row per device.
constexpr TQELTableLabelData kGD_AssetCHGDvc_I = {"GD_AssetCHGDvc_I", "设备更换单明细", tbl_GD_AssetCHGDvc_I, 0, 0, RowClassOf(9), 0, platform::tkOther, 4, 0};
// Each device has its own quantity and amounts plus a second set for the part taken away: QTY
// pairs with RemoveQTY, and OrgnValue, DeValue, RMValue, DPRCTValue, DPRCTTotal and CurrValue pair
// with a name that starts with Rm. A partial removal can therefore be stored beside the full
// figures. FromCard marks a device taken from the card, and EqRwID is captioned as the id of the
// card's device, but it names no referenced table. CardStateCode is a dtInteger, although the
// other columns ending in Code are strings.
constexpr TQELColumnLabelData kGD_AssetCHGDvc_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetCHGDvc_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"StdName", "设备名称", "''", "", 0, 0, 0, 32, 100, 0, 0, dtString, 0x10, {}},
    {"Spec", "规格型号", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
    {"QTY", "数量", "0", "", 0, 0, 0, 36, 0, 2, 0, dtFloat, 0x10, {}},
    {"OrgnValue", "原值", "0", "", 0, 0, 0, 37, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTValue", "月折旧额", "0", "", 0, 0, 0, 38, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotal", "累计折旧", "0", "", 0, 0, 0, 39, 0, 2, 0, dtFloat, 0x10, {}},
    {"DeValue", "减值准备", "0", "", 0, 0, 0, 41, 0, 2, 0, dtFloat, 0x10, {}},
    {"RMValue", "预计残值", "0", "", 0, 0, 0, 42, 0, 2, 0, dtFloat, 0x10, {}},
    {"CurrValue", "账面净值", "0", "", 0, 0, 0, 43, 0, 2, 0, dtFloat, 0x10, {}},
    {"CardStateCode", "设备状态", "0", "", 0, 0, 0, 46, 0, 0, 0, dtInteger, 0x10, {}},
    {"CardStateName", "状态", "''", "", 0, 0, 0, 47, 100, 0, 0, dtString, 0x10, {}},
    {"RemoveQTY", "减少数量", "0", "", 0, 0, 0, 48, 0, 2, 0, dtFloat, 0x10, {}},
    {"RmOrgnValue", "减少原值", "0", "", 0, 0, 0, 49, 0, 2, 0, dtFloat, 0x10, {}},
    {"RmDeValue", "减少减值准备", "0", "", 0, 0, 0, 50, 0, 2, 0, dtFloat, 0x10, {}},
    {"RmRMValue", "减少残值", "0", "", 0, 0, 0, 51, 0, 2, 0, dtFloat, 0x10, {}},
    {"RmDPRCTValue", "减少月折旧额", "0", "", 0, 0, 0, 52, 0, 2, 0, dtFloat, 0x10, {}},
    {"RmDPRCTTotal", "减少累计折旧", "0", "", 0, 0, 0, 53, 0, 2, 0, dtFloat, 0x10, {}},
    {"RmCurrValue", "减少净值", "0", "", 0, 0, 0, 54, 0, 2, 0, dtFloat, 0x10, {}},
    {"FromCard", "取自卡片", "0", "", 0, 0, 0, 55, 0, 0, 0, dtBoolean, 0x10, {}},
    {"EqRwID", "卡片设备ID", "0", "", 0, 0, 0, 56, 0, 0, 0, dtInteger, 0x10, {}},
};
// Head of the stocktaking bill. Surplus and shortage have bills of their own further down, with
// separate table ids and row classes.
constexpr TQELTableLabelData kGD_AssetCheck_H = {"GD_AssetCheck_H", "资产盘点单", tbl_GD_AssetCheck_H, 0, 0, RowClassOf(10), 0, platform::tkBill, 4, 0};
// Just the shared columns, as in the workload head. OrgID points at the unit table; it is the kind
// of column that the source-bill condition in the model rules uses to restrict a selection to the
// login unit.
constexpr TQELColumnLabelData kGD_AssetCheck_HColumns[] = {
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
// Lines of the stocktaking bill, one row per card counted.
constexpr TQELTableLabelData kGD_AssetCheck_I = {"GD_AssetCheck_I", "资产盘点单明细", tbl_GD_AssetCheck_I, 0, 0, RowClassOf(11), 0, platform::tkOther, 4, 0};
// The row holds the card's figures as columns of its own, so the list can be read without joining
// the card table. CheckFlag is declared dtFloat, unlike ConfirmFlag and FromCard, which are
// dtBoolean, so it has to be read as a number. There is a QTY here but no CheckQTY; that name
// belongs to the surplus and shortage lines.
constexpr TQELColumnLabelData kGD_AssetCheck_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetCheck_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, 34, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "资产原值", "0", "", 0, 0, 0, 35, 0, 2, 0, dtFloat, 0x10, {}},
    {"RMValue", "预计残值", "0", "", 0, 0, 0, 36, 0, 2, 0, dtFloat, 0x10, {}},
    {"DeValue", "减值准备", "0", "", 0, 0, 0, 37, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotal", "累计折旧", "0", "", 0, 0, 0, 38, 0, 2, 0, dtFloat, 0x10, {}},
    {"CurrValue", "账面净值", "0", "", 0, 0, 0, 39, 0, 2, 0, dtFloat, 0x10, {}},
    {"Spec", "规格型号", "''", "", 0, 0, 0, 40, 100, 0, 0, dtString, 0x10, {}},
    {"QTY", "数量", "0", "", 0, 0, 0, 41, 0, 2, 0, dtFloat, 0x10, {}},
    {"CheckFlag", "盘点标志", "0", "", 0, 0, 0, 42, 0, 2, 0, dtFloat, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, 43, 100, 0, 0, dtString, 0x10, {}},
};
// Head of the surplus bill, for assets found in a count.
constexpr TQELTableLabelData kGD_AssetCheckIn_H = {"GD_AssetCheckIn_H", "资产盘盈单", tbl_GD_AssetCheckIn_H, 0, 0, RowClassOf(12), 0, platform::tkBill, 4, 0};
// The shared columns alone. ConfirmFlag, Confirmer and ConfirmDate stand together in each bill
// head and record whether, by whom and when the bill was confirmed; the model rules refuse changes
// to a confirmed bill and its deletion with messages of their own.
constexpr TQELColumnLabelData kGD_AssetCheckIn_HColumns[] = {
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
// Lines of the surplus bill, one row per asset.
constexpr TQELTableLabelData kGD_AssetCheckIn_I = {"GD_AssetCheckIn_I", "资产盘盈单明细", tbl_GD_AssetCheckIn_I, 0, 0, RowClassOf(13), 0, platform::tkOther, 4, 0};
// The eighth value jumps from 34 to 47 and must not be taken from the stocktaking lines, where the
// same names have other values: Spec is 40 there and 48 here, OrgnValue 35 there and 49 here.
// Values of this kind are meaningful only together with their table. Net value has no column in
// this table.
constexpr TQELColumnLabelData kGD_AssetCheckIn_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetCheckIn_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, 34, 100, 0, 0, dtString, 0x10, {}},
    {"CheckQTY", "盘点数量", "0", "", 0, 0, 0, 47, 0, 2, 0, dtFloat, 0x10, {}},
    {"Spec", "规格型号", "''", "", 0, 0, 0, 48, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "资产原值", "0", "", 0, 0, 0, 49, 0, 2, 0, dtFloat, 0x10, {}},
    {"RMValue", "预计残值", "0", "", 0, 0, 0, 50, 0, 2, 0, dtFloat, 0x10, {}},
    {"DeValue", "减值准备", "0", "", 0, 0, 0, 51, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotal", "累计折旧", "0", "", 0, 0, 0, 52, 0, 2, 0, dtFloat, 0x10, {}},
};
// Head of the shortage bill, the counterpart of the surplus bill for assets missing in a count.
constexpr TQELTableLabelData kGD_AssetCheckOut_H = {"GD_AssetCheckOut_H", "资产盘亏单", tbl_GD_AssetCheckOut_H, 0, 0, RowClassOf(14), 0, platform::tkBill, 4, 0};
// The same eleven entries as in the surplus head. The two bills are told apart by their table, so
// the row does not need a column for the direction.
constexpr TQELColumnLabelData kGD_AssetCheckOut_HColumns[] = {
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
// Lines of the shortage bill, one row per asset.
constexpr TQELTableLabelData kGD_AssetCheckOut_I = {"GD_AssetCheckOut_I", "资产盘亏单明细", tbl_GD_AssetCheckOut_I, 0, 0, RowClassOf(15), 0, platform::tkOther, 4, 0};
// These entries match the surplus lines one for one, with the same eighth values from 32 to 52,
// except that MstrID points at the shortage head and CurrValue is added at the end with 53. A
// column changed in one of the two arrays usually has to be changed in the other to keep them
// parallel.
constexpr TQELColumnLabelData kGD_AssetCheckOut_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetCheckOut_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, 34, 100, 0, 0, dtString, 0x10, {}},
    {"CheckQTY", "盘点数量", "0", "", 0, 0, 0, 47, 0, 2, 0, dtFloat, 0x10, {}},
    {"Spec", "规格型号", "''", "", 0, 0, 0, 48, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "资产原值", "0", "", 0, 0, 0, 49, 0, 2, 0, dtFloat, 0x10, {}},
    {"RMValue", "预计残值", "0", "", 0, 0, 0, 50, 0, 2, 0, dtFloat, 0x10, {}},
    {"DeValue", "减值准备", "0", "", 0, 0, 0, 51, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotal", "累计折旧", "0", "", 0, 0, 0, 52, 0, 2, 0, dtFloat, 0x10, {}},
    {"CurrValue", "账面净值", "0", "", 0, 0, 0, 53, 0, 2, 0, dtFloat, 0x10, {}},
};
// The repair bill fits in one table: it is tkBill, has no line table, and each row is a complete
// bill for one card.
constexpr TQELTableLabelData kGD_AssetWX = {"GD_AssetWX", "资产维修单", tbl_GD_AssetWX, 0, 0, RowClassOf(16), 0, platform::tkBill, 4, 0};
// Cost, depreciation rate and monthly depreciation each appear twice, once as they stood before
// the repair and once with the prefix WX for the values after it. Accumulated depreciation,
// residual value and net value are not recorded. The period of the repair is in StartDay and
// EndDay, whereas the lease bill below calls its dates StartDate and EndDate, so a query written
// for one fails on the other.
constexpr TQELColumnLabelData kGD_AssetWXColumns[] = {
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
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, 38, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, 39, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, 40, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "资产原值", "0", "", 0, 0, 0, 41, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTRate", "折旧率", "0", "", 0, 0, 0, 42, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTValue", "月折旧额", "0", "", 0, 0, 0, 43, 0, 2, 0, dtFloat, 0x10, {}},
    {"WXOrgnValue", "维修后原值", "0", "", 0, 0, 0, 44, 0, 2, 0, dtFloat, 0x10, {}},
    {"WXDPRCTRate", "维修后折旧率", "0", "", 0, 0, 0, 45, 0, 2, 0, dtFloat, 0x10, {}},
    {"WXDPRCTValue", "维修后月折旧额", "0", "", 0, 0, 0, 46, 0, 2, 0, dtFloat, 0x10, {}},
    {"WXReason", "维修原因", "''", "", 0, 0, 0, 47, 100, 0, 0, dtString, 0x10, {}},
    {"WXContent", "维修内容", "''", "", 0, 0, 0, 48, 100, 0, 0, dtString, 0x10, {}},
    {"StartDay", "开始日期", "", "", 0, 0, 0, 49, 0, 0, 0, dtDateTime, 0x10, {}},
    {"EndDay", "结束日期", "", "", 0, 0, 0, 50, 0, 0, 0, dtDateTime, 0x10, {}},
    {"WXRate", "维修费率", "0", "", 0, 0, 0, 51, 0, 2, 0, dtFloat, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, 52, 100, 0, 0, dtString, 0x10, {}},
};
// One table for assets rented out, lent or invested, as its caption says. The name has no _H
// ending, yet it acts as a head too: the contract lines further down refer to it through their
// MstrID.
constexpr TQELTableLabelData kGD_AssetFZJ = {"GD_AssetFZJ", "资产出租出借投资单", tbl_GD_AssetFZJ, 0, 0, RowClassOf(17), 0, platform::tkBill, 4, 0};
// ModelID is stored in the row, which lets bills of different models share this table; a query for
// one kind of bill needs a condition on it. The row also has a CardID with code, name and cost,
// while the contract lines have their own CardID, so a bill can name a card in either place.
// FZJCode and ContractCode are numbers of their own beside BillCode.
constexpr TQELColumnLabelData kGD_AssetFZJColumns[] = {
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
    {"ModelID", "模型", "0", "", 0, 0, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, 38, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, 39, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, 40, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "资产原值", "0", "", 0, 0, 0, 41, 0, 2, 0, dtFloat, 0x10, {}},
    {"FZJCode", "非转经编号", "''", "", 0, 0, 0, 42, 100, 0, 0, dtString, 0x10, {}},
    {"AssetEvalValue", "评估价值", "0", "", 0, 0, 0, 43, 0, 2, 0, dtFloat, 0x10, {}},
    {"ContractCode", "合同编号", "''", "", 0, 0, 0, 44, 100, 0, 0, dtString, 0x10, {}},
    {"StartDate", "开始日期", "", "", 0, 0, 0, 45, 0, 0, 0, dtDateTime, 0x10, {}},
    {"EndDate", "结束日期", "", "", 0, 0, 0, 46, 0, 0, 0, dtDateTime, 0x10, {}},
    {"PayCost", "费用", "0", "", 0, 0, 0, 47, 0, 2, 0, dtFloat, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, 48, 100, 0, 0, dtString, 0x10, {}},
};
// Head of the batch change bill, which turns the change bill around: one item and its new value in
// the head, many cards in the lines.
constexpr TQELTableLabelData kGD_AssetMultiCHG_H = {"GD_AssetMultiCHG_H", "批量变动单", tbl_GD_AssetMultiCHG_H, 0, 0, RowClassOf(18), 0, platform::tkBill, 4, 0};
// CHGItmID points at the same item table as in the change lines, but its eleventh value is 0 here
// and 1 there. The new value is stored once for all cards, as text, as a value id that is also a
// string, and as a code. No column holds the value before the change, in the head or in the lines,
// so the earlier state of a card cannot be read back from this bill. NumFlag marks a change by
// number.
constexpr TQELColumnLabelData kGD_AssetMultiCHG_HColumns[] = {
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
    {"CHGItmID", "变动项目", "0", "", tbl_JC_AssetCHGItm, 1, 0, 34, 0, 0, 0, dtInteger, 0x10, {}},
    {"AfterValue", "变动后", "''", "", 0, 0, 0, 42, 100, 0, 0, dtString, 0x10, {}},
    {"AfterValueID", "变动后值", "''", "", 0, 0, 0, 43, 100, 0, 0, dtString, 0x10, {}},
    {"AfterCode", "变动后编码", "''", "", 0, 0, 0, 44, 100, 0, 0, dtString, 0x10, {}},
    {"NumFlag", "按数值变动", "0", "", 0, 0, 0, 53, 0, 0, 0, dtBoolean, 0x10, {}},
};
// Lines of the batch change bill, one row per card that receives the head's value.
constexpr TQELTableLabelData kGD_AssetMultiCHG_I = {"GD_AssetMultiCHG_I", "批量变动单明细", tbl_GD_AssetMultiCHG_I, 0, 0, RowClassOf(19), 0, platform::tkOther, 4, 0};
// The type's id, code and name and the card's cost identify the card in the list. TypeID names no
// referenced table, unlike CardID, so nothing in this descriptor leads from it to a type. The
// changed item does not appear here; it has to be taken from the head through MstrID.
constexpr TQELColumnLabelData kGD_AssetMultiCHG_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetMultiCHG_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, 34, 100, 0, 0, dtString, 0x10, {}},
    {"TypeID", "资产类型", "0", "", 0, 0, 0, 35, 0, 0, 0, dtInteger, 0x10, {}},
    {"TypeCode", "资产类型编码", "''", "", 0, 0, 0, 36, 100, 0, 0, dtString, 0x10, {}},
    {"TypeName", "资产类型名称", "''", "", 0, 0, 0, 37, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "资产原值", "0", "", 0, 0, 0, 38, 0, 2, 0, dtFloat, 0x10, {}},
};
// Head of the disposal application, which covers several cards through its lines.
constexpr TQELTableLabelData kGD_AssetCZSB_H = {"GD_AssetCZSB_H", "资产处置申报单", tbl_GD_AssetCZSB_H, 0, 0, RowClassOf(20), 0, platform::tkBill, 4, 0};
// PFWH, captioned as the number of the approval document, is the only column added to the shared
// ones. It stands in the head, so one approval applies to all cards of the application, and cards
// approved under different documents need separate bills.
constexpr TQELColumnLabelData kGD_AssetCZSB_HColumns[] = {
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
    {"PFWH", "批复文号", "''", "", 0, 0, 0, 42, 100, 0, 0, dtString, 0x10, {}},
};
// Lines of the disposal application, one row per card to be disposed of.
constexpr TQELTableLabelData kGD_AssetCZSB_I = {"GD_AssetCZSB_I", "资产处置申报单明细", tbl_GD_AssetCZSB_I, 0, 0, RowClassOf(21), 0, platform::tkOther, 4, 0};
// The department is held as an id, a code and a name. DeptID stands among the first columns with
// 39, while DeptCode and DeptName close the list with 51 and 52, so the three are not adjacent and
// are easily missed when one is changed. DeptID names no referenced table. Cost and accumulated
// depreciation are recorded, but there is no net value column.
constexpr TQELColumnLabelData kGD_AssetCZSB_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetCZSB_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, 36, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, 37, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, 38, 100, 0, 0, dtString, 0x10, {}},
    {"DeptID", "部门", "0", "", 0, 0, 0, 39, 0, 0, 0, dtInteger, 0x10, {}},
    {"Place", "存放地点", "''", "", 0, 0, 0, 40, 100, 0, 0, dtString, 0x10, {}},
    {"Spec", "规格型号", "''", "", 0, 0, 0, 41, 100, 0, 0, dtString, 0x10, {}},
    {"QTY", "数量", "0", "", 0, 0, 0, 42, 0, 2, 0, dtFloat, 0x10, {}},
    {"AddDate", "增加日期", "", "", 0, 0, 0, 43, 0, 0, 0, dtDateTime, 0x10, {}},
    {"OrgnValue", "资产原值", "0", "", 0, 0, 0, 44, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotal", "累计折旧", "0", "", 0, 0, 0, 46, 0, 2, 0, dtFloat, 0x10, {}},
    {"DeptCode", "部门编码", "''", "", 0, 0, 0, 51, 100, 0, 0, dtString, 0x10, {}},
    {"DeptName", "部门名称", "''", "", 0, 0, 0, 52, 100, 0, 0, dtString, 0x10, {}},
};
// Lines of the rent and lending contracts. This is the one line table here without a head of
// matching name.
constexpr TQELTableLabelData kGD_AssetContract_I = {"GD_AssetContract_I", "资产出租出借合同明细", tbl_GD_AssetContract_I, 0, 0, RowClassOf(22), 0, platform::tkOther, 4, 0};
// MstrID points at the lease table above, so that table and these rows form one bill and there is
// no separate contract head to look for. Accumulated depreciation is the text column
// DPRCTTotalText, not the dtFloat DPRCTTotal of other tables, so it has to be converted before
// calculating with it; cost and net value beside it are numbers.
constexpr TQELColumnLabelData kGD_AssetContract_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetFZJ, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, 33, 0, 0, 0, dtInteger, 0x10, {}},
    {"DeptID", "部门", "0", "", 0, 0, 0, 34, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, 35, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, 36, 100, 0, 0, dtString, 0x10, {}},
    {"QTY", "数量", "0", "", 0, 0, 0, 40, 0, 2, 0, dtFloat, 0x10, {}},
    {"OrgnValue", "资产原值", "0", "", 0, 0, 0, 41, 0, 2, 0, dtFloat, 0x10, {}},
    {"DPRCTTotalText", "累计折旧", "''", "", 0, 0, 0, 42, 100, 0, 0, dtString, 0x10, {}},
    {"CurrValue", "账面净值", "0", "", 0, 0, 0, 44, 0, 2, 0, dtFloat, 0x10, {}},
    {"DeptCode", "部门编码", "''", "", 0, 0, 0, 46, 100, 0, 0, dtString, 0x10, {}},
    {"DeptName", "部门名称", "''", "", 0, 0, 0, 47, 100, 0, 0, dtString, 0x10, {}},
};
// Head of the execution bill for the non-operating assets turned to business use that the lease
// table records.
constexpr TQELTableLabelData kGD_AssetFZJExec_H = {"GD_AssetFZJExec_H", "非转经执行单", tbl_GD_AssetFZJExec_H, 0, 0, RowClassOf(23), 0, platform::tkBill, 4, 0};
// Again only the shared columns. None of them refers to the lease bill being carried out, and
// neither does the line table, so the descriptors show no stored link between the two.
constexpr TQELColumnLabelData kGD_AssetFZJExec_HColumns[] = {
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
// Lines of the execution bill, one row per card.
constexpr TQELTableLabelData kGD_AssetFZJExec_I = {"GD_AssetFZJExec_I", "非转经执行单明细", tbl_GD_AssetFZJExec_I, 0, 0, RowClassOf(24), 0, platform::tkOther, 4, 0};
// The shortest column list of these tables: the key, the link to the head and the card's id, code
// and name. Amounts and quantities are not stored, so they have to come from the card or from
// another bill.
constexpr TQELColumnLabelData kGD_AssetFZJExec_IColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_GD_AssetFZJExec_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"CardID", "卡片ID", "0", "", tbl_GD_AssetCard_H, 1, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"AssetCode", "资产编号", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "资产名称", "''", "", 0, 0, 0, 34, 100, 0, 0, dtString, 0x10, {}},
};
// The income bill is a single table without lines and, by its index 25, the last one in the set.
constexpr TQELTableLabelData kGD_AssetIncome = {"GD_AssetIncome", "资产收益单", tbl_GD_AssetIncome, 0, 0, RowClassOf(25), 0, platform::tkBill, 4, 0};
// The income is linked to a source bill and not to a card, as there is no CardID. SrcBillID names
// no referenced table, and no column says which table the id belongs to, so the id alone does not
// identify the source; SrcBillCode holds that bill's number as text. IncomeValue is the amount of
// the whole bill.
constexpr TQELColumnLabelData kGD_AssetIncomeColumns[] = {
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
    {"SrcBillID", "来源单据", "0", "", 0, 0, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"SrcBillCode", "来源单据编号", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
    {"IncomeValue", "收益金额", "0", "", 0, 0, 0, 34, 0, 2, 0, dtFloat, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, 35, 100, 0, 0, dtString, 0x10, {}},
};
// Pairs each label with its column array. All labels share one type and the column arrays one
// element type, so a label put next to another table's columns still compiles; check both names
// when adding a row. The order follows the RowClassOf numbers, 0 for the change head up to 25 for
// the income bill. A table declared above but not listed here reaches neither the catalogue nor
// the callers of AssetBillTables.
constexpr TQELTableDef kBillTables[] = {
    {&kGD_AssetCHG_H, kGD_AssetCHG_HColumns},
    {&kGD_AssetCHG_I, kGD_AssetCHG_IColumns},
    {&kGD_AssetDPRCT_H, kGD_AssetDPRCT_HColumns},
    {&kGD_AssetDPRCT_I, kGD_AssetDPRCT_IColumns},
    {&kGD_AssetSplit_H, kGD_AssetSplit_HColumns},
    {&kGD_AssetSplit_I, kGD_AssetSplit_IColumns},
    {&kGD_AssetLoad_H, kGD_AssetLoad_HColumns},
    {&kGD_AssetLoad_I, kGD_AssetLoad_IColumns},
    {&kGD_AssetCHGDvc_H, kGD_AssetCHGDvc_HColumns},
    {&kGD_AssetCHGDvc_I, kGD_AssetCHGDvc_IColumns},
    {&kGD_AssetCheck_H, kGD_AssetCheck_HColumns},
    {&kGD_AssetCheck_I, kGD_AssetCheck_IColumns},
    {&kGD_AssetCheckIn_H, kGD_AssetCheckIn_HColumns},
    {&kGD_AssetCheckIn_I, kGD_AssetCheckIn_IColumns},
    {&kGD_AssetCheckOut_H, kGD_AssetCheckOut_HColumns},
    {&kGD_AssetCheckOut_I, kGD_AssetCheckOut_IColumns},
    {&kGD_AssetWX, kGD_AssetWXColumns},
    {&kGD_AssetFZJ, kGD_AssetFZJColumns},
    {&kGD_AssetMultiCHG_H, kGD_AssetMultiCHG_HColumns},
    {&kGD_AssetMultiCHG_I, kGD_AssetMultiCHG_IColumns},
    {&kGD_AssetCZSB_H, kGD_AssetCZSB_HColumns},
    {&kGD_AssetCZSB_I, kGD_AssetCZSB_IColumns},
    {&kGD_AssetContract_I, kGD_AssetContract_IColumns},
    {&kGD_AssetFZJExec_H, kGD_AssetFZJExec_HColumns},
    {&kGD_AssetFZJExec_I, kGD_AssetFZJExec_IColumns},
    {&kGD_AssetIncome, kGD_AssetIncomeColumns},
};

// Nothing refers to this object by name: its purpose is its constructor, which runs during static
// initialization and receives the tables, so deleting it as an unused constant would drop the
// registration. kBillTables is constexpr and therefore complete before any such constructor runs,
// whatever the order of the source files. One structure version and one service id are passed for
// all 26 tables together.
const platform::TTableCatalogueRegistrar kBillCatalogue(kBillTables, AssetBillTblbStructVrsn, AssetServiceID);

}  // namespace

// Answers a view of the same array that the registrar receives, 26 entries in RowClassOf order, so
// entry 4 is the split head. Nothing is copied, and the array has static storage, so the span
// stays valid for as long as the module is loaded. As the array is a compile-time constant, the
// function can also be called from another file's static initialization.
std::span<const platform::TQELTableDef> AssetBillTables() { return kBillTables; }

}  // namespace assets_models
