// The order notification screens against a fake purchasing service: a
// buyer 21 (duty 405) and a checker 22 (duty 406), suppliers 7 and 8 with
// their answered plan lines, and fresh order numbers "DD1", "DD2", ...
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Job_CGPlanProcess.h"
#include "K8JXC_Util_CGUICommon.h"
#include "K8JXC_Util_OrderNotify.h"
#include "platform/analysis/printscheme.h"
#include "platform/core/filter.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace ordernotifytest {

// One answered plan line.
struct TPlanLine {
    int RwID;
    int WP;
    const char* Code;
    double Qty;
    double Price;
    double Money;
    // This member and the ones after it have defaults, so a test can list just the first six
    // values of a line and add the rest when it needs them.
    int Mark = 0;
    const char* OrderNo = "";
    int Summary = 0;
    const char* Remark = "";
};

// Answers the new order numbers (kind 2 for column 89).
class TOrderCodes : public platform::TQELFilterParticipant {
public:
    int Next = 1;
    int Kind = 0;
    int Column = 0;
    bool Blank = false;
    // The handler set up below captures this object, so it is registered for exactly as long as
    // the object lives.
    TOrderCodes() { RegisterObjFilter(); }
    ~TOrderCodes() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        d.Define<purchase_client::TCGGetNewBillCodeFilterAtom>(
            [this](platform::TQELFilterEvent& e, purchase_client::TCGGetNewBillCodeFilterAtom& a) {
                // Kind and Column hold the values of the latest request, so a test reads them
                // right after the step it wants to check.
                Kind = a.BillKind;
                Column = a.CodeColumnID;
                // Next moves on after use: the first answer is "DD1" and leaves Next at 2. With
                // Blank set the answer is an empty number and the counter stays where it is.
                a.NewCode = Blank ? "" : "DD" + std::to_string(Next++);
                e.Handled = true;
            });
    }
};

// Seeds the base data and installs the service's answers. The answers read suppliers, lines7 and
// lines8 when a request arrives, so a test fills or changes these vectors after construction but
// before the screen loads.
class OrderNotifyFixture : public tradetest::TradeFixture {
public:
    OrderNotifyFixture() : service(session.Service(0x12010000)) {
        db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (21, '21', '王采购', -1, 405), "
                    "(22, '22', '张验货', -1, 406)");
        db->Execute("insert into JC_GYS (RwID, StdCode, StdName, Level, PhoneNo, ConTractMan) values "
                    "(7, '07', '粮油公司', 1, '0571-1234', '李经理'), (8, '08', '蔬菜公司', 1, '', '')");
        service.Answer<purchase_jobs::TCGOrderNotifyJob>(purchase_jobs::jm_cgon_LoadMatchGYS,
                                                         [this](purchase_jobs::TCGOrderNotifyJob& job) {
                                                             for (const auto& s : suppliers) job.AddNewGYSInfo(s);
                                                         });
        // Both load methods share one answer. Supplier 8 gets lines8 and any other number gets
        // lines7, with the requested number written into the rows as their supplier.
        for (auto method : {purchase_jobs::jm_cgon_LoadMatchWp, purchase_jobs::jm_cgon_DDNotifyLoadMatchWp})
            service.Answer<purchase_jobs::TCGOrderNotifyJob>(method, [this](purchase_jobs::TCGOrderNotifyJob& job) {
                for (const TPlanLine& l : job.Data.GYSID == 8 ? lines8 : lines7) AddLine(job, l, job.Data.GYSID);
            });
        // The saving methods change nothing in the job; tests look at what was sent through Sent
        // and Calls.
        for (auto method : {purchase_jobs::jm_cgon_SaveOrderData, purchase_jobs::jm_cgon_DDNotifySaveOrderData,
                            purchase_jobs::jm_cgon_SavePrintData})
            service.Answer<purchase_jobs::TCGOrderNotifyJob>(method, [](purchase_jobs::TCGOrderNotifyJob&) {});
    }

    // Builds a plan row inside the given collection, which is the job itself in the load answers.
    static void AddLine(platform::TQELCollection& into, const TPlanLine& l, int supplier) {
        using namespace platform::purchase_tables;
        auto& row = platform::TableLabelByID(tbl_JXC_CGJHDB).CreateEmptyCacheItem(into);
        row.FieldByColumnID(1).SetAsInteger(l.RwID);
        row.FieldByColumnID(jhbWP).SetAsInteger(l.WP);
        row.FieldByColumnID(jhbWPCode).SetAsString(l.Code);
        // The name is derived from the code, so code "0101" becomes "物品0101".
        row.FieldByColumnID(jhbWPName).SetAsString(std::string("物品") + l.Code);
        row.FieldByColumnID(jhbRealQty).SetAsFloat(l.Qty);
        row.FieldByColumnID(jhbPrice).SetAsFloat(l.Price);
        row.FieldByColumnID(jhbMoney).SetAsFloat(l.Money);
        row.FieldByColumnID(jhbMark).SetAsInteger(l.Mark);
        row.FieldByColumnID(jhbOrderCode).SetAsString(l.OrderNo);
        row.FieldByColumnID(jhbGYS).SetAsInteger(supplier);
        // This is the buyer 21 inserted by the constructor, whichever supplier the row is for.
        row.FieldByColumnID(jhbBuyer).SetAsInteger(21);
        row.FieldByColumnID(jhbApproveRemark).SetAsString(l.Remark);
        row.FieldByColumnID(purchase_client::kOnSumMark).SetAsInteger(l.Summary);
    }

    // The class id must belong to a frame of type F: the cast gives null for any other class, and
    // the caller needs a real object behind the reference.
    template <class F>
    F& OpenFrame(uint32_t classID) {
        auto* f = dynamic_cast<F*>(platform::GetFrameMgr().ShowFrame(nullptr, nullptr, classID));
        EXPECT_NE(f, nullptr);
        return *f;
    }

    // Reads the latest print job, so something must have been printed before the call.
    std::vector<std::string> PrintedLines() const {
        std::vector<std::string> lines;
        for (const auto& line : session.Printed().Jobs().back().Lines) lines.push_back(line.Text);
        return lines;
    }

    const purchase_jobs::TCGOrderNotifyJob& Sent(purchase_jobs::TJobMethodCGOrderNotify method) {
        return service.LastSent<purchase_jobs::TCGOrderNotifyJob>(method);
    }
    int Calls(purchase_jobs::TJobMethodCGOrderNotify method) {
        return service.Calls<purchase_jobs::TCGOrderNotifyJob>(method);
    }

    platform::TFakeService& service;
    platform::TPrintInfoService printInfo;
    // As a member it is destroyed before the base class, so its handler is gone before the base
    // fixture is torn down.
    TOrderCodes codes;
    std::vector<purchase_jobs::TCGOrderNotifyGYSRec> suppliers{{7, "粮油公司"}, {8, "蔬菜公司"}};
    std::vector<TPlanLine> lines7;
    std::vector<TPlanLine> lines8;
};

}  // namespace ordernotifytest
