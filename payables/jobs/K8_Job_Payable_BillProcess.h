// Bill processing jobs of the payables module: cancel-against-verify
// results, course rows and undo, transfer bills, ageing analysis,
// middle-voucher merging, hanging bills to account and bill editing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/remote/job.h"

namespace payables_jobs {

// ---- cancel-against-verify -------------------------------------------------------------

enum TJobMethodCAVResult : uint8_t { jmcrSave, jmcrSavePre, jmcrDeletePre };

// Its items are bill rows whose balances and verify labels the service writes.
class TCAVResultJob : public platform::TQELJob {
public:
    K8_JOB(TCAVResultJob, 0x11c00104, TJobMethodCAVResult);
};

enum TJobMethodCAVCourse : uint8_t { jmccSave };

// Its items are course rows, one per matched pair.
class TCAVCourseJob : public platform::TQELJob {
public:
    K8_JOB(TCAVCourseJob, 0x11c00105, TJobMethodCAVCourse);
};

enum TJobMethodUnCAVWithBill : uint8_t { jmucwbUnCAV };

// Undoes the matching of the listed bills. Streams after the job's data the
// payables-side bill-symbol list, then the payment-side list, each with the
// list's own streaming; the symbols are created by class through the base
// registry.
class TUnCAVWithBillJob : public platform::TQELJob {
public:
    K8_JOB(TUnCAVWithBillJob, 0x11c00106, TJobMethodUnCAVWithBill);

    platform::TQELCollection PayableList;
    platform::TQELCollection PaymentList;

    void SaveOrLoad(platform::TQELArchive& archive) override;
    void Assign(const platform::TQELBase& source) override;
    void ClearData() override;
};

// Declared beside TUnCAVWithBillJob; no class identifier or methods of its
// own, never registered or sent.
class TUnCAVWithCourseJob : public platform::TQELJob {
public:
    K8_CLASS(TUnCAVWithCourseJob, 0);
};

enum TJobMethodPreCAVPayable : uint8_t { jmpcpSave };

// Its items are the transfer bills of a matching run, each with its course row.
class TPreCAVPayableJob : public platform::TQELJob {
public:
    K8_JOB(TPreCAVPayableJob, 0x11c00108, TJobMethodPreCAVPayable);
    platform::TQELBase* GetData(int index) const { return Items(index); }
};

// ---- ageing analysis ----------------------------------------------------------------------

enum TJobMethodZlAnalyze : uint8_t { jmzaAnalyze };

// Class identifier of the ageing-analysis condition (TPybZlAnalyzeCondition).
inline constexpr platform::ClassID PybZlAnalyzeConditionClassID = 0x11c00109;

// Streams after the job's data its condition and then its grouping items,
// each as a nested object; the answer is a record set. The condition is
// created with the job through the base registry (class 0x11c00109).
class TPybZlAnalyzeJob : public platform::TQELRecordSetJob {
public:
    K8_JOB(TPybZlAnalyzeJob, 0x11c0010a, TJobMethodZlAnalyze);
    TPybZlAnalyzeJob();
    ~TPybZlAnalyzeJob() override;

    // The condition; raises EQELException when its class is not registered.
    platform::TQELParameterObj& Condition();
    const platform::TQELParameterObj& Condition() const;
    bool HasCondition() const { return condition_ != nullptr; }
    // The grouping items, in grouping order.
    platform::TQELCollection& Groupings() { return groupings_; }
    const platform::TQELCollection& Groupings() const { return groupings_; }

    void SaveOrLoad(platform::TQELArchive& archive) override;
    void Assign(const platform::TQELBase& source) override;
    void ClearData() override;

private:
    std::unique_ptr<platform::TQELParameterObj> condition_;
    platform::TQELCollection groupings_;
};

// ---- middle vouchers -----------------------------------------------------------------------

enum TJobMethodMergeMiddlePz : uint8_t { jmmmpjMergeHead, jmmmpjMergeBody, jmmmpjUpdateLabel };

// Declares the middle-voucher IDs, a text and a 4-byte label; method 0
// answers the merged heads as items.
class TMergeMiddlePzJob : public platform::TQELRecordSetJob {
public:
    K8_JOB(TMergeMiddlePzJob, 0x11c0010b, TJobMethodMergeMiddlePz);

    std::vector<int32_t> MiddlePzIDs;
    std::string ConditionText;  // "ModuleID=… And SourceTypeId=… …" (methods 1, 2)
    int32_t Label = 0;          // identifier of the voucher the merged middle vouchers went into (method 2)

    void DefineRecord(platform::IQELFilter& filter) override;
};

// ---- hanging to account --------------------------------------------------------------------

enum TJobMethodHangToAccount : uint8_t { jmhHang, jmhUnHang };

struct THangToAccountFields {
    std::string BillRwIDs;  // the bills concerned, row ids joined by ","
};
K8_RECORD(THangToAccountFields, BillRwIDs);

// Streams one string after the job's data; the record only names it.
class THangToAccountJob : public platform::TQELJob {
public:
    K8_NOT_REGISTERED(THangToAccountJob, "created by the screen that sends it");
    K8_JOB(THangToAccountJob, 0x11c0010c, TJobMethodHangToAccount);

    THangToAccountFields Fields;
    std::string& BillRwIDs = Fields.BillRwIDs;

    void DefineNamedFields(platform::IQELFilter& filter) override {
        TQELJob::DefineNamedFields(filter);
        filter.DefineRecordData(Fields);
    }

    void SaveOrLoad(platform::TQELArchive& archive) override;
    void Assign(const platform::TQELBase& source) override;
    void ClearData() override;
};

// ---- bill editing ---------------------------------------------------------------------------

enum TJobMethodPayableBillEdit : uint8_t { jmpbeAdd, jmpbeModify, jmpbeDelete };

struct TPayableBillEditData {
    std::string BillRwIDs;  // bill row IDs joined by ","
    std::string Text4;
};
K8_RECORD(TPayableBillEditData, BillRwIDs, Text4);

class TPayableBillEditJob : public platform::TQELRecordObj<platform::TQELJob, TPayableBillEditData> {
public:
    K8_JOB(TPayableBillEditJob, 0x11c0010d, TJobMethodPayableBillEdit);
};

}  // namespace payables_jobs
