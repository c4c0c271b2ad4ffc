// The receivables bill-model base: action lists by year, the audit request,
// the reference-data filters and the account-currency check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "K8_Util_ReceivablesBusinessModel.h"
#include "RcvFixture.h"
#include "platform/billdesign/billdata.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/tablelabel.h"

namespace test_ReceivablesBusinessModel {

using namespace receivables_models;
using platform::receivables_jobs::TBillAuditJob;
using receivables_testkit::RcvErrorOf;
using receivables_testkit::TRcvFixture;

// The base with a bill type of the test's choice.
class TRcvTestModel : public TReceivablesBusinessModel {
public:
    // ModelId() reads this on each call, so a test can change the bill type of a model it has
    // already built; the audit test goes from 37 to 45 this way.
    int32_t Type = 37;
    int32_t ModelId() const override { return Type; }
    // The answer the model gets when it asks whether an audit may be cancelled. Setting it to
    // false gives a done step that cannot be undone.
    bool CanCancel = true;
    bool CheckIsCanCancelAudit() override { return CanCancel; }
    using TReceivablesBusinessModel::BindAuditStepAction;
    using TReceivablesBusinessModel::BindRedAction;
    using TReceivablesBusinessModel::CheckHistoricalYear;
    using TReceivablesBusinessModel::FindHandler;
};

using TRcvList = void (TReceivablesBusinessModel::*)(platform::TActionItemDefiner&);

// The list as text: action IDs, "|" for separators.
std::string RcvListText(TRcvTestModel& model, TRcvList list) {
    // The definer fills this vector by reference, so the vector must outlive it and holds the
    // items once the list method returns.
    std::vector<std::unique_ptr<platform::TActionCollectionItem>> items;
    platform::TActionItemDefiner d(items);
    (model.*list)(d);
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += " ";
        // A separator prints as "|" whatever its ActionID. A drop-down prints its number, which is
        // why a bare 0 stands in some of the expected lists.
        out += item->Style == platform::aisSeparator ? std::string("|") : std::to_string(item->ActionID);
    }
    return out;
}

// Runs each list twice, first with the module in its start year and then with the module moved
// back to 2025. Four lists lose their editing actions in 2025 and begin with the separator that
// followed them; "receipt base" and "opening receipts" stay the same.
TEST(RcvActionLists, CurrentAndHistoricalYear) {
    struct Case {
        const char* Name;
        TRcvList List;
        const char* Current;     // module year = login year = start year
        const char* Historical;  // module year 2025
    };
    const std::string nav = "1038 1039 1040 1041 1042 1043";
    const Case cases[] = {
        {"opening receivables", &TReceivablesBusinessModel::InitYskDefineActionData,
         "1028 1029 1052 | 1025 1054 1026 1027 | 1035 1036 1037 | NAV | 1044", "| 1035 1036 1037 | NAV | 1044"},
        {"receivables", &TReceivablesBusinessModel::ReceAffirmDefineActionData,
         "1028 1029 1052 1030 | 1025 1054 1026 1027 2049 | 1035 1036 1037 | NAV | 1044",
         "| 1035 1036 1037 | NAV | 1044"},
        {"receipts", &TReceivablesBusinessModel::GatheringDefineActionData,
         "1028 1029 1052 1053 0 2055 2056 | 1025 1054 1026 1027 2060 | 1035 1036 1037 | NAV | 1044",
         "| 1035 1036 1037 | NAV | 1044"},
        {"receipt base", &TReceivablesBusinessModel::PrepGatheringDefineActionData,
         "1028 1029 1052 0 2055 2056 | 1025 1054 1026 1027 2060 | NAV | 1044",
         "1028 1029 1052 0 2055 2056 | 1025 1054 1026 1027 2060 | NAV | 1044"},
        {"opening receipts", &TReceivablesBusinessModel::InitGatheringDefineActionData,
         "1028 1029 1052 | 1025 1054 1026 1027 | NAV | 1044", "1028 1029 1052 | 1025 1054 1026 1027 | NAV | 1044"},
        {"refunds", &TReceivablesBusinessModel::ReceRefundmentDefineActionData,
         "1028 1029 1052 0 2057 2058 2059 | 1025 1054 1026 1027 | 1037 | NAV | 1044", "| 1037 | NAV | 1044"},
    };
    // Replaces the first NAV only, so each expected text must hold exactly one. A text without it
    // makes replace throw std::out_of_range, because find then gives npos.
    auto expand = [&](std::string text) { return text.replace(text.find("NAV"), 3, nav); };
    TRcvFixture f;
    f.SetStarted(true);  // started in 2026 period 3
    for (const Case& c : cases) {
        TRcvTestModel model;
        EXPECT_EQ(RcvListText(model, c.List), expand(c.Current)) << c.Name;
    }
    // The period belongs to the fixture's module, which both loops share, so the checks for the
    // current year have to come before this call.
    f.Module().SetNewPeriod(2025, 12);
    for (const Case& c : cases) {
        TRcvTestModel model;
        EXPECT_EQ(RcvListText(model, c.List), expand(c.Historical)) << c.Name;
    }
}

// Here the module year is still the login year but the start year is 2024. The editing actions
// must go all the same, so the opening list depends on the start year and not only on the module
// year.
TEST(RcvActionLists, TheOpeningListEditsOnlyInTheStartYear) {
    TRcvFixture f;
    // ServiceID 293666817 is 0x11810001 in decimal, the default service ID of the model, so the
    // model finds its start year in this row.
    f.session.Database()->ExecScript(
        "insert into JC_PeriodSet (ServiceID, ztYear, CurrPeriod, StartYear, StartPeriod) values (293666817, 2026, 3, "
        "2024, 1)");
    TRcvTestModel model;
    // Six characters are just "| 1035": the list opens with the separator, with no editing action
    // before it.
    EXPECT_EQ(RcvListText(model, &TReceivablesBusinessModel::InitYskDefineActionData).substr(0, 6), "| 1035");
}

TEST(RcvActionLists, ItemsCarryTheirImagesShortcutsAndGroups) {
    TRcvFixture f;
    TRcvTestModel model;
    std::vector<std::unique_ptr<platform::TActionCollectionItem>> items;
    platform::TActionItemDefiner d(items);
    model.InitYskDefineActionData(d);
    // Appends to the items of the opening list. Both lists hold 1028, 1041 and 1044, and a search
    // from the front finds those of the opening list; 0, 2056 and 2060 come from this second list
    // alone.
    model.GatheringDefineActionData(d);
    auto find = [&](int id, size_t from = 0) -> platform::TActionCollectionItem& {
        for (size_t i = from; i < items.size(); ++i)
            if (items[i]->ActionID == id && items[i]->Style != platform::aisSeparator) return *items[i];
        // Throwing ends the test with the missing number, since a reference cannot stand for "not
        // found".
        throw std::runtime_error("no item " + std::to_string(id));
    };
    EXPECT_EQ(find(1044).ImageIndex, 21);  // the opening list's close
    EXPECT_EQ(find(1044).ShortCut, "ESC");
    EXPECT_EQ(find(1041).ShortCut, "Ctrl+F12");
    EXPECT_EQ(find(1028).ShortCut, "Ctrl+S");
    EXPECT_EQ(find(0).Style, platform::aisDropDown);
    EXPECT_EQ(find(0).Group, 1);
    EXPECT_EQ(find(2056).Caption, "出纳审核");
    EXPECT_EQ(find(2056).Group, 1);
    EXPECT_EQ(find(2060).ImageIndex, 31);
}

TEST(RcvAudit, ReceivablesTypesGoToTheServiceOthersToThePlatform) {
    TRcvFixture f;
    // An empty handler lets the request succeed without doing anything; the fixture still records
    // it for Calls and LastSent.
    f.rcv.Answer<TBillAuditJob>(0, [](TBillAuditJob&) {});
    TRcvTestModel model;
    model.BillDataObj().SetHead(platform::TableLabelByID(0x10303).CreateEmptyCacheItem());
    // Column 1 of the head is the bill's row ID: the 5 set here comes back below as RowID in the
    // request.
    model.BillDataObj().GetMasterCacheItem()->FieldByColumnID(1).SetAsInteger(5);
    // The error is dropped on purpose: the test judges the request that was sent, not how the call
    // ends.
    RcvErrorOf([&] { model.AuditBill(false); });  // the bill is reloaded afterwards
    ASSERT_EQ(f.rcv.Calls<TBillAuditJob>(), 1);
    const auto& job = f.rcv.LastSent<TBillAuditJob>(0);
    EXPECT_EQ(job.Data.AuditKind, 3);
    // AuditBill(false) sends Direction 1. The last audit-step test gets the same 1 when it cancels
    // a step, so false stands for undoing.
    EXPECT_EQ(job.Data.Direction, 1);
    EXPECT_EQ(job.Data.Operation.UserName, "admin");
    ASSERT_EQ(job.Count(), 1);
    EXPECT_EQ(job.ItemAs<platform::TBillSymbol>(0).Data.BillType, 37);
    EXPECT_EQ(job.ItemAs<platform::TBillSymbol>(0).Data.RowID, 5);
    EXPECT_EQ(job.ItemAs<platform::TBillSymbol>(0).Data.Direction, 1);

    // The second argument becomes the AuditKind of the request, where plain AuditBill sent 3.
    RcvErrorOf([&] { model.SpecialAuditBill(true, 1); });
    EXPECT_EQ(f.rcv.LastSent<TBillAuditJob>(0).Data.AuditKind, 1);

    // Type 45 is not sent to the receivables service: its call count stays at the 2 made above,
    // and the platform's own audit counts 1 instead.
    model.Type = 45;
    EXPECT_TRUE(model.AuditBill(true));
    EXPECT_EQ(f.rcv.Calls<TBillAuditJob>(), 2);
    EXPECT_EQ(model.AuditCount(), 1);
}

TEST(RcvReferenceFilters, AccountsOfEachBillAreNarrowed) {
    struct Case {
        uint32_t Table;
        int16_t Column;
        // True when one matching filter is enough. Column 52 cannot be 12 and 13 at once, so that
        // pair would select nothing if both had to hold.
        bool Alternatives;
        std::vector<std::pair<int16_t, int64_t>> Filters;
    };
    // The table counts as well as the column: column 80 is narrowed to 44 in 0x10303 but left
    // alone in 0x10306. The last two rows check that other columns get no filter.
    const Case cases[] = {
        {0x10303, 80, false, {{68, 44}}}, {0x10303, 92, false, {{68, 47}}},
        {0x10303, 95, false, {{68, 45}}}, {0x10303, 98, false, {{68, 48}}},
        {0x10306, 39, false, {{68, 44}}}, {0x10306, 102, true, {{52, 12}, {52, 13}}},
        {0x10306, 105, false, {{68, 49}}}, {0x10306, 108, false, {{68, 46}}},
        {0x1030d, 54, false, {{68, 44}}}, {0x1030d, 76, true, {{52, 12}, {52, 13}}},
        {0x10316, 41, false, {{68, 566}}}, {0x10316, 97, true, {{52, 12}, {52, 13}}},
        {0x10303, 56, false, {}},         {0x10306, 80, false, {}},
    };
    TRcvFixture f;
    TRcvTestModel model;
    for (const Case& c : cases) {
        platform::TK8CtrlColumnSets sets(&model, 0, platform::TableLabelByID(c.Table));
        platform::TK8CtrlColumnSet* cs = sets.FindColumnSet(c.Column);
        ASSERT_NE(cs, nullptr) << c.Table << "/" << c.Column;
        // A new atom for each case, so that filters added for one column cannot show up in the
        // next comparison.
        platform::TBaseDataVisualAtom atom(0x10205);
        bool accept = true;
        model.CCSBeforeQueryRefData(c.Table, *cs, atom, accept);
        EXPECT_EQ(atom.FiltersAreAlternatives, c.Alternatives) << c.Table << "/" << c.Column;
        std::vector<std::pair<int16_t, int64_t>> got;
        for (const auto& filter : atom.FixedFilters()) got.emplace_back(filter.ColumnID, filter.Value.AsInt64());
        EXPECT_EQ(got, c.Filters) << c.Table << "/" << c.Column;
    }
}

TEST(RcvAccounts, TheAccountsFoundMustShareOneCurrency) {
    TRcvFixture f;
    // Accounts 5 and 9 share currency 1, and account 11 has currency 2.
    f.session.Database()->ExecScript(
        "insert into JC_KM (RwID, StdCode, StdName, LEVEL, HBID) values (5, '1122', '应收账款', -1, 1), "
        "(9, '1002', '银行存款', -1, 1), (11, '100201', '美元户', -1, 2);");
    struct Case {
        std::vector<int32_t> IDs;
        // The last index to look at, not a count. With {5, 11} and High 0 only account 5 is read,
        // so the differing 11 does not matter; with an empty list and High 3 the answer is still
        // true.
        int High;
        bool Same;
    };
    // IDs that name no account are passed over: in {77, 5, 88, 9} only 5 and 9 are found, and both
    // have currency 1. The 0 in {5, 0, 11} is skipped too, yet 5 and 11 still differ.
    const Case cases[] = {
        {{5, 0, 9}, 2, true}, {{5, 0, 11}, 2, false}, {{5, 11}, 0, true}, {{}, 3, true}, {{77, 5, 88, 9}, 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TReceivablesBusinessModel::IsKmHBSame(f.Module(), c.IDs, c.High), c.Same) << c.IDs.size();
}

TEST(RcvModels, TheBaseIsRegisteredByClassAndNumber) {
    EXPECT_TRUE(platform::ModelRegistry().Contains(0x11830033));
    const auto classes = platform::BillModelRegistry().FindAll(1027);
    // Looks for the class among all those registered under 1027, so other classes may share the
    // number.
    EXPECT_TRUE(std::any_of(classes.begin(), classes.end(), [](const auto& c) { return c.ID == 0x11830033u; }));
    TRcvTestModel model;
    EXPECT_EQ(model.GetDefaultSvcID(), 0x11810001u);
    EXPECT_EQ(model.ModelDescription(), "应收－应收业务模型");
}

TEST(RcvAuditSteps, ADoneStepIsCheckedAndUndoneWhenItMayBe) {
    TRcvFixture f;
    f.rcv.Answer<TBillAuditJob>(0, [](TBillAuditJob&) {});
    struct Case {
        bool Done, CanCancel;
        bool Enabled;
    };
    // A done step that may not be cancelled is disabled but stays checked, so the screen still
    // shows that it was done.
    const Case cases[] = {{true, true, true}, {true, false, false}};
    for (const Case& c : cases) {
        TRcvTestModel model;
        model.Type = 41;
        model.CanCancel = c.CanCancel;
        model.BillDataObj().SetHead(platform::TableLabelByID(0x1030d).CreateEmptyCacheItem());
        model.BillDataObj().GetMasterCacheItem()->FieldByColumnID(1).SetAsInteger(8);
        model.BillDataObj().GetMasterCacheItem()->FieldByColumnID(64).SetAsBoolean(c.Done);
        // The arguments are the action, the audit kind and the head column that tells whether the
        // step is done. The handler exists only after this call.
        model.BindAuditStepAction(2058, 1, 64);
        const auto* handler = model.FindHandler(2058);
        ASSERT_NE(handler, nullptr);
        platform::TQELUIActionInfo info;
        (*handler)(model, info, 1);
        EXPECT_EQ(info.Enabled, c.Enabled) << c.CanCancel;
        EXPECT_EQ(info.Checked, c.Done) << c.CanCancel;
    }
    TRcvTestModel model;
    model.Type = 41;
    model.BillDataObj().SetHead(platform::TableLabelByID(0x1030d).CreateEmptyCacheItem());
    model.BillDataObj().GetMasterCacheItem()->FieldByColumnID(1).SetAsInteger(8);
    model.BillDataObj().GetMasterCacheItem()->FieldByColumnID(67).SetAsBoolean(true);
    model.BindAuditStepAction(2059, 2, 67);
    platform::TQELUIActionInfo info;
    // Calling the handler with 2 runs the action, while the 1 used above only refreshed Enabled
    // and Checked.
    RcvErrorOf([&] { (*model.FindHandler(2059))(model, info, 2); });
    const auto& job = f.rcv.LastSent<TBillAuditJob>(0);
    // The kind comes from the second argument of the binding, not from the action number.
    EXPECT_EQ(job.Data.AuditKind, 2);
    EXPECT_EQ(job.Data.Direction, 1);  // done: the step is cancelled
    EXPECT_EQ(job.ItemAs<platform::TBillSymbol>(0).Data.RowID, 8);
}

TEST(RcvHistoricalYear, ASaveInAHistoricalYearEndsSilentlyAfterTheHint) {
    TRcvFixture f;
    // Built before the period moves and used again afterwards, so the check must read the year at
    // each call and not keep it from construction.
    TRcvTestModel model;
    EXPECT_NO_THROW(model.CheckHistoricalYear("历史年度不能进行单据录入！"));
    f.Module().SetNewPeriod(2025, 12);
    // The expected hint has to be set before the call that shows it; Verify at the end checks that
    // it was shown.
    f.User().ExpectHint("历史年度不能进行单据录入！");
    EXPECT_THROW(model.CheckHistoricalYear("历史年度不能进行单据录入！"), platform::EAbort);
    f.User().Verify();
}

}  // namespace test_ReceivablesBusinessModel
