/*
 * Lists the entries of the voucher-template console as one flat sequence, in which position and
 * level together form the tree. The root comes first at level 0, then each bill kind at level 1,
 * directly followed by its templates. A provider supplies the kinds, and each listing makes its
 * own because a provider keeps its first answer.
 */
#include "K8_Util_KC_CreatePzOrganize.h"

#include "platform/data/uicontext.h"
#include "platform/jobs/stock_jobs.h"
#include "platform/ledgerops/audit.h"

namespace stock_client {

// Things: service, caption, object, template, bill type, kind, model class,
// three reserved words, level, runnable.
const platform::TThingRecord CR_Thing_KC_PzTemplate = {0, "凭证模板", 0, 0, 0, KCPzTemplateThingKind, 0, 0, 0, 0, 0, 0, {}};

TKCBaseSetupManager::TKCBaseSetupManager(platform::TComponent* owner) {
    (void)owner;
    ConsoleFrameID = platform::cls_ConsoleFrame;
    provider_ = std::make_unique<TKcCreatePzDataProvider>(platform::FindCurrentUIContext());
}

void TKCBaseSetupManager::CreateThingList(std::vector<platform::TThingRecord>& list) {
    list.clear();
    list.push_back(CR_Thing_KC_PzTemplate);
    TKcCreatePzDataProvider provider(platform::FindCurrentUIContext());
    const platform::TCreatePzRegister reg = KCCreatePzRegister();
    const auto& objects = provider.GetObjectList();
    for (int i = 0; i < objects.Count(); ++i) {
        const auto& object = objects.Items(i);
        platform::TThingRecord node;
        node.Service = platform::stock_jobs::StockServiceID;
        node.BillType = object.Data.ObjectID;
        node.TemplateID = -1;
        node.Caption = object.Data.Name;
        node.Level = 1;
        node.Runnable = 0;
        node.ManagerID = KCPzTemplateThingKind;
        node.Register = reg;
        list.push_back(node);
        // Has to follow the kind's own entry at once, or the templates would stand under another
        // kind.
        platform::AddPzTemplateThings(list, object.Data.ObjectID, platform::stock_jobs::StockServiceID, reg);
    }
}

platform::TOperationManager* TKCBaseSetupManager::Login(int index, const platform::TThingRecord& thing) {
    // The copy stays valid even if the caller's reference points into a list that is rebuilt
    // during the login.
    const platform::TThingRecord copy = thing;
    return TConsoleManager::Login(index, copy);
}

}  // namespace stock_client
