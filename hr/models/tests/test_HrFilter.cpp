// The personnel filter objects: defaults, dispatch between the parties, the
// retirement codes, and the modal-frame parameters as the platform keeps them.
#include <gtest/gtest.h>

#include "K8_Hr_TreeStrucMgr.h"
#include "K8_Util_HrFilter.h"
#include "platform/core/persist.h"

namespace test_HrFilter {

using namespace hr_models;
using platform::TQELFilterEvent;

namespace {

// The active personnel bill: refuses to let the selection change while it
// is being edited, and answers bill operations.
class ActiveBill : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    // One flag drives two answers: while it is set the bill refuses a change of selection and
    // reports state 2, otherwise it allows the change and reports 0.
    bool Editing = false;
    // Counts the operations that arrive in the right mode, including those answered with failure.
    int Ops = 0;
    // Each handler is tied to its filter by the type of its second parameter, so a new filter
    // needs a handler and a line here. The base class defines its own first.
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &ActiveBill::OnNotify);
        d.Define(this, &ActiveBill::OnOp);
        d.Define(this, &ActiveBill::OnState);
    }
    void OnNotify(TQELFilterEvent& e, TEmplInfoBillNotifyFilter& f) {
        // Another mode or another notification leaves both the record and Handled alone, so the
        // asker keeps the default it started with.
        if (e.Mode != TEmplInfoBillNotifyFilter::DispatchMode || f.Data.NotifyItem != eibniBillChanged) return;
        f.Data.CanChange = !Editing;
        e.Handled = true;
    }
    void OnOp(TQELFilterEvent& e, TEmplInfoBillOpNotifyFilter& f) {
        if (e.Mode != TEmplInfoBillOpNotifyFilter::DispatchMode) return;
        ++Ops;
        // Success is written on each operation, true or false. A reused filter therefore cannot
        // carry the true of an earlier save over into a delete.
        f.Data.Success = f.Data.OpType == eibotSave && !f.Data.EmpGuid.empty();
        e.Handled = true;
    }
    void OnState(TQELFilterEvent& e, TEmplInfoBillStateGetterFilter& f) {
        if (e.Mode != TEmplInfoBillStateGetterFilter::DispatchMode) return;
        f.Data.BillState = Editing ? 2 : 0;
        e.Handled = true;
    }
};

// The personnel data module: hands out its store and its organisation range.
class DataModule : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    TOrgStruStore Store;
    int GetFilterLevel() const override { return 3; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &DataModule::OnStore);
        d.Define(this, &DataModule::OnRange);
    }
    void OnStore(TQELFilterEvent& e, TOrgStructNotifyFilter& f) {
        if (e.Mode != TOrgStructNotifyFilter::DispatchMode) return;
        // Hands out the address of the module's own member. The module keeps ownership, so the
        // pointer is good for as long as the module lives.
        f.SetOrgStruct(&Store);
        e.Handled = true;
    }
    void OnRange(TQELFilterEvent& e, TRefreshOrgRangeFilter& f) {
        if (e.Mode != TRefreshOrgRangeFilter::DispatchMode) return;
        f.Data.OrgRange = "'{A}','{B}'";
        // The flag travels in the record, so the asker can tell a delivered range from an
        // untouched default. The range itself is a list of quoted GUIDs parted by commas.
        f.Data.Answered = true;
    }
};

}  // namespace

TEST(HrFilter, BillChangeIsAllowedWhenNoBillAnswers) {
    TEmplInfoBillNotifyFilter notify(eibniBillChanged);
    EXPECT_TRUE(notify.Data.CanChange);
    // With no party registered the default decides, and it has to be permissive: otherwise the
    // selection could not move while no bill is open.
    EXPECT_FALSE(platform::DoFilterObject(notify, notify.DispatchMode).Handled);
    EXPECT_TRUE(notify.Data.CanChange);

    ActiveBill bill;
    // The bill takes part in dispatch from here on. With Editing set it answers CanChange = !true,
    // which is false, and marks the event as handled.
    bill.RegisterObjFilter();
    bill.Editing = true;
    TEmplInfoBillNotifyFilter again(eibniBillChanged);
    EXPECT_TRUE(platform::DoFilterObject(again, again.DispatchMode).Handled);
    EXPECT_FALSE(again.Data.CanChange);

    TEmplInfoBillNotifyFilter otherMode(eibniBillChanged);
    // The bill is still being edited, yet its mode check returns before anything is written, so
    // the default true survives.
    platform::DoFilterObject(otherMode, 4);
    EXPECT_TRUE(otherMode.Data.CanChange) << "the bill acts on mode 5 only";

    // ClearData brings the record back to its defaults.
    again.ClearData();
    EXPECT_TRUE(again.Data.CanChange);
    EXPECT_EQ(again.Data.NotifyItem, eibniEmplChanged);
}

TEST(HrFilter, OperationsAndStateReachTheActiveBill) {
    ActiveBill bill;
    bill.RegisterObjFilter();
    TEmplInfoBillOpNotifyFilter op;  // a controller keeps one and reuses it
    op.Data.OpType = eibotSave;
    op.Data.EmpGuid = "{E1}";
    platform::DoFilterObject(op, op.DispatchMode);
    EXPECT_TRUE(op.Data.Success);
    // The same object goes out again with the GUID still filled in. The operation alone makes the
    // difference: save gave true, delete gives false, and Ops ends at 2.
    op.Data.OpType = eibotDel;
    platform::DoFilterObject(op, op.DispatchMode);
    EXPECT_FALSE(op.Data.Success);
    EXPECT_EQ(bill.Ops, 2);

    TEmplInfoBillStateGetterFilter state;
    bill.Editing = true;
    platform::DoFilterObject(state, state.DispatchMode);
    EXPECT_EQ(state.Data.BillState, 2);
}

TEST(HrFilter, FramesGetTheDataModulesStoreAndRange) {
    DataModule dm;
    dm.RegisterObjFilter();
    TOrgStructNotifyFilter ask;
    EXPECT_EQ(ask.OrgStruct(), nullptr);
    EXPECT_TRUE(platform::DoFilterObject(ask, ask.DispatchMode));
    // The pointer is compared, not the content: the frame has to work on the module's own store
    // and not on a copy.
    EXPECT_EQ(ask.OrgStruct(), &dm.Store);

    TRefreshOrgRangeFilter range;
    platform::DoFilterObject(range, range.DispatchMode);
    EXPECT_TRUE(range.Data.Answered);
    EXPECT_EQ(range.Data.OrgRange, "'{A}','{B}'");
}

TEST(HrFilter, RetireCodesNameTheirKind) {
    TEmpRetireOpNotifyFilter lixiu;
    lixiu.SetRetireType(RetireTypeLixiu);
    EXPECT_EQ(lixiu.Data.RetireTypeId, 4014);
    EXPECT_EQ(lixiu.Data.RetireName, "离休");
    TEmpRetireOpNotifyFilter tuixiu;
    tuixiu.SetRetireType(RetireTypeTuixiu);
    EXPECT_EQ(tuixiu.Data.RetireTypeId, 4015);
    EXPECT_EQ(tuixiu.Data.RetireName, "退休");
    // An unknown code throws before anything is written, so type 4015 set above stays. Asking for
    // the name of code 0, in contrast, is no error and gives an empty text.
    EXPECT_THROW(tuixiu.SetRetireType(4016), platform::EQELException);
    EXPECT_EQ(tuixiu.Data.RetireTypeId, 4015);
    EXPECT_EQ(TEmpRetireOpNotifyFilter::RetireNameOf(0), "");
}

TEST(HrFilter, ModalParametersTravelThroughThePlatformsPersistence) {
    THrFilterDeptSelect pick;
    pick.Data.MultiSelect = true;
    pick.Data.OrgRange = "'{A}'";
    pick.Data.NodeType = 4063;
    pick.Data.FriendGuids = ",{D1},{D2}";
    pick.Data.PickOption = true;
    // The filter goes to a blob and returns as a new object. A field missing from its persistence
    // would come back with its default and make SameData fail, which is why so many fields are set
    // first.
    auto back = platform::LoadObjectFromBlobAs<THrFilterDeptSelect>(platform::SaveObjectToBlob(pick));
    EXPECT_TRUE(back->SameData(pick));
    // Selected was not set before saving and must not turn true on the way.
    EXPECT_FALSE(back->Data.Selected);

    THrFilterEmpTranslate translate;
    translate.Data.EmpGuid = "{E1}";
    translate.Data.PositionId = 12;
    translate.Data.NoPackage = true;
    THrFilterEmpTranslate copy;
    // Checks copying by Assign, which needs no blob in between.
    copy.Assign(translate);
    EXPECT_TRUE(copy.SameData(translate));

    TEmpBatchOperateFilter formula;
    formula.Data.DataType = 8;
    formula.Data.TableName = "Hr_EmpBaseInfo";
    formula.Data.Expression = "(Salary*2)";
    auto formulaBack = platform::LoadObjectFromBlobAs<TEmpBatchOperateFilter>(platform::SaveObjectToBlob(formula));
    EXPECT_EQ(formulaBack->Data.Expression, "(Salary*2)");
    EXPECT_EQ(formulaBack->Data.DataType, 8);
    EXPECT_EQ(TEmpBatchOperateFilter::DispatchMode, 6);

    TBrowseEmpInfoFilter browse;
    browse.SetRwid(31);
    browse.SetEmpGuid("{E1}");
    browse.SetSuccess(true);
    EXPECT_EQ(browse.Data.Rwid, 31);
    EXPECT_EQ(browse.Data.EmpGuid, "{E1}");
    EXPECT_TRUE(browse.Data.Success);
}

}  // namespace test_HrFilter
