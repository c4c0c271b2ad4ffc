// Sales to receivables on the receivables models' fixture: the condition
// sent, a return head of -120 becoming a bill with its plan row, the
// missing intermediate account, a refused save, a failed mark, no ticked
// head, and the entry found by name.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frm_GetXS2YSCondi.h"
#include "K8JXC_Util_XS2YS.h"
#include "K8JXC_Util_XSBase.h"
#include "K8_Util_ReceInvoiceBusinessModel.h"
#include "RcvModelFixture.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/local/basedatapicker.h"
#include "platform/jobs/sales_jobs.h"

namespace test_XS2YS {

using namespace platform;
using namespace platform::sales_jobs;
using namespace sales_client;
using trade_common_client::TFrmGLBillSelection;

class XS2YSTest : public ::testing::Test, public receivables_testkit::TRcvModelFixture {
protected:
    XS2YSTest() : sales(session.Service(SalesServiceID)) {
        // The receivables bill models come with their library, which the sales client finds by class.
        receivables_models::TReceAffirmBusinessModel probe;
        EXPECT_EQ(probe.ModelId(), 37);
        session.Database()->ExecScript(
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT, IsDefault) values "
            "(21, '1122', '应收账款', -1, 44, 0), (22, '112201', '应收账款-销售', -1, 44, 1), "
            "(23, '2241', '销售往来', -1, 228, 0);");
        session.Context().ResetBaseData(tbl_Account);
        sales.Answer<Tk8JXC_XS_XS2ysJob>(jm_XS2YS_Query, [this](Tk8JXC_XS_XS2ysJob& job) {
            int id = 0;
            for (double money : heads) {
                auto row = TableLabelByID(tbl_XS_XS2YSH).CreateEmptyCacheItem();
                row->FieldByColumnID(1).SetAsInteger(++id + 100);
                row->FieldByColumnID(ysMoney).SetAsFloat(money);
                row->FieldByColumnID(ysKH).SetAsInteger(money > 10000 ? 99 : 1);
                row->FieldByColumnID(ysKHCode).SetAsString("01");
                row->FieldByColumnID(ysKHName).SetAsString("甲公司");
                row->FieldByColumnID(ysRefCode).SetAsString("T00" + std::to_string(id));
                row->FieldByColumnID(15).SetAsDateTime(EncodeDate(2026, 3, 10));
                job.Add(std::unique_ptr<TQELBase>(row.release()));
            }
        });
    }
    // The condition: first customer "01", the last left empty; then all rows ticked.
    void ExpectRun() {
        User().ExpectModalForm("销售传应收条件", [](TForm& f) {
            auto& c = dynamic_cast<TK8FrmXS2YsCondi&>(f);
            EXPECT_EQ(c.YsDateDP.Date(), EncodeDate(2026, 3, 15));
            c.FromRow().FieldByColumnID(ddhKH + 1).SetAsString("01");
            c.YsDateDP.SetDate(EncodeDate(2026, 3, 20));
            c.Execute("OKBt");
        });
        User().ExpectModalFrame(TFrmGLBillSelection::K8ClassID, [](TQELClientBaseFrame& f) {
            auto& d = dynamic_cast<TFrmGLBillSelection&>(f);
            d.Execute("BtnSelAll");
            d.Execute("ActOK");
        });
    }
    int64_t Bills() { return Count("select count(*) from YS_ReceAcco1"); }
    TFakeService& sales;
    TBaseDataPicker picker;  // answers the account queries from base data
    std::vector<double> heads{-120};
};

TEST_F(XS2YSTest, ReturnHeadBecomesABillWithItsPlanRowAndIsMarked) {
    ExpectRun();
    User().ExpectHint("数据处理成功。\r\n请进入应收系统检查对应数据。");
    ASSERT_TRUE(JXC_ExportXS2YSData(nullptr, nullptr));
    const auto& query = sales.LastSent<Tk8JXC_XS_XS2ysJob>(jm_XS2YS_Query);
    EXPECT_EQ(query.Data.KHCodeFrom, "01");
    EXPECT_EQ(query.Data.KHCodeTo, "01");  // the empty last customer takes the first
    EXPECT_EQ(query.Data.YWYID, 0);
    EXPECT_EQ(query.Data.DateFrom, DateToStr(EncodeDate(2026, 3, 1)));
    EXPECT_EQ(query.Data.DateTo, DateToStr(EncodeDate(2026, 3, 15)));
    ASSERT_EQ(Bills(), 1);
    auto rs = session.Context().OpenRecordSet(
        "select RwID, YSMoney, BWBYSMoney, VirYSYE, KHID, DebitKMID, IncomeKMID, Remark, BillDate, ExchangeRate "
        "from YS_ReceAcco1");
    EXPECT_DOUBLE_EQ(rs->Fields(1).AsFloat(), -120);
    EXPECT_DOUBLE_EQ(rs->Fields(2).AsFloat(), -120);
    EXPECT_DOUBLE_EQ(rs->Fields(3).AsFloat(), -120);
    EXPECT_EQ(rs->Fields(4).AsInteger(), 1);
    EXPECT_EQ(rs->Fields(5).AsInteger(), 22);  // the default account of category 44
    EXPECT_EQ(rs->Fields(6).AsInteger(), 23);  // the intermediate account
    EXPECT_EQ(rs->Fields(7).AsString(), "由进销存-销售模块自动生成。");
    EXPECT_DOUBLE_EQ(rs->Fields(9).AsFloat(), 1);
    const int32_t billID = rs->Fields(0).AsInteger();
    EXPECT_DOUBLE_EQ(session.Context().OpenValue("select YSMoney from YS_ReceAcco3").AsDouble(), -120);
    const auto& mark = sales.LastSent<Tk8JXC_XS_XS2ysJob>(jm_XS2YS_Mark);
    EXPECT_EQ(mark.Data.HeadRwIDText, "101");
    EXPECT_EQ(mark.Data.YSBillID, billID);
    User().Verify();
}

// Logged in on a date of another year than the clock's: the condition
// offers the login's month, not a range that ends before it starts.
TEST_F(XS2YSTest, ConditionOffersTheLoginMonthOfAnotherYear) {
    session.Login(EncodeDate(2019, 12, 20));
    User().ExpectModalForm("销售传应收条件", [](TForm& f) {
        auto& c = dynamic_cast<TK8FrmXS2YsCondi&>(f);
        EXPECT_EQ(c.FromDateDP.Date(), EncodeDate(2019, 12, 1));
        EXPECT_EQ(c.EndDateDP.Date(), EncodeDate(2019, 12, 20));
        EXPECT_EQ(c.YsDateDP.Date(), EncodeDate(2019, 12, 20));
        c.Execute("CancelBt");
    });
    EXPECT_FALSE(JXC_ExportXS2YSData(nullptr, nullptr));
    User().Verify();
}

TEST_F(XS2YSTest, NoIntermediateAccountStopsBeforeTheFirstSave) {
    session.Database()->ExecScript("update JC_KM set KMYT = 0 where RwID = 23;");
    session.Context().ResetBaseData(tbl_Account);
    ExpectRun();
    Tk8JXCXS2YS run;
    try {
        run.SaveData();
        ADD_FAILURE() << "no message";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "请先在基础数据“会计科目”中把销售与应收之间的中间科目的“科目用途”选为“销售与应收中间科目”！");
    }
    EXPECT_EQ(Bills(), 0);
    EXPECT_EQ(sales.Calls<Tk8JXC_XS_XS2ysJob>(jm_XS2YS_Mark), 0);
    User().Verify();
}

TEST_F(XS2YSTest, RunStopsAtTheFirstRefusedSave) {
    // The second head's customer is unknown to base data: the credit check refuses its bill.
    SetOptions([](auto& o) { o.OverLimitAlarm = true; });
    heads = {50, 20000, 70};
    ExpectRun();
    User().ExpectHint("无法定位客户[甲公司]基础数据！");
    Tk8JXCXS2YS run;
    EXPECT_FALSE(run.SaveData());
    EXPECT_EQ(Bills(), 1);  // the first stays done
    EXPECT_EQ(sales.Calls<Tk8JXC_XS_XS2ysJob>(jm_XS2YS_Mark), 1);
    User().Verify();
}

TEST_F(XS2YSTest, FailedMarkStopsWithAMessageNamingBoth) {
    heads = {80, 90};
    sales.Fail<Tk8JXC_XS_XS2ysJob>(jm_XS2YS_Mark, "连接中断。");
    ExpectRun();
    Tk8JXCXS2YS run;
    try {
        run.SaveData();
        ADD_FAILURE() << "no message";
    } catch (const EQELException& e) {
        const std::string text = e.what();
        // The bill took its number at its save: the message names it by that number.
        const std::string number = session.Context().OpenValue("select BillCode from YS_ReceAcco1").AsString();
        ASSERT_FALSE(number.empty());
        EXPECT_NE(text.find("应收单（" + number + "）已生成"), std::string::npos) << text;
        EXPECT_NE(text.find("销售单据“T001”未能标记"), std::string::npos) << text;
        EXPECT_NE(text.find("连接中断。"), std::string::npos) << text;
    }
    EXPECT_EQ(Bills(), 1);  // the second head is not turned
    User().Verify();
}

// A run whose selection answers OK with nothing ticked.
class TNothingTicked : public Tk8JXCXS2YS {
public:
    bool SelectDataOK() override { return true; }
};

TEST_F(XS2YSTest, NoTickedHeadAnswersTrueWithoutABill) {
    User().ExpectModalForm("销售传应收条件", [](TForm& f) { f.Execute("OKBt"); });
    TNothingTicked run;
    EXPECT_TRUE(run.SaveData());
    EXPECT_EQ(Bills(), 0);
    // Cancelling the condition ends the run with false and sends nothing.
    User().ExpectModalForm("销售传应收条件", [](TForm& f) { f.Execute("CancelBt"); });
    EXPECT_FALSE(run.SaveData());
    User().Verify();
}

TEST_F(XS2YSTest, EntryIsFoundByName) {
    EXPECT_NE(dlsym(RTLD_DEFAULT, "JXC_ExportXS2YSData"), nullptr);
}

}  // namespace test_XS2YS
