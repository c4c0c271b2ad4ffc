// The asset query and analysis screens: every kind opens by its class
// identifier, asks its condition and runs; the condition screens' bindings,
// the detail check, the drill-downs and the condition objects they hand
// over; the layered and edition card queries; the forecast and the history
// with the rows the module service answers.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "K8_Frame_ASSET_Qalys.h"
#include "K8_Frame_ASSET_Qalys_Trees.h"
#include "K8_Util_ASSET_QalysAnswers.h"
#include "QalysFixture.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace test_QalysScreens {

using namespace assets_client;
using assets_client::testkit::TQalysFixture;
using platform::TQELClientBaseFrame;

namespace {

// Shared base of the tests below. gtest builds a new object for each test, so `f`, with its
// session, database and scripted user, starts over every time. A test scripts the dialogs it
// expects on `f.session.User()`, opens a screen through Open, and reads the grid back with Column,
// FirstDataRow and TotalOf.
class QalysScreenTest : public ::testing::Test {
public:
    // The module calls are answered in process by AnswerForecast and AnswerCardHistory, the same
    // functions some tests call directly. A screen under test therefore shows rows worked out from
    // the fixture's own database, not canned ones.
    void SetUp() override {
        f.service.AnswerCall<assets_jobs::TK8ASSETForecastSPCData>(
            [this](assets_jobs::TK8ASSETForecastSPCData& rec, platform::TQELSimpleCallContext& call) {
                call.AddRecordSet() = *AnswerForecast(f.session.Context(), rec);
            });
        f.service.AnswerCall<assets_jobs::TK8ASSETCardHistoryData>(
            [this](assets_jobs::TK8ASSETCardHistoryData& rec, platform::TQELSimpleCallContext& call) {
                // The history answer carries two record sets in a fixed order: the card rows
                // first, then the problem list, which is added even when it is empty. The order is
                // part of the call's contract, so it must not be swapped here alone.
                auto a = AnswerCardHistory(f.session.Context(), rec);
                call.AddRecordSet() = *a.Rows;
                call.AddRecordSet() = *ProblemsRecordSet(a.Problems);
            });
    }
    // The frame manager is global and outlives the fixture. Closing its windows here, while `f`
    // still exists, keeps a screen from lasting longer than the session it works on and from
    // turning up in the next test.
    void TearDown() override { platform::GetFrameMgr().CloseAll(); }

    // Opens a result screen; its condition screen (when it has one) is confirmed as filled.
    template <class Frame = TK8_Frame_Qalys_ASSERT_Base>
    Frame* Open(platform::ClassID id, platform::ClassID condi,
                std::function<void(TK8_Frame_Condic_ASSERT_Base&)> fill = nullptr) {
        // An identifier of 0 means the kind has no condition screen, so nothing is scripted.
        // Otherwise the script must be in place before OpenFrame, because the modal condition
        // screen runs inside that call.
        if (condi)
            f.session.User().ExpectModalFrame(condi, [fill](TQELClientBaseFrame& fr) {
                auto& c = dynamic_cast<TK8_Frame_Condic_ASSERT_Base&>(fr);
                if (fill) fill(c);
                // OK is pressed after `fill`, so a test that passes no `fill` accepts the screen's
                // defaults. `fill` must not press OK itself.
                c.K8Button_OkClick();
            });
        EXPECT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, id), 1);
        f.session.User().Verify();
        auto windows = platform::GetFrameMgr().FrameWindows();
        // The last window is taken to be the one just opened. The result is null when there is no
        // window or when the frame is not a `Frame`, which is why callers assert on it before use.
        return windows.empty() ? nullptr : dynamic_cast<Frame*>(windows.back()->HostedFrame());
    }
    // The data rows of a grid column.
    static std::vector<std::string> Column(platform::TK8AbsFixQAlysBaseFrame& q, const char* field) {
        // Returns the cells as the grid shows them, so amounts come with separators and numbers
        // compare as strings. Data starts one row below the head rows. A negative level marks a
        // plain data row; rows with level 0 or more are totals and are skipped.
        std::vector<std::string> out;
        const int col = q.ColByColumnName(field);
        for (int r = q.GetHeadRowCount() + 1; r < q.GetGridView().RowCount(); ++r)
            if (platform::TQELQueryFiller::LevelOfRow(q.GetGridView(), r) < 0) out.push_back(q.GetGridView().Cells(col, r));
        return out;
    }
    // Gives the grid index of the first plain row, or -1 when the result holds none. Tests that
    // focus a cell by it need at least one row.
    static int FirstDataRow(platform::TK8AbsFixQAlysBaseFrame& q) {
        for (int r = q.GetHeadRowCount() + 1; r < q.GetGridView().RowCount(); ++r)
            if (platform::TQELQueryFiller::LevelOfRow(q.GetGridView(), r) < 0) return r;
        return -1;
    }
    // Searches from the bottom up for a row of level 0, the grand total, passing over data rows
    // and subtotals of other levels. Without such a row the text is empty, which fails a
    // comparison with an amount.
    static std::string TotalOf(platform::TK8AbsFixQAlysBaseFrame& q, const char* field) {
        const int col = q.ColByColumnName(field);
        for (int r = q.GetGridView().RowCount() - 1; r > q.GetHeadRowCount(); --r)
            if (platform::TQELQueryFiller::LevelOfRow(q.GetGridView(), r) == 0) return q.GetGridView().Cells(col, r);
        return {};
    }

    TQalysFixture f;
};

TEST_F(QalysScreenTest, EveryKindOpensByItsClassAndRuns) {
    f.service.AnswerCall<assets_jobs::TK8ASSETForecastSPCData>(
        [this](assets_jobs::TK8ASSETForecastSPCData& rec, platform::TQELSimpleCallContext& call) {
            call.AddRecordSet() = *AnswerForecast(f.session.Context(), rec);
        });
    // Each pair is a result screen and its condition screen. The condition identifier is the
    // result identifier less one, for example 0x12630018 and 0x12630017; 0x12630054 is the
    // exception and opens without a condition.
    const std::pair<platform::ClassID, platform::ClassID> kinds[] = {
        {0x12630018, 0x12630017}, {0x1263001a, 0x12630019}, {0x1263001c, 0x1263001b}, {0x1263001e, 0x1263001d},
        {0x12630020, 0x1263001f}, {0x12630022, 0x12630021}, {0x12630024, 0x12630023}, {0x12630026, 0x12630025},
        {0x1263002a, 0x12630029}, {0x1263002c, 0x1263002b}, {0x1263002e, 0x1263002d}, {0x12630030, 0x1263002f},
        {0x12630032, 0x12630031}, {0x12630034, 0x12630033}, {0x12630037, 0x12630036}, {0x12630039, 0x12630038},
        {0x12630053, 0x12630052}, {0x12630054, 0},          {0x12630056, 0x12630055}, {0x1263005a, 0x12630059},
    };
    // The windows are closed at the end of each round, so the next Open finds its own screen at
    // the back of the window list. The trace names the kind, since a failure inside the loop would
    // not tell which one it was.
    for (auto [result, condi] : kinds) {
        SCOPED_TRACE(platform::ClassIDToStr(result));
        auto* q = Open(result, condi);
        ASSERT_NE(q, nullptr);
        // Confirming the condition has to run the query exactly once: neither left to the user nor
        // repeated by the opening itself.
        EXPECT_EQ(q->RunCount(), 1);
        EXPECT_GT(q->GetGridView().RowCount(), q->GetHeadRowCount());
        platform::GetFrameMgr().CloseAll();
    }
    // An empty history passes at once; that test comes first because back() must not be called on
    // an empty container.
    EXPECT_TRUE(f.session.User().History().empty() ||
                f.session.User().History().back().find("K8MsgHint") == std::string::npos);
}

TEST_F(QalysScreenTest, EachKindsScreensCarryItsHelpContext) {
    // The condition screen and its result screen share one help number. Kinds without a help topic
    // are listed with 0, so a number inherited by mistake would show up too.
    const struct {
        platform::ClassID result, condi;
        int help;
    } kinds[] = {
        {0x12630018, 0x12630017, 9050100}, {0x1263001a, 0x12630019, 9060100}, {0x1263001c, 0x1263001b, 9060200},
        {0x1263001e, 0x1263001d, 9060300}, {0x12630020, 0x1263001f, 9050200}, {0x12630022, 0x12630021, 9060400},
        {0x12630024, 0x12630023, 9050300}, {0x12630026, 0x12630025, 9050400}, {0x1263002a, 0x12630029, 9070100},
        {0x1263002c, 0x1263002b, 9070200}, {0x1263002e, 0x1263002d, 9070300}, {0x12630030, 0x1263002f, 9070400},
        {0x12630032, 0x12630031, 9020800}, {0x12630053, 0x12630052, 9070500},
        {0x12630034, 0x12630033, 0},       {0x12630056, 0x12630055, 0},  // kinds without one
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(platform::ClassIDToStr(k.result));
        // Starts at -1, a value no kind in the table uses. If the callback never ran, the kinds
        // expecting 0 would still fail instead of matching an untouched zero.
        int condiHelp = -1;
        auto* q = Open(k.result, k.condi, [&condiHelp](TK8_Frame_Condic_ASSERT_Base& c) { condiHelp = c.GetHelpContext(); });
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(condiHelp, k.help);
        EXPECT_EQ(q->GetHelpContext(), k.help);
        platform::GetFrameMgr().CloseAll();
    }
}

TEST_F(QalysScreenTest, AssetQueryConditionRowsAndTotal) {
    // The checks inside the callback see the condition screen as this kind sets it up, before
    // anything is typed: its own captions, the check box shown, the unit panel hidden and the
    // first period at 1.
    auto* q = Open(QalysCardFrameID, 0x12630017, [](TK8_Frame_Condic_ASSERT_Base& c) {
        EXPECT_EQ(c.K8Label1.Caption(), "建卡期间");
        EXPECT_EQ(c.K8LabeledEdit_AssertCode.Caption(), "制单人");
        EXPECT_TRUE(c.K8CheckBox_IcldDECed.Visible());
        EXPECT_FALSE(c.FindControl("K8Panel_Org")->Visible());
        EXPECT_EQ(c.K8SpinEdit_SPeriod.Value(), 1);
        // With the first period left at 1, this makes the range January to March.
        c.SetValue("K8SpinEdit_EPeriod", "3");
        // The click must reach Data.IcldDECed, checked below. The expected rows include cards 2
        // and 3, which the history tests show as decreased in March.
        c.K8CheckBox_IcldDECed.UserClick();
    });
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->Condition().Data.IcldDECed);
    std::vector<std::string> ids = Column(*q, "RwID");
    // The test makes no demand on row order, so the numbers are sorted first. They sort as text,
    // which agrees with numeric order for single digits.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3"}));
    // Card 1 accounts for 1,000,000 of this, so cards 2 and 3 bring 260,000 together.
    EXPECT_EQ(TotalOf(*q, "OrgnValue"), "1,260,000.00");
}

// The occupation analyses and the depreciation query total amounts as the
// bills show money; the occupation shares stay plain percentages.
TEST_F(QalysScreenTest, AnalysesTotalAmountsInTheMoneyFormat) {
    // Thousands are separated by commas and two decimals are required: "1,260,000.00" matches,
    // "1260000.00" and "1,260,000" do not. The empty text TotalOf gives for a missing total row
    // fails as well.
    const std::regex money(R"(^-?[0-9]{1,3}(,[0-9]{3})*\.[0-9]{2}$)");
    const struct {
        platform::ClassID result, condi;
        std::vector<const char*> amounts;
    } kinds[] = {
        {0x1263002a, 0x12630029, {"OrgnValue", "OOrgnValue", "NOrgnValue", "CurrValue", "OCurrValue", "NCurrValue"}},
        {0x1263002c, 0x1263002b, {"OrgnValue", "CurrValue"}},
        {0x1263002e, 0x1263002d, {"OrgnValue", "CurrValue"}},
        {0x12630030, 0x1263002f, {"OrgnValue", "CurrValue"}},
        {0x1263001a, 0x12630019, {"DPRCT1", "DPRCT12", "DPRCTYear"}},
    };
    // Collects the original-value total of each occupation analysis. Equal texts collapse in the
    // set, so a size of 1 at the end proves that the four groupings add up to the same amount.
    std::set<std::string> originalTotals;
    for (const auto& k : kinds) {
        SCOPED_TRACE(platform::ClassIDToStr(k.result));
        auto* q = Open(k.result, k.condi);
        ASSERT_NE(q, nullptr);
        for (const char* field : k.amounts) {
            const std::string total = TotalOf(*q, field);
            EXPECT_TRUE(std::regex_match(total, money)) << field << " = " << total;
        }
        // The depreciation query is left out: its amounts are the DPRCT columns, and it has no
        // part in the comparison of original values and shares.
        if (k.result != 0x1263001a) {
            originalTotals.insert(TotalOf(*q, "OrgnValue"));
            // The absence of a comma is what tells a plain percentage from the money format here.
            for (const std::string& share : Column(*q, "OrgnRate"))
                EXPECT_EQ(share.find(','), std::string::npos) << share;
        }
        platform::GetFrameMgr().CloseAll();
    }
    // The same cards by department, type, source and state: one total.
    EXPECT_EQ(originalTotals.size(), 1u);
}

TEST_F(QalysScreenTest, ConditionControlsBindTheirFields) {
    // The condition belongs to the test and is lent to the screen by pointer. The screen shows its
    // values on opening and writes the controls back on OK, so both directions of each binding can
    // be checked on this one object.
    TQalysASSERT_Card cond;
    cond.SetUIContext(&f.session.Context());
    cond.Data.TypeCode = "01";
    cond.Data.TypeName = "房屋及构筑物";
    cond.Data.ECardID = 7;
    f.session.User().ExpectModalFrame(0x12630017, [](TQELClientBaseFrame& fr) {
        auto& c = dynamic_cast<TK8_Frame_Condic_ASSERT_Base&>(fr);
        // A button edit shows code and name joined by one space, although the condition keeps them
        // as two fields.
        EXPECT_EQ(c.K8LabeledButtonEdit_ASSETType.Text(), "01 房屋及构筑物");
        // No first card is no limit, shown empty; the last card as set.
        EXPECT_EQ(c.K8LabeledEdit_SCardNO.Text(), "");
        EXPECT_EQ(c.K8LabeledEdit_ECardNO.Text(), "7");
        // "（无）" first, then the entries of type 38.
        ASSERT_GE(c.K8LabeledComboBox_DPRCTMtd.Count(), 2);
        EXPECT_EQ(c.K8LabeledComboBox_DPRCTMtd.Items(0).Text, "（无）");
        // The choice is made by its text; what reaches the condition is the entry's identifier,
        // 195, checked below as DPRCTWayID.
        c.K8LabeledComboBox_DPRCTMtd.UserSelect("平均年限法");
        c.SetValue("K8LabeledEdit_SCardNO", "abc");  // no number: 0
        c.SetValue("K8LabeledEdit_ECardNO", "12");
        // Clearing a button edit by keyboard clears code and name at once.
        c.K8LabeledButtonEdit_ASSETType.UserSetValue("");
        // The button chooses a row for the typed text.
        c.K8LabeledButtonEdit_Place.UserSetValue("0101");
        // The typed text has to be there before the click, since it is what the selection form
        // searches for. Confirming the form fills the name as well: "0101" comes back with
        // "一号楼101室".
        c.K8LabeledButtonEdit_Place.UserClick();
        c.K8Button_OkClick();
    });
    // This form opens from within the condition screen's callback above, so it is scripted
    // beforehand, next to the outer screen.
    f.session.User().ExpectModalForm("BaseDataSelect", [](platform::TForm& form) { form.Execute("确定"); });
    // The call returns after the modal screen has closed, so `cond` holds the written-back values
    // from here on.
    platform::GetFrameMgr().ShowModalFrame(nullptr, 0x12630017, &cond);
    f.session.User().Verify();
    EXPECT_EQ(cond.Data.DPRCTWayID, 195);
    EXPECT_EQ(cond.Data.SCardID, 0);
    EXPECT_EQ(cond.Data.ECardID, 12);
    EXPECT_EQ(cond.Data.TypeCode, "");
    EXPECT_EQ(cond.Data.TypeName, "");
    EXPECT_EQ(cond.Data.PlaceCode, "0101");
    EXPECT_EQ(cond.Data.PlaceName, "一号楼101室");
}

TEST_F(QalysScreenTest, EnumComboNothingSelectedIsMinusOne) {
    platform::TComboBox combo;
    // The enum helpers are static and work on any combo box, so they are tried on a bare one
    // without opening a screen.
    TK8_Frame_Condic_ASSERT_Base::FillEnumValues(combo, 34);
    // A filled combo box has no selection yet. That gives -1, which must stay distinct from 0, the
    // value of the "（无）" entry.
    EXPECT_EQ(TK8_Frame_Condic_ASSERT_Base::GetEnumValue(combo), -1);
    TK8_Frame_Condic_ASSERT_Base::SetEnumValue(combo, 0);
    EXPECT_EQ(combo.Text(), "（无）");
    TK8_Frame_Condic_ASSERT_Base::SetEnumValue(combo, 184);
    EXPECT_EQ(TK8_Frame_Condic_ASSERT_Base::GetEnumValue(combo), 184);
    // An identifier that is not in the list clears the selection. The entry 184 chosen before must
    // not stay, or the screen would show a value the condition does not hold.
    TK8_Frame_Condic_ASSERT_Base::SetEnumValue(combo, 999);
    EXPECT_EQ(combo.ItemIndex(), -1);
}

// The rule under test: a detail query over more than one period needs a card number, while a
// single period may run for all cards. OK is refused with a hint when the rule is broken.
TEST_F(QalysScreenTest, DetailCheckRefusesARangeWithoutACard) {
    struct Case {
        int From, To;
        const char* Card;
        bool Accepted;
    };
    // January to March without a card is refused, the same range for card 1 passes, and March
    // alone passes without a card.
    const Case cases[] = {{1, 3, "", false}, {1, 3, "1", true}, {3, 3, "", true}};
    for (const Case& k : cases) {
        TQalysASSERT_Dtl cond;
        cond.SetUIContext(&f.session.Context());
        int result = 0;
        f.session.User().ExpectModalFrame(0x1263001b, [&](TQELClientBaseFrame& fr) {
            auto& c = dynamic_cast<TK8_Frame_Condic_ASSERT_Base&>(fr);
            c.SetValue("K8SpinEdit_SPeriod", std::to_string(k.From));
            c.SetValue("K8SpinEdit_EPeriod", std::to_string(k.To));
            c.SetValue("K8LabeledEdit_SCardNO", k.Card);
            c.K8Button_OkClick();
            // A refused OK leaves the screen open. Without this cancel the modal call below would
            // not come back.
            if (!k.Accepted) c.K8Button_CancelClick();
        });
        // The hint appears while OK is being handled, so it is scripted before the screen opens,
        // and just for the refused case.
        if (!k.Accepted) f.session.User().ExpectHint("期间选择了范围，需要指定卡片编号");
        result = platform::GetFrameMgr().ShowModalFrame(nullptr, 0x1263001b, &cond);
        f.session.User().Verify();
        // A result of 1 means the condition was accepted; the cancelled screen gives another
        // value.
        EXPECT_EQ(result == 1, k.Accepted) << k.From << "-" << k.To << " " << k.Card;
    }
}

TEST_F(QalysScreenTest, OneCardDetailLeavesBalanceCellsEmpty) {
    // Entering the first card number fills SCardID alone. The condition then does not count as
    // naming one card, although the rows that come back all belong to asset 1.
    auto* q = Open(QalysDtlFrameID, 0x1263001b, [](TK8_Frame_Condic_ASSERT_Base& c) {
        c.SetValue("K8SpinEdit_SPeriod", "1");
        c.SetValue("K8LabeledEdit_SCardNO", "1");
    });
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(Column(*q, "AssetID"), (std::vector<std::string>{"1", "1", "1"}));
    // The screen edits only the first card number: balances stay shown.
    EXPECT_NE(Column(*q, "OrgnValue").front(), "");
    // A condition naming one card in both fields shows them empty.
    auto cond = std::make_unique<TQalysASSERT_Dtl>();
    cond->SetUIContext(&f.session.Context());
    cond->Data.SPeriod = 1;
    // Both ends of the card range must name the same card for the balance cells to be left empty.
    cond->Data.SCardID = cond->Data.ECardID = 1;
    // The columns are read into these variables while the modal frame is open, because the grid is
    // gone once the call returns.
    std::vector<std::string> orgn, curr, dprct;
    f.session.User().ExpectModalFrame(QalysDtlFrameID, [&](TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TK8_Frame_Qalys_ASSERT_Base&>(fr);
        orgn = Column(d, "OrgnValue");
        curr = Column(d, "CurrValue");
        dprct = Column(d, "CurrDPRCT");
        // Closes the modal frame; without a modal result the call that shows it would not return.
        d.SetModalResult(platform::mrCancel);
    });
    // Ownership of the condition passes to the call, so `cond` is null afterwards and must not be
    // used for the checks below.
    platform::ShowFixQueryFrame(nullptr, 4, QalysDtlFrameID, std::move(cond));
    f.session.User().Verify();
    EXPECT_EQ(orgn, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(curr, (std::vector<std::string>{"", "", ""}));
    // The depreciation of the period is a movement, not a balance, so it stays visible in the same
    // rows.
    EXPECT_EQ(dprct.size(), 3u);
    EXPECT_NE(dprct.front(), "");
}

// Each drill-down hands over a condition object with the expected fields.
TEST_F(QalysScreenTest, DrillDowns) {
    // Depreciation query → depreciation detail of the row's card for the year.
    auto* d = Open(QalysDPRCTFrameID, 0x12630019);
    ASSERT_NE(d, nullptr);
    int row = FirstDataRow(*d);
    // FirstDataRow gives -1 for an empty result; stopping here keeps the focus call from getting
    // an invalid row.
    ASSERT_GT(row, 0);
    // The double click works on the focused row, so the focus decides which card is handed over.
    d->GetGridView().FocusCell(d->ColByColumnName("BillCode"), row);
    TQalysASSERT_DPRCTDtl got;
    std::vector<std::string> cards;
    f.session.User().ExpectModalFrame(QalysDPRCTDtlFrameID, [&](TQELClientBaseFrame& fr) {
        auto& s = dynamic_cast<TK8_Frame_Qalys_ASSERT_Base&>(fr);
        // The fields are copied out while the frame is open, since its condition cannot be read
        // after it closes.
        got.Assign(s.Condition());
        cards = Column(s, "CardID");
        s.SetModalResult(platform::mrCancel);
    });
    // No condition screen is scripted for this step: the detail must open straight from the object
    // handed over, which GivenObject confirms below.
    d->GridViewDblClick();
    f.session.User().Verify();
    EXPECT_TRUE(got.GivenObject());
    // The whole year is asked for, periods 1 to 12 of 2026, and both card fields carry the row's
    // card, so the detail is limited to card 1.
    EXPECT_EQ(got.Data.SYear, 2026);
    EXPECT_EQ(got.Data.EYear, 2026);
    EXPECT_EQ(got.Data.SPeriod, 1);
    EXPECT_EQ(got.Data.EPeriod, 12);
    EXPECT_EQ(got.Data.SCardID, 1);
    EXPECT_EQ(got.Data.ECardID, 1);
    EXPECT_EQ(got.OrgID(), 1);
    EXPECT_EQ(cards, (std::vector<std::string>{"1", "1"}));
    platform::GetFrameMgr().CloseAll();

    // Gather analysis by catalogue → asset detail of the node's catalogue only.
    auto* g = Open(QalysGatherAlysFrameID, 0x12630052, [](TK8_Frame_Condic_ASSERT_Base& c) {
        c.Select("K8LCB_TCTypes", "按资产目录");
    });
    ASSERT_NE(g, nullptr);
    const auto codes = Column(*g, "StdCode");
    // The position of "02" among the data rows is added to the first data row; at position 1, for
    // example, it is the row right below the first. This holds as long as no total row stands
    // between them, because Column leaves those out.
    const int catalogRow = FirstDataRow(*g) + int(std::find(codes.begin(), codes.end(), "02") - codes.begin());
    g->GetGridView().FocusCell(g->ColByColumnName("StdName"), catalogRow);
    TQalysASSERT_Dtl dtl;
    std::vector<std::string> assets;
    f.session.User().ExpectModalFrame(QalysDtlFrameID, [&](TQELClientBaseFrame& fr) {
        auto& s = dynamic_cast<TK8_Frame_Qalys_ASSERT_Base&>(fr);
        dtl.Assign(s.Condition());
        assets = Column(s, "AssetID");
        s.SetModalResult(platform::mrCancel);
    });
    g->GridViewDblClick();
    f.session.User().Verify();
    EXPECT_EQ(dtl.Data.StrCatalogCode, "02");
    EXPECT_EQ(dtl.Data.StrCatalogName, "通用设备");
    EXPECT_EQ(dtl.Data.SPeriod, 3);
    // Asset 2 alone shows that the catalogue code really narrows the rows and is not merely
    // carried in the condition.
    EXPECT_EQ(assets, (std::vector<std::string>{"2"}));
    platform::GetFrameMgr().CloseAll();

    // Configuration: a row with RwID 0 opens nothing; card 1 lists its part.
    auto* c = Open(QalysAssertConfigFrameID, 0x12630059,
                   [](TK8_Frame_Condic_ASSERT_Base& k) { k.SetValue("K8LabeledEdit_AssertCode", "0010000002026000011"); });
    ASSERT_NE(c, nullptr);
    // The number entered is that of card 1, and the answer is card 2, its part. The asset itself
    // is not listed.
    EXPECT_EQ(Column(*c, "RwID"), (std::vector<std::string>{"2"}));
    c->GetGridView().FocusCell(c->ColByColumnName("BillCode"), FirstDataRow(*c));
    TQalysASSERT_AssertConfig cfg;
    // The drill-down opens the same kind of screen again, this time for the part, so the expected
    // identifier equals that of the screen it starts from.
    f.session.User().ExpectModalFrame(QalysAssertConfigFrameID, [&](TQELClientBaseFrame& fr) {
        cfg.Assign(dynamic_cast<TK8_Frame_Qalys_ASSERT_Base&>(fr).Condition());
        fr.SetModalResult(platform::mrCancel);
    });
    // Starts as true so that the check below proves the handler itself set it to false.
    bool handled = true;
    c->DoGridViewDblClick(handled);
    f.session.User().Verify();
    EXPECT_FALSE(handled);
    EXPECT_EQ(cfg.Data.SCardID, 2);
    // The cell is overwritten in the grid, not in the data, which shows that the drill-down takes
    // the card number from the focused row's cell.
    c->GetGridView().SetCells(c->ColByColumnName("RwID"), FirstDataRow(*c), "0");
    c->DoGridViewDblClick(handled);  // nothing opens
    f.session.User().Verify();
}

// The rule is checked twice: on the conversion function alone, then through the condition screen.
TEST_F(QalysScreenTest, MaintenanceCostThatIsNoNumberCountsZero) {
    EXPECT_EQ(ReadCostText("12.5"), 12.5);
    EXPECT_EQ(ReadCostText("abc"), 0);
    EXPECT_EQ(ReadCostText(""), 0);
    TQalysASSERT_WX cond;
    cond.SetUIContext(&f.session.Context());
    f.session.User().ExpectModalFrame(0x12630036, [](TQELClientBaseFrame& fr) {
        fr.SetValue("K8LabeledEdit_SWXRate", "x6");
        fr.SetValue("K8LabeledEdit_EWXRate", "2000");
        dynamic_cast<TK8_Frame_Condic_ASSERT_Base&>(fr).K8Button_OkClick();
    });
    platform::GetFrameMgr().ShowModalFrame(nullptr, 0x12630036, &cond);
    f.session.User().Verify();
    // "x6" counts as no number at all: the digit in it is not picked out. The other bound is read
    // on its own and keeps 2000.
    EXPECT_EQ(cond.Own.SWXRate, 0);
    EXPECT_EQ(cond.Own.EWXRate, 2000);
}

TEST_F(QalysScreenTest, GatherCaptionsFollowTheGrouping) {
    auto* g = Open(QalysGatherAlysFrameID, 0x12630052,
                   [](TK8_Frame_Condic_ASSERT_Base& c) { c.Select("K8LCB_TCTypes", "按使用部门"); });
    ASSERT_NE(g, nullptr);
    // The columns are found by their field names, which are the same for each grouping; just the
    // captions change with the choice made in the condition.
    auto* code = g->Query().QueryColumns().ColumnByName("StdCode");
    auto* name = g->Query().QueryColumns().ColumnByName("StdName");
    ASSERT_TRUE(code && name);
    EXPECT_EQ(code->Caption, "使用部门代码");
    EXPECT_EQ(name->Caption, "使用部门");
}

// ---- layered and edition card queries -----------------------------------------------------

TEST_F(QalysScreenTest, LayeredQueryNodeListsItsCardsAndGroupingReruns) {
    // The concrete frame type is given to Open because the test needs the tree and the grouping
    // box, which the base screen does not offer.
    auto* t = Open<TK8_Frame_Qalys_ASSERT_TreeCard>(QalysTreeCardFrameID, 0x12630033, [](TK8_Frame_Condic_ASSERT_Base& c) {
        c.Select("K8LCB_TCTypes", "按使用部门");
    });
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->RunCount(), 1);
    // The first node (01 办公室) was fetched before the grid was filled: cards 1 and 2.
    EXPECT_EQ(Column(*t, "RwID"), (std::vector<std::string>{"1", "2"}));
    platform::TTreeNode* node = t->K8TV_Catalog.FindNode("0101 综合科");
    ASSERT_NE(node, nullptr);
    // Selecting a node refills the grid without counting as a run; RunCount is still 1 below. Node
    // 01 listed cards 1 and 2, so a department includes those under it, while 0101 has card 2
    // alone.
    t->K8TV_Catalog.SetSelected(node);
    EXPECT_EQ(Column(*t, "RwID"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(TK8_Frame_Qalys_ASSERT_TreeCard::GetNodeStdCode(node), "0101");
    // The same grouping does not run again; another one rebuilds the tree.
    t->K8CB_TCTypes.UserSelect("按使用部门");
    EXPECT_EQ(t->RunCount(), 1);
    // The tree is rebuilt here, so nodes are looked up again by text; `node` from the old tree
    // must not be used any more.
    t->K8CB_TCTypes.UserSelect("按资产类别");
    EXPECT_EQ(t->RunCount(), 2);
    EXPECT_NE(t->K8TV_Catalog.FindNode("0201 计算机"), nullptr);
    t->K8Button_CloseGd.Click();
    EXPECT_FALSE(t->K8P_Catalog.Visible());
}

TEST_F(QalysScreenTest, EditionQueryDepartmentTreeAndFormats) {
    // With 0 as condition, no dialog is scripted: the screen opens and runs at once, and all 5
    // cards are counted before a department is chosen.
    auto* w = Open<TK8_Frame_Qalys_ASSERT_WUFCardQAlys>(QalysWUFCardFrameID, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->K8L_Count.Caption(), "结果数目：5");
    // One entry for all formats, then the fixture's single card format.
    ASSERT_EQ(w->K8LCB_BillTag.Count(), 2);
    EXPECT_EQ(w->K8LCB_BillTag.Items(0).Text, "全部");
    platform::TTreeNode* root = w->K8TV_BM.GetFirstNode();
    ASSERT_NE(root, nullptr);
    // 01 and 02 at the top, 0101 under 01, the orphan 0301 under the root.
    std::vector<std::string> top;
    // The order of the nodes is compared as well. A department whose parent is absent hangs under
    // the root, so its cards can still be reached.
    for (int i = 0; i < root->Count(); ++i) top.push_back(root->Item(i)->Text);
    EXPECT_EQ(top, (std::vector<std::string>{"01 办公室", "02 财务处", "0301 后勤组"}));
    EXPECT_EQ(root->Item(0)->Count(), 1);
    // The choice filters the grid and the count together: department 01 with the 0101 below it has
    // 2 cards.
    w->K8TV_BM.SetSelected(root->Item(0));
    EXPECT_EQ(Column(*w, "RwID").size(), 2u);
    EXPECT_EQ(w->K8L_Count.Caption(), "结果数目：2");
    w->K8LCB_BillTag.UserSelect("通用设备卡片");
    // The format is kept by its identifier, not by its text. It applies on top of the chosen
    // department, so the count stays at 2 and does not go back to 5.
    EXPECT_EQ(w->Condition().Own.BillTag, f.cardFormat.RwID);
    EXPECT_EQ(w->K8L_Count.Caption(), "结果数目：2");
}

// ---- forecast and history ---------------------------------------------------------------------

TEST_F(QalysScreenTest, ForecastProjectsAndMarksOverAge) {
    // A card with net value 1000, residual 100 and 50 a month.
    auto* q = Open(QalysForceCastFrameID, 0x12630031, [](TK8_Frame_Condic_ASSERT_Base& c) {
        c.Select("K8RG_Type", "按年度");
        // Two years by the yearly type, which the answer turns into at most 24 months.
        c.SetValue("K8SE_Period", "2");
    });
    ASSERT_NE(q, nullptr);
    const auto sent = f.service.SentCalls<assets_jobs::TK8ASSETForecastSPCData>();
    ASSERT_EQ(sent.size(), 1u);
    // The record carries the count in the unit chosen, so 2 is sent and not 24; the conversion to
    // months takes place on the answering side.
    EXPECT_EQ(sent[0].ForeCastCount, 2);
    EXPECT_EQ(sent[0].OrgID, 1);
    const auto& rs = q->DataSet();
    std::map<int, std::tuple<int, double, int, int>> byCard;  // months, net, state, over-age
    for (rs->First(); !rs->Eof(); rs->Next())
        byCard[rs->FieldByName("RwID").AsInteger()] = {rs->FieldByName("FCMonth").AsInteger(),
                                                       rs->FieldByName("CurrValue").AsFloat(),
                                                       rs->FieldByName("DPRCTState").AsInteger(),
                                                       rs->FieldByName("FCOld").AsInteger()};
    // 24 months at 1,000 each take 24,000 from 900,000, leaving 876,000. The card lasts the whole
    // forecast, so it is not over age.
    EXPECT_EQ(byCard[1], std::make_tuple(24, 900000.0 - 24000, 182, 0));
    // From 1000 down to the residual 100 at 50 a month takes (1000 - 100) / 50 = 18 months. That
    // is less than 24, so the forecast stops there, leaves the residual and marks the card over
    // age.
    EXPECT_EQ(byCard[2], std::make_tuple(18, 100.0, 184, 1));
    EXPECT_EQ(byCard.count(3), 0u);  // decreased
    EXPECT_EQ(q->Action_ReQuery.Caption(), "预测");
    EXPECT_FALSE(q->Action_RefBill.Visible());
    // The total counts cards: 1, 2 and 4. Card 3 is left out as decreased.
    EXPECT_EQ(TotalOf(*q, "FCCount"), "3");
}

TEST_F(QalysScreenTest, ForecastLeavesStateNotDepreciatedOut) {
    // The state is changed before the forecast is answered. Card 2, which the test above has in
    // its result, must now drop out.
    f.session.Database()->Execute("update GD_AssetCard_H set DPRCTState = 183 where RwID = 2");
    assets_jobs::TK8ASSETForecastSPCData rec;
    rec.ForeCastType = assets_jobs::fctMonth;
    rec.ForeCastCount = 5;
    rec.OrgID = 1;
    auto rs = AnswerForecast(f.session.Context(), rec);
    std::vector<int> ids;
    for (rs->First(); !rs->Eof(); rs->Next()) ids.push_back(rs->FieldByName("RwID").AsInteger());
    EXPECT_EQ(ids, (std::vector<int>{1, 4}));
    rs->First();
    // With the monthly type the count is taken as months directly: 5 stays 5, where the yearly
    // type would give 60.
    EXPECT_EQ(rs->FieldByName("FCMonth").AsInteger(), 5);
}

// The history starts from the cards as they are today and puts back the before-values of confirmed
// changes dated after the asked day, latest first. Change item 1 is the original value, item 2 the
// name.
TEST_F(QalysScreenTest, HistoryUndoesConfirmedChangesNewestFirst) {
    auto& db = *f.session.Database();
    // Today (03-31) the cost value of card 1 went 990000 → 1000000 on 03-10 (in the
    // fixture), and two later changes of its name today; one change is not confirmed.
    db.ExecScript(R"SQL(
insert into GD_AssetCHG_H (RwID, BillDate, CardID, ConfirmFlag, OrgID) values
  (10, '2026-03-31', 1, 1, 1), (11, '2026-03-31', 1, 1, 1), (12, '2026-03-31', 1, 0, 1), (13, '2026-03-31', 2, 1, 1);
insert into GD_AssetCHG_I (RwID, MstrID, CHGItmID, BeforeValue1, AfterValue1) values
  (10, 10, 2, '办公楼甲', '办公楼乙'), (11, 11, 2, '办公楼乙', '办公楼'), (12, 12, 1, '5', '6'), (13, 13, 1, ' ', '60000');
)SQL");
    assets_jobs::TK8ASSETCardHistoryData rec;
    // The changes of 03-31 lie after this day and are undone; the one of 03-10 lies before it and
    // stays in force, so card 1 keeps 1,000,000.
    rec.ToDate = platform::EncodeDate(2026, 3, 30);
    auto a = AnswerCardHistory(f.session.Context(), rec);
    EXPECT_TRUE(a.Problems.empty());
    std::map<int, std::pair<std::string, double>> cards;
    for (a.Rows->First(); !a.Rows->Eof(); a.Rows->Next())
        cards[a.Rows->FieldByName("RwID").AsInteger()] = {a.Rows->FieldByName("StdName").AsString(),
                                                          a.Rows->FieldByName("OrgnValue").AsFloat()};
    // Card 1: both name changes undone, the older before-value shows; the
    // unconfirmed change is not; card 2: a blank number restored as 0, then
    // decreased on 03-21 — absent; card 3 decreased on 03-20 — absent.
    EXPECT_EQ(cards[1], std::make_pair(std::string("办公楼甲"), 1000000.0));
    EXPECT_EQ(cards.count(2), 0u);
    EXPECT_EQ(cards.count(3), 0u);
    // One day before the change of 03-10, so that one is undone too, along with those of 03-31.
    rec.ToDate = platform::EncodeDate(2026, 3, 9);
    a = AnswerCardHistory(f.session.Context(), rec);
    a.Rows->First();
    EXPECT_EQ(a.Rows->FieldByName("OrgnValue").AsFloat(), 990000);  // before the change of 03-10
    std::set<int> ids;
    for (a.Rows->First(); !a.Rows->Eof(); a.Rows->Next()) ids.insert(a.Rows->FieldByName("RwID").AsInteger());
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 5}));  // none decreased yet on 03-09
    a.Rows->Next();
    for (a.Rows->First(); !a.Rows->Eof(); a.Rows->Next())
        if (a.Rows->FieldByName("RwID").AsInteger() == 2) {
            // The before-value of change 13 is a single blank. For a number column it is restored
            // as 0 and is not reported as a problem.
            EXPECT_EQ(a.Rows->FieldByName("OrgnValue").AsFloat(), 0);
        }
}

// A change that cannot be undone costs its own card and nothing more: the card is named in the
// problem list and left out of the rows, and the remaining cards are answered as usual.
TEST_F(QalysScreenTest, HistoryReportsAValueThatDoesNotFitAndAnswersTheOthers) {
    auto& db = *f.session.Database();
    // Two kinds of failure are set up: change 20 holds "12x" for a number column of card 1, and
    // change 21 refers card 4 to an item whose code is not a column of the card table.
    db.ExecScript(R"SQL(
insert into JC_AssetCHGItm (RwID, StdCode, StdName, ColDataType) values (3, 'OrgnValue=0 where 1=1; --', '坏', 8);
insert into GD_AssetCHG_H (RwID, BillDate, CardID, ConfirmFlag, OrgID) values (20, '2026-03-31', 1, 1, 1), (21, '2026-03-31', 4, 1, 1);
insert into GD_AssetCHG_I (RwID, MstrID, CHGItmID, BeforeValue1) values (20, 20, 1, '12x'), (21, 21, 3, '1');
)SQL");
    assets_jobs::TK8ASSETCardHistoryData rec;
    rec.ToDate = platform::EncodeDate(2026, 3, 9);
    auto a = AnswerCardHistory(f.session.Context(), rec);
    EXPECT_EQ(a.Problems, (std::vector<std::string>{
                              "卡片0010000002026000011的列OrgnValue：变动前的值“12x”不是数字。",
                              "卡片0010000002025000044：变动项目“OrgnValue=0 where 1=1; --”不是卡片的列。"}));
    std::set<int> ids;
    for (a.Rows->First(); !a.Rows->Eof(); a.Rows->Next()) ids.insert(a.Rows->FieldByName("RwID").AsInteger());
    // Cards 1 and 4 are missing altogether; they are not shown with values that would be wrong for
    // the date.
    EXPECT_EQ(ids, (std::set<int>{2, 3, 5}));
    // Card 1 with 1,000,000 and card 4 with 300,000: undoing works on the answered rows, and the
    // stored cards keep today's values.
    EXPECT_EQ(f.Count("select sum(OrgnValue) from GD_AssetCard_H where RwID in (1, 4)"), 1300000);  // nothing written

    // The screen shows the report.
    f.session.User().ExpectModalFrame(0x12630055, [](TQELClientBaseFrame& fr) {
        fr.SetValue("K8DatePickEdit_BillDate", "2026-03-09");
        dynamic_cast<TK8_Frame_Condic_ASSERT_Base&>(fr).K8Button_OkClick();
    });
    // The screen joins the problems with line breaks into one hint. It appears during the opening,
    // so it is scripted before OpenFrame.
    f.session.User().ExpectHint("卡片0010000002026000011的列OrgnValue：变动前的值“12x”不是数字。\n"
                                "卡片0010000002025000044：变动项目“OrgnValue=0 where 1=1; --”不是卡片的列。");
    ASSERT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, QalysCardHistoryFrameID), 1);
    f.session.User().Verify();
    auto* h = dynamic_cast<TK8_Frame_Qalys_ASSERT_CardHistory*>(
        platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    ASSERT_NE(h, nullptr);
    // The count covers cards 2, 3 and 5; the two reported cards are not included.
    EXPECT_EQ(h->K8L_Count.Caption(), "结果数目：3");
}

TEST_F(QalysScreenTest, HistoryScreenConditionColumnsAndSentRecord) {
    auto* h = Open<TK8_Frame_Qalys_ASSERT_CardHistory>(QalysCardHistoryFrameID, 0x12630055,
                                                       [this](TK8_Frame_Condic_ASSERT_Base& c) {
        EXPECT_FALSE(c.FindControl("K8Panel_Org")->Visible());
        // The history reuses controls of the common condition screen under other captions: the
        // first card number takes the asset number, and the use state takes the card type.
        EXPECT_EQ(c.K8LabeledEdit_SCardNO.Caption(), "固定资产编号");
        EXPECT_EQ(c.K8LabeledComboBox_UseState.Caption(), "卡片类型");
        EXPECT_EQ(c.K8LabeledComboBox_UseState.Items(0).Text, "全部");
        c.SetValue("K8DatePickEdit_BillDate", "2026-03-30");
        c.K8LabeledComboBox_UseState.UserSelect("通用设备卡片");
        // This is the beginning of card 1's number, not the whole of it, and the card is still
        // found.
        c.SetValue("K8LabeledEdit_SCardNO", "001000");
        (void)this;
    });
    ASSERT_NE(h, nullptr);
    const auto sent = f.service.SentCalls<assets_jobs::TK8ASSETCardHistoryData>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].BillTag, f.cardFormat.RwID);
    // The number goes out as typed. It is text here, so its leading zeros are kept, unlike in the
    // screens that read this control as a card identifier.
    EXPECT_EQ(sent[0].BillCode, "001000");
    // The unit panel is hidden on this condition screen, and the record goes out with 0, where the
    // forecast sends unit 1.
    EXPECT_EQ(sent[0].OrgID, 0);
    EXPECT_EQ(sent[0].Text3, "select * from GD_AssetCard_H");
    EXPECT_EQ(platform::FormatDateTime("yyyy-mm-dd", sent[0].ToDate), "2026-03-30");
    EXPECT_TRUE(h->History().Base.Grouped);
    // Columns from the card table's label: RwID inner, OrgnValue summed, OrgID (a unit reference) left out.
    auto& cols = h->Query().QueryColumns();
    ASSERT_NE(cols.ColumnByName("RwID"), nullptr);
    EXPECT_TRUE(cols.ColumnByName("RwID")->IsInner);
    ASSERT_NE(cols.ColumnByName("OrgnValue"), nullptr);
    EXPECT_TRUE(cols.ColumnByName("OrgnValue")->Gathered);
    EXPECT_EQ(cols.ColumnByName("OrgID"), nullptr);
    EXPECT_EQ(Column(*h, "BillCode").size(), 1u);  // card 1 (card 2 decreased 03-21, 3 on 03-20, 4 other code)
    // The card opened from a row carries its values on the date.
    h->GetGridView().FocusCell(h->ColByColumnName("BillCode"), FirstDataRow(*h));
    // Builds the card from the focused row, so the focus has to be set first. What it carries are
    // the values of the chosen date, not those stored today.
    auto row = h->BuildBillCacheItem();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->FieldByName("RwID").AsInteger(), 1);
}

}  // namespace

}  // namespace test_QalysScreens
