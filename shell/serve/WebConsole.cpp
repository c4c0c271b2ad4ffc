// The browser console's sessions and thread (see WebConsole.h).
#include "WebConsole.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "WebEvents.h"
#include "WebRender.h"
#include "platform/billdesign/billdata.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/screens/menus.h"
#include "platform/screens/msgbox.h"

namespace k8shell::serve {

using json = nlohmann::json;
using platform::EQELException;

namespace {

std::string NewToken() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string t;
    for (int i = 0; i < 32; ++i) {
        const unsigned v = rd();
        t += hex[v & 15];
        t += hex[(v >> 4) & 15];
    }
    return t;
}

TReply JsonReply(int status, const json& j) {
    TReply r;
    r.Status = status;
    r.Body = j.dump(-1, ' ', false, json::error_handler_t::replace);
    return r;
}

TReply Refused(int status, const std::string& message) { return JsonReply(status, json{{"error", message}}); }

// The extension of a browser's file name ("" when it has none or an odd
// one): the only part of the name the console keeps.
std::string SafeExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 >= name.size() || name.size() - dot - 1 > 10) return {};
    std::string ext = name.substr(dot + 1);
    for (char c : ext)
        if (!std::isalnum(static_cast<unsigned char>(c))) return {};
    return platform::LowerCase(ext);
}

// A file name an export proposes, made safe to put in the session's folder:
// its last part only, without control characters.
std::string SafeFileName(const std::string& proposed, const std::string& defaultExt) {
    std::string name = proposed;
    const size_t cut = name.find_last_of("/\\");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    std::string clean;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != ':' && c != '*' && c != '?' && c != '"' && c != '<' &&
            c != '>' && c != '|')
            clean += c;
    while (!clean.empty() && (clean[0] == '.' || clean[0] == ' ')) clean.erase(0, 1);
    if (clean.empty()) clean = "导出";
    if (clean.rfind("upload-", 0) == 0) clean = "导出-" + clean;
    if (clean.find('.') == std::string::npos && !defaultExt.empty()) clean += "." + defaultExt;
    return clean;
}

}  // namespace

// ---------------------------------------------------------------- sessions

struct TDialog {
    int Id = 0;
    std::string Kind;  // "box", "input", "open", "save"
    platform::TMessageBoxInfo Box;
    std::string Caption, Prompt, Text, Filter;
    bool Answered = false;
    bool Ok = false;
    int Result = 0;
    std::string Path;
};

class TSession : public TControlIds {
public:
    std::string Token;
    std::string Date, Org;
    std::chrono::steady_clock::time_point LastUse = std::chrono::steady_clock::now();
    bool Ended = false;
    std::map<int, platform::TForm*> Windows;  // by number
    int ActiveWindow = 0;
    std::unique_ptr<TDialog> Dialog;
    TScriptTempFolder Folder;
    std::map<std::string, std::pair<int64_t, uintmax_t>> Seen;  // exports: time and size last offered
    std::map<int, std::string> Downloads;                       // number -> path
    std::vector<int> NewDownloads;
    std::map<int, int> GridTops;
    std::vector<std::string> Notices;  // what navigating printed
    int Uploads = 0;

    int GridTop(const platform::TK8GridView& grid) override {
        auto it = GridTops.find(Id(grid));
        return it == GridTops.end() ? 0 : it->second;
    }
    platform::TForm* Window(int number) {
        auto it = Windows.find(number);
        if (it == Windows.end()) return nullptr;
        const auto open = platform::OpenForms();
        return std::find(open.begin(), open.end(), it->second) != open.end() ? it->second : nullptr;
    }
};

struct TWebConsole::TPending {
    std::promise<TReply> Promise;
    std::shared_ptr<TSession> Session;
    TReply Reply;
    bool Replied = false;  // Reply holds the answer (not the session's state)
    std::string Error;
    void Answer(TReply r) {
        Reply = std::move(r);
        Replied = true;
    }
};

// ---------------------------------------------------------------- the user

// What the screens show reaches the active session's page; its answer comes
// back as a later request, which the waiting loop runs.
class TWebConsole::TWebUser : public platform::IK8UserInteraction {
public:
    explicit TWebUser(TWebConsole& console) : console_(console) {}

    int MessageBox(const platform::TMessageBoxInfo& box) override {
        auto s = console_.active_;
        if (!s || s->Ended) return Fallback(box);
        auto& d = Open(*s, "box");
        d.Box = box;
        Wait(s);
        const bool answered = s->Dialog && s->Dialog->Answered;
        const int result = answered ? s->Dialog->Result : Fallback(box);
        s->Dialog.reset();
        return result;
    }
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
        auto s = console_.active_;
        if (!s || s->Ended) return false;
        auto& d = Open(*s, "input");
        d.Caption = caption;
        d.Prompt = prompt;
        d.Text = value;
        Wait(s);
        const bool ok = s->Dialog && s->Dialog->Answered && s->Dialog->Ok;
        if (ok) value = s->Dialog->Text;
        s->Dialog.reset();
        return ok;
    }
    bool FileDialog(platform::TFileDialogInfo& dialog) override {
        auto s = console_.active_;
        if (!s || s->Ended) return false;
        if (dialog.Save) {
            // The person names the file (a name, no folder); it is written
            // into the session's folder and the page downloads it.
            auto& d = Open(*s, "save");
            d.Caption = dialog.Title.empty() ? "另存为" : dialog.Title;
            d.Text = SafeFileName(dialog.FileName, dialog.DefaultExt);
            d.Filter = dialog.Filter;
            Wait(s);
            const bool ok = s->Dialog && s->Dialog->Answered && s->Dialog->Ok;
            if (ok) {
                const std::string path = s->Folder.Path() + "/" + SafeFileName(s->Dialog->Text, dialog.DefaultExt);
                dialog.FileName = path;
                dialog.Files = {path};
            }
            s->Dialog.reset();
            return ok;
        }
        auto& d = Open(*s, "open");
        d.Caption = dialog.Title.empty() ? "打开" : dialog.Title;
        d.Filter = dialog.Filter;
        Wait(s);
        const bool ok = s->Dialog && s->Dialog->Answered && s->Dialog->Ok;
        if (ok) {
            dialog.FileName = s->Dialog->Path;
            dialog.Files = {s->Dialog->Path};
        }
        s->Dialog.reset();
        return ok;
    }
    bool SelectDirectory(const std::string&, const std::string&, std::string& directory) override {
        auto s = console_.active_;
        if (!s || s->Ended) return false;
        directory = s->Folder.Path();  // what is written there downloads
        return true;
    }
    void ActOnModalForm(platform::TForm& form) override {
        auto s = console_.active_;
        if (!s || s->Ended) {
            form.Close(true);
            return;
        }
        console_.AdoptWindows();
        for (auto& [number, f] : s->Windows)
            if (f == &form) s->ActiveWindow = number;
        console_.WaitUntil([&] { return !form.IsOpen() || s->Ended || console_.Stopping(); });
        if (form.IsOpen()) form.Close(true);
    }

private:
    TDialog& Open(TSession& s, const char* kind) {
        s.Dialog = std::make_unique<TDialog>();
        s.Dialog->Id = ++dialogs_;
        s.Dialog->Kind = kind;
        return *s.Dialog;
    }
    void Wait(const std::shared_ptr<TSession>& s) {
        TDialog* d = s->Dialog.get();
        console_.WaitUntil([&] { return d->Answered || s->Ended || console_.Stopping(); });
    }
    // The answer when nobody can give one: cancel where the box has it, else its default.
    static int Fallback(const platform::TMessageBoxInfo& box) {
        if (platform::ResultInButtons(platform::mrCancel, box.Buttons)) return platform::mrCancel;
        if (platform::ResultInButtons(platform::mrNo, box.Buttons)) return platform::mrNo;
        return box.DefaultResult;
    }
    TWebConsole& console_;
    int dialogs_ = 0;
};

// ---------------------------------------------------------------- the console

TWebConsole::TWebConsole(TK8Shell& shell, std::ostringstream& shellOutput, TConsoleLimits limits)
    : shell_(shell), shellOutput_(shellOutput), limits_(limits), user_(std::make_unique<TWebUser>(*this)) {}

TWebConsole::~TWebConsole() { Stop(); }

void TWebConsole::Start() {
    thread_ = std::thread([this] {
        platform::SetCurrentUser(user_.get());
        Loop();
        // The sessions end with the console: their windows close.
        for (auto& [token, s] : sessions_) {
            s->Ended = true;
            for (auto& [n, f] : s->Windows)
                if (s->Window(n)) platform::RunUserStep([f = f] { f->Close(true); });
        }
        sessions_.clear();
        platform::SetCurrentUser(nullptr);
    });
    timer_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            // Idle sessions are looked for a few times within their limit.
            const auto period = std::clamp<std::chrono::milliseconds>(
                std::chrono::duration_cast<std::chrono::milliseconds>(limits_.IdleTimeout) / 4,
                std::chrono::milliseconds(200), std::chrono::milliseconds(5000));
            timerCv_.wait_for(lock, period);
            if (stopping_) break;
            queue_.push_back([this] { EndIdleSessions(); });
            cv_.notify_all();
        }
    });
}

void TWebConsole::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
    }
    cv_.notify_all();
    timerCv_.notify_all();
    if (timer_.joinable()) timer_.join();
    if (thread_.joinable()) thread_.join();
}

bool TWebConsole::Stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

size_t TWebConsole::SessionCount() const {
    std::lock_guard lock(mutex_);
    return sessionCount_;
}

void TWebConsole::Post(Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    cv_.notify_all();
}

bool TWebConsole::PopTask(Task& task, bool wait) {
    std::unique_lock lock(mutex_);
    if (wait) cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return false;
    task = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

void TWebConsole::RunTask(Task& task) {
    try {
        task();
    } catch (const std::exception& e) {
        if (responder_ && !responder_->Replied) responder_->Error = e.what();
    }
}

void TWebConsole::Loop() {
    Task task;
    while (PopTask(task, true)) {
        RunTask(task);
        AdoptWindows();
        Flush();
        if (Stopping() && queue_.empty()) break;
    }
    // Requests still queued are told the console stopped.
    while (PopTask(task, false)) RunTask(task), Flush();
}

void TWebConsole::WaitUntil(const std::function<bool()>& done) {
    auto outer = active_;
    AdoptWindows();
    Flush();
    Task task;
    while (!done()) {
        if (!PopTask(task, true)) break;  // stopping
        RunTask(task);
        active_ = outer;
        if (outer && !outer->Ended) EnsureLogin(*outer);
        AdoptWindows();
        if (done()) break;
        Flush();
    }
    active_ = outer;
}

void TWebConsole::EnsureLogin(TSession& s) {
    const std::string key = s.Date + "|" + s.Org;
    if (key == loginKey_) return;
    shell_.Login(s.Date, s.Org);
    loginKey_ = key;
}

void TWebConsole::AdoptWindows() {
    const auto open = platform::OpenForms();
    const std::set<platform::TForm*> isOpen(open.begin(), open.end());
    std::set<platform::TForm*> owned;
    for (auto& [token, s] : sessions_) {
        for (auto it = s->Windows.begin(); it != s->Windows.end();)
            if (!isOpen.count(it->second)) it = s->Windows.erase(it);
            else owned.insert(it->second), ++it;
        if (!s->Windows.count(s->ActiveWindow)) s->ActiveWindow = s->Windows.empty() ? 0 : s->Windows.rbegin()->first;
    }
    auto s = active_ ? active_ : (responder_ ? responder_->Session : nullptr);
    if (!s || s->Ended) return;
    for (platform::TForm* f : open)
        if (!owned.count(f)) {
            const int number = ++nextWindow_;
            s->Windows[number] = f;
            s->ActiveWindow = number;
        }
}

void TWebConsole::Flush() {
    if (!responder_) return;
    auto p = std::move(responder_);
    responder_.reset();
    if (!p->Replied) {
        if (p->Session) {
            TReply r;
            r.Body = StateJson(*p->Session, p->Error);
            p->Answer(std::move(r));
        }
        else p->Answer(Refused(p->Error.empty() ? 500 : 400, p->Error.empty() ? "没有回答。" : p->Error));
    }
    p->Promise.set_value(std::move(p->Reply));
}

std::shared_ptr<TSession> TWebConsole::Find(const std::string& token) {
    auto it = sessions_.find(token);
    return it == sessions_.end() || it->second->Ended ? nullptr : it->second;
}

TReply TWebConsole::Submit(const std::string& token, std::function<void(TPending&)> work) {
    auto p = std::make_shared<TPending>();
    auto answer = p->Promise.get_future();
    Post([this, p, token, work = std::move(work)] {
        std::shared_ptr<TSession> s;
        if (!token.empty()) {
            s = Find(token);
            if (!s) {
                responder_ = p;
                p->Answer(Refused(401, "会话不存在或已结束，请重新登录。"));
                return;
            }
            s->LastUse = std::chrono::steady_clock::now();
        }
        auto outer = active_;
        active_ = s;
        responder_ = p;
        p->Session = s;
        struct Restore {
            TWebConsole& c;
            std::shared_ptr<TSession> outer;
            ~Restore() { c.active_ = outer; }
        } restore{*this, outer};
        try {
            if (s) EnsureLogin(*s);
            work(*p);
        } catch (const std::exception& e) {
            // Told with this request's answer, or with the session's next
            // one when a dialog answered this request meanwhile.
            if (responder_ == p) p->Error = e.what();
            else if (s) s->Notices.push_back(e.what());
        }
    });
    if (answer.wait_for(limits_.RequestWait) != std::future_status::ready)
        return Refused(503, "主控台正忙（另一个窗口在等待回答），请稍后再试。");
    return answer.get();
}

// ---------------------------------------------------------------- requests

TReply TWebConsole::Units() {
    return Submit("", [](TPending& p) {
        json units = json::array();
        auto& ctx = platform::CurrentUIContext();
        auto rs = ctx.Database().Query("select StdCode, StdName from Sys_OrgUnit order by abs(LEVEL), StdCode");
        for (rs->First(); !rs->Eof(); rs->Next())
            units.push_back({{"code", rs->Fields(0).AsString()}, {"name", rs->Fields(1).AsString()}});
        p.Answer(JsonReply(200, json{{"units", units}, {"today", platform::DateToStr(platform::Date())}}));
    });
}

TReply TWebConsole::Login(const std::string& date, const std::string& orgCode) {
    return Submit("", [this, date, orgCode](TPending& p) {
        auto s = std::make_shared<TSession>();
        s->Token = NewToken();
        s->Date = date;
        s->Org = orgCode;
        try {
            if (!date.empty()) platform::StrToDate(date);  // a date that is none is refused here
            EnsureLogin(*s);
        } catch (const std::exception& e) {
            p.Answer(Refused(400, std::string("登录失败：") + e.what()));
            return;
        }
        auto& ctx = platform::CurrentUIContext();
        sessions_[s->Token] = s;
        {
            std::lock_guard lock(mutex_);
            sessionCount_ = sessions_.size();
        }
        p.Answer(JsonReply(200, json{{"token", s->Token},
                                     {"login",
                                      {{"date", platform::DateToStr(ctx.GetCurrLoginDate())},
                                       {"org", ctx.GetOrgCode()},
                                       {"orgName", ctx.GetOrgName()},
                                       {"user", ctx.GetCurrUser()}}}}));
    });
}

TReply TWebConsole::Call(const std::string& token, const std::string& op, const json& body) {
    if (token.empty()) return Refused(401, "请求没有会话令牌，请先登录。");
    return Submit(token, [this, op, body](TPending& p) {
        if (op == "state") return;
        // A question or a modal window waits: the session's other windows
        // take nothing until it is answered or closed (as behind a modal
        // window), so that nothing its waiting code holds goes away.
        if (op == "open" || op == "event") {
            TSession& s = *p.Session;
            if (s.Dialog && !s.Dialog->Answered) {
                p.Answer(Refused(409, "请先回答对话框“" + (s.Dialog->Caption.empty() ? s.Dialog->Box.Caption : s.Dialog->Caption) + "”。"));
                return;
            }
            int modal = 0;
            for (auto& [number, f] : s.Windows)
                if (platform::TForm* form = s.Window(number); form && form->IsModal()) modal = number;
            if (modal && (op == "open" || body.value("win", 0) != modal)) {
                p.Answer(Refused(409, "请先关闭模式窗口“" + s.Windows[modal]->Caption() + "”。"));
                return;
            }
        }
        if (op == "menu") return OpMenu(p);
        if (op == "open") return OpOpen(p, body);
        if (op == "event") return OpEvent(p, body);
        if (op == "answer") return OpAnswer(p, body);
        if (op == "rows") return OpRows(p, body);
        if (op == "download") return OpDownload(p, body);
        if (op == "logout") {
            EndSession(p.Session);
            p.Answer(JsonReply(200, json{{"ended", true}}));
            return;
        }
        p.Answer(Refused(404, "没有操作“" + op + "”。"));
    });
}

TReply TWebConsole::Upload(const std::string& token, const std::string& name, const std::string& bytes) {
    if (token.empty()) return Refused(401, "请求没有会话令牌，请先登录。");
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos ||
        std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return Refused(400, "上传的文件名“" + name + "”含有路径或不允许的字符，未接收。");
    if (bytes.size() > limits_.MaxUpload)
        return Refused(413, "上传的文件超过 " + std::to_string(limits_.MaxUpload >> 20) + " MB，未接收。");
    return Submit(token, [name, bytes](TPending& p) {
        TSession& s = *p.Session;
        if (!s.Dialog || s.Dialog->Kind != "open" || s.Dialog->Answered) {
            p.Answer(Refused(409, "现在没有等待选择文件的对话框，上传的文件未接收。"));
            return;
        }
        // The browser's name never becomes a path: the file is numbered in
        // the session's folder and keeps only its extension.
        const std::string ext = SafeExtension(name);
        const std::string path = s.Folder.Path() + "/upload-" + std::to_string(++s.Uploads) + (ext.empty() ? "" : "." + ext);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(bytes.size()));
            if (!out) {
                std::error_code ec;
                std::filesystem::remove(path, ec);
                p.Answer(Refused(500, "上传的文件无法保存到会话的临时文件夹。"));
                return;
            }
        }
        s.Dialog->Path = path;
        s.Dialog->Ok = true;
        s.Dialog->Answered = true;
    });
}

void TWebConsole::OpMenu(TPending& p) {
    json modules = json::array();
    std::map<std::string, size_t> at;
    for (const auto& line : shell_.MenuLines()) {
        auto it = at.find(line.Module);
        if (it == at.end()) {
            it = at.emplace(line.Module, modules.size()).first;
            modules.push_back({{"title", line.Module}, {"entries", json::array()}});
        }
        modules[it->second]["entries"].push_back(
            {{"number", line.Number}, {"group", line.Group}, {"caption", line.Caption}});
    }
    p.Answer(JsonReply(200, json{{"modules", modules}}));
}

void TWebConsole::BillSet(platform::TForm& form, const std::string& words) {
    // The shell's "bill set" on this window: a code looked up as the field's
    // lookup does, a value the field refuses told in its words.
    const auto open = platform::OpenForms();
    const auto at = std::find(open.begin(), open.end(), &form);
    if (at == open.end()) throw EQELException("窗口已关闭。");
    shell_.Execute("window " + std::to_string(at - open.begin() + 1));
    shellOutput_.str("");
    shell_.Execute("bill set " + words);
    shellOutput_.str("");
}

void TWebConsole::OpOpen(TPending& p, const json& body) {
    // A menu entry by its number, or anything the shell's "open" takes by
    // caption (a menu entry, a bill format), as one word.
    const int number = body.value("entry", 0);
    const std::string caption = platform::Trim(body.value("caption", ""));
    if (number <= 0 && caption.empty()) throw EQELException("没有指定要打开的导航项或标题。");
    shellOutput_.str("");
    shell_.Execute(number > 0 ? "navigate " + std::to_string(number) : "open " + QuoteWord(caption));
    // What the shell printed is its text view of the window; the page shows
    // the window itself.
    std::string said = shellOutput_.str();
    shellOutput_.str("");
    for (const auto& line : platform::SplitString(said, '\n'))
        if (line.rfind("（", 0) == 0) p.Session->Notices.push_back(line);  // which of several entries opened
}

void TWebConsole::OpEvent(TPending& p, const json& body) {
    TSession& s = *p.Session;
    const int win = body.value("win", 0);
    platform::TForm* form = s.Window(win);
    if (!form) {
        p.Answer(Refused(403, "窗口 " + std::to_string(win) + " 不存在或不属于本会话。"));
        return;
    }
    const std::string ev = body.value("ev", "");
    if (ev == "activate") {
        s.ActiveWindow = win;
        return;
    }
    // The close box of a window with unsaved bills asks what to do with
    // them first, as the shell does at the terminal.
    if (ev == "close" && TK8Shell::HasUnsavedBills(*form) && !shell_.AskToKeepBills(*form)) return;
    const TEventOutcome outcome = ApplyEvent(*form, s, body, [&](const std::string& words) { BillSet(*form, words); });
    if (outcome.Status != 200) p.Answer(Refused(outcome.Status, outcome.Refusal));
}

void TWebConsole::OpAnswer(TPending& p, const json& body) {
    TSession& s = *p.Session;
    if (!s.Dialog || s.Dialog->Answered || s.Dialog->Id != body.value("dialog", 0)) {
        p.Answer(Refused(409, "没有等待回答的这个对话框。"));
        return;
    }
    TDialog& d = *s.Dialog;
    if (d.Kind == "box") {
        const int result = body.value("result", 0);
        if (!platform::ResultInButtons(result, d.Box.Buttons)) {
            p.Answer(Refused(400, "对话框没有这个按钮。"));
            return;
        }
        d.Result = result;
    } else {
        d.Ok = body.value("ok", false);
        if (d.Kind == "open" && d.Ok) {
            p.Answer(Refused(400, "请上传文件，或取消。"));
            return;
        }
        d.Text = body.value("text", "");
        if (d.Kind == "save" && d.Ok &&
            (d.Text.find_first_of("/\\") != std::string::npos || d.Text.find("..") != std::string::npos ||
             platform::Trim(d.Text).empty())) {
            p.Answer(Refused(400, "文件名“" + d.Text + "”不能为空，也不能含有路径。"));
            return;
        }
    }
    d.Answered = true;
}

void TWebConsole::OpRows(TPending& p, const json& body) {
    TSession& s = *p.Session;
    platform::TForm* form = s.Window(body.value("win", 0));
    if (!form) return p.Answer(Refused(403, "窗口不存在或不属于本会话。"));
    auto* g = dynamic_cast<platform::TK8GridView*>(s.ControlOf(*form, body.value("ctl", 0)));
    if (!g) return p.Answer(Refused(403, "窗口中没有这个表格。"));
    const int total = int(GridScrollRows(*g).size());
    const int top = std::clamp(body.value("top", 0), 0, std::max(0, total - 1));
    s.GridTops[s.Id(*g)] = top;
    p.Answer(JsonReply(200, json{{"top", top}, {"rows", total}, {"html", RenderGridRows(*g, top, kGridPageRows)}}));
}

void TWebConsole::OpDownload(TPending& p, const json& body) {
    TSession& s = *p.Session;
    auto it = s.Downloads.find(body.value("id", 0));
    if (it == s.Downloads.end()) return p.Answer(Refused(404, "没有这个下载文件。"));
    std::ifstream in(it->second, std::ios::binary);
    if (!in) return p.Answer(Refused(404, "下载文件已不存在。"));
    TReply r;
    r.ContentType = "application/octet-stream";
    r.Body.assign(std::istreambuf_iterator<char>(in), {});
    r.FileName = std::filesystem::path(it->second).filename().string();
    p.Answer(std::move(r));
}

void TWebConsole::EndSession(const std::shared_ptr<TSession>& s) {
    if (!s || s->Ended) return;
    s->Ended = true;
    // Its windows close without questions (a waiting dialog or modal window
    // of the session gives up when its loop looks next).
    for (auto& [n, f] : s->Windows)
        if (platform::TForm* form = s->Window(n); form && !form->IsModal())
            platform::RunUserStep([form] { form->Close(true); });
    sessions_.erase(s->Token);
    std::lock_guard lock(mutex_);
    sessionCount_ = sessions_.size();
}

void TWebConsole::EndIdleSessions() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<TSession>> idle;
    for (auto& [token, s] : sessions_)
        if (now - s->LastUse > limits_.IdleTimeout) idle.push_back(s);
    for (auto& s : idle) EndSession(s);
}

std::string TWebConsole::StateJson(TSession& s, const std::string& error) {
    // Exports written into the session's folder since the last look.
    std::error_code ec;
    if (s.Folder.Made())
        for (const auto& entry : std::filesystem::directory_iterator(s.Folder.Path(), ec)) {
            if (!entry.is_regular_file(ec)) continue;
            const std::string name = entry.path().filename().string();
            if (name.rfind("upload-", 0) == 0) continue;
            struct stat st{};
            if (::stat(entry.path().c_str(), &st) != 0) continue;
            const auto mark = std::make_pair(int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, uintmax_t(st.st_size));
            auto& seen = s.Seen[entry.path().string()];
            if (seen == mark) continue;
            seen = mark;
            const int number = int(s.Downloads.size()) + 1;
            s.Downloads[number] = entry.path().string();
            s.NewDownloads.push_back(number);
        }
    s.TrimIds();
    json j;
    j["windows"] = json::array();
    platform::TForm* modal = nullptr;
    int modalNumber = 0;
    for (auto& [number, f] : s.Windows) {
        platform::TForm* form = s.Window(number);
        if (!form) continue;
        j["windows"].push_back({{"id", number}, {"caption", form->Caption()}, {"modal", form->IsModal()}});
        if (form->IsModal()) modal = form, modalNumber = number;
    }
    int base = s.ActiveWindow;
    if (platform::TForm* f = s.Window(base); !f || f->IsModal()) {
        base = 0;
        for (auto& [number, f2] : s.Windows)
            if (s.Window(number) && !f2->IsModal()) base = number;
    }
    auto windowJson = [&](int number, platform::TForm& form) {
        TRendered r = RenderForm(form, s);
        return json{{"id", number}, {"caption", form.Caption()}, {"html", r.Html}, {"placeholders", r.Placeholders}};
    };
    j["active"] = base;
    j["window"] = base ? windowJson(base, *s.Window(base)) : json(nullptr);
    j["modal"] = modal ? windowJson(modalNumber, *modal) : json(nullptr);
    if (s.Dialog && !s.Dialog->Answered) {
        const TDialog& d = *s.Dialog;
        json dj{{"id", d.Id}, {"kind", d.Kind}};
        if (d.Kind == "box") {
            const char* types[] = {"warning", "error", "information", "confirmation", "custom"};
            dj["type"] = types[std::min<int>(d.Box.Type, 4)];
            dj["caption"] = d.Box.Caption;
            dj["text"] = d.Box.Text;
            json buttons = json::array();
            for (platform::TMsgDlgButtons b : {platform::mbYes, platform::mbNo, platform::mbOK, platform::mbCancel,
                                               platform::mbAbort, platform::mbRetry, platform::mbIgnore})
                if (d.Box.Buttons & b) {
                    const int result = platform::ButtonResult(b);
                    buttons.push_back({{"result", result},
                                       {"caption", platform::ResultCaption(result)},
                                       {"default", result == d.Box.DefaultResult}});
                }
            dj["buttons"] = buttons;
        } else {
            dj["caption"] = d.Caption;
            dj["prompt"] = d.Prompt;
            dj["text"] = d.Text;
            dj["filter"] = d.Filter;
        }
        j["dialog"] = dj;
    } else {
        j["dialog"] = nullptr;
    }
    json downloads = json::array();
    for (int number : s.NewDownloads)
        downloads.push_back({{"id", number},
                             {"name", std::filesystem::path(s.Downloads[number]).filename().string()}});
    s.NewDownloads.clear();
    j["downloads"] = downloads;
    if (!error.empty()) j["error"] = error;
    if (!s.Notices.empty()) {
        j["notices"] = s.Notices;
        s.Notices.clear();
    }
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace k8shell::serve
