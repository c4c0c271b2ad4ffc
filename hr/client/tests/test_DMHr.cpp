// The personnel data module: its menu and the visit-records switch, what
// each entry opens, the organisation range by the user's rights, the
// register data read with the old outer joins, and the answers it gives the
// personnel screens and other modules.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "K8_DM_Hr.h"
#include "platform/billdesign/billview.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/rightskit/authcert.h"
#include "platform/screens/navatoms.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

namespace test_DMHr {

using namespace hr_client;
using platform::TQELFilterEvent;

namespace {

// The units sit in JC_BM as rows 1, 2 and 3. Grant takes those row numbers while the range answers
// with these GUIDs, so Grant({2}) is expected to give a range of kOrgB alone.
const std::string kOrgA = "{0A000000-0000-0000-0000-000000000001}";
const std::string kOrgB = "{0A000000-0000-0000-0000-000000000002}";
const std::string kOrgC = "{0A000000-0000-0000-0000-000000000003}";
const std::string kEmp1 = "{0E000000-0000-0000-0000-000000000001}";  // every optional row
const std::string kEmp2 = "{0E000000-0000-0000-0000-000000000002}";  // no education, no position, no department
const std::string kEmp3 = "{0E000000-0000-0000-0000-000000000003}";  // eleven education rows

// The data module with the frames it opens recorded.
class TRecordingDMHr : public TK8DMHr {
public:
    std::vector<std::string> Opened;
    // Stands in for the real opening of a frame: it writes one line of text and returns 1, so no
    // frame is created. A null atom, or one of another type, fails both casts and stays "none". A
    // frame opened with a range reads like "open 4 0x12760011 range '{...}'".
    int OpenFrame(int openMode, platform::ClassID classID, platform::TQELBase* atom) override {
        std::string what = "none";
        if (auto* r = dynamic_cast<TOrgRange*>(atom)) what = "range " + r->Data.OrgRange;
        if (auto* b = dynamic_cast<hr_models::TBrowseEmpInfoFilter*>(atom))
            what = fmt::format("browse {} {}", b->Data.Rwid, b->Data.EmpGuid);
        Opened.push_back(fmt::format("open {} {:#x} {}", openMode, classID, what));
        return 1;
    }
};

// What the module broadcasts: base-data maintenance and bill references.
class THrBroadcasts : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    // Registered for exactly the lifetime of the object, so the destructor must stay paired with
    // this call; otherwise the dispatcher would keep a destroyed participant.
    THrBroadcasts() { RegisterObjFilter(); }
    ~THrBroadcasts() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define<platform::TBaseDataMaintainAtom>([this](TQELFilterEvent& e, platform::TBaseDataMaintainAtom& a) {
            // The page is added only when a detail frame is set, so a plain list gives "maintain
            // 0x11814 mode 1" and one with its own page "maintain 0x11808 mode 1 page 0x12760028".
            Seen.push_back(fmt::format("maintain {:#x} mode {}", a.Data.TableID, e.Mode) +
                           (a.Data.DetailFrameID ? fmt::format(" page {:#x}", a.Data.DetailFrameID) : ""));
        });
        d.Define<platform::TBillReferenceFilterAtom>([this](TQELFilterEvent& e, platform::TBillReferenceFilterAtom& a) {
            Seen.push_back(fmt::format("bill {:#x} mode {}", a.Data.ModelClassID, e.Mode));
        });
    }
    std::vector<std::string> Seen;
};

struct DMHrFixture {
    // The session's SQL type: "1" (Oracle, the shell's default) or "2".
    explicit DMHrFixture(const char* sqlType = "2") : session{platform::TAppSettings{{"SQLType", sqlType}}} {
        // The rows are chosen for the joins. Employee 1 has a match for every optional id,
        // employee 2 has zeros and empty texts. Employee 1's education rows go in with RwID 2
        // before RwID 1, so the order of reading shows, and row 2 carries the level 99, which has
        // no entry in JC_EnumDict.
        auto& db = session.Context().Database();
        db.ExecScript(fmt::format(
            "insert into JC_BM (RwID, StdCode, StdName, OrgGuid) values (1, '01', '总公司', '{0}'),"
            " (2, '0101', '财务科', '{1}'), (3, '0102', '人事科', '{2}');"
            "insert into JC_EnumDict (EnumID, EnumValue, EnumFamily) values (1, '男', 1), (2, '女', 1),"
            " (11, '已婚', 62), (21, '汉族', 59), (31, '党员', 60), (41, '科长', 78), (51, '本科', 80), (61, '学士', 81);"
            "insert into Jc_EmpArea (RwID, StdCode, StdName) values (1, '01', '北京');"
            "insert into Hr_EmpPosition (RwID, StdCode, StdName) values (1, '01', '工程师');"
            "insert into Hr_EmpBaseInfo (RwID, EmpGuid, BillCode, EmpName, SexID, MarriageID, NationID, PolityStatusId,"
            " HomeplaceId, JobTitileId, DeptGuid, Duty, PositionId, IdCard, Photo) values"
            " (1, '{3}', '001', '张三', 1, 11, 21, 31, 1, 1, '{1}', '会计', 41, '110101199001010011', 'PNG1'),"
            " (2, '{4}', '002', '李四', 2, 0, 0, 0, 0, 0, '', '', 0, '', ''),"
            " (3, '{5}', '003', '王五', 1, 0, 0, 0, 0, 0, '{2}', '司机', 41, '', '');"
            "insert into Hr_Empenducation (RwID, EmpGuid, BeginTime, EndTime, GraduateSchool, Speciality,"
            " EducationLevelId, DegreeId, Remark) values (2, '{3}', '2002', '2005', '研究院', '审计', 99, 99, ''),"
            " (1, '{3}', '1998', '2002', '大学', '会计', 51, 61, '好');"
            "insert into Hr_EmpWorkExperience (RwID, EmpGuid, BeginTime, EndTime, CompanyName, DeptName, Position, Remark)"
            " values (1, '{3}', '2005', '2010', '甲公司', '财务部', '会计', '');"
            "insert into Hr_EmpFamilyShip (RwID, EmpGuid, FamilyShip, FamilyMemberName, BirthDay, CompanyForWork)"
            " values (1, '{3}', '妻子', '赵六', '1991-05', '乙公司');",
            kOrgA, kOrgB, kOrgC, kEmp1, kEmp2, kEmp3));
        // Row identifiers 10 to 20 keep clear of employee 1's rows 1 and 2. The schools run from
        // 学校0 to 学校10, so the number in a printed name tells which row it came from.
        for (int i = 0; i < 11; ++i)
            db.ExecScript(fmt::format("insert into Hr_Empenducation (RwID, EmpGuid, BeginTime, EndTime, GraduateSchool)"
                                      " values ({}, '{}', '{}', '{}', '学校{}')",
                                      10 + i, kEmp3, 1990 + i, 1991 + i, i));
        // Comes after the rows are in place. The recorder is registered by then already, since
        // members are built before this body runs.
        dm.RegisterObjFilter();
    }
    // Takes back what Grant registered, so that a certificate does not reach beyond its test. This
    // body runs before the members are destroyed, so the session is still there to be asked.
    ~DMHrFixture() { session.Context().Interfaces().Unregister(platform::rightskit::IID_AuthCert()); }

    // The user gets the view right on those units' rows.
    void Grant(std::initializer_list<int> rows) {
        // Each call builds a new certificate, so rights do not add up over calls: Grant({1, 3})
        // after Grant({}) leaves rights on rows 1 and 3 only. Grant({}) still registers a
        // certificate, which is a different case from having no rights interface.
        auto cert = std::make_shared<platform::rightskit::TAuthCert>(session.Database());
        session.Context().Interfaces().Register(platform::rightskit::IID_AuthCert(), cert);
        for (int row : rows)
            cert->AddAccessEntry(session.Context().GetCurrUserGUID(), platform::rightskit::ar_Read, true,
                                 platform::rightskit::TableRowObject(HrOrgRightTable, row), 0);
    }
    // The switch is a text, not a flag: the menu test expects the visit records with "111" and not
    // with "110". The text has to be set before the menu is collected.
    void SetVisitSwitch(const std::string& text) {
        auto& store = session.Context().GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(VisitSwitchInfoType, VisitSwitchKey);
        item.Text = text;
        store.SaveItem(item);
    }
    // Collects the navigation anew on each call, so a switch changed between two calls shows in
    // the second.
    std::vector<std::string> Menu() {
        std::vector<std::string> out;
        for (const auto& e : platform::CollectNavigation())
            out.push_back(fmt::format("{}/{} {} {:#x} r{:#x}", e.Info.Group, e.Info.Caption, e.Info.Order,
                                      e.Info.FrameClassID, e.Info.RightID));
        return out;
    }
    // Runs one menu entry and returns all it caused, opened frames first and broadcasts after.
    // Both logs are cleared at the start, so a result of one element means the entry did that one
    // thing and nothing else that is recorded.
    std::vector<std::string> Pick(const std::string& caption) {
        dm.Opened.clear();
        seen.Seen.clear();
        for (const auto& entry : platform::CollectNavigation())
            if (entry.Info.Caption == caption) {
                // The logs are read right after this call, so the entry's effect has to happen
                // within it.
                platform::NavigateTo(entry);
                std::vector<std::string> out = dm.Opened;
                out.insert(out.end(), seen.Seen.begin(), seen.Seen.end());
                return out;
            }
        // ADD_FAILURE does not end the test; the empty result then fails the caller's comparison
        // as well, and the remaining cases still run.
        ADD_FAILURE() << caption;
        return {};
    }

    // The order of the members matters: the session is built first and destroyed last, so the
    // service, the module and the recorder can use it throughout their lives.
    platform::testing::TTestSession session{platform::TAppSettings{{"SQLType", "2"}}};
    platform::TFakeService service{platform::hr_jobs::HrServiceID};
    TRecordingDMHr dm;
    THrBroadcasts seen;
};

}  // namespace

TEST(HrDataModule, MenuInRegistrationOrderWithTheVisitRecordsOnlyUnderTheSwitch) {
    DMHrFixture f;
    const auto menu = f.Menu();
    // An ASSERT, because the lines below index the list and would read past its end if it were
    // shorter.
    ASSERT_EQ(menu.size(), 18u);
    EXPECT_EQ(menu[0], "组织机构/组织机构 1 0x12760011 r0x30101");
    EXPECT_EQ(menu[2], "人事档案/人员管理 11 0x12760014 r0x30301");
    EXPECT_EQ(menu[4], "人事档案/人员考核 13 0x12760043 r0x0");
    EXPECT_EQ(menu[6], "我的查询/查询管理 14 0x11320025 r0x30305");
    EXPECT_EQ(menu[7], "基础数据维护/职称 1 0x11808 r0x11808");
    EXPECT_EQ(menu[16], "基础数据维护/人员类别 10 0x11815 r0x11815");
    EXPECT_EQ(menu[17], "基础数据维护/批量处理功能设置 15 0x12760023 r0x30219");

    f.SetVisitSwitch("110");
    EXPECT_EQ(f.Menu().size(), 18u);
    f.SetVisitSwitch("111");
    const auto withVisits = f.Menu();
    ASSERT_EQ(withVisits.size(), 19u);
    // The visit entry goes in at position 6, where 查询管理 stood without the switch, so it is not
    // simply added at the end.
    EXPECT_EQ(withVisits[6], "访谈管理/访问记录 20 0x12770029 r0x30337");
}

// Every base-data list of the menu maintains a table the product registers.
TEST(HrDataModule, EveryBaseDataEntryNamesARegisteredTable) {
    for (const THrNavEntry& entry : HrMenuEntries(true)) {
        // Only for base-data entries is ClassID looked up as a table, such as 0x11808.
        if (entry.Kind != THrNavKind::BaseData) continue;
        EXPECT_NO_THROW(platform::TableLabelByID(entry.ClassID)) << entry.Caption;
    }
    // Pins the captions of two neighbouring identifiers, which a mere check for existence would
    // not notice being exchanged.
    EXPECT_STREQ(platform::TableLabelByID(0x11813).Caption(), "职务序列");
    EXPECT_STREQ(platform::TableLabelByID(0x11814).Caption(), "工种(职位)");
}

TEST(HrDataModule, EachEntryOpensItsFrameWithOrWithoutTheRangeOrPostsItsRequest) {
    DMHrFixture f;
    // One unit only, so the expected range is a single quoted GUID. The switch on the next line is
    // needed too: without it the menu has no 访问记录 and Pick would report a failure.
    f.Grant({2});
    f.SetVisitSwitch("111");
    const std::string range = "range '" + kOrgB + "'";
    struct PickCase {
        const char* Caption;
        std::string Effect;
    };
    // The cases cover each kind of effect: a frame with the range, a frame with no atom ("none"),
    // a bill reference, and base-data maintenance with or without a page of its own.
    const PickCase cases[] = {
        {"组织机构", "open 4 0x12760011 " + range},
        {"数据上报", "open 1 0x12760038 " + range},
        {"人员管理", "open 4 0x12760014 " + range},
        {"信息批量操作", "open 4 0x12760015 " + range},
        {"人员考核", "open 4 0x12760043 " + range},
        {"合同管理", "open 4 0x12760032 " + range},
        {"访问记录", "bill 0x12770029 mode 0"},
        {"查询管理", "open 4 0x11320025 none"},
        {"工种(职位)", "maintain 0x11814 mode 1"},
        {"职称", "maintain 0x11808 mode 1 page 0x12760028"},
        {"区域", "maintain 0x1022d mode 1 page 0x12760029"},
        {"批量处理功能设置", "open 1 0x12760023 none"},
    };
    for (const auto& c : cases) EXPECT_EQ(f.Pick(c.Caption), std::vector<std::string>{c.Effect}) << c.Caption;

    // Another module's entry, or another mode, opens nothing.
    platform::TQELUINvgtNotifyFilterAtom other;
    // Copies the group, caption and class of the real entry 人员管理, so only the owner and the mode
    // can make the module refuse it. The first post has mode 5 without the module as owner, the
    // second has the right owner but mode 1.
    other.Group = "人事档案";
    other.Caption = "人员管理";
    other.ClassID = 0x12760014;
    f.dm.Opened.clear();
    EXPECT_FALSE(platform::DoFilterObject(other, 5).Handled);
    other.Owner = &f.dm;
    EXPECT_FALSE(platform::DoFilterObject(other, 1).Handled);
    EXPECT_TRUE(f.dm.Opened.empty());
}

TEST(HrDataModule, TheRangeHoldsTheUnitsTheUserMaySeeElseTheEmptyGuid) {
    DMHrFixture f;
    // An empty range is still one quoted GUID, not an empty text, so a list built from it in SQL
    // keeps a value that matches none of these units.
    EXPECT_EQ(f.dm.ComputeOrgRange(), "'{00000000-0000-0000-0000-000000000000}'") << "no rights interface";
    f.Grant({});
    EXPECT_EQ(f.dm.ComputeOrgRange(), "'{00000000-0000-0000-0000-000000000000}'") << "no right on any unit";
    f.Grant({1, 3});
    hr_models::TRefreshOrgRangeFilter refresh;
    // The atom carries the answer back to the caller, and the module keeps the same text, which
    // OrgRange() then returns. The units appear in row order, each quoted, with a comma and no
    // blank between them.
    EXPECT_TRUE(platform::DoFilterObject(refresh, refresh.DispatchMode).Handled);
    EXPECT_EQ(refresh.Data.OrgRange, "'" + kOrgA + "','" + kOrgC + "'");
    EXPECT_TRUE(refresh.Data.Answered);
    EXPECT_EQ(f.dm.OrgRange(), refresh.Data.OrgRange);

    // The units cannot be read: nothing is in the range.
    f.service.Answer<platform::hr_jobs::TExcuteSqlJob>(platform::hr_jobs::jm_ExcuteSql_Open,
                                                       [](platform::hr_jobs::TExcuteSqlJob&) {
                                                           throw platform::EQELException("服务不可用");
                                                       });
    // The rights on units 1 and 3 still stand here, so the empty range comes from the failed read
    // alone. The exception stays inside ComputeOrgRange, unlike in the register, where it reaches
    // the caller.
    EXPECT_EQ(f.dm.ComputeOrgRange(), EmptyOrgRange);
}

TEST(HrDataModule, RegisterDataKeepsEmployeesWithoutTheirOptionalRows) {
  // the register's texts are written for SQL Server; both SQL types read them
  for (const char* sqlType : {"2", "1"}) {
    // Names the SQL type in any failure below. Each pass has a fixture of its own, so the updates
    // made under one type do not reach the other.
    SCOPED_TRACE(std::string("SQL type ") + sqlType);
    DMHrFixture f(sqlType);
    f.session.Context().Database().ExecScript(
        "update Hr_EmpBaseInfo set BirthDay = '1990-01-01', JoinWorkTime = '2012-07-01 08:30:00' where RwID = 1");
    TEmpRegisterInfo full;
    full.EmpGuid = kEmp1;
    EXPECT_TRUE(platform::DoFilterObject(full, 1).Handled);
    auto field = [](const TEmpRegisterInfo& info, const std::string& key) {
        for (const auto& e : info.Fields)
            if (e.Key == key) return e.Data.Texts[1];
        return std::string("<none>");
    };
    EXPECT_EQ(field(full, "现名"), "张三");
    EXPECT_EQ(field(full, "性别"), "男");
    EXPECT_EQ(field(full, "原籍"), "北京");
    EXPECT_EQ(field(full, "专业技术职称"), "工程师");
    // Three sources joined with "、": the unit's name by DeptGuid, the Duty text, and the entry of
    // JC_EnumDict for PositionId 41.
    EXPECT_EQ(field(full, "部门、岗位、职务"), "财务科、会计、科长");
    // dates without a midnight time; a time of day kept
    EXPECT_EQ(field(full, "出生日"), "1990-01-01");
    // The first 16 characters end at the minutes, so the way seconds are written is left open.
    EXPECT_EQ(field(full, "参加工作时间").substr(0, 16), "2012-07-01 08:30");
    EXPECT_EQ(full.Photo, "PNG1");
    ASSERT_EQ(full.EduRows.size(), 2u);
    // The key of an education row is its begin time. The 2002 row was inserted first but has RwID
    // 2, so "1998" in front shows that the rows are sorted by row identifier.
    EXPECT_EQ(full.EduRows[0].Key, "1998") << "in entry order";
    EXPECT_EQ(full.EduRows[0].Data.Texts[5], "本科");
    // Level 99 finds no dictionary entry; the row is kept with an empty text, where an inner join
    // would have dropped it.
    EXPECT_EQ(full.EduRows[1].Data.Texts[5], "") << "a level of no entry";
    ASSERT_EQ(full.WorkRows.size(), 1u);
    EXPECT_EQ(full.WorkRows[0].Data.Texts[3], "甲公司");
    ASSERT_EQ(full.FamilyRows.size(), 1u);
    EXPECT_EQ(full.FamilyRows[0].Key, "妻子");

    TEmpRegisterInfo bare;
    bare.EmpGuid = kEmp2;
    platform::DoFilterObject(bare, 1);
    EXPECT_EQ(field(bare, "现名"), "李四");
    EXPECT_EQ(field(bare, "专业技术职称"), "");
    EXPECT_EQ(field(bare, "性别"), "女");
    EXPECT_TRUE(bare.EduRows.empty());
    // The department shows without a post or a duty (a missing part is left out, not the whole).
    for (const auto& [guid, post] : {std::pair{kEmp2, ""}, std::pair{kEmp3, "人事科、司机、科长"}}) {
        // Employee 2 has none of the three parts and gets an empty text without separators;
        // employee 3 has them all.
        TEmpRegisterInfo info;
        info.EmpGuid = guid;
        platform::DoFilterObject(info, 1);
        EXPECT_EQ(field(info, "部门、岗位、职务"), post) << guid;
    }
    // Null for the duty and 0 for the position are the two forms of "missing". What remains is the
    // unit's name alone, with no "、" left behind.
    f.session.Context().Database().ExecScript("update Hr_EmpBaseInfo set Duty = null, PositionId = 0 where RwID = 3");
    TEmpRegisterInfo noPost;
    noPost.EmpGuid = kEmp3;
    platform::DoFilterObject(noPost, 1);
    EXPECT_EQ(field(noPost, "部门、岗位、职务"), "人事科");
  }
}

// A select of the register the service refuses is told, with the service's
// words; the register is not printed blank.
TEST(HrDataModule, ARefusedRegisterSelectIsToldNotPrintedBlank) {
    DMHrFixture f;
    // Replaces the service's answer to every opened select, so the first one the register sends
    // already fails.
    f.service.Answer<platform::hr_jobs::TExcuteSqlJob>(platform::hr_jobs::jm_ExcuteSql_Open,
                                                       [](platform::hr_jobs::TExcuteSqlJob&) {
                                                           throw platform::EQELException("字段“evername”不存在");
                                                       });
    TEmpRegisterInfo info;
    info.EmpGuid = kEmp1;
    try {
        platform::DoFilterObject(info, 1);
        FAIL() << "a refused select was swallowed";
    } catch (const platform::EQELException& e) {
        // The module puts its own words in front and keeps the service's message whole after them,
        // so the user sees which field was refused.
        EXPECT_STREQ(e.what(), "读取员工登记表数据失败：字段“evername”不存在");
    }
    // Printing reads through the same module, and the exception has to pass through it too, so no
    // job with blank pages comes back.
    EXPECT_THROW(EmpRegisterPrint(&f.dm, {kEmp1}), platform::EQELException);
}

TEST(HrDataModule, RegisterPrintOfThreeEmployeesPrintsEightOfElevenEducationRows) {
    DMHrFixture f;
    const auto job = EmpRegisterPrint(&f.dm, {kEmp1, kEmp2, kEmp3});
    ASSERT_EQ(job.Pages.size(), 3u);
    // Returns a reference into job, which outlives the uses below. A name that is not on the page
    // throws, so a wrong name fails the test instead of yielding some other element.
    auto grid = [&](int page, std::string_view name) -> const platform::TPrintElement& {
        for (const auto& e : job.Pages[size_t(page)].Elements)
            if (e.Name == name) return e;
        throw std::runtime_error("no element");
    };
    EXPECT_EQ(grid(1, "Rg_Edu").Cells.CellText(2, 1), "") << "an employee without education prints an empty grid";
    EXPECT_EQ(grid(2, "Rg_Edu").Cells.CellText(2, 8), "学校7");
    EXPECT_EQ(grid(2, "Rg_Edu").Cells.CellText(2, 9), "");
    EXPECT_EQ(grid(0, "Rg_Family").Cells.CellText(1, 2), "赵六");
    // The data name begins with the employee's GUID, which keeps a grid of one name apart from
    // page to page.
    EXPECT_EQ(grid(0, "Rg_Work").DataName, kEmp1 + "Rg_Work");
    bool named = false;
    // Looks through the whole page, so the test does not depend on which element holds the name.
    for (const auto& e : job.Pages[1].Elements) named |= e.Text == "李四";
    EXPECT_TRUE(named);
}

TEST(HrDataModule, AGuidThatIsNoGuidIsRefusedBeforeAnyRequest) {
    DMHrFixture f;
    TEmpRegisterInfo info;
    // The quote in this text would close the literal in the select's where clause and turn the
    // rest into a condition that is true for every row.
    info.EmpGuid = "x' or '1'='1";
    // Taken after the fixture is built, so only requests made by the register itself can change
    // the count; the same number afterwards shows that the GUID is checked first.
    const int before = f.service.Calls<platform::hr_jobs::TExcuteSqlJob>();
    try {
        platform::DoFilterObject(info, 1);
        FAIL() << "refused";
    } catch (const platform::EQELException& e) {
        EXPECT_STREQ(e.what(), "员工GUID“x' or '1'='1”无效。");
    }
    EXPECT_EQ(f.service.Calls<platform::hr_jobs::TExcuteSqlJob>(), before);
    // The GUID is written straight into the select's text, which is why its form must be checked
    // beforehand. The order by rwid is what gives the education rows their entry order.
    EXPECT_NE(HrRegisterSelects(kEmp1).Education.find("edu.EmpGuid = '" + kEmp1 + "' Order by rwid"),
              std::string::npos);
}

TEST(HrDataModule, AnswersTheStoreAndOpensTheBrowseFrameForOtherModules) {
    DMHrFixture f;
    hr_models::TOrgStructNotifyFilter store;
    EXPECT_TRUE(platform::DoFilterObject(store, store.DispatchMode).Handled);
    // Compares addresses: the caller gets the module's own store and not a copy.
    EXPECT_EQ(store.OrgStruct(), &f.dm.OrgStruct());

    platform::THREmpInfoBrowseAtom browse;
    browse.Data.RwID = 7;
    browse.Data.EmpGuid = kEmp1;
    // Mode 0 is left unhandled and opens nothing, so the single record below stems from the second
    // post. It shows that the row identifier 7 and the GUID both reach the frame.
    EXPECT_FALSE(platform::DoFilterObject(browse, 0).Handled);
    EXPECT_TRUE(platform::DoFilterObject(browse, 1).Handled);
    EXPECT_EQ(f.dm.Opened, std::vector<std::string>{"open 4 0x12760042 browse 7 " + kEmp1});
}

}  // namespace test_DMHr
