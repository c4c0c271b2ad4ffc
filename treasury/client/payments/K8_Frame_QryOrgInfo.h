// The query organisation tree (0x13220099): the units below the login unit,
// without the units merged into another unit by the general budget's
// organisation conversion of the current budget year (and without the
// units below those), optionally only the units the user has rights on.
// Choosing a node announces the unit to the query screens with a
// TK8QalysOrgInfoFilter (mode 0).
//
// The query screen embeds it into its dock panel with a TQryOrgInfoCondition
// as input object (its SQL fragment: " and ..." or a single blank); without
// one the tree stays empty.
#pragma once

#include <memory>
#include <string>

#include "platform/core/persist.h"
#include "platform/screens/frames.h"

namespace platform {
class TQELFilterParticipant;
}

namespace treasury_client {

inline constexpr platform::ClassID QryOrgInfoFrameID = 0x13220099;

// The opener's condition text handed to the tree.
class TQryOrgInfoCondition : public platform::TQELBase {
public:
    explicit TQryOrgInfoCondition(std::string text) : Text(std::move(text)) {}
    std::string Text;
};

class TK8QryOrgInfoFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8QryOrgInfoFrame, 0x13220099);
    TK8QryOrgInfoFrame();

    void CreateNotify(platform::TQELBase* object, int code) override;
    void CreateOrgTree();
    void OrgsChange(platform::TTreeNode* node);
    static void ParseCodeName(const platform::TTreeNode& node, std::string& code, std::string& name);
    static void GetChildOrgCodes(const platform::TTreeNode& node, std::string& codes);
    // While the tree moves into or out of a dock host, selections are not
    // announced.
    void DoStartDock() override;
    void DoEndDock(platform::TControl* target) override;
    bool Docking() const { return docking_; }
    // The condition text the tree was built with (the opener's fragment and
    // the conversion exclusion).
    const std::string& ConditionText() const { return condition_; }

    // The fragment that excludes the merged units of the current budget
    // year's general-budget conversion list (and everything below them).
    static std::string ConvExclusion(platform::TK8UIContext& context);

    platform::TK8Panel K8P_Client{this, "K8P_Client"};
    platform::TK8Panel K8P_Title{&K8P_Client, "K8P_Title", " 组织机构"};
    platform::TTreeView K8TV_Orgs{&K8P_Client, "K8TV_Orgs"};

private:
    std::string condition_;
    bool hasCondition_ = false;
    bool docking_ = false;
};

// Embeds the tree into a query screen's dock panel with the condition text
// and shows the panel; answers the tree (nullptr when it did not open).
TK8QryOrgInfoFrame* DockQryOrgTree(platform::TQELFilterParticipant* owner, platform::TControl& dockPanel,
                                   const std::string& condition);

// The unit's GUID text of Sys_OrgUnit.OrgGuid in the connection's SQL form
// (the text unchanged when it holds no GUID).
std::string OrgGuidSqlText(platform::TK8UIContext& context, const std::string& orgGuid);

}  // namespace treasury_client
