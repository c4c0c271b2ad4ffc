// Helpers of the data-package, exchange and package XML tests: a small
// table catalogue (a bill head and detail with a column of every type, the
// approval-flow tables and a base-data header table), rows, and a scratch
// folder. Table IDs 0x7E4xx (and 0x1021A) and class IDs 0x7E41xxxx belong to
// these tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "K8_TBLB_ASSET.h"
#include "platform/datapack/datapack.h"
#include "platform/data/platformtables.h"
#include "platform/sql/sqldb.h"
#include "platform/data/tablelabel.h"

namespace assets_jobs::testkit {

using namespace platform;

inline constexpr uint32_t tbl_TestHead = 0x7E400;
inline constexpr uint32_t tbl_TestItem = 0x7E401;

// clang-format off
inline constexpr TQELTableLabelData kTestHead = {"TX_Bill_H", "测试单据", tbl_TestHead, 0, 0, 0x7E410001, 0, tkBill, 4, 0};
inline constexpr TQELColumnLabelData kTestHeadColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x12, {}},
    {"BillGUID", "单据GUID", "''", "", 0, 0, 0, 33, 50, 0, 0, dtGuidText, 0x11, {}},
    {"Amount", "金额", "0", "", 0, 0, 0, 34, 0, 2, 0, dtCurrency, 0x10, {}},
    {"Qty", "数量", "0", "", 0, 0, 0, 35, 0, 4, 0, dtFloat, 0x10, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 36, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Confirmed", "已入账", "0", "", 0, 0, 0, 37, 0, 0, 0, dtBoolean, 0x10, {}},
    {"Photo", "照片", "", "", 0, 0, 0, 38, 0, 0, 0, dtMemo, 0x10, {}},
    {"OrgID", "单位ID", "0", "", tbl_OrgUnit, 1, 0, 11, 0, 0, 1, dtInteger, 0x13, {}},
    {"OrgName", "单位名称", "''", "", tbl_OrgUnit, 8, 0, 39, 100, 0, 1, dtString, 0x30, {}},
    {"Kind", "类别", "0", "", tbl_EnumDict, 1, 0x39, 40, 0, 0, 2, dtSmallInt, 0x10, {}},
};
inline constexpr TQELTableLabelData kTestItem = {"TX_Bill_I", "测试明细", tbl_TestItem, 0, 0, 0x7E410003, 0, tkOther, 4, 0};
inline constexpr TQELColumnLabelData kTestItemColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tbl_TestHead, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"ItemName", "名称", "''", "", 0, 0, 0, 8, 60, 0, 0, dtString, 0x12, {}},
    {"Qty", "数量", "0", "", 0, 0, 0, 33, 0, 2, 0, dtFloat, 0x10, {}},
};
inline constexpr TQELColumnLabelData kCodeColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"StdCode", "代码", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x12, {}},
    {"StdName", "名称", "''", "", 0, 0, 0, 8, 60, 0, 0, dtString, 0x12, {}},
};
inline constexpr TQELTableLabelData kFlowSort = {"yvam_cfgflowsort", "审批流程类别", 0x7E402, 0, 0, 0x7E410005, 0, tkCode, 4, 0};
inline constexpr TQELTableLabelData kFlowTrade = {"yvam_cfgflowtrade", "审批流程业务", 0x7E403, 0, 0, 0x7E410007, 0, tkCode, 4, 0};
inline constexpr TQELTableLabelData kFlow = {"yvam_cfgflow", "审批流程", 0x7E404, 0, 0, 0x7E410009, 0, tkCode, 4, 0};
inline constexpr TQELTableLabelData kDataHead = {"TX_BaseDataHead", "基础数据表头", tbl_BaseDataHead, 0, 0, 0x7E41000B, 0, tkCode, 4, 0};

inline constexpr TQELTableDef kTestTables[] = {
    {&kTestHead, kTestHeadColumns}, {&kTestItem, kTestItemColumns}, {&kFlowSort, kCodeColumns},
    {&kFlowTrade, kCodeColumns},    {&kFlow, kCodeColumns},         {&kDataHead, kCodeColumns},
};
inline const TTableCatalogueRegistrar kTestCatalogue(kTestTables, 1);
// clang-format on

// A fixed GUID: bytes n, n+1, ..., n+15 in memory order.
inline TGUID FixedGUID(uint8_t n) {
    uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) bytes[i] = uint8_t(n + i);
    return GUIDFromBytes(bytes);
}

inline TK8CacheItem& AddRow(TQELCollection& owner, uint32_t tableID) {
    return TableLabelByID(tableID).CreateEmptyCacheItem(owner);
}

inline TK8CacheItem& AddHead(TQELCollection& owner, int32_t id, const std::string& code) {
    TK8CacheItem& row = AddRow(owner, tbl_TestHead);
    row.FieldByName("RwID").SetAsInteger(id);
    row.FieldByName("BillCode").SetAsString(code);
    row.FieldByName("BillGUID").SetAsGUID(FixedGUID(uint8_t(id)));
    row.FieldByName("Amount").SetAsCurrency(Currency::FromDouble(12.5 * id));
    row.FieldByName("Qty").SetAsFloat(0.25 * id);
    row.FieldByName("BillDate").SetAsDateTime(EncodeDateTime(2026, 3, id, 10, 30, 0, 0));
    row.FieldByName("Confirmed").SetAsBoolean(id % 2 == 1);
    row.FieldByName("Photo").SetAsString("不写出");
    row.FieldByName("OrgID").SetAsInteger(5);
    row.FieldByName("OrgName").SetAsString("本单位");
    row.FieldByName("Kind").SetAsInteger(id);
    return row;
}

inline TK8CacheItem& AddDetail(TQELCollection& owner, int32_t id, int32_t master, const std::string& name) {
    TK8CacheItem& row = AddRow(owner, tbl_TestItem);
    row.FieldByName("RwID").SetAsInteger(id);
    row.FieldByName("MstrID").SetAsInteger(master);
    row.FieldByName("ItemName").SetAsString(name);
    row.FieldByName("Qty").SetAsFloat(id);
    return row;
}

inline TK8CacheItem& AddCode(TQELCollection& owner, uint32_t tableID, int32_t id, const std::string& code,
                             const std::string& name) {
    TK8CacheItem& row = AddRow(owner, tableID);
    row.FieldByName("RwID").SetAsInteger(id);
    row.FieldByName("StdCode").SetAsString(code);
    row.FieldByName("StdName").SetAsString(name);
    return row;
}

inline TK8CacheItem& AddOrgRow(TQELCollection& owner, int32_t id, const std::string& code, const std::string& name) {
    TK8CacheItem& row = AddRow(owner, tbl_OrgUnit);
    row.FieldByColumnID(orgRwID).SetAsInteger(id);
    row.FieldByColumnID(orgStdCode).SetAsString(code);
    row.FieldByColumnID(orgStdName).SetAsString(name);
    return row;
}

// A folder of its own for one test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() / ("k8_assets_" + std::string(info->test_suite_name()) + "_" +
                                                          info->name() + "_" + GUIDToHex32(CreateGUID()).substr(0, 8));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }
    // The names of the files in the folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace assets_jobs::testkit
