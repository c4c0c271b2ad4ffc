// What the treasury's base-data list and detail screens share: the
// organisation root of the lists, the new row's unit, the mnemonic of a
// name, the entry order of the payee accounts and labelled edits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ctlpack/pinyin.h"
#include "platform/screens/basedataframes.h"

namespace treasury_client {

// The pinyin initials of a name cut to 25 characters.
using platform::ctlpack::MnemonicOf;

// The list's tree: one root node "code name" of the login unit (its row ID
// as data, image 9, marked as having children when its level is above 0);
// remembers the code as the supply's current organisation code. Raises
// "获得当前登录组织机构单位代码时出错！" when the unit is not in the table.
void BuildLoginOrgRoot(platform::TFrmComplexSupply& supply);

// Sets OrgID, OrgName and OrgCode of a new row from the unit of the
// selected tree node; answers false (nothing set) without a node or unit.
bool SetNewRowOrg(platform::TFrmComplexSupply& supply, platform::TQELCacheItemVisitor& row, const char* orgIDName,
                  const char* orgCodeName, const char* orgNameName);

// One more than the largest whole-number value of the column among the
// rows (texts that are no whole number are ignored); 1 when there is none.
int64_t NextEntryOrder(const std::vector<platform::TK8CacheItem*>& rows, const char* columnName);

// A label with the caption and an edit after it, on parent.
platform::TEdit& AddLabeledEdit(platform::TControl& parent, const std::string& name, const std::string& caption,
                                int maxLength = 0);

// The column ID of a named column of the row's table (raises when absent).
int16_t ColumnIDOf(const platform::TK8CacheItem& row, const char* name);

}  // namespace treasury_client
