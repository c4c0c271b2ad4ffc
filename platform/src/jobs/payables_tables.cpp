#include "platform/jobs/payables_tables.h"

#include "platform/data/tablelabel.h"

namespace platform::payables_tables {

namespace {

// Column descriptors: name, caption, default, fourth text, reference table,
// reference column, dictionary kind, column ID, length, decimals, link
// group, type, flags, word 9.
constexpr TQELColumnLabelData PybCol(int16_t id, const char* name, const char* caption, uint8_t type,
                                     uint16_t length = 0, uint8_t decimals = 0) {
    const char* def = type == dtString ? "''" : type == dtDateTime ? "" : "0";
    return {name, caption, def, "", 0, 0, 0, id, length, decimals, 0, type, cfStored, {}};
}
constexpr TQELColumnLabelData PybRowID() { return {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}}; }
constexpr TQELColumnLabelData PybInt(int16_t id, const char* name, const char* caption) {
    return PybCol(id, name, caption, dtInteger);
}
constexpr TQELColumnLabelData PybStr(int16_t id, const char* name, const char* caption, uint16_t length = 60) {
    return PybCol(id, name, caption, dtString, length);
}
constexpr TQELColumnLabelData PybMoney(int16_t id, const char* name, const char* caption) {
    return PybCol(id, name, caption, dtFloat, 0, 2);
}
constexpr TQELColumnLabelData PybBool(int16_t id, const char* name, const char* caption) {
    return PybCol(id, name, caption, dtBoolean);
}
constexpr TQELColumnLabelData PybDate(int16_t id, const char* name, const char* caption) {
    return PybCol(id, name, caption, dtDateTime);
}
constexpr TQELTableLabelData PybTable(const char* name, const char* caption, uint32_t id, uint32_t rowClass) {
    return {name, caption, id, 0, 0, rowClass, 0, tkBill, 4, 0};
}

// Payables bill head: the columns of the payables bill models, their
// default views, the rule tables and the bill queries.
constexpr TQELTableLabelData kYfk1 = PybTable("YF_Yfk1", "应付款单", tbl_YF_Yfk1, 0x11c01002);
constexpr TQELColumnLabelData kYfk1Columns[] = {
    PybRowID(),
    PybInt(3, "RwVrsn", "行版本"),
    PybInt(4, "ZtYear", "账套年度"),
    PybStr(6, "BillCode", "单据编号", 30),
    PybInt(7, "BillFlag", "单据标志"),
    PybInt(14, "BillType", "单据类型"),
    PybDate(15, "BillDate", "单据日期"),
    PybInt(32, "GysID", "供应商ID"),
    PybStr(33, "GysCode", "供应商代码", 30),
    PybStr(34, "GysName", "供应商"),
    PybInt(35, "DeptID", "部门ID"),
    PybStr(37, "DeptName", "部门"),
    PybInt(38, "ManID", "业务员ID"),
    PybStr(40, "ManName", "业务员"),
    PybInt(41, "CurrencyID", "币别ID"),
    PybStr(43, "CurrencyName", "币别"),
    PybCol(44, "ExchangeRate", "汇率", dtFloat, 0, 6),
    PybInt(45, "DisTypeID", "折扣条件ID"),
    PybStr(47, "DisTypeName", "折扣条件"),
    PybMoney(48, "AllYfMoney", "应付金额"),
    PybMoney(49, "BwbAllYfMoney", "本位币金额"),
    PybMoney(50, "VirYfYe", "未付金额"),
    PybStr(51, "Remark", "摘要", 200),
    PybMoney(52, "YFYE", "余额"),
    PybInt(53, "RedBlueBillFlag", "红蓝字标志"),
    PybInt(54, "BlueBillRwID", "被冲销单据"),
    PybInt(55, "CreditKmID", "应付科目ID"),
    PybStr(57, "CreditKMName", "应付科目"),
    PybInt(61, "CostKMID", "中间科目ID"),
    PybBool(76, "IsCreatePz", "已生成凭证"),
    PybDate(80, "YwDate", "业务日期"),
    PybBool(81, "IsInit", "期初"),
    PybInt(82, "CAVLabel", "核销标志"),
    PybStr(83, "Operator", "制单人", 30),
    PybBool(84, "IsAudit", "已审核"),
    PybStr(85, "Auditor", "审核人", 30),
    PybStr(86, "ContactCode", "合同号", 30),
    PybDate(87, "AuditDate", "审核日期"),
    PybInt(88, "CreateMode", "生成方式"),
    PybInt(89, "AccPeriod", "会计期间"),
    PybInt(90, "AccYear", "会计年度"),
    PybBool(94, "HangAccountStatus", "挂账"),
};

// Payment head: payments, prepayments and prepay-with-payable bills.
constexpr TQELTableLabelData kFk1 = PybTable("YF_Fk1", "付款单", tbl_YF_Fk1, 0x11c01006);
constexpr TQELColumnLabelData kFk1Columns[] = {
    PybRowID(),
    PybInt(3, "RwVrsn", "行版本"),
    PybInt(4, "ZtYear", "账套年度"),
    PybStr(6, "BillCode", "单据编号", 30),
    PybInt(7, "BillFlag", "单据标志"),
    PybInt(14, "BillType", "单据类型"),
    PybDate(15, "BillDate", "单据日期"),
    PybInt(32, "GysID", "供应商ID"),
    PybStr(33, "GysCode", "供应商代码", 30),
    PybStr(34, "GysName", "供应商"),
    PybInt(35, "DebitKmID", "应付科目ID"),
    PybStr(37, "DebitKmName", "应付科目"),
    PybInt(38, "DeptID", "部门ID"),
    PybStr(40, "DeptName", "部门"),
    PybInt(41, "ManID", "业务员ID"),
    PybStr(43, "ManName", "业务员"),
    PybMoney(44, "FkMoney", "付款金额"),
    PybInt(45, "CurrencyID", "币别ID"),
    PybStr(47, "CurrencyName", "币别"),
    PybCol(48, "ExchangeRate", "汇率", dtFloat, 0, 6),
    PybMoney(49, "PreFkMoney", "预付金额"),
    PybMoney(50, "BwbPreFkMoney", "本位币预付金额"),
    PybStr(51, "Remark", "摘要", 200),
    PybInt(52, "BalanceTypeID", "结算方式ID"),
    PybMoney(56, "BwbFkMoney", "本位币付款金额"),
    PybMoney(57, "DisMoney", "折扣金额"),
    PybMoney(58, "BwbDisMoney", "本位币折扣金额"),
    PybMoney(59, "AllFkMoney", "付款总额"),
    PybMoney(60, "BWBAllFkMoney", "本位币付款总额"),
    PybMoney(61, "FkYe", "余额"),
    PybMoney(62, "VirFkYe", "未核销金额"),
    PybInt(63, "FkKmID", "付款科目ID"),
    PybStr(65, "FkKmName", "付款科目"),
    PybBool(72, "IsInit", "期初"),
    PybInt(73, "RedBlueBillFlag", "红蓝字标志"),
    PybInt(74, "BlueBillRwID", "被冲销单据"),
    PybBool(75, "IsCreatePz", "已生成凭证"),
    PybDate(79, "YwDate", "业务日期"),
    PybInt(80, "CAVLabel", "核销标志"),
    PybBool(81, "IsHasBody", "有明细"),
    PybBool(82, "KJIsAudit", "会计审核"),
    PybStr(83, "KJAuditor", "会计审核人", 30),
    PybDate(84, "KJAuditDate", "会计审核日期"),
    PybBool(85, "ZGIsAudit", "主管审核"),
    PybStr(86, "ZGAuditor", "主管审核人", 30),
    PybDate(87, "ZGAuditDate", "主管审核日期"),
    PybBool(88, "CNIsAudit", "出纳审核"),
    PybStr(89, "CNAuditor", "出纳审核人", 30),
    PybDate(90, "CNAuditDate", "出纳审核日期"),
    PybStr(91, "Operator", "制单人", 30),
    PybDate(92, "CreateDateTime", "生成时间"),
    PybInt(93, "CreateMode", "生成方式"),
    PybInt(94, "AccPeriod", "会计期间"),
    PybInt(95, "AccYear", "会计年度"),
    PybInt(96, "UndoCAV", "删除时反核销"),
};

// Payment detail: the settled payables bill, or the bill a transfer bill
// sets against (row ID, type, code, its amounts and date) with the amount.
constexpr TQELTableLabelData kFk2 = PybTable("YF_Fk2", "付款单明细", tbl_YF_Fk2, 0x11c01008);
constexpr TQELColumnLabelData kFk2Columns[] = {
    PybRowID(),
    PybInt(2, "MstrID", "主表ID"),
    PybInt(3, "RwVrsn", "行版本"),
    PybInt(32, "YfRwID", "源单据ID"),
    PybInt(33, "SrcBillType", "源单据类型"),
    PybStr(34, "SrcBillCode", "源单据编号", 30),
    PybMoney(35, "ZFKMoney", "金额"),
    PybMoney(37, "DisMoney", "现金折扣"),
    PybBool(38, "IsMl", "抹零"),
    PybMoney(39, "MlMoney", "抹零金额"),
    PybMoney(40, "SrcMoney", "源单据金额"),
    PybMoney(41, "SrcBwbMoney", "源单据本位币金额"),
    PybDate(51, "SrcDate", "日期"),
};

// Matching courses: one row per matched pair.
constexpr TQELTableLabelData kCAVCourse = PybTable("YF_CAVCourse", "核销过程", tbl_YF_CAVCourse, 0x11c0100c);
constexpr TQELColumnLabelData kCAVCourseColumns[] = {
    PybRowID(),
    PybMoney(32, "CAVMoney", "核销金额"),
    PybMoney(33, "CAVMoney2", "核销金额2"),
    PybDate(34, "CAVDate", "核销日期"),
    PybInt(35, "MainBillID", "主单据ID"),
    PybInt(36, "MainBillType", "主单据类型"),
    PybInt(37, "AdvFlag", "结转标志"),
    PybInt(38, "Value1", "分组号"),
    PybInt(39, "Value2", "配对号"),
    PybInt(40, "RefID", "引用"),
    PybInt(41, "Value3", "过程值"),
    PybInt(42, "SubBillType", "从单据类型"),
    PybInt(43, "SubBillID", "从单据ID"),
};

constinit const TQELTableDef kPayablesTables[] = {
    {&kYfk1, kYfk1Columns},
    {&kFk1, kFk1Columns},
    {&kFk2, kFk2Columns},
    {&kCAVCourse, kCAVCourseColumns},
};

const TTableCatalogueRegistrar kPayablesCatalogue(kPayablesTables, 0, PayablesServiceID);

}  // namespace

std::span<const TQELTableDef> PayablesTables() { return kPayablesTables; }

}  // namespace platform::payables_tables
