// The asset fixture with what the queries read: an asset type tree, places,
// sources, departments (one orphan), dictionary entries, five cards (one
// decreased, one of another unit, one of last year), monthly balances in
// GD_AssetDtl and change, decrease, depreciation, work-load, split,
// maintenance and non-operating bills, and a configuration part. Logged in
// at unit 1 on 2026-03-31 (year 2026, period 3).
#pragma once

#include "AssetFixture.h"
#include "K8_Job_ASSERT.h"
#include "platform/analysis/fixqalys.h"
#include "platform/testing/schemacheck.h"

namespace assets_client::testkit {

// Builds on the base fixture's rows: cards 1 to 3 and the existing departments are updated here,
// not inserted, so their identifiers must stay as the base gives them. The cases are chosen to
// differ: card 4 belongs to 2025, card 5 to unit 2, and card 3 is listed on decrease bill JS01.
// Department 4 has the path '|99|4|', whose parent 99 is not inserted here. A test that counts or
// sums rows depends on these values, so changing one card can shift results in several queries.
struct TQalysFixture : assets_jobs::testkit::TAssetFixture {
    // The base constructor has finished before this body runs, so its session and its rows are
    // ready. The settings are taken by value and moved on to the base, and must not be read in the
    // body afterwards.
    explicit TQalysFixture(platform::TAppSettings settings = {})
        : TAssetFixture(std::move(settings)) {
        // The order below matters: the shipped dictionary rows go in first, then the script adds
        // entry 420, which the GD_AssetFZJ rows use as their DealMethodCode.
        auto& db = *session.Database();
        // The dictionary entries the product ships (use, depreciation and
        // split states and the depreciation methods).
        platform::testing::InstallShippedRows(db, K8_TESTS_DIR "/../setup/assets.setup.json", {"JC_EnumDict"});
        // Amounts agree across tables. Card 1 has original value 1000000 and loses 1000 a month:
        // its depreciation total goes 98000, 99000, 100000 and its current value 902000, 901000,
        // 900000, ending at the figures on the card. The split bill takes a tenth of that card:
        // 100000, 5000, 10000, 90000 and 100. Statement order counts too: JC_BM is updated before
        // departments 3 and 4 are inserted, or their levels and paths would be overwritten, and
        // BillDate is set after all cards exist. The '2026-0' prefix gives valid dates only for
        // periods 1 to 9; card 4, in period 12, gets its date from the 2025 update.
        db.ExecScript(R"SQL(
insert into JC_AssetType (RwID, StdCode, PrntCode, StdName, "LEVEL") values
  (1, '01', '|1|', '房屋及构筑物', 1), (2, '0101', '|1|2|', '办公用房', -2),
  (3, '02', '|3|', '设备', 1), (4, '0201', '|3|4|', '计算机', -2);
insert into JC_AssetPlace (RwID, StdCode, PrntCode, StdName, "LEVEL") values
  (1, '01', '|1|', '一号楼', 1), (2, '0101', '|1|2|', '一号楼101室', -2), (3, '02', '|3|', '仓库', -1);
insert into JC_AssetSrc (RwID, StdCode, PrntCode, StdName, "LEVEL") values
  (1, '01', '|1|', '购置', -1), (2, '02', '|2|', '捐赠', -1);
insert into JC_AssetDeType (RwID, StdCode, PrntCode, StdName, "LEVEL") values (1, '01', '|1|', '报废', -1);
update JC_BM set "LEVEL" = 1, PrntCode = '|' || RwID || '|';
insert into JC_BM (RwID, StdCode, StdName, OrgGuid, "LEVEL", PrntCode) values
  (3, '0101', '综合科', 'G1', -2, '|1|3|'), (4, '0301', '后勤组', 'G1', -2, '|99|4|');
update JC_AssetCatalog set "LEVEL" = -1, PrntCode = '|' || RwID || '|';
insert into JC_EnumDict (EnumID, EnumCode, EnumValue, EnumFamily) values (420, '420', '出租', 42);
update GD_AssetCard_H set TypeID = 2, BMID = 1, PlaceID = 2, SrcID = 1, ZTYear = 2026, Period = 1,
  DPRCTState = 182, UseDate = '2025-01-15', CurrValue = 900000, RMValue = 50000, DPRCTValue = 1000,
  DPRCTTotal = 100000, Operator = '张三', Remark = '主楼' where RwID = 1;
update GD_AssetCard_H set TypeID = 4, BMID = 3, PlaceID = 3, SrcID = 2, ZTYear = 2026, Period = 2,
  DPRCTState = 182, UseDate = '2026-01-10', CurrValue = 1000, RMValue = 100, DPRCTValue = 50,
  DPRCTTotal = 59000, Operator = '李四' where RwID = 2;
update GD_AssetCard_H set TypeID = 4, BMID = 2, PlaceID = 1, SrcID = 1, ZTYear = 2026, Period = 3,
  DPRCTState = 183, UseState = 189, UseDate = '2026-03-01', CurrValue = 200000, RMValue = 10000,
  DPRCTValue = 0, Operator = '张三' where RwID = 3;
insert into GD_AssetCard_H (RwID, BillCode, StdName, OrgID, BillTag, ConfirmFlag, OrgnValue, UseState, DPRCTWayID,
  ExptMonth, TypeID, BMID, PlaceID, SrcID, ZTYear, Period, DPRCTState, UseDate, CurrValue, RMValue, DPRCTValue,
  DPRCTTotal, CatalogID, G_id, BillGUID) values
  (4, '0010000002025000044', '旧仓库', 1, 0, 1, 300000, 185, 195, 600, 2, 2, 3, 1, 2025, 12, 182, '2015-06-01',
   150000, 15000, 500, 150000, 1, '{00000000-0000-0000-0000-000000000104}', '{00000000-0000-0000-0000-000000000104}'),
  (5, '0010100002026000051', '下属单位车辆', 2, 0, 1, 500000, 185, 195, 120, 4, 2, 1, 1, 2026, 1, 182,
   '2026-01-01', 480000, 25000, 4000, 20000, 3, '{00000000-0000-0000-0000-000000000105}',
   '{00000000-0000-0000-0000-000000000105}');
insert into GD_AssetDtl (AssetID, ZTYear, Period, OrgID, BMID, PlaceID, DPRCTWayID, OrgnValue, DeValue, ExptMonth,
  UsedMonth, RMValue, DPRCTValue, CurrDPRCT, DPRCTTotal, CurrValue, UseState, DPRCTState) values
  (1, 2026, 1, 1, 1, 2, 195, 1000000, 0, 600, 13, 50000, 1000, 1000, 98000, 902000, 185, 182),
  (1, 2026, 2, 1, 1, 2, 195, 1000000, 0, 600, 14, 50000, 1000, 1000, 99000, 901000, 185, 182),
  (1, 2026, 3, 1, 1, 2, 195, 1000000, 0, 600, 15, 50000, 1000, 1000, 100000, 900000, 185, 182),
  (2, 2026, 2, 1, 3, 3, 195, 60000, 0, 96, 97, 100, 50, 50, 58950, 1050, 185, 182),
  (2, 2026, 3, 1, 3, 3, 195, 60000, 0, 96, 98, 100, 50, 50, 59000, 1000, 185, 182),
  (3, 2026, 3, 1, 2, 1, 195, 200000, 0, 120, 0, 10000, 0, 0, 0, 200000, 185, 183),
  (5, 2026, 3, 2, 2, 1, 195, 500000, 0, 120, 3, 25000, 4000, 4000, 20000, 480000, 185, 182);
insert into GD_AssetDec_H (RwID, BillCode, ZTYear, Period, BillDate, ConfirmFlag, OrgID, SrcBillID, BillTag, G_id) values
  (1, 'JS01', 2026, 3, '2026-03-20', 1, 1, 0, 0, '{00000000-0000-0000-0000-000000000201}'),
  (2, 'JS02', 2026, 3, '2026-03-21', 1, 1, 7, 0, '{00000000-0000-0000-0000-000000000202}');
insert into GD_AssetDec_I (RwID, MstrID, CardID, AssetCode, AssetName, DeTypeID, OrgnValue, RMValue, DeValue,
  DPRCTTotal, CurrValue, GainValue) values
  (1, 1, 3, '0010000002026000039', '公务用车', 1, 200000, 10000, 0, 0, 200000, 5000),
  (2, 2, 2, '0010000002026000025', '服务器', 1, 60000, 100, 0, 59000, 1000, 0);
insert into JC_AssetCHGItm (RwID, StdCode, StdName, ColDataType) values (1, 'OrgnValue', '原值', 8),
  (2, 'StdName', '名称', 10);
insert into GD_AssetCHG_H (RwID, BillTag, BillDate, CardID, AssetCode, AssetName, Period, ZTYear, ConfirmFlag, OrgID) values
  (1, 0, '2026-03-10', 1, '0010000002026000011', '办公楼', 3, 2026, 1, 1),
  (2, 0, '2026-02-10', 2, '0010000002026000025', '服务器', 2, 2026, 1, 1);
insert into GD_AssetCHG_I (RwID, MstrID, CHGItmID, BeforeValue, AfterValue, BeforeValue1, AfterValue1) values
  (1, 1, 1, '990000', '1000000', '990000', '1000000'), (2, 2, 2, '旧服务器', '服务器', '旧服务器', '服务器');
insert into GD_AssetDPRCT_H (RwID, BillTag, BillDate, DPRCTType, Period, ZTYear, ConfirmFlag, OrgID) values
  (1, 0, '2026-03-31', 190, 3, 2026, 1, 1), (2, 0, '2026-02-28', 190, 2, 2026, 1, 1);
insert into GD_AssetDPRCT_I (RwID, MstrID, CardID, AssetCode, AssetName, OrgnDPRCTValue, CurrDPRCTValue) values
  (1, 1, 1, '0010000002026000011', '办公楼', 1000, 1000), (2, 1, 2, '0010000002026000025', '服务器', 50, 50),
  (3, 2, 1, '0010000002026000011', '办公楼', 1000, 1000);
insert into GD_AssetLoad_H (RwID, BillTag, BillDate, Period, ZTYear, ConfirmFlag, OrgID) values
  (1, 0, '2026-02-28', 2, 2026, 1, 1);
insert into GD_AssetLoad_I (RwID, MstrID, CardID, AssetCode, AssetName, ExptLoad, CmpltLoad, LoadUnit, CurrLoad) values
  (1, 1, 2, '0010000002026000025', '服务器', 1000, 100, '小时', 10);
insert into GD_AssetSPLIT_H (RwID, BillTag, BillDate, Period, ZTYear, ConfirmFlag, CardID, AssetCode, AssetName,
  OrgnValue, RMValue, DeValue, DPRCTTotal, CurrValue, DPRCTValue, SplitType, SplitQTY, OrgID) values
  (1, 0, '2026-03-15', 3, 2026, 1, 1, '0010000002026000011', '办公楼', 100000, 5000, 0, 10000, 90000, 100, 193, 1, 1);
insert into GD_AssetWX (RwID, BillTag, CardID, WXRate, WXReason, StartDay, EndDay, Period, ZtYear, OrgID) values
  (1, 0, 1, 500, '漏水', '2026-03-01', '2026-03-02', 3, 2026, 1),
  (2, 0, 2, 1500, '硬盘', '2026-03-05', '2026-03-06', 3, 2026, 1);
insert into GD_AssetFZJ (RwID, BillTag, CardID, FZJCode, OrgnValue, AssetEvalValue, DealMethodCode, BillDate,
  PayCost, Period, ZtYear, OrgID) values
  (1, 0, 1, 'PW-01', 1000000, 1100000, 420, '2026-03-03', 2000, 3, 2026, 1),
  (2, 0, 2, 'PW-02', 60000, 50000, 420, '2026-03-04', 300, 3, 2026, 1);
update GD_AssetCard_H set BillDate = '2026-0' || Period || '-01' where ZTYear = 2026;
update GD_AssetCard_H set BillDate = '2025-12-01' where ZTYear = 2025;
insert into GD_AssetCard_I (RwID, MstrID, StdName, ChildCardID, CardStateCode) values (1, 1, '服务器', 2, 1800);
insert into GD_AssertConfig_I (RwID, MstrID, ChildCardID, CardStateCode) values (1, 1, 2, 1800);
)SQL");
        // Answers each call for this record type with the same statement, whatever the record
        // holds. It has no unit or year condition, so card 5 of unit 2 and card 4 of 2025 are
        // included; a test that expects only unit 1 or 2026 must narrow the rows itself.
        service.AnswerCall<assets_jobs::TK8ASSETTblbALLSQLSPCData>(
            [](assets_jobs::TK8ASSETTblbALLSQLSPCData& rec) { rec.AllSQL = "select * from GD_AssetCard_H"; });
    }

    // As a member of the derived struct it is built after the whole base fixture and before the
    // constructor body fills the tables, and it is destroyed before the base and its session.
    // Moving it elsewhere would change that order.
    platform::TQELSqlQueryService sqlService;
};

}  // namespace assets_client::testkit
