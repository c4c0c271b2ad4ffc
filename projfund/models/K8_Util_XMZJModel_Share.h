// What the project-funds bill models share beyond their common base: the
// registration of a unit's models once per load, and the patterns the
// members follow (year from the bill date, refilling the detail rows after
// a selection, reference triples, search conditions, limit checks against
// the money control, and amounts read back by SQL).
//
//     const TXMZJModelUnit unit("K8_Util_XMZJModel_NewBills",
//                               {TXMZJModelUnit::Entry<TK8XMZJPayContractModel>(), ...});
//     XMZJSetReference(head, {"ProjID", "ProjCode", "ProjName"}, roll, {"ProjID", "ProjCode", "ProjName"});
//     if (XMZJLimitRefused(*this, project, amount, projfund_jobs::mtHTLGS, 0, "...")) return false;
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "K8_Util_XMZJModel.h"

namespace platform {
class TK8CacheItem;
}

namespace projfund_models {

// A member's tables: head and detail (0 = none) and the relation it names
// (-1: the bill format's).
struct TXMZJTables {
    uint32_t Master;
    uint32_t Detail;
    int Relation = -1;
};

// The class answers a member shares: its tables and relation.
template <class Base>
class TXMZJTabledModel : public Base {
public:
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {
        const TXMZJTables t = Tables();
        master = t.Master;
        detail = t.Detail;
        assist = 0;
        return true;
    }
    bool DefDefTableRelation(int& relation) const override {
        const TXMZJTables t = Tables();
        if (t.Relation < 0) return false;
        relation = t.Relation;
        return true;
    }

protected:
    virtual TXMZJTables Tables() const = 0;
};

// The models of one source unit: registered when the unit initialises for
// the first time (for each class in turn ModuleRegSelf, then
// ModelRegSelf(class, true)), unregistered in the same order
// (ModelRegSelf(class, false)) when its last finalization leaves.
class TXMZJModelUnit {
public:
    struct TEntry {
        const char* ClassName;
        std::function<void()> Register;
        std::function<void()> Unregister;
    };
    template <class T>
    static TEntry Entry() {
        return {T::K8ClassName, [] {
                    platform::ModelModuleRegSelf<T>();
                    platform::ModelRegSelf<T>(true);
                },
                [] {
                    platform::ModelRegSelf<T>(false);
                    platform::ModelRegistry().Unregister<T>();
                }};
    }

    TXMZJModelUnit(std::string name, std::vector<TEntry> entries);
    ~TXMZJModelUnit();
    TXMZJModelUnit(const TXMZJModelUnit&) = delete;
    TXMZJModelUnit& operator=(const TXMZJModelUnit&) = delete;

    void Initialize();
    void Finalize();
    int Counter() const { return counter_; }
    const std::string& Name() const { return name_; }
    // The classes in registration order.
    std::vector<std::string> ClassNames() const;

private:
    std::string name_;
    std::vector<TEntry> entries_;
    int counter_ = 0;
};

// The three units of the bill models (K8_Util_XMZJModel_Bills.cpp,
// K8_Util_XMZJModel_NewBills.cpp and the sector edition's
// K8_Util_XMZJModel_UVBills.cpp).
TXMZJModelUnit& XMZJBillsUnit();
TXMZJModelUnit& XMZJNewBillsUnit();
TXMZJModelUnit& XMZJUVBillsUnit();

// A reference as its three columns: identifier, code, name.
using TXMZJRef = std::array<const char*, 3>;

// Year default: the head's year column takes the year of its bill date and
// the head is shown again.
void XMZJYearFromBillDate(TXMZJBusinessModel& model);

// Refilling the detail rows after a selection that brought count rows:
// the rows are reset first when reset is set; with rows, every blank detail
// row (GetValuesZero) is removed and one new row per selected row appended
// and handed to fill with its index; the details are shown again.
void XMZJRefillDetails(TXMZJBusinessModel& model, bool reset, int count,
                       const std::function<void(platform::TK8CacheItem& row, int index)>& fill);

// Copies the reference triple `from` of the source row into the triple `to`
// of the target row (a column either row lacks is skipped).
void XMZJSetReference(platform::TK8CacheItem& target, const TXMZJRef& to, platform::TK8CacheItem& source,
                      const TXMZJRef& from);

// A condition fragment comparing the column with the text: "and Column = 'x' ".
std::string XMZJEqualCondition(const char* column, const std::string& text);
// A condition fragment matching the column's start: "and Column like 'x%' ".
std::string XMZJPrefixCondition(const char* column, const std::string& text);

// The single value of the first row of the SQL call: nothing when the answer
// has no row; a null value counts 0.
std::optional<double> XMZJOpenValue(TXMZJBusinessModel& model, const std::string& sql);
// The same, with nothing also when the call fails (lookups whose failure lets the step pass).
std::optional<double> XMZJTryOpenValue(TXMZJBusinessModel& model, const std::string& sql);
// The first row of the SQL call, nullptr when none or when the call fails.
platform::IQELRecordSet XMZJTryOpenRow(TXMZJBusinessModel& model, const std::string& sql);

// The limit check against the project's money control: shows the message
// when the amount goes over; answers true when the bill is refused (the
// control does not allow going over).
bool XMZJLimitRefused(TXMZJBusinessModel& model, int32_t project, double amount, projfund_jobs::TMoneyCtrlType kind,
                      int32_t year, const std::string& message);

// The head's TotalMoney := the detail rows' Money, rows whose mode column is
// 159 negative; a bill without detail rows keeps its head total.
void XMZJCountTotalMoney(TXMZJBusinessModel& model, const char* mode);

// Field access of the head row by name (raises when the head lacks the column).
platform::TQELPrmtrObjFld XMZJHead(TXMZJBusinessModel& model, std::string_view name);

}  // namespace projfund_models
