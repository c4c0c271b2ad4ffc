#include "platform/jobs/payables_tables.h"

#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "billcolumns.h"

namespace platform::payables_tables {

namespace {

using namespace billcolumns;

// Payables bill head: the columns of the payables bill models, their
// default views, the rule tables and the bill queries.
constexpr TQELTableLabelData kYfk1 = BillTableOf("YF_Yfk1", "应付款单", tbl_YF_Yfk1, 0x11c01002);
constexpr TQELColumnLabelData kYfk1Columns[] = {
    RowIDColumn(),
    IntColumn(3, "RwVrsn", "行版本"),
    IntColumn(4, "ZtYear", "账套年度"),
    StrColumn(6, "BillCode", "单据编号", 30),
    IntColumn(7, "BillFlag", "单据标志"),
    DictOf(IntColumn(14, "BillType", "单据类型"), dictPybBillType),
    DateColumn(15, "BillDate", "单据日期"),
    RefOf(IntColumn(32, "GysID", "供应商ID"), tbl_Supplier, 1, 1),
    RefOf(StrColumn(33, "GysCode", "供应商代码", 30), tbl_Supplier, 6, 1),
    RefOf(StrColumn(34, "GysName", "供应商"), tbl_Supplier, 8, 1),
    RefOf(IntColumn(35, "DeptID", "部门ID"), tbl_Dept, 1, 2),
    RefOf(StrColumn(37, "DeptName", "部门"), tbl_Dept, 8, 2),
    RefOf(IntColumn(38, "ManID", "业务员ID"), tbl_Staff, 1, 3),
    RefOf(StrColumn(40, "ManName", "业务员"), tbl_Staff, 8, 3),
    RefOf(IntColumn(41, "CurrencyID", "币别ID"), tbl_HB, 1, 4),
    RefOf(StrColumn(43, "CurrencyName", "币别"), tbl_HB, 8, 4),
    ColumnOf(44, "ExchangeRate", "汇率", dtFloat, 0, 6),
    IntColumn(45, "DisTypeID", "折扣条件ID"),
    StrColumn(47, "DisTypeName", "折扣条件"),
    MoneyColumn(48, "AllYfMoney", "应付金额"),
    MoneyColumn(49, "BwbAllYfMoney", "本位币金额"),
    MoneyColumn(50, "VirYfYe", "未付金额"),
    StrColumn(51, "Remark", "摘要", 200),
    MoneyColumn(52, "YFYE", "余额"),
    RedBlueFlagColumn(53),
    IntColumn(54, "BlueBillRwID", "被冲销单据"),
    RefOf(IntColumn(55, "CreditKmID", "应付科目ID"), tbl_Account, 1, 5),
    RefOf(StrColumn(56, "CreditKmCode", "应付科目代码", 30), tbl_Account, 6, 5),
    RefOf(StrColumn(57, "CreditKMName", "应付科目"), tbl_Account, 8, 5),
    RefOf(IntColumn(61, "CostKMID", "中间科目ID"), tbl_Account, 1, 6),
    RefOf(StrColumn(62, "CostKmCode", "中间科目代码", 30), tbl_Account, 6, 6),
    RefOf(StrColumn(63, "CostKmName", "中间科目"), tbl_Account, 8, 6),
    RefOf(IntColumn(64, "Km3ID", "科目三ID"), tbl_Account, 1, 7),
    RefOf(StrColumn(65, "Km3Code", "科目三代码", 30), tbl_Account, 6, 7),
    RefOf(StrColumn(66, "Km3Name", "科目三"), tbl_Account, 8, 7),
    RefOf(IntColumn(67, "Km4ID", "科目四ID"), tbl_Account, 1, 8),
    RefOf(StrColumn(68, "Km4Code", "科目四代码", 30), tbl_Account, 6, 8),
    RefOf(StrColumn(69, "Km4Name", "科目四"), tbl_Account, 8, 8),
    BoolColumn(76, "IsCreatePz", "已生成凭证"),
    DateColumn(80, "YwDate", "业务日期"),
    IntColumn(81, "IsInit", "期初"),  // 0, 1 opening bill, 2 carried over from last year
    IntColumn(82, "CAVLabel", "核销标志"),
    StrColumn(83, "Operator", "制单人", 30),
    BoolColumn(84, "IsAudit", "已审核"),
    StrColumn(85, "Auditor", "审核人", 30),
    StrColumn(86, "ContactCode", "合同号", 30),
    DateColumn(87, "AuditDate", "审核日期"),
    IntColumn(88, "CreateMode", "生成方式"),
    IntColumn(89, "AccPeriod", "会计期间"),
    IntColumn(90, "AccYear", "会计年度"),
    BoolColumn(94, "HangAccountStatus", "挂账"),
    // The payment plan of the bill: the amount planned and whether the
    // plan pays the bill in full.
    MoneyColumn(95, "PlanFkMoney", "计划付款金额"),
    BoolColumn(96, "IsPlanFkAll", "付清"),
    // The general ledger's voucher made from the bill (0 before 生成凭证).
    IntColumn(97, "PzID", "凭证ID"),
};

// Payables bill detail: the payment dates and amounts of a payables bill.
constexpr TQELTableLabelData kYfk3 = BillTableOf("YF_Yfk3", "应付款单明细", tbl_YF_Yfk3, 0x11c01004);
constexpr TQELColumnLabelData kYfk3Columns[] = {
    RowIDColumn(),
    IntColumn(2, "MstrID", "主表ID"),
    IntColumn(3, "RwVrsn", "行版本"),
    DateColumn(32, "YfDate", "日期"),
    MoneyColumn(33, "YfMoney", "金额"),
};

// Other payables bill detail: one account row each, its direction code
// (501 marks the side opposite to the head amount), amounts and the
// settlement and auxiliary references the account's tags ask for.
constexpr TQELTableLabelData kYfk2 = BillTableOf("YF_Yfk2", "其他应付款单明细", tbl_YF_Yfk2, 0x11c01010);
constexpr TQELColumnLabelData kYfk2Columns[] = {
    RowIDColumn(),
    IntColumn(2, "MstrID", "主表ID"),
    IntColumn(3, "RwVrsn", "行版本"),
    IntColumn(4, "ZtYear", "账套年度"),
    IntColumn(32, "KmID", "科目ID"),
    StrColumn(33, "KmCode", "科目代码", 30),
    StrColumn(34, "KmName", "科目"),
    IntColumn(35, "DirCode", "方向"),
    IntColumn(36, "BalanceTypeID", "结算方式ID"),
    StrColumn(37, "NoteNo", "票据号", 30),
    IntColumn(38, "ProjectID", "项目ID"),
    IntColumn(39, "DeptID", "部门ID"),
    IntColumn(40, "GysID", "供应商ID"),
    IntColumn(41, "CustomerID", "客户ID"),
    MoneyColumn(42, "Money", "金额"),
    MoneyColumn(43, "BwbMoney", "本位币金额"),
    IntColumn(44, "PersonID", "职员ID"),
    StrColumn(45, "Remark", "摘要", 200),
};

// Payment head: payments, prepayments and prepay-with-payable bills.
constexpr TQELTableLabelData kFk1 = BillTableOf("YF_Fk1", "付款单", tbl_YF_Fk1, 0x11c01006);
constexpr TQELColumnLabelData kFk1Columns[] = {
    RowIDColumn(),
    IntColumn(3, "RwVrsn", "行版本"),
    IntColumn(4, "ZtYear", "账套年度"),
    StrColumn(6, "BillCode", "单据编号", 30),
    IntColumn(7, "BillFlag", "单据标志"),
    DictOf(IntColumn(14, "BillType", "单据类型"), dictPybBillType),
    DateColumn(15, "BillDate", "单据日期"),
    RefOf(IntColumn(32, "GysID", "供应商ID"), tbl_Supplier, 1, 1),
    RefOf(StrColumn(33, "GysCode", "供应商代码", 30), tbl_Supplier, 6, 1),
    RefOf(StrColumn(34, "GysName", "供应商"), tbl_Supplier, 8, 1),
    RefOf(IntColumn(35, "DebitKmID", "应付科目ID"), tbl_Account, 1, 2),
    RefOf(StrColumn(36, "DebitKmCode", "应付科目代码", 30), tbl_Account, 6, 2),
    RefOf(StrColumn(37, "DebitKmName", "应付科目"), tbl_Account, 8, 2),
    RefOf(IntColumn(38, "DeptID", "部门ID"), tbl_Dept, 1, 3),
    RefOf(StrColumn(40, "DeptName", "部门"), tbl_Dept, 8, 3),
    RefOf(IntColumn(41, "ManID", "业务员ID"), tbl_Staff, 1, 4),
    RefOf(StrColumn(43, "ManName", "业务员"), tbl_Staff, 8, 4),
    MoneyColumn(44, "FkMoney", "付款金额"),
    RefOf(IntColumn(45, "CurrencyID", "币别ID"), tbl_HB, 1, 5),
    RefOf(StrColumn(47, "CurrencyName", "币别"), tbl_HB, 8, 5),
    ColumnOf(48, "ExchangeRate", "汇率", dtFloat, 0, 6),
    MoneyColumn(49, "PreFkMoney", "预付金额"),
    MoneyColumn(50, "BwbPreFkMoney", "本位币预付金额"),
    StrColumn(51, "Remark", "摘要", 200),
    IntColumn(52, "BalanceTypeID", "结算方式ID"),
    MoneyColumn(56, "BwbFkMoney", "本位币付款金额"),
    MoneyColumn(57, "DisMoney", "折扣金额"),
    MoneyColumn(58, "BwbDisMoney", "本位币折扣金额"),
    MoneyColumn(59, "AllFkMoney", "付款总额"),
    MoneyColumn(60, "BWBAllFkMoney", "本位币付款总额"),
    MoneyColumn(61, "FkYe", "余额"),
    MoneyColumn(62, "VirFkYe", "未核销金额"),
    RefOf(IntColumn(63, "FkKmID", "付款科目ID"), tbl_Account, 1, 6),
    RefOf(StrColumn(64, "FkKmCode", "付款科目代码", 30), tbl_Account, 6, 6),
    RefOf(StrColumn(65, "FkKmName", "付款科目"), tbl_Account, 8, 6),
    RefOf(IntColumn(66, "Km3ID", "科目三ID"), tbl_Account, 1, 7),
    RefOf(StrColumn(67, "Km3Code", "科目三代码", 30), tbl_Account, 6, 7),
    RefOf(StrColumn(68, "Km3Name", "科目三"), tbl_Account, 8, 7),
    RefOf(IntColumn(69, "Km4ID", "科目四ID"), tbl_Account, 1, 8),
    RefOf(StrColumn(70, "Km4Code", "科目四代码", 30), tbl_Account, 6, 8),
    RefOf(StrColumn(71, "Km4Name", "科目四"), tbl_Account, 8, 8),
    IntColumn(72, "IsInit", "期初"),  // 0, 1 opening bill, 2 carried over from last year
    RedBlueFlagColumn(73),
    IntColumn(74, "BlueBillRwID", "被冲销单据"),
    BoolColumn(75, "IsCreatePz", "已生成凭证"),
    DateColumn(79, "YwDate", "业务日期"),
    IntColumn(80, "CAVLabel", "核销标志"),
    BoolColumn(81, "IsHasBody", "有明细"),
    BoolColumn(82, "KJIsAudit", "会计审核"),
    StrColumn(83, "KJAuditor", "会计审核人", 30),
    DateColumn(84, "KJAuditDate", "会计审核日期"),
    BoolColumn(85, "ZGIsAudit", "主管审核"),
    StrColumn(86, "ZGAuditor", "主管审核人", 30),
    DateColumn(87, "ZGAuditDate", "主管审核日期"),
    BoolColumn(88, "CNIsAudit", "出纳审核"),
    StrColumn(89, "CNAuditor", "出纳审核人", 30),
    DateColumn(90, "CNAuditDate", "出纳审核日期"),
    StrColumn(91, "Operator", "制单人", 30),
    DateColumn(92, "CreateDateTime", "生成时间"),
    IntColumn(93, "CreateMode", "生成方式"),
    IntColumn(94, "AccPeriod", "会计期间"),
    IntColumn(95, "AccYear", "会计年度"),
    IntColumn(96, "UndoCAV", "删除时反核销"),
    // The general ledger's voucher made from the bill (0 before 生成凭证).
    IntColumn(97, "PzID", "凭证ID"),
};

// Payment detail: the settled payables bill, or the bill a transfer bill
// sets against (row ID, type, code, its amounts and date) with the amount.
// A payment row's four amounts (paid, discount, rounding off, matched) in
// the bill's currency are 36, 37, 39 and 40, their local amounts 41 to 44.
constexpr TQELTableLabelData kFk2 = BillTableOf("YF_Fk2", "付款单明细", tbl_YF_Fk2, 0x11c01008);
constexpr TQELColumnLabelData kFk2Columns[] = {
    RowIDColumn(),
    IntColumn(2, "MstrID", "主表ID"),
    IntColumn(3, "RwVrsn", "行版本"),
    IntColumn(32, "YfRwID", "源单据ID"),
    DictOf(IntColumn(33, "SrcBillType", "源单据类型"), dictPybBillType),
    StrColumn(34, "SrcBillCode", "源单据编号", 30),
    MoneyColumn(35, "ZFKMoney", "金额"),
    MoneyColumn(36, "FkMoney", "付款金额"),
    MoneyColumn(37, "DisMoney", "现金折扣"),
    BoolColumn(38, "IsMl", "抹零"),
    MoneyColumn(39, "MlMoney", "抹零金额"),
    MoneyColumn(40, "HxMoney", "核销金额"),
    MoneyColumn(41, "BwbFkMoney", "本位币付款金额"),
    MoneyColumn(42, "BwbDisMoney", "本位币现金折扣"),
    MoneyColumn(43, "BwbMlMoney", "本位币抹零金额"),
    MoneyColumn(44, "BwbHxMoney", "本位币核销金额"),
    DateColumn(51, "SrcDate", "日期"),
    MoneyColumn(52, "SrcMoney", "源单据金额"),
    MoneyColumn(53, "SrcBwbMoney", "源单据本位币金额"),
    MoneyColumn(54, "YfYe", "未付金额"),  // the settled bill's open amount when the row was made
};

// Payables balances: per account, supplier, department, person, currency,
// year and period, in the bill's currency and in local currency.
constexpr TQELTableLabelData kBalance =
    BillTableOf("YF_PayableBalance", "应付余额", tbl_YF_PayableBalance, 0x11c0100a);
constexpr TQELColumnLabelData kBalanceColumns[] = {
    RowIDColumn(),
    IntColumn(4, "AccYear", "会计年度"),
    IntColumn(5, "UnitID", "供应商ID"),
    IntColumn(6, "CurrencyID", "币别ID"),
    IntColumn(7, "KMID", "科目ID"),
    IntColumn(8, "Period", "会计期间"),
    IntColumn(9, "DeptID", "部门ID"),
    IntColumn(10, "PersonID", "职员ID"),
    IntColumn(11, "DataType", "数据类型"),
    MoneyColumn(32, "OrgnNcBalance", "年初余额"),
    MoneyColumn(33, "OrgnQcBalance", "期初余额"),
    MoneyColumn(34, "OrgnBqDebit", "本期借方"),
    MoneyColumn(35, "OrgnBqCredit", "本期贷方"),
    MoneyColumn(36, "OrgnBqBalance", "期末余额"),
    MoneyColumn(37, "OrgnLjDebit", "累计借方"),
    MoneyColumn(38, "OrgnLjCredit", "累计贷方"),
    MoneyColumn(42, "NtrlNcBalance", "本位币年初余额"),
    MoneyColumn(43, "NtrlQcBalance", "本位币期初余额"),
    MoneyColumn(44, "NtrlBqDebit", "本位币本期借方"),
    MoneyColumn(45, "NtrlBqCredit", "本位币本期贷方"),
    MoneyColumn(46, "NtrlBqBalance", "本位币期末余额"),
    MoneyColumn(47, "NtrlLjDebit", "本位币累计借方"),
    MoneyColumn(48, "NtrlLjCredit", "本位币累计贷方"),
};

// Matching courses: one row per matched pair.
constexpr TQELTableLabelData kCAVCourse = BillTableOf("YF_CAVCourse", "核销过程", tbl_YF_CAVCourse, 0x11c0100c);
constexpr const auto& kCAVCourseColumns = CAVCourseColumns;

constinit const TQELTableDef kPayablesTables[] = {
    {&kYfk1, kYfk1Columns}, {&kYfk3, kYfk3Columns},       {&kFk1, kFk1Columns},           {&kFk2, kFk2Columns},
    {&kBalance, kBalanceColumns}, {&kCAVCourse, kCAVCourseColumns}, {&kYfk2, kYfk2Columns},
};

const TTableCatalogueRegistrar kPayablesCatalogue(kPayablesTables, 0, PayablesServiceID);

}  // namespace

std::span<const TQELTableDef> PayablesTables() { return kPayablesTables; }

}  // namespace platform::payables_tables
