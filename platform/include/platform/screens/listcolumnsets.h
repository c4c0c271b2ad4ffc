// Column sets over a list and the grid bound to them.
//
// A column-set group (TCustomCtrlColumnSets) owns its column sets
// (TCustomCtrlColumnSet), each of which answers the text of one grid column
// in the group's current row. A group over a list of rows also offers the
// list interface (IQELListColumnSets): it connects to a grid that offers the
// grid binding (IQELGridBinding), tells it which column set each grid column
// shows and which rows came and went, and moves its current row as the grid
// asks. TColumnSetGrid is such a grid: a headless grid with one header row
// whose data rows are the list's rows.
//
//     TColumnSetGrid grid(&frame, "PriceGrid");
//     sets.ConnectToCtrl(&grid, 0);        // binds the grid's columns to the sets
//     sets.SetRecordSet(rows);             // the grid gets a row per record
//     grid.SelectRow(2);                   // a person picks the third row: Moving
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/guid.h"
#include "platform/screens/gridview.h"

namespace platform {

// Flags of a column set's attributes (bit 1 << flag).
enum TQELCtrlColumnSetFlag : uint8_t {
    ccsfReadOnly = 0,  // the column is shown only: a bound grid keeps its cells read-only
};

class TCustomCtrlColumnSets;

// One column of a group: its attributes and the text of the current row.
class TCustomCtrlColumnSet {
public:
    explicit TCustomCtrlColumnSet(TCustomCtrlColumnSets& owner) : owner_(&owner) {}
    virtual ~TCustomCtrlColumnSet() = default;
    TCustomCtrlColumnSet(const TCustomCtrlColumnSet&) = delete;
    TCustomCtrlColumnSet& operator=(const TCustomCtrlColumnSet&) = delete;

    TCustomCtrlColumnSets& Owner() const { return *owner_; }
    uint32_t Attributs() const { return attributs_; }
    void SetAttributs(uint32_t attributs) { attributs_ = attributs; }
    bool HasFlag(TQELCtrlColumnSetFlag flag) const { return (attributs_ & (1u << flag)) != 0; }
    static constexpr uint32_t FlagBit(TQELCtrlColumnSetFlag flag) { return 1u << flag; }

    // The text the column shows in the group's current row.
    virtual std::string CtrlGetText() const = 0;

private:
    TCustomCtrlColumnSets* owner_;
    uint32_t attributs_ = 0;
};

// The base interface of a group: its column count and its column sets.
class IQELCtrlColumnSets {
public:
    virtual int GetCount() const = 0;
    // The column set at index among those made; nullptr outside.
    virtual TCustomCtrlColumnSet* GetColumnSet(int index) const = 0;
    // The index of a column set among those made; -1 for another group's.
    virtual int IndexOfColumnSet(const TCustomCtrlColumnSet* set) const = 0;

protected:
    ~IQELCtrlColumnSets() = default;
};

// A group owning its column sets in the order they were made.
class TCustomCtrlColumnSets : public IQELCtrlColumnSets {
public:
    TCustomCtrlColumnSets() = default;
    virtual ~TCustomCtrlColumnSets() = default;
    TCustomCtrlColumnSets(const TCustomCtrlColumnSets&) = delete;
    TCustomCtrlColumnSets& operator=(const TCustomCtrlColumnSets&) = delete;

    int GetCount() const override { return MadeCount(); }
    TCustomCtrlColumnSet* GetColumnSet(int index) const override {
        return index >= 0 && index < MadeCount() ? items_[size_t(index)].get() : nullptr;
    }
    int IndexOfColumnSet(const TCustomCtrlColumnSet* set) const override {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == set) return int(i);
        return -1;
    }
    int MadeCount() const { return int(items_.size()); }

protected:
    template <class S>
    S& AddColumnSet(std::unique_ptr<S> set) {
        S& made = *set;
        items_.push_back(std::move(set));
        return made;
    }

private:
    std::vector<std::unique_ptr<TCustomCtrlColumnSet>> items_;
};

// The list interface of a group whose rows a grid shows.
class IQELListColumnSets {
public:
    // Binds the group to the control when it offers the grid binding; a
    // control without it is left alone.
    virtual void ConnectToCtrl(TControl* control, int bindStyle) = 0;
    virtual void DisconnectCtrl(TControl* control) = 0;
    // The grid asks to make row index current (accept false: it stays).
    virtual void Moving(TControl* sender, int index, int changeMode, bool& accept) = 0;
    virtual void MoveTo(TControl* sender, int index) = 0;
    virtual bool CanDelete() const = 0;
    virtual int GetItemCount() const = 0;
    virtual int GetCurrentIndex() const = 0;
    // Puts the group on row index for reading, the current row unchanged.
    virtual bool LocateIndex(int index) = 0;

protected:
    ~IQELListColumnSets() = default;
};

// The binding a grid offers a list group.
class IQELGridBinding {
public:
    // The group the grid shows (nullptr: none) and the caller's bind style.
    virtual void ConnectColumnSets(IQELListColumnSets* sets, int bindStyle) = 0;
    // Grid column col shows set (nullptr: nothing).
    virtual void BindColumn(int col, TCustomCtrlColumnSet* set) = 0;
    // Rows first .. last of the list came / went.
    virtual void RowsInserted(int first, int last) = 0;
    virtual void RowsRemoved(int first, int last) = 0;
    // The cells show the list again.
    virtual void Redraw() = 0;

protected:
    ~IQELGridBinding() = default;
};

inline TGUID IID_QELGridBinding() {
    return TGUID{0x1B0108F4, 0x41F5, 0x4BB9, {0x97, 0xC8, 0x9F, 0xED, 0x5D, 0xA3, 0xA2, 0xA1}};
}
inline TGUID IID_QELListColumnSets() {
    return TGUID{0x6008F1E6, 0x9809, 0x4146, {0x91, 0x06, 0x3B, 0x34, 0x86, 0x66, 0x50, 0x05}};
}

// A grid showing a list group: one header row, no fixed column, grid row
// 1 + i for list row i. A person's selection of a row asks the group
// (Moving) and is refused when the group refuses it.
class TColumnSetGrid : public TK8GridView, public IQELGridBinding {
public:
    explicit TColumnSetGrid(TComponent* parent = nullptr, std::string name = {})
        : TK8GridView(parent, std::move(name)) {
        SetFixedCols(0);
        SetColCount(0);
        SetRowCount(1);
        SetFixedRows(1);
        Options |= goRowSelect;
        OnSelectCell = [this](TK8GridView&, int, int row, bool& canSelect) {
            if (sets_ && row >= FixedRows()) sets_->Moving(this, row - FixedRows(), 0, canSelect);
        };
    }
    ~TColumnSetGrid() override {
        if (sets_) sets_->DisconnectCtrl(this);
    }

    IQELListColumnSets* ColumnSetsShown() const { return sets_; }
    int BindStyle() const { return bindStyle_; }
    TCustomCtrlColumnSet* BoundColumn(int col) const {
        return col >= 0 && col < int(bound_.size()) ? bound_[size_t(col)] : nullptr;
    }
    int RedrawCount() const { return redraws_; }

    // A person picks list row index: the cell of its first column becomes
    // current when the group accepts.
    bool SelectRow(int index) { return FocusCell(0, FixedRows() + index); }

    void ConnectColumnSets(IQELListColumnSets* sets, int bindStyle) override {
        sets_ = sets;
        bindStyle_ = bindStyle;
        if (!sets_) bound_.clear();
    }
    void BindColumn(int col, TCustomCtrlColumnSet* set) override {
        if (col < 0) return;
        if (col >= ColCount()) SetColCount(col + 1);
        if (col >= int(bound_.size())) bound_.resize(size_t(col) + 1, nullptr);
        bound_[size_t(col)] = set;
        Columns(col).ReadOnly = set && set->HasFlag(ccsfReadOnly);
    }
    void RowsInserted(int first, int last) override {
        if (last < first) return;
        int at = FixedRows() + std::clamp(first, 0, RowCount() - FixedRows());
        InsertRows(at, last - first + 1);
    }
    void RowsRemoved(int first, int last) override {
        int data = RowCount() - FixedRows();
        first = std::max(first, 0);
        last = std::min(last, data - 1);
        if (last >= first) DeleteRows(FixedRows() + first, last - first + 1);
    }
    void Redraw() override {
        ++redraws_;
        if (!sets_) return;
        int rows = std::min(RowCount() - FixedRows(), sets_->GetItemCount());
        for (int i = 0; i < rows; ++i) {
            sets_->LocateIndex(i);
            for (int c = 0; c < std::min(ColCount(), int(bound_.size())); ++c)
                if (bound_[size_t(c)]) PutCell(c, FixedRows() + i, bound_[size_t(c)]->CtrlGetText());
        }
        int current = sets_->GetCurrentIndex();
        if (current >= 0) sets_->LocateIndex(current);
    }

private:
    IQELListColumnSets* sets_ = nullptr;
    int bindStyle_ = 0;
    std::vector<TCustomCtrlColumnSet*> bound_;
    int redraws_ = 0;
};

}  // namespace platform
