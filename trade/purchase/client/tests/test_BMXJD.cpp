// Inquiry bills by supplier and by goods: the save checks with the line
// made current, the bill and the price rows a save sends (validity from
// the last inquiry, 30 days without one), the price answer of a supplier
// pick and the action that sets a default price invalid.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Job_XJProcess.h"
#include "K8JXC_Util_BM_XJD.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "tradefixture.h"

namespace test_BMXJD {

using namespace platform;
using namespace platform::purchase_inquiry;
using namespace purchase_client;
using purchase_jobs::TXJBillInputJob;
using purchase_jobs::TXJGetLastEffectDaysJob;

// A line with both values 0 stands for a blank one; {0, 4} is a line with a price but no partner
// and is filled in as such.
struct Line {
    int id;  // goods (by supplier) or supplier (by goods); 0 none
    double price;
};

// Fixture for both inquiry models: NewXJD builds a bill of either kind, SaveError turns the
// outcome of a save into text, and the scripted service keeps the jobs for inspection.
class XJDTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    XJDTest() : service(session.Service(0x12010000)) {
        for (auto [number, name] : {std::pair{0x100e, "询价单(供应商)"}, std::pair{0x1011, "询价单(物品)"}}) {
            TBillFormat f;
            f.StdCode = std::to_string(number);
            f.BillName = name;
            f.ModelID = number;
            f.MasterTableID = tbl_JXC_XJDH;
            f.DetialTableID = tbl_JXC_XJDT;
            f.TableRelation = 1;
            SaveBillFormat(f);
            formats[number] = f;
        }
        // Both save jobs succeed without an answer of their own; what matters is their content,
        // read back through LastSent.
        service.Answer<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJBill, [](TXJBillInputJob&) {});
        service.Answer<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveToXJDP, [](TXJBillInputJob&) {});
        service.Answer<TXJGetLastEffectDaysJob>(purchase_jobs::jm_xjgled_Query, [this](TXJGetLastEffectDaysJob& job) {
            // Goods and supplier are packed into one key, so goods 10 with supplier 2 is 10002.
            // This stays unique while supplier IDs are below 1000. A pair not in the map yields 0,
            // the case without a last inquiry.
            job.Data.EffectDays = effectDays[job.Data.WPID * 1000 + job.Data.GYSID];
        });
    }
    // The model class decides everything: its K8ModelID picks the format, and also which side goes
    // into the head and which into the lines.
    template <class M>
    std::unique_ptr<M> NewXJD(const std::vector<Line>& lines) {
        auto m = std::make_unique<M>();
        m->Initialize(nullptr, &formats[M::K8ModelID]);
        EXPECT_TRUE(m->AddBill());
        auto& head = *m->GetMasterCacheItem();
        head.FieldByColumnID(xjhCode).SetAsString("XJ001");
        head.FieldByColumnID(xjhBuyer).SetAsInteger(7);
        head.FieldByColumnID(xjhBuyerName).SetAsString("王采购");
        // By supplier, the head names supplier 3 and the lines hold goods; by goods, the head
        // names goods 10 and the lines hold suppliers.
        if (M::K8ModelID == 0x100e) {
            head.FieldByColumnID(xjhGYS).SetAsInteger(3);
            head.FieldByColumnID(xjhGYSCode).SetAsString("03");
            head.FieldByColumnID(xjhGYSName).SetAsString("丙公司");
        } else {
            head.FieldByColumnID(xjhWP).SetAsInteger(10);
            head.FieldByColumnID(xjhWPCode).SetAsString("0101");
            head.FieldByColumnID(xjhWPName).SetAsString("大米");
        }
        for (const Line& l : lines) {
            m->InsertItem(0, -1);
            auto& line = m->BillDataObj().DetailItem(m->GetBillDetailCount() - 1);
            // The inserted line stays in the bill with no field touched, as if the user had added
            // it and typed nothing.
            if (l.id == 0 && l.price == 0) continue;  // a blank line
            line.FieldByColumnID(M::K8ModelID == 0x100e ? xjtWP : xjtGYS).SetAsInteger(l.id);
            line.FieldByColumnID(xjtPrice).SetAsFloat(l.price);
            line.FieldByColumnID(xjtRemark).SetAsString("备注" + std::to_string(l.id));
        }
        // Starts on the first line, so a current index of 1 after a refused save proves that the
        // check moved there.
        m->GetDetailCtrlColumnSets().LocateIndex(0);
        return m;
    }
    // The raised message of a refused save; "" when saved, "false" when refused without raising.
    template <class M>
    std::string SaveError(M& m) {
        // Other exception types are not caught and fail the test by themselves.
        try {
            return m.SaveBill() ? "" : "false";
        } catch (const EQELException& e) {
            return e.what();
        }
    }
    TFakeService& service;
    std::map<int32_t, TBillFormat> formats;
    std::map<int, int> effectDays;
};

TEST_F(XJDTest, SaveChecksRefuseWithTheFailingLineCurrent) {
    struct Case {
        const char* name;
        bool byGoods;
        std::vector<Line> lines;
        const char* raised;   // the raised message, "" none
        const char* warning;  // the warning shown, "" none
        int current;          // the current line afterwards
    };
    // By goods, a negative or tiny price brings a warning and a save returning false, while a
    // price of 0 or a missing supplier raises. By supplier, a negative price raises as well. In
    // the second case the third line is valid, so index 1 is the failing line and not merely the
    // last one.
    const Case cases[] = {
        {"price 0.0000005", true, {{1, 2}, {2, 0.0000005}}, "false", "请确认供应商或价格是否都输入正确。", 1},
        {"price -5", true, {{1, 2}, {2, -5}, {3, 1}}, "false", "请确认供应商或价格是否都输入正确。", 1},
        {"no supplier", true, {{1, 2}, {0, 4}}, "供应商不能为空，单价必填。", "", 1},
        {"zero price by goods", true, {{1, 2}, {2, 0}}, "供应商不能为空，单价必填。", "", 1},
        {"first line blank", true, {{0, 0}, {1, 2}}, "false", "请输入供应商询价信息。", 0},
        {"no goods", false, {{10, 2}, {0, 3}}, "物品不能为空，单价必填。", "", 1},
        {"zero price by supplier", false, {{10, 2}, {11, 0}}, "物品不能为空，单价必填。", "", 1},
        {"negative price by supplier", false, {{10, 2}, {11, -5}}, "物品不能为空，单价必填。", "", 1},
        {"no lines", false, {}, "表体的内容为空，请检查！", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.warning) user.ExpectWarning(c.warning);
        std::string error;
        // No case expects -2, so it would show up if the index were not read.
        int current = -2;
        // The two models are separate classes, so the bill has to be built and read inside its own
        // branch.
        if (c.byGoods) {
            auto m = NewXJD<TK8JXC_XJDInputWP>(c.lines);
            error = SaveError(*m);
            current = m->GetDetailCtrlColumnSets().CurrentIndex();
        } else {
            auto m = NewXJD<TK8JXC_XJDInput>(c.lines);
            error = SaveError(*m);
            current = m->GetDetailCtrlColumnSets().CurrentIndex();
        }
        user.Verify();
        EXPECT_EQ(error, c.raised);
        // The case without lines has no line to make current, so its -1 skips this check.
        if (c.current >= 0) {
            EXPECT_EQ(current, c.current);
        }
        // The count runs over all cases so far, since they share one service; it stays 0 because a
        // refused save must stop before sending.
        EXPECT_EQ(service.Calls<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJBill), 0);
    }
}

TEST_F(XJDTest, ASaveByGoodsSendsTheBillAndOnePriceRowPerLineWithTheValidity) {
    // A last validity of 0 or below counts as none and becomes 30 days, while 45 is taken over as
    // it is.
    effectDays = {{10 * 1000 + 1, 0}, {10 * 1000 + 2, -4}, {10 * 1000 + 3, 45}};
    // The fourth line is blank and comes last. It is removed silently here, whereas a blank first
    // line refuses the save.
    auto m = NewXJD<TK8JXC_XJDInputWP>({{1, 2.5}, {2, 3}, {3, 4}, {0, 0}});
    ASSERT_EQ(SaveError(*m), "");
    EXPECT_EQ(m->GetBillDetailCount(), 3);  // the blank line removed
    const auto& bill = service.LastSent<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJBill);
    // Tells the two models apart in the job: 1 by goods, 0 by supplier.
    EXPECT_EQ(bill.Data.BillKind, 1);
    EXPECT_EQ(bill.Data.ModelFlag, 1);
    ASSERT_EQ(bill.Count(), 1);
    // The job holds one item, the head, and the bill lines are nested below it.
    auto& head = const_cast<TXJBillInputJob&>(bill).ItemAs<TK8CacheItem>(0);
    EXPECT_EQ(head.FieldByColumnID(xjhYear).AsInteger(), 2026);
    EXPECT_EQ(head.FieldByColumnID(xjhOrg).AsInteger(), 1);
    ASSERT_EQ(head.Count(), 3);
    auto& first = head.ItemAs<TK8CacheItem>(0);
    // NewXJD gave the line a supplier, a price and a remark. Goods 10 and buyer 7 were copied from
    // the head during the save.
    EXPECT_EQ(first.FieldByColumnID(xjtWP).AsInteger(), 10);
    EXPECT_EQ(first.FieldByColumnID(xjtBuyerID).AsInteger(), 7);
    EXPECT_EQ(first.FieldByColumnID(xjtUnit).AsInteger(), 1);  // the goods' unit
    EXPECT_EQ(first.FieldByColumnID(xjtJoin).AsInteger(), 1);

    const auto& prices = service.LastSent<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveToXJDP);
    ASSERT_EQ(prices.Count(), 3);
    // The validity counts from this day and not from the day of the last inquiry: 30 days end on
    // 2026-04-14 and 45 days on 2026-04-29.
    const double login = EncodeDate(2026, 3, 15);
    const int days[] = {30, 30, 45};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto& p = const_cast<TXJBillInputJob&>(prices).ItemAs<TK8CacheItem>(i);
        EXPECT_EQ(p.FieldByColumnID(xjpEffectDays).AsInteger(), days[i]);
        EXPECT_EQ(p.FieldByColumnID(xjpInvalidDate).AsFloat(), login + days[i]);
        // The suppliers were entered as 1, 2 and 3, so the price rows follow the order of the
        // lines.
        EXPECT_EQ(p.FieldByColumnID(xjpDefGHS).AsInteger(), i + 1);
        EXPECT_EQ(p.FieldByColumnID(xjpWP).AsInteger(), 10);
        EXPECT_EQ(p.FieldByColumnID(xjpBillCode).AsString(), "XJ001");
        EXPECT_EQ(p.FieldByColumnID(xjpBuyer).AsInteger(), 7);
        EXPECT_EQ(p.FieldByColumnID(xjpRemark).AsString(), "备注" + std::to_string(i + 1));
        // The two arrays are read in step: a new price row starts as valid, not invalid, with pipe
        // state 1, not approved and with approve result -1.
        const int16_t states[] = {xjpIsValid, xjpIsInvalid, xjpPipeState, xjpIsApproved, xjpApproveResult};
        const int expected[] = {1, 0, 1, 0, -1};
        for (int s = 0; s < 5; ++s) EXPECT_EQ(p.FieldByColumnID(states[s]).AsInteger(), expected[s]);
    }
    // One query per remaining line; the blank line asks for nothing.
    EXPECT_EQ(service.Calls<TXJGetLastEffectDaysJob>(purchase_jobs::jm_xjgled_Query), 3);
}

TEST_F(XJDTest, ASaveBySupplierGivesTheLinesTheHeadsSupplier) {
    auto m = NewXJD<TK8JXC_XJDInput>({{10, 2}, {11, 0.0000005}});  // a tiny price is a price here
    ASSERT_EQ(SaveError(*m), "");
    const auto& bill = service.LastSent<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJBill);
    EXPECT_EQ(bill.Data.BillKind, 0);
    auto& head = const_cast<TXJBillInputJob&>(bill).ItemAs<TK8CacheItem>(0);
    auto& second = head.ItemAs<TK8CacheItem>(1);
    // The line was entered with goods and price alone, so supplier 3 and its name come from the
    // head.
    EXPECT_EQ(second.FieldByColumnID(xjtGYS).AsInteger(), 3);
    EXPECT_EQ(second.FieldByColumnID(xjtGYSName).AsString(), "丙公司");
    EXPECT_EQ(second.FieldByColumnID(xjtFlag2).AsInteger(), 0);
    // Both lines get a price row, the one with the tiny price included.
    EXPECT_EQ(service.LastSent<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveToXJDP).Count(), 2);
}

TEST_F(XJDTest, APriceAnswerOfZeroKeepsTheTypedPrice) {
    struct Case {
        double answered, typed, expected;
    };
    // The first case answers 0 and must keep the typed 7.5; the second answers 6.25, which
    // replaces it.
    for (const Case& c : {Case{0, 7.5, 7.5}, Case{6.25, 7.5, 6.25}}) {
        // The handler refers to the current case, which is enough because it is registered again
        // in every pass.
        service.Answer<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetWPPriceInfo, [&c](TXJBillInputJob& job) {
            job.Data.Price = Currency::FromDouble(c.answered);
            // Sent in both cases, so the low price must arrive even when the answered price is 0
            // and ignored.
            job.Data.PriceStat1 = Currency::FromDouble(5);
        });
        auto m = NewXJD<TK8JXC_XJDInputWP>({{2, c.typed}});
        auto* cs = m->GetDetailCtrlColumnSets().FindColumnSet(xjtGYSCode);
        ASSERT_NE(cs, nullptr);
        TBaseDataVisualAtom atom(tbl_Supplier);
        // Calls the follow-up of a supplier pick directly; the supplier itself was already put on
        // the line by NewXJD.
        m->CCSAfterQueryRefData(tbl_JXC_XJDT, *cs, atom);
        auto& line = m->BillDataObj().DetailItem(0);
        EXPECT_EQ(line.FieldByColumnID(xjtPrice).AsFloat(), c.expected);
        EXPECT_EQ(line.FieldByColumnID(xjtLowPrice).AsFloat(), 5);
        const auto& sent = service.LastSent<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetWPPriceInfo);
        // The question combines both parts of the bill: supplier 2 from the line and goods 10 from
        // the head.
        EXPECT_EQ(sent.Data.GYSID, 2);
        EXPECT_EQ(sent.Data.WPID, 10);
    }
}

TEST_F(XJDTest, SettingADefaultPriceInvalid) {
    int answer = 1;
    service.Answer<TXJBillInputJob>(purchase_jobs::jm_xjbi_MakeWPPriceInvalid,
                                    [&answer](TXJBillInputJob& job) { job.Data.BillKind = answer; });
    auto m = NewXJD<TK8JXC_XJDInput>({{10, 2}});
    auto& line = m->BillDataObj().DetailItem(0);
    line.FieldByColumnID(xjtWPCode).SetAsString("0101");
    line.FieldByColumnID(xjtWPName).SetAsString("大米");
    line.FieldByColumnID(xjtDefGYSName).SetAsString("甲公司");
    TQELUIActionInfo info;
    // The second argument selects the step: with 1 the call reports through info whether the
    // action is available, with 2 it carries it out.
    m->NoUseItem(info, 1);
    EXPECT_TRUE(info.Enabled);  // a new bill
    user.ExpectAsk("请确认是否要将 0101 大米 设置成无效？", false);
    m->NoUseItem(info, 2);
    // Declining the question must end the action before the service is asked.
    EXPECT_EQ(service.Calls<TXJBillInputJob>(purchase_jobs::jm_xjbi_MakeWPPriceInvalid), 0);
    user.ExpectAsk("请确认是否要将 0101 大米 设置成无效？", true)
        .ExpectHint("0101 大米 已经成功设置成失效。\r\n注：如果您再次采购该物品请重新录入价格。");
    m->NoUseItem(info, 2);
    // A reply of 1 clears the price and the default supplier on the line, in keeping with the hint
    // that the price must be entered again.
    EXPECT_EQ(line.FieldByColumnID(xjtPrice).AsFloat(), 0);
    EXPECT_EQ(line.FieldByColumnID(xjtDefGYSName).AsString(), "");
    answer = 0;
    // The price was cleared by the successful run, so it is set again; otherwise an unchanged line
    // could not be told from a cleared one.
    line.FieldByColumnID(xjtPrice).SetAsFloat(2);
    user.ExpectAsk("请确认是否要将 0101 大米 设置成无效？", true).ExpectHint("0101 大米 当前已经无效或未录入价格，不需要失效。");
    m->NoUseItem(info, 2);
    EXPECT_EQ(line.FieldByColumnID(xjtPrice).AsFloat(), 2);
    EXPECT_EQ(service.LastSent<TXJBillInputJob>(purchase_jobs::jm_xjbi_MakeWPPriceInvalid).Data.ModelFlag, 1);
    // Without goods on the line the action warns and stops, and no question is announced because
    // none may be asked.
    line.FieldByColumnID(xjtWP).SetAsInteger(0);
    user.ExpectWarning("请选择要失效的物品所在行。");
    m->NoUseItem(info, 2);
    user.Verify();
}

}  // namespace test_BMXJD
