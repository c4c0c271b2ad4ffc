// The condition objects of the three budget queries: the final-budget query
// (TYSYEQueryAtom) with its detail (TYSYEMXQueryAtom), the split detail
// query (TYSCFMXQueryAtom) and the split tracking query
// (TYSCFInvalidQueryAtom) with its detail (TYSCFInvalidMXQueryAtom). Their
// statements are written for Oracle and are sent as they are whatever the
// database kind.
//
// The two detail objects have no class identifier of their own and are
// created only by the drill-downs; the keys of the chosen row they carry
// are not streamed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/analysis/fixfilter.h"
#include "platform/core/registry.h"

namespace treasury_client {

// The budget batch of a query.
struct TYSPCData {
    int32_t YSPCID = 0;
    std::string YSPCName;
    int32_t YSYear = 0;
    int32_t TZCount = 0;  // adjustment count / number (0 none)
};
K8_RECORD(TYSPCData, YSPCID, YSPCName, YSYear, TZCount);

// The batch "二下": row ID and name; nothing when the batch table lacks it.
struct TYSPCRow {
    int32_t RwID = 0;
    std::string StdName;
};
bool FindFinalBatch(platform::TK8UIContext& ctx, TYSPCRow& row);
// StdCode / StdName of an organisation unit; "" when absent.
std::string OrgCodeOf(platform::TK8UIContext& ctx, int32_t orgID);
std::string OrgNameOf(platform::TK8UIContext& ctx, int32_t orgID);
// A text put between quotes of a statement (quotes doubled).
std::string SqlQuoted(const std::string& text);

class TYSYEQueryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TYSPCData> {
public:
    K8_CLASS(TYSYEQueryAtom, 0x1322006a);
    TYSYEQueryAtom() { SetCaption("最终预算数查询"); }
    std::string BuildSQL() override;
};

class TYSYEMXQueryAtom : public TYSYEQueryAtom {
public:
    K8_NOT_REGISTERED(TYSYEMXQueryAtom, "created only by the final-budget drill-down; answers its parent's class");
    TYSYEMXQueryAtom() { SetGivenObject(true); }
    int32_t KMID = 0, ZJXZID = 0, HZMCID = 0, XMID = 0, OrgRowID = 0;  // keys of the chosen row
    // The detail screen works on a copy of the object it is given, so the
    // row's keys travel with the copy (they are still never streamed).
    void Assign(const platform::TQELBase& source) override;
    std::string BuildSQL() override;
};

struct TYSCFMXData {
    int32_t YSPCID = 0;
    std::string YSPCName;
    int32_t YSYear = 0;
    int32_t TZCount = 0;
    int32_t ZJXZID = 0;
    int32_t HZBSID = 0;
    std::vector<int32_t> KMIDs;
    int32_t HZMCID = 0;
    double StartDate = 0;
    double EndDate = 0;
};
K8_RECORD(TYSCFMXData, YSPCID, YSPCName, YSYear, TZCount, ZJXZID, HZBSID, KMIDs, HZMCID, StartDate, EndDate);

class TYSCFMXQueryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TYSCFMXData> {
public:
    K8_CLASS(TYSCFMXQueryAtom, 0x13220069);
    TYSCFMXQueryAtom() { SetCaption("拆分明细查询"); }
    std::string BuildSQL() override;
    // The conditions part: " 1 = 1" when none is set.
    std::string Conditions() const;
};

class TYSCFInvalidQueryAtom : public TYSYEQueryAtom {
public:
    K8_CLASS(TYSCFInvalidQueryAtom, 0x1322006d);
    TYSCFInvalidQueryAtom() { SetCaption("拆分跟踪查询"); }
    // Takes batch, year and adjustment number from the current batch information.
    void SetUIContext(platform::TK8UIContext* context) override;
    std::string BuildSQL() override;
};

class TYSCFInvalidMXQueryAtom : public TYSCFInvalidQueryAtom {
public:
    K8_NOT_REGISTERED(TYSCFInvalidMXQueryAtom, "created only by the split-tracking drill-down; answers its parent's class");
    int32_t KMID = 0, ZJXZID = 0, OrgRowID = 0;  // keys of the chosen row
    void Assign(const platform::TQELBase& source) override;
    std::string BuildSQL() override;
};

// The label of a batch: the name, or "第%d次调整" for an adjustment of "二下".
std::string YSPCLabel(const std::string& batchName, int adjustment);

}  // namespace treasury_client
