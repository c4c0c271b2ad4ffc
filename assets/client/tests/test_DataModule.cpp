// The asset data module: the menu per edition with its order numbers, the
// navigation dispatch by right identifier, card selection (silent fetch into
// card and equipment rows, the condition frame, department rights) and the
// authority condition.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "AssetFixture.h"
#include "K8_ASSET_ModelRules.h"
#include "K8_DM_ASSERT.h"
#include "K8_Util_ASSERT_Tabs.h"
#include "platform/billdesign/billview.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/controls.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/testkit.h"

namespace test_DataModule {

using namespace assets_client;
using namespace assets_jobs;
using platform::TQELFilterEvent;

namespace {

// The data module with its frames and operations recorded.
class TRecordingDM : public TK8DMASSERT {
public:
    // One log shared by the overrides below, in call order. Tests compare it as a whole, so they
    // clear it before each new step.
    std::vector<std::string> Effects;
    // What OpenFrame returns for whichever frame is asked for. With 1 a card selection goes on
    // from the condition frame to the card frame; with 2 it stops after the condition frame.
    int FrameAnswer = 1;
    std::function<void(platform::TQELBase*)> OnFrame;

    // Opens no window: it turns the request into text, made of the open mode, the frame class,
    // what the message carries and the parameter. Picking 资产导入导出 gives "open 4 0x12630060 code 1
    // 0x1".
    int OpenFrame(int openMode, platform::ClassID classID, platform::TQELBase* msg, int param) override {
        // Stays "none" both for a null message, since dynamic_cast of a null pointer yields null,
        // and for a message type without a branch below. A "none" in an expectation therefore does
        // not prove that no message was passed.
        std::string what = "none";
        if (auto* m = dynamic_cast<TK8AssetBillMngFilter*>(msg)) what = fmt::format("billmng {}", int(m->BillMngType));
        // The sender is logged as a comparison with this, because a pointer value would differ
        // from run to run.
        if (auto* m = dynamic_cast<TK8AssetTabsFilter*>(msg))
            what = fmt::format("tabs type {} nt {} sender {}", m->Data.TypeID, int(m->Data.NotifyType),
                               m->Data.Sender == this);
        if (auto* m = dynamic_cast<TAssetGenrCodeFilter*>(msg)) what = fmt::format("code {}", m->CodeKind);
        if (dynamic_cast<TASSERTFilter*>(msg)) what = "cards";
        if (auto* m = dynamic_cast<platform::TBillReferenceFilterAtom*>(msg))
            what = fmt::format("bill {:#x} type {} owner {}", m->Data.ModelClassID, m->Data.BillType, m->Owner == this);
        // With {:#x} a zero is written as 0x0, which is why the expected strings end in 0x0 when
        // no parameter is given.
        Effects.push_back(fmt::format("open {} {:#x} {} {:#x}", openMode, classID, what, param));
        if (OnFrame) OnFrame(msg);
        return FrameAnswer;
    }
    void MonthEnd() override { Effects.push_back("monthend"); }
    void ExportOrImportXMZJDatas(bool doExport, bool baseOnly) override {
        Effects.push_back(fmt::format("xmzj export {} base {}", doExport, baseOnly));
    }
    void TransportData() override { Effects.push_back("transport"); }
    void LoginPzTemplate() override { Effects.push_back("pz template"); }
    void ShowCover() override { Effects.push_back("cover"); }
};

// Catches what the data module broadcasts: maintenance and bill references.
class TBroadcastListener : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    // Registered for exactly the lifetime of the object, because the handlers capture this and
    // must not be reached after destruction.
    TBroadcastListener() { RegisterObjFilter(); }
    ~TBroadcastListener() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        // Both handlers just record and do not mark the atom handled. The mode is kept in the text
        // because a navigation pick sends maintenance with mode 1, while the buttons of the test
        // screen send bill references with mode 0.
        d.Define<platform::TBaseDataMaintainAtom>([this](TQELFilterEvent& e, platform::TBaseDataMaintainAtom& a) {
            Seen.push_back(fmt::format("maintain {:#x} mode {}", a.Data.TableID, e.Mode));
        });
        d.Define<platform::TBillReferenceFilterAtom>([this](TQELFilterEvent& e, platform::TBillReferenceFilterAtom& a) {
            Seen.push_back(fmt::format("bill {:#x} type {} mode {} owner {}", a.Data.ModelClassID, a.Data.BillType,
                                       e.Mode, a.Owner != nullptr));
        });
    }
    std::vector<std::string> Seen;
};

// Answers the granted rows of base-data tables: the table's stored rows
// whose code is listed, per table.
class TGrantedRows : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    TGrantedRows() { RegisterObjFilter(); }
    ~TGrantedRows() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define<platform::TBasDataGetDataBySelectAthrztnAtom>(
            [this](TQELFilterEvent& e, platform::TBasDataGetDataBySelectAthrztnAtom& a) {
                // Other modes are neither answered nor noted in Asked.
                if (e.Mode != 1) return;
                // Noted before the lookup, so a table without a condition still shows up as asked;
                // AuthorityCondition relies on that.
                Asked.push_back(a.TableID());
                auto it = Where.find(a.TableID());
                // There are three answers to tell apart: handled without a list (the table is not
                // under row rights), a list without rows ("1 = 0" in Where) and a list with rows.
                // Merging the first two would spoil the department test, which expects a refusal
                // for the empty list.
                a.SetHandled(true);
                if (it == Where.end()) return;  // not under row rights
                a.SetHasList(true);
                const auto& label = platform::TableLabelByID(a.TableID());
                platform::TQELCollection rows;
                // The pointer is dereferenced directly, so a question may arrive only while there
                // is a current UI context.
                auto& ctx = *platform::FindCurrentUIContext();
                // The condition is pasted in as SQL text, so it has to be a complete boolean
                // expression. Sorting by RwID fixes the order of the codes, which
                // AuthorityCondition compares literally.
                label.LoadCacheItems(*ctx.OpenRecordSet(fmt::format("select * from {} where {} order by RwID",
                                                                     label.TableName(), it->second)),
                                     rows);
                for (int i = 0; i < rows.Count(); ++i) a.AddRow(rows.ItemAs<platform::TK8CacheItem>(i));
            });
    }
    std::map<uint32_t, std::string> Where;  // table -> row condition
    // One element per mode 1 question, repeats included, so tests can see both the order of the
    // tables and how often each was asked for.
    std::vector<uint32_t> Asked;
};

// Writes an entry as order, group, caption, then m open mode, f frame class, p parameter, s
// sub-group, the service and r right identifier. The casts to uint32_t make class and parameter
// print unsigned, so an all-ones class reads f0xffffffff.
std::string Line(const platform::TQELUINvgtInfoRec& r) {
    return fmt::format("{} {} {} m{} f{:#x} p{:#x} s{} {:#x} r{:#x}", r.Order, r.Group, r.Caption, int(r.OpenMode),
                       uint32_t(r.FrameClassID), uint32_t(r.Param), int(r.SubGroup), r.ServiceID, r.RightID);
}

// Reduces the menu to number and caption, for checks on the numbering that should not depend on
// frames or rights.
std::vector<std::string> Orders(const std::vector<platform::TQELUINvgtInfoRec>& menu) {
    std::vector<std::string> out;
    for (const auto& r : menu) out.push_back(fmt::format("{} {}", r.Order, r.Caption));
    return out;
}

// ---- menu

TEST(AssetMenu, PlainEditionGolden) {
    // The parameter carries over from row to row: 工作量录入 sets 0x12640016, and 折旧预测, 财务对账 and 离线审批
    // after it show the same value although they open frames of their own. Inserting a bill before
    // them would change their parameter too. The next group starts again at p0x0.
    const std::vector<std::string> expected = {
        "1001 基础数据维护 资产类别 m4 f0x11400 p0x0 s0 0x12620010 r0x2110",
        "1002 基础数据维护 存放地点 m4 f0x11401 p0x0 s0 0x12620010 r0x2115",
        "1003 基础数据维护 资产来源 m4 f0x11402 p0x0 s0 0x12620010 r0x2120",
        "1004 基础数据维护 减少方式 m4 f0x11403 p0x0 s0 0x12620010 r0x2125",
        "1005 基础数据维护 附属设备 m4 f0x11404 p0x0 s0 0x12620010 r0x2130",
        "1006 基础数据维护 变动指标 m4 f0x11405 p0x0 s0 0x12620010 r0x2135",
        "1007 基础数据维护 资产目录 m4 f0x11413 p0x0 s0 0x12620010 r0x2140",
        "1008 日常业务 卡片建立 m4 f0x0 p0x12640011 s0 0x12620010 r0x2210",
        "1009 日常业务 资产变动 m4 f0x0 p0x12640012 s0 0x12620010 r0x2220",
        "1010 日常业务 批量变动 m4 f0x0 p0x12640026 s0 0x12620010 r0x2226",
        "1011 日常业务 资产减少 m4 f0x0 p0x12640013 s0 0x12620010 r0x2230",
        "1012 日常业务 计提折旧 m4 f0x0 p0x12640014 s0 0x12620010 r0x2240",
        "1013 日常业务 卡片拆分 m4 f0x0 p0x12640015 s0 0x12620010 r0x2250",
        "1014 日常业务 工作量录入 m4 f0x0 p0x12640016 s0 0x12620010 r0x2260",
        "1015 日常业务 折旧预测 m4 f0x12630032 p0x12640016 s1 0x12620010 r0x2290",
        "1016 日常业务 财务对账 m1 f0x12630028 p0x12640016 s1 0x12620010 r0x2247",
        // 1017: 固定资产导入, absent, its number used up
        "1018 日常业务 离线审批 m4 f0x1263004a p0x12640016 s0 0x12620010 r0x0",
        "1019 单据管理 单据管理 m4 f0x12630014 p0x0 s0 0x12620010 r0x2310",
        "1020 单据管理 批量删除 m4 f0x12630014 p0x0 s0 0x12620010 r0x2315",
        "1021 单据管理 资产赋码 m4 f0x12630060 p0x0 s0 0x12620010 r0x0",
        "1022 单据管理 资产导入导出 m4 f0x12630060 p0x1 s0 0x12620010 r0x0",
        "1023 凭证处理 凭证模板 m4 f0xffffffff p0x0 s0 0x12620010 r0x2410",
        "1024 凭证处理 生成凭证 m4 f0x12630014 p0x0 s0 0x12620010 r0x2415",
        "1025 资产查询 资产查询 m4 f0x12630018 p0x0 s0 0x12620010 r0x2510",
        "1026 资产查询 变动查询 m4 f0x12630020 p0x0 s0 0x12620010 r0x2530",
        "1027 资产查询 工作量查询 m4 f0x12630024 p0x0 s0 0x12620010 r0x2540",
        "1028 资产查询 拆分查询 m4 f0x12630026 p0x0 s0 0x12620010 r0x2545",
        "1029 账簿查询 折旧查询 m4 f0x1263001a p0x0 s0 0x12620010 r0x2515",
        "1030 账簿查询 资产明细 m4 f0x1263001c p0x0 s0 0x12620010 r0x2520",
        "1031 账簿查询 折旧明细 m4 f0x1263001e p0x0 s0 0x12620010 r0x2525",
        "1032 账簿查询 减少查询 m4 f0x12630022 p0x0 s0 0x12620010 r0x2535",
        "1033 统计分析 部门占用分析 m4 f0x1263002a p0x0 s0 0x12620010 r0x2801",
        "1034 统计分析 类别占用分析 m4 f0x1263002c p0x0 s0 0x12620010 r0x2802",
        "1035 统计分析 来源占用分析 m4 f0x1263002e p0x0 s0 0x12620010 r0x2803",
        "1036 统计分析 使用情况分析 m4 f0x12630030 p0x0 s0 0x12620010 r0x2804",
        "1037 统计分析 资产汇总统计 m4 f0x12630053 p0x0 s1 0x12620010 r0x2805",
    };
    std::vector<std::string> got;
    for (const auto& r : AssetMenuEntries({})) got.push_back(Line(r));
    // Comparing whole vectors checks the number of entries, their order and each printed field in
    // one go.
    EXPECT_EQ(got, expected);
}

TEST(AssetMenu, EditionsOrdersAndDaggers) {
    TAssetMenuEditions full;
    full.ZCGL = full.WUF = full.KVD = true;
    const auto menu = AssetMenuEntries(full);
    // An ASSERT, because front, back and the fixed indexes below need a menu of the full length.
    ASSERT_EQ(menu.size(), 72u);  // every fixed entry
    EXPECT_EQ(menu.front().ServiceID, AssetBaseDataServiceID);
    EXPECT_EQ(menu.back().Order, 1072);
    // Lines picked from across the menu. They sit after places where numbers could shift, so one
    // entry too many or too few before them breaks the match.
    const std::vector<std::string> some = Orders(menu);
    for (const char* line : {"1017 固定资产导入", "1018 使用收益", "1019 处置收益", "1020 离线审批", "1021 卡片信息总界面",
                             "1035 资产投资", "1036 单据管理", "1046 资产分层查询", "1051 一般查询", "1052 折旧查询",
                             "1061 接收数据", "1064 栖梧学院资产导入", "1066 导入中财信数据", "1072 数据导入"})
        EXPECT_NE(std::find(some.begin(), some.end(), line), some.end()) << line;
    // The group's record keeps what a row leaves unset: the bills of
    // 资产管理 take the open mode of 卡片信息总界面, 单据管理 its own sub-group.
    EXPECT_EQ(Line(menu[21]), "1022 资产管理 设备更换 m4 f0x0 p0x12640017 s1 0x12620010 r0x2270");
    // No number is skipped in the full menu, so the index is the order less 1001: 1018 is at 17
    // and 1022 at 21.
    EXPECT_EQ(Line(menu[17]), "1018 日常业务 使用收益 m1 f0x0 p0x12640030 s0 0x12620010 r0x229a");

    // Asset management alone: 一般查询 absent without using a number, the
    // two dagger entries of 系统功能 use theirs up.
    TAssetMenuEditions zcgl;
    zcgl.ZCGL = true;
    const auto plain = Orders(AssetMenuEntries(zcgl));
    // Of the 72 fixed entries three are gone: 一般查询 and the two that leave a gap. The last number
    // is 1071 rather than 1069, because just 一般查询 gives its number back. 折旧查询 thus moves from 1052
    // to 1051, and the gaps fall at 1063 and 1065.
    EXPECT_EQ(plain.size(), 69u);
    for (const char* line : {"1051 折旧查询", "1062 传出基础数据", "1064 数据上报与接收", "1066 审批协同信息配置", "1071 数据导入"})
        EXPECT_NE(std::find(plain.begin(), plain.end(), line), plain.end()) << line;
}

class DataModuleTest : public ::testing::Test {
protected:
    // The default settings switch on ZCGL and WUF, which brings in the entries the dispatch test
    // picks, 固定资产导入 among them. A derived fixture can pass its own settings, which replace these
    // instead of adding to them.
    explicit DataModuleTest(platform::TAppSettings settings = {{"AppVer_ZCGL", "1"}, {"AppVer_ZCGL_WUF", "1"}})
        : f(std::move(settings)) {
        // The recorder does not register itself, unlike the listener. Without this call navigation
        // notices and broadcasts would not reach it; direct calls to dm.DoFilterObject do not
        // depend on it.
        dm.RegisterObjFilter();
    }
    // The effect of picking the entry with the caption.
    std::vector<std::string> Pick(const std::string& caption) {
        dm.Effects.clear();
        listener.Seen.clear();
        for (const auto& entry : platform::CollectNavigation())
            if (entry.Info.Caption == caption) {
                platform::NavigateTo(entry);
                std::vector<std::string> out = dm.Effects;
                out.insert(out.end(), listener.Seen.begin(), listener.Seen.end());
                return out;
            }
        // A non-fatal failure, so a caption missing from the menu is reported by name and the
        // remaining cases of the caller's loop still run.
        ADD_FAILURE() << caption;
        return {};
    }

    // Declared first so that the session and service it sets up exist before the data module and
    // the listener are built, and go away after them.
    assets_jobs::testkit::TAssetFixture f;
    TRecordingDM dm;
    TBroadcastListener listener;
};

TEST_F(DataModuleTest, DispatchByRightIdentifier) {
    struct Case {
        const char* caption;
        std::vector<std::string> effect;
    };
    // How the menu fields turn into effects: for 资产类别 the frame class 0x11400 becomes the table of
    // a maintenance broadcast and no frame opens. For 卡片建立 the parameter 0x12640011 becomes the
    // model class of the bill message, the frame is 0x11510031 and the parameter passed on is 0.
    // 单据管理, 批量删除 and 生成凭证 share frame 0x12630014 and differ by right identifier, which selects
    // kind 1, 3 or 2.
    const Case cases[] = {
        {"资产类别", {"maintain 0x11400 mode 1"}},
        {"资产目录", {"maintain 0x11413 mode 1"}},
        {"卡片建立", {"open 4 0x11510031 bill 0x12640011 type 0 owner true 0x0"}},
        {"处置收益", {"open 4 0x11510031 bill 0x12640031 type 0 owner true 0x0"}},
        {"资产盘亏", {"open 4 0x11510031 bill 0x1264001a type 0 owner true 0x0"}},
        {"折旧预测", {"open 4 0x12630032 none 0x12640016"}},
        {"财务对账", {"open 1 0x12630028 none 0x12640016"}},
        {"固定资产导入", {"open 1 0x1192060d none 0x11406"}},
        {"离线审批", {"open 4 0x1263004a none 0x12640031"}},
        {"卡片信息总界面", {"open 4 0x12630041 tabs type 0 nt 21 sender true 0x0"}},
        {"单据管理", {"open 4 0x12630014 billmng 1 0x0"}},
        {"批量删除", {"open 4 0x12630014 billmng 3 0x0"}},
        {"资产赋码", {"open 4 0x12630060 code 0 0x0"}},
        {"资产导入导出", {"open 4 0x12630060 code 1 0x1"}},
        {"凭证模板", {"pz template"}},
        {"生成凭证", {"open 4 0x12630014 billmng 2 0x0"}},
        {"一般查询", {"open 4 0x12630054 none 0x0"}},
        {"接收数据", {"xmzj export false base false"}},
        {"传出数据", {"xmzj export true base false"}},
        {"传出基础数据", {"xmzj export true base true"}},
        {"数据上报与接收", {"transport"}},
        {"数据导入", {"open 1 0x12630069 none 0x1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Pick(c.caption), c.effect) << c.caption;
}

TEST(DataModuleScreens, EntriesOfScreensTheSystemLacksSayNotAvailable) {
    assets_jobs::testkit::TAssetFixture f({{"AppVer_ZCGL", "1"}});
    // The real data module instead of the recorder, because here the request has to get as far as
    // the frame manager to be turned down.
    TK8DMASSERT dm;
    dm.RegisterObjFilter();
    const struct {
        const char* caption;
        const char* message;
    } cases[] = {
        {"固定资产导入", "所选界面（0x1192060D）在本系统中不可用。"},
        {"审批协同信息配置", "所选界面（0x1172102C）在本系统中不可用。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // Kept in a local for the whole round, since the iterator found below points into it.
        const auto entries = platform::CollectNavigation();
        auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.Info.Caption == c.caption; });
        ASSERT_NE(entry, entries.end());
        // Windows an earlier test of the run left open are not this entry's.
        const size_t open = platform::GetFrameMgr().FrameWindows().size();
        // The expectation has to be set before the navigation that raises the message; Verify
        // afterwards confirms that it was shown.
        f.session.User().ExpectMessage(c.message);
        // A missing screen is reported to the user as a message and must not leave the menu as an
        // exception.
        EXPECT_NO_THROW(platform::NavigateTo(*entry));
        f.session.User().Verify();
        EXPECT_EQ(platform::GetFrameMgr().FrameWindows().size(), open);
    }
}

TEST_F(DataModuleTest, MonthEndCodeAndForeignEntries) {
    platform::TQELUINvgtNotifyFilterAtom atom;
    // The notice is built by hand because the right 0x2246 has no row in the plain menu above. The
    // owner marks the entry as one of this data module's.
    atom.Owner = &dm;
    atom.RightID = 0x2246;
    platform::DoFilterObject(atom, 5);
    EXPECT_EQ(dm.Effects, std::vector<std::string>{"monthend"});

    // Another module's entry, and a voucher code under another group.
    dm.Effects.clear();
    // Serves just as an owner that is not the data module. 0x2310 with the right owner would open
    // 单据管理, so the silence below comes from the owner.
    TBroadcastListener other;
    atom.Owner = &other;
    atom.RightID = 0x2310;
    platform::DoFilterObject(atom, 5);
    // The owner is right again, so that the wrong group is the one thing left to refuse. A match
    // on right 0x2415 alone would open the voucher frame here.
    atom.Owner = &dm;
    atom.RightID = 0x2415;
    atom.Group = "单据管理";
    atom.Caption = "生成凭证";
    platform::DoFilterObject(atom, 5);
    // Mode 1 is not a navigation notice.
    atom.Group = "凭证处理";
    platform::DoFilterObject(atom, 1);
    // One check covers the three sends above, as nothing clears the log between them.
    EXPECT_TRUE(dm.Effects.empty());
}

TEST_F(DataModuleTest, CardTabEntriesFollowStatistics) {
    TK8TabOperator op(&f.session.Context());
    TK8Tabs* house = op.TabTypes().GetTabTypeByID(7);
    // Registration decides whether a tab type gets a menu entry. Type 8 below is left without it
    // and must not appear.
    house->Data.IsReg = true;
    house->Data.PName = "资产管理";
    house->Data.PGNName = "房屋卡片";
    // Becomes the order number of the entry, as PGroup becomes its sub-group and the type's ID 7
    // its parameter: "3001 ... p0x7 s2".
    house->Data.PIndex = 3001;
    house->Data.PGroup = 2;
    op.TabTypes().GetTabTypeByID(8);  // not registered
    op.Save();

    const auto entries = platform::CollectNavigation();
    std::vector<std::string> captions;
    for (const auto& e : entries) captions.push_back(e.Info.Caption);
    auto at = std::find(captions.begin(), captions.end(), "房屋卡片");
    ASSERT_NE(at, captions.end());
    // The place in the menu is fixed and does not follow the order number: 3001 stands between
    // 资产汇总统计 and 接收数据, whose numbers are far lower. The neighbour on the right also shows that
    // type 8 added nothing.
    EXPECT_EQ(*(at - 1), "资产汇总统计");
    EXPECT_EQ(*(at + 1), "接收数据");
    // Captions and entries were filled in step, so a position in one is valid in the other.
    const auto& tab = entries[size_t(at - captions.begin())].Info;
    EXPECT_EQ(Line(tab), "3001 资产管理 房屋卡片 m4 f0x12630041 p0x7 s2 0x12620010 r0x0");
    // The type ID travels twice, in the message and as the frame parameter. The general entry
    // 卡片信息总界面 sends 0 in both.
    EXPECT_EQ(Pick("房屋卡片"), std::vector<std::string>{"open 4 0x12630041 tabs type 7 nt 21 sender true 0x7"});
}

// ---- card selection

TEST_F(DataModuleTest, SilentFetchIntoCardAndEquipmentRows) {
    // One answer serves both kinds of fetch. The equipment row's RwID is derived from the card
    // asked for, so card 2 must come back as 20 and a fetch for the wrong card would show.
    f.service.AnswerCall<TASSERTFilterData>([](TASSERTFilterData& rec, platform::TQELSimpleCallContext& call) {
        auto& rows = call.AddRecordSet();
        rows.AddField("RwID", platform::dtInteger);
        rows.AddField("BillCode", platform::dtString);
        if (rec.ForCardEquipment) {
            rows.AppendRow({platform::Variant(rec.CardID * 10), platform::Variant(std::string("设备"))});
        } else {
            rows.AppendRow({platform::Variant(1), platform::Variant(std::string("0010000002026000011"))});
            rows.AppendRow({platform::Variant(2), platform::Variant(std::string("0010000002026000025"))});
        }
    });
    TASSERTFilter cards;
    cards.Data.NoUI = true;
    cards.Data.CondSQL = " and A.OrgID = 1";
    EXPECT_TRUE(dm.DoFilterObject(cards, 1));
    ASSERT_EQ(cards.Count(), 2);
    EXPECT_EQ(cards.GetItems(1).FieldByName("BillCode").AsString(), "0010000002026000025");
    EXPECT_EQ(cards.GetItems(0).GetTableID(), tbl_GD_AssetCard_H);

    TASSERTFilter equipment;
    equipment.Data.ForCardEquipment = true;
    // Points at the second row of the first fetch, RwID 2. The card belongs to cards, which
    // therefore has to outlive this message.
    equipment.Card = &cards.GetItems(1);
    dm.DoFilterObject(equipment, 1);
    // The equipment rows are placed under the card and not in the message, which stays empty as
    // checked below.
    ASSERT_EQ(cards.GetItems(1).Count(), 1);
    auto& row = cards.GetItems(1).ItemAs<platform::TK8CacheItem>(0);
    EXPECT_EQ(row.GetTableID(), tbl_GD_AssetCard_I);
    EXPECT_EQ(row.FieldByName("RwID").AsInteger(), 20);
    EXPECT_EQ(equipment.Count(), 0);

    const auto sent = f.service.SentCalls<TASSERTFilterData>();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].CondSQL, " and A.OrgID = 1");
    EXPECT_TRUE(sent[1].ForCardEquipment);
    // The test never sets CardID; the data module takes it from the RwID of the attached card.
    EXPECT_EQ(sent[1].CardID, 2);
    EXPECT_TRUE(dm.Effects.empty());  // no frame

    // An equipment fetch without its card sends nothing.
    TASSERTFilter orphan;
    orphan.Data.ForCardEquipment = true;
    dm.DoFilterObject(orphan, 1);
    EXPECT_EQ(f.service.SentCalls<TASSERTFilterData>().size(), 2u);
}

TEST_F(DataModuleTest, SilentFetchFailurePassesToTheSender) {
    // The service error must reach the caller as an exception, because a silent fetch has no frame
    // to report it, and an empty result would look like a search without hits.
    f.service.FailCall<TASSERTFilterData>("卡片服务不可用");
    TASSERTFilter cards;
    cards.Data.NoUI = true;
    EXPECT_THROW(dm.DoFilterObject(cards, 1), platform::EQELException);
    EXPECT_EQ(cards.Count(), 0);
}

// Saves the asset configuration with FilterBeforeSelect on, which puts the condition frame
// 0x1263005b in front of the card frame 0x12630012. It has to be called before the selection it is
// meant to affect.
void StoreFilterFirst(platform::TK8UIContext& ctx) {
    auto& store = ctx.GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(4101, "GD_AssetConfig");
    assets_models::TK8AssetConfigCollection cfg;
    cfg.Data.FilterBeforeSelect = true;
    item.SetObject(cfg);
    store.SaveItem(item);
}

TEST_F(DataModuleTest, SelectionFramesByConfigurationAndRights) {
    // A fresh message is modal, which gives open mode 1; with Modal off the same frame opens with
    // mode 4.
    TASSERTFilter msg;
    dm.DoFilterObject(msg, 1);
    EXPECT_EQ(dm.Effects, std::vector<std::string>{"open 1 0x12630012 cards 0x0"});
    msg.Data.Modal = false;
    dm.Effects.clear();
    dm.DoFilterObject(msg, 1);
    EXPECT_EQ(dm.Effects, std::vector<std::string>{"open 4 0x12630012 cards 0x0"});
    dm.DoFilterObject(msg, 0);  // not a request
    // Still the one line from before: a call with mode 0 adds nothing.
    EXPECT_EQ(dm.Effects.size(), 1u);

    StoreFilterFirst(f.session.Context());
    msg.Data.Modal = true;
    dm.Effects.clear();
    dm.DoFilterObject(msg, 1);
    EXPECT_EQ(dm.Effects, (std::vector<std::string>{"open 1 0x1263005b cards 0x0", "open 1 0x12630012 cards 0x0"}));

    // The condition frame cancelled: no card filter frame.
    dm.Effects.clear();
    // Applies to the condition frame, the first one asked for. Its answer decides whether the
    // second is opened at all.
    dm.FrameAnswer = 2;
    dm.DoFilterObject(msg, 1);
    EXPECT_EQ(dm.Effects, std::vector<std::string>{"open 1 0x1263005b cards 0x0"});

    // NoUI opens nothing even so.
    dm.Effects.clear();
    // Without a frame the request goes to the service, so the call needs an answer even though
    // this one adds no rows.
    f.service.AnswerCall<TASSERTFilterData>([](TASSERTFilterData&) {});
    msg.Data.NoUI = true;
    dm.DoFilterObject(msg, 1);
    EXPECT_TRUE(dm.Effects.empty());
}

TEST_F(DataModuleTest, DepartmentRightsBeforeTheConditionFrame) {
    StoreFilterFirst(f.session.Context());
    // 66050 is 0x10202, the table the DeptCode column refers to in kAuthColumns. The row marks it
    // as subject to authorisation, so that the rights question is put.
    f.session.Database()->Execute("insert into jc_tabledict (categoryid, IsAuth) values (66050, 1)");
    TGrantedRows granted;
    // A granted list without rows, not a missing one: the table is under row rights and this user
    // may see nothing. The selection ends with the message before either frame.
    granted.Where[DepartmentTableID] = "1 = 0";
    f.session.User().ExpectMessage("您没有部门数据的访问权限！");
    TASSERTFilter msg;
    dm.DoFilterObject(msg, 1);
    EXPECT_TRUE(dm.Effects.empty());
    f.session.User().Verify();

    granted.Where[DepartmentTableID] = "StdCode = '02'";
    dm.DoFilterObject(msg, 1);
    // One visible department is enough: the condition frame and the card frame both open.
    EXPECT_EQ(dm.Effects.size(), 2u);
    // Asked again for the second selection, so a change of rights takes effect without a new
    // login.
    EXPECT_EQ(granted.Asked, (std::vector<uint32_t>{DepartmentTableID, DepartmentTableID}));
}

// ---- authority condition

constexpr uint32_t tblAuthTest = 0x7E6B0;
// A table that exists for this test alone, so the condition can be checked against a small, known
// set of columns.
constexpr platform::TQELTableLabelData kAuthTable = {"ZT_AuthTest", "授权测试", tblAuthTest, 0, 0, 0x7E6B0001, 0,
                                                     platform::tkBill, 4, 0};
// One case per column. DeptCode (text) and CatalogID (integer) point at base-data tables and can
// yield a part each. RwID points at no table, OrgName is a referenced column and CardID points at
// a bill table, so these three yield none.
constexpr platform::TQELColumnLabelData kAuthColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, platform::dtInteger, 0x1b, {}},
    {"DeptCode", "部门", "''", "", 0x10202, 6, 0, 20, 30, 0, 0, platform::dtString, 0x10, {}},
    {"CatalogID", "分类", "0", "", tbl_JC_AssetCatalog, 1, 0, 21, 0, 0, 0, platform::dtInteger, 0x10, {}},
    {"OrgName", "单位名称", "''", "", platform::tbl_OrgUnit, 8, 0, 22, 60, 0, 0, platform::dtString, 0x30, {}},
    {"CardID", "卡片", "0", "", tbl_GD_AssetCard_H, 1, 0, 23, 0, 0, 0, platform::dtInteger, 0x10, {}},
};
constexpr platform::TQELTableDef kAuthTables[] = {{&kAuthTable, kAuthColumns}};

TEST_F(DataModuleTest, AuthorityCondition) {
    // Has to come before the label lookup, as the table is unknown until it is registered, and has
    // to stay alive while the label is in use.
    platform::TTableCatalogueRegistrar tables(kAuthTables, 1);
    TGrantedRows granted;
    const auto& label = platform::TableLabelByID(tblAuthTest);
    // No table under row rights: no part.
    EXPECT_EQ(dm.BuildArthCondition(&label, "A"), " 1 = 1 ");
    EXPECT_EQ(granted.Asked, (std::vector<uint32_t>{0x10202, tbl_JC_AssetCatalog}));  // bill and referenced skipped

    // Empty lists add nothing either.
    granted.Where[0x10202] = "1 = 0";
    granted.Where[tbl_JC_AssetCatalog] = "1 = 0";
    // A list without rows leaves the column out instead of producing "in ()", which many databases
    // reject. The leading " 1 = 1 " keeps the text a valid condition when no part follows.
    EXPECT_EQ(dm.BuildArthCondition(&label, "A"), " 1 = 1 ");

    // Text codes quoted (a quote doubled), integers as numbers.
    f.session.Database()->Execute("insert into JC_BM (RwID, StdCode, StdName, OrgGuid) values (3, 'O''B', '外联', 'G1')");
    // Rows 2 and 3 carry the codes 02 and O'B, giving ('02', 'O''B'). For the catalogue "RwID <>
    // 2" leaves 1 and 3, written without quotes.
    granted.Where[0x10202] = "RwID in (2, 3)";
    granted.Where[tbl_JC_AssetCatalog] = "RwID <> 2";
    EXPECT_EQ(dm.BuildArthCondition(&label, "A"), " 1 = 1  and  A.DeptCode in ('02', 'O''B') and  A.CatalogID in (1, 3)");

    // The same condition asked for by message. No alias is set here, so the column names stand
    // without the "A." prefix.
    TAthrConditionFilter msg;
    msg.Data.TableLabel = &label;
    auto r = dm.DoFilterObject(msg, 1);
    EXPECT_TRUE(r.Handled);
    EXPECT_EQ(msg.Data.Condition, " 1 = 1  and  DeptCode in ('02', 'O''B') and  CatalogID in (1, 3)");

    TAthrConditionFilter none;
    // A try block instead of EXPECT_THROW, because the text of the exception is compared too.
    // ADD_FAILURE catches the case that nothing is thrown.
    try {
        dm.DoFilterObject(none, 1);
        ADD_FAILURE();
    } catch (const platform::EQELException& e) {
        EXPECT_STREQ(e.what(), "表标签为空(TK8DMASSERT.FilterAthr)");
    }
}

TEST_F(DataModuleTest, ServiceChangeConcernsTheContextsInstance) {
    platform::TK8SvcChangedNotifyFA atom;
    EXPECT_TRUE(platform::DoFilterObject(atom, 5).Result);  // both empty: the context's instance
    // Nothing else changes between the two sends, so it is the service number 3 that turns the
    // answer to false.
    atom.Data.ServiceNumber = 3;
    EXPECT_FALSE(platform::DoFilterObject(atom, 5).Result);
}

TEST_F(DataModuleTest, BillsAndImportModeOpenTheirFrames) {
    TBillsFilter bills;
    dm.DoFilterObject(bills, 1);
    TK8SelImportModeFilter mode;
    dm.DoFilterObject(mode, 1);
    // The two messages have no branch in the recorder, hence "none". The bills frame opens with
    // mode 1, the import mode frame with 4, and the parameter is 0 for both.
    EXPECT_EQ(dm.Effects, (std::vector<std::string>{"open 1 0x12630058 none 0x0", "open 4 0x12630067 none 0x0"}));
}

class KVDCoverTest : public DataModuleTest {
protected:
    // These settings replace the defaults of the base fixture, so ZCGL and WUF are not set here.
    KVDCoverTest() : DataModuleTest({{"AppVer_ZCGL_KVD", "1"}}) {}
};

TEST_F(KVDCoverTest, CoverAfterRegistrationForOtherUsers) {
    // Called for its side effect, as collecting the navigation is what may bring up the cover. The
    // log is not cleared in this test, so the final comparison also proves that the cover came up
    // exactly once over the three calls.
    platform::CollectNavigation();
    EXPECT_TRUE(dm.Effects.empty());  // no configuration
    platform::TK8UIContext& ctx = f.session.Context();
    auto& store = ctx.GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(4101, "GD_AssetConfig");
    assets_models::TK8AssetConfigCollection cfg;
    cfg.Data.ShowCover = true;
    item.SetObject(cfg);
    store.SaveItem(item);
    platform::CollectNavigation();
    EXPECT_TRUE(dm.Effects.empty());  // admin
    // The configuration is unchanged since the previous call; the new user alone makes the
    // difference.
    f.session.Login(platform::EncodeDate(2026, 3, 31), 1, "zhang");
    platform::CollectNavigation();
    EXPECT_EQ(dm.Effects, std::vector<std::string>{"cover"});
}

}  // namespace

namespace {

TEST_F(DataModuleTest, TestScreenButtons) {
    auto* frame = platform::GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12630011);
    ASSERT_NE(frame, nullptr);
    // The three bill buttons broadcast a reference with mode 0, which the data module leaves
    // alone: its log holds no bill frame. "Filter" asks for a card selection and gets the modal
    // card frame.
    for (const char* caption : {"卡片建立", "记提折旧", "录入工作量", "Filter"})
        dynamic_cast<platform::TButton*>(frame->FindControl(caption))->UserClick();
    EXPECT_EQ(listener.Seen, (std::vector<std::string>{"bill 0x12640011 type 0 mode 0 owner true",
                                                       "bill 0x12640014 type 0 mode 0 owner true",
                                                       "bill 0x12640016 type 0 mode 0 owner true"}));
    EXPECT_EQ(dm.Effects, std::vector<std::string>{"open 1 0x12630012 cards 0x0"});
    // Frame windows belong to the shared frame manager and would otherwise stay open for later
    // tests of the run.
    platform::GetFrameMgr().CloseAll();
}

}  // namespace

}  // namespace test_DataModule
