/*
 * Supports the payroll screens with list box moves, a department tree, data requests and combo box
 * filling. Questions about the current payroll go out as atom objects through DoFilterObject, and
 * the answer is read back from the same atom. Rows from the payroll service come through a request
 * that is filled, executed and then read, in that order. The year and period lists are worked out
 * from the columns of a category row, with GzRowInt turning null into 0.
 */
#include "K8_Util_GzCommFunc.h"

#include <any>
#include <filesystem>
#include <map>

#include "K8_Util_GzComm.h"
#include "K8_Util_GzFilter.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/controls.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;

std::string FormatPath(const std::string& path) {
    // An empty path must stay empty, because adding a separator would turn it into the root folder
    // "/".
    if (path.empty() || path.back() == '/' || path.back() == '\\') return path;
    return path + "/";
}

std::string CurrPath() {
    std::error_code ec;
    // The error_code form does not throw when the link cannot be read; the working directory then
    // stands in for the program's folder.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return FormatPath(ec ? std::filesystem::current_path().string() : exe.parent_path().string());
}

void DestObjUpOrDown(platform::TListBox& list, int offset) {
    const int from = list.ItemIndex();
    const int to = from + offset;
    // With nothing selected, from is negative. Moving the first item up gives 0 + -1 = -1, so both
    // ends of the list are left unchanged.
    if (from < 0 || to < 0 || to >= int(list.Items.size())) return;
    std::swap(list.Items[size_t(from)], list.Items[size_t(to)]);
    list.SetItemIndex(to);
}

namespace {

TFieldItem* GzListFieldItem(const platform::TListItemData& item) {
    // The pointer form of any_cast gives nullptr on a mismatch instead of throwing. The stored
    // type must be exactly TFieldItem*: a pointer stored as a derived class does not match.
    if (const auto* f = std::any_cast<TFieldItem*>(&item.Object)) return *f;
    return nullptr;
}

}  // namespace

void MoveSingleItem(platform::TListBox& from, platform::TListBox& to) {
    const int index = from.ItemIndex();
    if (index < 0 || index >= int(from.Items.size())) return;
    TFieldItem* field = GzListFieldItem(from.Items[size_t(index)]);
    if (!field) return;
    to.AddItem(field->Data.Caption, field);
    from.Items.erase(from.Items.begin() + index);
    if (from.Items.empty()) {
        from.SetItemIndex(-1);
        return;
    }
    // The next item has moved into the freed index, so that index stays selected. After removing
    // index 2 of three items, min(2, 1) selects the new last item.
    from.SetItemIndex(std::min(index, int(from.Items.size()) - 1));
}

void MoveAllItem(platform::TListBox& from, platform::TListBox& to) {
    for (const auto& item : from.Items)
        if (TFieldItem* field = GzListFieldItem(item)) to.AddItem(field->Data.Caption, field);
    from.Clear();
}

// Builds the tree in one pass, so a parent row must come before its children in departments; a row
// whose parent has not been met yet goes under the root.
void BuildBmInfosTree(const platform::TQELCollection& departments, platform::TTreeView& tree) {
    tree.BeginUpdate();
    tree.Clear();
    platform::TTreeNode& root = tree.AddChild(nullptr, "所有部门");
    root.ImageIndex = 8;
    root.SelectedIndex = 7;
    std::map<int32_t, platform::TTreeNode*> byID;
    for (platform::TQELBase* item : departments) {
        auto* row = dynamic_cast<platform::TK8CacheItem*>(item);
        if (!row) continue;
        // The parent is the identifier before the row's own in its path "|1|3|".
        platform::TTreeNode* parent = &root;
        const auto path = platform::SplitString(row->FieldByName("PrntCode").AsString(), '|');
        std::vector<int32_t> ids;
        for (const auto& part : path)
            if (int id = 0; platform::TryStrToInt(part, id)) ids.push_back(id);
        // The path "|1|3|" gives the ids 1 and 3, so department 3 looks up 1. A path with a single
        // id has no parent entry and stays under the root.
        if (ids.size() >= 2)
            if (auto it = byID.find(ids[ids.size() - 2]); it != byID.end()) parent = it->second;
        auto& node = tree.AddChild(parent, row->FieldByName("StdCode").AsString() + "  " +
                                               row->FieldByName("StdName").AsString(),
                                   row);
        node.ImageIndex = 9;
        node.SelectedIndex = 7;
        // Each department starts with the leaf image and changes to the parent image once it
        // receives a child.
        if (parent != &root) parent->ImageIndex = 8;
        byID[row->FieldByName("RwID").AsInteger()] = &node;
    }
    tree.EndUpdate();
}

const platform::TQELCollection* GetGzLbList() {
    TGzGetGzLbInfoAtom atom;
    platform::DoFilterObject(atom, 1);
    return atom.GzLbList;
}

platform::TK8CacheItem* GetCurrGzLb() {
    TGzGetGzLbInfoAtom atom;
    platform::DoFilterObject(atom, 1);
    return atom.CurrGzLb;
}

namespace {

// Atom must be default constructible and have a Fields member; the three getters below differ only
// in the atom type they send.
template <class Atom>
TFieldCollection* AskGzFields() {
    Atom atom;
    platform::DoFilterObject(atom, 1);
    return atom.Fields;
}

}  // namespace

TFieldCollection* GetPfFieldCollection() { return AskGzFields<TGetPfFieldCollection>(); }
TFieldCollection* GetEmFieldCollection() { return AskGzFields<TGetEmFieldCollection>(); }
TFieldCollection* GetUnionFieldCollection() { return AskGzFields<TGetUnionFieldCollection>(); }

void RefreshGzLbInfo() {
    TGzRefreshGzLbInfotom atom;
    platform::DoFilterObject(atom, 0);
}

std::unique_ptr<platform::TQELCollection> GetGzXmList(platform::TK8UIContext&, int32_t gzLbID, bool flag1,
                                                      bool flag2) {
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzXmSetJob>(pj::jm_GzXmSet_List);
    job.Data.GzLbID = gzLbID;
    job.Data.Flag1 = flag1;
    job.Data.Flag2 = flag2;
    request.Execute();
    auto rows = std::make_unique<platform::TQELCollection>();
    // Without a record set the caller gets an empty collection, not nullptr.
    if (job.RecordSet()) platform::TableLabelByID(pj::tbl_Gz_FieldSet).LoadCacheItems(*job.RecordSet(), *rows);
    return rows;
}

std::unique_ptr<platform::TQELCollection> GetPayOffRec(platform::TK8UIContext&, int32_t gzLbID,
                                                       const std::string& condition, int32_t year, int32_t count) {
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGetPayOffRecInfoJob>(pj::jm_GetPayOffRec_List);
    job.Data.GzLbID = gzLbID;
    job.Data.GzYear = year;
    job.Data.RecCount = count;
    job.Data.Condition = condition;
    request.Execute();
    auto rows = std::make_unique<platform::TQELCollection>();
    if (job.RecordSet()) platform::TableLabelByID(pj::tbl_Gz_PayOffRec).LoadCacheItems(*job.RecordSet(), *rows);
    return rows;
}

int GzRowInt(platform::TK8CacheItem& row, int16_t column) {
    auto f = row.FieldByColumnID(column);
    return f.IsNull() ? 0 : f.AsInteger();
}

void AddYearList(platform::TK8CacheItem& category, platform::TComboBox& combo) {
    combo.Clear();
    // A current year of 2024 and a start year of 2022 list 2024, 2023, 2022, so index 0 is the
    // current year.
    for (int y = GzRowInt(category, pj::gzlbGzYear); y >= GzRowInt(category, pj::gzlbStartYear); --y)
        combo.AddItem(std::to_string(y));
    if (combo.Count() > 0) combo.SetItemIndex(0);
}

// Suppose payroll starts in 2022 period 4, stands at 2024 period 5 and has 12 periods a year. Then
// 2022 gives 4 to 12, 2023 gives 1 to 12 and 2024 gives 1 to 5. If the start and current year are
// the same, both limits apply.
void GetPeriodRange(platform::TK8CacheItem& category, int year, int& from, int& to) {
    from = year == GzRowInt(category, pj::gzlbStartYear) ? GzRowInt(category, pj::gzlbStartPeriod) : 1;
    to = year == GzRowInt(category, pj::gzlbGzYear) ? GzRowInt(category, pj::gzlbGzPeriod)
                                                   : GzRowInt(category, pj::gzlbPeriodCount);
}

void AddPeriodList(platform::TK8CacheItem& category, int year, platform::TComboBox& combo) {
    int from = 0, to = 0;
    GetPeriodRange(category, year, from, to);
    combo.Clear();
    for (int p = to; p >= from; --p) combo.AddItem(std::to_string(p));
    // When from is greater than to, the loop adds nothing and there is no item to select.
    if (combo.Count() > 0) combo.SetItemIndex(0);
}

// Unlike the year and period lists, this one sets no selection after filling, so the caller has to
// choose an item.
void AddFaList(platform::TK8UIContext& context, int32_t infoType, platform::TComboBox& combo, int64_t key) {
    combo.Clear();
    for (const auto& item : context.GetAppOptInfoProvider().ItemsOfType(infoType))
        if (key == 0 || item.IntValue == key) combo.AddItem(item.Key);
}

platform::IQELRecordSet GzRunQuery(const std::string& sql) {
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzQueryJob>(pj::jm_GzQuery_Open);
    job.Data.SqlText = sql;
    request.Execute();
    // The record set is taken from the job while the request that holds the job still exists. It
    // is passed on untested, whereas the list functions above check theirs before loading rows.
    return job.RecordSet();
}

}  // namespace payroll_client
