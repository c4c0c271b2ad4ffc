// Stocktakings: status to can-do bits and actions, the report look, copy
// and paste of the goods list, the goods initialisation and surplus price
// screens, the processor's indexes and its condition screen opened by the
// batch frame.

#include <algorithm>

#include <gtest/gtest.h>

#include "K8JXC_Frame_BillProcess.h"
#include "K8JXC_Frame_PDDScreens.h"
#include "K8_BillModel_JXC_PDD.h"
#include "platform/billdesign/billdata.h"
#include "platform/data/platformtables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_PDDBillModel {

using namespace platform;
using namespace stock_client;
using namespace platform::stock_jobs;

class PDDBillModelTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    PDDBillModelTest() {
        fmt.StdCode = "PD";
        fmt.BillName = "盘点单";
        fmt.ModelID = 0x1120;
        fmt.MasterTableID = tbl_JXC_PDDH;
        fmt.DetialTableID = tbl_JXC_PDDB;
        fmt.TableRelation = 1;
        // Store writes fmt.RwID as the tag of each bill, so the format has to be saved before any
        // bill is stored.
        SaveBillFormat(fmt);
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, StoreKind) values "
                    "(1, '01', '主仓库', 1, 0), (2, '02', '分仓库', 1, 1)");
        db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (1, '01', '张三', -1, 407)");
        session.Context().ResetBaseData(tbl_Store);
        session.Context().ResetBaseData(tbl_Staff);
    }
    // The batch frame is opened without being modal and would otherwise still be open when the
    // next test starts.
    ~PDDBillModelTest() override { GetFrameMgr().CloseAll(); }
    // Hides the fixture's function of the same name, so the tests here get a stocktaking model set
    // up with this class's format.
    std::unique_ptr<TK8JXCPDDModel> NewModel() {
        auto m = std::make_unique<TK8JXCPDDModel>();
        m->Initialize(nullptr, &fmt);
        return m;
    }
    // A stored stocktaking of the status with lines (goods, book, counted, price).
    void Store(int32_t id, int32_t status) {
        db->Execute(Format("insert into jxc_pddh (RwID, BillCode, BillTag, BillDate, StoreID, BillStatus) values "
                           "(%d, 'PD%03d', %d, '2026-03-10 00:00:00', 1, %d)",
                           {id, id, fmt.RwID, status}));
        db->Execute(Format("insert into jxc_pddb (RwID, MstrID, WPID, WPCode, WPName, JLDWID, JLDWName, ZMQty, Qty, "
                           "PYPrice) values (%d, %d, 10, '0101', '大米', 1, '个', 5, 8, 2.5), "
                           "(%d, %d, 11, '0102', '牛奶', 1, '个', 6, 4, 0), "
                           "(%d, %d, 12, '0103', '面粉', 1, '个', 0, 3, 0)",
                           {id * 10 + 1, id, id * 10 + 2, id, id * 10 + 3, id}));
    }
    // Always uses bill id 7. A test that calls it in a loop has to empty both tables first, or the
    // same ids would be inserted twice.
    std::unique_ptr<TK8JXCPDDModel> Stored(int32_t status) {
        Store(7, status);
        auto m = NewModel();
        EXPECT_TRUE(m->FindBill(7));
        return m;
    }
    static TK8CacheItem& Line(TK8JXCPDDModel& m, int i) { return m.GetDetailCacheItems()->ItemAs<TK8CacheItem>(i); }
    // One entry per line in line order, with 0 for a line that has no goods yet, so the
    // comparisons also show where empty lines were filled.
    static std::vector<int32_t> Goods(TK8JXCPDDModel& m) {
        std::vector<int32_t> ids;
        for (int i = 0; i < m.GetBillDetailCount(); ++i) ids.push_back(KCIntOf(Line(m, i), pddbWP));
        return ids;
    }
    // The copy and paste actions as the bill format offers them.
    static void Run(TK8JXCPDDModel& m, int action) {
        TQELUIActionInfo info;
        // The last argument selects the mode: 2 carries the action out, while 1, used in the store
        // test below, only fills in info.
        m.DoHandleCopyPastAction(action, info, 2);
    }
    static bool Shown(TK8JXCPDDModel& m, int16_t column) {
        return !(m.GetDetailCtrlColumnSets().FindColumnSet(column)->Options() & ccoHidden);
    }
    TBillFormat fmt;
};

TEST_F(PDDBillModelTest, StatusToCanDoBitsAndActions) {
    struct Case {
        int32_t status;
        uint32_t canDo;
        const char* caption;
        bool post, price, report, modify, remove;
    };
    // The second number is a bit set: 35 is 32+2+1, 83 is 64+16+2+1 and 17 is 16+1. Status 32
    // refuses changes but still allows deletion, and status 64 is no report although it is higher
    // than 48, so neither rule is a plain comparison with the status.
    const Case cases[] = {{0, 35, "启动盘点", true, false, false, true, true},
                          {16, 83, "结束盘点", true, false, false, true, true},
                          {32, 17, "生成盈亏单据", true, true, true, false, true},
                          {48, 0, "完成", false, false, true, false, false},
                          {64, 0, "无", false, false, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        db->Execute("delete from jxc_pddh");
        db->Execute("delete from jxc_pddb");
        auto m = Stored(c.status);
        EXPECT_EQ(m->PDDHelper().GetBillCanDo(), c.canDo);
        m->UpdateActions();
        EXPECT_EQ(m->FindAction(pddaPost)->Caption, c.caption);
        EXPECT_EQ(m->FindAction(pddaPost)->Enabled, c.post);
        EXPECT_EQ(m->FindAction(pddaPYPrice)->Enabled, c.price);
        EXPECT_FALSE(m->FindAction(pddaInitWPs)->Enabled);  // only while editing
        EXPECT_EQ(m->FindAction(kcaAudit), nullptr);
        EXPECT_EQ(m->IsReport(), c.report);
        EXPECT_EQ(Shown(*m, pddbZMQty), c.report);
        // Asking whether the bill can be modified shows the hint itself, so the hint is expected
        // only in the cases that refuse.
        if (!c.modify) user.ExpectHint("单据已经审核，不允许修改。");
        EXPECT_EQ(m->BillCanModify(), c.modify);
        if (!c.remove) user.ExpectHint("单据已经审核，不允许删除。");
        EXPECT_EQ(m->BillCanDelete(), c.remove);
        user.Verify();
    }
    // A model with no bill loaded must show the same caption as status 64 and keep the action
    // disabled.
    auto none = NewModel();
    none->UpdateActions();
    EXPECT_EQ(none->FindAction(pddaPost)->Caption, "无");
    EXPECT_FALSE(none->FindAction(pddaPost)->Enabled);
}

TEST_F(PDDBillModelTest, ReportLookFollowsTheStatusChanges) {
    Store(7, 16);
    Store(8, 32);
    // One model loads both bills in turn, so the columns must really be switched and cannot just
    // keep the state of a fresh model.
    auto m = NewModel();
    ASSERT_TRUE(m->FindBill(7));
    m->UpdateActions();
    EXPECT_FALSE(m->IsReport());
    EXPECT_EQ(m->BillTitle(), std::string("盘 点 单"));
    for (int16_t column : {pddbZMQty, pddbMoney, pddbYKQty}) EXPECT_FALSE(Shown(*m, column));
    ASSERT_TRUE(m->FindBill(8));
    m->UpdateActions();
    EXPECT_TRUE(m->IsReport());
    EXPECT_EQ(m->BillTitle(), std::string("盘点报告"));
    for (int16_t column : {pddbZMQty, pddbMoney, pddbYKQty}) EXPECT_TRUE(Shown(*m, column));
    // The counted quantity is not one of the report columns and stays visible in the report.
    EXPECT_TRUE(Shown(*m, pddbQty));
    // A new bill reads status 0: the columns go again.
    ASSERT_TRUE(m->AddBill());
    m->UpdateActions();
    EXPECT_FALSE(m->IsReport());
    for (int16_t column : {pddbZMQty, pddbMoney, pddbYKQty}) EXPECT_FALSE(Shown(*m, column));
}

TEST_F(PDDBillModelTest, StateActionRunsItsIndexAndRaisesARefusal) {
    std::vector<TK8JXCPDDPostInfo> sent;
    session.Service(StockServiceID).AnswerCall<TK8JXCPDDPostInfo>([&](TK8JXCPDDPostInfo& rec) {
        sent.push_back(rec);
        // Any text in Msg counts as a refusal, which ExecuteAction turns into an exception. The
        // answer is the same for each status, so every confirmed run below has to throw.
        rec.Msg = "盘点单已被他人处理";
    });
    struct Case {
        int32_t status;
        const char* question;
        uint8_t operation;
    };
    // Operation 2 does not occur here: it belongs to the batch processor's combined step, index
    // 19, in the processor test further down.
    const Case cases[] = {{0, "您确定要启动盘点吗?", 0}, {16, "您确定要结束盘点吗?", 1}, {32, "您确定要生成盘盈盘亏单吗?", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        db->Execute("delete from jxc_pddh");
        db->Execute("delete from jxc_pddb");
        auto m = Stored(c.status);
        // Answered with no first: the action returns without an exception, although the service
        // would have refused.
        user.ExpectAsk(c.question, false);
        m->ExecuteAction(pddaPost);
        // Taken after the declined question, so the count that follows covers the confirmed run
        // alone.
        const size_t before = sent.size();
        user.ExpectAsk(c.question, true);
        EXPECT_THROW(m->ExecuteAction(pddaPost), EQELException);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().Operation, c.operation);
        ASSERT_EQ(sent.back().Bills.size(), 1u);
        EXPECT_EQ(sent.back().Bills[0].BillID, 7);
    }
    user.Verify();
}

TEST_F(PDDBillModelTest, PasteSkipsGoodsOnTheBillAndFillsEmptyLinesFirst) {
    auto source = Stored(0);
    auto& helper = source->PDDHelper();
    // Nothing copied yet: pasting adds nothing and keeps the bill.
    auto m = NewModel();
    ASSERT_TRUE(m->AddBill());
    // The paste action asks for a store before anything else; with one set, the empty clipboard is
    // what is tested.
    m->GetMasterCtrlColumnSets().FindColumnSet(pddhStore)->SetValue(Variant(1));
    m->InsertItem(0, -1, 1);
    m->GetDetailCtrlColumnSets().FieldByColumnID(pddbWP).SetAsInteger(11);
    auto& target = m->PDDHelper();
    Run(*m, pddaPasteWPs);
    EXPECT_EQ(Goods(*m), (std::vector<int32_t>{11}));

    user.ExpectHint("物品列表拷贝完成。");
    Run(*source, pddaCopyWPs);
    ASSERT_EQ(helper.Clipboard().size(), 3u);
    EXPECT_EQ(helper.Clipboard()[0].WPName, "大米");
    // The target bill: goods 11, then two empty lines.
    m->InsertItem(0, -1, 2);
    // The clipboard belongs to the helper that copied: hand it over.
    target.DoMultiAddWP2(helper.Clipboard(), false);
    // 11 stays once; 10 takes the last empty line, 12 the one before it.
    EXPECT_EQ(Goods(*m), (std::vector<int32_t>{11, 12, 10}));
    EXPECT_EQ(KCTextOf(Line(*m, 2), int16_t(pddbWP + 2)), "大米");
    EXPECT_EQ(KCTextOf(Line(*m, 2), int16_t(pddbUnit + 2)), "个");
    // Once more: everything is there already.
    target.DoMultiAddWP2(helper.Clipboard(), false);
    EXPECT_EQ(m->GetBillDetailCount(), 3);
    // Reset: the lines are the clipboard's.
    target.DoMultiAddWP2({helper.Clipboard()[1]}, true);
    EXPECT_EQ(Goods(*m), (std::vector<int32_t>{11}));
    // Copying a bill without goods copies nothing and says nothing.
    auto empty = NewModel();
    ASSERT_TRUE(empty->AddBill());
    Run(*empty, pddaCopyWPs);
    EXPECT_TRUE(empty->PDDHelper().Clipboard().empty());
    user.Verify();
}

TEST_F(PDDBillModelTest, PasteFindsGoodsOnTheBillWhateverTheirIDs) {
    auto m = NewModel();
    ASSERT_TRUE(m->AddBill());
    // Goods 9000 on the bill, far beyond the pasted goods; then an empty line.
    m->InsertItem(0, -1, 2);
    // Only the first of the two lines gets goods; the second stays empty for the paste to fill.
    KCSetField(Line(*m, 0), pddbWP, Variant(9000));
    auto goods = [](std::initializer_list<int32_t> ids) {
        TK8JXCWPSmplRecArray list;
        for (int32_t id : ids) {
            TK8JXCWPSmplRec rec;
            rec.WPID = id;
            rec.WPName = "物品" + std::to_string(id);
            list.push_back(rec);
        }
        return list;
    };
    auto& helper = m->PDDHelper();
    // Twice-listed goods and goods 0 are skipped; 63 and 64 are neighbours
    // that must not be taken for each other.
    helper.DoMultiAddWP2(goods({64, 3, 64, 63, 0, 4000}), false);
    EXPECT_EQ(Goods(*m), (std::vector<int32_t>{9000, 64, 3, 63, 4000}));
    EXPECT_EQ(KCTextOf(Line(*m, 1), int16_t(pddbWP + 2)), "物品64");
    // Goods on the bill, small or large, are found again.
    helper.DoMultiAddWP2(goods({9000, 4000, 65, 63, 1}), false);
    EXPECT_EQ(Goods(*m), (std::vector<int32_t>{9000, 64, 3, 63, 4000, 65, 1}));
}

// Bills of many lines are pasted into in one pass that asks for the lines
// some places ahead: every size around those distances gives the lines a
// plain walk gives (goods on the bill kept with their texts, repeated goods
// and goods 0 skipped, empty lines filled from the last one back, then new
// lines at the end).
TEST_F(PDDBillModelTest, PasteIntoBillsOfManyLinesFillsWhatAPlainWalkFills) {
    for (const int lines : {0, 1, 7, 8, 9, 16, 17, 40}) {
        SCOPED_TRACE(lines);
        auto m = NewModel();
        ASSERT_TRUE(m->AddBill());
        m->InsertItem(0, -1, lines);
        // Every third line holds goods 1000 + its number, with its texts.
        std::vector<int32_t> expected(size_t(lines), 0);
        // Indexes are collected in ascending order, so taking them from the back gives the last
        // empty line first.
        std::vector<int> empty;
        for (int i = 0; i < lines; ++i) {
            if (i % 3 == 0) {
                expected[size_t(i)] = 1000 + i;
                KCSetField(Line(*m, i), pddbWP, Variant(1000 + i));
                // Only the name is set on these lines. Their code and unit stay empty, which later
                // shows that the paste left the whole line alone.
                KCSetField(Line(*m, i), int16_t(pddbWP + 2), Variant("原有" + std::to_string(i)));
            } else {
                empty.push_back(i);
            }
        }
        // Goods on the bill, new goods (twice-listed and 0 among them), more
        // new goods than empty lines.
        TK8JXCWPSmplRecArray list;
        auto add = [&](int32_t id) {
            TK8JXCWPSmplRec rec;
            rec.WPID = id;
            rec.DWID = 1;
            rec.WPCode = "C" + std::to_string(id);
            rec.WPName = "物品" + std::to_string(id);
            rec.DWName = rec.DWName2 = "个";
            rec.BZL = 2;
            list.push_back(rec);
        };
        // Runs five past the line count so that the new goods outnumber the empty lines and some
        // must be appended.
        for (int i = 0; i < lines + 5; ++i) {
            add(1 + i);
            if (i % 4 == 0) add(1000 + i);  // on the bill when i % 3 == 0
            if (i % 5 == 0) add(1 + i);
            if (i % 6 == 0) add(0);
        }
        // The plain walk.
        std::vector<int32_t> seen(expected.begin(), expected.end());
        for (const auto& rec : list) {
            if (rec.WPID == 0 || std::find(seen.begin(), seen.end(), rec.WPID) != seen.end()) continue;
            seen.push_back(rec.WPID);
            if (!empty.empty()) {
                expected[size_t(empty.back())] = rec.WPID;
                empty.pop_back();
            } else {
                expected.push_back(rec.WPID);
            }
        }
        m->PDDHelper().DoMultiAddWP2(list, false);
        // Has to be fatal: the loop below takes its count from the bill and indexes expected with
        // it, so a longer bill would read past the end.
        ASSERT_EQ(Goods(*m), expected);
        for (int i = 0; i < m->GetBillDetailCount(); ++i) {
            const int32_t id = expected[size_t(i)];
            // A line is kept only if it was there before the paste and held goods; appended lines
            // can also have an index divisible by 3.
            const bool kept = i < lines && i % 3 == 0;
            EXPECT_EQ(KCTextOf(Line(*m, i), int16_t(pddbWP + 2)),
                      kept ? "原有" + std::to_string(i) : "物品" + std::to_string(id));
            EXPECT_EQ(KCTextOf(Line(*m, i), int16_t(pddbWP + 1)), kept ? "" : "C" + std::to_string(id));
            EXPECT_EQ(KCTextOf(Line(*m, i), int16_t(pddbUnit + 2)), kept ? "" : "个");
            if (!kept) {
                EXPECT_DOUBLE_EQ(KCFloatOf(Line(*m, i), pddbBZL), 2);
            }
        }
    }
}

TEST_F(PDDBillModelTest, ChosenGoodsFillTheLastEmptyLineThenNewLines) {
    auto* rice = session.Context().LookUpBaseData(tbl_Goods, bcRwID, Variant(10));
    auto* milk = session.Context().LookUpBaseData(tbl_Goods, bcRwID, Variant(11));
    ASSERT_TRUE(rice && milk);
    TK8MultiWPSelectFA atom;
    atom.ForAdd = true;
    // The null entry and the repeated goods must be passed over, so at most one milk and one rice
    // can be added.
    atom.WPs = {milk, rice, nullptr, milk, rice};
    // Goods 10, then two empty lines: milk takes the last one.
    auto m = NewModel();
    ASSERT_TRUE(m->AddBill());
    m->InsertItem(0, -1, 3);
    KCSetField(Line(*m, 0), pddbWP, Variant(10));
    m->PDDHelper().DoMultiAddWP(atom);
    // Rice is on the bill already and is not added again, so the first of the two empty lines
    // stays at 0.
    EXPECT_EQ(Goods(*m), (std::vector<int32_t>{10, 0, 11}));
    EXPECT_EQ(KCTextOf(Line(*m, 2), int16_t(pddbWP + 2)), "牛奶");
    EXPECT_EQ(KCTextOf(Line(*m, 2), int16_t(pddbUnit + 2)), "个");
    // One empty line: milk takes it, rice gets a new line.
    auto n = NewModel();
    ASSERT_TRUE(n->AddBill());
    n->InsertItem(0, -1, 1);
    n->PDDHelper().DoMultiAddWP(atom);
    EXPECT_EQ(Goods(*n), (std::vector<int32_t>{11, 10}));
    EXPECT_EQ(KCTextOf(Line(*n, 1), int16_t(pddbWP + 2)), "大米");
}

TEST_F(PDDBillModelTest, PasteActionAsksForTheStoreFirst) {
    auto m = NewModel();
    ASSERT_TRUE(m->AddBill());
    TQELUIActionInfo info;
    m->DoHandleCopyPastAction(pddaPasteWPs, info, 1);
    // The action is offered even without a store; the refusal comes only when it is carried out,
    // as the hint below shows.
    EXPECT_TRUE(info.Enabled);
    user.ExpectHint("请先选择单据的仓库信息");
    Run(*m, pddaPasteWPs);
    EXPECT_EQ(m->GetBillDetailCount(), 0);
    user.Verify();
}

TEST_F(PDDBillModelTest, GoodsInitialisationByServiceOrByHand) {
    std::vector<TK8JXCPDWPInit> asked;
    // Records each request and answers with goods 10 and 11 whatever was asked, so the store and
    // category are checked on the recorded request and not on the lines.
    session.Service(StockServiceID).AnswerCall<TK8JXCPDWPInit>([&](TK8JXCPDWPInit& rec, TQELSimpleCallContext& call) {
        asked.push_back(rec);
        auto& rs = call.AddRecordSet();
        for (const char* f : {"WPRwID", "WPJUID"}) rs.AddField(f, dtInteger);
        for (const char* f : {"WPCode", "WPName", "WPMode", "WPJUCode", "WPJUName"}) rs.AddField(f, dtString);
        rs.AppendRow({Variant(10), Variant(1), Variant("0101"), Variant("大米"), Variant("5kg"), Variant("01"),
                      Variant("个")});
        rs.AppendRow({Variant(11), Variant(1), Variant("0102"), Variant("牛奶"), Variant(""), Variant("01"),
                      Variant("个")});
    });
    auto m = NewModel();
    ASSERT_TRUE(m->AddBill());
    m->UpdateActions();
    EXPECT_FALSE(m->FindAction(pddaInitWPs)->Enabled);  // no store yet
    m->PDDHelper().PDInit();                            // nothing without a store
    EXPECT_TRUE(asked.empty());
    m->GetMasterCtrlColumnSets().FindColumnSet(pddhStore)->SetValue(Variant(1));
    m->UpdateActions();
    EXPECT_TRUE(m->FindAction(pddaInitWPs)->Enabled);
    EXPECT_EQ(m->FindAction(pddaInitWPs)->Caption, "初始盘点物品项");
    m->InsertItem(0, -1, 1);
    // Goods 12 is not in the service's answer, so its place in the list tells whether the lines
    // were kept or replaced.
    m->GetDetailCtrlColumnSets().FieldByColumnID(pddbWP).SetAsInteger(12);

    // Appending the service's goods of category 01: the warning once.
    user.ExpectModalFrame(cls_PDInitCondiFrame, [&](TQELClientBaseFrame& f) {
        auto& d = dynamic_cast<TK8PDInitCondiFrame&>(f);
        EXPECT_EQ(d.Caption(), "添加物品盘点项");
        EXPECT_TRUE(d.btnAuto.Checked());
        EXPECT_TRUE(d.lbeWPDL.Enabled());
        // The category typed here reaches the service as WPDLCode.
        d.lbeWPDL.UserSetValue("01");
        // One warning is announced for three clicks: the first click checks the box and warns, the
        // second clears it, and the third checks it silently. The box ends checked, so the goods
        // are appended.
        user.ExpectWarning("请注意不要添加重复物品及大类。");
        d.ckbAppend.UserClick();
        d.ckbAppend.UserClick();
        d.ckbAppend.UserClick();  // checked again: no second warning
        d.btnOK.UserClick();
    });
    m->ExecuteAction(pddaInitWPs);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].StoreID, 1);
    EXPECT_EQ(asked[0].WPDLCode, "01");
    // The line with goods 12 stays first and the two goods from the service follow in the order of
    // the answer.
    EXPECT_EQ(Goods(*m), (std::vector<int32_t>{12, 10, 11}));
    EXPECT_EQ(KCTextOf(Line(*m, 1), pddbWPModel), "5kg");

    // By hand without append: the lines are emptied, nothing asked.
    user.ExpectModalFrame(cls_PDInitCondiFrame, [&](TQELClientBaseFrame& f) {
        auto& d = dynamic_cast<TK8PDInitCondiFrame&>(f);
        // Choosing by hand disables both the category and the append box, so the append choice of
        // the first run has no part here.
        d.btnMun.UserClick();
        EXPECT_FALSE(d.lbeWPDL.Enabled());
        EXPECT_FALSE(d.ckbAppend.Enabled());
        d.btnOK.UserClick();
    });
    m->ExecuteAction(pddaInitWPs);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(m->GetBillDetailCount(), 0);
    // Cancel changes nothing.
    m->InsertItem(0, -1, 1);
    user.ExpectModalFrame(cls_PDInitCondiFrame, [&](TQELClientBaseFrame& f) {
        dynamic_cast<TK8PDInitCondiFrame&>(f).btnCancel.UserClick();
    });
    m->ExecuteAction(pddaInitWPs);
    EXPECT_EQ(m->GetBillDetailCount(), 1);
    user.Verify();
}

TEST_F(PDDBillModelTest, SurplusPricesByHandAndByMovingAverage) {
    std::vector<TK8SCRcrd_GetUPPYPrice> asked;
    // Stands in for the pricing rules: rule 2 sets every price, rule 1 fills in only those that
    // are 0, and rule 0 leaves what was typed.
    session.Service(StockServiceID).AnswerCall<TK8SCRcrd_GetUPPYPrice>([&](TK8SCRcrd_GetUPPYPrice& rec) {
        asked.push_back(rec);
        // The moving average of every goods is 3.25; by hand the prices stay.
        for (auto& item : rec.Items)
            if (rec.PriceRule == 2 || (rec.PriceRule == 1 && item.Price == 0)) item.Price = 3.25;
    });
    auto m = Stored(32);
    m->UpdateActions();
    ASSERT_TRUE(m->FindAction(pddaPYPrice)->Enabled);
    // Lines 71 (8 counted over 5) and 73 (3 over 0) are surplus; 72 is a shortage.
    user.ExpectModalFrame(cls_PYPriceFrame, [&](TQELClientBaseFrame& f) {
        auto& d = dynamic_cast<TK8PYPriceFrame&>(f);
        EXPECT_EQ(d.Caption(), "确定盘盈物品的入库单价");
        auto& g = d.grdPrices;
        ASSERT_EQ(g.RowCount(), 3);
        EXPECT_EQ(g.Cells(1, 0), "物品");
        // Cells takes the column first and then the row. The goods text is the name directly
        // followed by the code.
        EXPECT_EQ(g.Cells(1, 1), "大米0101");
        EXPECT_EQ(g.Cells(2, 1), "2.50");
        // The surplus is counted less book, 8 - 5 = 3, shown with three decimals while the price
        // has two.
        EXPECT_EQ(g.Cells(3, 1), "3.000");
        EXPECT_EQ(g.Cells(4, 2), "个");
        EXPECT_TRUE(g.Columns(3).ReadOnly);
        EXPECT_FALSE(g.Columns(2).ReadOnly);
        EXPECT_TRUE(d.btnAVGAll.Checked());
        // Switches from averaging all prices to averaging only the missing ones, which is sent as
        // rule 1.
        d.btnAVGPart.UserClick();
        d.btnOK.UserClick();
    });
    m->ExecuteAction(pddaPYPrice);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].PriceRule, 1);
    EXPECT_EQ(asked[0].BillID, 7);
    ASSERT_EQ(asked[0].Items.size(), 2u);
    EXPECT_EQ(asked[0].Items[0].LineID, 71);
    EXPECT_DOUBLE_EQ(asked[0].Items[0].Price, 2.5);
    EXPECT_EQ(asked[0].Items[1].LineID, 73);
    // The typed price stays, the empty one takes the average.
    EXPECT_DOUBLE_EQ(KCFloatOf(Line(*m, 0), pddbPYPrice), 2.5);
    EXPECT_DOUBLE_EQ(KCFloatOf(Line(*m, 2), pddbPYPrice), 3.25);

    // By hand: a price typed (one that is no number counts 0).
    user.ExpectModalFrame(cls_PYPriceFrame, [&](TQELClientBaseFrame& f) {
        auto& d = dynamic_cast<TK8PYPriceFrame&>(f);
        d.btnM.UserClick();
        // Row 1 held 2.50 from the stored bill and row 2 the 3.25 written back by the first run;
        // both are overtyped.
        d.grdPrices.UserEditCell(2, 1, "4.75");
        d.grdPrices.UserEditCell(2, 2, "abc");
        d.btnOK.UserClick();
    });
    m->ExecuteAction(pddaPYPrice);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].PriceRule, 0);
    EXPECT_DOUBLE_EQ(asked[1].Items[0].Price, 4.75);
    // Rule 0 fills nothing in, so the text that is no number is sent and stays as 0.
    EXPECT_DOUBLE_EQ(asked[1].Items[1].Price, 0);
    EXPECT_DOUBLE_EQ(KCFloatOf(Line(*m, 0), pddbPYPrice), 4.75);
    // Cancel sends nothing.
    user.ExpectModalFrame(cls_PYPriceFrame, [&](TQELClientBaseFrame& f) {
        dynamic_cast<TK8PYPriceFrame&>(f).btnCancel.UserClick();
    });
    m->ExecuteAction(pddaPYPrice);
    EXPECT_EQ(asked.size(), 2u);
    user.Verify();
}

TEST_F(PDDBillModelTest, PriceScreenWithoutSurplusOrWithoutHead) {
    std::vector<TK8SCRcrd_GetUPPYPrice> asked;
    session.Service(StockServiceID).AnswerCall<TK8SCRcrd_GetUPPYPrice>(
        [&](TK8SCRcrd_GetUPPYPrice& rec) { asked.push_back(rec); });
    // A head with nothing but an id: no lines are stored for bill 9, so the screen finds no
    // surplus to list.
    auto head = TableLabelByID(tbl_JXC_PDDH).CreateEmptyCacheItem();
    KCSetField(*head, bcRwID, Variant(9));
    user.ExpectModalFrame(cls_PYPriceFrame, [&](TQELClientBaseFrame& f) {
        auto& d = dynamic_cast<TK8PYPriceFrame&>(f);
        // The header and a blank row, so the grid is never without a data row.
        EXPECT_EQ(d.grdPrices.RowCount(), 2);  // one empty row
        d.btnOK.UserClick();
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, cls_PYPriceFrame, head.get()), 1);
    ASSERT_EQ(asked.size(), 1u);
    // Confirming still sends the blank row, as an item with line id 0 and price 0.
    ASSERT_EQ(asked[0].Items.size(), 1u);
    EXPECT_EQ(asked[0].Items[0].LineID, 0);
    EXPECT_DOUBLE_EQ(asked[0].Items[0].Price, 0);
    user.ExpectModalFrame(cls_PYPriceFrame, [&](TQELClientBaseFrame& f) {
        auto& d = dynamic_cast<TK8PYPriceFrame&>(f);
        // Without a head there is no bill to price, so OK is disabled and cancelling with result 2
        // is the way out.
        d.actnOK.Update();
        EXPECT_FALSE(d.actnOK.Enabled());
        d.btnCancel.UserClick();
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, cls_PYPriceFrame, nullptr), 2);
    EXPECT_EQ(asked.size(), 1u);
    user.Verify();
}

TEST_F(PDDBillModelTest, PastedStocktakingLosesWhatProcessingWrote) {
    auto m = Stored(48);
    auto& head = *m->GetMasterCacheItem();
    // Stored leaves these columns unset, so they are given values here; otherwise the zeros below
    // would prove nothing.
    KCSetField(head, pddhAuditor, Variant(3));
    KCSetField(head, pddhPYRKD, Variant(40));
    KCSetField(head, pddhAuditorName, Variant("张三"));
    KCSetField(Line(*m, 0), pddbRKDB, Variant(5));
    m->AfterPaste();
    // The status falls from 48 to 0, so the pasted bill begins again as one not yet started.
    for (int16_t column : {pddhStatus, pddhAuditor, pddhPYRKD}) EXPECT_EQ(KCIntOf(head, column), 0);
    EXPECT_EQ(KCTextOf(head, pddhAuditorName), "");
    EXPECT_EQ(KCIntOf(Line(*m, 0), pddbRKDB), 0);
    EXPECT_DOUBLE_EQ(KCFloatOf(Line(*m, 0), pddbZMQty), 0);
    EXPECT_DOUBLE_EQ(KCFloatOf(Line(*m, 0), pddbPYPrice), 0);
    // Book quantity 5 and price 2.5 are cleared above, but the goods and the counted quantity
    // stay: they are the part worth copying.
    EXPECT_DOUBLE_EQ(KCFloatOf(Line(*m, 0), pddbQty), 8);
    EXPECT_EQ(KCIntOf(Line(*m, 0), pddbWP), 10);
}

TEST_F(PDDBillModelTest, RequiredStoreAndPersonInCharge) {
    auto m = NewModel();
    const auto& head = m->HeadFields();
    const int store = head.IndexOf(pddhStore), fzr = head.IndexOf(pddhFZR);
    // A missing column gives a negative index, so both are checked before Items is called with
    // them.
    ASSERT_GE(store, 0);
    ASSERT_GE(fzr, 0);
    EXPECT_EQ(head.Items(store).Msg, "仓库字段不可为空！");
    // The store cannot be skipped, while the person in charge only brings a question the user may
    // answer with ignore.
    EXPECT_FALSE(head.Items(store).Ignorable);
    EXPECT_EQ(head.Items(fzr).Msg, "盘点负责人字段为空\r\n忽略此警告？");
    EXPECT_TRUE(head.Items(fzr).Ignorable);
}

TEST_F(PDDBillModelTest, ProcessorIndexesTitlesAndSelections) {
    std::vector<TK8JXCPDDBillProcessInfo> asked;
    session.Service(StockServiceID).AnswerCall<TK8JXCPDDBillProcessInfo>(
        [&](TK8JXCPDDBillProcessInfo& rec) { asked.push_back(rec); });
    TK8JXCPDDBillProcessor p;
    // A new processor starts at index 1, starting a stocktaking; the batch frame test relies on
    // this default.
    EXPECT_EQ(p.ProcessIndex(), 1);
    struct Case {
        int32_t index;
        const char* action;
        int64_t resource;
        int32_t status;
        uint8_t operation;
    };
    // Index 19 does the work of 3 and 16 in one go. It picks bills at status 16 as index 3 does,
    // needs the same resource as index 16, and sends its own operation 2.
    const Case cases[] = {{1, "启动盘点", 0x6324, 0, 0},
                          {3, "结束盘点", 0x6325, 16, 1},
                          {16, "生成盈亏单", 0x6326, 32, 3},
                          {19, "结束盘点＋生成盈亏单", 0x6326, 16, 2}};
    Store(7, 16);
    auto counting = NewModel();
    ASSERT_TRUE(counting->FindBill(7));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        p.SetProcessIndex(c.index);
        std::string title, action;
        int image = 0;
        p.GetTitles(title, action, image);
        EXPECT_EQ(title, "盘点处理");
        EXPECT_EQ(action, c.action);
        EXPECT_EQ(image, -1);
        EXPECT_EQ(p.GetResourceID(), c.resource);
        EXPECT_EQ(TK8JXCPDDBillProcessor::OperationOf(c.index), c.operation);
        p.SelectBills();
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().BillState, c.status);
        // The loaded bill has status 16, so just indexes 3 and 19 may process it; 1 needs status 0
        // and 16 needs status 32.
        EXPECT_EQ(p.BillCanProcess(c.index, *counting), c.status == 16);
    }
    // 2, 17 and 32 lie next to valid indexes or look like combinations of them, yet only the four
    // listed above are accepted.
    for (int32_t bad : {2, 4, 17, 32}) {
        try {
            p.SetProcessIndex(bad);
            // Reached only when no exception was thrown; the index is added to the message to tell
            // which one got through.
            ADD_FAILURE() << bad;
        } catch (const EQELException& e) {
            EXPECT_EQ(std::string(e.what()), "SetProcessIndex(Invalid ProcessIndex)");
        }
    }
    EXPECT_EQ(p.GetCondiFrameClassID(), 0x12120053u);
}

TEST_F(PDDBillModelTest, BatchFrameOpensTheConditionScreenForStarting) {
    std::vector<TK8JXCPDDBillProcessInfo> asked;
    session.Service(StockServiceID)
        .AnswerCall<TK8JXCPDDBillProcessInfo>([&](TK8JXCPDDBillProcessInfo& rec, TQELSimpleCallContext& call) {
            asked.push_back(rec);
            auto& rs = call.AddRecordSet();
            rs.AddField("RwID", dtInteger);
            rs.AddField("BillTag", dtInteger);
            rs.AddField("BillCode", dtString);
            rs.AppendRow({Variant(7), Variant(fmt.RwID), Variant("PD007")});
            // Tells the frame which answer columns hold the bill id and the bill tag. Those two
            // have empty captions, and the third column carries the bill code.
            rec.BillIDIndex = 0;
            rec.BillTagIndex = 1;
            rec.Captions = {"", "", "单据编号"};
        });
    // Announced before ShowFrame, because opening the batch frame already brings up the condition
    // screen.
    user.ExpectModalFrame(cls_PDDProcessFilterCondiFrame, [](TQELClientBaseFrame& f) {
        auto& d = dynamic_cast<TPDDProcessFilterCondiFrame&>(f);
        EXPECT_EQ(d.Caption(), "过滤条件设置");
        EXPECT_FALSE(d.BillStatusPanel.Visible());
        EXPECT_EQ(d.StoreLabel.Caption(), "仓库：");
        d.BillCodeFromEdit.UserSetValue("PD001");
        // Store and person are typed as codes; the request further down carries their ids, 1 and
        // 1, from the rows seeded in the constructor.
        d.StoreEdit.UserSetValue("01");
        d.FZREdit.UserSetValue("01");
        d.OkButton.UserClick();
    });
    // The last argument is the class id of the processor and decides which kind of bill the
    // general batch frame works on. The cast gives null for any other frame, which the assertion
    // below catches.
    auto* frame = dynamic_cast<trade_common_client::TBillProcessFrame*>(
        GetFrameMgr().ShowFrame(nullptr, nullptr, 0x11f2001f, nullptr, int(TK8JXCPDDBillProcessor::K8ClassID)));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Caption(), "盘点处理");
    EXPECT_EQ(frame->ProcessAction.Caption(), "启动盘点");
    ASSERT_EQ(asked.size(), 1u);
    // Status 0 follows from the processor's default index 1 and is not typed by the user; the
    // status panel is hidden in this screen.
    EXPECT_EQ(asked[0].BillState, 0);
    EXPECT_EQ(asked[0].Condi.StoreID, 1);
    EXPECT_EQ(asked[0].Condi.FZRID, 1);
    EXPECT_EQ(asked[0].Condi.BillCodeFrom, "PD001");
    // Column 2 is the captioned bill code and row 1 the first row below the header, so the answer
    // has reached the grid.
    EXPECT_EQ(frame->fAuditDataGridView.Cells(2, 1), "PD007");
    user.Verify();
}

}  // namespace test_PDDBillModel
