// The rights sweep: on a fresh database after "setup all", every shipped
// menu entry is guarded by a right. A user holding no right is refused each
// entry, before anything opens, with the right's name in the menu's words
// ("没有权限“会计科目”，不能打开；请系统管理员授予这项权限。"); the
// administrator is refused none. Entries that ask a right of their own
// caption keep one right per caption: two captions never share one.
//
// Usage: k8shell_rights_sweep <package folder>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "K8Shell.h"
#include "K8ShellPackages.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/rightskit/menurights.h"
#include "platform/rightskit/rightnames.h"
#include "platform/rightskit/users.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace {

// The person in front of the sweep: every box is read and answered no,
// every modal window closed; what a box said is kept.
class TSweepUser : public platform::IK8UserInteraction {
public:
    std::vector<std::string> Told;

    int MessageBox(const platform::TMessageBoxInfo& box) override {
        Told.push_back(box.Text);
        if (box.Buttons == platform::mbOK) return platform::mrOk;
        return platform::ResultInButtons(platform::mrCancel, box.Buttons) ? platform::mrCancel : platform::mrNo;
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

// Opens the entry as the console does; answers the refusal or the first
// error a box told ("" when it opened).
std::string Navigate(k8shell::TK8Shell& shell, TSweepUser& user, const k8shell::TMenuLine& line) {
    user.Told.clear();
    std::string said;
    try {
        shell.Execute("navigate " + std::to_string(line.Number));
    } catch (const std::exception& e) {
        said = e.what();
    }
    for (const auto& t : user.Told) said += (said.empty() ? "" : "；") + t;
    platform::RunUserStep([] { platform::GetFrameMgr().CloseAll(); });
    return said;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "用法：k8shell_rights_sweep <程序包目录>\n";
        return 2;
    }
    std::ostringstream said;  // what the shell prints; only failures are shown
    k8shell::TK8Shell shell(said);
    TSweepUser user;
    std::unique_ptr<platform::rightskit::TUserStore> users;
    // Each person logs in to the database as the console opens it for them.
    const std::string database =
        (std::filesystem::temp_directory_path() / ("k8_rights_sweep_" + std::to_string(::getpid()) + ".db")).string();
    try {
        shell.SetPackages(k8shell::LoadPackages(argv[1]));
        platform::SetCurrentUser(&user);
        shell.OpenDatabase(database);
        shell.Login("", "");
        shell.Execute("setup all");
        users = std::make_unique<platform::rightskit::TUserStore>(
            platform::CurrentUIContext().Database().shared_from_this());
        users->AddUser("boss", "boss-secret-2026", "", true);
        users->AddUser("clerk", "clerk-secret-2026", "会计");
    } catch (const std::exception& e) {
        std::cerr << "准备失败：" << e.what() << "\n" << said.str();
        return 2;
    }
    int failed = 0;
    auto fail = [&failed](const k8shell::TMenuLine& line, const std::string& why) {
        ++failed;
        std::cout << "失败：" << line.Number << " " << line.Module << "/" << line.Caption << "：" << OneLine(why) << "\n";
    };

    // The user without rights: every entry refused by its right's name,
    // and nothing opened.
    shell.SetUser(users->Find("clerk"));
    users.reset();
    shell.OpenDatabase(database);
    shell.Login("", "");
    const auto lines = shell.MenuLines();
    std::map<int64_t, std::set<std::string>> captionsOfRight;
    for (const auto& line : lines) {
        const int64_t right = line.Entry.Right;
        if (right == 0) {
            fail(line, "菜单项没有权限");
            continue;
        }
        if (platform::rightskit::IsCatalogueMenuRight(right)) captionsOfRight[right].insert(line.Caption);
        const size_t before = platform::OpenForms().size();
        user.Told.clear();
        std::string error;
        try {
            shell.Execute("navigate " + std::to_string(line.Number));
        } catch (const std::exception& e) {
            error = e.what();
        }
        const size_t after = platform::OpenForms().size();
        platform::RunUserStep([] { platform::GetFrameMgr().CloseAll(); });
        // The refusal is the box the person's step shows.
        const std::string name = platform::rightskit::RightName(right);
        const std::string expected = "没有权限“" + (name.empty() ? line.Caption : name) + "”";
        std::string refusal;
        for (const auto& t : user.Told)
            if (t.rfind("没有权限", 0) == 0 && refusal.empty()) refusal = t;
        if (refusal.rfind(expected, 0) != 0 || refusal.find("，不能打开") == std::string::npos ||
            refusal.find("编号") != std::string::npos) {
            std::string all = error;
            for (const auto& t : user.Told) all += (all.empty() ? "" : "；") + t;
            fail(line, "没有权限的用户应被拒绝（" + expected + "…），实际：" + (all.empty() ? "打开了" : all));
        } else if (after != before || user.Told.size() != 1) {
            fail(line, "被拒绝前已打开窗口或问了话");
        }
    }
    for (const auto& [right, captions] : captionsOfRight)
        if (captions.size() > 1) {
            std::string all;
            for (const auto& c : captions) all += (all.empty() ? "" : "、") + c;
            ++failed;
            std::cout << "失败：不同的菜单项共用一项权限 " << right << "：" << all << "\n";
        }

    // The administrator: no entry refused for a right (what else an entry
    // says is the menu sweep's).
    shell.SetUser(platform::rightskit::TUserStore(platform::CurrentUIContext().Database().shared_from_this()).Find("boss"));
    shell.OpenDatabase(database);
    shell.Login("", "");
    const auto adminLines = shell.MenuLines();
    if (adminLines.size() != lines.size()) {
        ++failed;
        std::cout << "失败：管理员的菜单有 " << adminLines.size() << " 项，没有权限的用户的有 " << lines.size() << " 项\n";
    }
    for (const auto& line : adminLines)
        if (const std::string told = Navigate(shell, user, line); told.find("没有权限") != std::string::npos)
            fail(line, "管理员被拒绝：" + told);
    platform::SetCurrentUser(nullptr);
    platform::RunUserStep([] { platform::GetFrameMgr().CloseAll(); });
    std::error_code ignored;
    std::filesystem::remove(database, ignored);
    std::cout << "菜单项 " << lines.size() << " 个：" << failed << " 个失败\n";
    return failed ? 1 : 0;
}
