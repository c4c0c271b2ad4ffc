// The project-funds client's data module: the module's single entry point.
//
// It registers the module's menu with the console, opens what an entry
// names when the user picks it (a screen by class identifier, a new bill of
// a model, a master-data maintenance, the attachments of the projects,
// backup and restore), and answers the requests the project-funds bill
// models broadcast: the grouped and the header/item selections (with their
// dialogs or silently) and the attachments of a row.
//
//     TK8DMXMZJ dm;                         // the platform creates it once
//     dm.RegisterObjFilter();
//     platform::CollectNavigation();        // the project-funds menu, orders from 1
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8_Util_XMZJ_Filter.h"
#include "K8_Util_XMZJ_Filter_EX.h"
#include "K8_Util_XMZJ_Interface.h"
#include "platform/screens/consoleatoms.h"
#include "platform/screens/navatoms.h"

namespace projfund_client {

// Screens the data module opens itself.
inline constexpr platform::ClassID XMZJGroupedSelectFrameID = 0x12590036;  // grouped selection dialog
inline constexpr platform::ClassID XMZJHeadItemSelectFrameID = 0x12590063; // header/item selection dialog
inline constexpr platform::ClassID XMZJAcsrisFrameID = 0x1259002B;         // attachments
// The query screens opened with a filled builder (the screen keeps a copy).
inline constexpr platform::ClassID XMZJDueContractsFrameID = 0x12590019;   // contract terms (due warning)
inline constexpr platform::ClassID XMZJProjInfosFrameID = 0x12590049;      // funds overview of a project
// The report-transfer service of the two 会计报表 entries.
inline constexpr uint32_t XMZJReportTransferServiceID = 0x11B10001;

// The menu options: the module's control options and the edition flag A.
struct TXMZJMenuOptions {
    int BudgetKind = 1;    // 1 by use, 0 by money source, other: no 项目预算
    bool PayApply = true;  // 预付款申请 and 付款申请
    bool EditionA = false; // 总投资额 and 合同 in place of 项目概算 and 付款合同
    // The options of the current context's installation.
    static TXMZJMenuOptions Current();
};

// The menu entries in registration order, with their order numbers.
std::vector<platform::TQELUINvgtInfoRec> XMZJMenuEntries(const TXMZJMenuOptions& options);

// Which kind of entry a right stands for.
enum class TXMZJEntryKind { Other, BaseData, Bill, Restore, Backup, VoucherTemplate, InvestAnalysis };
TXMZJEntryKind XMZJEntryKindOfRight(int32_t right);

class TK8DMXMZJ : public platform::TK8DMTemplate {
public:
    K8_CLASS(TK8DMXMZJ, 0x12590010);
    TK8DMXMZJ();
    ~TK8DMXMZJ() override;

    int GetFilterLevel() const override { return 3; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    // ---- handlers
    void FilterNvgtNotify(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom);
    void FilterNvgtReg(platform::TQELFilterEvent& e, platform::TQELUINvgtRegFilterAtom& atom);
    // When this module's service instance connects and the due-contract
    // warning is on: the contract terms due within the option's days, in
    // their screen when there are any. A failing query shows nothing; the
    // operation log keeps its reason.
    void FilterCRWarningFilterAtom(platform::TQELFilterEvent& e, platform::TK8SvcChangedNotifyFA& atom);
    void XMZJDataSelect(platform::TQELFilterEvent& e, projfund_jobs::TXMZJFilter& filter);
    void XMZJDataSelect_EX(platform::TQELFilterEvent& e, projfund_jobs::TK8XMZJFilter& filter);
    void XMZJAcsris(platform::TQELFilterEvent& e, projfund_jobs::TXMZJAcsrisFilter& filter);
    // The funds overview of the filter's project, for the login date's
    // year and month (mode 1).
    void XMZJProjInfos(platform::TQELFilterEvent& e, projfund_jobs::TXMZJProjInfosFilter& filter);
    // Called with every entry just before it is registered; changes nothing.
    virtual void NvgtCustomize(platform::TQELUINvgtInfoRec& rec) { (void)rec; }

    // Opens what a picked entry stands for, by its right.
    void NvgtExecute(platform::TQELUINvgtNotifyFilterAtom& atom);
    // The grouped selection without a dialog: the service's rows of the
    // filter's table; nothing for a table without a label.
    void XMZJDataSelectNoUI(projfund_jobs::TXMZJFilter& filter);
    // The header/item selection without a dialog: the header rows, and the
    // item and extra rows of the first header row; every row is returned.
    void XMZJDataSelectNoUI_EX(projfund_jobs::TK8XMZJFilter& filter);
    // Backup (export) or restore of the module's tables; master data only
    // with baseOnly.
    virtual void ExportOrImportXMZJDatas(bool doExport, bool baseOnly);
    // The dBASE imports of projects and of contractors.
    virtual void XMZJImportGX();
    virtual void XMZJImportGXWLUnit();

    // The voucher-template console, made on the first pick of its entry.
    TBaseSetupManager* SetupManager() const { return setupManager_.get(); }

protected:
    // Opens a screen through the UI manager; answers the modal result (1 OK)
    // for open mode 1.
    virtual int OpenFrame(int openMode, platform::ClassID classID, platform::TQELBase* msg);

private:
    std::unique_ptr<TBaseSetupManager> setupManager_;
    // Bill references handed to the bill windows, which keep a pointer to
    // them: freed with the data module.
    std::vector<std::unique_ptr<platform::TQELBase>> keptMessages_;
};

}  // namespace projfund_client
