// The data-diagnosis list: the checks of stored data an administrator can
// run, and for some repair, with the outside diagnosis tool.
//
// An item is a class derived from TDiagnoseBaseItem answering five class
// functions: its identifier, caption, description (lines separated by CR LF),
// the service that owns the data and whether a repair is offered. The items
// only describe; the checks and repairs themselves are the tool's and the
// owning service's, nothing here runs them. A module registers its items when
// it loads and withdraws them when it unloads:
//
//     DgnsItemRegSelf(DiagnoseItemClass<TMyCheckDgns>(), true);
//     ...
//     DgnsItemRegSelf(DiagnoseItemClass<TMyCheckDgns>(), false);
//
// or, the same with one object in the unit's source:
//
//     const platform::TDiagnoseItemsRegistrar<TMyCheckDgns, TMyOtherDgns> kDiagnoseItems;
//
// The list keeps the order of registration. Registering a class again
// changes nothing; another class with an identifier already taken is refused
// with EQELException naming both items, and the list stays as it was.
// Withdrawing a class that is not listed changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform {

class TDiagnoseBaseItem {
public:
    virtual ~TDiagnoseBaseItem() = default;
    virtual int DgnsID() const = 0;
    virtual std::string DgnsCaption() const = 0;
    virtual std::string DgnsDescription() const = 0;
    virtual uint32_t DgnsOnwerSvcID() const = 0;
    virtual bool DgnsSupRepair() const = 0;
};

// A diagnosis item class as a value: its type and how to make the object
// that answers its class functions.
struct TDiagnoseItemClass {
    std::type_index Type;
    std::unique_ptr<TDiagnoseBaseItem> (*Make)();
};

template <class Item>
TDiagnoseItemClass DiagnoseItemClass() {
    static_assert(std::is_base_of_v<TDiagnoseBaseItem, Item>, "a diagnosis item derives from TDiagnoseBaseItem");
    return {typeid(Item), [] { return std::unique_ptr<TDiagnoseBaseItem>(new Item()); }};
}

// Registers (doRegister true) or withdraws (false) the item class.
void DgnsItemRegSelf(const TDiagnoseItemClass& itemClass, bool doRegister);

// The registered items, in the order of registration. The pointers stay
// valid until their class is withdrawn.
std::vector<const TDiagnoseBaseItem*> DiagnoseItems();

// Registers the classes in order while it lives; withdraws them in the
// same order when it ends.
template <class... Items>
class TDiagnoseItemsRegistrar {
public:
    TDiagnoseItemsRegistrar() { (DgnsItemRegSelf(DiagnoseItemClass<Items>(), true), ...); }
    ~TDiagnoseItemsRegistrar() { (DgnsItemRegSelf(DiagnoseItemClass<Items>(), false), ...); }
    TDiagnoseItemsRegistrar(const TDiagnoseItemsRegistrar&) = delete;
    TDiagnoseItemsRegistrar& operator=(const TDiagnoseItemsRegistrar&) = delete;
};

}  // namespace platform
