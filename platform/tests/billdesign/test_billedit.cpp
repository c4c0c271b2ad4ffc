// Editing help of the bill designer: undo and redo, copy and paste, drafts,
// the liquidate action, the field tracer, and the defaults of stored rows.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include <fmt/format.h>

#include "platform/billdesign/autoinput.h"
#include "platform/billdesign/billattach.h"
#include "platform/billdesign/billview.h"
#include "platform/ledgerops/billsymbol.h"

#include "billfixture.h"

namespace test_billedit {

using namespace platform;
using namespace billtest;

namespace {

class TEditTracer;

// Keeps the head total equal to the sum of the rows (a write by an event).
class TEditModel : public TAllFunctionBillBusinessModel {
public:
    K8_BILLMODEL(TEditModel, 0x7E620501, 9501);
    int Pastes = 0;
    // Gets one entry per call, so a test can check both the count and how often the hook ran.
    std::vector<int> AttachmentCounts;
    void AfterBillAcsris(int count) override { AttachmentCounts.push_back(count); }
    int Liquidations = 0;
    // The answer of CheckIsAudit; while it is true, CopyBill refuses.
    bool Audited = false;
    // Points to a list owned by the test. While it is null the model's lookup hooks record
    // nothing.
    std::vector<std::string>* Trace = nullptr;
    std::string LiquidateKind;  // rows of that kind are taken ("" all)
    // Reacts to the detail's Amount alone, so its own write to the head's Total cannot set it off
    // again. The sign is checked before the sum, so a refused amount never gets into the total.
    void CCSValueChangeEvent(uint32_t table, TK8CtrlColumnSet& cs) override {
        if (table != tblItem || std::string(cs.FieldName()) != "Amount") return;
        // A line's amount below zero is refused as it is entered.
        if (cs.Field().AsFloat() < 0) RaiseMsgToUI("金额不能小于零。");
        // Summed anew over the rows instead of adding a difference, so corrections and changes in
        // any order give the right total. A row without an amount adds nothing.
        double total = 0;
        for (int i = 0; i < BillDataObj().DetailCount(); ++i)
            total += BillDataObj().DetailItem(i).FieldByName("Amount").AsFloat();
        // Written through the column set like an entry, which lets undo take the total back
        // together with the amount that caused it.
        GetMasterCtrlColumnSets().FindColumnSet("Total")->SetValue(Variant(total));
    }
    void AfterPaste() override { ++Pastes; }
    void AfterLiquidate() override { ++Liquidations; }
    bool CheckIsAudit(bool) override { return Audited; }
    // Hands back some of the offered pointers in their order, without copying the rows. An empty
    // result makes Liquidate return false.
    std::vector<TK8CacheItem*> LiquidateChoose(const std::vector<TK8CacheItem*>& offered) override {
        std::vector<TK8CacheItem*> chosen;
        for (TK8CacheItem* r : offered)
            if (LiquidateKind.empty() || r->FieldByName("Kind").AsString() == LiquidateKind) chosen.push_back(r);
        return chosen;
    }
    // Leaves the accept flag alone, so the tracer and the monitor still get their turn.
    void CCSBeforeQueryRefData(uint32_t, TK8CtrlColumnSet&, TBaseDataVisualAtom&, bool&) override {
        if (Trace) Trace->push_back("model before");
    }
    void CCSAfterQueryRefData(uint32_t, TK8CtrlColumnSet&, TBaseDataVisualAtom&) override {
        if (Trace) Trace->push_back("model after");
    }
    std::unique_ptr<TCustomFieldTracer> DefineFieldTracerClass() override;
};

// Writes into the same list as the model's hooks, so one comparison shows the order in which
// model, tracer and monitor are called.
class TEditTracer : public TCustomFieldTracer {
public:
    using TCustomFieldTracer::TCustomFieldTracer;
    // Makes the master's before hook turn the lookup down; the detail hooks ignore it.
    bool Refuse = false;
    // The cast holds because TEditModel makes this tracer for itself. Trace must be set before a
    // lookup reaches these hooks.
    std::vector<std::string>& Log() { return *static_cast<TEditModel&>(Model()).Trace; }
    void MasterCCSBeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom&, bool& accept) override {
        Log().push_back(std::string("master before ") + cs.FieldName());
        if (Refuse) accept = false;
    }
    void MasterCCSAfterQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom&) override {
        Log().push_back(std::string("master after ") + cs.FieldName());
    }
    void DetailCCSBeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom&, bool&) override {
        Log().push_back(std::string("detail before ") + cs.FieldName());
    }
    void DetailCCSAfterQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom&) override {
        Log().push_back(std::string("detail after ") + cs.FieldName());
    }
};

// Defined after both classes: making the tracer needs its full type, and the tracer's own code
// needs the full TEditModel.
std::unique_ptr<TCustomFieldTracer> TEditModel::DefineFieldTracerClass() {
    return std::make_unique<TEditTracer>(*this);
}

}  // namespace

// Create asks for the class by its ID, so it has to be registered before a test runs.
K8_REGISTER_BILLMODELS(TEditModel);

namespace {

class BillEditTest : public ::testing::Test, public BillFixture {
protected:
    // Gives a model with no bill open yet; tests call AddBill or FindBill themselves. Its messages
    // go to the silent sink, where they can be read back.
    std::unique_ptr<TEditModel> Create() {
        auto m = CreateBillModel(TEditModel::K8ClassID, nullptr, &format);
        auto e = std::unique_ptr<TEditModel>(static_cast<TEditModel*>(m.release()));
        e->SetMsgLog(&sink);
        return e;
    }
    // Reads the value as text, and an empty field gives "". Where null matters, tests ask IsNull
    // on the record instead.
    static std::string Head(TBizModel& m, const char* field) {
        return m.GetMasterCtrlColumnSets().FieldByName(field).AsString();
    }
    // Enters text the way a person types it, so the column's events run. The row it goes to stays
    // current. A failed ASSERT leaves this helper but not the calling test.
    static void Enter(TBizModel& m, int row, const char* field, const std::string& text) {
        auto& d = m.GetDetailCtrlColumnSets();
        ASSERT_TRUE(d.LocateIndex(row));
        ASSERT_TRUE(d.FindColumnSet(field)->SetValueText(text));
    }
    // A fixture member, so it outlives the models that tests hold as locals and that point to it.
    TSilentBizDialog sink;
};

// A value the bill refuses as it is entered does not stay in the record a
// save writes: the line keeps what it held (an amount, or nothing), typed
// or written by code, and the head's total follows only what was taken.
TEST_F(BillEditTest, ARefusedValueDoesNotStayInTheRecord) {
    auto m = Create();
    ASSERT_TRUE(m->AddBill());
    ASSERT_TRUE(m->InsertItem(0, -1, 2));
    Enter(*m, 0, "Amount", "5");
    auto& d = m->GetDetailCtrlColumnSets();
    struct Case {
        // The row the value is written to.
        int row;
        std::function<void(TK8CtrlColumnSet&)> write;
        // The text the record must still hold afterwards; "" stands for a field that is null.
        const char* kept;
    };
    // Row 0 already holds 5 and is tried both typed and by code. Row 1 never had an amount, so it
    // must go back to null and not to 0.
    const Case cases[] = {
        {0, [](TK8CtrlColumnSet& cs) { cs.SetValueText("-3"); }, "5"},
        {0, [](TK8CtrlColumnSet& cs) { cs.SetValue(Variant(-2.0)); }, "5"},
        {1, [](TK8CtrlColumnSet& cs) { cs.SetValueText("-1"); }, ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(d.LocateIndex(c.row));
        EXPECT_THROW(c.write(*d.FindColumnSet("Amount")), EQELException);
        EXPECT_EQ(m->BillDataObj().DetailItem(c.row).FieldByName("Amount").AsString(), c.kept) << c.row;
        // The text alone cannot tell null from an empty value, so null is checked as well.
        EXPECT_EQ(m->BillDataObj().DetailItem(c.row).FieldByName("Amount").IsNull(), std::string(c.kept).empty());
        EXPECT_EQ(Head(*m, "Total"), "5");
    }
    // After the refusals the row still takes a good value, and the total moves from 5 to 5 + 2.
    Enter(*m, 1, "Amount", "2");
    EXPECT_EQ(Head(*m, "Total"), "7");
}

TEST_F(BillEditTest, UndoAndRedoStepThroughTheChangesOfTheEditedBill) {
    auto m = Create();
    ASSERT_TRUE(m->AddBill());
    // Opening a new bill is not itself a step.
    EXPECT_FALSE(m->CanUndo());
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet("SQDBH")->SetValueText("U-1"));
    // Two rows added by one call make one step. With the number before and the two amounts after,
    // there are four steps to undo.
    ASSERT_TRUE(m->InsertItem(0, -1, 2));
    Enter(*m, 0, "Amount", "5");  // the event writes the total: one step with the entry
    Enter(*m, 1, "Amount", "2");
    EXPECT_EQ(Head(*m, "Total"), "7");

    // Takes back the 2, and the total written by the event goes with it: 7 becomes 5.
    ASSERT_TRUE(m->Undo());
    EXPECT_EQ(Head(*m, "Total"), "5");
    ASSERT_TRUE(m->Undo());
    // Back to empty and not to 0, since the total had no value before the first amount.
    EXPECT_EQ(Head(*m, "Total"), "");
    EXPECT_EQ(m->GetDetailCtrlColumnSets().RowCount(), 2);
    ASSERT_TRUE(m->Undo());
    EXPECT_EQ(m->GetDetailCtrlColumnSets().RowCount(), 0);
    ASSERT_TRUE(m->Undo());
    EXPECT_EQ(Head(*m, "SQDBH"), "");
    // The fifth call finds no step left and returns false.
    EXPECT_FALSE(m->Undo());

    // Two of the four steps come back, the number and the rows. The two amounts could still be
    // redone, until the next change drops them.
    ASSERT_TRUE(m->Redo());
    ASSERT_TRUE(m->Redo());
    EXPECT_EQ(Head(*m, "SQDBH"), "U-1");
    EXPECT_EQ(m->GetDetailCtrlColumnSets().RowCount(), 2);
    // A new change drops what could be redone.
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet("SQDBH")->SetValueText("U-2"));
    EXPECT_FALSE(m->CanRedo());
    // Changes inside one update bracket are one step.
    m->BeginUpdate(1);
    Enter(*m, 0, "Kind", "a");
    Enter(*m, 1, "Kind", "b");
    m->EndUpdate();
    // One undo empties both rows' Kind and leaves the number, which was changed before the
    // bracket.
    ASSERT_TRUE(m->Undo());
    EXPECT_EQ(m->BillDataObj().DetailItem(0).FieldByName("Kind").AsString(), "");
    EXPECT_EQ(m->BillDataObj().DetailItem(1).FieldByName("Kind").AsString(), "");
    EXPECT_EQ(Head(*m, "SQDBH"), "U-2");
    // Saving forgets the steps; the actions follow.
    ASSERT_TRUE(m->SaveBill(nullptr));
    EXPECT_FALSE(m->CanUndo());
    m->UpdateActions();
    ASSERT_TRUE(m->ModBill());
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet("SQDBH")->SetValueText("U-3"));
    // The last argument picks what the call does: with 1 it reports the action's state in info,
    // with 2 it carries the action out.
    TQELUIActionInfo info{baUndo, true, false, {}, -1, {}};
    ASSERT_TRUE(m->StandardAction(baUndo, info, 1));
    EXPECT_TRUE(info.Enabled);
    ASSERT_TRUE(m->StandardAction(baUndo, info, 2));
    EXPECT_EQ(Head(*m, "SQDBH"), "U-2");
}

TEST_F(BillEditTest, PasteTakesTheCopiedBillIntoANewBillWithItsOwnIdentity) {
    const int32_t source = StoreBill("C-1", {{"C-1", 2026, 5, "x", 1}, {"C-1", 2026, 6, "y", 2}});
    auto m = Create();
    ASSERT_TRUE(m->FindBill(source));
    EXPECT_FALSE(m->PasteBill());  // browsing
    // An audited bill is not copied; with the flag taken back the same bill is.
    m->Audited = true;
    EXPECT_FALSE(m->CopyBill());
    m->Audited = false;
    ASSERT_TRUE(m->CopyBill());

    auto other = Create();
    ASSERT_TRUE(other->AddBill());
    // The copy was made by another model, so it is held outside the model that made it.
    ASSERT_TRUE(other->CanPasteBill());
    ASSERT_TRUE(other->PasteBill());
    EXPECT_EQ(other->Pastes, 1);
    EXPECT_EQ(Head(*other, "SQDBH"), "C-1");
    // Still a new bill after the paste: the copy brings the values but not the source's row ID.
    // The same goes for the detail rows, so saving inserts rows instead of overwriting the
    // source's.
    EXPECT_EQ(other->LoadedRowID(), 0);
    EXPECT_EQ(other->GetMasterCtrlColumnSets().FieldByName("BillTag").AsInteger(), format.RwID);
    ASSERT_EQ(other->BillDataObj().DetailCount(), 2);
    EXPECT_TRUE(other->BillDataObj().DetailItem(0).FieldByName("RwID").IsNull());
    ASSERT_TRUE(other->SaveBill(nullptr));
    EXPECT_NE(other->LoadedRowID(), source);
    // The source keeps its two rows while the pasted bill gets two of its own.
    EXPECT_EQ(Count(fmt::format("select count(*) from BD_Item where MstrID = {}", source)), 2);
    EXPECT_EQ(Count(fmt::format("select count(*) from BD_Item where MstrID = {}", other->LoadedRowID())), 2);
    // Pasted into an edited stored bill: it stays that bill.
    ASSERT_TRUE(m->ModBill());
    // This time the target is a stored bill in editing: it takes the values and keeps its own row
    // ID.
    ASSERT_TRUE(other->CopyBill());
    ASSERT_TRUE(m->PasteBill());
    EXPECT_EQ(m->LoadedRowID(), source);
    ASSERT_TRUE(m->Undo());  // a paste is one step
    // The rows that the paste replaced are back, with the row IDs they have in the table.
    EXPECT_EQ(m->BillDataObj().DetailItem(0).FieldByName("RwID").AsInteger() > 0, true);
}

TEST_F(BillEditTest, DraftIsKeptPerFormatAndUserAndTakenIntoAnEditedBill) {
    auto m = Create();
    ASSERT_TRUE(m->AddBill());
    EXPECT_FALSE(m->HasDraft());
    m->GetMasterCtrlColumnSets().FindColumnSet("SQDBH")->SetValueText("D-1");
    ASSERT_TRUE(m->InsertItem(0, -1, 1));
    Enter(*m, 0, "Amount", "3");
    ASSERT_TRUE(m->SaveDraft());
    ASSERT_TRUE(m->NoneBill());
    // A draft exists, yet it is taken only into a bill in editing.
    EXPECT_FALSE(m->LoadDraft());  // nothing edited

    // A second model with the same format and user finds the draft, so it does not depend on the
    // model that saved it.
    auto later = Create();
    ASSERT_TRUE(later->HasDraft());
    ASSERT_TRUE(later->AddBill());
    TQELUIActionInfo info{baDraftLoad, true, false, {}, -1, {}};
    // Asks for the action's state and loads nothing; the draft is taken by the LoadDraft call
    // below.
    ASSERT_TRUE(later->StandardAction(baDraftLoad, info, 1));
    EXPECT_TRUE(info.Enabled);
    ASSERT_TRUE(later->LoadDraft());
    EXPECT_EQ(Head(*later, "SQDBH"), "D-1");
    // The total arrives with the draft, together with the row it was summed from.
    EXPECT_EQ(Head(*later, "Total"), "3");
    ASSERT_EQ(later->BillDataObj().DetailCount(), 1);
    EXPECT_TRUE(later->SaveBill(nullptr));
    EXPECT_EQ(Count("select count(*) from BD_Head where SQDBH = 'D-1'"), 1);
    later->DeleteDraft();
    // Both models look at the same stored draft, so deleting it through one removes it for the
    // other.
    EXPECT_FALSE(m->HasDraft());
}

TEST_F(BillEditTest, BrokenDraftRaisesAndLeavesTheBill) {
    auto m = Create();
    ASSERT_TRUE(m->AddBill());
    m->GetMasterCtrlColumnSets().FindColumnSet("SQDBH")->SetValueText("B-1");
    ASSERT_TRUE(m->SaveDraft());
    // Spoils the stored draft behind the model's back, so that loading meets content it cannot
    // read.
    db->Execute("update jc_sysoptinfo set BlobValue = '0011' where InfoType = ?",
                {Variant(BillDraftInfoType)});
    // Changed after the draft was saved, so a bill touched by the failed load would show B-1 or
    // nothing instead of B-2.
    m->GetMasterCtrlColumnSets().FindColumnSet("SQDBH")->SetValueText("B-2");
    EXPECT_ANY_THROW(m->LoadDraft());
    EXPECT_EQ(Head(*m, "SQDBH"), "B-2");
}

TEST_F(BillEditTest, LiquidateAppendsTheChosenSourceRowsThenCallsAfterLiquidate) {
    TBillFormat src = format;
    // With 0 the copied format is stored as a new one, and its row ID is read from src afterwards.
    src.RwID = 0;
    src.StdCode = "02";
    src.BillName = "来源单据";
    SaveBillFormat(src);
    const int32_t a = StoreBill("S-1", {{"S-1", 2026, 1, "办公", 10}, {"S-1", 2026, 2, "差旅", 20}});
    const int32_t b = StoreBill("S-2", {{"S-2", 2026, 3, "办公", 30}});
    StoreBill("S-3", {{"S-3", 2026, 4, "办公", 40}});  // stays of the target's format
    // StoreBill files bills under the fixture's format; these two are moved to the source format,
    // which Liquidate searches.
    db->Execute(fmt::format("update BD_Head set BillTag = {} where RwID in ({}, {})", src.RwID, a, b));

    auto m = Create();
    ASSERT_TRUE(m->AddBill());
    EXPECT_FALSE(m->Liquidate());  // no source set
    m->LiquidateSource().FormatID = src.RwID;
    // Each question mark takes the parameter at the same position. The second value contains a
    // delete statement, but it is compared as text: no Kind equals it, so it excludes no row.
    m->LiquidateSource().Condition = "A.YSYear = ? and A.Kind <> ?";
    m->LiquidateSource().Params = {"2026", "x'); delete from BD_Item; --"};
    m->LiquidateKind = "办公";
    // The rows 10, 20 and 30 are offered; 40 belongs to the other format. LiquidateChoose keeps
    // those of the wanted kind, 10 and 30.
    ASSERT_TRUE(m->Liquidate());
    EXPECT_EQ(m->Liquidations, 1);
    ASSERT_EQ(m->BillDataObj().DetailCount(), 2);
    EXPECT_EQ(m->BillDataObj().DetailItem(0).FieldByName("Amount").AsFloat(), 10);
    EXPECT_EQ(m->BillDataObj().DetailItem(1).FieldByName("Amount").AsFloat(), 30);
    // Appended rows carry no row ID and so count as new rows of this bill.
    EXPECT_TRUE(m->BillDataObj().DetailItem(0).FieldByName("RwID").IsNull());
    // 2 + 1 + 1: the source rows are neither moved nor deleted.
    EXPECT_EQ(Count("select count(*) from BD_Item"), 4);
    // All rows appended by one call are a single undo step.
    ASSERT_TRUE(m->Undo());
    EXPECT_EQ(m->BillDataObj().DetailCount(), 0);
    // Nothing chosen: nothing appended, no AfterLiquidate.
    m->LiquidateKind = "其他";
    EXPECT_FALSE(m->Liquidate());
    EXPECT_EQ(m->Liquidations, 1);
}

TEST_F(BillEditTest, FieldTracerRunsBetweenTheModelAndTheDataMonitor) {
    auto m = Create();
    std::vector<std::string> trace;
    m->Trace = &trace;
    ASSERT_TRUE(m->AddBill());
    auto& head = m->GetMasterCtrlColumnSets();
    // Registered with the head's monitor, so the detail lookup further down has no monitor
    // entries.
    head.GetDataMonitor().RegisterBeforeLookup([&](TK8CtrlColumnSet&, TBaseDataVisualAtom&, bool&) { trace.push_back("monitor before"); });
    head.GetDataMonitor().RegisterAfterLookup([&](TK8CtrlColumnSet&, TBaseDataVisualAtom&) { trace.push_back("monitor after"); });
    head.QueryRefData(*head.FindColumnSet("SQDBH"), {}, nullptr);
    // Before and after the lookup alike, the model comes first, then the tracer, then the monitor.
    EXPECT_EQ(trace, (std::vector<std::string>{"model before", "master before SQDBH", "monitor before", "model after",
                                               "master after SQDBH", "monitor after"}));
    EXPECT_EQ(head.LookupsRun(), 1);
    // The tracer answers the lookup: neither the monitor's before handler nor the lookup runs.
    trace.clear();
    // From here the master's before hook clears the accept flag. The three after handlers still
    // run, but the count of lookups stays at 1.
    static_cast<TEditTracer*>(m->FieldTracer())->Refuse = true;
    head.QueryRefData(*head.FindColumnSet("SQDBH"), {}, nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"model before", "master before SQDBH", "model after",
                                               "master after SQDBH", "monitor after"}));
    EXPECT_EQ(head.LookupsRun(), 1);
    // Detail fields reach the detail hooks.
    trace.clear();
    ASSERT_TRUE(m->InsertItem(0, -1, 1));
    auto& d = m->GetDetailCtrlColumnSets();
    d.QueryRefData(*d.FindColumnSet("Kind"), {}, nullptr);
    // The list was cleared before the row was inserted, so this also shows that inserting starts
    // no lookup.
    EXPECT_EQ(trace, (std::vector<std::string>{"model before", "detail before Kind", "model after", "detail after Kind"}));
}

TEST_F(BillEditTest, AttachmentsAreKeptWithTheBillAndGoWithIt) {
    namespace fs = std::filesystem;
    // The process ID in the name keeps runs at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / fmt::format("k8_acsris_{}", ::getpid());
    fs::create_directories(dir);
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    // The length is given because the content has a zero byte; without it the text would end after
    // "%PDF". Four letters and three bytes make 7.
    const std::string a = write("合同.pdf", std::string("%PDF\0\x01\xff", 7));
    const std::string b = write("说明.txt", "说明");
    const std::string out = (dir / "副本.pdf").string();
    const int32_t id = StoreBill("F-1", {});
    auto m = Create();
    ASSERT_TRUE(m->FindBill(id));
    // The steps run when the action opens the window, and the file dialogs are answered in the
    // order listed: the first add takes a, the second b. The first file is then saved elsewhere
    // and the second deleted.
    user.ExpectModalFrame(TBillAcsrisFrame::K8ClassID,
                          [](TQELClientBaseFrame& f) {
                              f.Execute("新增附件(&N)");
                              f.Execute("新增附件(&N)");
                              auto& dlg = dynamic_cast<TBillAcsrisFrame&>(f);
                              EXPECT_EQ(dlg.gvFiles.Cells(1, 1), "合同");
                              EXPECT_EQ(dlg.gvFiles.Cells(2, 2), "说明.txt");
                              f.Select("gvFiles", "1,1");
                              f.Execute("另存附件(&S)");
                              f.Select("gvFiles", "1,2");
                              f.Execute("删除附件(&D)");
                              f.Execute("关闭");
                          })
        .ExpectOpenFile(a)
        .ExpectOpenFile(b)
        .ExpectSaveFile(out)
        .ExpectAsk("确实要删除附件“说明”吗？", true);
    ASSERT_TRUE(m->ExecuteAction(baAttachments));
    user.Verify();
    // One call with the final count, 2 added less 1 deleted, and not one call per change.
    EXPECT_EQ(m->AttachmentCounts, std::vector<int>{1});
    // Read in binary mode so that the saved copy can be compared byte for byte with what was
    // added.
    std::ifstream in(out, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              std::string("%PDF\0\x01\xff", 7));
    // A missing file is refused in the system's words.
    EXPECT_THROW(TBillAttachments(tblHead, id).Add(dir / "没有.txt"), EQELException);
    // The failed add left nothing behind.
    EXPECT_EQ(m->AttachmentCount(), 1);
    // Deleting the bill deletes its attachments.
    ASSERT_TRUE(m->DelBill());
    // Asked through a new object by table and row ID, since the bill is no longer loaded in the
    // model.
    EXPECT_EQ(TBillAttachments(tblHead, id).Count(), 0);
    fs::remove_all(dir);
}

TEST_F(BillEditTest, ConfirmCheckNamesTheEmptyRequiredFields) {
    auto m = Create();
    ASSERT_TRUE(m->AddBill());
    EXPECT_FALSE(m->GetMasterCtrlColumnSets().FindColumnSet("RwID")->Required());  // row IDs never
    m->GetMasterCtrlColumnSets().FindColumnSet("SQDBH")->SetRequired(true);
    m->GetDetailCtrlColumnSets().FindColumnSet("Kind")->SetRequired(true);
    ASSERT_TRUE(m->InsertItem(0, -1, 2));
    Enter(*m, 0, "Kind", "办公");
    // Blanks alone count as empty.
    Enter(*m, 1, "Kind", "  ");
    // The head's fields come first, then the rows, numbered from 1: index 1 is named as row 2. The
    // filled first row is not mentioned.
    EXPECT_EQ(m->InvalidData(), (std::vector<std::string>{"“申请单编号”不能为空。", "第 2 行“类别”不能为空。"}));
    EXPECT_FALSE(m->ValidityData());
    EXPECT_FALSE(m->ConfirmBill());
    // All complaints reach the person in one message, one per line, so they can be corrected
    // together.
    EXPECT_EQ(sink.Text(), "“申请单编号”不能为空。\n第 2 行“类别”不能为空。");
    m->GetMasterCtrlColumnSets().FindColumnSet("SQDBH")->SetValueText("Q-1");
    Enter(*m, 1, "Kind", "差旅");
    EXPECT_TRUE(m->ConfirmBill());
    // Facts the models read.
    EXPECT_EQ(m->GetBillTypes().BillType, 9501);
    EXPECT_EQ(m->GetBillTypes().BillName, "测试单据");
    EXPECT_EQ(m->GetPeriodByBillDate(), 3);  // no bill date: the login date's
}

TEST_F(BillEditTest, GridExternalDataAndTheProgressBar) {
    TPanel page(nullptr, "page");
    TBillReferenceFilterAtom ref;
    ref.Data.BillIDs = {StoreBill("G-1", {{"G-1", 2026, 1, "a", 1}, {"G-1", 2026, 2, "b", 2}})};
    ref.Data.ModelClassID = TEditModel::K8ClassID;
    ref.Data.FormatID = format.RwID;
    ref.Parent = &page;
    TBillView& view = OpenBillReference(ref, nullptr, &page);
    // Row 1 is hidden in the view alone; the bill keeps it. Emptying the model's external grid
    // data shows it again.
    view.SetDetailRowVisible(1, false);
    EXPECT_EQ(view.HiddenRowCount(), 1);
    ref.Model->EmptyGridExternalData();
    EXPECT_EQ(view.HiddenRowCount(), 0);
    // The view's action groups: navigation hidden, and 新增 / 删除 of the basic ones.
    view.SetActionsVisible("导航", false);
    // With captions given, just those actions of the group are hidden, so modifying stays visible;
    // without them the whole group goes, as above.
    view.SetActionsVisible("基本", false, {"新增", "删除"});
    EXPECT_EQ(view.ActionsOfGroup("导航").size(), 6u);  // 首张 上张 下张 末张 定位 刷新
    for (TActionCollectionItem* a : view.ActionsOfGroup("导航")) EXPECT_FALSE(a->Visible) << a->Caption;
    EXPECT_FALSE(ref.Model->FindAction(baAdd)->Visible);
    EXPECT_FALSE(ref.Model->FindAction(baDelete)->Visible);
    EXPECT_TRUE(ref.Model->FindAction(baModify)->Visible);
    // The tracer's bill-name interface.
    ASSERT_NE(ref.Model->EventTracer().BillName(), nullptr);
    EXPECT_EQ(ref.Model->EventTracer().BillName()->GetBillName(), "测试单据");
    // Starts at 1 and stops at its maximum: ten steps would lead to 11, but the position stays at
    // 5.
    TBillDsgnProgressCtrl progress(&view, 5);
    progress.SetTitle("正在生成");
    EXPECT_EQ(progress.Position(), 1);
    for (int i = 0; i < 10; ++i) progress.StepIt();
    EXPECT_EQ(progress.Position(), 5);
}

TEST_F(BillEditTest, GridEntryFormFillsTheRowsThroughTheirColumnSets) {
    auto m = Create();
    ASSERT_TRUE(m->AddBill());
    ASSERT_TRUE(m->InsertItem(0, -1, 1));
    Enter(*m, 0, "Amount", "1");
    TAutoInput input;
    // The form works on the detail's column sets, so its entries run the same checks and events as
    // typing in the grid.
    input.Connect(m->GetDetailCtrlColumnSets());
    user.ExpectModalFrame(TAutoInput::K8ClassID, [](TQELClientBaseFrame& f) {
            auto& form = dynamic_cast<TAutoInput&>(f);
            // Edits are named "edt" plus the field name, so a missing edtRwID shows that the field
            // was left out.
            EXPECT_EQ(form.FindComponent("edtRwID"), nullptr);  // row IDs are not entered
            EXPECT_EQ(form.FieldEdit("Amount")->Text(), "1");
            f.SetValue("edtKind", "办公");
            f.Execute("下一行");  // past the end: a new row
            EXPECT_EQ(form.lblRow.Caption(), "第 2 行，共 2 行");
            f.SetValue("edtAmount", "abc");  // refused by the column
            // The refused text brings the warning and the form stays on row 2. The 2.5 entered
            // next therefore lands in that row, and no third row appears.
            f.Execute("下一行");
            f.SetValue("edtAmount", "2.5");
            f.Execute("确定");
        })
        .ExpectWarning("第 2 行“金额”没有接受值“abc”。");
    EXPECT_EQ(input.Execute(), 1);
    user.Verify();
    ASSERT_EQ(m->BillDataObj().DetailCount(), 2);
    EXPECT_EQ(m->BillDataObj().DetailItem(0).FieldByName("Kind").AsString(), "办公");
    EXPECT_DOUBLE_EQ(m->BillDataObj().DetailItem(1).FieldByName("Amount").AsFloat(), 2.5);
    // 1 from the existing row plus 2.5 from the one the form added.
    EXPECT_EQ(Head(*m, "Total"), "3.5");  // the cell events ran
}

TEST_F(BillEditTest, StoredRowsHoldTheDefaultsTheTableGaveThem) {
    auto m = Create();
    ASSERT_TRUE(m->AddBill());
    ASSERT_TRUE(m->InsertItem(0, -1, 1));
    Enter(*m, 0, "Amount", "4");  // Kind, SQDBH, YSYear and BJDWID left empty
    ASSERT_TRUE(m->SaveBill(nullptr));
    // Saving brought the table's defaults back into the record: the untouched fields now hold ''
    // and 0 instead of null.
    TK8CacheItem& row = m->BillDataObj().DetailItem(0);
    EXPECT_FALSE(row.FieldByName("Kind").IsNull());
    EXPECT_EQ(row.FieldByName("Kind").AsString(), "");
    EXPECT_FALSE(row.FieldByName("YSYear").IsNull());
    EXPECT_EQ(row.FieldByName("YSYear").AsInteger(), 0);
    // Taking over the defaults does not count as a change, so the person is not asked to save
    // again.
    EXPECT_FALSE(m->DataIsChanged());
    // Saved again, the row keeps its stored values.
    ASSERT_TRUE(m->ModBill());
    Enter(*m, 0, "Amount", "6");
    ASSERT_TRUE(m->SaveBill(nullptr));
    // The second save writes the row with its defaults intact, not with nulls for the fields left
    // empty at entry.
    EXPECT_EQ(Count("select count(*) from BD_Item where Kind = '' and YSYear = 0 and Amount = 6"), 1);
    ASSERT_TRUE(m->FindBill(m->LoadedRowID()));
    EXPECT_EQ(m->BillDataObj().DetailItem(0).FieldByName("Kind").AsString(), "");
}

// The window's bills as a person moves among them: from a new bill 首张,
// 上张, 末张 and 定位 reach the stored bills (下张 has none to go to), a
// changed new bill is offered for saving first and stays when the person
// cancels; 定位 offers and finds the bills by their numbers; 删除 asks,
// naming the bill by its number, and deletes only on yes.
TEST_F(BillEditTest, FromANewBillTheStoredOnesAreReachedAndDeleteAsksFirst) {
    const int32_t first = StoreBill("Q-1", {});
    const int32_t last = StoreBill("Q-2", {});
    // Makes BillCode differ from SQDBH, so the prompts below show which of the two serves as the
    // bill's number.
    db->Execute("update BD_Head set BillCode = 'B-' || SQDBH");
    auto m = Create();
    // The dialog is set first because the action may ask. The actions are then brought up to date
    // with the bill's present state before one is run.
    auto act = [&](int action, IBizDialog& answers) {
        m->SetMsgLog(&answers);
        m->UpdateActions();
        return m->ExecuteAction(action);
    };
    // The first argument answers yes-or-no questions such as the one before deleting, the second
    // the offer to save a changed bill.
    TSilentBizDialog cancels(false, bqCancel), declines(false, bqNo), agrees(true, bqNo);

    ASSERT_TRUE(m->AddBill());
    m->UpdateActions();
    for (int action : {baFirst, baPrior, baLast, baLocate}) EXPECT_TRUE(m->FindAction(action)->Enabled) << action;
    // A new bill stands after the last stored one, so there is nothing further on.
    EXPECT_FALSE(m->FindAction(baNext)->Enabled);
    EXPECT_TRUE(act(baPrior, declines));
    EXPECT_EQ(m->LoadedRowID(), last);  // a new bill comes after the stored ones
    EXPECT_TRUE(declines.Questions.empty());  // nothing was changed

    ASSERT_TRUE(m->AddBill());
    m->GetMasterCtrlColumnSets().FindColumnSet("SQDBH")->SetValueText("Q-9");
    act(baFirst, cancels);
    // Cancelling stops the move itself: the bill is still new and keeps the entered number.
    EXPECT_EQ(m->GetState(), bmsNew);
    EXPECT_EQ(Head(*m, "SQDBH"), "Q-9");
    EXPECT_EQ(cancels.Questions, (std::vector<std::string>{"单据数据已经改变，是否保存？"}));
    act(baFirst, declines);
    // Answering no drops the changed bill and goes on to the first one; the count of two shows
    // that Q-9 was not stored.
    EXPECT_EQ(m->LoadedRowID(), first);
    EXPECT_EQ(Count("select count(*) from BD_Head"), 2);

    // The prompt lists the stored numbers. The answer has blanks around it and lower-case letters,
    // and still finds B-Q-2.
    user.ExpectInput("单据编号（B-Q-1、B-Q-2）", " b-q-2 ");
    act(baLocate, declines);
    EXPECT_EQ(m->LoadedRowID(), last);

    act(baDelete, declines);
    // Only the latest question is compared, since this dialog was already asked about saving
    // earlier on.
    EXPECT_EQ(declines.Questions.back(), "确实要删除单据“B-Q-2”吗？");
    EXPECT_EQ(m->LoadedRowID(), last);
    EXPECT_EQ(Count("select count(*) from BD_Head"), 2);
    act(baDelete, agrees);
    // A fresh dialog, so the whole list can be compared: deleting asks exactly once.
    EXPECT_EQ(agrees.Questions, (std::vector<std::string>{"确实要删除单据“B-Q-2”吗？"}));
    EXPECT_EQ(Count("select count(*) from BD_Head where RwID = " + std::to_string(last)), 0);
    user.Verify();
}

}  // namespace

}  // namespace test_billedit
