// Condition objects of the spending-plan reports of the query analysis: the
// plan table by plan, the plan table by subject, the quota table and the
// previous-year balance table. They are published by class for the query
// definitions that name them; BuildSQL answers an Oracle statement (SQL
// type 1) over the plan, indicator and balance tables of the unit whose
// organisation row the base carries (OrgID).
//
// The ...ID fields are row identifiers of code tables (jc_sblx, jc_jhzt,
// jc_jhlx, jc_zffs, jc_yskm, jc_zjxz, jc_zfxm); 0 means no restriction.
#pragma once

#include <cstdint>
#include <string>

#include "platform/analysis/fixfilter.h"
#include "platform/core/persist.h"

namespace treasury_client {

struct TYKJHQueryData {
    int32_t ND = 0;
    int32_t SBLXID = 0;   // report type (budget comparison only)
    int32_t JHZTID = 0;   // plan state (budget comparison only)
    int32_t JHLXID = 0;   // plan type (budget comparison only)
    std::string Spare;    // kept with the object, read by no statement
    std::string JHDH;     // plan number (plan in months)
    int32_t QueryKind = 0;  // 1: budget against approved plans; otherwise one plan in months
};
K8_RECORD(TYKJHQueryData, ND, SBLXID, JHZTID, JHLXID, Spare, JHDH, QueryKind);

// "用款计划表(计划)": one plan's reported and control amounts per subject and
// project and month, or (QueryKind 1) the year's budget against the approved
// plans per expenditure type, subject and project.
class TYKJHQueryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TYKJHQueryData> {
public:
    K8_CLASS(TYKJHQueryAtom, 0x132200e1);
    TYKJHQueryAtom() { SetCaption("用款计划表(计划)"); }
    std::string BuildSQL() override;
};

struct TYKJHKMQueryData {
    int32_t ND = 0;
    int32_t ZFFSID = 0;
    int32_t YSKMID = 0;
};
K8_RECORD(TYKJHKMQueryData, ND, ZFFSID, YSKMID);

// "用款计划表(科目)": per plan number the indicator amount, the reported total
// and the twelve monthly reported sums.
class TYKJHKMQueryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TYKJHKMQueryData> {
public:
    K8_CLASS(TYKJHKMQueryAtom, 0x132200e2);
    TYKJHKMQueryAtom() { SetCaption("用款计划表(科目)"); }
    std::string BuildSQL() override;
};

struct TYKJHEDQueryData {
    int32_t ND = 0;
    int32_t YF = 0;  // month 1..12
};
K8_RECORD(TYKJHEDQueryData, ND, YF);

// "用款计划表(额度)": per expenditure type, subject and project the indicator
// amounts, the approved plans of the month and of the earlier months, and
// what is left, each for direct payment, authorised payment and both.
class TYKJHEDQueryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TYKJHEDQueryData> {
public:
    K8_CLASS(TYKJHEDQueryAtom, 0x132200e3);
    TYKJHEDQueryAtom() { SetCaption("用款计划表(额度)"); }
    std::string BuildSQL() override;
};

struct TSNJYQueryData {
    int32_t ND = 0;
    int32_t ZJXZID = 0;
    int32_t YSKMID = 0;
    int32_t ZFXMID = 0;
};
K8_RECORD(TSNJYQueryData, ND, ZJXZID, YSKMID, ZFXMID);

// "上年结余": the unit's balances brought forward per year, fund nature,
// subject and project, split into basic / project expenditure and direct /
// authorised payment (JBZJ, JBSQ, XMZJ, XMSQ) with their total HJ.
class TSNJYQueryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TSNJYQueryData> {
public:
    K8_CLASS(TSNJYQueryAtom, 0x132200e4);
    TSNJYQueryAtom() { SetCaption("上年结余"); }
    std::string BuildSQL() override;
};

}  // namespace treasury_client
