// The exchange job with the outside departmental-budget system: export the
// budget data and projects, check projects, export the budget of one unit.
// Its answer items are K8_job_TransferData::TransDataJobItem (the balance
// exchange has its own in K8_job_BMJYTranData).
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

#include "K8_job_JZZF.h"
#include "platform/core/guid.h"
#include "platform/sql/recordset.h"

namespace treasury_jobs {

// Identifier of the native result object through which the service hands
// back a data set (the findings of a project check).
inline constexpr platform::TGUID IID_TransDataSet{
    0x16E00A97, 0x6DA8, 0x4C2D, {0xAD, 0x2B, 0xCE, 0xF6, 0xF8, 0x56, 0x50, 0x6C}};

// Streams a job's native result object: a Boolean (present), then the
// record set.
void SaveOrLoadDataSet(platform::TQELArchive& archive, platform::IQELRecordSet& dataSet);

// A job with a record and the native result object (IID_TransDataSet): a
// data set, null when none. The result object travels after the job's
// stream; Assign shares it (it is only read); ClearData drops it.
template <class Rec>
class TK8DataSetJob : public platform::TQELRecordObj<platform::TQELJob, Rec> {
    using Base = platform::TQELRecordObj<platform::TQELJob, Rec>;

public:
    platform::IQELRecordSet DataSet;

    void SaveOrLoad(platform::TQELArchive& archive) override {
        Base::SaveOrLoad(archive);
        SaveOrLoadDataSet(archive, DataSet);
    }
    void Assign(const platform::TQELBase& source) override {
        Base::Assign(source);
        if (typeid(source) == typeid(*this)) DataSet = static_cast<const TK8DataSetJob&>(source).DataSet;
    }
    void ClearData() override {
        Base::ClearData();
        DataSet = nullptr;
    }
};

namespace K8_job_TransferData {

struct TDeptCordItemData {
    std::string FileName;     // name part of one outside table's file
    std::string FileContent;  // the whole table as lines
};
K8_RECORD(TDeptCordItemData, FileName, FileContent);

class TransDataJobItem : public platform::TQELRecordObj<platform::TQELParameterObj, TDeptCordItemData> {
public:
    K8_CLASS(TransDataJobItem, 0x13200032);
};

}  // namespace K8_job_TransferData

struct TransferJobData {
    int32_t YSND = 0;       // budget year
    int32_t YSPCID = 0;     // reporting batch
    int32_t OrgID = 0;      // login unit or the chosen unit
    std::string DWDM;       // export code of the unit (parameter of the calling screen)
    std::string ErrMsg;     // non-empty: a problem to show
    int32_t OrgLevel = 0;   // organisation level
    int32_t IsSucceed = 0;  // non-zero: success (read by the project exports)
};
K8_RECORD(TransferJobData, YSND, YSPCID, OrgID, DWDM, ErrMsg, OrgLevel, IsSucceed);

enum TJobMethodTransData : uint8_t {
    jm_TransData_TransData,
    jm_TransData_TransPrj,
    jm_TransData_CheckXm,
    jm_TransData_CheckXmSame,
    jm_TransData_ExportBMYSByOrgID,
};

class TransferDataJob : public TK8DataSetJob<TransferJobData> {
public:
    K8_JOB(TransferDataJob, 0x13200033, TJobMethodTransData, K8_job_TransferData::TransDataJobItem);
    K8_job_TransferData::TransDataJobItem& GetItem(int index) const {
        return ItemAs<K8_job_TransferData::TransDataJobItem>(index);
    }
};

}  // namespace treasury_jobs
