// The engine's environment: voucher identifiers of a range, one voucher with
// its entries and cash kind, the special-voucher test, the fetch rules of
// the supplementary items and their amounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Base_XJLL.h"
#include "cashflow_fixture.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace test_k8_base_xjll_env {

using namespace cashflow_client;
using cashflow_test::TCashFlowSession;
using platform::EncodeDate;

namespace {

// Hands an engine object the session's context, which it needs before it can load: the last test
// in these files shows LoadOnePZ throwing without it. A template, so that voucher managers and
// rule lists can share it.
template <class T>
void GiveEnv(T& object, TCashFlowSession& f) {
    object.SetK8EnvObject(nullptr, &f.session.Context());
}

}  // namespace

TEST(VoucherManager, VoucherIdentifiersOfARange) {
    // Each SQL type gets its own session and ledger, and both must answer the same lists.
    for (int sqlType : {1, 2}) {
        TCashFlowSession f(sqlType);
        f.SeedLedger();
        TPZManager manager;
        GiveEnv(manager, f);
        // The stale entry must vanish: the call replaces the list and does not append to it.
        std::vector<std::string> ids{"stale"};
        manager.GetPZMainIDListByPeriod(0, 0, 0, 3, 3, ids, false);
        EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "5", "6"})) << sqlType;
        // Only the last argument differs from the call above, and it brings in voucher 4.
        manager.GetPZMainIDListByPeriod(0, 0, 0, 3, 3, ids, true);
        EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"})) << sqlType;
        // Here 1, 2, 3 mean group 1, numbers 2 to 3; the zeros in the other calls leave the group
        // and the numbers open.
        manager.GetPZMainIDList(1, 2, 3, EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 31), ids, false);
        EXPECT_EQ(ids, (std::vector<std::string>{"2", "3"})) << sqlType;
        // Voucher 2 is dated 5 March, so the first day of the range counts.
        manager.GetPZMainIDList(0, 0, 0, EncodeDate(2026, 3, 5), EncodeDate(2026, 3, 15), ids, true);
        EXPECT_EQ(ids, (std::vector<std::string>{"2", "3", "4", "5"})) << sqlType;
    }
}

TEST(VoucherManager, LoadsAVoucherWithItsEntriesDebitsFirstAndKeepsTheirTexts) {
    TCashFlowSession f;
    f.SeedLedger();
    TPZManager manager;
    GiveEnv(manager, f);
    manager.LoadOnePZ(2);
    EXPECT_EQ(manager.Head.Period, 3);
    EXPECT_EQ(manager.Head.FDate, EncodeDate(2026, 3, 5));
    EXPECT_EQ(manager.GetGroupNumber(), "记2");
    ASSERT_EQ(manager.GetCount(), 3);
    EXPECT_EQ(manager.GetItem(0).Rec.KMCode, "6602");
    EXPECT_EQ(manager.GetItem(1).Rec.KMCode, "2241");  // |−20| before 120
    EXPECT_EQ(manager.GetItem(1).GetKMCodeName(), "(2241)其他应付款'100%");
    // The quote and the percent sign must come through loading unchanged, in the digest as in the
    // account name.
    EXPECT_EQ(manager.GetItem(1).Rec.Digest, "冲'账 5%");
    EXPECT_EQ(manager.GetItem(1).Rec.KMOrient, -1);
    // The price keeps its minus sign, and the side is told by KMOrient alone: a negative credit
    // does not turn into a debit.
    EXPECT_DOUBLE_EQ(manager.GetItem(1).Rec.Price, -20);
    EXPECT_EQ(manager.GetCashKind(), ckOneDebitNotCash);
    // Only the cash entry counts, the 120 credited to 1001. The entries balance as 100 = 120 - 20,
    // and the -20 is not cash.
    EXPECT_DOUBLE_EQ(manager.GetSumCashNumber(), 120);
}

// A loaded voucher as text: head, then each entry.
std::string VoucherText(const TPZManager& m) {
    std::string out = std::to_string(m.Head.VchrID) + ":" + std::to_string(m.Head.Period) + "/" +
                      platform::DateToStr(m.Head.FDate) + "/" + m.Head.FGroup + std::to_string(m.Head.Num);
    for (int i = 0; i < m.GetCount(); ++i) {
        const TBaseCashPZItemRec& r = m.GetItem(i).Rec;
        // The entry's own RwID is left out of this text; the test that names a voucher twice
        // checks it separately.
        out += ";" + std::to_string(r.VChrItemID) + "," + r.KMCode + "," + r.KMName + "," + r.Digest + "," +
               std::to_string(r.KMOrient) + "," + platform::FloatToStr(r.Price) + "," + std::to_string(r.XJLLSX);
    }
    return out;
}

// Vouchers read a batch at a time with one request are the vouchers read one
// by one (a voucher without entries, an identifier of none, included), and
// what was read is taken without asking again.
TEST(VoucherManager, VouchersReadInABatchAreTheVouchersReadOneByOne) {
    for (int sqlType : {1, 2}) {
        SCOPED_TRACE(sqlType);
        TCashFlowSession f(sqlType);
        f.SeedLedger();
        // Voucher 7 gets a head but no entries, to compare how both ways of reading treat it.
        f.Db().ExecScript("insert into ZW_AcctVchr (RwID, ZTYear, Period, VchrDate, PzGroupID, Number, PostMask)"
                          " values (7, 2026, 3, '2026-03-21', 2, 2, 1)");
        const std::vector<std::string> ids{"6", "1", "2", "3", "4", "5", "7", "99"};
        TPZManager single;
        GiveEnv(single, f);
        std::vector<std::string> expected;
        for (const std::string& id : ids) {
            // The expected texts are collected while the rows still exist, since the tables are
            // emptied further down.
            single.LoadOnePZ(std::stoi(id));
            expected.push_back(VoucherText(single));
        }
        // An entry reads as identifier, account code, account name, digest, side, price,
        // attribute. Entry 23 stands before 22, so the order is not that of the identifiers.
        EXPECT_EQ(expected[2], "2:3/2026-03-05/记2;21,6602,管理费用,付费用,1,100,1;23,2241,其他应付款'100%,冲'账 5%,-1,-20,1;"
                               "22,1001,库存现金,付费用,-1,120,0");
        EXPECT_EQ(expected[6], "7:0/1899-12-30/0");  // no entries: nothing of its head is read
        // An identifier without a voucher gives the same empty head as voucher 7: the number asked
        // for, period 0, the zero date 1899-12-30, no group and number 0.
        EXPECT_EQ(expected[7], "99:0/1899-12-30/0");

        TPZManager batch;
        GiveEnv(batch, f);
        // The arguments are a start index and a count: six identifiers from index 1 are 1, 2, 3,
        // 4, 5 and 7. The 6 in front and the 99 at the end stay outside.
        batch.PrefetchPZs(ids, 1, 6);   // 1..7: one request
        // With the source rows gone, a voucher that still loads correctly can only come from what
        // was read ahead.
        f.Db().ExecScript("delete from ZW_AcctVchrItem; delete from ZW_AcctVchr");
        for (size_t i = 1; i < 7; ++i) {
            batch.LoadOnePZ(std::stoi(ids[i]));
            EXPECT_EQ(VoucherText(batch), expected[i]) << ids[i];
        }
        batch.LoadOnePZ(6);  // not in the batch: read by itself, now gone
        EXPECT_EQ(VoucherText(batch), "6:0/1899-12-30/0");
        batch.LoadOnePZ(2);  // taken once: read again by itself, now gone
        EXPECT_EQ(VoucherText(batch), "2:0/1899-12-30/0");
    }
}

// A batch naming a voucher twice reads it once; the entries of the voucher
// read before are not left in the next one, however many each has.
TEST(VoucherManager, ABatchNamingAVoucherTwiceAndVouchersOfFewerEntries) {
    TCashFlowSession f;
    f.SeedLedger();
    TPZManager single;
    GiveEnv(single, f);
    std::vector<std::string> expected;
    for (const int id : {3, 1, 2}) {
        single.LoadOnePZ(id);
        expected.push_back(VoucherText(single));
    }
    TPZManager batch;
    GiveEnv(batch, f);
    // The repeated 3 must not double its entries, which the comparison with the single reading
    // would show.
    const std::vector<std::string> ids{"3", "1", "3", "2"};
    batch.PrefetchPZs(ids, 0, ids.size());
    f.Db().ExecScript("delete from ZW_AcctVchrItem; delete from ZW_AcctVchr");
    // Going from 4 entries to 2 would show leftovers at the end; going from 2 to 3 would show old
    // contents in an entry used again.
    const int loaded[] = {3, 1, 2};  // 4 entries, then 2, then 3
    for (size_t i = 0; i < expected.size(); ++i) {
        batch.LoadOnePZ(loaded[i]);
        EXPECT_EQ(VoucherText(batch), expected[i]);
        for (int e = 0; e < batch.GetCount(); ++e) EXPECT_EQ(batch.GetItem(e).Rec.RwID, 0);
    }
}

// A voucher by its entries: side ('D' or 'C'), attribute and amount.
struct KindCase {
    const char* Name;
    std::vector<std::tuple<char, int, double>> Entries;
    TCashPZKind Kind;
    bool Special;
};
// Attribute 0 is cash. A negative non-cash amount beside cash does not spoil the one-debit kind:
// 100 = 120 - 20. Without cash, one debit and one credit count as the one-debit kind. In these
// rows a special voucher mixes attributes 1 and 2, with cash on both sides or on neither; cash on
// one side only is not special.
const KindCase kKinds[] = {
    {"all cash", {{'D', 0, 100}, {'C', 0, 100}}, ckAllCash, false},
    {"one non-cash debit", {{'D', 1, 100}, {'C', 0, 120}, {'C', 1, -20}}, ckOneDebitNotCash, false},
    {"one non-cash credit", {{'D', 0, 30}, {'C', 1, 30}}, ckOneCreditNotCash, false},
    {"debits all cash", {{'D', 0, 50}, {'C', 1, 20}, {'C', 1, 30}}, ckDebitAllCash, false},
    {"credits all cash", {{'D', 1, 20}, {'D', 2, 30}, {'C', 0, 50}}, ckCreditAllCash, false},
    {"several both sides", {{'D', 1, 50}, {'D', 0, 100}, {'C', 1, 120}, {'C', 1, 30}}, ckOther, false},
    {"operating and investing, cash on both sides", {{'D', 2, 80}, {'D', 0, 20}, {'C', 1, 60}, {'C', 0, 40}}, ckOther, true},
    {"operating and investing, cash on one side", {{'D', 2, 80}, {'D', 1, 20}, {'C', 0, 100}}, ckCreditAllCash, false},
    {"no cash at all", {{'D', 2, 80}, {'C', 1, 80}}, ckOneDebitNotCash, true},
    {"with an off-statement entry", {{'D', 2, 80}, {'D', 0, 20}, {'C', 1, 60}, {'C', 5, 40}}, ckOther, false},
    {"cash with only negative non-cash", {{'D', 1, 50}, {'D', 2, 10}, {'C', 0, 80}, {'C', 1, -20}}, ckOther, false},
};

TEST(VoucherManager, CashKindAndSpecialVoucher) {
    for (const auto& c : kKinds) {
        // No context is given: the kind and the special test work from the entries in memory,
        // without the database.
        TPZManager manager;
        for (const auto& [side, attr, amount] : c.Entries) {
            TPZItem& item = manager.AddItem();
            item.Rec.XJLLSX = attr;
            (side == 'D' ? item.Rec.Debit : item.Rec.Credit) = amount;
            // Has to follow the amounts, since the side and the price are worked out from Debit
            // and Credit.
            item.DeriveOrientAndPrice();
        }
        EXPECT_EQ(manager.GetCashKind(), c.Kind) << c.Name;
        EXPECT_EQ(manager.GetIsSpecial(), c.Special) << c.Name;
    }
}

TEST(SupplementaryRules, AddLoadAndComputeTheirAmounts) {
    TCashFlowSession f;
    f.SeedLedger();
    // The two tables hold the same account and period but differ in the debit (50 and 60) and the
    // closing balance (520 and 530), so a result tells which table it was read from.
    f.Db().ExecScript(
        "insert into ZW_KMZD (RwID, ZTYear, PzPeriod, KMID, KM_C, KM_JF, KM_DF, KM_YE, KM_NC) values "
        "(1, 2026, 3, 3, 500, 50, 30, 520, 400);"
        "insert into ZW_KMZD_Y (RwID, ZTYear, PzPeriod, KMID, KM_C, KM_JF, KM_DF, KM_YE, KM_NC) values "
        "(1, 2026, 3, 3, 500, 60, 30, 530, 400);");
    TMinorItem2KMs rules;
    GiveEnv(rules, f);
    rules.FBXJXMID = 31;
    struct Rule { int KMID; char Type; int Orient; int Counter; };
    for (const Rule& r : {Rule{3, '3', -1, 0}, Rule{3, '1', 1, 0}, Rule{4, '4', 1, 3}}) {
        auto rule = std::make_unique<TMinorItem2KM>();
        rule->KMID = r.KMID;
        rule->PriceType = r.Type;
        rule->JZOrient = r.Orient;
        rule->DFKMID = r.Counter;
        // Ownership of the rule passes to the list, so later checks reach it through GetItem.
        ASSERT_TRUE(rules.Add(std::move(rule)));
    }
    // The test never sets RwID; Add has to give each rule its own.
    EXPECT_GT(rules.GetItem(0).RwID, 0);
    EXPECT_NE(rules.GetItem(0).RwID, rules.GetItem(1).RwID);

    TMinorItem2KMs loaded;
    GiveEnv(loaded, f);
    // The item has to be set before LoadData, which loads the rules of that item.
    loaded.FBXJXMID = 31;
    loaded.LoadData();
    ASSERT_EQ(loaded.GetCount(), 3);
    TMinorItem2KM* sy = loaded.FindByContent(4, '4');
    ASSERT_NE(sy, nullptr);
    // Only the counter account's identifier 3 was given to the rule; its code is looked up on
    // loading.
    EXPECT_EQ(sy->DFKMCode, "1122");
    EXPECT_EQ(sy->GetGainType(), mtSYDebit);
    // Period-end 520 decreases; debit 50 increases; sales in vouchers touching 1122: 120 + 0 (voucher 6 has no 6001).
    EXPECT_DOUBLE_EQ(loaded.FindByContent(3, '3')->CalcMoneyNum(3, false, true), -520);
    // The last argument decides whether the rule's sign is applied: with JZOrient -1, 520 becomes
    // -520 only when it is true.
    EXPECT_DOUBLE_EQ(loaded.FindByContent(3, '3')->CalcMoneyNum(3, false, false), 520);
    // The second argument switches to ZW_KMZD_Y, hence 60 and not the 50 of ZW_KMZD.
    EXPECT_DOUBLE_EQ(loaded.FindByContent(3, '1')->CalcMoneyNum(3, true, true), 60);
    EXPECT_DOUBLE_EQ(sy->CalcMoneyNum(3, false, true), 120);
    // The item's amount is the signed sum of its rules, -350 here. The 50 shows that it is read
    // from ZW_KMZD.
    EXPECT_DOUBLE_EQ(loaded.CalcOneXMResult(3), -520 + 50 + 120);
    EXPECT_DOUBLE_EQ(loaded.FindByContent(3, '1')->CalcNCMoneyNum(3, false), 400);
    EXPECT_DOUBLE_EQ(loaded.FindByContent(3, '1')->CalcMoneyNum(4, false, true), 0);  // no balance row

    TMinorItem2KM* first = loaded.FindByContent(3, '1');
    first->JZOrient = -1;
    EXPECT_TRUE(loaded.Modify(*first));
    // Delete takes a position in the list, not an identifier. Position 0 is the closing-balance
    // rule added first, so the changed debit rule and the rule of account 4 remain.
    EXPECT_TRUE(loaded.Delete(0));
    EXPECT_EQ(f.Rows("select KMID, PriceType, JZOrient from XJLL_FBXMQSSZ order by KMID, PriceType"), "3|1|-1;4|4|1");

    TMinorItem2KMsAll all;
    GiveEnv(all, f);
    all.Load();
    // Rules are grouped by item: the two left belong to item 31 and make one group, and an item
    // without rules answers null.
    ASSERT_EQ(all.GetCount(), 1);
    EXPECT_EQ(all.ItemByXMID(31)->GetCount(), 2);
    EXPECT_EQ(all.ItemByXMID(7), nullptr);
}

TEST(CashFlowItems, NameByIdentifier) {
    TCashFlowSession f;
    f.SeedLedger();
    EXPECT_EQ(GetItemNameByID(9, nullptr), "收到的其他与经营活动有关的现金");
    // An unknown identifier gives an empty name and does not throw.
    EXPECT_EQ(GetItemNameByID(99, nullptr), "");
}

TEST(Environment, AFailingStatementReachesTheCaller) {
    TCashFlowSession f;
    TPZManager manager;
    EXPECT_THROW(manager.LoadOnePZ(1), platform::EQELException);  // no context
    GiveEnv(manager, f);
    // With the context in place the statement itself fails on a missing table, and the error must
    // come out as an exception and not as an empty result.
    EXPECT_THROW(manager.SendRequestForOneSQL("Select Nothing From NoTable"), platform::EQELException);
}

}  // namespace test_k8_base_xjll_env
