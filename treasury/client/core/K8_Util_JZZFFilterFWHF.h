// The scope-division reports' condition objects: the scope-division
// proposal table, the scope-division detail query, the indicator table and
// the indicator detail table. The first three are registered and stream
// their record (saved condition schemes hold it); the indicator detail is
// made by its result screen directly.
//
// The statements are built from shared pieces: the level rule of a fund
// nature (its starting organisation level), the report unit's code (or "*"
// when the organisation is unknown), the scope-division amount rows (one
// direct and one authorized row per detail row of a reported division) and
// the ranked report with its roll-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/analysis/fixfilter.h"
#include "platform/core/persist.h"

namespace treasury_client {

struct TFWHFJYBData {
    int32_t ND = 0;
    int32_t ZJXZID = 0;  // 0 or less: both fund natures
    std::string ZJXZMC;
    std::string ZJXZDM;
    int32_t FWHFPCID = 0;
    std::string PCMC;
    std::string PCDM;
    int32_t FWHFTZCount = 0;
};
K8_RECORD(TFWHFJYBData, ND, ZJXZID, ZJXZMC, ZJXZDM, FWHFPCID, PCMC, PCDM, FWHFTZCount);

struct TFWHFMXQryData {
    int32_t ND = 0;
    int32_t ZJXZID = 0;
    std::string ZJXZMC;
    std::string ZJXZDM;
    int32_t FWHFPCID = 0;
    std::string PCMC;
    std::string PCDM;
    int32_t FWHFTZCount = 0;
    std::vector<int32_t> KMIDList;  // empty: every subject
};
K8_RECORD(TFWHFMXQryData, ND, ZJXZID, ZJXZMC, ZJXZDM, FWHFPCID, PCMC, PCDM, FWHFTZCount, KMIDList);

struct TFWHFZBQryData {
    int32_t ND = 0;
    int32_t ZJXZID = 0;
    std::string ZJXZMC;
    std::string ZJXZDM;
};
K8_RECORD(TFWHFZBQryData, ND, ZJXZID, ZJXZMC, ZJXZDM);

struct TFWHFZBMXQryData {
    int32_t ND = 0;
    std::string OrgCode;
    std::string ZJXZDM;
    std::string KMBM;
    std::string XMBM;  // may be empty
    std::string PCMC;
};

// The scope-division proposal table.
class TFWHFJYBQueryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TFWHFJYBData> {
public:
    K8_CLASS(TFWHFJYBQueryAtom, 0x1322002e);
    TFWHFJYBQueryAtom() { SetCaption("范围划分建议表"); }
    std::string BuildSQL() override;
};

// The scope-division detail query.
class TFWHFMXQryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TFWHFMXQryData> {
public:
    K8_CLASS(TFWHFMXQryAtom, 0x13220106);
    TFWHFMXQryAtom() { SetCaption("范围划分明细查询"); }
    std::string BuildSQL() override;
};

// The indicator table.
class TFWHFZBQryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TFWHFZBQryData> {
public:
    K8_CLASS(TFWHFZBQryAtom, 0x13220109);
    TFWHFZBQryAtom() { SetCaption("指标查询表"); }
    std::string BuildSQL() override;
};

// The indicator detail table.
class TFWHFZBMXQryAtom : public platform::TAbsFixFilterBase {
public:
    TFWHFZBMXQryAtom() { SetCaption("指标明细查询表"); }
    TFWHFZBMXQryData Data;
    void Assign(const platform::TQELBase& source) override;
    std::string BuildSQL() override;
};

}  // namespace treasury_client
