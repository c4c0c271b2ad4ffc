// Own-level plan review: the reviewer of the unit passes ("审核通过") or
// returns ("退回", with a reason) plans submitted for review.
#pragma once

#include <memory>

#include "K8_Frame_YKJHBase.h"

namespace treasury_client {

class TK8FrmYKJHBJFS : public TK8FrmYKJHBase {
public:
    K8_CLASS(TK8FrmYKJHBJFS, 0x13220016);

    TK8FrmYKJHBJFS();
    void CustomizeFrame() override;
    void FinalFrame() override;

    void QueryYKJHList();
    void CreateTree();
    void CreateYKJHTab(platform::TTreeNode& node);
    void TvOnChange(platform::TTreeNode* node);
    bool HasYKJHCanEdit() const;
    void THYKJHBill();
    void SHTGYKJHBill();
    void AuditBill();
    // "没有用款计划可<step>。", with the road without review and where the
    // review switch is when review is off.
    std::string NothingToReviewText(const std::string& step);

protected:
    void ActionList1Update(platform::TAction& action, bool& handled) override;
    // Sends the review state; a failure is shown as a warning and the plan shown again.
    bool SendReviewState(const std::string& state, const std::string& reason);

    platform::TAction ActTH{&ActionList1, "ActTH", "退回"};
    platform::TAction ActSHTG{&ActionList1, "ActSHTG", "审核通过"};
    platform::TAction ActAudit{&ActionList1, "ActAudit", "审核"};
    std::unique_ptr<treasury_jobs::TYKJHTreeJob> holder_;
    std::unique_ptr<TYKJHAuditFilter> auditFilter_;
    bool reviewOn_ = true;  // the review switch, read when the screen opens
};

}  // namespace treasury_client
