// Services answered from fixtures, base data through the picker and the
// base-data service, context menus, dragging on grids, the client session.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/core/guid.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/stock_jobs.h"
#include "platform/local/basedatapicker.h"
#include "platform/analysis/printscheme.h"
#include "platform/data/batchdatajob.h"
#include "platform/local/basedataservice.h"
#include "platform/screens/clientsession.h"
#include "platform/local/fixtureservice.h"
#include "platform/remote/nestedrows.h"
#include "platform/data/tablelabel.h"
#include "platform/remote/request.h"
#include "platform/screens/menus.h"
#include "platform/screens/gridview.h"
#include "platform/screens/frames.h"
#include "platform/testing/scripteduser.h"
#include "test_util.h"

namespace test_client_services {

using namespace platform;
using platform::testing::ErrorOf;

namespace {

// The fixture texts repeat this number as "0x7FEE2010". The two must agree, or a request sent to
// kService does not reach the fixture.
constexpr uint32_t kService = 0x7FEE2010;

// The fixtures refer to these methods by number: "method": 0 answers jm_FxLoad, 1 jm_FxSave and 2
// jm_FxCheck. Renumbering them here means changing the JSON texts too.
enum TFxMethod : uint8_t { jm_FxLoad = 0, jm_FxSave = 1, jm_FxCheck = 2 };

struct TFxData {
    std::string Number;
    int32_t Year = 0;
    std::string Text;
};
K8_RECORD(TFxData, Number, Year, Text);
K8_RECORDS_DEFINE(TFxData);

struct TFxItemData {
    std::string Code;
    double Amount = 0;
};
K8_RECORD(TFxItemData, Code, Amount);
K8_RECORDS_DEFINE(TFxItemData);

class TFxItem : public TQELRecordObj<TQELCollectionItem, TFxItemData> {
public:
    K8_CLASS(TFxItem, 0x7FEE2001);
};

// A job with all three kinds of content a fixture can fill: a record (Data), items of class
// TFxItem, and the record sets inherited from its base.
class TFxJob : public TQELRecordSetJob {
public:
    K8_JOB(TFxJob, 0x7FEE2002, TFxMethod, TFxItem);
    TFxData Data;
    // Data is a plain member, so it belongs to the job's record only because it is handed to the
    // filter here. That is how "fields" in a fixture finds Number, Year and Text by name. The base
    // adds its own part first.
    void DefineRecord(IQELFilter& f) override {
        TQELRecordSetJob::DefineRecord(f);
        f.DefineRecordData(Data);
    }
};

// Sent by SimpleCall without a job around it; a fixture answers it under "calls", matched by the
// record's name.
struct TFxCall {
    std::string Code;
    int32_t Count = 0;
};
K8_RECORD(TFxCall, Code, Count);
K8_RECORDS_DEFINE(TFxCall);

// A tree node: its own node items and a row it carries by name.
class TFxNode : public TQELRecordObj<TQELCollection, TFxItemData>, public INestedRows {
public:
    K8_CLASS(TFxNode, 0x7FEE2003);
    K8_ITEM_CLASS(TFxNode);
    TFxItem Roll;
    // Hands out the node's own member under the name that "nested" uses in a fixture and that the
    // log prints. The pointer is borrowed: the node keeps ownership, and it is valid only as long
    // as the node lives.
    std::vector<std::pair<std::string, TQELBase*>> NestedRows() override { return {{"Roll", &Roll}}; }
    // One method serves both saving and loading, so the order written and the order read cannot
    // drift apart. Without the line for Roll, the row would be missing from the archive.
    void SaveOrLoad(TQELArchive& archive) override {
        TQELRecordObj::SaveOrLoad(archive);
        archive.Object(Roll);
    }
};

class TFxTreeJob : public TQELJob {
public:
    K8_JOB(TFxTreeJob, 0x7FEE2004, TFxMethod, TFxNode);
};

// A fixture gives its job classes as text, so they must be registered to be found by name.
// TFxBaseJob below is left out on purpose and needs "unregistered" in its entries.
K8_REGISTER_CLASSES(TFxItem, TFxJob, TFxNode, TFxTreeJob);

// Method 0 gets the first entry and method 2 the failure. Method 1 is listed nowhere, so it falls
// to the last entry, which names no method.
const char* kFixture = R"({
  "service": "0x7FEE2010",
  "jobs": [
    {"class": "TFxJob", "method": 0,
     "fields": {"Text": "计划一", "Year": 2026},
     "items": [{"fields": {"Code": "201", "Amount": 12.5}}, {"fields": {"Code": "202"}}],
     "recordSets": [{"columns": ["ID", "Name"], "rows": [[1, "甲"], [2, "乙"]]}]},
    {"class": "TFxJob", "method": 2, "fail": "计划已上报。"},
    {"class": "TFxJob", "fields": {"Text": "其他方法"}}
  ],
  "calls": [{"record": "TFxCall", "fields": {"Count": 7}}]
})";

TEST(FixtureService, AnswersLoadSaveAndFailureAndLogsWhatWasSent) {
    auto fixture = TFixtureService::FromText(kFixture, "plan.json");
    EXPECT_EQ(fixture->ServiceID(), kService);
    fixture->Install();

    IQELRequest load(kService);
    auto& job = load.Add<TFxJob>(jm_FxLoad);
    job.Data.Number = "P1";
    load.Execute();
    EXPECT_EQ(job.Data.Text, "计划一");
    EXPECT_EQ(job.Data.Year, 2026);
    // The answer has no "Number", so the value sent stays: a fixture changes just the fields it
    // lists.
    EXPECT_EQ(job.Data.Number, "P1");
    ASSERT_EQ(job.Count(), 2);
    EXPECT_EQ(job.ItemAs<TFxItem>(0).Data.Code, "201");
    EXPECT_DOUBLE_EQ(job.ItemAs<TFxItem>(0).Data.Amount, 12.5);
    ASSERT_EQ(job.RecordSetCount(), 1);
    EXPECT_EQ(job.RecordSets(0)->RecordCount(), 2);

    // A save with items: the entry without a method answers it; the log
    // keeps the record and the items as sent.
    IQELRequest save(kService);
    auto& s = save.Add<TFxJob>(jm_FxSave);
    s.Data.Number = "P2";
    s.Add<TFxItem>().Data.Code = "301";
    save.Execute();
    EXPECT_EQ(s.Data.Text, "其他方法");
    // Read before the next request goes out, because LastRequestText describes the latest one.
    const std::string log = fixture->LastRequestText();
    EXPECT_NE(log.find("作业 TFxJob 方法 1"), std::string::npos) << log;
    EXPECT_NE(log.find("Number=P2"), std::string::npos) << log;
    EXPECT_NE(log.find("Code=301"), std::string::npos) << log;
    EXPECT_NE(log.find("结果：成功"), std::string::npos) << log;

    IQELRequest check(kService);
    check.Add<TFxJob>(jm_FxCheck);
    // The entry's "fail" text reaches the caller unchanged as the exception's message, and the log
    // keeps it with the failed request.
    EXPECT_EQ(ErrorOf([&] { check.Execute(); }), "计划已上报。");
    EXPECT_NE(fixture->LastRequestText().find("失败：计划已上报。"), std::string::npos);

    TFxCall call{"A", 0};
    SimpleCall(call, 0, kService);
    EXPECT_EQ(call.Count, 7);
    EXPECT_EQ(call.Code, "A");
    // Load, save, failed check and simple call: failures and calls without a job are recorded as
    // well.
    EXPECT_EQ(fixture->Requests().size(), 4u);
}

TEST(FixtureService, ItemsCarryNamedRowsAndItemsOfTheirOwnAndTheLogShowsThem) {
    // Three answers for one class: method 0 brings a tree two levels deep with a Roll row on two
    // of its nodes, method 1 names a row that TFxNode does not have, and method 2 just answers the
    // tree sent further down.
    auto fixture = TFixtureService::FromText(R"({"service": "0x7FEE2010", "jobs": [
        {"class": "TFxTreeJob", "method": 0, "items": [
          {"fields": {"Code": "01"}, "nested": {"Roll": {"Amount": 5}},
           "items": [{"fields": {"Code": "0101"}, "nested": {"Roll": {"Amount": 2.5}}}]},
          {"fields": {"Code": "02"}}]},
        {"class": "TFxTreeJob", "method": 1, "items": [{"nested": {"Other": {"Amount": 1}}}]},
        {"class": "TFxTreeJob", "method": 2, "items": [{"fields": {"Code": "x"}, "items": [{"items": []}]}]}]})",
                                             "tree.json");
    fixture->Install();
    IQELRequest load(kService);
    auto& job = load.Add<TFxTreeJob>(jm_FxLoad);
    load.Execute();
    ASSERT_EQ(job.Count(), 2);
    auto& first = job.ItemAs<TFxNode>(0);
    EXPECT_DOUBLE_EQ(first.Roll.Data.Amount, 5);
    ASSERT_EQ(first.Count(), 1);
    EXPECT_EQ(first.ItemAs<TFxNode>(0).Data.Code, "0101");
    EXPECT_DOUBLE_EQ(first.ItemAs<TFxNode>(0).Roll.Data.Amount, 2.5);
    EXPECT_EQ(job.ItemAs<TFxNode>(1).Count(), 0);

    // Sent back, the log shows the nested row and the child with its number.
    IQELRequest again(kService);
    auto& sent = again.Add<TFxTreeJob>(jm_FxCheck);
    auto& node = sent.Add<TFxNode>();
    node.Data.Code = "01";
    node.Roll.Data.Amount = 5;
    auto& child = node.Add<TFxNode>();
    child.Data.Code = "0101";
    child.Roll.Data.Amount = 7.25;
    EXPECT_NO_THROW(again.Execute());
    // The answer to this method brings items of its own, so what was sent is checked in the
    // fixture's record and not on the job.
    const std::string log = fixture->Requests().back().Sent;
    EXPECT_NE(log.find("明细 1：\n    Code=01\n"), std::string::npos) << log;
    EXPECT_NE(log.find("    Roll：\n      Code=\n      Amount=5\n"), std::string::npos) << log;
    // A child's number is its parent's number and its own, here 1.1, and each level is indented
    // two spaces further. Roll stands one step inside its node and shows its empty Code too.
    EXPECT_NE(log.find("    明细 1.1：\n      Code=0101\n"), std::string::npos) << log;
    EXPECT_NE(log.find("      Roll：\n        Code=\n        Amount=7.25\n"), std::string::npos) << log;

    // A row the item does not carry is named.
    IQELRequest bad(kService);
    bad.Add<TFxTreeJob>(jm_FxSave);
    // FromText accepted the entry. The name "Other" can be checked only against the NestedRows of
    // an actual item, so the error comes with the request.
    EXPECT_NE(ErrorOf([&] { bad.Execute(); }).find("没有名为“Other”的行"), std::string::npos);
}

TEST(FixtureService, StandInTablesAreRegisteredWhileTheServiceIsInstalled) {
    const char* text = R"({"service": "0x7FEE2011", "tables": [{"id": "0x7FEE3001", "name": "FX_Roll",
        "columns": [{"id": 1, "name": "RwID"}, {"id": 36, "name": "XM_NCYE", "type": "float", "caption": "年初余额"}]}]})";
    auto fixture = TFixtureService::FromText(text, "tables.json");
    // Reading the text registers nothing; the table appears with Install and goes with Uninstall.
    EXPECT_EQ(TableLabelOfID(0x7FEE3001), nullptr) << "not before it is installed";
    fixture->Install();
    const TQELDBTableLabel* label = TableLabelOfID(0x7FEE3001);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::string(label->TableName()), "FX_Roll");
    ASSERT_NE(label->FindColumnLabel(36), nullptr);
    EXPECT_EQ(std::string(label->FindColumnLabel(36)->Caption()), "年初余额");
    // The declared "float" decides the field type of rows created from the label.
    EXPECT_EQ(label->CreateEmptyCacheItem()->FieldByColumnID(36).DataType(), dtFloat);
    fixture->Uninstall();
    EXPECT_EQ(TableLabelOfID(0x7FEE3001), nullptr);

    // A table a package registers already is not replaced; the service stays out.
    auto clash = TFixtureService::FromText(
        R"({"service": "0x7FEE2011", "tables": [{"id": "0x10202", "name": "JC_BM", "columns": [{"id": 1, "name": "RwID"}]}]})",
        "clash.json");
    // The clash stops the installation as a whole: the table is refused, and the service is
    // neither marked as installed nor found under its identifier.
    EXPECT_NE(ErrorOf([&] { clash->Install(); }).find("0x10202"), std::string::npos);
    EXPECT_FALSE(clash->Installed());
    EXPECT_EQ(FindService(0x7FEE2011), nullptr);
    // Malformed declarations name the field.
    EXPECT_NE(ErrorOf([] {
                  // An unknown column type is refused while the text is read, before any
                  // installation.
                  TFixtureService::FromText(R"({"service": "0x7FEE2011", "tables": [{"id": 5, "name": "T",
                      "columns": [{"id": 1, "name": "RwID", "type": "blob?"}]}]})",
                                            "t.json");
              }).find("type"),
              std::string::npos);
}

TEST(FixtureService, AnEmptyListEmptiesAnArrayOfRecords) {
    auto fixture = TFixtureService::FromText(R"({"service": "0x12110000",
        "calls": [{"record": "TK8JXCCRKDPostInfo", "fields": {"Msg": "", "Bills": []}}]})",
                                             "post.json");
    fixture->Install();
    stock_jobs::TK8JXCCRKDPostInfo post;
    // Two bills and a message are set beforehand, so that empty values afterwards can only come
    // from the answer. A field left out of the answer would keep what was sent; an empty list or
    // text that is listed replaces it.
    post.Bills = {{101, 5}, {102, 5}};
    post.Msg = "x";
    SimpleCall(post, 0, stock_jobs::StockServiceID);
    EXPECT_TRUE(post.Bills.empty());
    EXPECT_EQ(post.Msg, "");
}

struct TFxBaseData {
    int32_t Year = 0;
    std::vector<std::string> Codes;
};
K8_RECORD(TFxBaseData, Year, Codes);
K8_RECORDS_DEFINE(TFxBaseData);

// A common job base that is not registered, sent as itself.
class TFxBaseJob : public TQELRecordObj<TQELJob, TFxBaseData> {
public:
    // Its class ID, 0x7FEE2003, is TFxNode's as well, and only TFxNode is registered. Registering
    // this job too would put two classes under one ID.
    K8_NOT_REGISTERED(TFxBaseJob, "a common base in this test");
    K8_JOB(TFxBaseJob, 0x7FEE2003, TFxMethod);
};

struct TFxPair {
    int32_t ID = 0;
    std::string Name;
};
K8_RECORD(TFxPair, ID, Name);
struct TFxListData {
    int32_t Count = 0;
    std::vector<TFxPair> Pairs;
};
K8_RECORD(TFxListData, Count, Pairs);
K8_RECORDS_DEFINE(TFxPair, TFxListData);

class TFxListJob : public TQELRecordObj<TQELJob, TFxListData> {
public:
    K8_JOB(TFxListJob, 0x7FEE2005, TFxMethod);
};
K8_REGISTER_CLASSES(TFxListJob);

TEST(FixtureService, AnArrayOfObjectsFillsAJobsArrayOfRecords) {
    auto fixture = TFixtureService::FromText(R"({"service": "0x7FEE2010",
        "jobs": [{"class": "TFxListJob", "method": 0,
                  "fields": {"Count": 2, "Pairs": [{"ID": 3, "Name": "甲"}, {"ID": 4, "Name": "乙"}]}},
                 {"class": "TFxListJob", "method": 1, "fields": {"Pairs": [{"Code": 3}]}}]})",
                                             "list.json");
    fixture->Install();
    auto request = NewRequestFor(kService);
    auto& job = request.Add<TFxListJob>(jm_FxLoad);
    // Three old pairs go out and the answer holds two. A size of 2 shows that the array is
    // replaced as a whole, not overwritten element by element.
    job.Data.Pairs = {{9, "旧"}, {8, "旧"}, {7, "旧"}};
    request.Execute();
    EXPECT_EQ(job.Data.Count, 2);
    ASSERT_EQ(job.Data.Pairs.size(), 2u);
    EXPECT_EQ(job.Data.Pairs[0].ID, 3);
    EXPECT_EQ(job.Data.Pairs[1].Name, "乙");
    // An element field the record does not have is an error naming it.
    auto again = NewRequestFor(kService);
    again.Add<TFxListJob>(jm_FxSave);
    // The element's field name is checked when the answer is filled in, so FromText passes and the
    // request fails. A wrong name directly under "fields" is refused earlier, at reading.
    EXPECT_NE(ErrorOf([&] { again.Execute(); }).find("没有字段“Code”"), std::string::npos);
}

TEST(FixtureService, UnregisteredJobByNameAndAnswersThatChange) {
    auto fixture = TFixtureService::FromText(R"({
  "service": "0x7FEE2010",
  "jobs": [
    {"class": "TFxBaseJob", "unregistered": true, "method": 0, "times": 2, "fields": {"Year": 1}},
    {"class": "TFxBaseJob", "unregistered": true, "method": 0, "fields": {"Year": 2, "Codes": ["01", "02"]}}
  ]
})", "seq.json");
    fixture->Install();
    std::vector<int32_t> years;
    // The first entry is used up after its two "times"; the second has no count and goes on
    // answering. Four requests therefore give 1, 1, 2, 2, and the fifth, below, still gets the
    // second entry.
    for (int i = 0; i < 4; ++i) {
        IQELRequest r(kService);
        auto& j = r.Add<TFxBaseJob>(jm_FxLoad);
        r.Execute();
        years.push_back(j.Data.Year);
    }
    EXPECT_EQ(years, (std::vector<int32_t>{1, 1, 2, 2}));
    {
        IQELRequest r(kService);
        auto& j = r.Add<TFxBaseJob>(jm_FxLoad);
        r.Execute();
        EXPECT_EQ(j.Data.Codes, (std::vector<std::string>{"01", "02"}));
    }
    // A registered class may not be marked unregistered, and "times" is a positive count.
    EXPECT_NE(ErrorOf([] {
                  TFixtureService::FromText(
                      R"({"service": "0x7FEE2010", "jobs": [{"class": "TFxJob", "unregistered": true}]})", "x.json");
              }).find("已注册"),
              std::string::npos);
    // An entry that may answer zero times is refused at reading.
    EXPECT_NE(ErrorOf([] {
                  TFixtureService::FromText(R"({"service": "0x7FEE2010", "jobs": [{"class": "TFxJob", "times": 0}]})",
                                            "x.json");
              }).find("次数"),
              std::string::npos);
}

TEST(FixtureService, NeverReplacesAnInstalledService) {
    // Constructing the service is enough to put it under its identifier. The fixture's text names
    // the same one, so its Install meets an occupied place.
    TBaseDataService builtIn;
    auto fixture = TFixtureService::FromText(R"({"service": "0x11710010"})", "bd.json");
    EXPECT_NE(ErrorOf([&] { fixture->Install(); }).find("不能替换"), std::string::npos);
    // Comparing addresses shows that the very same object still answers after the refused
    // installation.
    EXPECT_EQ(FindService(PlatformBaseDataServiceID), &builtIn);
}

// A strict fixture (the shell's) fails a job it holds no answer for, naming
// the job, its method and the file; a "default" answer, or the non-strict
// mode, lets it through; an entry's own answer wins over the default. The
// file is named without the folder it was installed in.
TEST(FixtureService, StrictFailsUnlistedJobsUnlessTheFixtureNamesADefault) {
    struct Case {
        const char* text;
        bool strict;
        const char* expected;  // "(no error)": the job comes back as sent
    };
    // The request below uses method 2 throughout, so an entry for method 0 does not match it. The
    // same text then fails in strict mode and passes without it. The last case lists method 2 and
    // succeeds although its default would fail.
    const Case cases[] = {
        {R"({"service": "0x7FEE2010", "jobs": [{"class": "TFxJob", "method": 0}]})", true,
         "夹具文件 s.json 中没有作业 TFxJob 方法 2 的回答。"},
        {R"({"service": "0x7FEE2010", "jobs": [{"class": "TFxJob", "method": 0}]})", false, "(no error)"},
        {R"({"service": "0x7FEE2010", "default": {}})", true, "(no error)"},
        {R"({"service": "0x7FEE2010", "default": {"fail": "未实现。"}})", true, "未实现。"},
        {R"({"service": "0x7FEE2010", "default": {"fail": "未实现。"}, "jobs": [{"class": "TFxJob", "method": 2}]})",
         true, "(no error)"},
    };
    // Each pass installs a fixture under the same identifier, which works because the previous one
    // is gone when its pass ends; Install refuses a place that is taken.
    for (const auto& c : cases) {
        // Installed from a folder of the machine; a message names the file only.
        auto fixture = TFixtureService::FromText(c.text, "/opt/k8/lib/s.json");
        fixture->SetStrict(c.strict);
        fixture->Install();
        IQELRequest r(kService);
        auto& job = r.Add<TFxJob>(jm_FxCheck);
        job.Data.Number = "N1";
        const std::string err = ErrorOf([&] { r.Execute(); });
        EXPECT_EQ(err, c.expected) << c.text;
        // The data sent is unchanged in each case, whether the job was failed or let through.
        EXPECT_EQ(job.Data.Number, "N1");
        ASSERT_EQ(fixture->Requests().size(), 1u);
        // The text is made a std::string first, since comparing two `const char*` would compare
        // addresses and not contents.
        EXPECT_EQ(fixture->Requests()[0].Failed, std::string(c.expected) != "(no error)") << c.text;
    }
    // Keys inside "default" are checked as well, and the message gives file, line and field.
    EXPECT_NE(ErrorOf([] { TFixtureService::FromText(R"({"service": "0x7FEE2010", "default": {"x": 1}})", "d.json"); })
                  .find("d.json 第 1 行，字段“x”"),
              std::string::npos);
}

// Shared by the two tests below. The expected text is searched for within the message, so a case
// can give just the part that matters to it.
struct MalformedCase {
    const char* text;
    const char* expected;  // part of the message
};

TEST(FixtureService, MalformedFixtureNamesFileLineAndField) {
    const MalformedCase cases[] = {
        {"{\n  \"service\": \"0x7FEE2010\",\n  \"jobs\": [\n    {\"class\": \"TFxJob\", \"fields\": {\"Nope\": 1}}\n  ]\n}",
         "bad.json 第 4 行，字段“Nope”"},
        {"{\n  \"service\": \"0x7FEE2010\",\n  \"jobs\": [\n    {\"class\": \"TNoSuchJob\"}\n  ]\n}",
         "bad.json 第 4 行，字段“class”"},
        {"{\n  \"service\": \"0x7FEE2010\",\n\n  \"jobs\": [ {\"class\": \"TFxJob\", \"method\": \"x\"} ]\n}",
         "bad.json 第 4 行，字段“method”"},
        {"{\n  \"service\": \"0x7FEE2010\",\n  \"jobs\": [\n    {\"class\": \"TFxJob\",,}\n  ]\n}",
         "bad.json 第 4 行不是有效的 JSON"},
        {"{\"jobs\": []}", "缺少服务标识"},
        {"{\"service\": 3E3010}", "bad.json 不是有效的 JSON：number overflow parsing '3E3010'"},
    };
    for (const auto& c : cases) {
        const std::string err = ErrorOf([&] { TFixtureService::FromText(c.text, "bad.json"); });
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
}

TEST(FixtureService, NumbersOutOfRangeAreRefusedNotWrapped) {
    // Most values lie just outside 32 bits and would turn into plausible ones if cut: 4294967296
    // becomes 0, 4294967297 becomes 1 and -2147483649 becomes 2147483647. The class 0x17FEE2002
    // would even become 0x7FEE2002, which is TFxJob. The service of twenty hex digits does not fit
    // 64 bits either.
    const MalformedCase cases[] = {
        {"{\"service\": \"0x7FEE2010\",\n \"jobs\": [{\"class\": \"TFxJob\", \"method\": 4294967296}]}",
         "big.json 第 2 行，字段“method”：方法 4294967296 超出范围"},
        {"{\"service\": \"0x7FEE2010\",\n \"jobs\": [{\"class\": \"TFxJob\", \"method\": -2147483649}]}",
         "字段“method”：方法 -2147483649 超出范围"},
        {"{\"service\": \"0x7FEE2010\",\n \"jobs\": [{\"class\": \"TFxJob\", \"times\": 4294967297}]}",
         "big.json 第 2 行，字段“times”：次数 4294967297 超出范围"},
        {"{\"service\": \"0x7FEE2010\", \"calls\": [{\"record\": \"TFxCall\", \"times\": -1}]}",
         "字段“times”：次数 -1 超出范围"},
        {"{\"service\": \"0x113210001\"}", "字段“service”：服务标识“0x113210001”超出范围"},
        {"{\"service\": 4294967296}", "字段“service”：服务标识“4294967296”超出范围"},
        {"{\"service\": \"0x99999999999999999999\"}", "超出范围"},
        {"{\"service\": \"0x7FEE2010zz\"}", "服务标识无效"},
        {"{\"service\": \"0x7FEE2010\", \"jobs\": [{\"class\": \"0x17FEE2002\"}]}",
         "字段“class”：类标识“0x17FEE2002”超出范围"},
        {"{\"service\": \"0x7FEE2010\", \"jobs\": [{\"class\": \"TFxJob\", \"recordSets\": "
         "[{\"columns\": [{\"name\": \"A\", \"size\": 4294967296}]}]}]}",
         "字段“size”：列宽 4294967296 超出范围"},
    };
    for (const auto& c : cases) {
        const std::string err = ErrorOf([&] { TFixtureService::FromText(c.text, "big.json"); });
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.text << "\n" << err;
    }
    // The largest values that fit are taken.
    auto fixture = TFixtureService::FromText(
        R"({"service": "0xFFFFFFFF", "jobs": [{"class": "TFxJob", "method": 2147483647, "times": 2147483647}]})",
        "edge.json");
    // A service identifier is unsigned and may use all 32 bits; method and times are signed and
    // end at 2147483647.
    EXPECT_EQ(fixture->ServiceID(), 0xFFFFFFFFu);
}

TEST(FixtureService, DeepNestingIsRefusedCheaplyWithItsLine) {
    // Deep enough to cost gigabytes when every level was kept with its path.
    const std::string deep = "{\"service\": \"0x7FEE2010\",\n\"jobs\": " + std::string(50000, '[') + std::string(50000, ']') + "}";
    std::string err = ErrorOf([&] { TFixtureService::FromText(deep, "deep.json"); });
    EXPECT_NE(err.find("deep.json 第 2 行：数组和对象嵌套超过 64 层"), std::string::npos) << err;
    // Brackets inside texts do not count, and a fixture at the limit is read.
    const std::string texts = R"({"service": "0x7FEE2010", "jobs": [{"class": "TFxJob", "fields": {"Text": ")" +
                              std::string(100, '[') + R"(\"{"}}]})";
    // The text holds 100 brackets, more than the limit of 64, and an escaped quote before a brace.
    // A depth count that took that quote for the end of the text would go wrong here.
    EXPECT_NO_THROW(TFixtureService::FromText(texts, "texts.json"));
    // The outer object and 63 arrays make exactly 64 levels. The complaint about the unknown field
    // "x" shows that the depth check let the text through.
    const std::string atLimit = R"({"service": "0x7FEE2010", "x": )" + std::string(63, '[') + std::string(63, ']') + "}";
    err = ErrorOf([&] { TFixtureService::FromText(atLimit, "limit.json"); });
    EXPECT_NE(err.find("字段“x”：未知的字段"), std::string::npos) << err;
}

TEST(FixtureService, AFileThatNeverEndsIsCutOffAtTheCap) {
    // This device yields zero bytes without end and has no useful size to ask for beforehand, so
    // the cap has to work on what is actually read.
    const std::string err = ErrorOf([] { TFixtureService::FromFile("/dev/zero"); });
    EXPECT_NE(err.find("夹具文件 /dev/zero 超过 64 MB，未读取"), std::string::npos) << err;
    EXPECT_NE(ErrorOf([] { TFixtureService::FromFile("/nonexistent/fx.json"); }).find("文件或文件夹不存在"),
              std::string::npos);
}

// ---------------------------------------------------------------- base data

class BaseDataTest : public ::testing::Test {
protected:
    // Gives each test a database in memory with four units, and a logged-in context on it. The
    // context is global and the picker and the services work through it, so TearDown has to remove
    // it again.
    void SetUp() override {
        db_ = TSqlDatabase::Open(":memory:");
        // A unit with others below its code has a positive level, one without has a negative
        // level: 001 is 1, its two children are -2 and 002 is -1. In this order the units are also
        // rows 1 to 4 of the pick window.
        const struct {
            int id;
            const char* code;
            const char* name;
            int level;
        } units[] = {{1, "001", "总局", 1}, {2, "001001", "一处", -2}, {3, "001002", "二处", -2}, {4, "002", "外单位", -1}};
        for (const auto& u : units)
            db_->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", PrntCode) values (?, ?, ?, ?, '')",
                         {u.id, u.code, u.name, u.level});
        // The context is owned by the global holder; `ctx` is only borrowed for the login.
        auto* ctx = SetCurrentUIContext(std::make_unique<TK8UIContext>(db_, TAppSettings{}));
        ctx->Login(EncodeDate(2026, 3, 15), 1, "张三");
    }
    void TearDown() override { SetCurrentUIContext(nullptr); }
    // Reads column 6, the unit's code, from each row the atom holds, in the atom's order. Column
    // 8, used elsewhere, is the name.
    static std::vector<std::string> Codes(const TBaseDataAtom& atom) {
        std::vector<std::string> out;
        for (auto* r : atom.Rows()) out.push_back(r->FieldByColumnID(6).AsString());
        return out;
    }
    std::shared_ptr<TSqlDatabase> db_;
};

TEST_F(BaseDataTest, SilentFetchHonoursTheRowFilter) {
    // The picker is not mentioned again: its existence is what gets the atoms passed to
    // DoFilterObject answered. The tests below rely on this too.
    TBaseDataPicker picker;
    TBaseDataGetGivenDataFilterAtom atom(tbl_OrgUnit);
    // The filter returns true for a row to keep. Of the four units just 001002 is dropped, and no
    // window is scripted because this atom is answered silently.
    atom.SetUserDynamicFilter([](TBaseDataAtom&, TK8CacheItem& row) { return row.FieldByColumnID(6).AsString() != "001002"; });
    EXPECT_TRUE(DoFilterObject(atom, 1).Handled);
    EXPECT_TRUE(atom.Handled());
    EXPECT_EQ(Codes(atom), (std::vector<std::string>{"001", "001001", "002"}));
}

TEST_F(BaseDataTest, ListAtomWithPreselectedRowsIsAnsweredByThePickWindow) {
    TBaseDataPicker picker;
    TScriptedUser user;
    // The window opens and closes inside DoFilterObject, so what the person does in it has to be
    // scripted before that call.
    user.ExpectModalForm("frmBaseDataSelect", [](TForm& form) {
        // The preselected unit shows as chosen; the person adds another.
        EXPECT_EQ(form.FindControl("edCodes")->ValueText(), "001001");
        form.SetValue("edCodes", "001001,002");
        form.Execute("确定");
    });
    TBaseDataListFilterAtom atom(tbl_OrgUnit);
    // Rows are preselected by row ID, and 2 is the unit 001001 that the window then shows.
    atom.AddPreselected(2);
    DoFilterObject(atom, 1);
    EXPECT_EQ(atom.ResultCode, brConfirmed);
    EXPECT_EQ(Codes(atom), (std::vector<std::string>{"001001", "002"}));
    // Verify fails the test if a scripted window did not come.
    user.Verify();
}

TEST_F(BaseDataTest, CancelledPickAndQueuedAnswers) {
    TBaseDataPicker picker;
    TScriptedUser user;
    user.ExpectModalForm("frmBaseDataSelect", [](TForm& form) { form.Execute("取消"); });
    TBaseDataListFilterAtom cancelled(tbl_OrgUnit);
    DoFilterObject(cancelled, 1);
    EXPECT_EQ(cancelled.ResultCode, brCancelled);
    EXPECT_EQ(cancelled.RowCount(), 0);

    // A row the filter hides cannot be picked.
    picker.QueuePick({"001002"});
    TBaseDataListFilterAtom hidden(tbl_OrgUnit);
    hidden.SetUserDynamicFilter([](TBaseDataAtom&, TK8CacheItem& row) { return row.FieldByColumnID(6).AsString() != "001002"; });
    EXPECT_NE(ErrorOf([&] { DoFilterObject(hidden, 1); }).find("不在可选的项目中"), std::string::npos);

    picker.QueueCancel();
    TBaseDataFilterAtom single(tbl_OrgUnit);
    single.IsSelect = true;
    DoFilterObject(single, 1);
    EXPECT_EQ(single.ResultCode, brCancelled);
    user.Verify();
}

// The pick window as a person uses it by the shell's words: rows ticked by
// their number, code or name (ticking again unticks), 确定 taking the ticked
// rows, else the row the cursor stands on; a double click takes its row; a
// list offering nothing says so at 确定 and the window stays.
TEST_F(BaseDataTest, ThePickWindowTakesTickedRowsElseTheCursorRow) {
    struct Case {
        const char* what;
        bool several;
        std::vector<const char*> steps;  // frame commands in the window
        std::vector<std::string> codes;  // what the pick answers
    };
    // Rows 1 to 4 are 001, 001001, 001002 and 002. In the third case number 2 and code 001001 mean
    // the same row, so the second check unticks it and the cursor row 3, 001002, is taken. In the
    // sixth, typing ticks 001 and 002, the check removes 001, and 002 remains.
    const Case cases[] = {
        {"ticked by number and by code", true, {"check 表格 2", "check 表格 002"}, {"001001", "002"}},
        {"ticked by name", true, {"check 表格 二处"}, {"001002"}},
        {"ticked twice is unticked; the cursor row is taken", true,
         {"check 表格 2", "check 表格 001001", "select 表格 3"}, {"001002"}},
        {"one choice: a second tick replaces the first", false, {"check 表格 1", "check 表格 4"}, {"002"}},
        {"nothing ticked: the row the cursor stands on", false, {"select 表格 4"}, {"002"}},
        {"codes typed tick their rows", true, {"set 选择的编码（以逗号分隔）： 001,002", "check 表格 001"}, {"002"}},
        {"a double click takes its row", false, {"dblclick 表格 3"}, {"001002"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TBaseDataPicker picker;
        TScriptedUser user;
        user.ExpectModalForm("frmBaseDataSelect", [&](TForm& form) {
            std::ostringstream out;
            for (const char* step : c.steps) ExecuteFormCommand(form, step, out);
            // A double click has already ended the window with its row. Confirming is left to the
            // cases that only tick, select or type.
            if (form.IsOpen() && form.ModalResult() == 0) ExecuteFormCommand(form, "exec 确定", out);
        });
        // The list atom derives from the single one, so one pointer serves both. The class decides
        // whether several rows can be ticked; the single atom also needs IsSelect.
        std::unique_ptr<TBaseDataFilterAtom> atom;
        if (c.several) {
            atom = std::make_unique<TBaseDataListFilterAtom>(tbl_OrgUnit);
        } else {
            atom = std::make_unique<TBaseDataFilterAtom>(tbl_OrgUnit);
            atom->IsSelect = true;
        }
        DoFilterObject(*atom, 1);
        EXPECT_EQ(atom->ResultCode, brConfirmed);
        EXPECT_EQ(Codes(*atom), c.codes);
        user.Verify();
    }
    // The ticks show in the grid; a row no cell names is refused by name.
    {
        TBaseDataPicker picker;
        TScriptedUser user;
        user.ExpectModalForm("frmBaseDataSelect", [](TForm& form) {
            std::ostringstream out;
            ExecuteFormCommand(form, "check 表格 外单位", out);
            auto* grid = dynamic_cast<TK8GridView*>(form.FindValueControl("表格"));
            // A failing ASSERT here leaves only this callback, not the test.
            ASSERT_NE(grid, nullptr);
            // The column comes first: column 1 holds the ticks, and row 4 is 外单位. Its code 002
            // shows up in the edit as well, so ticks and typed codes follow each other both ways.
            EXPECT_EQ(grid->Cells(1, 4), "√");
            EXPECT_EQ(grid->Cells(1, 1), "");
            EXPECT_EQ(form.FindControl("edCodes")->ValueText(), "002");
            EXPECT_NE(ErrorOf([&] { ExecuteFormCommand(form, "check 表格 三处", out); }).find("没有显示“三处”的行"),
                      std::string::npos);
            form.Execute("取消");
        });
        TBaseDataListFilterAtom atom(tbl_OrgUnit);
        DoFilterObject(atom, 1);
        EXPECT_EQ(atom.ResultCode, brCancelled);
        user.Verify();
    }
    // Nothing to take: 确定 says so and the window stays.
    {
        TBaseDataPicker picker;
        TScriptedUser user;
        user.ExpectModalForm("frmBaseDataSelect", [&user](TForm& form) {
            // The message appears while 确定 is being executed, so it must be expected beforehand.
            user.ExpectError("没有可选择的项目。");
            form.Execute("确定");
            EXPECT_EQ(form.ModalResult(), 0);
            // The refused 确定 left the window open; without this step nothing would end it.
            form.Execute("取消");
        });
        TBaseDataListFilterAtom atom(tbl_OrgUnit);
        atom.SetUserDynamicFilter([](TBaseDataAtom&, TK8CacheItem&) { return false; });
        DoFilterObject(atom, 1);
        EXPECT_EQ(atom.ResultCode, brCancelled);
        user.Verify();
    }
}

TEST_F(BaseDataTest, SingleLookupIsSeededWithTheKeyValue) {
    TBaseDataPicker picker;
    TScriptedUser user;
    user.ExpectModalForm("frmBaseDataSelect", [](TForm& form) {
        // The key value is put into the edit before the person does anything, so 确定 alone is
        // enough to take 二处.
        EXPECT_EQ(form.FindControl("edCodes")->ValueText(), "001002");  // the edit's text, found by code
        form.Execute("确定");
    });
    TBaseDataQuerySingleDataFilterAtom atom(tbl_OrgUnit);
    atom.Single.KeyValue = "001002";
    atom.Single.Option1 = 1;
    atom.Single.Option2 = 2;
    DoFilterObject(atom, 1);
    EXPECT_EQ(atom.ResultCode, brConfirmed);
    ASSERT_NE(atom.CacheItem(), nullptr);
    EXPECT_EQ(atom.CacheItem()->FieldByColumnID(8).AsString(), "二处");
    user.Verify();
}

TEST_F(BaseDataTest, ProviderAtomAnswersTheCacheWhoseVersionCanBeReset) {
    TBaseDataPicker picker;
    TBaseDataGetProviderAtom atom(tbl_OrgUnit);
    DoFilterObject(atom, 1);
    ASSERT_NE(atom.Provider(), nullptr);
    TBaseDataProvider& provider = *atom.Provider();
    // The atom answers the context's own provider and not a copy, so resetting its version affects
    // whoever else uses it.
    EXPECT_EQ(&provider, &CurrentUIContext().GetBaseDataProvider(tbl_OrgUnit));
    const int before = provider.Count();
    const int64_t version = provider.DataVersion();
    // Written directly to the database, past the provider. The count therefore stays at 4 until
    // ResetDataVersion makes the provider read again, and then becomes 5 under a higher version.
    db_->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", PrntCode) values (9, '003', '新单位', -1, '')");
    EXPECT_EQ(provider.Count(), before);  // the cache holds what it read
    provider.ResetDataVersion();
    EXPECT_EQ(provider.Count(), before + 1);
    EXPECT_GT(provider.DataVersion(), version);
}

TEST_F(BaseDataTest, ProviderAtomTakesAChangedRowIntoTheCache) {
    TBaseDataPicker picker;
    TBaseDataGetProviderAtom atom(tbl_OrgUnit);
    DoFilterObject(atom, 1);
    TBaseDataProvider& provider = *atom.Provider();
    ASSERT_GT(provider.Count(), 0);
    // The change is made on a separate row, since Items(0) is the row the cache itself holds.
    // Editing that one would change the cache at once and prove nothing about SetItemToSelfList.
    auto changed = provider.Label().CreateEmptyCacheItem();
    changed->Assign(provider.Items(0));
    const int64_t id = changed->FieldByColumnID(1).AsInt64();
    changed->FieldByColumnID(8).SetAsString("改名单位");
    // This temporary atom did not go through DoFilterObject, so it has no provider to pass the row
    // to and answers false.
    EXPECT_FALSE(TBaseDataGetProviderAtom(tbl_OrgUnit).SetItemToSelfList(*changed));  // no provider answered
    EXPECT_TRUE(atom.SetItemToSelfList(*changed));
    EXPECT_EQ(provider.FindByRwID(id)->FieldByColumnID(8).AsString(), "改名单位");
    // The row is matched by its row ID. With an ID the cache lacks, the call answers false and
    // does not add the row.
    changed->FieldByColumnID(1).SetAsInteger(99999);  // a row the cache does not hold
    EXPECT_FALSE(atom.SetItemToSelfList(*changed));
    EXPECT_EQ(provider.Count(), CurrentUIContext().GetBaseDataProvider(tbl_OrgUnit).Count());
}

TEST_F(BaseDataTest, BaseDataServiceSavesNewRowsAndRefusesADuplicateCode) {
    TBaseDataService service;
    const auto& label = TableLabelByID(tbl_OrgUnit);
    auto row = label.CreateEmptyCacheItem();
    row->FieldByColumnID(6).SetAsString("003");
    row->FieldByColumnID(8).SetAsString("新单位");
    row->FieldByColumnID(9).SetAsInteger(-1);
    auto request = NewRequestFor(PlatformBaseDataServiceID);
    auto& job = request.Add<TBaseDataSaveJob>(jm_BaseData_Save);
    job.Data.TableID = tbl_OrgUnit;
    // A clone is sent, so `row` stays with the test for the second save. The new row ID is
    // consequently found on the job's item and not on `row`.
    job.Add(row->Clone());
    request.Execute();
    const int64_t id = dynamic_cast<TK8CacheItem&>(*job.Items(0)).FieldByColumnID(1).AsInt64();
    EXPECT_GT(id, 4);
    EXPECT_EQ(db_->QueryValue("select StdName from Sys_OrgUnit where RwID = ?", {Variant(id)}).AsString(), "新单位");

    auto again = NewRequestFor(PlatformBaseDataServiceID);
    auto& dup = again.Add<TBaseDataSaveJob>(jm_BaseData_Save);
    dup.Data.TableID = tbl_OrgUnit;
    // The row goes out as a new one once more, with code 003 unchanged, so the code is what
    // clashes.
    row->FieldByColumnID(1).SetAsInt64(0);
    dup.Add(row->Clone());
    EXPECT_EQ(ErrorOf([&] { again.Execute(); }), "编码“003”已经存在。");
    // Four units from SetUp and the one saved first; the refused row left nothing behind.
    EXPECT_EQ(db_->QueryValue("select count(*) from Sys_OrgUnit").AsInt64(), 5);
}

// A department entered in the base-data list takes a GUID of its own and
// is placed under the department whose code begins its code, else under the
// organisation's top unit, so that the personnel organisation can place it;
// GUIDs it was given are kept.
TEST_F(BaseDataTest, ADepartmentSavedFromTheListIsPlacedByGuid) {
    TBaseDataService service;
    // First the parent of the top unit, which has none above it, and later the value a saved
    // department must not end up with.
    const std::string none = GUIDToString(TGUID{});
    db_->Execute("insert into JC_BM (RwID, StdCode, StdName, OrgGuid, OrgParent, NodeTypeID) values"
                 " (1, '02', '第一中学', '{CC1B0BB1-0C1D-47E5-A185-D2B45D300110}', ?, 4062),"
                 " (2, '0201', '教务处', '{519F7EC0-D279-46C6-98EF-AC523ED62FF8}', '{CC1B0BB1-0C1D-47E5-A185-D2B45D300110}', 4063)",
                 {Variant(none)});
    const auto& label = TableLabelByID(tbl_Dept);
    // Saves one department through the service and then queries the table by code, so the checks
    // see what was stored and not what the job carries.
    auto save = [&](const char* code, const char* guid) {
        auto row = label.CreateEmptyCacheItem();
        row->FieldByColumnID(6).SetAsString(code);
        row->FieldByColumnID(8).SetAsString(std::string("部门") + code);
        row->FieldByName("OrgGuid").SetAsString(guid);
        auto request = NewRequestFor(PlatformBaseDataServiceID);
        auto& job = request.Add<TBaseDataSaveJob>(jm_BaseData_Save);
        job.Data.TableID = tbl_Dept;
        job.Add(row->Clone());
        request.Execute();
        return db_->Query("select OrgGuid, OrgParent from JC_BM where StdCode = ?", {Variant(std::string(code))});
    };
    // Saved one after another into the same table. Both 02 and 0201 begin 020101, and the longer
    // one wins. For 0202 only 02 fits, and the row 020101 saved just before does not interfere.
    // The last case brings its own GUID, which must be kept while the parent is still filled in.
    const struct {
        const char* code;
        const char* guid;
        const char* parent;  // empty: the organisation's top unit
    } cases[] = {
        {"020101", "", "{519F7EC0-D279-46C6-98EF-AC523ED62FF8}"},  // under 教务处, the longest code before it
        {"0202", "", "{CC1B0BB1-0C1D-47E5-A185-D2B45D300110}"},    // under 第一中学
        {"01", "", "{CC1B0BB1-0C1D-47E5-A185-D2B45D300110}"},      // no code begins it: the top unit
        {"03", "{11111111-2222-3333-4444-555555555555}", "{CC1B0BB1-0C1D-47E5-A185-D2B45D300110}"},
    };
    for (const auto& c : cases) {
        auto rs = save(c.code, c.guid);
        // Without a row there are no fields to read, so the test stops here.
        ASSERT_FALSE(rs->Eof()) << c.code;
        const std::string guid = rs->Fields(0).AsString();
        TGUID parsed;
        EXPECT_TRUE(TryStringToGUID(guid, parsed)) << c.code << ": " << guid;
        EXPECT_NE(guid, none) << c.code;
        if (*c.guid) {
            EXPECT_EQ(guid, c.guid) << c.code;
        }
        EXPECT_EQ(rs->Fields(1).AsString(), c.parent) << c.code;
    }
}

// Renewing the code levels of the organisation: levels and ancestor paths
// from the codes, a code that fits no level left as it was, a structure that
// is no list of widths refused with nothing changed.
TEST_F(BaseDataTest, BatchJobRenewsTheCodeLevelsOfATable) {
    TBaseDataService service;
    db_->ExecScript(
        "insert into JC_BM (RwID, StdCode, StdName, \"Level\", PrntCode) values (11, '01', '总公司', 0, ''),"
        " (12, '0101', '人事科', 0, ''), (13, '010101', '档案组', 0, ''), (14, '0102', '财务科', 0, ''),"
        " (15, '02', '分公司', 0, ''), (16, '9', '旧单位', 7, '|x|');");
    auto renew = [&](const std::string& structure) {
        auto request = NewRequestFor(PlatformBaseDataServiceID);
        auto& job = request.Add<TBatchDataOperationJob>(jm_BatchData_RenewCodeLevels);
        job.Data.TableText = structure;
        job.Data.TableID = tbl_Dept;
        request.Execute();
    };
    // Each row becomes the text "code level path". An empty path leaves a trailing space, as in
    // "01 0 ".
    auto rows = [&] {
        std::vector<std::string> out;
        auto rs = db_->Query("select StdCode, \"Level\", PrntCode from JC_BM order by RwID");
        for (rs->First(); !rs->Eof(); rs->Next())
            out.push_back(rs->Fields(0).AsString() + " " + rs->Fields(1).AsString() + " " + rs->Fields(2).AsString());
        return out;
    };
    EXPECT_EQ(ErrorOf([&] { renew("2|x"); }), "编码结构“2|x”无效。");
    // The first row still has level 0 and no path, so the invalid structure was refused before it
    // was written.
    EXPECT_EQ(rows().front(), "01 0 ");
    // The widths add up to code lengths of 2, 4 and 6 for levels 1, 2 and 3. 010101 is thus level
    // 3, negative because nothing lies below it, and its path lists the row IDs of its ancestors
    // and its own: |11|12|13|. The code 9 has length 1, fits no level and keeps 7 and |x|.
    renew("2|2|2");
    EXPECT_EQ(rows(), (std::vector<std::string>{"01 1 |11|", "0101 2 |11|12|", "010101 -3 |11|12|13|",
                                                "0102 -2 |11|14|", "02 -1 |15|", "9 7 |x|"}));
}

// The shell installs the base-data service on the platform's service; the
// print information kept on the same service must still be answered.
TEST_F(BaseDataTest, BaseDataServiceAlsoKeepsPrintInformation) {
    TBaseDataService service;
    auto save = NewRequestFor(PlatformBaseDataServiceID);
    auto& saved = save.Add<TPrintInfoJob>(pimSave);
    saved.Data.KeyID = 0x12420037;
    saved.Data.Name = "默认";
    saved.Data.Data = "settings";
    saved.Data.IsDefault = true;
    save.Execute();
    auto load = NewRequestFor(PlatformBaseDataServiceID);
    auto& loaded = load.Add<TPrintInfoJob>(pimLoad);
    // The load sets only the key and the name, so "settings" must come from what the first job
    // stored.
    loaded.Data.KeyID = 0x12420037;
    loaded.Data.Name = "默认";
    load.Execute();
    EXPECT_EQ(loaded.Data.Data, "settings");
}

// ---------------------------------------------------------------- menus, pointer, keys

TEST(ContextMenu, ItemExecutesItsActionWithThePosition) {
    // The form is declared first, so the controls and lists that name it as their owner are
    // destroyed before it.
    TForm form(nullptr, "f", "f");
    TK8GridView grid(&form, "gv");
    grid.SetColCount(3);
    grid.SetRowCount(4);
    TActionList list(&form, "al");
    TAction act(&list, "actExport", "导出");
    int runs = 0;
    act.OnExecute = [&](TComponent&) { ++runs; };
    TPopupMenu menu(&form, "pm");
    menu.AddItem("miExport", "导出").SetAction(&act);
    auto& off = menu.AddItem("miOff", "停用");
    off.SetEnabled(false);
    grid.PopupMenu = &menu;
    form.Show();
    // B3 names the cell by column letter and row, so B is column 2. The menu keeps the position in
    // pixels, and MouseToCell turns that back into {2, 3}.
    PopupItem(grid, "导出", "B3");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(grid.MouseToCell(menu.PopupX(), menu.PopupY()), (TGridCoord{2, 3}));
    // A disabled item and one that does not exist are refused with different messages.
    EXPECT_NE(ErrorOf([&] { PopupItem(grid, "停用"); }).find("不可用"), std::string::npos);
    EXPECT_NE(ErrorOf([&] { PopupItem(grid, "没有"); }).find("菜单中没有"), std::string::npos);
    form.Close(true);
}

// A grid that moves the selected block of rows where it is dropped.
class TMovingGrid : public TK8GridView {
public:
    using TK8GridView::TK8GridView;
    // The row where a dragged block was dropped, or -1 as long as none was.
    int Dropped = -1;
    // Takes the press for itself only if the left button goes down inside a selection of more than
    // one row. It then skips the base class, which would begin a new selection. A single selected
    // row is no block, so a press on it can still start a range. The test for an empty selection
    // must come first, since the others read Selection()[0].
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
        const TGridCoord c = MouseToCell(x, y);
        if (b == mbLeft && !Selection().empty() && Selection()[0].Contains(c.X, c.Y) &&
            Selection()[0].Top != Selection()[0].Bottom) {
            dragging_ = true;
            SetCapture();
            return;
        }
        TK8GridView::MouseDown(b, s, x, y);
    }
    // Ends a drag begun in MouseDown: notes the target row and gives the mouse back. Other
    // releases go to the base class, which has to finish the range it started.
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
        if (dragging_) {
            Dropped = MouseToCell(x, y).Y;
            dragging_ = false;
            ReleaseCapture();
            return;
        }
        TK8GridView::MouseUp(b, s, x, y);
    }

private:
    bool dragging_ = false;
};

TEST(GridPointer, DragSelectsRowsThenMovesTheBlock) {
    TForm form(nullptr, "f", "f");
    TMovingGrid grid(&form, "gv");
    grid.SetColCount(3);
    grid.SetRowCount(6);
    // With row selection a drag within column 1 selects the rows in full width, so the rectangle
    // below reaches from column 1 to column 2.
    grid.Options |= goRowSelect;
    form.Show();
    grid.UserDrag("1,1", "1,3");  // the grid's own handling: a range of rows
    ASSERT_EQ(grid.Selection().size(), 1u);
    EXPECT_EQ(grid.Selection()[0], (TGridRect{1, 1, 2, 3}));
    // Row 2 lies within the selected rows 1 to 3, so the press starts a move and the release
    // reports row 5.
    grid.UserDrag("1,2", "1,5");  // inside the block: the derived grid drags it
    EXPECT_EQ(grid.Dropped, 5);
    EXPECT_FALSE(grid.MouseCapture());
    grid.UserKey(VK_UP);
    EXPECT_EQ(grid.Row(), 0 + 1);
    grid.DrawFocusRect({0, 10, 100, 14});
    // Drawing the same focus rectangle a second time erases it, as on Windows, so none is left.
    grid.DrawFocusRect({0, 10, 100, 14});
    EXPECT_TRUE(grid.FocusRects().empty());
    form.Close(true);
}

TEST(Tabs, PerTabFontShowsInTheDump) {
    TTabSet tabs(nullptr, "ts");
    tabs.AddTab("收入");
    tabs.AddTab("支出");
    tabs.SetTabFont(1, clRed, true);
    EXPECT_TRUE(tabs.Tabs(1).Bold);
    std::vector<std::string> lines;
    tabs.DumpDetails(lines);
    ASSERT_EQ(lines.size(), 1u);
    // The colour is written blue, green, red, which makes red 0x0000FF. The first tab has no font
    // of its own and the dump is a single line.
    EXPECT_NE(lines[0].find("支出{bold,color=0x0000FF}"), std::string::npos) << lines[0];
    EXPECT_THROW(tabs.SetTabFont(5, clRed, true), EQELException);
}

TEST(Docking, DockedPanelRemembersBoundsOfAHiddenClient) {
    TForm host(nullptr, "host", "host");
    TDockPanel dock(&host, "dock");
    TForm floating(nullptr, "floating", "floating");
    // Records the docking notifications, so that their order and the target can be checked. The
    // target may be null, in which case the step is just "end".
    struct TDockable : TPanel {
        using TPanel::TPanel;
        std::vector<std::string> Steps;
        void DoStartDock() override { Steps.push_back("start"); }
        void DoEndDock(TControl* t) override { Steps.push_back(t ? "end:" + t->Name : "end"); }
    };
    auto& p = floating.Create<TDockable>("tree");
    ManualDock(p, dock);
    EXPECT_EQ(p.Steps, (std::vector<std::string>{"start", "end:dock"}));
    EXPECT_EQ(HostDockSite(p), &dock);
    dock.SetBounds(0, 0, 120, 300);  // the docked client fills its host
    EXPECT_EQ(p.Width(), 120);
    // The size has to be noted before the host shrinks, because the docked panel follows its host
    // and would otherwise be remembered as 0 by 0. RestoreBounds then gives back 120 by 300 while
    // the host itself is still empty.
    dock.RememberBounds(p);           // hidden: the host shrinks away
    dock.SetBounds(0, 0, 0, 0);
    dock.RestoreBounds(p);
    EXPECT_EQ(p.Width(), 120);
    EXPECT_EQ(p.Height(), 300);
}

// ---------------------------------------------------------------- session

TEST(ClientSession, RecordsRestartRequestsAndRefusesWithoutASession) {
    EXPECT_NE(ErrorOf([] { RequestClientEnd(0); }).find("没有客户端会话"), std::string::npos);
    // Constructing the session is enough for the free functions below to find it; the same kind of
    // request failed one line earlier.
    TClientSession session;
    std::vector<std::string> lines;
    session.OnRequest = [&](const std::string& l) { lines.push_back(l); };
    const TGUID g = CreateGUID();
    RequestServiceRestart(g);
    NotifyClientNeedsRestart("数据已同步，请重新启动客户端。");
    RequestClientEnd(3);
    ASSERT_EQ(session.RestartedInstances().size(), 1u);
    EXPECT_EQ(session.RestartedInstances()[0], g);
    EXPECT_TRUE(session.RestartNeeded());
    EXPECT_TRUE(session.EndRequested());
    EXPECT_EQ(session.ExitCode(), 3);
    // Each of the three requests reports exactly one line.
    EXPECT_EQ(lines.size(), 3u);
}

TEST(ClientDataFolder, DefaultsUnderXdgAndIsCreatedOnFirstUse) {
    // The process ID keeps test runs going on at the same time out of each other's folder; what an
    // earlier run with the same ID left is removed.
    const auto base = std::filesystem::temp_directory_path() / ("k8data_" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied, because the text getenv points to may not survive the setenv below. Afterwards `old`
    // only tells whether the variable was set at all, so that an unset one is removed again and
    // not left empty.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", base.c_str(), 1);
    EXPECT_EQ(ClientDataFolder(TAppSettings{}), base / "k8");
    // A folder given in the settings wins over XDG_DATA_HOME and is used as it stands, without
    // "k8" added.
    EXPECT_EQ(ClientDataFolder(TAppSettings{{"ClientDataFolder", "/srv/k8"}}), "/srv/k8");
    const auto logs = ClientDataPath("logs");
    EXPECT_TRUE(std::filesystem::is_directory(logs));
    // A file where the folder should be: a clear error.
    std::filesystem::create_directories(base / "k8");
    { std::ofstream(base / "k8" / "temp") << "x"; }
    // The file named temp blocks the folder of that name.
    EXPECT_NE(ErrorOf([] { ClientDataPath("temp"); }).find("无法创建客户端数据文件夹"), std::string::npos);
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(base);
}

}  // namespace

}  // namespace test_client_services
