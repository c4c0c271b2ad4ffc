// The options dialog: the host of the modules' option pages.
//
// An option page is a frame registered by class identifier that edits a
// module's options (kept in the option store, data/optstore.h). The dialog
// embeds each page it is given, one tab a page, and talks to the pages with
// two atoms:
//   - TSysOptFilterAtom, handed to one page at a time: mode 4 asks the page
//     (it answers its page name or module text, and clears UnChanged when
//     it holds changes), mode 5 with Command 1 tells it to save;
//   - TSysOptChangeStateAtom, which a page broadcasts in mode 2: state 1
//     when the user changed something, state 0 after it saved.
// OK saves the pages that answer changed (in their order) and closes with
// OK; Cancel and the close box close without saving anything.
//
// A page answering the dialog:
//
//     void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
//         TK8ClientBaseFrame::DefineObjFilter(d);
//         d.Define<platform::TSysOptFilterAtom>(this, &TAPSysOptionFrame::HandleAtom);
//     }
//     void HandleAtom(platform::TQELFilterEvent& e, platform::TSysOptFilterAtom& atom) {
//         if (e.Mode == 4) { atom.UnChanged = !changed_; atom.PageName = "应付系统"; e.Result = changed_; }
//         else if (e.Mode == 5 && atom.Command == platform::TSysOptFilterAtom::cmdSave) SaveSysOption();
//         e.Handled = true;
//     }
//     void DataChanged() { changed_ = true; platform::BroadcastSysOptChangeState(1); }
//
// Opening it: ShowSysOptionsDialog({0x11c20022}) (modal; a navigation entry
// names the page), the shell's `options [page caption or class ID...]`.
// A module makes its page known to the system options by caption with
// K8_REGISTER_SYSOPT_PAGE(TFrame, "caption").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/filter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {

// The dialog's question to one page (mode 4) and its save order (mode 5).
class TSysOptFilterAtom : public TQELFilterAtom {
public:
    enum : int32_t { cmdNone = 0, cmdSave = 1 };
    std::string PageName;    // the page's name in the dialog (the page answers)
    std::string ModuleText;  // the module the page belongs to (the page answers)
    bool UnChanged = true;   // the page clears it when it holds changes
    int32_t Command = cmdNone;
};

// A page's notice to the dialog (broadcast in mode 2).
class TSysOptChangeStateAtom : public TQELFilterAtom {
public:
    enum : int32_t { ssSaved = 0, ssChanged = 1 };
    int32_t State = ssChanged;
};

// Broadcasts a TSysOptChangeStateAtom with the state in mode 2.
void BroadcastSysOptChangeState(int32_t state);

// The list of pages the dialog is opened with (its input object).
class TSysOptPagesAtom : public TQELFilterAtom {
public:
    std::vector<ClassID> Pages;
};

class TFrmSysOptions : public TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmSysOptions, 0x11720030);
    TFrmSysOptions();

    TPageControl pcPages{this, "pcPages"};
    TPanel plBottom{this, "plBottom"};
    TLabel lbState{&plBottom, "lbState"};
    TButton btnOk{&plBottom, "btnOk", "确定(&O)"};
    TButton btnCancel{&plBottom, "btnCancel", "取消(&C)"};

    void DefineObjFilter(TQELObjFilterDefiner& definer) override;
    void CustomizeFrame() override;

    // The pages embedded, in the order given.
    const std::vector<TQELClientBaseFrame*>& OptionPages() const { return pages_; }
    // A page told the dialog of a change (state 1) since it opened or saved.
    bool Changed() const { return changed_; }
    // Asks the page (mode 4; answer, when given, is the atom asked); answers
    // whether it holds changes.
    bool QueryPageChanged(TQELClientBaseFrame& page, TSysOptFilterAtom* answer = nullptr);
    // Saves every page that holds changes; answers how many were told to save.
    int SavePages();

private:
    void ReceivePages(TQELFilterEvent& event, TSysOptPagesAtom& atom);
    void ChangeState(TQELFilterEvent& event, TSysOptChangeStateAtom& atom);
    void ShowState();
    std::vector<ClassID> classes_;
    std::vector<TQELClientBaseFrame*> pages_;
    bool changed_ = false;
};

// Opens the dialog with the pages, modally; answers its modal result (1 saved,
// 2 cancelled, 0 not opened). Raises EQELException when no page is given or
// a class identifier is no registered frame.
int ShowSysOptionsDialog(const std::vector<ClassID>& pages, TQELFilterParticipant* owner = nullptr);

// The option pages the loaded modules offer, by caption, in the order they
// registered (a page registered twice is kept once).
struct TSysOptPageInfo {
    ClassID Page = 0;
    std::string Caption;
};
bool RegisterSysOptPage(ClassID page, std::string caption);
std::vector<TSysOptPageInfo> SysOptPages();

#define K8_SYSOPT_CAT2(a, b) a##b
#define K8_SYSOPT_CAT(a, b) K8_SYSOPT_CAT2(a, b)
#define K8_REGISTER_SYSOPT_PAGE(T, CAPTION)                                                   \
    [[maybe_unused]] static const bool K8_SYSOPT_CAT(k8SysOptPageRegistered_, __LINE__) = \
        ::platform::RegisterSysOptPage(T::K8ClassID, CAPTION)

}  // namespace platform
