// The console's navigation atoms.
#include "platform/screens/navatoms.h"

#include <algorithm>

#include "platform/screens/frames.h"

namespace platform {

void TQELUINvgtRegFilterAtom::RegNvgtInfo(const TQELUINvgtInfoRec& info, TQELFilterParticipant* owner, int nvgtType) {
    entries_.push_back(Entry{info, owner, nvgtType});
}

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

std::vector<TQELUINvgtRegFilterAtom::Entry> CollectNavigation() {
    TQELUINvgtRegFilterAtom atom;
    DoFilterObject(atom, 3);
    return atom.Entries();
}

bool NavigateTo(const TQELUINvgtRegFilterAtom::Entry& entry) {
    TQELUINvgtNotifyFilterAtom atom;
    TQELUINvgtNotifyFilterAtom::FromEntry(entry, atom);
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
