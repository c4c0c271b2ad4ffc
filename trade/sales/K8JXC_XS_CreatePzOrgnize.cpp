/*
 * Builds the flat list behind the voucher-template console. The root comes first, then a level 1
 * node for each voucher object of the sales provider, directly followed by that object's
 * templates. The list order therefore carries the tree and must be kept.
 */
#include "K8JXC_XS_CreatePzOrgnize.h"

#include "platform/data/uicontext.h"
#include "platform/jobs/sales_jobs.h"
#include "platform/ledgerops/audit.h"

namespace sales_client {

const platform::TThingRecord CR_XS_Thing_PzTemplate = {0, "凭证模板", 0, 0, 0, XSPzTemplateManagerID, 0, 0, 0, 0, 0, 0, {}};

TXSBaseSetupManager::TXSBaseSetupManager(platform::TComponent* owner) {
    ConsoleFrameID = platform::cls_ConsoleFrame;
    provider_ = std::make_unique<TXSCreatePzDataProvider>(owner, platform::FindCurrentUIContext());
}

TXSBaseSetupManager::~TXSBaseSetupManager() = default;

void TXSBaseSetupManager::CreateThingList(std::vector<platform::TThingRecord>& list) {
    const uint32_t service = platform::sales_jobs::SalesServiceID;
    list.clear();
    list.push_back(CR_XS_Thing_PzTemplate);
    // A local provider is used here, so the list does not depend on the state of the one
    // Provider() hands out.
    TXSCreatePzDataProvider provider(nullptr, platform::FindCurrentUIContext());
    const platform::TCreatePzObjectList& objects = provider.GetCreatePzObjects();
    for (int i = 0; i < objects.Count(); ++i) {
        const auto& object = objects.Items(i);
        platform::TThingRecord node;
        node.Service = service;
        node.ObjectID = object.Data.ObjectID;
        // The object identifier doubles as the bill type, 2 for the sales kind.
        node.BillType = object.Data.ObjectID;
        node.TemplateID = -1;
        node.Caption = object.Data.Name;
        node.Level = 1;
        node.Runnable = 0;
        node.ManagerID = XSPzTemplateManagerID;
        node.Register = CR_CgRegister_JXC_XS;
        list.push_back(node);
        platform::AddPzTemplateThings(list, object.Data.ObjectID, service, CR_CgRegister_JXC_XS);
    }
}

}  // namespace sales_client
