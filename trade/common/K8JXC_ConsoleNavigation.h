// The console's entries of a trade module: the module's bills (its bill
// formats, as setup installed them) and the screens the console opens by
// class identifier, grouped as a person looks for them. The module's data
// module keeps the entries of its own; each trade package registers one
// of these beside it, with its service and its list of screens.
#pragma once

#include <string>
#include <vector>

#include "platform/screens/datamodule.h"
#include "platform/screens/navatoms.h"

namespace trade_common_client {

// A screen of the console: group, caption, frame class and the parameter
// handed to the frame (the batch frame: its processor's class identifier).
struct TJXCConsoleScreen {
    const char* Group;
    const char* Caption;
    int32_t FrameClassID;
    int32_t Param;
};

class TJXCConsoleNavigation : public platform::TK8ClientDataModule {
public:
    ~TJXCConsoleNavigation() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;

    // The service whose bill formats are the module's bills, the group the
    // bills are listed under and the screens after them.
    virtual uint32_t ServiceID() const = 0;
    virtual std::string BillGroup() const { return "单据录入"; }
    virtual std::vector<TJXCConsoleScreen> Screens() const = 0;
    // The mode value the console opens the module's bills with (1: for
    // processing, where a bill offers its submit).
    virtual int32_t BillOpenMode() const { return 0; }
    // Opens an entry's screen itself (one that needs a choice before it
    // opens); false leaves it to the console's opening by class identifier.
    virtual bool OpenScreen(const platform::TQELUINvgtInfoRec&) { return false; }

    // The entries as registered: the bill formats of the service (by
    // format code), then the screens.
    std::vector<platform::TQELUINvgtInfoRec> Entries();
    void FilterNvgtReg(platform::TQELFilterEvent& e, platform::TQELUINvgtRegFilterAtom& atom);
    void FilterNvgtNotify(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom);
};

}  // namespace trade_common_client
