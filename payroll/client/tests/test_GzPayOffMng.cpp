// The pay-off manager: loading one pay-off, the rights on wage items, the
// save batch of the edited cells, new pay-offs and the copy text.
#include <gtest/gtest.h>

#include <memory>

#include "GzFixture.h"
#include "K8_Util_GzQueryComm.h"
#include "platform/core/money.h"
#include "platform/local/sqlanswer.h"
#include "platform/rightskit/authcert.h"
#include "platform/screens/gridview.h"

namespace test_GzPayOffMng {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;
namespace rk = platform::rightskit;

namespace {

// Pay-off March 2026 of category 1 (its current one) for 张三 and 李四; the
// user holds the rights on 基本工资 and 奖金 but not on 代扣税.
struct TGzPayOffFixture : TGzFixture {
    platform::TK8GridView grid;
    platform::TQELFilterParticipant frame;
    TGzPayOffMng mng;
    std::shared_ptr<rk::TAuthCert> cert;

    TGzPayOffFixture() {
        Dm();
        session.Database()->ExecScript(
            "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, GzSerialNo, F1, F2, F3) values "
            "(11, 1, 1, 2026, 3, 0, 3000, 100, 10), (12, 1, 2, 2026, 3, 0, 4000, 200, 20), "
            "(13, 1, 1, 2026, 2, 0, 2900, 50, 5)");
        cert = GrantWageItems({1, 2});
        mng.SetUiUtil(&frame);
        mng.SetContext(&session.Context());
        mng.SetCurrGrid(&grid);
        mng.GzLbID = 1;
        mng.GzYear = 2026;
        mng.GzPeriod = 3;
        mng.Scheme().DefaultSet();
    }
    int Col(const char* name) const {
        auto* field = static_cast<TSelFieldItem*>(mng.GetSelFields().FieldByName(name));
        return field ? field->Sel.GridColumn : -1;
    }
    // The user types text into the cell of the field in the grid row; the screen marks it.
    void Type(const char* name, int row, const std::string& text) {
        grid.SetCells(Col(name), row, text);
        grid.Cell(Col(name), row).Tag = GzEditedCellTag;
    }
    double Amount(int rwid, const char* column) const {
        return session.Database()
            ->QueryValue(std::string("select ") + column + " from Gz_SalaryDetail where RwID = ?", {rwid})
            .AsDouble();
    }
};

// The rows bound to the statements: each set's rows, "value|value", a row
// a line, the sets apart by "--".
std::string BoundRows(const std::vector<platform::IQELRecordSet>& sets) {
    std::string out;
    for (size_t i = 0; i < sets.size(); ++i) {
        if (i) out += "--\n";
        for (int r = 0; r < sets[i]->RecordCount(); ++r) {
            for (int c = 0; c < sets[i]->FieldCount(); ++c)
                out += (c ? "|" : "") + platform::sqlvalue::AsString(sets[i]->Cell(r, c));
            out += "\n";
        }
    }
    return out;
}
std::string BoundRows(const pj::TGzPayOffMngJob& job) {
    std::vector<platform::IQELRecordSet> sets;
    for (int i = 0; i < job.RecordSetCount(); ++i) sets.push_back(job.RecordSets(i));
    return BoundRows(sets);
}

}  // namespace

TEST(GzPayOffMng, LoadsThePayOffAndLocksWhatMayNotBeSeenOrChanged) {
    TGzPayOffFixture f;
    f.mng.Refresh();
    ASSERT_GT(f.Col("F1"), 0);
    EXPECT_EQ(f.grid.Cells(f.Col("EmployeeName"), 2), "张三");
    EXPECT_EQ(f.grid.Cells(f.Col("F1"), 3), "4000.00");
    EXPECT_FALSE(f.grid.Cell(f.Col("F1"), 2).ReadOnly);
    // 代扣税 is locked: read-only and grey.
    EXPECT_TRUE(f.grid.Cell(f.Col("F3"), 2).ReadOnly);
    EXPECT_EQ(f.grid.Cell(f.Col("F3"), 2).Color, 0xC0C0C0u);
    // No right on it: its values are not shown either.
    EXPECT_EQ(f.grid.Cells(f.Col("F3"), 2), "");
    EXPECT_EQ(f.service.Calls<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Load), 1);

    f.session.Context().Interfaces().Unregister(rk::IID_AuthCert());
    try {
        f.mng.SetGridProp();
        ADD_FAILURE();
    } catch (const platform::EQELException& e) {
        EXPECT_EQ(e.Message(), "找不到权限接口TAuthCert.");
    }
}

// The save sends each set of columns edited together as one statement
// with its values as parameters, and the rows it runs for beside it.
TEST(GzPayOffMng, SaveSendsOnlyEditedCellsBoundToTheirStatements) {
    TGzPayOffFixture f;
    f.mng.Refresh();
    f.mng.SaveInfo();
    EXPECT_EQ(f.service.Calls<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Save), 0);

    f.Type("F1", 2, "3100.555");
    f.Type("F2", 3, "0");
    f.mng.SaveInfo();
    const auto& job = f.service.LastSent<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Save);
    const auto& sent = job.Data;
    EXPECT_EQ(sent.SqlText, " update Gz_SalaryDetail set F1=:F1 where Rwid=:Rwid;\r\n"
                            " update Gz_SalaryDetail set F2=:F2 where Rwid=:Rwid;\r\n");
    EXPECT_EQ(BoundRows(job), "3100.56|11\n--\n0|12\n");
    EXPECT_EQ(sent.GzLbID, 1);
    EXPECT_EQ(sent.GzPeriod, 3);
    EXPECT_DOUBLE_EQ(f.Amount(11, "F1"), 3100.56);
    EXPECT_DOUBLE_EQ(f.Amount(12, "F2"), 0);
    // The dataset holds what was saved.
    f.mng.DataSet().First();
    EXPECT_DOUBLE_EQ(f.mng.DataSet().FieldByName("F1").AsFloat(), 3100.56);

    // Rows that set the same columns share their statement; the server's
    // batch ends its statements with the line only.
    f.Type("F1", 2, "3100.56");
    f.Type("F1", 3, "7");
    const TGzSaveBatch batch = f.mng.BuildSaveBatch();
    EXPECT_EQ(batch.Text(true), " update Gz_SalaryDetail set F1=:F1 where Rwid=:Rwid\r\n"
                                " update Gz_SalaryDetail set F1=:F1,F2=:F2 where Rwid=:Rwid\r\n");
    EXPECT_EQ(BoundRows(batch.Rows), "3100.56|11\n--\n7|0|12\n");
}

TEST(GzPayOffMng, ATypedCellThatIsNoNumberStopsTheWholeSave) {
    TGzPayOffFixture f;
    f.mng.Refresh();
    f.Type("F1", 2, "3500");
    f.Type("F2", 3, "12a");
    try {
        f.mng.SaveInfo();
        ADD_FAILURE();
    } catch (const platform::EQELException& e) {
        EXPECT_EQ(e.Message(), "第2行[奖金]的值“12a”不是有效的数字。");
    }
    EXPECT_EQ(f.service.Calls<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Save), 0);
    EXPECT_DOUBLE_EQ(f.Amount(11, "F1"), 3000);
}

// The dataset takes the values of a save only once every edited cell
// proved valid, and then the values of every edited cell of every row.
TEST(GzPayOffMng, TheDatasetTakesTheEditedValuesOnlyWhenEveryCellIsValid) {
    TGzPayOffFixture f;
    f.mng.Refresh();
    auto& ds = f.mng.DataSet();
    ds.First();
    const double firstF1 = ds.FieldByName("F1").AsFloat();
    f.Type("F1", 2, " 3100.555 ");
    f.Type("F2", 3, "12a");
    EXPECT_THROW(f.mng.BuildSaveBatch(), platform::EQELException);
    ds.First();
    EXPECT_DOUBLE_EQ(ds.FieldByName("F1").AsFloat(), firstF1);
    f.Type("F2", 3, "7.005");
    f.Type("F1", 3, "-2");
    const TGzSaveBatch batch = f.mng.BuildSaveBatch();
    EXPECT_EQ(batch.Text(false), " update Gz_SalaryDetail set F1=:F1 where Rwid=:Rwid;\r\n"
                                 " update Gz_SalaryDetail set F1=:F1,F2=:F2 where Rwid=:Rwid;\r\n");
    EXPECT_EQ(BoundRows(batch.Rows), "3100.56|11\n--\n-2|7.01|12\n");
    ds.First();
    EXPECT_DOUBLE_EQ(ds.FieldByName("F1").AsFloat(), 3100.56);
    ds.Next();
    EXPECT_DOUBLE_EQ(ds.FieldByName("F1").AsFloat(), -2);
    EXPECT_DOUBLE_EQ(ds.FieldByName("F2").AsFloat(), 7.01);
}

// An amount typed with more decimals is rounded once, from what was typed,
// to cents; a number no amount can hold stops the save in our words.
TEST(GzPayOffMng, TypedAmountsAreRoundedOnceAndMustFitMoney) {
    struct Case {
        const char* typed;
        const char* saved;  // the update's value; nullptr: refused
    };
    const Case cases[] = {
        {"1.00495", "1"},       // not 1.005 first and then 1.01
        {"-1.00495", "-1"},
        {"2.675", "2.68"},      // half away from zero on the digits typed
        {"-0.005", "-0.01"},
        {" 0.30000000000000004 ", "0.3"},
        {"919999999999.995", "920000000000"},
        {"1e20", nullptr},
        {"-9.3e14", nullptr},
    };
    for (const Case& c : cases) {
        TGzPayOffFixture f;
        f.mng.Refresh();
        f.Type("F1", 2, c.typed);
        if (c.saved) {
            EXPECT_EQ(BoundRows(f.mng.BuildSaveBatch().Rows), std::string(c.saved) + "|11\n") << c.typed;
            continue;
        }
        try {
            f.mng.SaveInfo();
            ADD_FAILURE() << c.typed;
        } catch (const platform::EQELException& e) {
            EXPECT_EQ(e.Message(), std::string("第1行[基本工资]的值“") + c.typed + "”超出金额范围。");
        }
        EXPECT_EQ(f.service.Calls<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Save), 0);
    }
}

TEST(GzPayOffMng, TextCellsAreQuotedAndAnEarlierPayOffIsToldAbout) {
    TGzPayOffFixture f;
    f.service.Answer<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Save, [](pj::TGzPayOffMngJob&) {});
    f.mng.GzPeriod = 2;  // not the category's current pay-off
    f.mng.GetSelFields().NewSelField(GzLabelSalaryDetail, "Remark", true, true, 10, "备注");
    f.session.Database()->ExecScript("alter table Gz_SalaryDetail add column Remark text; update Gz_SalaryDetail set Remark = ''");
    f.mng.Refresh();
    f.Type("Remark", 2, "O'Brien'; delete from Gz_SalaryDetail --");
    f.session.User().ExpectHint("当前已经是[2026年3月]了,修改了[2026年2月]数据后，需要对以后的每月发放重新进行计算！");
    f.mng.SaveInfo();
    f.session.User().Verify();
    const auto& job = f.service.LastSent<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Save);
    EXPECT_EQ(job.Data.SqlText, " update Gz_SalaryDetail set Remark=:Remark where Rwid=:Rwid;\r\n");
    EXPECT_EQ(BoundRows(job), "O'Brien'; delete from Gz_SalaryDetail --|13\n");
}

TEST(GzPayOffMng, CurrentPayOffOfACategoryPayingOnceAMonth) {
    TGzPayOffFixture f;
    EXPECT_TRUE(f.mng.IsCurrentPayOff());
    f.mng.GzSerialNo = 2;  // number 0: every pay-off of the period is current
    EXPECT_TRUE(f.mng.IsCurrentPayOff());
    f.mng.GzYear = 2025;
    EXPECT_FALSE(f.mng.IsCurrentPayOff());
}

TEST(GzPayOffMng, CopyTextsInBothDialects) {
    TGzPayOffFixture f;
    TQueryFaSet copy;
    copy.SetContext(&f.session.Context());
    copy.SelFields().NewSelField(GzLabelSalaryDetail, "F1", true, true, 8, "基本工资");
    copy.SelFields().NewSelField(GzLabelSalaryDetail, "F2", true, true, 8, "奖金");
    copy.SelFields().NewSelField(GzLabelSalaryDetail, "F3", false, true, 8, "代扣税");  // not shown: not copied
    copy.SelFields().NewSelField(GzLabelEmployeeInfo, "EmployeeName", true, true, 10, "姓名");
    ASSERT_TRUE(copy.SaveFaAs("复制方案", "复制方案", true, GzCopySchemeInfoType, 0));
    TQueryFaSet names;
    names.SetContext(&f.session.Context());
    names.SelFields().NewSelField(GzLabelEmployeeInfo, "EmployeeName", true, true, 10, "姓名");
    ASSERT_TRUE(names.SaveFaAs("无金额", "无金额", true, GzCopySchemeInfoType, 0));

    f.session.Context().Connection().SetSQLType(2);
    EXPECT_EQ(f.mng.BuildCopyStr("复制方案", 2026, 4, 0, 2026, 3, 0),
              " update p1 set F1=p2.F1,F2=p2.F2 from gz_salaryDetail p1 inner join gz_salaryDetail p2 on  "
              "p1.EmployeeID=p2.Employeeid and p1.gzlbid=p2.gzlbid and p1.gzyear=2026 and p1.gzperiod=4  and "
              "p1.gzserialno=0 and p2.gzyear=2026 and p2.gzperiod=3 and p2.gzserialno=0  and p1.gzlbid=1 ");
    f.session.Context().Connection().SetSQLType(1);
    EXPECT_EQ(f.mng.BuildCopyStr("复制方案", 2026, 4, 0, 2026, 3, 0),
              " update gz_salaryDetail p1 set (p1.F1,p1.F2) = (select nvl(p2.F1,0),nvl(p2.F2,0) from gz_salaryDetail "
              "p2 where  p1.EmployeeID=p2.Employeeid and p1.gzlbid=p2.gzlbid and p1.gzyear=2026 and p1.gzperiod=4  "
              "and p1.gzserialno=0 and p2.gzyear=2026 and p2.gzperiod=3 and p2.gzserialno=0  and p1.gzlbid=1 ) where "
              "p1.gzyear=2026 and p1.gzperiod=4 and p1.gzserialno=0 and p1.gzlbid=1 ");
    EXPECT_EQ(f.mng.BuildCopyStr("复制方案", 2026, 4, 0, 0, 0, 0), "");
    EXPECT_EQ(f.mng.BuildCopyStr("无金额", 2026, 4, 0, 2026, 3, 0), "");
}

// The payroll server answers the amounts as money: the dataset's money
// fields take the money of what the batch sends, as from the amounts
// answered as numbers by the embedded database.
TEST(GzPayOffMng, MoneyFieldsTakeTheAmountsTheBatchSends) {
    std::string batches[2];
    std::vector<platform::Variant> kept[2];  // F1 and F2 of both rows after the save
    for (int asMoney = 0; asMoney < 2; ++asMoney) {
        TGzPayOffFixture f;
        if (asMoney)
            f.service.Answer<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Load, [](pj::TGzPayOffMngJob& job) {
                const platform::IQELRecordSet rows =
                    platform::RunSqlAnswer(platform::SqlAnswerContext(), {job.Data.SqlText}).RecordSets.at(0);
                auto money = std::make_shared<platform::TQELRecordSet>();
                for (int i = 0; i < rows->FieldCount(); ++i)
                    money->AddField(rows->FieldName(i),
                                    rows->FieldName(i)[0] == 'F' ? platform::dtCurrency : rows->FieldType(i),
                                    rows->FieldSize(i));
                for (int r = 0; r < rows->RecordCount(); ++r) {
                    std::vector<platform::Variant> values;
                    for (int i = 0; i < rows->FieldCount(); ++i)
                        values.push_back(platform::sqlvalue::AsVariant(rows->Cell(r, i), money->FieldType(i)));
                    money->AppendRow(values);
                }
                job.AddRecordSet(platform::IQELRecordSet(money));
            });
        f.mng.Refresh();
        f.Type("F1", 2, "3100.555");
        f.Type("F2", 2, " 1e3 ");  // read by the general reader
        f.Type("F1", 3, "-0.005");
        f.Type("F2", 3, "919999999999.995");
        const TGzSaveBatch batch = f.mng.BuildSaveBatch();
        batches[asMoney] = batch.Text(false) + BoundRows(batch.Rows);
        auto& ds = f.mng.DataSet();
        EXPECT_EQ(ds.FieldDefs(ds.FindField("F1")).DataType, asMoney ? platform::ftCurrency : platform::ftFloat);
        for (ds.First(); !ds.Eof(); ds.Next())
            for (const char* name : {"F1", "F2"}) kept[asMoney].push_back(ds.FieldByName(name).Value());
    }
    EXPECT_EQ(batches[0], " update Gz_SalaryDetail set F1=:F1,F2=:F2 where Rwid=:Rwid;\r\n"
                          "3100.56|1000|11\n-0.01|920000000000|12\n");
    EXPECT_EQ(batches[1], batches[0]);
    ASSERT_EQ(kept[0].size(), 4u);
    ASSERT_EQ(kept[1].size(), 4u);
    EXPECT_EQ(kept[1][0], platform::Variant(platform::Currency::FromRaw(31005600)));
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(kept[1][i], platform::Variant(platform::MoneyOf(kept[0][i].AsDouble()))) << i;
}

TEST(GzPayOffMng, NewPayOffCarriesTheCopyAndBecomesTheManagersOwn) {
    TGzPayOffFixture f;
    f.service.Answer<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_New, [](pj::TGzPayOffMngJob&) {});
    f.mng.NewPayOff(2026, 4, 0, "", 0, 0, 0);
    const auto& sent = f.service.LastSent<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_New).Data;
    EXPECT_EQ(sent.GzPeriod, 4);
    EXPECT_EQ(sent.CopySql, "");
    EXPECT_NE(sent.SqlText.find("GzPeriod=3"), std::string::npos);  // the pay-off shown so far
    EXPECT_EQ(f.mng.GzPeriod, 4);
    EXPECT_EQ(f.service.Calls<pj::TGzLbInfoMngJob>(pj::jm_GzLbInfo_List), 2);  // the categories read again
}

TEST(GzPayOffMng, AnAnswerWithoutTheResultFieldsIsToldAndNothingIsSaved) {
    TGzPayOffFixture f;
    // The service answers the load with the employees only: no amounts, no row identifiers.
    f.service.Answer<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Load, [&f](pj::TGzPayOffMngJob& job) {
        job.AddRecordSet(f.session.Database()->Query("select EmployeeCode, EmployeeName from Gz_EmployeeInfo"));
    });
    try {
        f.mng.Refresh();
        ADD_FAILURE();
    } catch (const platform::EQELException& e) {
        EXPECT_EQ(e.Message(), "查询结果中没有字段[基本工资]。");
    }
    f.mng.SaveInfo();
    EXPECT_EQ(f.service.Calls<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Save), 0);
    EXPECT_DOUBLE_EQ(f.Amount(11, "F1"), 3000);
}

}  // namespace test_GzPayOffMng
