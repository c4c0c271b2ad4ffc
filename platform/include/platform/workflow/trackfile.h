// Workflows declared in a JSON file:
//
//     {"workflows": [{"id": 1, "name": "询价审批", "bill": -1,
//       "nodes": [{"id": 1, "caption": "审批", "kind": -1, "mode": 1,
//                  "actions": [{"id": 11, "caption": "同意", "line": 101}]},
//                 {"id": 2, "caption": "归档"}],
//       "lines": [{"id": 101, "from": 1, "to": 2}]}]}
//
// "kind", "mode", "caption" and "actions" may be left out (0, 0, "", none).
#pragma once

#include <string>
#include <vector>

#include "platform/workflow/track.h"

namespace platform::workflow {

// Raises EQELException naming the file and what is wrong with it.
std::vector<TWorkflowDef> WorkflowsFromText(const std::string& text, const std::string& fileName);
std::vector<TWorkflowDef> WorkflowsFromFile(const std::string& path);

}  // namespace platform::workflow
