// The enumeration list: entries of caption, ID and kind that lists and combo
// boxes offer (depreciation methods are kind 38, ...).
//
// A module registers its default entries with the platform when it loads;
// the installation's dictionary table JC_EnumDict adds entries of any kind
// and may rename a default entry (same ID). The list is read whole from both,
// ordered by ID.
//
//     const platform::TEnumItemsRegistrar methods({{"平均年限法", 195, 38}, {"工作量法", 196, 38}});
//     for (const auto& item : platform::K8EnumItems(ctx, 38)) combo.AddItem(item.Caption, item.ID);
//     auto name = platform::GetDefaultEnumItemByID(176);   // the default entry, or nullopt
//     auto kind = platform::GetDefaultEnumFamilyByID(195);  // 38
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class TK8UIContext;

struct TK8EnumItem {
    std::string Caption;
    int32_t ID = 0;
    int32_t Kind = 0;
    friend bool operator==(const TK8EnumItem&, const TK8EnumItem&) = default;
};

// Registers default entries for the lifetime of the object; an ID registered
// twice raises EQELException naming it.
class TEnumItemsRegistrar {
public:
    TEnumItemsRegistrar(std::initializer_list<TK8EnumItem> items);
    ~TEnumItemsRegistrar();
    TEnumItemsRegistrar(const TEnumItemsRegistrar&) = delete;
    TEnumItemsRegistrar& operator=(const TEnumItemsRegistrar&) = delete;

private:
    std::vector<int32_t> ids_;
};

// A dictionary a module keeps in its own code, held by codes: a bill's
// red/blue flag (0 蓝字, 1 红字, 2 已红冲), a purchase line's pipe state. A
// column bound to the kind by code (tbl_EnumDict, enumCode) shows the
// caption of its code and is chosen by caption, as a dictionary the
// installation keeps in JC_EnumDict; rows of JC_EnumDict of the same kind
// and code rename an entry. A kind registered again with the same entries
// is kept once; with other entries it raises EQELException naming the kind.
struct TK8CodedEnumItem {
    std::string Code;
    std::string Caption;
    friend bool operator==(const TK8CodedEnumItem&, const TK8CodedEnumItem&) = default;
};

class TCodedEnumItemsRegistrar {
public:
    TCodedEnumItemsRegistrar(int32_t kind, std::vector<TK8CodedEnumItem> items);
    ~TCodedEnumItemsRegistrar();
    TCodedEnumItemsRegistrar(const TCodedEnumItemsRegistrar&) = delete;
    TCodedEnumItemsRegistrar& operator=(const TCodedEnumItemsRegistrar&) = delete;

private:
    int32_t kind_;
};

// The coded entries of a kind, in registration order (none: empty).
std::vector<TK8CodedEnumItem> DefaultCodedEnumItems(int32_t kind);

// The default entry of the ID, without the dictionary table.
std::optional<TK8EnumItem> GetDefaultEnumItemByID(int32_t id);
// Lookups over the default entries alone (the dictionary table's renames do
// not count): the caption of the ID, "" when none is registered; the ID of
// the entry with exactly this caption, the lowest when several share it, 0
// when none; the kind of the ID, 0 when none is registered.
std::string GetDefaultEnumNameByID(int32_t id);
int32_t GetDefaultEnumIDByName(const std::string& caption);
int32_t GetDefaultEnumFamilyByID(int32_t id);
// The default entries of one kind, by ID (without the dictionary table).
std::vector<TK8EnumItem> DefaultEnumItems(int32_t kind);
// Defaults and JC_EnumDict rows of the context's database, by ID.
std::vector<TK8EnumItem> K8EnumList(TK8UIContext& context);
// The entries of one kind, by ID.
std::vector<TK8EnumItem> K8EnumItems(TK8UIContext& context, int32_t kind);

}  // namespace platform
