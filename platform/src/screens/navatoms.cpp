// The console's navigation atoms.
#include "platform/screens/navatoms.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/rightskit/menurights.h"
#include "platform/rightskit/rightnames.h"
#include "platform/screens/datamodule.h"
#include "platform/screens/frames.h"

namespace platform {

// Participants add their entries here while CollectNavigation sends the atom round. The right
// starts at 0 and is filled in once the whole list is known.
void TQELUINvgtRegFilterAtom::RegNvgtInfo(const TQELUINvgtInfoRec& info, TQELFilterParticipant* owner, int nvgtType) {
    entries_.push_back(Entry{info, owner, nvgtType, 0});
}

// Copies the fields a handler tests one by one and also keeps the whole record in atom.Entry. The
// entry's type and right are not passed on; NavigateTo deals with both before it sends the atom.
void TQELUINvgtNotifyFilterAtom::FromEntry(const TQELUINvgtRegFilterAtom::Entry& entry,
                                           TQELUINvgtNotifyFilterAtom& atom) {
    atom.Kind = nkEntry;
    atom.OpenMode = entry.Info.OpenMode;
    atom.ClassID = entry.Info.FrameClassID;
    atom.RequestCode = 0;
    atom.Group = entry.Info.Group;
    atom.Caption = entry.Info.Caption;
    atom.Param = entry.Info.Param;
    atom.RightID = entry.Info.RightID;
    atom.Owner = entry.Owner;
    atom.Entry = entry.Info;
}

namespace {

// Registrars can run during static initialisation, so the registry is a local static built by the
// first one. It is thereby also destroyed after that registrar, whose destructor still needs it.
// Handles count upwards, which makes the map iterate in registration order.
struct TBaseDataMenus {
    std::mutex Lock;
    std::map<int, std::pair<uint32_t, std::vector<uint32_t>>> Items;
    int Next = 1;
    static TBaseDataMenus& Get() {
        static TBaseDataMenus menus;
        return menus;
    }
};

}  // namespace

TBaseDataMenuRegistrar::TBaseDataMenuRegistrar(uint32_t dataModuleClassID, std::vector<uint32_t> tables) {
    auto& m = TBaseDataMenus::Get();
    std::lock_guard guard(m.Lock);
    handle_ = m.Next++;
    m.Items.emplace(handle_, std::make_pair(dataModuleClassID, std::move(tables)));
}

TBaseDataMenuRegistrar::~TBaseDataMenuRegistrar() {
    auto& m = TBaseDataMenus::Get();
    std::lock_guard guard(m.Lock);
    m.Items.erase(handle_);
}

// Builds the menu in three passes: entries the participants register themselves, then base data
// lists from the registrars, then the right of each entry. The rights come last because
// MenuEntryRight is given the complete list.
std::vector<TQELUINvgtRegFilterAtom::Entry> CollectNavigation() {
    TQELUINvgtRegFilterAtom atom;
    DoFilterObject(atom, 3);
    std::vector<TQELUINvgtRegFilterAtom::Entry> entries = atom.Entries();
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> menus;
    {
        // The menus are copied under the lock, so it is not held during the calls to data modules
        // and table labels below.
        auto& m = TBaseDataMenus::Get();
        std::lock_guard guard(m.Lock);
        for (const auto& [handle, item] : m.Items) menus.push_back(item);
    }
    for (const auto& [moduleID, tables] : menus) {
        TQELFilterParticipant* owner = nullptr;
        for (auto* dm : DataModules())
            if (dm->DefineClassID() == moduleID) owner = dm;
        // Without a live data module of that class there is nobody to own the entries, so its
        // tables are left out.
        if (!owner) continue;
        // Numbering restarts for each module: its first added list gets 0x30001, the next 0x30002.
        // Skipped tables use up no number.
        int32_t order = 0x30000;
        for (uint32_t table : tables) {
            const TQELDBTableLabel* label = TableLabelOfID(table);
            if (!label) continue;
            // A list the module's own menu already opens is not offered twice.
            const bool listed = std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
                return e.Owner == owner && (uint32_t(e.Info.FrameClassID) == table || e.Info.Caption == label->Caption());
            });
            if (listed) continue;
            TQELUINvgtInfoRec rec;
            rec.Group = "基础数据";
            rec.Caption = label->Caption();
            rec.OpenMode = 4;
            // For this type of entry FrameClassID holds a table ID, not a frame class. NavigateTo
            // relies on that and casts it back.
            rec.FrameClassID = int32_t(table);
            rec.Order = ++order;
            entries.push_back(TQELUINvgtRegFilterAtom::Entry{rec, owner, kBaseDataMenuEntry, 0});
        }
    }
    // Every entry opens only with a right: one the module registered with
    // it, else the one the rights catalogue keeps for its caption.
    for (auto& e : entries) e.Right = rightskit::MenuEntryRight(e.Info, entries);
    return entries;
}

// Checks the right before anything is sent. A base data entry then goes out as a maintain atom
// with its table ID, and other entries as a notify atom built by FromEntry.
bool NavigateTo(const TQELUINvgtRegFilterAtom::Entry& entry) {
    // An entry guarded by a right opens only for a person who has it; the
    // refusal names the right.
    rightskit::CheckMenuRight(entry.Right ? entry.Right : rightskit::MenuEntryRight(entry.Info, {}), entry.Info.Caption);
    if (entry.NvgtType == kBaseDataMenuEntry) {
        TBaseDataMaintainAtom maintain;
        maintain.Data.TableID = uint32_t(entry.Info.FrameClassID);
        const std::vector<TForm*> before = OpenForms();
        DoFilterObject(maintain, 1);
        for (TForm* form : OpenForms())
            if (form->Caption().empty() && std::find(before.begin(), before.end(), form) == before.end())
                form->SetCaption(entry.Info.Caption);
        return true;
    }
    TQELUINvgtNotifyFilterAtom atom;
    TQELUINvgtNotifyFilterAtom::FromEntry(entry, atom);
    // The snapshot tells new windows from old ones, so an untitled window that was already open
    // does not receive this entry's caption.
    const std::vector<TForm*> before = OpenForms();
    const bool handled = DoFilterObject(atom, 5).Handled;
    // A window the entry opened and that has no title of its own carries
    // the entry's caption.
    for (TForm* form : OpenForms())
        if (form->Caption().empty() && std::find(before.begin(), before.end(), form) == before.end())
            form->SetCaption(entry.Info.Caption);
    return handled;
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TBaseDataMaintainData);

}  // namespace platform
