/*
 * Puts the cash-flow screens into the console's menu and opens them on request. A static table
 * feeds the registration, which hands each row over with this module as owner. A later pick comes
 * back as a notification carrying the class identifier and open mode, and the frame is opened from
 * those two values alone. The statement view can also be opened by a report request, without the
 * menu.
 */
#include "K8_DM_XJLL.h"

#include "K8_Frame_AutoReport.h"
#include "K8_Frame_DJDDMng.h"
#include "K8_Frame_FBXMQSSZ.h"
#include "K8_Frame_XJLLSET.h"
#include "K8_Frame_ZBMng.h"
#include "K8_Frame_Read.h"
#include "K8_Frame_TSMng.h"
#include "K8_Frame_Report.h"
#include "K8_Util_Report.h"
#include "platform/data/platformtables.h"
#include "platform/jobs/cashflow_jobs.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/navatoms.h"

namespace cashflow_client {

namespace {

struct TXJLLMenuEntry {
    const char* Group;
    const char* Caption;
    platform::ClassID Frame;
    uint8_t OpenMode;
};

// Row order is menu order: the position becomes Order, so a row inserted in the middle renumbers
// those after it.
constexpr TXJLLMenuEntry kXJLLMenu[] = {
    {"现金流量表", "读取凭证", TK8_Read_Frame::K8ClassID, platform::omModal},
    {"现金流量表", "科目信息设置", TK8_Xjllset_Frame::K8ClassID, platform::omNonModal},
    {"现金流量表", "附表项目取数设置", TK8_FBXMQSSZ_Frame::K8ClassID, platform::omNonModal},
    {"现金流量表", "抵减凭证", TK8_DJDDMng_Frame::K8ClassID, platform::omNonModal},
    {"现金流量表", "主表凭证", TK8_ZBMng_Frame::K8ClassID, platform::omNonModal},
    {"现金流量表", "特殊凭证", TK8_TSMng_Frame::K8ClassID, platform::omNonModal},
    {"现金流量表", "现金流量表", TK8_Report_Frame::K8ClassID, platform::omNonModal},
    {"现金流量表", "自动生成", TK8_AutoReport_Frame::K8ClassID, platform::omModal},
};

void RegisterXJLLMenu(platform::TQELUINvgtRegFilterAtom& atom, platform::TQELFilterParticipant* owner) {
    platform::TQELUINvgtInfoRec rec;
    int16_t order = 0;
    for (const TXJLLMenuEntry& entry : kXJLLMenu) {
        rec.Group = entry.Group;
        rec.Caption = entry.Caption;
        rec.OpenMode = entry.OpenMode;
        rec.FrameClassID = static_cast<int32_t>(entry.Frame);
        // Counts from 1: 读取凭证 gets 1 and 自动生成, the eighth row, gets 8.
        rec.Order = ++order;
        rec.ServiceID = platform::cashflow_jobs::XJLLServiceID;
        atom.RegNvgtInfo(rec, owner, 1);
    }
}

}  // namespace

// The handlers are bound to this object, so they are unregistered before it goes away.
TXJLLDataModule::~TXJLLDataModule() { UnregisterObjFilter(); }

void TXJLLDataModule::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    // The override replaces the base method, so the base's own filters are defined only through
    // this call.
    TK8ClientDataModule::DefineObjFilter(d);
    d.Define(this, &TXJLLDataModule::FilterNvgtNotify);
    d.Define<platform::TQELUINvgtRegFilterAtom>(
        [this](platform::TQELFilterEvent& e, platform::TQELUINvgtRegFilterAtom& atom) {
            if (e.Mode == 3) RegisterXJLLMenu(atom, this);
        });
    d.Define(this, &TXJLLDataModule::DoFilterAutoReport);
}

void TXJLLDataModule::FilterNvgtNotify(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom) {
    // Picks registered by another owner are left unhandled for that owner.
    if (e.Mode != 5 || atom.Owner != this) return;
    GetUIMgr().OpenFrame(this, atom.OpenMode, static_cast<platform::ClassID>(atom.ClassID), nullptr, e.Flag);
    e.Result = true;
    e.Handled = true;
}

// Tests neither mode nor owner, and passes the request atom to the frame where a menu pick passes
// nullptr.
void TXJLLDataModule::DoFilterAutoReport(platform::TQELFilterEvent& e, TK8ReportFilterAtom& atom) {
    GetUIMgr().OpenFrame(this, platform::omNonModal, TK8_Report_Frame::K8ClassID, &atom);
    e.Handled = true;
}

K8_REGISTER_DATAMODULES(TXJLLDataModule);

// The base data the module's bills refer to, kept from its menu: 现金流量项目、会计科目.
const platform::TBaseDataMenuRegistrar kTXJLLDataModuleBaseData(TXJLLDataModule::K8ClassID, {platform::tbl_CashFlowItem, platform::tbl_Account});

}  // namespace cashflow_client
