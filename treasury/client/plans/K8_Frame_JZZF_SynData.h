// The data-synchronisation screen: checks or imports a scrambled data file
// of another system into the treasury tables through the module service
// (the importer TSynchronousData), or uploads the reported summary plans
// through the data-export job and, when the server cannot be reached, saves
// the upload text as ".xml" or scrambled ".cps".
//
// The column lists of the plan upload are shared with the approval
// reporting: the 29 plan-header columns and the 22 plan-line columns.
#pragma once

#include <string>
#include <vector>

namespace treasury_client {

extern const char* const ZYColArry[29];
extern const char* const SZColArry[22];
// The two column lists as texts (header columns, line columns).
void SetArryString(std::vector<std::string>& head, std::vector<std::string>& lines);

}  // namespace treasury_client
