// The project-funds data module: the menu per annual-budget kind and
// payment-application option with its order numbers, the edition captions,
// the dispatch by right, backup and restore, the silent grouped fetch, the
// attachments of the projects and the test screen.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "K8_DM_XMZJ.h"
#include "K8_Frame_XMZL_TestMain.h"
#include "K8_Util_XMZJ_UI.h"
#include "XMZJFixture.h"
#include "platform/billdesign/billview.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/tablelabel.h"
#include "platform/data/xmzjctrlitem.h"
#include "platform/maintenance/bakrstr.h"
#include "platform/screens/framemgr.h"

namespace test_DataModule {

using namespace projfund_client;
using platform::TQELFilterEvent;

// Renders one menu entry as a text line, so the golden list can be compared as plain strings and a
// mismatch shows the whole entry. The letters mark the fields: m open mode, f frame class, p
// parameter, s subgroup, r right; the bare hex number before r is the service.
std::string MenuLine(const platform::TQELUINvgtInfoRec& r) {
    // The casts to uint32_t make an all-ones value print as 0xffffffff instead of -0x1, as in the
    // frame of 凭证模板 and the parameter of 拨付明细.
    return fmt::format("{} {} {} m{} f{:#x} p{:#x} s{} {:#x} r{:#x}", r.Order, r.Group, r.Caption, int(r.OpenMode),
                       uint32_t(r.FrameClassID), uint32_t(r.Param), int(r.SubGroup), r.ServiceID, r.RightID);
}

// The whole menu with the default options (budget by use, payment
// applications on): the four 指标管理 entries carry the numbers of the
// first four 投资管理 entries; 附    件 keeps the last table's target.
TEST(XMZJMenu, GoldenListWithDefaultOptions) {
    // The right alone does not tell entries apart: 传出数据 and 传出基础数据 share 0x7502 and differ only in
    // the parameter (0 and 1), and 投资计划 and 投资计划(财政) share 0x7163. A change to the dispatch has to
    // look at the parameter as well. The last number is 101, but with 34 to 37 given out twice the
    // list holds 105 entries.
    const std::vector<std::string> expected = {
        "1 会计报表 接收 m1 f0x12590027 p0x0 s2 0x11b10001 r0x0",
        "2 会计报表 导出 m1 f0x12590028 p0x0 s2 0x11b10001 r0x0",
        "3 基础数据维护 建设单位 m4 f0x11300 p0x0 s0 0x12580010 r0x7002",
        "4 基础数据维护 项目性质 m4 f0x11301 p0x0 s0 0x12580010 r0x7003",
        "5 基础数据维护 计划类别 m4 f0x11302 p0x0 s0 0x12580010 r0x7004",
        "6 基础数据维护 隶属关系 m4 f0x11303 p0x0 s0 0x12580010 r0x7005",
        "7 基础数据维护 项目规模 m4 f0x11304 p0x0 s0 0x12580010 r0x7006",
        "8 基础数据维护 项目类型 m4 f0x11305 p0x0 s0 0x12580010 r0x7007",
        "9 基础数据维护 项目用途 m4 f0x11306 p0x0 s0 0x12580010 r0x7008",
        "10 基础数据维护 重点标识 m4 f0x11307 p0x0 s0 0x12580010 r0x7009",
        "11 基础数据维护 跨区标识 m4 f0x11308 p0x0 s0 0x12580010 r0x7010",
        "12 基础数据维护 所属行业 m4 f0x1131f p0x0 s0 0x12580010 r0x7017",
        "13 基础数据维护 建设状态 m4 f0x11309 p0x0 s0 0x12580010 r0x7011",
        "14 基础数据维护 批准单位 m4 f0x11320 p0x0 s0 0x12580010 r0x7018",
        "15 基础数据维护 建设地市 m4 f0x11321 p0x0 s0 0x12580010 r0x7019",
        "16 基础数据维护 乙方单位 m4 f0x11322 p0x0 s0 0x12580010 r0x7020",
        "17 基础数据维护 合同类型 m4 f0x1130a p0x0 s0 0x12580010 r0x7012",
        "18 基础数据维护 资金来源 m4 f0x1130c p0x0 s0 0x12580010 r0x7014",
        "19 基础数据维护 收付款方式 m4 f0x1130d p0x0 s0 0x12580010 r0x7015",
        "20 基础数据维护 合同条款 m4 f0x11332 p0x0 s0 0x12580010 r0x7021",
        "21 基础数据维护 项目内容 m4 f0x11333 p0x0 s0 0x12580010 r0x7022",
        "22 基础数据维护 指标项目 m4 f0x1133e p0x0 s0 0x12580010 r0x7023",
        "23 基础数据维护 付款期间 m4 f0x11341 p0x0 s0 0x12580010 r0x7024",
        "24 基础数据维护 票据类型 m4 f0x11342 p0x0 s0 0x12580010 r0x7025",
        "25 基础数据维护 招标类型 m4 f0x11343 p0x0 s0 0x12580010 r0x7026",
        "26 基础数据维护 预算科目 m4 f0x11346 p0x0 s0 0x12580010 r0x7027",
        "27 基础数据维护 新预算科目 m4 f0x1134f p0x0 s0 0x12580010 r0x7029",
        "28 基础数据维护 基建支出 m4 f0x1130b p0x0 s0 0x12580010 r0x7013",
        "29 基础数据维护 计划批次 m4 f0x1134e p0x0 s0 0x12580010 r0x7028",
        "30 基础数据维护 功能科目 m4 f0x11350 p0x0 s0 0x12580010 r0x7031",
        "31 基础数据维护 经济科目 m4 f0x11351 p0x0 s0 0x12580010 r0x7032",
        "32 基础数据维护 基建项目 m4 f0x1130e p0x0 s0 0x12580010 r0x7016",
        "33 基础数据维护 附    件 m4 f0x1130e p0x0 s0 0x12580010 r0x0",
        "34 指标管理 指标录入 m4 f0x0 p0x12600023 s1 0x12580010 r0x7177",
        "35 指标管理 指标下发 m4 f0x0 p0x12600034 s1 0x12580010 r0x7187",
        "36 指标管理 指标查询 m4 f0x1259005c p0x0 s2 0x12580010 r0x7431",
        "37 指标管理 指标统计 m4 f0x1259005e p0x0 s2 0x12580010 r0x7432",
        "34 投资管理 项目概算 m4 f0x0 p0x12600011 s0 0x12580010 r0x7151",
        "35 投资管理 投资计划 m4 f0x0 p0x12600017 s1 0x12580010 r0x7163",
        "36 投资管理 投资计划(财政) m4 f0x0 p0x1260002a s1 0x12580010 r0x7163",
        "37 投资管理 预算拨付 m4 f0x0 p0x12600016 s1 0x12580010 r0x7161",
        "38 投资管理 项目评审 m4 f0x0 p0x1260001f s2 0x12580010 r0x7171",
        "39 投资管理 投资计划查询 m4 f0x1259004b p0x0 s3 0x12580010 r0x7370",
        "40 投资管理 计划完成情况 m4 f0x1259004d p0x0 s3 0x12580010 r0x7371",
        "41 投资分析 投资预算台帐 m4 f0x1259002f p0x0 s0 0x12580010 r0x7401",
        "42 投资分析 按行业 m4 f0x1259002f p0x1 s0 0x12580010 r0x7402",
        "43 投资分析 按资金来源 m4 f0x1259002f p0x2 s0 0x12580010 r0x7403",
        "44 投资分析 按地市 m4 f0x1259002f p0x3 s0 0x12580010 r0x7404",
        "45 投资分析 按项目性质 m4 f0x1259002f p0x4 s0 0x12580010 r0x7405",
        "46 投资分析 按计划类别 m4 f0x1259002f p0x5 s0 0x12580010 r0x7406",
        "47 投资分析 按项目规模 m4 f0x1259002f p0x6 s0 0x12580010 r0x7407",
        "48 投资分析 按项目类型 m4 f0x1259002f p0x7 s0 0x12580010 r0x7408",
        "49 投资分析 按项目用途 m4 f0x1259002f p0x8 s0 0x12580010 r0x7409",
        "50 投资分析 按重点标识 m4 f0x1259002f p0x9 s0 0x12580010 r0x7410",
        "51 投资分析 按预算科目 m4 f0x1259002f p0xa s0 0x12580010 r0x7411",
        "52 投资分析 拨付明细 m4 f0x12590031 p0xffffffff s1 0x12580010 r0x7430",
        "53 投资分析 投资统计 m4 f0x12590060 p0xffffffff s0 0x12580010 r0x7433",
        "54 投资分析 拨付统计 m4 f0x12590062 p0xffffffff s1 0x12580010 r0x7434",
        "55 合同管理 付款合同 m4 f0x0 p0x12600024 s0 0x12580010 r0x7155",
        "56 合同管理 补充合同 m4 f0x0 p0x12600027 s0 0x12580010 r0x7165",
        "57 合同管理 合同评审 m4 f0x0 p0x12600020 s1 0x12580010 r0x7173",
        "58 合同管理 合同查询 m4 f0x12590038 p0x0 s2 0x12580010 r0x7358",
        "59 合同管理 原始合同查询 m4 f0x12590045 p0x0 s2 0x12580010 r0x7367",
        "60 合同管理 合同分析一览表 m4 f0x1259003a p0x0 s2 0x12580010 r0x7362",
        "61 合同管理 评审查询 m4 f0x12590047 p0x0 s2 0x12580010 r0x7368",
        "62 资金管理 项目预算 m4 f0x0 p0x12600012 s0 0x12580010 r0x7153",
        "63 资金管理 预付款申请 m4 f0x0 p0x12600028 s1 0x12580010 r0x7179",
        "64 资金管理 项目预付款 m4 f0x0 p0x12600029 s1 0x12580010 r0x7181",
        "65 资金管理 付款申请 m4 f0x0 p0x12600025 s2 0x12580010 r0x7167",
        "66 资金管理 项目付款 m4 f0x0 p0x12600026 s2 0x12580010 r0x7159",
        "67 资金管理 无合同项目付款 m4 f0x0 p0x1260002b s3 0x12580010 r0x7183",
        "68 资金管理 项目垫付款 m4 f0x0 p0x1260002c s3 0x12580010 r0x7185",
        "69 资金管理 上级拨款 m4 f0x0 p0x12600014 s4 0x12580010 r0x7157",
        "70 资金管理 进度款审批 m4 f0x0 p0x12600021 s5 0x12580010 r0x7175",
        "71 资金管理 资金概况 m4 f0x12590049 p0x0 s6 0x12580010 r0x7369",
        "72 资金管理 项目总投资 m4 f0x0 p0x1260002d s7 0x12580010 r0x7201",
        "73 资金管理 项目投资计划 m4 f0x0 p0x1260002e s7 0x12580010 r0x7203",
        "74 资金管理 用款申请 m4 f0x0 p0x1260002f s8 0x12580010 r0x7206",
        "75 资金管理 用款自筹情况 m4 f0x0 p0x12600030 s8 0x12580010 r0x7209",
        "76 资金管理 资金使用情况 m4 f0x0 p0x12600031 s8 0x12580010 r0x7212",
        "77 资金管理 工程进度情况 m4 f0x0 p0x12600032 s8 0x12580010 r0x7215",
        "78 资金管理 项目评审 m4 f0x0 p0x12600033 s9 0x12580010 r0x7218",
        "79 综合查询 付款统计 m4 f0x1259001c p0x0 s0 0x12580010 r0x7351",
        "80 综合查询 收款统计 m4 f0x1259001f p0x0 s0 0x12580010 r0x7352",
        "81 综合查询 工程台帐 m4 f0x12590021 p0x0 s0 0x12580010 r0x7353",
        "82 综合查询 工程详情 m4 f0x12590015 p0x0 s0 0x12580010 r0x7354",
        "83 综合查询 工程进度款查询 m4 f0x12590067 p0x0 s0 0x12580010 r0x7377",
        "84 综合查询 往来款 m4 f0x12590025 p0x0 s0 0x12580010 r0x7357",
        "85 综合查询 项目请款 m4 f0x1259003c p0x0 s0 0x12580010 r0x7363",
        "86 综合查询 评审查询 m4 f0x12590040 p0x0 s0 0x12580010 r0x7365",
        "87 综合查询 抵扣查询 m4 f0x12590043 p0x0 s0 0x12580010 r0x7366",
        "88 综合查询 概算查询 m4 f0x12590050 p0x0 s0 0x12580010 r0x7372",
        "89 综合查询 预算查询 m4 f0x12590052 p0x0 s0 0x12580010 r0x7373",
        "90 综合查询 工程进度审批查询 m4 f0x12590054 p0x0 s0 0x12580010 r0x7374",
        "91 综合查询 总局项目资金情况查询 m4 f0x1259006b p0x0 s0 0x12580010 r0x7378",
        "92 综合查询 地区管理局资金情况查询 m4 f0x1259006f p0x0 s0 0x12580010 r0x7379",
        "93 综合查询 资金到位及使用情况查询 m4 f0x1259006d p0x0 s0 0x12580010 r0x7380",
        "94 综合查询 投资计划上报查询 m4 f0x12590071 p0x0 s0 0x12580010 r0x7379",
        "95 系统功能 接收数据 m1 f0x0 p0x0 s0 0x12580010 r0x7501",
        "96 系统功能 传出数据 m1 f0x0 p0x0 s0 0x12580010 r0x7502",
        "97 系统功能 传出基础数据 m1 f0x0 p0x1 s0 0x12580010 r0x7502",
        "98 系统功能 基建数据导入 m1 f0x0 p0x1 s1 0x12580010 r0x0",
        "99 系统功能 乙方单位导入 m1 f0x0 p0x1 s1 0x12580010 r0x0",
        "100 凭证处理 凭证模板 m4 f0xffffffff p0x0 s0 0x12580010 r0x7301",
        "101 凭证处理 生成凭证 m4 f0x1259001d p0x0 s0 0x12580010 r0x7302",
    };
    // The vectors are compared as a whole, so an entry that is missing, added, renamed or moved
    // fails the test, even where the order numbers still look right.
    std::vector<std::string> got;
    for (const auto& r : XMZJMenuEntries({})) got.push_back(MenuLine(r));
    EXPECT_EQ(got, expected);
}

// The 资金管理 group per budget kind and payment-application option; the
// groups after it follow on without gaps.
TEST(XMZJMenu, MoneyGroupPerOptions) {
    // One combination of options with what the menu must then show: the start of the 资金管理 group
    // and the order number the whole menu ends on.
    struct Case {
        int budgetKind;
        bool payApply;
        std::vector<std::string> head;  // the group's first entries
        int16_t lastOrder;
    };
    // The last number follows from the entries left out. Budget kind 2 drops 项目预算, so 101 becomes
    // 100; without payment applications 预付款申请 and 付款申请 go, which gives 99; both together give 98.
    // Kind 0 keeps the entry and only changes its parameter from 0x12600012 to 0x1260001a, so the
    // count stays at 101.
    const Case cases[] = {
        {1, true, {"62 项目预算 0x12600012", "63 预付款申请 0x12600028", "64 项目预付款 0x12600029", "65 付款申请 0x12600025"}, 101},
        {0, true, {"62 项目预算 0x1260001a", "63 预付款申请 0x12600028", "64 项目预付款 0x12600029", "65 付款申请 0x12600025"}, 101},
        {2, true, {"62 预付款申请 0x12600028", "63 项目预付款 0x12600029", "64 付款申请 0x12600025", "65 项目付款 0x12600026"}, 100},
        {1, false, {"62 项目预算 0x12600012", "63 项目预付款 0x12600029", "64 项目付款 0x12600026", "65 无合同项目付款 0x1260002b"}, 99},
        {2, false, {"62 项目预付款 0x12600029", "63 项目付款 0x12600026", "64 无合同项目付款 0x1260002b", "65 项目垫付款 0x1260002c"}, 98},
    };
    for (const Case& c : cases) {
        TXMZJMenuOptions options;
        options.BudgetKind = c.budgetKind;
        options.PayApply = c.payApply;
        const auto menu = XMZJMenuEntries(options);
        // Four entries are enough to see each option at work, since 项目预算 and both application
        // entries fall within the first four of the full group. The group starts at 62 in every
        // case because the options change nothing before it.
        std::vector<std::string> head;
        for (const auto& r : menu)
            if (r.Group == "资金管理" && head.size() < 4)
                head.push_back(fmt::format("{} {} {:#x}", r.Order, r.Caption, uint32_t(r.Param)));
        // The streamed option values name the failing combination, as the loop runs on after a
        // failed EXPECT.
        EXPECT_EQ(head, c.head) << c.budgetKind << " " << c.payApply;
        // The last entry lies in a later group, 凭证处理, so its number shows that the numbering
        // closed up after entries were left out, not just inside the group.
        EXPECT_EQ(menu.back().Order, c.lastOrder);
        EXPECT_EQ(menu.back().Caption, "生成凭证");
    }
}

// The entries are found by parameter because the caption is what changes: 0x12600011 is otherwise
// 项目概算 and 0x12600024 is 付款合同. The expected order is menu order, with 投资管理 ahead of 合同管理.
TEST(XMZJMenu, EditionACaptions) {
    TXMZJMenuOptions options;
    options.EditionA = true;
    std::vector<std::string> renamed;
    for (const auto& r : XMZJMenuEntries(options))
        if (r.Param == 0x12600011 || r.Param == 0x12600024) renamed.push_back(r.Caption);
    EXPECT_EQ(renamed, (std::vector<std::string>{"总投资额", "合同"}));
}

// The data module with its frames and backups recorded.
class TRecordingDM : public TK8DMXMZJ {
public:
    // One text per intercepted call, in call order. Pick empties it before each navigation, so a
    // test sees the effects of a single menu choice.
    std::vector<std::string> Effects;
    // While true, a backup request is only noted with its two flags. Set to false, the request
    // goes on to the inherited routine, whose broadcast TXMZJBroadcasts then catches.
    bool RecordBackups = true;
    // Notes the request and returns 1 without calling the inherited method, so no frame is opened
    // in the tests. The message is described by its dynamic type, and a null message, or one of
    // neither known type, stays "none".
    int OpenFrame(int openMode, platform::ClassID classID, platform::TQELBase* msg) override {
        std::string what = "none";
        if (auto* m = dynamic_cast<platform::TBillReferenceFilterAtom*>(msg))
            what = fmt::format("bill {:#x} owner {}", m->Data.ModelClassID, m->Owner == this);
        // The owner check above compares with this module, so "owner true" in an expectation means
        // that the bill request names the module itself as its owner. Here the attachment request
        // is reduced to the table and row it was made for.
        if (auto* m = dynamic_cast<TK8XMZJAcsrisUtil*>(msg))
            what = fmt::format("acsris {} {} {}", m->TableID(), m->TableName(), m->TableRwID());
        Effects.push_back(fmt::format("open {} {:#x} {}", openMode, classID, what));
        return 1;
    }
    void ExportOrImportXMZJDatas(bool doExport, bool baseOnly) override {
        if (!RecordBackups) return TK8DMXMZJ::ExportOrImportXMZJDatas(doExport, baseOnly);
        Effects.push_back(fmt::format("export {} base {}", doExport, baseOnly));
    }
};

// Catches what the data module broadcasts.
class TXMZJBroadcasts : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    // Registration lasts exactly as long as the object. The destructor has to undo it, or a
    // broadcast in a later test could reach a catcher that is gone.
    TXMZJBroadcasts() { RegisterObjFilter(); }
    ~TXMZJBroadcasts() override { UnregisterObjFilter(); }
    // Keeps the inherited definitions and adds two listeners. Neither sets Handled, so catching an
    // atom here does not claim it.
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define<platform::TBaseDataMaintainAtom>([this](TQELFilterEvent& e, platform::TBaseDataMaintainAtom& a) {
            // The frame is appended only when it is not zero. 建设单位 therefore reads "maintain 70400
            // mode 1", while 基建项目 reads "maintain 70414 mode 1 frame 0x12590012".
            Seen.push_back(fmt::format("maintain {} mode {}", a.Data.TableID, e.Mode) +
                           (a.Data.DetailFrameID ? fmt::format(" frame {:#x}", a.Data.DetailFrameID) : ""));
        });
        d.Define<platform::TK8BakRstrFilter>([this](TQELFilterEvent& e, platform::TK8BakRstrFilter& a) {
            std::string tables;
            // Each table is written with a leading space, and with a trailing b when only base
            // data is asked for, so 70414 becomes " 70414b". The order of the tables is part of
            // the expectation.
            for (const auto& t : a.Tables()) tables += fmt::format(" {}{}", t.TableID, t.BaseOnly ? "b" : "");
            Seen.push_back(fmt::format("bakrstr {} {} org {} mode {}:{}", a.Data.Direction, a.Data.Switch,
                                       a.Data.OrgRwID, e.Mode, tables));
        });
    }
    std::vector<std::string> Seen;
};

class XMZJDataModuleTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the catcher is already listening when the
    // module is registered. Pick depends on this registration, as it reaches the module through
    // the collected navigation and not by a direct call.
    XMZJDataModuleTest() { dm.RegisterObjFilter(); }
    // Chooses a menu entry as a user would and returns what came of it: first the module's own
    // calls, then the broadcasts. That order is fixed by the joining below and says nothing about
    // which happened first. Both group and caption are needed, because 项目评审 and 评审查询 each occur in
    // two groups.
    std::vector<std::string> Pick(const std::string& group, const std::string& caption) {
        dm.Effects.clear();
        seen.Seen.clear();
        // The navigation is collected anew for every pick, and the first match ends the search.
        for (const auto& entry : platform::CollectNavigation())
            if (entry.Info.Group == group && entry.Info.Caption == caption) {
                platform::NavigateTo(entry);
                std::vector<std::string> out = dm.Effects;
                out.insert(out.end(), seen.Seen.begin(), seen.Seen.end());
                return out;
            }
        // A caption that is not in the menu fails the test by name. The failure is not fatal, so
        // the caller goes on with an empty list.
        ADD_FAILURE() << caption;
        return {};
    }

    // The members are destroyed in reverse order, so the fixture with its session must stay first:
    // the module and the catcher are then gone before it.
    projfund_jobs::testkit::TXMZJFixture f;
    TRecordingDM dm;
    TXMZJBroadcasts seen;
};

TEST_F(XMZJDataModuleTest, DispatchByRight) {
    struct Case {
        const char* group;
        const char* caption;
        std::vector<std::string> effect;
    };
    // The cases cover each route an entry can take. Basic tables are not opened but broadcast for
    // maintenance, some with a detail frame. Entries with a model in the parameter open frame
    // 0x11510031 with a bill request for that model. Entries with a frame of their own open it
    // without a message, even when the parameter is set, as for 拨付明细. 附    件 shares the menu
    // target of 基建项目 but opens the attachments of table 70414, in mode 1 although its menu entry
    // says 4.
    const Case cases[] = {
        {"基础数据维护", "建设单位", {"maintain 70400 mode 1"}},
        {"基础数据维护", "经济科目", {"maintain 70481 mode 1"}},
        {"基础数据维护", "基建项目", {"maintain 70414 mode 1 frame 0x12590012"}},
        {"基础数据维护", "乙方单位", {"maintain 70434 mode 1 frame 0x1259004e"}},
        {"基础数据维护", "指标项目", {"maintain 70462 mode 1 frame 0x12590064"}},
        {"基础数据维护", "资金来源", {"maintain 70412 mode 1 frame 0x12590068"}},
        {"基础数据维护", "附    件", {"open 1 0x1259002b acsris 70414 JC_Project 0"}},
        {"指标管理", "指标录入", {"open 4 0x11510031 bill 0x12600023 owner true"}},
        {"投资管理", "项目概算", {"open 4 0x11510031 bill 0x12600011 owner true"}},
        {"资金管理", "项目评审", {"open 4 0x11510031 bill 0x12600033 owner true"}},
        {"投资管理", "计划完成情况", {"open 4 0x1259004d none"}},
        {"会计报表", "接收", {"open 1 0x12590027 none"}},
        {"投资分析", "拨付明细", {"open 4 0x12590031 none"}},
        {"综合查询", "投资计划上报查询", {"open 4 0x12590071 none"}},
        {"系统功能", "接收数据", {"export false base false"}},
        {"系统功能", "传出数据", {"export true base false"}},
        {"系统功能", "传出基础数据", {"export true base true"}},
        {"凭证处理", "生成凭证", {"open 4 0x1259001d none"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Pick(c.group, c.caption), c.effect) << c.caption;
}

// Another module's entries are not this module's to open.
TEST_F(XMZJDataModuleTest, EntriesOfOthersArePassedOver) {
    // The right and the table are those of 基建项目, which this module does dispatch. Only the owner
    // differs, so the owner alone must stop it.
    platform::TQELUINvgtNotifyFilterAtom atom;
    atom.Owner = nullptr;
    atom.RightID = 0x7016;
    atom.ClassID = 70414;
    dm.NvgtExecute(atom);
    EXPECT_TRUE(dm.Effects.empty());
    EXPECT_TRUE(seen.Seen.empty());
}

// Backup and restore: the module's tables by kind (the investment plans
// and the bank roll among them), the projects and the
// fixed tables that are registered (66067, the kinds of identity papers,
// is the platform's; 66068 is not registered).
TEST_F(XMZJDataModuleTest, BackupAndRestoreTables) {
    // Lets the inherited routine run, since the tables it puts in its broadcast are what is tested
    // here. Left at true, Pick would return only the "export ..." text.
    dm.RecordBackups = false;
    // The first number is the direction, 1 for receiving and 0 for sending. Both full runs must
    // name the same eleven tables in the same order, so that what one side sends the other takes
    // in.
    EXPECT_EQ(Pick("系统功能", "接收数据"),
              std::vector<std::string>{"bakrstr 1 1 org 1 mode 0: 70415 70416 70495 70498 70429 70430 70425 70414 66050 66051 66067"});
    EXPECT_EQ(Pick("系统功能", "传出数据"),
              std::vector<std::string>{"bakrstr 0 1 org 1 mode 0: 70415 70416 70495 70498 70429 70430 70425 70414 66050 66051 66067"});
    // The base-data run has a list of its own, with every table marked b. Only 70414 appears in
    // both lists.
    EXPECT_EQ(Pick("系统功能", "传出基础数据"), std::vector<std::string>{"bakrstr 0 1 org 1 mode 0: 70414b 70400b 70401b 70402b 70499b 70434b"});
}

// The menu reads the stored control options.
TEST_F(XMZJDataModuleTest, MenuFollowsTheStoredOptions) {
    // The options are saved after the module was built and registered, so the test also shows that
    // the menu is worked out when it is asked for and not kept from construction.
    platform::TXmZjCtrlItem options(f.session.Context());
    options.Data.BudgetKind = 0;
    options.Data.PayApply = false;
    options.Save();
    std::vector<std::string> money;
    // The owner check keeps entries of other participants out of the comparison. Kind 0 without
    // payment applications gives 0x1260001a first and then goes straight to 项目预付款.
    for (const auto& entry : platform::CollectNavigation())
        if (entry.Owner == &dm && entry.Info.Group == "资金管理" && money.size() < 3)
            money.push_back(fmt::format("{} {:#x}", entry.Info.Caption, uint32_t(entry.Info.Param)));
    EXPECT_EQ(money, (std::vector<std::string>{"项目预算 0x1260001a", "项目预付款 0x12600029", "项目付款 0x12600026"}));
}

// The silent grouped fetch: the service's rows of the filter's table, as rows of the filter.
TEST_F(XMZJDataModuleTest, SilentGroupedFetch) {
    auto rs = platform::TQELRecordSet::Create();
    rs->AddField("RwID", platform::dtInteger);
    rs->AddField("StdCode", platform::dtString, 60);
    rs->AddField("StdName", platform::dtString, 60);
    rs->AppendRow({platform::Variant(7), platform::Variant("0105"), platform::Variant("地基")});
    rs->AppendRow({platform::Variant(8), platform::Variant("0106"), platform::Variant("主体")});
    // Keeps a copy of every request the service receives, so the test can check both what was
    // asked and, further down, that nothing more was asked.
    std::vector<projfund_jobs::TXMZJFilterData> sent;
    f.service.AnswerCall<projfund_jobs::TXMZJFilterData>(
        [&](projfund_jobs::TXMZJFilterData& rec, platform::TQELSimpleCallContext& call) {
            sent.push_back(rec);
            call.AddRecordSet(rs);
        });
    projfund_jobs::TXMZJFilter filter;
    filter.Data.TableID = int32_t(projfund_jobs::tbl_JC_Project);
    filter.Data.Condition = " and StdCode like '01%'";
    filter.Data.Silent = true;
    // Calls the module directly, in mode 1. Handled must come back true, and the rows are then
    // read from the filter object itself.
    EXPECT_TRUE(dm.DoFilterObject(filter, 1).Handled);
    // ASSERT is used for the two counts because the lines after them index into the results, which
    // must not happen on an empty list.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Condition, " and StdCode like '01%'");
    ASSERT_EQ(filter.Count(), 2);
    // Items count from zero, so item 1 is the second row, 主体.
    EXPECT_EQ(filter.GetItems(1).FieldByName("StdName").AsString(), "主体");
    // Silent means that no frame is opened on the way to the rows.
    EXPECT_TRUE(dm.Effects.empty());
    // A table without a label: nothing is asked.
    projfund_jobs::TXMZJFilter unknown;
    unknown.Data.TableID = 99999;
    unknown.Data.Silent = true;
    dm.DoFilterObject(unknown, 1);
    // Still the one request from above, so the service was not called for table 99999, and the
    // filter stays empty.
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(unknown.Count(), 0);
}

// The test screen's buttons ask for new bills of their models.
TEST_F(XMZJDataModuleTest, TestScreenButtons) {
    std::vector<uint32_t> models;
    // Takes the place of whoever would open the bills. It holds only a pointer to the list, which
    // is declared before it and so outlives it.
    struct TBillCatcher : platform::TQELBase, platform::TQELFilterParticipant {
        std::vector<uint32_t>* Out;
        explicit TBillCatcher(std::vector<uint32_t>* out) : Out(out) { RegisterObjFilter(); }
        ~TBillCatcher() override { UnregisterObjFilter(); }
        void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
            d.Define<platform::TBillReferenceFilterAtom>([this](TQELFilterEvent& e, platform::TBillReferenceFilterAtom& a) {
                // Requests of other modes are not recorded, yet they too are marked as handled, so
                // every bill request counts as answered here.
                if (e.Mode == 0) Out->push_back(a.Data.ModelClassID);
                e.Handled = true;
            });
        }
    } catcher(&models);
    // Built after the catcher, which is thus listening before a button can be pressed.
    TXMZLTestManiFrame frame;
    EXPECT_EQ(frame.Caption(), "基建项目资金管理测试");
    // The click order is the order of the expected models. The contract and payment buttons ask
    // for 0x12600013 and 0x12600015, which the default menu does not offer.
    for (platform::TButton* b : {&frame.PlanButton, &frame.BudgetButton, &frame.ContractButton, &frame.RcvButton,
                                 &frame.PayButton})
        b->Click();
    EXPECT_EQ(models, (std::vector<uint32_t>{0x12600011, 0x12600012, 0x12600013, 0x12600014, 0x12600015}));
}

}  // namespace test_DataModule
