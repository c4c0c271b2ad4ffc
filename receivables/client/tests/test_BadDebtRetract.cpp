// The bad-debt recovery: the receipt and the write-offs chosen through the
// picker, the amounts typed into the detail grid, the total against the
// receipt, the audit's one request and the group delete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Frame_Receivables_BadDebt_BillSelection.h"
#include "K8_Frame_Receivables_BadDebt_Retract.h"
#include "K8_Util_Receivables_BadDebt.h"
#include "K8_Util_Receivables_Interface.h"
#include "RcvFixture.h"
#include "platform/data/optstore.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"

namespace test_BadDebtRetract {

using namespace receivables_client;
namespace rj = platform::receivables_jobs;
using platform::Currency;
using receivables_testkit::RcvErrorOf;
using RetractJob = rj::TYSBadDebtRetractJob;
using OccurJob = rj::TYSBadDebtOccurJob;

class RcvBadDebtRetractTest : public ::testing::Test {
protected:
    RcvBadDebtRetractTest() {
        receivables_testkit::PrepareBadDebtData(f);

        receipt = Label(rj::tbl_YS_GatheringBill1).CreateEmptyCacheItem();
        receipt->FieldByColumnID(skcol::RwID).SetAsInteger(701);
        receipt->FieldByColumnID(skcol::BillCode).SetAsString("SK001");
        receipt->FieldByColumnID(skcol::CurrencyID).SetAsInteger(1);
        receipt->FieldByColumnID(skcol::ExchangeRate).SetAsFloat(1);
        receipt->FieldByColumnID(skcol::Balance).SetAsFloat(100);
        receipt->FieldByColumnID(skcol::AvailBalance).SetAsFloat(100);
        receipt->FieldByColumnID(skcol::BwbBalance).SetAsFloat(100);
        receipt->FieldByColumnID(skcol::CreditKMID).SetAsInteger(11);
        receipt->FieldByColumnID(skcol::DeptID).SetAsInteger(3);
        receipt->FieldByColumnID(skcol::ManID).SetAsInteger(4);
        AddOccur(11, 1, 80, "YS001");
        AddOccur(12, 2, 50, "YS002");

        f.rcv.Answer<RetractJob>(rj::jm_BadDebtRetract_Load, [this](RetractJob& j) {
            j.AddRecordSet(f.session.Database()->Query("select * from YS_BadDebtProcess where 1 = 0"));
        });
        f.rcv.Answer<RetractJob>(rj::jm_BadDebtRetract_Receipts, [this](RetractJob& j) {
            log.push_back("receipt");
            j.Add(Copy(rj::tbl_YS_GatheringBill1, *receipt));
        });
        f.rcv.Answer<RetractJob>(rj::jm_BadDebtRetract_OpenOccurs, [this](RetractJob& j) {
            for (auto& o : occurs) j.Add(Copy(rj::tbl_YS_BadDebtProcess, *o));
        });
        f.rcv.Answer<RetractJob>(rj::jm_BadDebtRetract_GroupOccurs, [this](RetractJob& j) {
            log.push_back("groups");
            for (int32_t g : j.Data.GroupIDs)
                for (auto& o : occurs)
                    if (o->FieldByColumnID(bpcol::GroupID).AsInteger() == g) j.Add(Copy(rj::tbl_YS_BadDebtProcess, *o));
        });
        f.rcv.Answer<RetractJob>(rj::jm_BadDebtRetract_Save, [this](RetractJob& j) {
            log.push_back("records");
            for (int i = 0; i < j.Count(); ++i) {
                auto& r = j.ItemAs<TK8CacheItem>(i);
                if (r.FieldByColumnID(bpcol::RwID).AsInteger() <= 0) r.FieldByColumnID(bpcol::RwID).SetAsInteger(nextID++);
            }
        });
        f.rcv.Answer<RetractJob>(rj::jm_BadDebtRetract_SaveReceipt, [this](RetractJob& j) {
            log.push_back("receipt saved");
            receipt->AssignSelfAndSub(j.ItemAs<TK8CacheItem>(0));
        });
        f.rcv.Answer<RetractJob>(rj::jm_BadDebtRetract_Delete, [this](RetractJob& j) {
            log.push_back("delete " + std::to_string(j.Count()));
        });
        f.rcv.Answer<OccurJob>(rj::jm_BadDebtOccur_Settings, [this](OccurJob& j) {
            log.push_back("settings");
            auto s = Label(rj::tbl_YS_BadDebtBalanceMain).CreateEmptyCacheItem();
            s->FieldByColumnID(bdcol::ZBKM).SetAsInteger(5);
            s->FieldByColumnID(bdcol::Recoveries).SetAsFloat(10);
            j.Add(std::move(s));
        });
        f.rcv.Answer<OccurJob>(rj::jm_BadDebtOccur_SaveSetting, [this](OccurJob&) { log.push_back("setting"); });
        f.rcv.Answer<OccurJob>(rj::jm_BadDebtOccur_Save, [this](OccurJob&) { log.push_back("write-offs"); });
        f.rcv.Answer<rj::TKeepAccountsJob>(rj::jm_KeepAccountsJob_Post,
                                           [this](rj::TKeepAccountsJob&) { log.push_back("posting"); });
        f.rcv.Answer<rj::TCAVCourseJob>(rj::jm_CAVCourse_Save, [this](rj::TCAVCourseJob&) { log.push_back("course"); });
        f.finance.Answer<platform::TMiddlePzJob>(platform::mpmCreate,
                                                 [this](platform::TMiddlePzJob&) { log.push_back("voucher"); });
        frame.RegisterObjFilter();
    }
    ~RcvBadDebtRetractTest() override {
        if (model) model->Finalize();
        frame.UnregisterObjFilter();
        platform::GetFrameMgr().CloseAll();
    }

    const platform::TQELDBTableLabel& Label(uint32_t id) { return *f.Module().TableLabelOfID(id, true); }
    std::unique_ptr<TK8CacheItem> Copy(uint32_t table, const TK8CacheItem& row) {
        auto c = Label(table).CreateEmptyCacheItem();
        c->AssignSelfAndSub(row);
        return c;
    }
    void AddOccur(int32_t id, int32_t group, double remain, const char* code) {
        occurs.push_back(Label(rj::tbl_YS_BadDebtProcess).CreateEmptyCacheItem());
        TK8CacheItem& o = *occurs.back();
        o.FieldByColumnID(bpcol::RwID).SetAsInteger(id);
        o.FieldByColumnID(bpcol::GroupID).SetAsInteger(group);
        o.FieldByColumnID(bpcol::TotalSum).SetAsFloat(remain);
        o.FieldByColumnID(bpcol::RemainSum).SetAsFloat(remain);
        o.FieldByColumnID(bpcol::AvailSum).SetAsFloat(remain);
        o.FieldByColumnID(bpcol::BillCode).SetAsString(code);
        o.FieldByColumnID(bpcol::IsAudit).SetAsInteger(1);
    }
    TBadDebtRetractTransactor& Open() {
        model = std::make_unique<TBadDebtRetractTransactor>(&frame);
        model->Initialize(&frame);
        model->SetMainGrid(&main);
        model->SetItemGrid(&items);
        model->InitializeTransactor();
        return *model;
    }
    // 增加, customer 甲公司, the receipt, then the write-offs of the rows ticked.
    void AddReceipt() {
        model->DoAddNewRetract();
        model->Current().FieldByColumnID(bpcol::KHID).SetAsInteger(1);
        Pick({1});
        model->DoChooseSKBill();
        f.User().Verify();
    }
    void Pick(std::vector<int> rows) {
        f.User().ExpectModalFrame(TFrmBillSelection::K8ClassID, [rows](platform::TQELClientBaseFrame& fr) {
            auto& p = dynamic_cast<TFrmBillSelection&>(fr);
            for (int r : rows) p.Selector()->SetSelected(r, true);
            p.Execute("确定(&O)");
        });
    }
    std::string ChooseOccurs(std::vector<int> rows) {
        Pick(rows);
        std::string error = RcvErrorOf([&] { model->DoChooseBadDebt(); });
        f.User().Verify();
        return error;
    }

    receivables_testkit::TRcvFixture f;
    platform::TBaseDataPicker picker;
    platform::TK8ClientBaseFrame frame;
    platform::TK8GridView main, items;
    std::unique_ptr<TBadDebtRetractTransactor> model;
    std::unique_ptr<TK8CacheItem> receipt;
    std::vector<std::unique_ptr<TK8CacheItem>> occurs;
    std::vector<std::string> log;
    int32_t nextID = 200;
};

TEST_F(RcvBadDebtRetractTest, WriteOffsBelowTheReceiptAreRefusedAtTheChoice) {
    occurs.clear();
    AddOccur(11, 1, 30, "YS001");
    AddOccur(12, 2, 50, "YS002");
    Open();
    EXPECT_EQ(RcvErrorOf([&] { model->DoChooseBadDebt(); }), "请先选择一收款单!");
    AddReceipt();
    EXPECT_EQ(model->Current().FieldByColumnID(bpcol::RemainSum).AsFloat(), 100);
    // The refusal is shown over the picker, which stays open until cancelled.
    f.User().ExpectModalFrame(TFrmBillSelection::K8ClassID, [this](platform::TQELClientBaseFrame& fr) {
        auto& p = dynamic_cast<TFrmBillSelection&>(fr);
        p.Selector()->SetSelected(1, true);
        p.Selector()->SetSelected(2, true);
        f.User().ExpectError("当前收款单金额为:100.00\r\n您选择的坏账总额为:80.00\r\n您至少还应选择20.00的坏账金额!");
        p.Execute("确定(&O)");
        EXPECT_TRUE(p.ParentForm()->IsOpen());
        p.Execute("取消(&C)");
    });
    EXPECT_EQ(RcvErrorOf([&] { model->DoChooseBadDebt(); }), "");
    f.User().Verify();
    EXPECT_EQ(model->Chosen().Count(), 0);
    EXPECT_EQ(model->SelectType(), rstNone);
}

TEST_F(RcvBadDebtRetractTest, AmountsTypedAndTheTotalAgainstTheReceipt) {
    Open();
    AddReceipt();
    // The picker lists the service's rows from the last to the first.
    EXPECT_EQ(ChooseOccurs({1, 2}), "");
    ASSERT_EQ(model->Chosen().Count(), 2);
    EXPECT_EQ(items.Cells(2, 1), "YS001");
    EXPECT_EQ(items.Cells(3, 1), "80.00");
    EXPECT_EQ(items.Cells(4, 1), "80");
    EXPECT_EQ(items.Cells(4, 2), "50");
    struct Case {
        int Row;
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {1, "0", "您录入的坏账金额不能为负数!"},
        {1, "-5", "您录入的坏账金额不能为负数!"},
        {1, "abc", "您录入的坏账金额不能为负数!"},
        {1, "80.01", "您所设置的金额不得大于坏账金额，请重新输入!"},
        {2, "50.01", "您所设置的金额不得大于坏账金额，请重新输入!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RcvErrorOf([&] { items.UserEditCell(4, c.Row, c.Text); }), c.Message) << c.Text;
    }
    EXPECT_EQ(items.Cells(4, 1), "80");
    EXPECT_EQ(model->CalcTotalSum(), Currency::FromInt(130));
    log.clear();
    EXPECT_EQ(RcvErrorOf([&] { model->DoSaveCurrChange(); }),
              "您所设置的坏账总额必须等于收款单余额!\r\n当前总额:130.00\r\n收款单余额:100.00\r\n差额:-30.00");
    EXPECT_TRUE(log.empty());
    items.UserEditCell(4, 1, "50");
    model->DoSaveCurrChange();
    EXPECT_EQ(log, (std::vector<std::string>{"records", "records", "receipt saved"}));
    EXPECT_EQ(receipt->FieldByColumnID(skcol::AvailBalance).AsFloat(), 0);
    const auto& saved = f.rcv.Sent<RetractJob>(rj::jm_BadDebtRetract_Save);
    ASSERT_EQ(saved.size(), 2u);
    ASSERT_EQ(saved[0]->Count(), 2);
    auto& first = const_cast<TK8CacheItem&>(saved[0]->ItemAs<TK8CacheItem>(0));
    EXPECT_EQ(first.FieldByColumnID(bpcol::RecordType).AsInteger(), bddrtRetract);
    EXPECT_EQ(first.FieldByColumnID(bpcol::GroupID).AsInteger(), 1);
    EXPECT_EQ(first.FieldByColumnID(bpcol::RemainSum).AsFloat(), 50);
    EXPECT_EQ(first.FieldByColumnID(bpcol::SrcBillID).AsInteger(), 701);
    auto& firstOccur = const_cast<TK8CacheItem&>(saved[1]->ItemAs<TK8CacheItem>(0));
    EXPECT_EQ(firstOccur.FieldByColumnID(bpcol::AvailSum).AsFloat(), 30);
    EXPECT_EQ(model->Records().Count(), 2);
    EXPECT_EQ(main.Cells(5, 2), "50.00");
}

TEST_F(RcvBadDebtRetractTest, TheAuditBooksTheGroupInOneRequest) {
    Open();
    AddReceipt();
    ChooseOccurs({1, 2});
    items.UserEditCell(4, 1, "50");  // of 80: partial
    model->DoSaveCurrChange();       // and 50 of 50: in full
    log.clear();
    model->DoAuditRetract();
    EXPECT_EQ(log, (std::vector<std::string>{"receipt", "settings", "setting", "receipt saved", "write-offs", "posting",
                                             "voucher", "records", "course"}));
    const auto& w = f.rcv.LastSent<OccurJob>(rj::jm_BadDebtOccur_Save);
    ASSERT_EQ(w.Count(), 2);
    auto& w1 = const_cast<TK8CacheItem&>(w.ItemAs<TK8CacheItem>(0));
    auto& w2 = const_cast<TK8CacheItem&>(w.ItemAs<TK8CacheItem>(1));
    EXPECT_EQ(w1.FieldByColumnID(bpcol::RemainSum).AsFloat(), 30);
    EXPECT_EQ(w1.FieldByColumnID(bpcol::Completed).AsInteger(), 0);
    EXPECT_EQ(w2.FieldByColumnID(bpcol::RemainSum).AsFloat(), 0);
    EXPECT_EQ(w2.FieldByColumnID(bpcol::Completed).AsInteger(), 1);
    const auto& rows = f.rcv.LastSent<RetractJob>(rj::jm_BadDebtRetract_Save);
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(const_cast<TK8CacheItem&>(rows.ItemAs<TK8CacheItem>(0)).FieldByColumnID(bpcol::IsAudit).AsInteger(), 1);
    EXPECT_EQ(const_cast<TK8CacheItem&>(rows.ItemAs<TK8CacheItem>(1)).FieldByColumnID(bpcol::Completed).AsInteger(), 1);
    const auto& setting = f.rcv.LastSent<OccurJob>(rj::jm_BadDebtOccur_SaveSetting).ItemAs<TK8CacheItem>(0);
    EXPECT_EQ(const_cast<TK8CacheItem&>(setting).FieldByColumnID(bdcol::Recoveries).AsFloat(), 110);
    EXPECT_EQ(receipt->FieldByColumnID(skcol::Balance).AsFloat(), 0);
    EXPECT_EQ(receipt->FieldByColumnID(skcol::SettledMoney).AsFloat(), 100);
    EXPECT_EQ(receipt->FieldByColumnID(skcol::CAVState).AsInteger(), 2);
    const auto& posting = f.rcv.LastSent<rj::TKeepAccountsJob>(rj::jm_KeepAccountsJob_Post).ItemAs<rj::TKeepAccounts>(0);
    EXPECT_EQ(posting.Data.Money, 100);
    EXPECT_EQ((std::vector<int>{posting.Data.Flag1, posting.Data.Flag2, posting.Data.Flag3}),
              (std::vector<int>{0, 0, 0}));
    const auto& pz = f.finance.LastSent<platform::TMiddlePzJob>(platform::mpmCreate).ItemAs<platform::TMiddlePz>(0);
    ASSERT_EQ(pz.Count(), 2);
    EXPECT_EQ(pz.Items(0).Data.KmID, 11);
    EXPECT_EQ(pz.Items(0).Data.Direction, 1);
    EXPECT_EQ(pz.Items(1).Data.KmID, 5);
    EXPECT_EQ(pz.Items(1).Data.Summary, "坏账收回");
    EXPECT_EQ(pz.Items(1).Data.OrgnAmount, Currency::FromInt(100));
    auto& course = const_cast<TK8CacheItem&>(
        f.rcv.LastSent<rj::TCAVCourseJob>(rj::jm_CAVCourse_Save).ItemAs<TK8CacheItem>(0));
    EXPECT_EQ(course.FieldByColumnID(36).AsInteger(), 45);
    EXPECT_EQ(course.FieldByColumnID(43).AsInteger(), 701);
    EXPECT_EQ(course.FieldByColumnID(42).AsInteger(), 39);
    EXPECT_EQ(main.Cells(10, 2), "是");
    EXPECT_TRUE(model->GetHasAudit());
}

TEST_F(RcvBadDebtRetractTest, AGroupIsDeletedWholeAndAFailureIsTold) {
    Open();
    AddReceipt();
    ChooseOccurs({1, 2});
    items.UserEditCell(4, 1, "50");
    model->DoSaveCurrChange();
    ASSERT_EQ(model->Records().Count(), 2);
    main.FocusCell(2, 3);
    // A failing deletion puts the rows back and says why.
    f.rcv.Fail<RetractJob>(rj::jm_BadDebtRetract_Delete, "收回记录已被他人修改。");
    f.User().ExpectMessage("你确定要删除这笔坏账收回记录吗?\r\n(来源收款单的所有收回记录都将被删除!)", platform::mrYes);
    EXPECT_EQ(RcvErrorOf([&] { model->DoDelRetract(); }), "收回记录已被他人修改。");
    f.User().Verify();
    EXPECT_EQ(model->Records().Count(), 2);
    EXPECT_EQ(main.RowCount(), 4);
    f.rcv.Answer<RetractJob>(rj::jm_BadDebtRetract_Delete, [this](RetractJob& j) {
        log.push_back("delete " + std::to_string(j.Count()));
    });
    log.clear();
    main.FocusCell(2, 2);
    f.User().ExpectMessage("你确定要删除这笔坏账收回记录吗?\r\n(来源收款单的所有收回记录都将被删除!)", platform::mrYes);
    model->DoDelRetract();
    f.User().Verify();
    EXPECT_EQ(log, std::vector<std::string>{"delete 2"});
    EXPECT_EQ(model->Records().Count(), 0);
    EXPECT_EQ(main.RowCount(), 3);
}

TEST_F(RcvBadDebtRetractTest, AFailedSaveReservesNothingTwice) {
    Open();
    AddReceipt();
    ChooseOccurs({1, 2});
    items.UserEditCell(4, 1, "50");
    f.rcv.Fail<RetractJob>(rj::jm_BadDebtRetract_SaveReceipt, "收款单已被他人修改。");
    EXPECT_EQ(RcvErrorOf([&] { model->DoSaveCurrChange(); }), "收款单已被他人修改。");
    EXPECT_EQ(model->Receipt().FieldByColumnID(skcol::AvailBalance).AsFloat(), 100);
    EXPECT_EQ(model->Chosen().ItemAs<TK8CacheItem>(0).FieldByColumnID(bpcol::AvailSum).AsFloat(), 80);
    EXPECT_EQ(model->Current().Count(), 2);
    f.rcv.Answer<RetractJob>(rj::jm_BadDebtRetract_SaveReceipt, [](RetractJob&) {});
    model->DoSaveCurrChange();
    const auto saves = f.rcv.Sent<RetractJob>(rj::jm_BadDebtRetract_Save);
    ASSERT_FALSE(saves.empty());
    const auto& occurSave = saves.back();
    EXPECT_EQ(const_cast<TK8CacheItem&>(occurSave->ItemAs<TK8CacheItem>(0)).FieldByColumnID(bpcol::AvailSum).AsFloat(),
              30);
}

TEST_F(RcvBadDebtRetractTest, AnAuditedGroupRecoveredInFullOpensAgain) {
    Open();
    AddReceipt();
    ChooseOccurs({1, 2});
    items.UserEditCell(4, 1, "50");
    model->DoSaveCurrChange();
    model->DoAuditRetract();
    // The write-offs are recovered now; another receipt's row, then this one again.
    for (auto& o : occurs) o->FieldByColumnID(bpcol::RemainSum).SetAsFloat(0);
    model->Current().FieldByColumnID(bpcol::SrcBillID).SetAsInteger(0);
    log.clear();
    EXPECT_EQ(RcvErrorOf([&] { model->MainGridAfterSelectCell(nullptr, 2, 2); }), "");
    EXPECT_EQ(log, (std::vector<std::string>{"receipt", "groups"}));
    EXPECT_EQ(model->Chosen().Count(), 2);
    EXPECT_EQ(items.Cells(4, 1), "50");
    EXPECT_EQ(items.Cells(4, 2), "50");
}

TEST_F(RcvBadDebtRetractTest, TheHomeCurrencyAmountFollowsTheConversionMethod) {
    receipt->FieldByColumnID(skcol::CurrencyID).SetAsInteger(2);
    receipt->FieldByColumnID(skcol::ExchangeRate).SetAsFloat(2);
    Open();
    AddReceipt();
    ChooseOccurs({1, 2});
    items.UserEditCell(4, 1, "50");
    model->DoSaveCurrChange();
    const auto& saved = f.rcv.Sent<RetractJob>(rj::jm_BadDebtRetract_Save);
    auto& first = const_cast<TK8CacheItem&>(saved[0]->ItemAs<TK8CacheItem>(0));
    EXPECT_EQ(first.FieldByColumnID(bpcol::BwbRemainSum).AsFloat(), 25);  // divided: method 6
}

TEST_F(RcvBadDebtRetractTest, AnOwnerThatIsNoClientFrameIsRefused) {
    platform::TComponent plain;
    EXPECT_EQ(RcvErrorOf([&] { TBadDebtRetractTransactor m(&plain); }), "NotMatchTransctorOwner");
    TBadDebtRetractTransactor& m = Open();
    EXPECT_EQ(RcvErrorOf([&] { m.GetDataTableID(); }), "GetDataTableID");
}

TEST_F(RcvBadDebtRetractTest, TheScreenRecoversAndAudits) {
    auto* screen = dynamic_cast<TFrmBadDebtRetract*>(
        platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TFrmBadDebtRetract::K8ClassID));
    ASSERT_NE(screen, nullptr);
    TFrmBadDebtRetract& s = *screen;
    auto enabled = [&](platform::TAction& a) {
        s.UpdateActions();
        return a.Enabled();
    };
    EXPECT_EQ(s.Caption(), "坏账收回");
    EXPECT_EQ(s.GvRetract.Cells(5, 1), "收回金额");
    EXPECT_FALSE(enabled(s.ActChooseSKBill));
    s.Execute("增加");
    EXPECT_TRUE(enabled(s.ActChooseSKBill));
    EXPECT_FALSE(s.PnlReceipt.Enabled());
    s.BueKH.UserSetValue("01");
    Pick({1});
    s.Execute("收款单");
    f.User().Verify();
    EXPECT_EQ(s.EdtBillCode.Text(), "SK001");
    EXPECT_EQ(s.CurBillYE.Value(), 100);
    Pick({1, 2});
    s.Execute("坏账");
    f.User().Verify();
    EXPECT_EQ(s.GvBadDebtList.RowCount(), 3);
    s.GvBadDebtList.UserEditCell(4, 1, "50");
    s.Execute("保存");
    EXPECT_EQ(s.EditState(), bdbfaDisable);
    EXPECT_EQ(s.GvRetract.RowCount(), 4);
    EXPECT_TRUE(enabled(s.ActAudit));
    log.clear();
    s.Execute("审核");
    EXPECT_EQ(log.size(), 9u);
    EXPECT_FALSE(enabled(s.ActAudit));
    EXPECT_FALSE(enabled(s.ActDel));
    platform::GetFrameMgr().CloseAll();
}

}  // namespace test_BadDebtRetract
