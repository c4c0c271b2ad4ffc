// Voucher providers, the voucher controls against the voucher service,
// voucher groups, ledger vouchers and middle-voucher transfer.
// Tables 0x7D40x and class IDs 0x7D41xxxx belong to these tests.

#include <gtest/gtest.h>

#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/createpz.h"
#include "platform/ledgerops/gl.h"
#include "platform/testing/testkit.h"
#include "test_util.h"

namespace test_voucher {

using namespace platform;

namespace {

// The provider in this namespace refers to these tables by ID alone, so 0x7D400, 0x7D401 and
// 0x7D402 must stay equal to the IDs its constructor sets. The fixture registers the labels;
// without that an ID could not be turned back into a label or into the head name "T_VHead".
constexpr TQELTableLabelData kHead = {"T_VHead", "单据", 0x7D400, 0, 0, 0x7D410001, 0, tkBill, 4, 0};
constexpr TQELTableLabelData kItem = {"T_VItem", "明细", 0x7D401, 0, 0, 0x7D410003, 0, tkOther, 4, 0};
constexpr TQELTableLabelData kItem2 = {"T_VItem2", "明细二", 0x7D402, 0, 0, 0x7D410005, 0, tkOther, 4, 0};
// One column list serves all three tables, because the tests look at table IDs and the head name
// and never at rows of these tables.
constexpr TQELColumnLabelData kCols[] = {{"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}}};
constexpr TQELTableDef kTables[] = {{&kHead, kCols}, {&kItem, kCols}, {&kItem2, kCols}};

// Shared by all provider instances, so a test has to set it to zero before it starts counting.
int gObjectListCalls = 0;

// A provider whose three bill types have the three structures.
class TTestProvider : public TCreatePzObjectProvider {
public:
    K8_CLASS(TTestProvider, 0x7D410101);
    // Fills the metadata for bill types 50, 51 and 52 with structures 0, 1 and 2. Each bill type
    // names all three tables, so the number of packs that comes out later depends on the structure
    // and not on which IDs are set.
    TTestProvider() {
        for (int s = 0; s < 3; ++s) {
            auto& m = metadata_.Add();
            m.BillTypeData = {50 + s, "单据" + std::to_string(s)};
            m.BillTableData.Structure = TranslateBillStructure(s);
            m.BillTableData.HeadTableID = 0x7D400;
            m.BillTableData.DetailTableID = 0x7D401;
            m.BillTableData.SecondTableID = 0x7D402;
        }
    }
    TCreatePzRegister DefineRegister() const override {
        TCreatePzRegister r;
        r.Service = 0x7D410010;
        // The class ID is what CreatePzProviderOf goes by to make the provider. The cast keeps its
        // value, since 0x7D410101 is below the sign bit of a 32-bit integer.
        r.ProviderClass = int32_t(K8ClassID);
        r.HelpContext = 6030200;
        return r;
    }

protected:
    // Appends (as the sales provider does): must be asked once.
    void GetCreatePzObjectList(TCreatePzObjectList& list) override {
        ++gObjectListCalls;
        for (int s = 0; s < 3; ++s) {
            auto& o = list.Add();
            // The same numbers as the bill types in the constructor, so an object ID from this
            // list also finds its metadata.
            o.Data.ObjectID = 50 + s;
            o.Data.Name = "单据" + std::to_string(s);
        }
    }
};

}  // namespace

K8_REGISTER_CREATEPZ_PROVIDERS(TTestProvider);

// Each test gets its own fixture and so its own empty in-memory database. The members are
// initialised in the order they are declared: ctx_ is built from db_ and must stay below it, and
// destruction in reverse lets the context go before the tables are unregistered.
class VoucherTest : public ::testing::Test {
protected:
    VoucherTest() : registrar_(kTables, 1, 0), db_(TSqlDatabase::Open(":memory:")), ctx_(db_) {}
    TTableCatalogueRegistrar registrar_;
    std::shared_ptr<TSqlDatabase> db_;
    TK8UIContext ctx_;
};

TEST_F(VoucherTest, ProviderPacksFollowTheBillStructureAndTheObjectListIsBuiltOnce) {
    TThingRecord thing;
    // The temporary provider only supplies the register; the instance under test is the one
    // CreatePzProviderOf makes from it.
    thing.Register = TTestProvider().DefineRegister();
    auto provider = CreatePzProviderOf(thing.Register, &ctx_);
    EXPECT_EQ(provider->Context, &ctx_);
    gObjectListCalls = 0;
    EXPECT_EQ(provider->CreatePzObjectList().Count(), 3);
    EXPECT_EQ(provider->CreatePzObjectList().Count(), 3);
    // Two reads, one build. If the second read asked the provider again, the counter would be 2,
    // and appending to the same list would give six objects instead of three.
    EXPECT_EQ(gObjectListCalls, 1);

    // Indexed by structure number, as pairs of role and table. The head has role 0 and both detail
    // tables have role 1, so structure 2 expects role 1 twice with different tables.
    const std::vector<std::vector<std::pair<int, uint32_t>>> want = {
        {{0, 0x7D400}}, {{0, 0x7D400}, {1, 0x7D401}}, {{0, 0x7D400}, {1, 0x7D401}, {1, 0x7D402}}};
    for (int s = 0; s < 3; ++s) {
        auto& meta = provider->GetCreatePzMetadata(50 + s);
        ASSERT_EQ(meta.Packs.size(), want[size_t(s)].size()) << s;
        for (size_t i = 0; i < meta.Packs.size(); ++i) {
            EXPECT_EQ(meta.Packs[i].Role, want[size_t(s)][i].first);
            EXPECT_EQ(meta.Packs[i].Label->TableID(), want[size_t(s)][i].second);
        }
    }
    // Unknown IDs are treated in two ways: the table lookup answers 0 for object 99, while asking
    // for its metadata raises an error that names the ID.
    EXPECT_EQ(provider->GetTableLabelIDByObjectID(51), 0x7D400u);
    EXPECT_EQ(provider->GetTableLabelIDByObjectID(99), 0u);
    EXPECT_NE(platform::testing::ErrorOf([&] { provider->GetCreatePzMetadata(99); }).find("99"), std::string::npos);
    EXPECT_EQ(provider->GetBillMetadata().FindBillMetadata(52)->HeadTableName(), "T_VHead");

    TCreatePzRegister none;
    // No class has the ID -1, so making the provider must raise. ErrorOf gives "(no error)" when
    // nothing was thrown, which is why the check is for a different text.
    none.ProviderClass = -1;
    EXPECT_NE(platform::testing::ErrorOf([&] { CreatePzProviderOf(none, &ctx_); }), "(no error)");
}

TEST_F(VoucherTest, ControlsSendTheThingSymbolsAndFlagsToTheVoucherService) {
    TFakeService service(VoucherServiceID);
    // The server takes the job; what the controls send is what is checked here.
    service.Answer<TCreatePzJob>(cpmCreate, [](TCreatePzJob&) {});
    // The empty handlers leave the job untouched, and both controls then report true. A refusal
    // has to be stated by setting Done to false, as the next test does.
    service.Answer<TCreatePzJob>(cpmUnCreate, [](TCreatePzJob&) {});
    TCreatePzCtrl ctrl;
    TThingRecord thing;
    thing.Caption = "应收款单";
    thing.BillType = 37;
    ctrl.SetThing(thing);
    TBillSymbolList symbols;
    symbols.AddSymbol(0x11810001, 37, 5);
    symbols.AddSymbol(0x11810001, 37, 6).Data.BillCode = "YS-6";
    // The four booleans travel as Flag1 to Flag4 in that order. Only the first is set, so an
    // argument that slipped out of the first place would show in the checks below.
    EXPECT_TRUE(ctrl.CreatePz(symbols, true, false, false, false));
    const auto& sent = service.LastSent<TCreatePzJob>(cpmCreate);
    EXPECT_EQ(sent.Data.Thing.Caption, "应收款单");
    EXPECT_TRUE(sent.Data.Flag1);
    EXPECT_FALSE(sent.Data.Flag2 || sent.Data.Flag3 || sent.Data.Flag4);
    ASSERT_EQ(sent.Count(), 2);
    EXPECT_EQ(sent.ItemAs<TBillSymbol>(1).Data.BillCode, "YS-6");
    EXPECT_TRUE(ctrl.UnCreatePz(symbols));
    EXPECT_EQ(service.Calls<TCreatePzJob>(cpmUnCreate), 1);
}

TEST_F(VoucherTest, RaisingMergedCreationReachesTheRestorePathAndDecliningCancelAnswersFalse) {
    TFakeService service(VoucherServiceID);
    service.Fail<TCreatePzJob>(cpmCreateMerged, "凭证字不存在。");
    // Declines the cancellation without raising, so CneandDeleVchr has to hand the refusal back as
    // its result.
    service.Answer<TCreatePzJob>(cpmCancelDelete, [](TCreatePzJob& job) { job.Data.Done = false; });
    TCreatePzCtrl2 ctrl;
    ctrl.SetRequest(nullptr);
    ctrl.SetGroupValue(0);
    ctrl.SetOptions(false, true);
    TBillSymbolList symbols;
    symbols.AddSymbol(0x12310001, 2, 9);

    // The caller's pattern: save, create merged; on an error restore and remove.
    bool restored = false, removed = true;
    try {
        ctrl.SmplCrtandMreVchr(symbols, nullptr);
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "凭证字不存在。");
        restored = true;
        removed = ctrl.CneandDeleVchr(symbols);
    }
    EXPECT_TRUE(restored);
    EXPECT_FALSE(removed);
    EXPECT_TRUE(service.LastSent<TCreatePzJob>(cpmCancelDelete).Data.Flag2);

    // A declined merged creation is an error too, not a silent success.
    service.Answer<TCreatePzJob>(cpmCreateMerged, [](TCreatePzJob& job) { job.Data.Done = false; });
    // The same Done = false that makes the cancellation return false becomes an exception here,
    // with a fixed text because the service supplied none.
    EXPECT_EQ(platform::testing::ErrorOf([&] { ctrl.SmplCrtandMreVchr(symbols, nullptr); }), "凭证生成未完成。");
}

TEST_F(VoucherTest, BillSymbolListsStreamAndCopyWithTheirSymbols) {
    TBillSymbolList list;
    list.AddSymbol(1, 37, 5);
    // A symbol of a derived class among plain ones: the stream has to record the class of each
    // item, or the audit fields would be lost on loading.
    auto& a = list.Add<TBillSymbolForAudit>();
    a.Data.BillType = 56;
    // The bill type sits in the upper 16 bits and 2 in the lower: 56 * 65536 + 2 = 3670018.
    a.AuditType = 56 * 65536 + 2;
    a.Operation.UserName = "张三";
    TBillSymbolList back;
    LoadObjectFromBlob(SaveObjectToBlob(list), back);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.ItemAs<TBillSymbolForAudit>(1).AuditType, 56 * 65536 + 2);
    EXPECT_EQ(back.ItemAs<TBillSymbolForAudit>(1).Operation.UserName, "张三");
    TBillSymbolList copy;
    copy.AssignSelfAndSub(list);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Items(0).Data.RowID, 5);
}

class LedgerTest : public VoucherTest {
protected:
    LedgerTest() {
        // The rows give ViewOrder 1 to group 3 and ViewOrder 2 to groups 1 and 2, so the right
        // order, 3, 1, 2, differs from the order of RwID. Group 1 has an empty name to test the
        // display text.
        db_->Execute("insert into JC_PzGroup (RwID, PzGroupID, PzGroupName, ViewOrder) values (3, '记', '记账凭证', 1)");
        db_->Execute("insert into JC_PzGroup (RwID, PzGroupID, PzGroupName, ViewOrder) values (1, '收', '', 2)");
        db_->Execute("insert into JC_PzGroup (RwID, PzGroupID, PzGroupName, ViewOrder) values (2, '付', '付款凭证', 2)");
    }
    // Builds a balanced voucher of two lines with the same amount, marked 1 and -1 in the third
    // value. The caller owns the result. Day 28 exists in each month, so any period from 1 to 12
    // gives a valid date.
    std::unique_ptr<TMiddlePz> Middle(int group, int period, const char* amount) {
        auto pz = std::make_unique<TMiddlePz>();
        pz->Data.PzWordId = group;
        pz->Data.ZtYear = 2026;
        pz->Data.AccPeriod = period;
        pz->Data.PzDate = EncodeDate(2026, period, 28);
        pz->Data.ModuleID = 0x11c10010;
        auto& d = pz->Add();
        d.Data = {"付款", 101, 1, 1, StrToCurr(amount), StrToCurr(amount)};
        auto& c = pz->Add();
        c.Data = {"付款", 102, -1, 1, StrToCurr(amount), StrToCurr(amount)};
        return pz;
    }
};

TEST_F(LedgerTest, BothGroupEntryPointsListTheSameGroupsInOrder) {
    TQELCollection rows;
    GetPzGroupList(ctx_, rows, 0);
    const auto entries = FetchPzGroupProcedure(ctx_);
    ASSERT_EQ(rows.Count(), 3);
    ASSERT_EQ(entries.size(), 3u);
    // ID and name are joined by a space, but group 1 has no name and must show "收" without a
    // trailing space.
    const std::vector<std::pair<int, std::string>> want = {{3, "记 记账凭证"}, {1, "收"}, {2, "付 付款凭证"}};
    for (int i = 0; i < 3; ++i) {
        auto& row = rows.ItemAs<TK8CacheItem>(i);
        EXPECT_EQ(row.FieldByColumnID(pzgRwID).AsInteger(), want[size_t(i)].first);
        EXPECT_EQ(PzGroupDisplayText(row), want[size_t(i)].second);
        EXPECT_EQ(entries[size_t(i)].ID, want[size_t(i)].first);
        EXPECT_EQ(entries[size_t(i)].Name, want[size_t(i)].second);
    }
}

TEST_F(LedgerTest, VoucherEditorAtomIsAnsweredWithANumberedVoucher) {
    TLedgerVoucherEditor editor(*db_);
    // Must come before the first DoFilterObject; it is what lets the editor answer the atoms sent
    // below.
    editor.RegisterObjFilter();
    // Returns a head that owns its two lines, debit 10 first and credit 10 second. The unbalanced
    // case below relies on that order when it changes the line at index 1.
    auto make = [&](int group, int period) {
        auto head = TableLabelByID(tbl_AcctVchr).CreateEmptyCacheItem();
        head->FieldByColumnID(avPzGroupID).SetAsInteger(group);
        head->FieldByColumnID(avZTYear).SetAsInteger(2026);
        head->FieldByColumnID(avPeriod).SetAsInteger(period);
        auto& d = TableLabelByID(tbl_AcctVchrItem).CreateEmptyCacheItem(*head);
        d.FieldByColumnID(aviDebit).SetAsCurrency(StrToCurr("10"));
        auto& c = TableLabelByID(tbl_AcctVchrItem).CreateEmptyCacheItem(*head);
        c.FieldByColumnID(aviCredit).SetAsCurrency(StrToCurr("10"));
        return head;
    };
    std::vector<int> numbers;
    // Numbers run separately for each group and period: 3/3 gives 1, 3/3 again gives 2, 2/3 starts
    // at 1, and 3/4 starts at 1 once more.
    for (auto [group, period] : std::vector<std::pair<int, int>>{{3, 3}, {3, 3}, {2, 3}, {3, 4}}) {
        auto head = make(group, period);
        TK8CchItmEditrWithInstFA atom;
        atom.TableID = tbl_AcctVchr;
        atom.EditKind = 0;
        atom.EditAction = 2;
        // The atom only points at the row, and the editor writes the new RwID and number into it,
        // so head must stay alive until both are read.
        atom.Row = head.get();
        EXPECT_TRUE(DoFilterObject(atom, 1).Handled);
        EXPECT_GT(head->FieldByColumnID(avRwID).AsInteger(), 0);
        numbers.push_back(head->FieldByColumnID(avNumber).AsInteger());
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 1, 1}));  // per group and period
    EXPECT_EQ(db_->QueryValue("select count(*) from ZW_AcctVchrItem").AsInteger(), 8);

    // An unbalanced voucher is refused and nothing is written.
    auto bad = make(3, 3);
    // Debit stays at 10 against a credit of 9. The counts afterwards must still be the 4 vouchers
    // and 4 * 2 = 8 lines saved above.
    bad->ItemAs<TK8CacheItem>(1).FieldByColumnID(aviCredit).SetAsCurrency(StrToCurr("9"));
    EXPECT_NE(platform::testing::ErrorOf([&] { SaveLedgerVoucher(*db_, *bad); }).find("不平衡"), std::string::npos);
    EXPECT_EQ(db_->QueryValue("select count(*) from ZW_AcctVchr").AsInteger(), 4);
    EXPECT_EQ(db_->QueryValue("select count(*) from ZW_AcctVchrItem").AsInteger(), 8);
}

TEST_F(LedgerTest, MiddleVoucherManagerOverrideRunsWithTheChosenVouchers) {
    struct Merging : TMiddlePzManager {
        using TMiddlePzManager::TMiddlePzManager;
        std::vector<int32_t> seen;
        // Notes the groups it is given and then calls the base method, which does the real
        // transfer; without that call no ledger voucher would be written.
        int MergeTransferMiddlePz(TQELCollectionOf<TMiddlePz>& list) override {
            for (int i = 0; i < list.Count(); ++i) seen.push_back(list.Items(i).Data.PzWordId);
            return TMiddlePzManager::MergeTransferMiddlePz(list);
        }
    } manager(*db_, 0x11c10010);
    TFakeService service(VoucherServiceID);
    auto a = Middle(3, 3, "100"), b = Middle(2, 3, "50"), c = Middle(3, 3, "7");
    // The list takes bare pointers, so a and c have to outlive the transfer. b is left out, and
    // its group 2 must not turn up in seen.
    manager.FillBillList({a.get(), c.get()});
    EXPECT_EQ(manager.Transfer(), 2);
    EXPECT_EQ(manager.seen, (std::vector<int32_t>{3, 3}));
    ASSERT_EQ(manager.BillList().Count(), 2);
    const int32_t first = manager.BillList().Items(0).Data.PzID;
    EXPECT_GT(first, 0);
    EXPECT_EQ(db_->QueryValue("select Number from ZW_AcctVchr where RwID = ?", {first}).AsInteger(), 1);
    // 100 + 7 = 107: one line of each voucher counts as debit, and nothing of b's 50 has been
    // written yet.
    EXPECT_EQ(db_->QueryValue("select sum(Debit) from ZW_AcctVchrItem").AsCurrency(), StrToCurr("107"));
    const auto& sent = service.LastSent<TMiddlePzJob>(mpmTransfer);
    EXPECT_EQ(sent.Data.ModuleID, 0x11c10010u);
    ASSERT_EQ(sent.Count(), 2);
    // The job sent to the service already carries the IDs of the ledger vouchers, so they have to
    // be assigned before it goes out.
    EXPECT_EQ(sent.ItemAs<TMiddlePz>(1).Data.PzID, manager.BillList().Items(1).Data.PzID);

    TMiddlePzTransfer transfer(*db_);
    EXPECT_GT(transfer.MiddlePzAppendFormaPz(*b, 0, 0), 0);
    // The transfer writes the new voucher's ID back into the middle voucher, here the highest RwID
    // because b was written last.
    EXPECT_EQ(b->Data.PzID, db_->QueryValue("select max(RwID) from ZW_AcctVchr").AsInteger());
}

}  // namespace test_voucher
