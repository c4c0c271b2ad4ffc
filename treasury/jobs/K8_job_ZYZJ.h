// Record-set jobs behind the special-fund and own-fund bills: transfer
// income (总部资金收入), transfer allocation (拨款), industry-regulation
// funds income, indicator entry, application (请款) and allocation, and the
// year-end closing of own funds. Amounts are in 元.
#pragma once

#include <cstdint>
#include <string>

#include "K8_job_JZZF.h"

namespace treasury_jobs {

// ---- transfer income --------------------------------------------------------------------

struct TZBZJSRJobData {
    int32_t BillRwID = 0;   // head row id of the income bill; -1 when asking for a project
    int32_t ZYZJND = 0;     // own-funds year
    double TZQJE = 0;       // amount before adjustment (answer)
    bool IsQC = false;      // the project's opening income (answer)
    int32_t XMID = 0;       // project
    double SRJE = 0;        // the bill's income amount
    int32_t OpKind = 0;     // 0 add, 1 edit, 2 delete
    double KBFJE = 0;       // amount still available for allocation (answer)
    std::string Reserved;
    bool IsSucceed = false;
};
K8_RECORD(TZBZJSRJobData, BillRwID, ZYZJND, TZQJE, IsQC, XMID, SRJE, OpKind, KBFJE, Reserved, IsSucceed);

enum TJobMethodZBZJSR : uint8_t {
    jm_ZBZJSR_GetTZQJE,
    jm_ZBZJSR_IsQC,
    jm_ZBZJSR_GetZYZJND,
    jm_ZBZJSR_BeforeOperate,
    jm_ZBZJSR_GetKBFJE,
};

class TZBZJSRJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TZBZJSRJobData> {
public:
    K8_JOB(TZBZJSRJob, 0x13200040, TJobMethodZBZJSR);
};

// ---- transfer allocation ------------------------------------------------------------------

struct TZBZJBKJobData {
    int32_t BillRwID = 0;
    int32_t ZYZJND = 0;
    int32_t XMID = 0;
    double BKJE = 0;        // allocated amount, the lines' total
    double KBFJE = 0;       // available amount (answer)
    bool IsWBK = false;     // an allocation of the project is not yet made (answer)
    std::string Reserved;
    bool IsSucceed = false;
};
K8_RECORD(TZBZJBKJobData, BillRwID, ZYZJND, XMID, BKJE, KBFJE, IsWBK, Reserved, IsSucceed);

enum TJobMethodZBZJBK : uint8_t {
    jm_ZBZJBK_GetBKZYZJND,
    jm_ZBZJBK_GetBKKBFJE,
    jm_ZBZJBK_IsWBK,
    jm_ZBZJBK_ZBBK,
};

class TZBZJBKJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TZBZJBKJobData> {
public:
    K8_JOB(TZBZJBKJob, 0x13200042, TJobMethodZBZJBK);
};

// ---- industry-regulation funds income ---------------------------------------------------------

struct THYTKZJSRJobData {
    int32_t BillRwID = 0;
    int32_t ZYZJND = 0;
    double TZQJE = 0;       // answer
    bool IsQC = false;      // answer
    int32_t SRLXID = 0;     // income type, a row of JC_ZYZJSRLX
    std::string Reserved;
    bool IsSucceed = false;
};
K8_RECORD(THYTKZJSRJobData, BillRwID, ZYZJND, TZQJE, IsQC, SRLXID, Reserved, IsSucceed);

enum TJobMethodHYTKZJSR : uint8_t {
    jm_HYTKZJSR_GetTZQJE,
    jm_HYTKZJSR_IsQC,
    jm_HYTKZJSR_GetZYZJND,
};

class THYTKZJSRJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, THYTKZJSRJobData> {
public:
    K8_JOB(THYTKZJSRJob, 0x13200043, TJobMethodHYTKZJSR);
};

// ---- indicator entry --------------------------------------------------------------------------

struct THYTKZJZBLRJobData {
    int32_t BillRwID = 0;
    int32_t ZYZJND = 0;
    int32_t XMID = 0;
    int32_t OrgID = 0;      // the line's unit
    double ZBJE = 0;        // the line's indicator amount
    std::string Reserved;
    bool IsSucceed = false;
};
K8_RECORD(THYTKZJZBLRJobData, BillRwID, ZYZJND, XMID, OrgID, ZBJE, Reserved, IsSucceed);

enum TJobMethodHYTKZJZBLR : uint8_t { jm_HYTKZJZBLR_ZBQR };

class THYTKZJZBLRJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, THYTKZJZBLRJobData> {
public:
    K8_JOB(THYTKZJZBLRJob, 0x13200044, TJobMethodHYTKZJZBLR);
};

// ---- application --------------------------------------------------------------------------------

struct THYTKZJSQJobData {
    int32_t BillRwID = 0;
    int32_t ZYZJND = 0;
    int32_t XMID = 0;
    int32_t OrgID = 0;      // the applying unit
    double SQJE = 0;        // applied amount
    bool IsWQK = false;     // not yet requested (answer)
    bool IsWBF = false;     // not yet allocated (answer)
    std::string Reserved;
    bool IsSucceed = false;
};
K8_RECORD(THYTKZJSQJobData, BillRwID, ZYZJND, XMID, OrgID, SQJE, IsWQK, IsWBF, Reserved, IsSucceed);

enum TJobMethodHYTKZJSQ : uint8_t {
    jm_HYTKZJSQ_SQQK,
    jm_HYTKZJSQ_IsWQK,
    jm_HYTKZJSQ_IsWBF,
};

class THYTKZJSQJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, THYTKZJSQJobData> {
public:
    K8_JOB(THYTKZJSQJob, 0x13200045, TJobMethodHYTKZJSQ);
};

// ---- allocation -----------------------------------------------------------------------------------

struct THYTKZJBFJobData {
    int32_t BillRwID = 0;
    int32_t ZYZJND = 0;
    int32_t XMID = 0;
    int32_t OrgID = 0;      // the line's unit
    double BFJE = 0;        // the line's payment
    bool IsTKWBK = false;   // an allocation of the project is not yet made (answer)
    std::string Reserved;
    bool IsSucceed = false;
};
K8_RECORD(THYTKZJBFJobData, BillRwID, ZYZJND, XMID, OrgID, BFJE, IsTKWBK, Reserved, IsSucceed);

enum TJobMethodHYTKZJBF : uint8_t {
    jm_HYTKZJBF_TKBK,
    jm_HYTKZJBF_IsTKWBK,
};

class THYTKZJBFJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, THYTKZJBFJobData> {
public:
    K8_JOB(THYTKZJBFJob, 0x13200046, TJobMethodHYTKZJBF);
};

// ---- year-end closing of own funds -------------------------------------------------------------------

struct TNDJZJobData {
    int32_t Int1 = 0;
    int32_t NDCount = 0;    // own-funds years on record (answer)
    std::string Reserved;
    bool IsSucceed = false;
};
K8_RECORD(TNDJZJobData, Int1, NDCount, Reserved, IsSucceed);

enum TJobMethodNDJZ : uint8_t {
    jm_NDJZ_GetRecordCount,
    jm_NDJZ_QCND,
    jm_NDJZ_NDJZ,
    jm_NDJZ_FNJ,
};

class TNDJZJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TNDJZJobData> {
public:
    K8_JOB(TNDJZJob, 0x13200050, TJobMethodNDJZ);
};

}  // namespace treasury_jobs
