// The options dialog and its atoms.
#include "platform/screens/sysoptions.h"

#include "platform/core/registry.h"
#include "platform/rightskit/menurights.h"
#include "platform/screens/framemgr.h"

namespace platform {

// Sent in mode 2, the mode TFrmSysOptions::ChangeState listens for.
void BroadcastSysOptChangeState(int32_t state) {
    TSysOptChangeStateAtom atom;
    atom.State = state;
    DoFilterObject(atom, 2);
}

// btnOk gets no ModalResult, unlike btnCancel, because a click on it may have to leave the dialog
// open. Its handler sets mrOk itself once the pages hold no more changes.
TFrmSysOptions::TFrmSysOptions() {
    SetCaption("系统选项");
    SetBounds(0, 0, 560, 420);
    plBottom.SetAlign(alBottom);
    plBottom.SetHeight(41);
    pcPages.SetAlign(alClient);
    btnOk.Default = true;
    btnCancel.Cancel = true;
    btnCancel.ModalResult = mrCancel;
    btnOk.OnClick = [this](TComponent&) {
        SavePages();
        // A page that refused its save (its hint said why) still holds its
        // changes: the dialog stays open for the person to mend them.
        for (TQELClientBaseFrame* page : pages_)
            if (QueryPageChanged(*page)) {
                // SavePages has just cleared changed_, so it is set again here to bring back the
                // notice in lbState.
                changed_ = true;
                ShowState();
                return;
            }
        SetModalResult(mrOk);
        CloseParentForm();
    };
    btnCancel.OnClick = [this](TComponent&) { CloseParentForm(); };
}

void TFrmSysOptions::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TFrmSysOptions::ReceivePages);
    definer.Define(this, &TFrmSysOptions::ChangeState);
}

// The page list must arrive before CustomizeFrame runs, which builds the tabs from classes_ and
// throws when it is empty.
void TFrmSysOptions::ReceivePages(TQELFilterEvent& event, TSysOptPagesAtom& atom) {
    if (event.Mode != 6) return;
    classes_ = atom.Pages;
    event.Handled = true;
}

// A change is taken at its word. Any other state makes the dialog ask the pages again, because one
// saved page says nothing about the rest.
void TFrmSysOptions::ChangeState(TQELFilterEvent& event, TSysOptChangeStateAtom& atom) {
    if (event.Mode != 2) return;
    if (atom.State == TSysOptChangeStateAtom::ssChanged) {
        changed_ = true;
    } else {
        // A page saved: the dialog holds changes while another page does.
        changed_ = false;
        for (TQELClientBaseFrame* page : pages_)
            if (QueryPageChanged(*page)) changed_ = true;
    }
    ShowState();
    event.Handled = true;
}

// Embeds one frame per class ID, each on a tab sheet of its own, and remembers the frames in
// pages_ for later queries and saves.
void TFrmSysOptions::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (classes_.empty()) throw EQELException("系统选项没有可显示的选项页。");
    for (ClassID id : classes_) {
        if (!FrameRegistry().Contains(id)) throw EQELException("选项页 " + ClassIDToStr(id) + " 没有注册。");
        TTabSheet& sheet = pcPages.AddPage({}, "TabSheet_" + ClassIDToStr(id));
        TQELClientBaseFrame* page = GetFrameMgr().EmbedFrame(this, id, sheet);
        if (!page) Abort();  // its opening failed and said why
        TSysOptFilterAtom answer;
        // The query that asks for changes also brings back the page's names. The tab title is
        // PageName, else ModuleText, else the frame's own caption.
        QueryPageChanged(*page, &answer);
        std::string title = !answer.PageName.empty() ? answer.PageName : answer.ModuleText;
        sheet.SetCaption(title.empty() ? page->Caption() : title);
        pages_.push_back(page);
    }
    pcPages.SetActivePageIndex(0);
    ShowState();
}

// Asks one page in mode 4. Callers that want the rest of the answer pass an atom; otherwise a
// local one serves and just the changed state is returned.
bool TFrmSysOptions::QueryPageChanged(TQELClientBaseFrame& page, TSysOptFilterAtom* answer) {
    TSysOptFilterAtom own;
    TSysOptFilterAtom& atom = answer ? *answer : own;
    DeliverFilterObject(page, atom, 4, this);
    return !atom.UnChanged;
}

// Saves in mode 5 and only those pages that report changes. The result counts the pages asked to
// save, not those that succeeded, which is why the OK handler queries them again afterwards.
int TFrmSysOptions::SavePages() {
    int saved = 0;
    for (TQELClientBaseFrame* page : pages_) {
        if (!QueryPageChanged(*page)) continue;
        TSysOptFilterAtom atom;
        atom.Command = TSysOptFilterAtom::cmdSave;
        DeliverFilterObject(*page, atom, 5, this);
        ++saved;
    }
    changed_ = false;
    ShowState();
    return saved;
}

void TFrmSysOptions::ShowState() { lbState.SetCaption(changed_ ? "选项已修改，确定后保存。" : ""); }

K8_REGISTER_FRAMES(TFrmSysOptions);

// Class IDs and rights are checked for the whole list before the dialog opens, so a refused page
// stops it before any window appears.
int ShowSysOptionsDialog(const std::vector<ClassID>& pages, TQELFilterParticipant* owner) {
    if (pages.empty()) throw EQELException("系统选项没有可显示的选项页。");
    for (ClassID id : pages)
        if (!FrameRegistry().Contains(id)) throw EQELException("选项页 " + ClassIDToStr(id) + " 没有注册。");
    // A module's options change how it works for everyone: each page opens
    // only for a person holding the right of its caption.
    for (ClassID id : pages)
        for (const auto& page : SysOptPages())
            if (page.Page == id) rightskit::CheckMenuRight(rightskit::CatalogueMenuRight(page.Caption), page.Caption);
    TSysOptPagesAtom atom;
    // The atom carries the list into the new frame, where ReceivePages picks it up.
    atom.Pages = pages;
    return GetFrameMgr().ShowModalFrame(owner, TFrmSysOptions::K8ClassID, &atom);
}

namespace {
// A local static, so that pages can register during static initialisation in any order of units.
std::vector<TSysOptPageInfo>& SysOptPageList() {
    static std::vector<TSysOptPageInfo> pages;
    return pages;
}
}  // namespace

// A page registered twice keeps its first caption. The constant true result lets a registration
// initialise a static variable.
bool RegisterSysOptPage(ClassID page, std::string caption) {
    auto& pages = SysOptPageList();
    for (const auto& p : pages)
        if (p.Page == page) return true;
    pages.push_back({page, std::move(caption)});
    return true;
}

// Returns a copy, so a caller can loop over it while further pages register.
std::vector<TSysOptPageInfo> SysOptPages() { return SysOptPageList(); }

}  // namespace platform
