// The bill store: the in-process service answering the designer's own
// load, save and delete jobs against the embedded database, through the
// table labels and the row-identifier counter.
//
// It is a built-in service: nothing registers it at load time. The shell and
// the fixtures install it explicitly:
//
//     platform::TK8BillStoreService store(db);          // registered under BillStoreServiceID while it lives
//     store.FailNext(bsmSave, "磁盘已满。");              // tests: the next save fails with that text
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/collection.h"
#include "platform/core/record.h"
#include "platform/remote/job.h"
#include "platform/remote/service.h"

namespace platform {

class TSqlDatabase;

// The service the designer's jobs go to.
inline constexpr uint32_t BillStoreServiceID = 0x11510016;

enum TBillStoreMethod : int32_t { bsmSave = 0, bsmLoad = 1, bsmDelete = 2, bsmLoadDetails = 3, bsmFindHead = 4 };

struct TBillInputDataAccessData {
    int32_t BillTag = 0;        // format
    int32_t ModelID = 0;
    uint32_t MasterTableID = 0;
    uint32_t DetailTableID = 0;
    int32_t RwID = 0;           // head row ID (load, delete; answer of save)
    std::string Condition;      // load details / find head: condition on alias A (parameters as "?")
    std::vector<std::string> Params;  // its values, in order
    bool Success = false;
};
K8_RECORD(TBillInputDataAccessData, BillTag, ModelID, MasterTableID, DetailTableID, RwID, Condition, Params, Success);

// Items: the head row (details under it) for save and the answers of load.
class TBillInputDataAccessJob : public TQELRecordObj<TQELJob, TBillInputDataAccessData> {
public:
    K8_JOB(TBillInputDataAccessJob, 0x11510101, TBillStoreMethod);
};

class TBillCodeRuleReadJob;

// Also answers the code-rule job (billcode.h): numbers reserved per bill
// type, organisation and year in the table bill_coderule.
class TK8BillStoreService : public IQELService {
public:
    explicit TK8BillStoreService(std::shared_ptr<TSqlDatabase> db);
    ~TK8BillStoreService() override;

    // The next job of the method fails with message (tests).
    void FailNext(TBillStoreMethod method, std::string message);
    int Calls(TBillStoreMethod method) const { return calls_[method]; }

    void ExecuteJob(TQELJob& job, const TQELRequestInfo& request) override;
    void ExecuteSimpleCall(TQELSimpleCallContext& call) override;

private:
    void Save(TBillInputDataAccessJob& job);
    void Load(TBillInputDataAccessJob& job);
    void LoadDetails(TBillInputDataAccessJob& job);
    void FindHead(TBillInputDataAccessJob& job);
    void Delete(TBillInputDataAccessJob& job);
    void ReadCodeRule(TBillCodeRuleReadJob& job);

    std::shared_ptr<TSqlDatabase> db_;
    int failMethod_ = -1;
    std::string failMessage_;
    int calls_[5] = {};
    std::unique_ptr<TQELServiceRegistration> registration_;
};

}  // namespace platform
