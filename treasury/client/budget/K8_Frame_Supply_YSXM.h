// The budget project list: the projects of the current budget year under
// the subject tree or the unit tree, filtered by fund nature; projects are
// opened and created as bills of the budget-project model, their order
// numbers rewritten through the sort dialog, and the project texts checked
// on the server.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8_Util_BMYSExchange.h"
#include "platform/data/basedataatoms.h"
#include "platform/screens/basedataframes.h"

namespace treasury_client {

// Which rows the list keeps outside selection mode.
struct TYSXMListFilter {
    int BudgetYear = 0;
    std::string LoginOrgCode;
    bool General = true;  // "一般项目" selected (else fund projects)
    // A row is kept when the 4th and 5th characters of its code are the
    // year's last two digits, it has a unit, the unit's code begins with
    // the login unit's, and its fund flag fits; a row whose examination
    // fails is not kept.
    bool Keeps(platform::TK8CacheItem& row) const;
};
// Drops the rows the filter does not keep, keeping the order (linear).
void FilterYSXMRows(std::vector<platform::TK8CacheItem*>& rows, const TYSXMListFilter& filter);

// The order-number statements for the sorted row IDs: one statement per
// hundred IDs, numbering them from 1 over the whole answer.
std::vector<std::string> BuildYSXMSortStatements(const std::vector<int32_t>& ids, const std::string& column);

struct TOrgTreeRow {
    int32_t RwID = 0;
    std::string Name;
    std::string Code;
};
// Fills the unit tree under the root "预算单位": codes grow by three
// characters a level. The login unit's node gets images 8/7, the others 9;
// answers the login unit's node (nullptr when it is not listed).
platform::TTreeNode* FillOrgTree(platform::TTreeView& tree, const std::vector<TOrgTreeRow>& rows, int32_t loginOrgID);

class TFrmYSXMSupply : public platform::TFrmComplexSupply {
public:
    K8_CLASS(TFrmYSXMSupply, 0x13220066);
    TFrmYSXMSupply();
    ~TFrmYSXMSupply() override;

    platform::TTabSet K8TabControl1{this, "K8TabControl1"};
    platform::TTreeView TVOrg{this, "TVOrg"};
    platform::TGroupBox GBZJXZ{this, "GBZJXZ", "资金性质"};
    platform::TRadioButton K8RBYBXM{&GBZJXZ, "K8RBYBXM", "一般项目"};
    platform::TRadioButton K8RBJJXM{&GBZJXZ, "K8RBJJXM", "基金项目"};
    platform::TAction ActCheckInfo{&alSupply, "ActCheckInfo", "数据检查"};
    platform::TAction ActXMSort{&alSupply, "ActXMSort", "项目排序"};
    platform::TAction ActExportAll{&alSupply, "ActExportAll", "项目报送"};
    platform::TAction ActExportCust{&alSupply, "ActExportCust", "指定组织单位导出"};

    // The right of the project export.
    static constexpr int64_t ResExport = 18465;

    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void BuildStructTree() override;
    void BuildListRows(std::vector<platform::TK8CacheItem*>& rows) override;
    void FilterListBeforeFill(std::vector<platform::TK8CacheItem*>& rows) override;
    void InitNewItemBeforeEdit(platform::TQELCacheItemVisitor& row) override;
    void RefreshData() override;
    void ActAddItemExecute() override;

    // Subjects whose StartFlag is false stay out of the tree.
    bool TreeViewUtilBeforeAddNode(platform::TK8CacheItem& subject) const;
    void TVDetailChange(platform::TTreeNode* node);
    void BuildOrgTree();
    void ClearOrgTree();
    void TVOrgChange(platform::TTreeNode* node);
    void DoOrgChange(const std::string& unitCode);
    void BuildDataList(const std::string& unitCode);
    std::string GetYSXMFilterSQL(const std::string& alias) const;
    bool CheckYSZT();
    int GetCurTreeType() const { return curTab_; }
    void K8TabControl1Change();
    void GvDetailsDblClick(int gridRow);
    void ActXMSortUpdate();
    void ActXMSortExecute();
    void ActCheckInfoExecute();

    // The project export into a chosen folder: of the login unit's projects
    // (allUnits) or of the unit the unit-selection screen answers.
    void ExportDatas(bool allUnits);
    // The sort numbers of every subject run without gaps (asked of the server).
    bool CheckInfo(int32_t year, int32_t batchID);
    // Writes the project tables the server answers as text files of folder
    // (recorded in written) and the marker "140DATA.VAL".
    bool GetData(const std::string& folder, std::vector<std::string>& written, int32_t orgID);
    const TBMYSCoder& Coder() const { return coder_; }

    const platform::TYSPCInfoData& Batch() const { return info_->Data; }
    const std::string& LoginOrgCode() const { return loginOrgCode_; }
    int SubjectLevel() const { return subjectLevel_; }
    int UnitNodeKind() const { return unitNodeKind_; }

private:
    std::unique_ptr<platform::TYSPCInfoFilter> info_;
    std::string loginOrgCode_;
    int subjectLevel_ = 0;
    int unitNodeKind_ = 0;
    int curTab_ = 0;
    // The rows of the unit tab's list (loaded by BuildDataList).
    platform::TQELCollection unitRows_;
    TBMYSCoder coder_;
};

}  // namespace treasury_client
