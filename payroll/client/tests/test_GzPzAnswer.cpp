// The payroll service's stand-in for voucher templates: what the screen
// saves comes back as the person wrote it, a change replaces the lines, a
// name is one per category and year, and a deletion takes the lines along.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "GzFixture.h"
#include "K8_Util_GzCommFunc.h"
#include "K8_Util_GzCreatePz.h"
#include "platform/remote/request.h"

namespace test_GzPzAnswer {

using payroll_client::TGzPzLine;
using payroll_client::TGzPzTemplates;
using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;
using platform::TK8CacheItem;

namespace {

struct TStoreFixture : TGzFixture {
    TStoreFixture() {
        session.Database()->ExecScript(
            "insert into JC_PzGroup (RwID, PzGroupID, PzGroupName, ViewOrder) values (4, '记', '记账凭证', 1);");
        // The list as the service's fixture file answers it.
        service.Answer<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_List, [this](pj::TGzCreatePzJob& job) {
            job.AddRecordSet(session.Database()->Query(
                "select * from Gz_CreatePzMain where GzLbID = ? and GzYear = ? order by RwID",
                {job.Data.GzLbID, job.Data.GzYear}));
        });
    }
    TK8CacheItem& Category() {
        auto* rows = payroll_client::GetGzLbList();
        for (int i = 0; i < rows->Count(); ++i)
            if (auto& row = rows->ItemAs<TK8CacheItem>(i); row.FieldByColumnID(pj::gzlbRwID).AsInteger() == 1)
                return row;
        throw std::runtime_error("no category");
    }
    int64_t Count(const std::string& sql) { return session.Database()->QueryValue(sql).AsInt64(); }
};

TGzPzLine Line(int side, int32_t account, const std::string& condition, int32_t project = 0) {
    TGzPzLine line;
    line.Side = side;
    line.Summary = side == payroll_client::psDebit ? "工资" : "应付";
    line.AccountID = account;
    line.AccountCode = side == payroll_client::psDebit ? "5001" : "2211";
    line.RangeText = condition.empty() ? "" : "张三's 部门";
    line.RangeCondition = condition;
    line.ItemCaption = "基本工资";
    line.ItemExpression = "P.F1";
    line.Rate = 1;
    line.DimsChosen = project > 0;
    line.DimIDs[0] = project;
    line.HsText = project > 0 ? "项目七" : "";
    return line;
}

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace

TEST(GzPzAnswer, TemplatesAreStoredChangedAndDeletedWithTheirLines) {
    TStoreFixture f;
    f.Dm();
    TGzPzTemplates t(f.session.Context(), f.Category());
    t.Load();
    t.Save(0, "计提工资", 4,
           {Line(payroll_client::psDebit, 1, "E.EmployeeName = '张三'", 7), Line(payroll_client::psCredit, 2, "")});
    ASSERT_EQ(t.Heads().Count(), 1);
    auto& head = t.Heads().ItemAs<TK8CacheItem>(0);
    const int32_t id = head.FieldByColumnID(pj::gzpmRwID).AsInteger();
    EXPECT_EQ(head.FieldByColumnID(pj::gzpmPzGroupWord).AsString(), "记");
    EXPECT_EQ(head.FieldByColumnID(pj::gzpmGzYear).AsInteger(), 2026);

    // The lines come back as written (the quotes the screen doubles for the
    // server single again), the chosen project in a combination of its own.
    auto lines = t.LinesOf(id);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].RangeCondition, "E.EmployeeName = '张三'");
    EXPECT_EQ(lines[0].RangeText, "张三's 部门");
    ASSERT_GT(lines[0].HsCombID, 0);
    EXPECT_EQ(lines[1].HsCombID, 0);
    EXPECT_EQ(f.Count("select XMID from ZW_HsCombs where RwID = " + std::to_string(lines[0].HsCombID)), 7);
    EXPECT_NE(t.FindComb(lines[0].HsCombID), nullptr);

    // A second template on the same project shares the combination; a taken
    // name is refused by the service as by the screen.
    t.Save(0, "计提奖金", 4, {Line(payroll_client::psDebit, 1, "", 7), Line(payroll_client::psCredit, 2, "")});
    EXPECT_EQ(f.Count("select count(*) from ZW_HsCombs"), 1);
    platform::IQELRequest taken(pj::GzServiceID);
    auto& again = taken.Add<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_Modify);
    again.Data.PzTempID = id;
    again.Data.PzGroupID = 4;
    again.Data.TempName = "计提奖金";
    again.Data.GzLbID = 1;
    again.Data.GzYear = 2026;
    EXPECT_EQ(ErrorOf([&] { taken.Execute(); }), "已经存在这样的凭证，请重新输入凭证名称！");
    EXPECT_EQ(f.Count("select count(*) from Gz_CreatePzItem where TempID = " + std::to_string(id)), 2);

    // A change renames and replaces the lines.
    t.Save(id, "计提工资（改）", 4, {Line(payroll_client::psDebit, 1, ""), Line(payroll_client::psCredit, 2, ""),
                                     Line(payroll_client::psCredit, 3, "")});
    EXPECT_EQ(f.Count("select count(*) from Gz_CreatePzItem where TempID = " + std::to_string(id)), 3);
    EXPECT_EQ(f.session.Database()
                  ->QueryValue("select TempName from Gz_CreatePzMain where RwID = " + std::to_string(id))
                  .AsString(),
              "计提工资（改）");

    t.Delete(id, "计提工资（改）");
    EXPECT_EQ(t.Heads().Count(), 1);
    EXPECT_EQ(f.Count("select count(*) from Gz_CreatePzItem where TempID = " + std::to_string(id)), 0);
    EXPECT_EQ(f.Count("select count(*) from Gz_CreatePzItem"), 2);
}

}  // namespace test_GzPzAnswer
