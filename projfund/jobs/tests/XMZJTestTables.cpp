/*
 * Supplies tests with table definitions, empty rows and small record sets. A single catalogue of
 * thirteen tables is built on first use, and an XMZJTables object registers it through the
 * registrar it owns. Row helpers look up a table label by ID, so the table has to be registered
 * before they are called. The record set helpers need no table and build their fields by hand.
 */
#include "XMZJTestTables.h"

#include <deque>

#include "K8_Const_XMZJ.h"
#include "K8_TBLB_XMZJ.h"
#include "platform/data/tabledesc.h"

using namespace platform;

namespace xmzjtest {

namespace {

// Base of the row class IDs that Table() hands out.
constexpr uint32_t kFirstLabelClass = 0x7F570000;

class Catalogue {
public:
    // Works in two passes: first all tables and columns are stored, then the definitions that
    // point into them are made.
    Catalogue() {
        using namespace projfund_jobs;
        const struct {
            uint32_t ID;
            const char* Name;
        } upstream[] = {
            {tbl_PactRoll, "JJ_PactRoll"},
            {tbl_ProjReqRoll, "JJ_ProjReqRoll"},
            {tbl_JJ_ContractRoll_H, "JJ_ContractRoll_H"},
            {tbl_JJ_ContractRoll_I, "JJ_ContractRoll_I"},
            {tbl_JJ_Contract_H, "JJ_Contract_H"},
            {tbl_JJ_PayApply_H, "JJ_PayApply_H"},
            {tbl_JJ_PayApply_I, "JJ_PayApply_I"},
            {tbl_JJ_TgtProjIvstPlan_H, "JJ_TgtProjIvstPlan_H"},
            {tbl_JJ_TgtProjIvstPlan_I, "JJ_TgtProjIvstPlan_I"},
            {tbl_JJ_MoneyApply_H, "JJ_MoneyApply_H"},
            {tbl_JJ_MoneyApply_I, "JJ_MoneyApply_I"},
            {tbl_JJ_ProjTgt_H, "JJ_ProjTgt_H"},
            {tbl_JJ_ProjTgt_I, "JJ_ProjTgt_I"},
        };
        for (const auto& t : upstream) {
            std::vector<TQELColumnLabelData> columns{Int(1, "RwID", cfRowID | cfKey), Int(2, "MstrID"),
                                                     Int(4, "Year"), Text(6, "BillCode"),
                                                     Column(15, "BillDate", dtDateTime, 0), Int(32, "OwnerID")};
            // Adds 32 float columns, C33 to C64. Together with the six columns above they cover
            // each column ID that the selection lists use for these tables, including keys and
            // links such as 37 and 42.
            for (int16_t id = 33; id <= 64; ++id) columns.push_back(Float(id, Name("C" + std::to_string(id))));
            Table(t.ID, t.Name, std::move(columns));
        }
        // tables_ and columns_ are filled in step, so index i is the same table in both. Each
        // definition points at these elements instead of copying them, so neither container may
        // change afterwards.
        for (size_t i = 0; i < tables_.size(); ++i)
            defs_.push_back(TQELTableDef{&tables_[i], std::span<const TQELColumnLabelData>(columns_[i])});
    }

    std::span<const TQELTableDef> Defs() const { return defs_; }

private:
    // Keeps the text alive for the label that uses it. Appending to a deque leaves existing
    // strings in place, so pointers returned earlier stay valid; a growing vector could move short
    // strings and break them.
    const char* Name(std::string name) { return names_.emplace_back(std::move(name)).c_str(); }

    static TQELColumnLabelData Column(int16_t id, const char* name, uint8_t type, uint8_t flags) {
        TQELColumnLabelData c{};
        c.Name = name;
        c.Caption = name;
        c.DefaultValue = "";
        c.Text4 = "";
        c.ColumnID = id;
        c.Length = type == dtString ? 200 : 8;
        c.Decimals = type == dtFloat ? 2 : 0;
        c.DataType = type;
        // Every column is marked as stored on top of the flags passed in. RwID, for example, ends
        // up with cfRowID, cfKey and cfStored.
        c.Flags = uint8_t(flags | cfStored);
        return c;
    }
    static TQELColumnLabelData Int(int16_t id, const char* name, uint8_t flags = 0) {
        return Column(id, name, dtInteger, flags);
    }
    static TQELColumnLabelData Text(int16_t id, const char* name) { return Column(id, name, dtString, 0); }
    static TQELColumnLabelData Float(int16_t id, const char* name) { return Column(id, name, dtFloat, 0); }

    void Table(uint32_t id, const char* name, std::vector<TQELColumnLabelData> columns) {
        TQELTableLabelData t{};
        t.TableName = name;
        t.Caption = name;
        t.TableID = id;
        // size() is read before the push, so it is this table's index. The first table gets
        // 0x7F570001, the second 0x7F570003, which keeps the IDs distinct.
        t.RowClassID = kFirstLabelClass + 2 * uint32_t(tables_.size()) + 1;
        t.Kind = tkBill;
        tables_.push_back(t);
        columns_.push_back(std::move(columns));
    }

    std::deque<std::string> names_;
    std::deque<TQELTableLabelData> tables_;
    std::deque<std::vector<TQELColumnLabelData>> columns_;
    std::vector<TQELTableDef> defs_;
};

const Catalogue& TheCatalogue() {
    // Built once, at the first call, and kept until the program ends, so the spans handed to
    // registrars stay valid across tests.
    static const Catalogue catalogue;
    return catalogue;
}

}  // namespace

XMZJTables::XMZJTables()
    : registrar_(std::make_unique<TTableCatalogueRegistrar>(TheCatalogue().Defs(), 1)) {}

XMZJTables::~XMZJTables() = default;

// The module's own tables come first, then the catalogue's. An ID present in both would appear
// twice.
std::vector<uint32_t> TestTableIDs() {
    std::vector<uint32_t> ids;
    for (const TQELTableDef& def : projfund_jobs::XMZJTableDefs()) ids.push_back(def.Table->TableID);
    for (const TQELTableDef& def : TheCatalogue().Defs()) ids.push_back(def.Table->TableID);
    return ids;
}

std::unique_ptr<TK8CacheItem> NewRow(uint32_t tableID) { return TableLabelByID(tableID).CreateEmptyCacheItem(); }

std::unique_ptr<TK8CacheItem> OwnedRow(uint32_t tableID, int32_t owner) {
    auto row = NewRow(tableID);
    // The table needs a column 32, which is OwnerID in the catalogue's tables.
    row->FieldByColumnID(32).SetAsInteger(owner);
    return row;
}

IQELRecordSet ProjectRecordSet(const std::vector<ProjectRow>& rows) {
    auto rs = TQELRecordSet::Create();
    rs->AddField("RwID", dtInteger);
    rs->AddField("StdCode", dtString, 60);
    rs->AddField("StdName", dtString, 60);
    rs->AddField("PrntCode", dtString, 200);
    // Values go in by position and must follow the AddField order above; Path fills PrntCode. With
    // no rows the result still has its four fields.
    for (const ProjectRow& r : rows) rs->AppendRow({Variant(r.RwID), Variant(r.Code), Variant(r.Name), Variant(r.Path)});
    return rs;
}

IQELRecordSet BankRollRecordSet(const std::vector<BankRow>& rows) {
    // The order must match Amounts: its first value lands in XM_NCYE, its sixth in XM_YE.
    static const char* const amountFields[6] = {"XM_NCYE", "XM_NCSK", "XM_NCFK", "XM_JF", "XM_DF", "XM_YE"};
    auto rs = TQELRecordSet::Create();
    rs->AddField("ProjectID", dtInteger);
    rs->AddField("ProjectName", dtString, 60);
    for (const char* f : amountFields) rs->AddField(f, dtFloat);
    for (const BankRow& r : rows) {
        std::vector<Variant> values{Variant(r.ProjectID), Variant(r.ProjectName)};
        // Two leading values plus six amounts give the eight values that the eight fields expect.
        for (double a : r.Amounts) values.emplace_back(a);
        rs->AppendRow(values);
    }
    return rs;
}

}  // namespace xmzjtest
