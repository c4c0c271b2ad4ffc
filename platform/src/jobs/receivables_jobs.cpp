/*
 * Describes the receivables tables to the platform and turns filter settings into query
 * conditions. The column tables come first and are registered as one list; the views, matching
 * pairs and SQL fragments further down refer to the same columns by number or name, so a change to
 * an ID or name has to be carried through to them. The MakeAddition methods and SpecificToCurrency
 * read the bill type and filter data and add conditions to the query. The ageing classes at the
 * end keep a cut-off date, an interval object and groupings in step through loading, copying and
 * clearing.
 */
#include "platform/jobs/receivables_jobs.h"

#include <fmt/format.h>

#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "billcolumns.h"

namespace platform::receivables_jobs {

namespace {

using namespace billcolumns;

// Contract head, goods and receipt terms.
constexpr TQELTableLabelData kContract1 = BillTableOf("YS_Contract1", "应收合同", tbl_YS_Contract1, 0x11811002);
// The first argument of each column helper is the column's ID. IDs have gaps and are independent
// of the position in the array, so a column can be inserted here without renumbering the others.
constexpr TQELColumnLabelData kContract1Columns[] = {
    RowIDColumn(), IntColumn(3, "RwVrsn", "行版本"), IntColumn(4, "ZTYear", "账套年度"), StrColumn(5, "BillCode", "合同编号", 30),
    DateColumn(15, "BillDate", "签订日期"), IntColumn(32, "KHID", "客户"), MoneyColumn(33, "HTMoney", "合同金额"),
    StrColumn(40, "Remark", "摘要", 200), BoolColumn(44, "IsAudit", "已审核"), BoolColumn(46, "IsClosed", "已关闭"),
    BoolColumn(49, "IsExecuted", "已执行"),
};
// The last argument of BillTableOf differs for every table here, rising by two from 0x11811002 to
// 0x11811024. A new table needs a value that is not yet taken.
constexpr TQELTableLabelData kContract2 = BillTableOf("YS_Contract2", "应收合同明细", tbl_YS_Contract2, 0x11811004);
// Column 5 links the row to its contract head. The bill detail tables below use the same ID and
// the name MainRwID for their own heads, whereas in the heads themselves 5 is the bill code.
constexpr TQELColumnLabelData kContract2Columns[] = {
    RowIDColumn(), IntColumn(3, "RwVrsn", "行版本"), HeadLinkColumn(5, "MainRwID", "合同ID", tbl_YS_Contract1), StrColumn(32, "GoodsName", "货物名称"),
    MoneyColumn(33, "Money", "金额"),
};
constexpr TQELTableLabelData kContract3 = BillTableOf("YS_Contract3", "应收合同收款条件", tbl_YS_Contract3, 0x11811006);
constexpr TQELColumnLabelData kContract3Columns[] = {
    RowIDColumn(), IntColumn(3, "RwVrsn", "行版本"), HeadLinkColumn(5, "MainRwID", "合同ID", tbl_YS_Contract1), DateColumn(32, "YSDate", "收款日期"),
    MoneyColumn(33, "YSMoney", "收款金额"),
};

// Receivables bill head: the columns of the receivables bill models and the
// receivables queries.
constexpr TQELTableLabelData kReceAcco1 = BillTableOf("YS_ReceAcco1", "应收款单", tbl_YS_ReceAcco1, 0x11811008);
// The last two arguments of RefOf are the referenced column and the group. KHName (34) and KHID
// (56) both carry group 1, so they describe one customer, the name from column 8 and the ID from
// column 1. The four account columns all refer to tbl_Account and are kept apart only by their
// groups, 5 to 8.
constexpr TQELColumnLabelData kReceAcco1Columns[] = {
    RowIDColumn(),
    IntColumn(3, "RwVrsn", "行版本"),
    IntColumn(4, "ZTYear", "账套年度"),
    StrColumn(5, "BillCode", "单据编号", 30),
    IntColumn(6, "BillFlag", "单据标志"),
    DateColumn(15, "BillDate", "单据日期"),
    RedBlueFlagColumn(32),
    IntColumn(33, "RedBillRwID", "被冲销单据"),
    RefOf(StrColumn(34, "KHName", "客户"), tbl_Customer, 8, 1),
    RefOf(IntColumn(35, "DeptID", "部门"), tbl_Dept, 1, 2),
    RefOf(IntColumn(36, "ManID", "业务员"), tbl_Staff, 1, 3),
    RefOf(IntColumn(37, "CurrencyID", "币别"), tbl_HB, 1, 4),
    ColumnOf(38, "ExchangeRate", "汇率", dtFloat, 0, 6),
    StrColumn(40, "Remark", "摘要", 200),
    MoneyColumn(44, "YSMoney", "应收金额"),
    MoneyColumn(45, "YSYE", "余额"),
    MoneyColumn(46, "BWBYSYE", "本位币余额"),
    BoolColumn(47, "IsAudit", "已审核"),
    StrColumn(48, "AuditMan", "审核人", 30),
    StrColumn(49, "Operator", "制单人", 30),
    BoolColumn(50, "IsCAVLocked", "禁止反审核"),
    RefOf(IntColumn(56, "KHID", "客户ID"), tbl_Customer, 1, 1),
    MoneyColumn(71, "BWBYSMoney", "本位币金额"),
    MoneyColumn(72, "VirYSYE", "未收金额"),
    MoneyColumn(73, "BWBVirYSYE", "本位币未收金额"),
    DateColumn(74, "YWDate", "业务日期"),
    RefOf(IntColumn(80, "DebitKMID", "应收科目"), tbl_Account, 1, 5),
    BoolColumn(90, "IsInit", "期初"),
    RefOf(IntColumn(92, "TaxKMID", "税金科目"), tbl_Account, 1, 6),
    RefOf(IntColumn(95, "IncomeKMID", "收入科目"), tbl_Account, 1, 7),
    RefOf(IntColumn(98, "OtherKMID", "其他科目"), tbl_Account, 1, 8),
    IntColumn(101, "AccPeriod", "会计期间"),
    IntColumn(102, "AccYear", "会计年度"),
    IntColumn(103, "CAVState", "核销状态"),
    DateColumn(104, "AuditDate", "审核日期"),
    BoolColumn(105, "IsCreatePz", "已生成凭证"),
    IntColumn(106, "PzID", "凭证ID"),
    IntColumn(107, "CAVLabel", "核销标志"),
    MoneyColumn(col_ReceAcco1_SettledMoney, "SettledMoney", "已结算金额"),
};
constexpr TQELTableLabelData kReceAcco2 = BillTableOf("YS_ReceAcco2", "应收款单明细", tbl_YS_ReceAcco2, 0x1181100a);
constexpr TQELColumnLabelData kReceAcco2Columns[] = {
    RowIDColumn(), IntColumn(3, "RwVrsn", "行版本"), HeadLinkColumn(5, "MainRwID", "单据ID", tbl_YS_ReceAcco1), StrColumn(32, "Summary", "摘要", 200),
    MoneyColumn(33, "Money", "金额"),
};
constexpr TQELTableLabelData kReceAcco3 = BillTableOf("YS_ReceAcco3", "应收款单收款计划", tbl_YS_ReceAcco3, 0x1181100c);
constexpr TQELColumnLabelData kReceAcco3Columns[] = {
    RowIDColumn(),
    IntColumn(3, "RwVrsn", "行版本"),
    HeadLinkColumn(5, "MainRwID", "单据ID", tbl_YS_ReceAcco1),
    DateColumn(32, "YSDate", "计划收款日期"),
    MoneyColumn(33, "YSMoney", "计划收款金额"),
    MoneyColumn(34, "SKMoney", "已收金额"),
    DateColumn(35, "SKDate", "收款日期"),
};

// Receipt head and detail.
constexpr TQELTableLabelData kGathering1 = BillTableOf("YS_GatheringBill1", "收款单", tbl_YS_GatheringBill1, 0x1181100e);
// Many names recur from kReceAcco1Columns under other numbers: 37 is the currency ID there but the
// currency name here, where the ID is 57, and 45 is the balance there but Operator here. An ID
// therefore means nothing without its table. The name and ID of one account share a group, as 101
// and 102 do in group 6.
constexpr TQELColumnLabelData kGathering1Columns[] = {
    RowIDColumn(),
    IntColumn(3, "RwVrsn", "行版本"),
    IntColumn(4, "ZTYear", "账套年度"),
    StrColumn(5, "BillCode", "单据编号", 30),
    IntColumn(6, "BillFlag", "单据标志"),
    DateColumn(15, "BillDate", "单据日期"),
    RedBlueFlagColumn(32),
    IntColumn(33, "RedBillRwID", "被冲销单据"),
    RefOf(StrColumn(34, "KHName", "客户"), tbl_Customer, 8, 1),
    RefOf(IntColumn(35, "DeptID", "部门"), tbl_Dept, 1, 2),
    RefOf(IntColumn(36, "ManID", "业务员"), tbl_Staff, 1, 3),
    RefOf(StrColumn(37, "HBName", "币别"), tbl_HB, 8, 4),
    ColumnOf(38, "ExchangeRate", "汇率", dtFloat, 0, 6),
    RefOf(StrColumn(39, "CreditKMName", "应收科目"), tbl_Account, 8, 5),
    StrColumn(40, "Remark", "摘要", 200),
    MoneyColumn(41, "DisMoney", "折扣金额"),
    MoneyColumn(42, "SKMoney", "收款金额"),
    BoolColumn(43, "KJIsAudit", "会计审核"),
    StrColumn(44, "KJAuditMan", "会计审核人", 30),
    StrColumn(45, "Operator", "制单人", 30),
    BoolColumn(46, "IsCAVLocked", "禁止反审核"),
    IntColumn(51, "SKType", "收款方式"),
    RefOf(IntColumn(56, "KHID", "客户ID"), tbl_Customer, 1, 1),
    RefOf(IntColumn(57, "CurrencyID", "币别ID"), tbl_HB, 1, 4),
    RefOf(IntColumn(59, "CreditKMID", "应收科目ID"), tbl_Account, 1, 5),
    DateColumn(61, "SKDate", "收款日期"),
    DateColumn(73, "KJAuditDate", "会计审核日期"),
    BoolColumn(74, "CNIsAudit", "出纳审核"),
    StrColumn(75, "CNAuditMan", "出纳审核人", 30),
    DateColumn(76, "CNAuditDate", "出纳审核日期"),
    MoneyColumn(77, "BWBSKMoney", "本位币收款金额"),
    MoneyColumn(78, "AllSKMoneyCopy", "收款合计"),
    MoneyColumn(80, "SKYE", "未核销金额"),
    DateColumn(82, "InitDate", "期初日期"),
    MoneyColumn(93, "BWBDisMoney", "本位币折扣金额"),
    MoneyColumn(94, "FeeMoney", "费用金额"),
    MoneyColumn(95, "BWBFeeMoney", "本位币费用金额"),
    MoneyColumn(96, "AllSKMoney", "收款总额"),
    MoneyColumn(97, "BWBAllSKMoney", "本位币收款总额"),
    BoolColumn(98, "IsInit", "期初"),
    BoolColumn(100, "IsHasBody", "有明细"),
    RefOf(IntColumn(101, "BankKMID", "银行科目ID"), tbl_Account, 1, 6),
    RefOf(StrColumn(102, "BankKMName", "银行科目"), tbl_Account, 8, 6),
    RefOf(IntColumn(104, "DisKMID", "折扣科目ID"), tbl_Account, 1, 7),
    RefOf(StrColumn(105, "DisKMName", "折扣科目"), tbl_Account, 8, 7),
    RefOf(IntColumn(107, "FeeKMID", "费用科目ID"), tbl_Account, 1, 8),
    RefOf(StrColumn(108, "FeeKMName", "费用科目"), tbl_Account, 8, 8),
    IntColumn(111, "AccPeriod", "会计期间"),
    IntColumn(112, "AccYear", "会计年度"),
    IntColumn(113, "CAVState", "核销状态"),
    BoolColumn(114, "IsCreatePz", "已生成凭证"),
    IntColumn(115, "PzID", "凭证ID"),
    IntColumn(116, "CAVLabel", "核销标志"),
    MoneyColumn(117, "BWBSKYE", "本位币未核销金额"),
    MoneyColumn(118, "VirSKYE", "未被引用金额"),
    MoneyColumn(col_Gathering1_SettledMoney, "SettledMoney", "已结算金额"),
};
constexpr TQELTableLabelData kGathering2 = BillTableOf("YS_GatheringBill2", "收款单明细", tbl_YS_GatheringBill2, 0x11811010);
// The receivables bill being paid appears both as a code (32) and as a row ID (38). Unlike the
// customer pair in the head, the two are plain columns with no group to tie them together.
constexpr TQELColumnLabelData kGathering2Columns[] = {
    RowIDColumn(),
    IntColumn(3, "RwVrsn", "行版本"),
    HeadLinkColumn(5, "MainRwID", "单据ID", tbl_YS_GatheringBill1),
    StrColumn(32, "YSBillCode", "应收单号", 30),
    MoneyColumn(33, "YSYE", "应收余额"),
    MoneyColumn(34, "SKMoney", "本次收款"),
    MoneyColumn(35, "DisMoney", "折扣金额"),
    BoolColumn(36, "IsDisEdit", "修改折扣"),
    MoneyColumn(37, "DisMoneyEdit", "实际折扣"),
    IntColumn(38, "YSRwID", "应收单ID"),
};

constexpr TQELTableLabelData kBalance =
    BillTableOf("YS_ReceivablesBalance", "应收余额", tbl_YS_ReceivablesBalance, 0x11811012);
// The amounts form two runs, Orgn from 32 and Ntrl from 42, so the base-currency partner of an
// amount is its ID plus 10: OrgnBqDebit is 34 and NtrlBqDebit is 44. OrgnLjBalance is the
// exception and has no Ntrl partner.
constexpr TQELColumnLabelData kBalanceColumns[] = {
    RowIDColumn(),
    IntColumn(4, "AccYear", "会计年度"),
    IntColumn(5, "UnitID", "客户ID"),
    IntColumn(6, "CurrencyID", "币别ID"),
    IntColumn(7, "KMID", "科目ID"),
    IntColumn(8, "Period", "会计期间"),
    MoneyColumn(32, "OrgnNCBalance", "年初余额"),
    MoneyColumn(33, "OrgnQCBalance", "期初余额"),
    MoneyColumn(34, "OrgnBqDebit", "本期借方"),
    MoneyColumn(35, "OrgnBqCredit", "本期贷方"),
    MoneyColumn(36, "OrgnBqBalance", "期末余额"),
    MoneyColumn(37, "OrgnLjDebit", "累计借方"),
    MoneyColumn(38, "OrgnLjCredit", "累计贷方"),
    MoneyColumn(col_Balance_OrgnLjBalance, "OrgnLjBalance", "累计余额"),
    MoneyColumn(42, "NtrlNCBalance", "本位币年初余额"),
    MoneyColumn(43, "NtrlQCBalance", "本位币期初余额"),
    MoneyColumn(44, "NtrlBqDebit", "本位币本期借方"),
    MoneyColumn(45, "NtrlBqCredit", "本位币本期贷方"),
    MoneyColumn(46, "NtrlBqBalance", "本位币期末余额"),
    MoneyColumn(47, "NtrlLjDebit", "本位币累计借方"),
    MoneyColumn(48, "NtrlLjCredit", "本位币累计贷方"),
};

// Refund head and detail.
constexpr TQELTableLabelData kTK1 = BillTableOf("YS_TK1", "退款单", tbl_YS_TK1, 0x11811014);
// Column 32, the red/blue flag in receivables and receipts, is the refund kind here, and the table
// has no such flag at all. A condition on RedBlueBillFlag must therefore be left out for refunds,
// as TRcvQueryBillForCAVCondition::MakeAddition does. Customer, currency and account are plain
// columns without reference groups.
constexpr TQELColumnLabelData kTK1Columns[] = {
    RowIDColumn(),
    IntColumn(3, "RwVrsn", "行版本"),
    IntColumn(4, "ZTYear", "账套年度"),
    StrColumn(5, "BillCode", "单据编号", 30),
    IntColumn(6, "BillFlag", "单据标志"),
    DateColumn(15, "BillDate", "单据日期"),
    IntColumn(32, "TKKind", "退款类别"),
    StrColumn(33, "KHCode", "客户编号", 30),
    StrColumn(34, "KHName", "客户"),
    IntColumn(35, "DeptID", "部门"),
    IntColumn(36, "ManID", "业务员"),
    IntColumn(37, "CurrencyID", "币别ID"),
    ColumnOf(38, "ExchangeRate", "汇率", dtFloat, 0, 6),
    StrColumn(40, "Remark", "摘要", 200),
    DateColumn(44, "TKDate", "退款日期"),
    MoneyColumn(45, "TKMoney", "退款金额"),
    MoneyColumn(46, "BWBTKMoney", "本位币退款金额"),
    StrColumn(49, "Operator", "制单人", 30),
    IntColumn(53, "DebitKMID", "应收科目ID"),
    StrColumn(54, "KMName", "应收科目"),
    IntColumn(56, "KHID", "客户ID"),
    BoolColumn(61, "KJIsAudit", "会计审核"),
    BoolColumn(64, "CNIsAudit", "出纳审核"),
    BoolColumn(67, "ZGIsAudit", "主管审核"),
    IntColumn(73, "CAVState", "核销状态"),
    IntColumn(75, "BankKMID", "银行科目ID"),
    StrColumn(76, "BankKMName", "银行科目"),
    MoneyColumn(78, "TKYE", "未核销金额"),
    BoolColumn(79, "IsHasBody", "有明细"),
    BoolColumn(81, "IsCAVLocked", "禁止反审核"),
    IntColumn(84, "AccPeriod", "会计期间"),
    IntColumn(86, "AccYear", "会计年度"),
    IntColumn(87, "PzID", "凭证ID"),
    BoolColumn(90, "IsInit", "期初"),
    BoolColumn(105, "IsCreatePz", "已生成凭证"),
    IntColumn(106, "CAVLabel", "核销标志"),
    MoneyColumn(107, "BWBTKYE", "本位币未核销金额"),
};
constexpr TQELTableLabelData kTK2 = BillTableOf("YS_TK2", "退款单明细", tbl_YS_TK2, 0x11811016);
constexpr TQELColumnLabelData kTK2Columns[] = {
    RowIDColumn(), IntColumn(3, "RwVrsn", "行版本"), HeadLinkColumn(5, "MainRwID", "单据ID", tbl_YS_TK1), IntColumn(32, "SKRwID", "收款单ID"),
    MoneyColumn(33, "TKMoney", "退款金额"),
};

// A reference column of a group: its ID, code or name filled from the
// referenced table's row when one is chosen.
constexpr TQELColumnLabelData RcvRef(int16_t id, const char* name, const char* caption, uint8_t type,
                                     uint32_t table, uint16_t column, uint8_t group) {
    // Strings get the default '' and a size of 60, other types the default 0 and size 0. For
    // example, JSKMCode (61) comes out as a 60-character column filled from column 6 of
    // tbl_Account in group 1. The cast to uint16_t is needed because the size depends on a
    // parameter, and braces reject a narrowing conversion from int.
    return {name, caption, type == dtString ? "''" : "0", "", table, column, 0, id, uint16_t(type == dtString ? 60 : 0),
            0, group, type, cfStored, {}};
}

// Notes: the note itself and what its endorsement, discount, collection
// and interest wrote.
constexpr TQELTableLabelData kNote = BillTableOf("YS_Note", "应收票据", tbl_YS_Note, 0x11811018);
// Groups 1, 3, 4, 5 and 6 all refer to tbl_Account, for the settlement, discount, interest,
// opposite and fee accounts; group 2 is the endorsee in tbl_Customer. Another account reference
// needs a group number of its own, otherwise its ID, code and name would be tied to an account
// chosen for a different purpose. The discount bank (70 to 72) is held in plain columns with no
// group.
constexpr TQELColumnLabelData kNoteColumns[] = {
    RowIDColumn(),
    IntColumn(3, "RwVrsn", "行版本"),
    IntColumn(4, "ZTYear", "账套年度"),
    StrColumn(5, "NoteCode", "票据编号", 30),
    DateColumn(15, "RZDate", "入账日期"),
    IntColumn(32, "NoteStyle", "票据种类"),
    IntColumn(33, "NoteState", "票据状态"),
    DateColumn(34, "CPDate", "出票日期"),
    DateColumn(35, "DQDate", "到期日期"),
    IntColumn(36, "Usance", "期限"),
    MoneyColumn(37, "NoteMoney", "票面金额"),
    ColumnOf(38, "InterestRate", "利率", dtFloat, 0, 4),
    StrColumn(39, "Remark", "摘要", 200),
    MoneyColumn(40, "DQMoney", "到期值"),
    StrColumn(42, "Payer", "付款人"),
    StrColumn(44, "Payee", "收款人"),
    BoolColumn(53, "IsAudit", "已审核"),
    DateColumn(56, "JSDate", "结算日期"),
    MoneyColumn(57, "JSMoney", "金额"),
    MoneyColumn(58, "JSInterest", "利息"),
    MoneyColumn(59, "JSFee", "费用"),
    RcvRef(60, "JSKMID", "结算科目ID", dtInteger, tbl_Account, 1, 1),
    RcvRef(61, "JSKMCode", "结算科目编号", dtString, tbl_Account, 6, 1),
    RcvRef(62, "JSKMName", "结算科目", dtString, tbl_Account, 8, 1),
    DateColumn(63, "BSDate", "背书日期"),
    RcvRef(64, "BSUnitID", "被背书方ID", dtInteger, tbl_Customer, 1, 2),
    RcvRef(65, "BSUnitCode", "被背书方编号", dtString, tbl_Customer, 6, 2),
    RcvRef(66, "BSUnitName", "被背书方", dtString, tbl_Customer, 8, 2),
    MoneyColumn(67, "BSMoney", "背书金额"),
    StrColumn(68, "NoteStyleName", "票据种类名称"),
    StrColumn(69, "NoteStateName", "票据状态名称"),
    IntColumn(70, "TXBankID", "贴现银行ID"),
    StrColumn(71, "TXBankCode", "贴现银行编号"),
    StrColumn(72, "TXBankName", "贴现银行"),
    DateColumn(73, "TXDate", "贴现日期"),
    ColumnOf(74, "TXRate", "贴现率", dtFloat, 0, 4),
    MoneyColumn(75, "TXMoney", "贴现值"),
    MoneyColumn(76, "TXFee", "费用"),
    RcvRef(78, "TXKMID", "贴现结算科目ID", dtInteger, tbl_Account, 1, 3),
    RcvRef(79, "TXKMCode", "贴现结算科目编号", dtString, tbl_Account, 6, 3),
    RcvRef(80, "TXKMName", "贴现结算科目", dtString, tbl_Account, 8, 3),
    DateColumn(81, "LastJXDate", "上次计息截止日"),
    DateColumn(82, "JXDate", "本次计息截止日"),
    MoneyColumn(83, "JXMoney", "本次计息额"),
    RcvRef(84, "JXKMID", "利息计入科目ID", dtInteger, tbl_Account, 1, 4),
    RcvRef(85, "JXKMCode", "利息计入科目编号", dtString, tbl_Account, 6, 4),
    RcvRef(86, "JXKMName", "利息计入科目", dtString, tbl_Account, 8, 4),
    MoneyColumn(87, "BSInterest", "背书利息"),
    MoneyColumn(88, "BSFee", "背书费用"),
    RcvRef(89, "BSKMID", "对方科目ID", dtInteger, tbl_Account, 1, 5),
    RcvRef(90, "BSKMCode", "对方科目编号", dtString, tbl_Account, 6, 5),
    RcvRef(91, "BSKMName", "对方科目", dtString, tbl_Account, 8, 5),
    RcvRef(96, "FeeKMID", "费用科目ID", dtInteger, tbl_Account, 1, 6),
    RcvRef(97, "FeeKMCode", "费用科目编号", dtString, tbl_Account, 6, 6),
    RcvRef(98, "FeeKMName", "费用科目", dtString, tbl_Account, 8, 6),
    IntColumn(108, "AccPeriod", "会计期间"),
};

// Receipts without detail rows: the advance receipts and the opening
// receipts, each reading the columns its bill uses (an opening receipt's
// flags and amounts share identifiers with the advance receipt's amounts).
constexpr TQELTableLabelData kPreGathering =
    BillTableOf("YS_PreGatheringBill", "预收款单", tbl_YS_PreGatheringBill, 0x1181101a);
// Only some IDs agree with kGathering1Columns. SKMoney is 42 in both, but 44 is the accounting
// audit flag here and the auditor's name there, CNIsAudit is 75 here and 74 there, and AccYear is
// 102 here and 112 there. Views and matching pairs written for receipts cannot be reused for this
// table unchecked.
constexpr TQELColumnLabelData kPreGatheringColumns[] = {
    RowIDColumn(),
    IntColumn(3, "RwVrsn", "行版本"),
    IntColumn(4, "ZTYear", "账套年度"),
    StrColumn(5, "BillCode", "单据编号", 30),
    IntColumn(6, "BillFlag", "单据标志"),
    DateColumn(15, "BillDate", "单据日期"),
    RedBlueFlagColumn(32),
    IntColumn(33, "RedBillRwID", "被冲销单据"),
    DictOf(IntColumn(34, "YSRedBlueFlag", "预收红蓝字标志"), dictRedBlueFlag),
    StrColumn(37, "HBName", "币别"),
    ColumnOf(38, "ExchangeRate", "汇率", dtFloat, 0, 6),
    MoneyColumn(41, "DisMoney", "折扣金额"),
    MoneyColumn(42, "SKMoney", "收款金额"),
    MoneyColumn(43, "YSKMoney", "预收金额"),
    BoolColumn(44, "KJIsAudit", "会计审核"),
    StrColumn(45, "Operator", "制单人", 30),
    BoolColumn(46, "IsCAVLocked", "禁止反审核"),
    BoolColumn(47, "IsCAVUsed", "已核销"),
    IntColumn(56, "KHID", "客户ID"),
    IntColumn(57, "CurrencyID", "币别ID"),
    IntColumn(59, "CreditKMID", "应收科目ID"),
    DateColumn(61, "SKDate", "收款日期"),
    BoolColumn(74, "CNIsAudit2", "出纳已审核"),
    BoolColumn(75, "CNIsAudit", "出纳审核"),
    MoneyColumn(77, "BWBSKMoney", "本位币收款金额"),
    MoneyColumn(78, "BWBYSKMoney", "本位币预收金额"),
    MoneyColumn(79, "YSKMoneyR", "预收金额(舍入)"),
    MoneyColumn(80, "SKYE", "未核销金额"),
    MoneyColumn(81, "YSKYE", "预收余额"),
    MoneyColumn(82, "BWBYSKYE", "本位币预收余额"),
    DateColumn(83, "YWDate", "业务日期"),
    MoneyColumn(93, "BWBDisMoney", "本位币折扣金额"),
    MoneyColumn(94, "FeeMoney", "费用金额"),
    MoneyColumn(95, "BWBFeeMoney", "本位币费用金额"),
    MoneyColumn(96, "AllSKMoney", "收款总额"),
    MoneyColumn(97, "BWBAllSKMoney", "本位币收款总额"),
    BoolColumn(98, "IsInit", "期初"),
    IntColumn(99, "YWYear", "业务年度"),
    BoolColumn(100, "IsHasBody", "有明细"),
    IntColumn(101, "YWMonth", "业务月份"),
    IntColumn(102, "AccYear", "会计年度"),
    IntColumn(104, "DisKMID", "折扣科目ID"),
    IntColumn(107, "FeeKMID", "费用科目ID"),
    IntColumn(111, "AccPeriod", "会计期间"),
    IntColumn(112, "InitYear", "期初年度"),
    IntColumn(113, "CAVState", "核销状态"),
};

// Matching courses and the transfer bills of a match.
constexpr TQELTableLabelData kCAVCourse = BillTableOf("YS_CAVCourse", "核销过程", tbl_YS_CAVCourse, 0x1181101c);
// Binding a reference keeps the array type, and with it the number of columns. A plain auto copy
// would decay to a pointer and lose that count.
constexpr const auto& kCAVCourseColumns = CAVCourseColumns;
constexpr TQELTableLabelData kAdvCAVRcvBook =
    BillTableOf("YS_AdvCAVRcvBook", "核销结转单据", tbl_YS_AdvCAVRcvBook, 0x1181101e);
// A row ties one matching course to a refund and a receipt. This is the pair of transfer bills
// that CR_Ask_RCV_CAV_KmNoSame announces when the two matched bills have different accounts.
constexpr TQELColumnLabelData kAdvCAVRcvBookColumns[] = {
    RowIDColumn(),
    IntColumn(32, "CourseID", "核销过程ID"),
    IntColumn(33, "TKID", "退款单ID"),
    IntColumn(34, "SKID", "收款单ID"),
};

// Bad-debt provision settings and their detail rows.
constexpr TQELTableLabelData kBadDebtMain =
    BillTableOf("YS_BadDebtBalanceMain", "坏账准备设置", tbl_YS_BadDebtBalanceMain, 0x11811020);
// The three accounts at 32, 34 and 35 have their codes and names at 41 to 46, in the same order:
// 41 and 42 belong to JTKMID, 43 and 44 to ZBKMID, 45 and 46 to FYKMID. They are separate plain
// columns, so code that changes an account ID has to set its code and name as well.
constexpr TQELColumnLabelData kBadDebtMainColumns[] = {
    RowIDColumn(),
    IntColumn(4, "JTYear", "年度"),
    IntColumn(32, "JTKMID", "计提科目"),
    IntColumn(34, "ZBKMID", "准备科目"),
    IntColumn(35, "FYKMID", "费用科目"),
    MoneyColumn(36, "SQYE", "上期余额"),
    MoneyColumn(37, "HZSS", "坏账损失"),
    MoneyColumn(38, "HZSH", "坏账收回"),
    MoneyColumn(39, "YTJE", "应提金额"),
    MoneyColumn(40, "SJJT", "实际计提"),
    StrColumn(41, "JTKMCode", "计提科目代码"),
    StrColumn(42, "JTKMName", "计提科目名称"),
    StrColumn(43, "ZBKMCode", "准备科目代码"),
    StrColumn(44, "ZBKMName", "准备科目名称"),
    StrColumn(45, "FYKMCode", "费用科目代码"),
    StrColumn(46, "FYKMName", "费用科目名称"),
    IntColumn(48, "TimeUnit", "时间单位"),
    IntColumn(49, "JTMethod", "计提方法"),
    IntColumn(50, "IsJT", "是否已计提"),
    IntColumn(51, "MiddlePzID", "中间凭证"),
    StrColumn(52, "KMCode", "科目代码"),
    StrColumn(53, "KMName", "科目名称"),
    StrColumn(54, "HBName", "币别"),
    MoneyColumn(55, "ExchangeRate", "汇率"),
};
constexpr TQELTableLabelData kBadDebtDetail =
    BillTableOf("YS_BadDebtBalanceDetail", "坏账准备设置明细", tbl_YS_BadDebtBalanceDetail, 0x11811022);
constexpr TQELColumnLabelData kBadDebtDetailColumns[] = {
    RowIDColumn(),
    IntColumn(5, "MainRwID", "设置ID"),
    IntColumn(32, "FetchType", "取数类型"),
    IntColumn(33, "Bound", "账龄上限"),
    MoneyColumn(34, "Percent", "计提百分比"),
    MoneyColumn(35, "Base", "计提基数"),
    MoneyColumn(36, "Required", "应计提数"),
    IntColumn(37, "SourceKMID", "来源科目"),
    StrColumn(38, "SourceKMCode", "来源科目代码"),
    StrColumn(39, "SourceKMName", "来源科目名称"),
};
// Bad-debt write-offs (record type 0) and recoveries (record type 1).
constexpr TQELTableLabelData kBadDebtProcess =
    BillTableOf("YS_BadDebtProcess", "坏账处理", tbl_YS_BadDebtProcess, 0x11811024);
// Both kinds of record share these columns, so a query meant for one kind has to filter on
// RecordType (62). The amounts are held twice, in the bill's currency and in base currency:
// TotalSum (40) goes with BWBTotalSum (45), and RemainSum (41) with BwbRemainSum (52).
constexpr TQELColumnLabelData kBadDebtProcessColumns[] = {
    RowIDColumn(),
    IntColumn(4, "ZTYear", "账套年度"),
    StrColumn(36, "BillCode", "单据编号", 30),
    DateColumn(37, "BillDate", "单据日期"),
    MoneyColumn(40, "TotalSum", "发生总额"),
    MoneyColumn(41, "RemainSum", "未收回金额"),
    StrColumn(42, "BDReason", "坏账原因", 200),
    StrColumn(43, "KHName", "客户"),
    StrColumn(44, "HBName", "币别"),
    MoneyColumn(45, "BWBTotalSum", "本位币金额"),
    MoneyColumn(46, "ExchangeRate", "汇率"),
    IntColumn(47, "KHID", "客户ID"),
    IntColumn(48, "HBID", "币别ID"),
    DateColumn(49, "BDDate", "坏账日期"),
    MoneyColumn(52, "BwbRemainSum", "本位币未收回金额"),
    MoneyColumn(53, "AvailSum", "余额"),
    IntColumn(54, "GroupID", "分组号"),
    IntColumn(55, "SrcBillID", "单据ID"),
    IntColumn(56, "KMID", "科目ID"),
    IntColumn(57, "BMID", "部门ID"),
    IntColumn(58, "ZYID", "职员ID"),
    IntColumn(59, "AccPeriod", "会计期间"),
    IntColumn(60, "AccYear", "会计年度"),
    StrColumn(61, "HBCode", "币别代码"),
    IntColumn(62, "RecordType", "记录类型"),
    IntColumn(63, "IsAudit", "已审核"),
    IntColumn(64, "Completed", "已收回"),
    IntColumn(65, "BillKMID", "单据科目ID"),
};

// Each entry pairs a label with its own columns. A table described above but not entered here
// reaches neither the registrar nor the callers of ReceivablesTables. constinit makes the compiler
// reject any entry that would need run-time initialization, so the list is complete before dynamic
// initializers start.
constinit const TQELTableDef kReceivablesTables[] = {
    {&kContract1, kContract1Columns}, {&kContract2, kContract2Columns},   {&kContract3, kContract3Columns},
    {&kReceAcco1, kReceAcco1Columns}, {&kReceAcco2, kReceAcco2Columns},   {&kReceAcco3, kReceAcco3Columns},
    {&kGathering1, kGathering1Columns}, {&kGathering2, kGathering2Columns}, {&kBalance, kBalanceColumns},
    {&kTK1, kTK1Columns},             {&kTK2, kTK2Columns},               {&kNote, kNoteColumns},
    {&kPreGathering, kPreGatheringColumns}, {&kCAVCourse, kCAVCourseColumns}, {&kAdvCAVRcvBook, kAdvCAVRcvBookColumns},
    {&kBadDebtMain, kBadDebtMainColumns}, {&kBadDebtDetail, kBadDebtDetailColumns},
    {&kBadDebtProcess, kBadDebtProcessColumns},
};

// Registers the list under RcvServiceID when the object is constructed. Nothing refers to the
// object afterwards; its construction is its whole purpose.
const TTableCatalogueRegistrar kReceivablesCatalogue(kReceivablesTables, 0, RcvServiceID);

// ---- default views

const TFieldData kSFReceivables[] = {{1, "RwID"}, {3, "RwVrsn"}};
// Each pair repeats the ID and the name of a column in the bill's column table, here 5 and 34 of
// kReceAcco1Columns. The compiler does not compare the two places, so a renamed or renumbered
// column has to be changed in both.
const TFieldData kNFReceivables[] = {{5, "BillCode"}, {34, "KHName"}};
// The entries are not in ID order: an amount is followed by its base-currency partner, such as 44
// and 71 or 45 and 46. Keep to that grouping when adding an amount.
const TFieldData kCFReceivables[] = {
    {15, "BillDate"},   {74, "YWDate"},       {35, "DeptID"},     {36, "ManID"},       {37, "CurrencyID"},
    {38, "ExchangeRate"}, {44, "YSMoney"},    {71, "BWBYSMoney"}, {45, "YSYE"},        {46, "BWBYSYE"},
    {40, "Remark"},     {47, "IsAudit"},      {48, "AuditMan"},   {104, "AuditDate"},  {49, "Operator"},
    {80, "DebitKMID"},  {102, "AccYear"},     {101, "AccPeriod"}, {105, "IsCreatePz"}, {32, "RedBlueBillFlag"},
};
const TFieldData kSFReceived[] = {{1, "RwID"}, {3, "RwVrsn"}};
const TFieldData kNFReceived[] = {{5, "BillCode"}, {34, "KHName"}};
// IDs refer to kGathering1Columns. Currency and account are shown by their name columns, 37 and
// 39, whereas the receivables view takes the ID columns 37 and 80 of its own table.
const TFieldData kCFReceived[] = {
    {15, "BillDate"},  {61, "SKDate"},        {35, "DeptID"},        {36, "ManID"},        {37, "HBName"},
    {38, "ExchangeRate"}, {42, "SKMoney"},    {77, "BWBSKMoney"},    {41, "DisMoney"},     {93, "BWBDisMoney"},
    {94, "FeeMoney"},  {95, "BWBFeeMoney"},   {96, "AllSKMoney"},    {97, "BWBAllSKMoney"}, {80, "SKYE"},
    {40, "Remark"},    {43, "KJIsAudit"},     {44, "KJAuditMan"},    {74, "CNIsAudit"},    {75, "CNAuditMan"},
    {45, "Operator"},  {39, "CreditKMName"},  {112, "AccYear"},      {111, "AccPeriod"},   {114, "IsCreatePz"},
    {32, "RedBlueBillFlag"},
};
// Only the row ID is a system field for refunds. The row version, a system field in the other two
// views, is listed among the common fields of this one.
const TFieldData kSFRefundment[] = {{1, "RwID"}};
const TFieldData kNFRefundment[] = {{5, "BillCode"}, {34, "KHName"}};
const TFieldData kCFRefundment[] = {
    {15, "BillDate"},   {35, "DeptID"},     {36, "ManID"},       {37, "CurrencyID"}, {38, "ExchangeRate"},
    {45, "TKMoney"},    {46, "BWBTKMoney"}, {40, "Remark"},      {61, "KJIsAudit"},  {64, "CNIsAudit"},
    {67, "ZGIsAudit"},  {49, "Operator"},   {54, "KMName"},      {76, "BankKMName"}, {86, "AccYear"},
    {84, "AccPeriod"},  {105, "IsCreatePz"}, {79, "IsHasBody"},  {3, "RwVrsn"},      {4, "ZTYear"},
};

// The amount column of a console's bill type, and its audited flags.
struct TRcvBillColumns {
    // Already carries the T1 prefix, ready for use as a column expression in AddRange.
    const char* Money;
    // Bare column names; TRcvBillQueryBillCondition::MakeAddition puts the T1 prefix in front of
    // each and joins them. A bill counts as audited only when every flag listed is 1.
    std::vector<const char*> AuditFlags;
};
// The matching views.
const TFieldData kCAVSFReceivables[] = {{1, "RwID"}, {3, "RwVrsn"}};
const TFieldData kCAVNFReceivables[] = {{5, "BillCode"}, {34, "KHName"}};
// Shorter than kCFReceivables, but with VirYSYE (72) added, the uncollected amount that the
// ordinary view leaves out.
const TFieldData kCAVCFReceivables[] = {
    {15, "BillDate"}, {74, "YWDate"}, {37, "CurrencyID"}, {44, "YSMoney"},
    {45, "YSYE"},     {72, "VirYSYE"}, {80, "DebitKMID"}, {40, "Remark"},
};
const TFieldData kCAVSFReceived[] = {{1, "RwID"}, {3, "RwVrsn"}};
const TFieldData kCAVNFReceived[] = {{5, "BillCode"}, {34, "KHName"}};
const TFieldData kCAVCFReceived[] = {
    {15, "BillDate"}, {61, "SKDate"}, {37, "HBName"}, {96, "AllSKMoney"}, {80, "SKYE"}, {39, "CreditKMName"}, {40, "Remark"},
};
const TFieldData kCAVSFRefundment[] = {{1, "RwID"}};
const TFieldData kCAVNFRefundment[] = {{5, "BillCode"}, {34, "KHName"}};
// TKDate (44) and TKYE (78) appear here and not in kCFRefundment. They are the refund side of
// kSortRefundment and of the first pair in kMoneyRefundment.
const TFieldData kCAVCFRefundment[] = {
    {15, "BillDate"}, {44, "TKDate"}, {45, "TKMoney"}, {78, "TKYE"}, {54, "KMName"}, {40, "Remark"},
};

// Matching rules: receivables bill (YS_ReceAcco1) with receipt (YS_GatheringBill1).
constexpr TCAVColumnPair kAutoCAVReceived[] = {{56, 56}, {37, 57}, {80, 59}};   // customer, currency, account
// Leaves out the account pair that automatic matching requires. Bills of different accounts can
// therefore meet in a manual match, which is the case that CR_Err_RCV_CAV_KmNoSame and
// CR_Ask_RCV_CAV_KmNoSame deal with.
constexpr TCAVColumnPair kHandCAVReceived[] = {{56, 56}, {37, 57}};             // customer, currency
// In each pair the first ID belongs to the receivables bill and the second to the receipt, so 74
// is YWDate and 61 is SKDate. Swapping them would still compile but would name unrelated columns,
// because the two tables number their columns differently.
constexpr TCAVColumnPair kSortReceived[] = {{74, 61}};                          // business date, receipt date
// The order is balance, base-currency balance, rate: YSYE with SKYE, BWBYSYE with BWBSKYE, and
// ExchangeRate, which is 38 in both tables. kMoneyRefundment keeps the same order.
constexpr TCAVColumnPair kMoneyReceived[] = {{45, 80}, {46, 117}, {38, 38}};    // balances, base balances, rates
// Receipt (YS_GatheringBill1) with refund (YS_TK1).
constexpr TCAVColumnPair kCAVRefundment[] = {{56, 56}, {57, 37}, {59, 53}};     // customer, currency, account
// The receipt is now the first side and the refund the second. Receipt IDs that stood on the right
// in the pairs above, such as 61, therefore stand on the left here.
constexpr TCAVColumnPair kSortRefundment[] = {{61, 44}};                        // receipt date, refund date
// SKYE with TKYE, BWBSKYE with BWBTKYE, then the two rates.
constexpr TCAVColumnPair kMoneyRefundment[] = {{80, 78}, {117, 107}, {38, 38}};

// Gives the amount column and audit flags for a bill type. Refunds need three flags, receipts two
// and receivables one. Every type without a case of its own, rbtBadDebtCancel included, is treated
// as a receivables bill, so a new type with other columns needs a case here.
TRcvBillColumns RcvBillColumnsOf(int32_t billType) {
    switch (billType) {
    case rbtGathering: return {"T1.AllSKMoney", {"KJIsAudit", "CNIsAudit"}};
    case rbtRefundment: return {"T1.TKMoney", {"KJIsAudit", "CNIsAudit", "ZGIsAudit"}};
    default: return {"T1.YSMoney", {"IsAudit"}};
    }
}

}  // namespace

// These public names are views onto the arrays above and own nothing. The arrays have static
// storage, so the spans stay valid for the whole run and follow any edit to the lists.
const std::span<const TFieldData> BPV_SF_ReceivablesBill = kSFReceivables;
const std::span<const TFieldData> BPV_NF_ReceivablesBill = kNFReceivables;
const std::span<const TFieldData> BPV_CF_ReceivablesBill = kCFReceivables;
const std::span<const TFieldData> BPV_SF_ReceivedBill = kSFReceived;
const std::span<const TFieldData> BPV_NF_ReceivedBill = kNFReceived;
const std::span<const TFieldData> BPV_CF_ReceivedBill = kCFReceived;
const std::span<const TFieldData> BPV_SF_RefundmentBill = kSFRefundment;
const std::span<const TFieldData> BPV_NF_RefundmentBill = kNFRefundment;
const std::span<const TFieldData> BPV_CF_RefundmentBill = kCFRefundment;

// Returns the same array that the registrar receives, not a copy, so both describe an identical
// set of tables.
std::span<const TQELTableDef> ReceivablesTables() { return kReceivablesTables; }

const std::span<const TCAVColumnPair> CR_AutoCAV_ReceivablesWithReceived = kAutoCAVReceived;
const std::span<const TCAVColumnPair> CR_HandCAV_ReceivablesWithReceived = kHandCAVReceived;
const std::span<const TCAVColumnPair> CR_Sort_ReceivablesWithReceived = kSortReceived;
const std::span<const TCAVColumnPair> CR_Money_ReceivablesWithReceived = kMoneyReceived;
const std::span<const TCAVColumnPair> CR_CAV_ReceivedWithRefundment = kCAVRefundment;
const std::span<const TCAVColumnPair> CR_Sort_ReceivedWithRefundment = kSortRefundment;
const std::span<const TCAVColumnPair> CR_Money_ReceivedWithRefundment = kMoneyRefundment;

namespace {
// A text has no key other than its position: 0 is for vouchers made directly from a bill, 1 for
// bad-debt write-offs and 2 for recoveries. These are not the record types of kBadDebtProcess,
// where a write-off is 0 and a recovery 1. Add new texts at the end so that existing positions
// keep their meaning.
constexpr const char* kPzCreateModes[] = {"单据直接生成", "坏账核销生成", "坏账收回生成"};
}  // namespace
const std::span<const char* const> CA_PzCreateModeDescription = kPzCreateModes;

// Tells the user the rule for matching negative bills by hand. Either one negative and one
// positive bill are chosen on the same side, or one negative bill is chosen on each side; other
// selections are not processed. The strings are consecutive pieces of one message, so they have to
// be reworded together.
const TErrorRecord CR_Err_RCV_CAV_Negative = {
    0, 6,
    {"    你选择的单据中存在负值单据,你的选择不符合负值单据", "手工核销的处理规则,负值单据手工核销的处理规则是:",
     "    在一方选择一张负值单据,并在同一方选择一张正值单据,", "或者在双方各选择一张负值单据,只有这两种情况,系统才做处理",
     ""}};
// States the limit for bills whose accounts differ: a manual match may then involve exactly two
// bills, one from each side.
const TErrorRecord CR_Err_RCV_CAV_KmNoSame = {
    0, 7,
    {"    你选择的单据应收科目不相同,你的选择不符合科目不同", "的单据手工核销的处理规则,科目不同的单据手工核销的",
     "处理规则是:", "    只能在两张单据之间做核销处理,并且是双方各有一张单据。"}};
// For a receipt and a refund a difference in account rules the match out, with no question to the
// user. This agrees with kCAVRefundment, which includes the account pair.
const TErrorRecord CR_Err_RCV_TkCAV_KmNoSame = {
    0, 9, {"    你选择的收款单和退款单的科目不相同,不能核销。", ""}};
// Asked when a receivables bill and a receipt have different accounts. The user is told that going
// on will generate two transfer bills, a refund and a receipt, before being asked to confirm.
const TAskRecord CR_Ask_RCV_CAV_KmNoSame = {
    0, 1,
    {"    你选择的应收款单和收款单的应收科目不相同,", "它们之间核销时,系统将自动生成两张结转的退款单和收款单,",
     "是否继续?"}};

// Replaces the fields of the view with the matching columns of the bill type. The view is cleared
// first, so calling this again with another type does not mix two sets of columns. A type without
// a case leaves the view empty.
void CreateCAVDefaultView(int32_t billType, TBillViewData& view) {
    view.ClearFields();
    auto fill = [&view](std::span<const TFieldData> sf, std::span<const TFieldData> nf, std::span<const TFieldData> cf) {
        view.CreateSystemFields(sf);
        view.CreateNecessaryFields(nf);
        view.CreateCommonFields(cf);
    };
    switch (billType) {
    case rbtReceivables:
    // A bad-debt cancellation has no field lists of its own and is shown with the receivables
    // columns.
    case rbtBadDebtCancel: fill(kCAVSFReceivables, kCAVNFReceivables, kCAVCFReceivables); break;
    case rbtGathering: fill(kCAVSFReceived, kCAVNFReceived, kCAVCFReceived); break;
    case rbtRefundment: fill(kCAVSFRefundment, kCAVNFRefundment, kCAVCFRefundment); break;
    default: break;
    }
}

void TRcvQueryBillForCAVCondition::MakeAddition() {
    // The text starts with a complete condition, so every later part can simply be added with And.
    // Refunds have no RedBlueBillFlag column and get a condition that is true for every row
    // instead.
    std::string text = Cond.BillType == rbtRefundment ? "(1=1)" : "RedBlueBillFlag=0";
    if (Cond.BillType == rbtReceivables) text += " And (IsAudit=1)";
    // Both the cashier and the accounting audit must be done before a receipt or refund can be
    // offered for matching. The refund's third flag, ZGIsAudit, is not tested here, although
    // RcvBillColumnsOf counts it for the bill query.
    if (Cond.BillType == rbtGathering || Cond.BillType == rbtRefundment) text += " And (CNIsAudit=1 And KjIsAudit=1)";
    // State 0 keeps the rows whose CAVLabel is 2 and State 1 those with another value. With any
    // other State neither test is added and the label does not matter.
    if (Data.State == 0) text += "And (CAVLabel=2)";
    if (Data.State == 1) text += "And (CAVLabel<>2)";
    AddAdditionByString(text);
    // Limits the query to the ledger year of the context and to periods up to the current one.
    // Bills whose accounting year lies before their ledger year pass whatever their period. With
    // Period 3, a bill of period 11 is kept only if its AccYear is less than its ZTYear. The outer
    // brackets keep the year test applied to both halves of the Or.
    AddAdditionByString(fmt::format("((T1.AccPeriod<={}) Or (T1.AccYear<T1.ZTYear)) And  (T1.ZtYear={})", Context.Period,
                                    Context.Year));
    // A remark of blanks alone adds no condition. Otherwise the trimmed text is searched for
    // anywhere in the column, so " rent " looks for %rent%; the wildcards go in before QuotedStr
    // so that they end up inside the quoted literal.
    if (!Trim(Data.Remark).empty()) AddAdditionByString("T1.Remark like " + QuotedStr("%" + Trim(Data.Remark) + "%"));
}

void TRcvQueryBillForCAVCondition::SpecificToCurrency() {
    // The same choice of amount column as in RcvBillColumnsOf, written out again. If the amount
    // column of a bill type changes, both places have to change or the two queries will filter on
    // different amounts.
    const char* money = Cond.BillType == rbtGathering ? "T1.AllSKMoney" : Cond.BillType == rbtRefundment ? "T1.TKMoney" : "T1.YSMoney";
    AddRelation("T1.KHID", cvkInteger, 0, Data.KHID, 0);
    AddRelation("T1.DeptID", cvkInteger, 0, Data.DeptID, 0);
    AddRelation("T1.ManID", cvkInteger, 0, Data.ManID, 0);
    AddRelation("T1.CurrencyID", cvkInteger, 0, Data.CurrencyID, 0);
    AddRelation("T1.BillDate", cvkDateTime, 3, Data.DateLimit, 0.0);
    AddRange(money, cvkFloat, 4, 3, Data.MoneyFrom, Data.MoneyTo, 0.0);
    // The bill code decides the order among bills of the same date.
    Cond.OrderList = "BillDate,BillCode";
}

// Works like CreateCAVDefaultView, with the fuller lists of the ordinary bill views. The view is
// emptied first, and a type without a case leaves it that way. A new bill type needs a case in
// both functions.
void CreateDefaultView(int32_t billType, TBillViewData& view) {
    view.ClearFields();
    auto fill = [&view](std::span<const TFieldData> sf, std::span<const TFieldData> nf, std::span<const TFieldData> cf) {
        view.CreateSystemFields(sf);
        view.CreateNecessaryFields(nf);
        view.CreateCommonFields(cf);
    };
    switch (billType) {
    case rbtReceivables:
    case rbtBadDebtCancel: fill(kSFReceivables, kNFReceivables, kCFReceivables); break;
    case rbtGathering: fill(kSFReceived, kNFReceived, kCFReceived); break;
    case rbtRefundment: fill(kSFRefundment, kNFRefundment, kCFRefundment); break;
    default: break;
    }
}

// Appends an entry that identifies one bill by service, bill type and row ID. The returned
// reference is the new element in the collection itself, so the caller can fill in more of it.
// There is no check for a bill already added, so adding the same one twice gives two entries.
TBillSymbol& TBillAuditJob::AddSymbol(uint32_t service, int32_t billType, int32_t rowID) {
    auto& symbol = TQELCollection::Add<TBillSymbol>();
    symbol.Data.Service = service;
    symbol.Data.BillType = billType;
    symbol.Data.RowID = rowID;
    return symbol;
}

// Builds the conditions of the bill query in two parts. The ranges, currency and remark apply in
// every case; the audit flags and State are then read in one of two ways, depending on whether the
// query serves voucher creation or auditing.
void TRcvBillQueryBillCondition::MakeAddition() {
    const TRcvBillColumns columns = RcvBillColumnsOf(Cond.BillType);
    AddRange("T1.KHID", cvkInteger, 4, 3, Data.KHFrom, Data.KHTo, 0);
    AddRange("T1.DeptID", cvkInteger, 4, 3, Data.DeptFrom, Data.DeptTo, 0);
    AddRange("T1.ManID", cvkInteger, 4, 3, Data.ManFrom, Data.ManTo, 0);
    AddRelation("T1.CurrencyID", cvkInteger, 0, Data.CurrencyID, 0);
    AddRange(columns.Money, cvkFloat, 4, 3, Data.MoneyFrom, Data.MoneyTo, 0.0);
    AddRange("T1.BillDate", cvkDateTime, 4, 3, Data.DateFrom, Data.DateTo, 0.0);
    if (!Trim(Data.Remark).empty()) AddAdditionByString("T1.Remark like " + QuotedStr("%" + Trim(Data.Remark) + "%"));
    // Collects the condition for a fully audited bill. For a receipt it becomes "T1.KJIsAudit=1
    // and T1.CNIsAudit=1". RcvBillColumnsOf returns at least one flag for every type, so the text
    // is not empty when it is used below.
    std::string all;
    for (const char* flag : columns.AuditFlags) {
        if (!all.empty()) all += " and ";
        all += std::string("T1.") + flag + "=1";
    }
    // For vouchers the state is the voucher's (0 made, 1 not yet, 2 all),
    // of fully audited bills; for the audit it is the audit's.
    if (Cond.IsCreatePz) {
        // Added whatever the State, so a bill with an audit still open does not appear in the
        // voucher query even when all voucher states are asked for.
        AddAdditionByString(all);
        if (Data.State == 0) AddAdditionByString("T1.IsCreatePz=1");
        // Bills whose IsCreatePz is null count as having no voucher. Without coalesce the
        // comparison with 0 would not be true for them and they would drop out of the list.
        if (Data.State == 1) AddAdditionByString("coalesce(T1.IsCreatePz, 0)=0");
        return;
    }
    // From State 2 upwards no audit condition is added, so audited and unaudited bills both come
    // back.
    if (Data.State > 1) return;
    // State 1 negates the whole condition, so a partly audited bill counts as unaudited: a receipt
    // with KJIsAudit 1 and CNIsAudit 0 is found. The brackets are essential, since without them
    // "not" would apply to the first flag alone.
    AddAdditionByString(Data.State == 0 ? all : "not (" + all + ")");
}

// ---- ageing

void TRcvZlAnalyzeCondition::SetData(const TRcvZlAnalyzeConditionData& data) {
    // The cut-off date is held twice, inside data_ and in CutOffDate. SetData, loading and
    // ClearData each update both, and any new code that writes to data_ has to do the same.
    // Interval is left as it was.
    data_ = data;
    CutOffDate = data.CutOffDate;
}

// One function serves both reading and writing, so the order of these steps is the stored layout:
// base class, record data, interval. Moving or inserting a step changes how existing archives are
// read.
void TRcvZlAnalyzeCondition::SaveOrLoad(TQELArchive& archive) {
    TZlAnalyzeConditionBase::SaveOrLoad(archive);
    archive.DefineRecordData(data_);
    archive.Object(Interval);
    // CutOffDate is not archived by this method, so after a load it is taken again from the record
    // just read. When writing, it is left alone.
    if (archive.IsReading()) CutOffDate = data_.CutOffDate;
}

// The base part is copied first. If the source is some other class, the cast gives null and the
// data, cut-off date and interval of this object stay unchanged.
void TRcvZlAnalyzeCondition::Assign(const TQELBase& source) {
    TZlAnalyzeConditionBase::Assign(source);
    if (const auto* other = dynamic_cast<const TRcvZlAnalyzeCondition*>(&source)) {
        SetData(other->data_);
        // Emptied before the copy, so a source without an interval leaves none behind here from
        // earlier use.
        Interval.reset();
        if (other->Interval) {
            // The interval is cloned, so the two conditions own separate objects and a later
            // change to one does not reach the other.
            auto copy = other->Interval->Clone();
            if (auto* row = dynamic_cast<TK8CacheItem*>(copy.get())) {
                // Ownership is given up only after the cast has succeeded, and Interval takes the
                // object on the next line. If the clone is not a TK8CacheItem, copy still owns it
                // and destroys it, and Interval stays empty. Without the release both would delete
                // the same object.
                copy.release();
                Interval.reset(row);
            }
        }
    }
}

// Resets both copies of the cut-off date and drops the interval. Clearing data_ alone would leave
// the old date in CutOffDate.
void TRcvZlAnalyzeCondition::ClearData() {
    data_ = {};
    CutOffDate = 0;
    Interval.reset();
}

// The job's stored layout is the base class, then Condition, then Groupings. Condition adds its
// own parts through its SaveOrLoad, so a change to that layout changes the stored form of this job
// too.
void TRCVZlAnalyzeJob::SaveOrLoad(TQELArchive& archive) {
    TQELRecordSetJob::SaveOrLoad(archive);
    archive.Object(Condition);
    archive.Object(Groupings);
}

// Copies the record set through the base class, then the condition and the groupings if the source
// is the same kind of job. The work on the interval and cut-off date is left to
// TRcvZlAnalyzeCondition::Assign.
void TRCVZlAnalyzeJob::Assign(const TQELBase& source) {
    TQELRecordSetJob::Assign(source);
    if (const auto* other = dynamic_cast<const TRCVZlAnalyzeJob*>(&source)) {
        Condition.Assign(other->Condition);
        Groupings.AssignSelfAndSub(other->Groupings);
    }
}

// Clears the same three parts that SaveOrLoad and Assign handle. A new member of the job has to be
// added to all three methods, or it will be lost on saving or left over after a clear.
void TRCVZlAnalyzeJob::ClearData() {
    TQELRecordSetJob::ClearData();
    Condition.ClearData();
    Groupings.ClearData();
}

// The names have to be spelled exactly as the classes are declared, including
// TReceivalbesBillEditJob and TReceivalbesViewData.
K8_REGISTER_CLASSES(TRCVSystemInfo, TBillAuditJob, TNoteAuditJob, TReceivablesBillHandleJob, TYSDetailsQueryJob,
                    TQueryCreditRightJob, TReceivalbesBillEditJob, TYSReceivablesBillEditAtom,
                    TRcvBillQueryBillCondition, TReceivalbesViewData, TRcvMiddlePzQueryCondition,
                    TRcvQueryBillForCAVCondition, TUnCAVJob, TCAVCourseJob, TAdvCAVRcvJob, TKeepAccountsWithBillJob,
                    TDunLetterTemplateJob, TRcvZlAnalyzeCondition, TRCVZlAnalyzeJob, TYSBadDebtJTMainJob,
                    TYSKMDjJob, TYSBadDebtOccurJob, TKeepAccounts, TKeepAccountsJob,
                    TYSBadDebtRetractJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TRCVSystemInfoData, TBillAuditJobData, TNoteAuditJobData, TReceivablesBillHandleJobData,
                  TYSDetailsQuerySetData, TQueryCreditRightJobData, TReceivalbesBillEditJobData, TRcvBillQueryData,
                  TRcvQueryBillForCAVData, TKeepAccountsWithBillData, TRcvMiddlePzQueryData,
                  TDunLetterTemplateData, TRcvZlAnalyzeConditionData, TYSBadDebtJTMainJobData,
                  TYSKMDjJobData, TYSBadDebtOccurJobData, TKeepAccountsData, TKeepAccountsJobData,
                  TYSBadDebtRetractJobData);

}  // namespace platform::receivables_jobs
