// Print information: the print-information job of the platform's service
// (TPrintInfoJob on 0x11710010) and its built-in service over a table of
// the embedded database. The grid report printer that keeps its schemes
// there is TCWPrinter (cwprinter.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/remote/job.h"
#include "platform/remote/service.h"
#include "platform/sheet/cwprinter.h"

namespace platform {

inline constexpr uint32_t kPrintInfoServiceID = 0x11710010;

// One print record: a bill template or a grid print scheme.
struct TPrintInfoData {
    int32_t KeyID = 0;        // template identifier or screen class identifier
    std::string Name;
    std::string Data;         // the stored template or scheme
    bool IsDefault = false;
    bool IsTemplate = false;  // true: bill template; false: grid scheme
};
K8_RECORD(TPrintInfoData, KeyID, Name, Data, IsDefault, IsTemplate);

// Methods of TPrintInfoJob (ordinals): 0 list, 2 load, 3 save.
enum TPrintInfoMethod : int32_t { pimList = 0, pimReserved = 1, pimLoad = 2, pimSave = 3 };

class TPrintInfoItem : public TQELRecordObj<TQELCollectionItem, TPrintInfoData> {
public:
    K8_CLASS(TPrintInfoItem, 0x11710012);
};

class TPrintInfoJob : public TQELRecordObj<TQELJob, TPrintInfoData> {
public:
    K8_JOB(TPrintInfoJob, 0x11710011, TPrintInfoMethod, TPrintInfoItem);
    // 0x76 template loads and saves, 0x42 listing, 0x46 loading, 0x4E saving schemes.
    uint8_t Options = 0;
    void DefineRecord(IQELFilter& f) override {
        TQELRecordObj::DefineRecord(f);
        f.DefineField(Options);
    }
};

// The print-information service: records in the table Sys_PrintInfo of the
// current login context's database (created when absent). List answers the
// records of the key and kind as items, in saving order; load answers the
// record of key, kind and name in the job's record (Data empty and
// IsDefault false when there is none); save stores the job's record under
// key, kind and name (a default record takes the default from the others
// of its key and kind). Registered under kPrintInfoServiceID while it lives.
// Answers job when it is a TPrintInfoJob (as the service below does) and
// says whether it was one: the platform's base-data service, which owns
// 0x11710010 in the shell, answers print information through it.
bool AnswerPrintInfoJob(TQELJob& job);

// Keeps the printer's print schemes as print-information records of the
// key (a screen's class identifier): OnLoadScheme loads and OnSaveScheme
// saves the scheme of that name through TPrintInfoJob; a printer without
// scheme names gets "默认" as its only, current scheme. Nothing is asked of
// the service until a scheme is loaded or saved.
void BindPrintScheme(TCWPrinter& printer, int32_t key);

class TPrintInfoService : public IQELService {
public:
    TPrintInfoService();
    void ExecuteJob(TQELJob& job, const TQELRequestInfo& request) override;
    void ExecuteSimpleCall(TQELSimpleCallContext& call) override;

private:
    TQELServiceRegistration registration_;
};

}  // namespace platform
