// The plan lists of the audit, summary and approval-reporting screens as
// levels. The list job answers flat items:
//   - a summary plan: JHZYBH set, DWBH empty;
//   - a unit: DWBH set, JHZYBH empty; HZJHBH names the summary plan it
//     belongs to (empty: a unit of its own, as the audit screen lists them);
//   - a unit's plan: JHZYBH and DWBH set, HZJHBH as its unit's.
// A summary plan's sub-items are its units, a unit's sub-items its plans.
#pragma once

#include <string>
#include <vector>

#include "K8_Frame_YKJHBase.h"
#include "K8_job_JZZF.h"

namespace treasury_client {

// Summary plans (with their units) and units of their own, in list order.
std::vector<TYKJHListNode> YKJHSummaryLevels(const treasury_jobs::TYKJHTreeJob& list);

// The plans of the unit unitKey inside the summary plan summaryKey (an
// empty summaryKey: the unit of its own).
std::vector<treasury_jobs::TTreeNodeData> YKJHUnitPlans(const std::vector<TYKJHListNode>& levels,
                                                        const std::string& summaryKey, const std::string& unitKey);

// The text key a tree node carries ("" when none).
std::string YKJHNodeKey(const platform::TTreeNode* node);

// The list form of numbers in SQL texts: " 'a',  'b' " (each number
// quoted, all but the last followed by ", "); empty for no numbers.
std::string YKJHNumberList(const std::vector<std::string>& numbers);

}  // namespace treasury_client

namespace treasury_client {

// Fills tree with the summary plans of the list: a root captioned with the
// list's TreeText4, the summary plans on level 1 (key: plan number) and
// under each the units whose plans it holds (key: unit code). codeInText:
// a summary plan's text is its code, a blank and its name (else its name);
// unitsByCode: a unit goes under the node of the unit whose code is its own
// without the last three characters, when that node is among the children
// of the summary plan. Answers the root.
platform::TTreeNode& YKJHBuildSummaryTree(platform::TTreeView& tree, const treasury_jobs::TYKJHTreeJob& list,
                                          bool codeInText, bool unitsByCode);

}  // namespace treasury_client
