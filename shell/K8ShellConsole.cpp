// Shell commands of the console itself: its main form's desks, the
// synchronisation of the organisation units, and the progress display.
#include <sstream>

#include "K8Shell.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/local/orgunitservice.h"
#include "platform/remote/request.h"
#include "platform/screens/clipboard.h"
#include "platform/screens/consoleuser.h"
#include "platform/screens/mainform.h"
#include "platform/screens/navatoms.h"

namespace k8shell {

using platform::EQELException;

// Creates the main form first and hands the platform a plain pointer to it. mainForm_ keeps
// ownership, so the form has to live as long as the platform may ask for it, and the desk command
// below dereferences it without a check.
void TK8Shell::DefineConsoleCommands() {
    mainForm_ = std::make_unique<platform::TFrmK8Main>();
    platform::SetConsoleMainForm(mainForm_.get());

    Define("desk", "desk [桌面名称]", "列出主控台的桌面（当前的标 *），或切换到一个桌面。", [this](const Args& a) {
        // The name is taken from rest_ and not from a[0], so a desk name with spaces stays whole.
        // Without a name nothing is switched and the list alone is printed; after a switch the
        // star already marks the new desk.
        if (!a.empty() && !mainForm_->ShowDesk(platform::Trim(rest_)))
            throw EQELException("主控台没有桌面“" + platform::Trim(rest_) + "”。");
        std::ostringstream s;
        for (const auto& desk : mainForm_->Desks())
            s << (desk == mainForm_->CurrentDesk() ? "* " : "  ") << desk << "\n";
        Print(s.str());
    });
    Define("notice", "notice <类别> <编号> <类标识> <参数> <入口参数> [分组 标题 服务 [owner] [flags=<数>] [model=<数>]]",
           "向数据模块发出主控台的导航通知（模式 5），如打开单据的通知或不在菜单上的入口；owner：发给登记了该服务入口的数据模块，flags、model：入口的分派标志和模型。",
           [this](const Args& a) {
               RequireLogin();
               // Five words give a bare notice, eight or more describe a menu entry as well. Six
               // or seven are refused because group, caption and service are only read together.
               if (a.size() != 5 && a.size() < 8) throw EQELException("用法：" + commands_["notice"].Usage);
               platform::TQELUINvgtNotifyFilterAtom notice;
               notice.Kind = uint8_t(std::stoi(a[0]));
               notice.RequestCode = std::stoi(a[1]);
               // Read as unsigned with base 0, so hexadecimal works and an identifier with the top
               // bit set, such as 0x80000001, is accepted and stored as a negative number;
               // std::stoi would raise on it.
               notice.ClassID = int32_t(std::stoul(a[2], nullptr, 0));
               notice.Param = std::stoi(a[3]);
               notice.Entry.Param = std::stoi(a[4]);
               if (a.size() >= 8) {
                   notice.Group = notice.Entry.Group = a[5];
                   notice.Caption = notice.Entry.Caption = a[6];
                   notice.Entry.ServiceID = uint32_t(std::stoul(a[7], nullptr, 0));
               }
               for (size_t i = 8; i < a.size(); ++i) {
                   const std::string word = platform::LowerCase(a[i]);
                   if (word == "owner") {
                       // The first entry that has the same service and a data module behind it
                       // supplies the owner. This relies on Entry.ServiceID having been set from
                       // the eighth word above.
                       for (const auto& entry : platform::CollectNavigation())
                           if (entry.Info.ServiceID == notice.Entry.ServiceID && entry.Owner) {
                               notice.Owner = entry.Owner;
                               break;
                           }
                       if (!notice.Owner) throw EQELException("没有数据模块登记服务 " + a[7] + " 的入口。");
                   } else if (word.rfind("flags=", 0) == 0) {
                       notice.Entry.Flags = uint8_t(std::stoi(word.substr(6)));
                   } else if (word.rfind("model=", 0) == 0) {
                       notice.Entry.ModelClassID = uint32_t(std::stoul(word.substr(6), nullptr, 0));
                   } else {
                       throw EQELException("用法：" + commands_["notice"].Usage);
                   }
               }
               bool handled = false;
               // The answer leaves the step through the captured flag, which stays false when no
               // participant takes the notice and then turns into an error.
               platform::RunUserStep([&] { handled = platform::DoFilterObject(notice, 5).Handled; });
               if (!handled) throw EQELException("没有数据模块处理这个导航通知。");
               Print("导航通知已处理。\n");
           });
    Define("orgsync", "orgsync", "同步组织机构：按编码整理各单位的上级、级次和路径。", [this](const Args&) {
        RequireLogin();
        auto request = platform::NewRequestFor(platform::PlatformOrgUnitServiceID, 6);
        // The job stays part of the request and is held by reference, so Changed may be read only
        // after Execute has run.
        auto& job = request.Add<platform::TK8UpdateSysOrgJob>(platform::jm_UpdateSysOrg_Sync);
        job.Data.Param = 0;
        request.Execute();
        Print("组织机构已同步：" + std::to_string(job.Data.Changed) + " 个单位已更新。\n");
    });
    Define("progress", "progress [cancel [文本]]",
           "列出上次列出后显示的进度文字；cancel 文本：取消下一个含该文本的进度步骤（不带文本：撤销）。",
           [this](const Args& a) {
               // A console user is set up on demand, but a user that is already there is kept. It
               // can be of another type, hence the cast and its check.
               if (!user_) UseConsoleUser(noInput_);
               auto* console = dynamic_cast<platform::TConsoleUser*>(user_.get());
               if (!console) throw EQELException("当前用户不显示进度。");
               if (!a.empty()) {
                   if (platform::LowerCase(a[0]) != "cancel")
                       throw EQELException("用法：" + commands_["progress"].Usage);
                   // Cuts the text out of rest_ behind the word itself, so inner spaces survive.
                   // An empty text disarms the cancellation.
                   std::string text = platform::Trim(rest_.substr(rest_.find(a[0]) + a[0].size()));
                   console->CancelProgress(text);
                   Print(text.empty() ? "不再取消进度。\n" : "将取消下一个含“" + text + "”的进度步骤。\n");
                   return;
               }
               std::string s;
               for (const auto& text : console->TakeProgresses()) s += text + "\n";
               if (!console->ArmedProgressCancel().empty())
                   s += "待取消：" + console->ArmedProgressCancel() + "\n";
               Print(s.empty() ? "没有显示进度。\n" : s);
           });
    Define("paste", "paste <文本>", "把文本放到剪贴板上（\\t 制表符，\\n 换行，\\r 回车，\\\\ 反斜杠）。",
           [this](const Args& a) {
               // Starts at the first word within rest_, which keeps repeated spaces that splitting
               // into words would lose.
               std::string text = a.empty() ? std::string() : rest_.substr(rest_.find(a[0]));
               std::string clip;
               for (size_t i = 0; i < text.size(); ++i) {
                   // A backslash at the very end has nothing to escape and is copied as it stands.
                   if (text[i] != '\\' || i + 1 == text.size()) {
                       clip += text[i];
                       continue;
                   }
                   const char c = text[++i];
                   clip += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
                   // An unknown escape keeps its backslash: for \q the line above appends q, and
                   // this one inserts the backslash before it. A doubled backslash is exempt and
                   // yields a single one.
                   if (c != 't' && c != 'n' && c != 'r' && c != '\\') clip.insert(clip.size() - 1, 1, '\\');
               }
               platform::SetClipboardText(clip);
               Print("剪贴板：" + std::to_string(clip.size()) + " 字节。\n");
           });
}

}  // namespace k8shell
