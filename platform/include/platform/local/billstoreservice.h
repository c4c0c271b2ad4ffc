// The bill store (0x11510016): the built-in service answering the bill
// designer's own jobs against the embedded database, through the table
// labels and the row-identifier counter: load, save and delete of bills
// (TBillInputDataAccessJob), the code-rule job (TBillCodeRuleReadJob) and
// the bill-view job (TBillViewSetJob).
//
// Known to TLocalServices::InstallAll (the shell installs it with the other
// built-in services); a test session installs it when it wants it:
//
//     auto& store = session.Local().Install<platform::TK8BillStoreService>();
//     store.FailNext(platform::bsmSave, "磁盘已满。");     // the next save fails with that text
//
// A save writes the head and its details in one transaction, each table's
// rows through statements prepared once (TQELRowInserter); rows inserted
// with columns left empty read the defaults the table gave them back, so
// that the bill holds what is stored.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/billdesign/billstore.h"
#include "platform/local/localservice.h"

namespace platform {

class TBillCodeRuleReadJob;
class TBillViewSetJob;
class TQELDBTableLabel;

class TK8BillStoreService : public TLocalService {
public:
    static constexpr uint32_t ServiceID = BillStoreServiceID;
    explicit TK8BillStoreService(std::shared_ptr<TSqlDatabase> db);

    // The next job of the method fails with message (tests).
    void FailNext(TBillStoreMethod method, std::string message);
    int Calls(TBillStoreMethod method) const { return calls_[method]; }

    void ExecuteJob(TQELJob& job, const TQELRequestInfo& request) override;
    void ExecuteSimpleCall(TQELSimpleCallContext& call) override;
    // The bill model's jobs are taken as they are: a bill is not streamed
    // to the store and back within one process.
    bool RunsJobsInPlace() const override { return true; }

private:
    void Save(TBillInputDataAccessJob& job);
    void Load(TBillInputDataAccessJob& job);
    void LoadDetails(TBillInputDataAccessJob& job);
    void FindHead(TBillInputDataAccessJob& job);
    void Delete(TBillInputDataAccessJob& job);
    void ReadCodeRule(TBillCodeRuleReadJob& job);
    void EnsureLinkIndex(const TQELDBTableLabel& detail);
    void EnsureVersionTrigger(const TQELDBTableLabel& master);

    int failMethod_ = -1;
    std::string failMessage_;
    int calls_[5] = {};
    std::set<uint32_t> indexed_;  // detail tables whose link column has its index
    std::set<uint32_t> versioned_;  // head tables whose row version moves with every change
};

}  // namespace platform
