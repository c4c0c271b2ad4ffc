// The personnel client's shared types: the options object and its marker,
// stored batch definitions, the employee query text, batch modify's update
// atom and the employee register print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Util_HrComm.h"
#include "platform/core/persist.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

namespace test_HrComm {

using namespace hr_client;

namespace {

// The options as stored before the extension existed: the 4-byte block alone.
class OldHrOption : public platform::TQELParameterObj {
public:
    std::array<uint8_t, 4> Block{};
    // Borrows the real options' class ID, so the blob written from this class can be loaded into a
    // THRSystemOption.
    platform::ClassID DefineClassID() const override { return THRSystemOption::K8ClassID; }
    // Writes the base record and then the four bytes, and stops there; a reader looking for the
    // extension finds nothing after them.
    void DefineRecord(platform::IQELFilter& f) override {
        TQELParameterObj::DefineRecord(f);
        f.DefineData(Block.data(), Block.size());
    }
};

// Writes straight to the store and bypasses Hr_SaveSysOpt, so a test can plant text that no
// options object would produce. Type and key are those the real options are found under.
void StoreHrOptionBlob(platform::TK8UIContext& ctx, std::string blobText) {
    auto& store = ctx.GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(HrOptionInfoType, HrSysOptKey);
    item.BlobText = std::move(blobText);
    store.SaveItem(item);
}

// Hr_GetSysOpt keeps the options it has read until Hr_ResetSysOpt is called, beyond the life of
// one session. Resetting at both ends keeps an earlier test's options out and this test's options
// from reaching the next one.
struct HrCommFixture {
    HrCommFixture() { Hr_ResetSysOpt(); }
    ~HrCommFixture() { Hr_ResetSysOpt(); }
    platform::testing::TTestSession session;
};

}  // namespace

TEST(HrSystemOption, MarkerZeroLoadsWithoutTheExtensionAndMarkerOneWithIt) {
    OldHrOption old;
    // Two of the four bytes are set, and two options are expected on after loading.
    old.Block = {1, 0, 1, 0};
    THRSystemOption loaded;
    // Switched on beforehand so that the check below proves something: loading a blob without the
    // extension must turn the flag off, not just leave it as it was.
    loaded.SetSyncWithStaff(true);
    platform::LoadObjectFromBlob(platform::SaveObjectToBlob(old), loaded);
    EXPECT_TRUE(loaded.SuperiorHoldsRights());
    EXPECT_TRUE(loaded.SyncWithPayroll());
    EXPECT_FALSE(loaded.SyncWithStaff());

    THRSystemOption saved;  // marker 0 in memory: saving sets it
    saved.SetSyncWithStaff(true);
    saved.SetAutoPromptService(true);
    const auto blob = platform::SaveObjectToBlob(saved);
    EXPECT_EQ(saved.Marker(), 1);
    // A fresh object, so what it reports can come only from the blob.
    THRSystemOption again;
    platform::LoadObjectFromBlob(blob, again);
    EXPECT_EQ(again.Marker(), 1);
    EXPECT_TRUE(again.SyncWithStaff());
    EXPECT_TRUE(again.AutoPromptService());
    // Never set on the saved object; the extension's flags must not show up as one of the options
    // in the old block.
    EXPECT_FALSE(again.SyncWithPayroll());
}

TEST(HrSystemOption, ReadOnceASessionSavedWithItsCaptionAndAnUnreadableBlobKeepsTheDefaults) {
    HrCommFixture f;
    auto& ctx = f.session.Context();
    THRSystemOption opt;
    opt.SetSyncWithPayroll(true);
    // Saved before the first Hr_GetSysOpt, which reads the store and keeps the result for later
    // calls.
    Hr_SaveSysOpt(ctx, opt);
    auto item = ctx.GetAppOptInfoProvider().FindItem(HrOptionInfoType, HrSysOptKey);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Caption, "人力资源系统系统选项");
    EXPECT_TRUE(Hr_GetSysOpt(ctx).SyncWithPayroll());

    opt.SetSyncWithPayroll(false);
    Hr_SaveSysOpt(ctx, opt);
    EXPECT_TRUE(Hr_GetSysOpt(ctx).SyncWithPayroll()) << "seen only when the client starts again";
    // Drops the kept options, so the next call reads the store and finds the false saved above.
    Hr_ResetSysOpt();
    EXPECT_FALSE(Hr_GetSysOpt(ctx).SyncWithPayroll());

    // The planted text ends too early: the reader wants four bytes at position 4 and has none
    // left. It must be stored before the reset, or the next read would not meet it.
    StoreHrOptionBlob(ctx, "0BADF00D");
    Hr_ResetSysOpt();
    // Registered ahead of Hr_GetSysOpt, because that call does the reading and raises the warning.
    f.session.User().ExpectWarning(
        "人力资源系统系统选项无法读取，按默认设置使用：数据流不完整：在位置 4 需要 4 字节，只剩 0 字节。");
    // The failed read must still return a usable object, with these three flags off, instead of
    // throwing.
    const auto& defaults = Hr_GetSysOpt(ctx);
    EXPECT_FALSE(defaults.SyncWithPayroll() || defaults.SyncWithStaff() || defaults.SuperiorHoldsRights());
    f.session.User().Verify();
}

TEST(BatchThingSet, SavedDefinitionLoadsBackAndAnEmptyNameIsRefused) {
    HrCommFixture f;
    TBatchThingSet set;
    set.SetContext(&f.session.Context());
    set.Table = {71680, "Hr_EmpBaseInfo"};
    auto& field = set.ModifyFields.Add<TFieldItem>();
    field.Data.Name = "Duty";
    field.Data.Caption = "岗位";
    field.Data.RelatedTables = "Hr_EmpWorkExperience,Hr_EmpManoeuvre";
    // The blanks around the name are deliberate: LoadAs below finds the definition without them,
    // so the name is trimmed on saving. The final 3 comes back as the stored item's IntValue and
    // as Node.Order after loading.
    set.SaveAs(" Hr_EmpBaseInfo ", "基本信息", true, BatchThingInfoType, 3);
    ASSERT_TRUE(set.OptItem());
    EXPECT_EQ(set.OptItem()->IntValue, 3);

    // A second object, so nothing left over from the one that saved can satisfy the checks.
    TBatchThingSet loaded;
    loaded.SetContext(&f.session.Context());
    loaded.LoadAs("Hr_EmpBaseInfo", BatchThingInfoType);
    EXPECT_EQ(loaded.Node.Caption, "基本信息");
    EXPECT_EQ(loaded.Node.Order, 3);
    EXPECT_EQ(loaded.Table.TableName, "Hr_EmpBaseInfo");
    // Stored as "Duty" and looked up as "DUTY": field names are matched without regard to case.
    ASSERT_NE(loaded.ModifyFields.FieldByName("DUTY"), nullptr);
    // FieldByTitle searches by Caption, where FieldByName above searches by Name.
    EXPECT_EQ(loaded.ModifyFields.FieldByTitle("岗位")->Data.RelatedTables, "Hr_EmpWorkExperience,Hr_EmpManoeuvre");

    // A name of blanks alone counts as empty and is refused with an exception before anything is
    // loaded.
    EXPECT_THROW(loaded.LoadAs("  ", BatchThingInfoType), platform::EQELException);
    // Init returns a loaded set to its empty state, with no fields and no name, so the object can
    // be used again.
    loaded.Init();
    EXPECT_EQ(loaded.ModifyFields.Count(), 0);
    EXPECT_TRUE(loaded.Node.Name.empty());

    // Only the last value decides: 1 against 2 gives -1, 3 against 2 gives 1. The equal case gives
    // 0 although the names "a" and "b" differ, so the name does not break ties.
    EXPECT_EQ(SortList({"a", "", 0, 1}, {"b", "", 0, 2}), -1);
    EXPECT_EQ(SortList({"a", "", 0, 2}, {"b", "", 0, 2}), 0);
    EXPECT_EQ(SortList({"a", "", 0, 3}, {"b", "", 0, 2}), 1);
}

TEST(BatchThingSet, AFailedSaveIsReportedWithItsReason) {
    HrCommFixture f;
    // With this table gone the save must fail in the database, after the definition itself has
    // been accepted.
    f.session.Context().Database().ExecScript("drop table jc_sysoptinfo");
    TBatchThingSet set;
    set.SetContext(&f.session.Context());
    try {
        set.SaveAs("Hr_EmpBaseInfo", "基本信息", true, BatchThingInfoType, 1);
        FAIL() << "the failed save must be reported";
    } catch (const platform::EQELException& e) {
        // Only the opening is compared, with the caption filled in; the reason after the colon
        // comes from the layer below and is left open.
        EXPECT_NE(std::string(e.what()).find("批处理功能“基本信息”保存失败："), std::string::npos) << e.what();
    }
}

struct QueryCase {
    std::vector<std::string> Tables;
    const char* Expected;
};

TEST(EmpQueryFields, BuildsTheSelectWithOneJoinPerNeighbouringPair) {
    // One table needs no join. Three tables give two, A to B and B to C, never A to C. The
    // employee condition always applies to the first table and comes last; the two blanks after
    // "in" are part of the expected text.
    const QueryCase cases[] = {
        {{"Hr_EmpBaseInfo"}, "select a,b from Hr_EmpBaseInfo where Hr_EmpBaseInfo.EmpGUID in  (select x)"},
        {{"A", "B", "C"},
         "select a,b from A,B,C where A.EmpGUID=B.EmpGUID and B.EmpGUID=C.EmpGUID and A.EmpGUID in  (select x)"},
    };
    for (const auto& c : cases) {
        TEmpQueryFields q;
        q.Data.Tables = c.Tables;
        q.Data.Columns = {"a", "b"};
        q.Data.EmpSet = "(select x)";
        EXPECT_EQ(q.BuildSQL(), c.Expected);
    }
    // The session is needed only from here on, to catch the hint; building the text above touches
    // no database.
    HrCommFixture f;
    f.session.User().ExpectHint("您没有选择任何列！");
    TEmpQueryFields none;
    // Tables are given but no columns, so BuildSQL shows the hint and returns an empty string
    // instead of half a statement.
    none.Data.Tables = {"A"};
    EXPECT_EQ(none.BuildSQL(), "");
    f.session.User().Verify();
}

// Appending gives length 1 and asking for 3 enlarges it to 3; asking for 1 afterwards is ignored.
// The entry at index 0 must survive the growth, so callers may set a length without losing fields
// already appended.
TEST(BatchUpdateAtom, TheFieldArrayOnlyGrows) {
    TBatchUpdateAtom atom;
    platform::hr_jobs::TFieldInfo info;
    info.ColumnName = "Duty";
    atom.AppendFieldArr(info);
    atom.SetFieldInfoArrLength(3);
    EXPECT_EQ(atom.GetFieldInfoArrLength(), 3);
    atom.SetFieldInfoArrLength(1);
    EXPECT_EQ(atom.GetFieldInfoArrLength(), 3);
    EXPECT_EQ(atom.FieldInfos()[0].ColumnName, "Duty");
}

// ---- register print -------------------------------------------------------------------------

namespace {

// Answers the register data as the data module does: a name per employee,
// and for E2 eleven education rows.
class RegisterAnswer : public platform::TQELFilterParticipant {
public:
    // The object answers for exactly as long as it lives: it registers on construction and
    // unregisters on destruction, so it must exist before a print starts.
    RegisterAnswer() { RegisterObjFilter(); }
    ~RegisterAnswer() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define<TEmpRegisterInfo>([this](platform::TQELFilterEvent& e, TEmpRegisterInfo& info) {
            // Other modes are passed over unanswered and are not counted in Asked.
            if (e.Mode != 1) return;
            ++Asked;
            // Removes what the previous employee left behind. EmpGuid has to survive the call,
            // because the name, the education rows and the photo below are all built from it.
            info.Clear();
            TEmpRegisterEntry name{"现名", {}};
            name.Data.Texts[1] = "员工" + info.EmpGuid;
            info.Fields.push_back(name);
            // Eleven rows, three more than the grid prints, so the cut-off can be checked; the
            // other employees get none and show an empty grid.
            if (info.EmpGuid == "{E2}")
                for (int i = 0; i < 11; ++i) {
                    TEmpRegisterEntry row{std::to_string(1990 + i), {}};
                    // Row 0 carries 1990 and 1991 as separate texts, which the grid prints as
                    // "1990-1991".
                    row.Data.Texts = {"", std::to_string(1990 + i), std::to_string(1991 + i), "学校" + std::to_string(i),
                                      "专业", "本科", "学士", ""};
                    info.EduRows.push_back(row);
                }
            // Plain text in place of image data, so a test can tell whose photo reached which
            // page.
            info.Photo = "PNG" + info.EmpGuid;
            e.Handled = true;
        });
    }
    // Counts the answered requests, which shows whether a page was prepared at all.
    int Asked = 0;
};

// Returns the first element of that name, or null. The pointer leads into the page and holds only
// while the job that owns the page does.
const platform::TPrintElement* PrintedElement(const platform::TPrintPage& page, std::string_view name) {
    for (const auto& e : page.Elements)
        if (e.Name == name) return &e;
    return nullptr;
}

// Looks for a text element whose whole text matches; part of a longer text does not count, nor
// does text inside a grid cell.
bool PrintedText(const platform::TPrintPage& page, std::string_view text) {
    for (const auto& e : page.Elements)
        if (e.Kind == platform::TPrintElementKind::Text && e.Text == text) return true;
    return false;
}

}  // namespace

TEST(EmpRegisterPrint, OnePagePerEmployeeWithItsFieldsGridsAndPhoto) {
    HrCommFixture f;
    RegisterAnswer answer;
    const auto job = EmpRegisterPrint(nullptr, {"{E1}", "{E2}", "{E3}"});
    ASSERT_EQ(job.Pages.size(), 3u);
    // One request per employee: no page is prepared twice and none reuses another's data.
    EXPECT_EQ(answer.Asked, 3);
    EXPECT_TRUE(PrintedText(job.Pages[0], "员工{E1}"));
    EXPECT_TRUE(PrintedText(job.Pages[2], "员工{E3}"));
    EXPECT_TRUE(PrintedText(job.Pages[0], "{曾用名}")) << "a field the form lacks stays as designed";

    const auto* edu = PrintedElement(job.Pages[1], "Rg_Edu");
    ASSERT_NE(edu, nullptr);
    // The data name is the employee's identifier followed by the element's own name, which keeps
    // the same grid on different pages apart.
    EXPECT_EQ(edu->DataName, "{E2}Rg_Edu");
    EXPECT_EQ(edu->Cells.CellText(0, 0), "学 习 简 历");
    // CellText takes the column first, then the row. Row 0 is taken by the heading, so education
    // entry i stands in row i + 1: entry 0 in row 1, entry 7 in row 8, and row 9 stays empty.
    EXPECT_EQ(edu->Cells.CellText(1, 1), "1990-1991");
    EXPECT_EQ(edu->Cells.CellText(2, 8), "学校7");
    EXPECT_EQ(edu->Cells.CellText(2, 9), "") << "eleven rows print the first eight";
    // The first employee has no education rows, so the second one's entries must not appear here.
    EXPECT_EQ(PrintedElement(job.Pages[0], "Rg_Edu")->Cells.CellText(1, 1), "");
    EXPECT_EQ(PrintedElement(job.Pages[1], "KWRepImage1")->Image, "PNG{E2}");
}

TEST(EmpRegisterPrint, PagesOutsideTheListAreRefusedAndTheOwnerMustBeTheModel) {
    HrCommFixture f;
    RegisterAnswer answer;
    THREmpRegisterPrintModel model;
    auto& printer = model.CreateVchrPrinter({"{E1}", "{E2}", "{E3}"});
    EXPECT_EQ(printer.PageCount(), 3);
    // Pages count from 0, so three employees make 0 to 2 valid; -1 and 3 are the nearest values
    // outside. The flag starts true, so the printer has to clear it itself.
    for (int page : {-1, 3}) {
        bool accept = true;
        printer.PreparePage(page, accept);
        EXPECT_FALSE(accept) << page;
    }
    // A refused page must be turned away before any employee data is requested.
    EXPECT_EQ(answer.Asked, 0);
    // Starts false this time, so acceptance too must be set by the printer and not inherited from
    // the caller.
    bool accept = false;
    printer.PreparePage(2, accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ(printer.Info().EmpGuid, "{E3}");

    // Any object that is not the print model will do as a wrong owner; the constructor must throw
    // before it looks at the employee list, which is empty here.
    RegisterAnswer other;
    try {
        THREmpRegisterPrinter wrong(&other, {});
        FAIL();
    } catch (const platform::EQELException& e) {
        EXPECT_STREQ(e.what(), "THREmpRegisterPrinter.Create(AOwner must be THREmpRegisterPrintModel)");
    }
    // The template carries every caption, expression and element the form names.
    const std::string text = THREmpRegisterPrintModel::LoadDfltBuilder();
    platform::TKWReportPrinter designer;
    designer.LoadFromText(text);
    // Stops the test if the template did not load as a single page, since the lookups below all
    // use page 0.
    ASSERT_EQ(designer.PageCount(), 1);
    for (const char* name : {"Rg_Edu", "Rg_Work", "Rg_Family", "KWRepImage1"})
        EXPECT_NE(designer.FindElement(0, name), nullptr) << name;
    EXPECT_EQ(designer.FindElement(0, "Rg_Family")->Cells.CellText(3, 1), "工 作 单 位");
}

}  // namespace test_HrComm
