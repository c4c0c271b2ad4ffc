// The atoms two business modules exchange: the payables bill-edit atom
// carrying the sender's request, and the personnel-payroll records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bizshell.h"
#include "platform/core/filter.h"
#include "platform/remote/request.h"
#include "platform/testing/recordfill.h"
#include "platform/testing/testkit.h"

namespace test_bizatoms {

using namespace platform;

// Method numbers shared by both job classes below; each test answers and adds its jobs by them.
enum TEditJobMethod : int32_t { jm_Mark = 5, jm_Delete = 2 };

// One text field holds the whole list, its identifiers joined by commas, such as "12,15,7".
struct TBillIDsData {
    std::string IDs;
};
K8_RECORD(TBillIDsData, IDs);
K8_RECORDS_DEFINE(TBillIDsData);

// The sender's job (marks its documents) and the answering module's job
// (deletes its bills), each on a service of its own.
class TSenderMarkJob : public TQELRecordObj<TQELJob, TBillIDsData> {
public:
    K8_JOB(TSenderMarkJob, 0x7FEE6001, TEditJobMethod);
};
class TOwnerDeleteJob : public TQELRecordObj<TQELJob, TBillIDsData> {
public:
    K8_JOB(TOwnerDeleteJob, 0x7FEE6002, TEditJobMethod);
};
K8_REGISTER_CLASSES(TSenderMarkJob, TOwnerDeleteJob);

// Two different services, so that each job must reach the fake service it was added for.
constexpr uint32_t kSenderService = 0x7FEE6010;
constexpr uint32_t kOwnerService = 0x7FEE6011;

// The module owning the bills: on a delete broadcast in mode 0 it adds its
// job for the listed bills to the atom's request and executes it once.
class TBillOwner : public TQELFilterParticipant {
public:
    // Takes part in broadcasts for exactly as long as the object lives. Without the matching call
    // in the destructor, a broadcast from a later test could reach a module that is gone.
    TBillOwner() { RegisterObjFilter(); }
    ~TBillOwner() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &TBillOwner::FilterBillEdit);
    }
    int Executions = 0;

private:
    void FilterBillEdit(TQELFilterEvent& e, TYFPayableBillEditAtom& atom) {
        // Each condition is enough to leave the atom alone. Handled then stays unset, which tells
        // the sender that nothing was executed.
        if (e.Mode != 0 || atom.Operation != pbeDelete || atom.DelRwIDs().empty()) return;
        // The service is named because the request was created for the sender's service; a plain
        // Add, as the sender uses, would not lead to the owner's.
        atom.Request().AddFor<TOwnerDeleteJob>(jm_Delete, kOwnerService).Data.IDs = atom.DelRwIDsText();
        // Runs the whole request, including the job the sender had added before, so both jobs go
        // out in one execution: "mark" first, then "delete".
        atom.Request().Execute();
        ++Executions;
        e.Handled = true;
    }
};

class PayableBillEditAtom : public ::testing::Test {
protected:
    // Both answers write into one list, so it shows the order across the two services. Each test
    // gets a new fixture, and so an empty list and fresh call counts.
    PayableBillEditAtom() {
        sender.Answer<TSenderMarkJob>(jm_Mark, [this](TSenderMarkJob&) { order.push_back("mark"); });
        owner.Answer<TOwnerDeleteJob>(jm_Delete, [this](TOwnerDeleteJob&) { order.push_back("delete"); });
    }
    // The sender's side: its own job first, then the bills, then the broadcast.
    TQELFilterResult Send(TYFPayableBillEditAtom& atom, const std::vector<int32_t>& bills) {
        atom.Operation = pbeDelete;
        atom.Request().Add<TSenderMarkJob>(jm_Mark).Data.IDs = "D1";
        // With no bills the list stays empty, but the sender's own job is already in the request.
        for (int32_t id : bills) atom.AddDelRwID(id);
        return DoFilterObject(atom, 0);
    }
    TFakeService sender{kSenderService};
    TFakeService owner{kOwnerService};
    std::vector<std::string> order;
};

TEST_F(PayableBillEditAtom, TheOwnerJoinsTheSendersExecutionWithTheListedBills) {
    TBillOwner module;
    TYFPayableBillEditAtom atom(NewRequestFor(kSenderService));
    EXPECT_TRUE(Send(atom, {12, 15, 7}).Handled);
    EXPECT_EQ(module.Executions, 1);
    EXPECT_EQ(atom.Request().State(), rsCompleted);
    EXPECT_EQ(atom.Request().JobCount(), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"mark", "delete"}));
    EXPECT_EQ(sender.LastSent<TSenderMarkJob>(jm_Mark).Data.IDs, "D1");
    EXPECT_EQ(owner.LastSent<TOwnerDeleteJob>(jm_Delete).Data.IDs, "12,15,7");
}

TEST_F(PayableBillEditAtom, WithoutTheOwningModuleNothingIsExecuted) {
    TYFPayableBillEditAtom atom(NewRequestFor(kSenderService));
    EXPECT_FALSE(Send(atom, {12}).Handled);
    // The sender's job is still waiting in the request, so the sender can see that it was prepared
    // but not run.
    EXPECT_EQ(atom.Request().State(), rsPrepared);
    EXPECT_EQ(sender.TotalCalls() + owner.TotalCalls(), 0);
}

TEST_F(PayableBillEditAtom, AnEmptyListOrAnotherModeAddsAndExecutesNothing) {
    TBillOwner module;
    TYFPayableBillEditAtom empty(NewRequestFor(kSenderService));
    Send(empty, {});
    EXPECT_EQ(empty.DelRwIDsText(), "");
    TYFPayableBillEditAtom otherMode(NewRequestFor(kSenderService));
    otherMode.AddDelRwID(3);
    // The list and the operation both fit here, so the mode alone must hold the module back.
    otherMode.Operation = pbeDelete;
    DoFilterObject(otherMode, 1);
    EXPECT_EQ(module.Executions, 0);
    EXPECT_EQ(owner.TotalCalls(), 0);
    // Only the sender's own job, added by Send. The other atom did not go through Send, so its
    // request has no job at all.
    EXPECT_EQ(empty.Request().JobCount(), 1);
    EXPECT_EQ(otherMode.Request().State(), rsEmpty);
}

// ---- the personnel and payroll records ---------------------------------------------------

template <class T>
void ExpectRoundTrips(const char* name) {
    T sent;
    platform::testing::FillObject(sent);
    // Makes sure the filling changed something. If the object still equalled a new one, the
    // comparisons below would pass even if no field were carried over. A failed ASSERT leaves only
    // this helper, so the caller goes on with the next type.
    ASSERT_FALSE(sent.SameData(T())) << name;
    // Streamed with its class identifier and read back into a new object.
    std::unique_ptr<T> read = LoadObjectFromBlobAs<T>(SaveObjectToBlob(sent));
    ASSERT_TRUE(read) << name;
    EXPECT_TRUE(read->SameData(sent)) << name;
    // Assign is checked apart from streaming, as a field could be carried by one and lost by the
    // other.
    T copy;
    copy.Assign(sent);
    EXPECT_TRUE(copy.SameData(sent)) << name;
}

TEST(PersonnelPayrollAtoms, StreamAndAssignKeepEveryField) {
    ExpectRoundTrips<TGzGetEmpInfoFromHrAtom>("TGzGetEmpInfoFromHrAtom");
    ExpectRoundTrips<THrFilterEmpSelect>("THrFilterEmpSelect");
    ExpectRoundTrips<THREmpInfoBrowseAtom>("THREmpInfoBrowseAtom");
    ExpectRoundTrips<TGzGetCurrGzLbAtom>("TGzGetCurrGzLbAtom");
}

TEST(PersonnelPayrollAtoms, FieldsKeepTheirAgreedOrder) {
    struct Case {
        const RecordDesc& Record;
        std::vector<std::string> Names;
    };
    const Case cases[] = {
        {RecordOf<TGzGetEmpInfoFromHrData>(),
         {"ChangeKind", "EmpCode", "EmpGuids", "EmpName", "DeptID", "BankID", "BankAccount", "IDCard", "Mobile",
          "SexID", "SalaryStopFlag", "SyncWithPayroll", "SyncWithStaffInfo"}},
        {RecordOf<THrFilterEmpSelectData>(),
         {"MultiSelect", "OrgRange", "DeptGuid", "EmpGuids", "QueryTables", "Caption", "Confirmed"}},
        {RecordOf<THREmpInfoBrowseData>(), {"RwID", "EmpGuid"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const auto& field : c.Record.Fields()) names.push_back(field.Name);
        // Compares position by position and also the length, so a field that is moved, renamed,
        // added or dropped fails.
        EXPECT_EQ(names, c.Names);
    }
}

TEST(PersonnelPayrollAtoms, PostedWithNoAnswererNothingChanges) {
    TGzGetEmpInfoFromHrAtom atom;
    platform::testing::FillObject(atom);
    // A copy from before the broadcast, with its fields filled, so that a field cleared on the way
    // would show as well as one that was set.
    TGzGetEmpInfoFromHrAtom before;
    before.Assign(atom);
    EXPECT_FALSE(DoFilterObject(atom, 0).Handled);
    EXPECT_TRUE(atom.SameData(before));
}

}  // namespace test_bizatoms
