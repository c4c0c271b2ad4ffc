// The workbook card import of 10,000 and 50,000 rows: the workbook read into
// the grid (references resolved by name), every card checked by the card
// model and saved. Rows per second are the items processed; the larger run
// is to cost at most six times the smaller.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "K8_TBLB_ASSET.h"
#include "exchange/K8_Frame_ASSERT_DataImport.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/text.h"
#include "platform/local/billstoreservice.h"
#include "platform/sheet/workbook.h"
#include "platform/testing/fixture.h"
#include "platform/testing/tempdir.h"

using namespace assets_jobs;

namespace {

void BM_WorkbookImport(benchmark::State& state) {
    const int rows = int(state.range(0));
    // Declared before the session so that it is destroyed after it: the session's ClientDataFolder
    // points here.
    platform::testing::TTempDir dir("k8_bench_workbook_");
    platform::testing::TTestSession session(
        platform::TAppSettings{{"ClientDataFolder", dir.path.string()}, {"SQLType", "2"}});
    session.Service(AssetServiceID);
    auto& db = *session.Database();
    db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent, PrntCode) values "
               "(1, '001', '本单位', 1, 'G1', 'G1', '|1|')");
    db.Execute("insert into JC_BM (RwID, StdCode, StdName, OrgGuid) values (1, '01', '办公室', 'G1'), "
               "(2, '02', '财务处', 'G1')");
    session.Login(platform::EncodeDate(2026, 3, 31));
    session.Local().Install<platform::TK8BillStoreService>();
    platform::TBillFormat format;
    format.StdCode = "01";
    format.BillName = "通用设备卡片";
    format.ModelClassID = 0x12640011;
    format.ModelID = 176;
    format.MasterTableID = tbl_GD_AssetCard_H;
    format.DetialTableID = tbl_GD_AssetCard_I;
    format.TableRelation = 1;
    // Saved before the configuration text is built, because BillTag there is read from
    // format.RwID.
    platform::SaveBillFormat(format);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the import runs. Binary mode keeps the line ends exactly as written.
    std::ofstream(dir.path / assets_client::AssetBillCfgFileName, std::ios::binary)
        << platform::toGbk("[BillCfg]\r\nCount=1\r\n[Bill1]\r\nBillName=通用设备\r\nKeyWord=设备\r\nBillTag=" +
                           std::to_string(format.RwID) + "\r\n");

    platform::TSheetData sheet("Sheet1");
    auto text = [](std::string t) { return platform::TSheetCell::MakeText(std::move(t)); };
    sheet.AppendRow({text("资产名称(StdName)"), text("数量(QTY)"), text("资产原值(OrgnValue)"), text("部门(DeptID)"),
                     text("存放地点(Place)")});
    // Departments alternate between a name and a code, so both ways of finding a JC_BM row are
    // used: row 0 gives "02", row 1 gives "办公室". Values run from 100 to 999 and start again at row
    // 900.
    for (int r = 0; r < rows; ++r)
        sheet.AppendRow({text("设备" + std::to_string(r)), platform::TSheetCell::MakeNumber(1),
                         platform::TSheetCell::MakeNumber(100 + r % 900), text(r % 2 ? "办公室" : "02"),
                         text("库房" + std::to_string(r % 7))});
    const std::string file = (dir.path / "设备清单.xlsx").string();
    // Written ahead of the loop, so only reading the workbook is timed, not making it.
    platform::WriteWorkbook(file, {sheet});

    for (auto _ : state) {
        // Clears the cards of an earlier iteration, which lets the count after the loop be
        // compared with the rows of a single import.
        db.Execute("delete from GD_AssetCard_H");
        // A new engine each time starts without the sheets and messages of the last import.
        assets_client::TK8AssetDataImport engine(session.Context());
        engine.ReadWorkbook(file);
        engine.DoImport(*engine.Sheets()[0]);
        // Any message on the sheet fails the run, and the first one is shown as the reason.
        if (!engine.Sheets()[0]->Messages.empty()) state.SkipWithError(engine.Sheets()[0]->Messages[0].Text.c_str());
    }
    // Catches rows that were dropped without leaving a message.
    if (db.QueryValue("select count(*) from GD_AssetCard_H").AsInt64() != rows)
        state.SkipWithError("not every row became a card");
    state.SetItemsProcessed(int64_t(rows) * int64_t(state.iterations()));
}
// The second size has five times the rows of the first, so the limit of six times the cost leaves
// a little room above linear growth.
BENCHMARK(BM_WorkbookImport)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
