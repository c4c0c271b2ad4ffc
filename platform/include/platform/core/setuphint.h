// Where a fresh database gets what it lacks: the command that installs a
// bill format or a base-data table, for the messages that report them
// missing. The shell knows the modules' setup files and installs the
// finder; without one (tests, a program of its own) no hint is given.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// table: the table that lacks rows; column and value: the row it lacks
// (empty column: any row). Answers the command ("setup budget"), or "".
using TSetupHintFinder =
    std::function<std::string(std::string_view table, std::string_view column, const std::string& value)>;

// Installs the finder (an empty one removes it).
void SetSetupHintFinder(TSetupHintFinder finder);

// The sentence a message ends with: "可用命令“setup budget”安装。", or ""
// when nothing installs it.
std::string SetupHint(std::string_view table, std::string_view column = {}, const std::string& value = {});

}  // namespace platform
