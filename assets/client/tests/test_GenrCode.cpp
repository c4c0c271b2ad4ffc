// Card coding: check digits and codes, the sequence after a prefix of any
// length, coding and saving (a taken code refused in the same transaction),
// the opening flag, and cards exported as task files by unit and read back.

#include <gtest/gtest.h>

#include <filesystem>

#include "AssetFixture.h"
#include "K8_Util_ASSERT_Filter.h"
#include "exchange/K8_Frame_ASSERT_GenrCode.h"
#include "platform/datapack/dpkengine.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/tempdir.h"
#include "platform/testing/schemacheck.h"

namespace test_GenrCode {

using namespace assets_client;

// The expected digits fit t = 3a + b and a digit of (10 - t mod 10) mod 10, where a adds the 2nd,
// 4th, 6th characters and so on, and b the 3rd, 5th, 7th and so on. The first character is not
// counted. For 11000000042, a = 1 + 4 = 5 and b = 2, so t = 17 and the digit is 3.
TEST(AssetCode, CheckDigitsAndCodes) {
    struct Case {
        const char* text;
        char digit;
    } const digits[] = {
        {"11000000042", '3'},   // a = 5, b = 2, t = 17
        {"000000042", '6'},     // no prefix
        {"0000000000", '0'},    // weighted sum 0
        {"1310000000", '0'},    // a = 3, b = 1: t = 10
        {"1A3", '7'},           // a letter counts 0: b = 3
        {"", '0'},
    };
    for (const Case& k : digits) EXPECT_EQ(AssetCodeCheckDigit(k.text), k.digit) << k.text;
    // A code is the prefix, the sequence padded to nine digits and the check digit over both: 11 +
    // 000000042 + 3. Without a prefix it is ten characters long, and the digit becomes 6 because a
    // = 4, b = 2 and t = 14.
    EXPECT_EQ(MakeAssetCode("11", 42), "110000000423");
    EXPECT_EQ(MakeAssetCode("", 42), "0000000426");
    // A three-character prefix lengthens the code to thirteen instead of shortening the sequence.
    // The digit covers the prefix too: a = 1 + 7 = 8, b = 0, t = 24, so it is 6.
    const std::string three = MakeAssetCode("110", 7);
    EXPECT_EQ(three.substr(0, 12), "110000000007");
    EXPECT_EQ(three.size(), 13u);
    EXPECT_EQ(three[12], AssetCodeCheckDigit("110000000007"));
}

namespace {

// The member f is built before the constructor body runs, so the session's database is ready for
// the updates there. The prefix has to be in the table before Open, since the frame reports it as
// soon as it is shown.
struct TCodingFixture {
    explicit TCodingFixture(const std::string& prefix = "11") {
        auto& db = *f.session.Database();
        // The unit table carries the code prefix of the unit's assets.
        db.Execute("update Sys_OrgUnit set OrgUnitCode = ? where RwID = 1", {platform::Variant(prefix)});
        // Rows are cleared first so that the one inserted next is the only account row: year 2026,
        // period 3, unit 1.
        db.Execute("delete from Sys_Accounts");
        db.Execute("insert into Sys_Accounts (ZtYear, ZTCurrPeriod, ZtOrgid, ZtUnitName) values (2026, 3, 1, '本单位')");
    }
    // The kind travels in msg, a member, so the address handed to the frame manager stays valid as
    // long as the fixture. The reference cast throws if the manager shows another class of frame.
    TK8ASSERTGenrCodeFrame& Open(int32_t kind = 0) {
        msg.CodeKind = kind;
        return dynamic_cast<TK8ASSERTGenrCodeFrame&>(
            *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8ASSERTGenrCodeFrame::K8ClassID, &msg));
    }
    std::string CodeOf(int rwID) {
        return f.session.Context().OpenValue("select BillStdCode from GD_AssetCard_H where RwID = " +
                                              std::to_string(rwID)).AsString();
    }
    assets_jobs::testkit::TAssetFixture f{platform::TAppSettings{{"SQLType", "2"}}};
    assets_jobs::TAssetGenrCodeFilter msg;
};

}  // namespace

TEST(AssetCoding, SequenceIsReadAfterAPrefixOfAnyLength) {
    // Each pass builds its own fixture, with the prefix set before the screen opens. The three
    // lengths matter: for prefix 110, taking nine digits after two characters would give
    // 000000004, that is 4 instead of 41.
    for (const std::string prefix : {"11", "110", ""}) {
        TCodingFixture c(prefix);
        c.f.session.Database()->Execute("update GD_AssetCard_H set BillStdCode = ? where RwID = 2",
                                        {platform::Variant(MakeAssetCode(prefix, 41))});
        auto& frame = c.Open();
        EXPECT_EQ(frame.Prefix(), prefix);
        EXPECT_EQ(frame.MaxSequence(), 41) << prefix;
        EXPECT_STREQ(frame.TitlePicture(), "TopBarBmpRes");
        // The frame is closed inside the loop, while the fixture whose session and msg it was
        // opened with still exists.
        frame.CloseParentForm();
    }
}

TEST(AssetCoding, UncodedCardsGetTheNextCodesAndKeepThemOnSave) {
    TCodingFixture c;
    // Card 2 holds sequence 41 (000000041 after the prefix 11), so the next code for card 1 must
    // carry 42.
    c.f.session.Database()->Execute("update GD_AssetCard_H set BillStdCode = '110000000417' where RwID = 2");
    auto& frame = c.Open();
    // RowCount includes the heading row, so 2 means one card, found in row 1.
    ASSERT_EQ(frame.GridView.RowCount(), 2);  // card 1: confirmed and uncoded (card 3 is not confirmed)
    EXPECT_EQ(frame.GridView.Columns(9).Caption, "资产代码");
    EXPECT_FALSE(frame.GridView.Columns(1).Visible);  // G_ID
    EXPECT_TRUE(frame.GridView.Columns(10).Visible);  // 资产名称
    EXPECT_EQ(frame.GridView.Cells(10, 1), "办公楼");
    EXPECT_FALSE(frame.Action_Save.Enabled());

    // The answer is queued before the action that asks; Verify further down confirms that the
    // question really came up.
    c.f.session.User().ExpectAsk("确认是否对未赋码的设备进行赋码？", true);
    frame.Action_GenrCode.Execute();
    EXPECT_EQ(frame.GridView.Cells(9, 1), "110000000423");
    EXPECT_TRUE(frame.Action_Save.Enabled());
    // Coding fills the grid only. The database keeps the empty code until Action_Save runs.
    EXPECT_EQ(c.CodeOf(1), "");  // nothing written yet
    frame.Action_Save.Execute();
    c.f.session.User().Verify();
    EXPECT_EQ(c.CodeOf(1), "110000000423");
    // Saving writes the code to BillCode as well as BillStdCode and sets EndueDate, the column the
    // date filter of this screen works on.
    EXPECT_EQ(c.f.Count("select count(*) from GD_AssetCard_H where RwID = 1 and BillCode = '110000000423' and "
                        "EndueDate is not null"),
              1);
    EXPECT_EQ(frame.GridView.Cells(9, 1), "");  // reloaded: no uncoded card is left
    EXPECT_FALSE(frame.Action_Save.Enabled());

    // The coded list, recoded: the sequence goes on while the screen is open.
    frame.K8RadioButton_Genred.UserClick();
    EXPECT_FALSE(frame.K8RadioButton_UnGenred.Checked());
    frame.Action_Query.Execute();
    // Cards 1 and 2 are both coded by now, plus the heading row.
    ASSERT_EQ(frame.GridView.RowCount(), 3);
    c.f.session.User().ExpectAsk("确认是否对已赋码的设备重新进行赋码？", true);
    frame.Action_GenrCode.Execute();
    // Recoding replaces codes already held and does not hand out 41 and 42 again; the two cards
    // get 43 and 44.
    EXPECT_EQ(frame.GridView.Cells(9, 1), MakeAssetCode("11", 43));
    EXPECT_EQ(frame.GridView.Cells(9, 2), MakeAssetCode("11", 44));
    // Querying again with unsaved codes in the grid asks first. The answer no drops them, so card
    // 1 still has the code saved earlier.
    c.f.session.User().ExpectAsk("确认是否保存？", false);
    frame.Action_Query.Execute();  // not saved
    c.f.session.User().Verify();
    EXPECT_EQ(c.CodeOf(1), "110000000423");
}

TEST(AssetCoding, ACodeAnotherCardHoldsIsRefusedAndNothingIsWritten) {
    TCodingFixture c;
    auto& db = *c.f.session.Database();
    db.Execute("update GD_AssetCard_H set BillStdCode = '110000000423' where RwID = 3");  // unconfirmed, coded
    db.Execute("update GD_AssetCard_H set BillStdCode = '' where RwID in (1, 2)");
    auto& frame = c.Open();
    ASSERT_EQ(frame.GridView.RowCount(), 3);
    // Row 1 gets a free code and row 2 a taken one, so the test can tell a partial save from a
    // save refused as a whole.
    frame.GridView.SetCells(9, 1, "110000000431");
    frame.GridView.SetCells(9, 2, "110000000423");  // card 3 holds it
    // Codes set straight into the cells have not passed through Action_GenrCode, which is what
    // enabled saving in the earlier test, so the action is enabled by hand.
    frame.Action_Save.SetEnabled(true);
    c.f.session.User().ExpectError("资产代码【110000000423】已被资产【公务用车】使用，不能保存！");
    platform::RunUserStep([&] { frame.Action_Save.Execute(); });
    c.f.session.User().Verify();
    // Card 1 stays uncoded although its own code was free: one taken code holds back the whole
    // save.
    EXPECT_EQ(c.CodeOf(1), "");
    EXPECT_EQ(c.CodeOf(2), "");
}

TEST(AssetCoding, RowsWithoutCodeAreSkippedAndAnEmptySaveWritesNothing) {
    TCodingFixture c;
    c.f.session.Database()->Execute("update GD_AssetCard_H set BillStdCode = '' where RwID in (1, 2)");
    auto& frame = c.Open();
    frame.GridView.SetCells(9, 2, "110000000019");
    // SaveCodes is called directly, so the enabled state of Action_Save plays no part here. The
    // blank row 1 is passed over and does not stop row 2 from being written.
    frame.SaveCodes();
    EXPECT_EQ(c.CodeOf(1), "");
    EXPECT_EQ(c.CodeOf(2), "110000000019");
    frame.GridView.SetCells(9, 1, "");
    frame.SaveCodes();  // nothing to write
}

TEST(AssetCoding, TheExportOnlyEntryHidesCodingAndSaving) {
    TCodingFixture c;
    // Kind 1 is the export-only entry; the other tests open the screen with kind 0.
    auto& frame = c.Open(1);
    EXPECT_FALSE(frame.Action_GenrCode.Visible());
    EXPECT_FALSE(frame.Action_Save.Visible());
    EXPECT_TRUE(frame.Action_Export.Visible());
    // The date fields stay disabled until the box is ticked, and only then is the EndueDate
    // condition looked for in the query text.
    EXPECT_FALSE(frame.K8DatePickEdit_EDS.Enabled());
    frame.K8CheckBox_UseDate.UserClick();
    EXPECT_TRUE(frame.K8DatePickEdit_EDE.Enabled());
    EXPECT_NE(frame.CardsSql().find(" and EndueDate >= '"), std::string::npos);
    platform::testing::ExpectOnProductSchema(frame.CardsSql(), c.f.session.Context().GetSqlType());
}

TEST(AssetCoding, ShowingARowWithoutBillFactsSaysSo) {
    TCodingFixture c;
    // With BillTag at 0 the card is still listed, but ShowCard cannot find its bill and must
    // answer with a message.
    c.f.session.Database()->Execute("update GD_AssetCard_H set BillTag = 0");
    c.f.session.Database()->Execute("update GD_AssetCard_H set BillStdCode = '' where RwID = 1");
    auto& frame = c.Open();
    frame.GridView.FocusCell(10, 1);
    c.f.session.User().ExpectError("无法定位单据！");
    platform::RunUserStep([&] { frame.ShowCard(); });
    c.f.session.User().Verify();
}

TEST(AssetTaskFiles, CardsOfTwoUnitsGoToOneFileEachAndReadBack) {
    TCodingFixture c;
    platform::testing::TTempDir dir("k8_genrcode_");
    auto& db = *c.f.session.Database();
    db.Execute("update GD_AssetCard_H set BillStdCode = '' where RwID in (1, 2)");
    // Card 2 moves to unit 2 while card 1 stays in its own, which is what makes the export ask
    // whether to split the data.
    db.Execute("update GD_AssetCard_H set OrgID = 2 where RwID = 2");
    auto& frame = c.Open();
    ASSERT_EQ(frame.GridView.RowCount(), 3);
    const std::string chosen = (dir.path / "卡片.YVDX").string();
    c.f.session.User().ExpectSaveFile(chosen);
    c.f.session.User().ExpectAsk("由于存在多个组织机构的数据，是否分别生成多个组织机构的数据文件？", true);
    frame.Action_Export.Execute();
    c.f.session.User().Verify();
    const std::string day = platform::DateToStr(platform::Now());
    // After the answer yes, the chosen path gives only the folder. Each file is named from the
    // unit name and the day, and nothing is written under the chosen name.
    const auto first = dir.path / ("本单位" + day + ".YVDX");
    const auto second = dir.path / ("下属单位" + day + ".YVDX");
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
    EXPECT_FALSE(std::filesystem::exists(chosen));
    EXPECT_EQ(c.f.session.User().Progresses().front(), "开始导出数据...");
    EXPECT_EQ(c.f.session.User().Progresses().back(), "操作完成！");

    // Read back: the stage-3 handling gets each file's package.
    int handled = 0;
    platform::InstallDataPackageHandler(
        [&](platform::TK8UIContext&, platform::TQELDataPackage& package, const platform::TDpkStages& stages) {
            EXPECT_TRUE(stages.count(3));
            EXPECT_EQ(package.Count(), 1);  // one unit package
            ++handled;
            return true;
        });
    c.f.session.User().ExpectOpenFiles(std::vector<std::string>{first.string(), second.string()});
    frame.Action_Import.Execute();
    c.f.session.User().Verify();
    // The handler holds a reference to the local variable handled, so it is removed before that
    // variable goes out of scope.
    platform::InstallDataPackageHandler({});
    // One call for each of the two files picked.
    EXPECT_EQ(handled, 2);
}

}  // namespace test_GenrCode
