// The payables bill-model base: the action lists with and without the
// purchasing service, the audit request, the period of a business date and
// the bill browser's year filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "K8_Util_PayableContactBusinessModel.h"
#include "K8_Util_PayableInvoiceBusinessModel.h"
#include "K8_Util_PayablePaymentBusinessModel.h"
#include "platform/data/basedataatoms.h"
#include "PybModelFixture.h"
#include "platform/ledgerops/audit.h"

namespace test_PayableBusinessModel {

using namespace payables_models;
using payables_testkit::TPybModelFixture;
using platform::EncodeDate;

using TPybList = void (TPayableBusinessModel::*)(platform::TActionItemDefiner&);

// The list as text: action IDs, "|" for separators, "*" after check
// buttons, "g" and the group of grouped items.
std::string PybListText(TPayableBusinessModel& model, TPybList list) {
    // The definer is built on this vector and the loop below reads what the list method left in
    // it, so the vector is declared first and outlives the definer.
    std::vector<std::unique_ptr<platform::TActionCollectionItem>> items;
    platform::TActionItemDefiner d(items);
    (model.*list)(d);
    std::string out;
    for (const auto& item : items) {
        // The space goes before an entry and not after it, so the text has no trailing blank. The
        // golden strings are compared exactly and must keep to single spaces too.
        if (!out.empty()) out += " ";
        if (item->Style == platform::aisSeparator) {
            out += "|";
            continue;
        }
        out += std::to_string(item->ActionID);
        if (item->Style == platform::aisCheck) out += "*";
        if (item->Group != 0) out += "g" + std::to_string(item->Group);
        // Only these three actions may carry a shortcut. The check sits in the helper, so each
        // golden list is tested for it as well. It is an EXPECT because a fatal ASSERT cannot be
        // used in a function that returns a value.
        const bool platformItem = item->ActionID == 1029 || item->ActionID == 1052 || item->ActionID == 1054;
        EXPECT_TRUE(platformItem || item->ShortCut.empty()) << item->ActionID;
    }
    return out;
}

// A list is compared as one text, so the order, the separators, the check marks and the groups all
// count. Of the lists here only the first changes with the purchasing service: it gains 3081 after
// 3073.
TEST(PybActionLists, GoldenListsWithAndWithoutThePurchasingService) {
    // This piece has no blank at its start because the rows piece ends with one. A list without
    // the rows piece, such as the opening payments, has to bring its own blank before it.
    const std::string nav = "| 1038 1039 1040 1041 1042 1043 | 1044";
    struct Case {
        const char* Name;
        TPybList List;
        std::string Without, With;  // "" With: as without
    };
    const std::string rows = " | 1035 1036 1037 ";
    const Case cases[] = {
        {"payables", &TPayableBusinessModel::DefineYfkActionData,
         "1028 1029 1052 1030* 3083* | 1025 1054 1026 1027 3073" + rows + nav,
         "1028 1029 1052 1030* 3083* | 1025 1054 1026 1027 3073 3081" + rows + nav},
        {"opening payables", &TPayableBusinessModel::DefineInitYfkActionData,
         "1028 1029 1052 3083* | 1025 1054 1026 1027" + rows + nav, ""},
        {"other payables", &TPayableBusinessModel::DefineOtherYfkActionData,
         "1028 1029 1052 1030* 3083* | 1025 1054 1026 1027 3073" + rows + nav, ""},
        {"payments", &TPayableBusinessModel::DefineFkdActionData,
         "1028 1029 1052 0g2 3075g2 3077g2 | 1025 1054 1026 1027 3074" + rows + nav, ""},
        {"prepayments", &TPayableBusinessModel::DefineYufkdActionData,
         "1028 1029 1052 0g2 3078g2 3080g2 | 1025 1054 1026 1027" + rows + nav, ""},
        {"opening payments", &TPayableBusinessModel::DefineInitFkdActionData,
         "1028 1029 1052 | 1025 1054 1026 1027 " + nav, ""},
        {"prepay with payable", &TPayableBusinessModel::DefinePrePayWithPayableActionData,
         "1028 1029 1052 1030* | 1026 1027" + rows + nav, ""},
    };
    for (bool purchasing : {false, true}) {
        TPybModelFixture f;
        // The pointer stays null in the first pass, which is the case without purchasing. It is
        // declared after the fixture, so the fake service is destroyed before the session.
        std::unique_ptr<platform::TFakeService> purchase;
        if (purchasing) purchase = std::make_unique<platform::TFakeService>(PurchaseServiceID);
        for (const Case& c : cases) {
            TPayableBusinessModel model;
            // An empty With falls back to Without. In the second pass the payments list, for
            // example, is held to the same text again, which proves that the purchasing service
            // leaves it alone.
            EXPECT_EQ(PybListText(model, c.List), purchasing && !c.With.empty() ? c.With : c.Without)
                << c.Name << (purchasing ? " with purchasing" : "");
        }
    }
}

TEST(PybActionLists, ImagesOfThePayablesVocabulary) {
    TPybModelFixture f;
    // Action 3081 is in the payables list only with this service. Without it the lookup below
    // would return -100 and the expected image 21 would not be met.
    platform::TFakeService purchase(PurchaseServiceID);
    TPayableBusinessModel model;
    std::vector<std::unique_ptr<platform::TActionCollectionItem>> items;
    platform::TActionItemDefiner d(items);
    model.DefineYfkActionData(d);
    // The lookup answers -100 for an action that is not in the list. None of the expected images
    // has that value, so a missing action fails the test instead of passing unnoticed.
    auto image = [&](int id) {
        for (const auto& item : items)
            if (item->ActionID == id) return item->ImageIndex;
        return -100;
    };
    EXPECT_EQ(image(1036), 62);
    EXPECT_EQ(image(1037), 61);
    EXPECT_EQ(image(3073), 31);
    EXPECT_EQ(image(3081), 21);
    EXPECT_EQ(image(3083), 45);
    EXPECT_EQ(image(1044), 52);
}

TEST(PybPeriods, ADateOutsideTheYearsOfUseIsMovedIntoTheCurrentYear) {
    // Start of use 2024, current year 2025.
    TPybModelFixture f(EncodeDate(2025, 6, 15));
    // The ServiceID 297861136 is 0x11c10010 written in decimal, the number the models return from
    // GetDefaultSvcID. The row gives the module a start year earlier than its current year.
    f.session.Database()->ExecScript(
        "insert into JC_PeriodSet (ServiceID, ztYear, CurrPeriod, StartYear, StartPeriod) values (297861136, 2025, 6, 2024, 1);");
    f.Module().GetSvcContext(platform::payables_tables::PayablesServiceID);
    f.Module().SetNewPeriod(2025, 6);
    auto model = f.Open<TPayableInvoiceBusinessModel>();
    ASSERT_TRUE(model->AddBill());
    // This guards the cases below: dates before, within and after the years of use mean something
    // only if the start year was really taken from the inserted row.
    ASSERT_EQ(f.Module().GetStartYear(), 2024);
    struct Case {
        platform::TDateTime Date;
        int Period, Year;
    };
    // In each case the expected period and year are the month and year of the date itself. 15
    // November 2023 gives 11 and 2023, although use starts in 2024, and 2 March 2026 gives 3 and
    // 2026.
    const Case cases[] = {
        {EncodeDate(2023, 11, 15), 11, 2023}, {EncodeDate(2024, 11, 15), 11, 2024},
        {EncodeDate(2025, 1, 31), 1, 2025},   {EncodeDate(2026, 3, 2), 3, 2026},
        {EncodeDate(2028, 2, 29), 2, 2028},   // moved to 28 February 2025
    };
    for (const Case& c : cases) {
        model->GetMasterCtrlColumnSets().FieldByColumnID(ycYwDate).SetAsDateTime(c.Date);
        EXPECT_EQ(model->GetPeriodByYwDate(ycYwDate), c.Period) << c.Date;
        EXPECT_EQ(model->GetYearByYwDate(ycYwDate), c.Year) << c.Date;
    }
}

TEST(PybBrowse, TheYearFilterJoinsTheCallersFilter) {
    TPybModelFixture f;
    auto model = f.Open<TPayableOtherInvoiceBusinessModel>();
    bool flag = false;
    std::string filter;
    // With an empty caller's filter there is no "And", but the leading blank stays. The year 2025
    // is that of the fixture's login.
    EXPECT_EQ(model->GetBrowseBillFilter("A", flag, filter), " A.ZtYear=2025");
    filter = "A.IsAudit=1";
    EXPECT_EQ(model->GetBrowseBillFilter("A", flag, filter), "A.IsAudit=1 And A.ZtYear=2025");
    auto opening = f.Open<TPayableInitInvoiceBusinessModel>();
    filter = "x";
    // The opening model does not join its condition to the caller's: the "x" is dropped and no
    // year appears in the result. Opening bills are told apart by IsInit alone.
    EXPECT_EQ(opening->GetBrowseBillFilter("A", flag, filter), " IsInit=1");
    EXPECT_TRUE(flag);
}

TEST(PybAudit, TheBillGoesToTheFinanceEnginesAuditWithItsAuditType) {
    struct Case {
        bool Other;
        bool Audit;
        int32_t Type, BillType;
        int32_t Direction;
    };
    // The audit type carries the bill type above its low 16 bits: 56 * 65536 is 0x380000 and 503 *
    // 65536 is 0x1f70000. The direction is 0 for auditing and 1 for taking the audit back, the
    // same pairs that AuditDirection holds.
    const Case cases[] = {{false, true, 0x380000, 56, 0}, {false, false, 0x380000, 56, 1}, {true, true, 0x1f70000, 503, 0}};
    for (const Case& c : cases) {
        TPybModelFixture f;
        std::unique_ptr<TPayableBillModelBase> model;
        if (c.Other) model = f.Open<TPayableOtherInvoiceBusinessModel>();
        else model = f.Open<TPayableInvoiceBusinessModel>();
        // The same row, of type 56 and with the red flag set, serves both model classes. When the
        // other payables bill sends 503 and a red flag of 0, these values therefore come from the
        // class and not from the row.
        f.session.Database()->ExecScript(
            "insert into YF_Yfk1 (RwID, RwVrsn, ZtYear, BillCode, BillType, RedBlueBillFlag, AllYfMoney) values"
            " (7, 3, 2025, 'YF-7', 56, 1, 100)");
        ASSERT_TRUE(model->FindBill(7));
        // The handler copies the symbol into this struct, so the checks after AuditBill do not
        // depend on the job or its items still being alive.
        struct {
            platform::TBillSymbolData Data;
            platform::TOperationRecord Operation;
            platform::TAuditType AuditType = 0;
        } sent;
        int calls = 0;
        // The answer must be registered before AuditBill runs. A failed ASSERT inside the lambda
        // leaves only the lambda and the test goes on, which is why the call is counted first and
        // the count is checked again outside.
        f.pyb.Answer<platform::TAuditBillJob>(platform::abmAudit, [&](platform::TAuditBillJob& job) {
            ++calls;
            ASSERT_EQ(job.Count(), 1);
            const auto& symbol = job.ItemAs<platform::TBillSymbolForAudit>(0);
            sent = {symbol.Data, symbol.Operation, symbol.AuditType};
        });
        EXPECT_TRUE(model->AuditBill(c.Audit));
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(sent.AuditType, c.Type);
        EXPECT_EQ(platform::GetBillTypeOfAuditType(sent.AuditType), c.BillType);
        EXPECT_EQ(sent.Data.BillType, c.Other ? 503 : 56);
        EXPECT_EQ(sent.Data.RowID, 7);
        EXPECT_EQ(sent.Data.BillCode, "YF-7");
        EXPECT_EQ(sent.Data.RowVersion, 3);
        EXPECT_EQ(sent.Data.RedBlue, c.Other ? 0 : 1);  // the other payables bill sends no red flag
        EXPECT_FALSE(sent.Data.HasDetail);
        EXPECT_EQ(sent.Operation.Direction, c.Direction);
        EXPECT_EQ(sent.Data.Direction, c.Direction);  // the symbol's own direction, as the service reads it
        EXPECT_EQ(sent.Operation.UserName, "admin");
    }
}

TEST(PybModels, RegisteredByClassAndNumberWithTheirTablesAndHelp) {
    struct Case {
        platform::ClassID ID;
        int32_t Number;
        uint32_t Detail;
        int Help;
        std::string Description;
    };
    // The payables and the opening payables model share number 56, head table and detail table,
    // and differ in class ID, help context and description. The third has number 503 and its own
    // detail table under the same head table.
    const Case cases[] = {
        {0x11c30011, 56, 0x10901, 6020100, "应付-应付款业务模型"},
        {0x11c30012, 56, 0x10901, 6010100, "应付-期初应付款业务模型"},
        {0x11c30018, 503, 0x10907, 6020200, "应付-应付款业务(其他)模型"},
    };
    EXPECT_TRUE(platform::ModelRegistry().Contains(0x11c30010));
    for (const Case& c : cases) {
        EXPECT_TRUE(platform::ModelRegistry().Contains(c.ID)) << c.Description;
        // A number can belong to several classes, as 56 does here, so the lookup returns a list
        // and the test searches it for the class ID.
        const auto classes = platform::BillModelRegistry().FindAll(c.Number);
        EXPECT_TRUE(std::any_of(classes.begin(), classes.end(), [&](const auto& e) { return e.ID == c.ID; }))
            << c.Description;
        auto model = platform::ModelRegistry().Create(c.ID);
        // The cast gives a second pointer to the same object. The unique_ptr keeps ownership and
        // has to live until the last use of bill in this pass.
        auto* bill = dynamic_cast<TPayableBusinessModel*>(model.get());
        ASSERT_NE(bill, nullptr);
        uint32_t master = 0, detail = 0, assist = 0;
        int relation = 0;
        EXPECT_TRUE(bill->DefDefTable(master, detail, assist));
        EXPECT_TRUE(bill->DefDefTableRelation(relation));
        EXPECT_EQ(master, 0x10900u);
        EXPECT_EQ(detail, c.Detail);
        EXPECT_EQ(relation, 1);
        EXPECT_EQ(bill->GetHelpContext(), c.Help);
        EXPECT_EQ(bill->ModelDescription(), c.Description);
        EXPECT_EQ(bill->GetDefaultSvcID(), 0x11c10010u);
        EXPECT_FALSE(bill->CheckIsHaveDetail());
    }
    TPayableContactBusinessModel contract;
    // The values start at 1 so that a sum of 0 shows that the method wrote zeros. Starting at 0, a
    // method that wrote nothing would pass as well.
    uint32_t master = 1, detail = 1, assist = 1;
    int relation = 0;
    EXPECT_TRUE(contract.DefDefTable(master, detail, assist));
    EXPECT_EQ(master + detail + assist, 0u);
    EXPECT_TRUE(contract.DefDefTableRelation(relation));
    EXPECT_EQ(relation, 2);
    EXPECT_EQ(contract.ModelId(), 0);
    EXPECT_FALSE(platform::ModelRegistry().Contains(0));
    // The index is the audit flag: 1 for auditing gives direction 0, and 0 for taking it back
    // gives direction 1.
    EXPECT_EQ(AuditDirection[0], 1);
    EXPECT_EQ(AuditDirection[1], 0);
}

// The filters as text: "column=value" joined by ",", "|" first when they are alternatives.
std::string RefFiltersText(TPayableBusinessModel& model, uint32_t table, int16_t column) {
    platform::TK8CtrlColumnSet* cs = model.GetMasterCtrlColumnSets().FindColumnSet(column);
    EXPECT_NE(cs, nullptr) << column;
    // A missing column is reported above, and the helper then returns before the null pointer is
    // used. No expected text is "?", so the calling case fails too.
    if (!cs) return "?";
    platform::TBaseDataVisualAtom atom(0x10205);
    bool accept = true;
    model.CCSBeforeQueryRefData(table, *cs, atom, accept);
    std::string out = atom.FiltersAreAlternatives ? "|" : "";
    for (const auto& filter : atom.FixedFilters()) {
        // No comma follows the leading bar. Two alternatives on column 52 give "|52=12,52=13",
        // while two filters that must both hold would give "a=1,b=2".
        if (!out.empty() && out != "|") out += ",";
        out += std::to_string(filter.ColumnID) + "=" + std::to_string(filter.Value.AsInt64());
    }
    return out;
}

TEST(PybRefFilters, AccountsOfTheHeadColumnsAsATable) {
    TPybModelFixture f;
    // The cases below keep raw pointers to these models, so the owners stay in scope for the whole
    // test.
    auto payable = f.Open<TPayableInvoiceBusinessModel>();
    auto other = f.Open<TPayableOtherInvoiceBusinessModel>();
    auto payment = f.Open<TAPPaymentBusinessModel>();
    auto prepayment = f.Open<TAPPrepaymentBusinessModel>();
    auto transfer = f.Open<TPayableWithPrePayBusinessModel>();
    using platform::payables_tables::tbl_YF_Fk1;
    using platform::payables_tables::tbl_YF_Yfk1;
    struct Case {
        TPayableBusinessModel* Model;
        uint32_t Table;
        int16_t Column;
        std::string Filters;
    };
    // The filter depends on the model as well as on the column. Column 36 gives 68=59 for payments
    // and transfers but 68=60 for prepayments, and column 64 gives two alternatives for the first
    // and last of these payment kinds but a single filter for transfers. An empty text means the
    // column adds no filter.
    const Case cases[] = {
        {payable.get(), tbl_YF_Yfk1, 56, "68=59"},     {payable.get(), tbl_YF_Yfk1, 62, "68=229"},
        {payable.get(), tbl_YF_Yfk1, 65, "68=45"},     {payable.get(), tbl_YF_Yfk1, 68, "68=48"},
        {other.get(), tbl_YF_Yfk1, 56, "68=59"},       {payable.get(), tbl_YF_Yfk1, 57, ""},
        {payment.get(), tbl_YF_Fk1, 36, "68=59"},      {prepayment.get(), tbl_YF_Fk1, 36, "68=60"},
        {transfer.get(), tbl_YF_Fk1, 36, "68=59"},     {payment.get(), tbl_YF_Fk1, 64, "|52=12,52=13"},
        {prepayment.get(), tbl_YF_Fk1, 64, "|52=12,52=13"}, {transfer.get(), tbl_YF_Fk1, 64, "68=60"},
        {payment.get(), tbl_YF_Fk1, 67, "68=49"},      {prepayment.get(), tbl_YF_Fk1, 70, "68=46"},
        {payment.get(), tbl_YF_Fk1, 65, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefFiltersText(*c.Model, c.Table, c.Column), c.Filters)
            << c.Model->ModelId() << " table " << std::hex << c.Table << std::dec << " column " << c.Column;
    // The prepayment account of a payments-table column asked for by a model of another number.
    platform::TK8CtrlColumnSet* cs = payment->GetMasterCtrlColumnSets().FindColumnSet(36);
    ASSERT_NE(cs, nullptr);
    platform::TBaseDataVisualAtom atom(0x10205);
    bool accept = true;
    try {
        // The column set comes from the payment model, and the payables model, whose number is 56,
        // is asked about it under the payments table. For column 36 the filter is chosen by model,
        // and a number without a choice is answered with an exception.
        payable->CCSBeforeQueryRefData(tbl_YF_Fk1, *cs, atom, accept);
        // This line is reached only when nothing was thrown. An exception of another type is not
        // caught here and fails the test through the framework.
        ADD_FAILURE() << "no exception";
    } catch (const platform::EQELException& e) {
        EXPECT_EQ(e.Message(), "TPayableBusinessModel.CCSBeforeQueryRefData非法的ModelId！");
    }
}

}  // namespace test_PayableBusinessModel
