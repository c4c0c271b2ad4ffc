/*
 * Turns the add action of a base-data list into opening a bill. The constructor picks the table
 * and hooks ActListUpdate, which hides editing, deleting and refreshing and keeps adding enabled;
 * ActAddItemExecute then sends a bill reference filter and reloads the list.
 */
#include "K8_Frame_Supply_ZYZJXM.h"

#include "platform/billdesign/billview.h"
#include "K8_TBLB_JZZF.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

using namespace platform;

namespace {
constexpr uint32_t kZYZJXMModelClassID = 0x13230036;
}

TFrmZYZJXMSupply::TFrmZYZJXMSupply() {
    SetTableID(treasury_jobs::tbl_JC_ZYZJZJXM);
    ActXMSort.SetEnabled(false);
    alSupply.OnUpdate = [this](TAction& action, bool& handled) { ActListUpdate(action, handled); };
}

// Actions not named here leave handled untouched, so their state is not decided by this handler.
void TFrmZYZJXMSupply::ActListUpdate(TAction& action, bool& handled) {
    if (&action == &actEdit || &action == &actDelete || &action == &actRefresh) {
        action.SetVisible(false);
        handled = true;
    } else if (&action == &actAdd) {
        action.SetVisible(true);
        action.SetEnabled(true);
        handled = true;
    } else if (&action == &ActXMSort) {
        action.SetEnabled(false);
        handled = true;
    }
}

void TFrmZYZJXMSupply::ActAddItemExecute() {
    // Reloading in a destructor covers an exception from DoFilterObject as well as the normal
    // return. Declared before atom, it runs after atom is destroyed.
    struct Reload {
        TFrmZYZJXMSupply* self;
        ~Reload() { self->RefreshData(); }
    } reload{this};
    TBillReferenceFilterAtom atom;
    atom.Owner = this;
    atom.Sender = this;
    atom.Data.ModelClassID = kZYZJXMModelClassID;
    atom.Data.RefKind = 2;
    atom.Data.ShowFlag1 = true;
    DoFilterObject(atom, 0);
}

K8_REGISTER_FRAMES(TFrmZYZJXMSupply);

}  // namespace treasury_client
