// The asset test fixture every asset test executable shares: a session on
// an in-memory database with two units, departments, the asset catalogue,
// the card format (a card kind) and three stored cards, the bill store, the
// fake module service (which records what it is sent) and the scripted user.
//
//     assets_jobs::testkit::TAssetFixture f;                 // logged in at unit 1
//     f.service.AnswerCall<TK8ASSERTConfirmSPCData>([](auto& rec) { ... });
//     f.Count("select count(*) from GD_AssetCard_H");
#pragma once

#include <cstdint>
#include <string>

#include "K8_TBLB_ASSET.h"
#include "platform/local/billstoreservice.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"

namespace assets_jobs::testkit {

// Class and number of the card model.
inline constexpr uint32_t CardModelClassID = 0x12640011;
inline constexpr int32_t CardModelNumber = 176;

// The text of the message exception the step raises; "(no error)" when none.
template <class F>
std::string ErrorOf(F&& step) {
    try {
        step();
    } catch (const platform::EQELException& e) {
        return e.what();
    }
    return "(no error)";
}

struct TAssetFixture {
    explicit TAssetFixture(platform::TAppSettings settings = {})
        : session(std::move(settings)), service(session.Service(AssetServiceID)) {
        auto& db = *session.Database();
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent, PrntCode) values "
                   "(1, '001', '本单位', 1, 'G1', 'G1', '|1|')");
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent, PrntCode) values "
                   "(2, '00101', '下属单位', 2, 'G2', 'G1', '|1|2|')");
        db.Execute("insert into JC_BM (RwID, StdCode, StdName, OrgGuid) values (1, '01', '办公室', 'G1'), "
                   "(2, '02', '财务处', 'G1')");
        db.Execute("insert into JC_AssetCatalog (RwID, StdCode, StdName, DPRCTYear, QTYUnit, RMValueRate) values "
                   "(1, '01', '房屋', 50, '平方米', 0.05), (2, '02', '通用设备', 8, '台', 0.04), "
                   "(3, '03', '交通工具', 10, '辆', 0.05)");
        db.Execute("insert into JC_AuditState (RwID, StdCode, StdName) values (1, '1', '已提交'), (2, '2', '已通过'), "
                   "(3, '3', '已驳回'), (4, '4', '已重新填报')");
        cardFormat.StdCode = "01";
        cardFormat.BillName = "通用设备卡片";
        cardFormat.ModelClassID = CardModelClassID;
        cardFormat.ModelID = CardModelNumber;
        cardFormat.MasterTableID = tbl_GD_AssetCard_H;
        cardFormat.DetialTableID = tbl_GD_AssetCard_I;
        cardFormat.TableRelation = 1;
        platform::SaveBillFormat(cardFormat);
        // Three stored cards of the format: two confirmed, one not.
        db.Execute(
            "insert into GD_AssetCard_H (RwID, BillCode, StdName, OrgID, BillTag, ConfirmFlag, OrgnValue, UseState, "
            "DPRCTWayID, ExptMonth, RMValueRate, CatalogID, G_id, BillGUID) values "
            "(1, '0010000002026000011', '办公楼', 1, ?1, 1, 1000000, 185, 195, 600, 0.05, 1, "
            "'{00000000-0000-0000-0000-000000000101}', '{00000000-0000-0000-0000-000000000101}'), "
            "(2, '0010000002026000025', '服务器', 1, ?1, 1, 60000, 185, 195, 96, 0.04, 2, "
            "'{00000000-0000-0000-0000-000000000102}', '{00000000-0000-0000-0000-000000000102}'), "
            "(3, '0010000002026000039', '公务用车', 1, ?1, 0, 200000, 185, 195, 120, 0.05, 3, "
            "'{00000000-0000-0000-0000-000000000103}', '{00000000-0000-0000-0000-000000000103}')",
            {platform::Variant(cardFormat.RwID)});
        session.Login(platform::EncodeDate(2026, 3, 31));
    }

    int64_t Count(const std::string& sql) { return session.Context().OpenValue(sql).AsInteger(); }

    platform::testing::TTestSession session;
    platform::TK8BillStoreService& store = session.Local().Install<platform::TK8BillStoreService>();
    platform::TFakeService& service;
    platform::TBillFormat cardFormat;
};

}  // namespace assets_jobs::testkit
