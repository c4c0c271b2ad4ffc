// Payee and own-funds bank accounts, own-funds projects and the own-funds
// year closing: the entry order, repeated names, mnemonics, the new row's
// unit, the closing buttons by the record count, the "已请款" block and the
// undo refusals, and the year of a saved project.

#include <gtest/gtest.h>

#include "K8_Frame_Details_SKZH.h"
#include "K8_Frame_Details_ZYZJXM.h"
#include "K8_Frame_Details_ZYZJYHZH.h"
#include "K8_Frame_Supply_SKZH.h"
#include "K8_Frame_Supply_ZYZJXM.h"
#include "K8_Frame_Supply_ZYZJYHZH.h"
#include "K8_Frame_ZYZJ_NDJZ.h"
#include "K8_TBLB_JZZF.h"
#include "K8_Util_BaseDataDetails.h"
#include "K8_job_JZZF.h"
#include "K8_job_ZYZJ.h"
#include "platform/billdesign/billview.h"
#include "platform/data/tablelabel.h"
#include "platform/local/basedataservice.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

namespace test_own_funds_screens {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;

namespace {

// A plain struct rather than a gtest fixture, so that one test can build several sessions in turn,
// each with its own settings. The service reference comes from the session, which therefore has to
// be declared before it.
struct OwnFundsFixture {
    platform::testing::TTestSession session;
    TBaseDataService baseData;
    TFakeService& service;

    explicit OwnFundsFixture(TAppSettings settings = {})
        : session(std::move(settings)), service(session.Service(JZZFServiceID)) {
        // "insert or replace" overwrites a unit 1 that is already there instead of failing on its
        // key.
        session.Database()->Execute("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid) values (1, '001', '本单位', 1, '{00000000-0000-0000-0000-000000000001}')");
        session.Login(EncodeDate(2026, 5, 10), 1);
    }
    // The destructor body runs before the members are destroyed, so the frames close while the
    // session and the service still exist. Frame pointers got from Open are invalid afterwards.
    ~OwnFundsFixture() { GetFrameMgr().CloseAll(); }
    // The frame manager keeps the frame, and callers must not delete it. A frame of another class
    // gives a null pointer, which is why most tests assert on the result.
    template <class F>
    F* Open(ClassID id) {
        return dynamic_cast<F*>(GetFrameMgr().ShowFrame(nullptr, nullptr, id));
    }
    std::string Value(const std::string& sql) { return session.Database()->QueryValue(sql).AsString(); }
    // Call this before opening the closing frame, whose buttons depend on the count. The count is
    // captured by value because the handler runs after this method has returned.
    void CountAnswer(int count) {
        service.Answer<TNDJZJob>(jm_NDJZ_GetRecordCount, [count](TNDJZJob& job) {
            job.Data.NDCount = count;
            job.Data.IsSucceed = true;
        });
    }
};

// Records the bill references and answers them.
class TReferenceProbe : public TQELFilterParticipant {
public:
    // The probe takes part in filtering from construction to destruction, so it has to be alive
    // when the action under test runs.
    TReferenceProbe() { RegisterObjFilter(); }
    ~TReferenceProbe() override { UnregisterObjFilter(); }
    // The base class makes its definitions first, then bill references are routed to Seen.
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &TReferenceProbe::Seen);
    }
    std::vector<TBillReferenceData> Seen_;
    void Seen(TQELFilterEvent& e, TBillReferenceFilterAtom& atom) {
        // Events in another mode pass by unrecorded and unhandled.
        if (e.Mode != 0) return;
        // Stores a copy, so the test can examine the data after the atom is gone.
        Seen_.push_back(atom.Data);
        e.Handled = true;
    }
};

// Builds a detached row with a single column filled. The caller owns it, and nothing is written to
// the database.
std::unique_ptr<TK8CacheItem> Row(uint32_t table, const char* column, const char* value) {
    auto row = TableLabelByID(table).CreateEmptyCacheItem();
    row->FieldByName(column).SetAsString(value);
    return row;
}

}  // namespace

TEST(PayeeAccounts, EntryOrderIgnoresTextsThatAreNoWholeNumber) {
    struct Case {
        std::vector<const char*> values;
        int64_t next;
    };
    // The next order is the largest whole number plus one: among "3", "10" and "-4" it is 10 + 1 =
    // 11, with "abc" and "2.5" passed over. Without a usable number it is 1. A lone "-4" gives -3,
    // so negative values are not raised to zero.
    const Case cases[] = {
        {{}, 1},
        {{"abc", "", "2.5"}, 1},
        {{"3", "abc", "10", "2.5", "-4"}, 11},
        {{"-4"}, -3},
    };
    OwnFundsFixture f;
    for (const auto& c : cases) {
        // This vector owns the rows while the other holds plain pointers to them. Growing it moves
        // the owners but not the rows, so the pointers stay valid.
        std::vector<std::unique_ptr<TK8CacheItem>> own;
        std::vector<TK8CacheItem*> rows;
        for (const char* v : c.values) {
            own.push_back(Row(tbl_JC_SKZH, "SX", v));
            rows.push_back(own.back().get());
        }
        EXPECT_EQ(NextEntryOrder(rows, "SX"), c.next) << c.values.size();
    }
}

TEST(PayeeAccounts, MnemonicKeepsTwentyFiveInitials) {
    EXPECT_EQ(MnemonicOf("办公楼"), "BGL");
    std::string name;
    // Thirty characters would give thirty initials; the result stops at 25. The limit counts
    // initials, not bytes of the name.
    for (int i = 0; i < 30; ++i) name += "办";
    EXPECT_EQ(MnemonicOf(name), std::string(25, 'B'));
}

TEST(PayeeAccounts, SavingMovesTheAccountLastAndAcceptsARepeatedName) {
    OwnFundsFixture f;
    auto& db = *f.session.Database();
    db.Execute("insert into JC_SKZH (RwID, StdCode, StdName, SKRQC, SKRZH, SX, OrgID) values "
               "(1, '6222001', '甲公司', '甲公司', '6222001', '1', 1), (2, '6222002', '乙公司', '乙公司', '6222002', 'x', 1), "
               "(3, '6222003', '丙公司', '丙公司', '6222003', '2', 1)");
    auto* supply = f.Open<TFrmSKZHSupply>(0x13220037);
    ASSERT_NE(supply, nullptr);
    ASSERT_EQ(supply->tvStruct.RootCount(), 1);
    EXPECT_EQ(supply->tvStruct.Root(0)->Text, "001 本单位");
    EXPECT_EQ(supply->CurOrgCode, "001");
    // The first account edited and saved goes behind all others.
    ASSERT_EQ(supply->ListedRows().size(), 3u);
    supply->gvList.FocusCell(1, 1);
    // The handler must be registered before the action, because it operates the dialog while the
    // modal call is still running.
    f.session.User().ExpectModalFrame(0x13220038, [](TQELClientBaseFrame& frame) {
        auto& detail = dynamic_cast<TFrmSKZHDetail&>(frame);
        EXPECT_EQ(detail.GetFrameHeight(), 250);
        detail.LEKHYH->SetText("工商银行");
        detail.Execute("btnSave");
    });
    supply->ActEditItemExecute();
    f.session.User().Verify();
    // The orders were "1", "x" and "2". With "x" ignored the largest is 2, so the saved account
    // gets 3.
    EXPECT_EQ(f.Value("select SX from JC_SKZH where RwID = 1"), "3");
    // Neither the insert nor the dialog handler sets this flag, so saving fills in the "N".
    EXPECT_EQ(f.Value("select MJ_BZ from JC_SKZH where RwID = 1"), "N");
    EXPECT_EQ(f.Value("select KHYHQC from JC_SKZH where RwID = 1"), "工商银行");

    // A new account of the same payee name is accepted; name and code follow the payee.
    supply->tvStruct.SetSelected(supply->tvStruct.Root(0));
    f.session.User().ExpectModalFrame(0x13220038, [](TQELClientBaseFrame& frame) {
        auto& detail = dynamic_cast<TFrmSKZHDetail&>(frame);
        EXPECT_EQ(detail.LBEOrg->Text(), "001");
        EXPECT_EQ(detail.LBEOrg->Caption(), "本单位");
        detail.LESKR->SetText("乙公司");
        // The mnemonic follows as soon as the payee is entered, before saving.
        EXPECT_EQ(detail.LEZJM->Text(), "YGS");
        detail.LESKRZH->SetText("6222009");
        detail.Execute("btnSave");
    });
    supply->ActAddItemExecute();
    f.session.User().Verify();
    EXPECT_EQ(f.Value("select count(*) from JC_SKZH where StdName = '乙公司'"), "2");
    // The edited account now holds order 3, so the new one gets 4. Its code is the account number
    // typed in, as the handler enters no separate code.
    EXPECT_EQ(f.Value("select SX || '|' || StdCode || '|' || ShrtNm || '|' || OrgID from JC_SKZH where StdCode = "
                      "'6222009'"),
              "4|6222009|YGS|1");
}

TEST(OwnFundsAccounts, CodeIsTheAccountNumberAndANewRowWithoutUnitHasUnitZero) {
    OwnFundsFixture f;
    auto* supply = f.Open<TFrmZYZJYHZHSupply>(0x13220039);
    ASSERT_NE(supply, nullptr);
    // With no unit selected the dialog shows an empty one and the row is stored with OrgID 0.
    // Saving is not refused.
    supply->tvStruct.SetSelected(nullptr);
    f.session.User().ExpectModalFrame(0x1322003a, [](TQELClientBaseFrame& frame) {
        auto& detail = dynamic_cast<TFrmZYZJYHZHDetail&>(frame);
        EXPECT_EQ(detail.LBEOrg->Text(), "");
        detail.LEName->SetText("基本户");
        detail.LEKHZH->SetText("1100223");
        detail.Execute("btnSave");
    });
    supply->ActAddItemExecute();
    f.session.User().Verify();
    EXPECT_EQ(f.Value("select StdCode || '|' || StdName || '|' || OrgID from JC_ZYZJYHZH"), "1100223|基本户|0");
}

TEST(OwnFundsProjects, NewProjectIsABillOfTheOwnFundsModelAndTheListReloads) {
    OwnFundsFixture f;
    // Declared after the fixture, so it is destroyed and unregistered before the session goes
    // away.
    TReferenceProbe probe;
    auto* supply = f.Open<TFrmZYZJXMSupply>(0x13220103);
    ASSERT_NE(supply, nullptr);
    supply->UpdateActions();
    EXPECT_TRUE(supply->actAdd.Visible());
    EXPECT_FALSE(supply->actEdit.Visible());
    EXPECT_FALSE(supply->actDelete.Visible());
    EXPECT_FALSE(supply->actRefresh.Visible());
    // Inserted after the frame was opened, so the row can appear in the list only if the list is
    // loaded again after the add action.
    f.session.Database()->Execute("insert into JC_ZYZJZJXM (RwID, StdCode, StdName, ZJND) values (7, 'P7', '新项目', '2026')");
    supply->Execute("新增");
    ASSERT_EQ(probe.Seen_.size(), 1u);
    EXPECT_EQ(probe.Seen_[0].ModelClassID, 0x13230036u);
    EXPECT_EQ(probe.Seen_[0].RefKind, 2);
    EXPECT_TRUE(probe.Seen_[0].ShowFlag1);
    EXPECT_EQ(probe.Seen_[0].FormatID, 0);
    // Reloaded afterwards: the project stored meanwhile is listed.
    EXPECT_EQ(supply->ListedRows().size(), 1u);
}

TEST(OwnFundsProjects, ASavedProjectTakesTheCurrentYearOrMinus9999) {
    // Without year rows the project gets -9999. With them it gets 2026, the year flagged "Y" in
    // DQNDBZ, and not 2025. The stored 2020 is replaced in both runs.
    for (bool withYear : {false, true}) {
        SCOPED_TRACE(withYear);
        OwnFundsFixture f;
        auto& db = *f.session.Database();
        db.Execute("insert into JC_ZYZJZJXM (RwID, StdCode, StdName, ZJND) values (7, 'P7', '办公楼', '2020')");
        if (withYear)
            db.Execute("insert into ZYZJ_NDJZ (RwID, ZtYear, NJZT, DQNDBZ) values (1, 2025, 'Y', 'N'), "
                       "(2, 2026, 'N', 'Y')");
        auto row = TableLabelByID(tbl_JC_ZYZJZJXM).CreateEmptyCacheItem();
        // The dialog edits a copy of the stored row. The atom holds just a pointer to it, so the
        // copy has to outlive the modal call.
        row->Assign(*f.session.Context().GetBaseDataProvider(tbl_JC_ZYZJZJXM).FindByRwID(7));
        TBaseDataEditAtom atom;
        atom.Row = row.get();
        f.session.User().ExpectModalFrame(0x13220101, [](TQELClientBaseFrame& frame) {
            auto& detail = dynamic_cast<TFrmZYZJXMSet&>(frame);
            EXPECT_TRUE(detail.EdtName->ReadOnly);
            EXPECT_EQ(detail.GetFrameHeight(), 220);
            // The box is read-only, yet setting its text from code still takes effect. The new
            // name also renews the mnemonic, BGLWX.
            detail.EdtName->SetText("办公楼维修");
            detail.Execute("btnSave");
        });
        EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x13220101, &atom), 1);
        f.session.User().Verify();
        EXPECT_EQ(f.Value("select ZJND || '|' || ShrtNm from JC_ZYZJZJXM where RwID = 7"),
                  withYear ? "2026|BGLWX" : "-9999|BGLWX");
    }
}

TEST(OwnFundsClosing, ButtonsFollowTheRecordCount) {
    // With no year record only the opening button is enabled, and with one record only the closing
    // button.
    for (int count : {0, 1}) {
        SCOPED_TRACE(count);
        OwnFundsFixture f;
        f.CountAnswer(count);
        auto* frame = f.Open<TK8FrmZYZJNJ>(0x13220102);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Caption(), "自有资金年结");
        EXPECT_EQ(frame->BtnQC.Enabled(), count == 0);
        EXPECT_EQ(frame->BtnNDJZ.Enabled(), count == 1);
        EXPECT_EQ(frame->GridView.RowCount(), 2);  // one empty row
    }
    // The opening year swaps them and lists the year.
    OwnFundsFixture f;
    f.CountAnswer(0);
    // The fake service has to insert the year row itself, since the grid is expected to list it
    // after the click.
    f.service.Answer<TNDJZJob>(jm_NDJZ_QCND, [&f](TNDJZJob& job) {
        f.session.Database()->Execute(
            "insert into ZYZJ_NDJZ (RwID, ZtYear, ZXT, NJZT, DQNDBZ) values (1, 2026, '自有资金', '未年结', 'Y')");
        job.Data.IsSucceed = true;
    });
    auto* frame = f.Open<TK8FrmZYZJNJ>(0x13220102);
    f.session.User().ExpectHint("期初年度配置成功!");
    frame->BtnQC.UserClick();
    f.session.User().Verify();
    // The fake's count answer is still 0 here, so the swap follows from the successful opening,
    // not from a new count.
    EXPECT_FALSE(frame->BtnQC.Enabled());
    EXPECT_TRUE(frame->BtnNDJZ.Enabled());
    EXPECT_EQ(frame->GridView.Cells(1, 1), "2026");
    // The stored flag "Y" is displayed as "是".
    EXPECT_EQ(frame->GridView.Cells(4, 1), "是");
}

TEST(OwnFundsClosing, ARequestedApplicationBlocksTheClosingBeforeAnyQuestion) {
    OwnFundsFixture f;
    // One record enables the closing button, so the click reaches the check for requested
    // applications.
    f.CountAnswer(1);
    f.session.Database()->Execute("insert into ZYZJ_HYTKZJSQ (RwID, ZTMC) values (1, '已请款')");
    auto* frame = f.Open<TK8FrmZYZJNJ>(0x13220102);
    ASSERT_NE(frame, nullptr);
    f.session.User().ExpectHint("有未拨付的行业调控资金申请，无法进行年度结转。");
    frame->BtnNDJZ.UserClick();
    f.session.User().Verify();
    // The hint is the only message expected, and no closing job may have reached the service.
    EXPECT_EQ(f.service.Calls<TNDJZJob>(jm_NDJZ_NDJZ), 0);
}

TEST(OwnFundsClosing, UndoIsRefusedAtOneClosingAndWithoutTheRight) {
    {
        // Each case has its own scope, so its frames are closed and its session is gone before the
        // next one starts. One record is too few for an undo.
        OwnFundsFixture f;
        f.CountAnswer(1);
        auto* frame = f.Open<TK8FrmZYZJNJ>(0x13220102);
        f.session.User().ExpectHint("没有可以反年结的年度,不能反年结!");
        frame->Execute("Ctrl+Alt+F");
        f.session.User().Verify();
        EXPECT_EQ(f.service.Calls<TNDJZJob>(jm_NDJZ_FNJ), 0);
    }
    {
        OwnFundsFixture f(TAppSettings({{"Rights.Deny", "20491"}}));
        // Two records would permit the undo, which leaves the denied right as the reason for the
        // refusal.
        f.CountAnswer(2);
        auto* frame = f.Open<TK8FrmZYZJNJ>(0x13220102);
        f.session.User().ExpectHint("没有当前操作的权限。");
        frame->Execute("Ctrl+Alt+F");
        f.session.User().Verify();
        EXPECT_EQ(f.service.Calls<TNDJZJob>(jm_NDJZ_FNJ), 0);
    }
    OwnFundsFixture f;
    f.CountAnswer(2);
    f.service.Answer<TNDJZJob>(jm_NDJZ_FNJ, [](TNDJZJob& job) { job.Data.IsSucceed = true; });
    auto* frame = f.Open<TK8FrmZYZJNJ>(0x13220102);
    // The question comes first and is answered with yes. The success hint follows once the job has
    // reported success.
    f.session.User()
        .ExpectAsk("将要进行反年结,反年结后本年度的业务数据将全部删除,是否继续?", true)
        .ExpectHint("反年结成功!");
    frame->Execute("Ctrl+Alt+F");
    f.session.User().Verify();
    // The count goes from 2 to 1 although the fake service would still answer 2, so the frame does
    // not take it from a repeated query.
    EXPECT_EQ(frame->RecordCount(), 1);
}

}  // namespace test_own_funds_screens
