// The platform's base-data service (0x11710010) as this process runs it:
// saves and deletes rows of base-data tables in the embedded database.
// Installed explicitly (the shell, a test fixture); nothing registers it at
// load time.
//
//     platform::TBaseDataService service;     // registered while it lives
//     auto request = platform::NewRequestFor(platform::PlatformBaseDataServiceID);
//     auto& job = request.Add<platform::TBaseDataSaveJob>(platform::jm_BaseData_Save);
//     job.Data.TableID = 0x12014;
//     job.Add(row.Clone());                    // rows of the table, as items
//     request.Execute();                       // new rows come back with their RwID
//
// Save: a row without a row identifier gets a new one and is inserted, a row
// with one replaces the stored row; a code (StdCode) another row of the
// table holds fails the job with "编码“X”已经存在。" and nothing is written.
// Delete: removes the rows by identifier. Each job runs in one transaction.
#pragma once

#include <cstdint>

#include "platform/data/basedatajobs.h"
#include "platform/data/platformtables.h"
#include "platform/remote/job.h"
#include "platform/remote/service.h"

namespace platform {

class TBaseDataService : public IQELService {
public:
    explicit TBaseDataService(bool install = true);
    ~TBaseDataService() override;
    void Install();
    void Uninstall();

    void ExecuteJob(TQELJob& job, const TQELRequestInfo& request) override;
    void ExecuteSimpleCall(TQELSimpleCallContext& call) override;

private:
    bool installed_ = false;
};

}  // namespace platform
