// A fake personnel service answering the organisation and employee queries,
// and helpers to look at trees.
#pragma once

#include <string>
#include <vector>

#include "K8_Hr_TreeStrucMgr.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/testing/testkit.h"

namespace hr_models::test {

struct OrgRow {
    std::string Guid;
    std::string Parent;
    std::string Code;
    std::string Name;
    int Type;  // 4062 company, 4063 department
};

inline const std::string kEmpty = "{00000000-0000-0000-0000-000000000000}";

// "{G-<name>}": readable GUID texts for the fixtures.
inline std::string G(const std::string& name) { return "{G-" + name + "}"; }

// The organisation as JC_BM rows: OrgGuid, OrgParent, StdCode, StdName,
// NodeTypeId, PrntCode, RwID (the record set's column types as the server
// declares them).
inline void FillOrgRecordSet(platform::TQELRecordSet& rs, const std::vector<OrgRow>& rows) {
    rs.AddField("OrgGuid", platform::dtGuidText, 38);
    rs.AddField("OrgParent", platform::dtGuidText, 38);
    rs.AddField("StdCode", platform::dtString, 30);
    rs.AddField("StdName", platform::dtString, 60);
    rs.AddField("NodeTypeId", platform::dtSmallInt, 2);
    rs.AddField("PrntCode", platform::dtString, 200);
    rs.AddField("RwID", platform::dtInteger, 4);
    int id = 0;
    for (const auto& r : rows) {
        ++id;
        rs.AppendRow({platform::Variant(r.Guid), platform::Variant(r.Parent), platform::Variant(r.Code),
                      platform::Variant(r.Name), platform::Variant(int32_t(r.Type)),
                      platform::Variant("|" + std::to_string(id) + "|"), platform::Variant(int32_t(id))});
    }
}

class FakeHrService {
public:
    FakeHrService() {
        service.Answer<platform::hr_jobs::TQueryOrgJob>(platform::hr_jobs::jm_QueryOrg_Load,
                                                        [this](platform::hr_jobs::TQueryOrgJob& job) {
                                                            job.Data.Found = found;
                                                            if (found) FillOrgRecordSet(job.AddRecordSet(), org);
                                                        });
    }
    int OrgCalls() const { return service.Calls<platform::hr_jobs::TQueryOrgJob>(); }

    std::vector<OrgRow> org;
    bool found = true;
    platform::TFakeService service{platform::hr_jobs::HrServiceID};
};

// A tree by hand: each node captioned with its name, its data carrying
// GUID G(name), code and name = name, and its type.
class HandTree {
public:
    platform::TTreeNode& Add(platform::TTreeNode* parent, const std::string& name, int16_t type) {
        auto d = std::make_shared<TStdNodeData>();
        d->NodeGuid = G(name);
        d->StdCode = name;
        d->StdName = name;
        d->NodeTypeId = type;
        return tree.AddChild(parent, name, d);
    }
    platform::TTreeView tree;
};

// The tree as indented lines: "(code)name [state image]".
inline std::vector<std::string> TreeLines(const platform::TTreeView& tree) {
    std::vector<std::string> out;
    for (const platform::TTreeNode* n : tree.AllNodes())
        out.push_back(std::string(size_t(n->Level()) * 2, ' ') + n->Text + " [" + std::to_string(n->StateIndex) + "]");
    return out;
}

}  // namespace hr_models::test
