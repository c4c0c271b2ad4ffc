// Descriptors of the project-funds bill tables and their registration.

#include "K8_TBLB_XMZJBills.h"

#include <deque>
#include <string_view>
#include <vector>

#include "K8_Const_XMZJ.h"
#include "K8_TBLB_XMZJ.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"

namespace projfund_models {

namespace {

using namespace platform;

// Label class n of this catalogue has the ID 0x12601000 + 2n, its row class the label's ID + 1.
constexpr uint32_t kFirstLabelClass = 0x12601000;

// Shorthand for one column, from which Column() derives the full descriptor. The texts are kept as
// plain pointers, so they have to be literals or constants that outlive the catalogue.
struct Col {
    // Unique within one table only. Column() gives 1, 2 and 11 a special treatment in whatever
    // table they appear, so these numbers must not be used for anything else.
    int16_t ID;
    // Also the key for finding references: in a bill table, a name listed in kReferences links the
    // column to master data, so renaming a column can drop or create a link.
    const char* Name;
    const char* Caption;
    uint8_t Type;
    uint8_t Decimals = 0;
};

// Derives defaults, flags and references from the number, name and type of a column. With
// referencing set, which the catalogue does for bill tables, the project and contractor columns
// are linked by name; the organisation link at number 11 does not depend on it.
TQELColumnLabelData Column(const Col& c, bool referencing) {
    TQELColumnLabelData d{};
    // Value-initialised, so a column that gets no reference below keeps zero as its table, column
    // and link group.
    d.Name = c.Name;
    d.Caption = c.Caption;
    d.Text4 = "";
    d.ColumnID = c.ID;
    d.DataType = c.Type;
    switch (c.Type) {
    // The default is written as a pair of quotes, whereas the date columns, which reach the
    // default branch, get an empty text. All strings share the length 200.
    case dtString: d.DefaultValue = "''"; d.Length = 200; break;
    case dtFloat: d.DefaultValue = "0"; d.Decimals = 2; break;
    case dtInteger: case dtBoolean: d.DefaultValue = "0"; break;
    default: d.DefaultValue = ""; break;
    }
    // The base value for plain strings, amounts and dates. The two branches below replace it as a
    // whole, which is why each of them names cfStored again.
    d.Flags = cfStored;
    // Tested first, because the row ID is an integer as well and would otherwise match the next
    // branch and lose cfRowID and cfRequired. With that branch, RwVrsn at 3 becomes stored and
    // key, while BillCode at 6 stays merely stored.
    if (c.ID == 1) d.Flags = cfStored | cfRowID | cfKey | cfRequired;
    else if (c.ID == 2 || c.Type == dtInteger || c.Type == dtBoolean) d.Flags = cfStored | cfKey;
    // Decided by number, not by name: an OrgID at 11 points to the organisation table, whatever
    // the kind of the table. The OrgID at 34 in JJ_ContractRoll_H is not covered by this rule. No
    // link group is set here.
    if (c.ID == 11) {
        d.RefTableID = tbl_OrgUnit;
        d.RefColumnID = 1;
    }
    // The project and the contractor a bill names: identifier, code and name
    // of one row, looked up and filled together (link groups 1 and 2).
    struct Reference {
        // Compared as a whole and with case, so IProjectID or TgtProjID does not match ProjectID
        // or ProjID.
        const char* Name;
        uint32_t Table;
        // Column number in the referenced table: 1 for the row ID, 6 for the code and 8 for the
        // name, the same places CodeTable() uses.
        uint16_t Column;
        // Shared by the columns that are filled from one row. Project and contractor need
        // different groups, since a payment carries both and each must be looked up by itself.
        uint8_t Group;
    };
    // The project appears under two spellings, ProjID in applications, payments and contracts and
    // ProjectID in the budget kind. A table is expected to use one of them, as both lead to group
    // 1. A new spelling needs all three of its lines here, or the lookup fills only part of the
    // set.
    static constexpr Reference kReferences[] = {
        {"ProjID", projfund_jobs::tbl_JC_Project, 1, 1},      {"ProjCode", projfund_jobs::tbl_JC_Project, 6, 1},
        {"ProjName", projfund_jobs::tbl_JC_Project, 8, 1},    {"ProjectID", projfund_jobs::tbl_JC_Project, 1, 1},
        {"ProjectCode", projfund_jobs::tbl_JC_Project, 6, 1}, {"ProjectName", projfund_jobs::tbl_JC_Project, 8, 1},
        {"UnitID", projfund_jobs::tbl_JC_WLUnit, 1, 2},       {"UnitCode", projfund_jobs::tbl_JC_WLUnit, 6, 2},
        {"UnitName", projfund_jobs::tbl_JC_WLUnit, 8, 2},
    };
    // Rolls and code tables skip this search, so the ProjID of JJ_ContractRoll_H stays a plain
    // integer although the same name is linked in JJ_Pay_H. The names in the list are distinct, so
    // at most one entry applies and the loop needs no break.
    if (referencing)
        for (const Reference& r : kReferences)
            if (std::string_view(c.Name) == r.Name) {
                // Table, column and group are set together. UnitCode, for example, becomes column
                // 6 of tbl_JC_WLUnit in group 2, next to UnitID and UnitName of the same group.
                d.RefTableID = r.Table;
                d.RefColumnID = r.Column;
                d.LinkGroup = r.Group;
            }
    return d;
}

Col I(int16_t id, const char* name, const char* caption) { return {id, name, caption, dtInteger}; }
Col S(int16_t id, const char* name, const char* caption) { return {id, name, caption, dtString}; }
Col F(int16_t id, const char* name, const char* caption) { return {id, name, caption, dtFloat, 2}; }
Col B(int16_t id, const char* name, const char* caption) { return {id, name, caption, dtBoolean}; }
// Dates have no case of their own in Column() and take its default branch.
Col D(int16_t id, const char* name, const char* caption) { return {id, name, caption, dtDateTime}; }

// The standard head columns; year is "Year" where the table names it so.
std::vector<Col> Head(const char* year = "ZTYear") {
    // RwID has to stay the first element, because the contract head removes it by position. The
    // numbers 100 to 109 close the list and leave 32 to 99 to the tables that extend it, so a
    // column added here must keep out of that range.
    return {I(1, "RwID", "行ID"),          I(3, "RwVrsn", "行版本"),  I(4, year, "年度"),
            S(6, "BillCode", "单据编号"),  I(11, "OrgID", "单位ID"),
            I(13, "BillTag", "单据格式"),  D(15, "BillDate", "单据日期"),
            S(100, "OrgCode", "单位编码"), S(101, "OrgName", "单位名称"),
            B(102, "ConfirmFlag", "确认标志"), S(103, "Confirmer", "确认人"),
            D(104, "ConfirmDate", "确认日期"), B(105, "AuditFlag", "审批标志"),
            S(106, "Auditor", "审批人"),   D(107, "AuditDate", "审批日期"),
            B(108, "AcrisFlag", "附件标志"), S(109, "Remark", "备注")};
}
// Takes the first list by value and appends to that copy, so a list shared by several tables, such
// as lines or budgetItem, is left unchanged. The order is kept, and nothing checks for a number
// used twice; whoever joins two lists has to keep their ranges apart.
std::vector<Col> Join(std::vector<Col> a, const std::vector<Col>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// A head of the budget kind: its project and total.
std::vector<Col> ProjectHead(const char* year = "ZTYear") {
    // The year name is only passed through. JJ_ProjBudget_H asks for "Year" at 4 and then adds its
    // own ZTYear at 60, so it carries both years without a clash of names.
    std::vector<Col> c = Head(year);
    // The three project names are in kReferences, so in these bill heads they form link group 1.
    // Tables built on this head add their columns from 48 upwards.
    c.insert(c.end(), {I(32, "ProjectID", "项目ID"), S(34, "ProjectCode", "项目编码"), S(35, "ProjectName", "项目名称"),
                       F(46, "TotalMoney", "金额"), I(47, "PPModeCode", "方式")});
    return c;
}
// A detail of the budget kind.
std::vector<Col> ProjectItem() {
    return {I(1, "RwID", "行ID"),         I(2, "MstrID", "主单ID"),       I(32, "IProjectID", "项目ID"),
            S(33, "IProjectCode", "项目编码"), S(34, "IProjectName", "项目名称"), F(35, "Money", "金额"),
            I(36, "PPModeCode", "方式"),  S(37, "Remark", "备注")};
}
// Project, unit, contract and term references of applications and payments.
std::vector<Col> References() {
    // Project and unit become link groups 1 and 2 in bill tables; contract and term get no
    // reference. MstrID means the contract here and sits at 48, unlike the MstrID at 2 of a detail
    // table, so this list belongs in heads only. It ends at 53, and both of its users continue at
    // 54.
    return {I(42, "ProjID", "项目ID"),   S(43, "ProjCode", "项目编码"), S(44, "ProjName", "项目名称"),
            I(45, "UnitID", "乙方单位ID"), S(46, "UnitCode", "乙方单位编码"), S(47, "UnitName", "乙方单位"),
            I(48, "MstrID", "合同ID"),   S(49, "MstrCode", "合同编码"), S(50, "MstrName", "合同名称"),
            I(51, "ItemID", "条款ID"),   S(52, "ItemCode", "条款编码"), S(53, "ItemName", "条款名称")};
}
// The copies of the contract roll's eight amounts.
std::vector<Col> ContractAmounts() {
    // The numbers run parallel to JJ_ContractRoll_H, 30 higher: its TotalMoney at 40 is copied to
    // 70, its UnOffsetMoney at 47 to 77. The Pact prefix keeps the copies apart from the bill's
    // own amounts, for instance PactPayMoney at 71 from PayMoney.
    return {F(70, "PactTotalMoney", "合同总价"),     F(71, "PactPayMoney", "合同已付"),
            F(72, "PactUnPayMoney", "合同未付"),     F(73, "PactPreMoney", "合同预付款"),
            F(74, "PactPrePayMoney", "已付预付款"),  F(75, "PactPreUnPayMoney", "未付预付款"),
            F(76, "PactOffsetMoney", "已扣预付款"),  F(77, "PactUnOffsetMoney", "未扣预付款")};
}
// The functional and economic subjects, trade and area of a target project.
std::vector<Col> SubjectRefs() {
    // Fills 39 to 50 without a gap, so the tables that join it must place their own columns below
    // 39 or above 50. JJ_ProjTgt_I does so with Money at 38 and PayMoney at 56.
    return {I(39, "FuncKMID", "功能科目ID"),     S(40, "FuncKMCode", "功能科目编码"), S(41, "FuncKMName", "功能科目"),
            I(42, "EconomicKMID", "经济科目ID"), S(43, "EconomicKMCode", "经济科目编码"),
            S(44, "EconomicKMName", "经济科目"), I(45, "WayID", "行业ID"),      S(46, "WayCode", "行业编码"),
            S(47, "WayName", "行业"),            I(48, "AreaID", "地区ID"),     S(49, "AreaCode", "地区编码"),
            S(50, "AreaName", "地区")};
}
// What a target project records of the project it stands for (its
// "项目属性"): attributes by row identifier, code and name, dates, document
// numbers, the people in charge, the bid and the total investment.
std::vector<Col> TargetProjProps() {
    // Occupies 61 to 95: seven triples of ID, code and name up to 81, then the single values. Only
    // JC_TargetProj uses it, whose other columns end at 60. As that is a code table, none of the
    // triples gets a reference. TotalMoney sits at 95 here, not at 46 as in many bill heads.
    return {
        I(61, "BuildUnitID", "建设单位ID"), S(62, "BuildUnitCode", "建设单位编码"), S(63, "BuildUnitName", "建设单位"),
        I(64, "ProjTypeID", "项目类型ID"), S(65, "ProjTypeCode", "项目类型编码"), S(66, "ProjTypeName", "项目类型"),
        I(67, "ProjPropID", "项目性质ID"), S(68, "ProjPropCode", "项目性质编码"), S(69, "ProjPropName", "项目性质"),
        I(70, "PlanTypeID", "计划类别ID"), S(71, "PlanTypeCode", "计划类别编码"), S(72, "PlanTypeName", "计划类别"),
        I(73, "ProjScaleID", "项目规模ID"), S(74, "ProjScaleCode", "项目规模编码"), S(75, "ProjScaleName", "项目规模"),
        I(76, "ProjUseID", "项目用途ID"), S(77, "ProjUseCode", "项目用途编码"), S(78, "ProjUseName", "项目用途"),
        I(79, "ProjPivotID", "重点项目标识ID"), S(80, "ProjPivotCode", "重点项目标识编码"), S(81, "ProjPivotName", "重点项目标识"),
        D(82, "StartDate", "开工日期"),      D(83, "EndDate", "竣工日期"),       S(84, "BuildCtnt", "主要建设内容"),
        S(85, "BuildAddress", "建设地址"),   S(86, "CfrmMark", "立项批复文号"),   S(87, "BDETMTMark", "概算批准文号"),
        S(88, "JurdclPerson", "项目负责人"), S(89, "UnitPerson", "单位负责人"),   S(90, "CWPerson", "财务负责人"),
        B(91, "BidFlag", "是否招标"),        S(92, "BidNO", "中标编号"),          F(93, "BidMoney", "中标金额"),
        S(94, "CstUnit", "施工单位"),        F(95, "TotalMoney", "总投资额")};
}
// The mark of a bill the voucher screens have made a voucher of.
Col Vouchered() { return B(110, "IsCreatePZ", "已生成凭证"); }
// A head of the sector edition's money bills: the project at 32 to 34.
std::vector<Col> EditionHead() {
    // The names are the linked ones, so the project is looked up as group 1. The code and name sit
    // at 33 and 34, one place lower than in ProjectHead(); code that addresses columns by number
    // cannot treat the two heads alike.
    return Join(Head(), {I(32, "ProjID", "项目ID"), S(33, "ProjCode", "项目编码"), S(34, "ProjName", "项目名称")});
}
// A detail of those bills: the money source and the amount.
std::vector<Col> EditionItem() {
    // Ends at 35; the schedule detail continues from 36. The source columns are not in kReferences
    // and remain plain values.
    return {I(1, "RwID", "行ID"),     I(2, "MstrID", "主单ID"),      I(32, "SrcID", "资金来源ID"),
            S(33, "SrcCode", "资金来源编码"), S(34, "SrcName", "资金来源"), F(35, "Money", "金额")};
}
// A code table of master data.
// A code table: its rows form a tree by code, the level negative on a leaf.
std::vector<Col> CodeTable() {
    // Codes and names must stay at 6 and 8 for the tables to agree with the column numbers that
    // references use. Code tables with more columns spell out the same four and add to them.
    return {I(1, "RwID", "行ID"), S(6, "StdCode", "编码"), S(8, "StdName", "名称"), I(9, "Level", "级次")};
}

// One entry of the constructor's list, which exists only while the catalogue is being built. Its
// position in that list counts as well as its content, since the row class is computed from it.
struct TableDef {
    // Zero marks a place that is kept but produces no table.
    uint32_t ID;
    const char* Name;
    const char* Caption;
    // Passed on to the descriptor, and tkBill also switches on the project and contractor
    // references.
    uint8_t Kind;
    // The order is carried over to the descriptors unchanged; it need not follow the numbers.
    std::vector<Col> Columns;
};

// Owns the descriptors of the bill tables and offers them as a span. The entries of defs_ point
// into the other two containers, so a copied catalogue would still refer to the one it was copied
// from; it is therefore used as a single static object and handed out by reference.
class Catalogue {
public:
    // Works in three steps: column lists shared by several tables are prepared, the tables are
    // listed in their fixed order, and then the list is turned into descriptors. Everything is
    // finished before Defs() can be called.
    Catalogue() {
        std::vector<Col> standard = Head();
        // Drops RwID, which the contract head places itself, ahead of its two text columns.
        // Without this the row ID would be listed twice in that table.
        standard.erase(standard.begin());
        // The names at 36 and 37 come from constants, so other code can address these two texts
        // without repeating the literals. MstrID at 48 is the main contract of a supplement, while
        // in an application or payment the same number holds the contract being paid.
        const std::vector<Col> contract = Join(
            {I(1, "RwID", "行ID"), S(36, ContractText1, "合同编号"), S(37, ContractText2, "合同号")},
            Join(standard,
                 {I(42, "ProjID", "项目ID"), S(43, "ProjCode", "项目编码"), S(44, "ProjName", "项目名称"),
                  S(46, "StdName", "合同名称"), D(47, "SignDate", "签订日期"), I(48, "MstrID", "主合同ID"),
                  S(49, "MstrCode", "主合同编码"), S(50, "MstrName", "主合同名称"), I(54, "UnitID", "乙方单位ID"),
                  S(55, "UnitCode", "乙方单位编码"), S(56, "UnitName", "乙方单位"), F(57, "TotalMoney", "合同总价"),
                  F(59, "PreMoney", "预付款"), B(60, "IsSupply", "补充合同"), I(61, "PactTypeID", "合同类型ID")}));
        // The application's own columns use 54 to 67, between the references that end at 53 and
        // the contract amounts that start at 70. Only 68 and 69 are left in that gap.
        const std::vector<Col> apply = Join(
            Join(Head(), References()),
            Join({F(54, "OffsetMoney", "应扣预付款"), F(55, "OffsetPay", "已扣预付款"), F(56, "OffsetUnPay", "未扣预付款"),
                  F(57, "ApplyMoney", "请款金额"), F(58, "PactPaidMoney", "请款后合同已付"), F(59, "PayMoney", "已付金额"),
                  F(60, "ApplyActMoney", "实际请款"), F(61, "UnPayMoney", "未付金额"), F(62, "OffRepMoney", "应扣垫付款"),
                  F(63, "OffRepPay", "已扣垫付款"), F(64, "OffRepUnPay", "未扣垫付款"), B(65, "IsPrePay", "预付款"),
                  I(66, "BMID", "部门ID"), I(67, "RYID", "人员ID")},
                 ContractAmounts()));
        // Shares the outer parts with the application but not the numbers between them: PayMoney
        // is 59 there and 57 here, and 55 is OffsetPay there and OffRepMoney here. Values passed
        // from one bill to the other have to be matched by name. PayApplyID at 60 names the
        // application that is paid.
        const std::vector<Col> pay = Join(
            Join(Head(), References()),
            Join({F(54, "OffsetMoney", "扣预付款"), F(55, "OffRepMoney", "扣垫付款"), F(56, "NetMoney", "实付金额"),
                  F(57, "PayMoney", "本次付款"), B(58, "IsPrePay", "预付款"), B(59, "IsRepPay", "垫付款"),
                  I(60, "PayApplyID", "请款单ID"), S(61, "PayApplyCode", "请款单号"), S(62, "SGCode", "票据号"),
                  I(63, "BillTypeID", "票据类型ID")},
                 ContractAmounts()));
        // Common start of the application and payment details, ending at 37. The payment goes on
        // at 38, the application at 45, so their amounts have different numbers too.
        const std::vector<Col> lines = {I(1, "RwID", "行ID"),          I(2, "MstrID", "主单ID"),
                                        I(32, "ContentID", "付款内容ID"), S(33, "ContentCode", "付款内容编码"),
                                        S(34, "ContentName", "付款内容"), I(35, "RefID", "关联ID"),
                                        S(36, "RefCode", "关联编码"),   S(37, "RefName", "关联名称")};
        // Used by both detail tables of the yearly budget. Each adds MoneySrcID at 40, but the
        // captions differ: project content in JJ_ProjBudget_I, money source in
        // JJ_ProjBudget_I_Src.
        const std::vector<Col> budgetItem =
            Join(ProjectItem(), {I(38, "BudgetMode", "预算方式"), S(39, "BudgetModeName", "预算方式名称")});
        // The position of an entry decides its row class, so entries must not be inserted, removed
        // or reordered; a new table goes at the end. JJ_ProjBudget_H at place 0 gets 0x12601001.
        // The two empty entries take places 7 and 8, which puts JJ_ProjAudit_H at 9 with
        // 0x12601013; without them it would drop to 0x1260100F.
        const TableDef tables[] = {
            {tbl_JJ_ProjBudget_H, "JJ_ProjBudget_H", "年度预算", tkBill,
             Join(ProjectHead("Year"), {I(48, "BudgetMode", "预算方式"), S(49, "BudgetModeName", "预算方式名称"),
                                        I(60, "ZTYear", "账套年度"), B(50, "JZFlag", "是否上年结转")})},
            {tbl_JJ_ProjBudget_I, "JJ_ProjBudget_I", "年度预算明细", tkBill,
             Join(budgetItem, {I(40, "MoneySrcID", "项目内容ID")})},
            {tbl_JJ_ProjBudget_I_Src, "JJ_ProjBudget_I_Src", "年度预算来源明细", tkBill,
             Join(budgetItem, {I(40, "MoneySrcID", "资金来源ID")})},
            {tbl_JJ_ProjRcv_H, "JJ_ProjRcv_H", "上级拨款", tkBill,
             Join(ProjectHead(), {I(48, "KHID", "拨款单位ID"), S(62, "SGCode", "票据号"), I(63, "BillTypeID", "票据类型ID"),
                                  Vouchered()})},
            {tbl_JJ_ProjRcv_I, "JJ_ProjRcv_I", "上级拨款明细", tkBill,
             Join(ProjectItem(), {I(40, "MoneySrcID", "资金来源ID")})},
            {tbl_JJ_ProjBdgtPay_H, "JJ_ProjBdgtPay_H", "预算资金拨付", tkBill,
             Join(Head(), {S(32, "PlanFileCode", "指标文号"), S(33, "SupFileCode", "上级文号"), S(34, "MoneySrcCode", "资金来源编码"),
                           I(35, "MoneySrcID", "资金来源ID"), S(36, "MoneySrcName", "资金来源"),
                           I(60, "TgtProjID", "指标项目ID"), S(61, "TgtProjCode", "指标项目编码"),
                           S(62, "TgtProjName", "指标项目"), S(63, "ZIRFileCode", "中发文号"),
                           S(64, "FGWFileCode", "发改委文号"), S(65, "TgtFileCode", "指标文号"),
                           S(66, "CZJFileCode", "财政文号"), F(46, "TotalMoney", "金额"),
                           I(67, "ProjectID", "项目ID"), I(68, "Year", "年度"), Vouchered()})},
            {tbl_JJ_ProjBdgtPay_I, "JJ_ProjBdgtPay_I", "预算资金拨付明细", tkBill,
             Join({I(1, "RwID", "行ID"), I(2, "MstrID", "主单ID"), I(32, "ProjID", "项目ID"), S(33, "ProjCode", "项目编码"),
                   S(34, "ProjName", "项目名称"), S(35, "ProjFullName", "项目全称"), I(36, "IvstPlanID", "来源明细ID"),
                   I(51, "UtilID", "建设单位ID"), S(52, "UtilCode", "建设单位编码"), S(53, "UtilName", "建设单位"),
                   S(54, "UtilText", "项目全称"), I(61, "ITgtProjID", "指标项目ID"), S(62, "ITgtProjCode", "指标项目编码"),
                   S(63, "ITgtProjName", "指标项目"), F(70, "Money1", "计划金额"), F(71, "Money2", "已拨金额"),
                   F(72, "Money3", "未拨金额"), F(73, "Money", "本次拨付"), S(74, "BuildState", "项目建设情况"),
                   S(75, "BaseInfo", "基本资料"), I(76, "NewBudKMID", "新预算科目ID")},
                  SubjectRefs())},
            // The investment plans (registered with the module's jobs, which the
            // project import writes them from) keep their places here, so the
            // row classes of the tables after them stay as they were.
            {0, nullptr, nullptr, tkBill, {}},
            {0, nullptr, nullptr, tkBill, {}},
            {tbl_JJ_ProjAudit_H, "JJ_ProjAudit_H", "项目评审", tkBill,
             Join(ProjectHead(), {I(64, "TgtProjID", "指标项目ID"), S(65, "TgtProjCode", "指标项目编码"),
                                  S(66, "TgtProjName", "指标项目"), S(67, "AuditOrg", "评审机构名称"),
                                  S(68, "SyndicName", "评审负责人"), D(69, "AuditStrDate", "评审开始日期"),
                                  D(70, "AuditTilDate", "评审结束日期"), S(71, "ProjDepart", "项目批准部门"),
                                  S(72, "PlanMark", "批准文号"), I(73, "AuditTypeCode", "评审类型"),
                                  F(74, "RepMoney", "提报值"), F(75, "AuditMoney", "审定值"), F(76, "DecMoney", "审减值"),
                                  F(77, "DecRatio", "审减比例"), S(78, "Audit", "批复情况"),
                                  S(79, "ProjProblem", "项目存在问题"), S(80, "ProjSuggest", "问题处理建议")})},
            {tbl_JJ_ProjAudit_I, "JJ_ProjAudit_I", "项目评审明细", tkBill,
             Join(ProjectItem(), {I(40, "MoneySrcID", "资金来源ID"), S(41, "MoneySrcCode", "资金来源编码"),
                                  S(42, "MoneySrcName", "资金来源")})},
            {tbl_JJ_PactAudit_H, "JJ_PactAudit_H", "合同评审", tkBill,
             Join(Head(), {S(32, "PactCode", "合同编码"), I(33, "PactID", "合同ID"), S(36, "PactName", "合同名称"),
                           F(46, "RepMoney", "送审金额"), F(47, "AuditMoney", "审定金额"), F(48, "ReduceMoney", "审减金额"),
                           F(49, "ReduceRatio", "审减率")})},
            {tbl_JJ_PactAudit_I, "JJ_PactAudit_I", "合同评审明细", tkBill,
             {I(1, "RwID", "行ID"), I(2, "MstrID", "主单ID"), I(32, "ItemID", "条款ID"), S(33, "ItemCode", "条款编码"),
              S(34, "ItemName", "条款名称"), F(35, "ItemMoney", "条款金额"), F(36, "PayMoney", "已付金额"),
              F(37, "UnPayMoney", "未付金额"), F(38, "AuditMoney", "审定金额")}},
            {tbl_JJ_PayAudit_H, "JJ_PayAudit_H", "工程进度款审批", tkBill,
             Join(Head(), {I(39, "ProjectID", "项目ID"), S(40, "ProjectCode", "项目编码"), S(41, "ProjectName", "项目名称"),
                           I(42, "CstUnitID", "施工单位ID"), S(43, "CstUnitCode", "施工单位编码"),
                           S(44, "CstUnitName", "施工单位"), I(45, "PactID", "合同ID"), S(61, "PactCode", "合同编码"),
                           S(47, "PactName", "合同名称"), F(48, "PreLJMoney", "上次累计工程进度款"),
                           F(49, "LJMoney", "累计预付工程进度款"), F(50, "CurMoney", "本次申请"), F(51, "AddMoney", "累计申请"),
                           F(52, "PactMoney", "合同金额"), F(54, "PlanMoney", "计划投资"), F(56, "PreReqMoney", "已申请"),
                           S(62, "Context", "工程内容")})},
            {tbl_JJ_ProjTgt_H, "JJ_ProjTgt_H", "预算指标", tkBill,
             Join(Head("Year"), {I(36, "TgtProjID", "指标项目ID"), S(37, "TgtProjCode", "指标项目编码"),
                           S(38, "TgtProjName", "指标项目"), S(39, "FileCode", "文号"), S(40, "ZIRFileCode", "中发文号"),
                           S(41, "FGWFileCode", "发改委文号"), S(42, "CZJFileCode", "财政文号"),
                           I(43, "MoneySrcID", "资金来源ID"), S(44, "MoneySrcCode", "资金来源编码"),
                           S(45, "MoneySrcName", "资金来源"), F(46, "TotalMoney", "金额")})},
            {tbl_JJ_ProjTgt_I, "JJ_ProjTgt_I", "预算指标明细", tkBill,
             Join({I(1, "RwID", "行ID"), I(2, "MstrID", "主单ID"), I(32, "ITgtProjID", "指标项目ID"),
                   S(33, "ITgtProjCode", "指标项目编码"), S(34, "ITgtProjName", "指标项目"), S(35, "KMName", "预算科目")},
                  Join(SubjectRefs(), {F(38, "Money", "指标金额"), F(56, "PayMoney", "已拨金额"),
                                       F(57, "UnPayMoney", "未拨金额"), B(58, "IsDirect", "直管")}))},
            {tbl_JJ_Contract_H, "JJ_Contract_H", "付款合同", tkBill, contract},
            {tbl_JJ_Contract_I, "JJ_Contract_I", "合同条款", tkBill,
             {I(1, "RwID", "行ID"), I(2, "MstrID", "主单ID"), S(32, "ItemCode", "条款编码"), S(33, "ItemName", "条款名称"),
              F(34, "ItemMoney", "条款金额")}},
            {tbl_JJ_PayApply_H, "JJ_PayApply_H", "付款申请", tkBill, apply},
            {tbl_JJ_PayApply_I, "JJ_PayApply_I", "付款申请明细", tkBill,
             Join(lines, {F(45, "ApplyMoney", "请款金额"), F(46, "ApplyPayMoney", "已付金额"),
                          F(47, "ApplyUnPayMoney", "未付金额")})},
            {tbl_JJ_Pay_H, "JJ_Pay_H", "项目付款", tkBill, Join(pay, {Vouchered()})},
            {tbl_JJ_Pay_I, "JJ_Pay_I", "项目付款明细", tkBill, Join(lines, {F(38, "Money", "付款金额"), F(39, "PayMoney", "已付金额")})},
            {tbl_JJ_ContractRoll_H, "JJ_ContractRoll_H", "合同台账", tkOther,
             {I(1, "RwID", "行ID"), I(32, "ProjID", "项目ID"), I(33, "UnitID", "乙方单位ID"), I(34, "OrgID", "单位ID"),
              B(35, "IsAudit", "审计标志"), I(37, "MstrID", "合同ID"), S(38, "MstrCode", "合同编码"),
              S(39, "MstrName", "合同名称"), F(40, "TotalMoney", "合同总价"), F(41, "PayMoney", "已付金额"),
              F(42, "UnPayMoney", "未付金额"), F(43, "PreMoney", "预付款"), F(44, "PrePayMoney", "已付预付款"),
              F(45, "PreUnPayMoney", "未付预付款"), F(46, "OffsetMoney", "已扣预付款"),
              F(47, "UnOffsetMoney", "未扣预付款"), F(48, "OffRepMoney", "已扣垫付款"), S(50, "ProjCode", "项目编码"),
              S(51, "ProjName", "项目名称"),
              S(53, "UnitCode", "乙方单位编码"), S(54, "UnitName", "乙方单位")}},
            {tbl_JJ_ContractRoll_I, "JJ_ContractRoll_I", "合同条款台账", tkOther,
             {I(1, "RwID", "行ID"), I(42, "MstrID", "合同ID"), I(43, "ItemID", "条款ID"), S(46, "ItemCode", "条款编码"),
              S(47, "ItemName", "条款名称"), F(48, "ItemMoney", "条款金额"), F(49, "PayMoney", "已付金额"),
              F(50, "UnPayMoney", "未付金额")}},
            {tbl_JJ_RepPayRoll, "JJ_RepPayRoll", "垫付款台账", tkOther,
             {I(1, "RwID", "行ID"), I(32, "ProjID", "项目ID"), I(33, "UnitID", "乙方单位ID"), I(34, "OrgID", "单位ID"),
              F(35, "TotalMoney", "垫付金额"), F(36, "PayMoney", "已付金额"), F(37, "UnPayMoney", "未付金额")}},
            {tbl_JC_PayContent, "JC_PayContent", "项目内容", tkCode,
             {I(1, "RwID", "行ID"), S(6, "StdCode", "编码"), S(8, "StdName", "名称"), I(9, "Level", "级次")}},
            {tbl_JJ_TgtProjIvstPlan_H, "JJ_TgtProjIvstPlan_H", "项目投资计划(财政)", tkBill,
             Join(Head("Year"), {I(32, "TgtProjID", "指标项目ID"), S(34, "TgtProjCode", "指标项目编码"),
                                 S(35, "TgtProjName", "指标项目"), S(39, "FileCode", "文号"),
                                 S(40, "SupFileCode", "上级文号"), I(41, "MoneySrcID", "资金来源ID"),
                                 S(42, "MoneySrcCode", "资金来源编码"), S(43, "MoneySrcName", "资金来源"),
                                 F(46, "TotalMoney", "金额"), I(47, "AdjustFlag", "调整标志")})},
            {tbl_JJ_TgtProjIvstPlan_I, "JJ_TgtProjIvstPlan_I", "项目投资计划(财政)明细", tkBill,
             {I(1, "RwID", "行ID"), I(2, "MstrID", "主单ID"), I(32, "ProjID", "项目ID"), S(33, "ProjCode", "项目编码"),
              S(34, "ProjName", "项目名称"), S(35, "ProjFullName", "项目全称"), F(39, "Money", "计划金额"),
              F(40, "APRTMoney", "已拨金额"), F(41, "UnAPRTMoney", "未拨金额"), I(42, "NewBudKMID", "新预算科目ID")}},
            {tbl_JC_TargetProj, "JC_TargetProj", "指标项目", tkCode,
             Join({I(1, "RwID", "行ID"), S(6, "StdCode", "编码"), S(8, "StdName", "名称"), I(9, "Level", "级次"),
                   S(10, "ShrtName", "助记码"), B(12, "StartFlag", "启用"), S(18, "Remark", "备注"),
                   I(32, "KMID", "预算科目ID"), S(33, "KMCode", "预算科目编码"), S(35, "KMName", "预算科目")},
                  Join(SubjectRefs(),
                       Join({B(58, "IsDirect", "直管"), B(59, "IsUsed", "启用"), B(60, "IsAudit", "评审")},
                            TargetProjProps())))},
            {tbl_JJ_MoneyApply_H, "JJ_MoneyApply_H", "用款申请", tkBill,
             {I(1, "RwID", "行ID"), I(4, "Year", "年度"), S(6, "BillCode", "单据编号"), I(11, "OrgID", "单位ID"),
              I(13, "BillTag", "单据格式"), D(15, "BillDate", "单据日期"), I(32, "ProjID", "项目ID"),
              S(33, "ProjCode", "项目编码"), S(34, "ProjName", "项目名称"), I(35, "IvstPlanID", "投资计划ID"),
              I(36, "ApplyID", "用款申请ID"), B(37, "ConfirmFlag", "上报标志"), S(38, "Confirmer", "上报人"),
              D(39, "ConfirmDate", "上报日期"), I(40, "PlanNoID", "计划批次ID"), S(42, "PlanNoCode", "计划批次编码"),
              S(41, "PlanNoName", "计划批次"), F(43, "ApplyTotalMoney", "申请金额"), S(44, "BankName", "开户银行"),
              S(45, "AccountName", "户名"), S(46, "AccountNo", "账号"), S(47, "JEPFMan", "批复人"),
              B(48, "ApplyFlag", "用款申请"), B(49, "AuditFlag", "拨款标志"), S(50, "Auditor", "拨款人"),
              D(51, "AuditDate", "拨款日期"), B(52, "SelfFlag", "自筹"), B(53, "UseFlag", "使用"), B(54, "SchFlag", "进度"),
              B(55, "AcrisFlag", "附件标志"), S(56, "Remark", "备注")}},
            {tbl_JJ_MoneyApply_I, "JJ_MoneyApply_I", "用款申请明细", tkBill,
             {I(1, "RwID", "行ID"), I(2, "MstrID", "主单ID"), I(40, "IvstPlanID", "计划明细ID"), I(41, "SrcID", "资金来源ID"),
              S(44, "SrcCode", "资金来源编码"), S(42, "SrcName", "资金来源"), F(43, "SrcTotalMoney", "总投资"),
              F(45, "LJApplyMoney", "累计申请"), F(46, "ApplyMoney", "申请金额"), F(47, "SelfPlanMoney", "自筹计划"),
              F(49, "AuditMoney", "批复金额"), F(48, "UseMoney", "使用金额"), F(50, "PayMoney", "到位金额")}},
            {tbl_JJ_MoneySrcRoll, "JJ_MoneySrcRoll", "资金来源台账", tkOther,
             {I(1, "RwID", "行ID"), I(32, "ProjID", "项目ID"), I(33, "SrcID", "资金来源ID"), I(34, "nd", "年度"),
              I(35, "PlanNoID", "计划批次ID"), F(36, "TotalMoney", "总投资"), F(37, "PlanMoney", "计划金额"),
              F(38, "LJQKMoney", "累计请款"), F(39, "PayMoney", "到位金额"), F(40, "UnPlanMoney", "未计划金额")}},
            {tbl_JC_FinacSrc, "JC_FinacSrc", "资金来源", tkCode,
             {I(1, "RwID", "行ID"), S(6, "StdCode", "编码"), S(8, "StdName", "名称"), I(9, "Level", "级次"),
              S(10, "ShrtName", "助记码"), I(11, "OrgID", "单位ID"), B(12, "StartFlag", "启用"), S(18, "Remark", "备注"),
              I(32, "SrcTypeID", "来源类型")}},
            {tbl_JJ_MoneyUse_H, "JJ_MoneyUse_H", "资金使用", tkBill,
             Join(EditionHead(), {I(41, "ApplyID", "用款申请ID"), F(46, "TotalMoney", "金额")})},
            {tbl_JJ_MoneyUse_I, "JJ_MoneyUse_I", "资金使用明细", tkBill,
             {I(1, "RwID", "行ID"), I(2, "MstrID", "主单ID"), I(32, "UseID", "用途ID"), S(33, "UseCode", "用途编码"),
              S(34, "UseName", "用途"), F(35, "Money", "本次使用"), F(36, "FilledMoney", "已填金额"),
              F(37, "TotalMoney", "累计金额")}},
            {tbl_JJ_ProjSchedule_H, "JJ_ProjSchedule_H", "工程进度", tkBill,
             Join(EditionHead(), {I(41, "ApplyID", "用款申请ID"), F(46, "TotalMoney", "金额")})},
            {tbl_JJ_ProjSchedule_I, "JJ_ProjSchedule_I", "工程进度明细", tkBill,
             Join(EditionItem(), {S(36, "ScheduleName", "项目过程名称"), S(37, "Measure", "计量单位"),
                                  F(38, "TotalAmount", "总数量"), F(39, "CompAmount", "完工数量"),
                                  F(40, "CompPercent", "完工百分比"), D(41, "StartDate", "开始日期"),
                                  D(42, "EndDate", "计划结束日期"), I(43, "DayNo", "累计进展天数"),
                                  F(44, "DatePercent", "时间进度百分比")})},
            {tbl_JC_BudgetKM, "JC_BudgetKM", "预算科目", tkCode, CodeTable()},
            {tbl_JC_FuncKM, "JC_FuncKM", "功能科目", tkCode, CodeTable()},
            {tbl_JC_EconomicKM, "JC_EconomicKM", "经济科目", tkCode, CodeTable()},
            {tbl_JC_ProjWay, "JC_ProjWay", "所属行业", tkCode, CodeTable()},
            {tbl_JC_BuildArea, "JC_BuildArea", "建设地市", tkCode, CodeTable()},
            {tbl_JC_PayType, "JC_PayType", "项目用途", tkCode, CodeTable()},
            {tbl_JC_MoneyUse, "JC_MoneyUse", "基建支出", tkCode, CodeTable()},
            {tbl_JC_PayWay, "JC_PayWay", "收付款方式", tkCode, CodeTable()},
            {tbl_JC_PayPeriod, "JC_PayPeriod", "付款期间", tkCode, CodeTable()},
            {tbl_JC_InviteType, "JC_InviteType", "招标类型", tkCode, CodeTable()},
            {tbl_PactRoll, "JJ_PactRoll", "合同付款条款", tkOther,
             {I(1, "RwID", "行ID"), I(32, "PactID", "合同ID"), S(33, "PactCode", "合同编码"), S(34, "PactName", "合同名称"),
              I(35, "ProjectID", "项目ID"), S(36, "ProjectCode", "项目编码"), S(37, "ProjectName", "项目名称"),
              I(38, "CstUnitID", "施工单位ID"), S(39, "CstUnitCode", "施工单位编码"), S(40, "CstUnitName", "施工单位"),
              I(41, "FKLXID", "付款类型ID"), S(42, "FKLXCode", "付款类型编码"), S(43, "FKLXName", "付款类型"),
              F(44, "Money", "条款金额"), F(45, "PayMoney", "已付金额"), F(46, "UnPayMoney", "未付金额"),
              F(47, "OffsetMoney", "已扣金额"), F(48, "TotalMoney", "合同总价"), F(50, "SubMoney", "送审金额"),
              F(51, "AuditMoney", "审定金额"), I(52, "OrgID", "单位ID")}},
            {tbl_JJ_PayRoll, "JJ_PayRoll", "付款台账", tkOther,
             {I(1, "RwID", "行ID"), I(32, "ProjectID", "项目ID"), I(33, "PactID", "合同ID"), I(34, "PayID", "付款类型ID"),
              F(35, "Money", "条款金额"), F(36, "PayMoney", "已付金额"), F(37, "UnPayMoney", "未付金额"),
              I(38, "OrgID", "单位ID")}},
            {tbl_JC_PlanNum, "JC_PlanNum", "计划批次", tkCode, CodeTable()},
            {tbl_JC_MngRelat, "JC_MngRelat", "隶属关系", tkCode, CodeTable()},
            {tbl_JC_ProjectScale, "JC_ProjectScale", "项目规模", tkCode, CodeTable()},
            {tbl_JC_ProjectType, "JC_ProjectType", "项目类型", tkCode, CodeTable()},
            {tbl_JC_ProjectPivot, "JC_ProjectPivot", "重点标识", tkCode, CodeTable()},
            {tbl_JC_ProjSpanArea, "JC_ProjSpanArea", "跨区标识", tkCode, CodeTable()},
            {tbl_JC_BuildState, "JC_BuildState", "建设状态", tkCode, CodeTable()},
            {tbl_JC_ConfirmUnit, "JC_ConfirmUnit", "批准单位", tkCode, CodeTable()},
            {tbl_JC_ContractItem, "JC_ContractItem", "合同条款", tkCode, CodeTable()},
            {tbl_JC_TicketType, "JC_TicketType", "票据类型", tkCode, CodeTable()},
            {tbl_JC_NewBudgetKM, "JC_NewBudgetKM", "新预算科目", tkCode, CodeTable()},
            {tbl_JJ_ProjPay_H, "JJ_ProjPay_H", "工程付款", tkBill,
             Join(ProjectHead(), {I(48, "RcvUnitID", "收款单位ID")})},
            {tbl_JJ_ProjPay_I, "JJ_ProjPay_I", "工程付款明细", tkBill,
             Join(ProjectItem(), {F(38, "OffsetMoney", "抵扣金额"), I(39, "PayTypeID", "付款类型ID"),
                                  I(40, "OffsetID", "抵扣类型ID"), I(41, "MoneySrcID", "资金来源ID")})},
            {tbl_JC_PactType, "JC_PactType", "合同类型", tkCode, CodeTable()},
            {tbl_JJ_PayPact_H, "JJ_PayPact_H", "付款合同(供货)", tkBill,
             Join(Head(), {I(32, "ProjectID", "项目ID"), I(33, "RcvUnitID", "收款单位ID"), S(34, "PactMark", "合同编号"),
                           S(35, "PactName", "合同名称"), I(36, "ModelID", "模型ID"), I(37, "MstrPactID", "主合同ID"),
                           I(38, "PactTypeID", "合同类型ID"), F(46, "TotalMoney", "合同总价"),
                           F(47, "AuditMoney", "审定金额")})},
            {tbl_JJ_PayPact_I, "JJ_PayPact_I", "付款合同条款", tkBill,
             {I(1, "RwID", "行ID"), I(2, "MstrID", "主单ID"), I(32, "PayTypeID", "付款类型ID"),
              D(33, "PayDate", "付款日期"), F(34, "Money", "条款金额"), F(35, "UnPayMoney", "未付金额")}},
            {tbl_JJ_StockPact_I, "JJ_StockPact_I", "供货合同明细", tkBill,
             {I(1, "RwID", "行ID"), I(2, "MstrID", "主单ID"), I(32, "WPID", "物品ID"), F(33, "QTY", "数量"),
              F(34, "Price", "单价"), F(35, "Money", "金额"), F(36, "PayMoney", "已付金额"),
              F(37, "UnPayMoney", "未付金额")}},
            {tbl_JJ_ContentRoll, "JJ_ContentRoll", "付款内容台账", tkOther,
             {I(1, "RwID", "行ID"), I(11, "OrgID", "单位ID"), I(32, "ProjID", "项目ID"), I(33, "ContentID", "付款内容ID"),
              F(34, "DsgnMoney", "概算金额"), F(35, "PayMoney", "已付金额"), F(36, "UnPayMoney", "未付金额")}},
            {tbl_JJ_SourceRoll, "JJ_SourceRoll", "资金来源收支台账", tkOther,
             {I(1, "RwID", "行ID"), I(11, "OrgID", "单位ID"), I(32, "ProjID", "项目ID"), I(33, "SrcID", "资金来源ID"),
              F(34, "PlanMoney", "计划金额"), F(35, "RcvMoney", "到位金额"), F(36, "PayMoney", "已付金额"),
              F(37, "UnPayMoney", "未付金额")}},
        };
        // Counts entries of the list, not tables produced, so after a gap it runs ahead of the
        // size of tables_.
        uint32_t place = 0;
        for (const TableDef& def : tables) {
            // Advanced before the test for a gap, otherwise a skipped entry would not use up its
            // place.
            const uint32_t n = place++;
            // Leaves before anything is appended, so tables_ and columns_ both lack the entry and
            // stay aligned.
            if (def.ID == 0) continue;
            TQELTableLabelData t{};
            t.TableName = def.Name;
            t.Caption = def.Caption;
            t.TableID = def.ID;
            // For JJ_ProjRcv_H at place 3 this gives 0x12601000 + 6 + 1 = 0x12601007. The label
            // class itself, one lower, is not stored.
            t.RowClassID = kFirstLabelClass + 2 * n + 1;
            t.Kind = def.Kind;
            t.Word8 = 4;
            tables_.push_back(t);
            // Added in the same pass as the table, so index i means the same table in both
            // containers. The reference stays valid while the loop below fills the list.
            auto& columns = columns_.emplace_back();
            // Each list is filled completely here; the span taken later records its address and
            // length and would not follow further additions.
            for (const Col& c : def.Columns) columns.push_back(Column(c, def.Kind == tkBill));
        }
        // A second pass, run when all column lists have their final size. Each entry joins a table
        // label with the columns at the same index, without copying either.
        for (size_t i = 0; i < tables_.size(); ++i)
            defs_.push_back(TQELTableDef{&tables_[i], std::span<const TQELColumnLabelData>(columns_[i])});
    }

    // A view into this object, valid as long as the catalogue lives. For the static catalogue that
    // is until the end of the program.
    std::span<const TQELTableDef> Defs() const { return defs_; }

private:
    // A deque, because appending to it does not move the elements already there, so the addresses
    // kept in defs_ hold. A vector could move them when it grows.
    std::deque<TQELTableLabelData> tables_;
    // Parallel to tables_, with one list for each table, also free of the gaps.
    std::deque<std::vector<TQELColumnLabelData>> columns_;
    // Holds only pointers and spans, so it must be built after the other two, and they must not
    // change afterwards.
    std::vector<TQELTableDef> defs_;
};

// Gives access to the one catalogue through a function, so it can be used from the start-up code
// of other files too, when the order in which namespace-scope objects are initialised is not
// settled.
const Catalogue& TheCatalogue() {
    // Built on the first call, and only once even if several threads arrive together. The
    // registrar below calls this before its own construction, so the catalogue is complete earlier
    // and is destroyed later than the registrar.
    static const Catalogue catalogue;
    return catalogue;
}

// Registration happens as a side effect of initialising this object, without a call from
// elsewhere. If this file goes into a static library, something must refer to it, for example
// through XMZJBillTableDefs(), or the linker may leave it out and the tables stay unregistered.
const TTableCatalogueRegistrar kXMZJBillCatalogue(TheCatalogue().Defs(), projfund_jobs::XMZJTblbStructVrsn,
                                                  projfund_jobs::XMZJServiceID);

}  // namespace

// Hands out the same descriptors that are registered above, not a copy. Calling it before the
// registrar has run is possible, since the first call builds the catalogue.
std::span<const TQELTableDef> XMZJBillTableDefs() { return TheCatalogue().Defs(); }

}  // namespace projfund_models
