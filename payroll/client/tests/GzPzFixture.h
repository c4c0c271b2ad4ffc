// The payroll fixture with voucher templates: voucher group 4 "记", the
// templates 计提工资 (a debit line with combination 9 of project 7 and its
// business date at the period's last day, a credit line) and ABC of
// category 1, 临时 of category 2, and the payroll service answering the
// template, line and combination lists from those tables.
#pragma once

#include <stdexcept>

#include "GzFixture.h"
#include "K8_Util_GzCreatePz.h"

namespace payroll_client::testkit {

using platform::TK8CacheItem;

// Puts voucher data on top of the payroll session. The constructor first runs the base fixture,
// then fills the voucher tables and registers handlers that query them at the moment a job
// arrives, so a row changed by a test shows in the next list. Category looks a row up in the list
// GetGzLbList gives, which must not be null by then, while Line builds a voucher line that touches
// no table.
struct TGzPzFixture : TGzFixture {
    TGzPzFixture() {
        auto& db = *session.Database();
        // Item 2 is the debit line (Side 0): its HsCombID 9 has to match the ZW_HsCombs row below.
        // The credit line has the lower RwID and so is listed first.
        db.ExecScript(
            "insert into JC_PzGroup (RwID, PzGroupID, PzGroupName, ViewOrder) values (4, '记', '记账凭证', 1);"
            "insert into Gz_CreatePzMain (RwID, GzLbID, GzYear, PzGroupID, TempName, PzGroupWord) values"
            "  (1, 1, 2026, 4, '计提工资', '记'), (2, 1, 2026, 4, 'ABC', '记'), (3, 2, 2026, 4, '临时', '记');"
            "insert into Gz_CreatePzItem (RwID, TempID, GzYear, Side, Summary, KMID, KmCode, KmName, ItemCaption,"
            "  ItemExpression, Amount, Rate, HsCombID, HsText, DateRule) values"
            "  (1, 1, 2026, 1, '应付', 2, '2211', '应付工资', '基本工资', 'P.F1', 100, 1, 0, '', 0),"
            "  (2, 1, 2026, 0, '工资', 1, '5001', '工资', '基本工资', 'P.F1', 100, 1, 9, '项目一', 2);"
            "insert into ZW_HsCombs (RwID, XMID, DeptID, GysID, KHID, PersonID, HsText) values"
            "  (9, 7, 0, 0, 0, 0, '项目一');");
        service.Answer<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_List, [this](pj::TGzCreatePzJob& job) {
            job.AddRecordSet(session.Database()->Query(
                "select * from Gz_CreatePzMain where GzLbID = ? and GzYear = ? order by RwID",
                {job.Data.GzLbID, job.Data.GzYear}));
        });
        // TempIDs is one text of ids joined by ";". Wrapping both sides in ";" matches whole ids:
        // "1;12" becomes ";1;12;", which holds ";12;" but not ";2;". An empty text finds no row.
        service.Answer<pj::TGzCreatePzItemJob>(pj::jm_GzCreatePzItem_List, [this](pj::TGzCreatePzItemJob& job) {
            job.AddRecordSet(session.Database()->Query(
                "select * from Gz_CreatePzItem where instr(';' || ? || ';', ';' || TempID || ';') > 0 order by RwID",
                {job.Data.TempIDs}));
        });
        service.Answer<pj::TGzCreatePzGetHsCombsJob>(pj::jm_GzGetHsCombs, [this](pj::TGzCreatePzGetHsCombsJob& job) {
            job.AddRecordSet(session.Database()->Query(
                "select * from ZW_HsCombs where instr(';' || ? || ';', ';' || RwID || ';') > 0", {job.Data.IDs}));
        });
        service.AnswerAll<pj::TGzCreatePzJob>([](pj::TGzCreatePzJob&) {});
    }
    // Throws when no row has the id, so a wrong id stops the test here. The reference is to the
    // list's own row.
    TK8CacheItem& Category(int id) {
        auto* rows = GetGzLbList();
        for (int i = 0; i < rows->Count(); ++i)
            if (auto& row = rows->ItemAs<TK8CacheItem>(i); row.FieldByColumnID(pj::gzlbRwID).AsInteger() == id)
                return row;
        throw std::runtime_error("no category");
    }
    static TGzPzLine Line(int side, int32_t account, double amount, double rate = 1) {
        TGzPzLine line;
        line.Side = side;
        line.Summary = side == psDebit ? "工资" : "应付";
        line.AccountID = account;
        line.Amount = amount;
        line.Rate = rate;
        return line;
    }
};

}  // namespace payroll_client::testkit
