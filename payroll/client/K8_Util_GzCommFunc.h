// Helper functions of the payroll screens: folder texts, moving field items
// between list boxes, the department tree, the questions to the payroll data
// module (category list, current category, field collections), the
// payroll service's wage items, and the year, period and
// scheme lists of the dialogs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/collection.h"
#include "platform/sql/recordset.h"

namespace platform {
class TK8UIContext;
class TK8CacheItem;
class TListBox;
class TTreeView;
class TComboBox;
}

namespace payroll_client {

class TFieldCollection;

// The path with a trailing folder separator added when missing; empty stays empty.
std::string FormatPath(const std::string& path);
// The program's folder, ending in the separator.
std::string CurrPath();

// Swaps the selected item with the one offset places away when that index exists, and selects it.
void DestObjUpOrDown(platform::TListBox& list, int offset);
// Moves the selected field item (an item whose object is a TFieldItem*) into
// the other list (text = caption), then selects the same index or the last.
void MoveSingleItem(platform::TListBox& from, platform::TListBox& to);
// Adds every field item of from to to, then clears from.
void MoveAllItem(platform::TListBox& from, platform::TListBox& to);

// The department tree: root "所有部门", each department as its code, two
// blanks and its name under its parent (rows of JC_BM: code tree by StdCode
// and PrntCode); leaf image 9, parent image 8, selected image 7. Node data:
// the department row (not owned).
void BuildBmInfosTree(const platform::TQELCollection& departments, platform::TTreeView& tree);

// The data module's answers (not owned by the caller; nullptr / empty without payroll).
const platform::TQELCollection* GetGzLbList();
platform::TK8CacheItem* GetCurrGzLb();
TFieldCollection* GetPfFieldCollection();
TFieldCollection* GetEmFieldCollection();
TFieldCollection* GetUnionFieldCollection();
void RefreshGzLbInfo();

// The wage items of a category (rows of Gz_FieldSet) from the payroll service.
std::unique_ptr<platform::TQELCollection> GetGzXmList(platform::TK8UIContext& context, int32_t gzLbID, bool flag1,
                                                      bool flag2);
// The pay-off records of a category (rows of Gz_PayOffRec) from the payroll
// service: of a year (0: all years), at most count of them (0: all), with
// the condition the asker passes (the pay-off wizard its scheme's key).
std::unique_ptr<platform::TQELCollection> GetPayOffRec(platform::TK8UIContext& context, int32_t gzLbID,
                                                       const std::string& condition, int32_t year, int32_t count);
// An integer column of a row (a category, a pay-off record); null reads as 0.
int GzRowInt(platform::TK8CacheItem& row, int16_t column);
// Years from the category's current year down to its start year; the first selected.
void AddYearList(platform::TK8CacheItem& category, platform::TComboBox& combo);
// The category's periods of a year: from the start period in the start year
// (else 1) to the current period in the current year (else the periods per year).
void GetPeriodRange(platform::TK8CacheItem& category, int year, int& from, int& to);
// Those periods from the last down to the first; the first item selected.
void AddPeriodList(platform::TK8CacheItem& category, int year, platform::TComboBox& combo);
// The names of the option items of the type; only those whose 64-bit key
// equals key when key is not 0.
void AddFaList(platform::TK8UIContext& context, int32_t infoType, platform::TComboBox& combo, int64_t key);

// The rows of a statement the payroll service runs.
platform::IQELRecordSet GzRunQuery(const std::string& sql);

}  // namespace payroll_client
