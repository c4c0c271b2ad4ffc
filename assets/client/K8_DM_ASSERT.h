// The fixed-asset client's data module: the module's single entry point.
//
// It registers the asset menu with the console, opens what an entry names
// when the user picks it (a frame by class identifier, a new bill of a
// model, a base-data maintenance, one of its own operations), and answers
// the messages the asset bill models and screens broadcast: card selection,
// bill selection and the authority condition of a table.
//
//     TK8DMASSERT dm;                       // the platform creates it once
//     dm.RegisterObjFilter();
//     platform::CollectNavigation();        // the asset menu, orders from 1001
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "K8_Util_ASSERT_Filter.h"
#include "K8_Util_ASSERT_NodeFilters.h"
#include "platform/screens/consoleatoms.h"
#include "platform/screens/navatoms.h"
#include "platform/data/basedataatoms.h"
#include "platform/datapack/remoteinfo.h"
#include "platform/ledgerops/console.h"

namespace platform {
class TQELTableLabel;
class TBizModel;
class TK8CacheItem;
}

namespace assets_client {

class TBaseSetupManager;


// Class identifiers of the frames the data module opens itself.
inline constexpr platform::ClassID AssetBillMngFrameID = 0x12630014;     // bill list
inline constexpr platform::ClassID AssetCondiFrameID = 0x1263005b;       // asset condition
inline constexpr platform::ClassID AssetCardFilterFrameID = 0x12630012;  // card filter
inline constexpr platform::ClassID AssetBillsFrameID = 0x12630058;       // bill filter
inline constexpr platform::ClassID AssetCardTabsFrameID = 0x12630041;    // card information
inline constexpr platform::ClassID AssetGenrCodeFrameID = 0x12630060;    // asset coding
inline constexpr platform::ClassID AssetDataImportFrameID = 0x12630067;  // workbook / census import

// The module's base-data service in the asset-management edition.
inline constexpr uint32_t AssetBaseDataServiceID = 0x11710010;
// The department table.
inline constexpr uint32_t DepartmentTableID = 0x10202;

// The edition flags that shape the menu.
struct TAssetMenuEditions {
    bool ZCGL = false;  // AppVer_ZCGL
    bool KVD = false;   // AppVer_ZCGL_KVD
    bool KLOW = false;  // AppVer_ZCGL_KLOW
    bool RAHM = false;  // AppVer_ZCGL_RAHM
    bool WUF = false;   // AppVer_ZCGL_WUF
    // The flags of the current context's installation.
    static TAssetMenuEditions Current();
};

// The fixed menu entries of an edition in registration order, orders
// counted from 1001 (an absent entry marked in the table by its counter
// step still uses up its number). The card-tab entries follow 统计分析 and
// come from the stored tab definitions.
std::vector<platform::TQELUINvgtInfoRec> AssetMenuEntries(const TAssetMenuEditions& editions);

// The parts of an imported card's code per edition.
struct TImportCodeParts {
    int OrgLen = 6, YearLen = 4, SerialLen = 5;
    bool CheckDigit = true;
    static TImportCodeParts Current();
};
// The code of an imported card: organisation part, year part, serial + 1,
// and the check digit. Raises a clear message when the joined code holds a
// character that is not a digit while a check digit is due.
std::string BuildImportCode(const std::string& orgCode, int buildYear, int lastSerial, const TImportCodeParts& parts);

class TK8DMASSERT : public platform::TK8DMTemplate {
public:
    K8_CLASS(TK8DMASSERT, 0x12630010);
    TK8DMASSERT();
    ~TK8DMASSERT() override;

    int GetFilterLevel() const override { return 3; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    // ---- handlers
    void FilterNvgtNotify(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom);
    void FilterNvgtReg(platform::TQELFilterEvent& e, platform::TQELUINvgtRegFilterAtom& atom);
    void FilterCRWarningFilterAtom(platform::TQELFilterEvent& e, platform::TK8SvcChangedNotifyFA& atom);
    void FilterASSERT(platform::TQELFilterEvent& e, assets_jobs::TASSERTFilter& msg);
    void FilterBills(platform::TQELFilterEvent& e, assets_jobs::TBillsFilter& msg);
    void FilterAthr(platform::TQELFilterEvent& e, assets_jobs::TAthrConditionFilter& msg);
    void FilterDoCardImportProc(platform::TQELFilterEvent& e, assets_jobs::TK8SelImportModeFilter& msg);
    void FilterMonthStkAB(platform::TQELFilterEvent& e, platform::TK8OtherSvcMonthStkABAtom& atom);
    void FilterDoAuditProc(platform::TQELFilterEvent& e, assets_jobs::TAuditProcFilter& msg);
    void FilterDoAfterLogin(platform::TQELFilterEvent& e, platform::TK8NotifyAfterLogin& atom);
    // The over-standard assets of the login unit, when the procedure finds any.
    void ShowSuperScaleWarnFrame();
    // The console's home desk by the unit's flow (0: the unit's own).
    void ChangeDeskFlow(int kind);
    void FilterDoOrgNotifyFlowChange(platform::TQELFilterEvent& e, assets_jobs::TK8OrgNotifyFlowChangeFilter& msg);
    void FilterXlsDataImport(platform::TQELFilterEvent& e, platform::TFilterDataImport& atom);

    // The unconfirmed bills of earlier periods, as the readiness check reads them.
    static std::string UnconfirmedBillsSql(int year, int period);
    // The approval node's option item (created when absent), its enabled
    // flag and remote servers.
    using TNodeItem = assets_jobs::TNodeItem;
    void LoadNodeItem(TNodeItem& node);
    void FilterGetAuditRemoInfo(platform::TQELFilterEvent& e, assets_jobs::TK8AuditRemoInfoFilter& msg);
    // The exchange-centre cycle task package, stored once.
    void InsertDECTask();
    void FilterCycleTask(platform::TQELFilterEvent& e, assets_jobs::TK8CycleTaskFilter& msg);
    // The automatic approval-parameter package: stored once, then run
    // against the first enabled approval server.
    void FilterGetAuditParam(platform::TQELFilterEvent& e, assets_jobs::TK8AuditParamFilter& msg);
    // The module's bill types.
    void FilterGetModelsAndBills(platform::TQELFilterEvent& e, assets_jobs::TK8AssetModelsAndBillsFilter& msg);

    // A stored bill shown through the bill designer (the model number is
    // not used).
    virtual void ShowBill(int32_t billType, int32_t billID, int32_t modelNumber, uint32_t modelClassID);
    // The model of a bill type from the bill service; raises
    // "无法查找到单据相应模型" when there is none.
    std::unique_ptr<platform::TBizModel> GetModel(int32_t billType);
    // The login organisation's row from the organisation service; false
    // when it does not hold it.
    bool GetCurOrgUnit(platform::TK8CacheItem& row);

    // The navigation dispatch: acts on the entry's right identifier, then
    // by the frame class identifier. Entries of other data modules are
    // passed over.
    void NvgtExecute(platform::TQELUINvgtNotifyFilterAtom& atom);
    // Cards (or a card's equipment rows) from the module service without
    // dialogs, loaded into the message (into its Card row).
    void FilterASSERTNoUI(assets_jobs::TASSERTFilter& msg);
    // The SQL condition of the user's data rights on the columns of a table
    // that link base-data tables: " 1 = 1 " and one "in" part per column
    // the rights restrict.
    std::string BuildArthCondition(const platform::TQELTableLabel* label, const std::string& alias);

    // ---- operations the menu starts (the data-module services)
    virtual void MonthEnd();
    virtual void ExportOrImportXMZJDatas(bool doExport, bool baseOnly);
    virtual void TransportData();
    virtual void ShowCover();
    // The voucher-template console (created on first use).
    virtual void LoginPzTemplate();

protected:
    // Opens a frame through the UI manager; answers the modal result (1 OK)
    // for open mode 1. The platform screens this system does not provide are
    // announced as not available and answer 0.
    virtual int OpenFrame(int openMode, platform::ClassID classID, platform::TQELBase* msg, int param);

private:
    void RegisterCardTabEntries(platform::TQELUINvgtRegFilterAtom& atom);

    // Messages handed to non-modal frames, which keep a pointer to them:
    // freed with the data module.
    std::vector<std::unique_ptr<platform::TQELBase>> keptMessages_;
    std::unique_ptr<TBaseSetupManager> setupManager_;
    std::map<int, int> serialCache_;  // build year -> last serial, while an import runs
    bool importing_ = false;
};

}  // namespace assets_client
