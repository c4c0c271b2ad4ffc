// The menu sweep: on a fresh database after "setup all", every menu entry is
// opened on its own, as a person opens it from the console, and every entry
// that stops with an error (an exception, an error or a warning box, a
// question nobody can answer) is reported with what it said. The run fails
// when an entry fails that the list of known failures below does not name.
//
// Usage: k8shell_menu_sweep <package folder>
#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "K8Shell.h"
#include "K8ShellPackages.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"

namespace {

// Entries that fail today, by module title and caption ("模块/标题"); the
// modules' own work empties the list.
const std::set<std::string> kKnownFailures = {
};

// The person in front of the sweep: notices and hints are read, errors and
// warnings are failures, questions are refused, modal windows are closed.
// An entry that starts something (a module's start of use) may ask first:
// a plain question declined is the person's choice, not a fault; a question
// that warns or reports an error is.
class TSweepUser : public platform::IK8UserInteraction {
public:
    std::vector<std::string> Problems;
    std::vector<std::string> Notices;

    int MessageBox(const platform::TMessageBoxInfo& box) override {
        if (box.Buttons != platform::mbOK) {
            if (box.Type == platform::mtError || box.Type == platform::mtWarning) Problems.push_back("问题框：" + box.Text);
            else Notices.push_back("问题框（答否）：" + box.Text);
            return platform::ResultInButtons(platform::mrCancel, box.Buttons) ? platform::mrCancel : platform::mrNo;
        }
        if (box.Type == platform::mtError || box.Type == platform::mtWarning) Problems.push_back(box.Text);
        else Notices.push_back(box.Text);
        return platform::mrOk;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool FileDialog(platform::TFileDialogInfo&) override { return false; }
    bool SelectDirectory(const std::string&, const std::string&, std::string&) override { return false; }
    void ActOnModalForm(platform::TForm& form) override { form.Close(true); }
};

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "用法：k8shell_menu_sweep <程序包目录>\n";
        return 2;
    }
    std::ostringstream said;  // what the shell prints; only failures are shown
    k8shell::TK8Shell shell(said);
    TSweepUser user;
    std::vector<k8shell::TMenuLine> lines;
    try {
        shell.SetPackages(k8shell::LoadPackages(argv[1]));
        platform::SetCurrentUser(&user);
        shell.OpenDatabase(":memory:");
        shell.Login("", "");
        shell.Execute("setup all");
        lines = shell.MenuLines();
    } catch (const std::exception& e) {
        std::cerr << "准备失败：" << e.what() << "\n" << said.str();
        return 2;
    }
    int failed = 0, known = 0, fixed = 0;
    for (const auto& line : lines) {
        user.Problems.clear();
        std::string error;
        try {
            shell.Execute("navigate " + std::to_string(line.Number));
        } catch (const std::exception& e) {
            error = e.what();
        }
        for (const auto& p : user.Problems) error += (error.empty() ? "" : "；") + p;
        platform::RunUserStep([] { platform::GetFrameMgr().CloseAll(); });
        const std::string name = line.Module + "/" + line.Caption;
        const bool isKnown = kKnownFailures.count(name) > 0;
        if (error.empty()) {
            if (isKnown) {
                ++fixed;
                std::cout << "已能打开（可从已知失败中去掉）：" << line.Number << " " << name << "\n";
            }
            continue;
        }
        if (isKnown) {
            ++known;
            std::cout << "已知失败：" << line.Number << " " << name << "：" << OneLine(error) << "\n";
        } else {
            ++failed;
            std::cout << "失败：" << line.Number << " " << name << "：" << OneLine(error) << "\n";
        }
    }
    platform::SetCurrentUser(nullptr);
    std::cout << "菜单项 " << lines.size() << " 个：" << lines.size() - size_t(failed + known) << " 个打开，" << failed
              << " 个失败，" << known << " 个已知失败";
    if (fixed) std::cout << "，" << fixed << " 个已知失败已能打开";
    std::cout << "\n";
    return failed ? 1 : 0;
}
