/*
 * Offers a trade module's bills and screens to the console and opens them when one is asked for.
 * DefineObjFilter hooks up two handlers: one registers what Entries builds, the other answers a
 * request for an entry. The two sides share only the entry record, so the FrameClassID and Param
 * that Entries writes are what the opening code later relies on.
 */
#include "K8JXC_ConsoleNavigation.h"

#include "platform/billdesign/billview.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/recordset.h"

namespace trade_common_client {

// The handlers are bound to this object, so they are withdrawn before it goes; otherwise an event
// could reach a destroyed object.
TJXCConsoleNavigation::~TJXCConsoleNavigation() { UnregisterObjFilter(); }

void TJXCConsoleNavigation::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientDataModule::DefineObjFilter(d);
    d.Define(this, &TJXCConsoleNavigation::FilterNvgtReg);
    d.Define(this, &TJXCConsoleNavigation::FilterNvgtNotify);
}

std::vector<platform::TQELUINvgtInfoRec> TJXCConsoleNavigation::Entries() {
    std::vector<platform::TQELUINvgtInfoRec> entries;
    auto add = [&](const std::string& group, const std::string& caption, int32_t frame, int32_t param) {
        platform::TQELUINvgtInfoRec rec;
        rec.Group = group;
        rec.Caption = caption;
        rec.OpenMode = 4;
        rec.FrameClassID = frame;
        rec.Param = param;
        rec.Flags = 1;
        rec.ServiceID = ServiceID();
        entries.push_back(rec);
    };
    // For a bill, Param is the format's RwID: a format with RwID 12 gives Param 12, which
    // FilterNvgtNotify passes on as FormatID 12. Without a record set only the screens are listed.
    auto formats = GetK8Context().OpenRecordSet(
        "select RwID, BillName from JC_BillFormat where SvcID = " + std::to_string(ServiceID()) +
        " and CanInput = 1 order by StdCode, RwID");
    for (; formats && !formats->Eof(); formats->Next())
        add(BillGroup(), formats->Fields(1).AsString(), int32_t(platform::TBillViewFrame::K8ClassID),
            formats->Fields(0).AsInteger());
    for (const auto& s : Screens()) add(s.Group, s.Caption, s.FrameClassID, s.Param);
    return entries;
}

void TJXCConsoleNavigation::FilterNvgtReg(platform::TQELFilterEvent&, platform::TQELUINvgtRegFilterAtom& atom) {
    for (const auto& rec : Entries()) atom.RegNvgtInfo(rec, this, 1);
}

void TJXCConsoleNavigation::FilterNvgtNotify(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom) {
    // An entry without a frame is answered by the module's own data module
    // (its captions on the module's service).
    if (e.Mode != 5 || atom.Owner != this || atom.Entry.FrameClassID == 0) return;
    // The module is asked first, so an override can take over a bill entry too. All three branches
    // end as handled.
    if (OpenScreen(atom.Entry)) {
        // Opened (or given up) by the module.
    } else if (uint32_t(atom.Entry.FrameClassID) == platform::TBillViewFrame::K8ClassID) {
        platform::TBillReferenceFilterAtom bill;
        bill.Data.RefKind = 255;
        bill.Data.FormatID = atom.Entry.Param;
        bill.Data.Value = BillOpenMode();
        platform::GetFrameMgr().ShowFrame(nullptr, nullptr, platform::TBillViewFrame::K8ClassID, &bill);
    } else {
        platform::GetUIMgr().OpenFrame(this, platform::omNonModal, platform::ClassID(atom.Entry.FrameClassID), nullptr,
                                       atom.Entry.Param);
    }
    e.Handled = e.Result = true;
}

}  // namespace trade_common_client
