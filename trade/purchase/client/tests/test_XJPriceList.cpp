// The price list entry against a fake purchasing service: extraction and
// its filters, validity in days or as a date, the save preparation and
// the rows a save sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Frame_XJD3D.h"
#include "K8JXC_Job_XJProcess.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_XJPriceList {

using namespace platform;
using namespace platform::purchase_inquiry;
using namespace purchase_client;
using purchase_jobs::TXJBillInputJob;

// Fixture for the price list screen. The fake service returns three goods that differ in what is
// complete, which the filters and the save preparation are tested with: 0101 has a price, 0102 a
// price and a supplier, 0103 neither.
class XJPriceListTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    XJPriceListTest() : service(session.Service(0x12010000)) {
        // Goods 12 has no last price; 11 has a price and a supplier; 10 a price only.
        service.Answer<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetXJDPHistoryData, [](TXJBillInputJob& job) {
            // The values of a row are matched to the fields by position, so the twelve fields
            // added here and the twelve values of each row have to keep the same order.
            auto& rs = job.AddRecordSet();
            // The names are compared as string views because comparing the char pointers would not
            // compare their text. The two id fields are integers, the rest strings.
            for (const char* f : {"WPID", "WPCode", "WPName", "WPModel", "JLDWID", "JLDWCode", "JLDWName"})
                rs.AddField(f, std::string_view(f) == "WPID" || std::string_view(f) == "JLDWID" ? dtInteger : dtString);
            rs.AddField("Price", dtFloat);
            rs.AddField("GYSID", dtInteger);
            for (const char* f : {"GYSCode", "GYSName", "Remark"}) rs.AddField(f, dtString);
            // The rows come in descending code order, 0103 first, so a list that starts with 0101
            // shows that the screen sorted it. The empty Variant stands for a missing price, as
            // distinct from a price of 0.
            rs.AppendRow({Variant(12), Variant("0103"), Variant("面粉"), Variant(""), Variant(1), Variant("01"), Variant("个"),
                          Variant(), Variant(0), Variant(""), Variant(""), Variant("")});
            rs.AppendRow({Variant(11), Variant("0102"), Variant("牛奶"), Variant(""), Variant(1), Variant("01"), Variant("个"),
                          Variant(2.0), Variant(3), Variant("03"), Variant("丙公司"), Variant("")});
            rs.AppendRow({Variant(10), Variant("0101"), Variant("大米"), Variant(""), Variant(1), Variant("01"), Variant("个"),
                          Variant(1.5), Variant(0), Variant(""), Variant(""), Variant("散装")});
        });
        service.Answer<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJPBill, [](TXJBillInputJob&) {});
        service.Answer<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetLastDefPrice, [](TXJBillInputJob& job) {
            // A goods picked by hand gets no price from the service, so its line stays without
            // price and supplier.
            job.Data.Price = Currency::FromDouble(0);
        });
    }
    ~XJPriceListTest() override { GetFrameMgr().CloseAll(); }
    TK8JXC_Frame_XJD3& Open() {
        auto* f = dynamic_cast<TK8JXC_Frame_XJD3*>(GetFrameMgr().ShowFrame(nullptr, nullptr, cls_XJPriceList));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // The goods codes in line order, so one comparison checks the selection and the sorting
    // together.
    std::vector<std::string> Codes(TK8JXC_Frame_XJD3& f) {
        std::vector<std::string> codes;
        for (int i = 0; i < f.Lines().Count(); ++i) codes.push_back(f.Line(i).FieldByColumnID(xjpWPCode).AsString());
        return codes;
    }
    TFakeService& service;
};

// Runs the extraction with no filter, by date range, and by store with incomplete goods.
TEST_F(XJPriceListTest, ExtractionAndItsFilters) {
    auto& f = Open();
    EXPECT_EQ(f.Lines().Count(), 2);
    EXPECT_EQ(f.Line(1).FieldByColumnID(xjpInvalidDate).AsFloat(), EncodeDate(2026, 3, 15));
    // With this box cleared no way of extraction is chosen, so a hint appears and no request is
    // sent.
    f.ckbWPDL.SetChecked(false);
    user.ExpectHint("请选择物品提取方式。");
    f.GetWPAction.Execute();
    user.Verify();
    EXPECT_EQ(service.Calls<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetXJDPHistoryData), 0);
    // By date range: the goods without a last price is left out; sorted by code.
    f.ckbDateRange.SetChecked(true);
    f.GetWPAction.Execute();
    // 0103 has no last price and is left out; the other two arrive as 0102, 0101 and are turned
    // round.
    EXPECT_EQ(Codes(f), (std::vector<std::string>{"0101", "0102"}));
    const auto& sent = service.LastSent<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetXJDPHistoryData);
    EXPECT_EQ(sent.Data.DateFrom, EncodeDate(YearOf(Now()), 3, 1));
    EXPECT_EQ(sent.Data.DateTo, EncodeDate(2026, 3, 15));
    EXPECT_EQ(sent.Data.WPID, 0);
    EXPECT_EQ(f.K8GridView.Cells(plRemark, 1), "散装");
    // Only goods not yet complete: one with a price and a supplier goes.
    f.ckbDateRange.SetChecked(false);
    f.ckbStore.SetChecked(true);
    f.SetStore(5, "主仓库");
    // This keeps the goods that still lack something: 0102 has both price and supplier and is
    // dropped, 0101 lacks a supplier and 0103 both. The date range is off now, so the missing
    // price of 0103 no longer excludes it.
    f.ckbLoadSubWP.SetChecked(true);
    f.GetWPAction.Execute();
    EXPECT_EQ(Codes(f), (std::vector<std::string>{"0101", "0103"}));
    EXPECT_EQ(service.LastSent<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetXJDPHistoryData).Data.StoreID, 5);
}

// Days and expiry date are two views of the same validity: an edit of one must update the other,
// counted from the login date 2026-03-15.
TEST_F(XJPriceListTest, ValidityInDaysOrAsADate) {
    auto& f = Open();
    f.ckbDateRange.SetChecked(true);
    f.GetWPAction.Execute();
    auto& line = f.Line(0);
    const double login = EncodeDate(2026, 3, 15);
    struct Case {
        int col;
        const char* text;
        const char* error;
        int days;
        double date;
    };
    // The cases run on the same line one after another, so a refused edit must show the values
    // left by the case before. The 0 after 30 resets the line; therefore the refused date
    // 2026-03-14 expects 0 days and the login date. 2026-03-20 gives 5 days. The login date itself
    // is accepted and gives 0.
    const Case cases[] = {
        {plDays, "-1", "您所设定的失效天数必须大于0!", 0, login},
        {plDays, "30", "", 30, login + 30},
        {plDays, "0", "", 0, login},
        {plDate, "2026-03-14", "您所设定的失效日期必须大于您当前的登录日期2026-03-15!", 0, login},
        {plDate, "2026-03-20", "", 5, login + 5},
        {plDate, "2026-03-15", "", 0, login},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Stays empty when the edit is accepted, so one comparison covers both the expected
        // message and the absence of an error.
        std::string error;
        try {
            f.K8GridView.UserEditCell(c.col, 1, c.text);
        } catch (const EQELException& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(line.FieldByColumnID(xjpEffectDays).AsInteger(), c.days);
        EXPECT_EQ(line.FieldByColumnID(xjpInvalidDate).AsFloat(), c.date);
    }
    // 0 days (the login date as expiry) takes the default expiry date on save.
    user.ExpectAsk("请确认是否要保存新增数据？", true).ExpectHint("数据保存成功。");
    f.SaveAction.Execute();
    user.Verify();
    const auto& sent = service.LastSent<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJPBill);
    ASSERT_EQ(sent.Count(), 2);
    auto& first = const_cast<TXJBillInputJob&>(sent).ItemAs<TK8CacheItem>(0);
    // The last case left 0 days. The save replaces that with an expiry 120 months after the login
    // date, 2036-03-15, and recomputes the days, which must then be at least 1.
    EXPECT_EQ(first.FieldByColumnID(xjpInvalidDate).AsFloat(), IncMonth(login, 120));
    EXPECT_GE(first.FieldByColumnID(xjpEffectDays).AsInteger(), 1);
    EXPECT_EQ(first.FieldByColumnID(xjpIsValid).AsInteger(), 0);
    EXPECT_EQ(first.FieldByColumnID(xjpIsInvalid).AsInteger(), 1);
    EXPECT_EQ(first.FieldByColumnID(xjpYear).AsInteger(), 2026);
    EXPECT_FALSE(f.Modified());
}

// Two lines lack both price and supplier, but a single question covers them. The test answers no
// first and yes on a second save.
TEST_F(XJPriceListTest, GoodsWithoutSupplierAndPriceGoAfterOneQuestion) {
    auto& f = Open();
    f.ckbStore.SetChecked(true);
    f.GetWPAction.Execute();  // 0101 price only, 0102 both, 0103 neither
    f.AddLine();
    // Index 3 is the fourth line, behind the three extracted ones. It repeats goods 11, so code
    // 0102 is present once complete and once empty.
    f.SetLineGoods(3, 11);  // the default price answer is 0: no price, no supplier
    ASSERT_EQ(f.Lines().Count(), 4);
    user.ExpectAsk("请确认是否要保存新增数据？", true).ExpectAsk("有物品未录入有效价格和供应商，请确认是否保存？", false);
    f.SaveAction.Execute();
    user.Verify();
    // Answering no stops the save before the request, and the list still counts as changed.
    EXPECT_EQ(service.Calls<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJPBill), 0);
    EXPECT_TRUE(f.Modified());
    user.ExpectAsk("请确认是否要保存新增数据？", true)
        .ExpectAsk("有物品未录入有效价格和供应商，请确认是否保存？", true)
        .ExpectHint("数据保存成功。");
    f.SaveAction.Execute();
    user.Verify();
    // Four lines become two: 0103 and the empty second 0102 go. 0101 stays although it has no
    // supplier, as its price is enough to keep it.
    EXPECT_EQ(service.LastSent<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJPBill).Count(), 2);
    EXPECT_EQ(Codes(f), (std::vector<std::string>{"0101", "0102"}));
}

// The service refuses the save, so the success hint is not expected; the list must keep its
// modified mark and both lines.
TEST_F(XJPriceListTest, ARefusedSaveStaysModified) {
    service.Fail<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJPBill, "价格表已锁定。");
    auto& f = Open();
    f.ckbDateRange.SetChecked(true);
    f.GetWPAction.Execute();
    f.K8GridView.UserEditCell(plPrice, 1, "2");
    user.ExpectAsk("请确认是否要保存新增数据？", true).ExpectWarning("价格表已锁定。");
    f.SaveAction.Execute();
    user.Verify();
    EXPECT_TRUE(f.Modified());
    EXPECT_EQ(f.Lines().Count(), 2);
    // "删 行" with one line left does nothing.
    f.DelLine();
    f.DelLine();
    EXPECT_EQ(f.Lines().Count(), 1);
}

}  // namespace test_XJPriceList
