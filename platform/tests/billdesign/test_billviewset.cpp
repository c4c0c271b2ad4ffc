// View sets and the bill-view job of the bill store, the browse mode of the
// bill view frame with its data-change and sync atoms, the recall-frame
// atom, and the bill requests the designer answers.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "billfixture.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/billviewset.h"
#include "platform/screens/framemgr.h"

namespace test_billviewset {

using namespace platform;
using namespace billtest;

namespace {

// The service number the browse model reports as its default; the bill requests at the end look
// models and formats up by it.
constexpr uint32_t kSvc = 0x7E6F0010;

class TBrowseModel : public TBillBusinessModel {
public:
    K8_BILLMODEL(TBrowseModel, 0x7E620401, 9401);
    uint32_t GetDefaultSvcID() const override { return kSvc; }
    std::string ModelDescription() const override { return "浏览测试单据"; }
    // The default bill request reports these two tables for the model, with no stored format
    // involved.
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {
        master = tblHead;
        detail = tblItem;
        assist = 0;
        return true;
    }
};

// What a hosted bill frame does with the sync notice: code 3 shows the last row.
class TSyncListener : public TComponent, public TQELFilterParticipant {
public:
    // Has no owner; it lives on the test's stack and leaves the atom traffic in its destructor.
    TSyncListener() : TComponent(nullptr, "listener") { RegisterObjFilter(); }
    ~TSyncListener() override { UnregisterObjFilter(); }
    // Not owned. While it is null the notices are only recorded.
    TBillViewFrame* Frame = nullptr;
    std::vector<int> Codes;
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define<TBillViewSyncDataChangeFilterAtom>([this](TQELFilterEvent& e, TBillViewSyncDataChangeFilterAtom& a) {
            if (e.Mode != 5) return;
            Codes.push_back(a.Data.Code);
            // Runs inside the sync notice, which comes after the reload, so the last row is the
            // last of the new list.
            if (a.Data.Code == 3 && Frame) Frame->LocateLast();
        });
    }
};

}  // namespace

K8_REGISTER_BILLMODELS(TBrowseModel);

namespace {

class BillViewSetTest : public ::testing::Test, public BillFixture {
protected:
    // Stores the fixture's format with TBrowseModel as its class; format.RwID then serves the
    // tests as the bill number.
    BillViewSetTest() {
        format.ModelClassID = TBrowseModel::K8ClassID;
        SaveBillFormat(format);
    }
    // Sends one job to the bill store for the fixture's format. The request holds the job, so the
    // returned reference, and a record set read through it, are good only while the request lives.
    TBillViewSetJob& Run(IQELRequest& request, TBillViewSetMethod method, TBillViewSet* set = nullptr,
                         std::string statement = {}) {
        auto& job = request.Add<TBillViewSetJob>(method);
        job.Data.BillID = format.RwID;
        job.Data.Statement = std::move(statement);
        job.SetViewSet(set);
        request.Execute();
        // The set belongs to the caller, so the job lets go of it once the request has run.
        job.SetViewSet(nullptr);
        return job;
    }
    // A model without a view, owned by the test. Frames that show it only borrow it.
    std::unique_ptr<TBizModel> Model() { return CreateBillModel(TBrowseModel::K8ClassID, nullptr, &format); }
    TBillReferenceHandler handler;
};

TEST_F(BillViewSetTest, ViewSetIsStoredLoadedAndResetPerBillNumber) {
    TBillViewSet set;
    {
        IQELRequest r(BillStoreServiceID);
        Run(r, bvmLoadViewSet, &set);
    }
    // Loading a bill number with nothing stored is no error: the set comes back without items but
    // with its BillID filled in.
    EXPECT_EQ(set.Items.Count(), 0);
    EXPECT_EQ(set.Data.BillID, format.RwID);
    EXPECT_TRUE(set.Data.Flag);  // the browse frame goes to the bill view's place
    auto& a = set.Items.Add();
    a.Data = {"SQDBH", "申请单", 80, true};
    auto& b = set.Items.Add();
    // Hidden, so it is stored as an item but must stay out of the statement.
    b.Data = {"Total", "合计", 60, false};
    // The statement selects from this table, so it is set before saving.
    set.Data.TableID = tblHead;
    {
        IQELRequest r(BillStoreServiceID);
        Run(r, bvmSaveViewSet, &set);
    }
    TBillViewSet back;
    {
        // Loaded into a fresh set, so everything checked below came from the store.
        IQELRequest r(BillStoreServiceID);
        Run(r, bvmLoadViewSet, &back);
    }
    ASSERT_EQ(back.Items.Count(), 2);
    EXPECT_EQ(back.Items.Items(0).Data.Caption, "申请单");
    EXPECT_FALSE(back.Items.Items(1).Data.Visible);
    // Saving builds the statement: the row ID first, then the visible columns only, so SQDBH is
    // there and Total is not. The table stands as {@ID}, and the Where on the bill tag lets
    // further conditions be added with "and".
    EXPECT_EQ(back.Data.Statement,
              fmt::format("Select t_r0.RwID InnerSightlessRowID,t_r0.SQDBH From {{@{}}} As t_r0 Where t_r0.BillTag={}",
                          tblHead, format.RwID));
    // The stored statement runs with a condition added.
    StoreBill("L1", {});
    StoreBill("L2", {});
    {
        IQELRequest r(BillStoreServiceID);
        auto& job = Run(r, bvmOpenStatement, nullptr, back.Data.Statement + " and t_r0.SQDBH = 'L2'");
        // Read inside the block, because the job goes with its request.
        ASSERT_NE(job.RecordSet(), nullptr);
        EXPECT_EQ(job.RecordSet()->RecordCount(), 1);
        EXPECT_EQ(job.RecordSet()->FieldByName("SQDBH").AsString(), "L2");
    }
    {
        IQELRequest r(BillStoreServiceID);
        // Resetting empties the set passed in and the stored one too; the second load into a new
        // set shows the latter.
        Run(r, bvmResetViewSet, &back);
    }
    EXPECT_EQ(back.Items.Count(), 0);
    TBillViewSet again;
    {
        IQELRequest r(BillStoreServiceID);
        Run(r, bvmLoadViewSet, &again);
    }
    EXPECT_EQ(again.Items.Count(), 0);
    EXPECT_TRUE(again.Data.Statement.empty());
}

TEST_F(BillViewSetTest, OnlyOneSelectRunsAsABrowseStatement) {
    StoreBill("L1", {});
    struct Case {
        std::string Sql;
        bool Runs;
    };
    // The table is named by its ID; the store turns the reference into the real name.
    const std::string from = fmt::format(" from {} t_r0", TBillDsgnLiquidateSetting::TableReference(tblHead));
    // A semicolon inside quotes or at the very end is accepted, as are leading spaces and
    // capitals. A second statement, anything but a select, and a reference to an unknown table are
    // refused.
    const Case cases[] = {
        {"select t_r0.SQDBH" + from + " where t_r0.SQDBH <> 'a;b'", true},
        {"select nvl(t_r0.SQDBH, '-')" + from, true},
        {"  SELECT t_r0.SQDBH" + from + ";  ", true},
        {"delete from BD_Head", false},
        {"select 1; delete from BD_Head", false},
        {"update BD_Head set SQDBH = 'x'", false},
        {"select * from {@999999}", false},
    };
    for (const Case& c : cases) {
        // Each case gets its own request, so a refused one leaves nothing behind for the next.
        IQELRequest r(BillStoreServiceID);
        if (c.Runs)
            EXPECT_NO_THROW(Run(r, bvmOpenStatement, nullptr, c.Sql)) << c.Sql;
        else
            EXPECT_THROW(Run(r, bvmOpenStatement, nullptr, c.Sql), EQELException) << c.Sql;
    }
    // Still there under its old number: neither the deletes nor the update ran before being
    // refused.
    EXPECT_EQ(Count("select count(*) from BD_Head where SQDBH = 'L1'"), 1);
}

TEST_F(BillViewSetTest, LiquidationReferencesNameTablesByID) {
    EXPECT_EQ(TBillDsgnLiquidateSetting::GetLiquidateFormularPrefix() + std::to_string(tblHead) +
                  TBillDsgnLiquidateSetting::GetLiquidateFormularPostfix(),
              TBillDsgnLiquidateSetting::TableReference(tblHead));
    // Both ways of naming a table are resolved, while the {@ inside the quoted constant is text
    // and stays as it is.
    EXPECT_EQ(TBillDsgnLiquidateSetting::ResolveTables(
                  fmt::format("select * from {} a, {{@{}}} b where a.x = '{{@'", TBillDsgnLiquidateSetting::TableReference(tblHead),
                              tblItem)),
              "select * from BD_Head a, BD_Item b where a.x = '{@'");
    // An ID that belongs to no table throws instead of passing the reference on to the database.
    EXPECT_THROW(TBillDsgnLiquidateSetting::ResolveTables("select * from {@4711}"), EQELException);
}

TEST_F(BillViewSetTest, BrowseFrameListsBillsReloadsOnDataChangeAndShowsTheLastAfterSync) {
    const int32_t l1 = StoreBill("L1", {});
    const int32_t l2 = StoreBill("L2", {});
    const int32_t l3 = StoreBill("L3", {});
    // Declared before the atom and the frame, which only point at it.
    auto m = Model();
    TBillViewFilterAtom atom;
    atom.Data.BillID = format.RwID;
    atom.Data.TableID = tblHead;
    atom.Model = m.get();
    auto* frame =
        dynamic_cast<TBillViewFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TBillViewFrame::K8ClassID, &atom));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->IsBrowsing());
    EXPECT_EQ(frame->Model(), m.get());
    EXPECT_EQ(frame->BrowseRowIDs(), (std::vector<int32_t>{l1, l2, l3}));
    EXPECT_EQ(frame->BrowseGrid().Cells(0, 0), "序号");
    EXPECT_EQ(frame->BrowseGrid().Cells(1, 0), "单据号");  // the default columns: code
    // A row made current shows its bill; not while a bill is edited.
    ASSERT_TRUE(frame->SelectRow(1));
    EXPECT_EQ(m->LoadedRowID(), l2);
    // An edited bill holds the list: SelectRow returns false and the loaded bill stays. Reset(0)
    // ends the edit, and rows can be chosen again.
    ASSERT_TRUE(m->Edit());
    EXPECT_FALSE(frame->SelectRow(2));
    EXPECT_EQ(m->LoadedRowID(), l2);
    ASSERT_TRUE(m->Reset(0));
    ASSERT_TRUE(frame->SelectRow(0));
    EXPECT_EQ(m->LoadedRowID(), l1);

    TSyncListener listener;
    listener.Frame = frame;
    // Another model class's change leaves the list alone.
    TBillViewDataChangeFilterAtom other;
    other.Data.ModelClassID = 0x7E629999;
    other.Data.ChangeKind = 3;
    // This filter would leave one row, so three rows afterwards prove that the change was ignored
    // and not merely without effect.
    other.Data.Filter = "t_r0.SQDBH = 'L1'";
    DoFilterObject(other, 5);
    EXPECT_EQ(frame->BrowseRowIDs().size(), 3u);
    EXPECT_TRUE(listener.Codes.empty());
    // This model's change reloads with the filter, then the sync notice
    // lets the hosted frame show the last row.
    TBillViewDataChangeFilterAtom change;
    change.Data.ModelClassID = TBrowseModel::K8ClassID;
    change.Data.ChangeKind = 3;
    change.Data.Filter = "t_r0.SQDBH <> 'L3'";
    // All of it happens within this call: the frame reloads with the filter, sends the sync
    // notice, and the listener answers with LocateLast. L3 is filtered out, so the last row is L2.
    DoFilterObject(change, 5);
    EXPECT_EQ(frame->BrowseRowIDs(), (std::vector<int32_t>{l1, l2}));
    EXPECT_EQ(frame->BrowseFilter(), "t_r0.SQDBH <> 'L3'");
    // The notice carries the ChangeKind of the change as its code, and is sent once.
    EXPECT_EQ(listener.Codes, std::vector<int>{3});
    EXPECT_EQ(m->LoadedRowID(), l2);
    GetFrameMgr().CloseAll();
    EXPECT_TRUE(m->IsInitialized());  // the browse frame does not own the model
}

TEST_F(BillViewSetTest, CaseFiltersNarrowTheBillListAndTheBrowseRows) {
    const int32_t l1 = StoreBill("L1", {});
    StoreBill("L2", {});
    const int32_t l3 = StoreBill("L3", {});
    auto m = Model();
    // Registered as the tracer is created and removed as it is released.
    const int handle = m->BrowseFilterList().RegisterCaseFilter(
        [](const std::string& prefix, std::string& condition) { condition = prefix + ".SQDBH <> 'L2'"; });
    // A filter that leaves its condition empty must not disturb the statement; this one stays
    // registered to the end.
    m->BrowseFilterList().RegisterCaseFilter([](const std::string&, std::string&) {});  // adds nothing
    // The model's own list obeys the case filters before any frame exists.
    EXPECT_EQ(m->BrowseBillIDs(), (std::vector<int32_t>{l1, l3}));
    TBillViewFilterAtom atom;
    atom.Data.BillID = format.RwID;
    atom.Model = m.get();
    auto* frame =
        dynamic_cast<TBillViewFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TBillViewFrame::K8ClassID, &atom));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->BrowseRowIDs(), (std::vector<int32_t>{l1, l3}));
    // The two filters work together: L1 goes by the one passed here and L2 by the case filter,
    // which leaves L3.
    frame->ReloadRows("t_r0.SQDBH <> 'L1'");  // a data change's filter: the case filters still hold
    EXPECT_EQ(frame->BrowseRowIDs(), std::vector<int32_t>{l3});
    m->BrowseFilterList().UnregisterCaseFilter(handle);
    // Back to all three. The filter given to ReloadRows belongs to the frame and does not narrow
    // the model's list.
    EXPECT_EQ(m->BrowseBillIDs().size(), 3u);
    GetFrameMgr().CloseAll();
}

TEST_F(BillViewSetTest, BrowseFrameShowsTheViewSetColumns) {
    StoreBill("V1", {});
    auto m = Model();
    TBillViewFilterAtom atom;
    atom.Data.BillID = format.RwID;
    atom.Model = m.get();
    // A view set that comes with the atom decides the columns without anything being stored for
    // the bill number.
    auto& item = atom.ViewSet.Items.Add();
    item.Data = {"SQDBH", "申请单号", 80, true};
    auto* frame =
        dynamic_cast<TBillViewFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TBillViewFrame::K8ClassID, &atom));
    ASSERT_NE(frame, nullptr);
    // The line number column plus the one item.
    EXPECT_EQ(frame->BrowseGrid().ColCount(), 2);
    EXPECT_EQ(frame->BrowseGrid().Cells(1, 0), "申请单号");
    EXPECT_EQ(frame->BrowseGrid().Cells(1, 1), "V1");
    GetFrameMgr().CloseAll();
}

TEST_F(BillViewSetTest, BrowseColumnMaintenanceStoresTheChosenColumns) {
    StoreBill("M1", {});
    auto m = Model();
    TBillViewFilterAtom atom;
    atom.Data.BillID = format.RwID;
    atom.Model = m.get();
    auto* frame =
        dynamic_cast<TBillViewFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TBillViewFrame::K8ClassID, &atom));
    ASSERT_NE(frame, nullptr);
    // Cancelled: nothing changes.
    user.ExpectModalFrame(TBillViewColumnFrame::K8ClassID, [](TQELClientBaseFrame& f) { f.Execute("取消"); });
    EXPECT_FALSE(frame->BrowseMaintain());
    // Cancelling writes nothing, so a later load would still find no stored columns.
    EXPECT_EQ(Count("select count(*) from bill_viewset"), 0);
    // SQDBH shown and moved first, BillCode shown after it.
    user.ExpectModalFrame(TBillViewColumnFrame::K8ClassID, [](TQELClientBaseFrame& f) {
        auto& dlg = dynamic_cast<TBillViewColumnFrame&>(f);
        EXPECT_EQ(dlg.gvColumns.Cells(1, 4), "申请单编号");
        // The selection follows the line as it moves, so three moves take it from row 4 to row 1
        // without selecting it again.
        f.Select("gvColumns", "1,4");
        f.Execute("显示/隐藏");
        f.Execute("上移");
        f.Execute("上移");
        f.Execute("上移");
        // The move pushed the first three lines down by one, so BillCode, at row 2 before, is now
        // at row 3.
        f.Select("gvColumns", "1,3");
        f.Execute("显示/隐藏");
        f.Execute("确定");
    });
    ASSERT_TRUE(frame->BrowseMaintain());
    user.Verify();
    // The chosen columns are already stored, so the set counts as unmodified, and the grid shows
    // them at once: the line number and two columns.
    EXPECT_FALSE(atom.ViewSet.Modified);
    EXPECT_EQ(frame->BrowseGrid().ColCount(), 3);
    EXPECT_EQ(frame->BrowseGrid().Cells(1, 0), "申请单编号");
    EXPECT_EQ(frame->BrowseGrid().Cells(1, 1), "M1");
    EXPECT_EQ(frame->BrowseGrid().Cells(2, 0), "单据号");
    // Stored: the next load of the bill number has them.
    TBillViewSet stored;
    IQELRequest r(BillStoreServiceID);
    Run(r, bvmLoadViewSet, &stored);
    ASSERT_EQ(stored.Items.Count(), 2);
    EXPECT_EQ(stored.Items[0].Data.FieldName, "SQDBH");
    // The store and the open frame must hold the same statement, or the next opening would list
    // other columns than this one.
    EXPECT_EQ(stored.Data.Statement, atom.ViewSet.Data.Statement);
    GetFrameMgr().CloseAll();
}

TEST_F(BillViewSetTest, RecallFrameIsAnsweredByTheViewOfTheAskingModel) {
    TPanel page(nullptr, "page");
    TBillReferenceFilterAtom ref;
    ref.Data.FormatID = format.RwID;
    ref.Parent = &page;
    ASSERT_TRUE(DoFilterObject(ref, 0).Handled);
    TBillViewRecallFrameFilterAtom recall;
    recall.Data.ModelClassID = TBrowseModel::K8ClassID;
    recall.Data.Flag = true;
    // The answer goes by the model instance, not by its class alone: only the view showing this
    // very model offers its place.
    recall.Model = ref.Model;
    ASSERT_TRUE(DoFilterObject(recall, 1).Handled);
    // The browse frame goes into a place inside the bill's own view, and is shown there by passing
    // this container to ShowFrame.
    EXPECT_EQ(recall.Container, &ref.View->BrowsePlace());
    // The model shows its browse frame there, with its bill-view atom.
    const int32_t stored = StoreBill("R1", {});
    TBillViewFilterAtom view;
    view.Data.BillID = format.RwID;
    view.Model = ref.Model;
    auto* frame = dynamic_cast<TBillViewFrame*>(
        GetFrameMgr().ShowFrame(nullptr, recall.Container, TBillViewFrame::K8ClassID, &view));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->BrowseRowIDs(), std::vector<int32_t>{stored});
    frame->LocateLast();
    EXPECT_EQ(ref.Model->LoadedRowID(), stored);
    // A model without a view gets no place.
    auto headless = Model();
    TBillViewRecallFrameFilterAtom none;
    // Same class as the model above but without a view, so nobody handles the atom and the
    // container stays null.
    none.Model = headless.get();
    EXPECT_FALSE(DoFilterObject(none, 1).Handled);
    EXPECT_EQ(none.Container, nullptr);
}

TEST_F(BillViewSetTest, BillRequestsListTheServicesModelsAndDefinedBills) {
    TBillFormat defined = format;
    // With the row ID at 0 the copy is stored as a new format, and the fixture's own stays as it
    // was.
    defined.RwID = 0;
    defined.BillName = "自定义单据";
    defined.ModelID = 9401;
    defined.SvcID = kSvc;
    SaveBillFormat(defined);
    TBillFormat hidden = defined;
    // Copied after saving, so it carries the stored row ID; unless that is cleared, this would
    // overwrite the format above.
    hidden.RwID = 0;
    hidden.CanInput = false;
    SaveBillFormat(hidden);

    TAcquireDefaultBillFilterAtom system;
    system.Data.SvcID = kSvc;
    ASSERT_TRUE(DoFilterObject(system, 0).Handled);
    // The default bills come from the registered model classes, so the two stored formats add
    // nothing here.
    ASSERT_EQ(system.Items.Count(), 1);
    const TBillPropData& s = system.Items.Items(0).Data;
    EXPECT_EQ(s.ModelClassID, TBrowseModel::K8ClassID);
    EXPECT_EQ(s.ModelID, 9401);
    EXPECT_EQ(s.BillStructure, 1);
    EXPECT_EQ(s.MasterTableID, tblHead);
    EXPECT_EQ(s.DetailTableID, tblItem);

    TAcquireDefineBillFilterAtom user;
    user.Data.SvcID = kSvc;
    ASSERT_TRUE(DoFilterObject(user, 0).Handled);
    // One of the two formats: the one with CanInput off is left out.
    ASSERT_EQ(user.Items.Count(), 1);
    EXPECT_EQ(user.Items.Items(0).Data.BillType, defined.RwID);
    EXPECT_EQ(user.Items.Items(0).Data.BillName, "自定义单据");
    EXPECT_EQ(user.Items.Items(0).Data.DetailTableID, tblItem);

    TAcquireDefineBillFilterAtom nobody;
    nobody.Data.SvcID = 0x7E6F0099;
    DoFilterObject(nobody, 0);
    // A service without bills leaves the list empty; whether the atom was handled is not checked.
    EXPECT_EQ(nobody.Items.Count(), 0);
}

}  // namespace

}  // namespace test_billviewset
