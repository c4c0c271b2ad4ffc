/*
 * Collects the server, login and database of a SQL Server connection and fills the server and
 * database lists when they are dropped down. Free functions build the connection strings, parse
 * server answers and filter names, and the panel's handlers tie them to the fields. Listing and
 * opening share the connection conn_; a change of server or login closes it and empties the
 * database list, which belonged to the old settings. While changing_ is set, changes the code
 * makes to the database box do not open a connection.
 */
#include "exchange/K8_Frame_ASSET_DBInfo.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/foreigndb.h"

namespace assets_client {

namespace {

constexpr uint16_t kVkReturn = 13;
constexpr const char* kDefaultOdbcDriver = "FreeTDS";

// An ODBC attribute value braced, its closing braces doubled.
std::string OdbcValue(const std::string& value) { return "{" + platform::StringReplace(value, "}", "}}", platform::rfReplaceAll) + "}"; }

std::string LocalServer(const std::string& server) {
    const std::string s = platform::Trim(server);
    if (s == "." || platform::UpperCase(s) == "(LOCAL)") return "127.0.0.1";
    if (s.size() > 2 && (s.compare(0, 2, ".\\") == 0)) return "127.0.0.1" + s.substr(1);
    return s;
}

}  // namespace

std::string GetConnstr(TConnType type, const std::string& server, const std::string& database,
                       const std::string& user, const std::string& password) {
    // Without a database name the string points at master, a system database every SQL Server has,
    // so a connection is possible before one is chosen.
    const std::string catalog = database.empty() ? std::string("master") : database;
    if (type == ctWinLogin)
        return fmt::format(
            "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Data Source={}; Initial Catalog={}",
            server, catalog);
    return fmt::format(
        "Provider=SQLOLEDB.1;Persist Security Info=True;Data Source={}; Initial Catalog={};User ID={}; Password={}",
        server, catalog, user, password);
}

std::string OdbcConnectionString(const std::string& driver, TConnType type, const std::string& server,
                                 const std::string& database, const std::string& user, const std::string& password) {
    std::string text = fmt::format("Driver={};Server={};Database={};", OdbcValue(driver), OdbcValue(LocalServer(server)),
                                   OdbcValue(database.empty() ? std::string("master") : database));
    if (type == ctWinLogin)
        text += "Trusted_Connection=yes;";
    else
        text += fmt::format("UID={};PWD={};", OdbcValue(user), OdbcValue(password));
    return text;
}

// Walks the fields as keys and values, remembering the latest host.
// "ServerName;PC1;InstanceName;SQL2;;" gives "PC1\SQL2", while an empty or MSSQLSERVER instance
// gives plain "PC1". An instance with no host before it is dropped, and so are duplicates.
std::vector<std::string> ParseSqlBrowserAnswer(const std::string& answer) {
    // An answer: 0x05, a two-byte length, then "ServerName;h;InstanceName;i;...;;" per instance.
    std::string text = answer;
    // The header is cut only when its marker byte is there, so bare text parses as well.
    if (text.size() >= 3 && (unsigned char)text[0] == 0x05) text.erase(0, 3);
    std::vector<std::string> names;
    const auto fields = platform::SplitString(text, ';');
    std::string host;
    for (size_t i = 0; i + 1 < fields.size(); ++i) {
        const std::string key = platform::UpperCase(fields[i]);
        if (key == "SERVERNAME") {
            host = fields[i + 1];
            // Steps over the value, so a host that is spelled like a key is not read as one.
            ++i;
        } else if (key == "INSTANCENAME" && !host.empty()) {
            const std::string& instance = fields[i + 1];
            const std::string name =
                instance.empty() || platform::UpperCase(instance) == "MSSQLSERVER" ? host : host + "\\" + instance;
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
            ++i;
        }
    }
    return names;
}

// Broadcasts a one-byte request to UDP port 1434, where the SQL Server Browser listens, and
// gathers the answers until the time is up. If the socket or the sending fails, the list comes
// back empty.
std::vector<std::string> ListAvailableSQLServers(int timeoutMs) {
    std::vector<std::string> names;
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return names;
    const int yes = 1;
    ::setsockopt(s, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(1434);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    const char ask = 0x02;
    if (::sendto(s, &ask, 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) == 1) {
        // The deadline is fixed once, so answers do not prolong the wait: with 1000 ms allowed and
        // an answer after 300, the next poll waits at most 700.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            if (left <= 0) break;
            pollfd p{s, POLLIN, 0};
            if (::poll(&p, 1, int(left)) <= 0) break;
            char buffer[4096];
            const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            // Each receive takes one datagram, and a server may answer more than once, hence the
            // second duplicate check across answers.
            for (const std::string& name : ParseSqlBrowserAnswer(std::string(buffer, size_t(n))))
                if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    }
    ::close(s);
    return names;
}

std::vector<std::string> FilterDatabaseNames(const std::vector<std::string>& names, TDBOrgType orgType) {
    std::vector<std::string> kept;
    for (const std::string& name : names) {
        const std::string trimmed = platform::Trim(name);
        // For dotZCX a name must end in CARD in any letter case: "Unit1Card" stays, "master" goes.
        // The length test comes first because the subtraction would wrap around on shorter names.
        if (orgType == dotZCX &&
            (trimmed.size() < 4 || platform::UpperCase(trimmed.substr(trimmed.size() - 4)) != "CARD"))
            continue;
        kept.push_back(trimmed);
    }
    return kept;
}

// ---- the panel ------------------------------------------------------------------------------

TDBConneInfoFrame::TDBConneInfoFrame(platform::TComponent* parent, std::string name)
    : platform::TPanel(parent, std::move(name)) {
    ServerBox.SetText(".");
    PasswordEdit.PasswordChar = '*';
    // User and password can be edited only while the logon box is checked; the grey background
    // shows when they are out of use.
    const auto logonChanged = [this] {
        const bool on = LogonBox.Checked();
        UserEdit.SetEnabled(on);
        PasswordEdit.SetEnabled(on);
        UserEdit.Color = on ? platform::clWindow : platform::clBtnFace;
        PasswordEdit.Color = UserEdit.Color;
    };
    // Run once here so the fields match the box before the first click.
    logonChanged();
    LogonBox.OnClick = [this, logonChanged](platform::TComponent&) {
        logonChanged();
        ChangedBeforeDatabase();
    };
    ServerBox.OnChange = [this](platform::TComponent&) { ChangedBeforeDatabase(); };
    // The lists fill when they are opened, while they are empty.
    ServerBox.OnDropDown = [this](platform::TComponent&) { DropDownServers(); };
    UserEdit.OnChange = [this](platform::TComponent&) { ChangedBeforeDatabase(); };
    PasswordEdit.OnChange = [this](platform::TComponent&) { ChangedBeforeDatabase(); };
    DatabaseBox.OnDropDown = [this](platform::TComponent&) { DropDownDatabases(); };
    DatabaseBox.OnChange = [this](platform::TComponent&) {
        // Closing happens even while changing_ is set; the flag holds back just the reopening.
        // That also needs a selected list item, so text being typed does not connect at each
        // keystroke; Enter does that.
        CloseConnection();
        if (!changing_ && DatabaseBox.ItemIndex() >= 0) OpenOnDatabase();
    };
    // The fields in the order a person fills them.
    int order = 0;
    for (platform::TControl* c : std::initializer_list<platform::TControl*>{&ServerBox, &LogonBox, &UserEdit,
                                                                            &PasswordEdit, &DatabaseBox})
        c->TabOrder = order++;
    // Enter moves on, the database list emptied: server to the check box, the check box to the user
    // field, the user field to the password field, each only while that field is in use.
    const auto enterMovesTo = [this](platform::TControl& next) {
        // Holding next by reference works because the targets are members of this same panel, as
        // are the boxes that own the handlers.
        return [this, &next](platform::TComponent&, uint16_t& key, platform::TShiftState) {
            if (key != kVkReturn) return;
            DatabaseBox.Clear();
            if (next.IsUsable()) next.SetFocus();
        };
    };
    ServerBox.OnKeyDown = enterMovesTo(LogonBox);
    LogonBox.OnKeyDown = enterMovesTo(UserEdit);
    UserEdit.OnKeyDown = enterMovesTo(PasswordEdit);
    DatabaseBox.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState) {
        if (key == kVkReturn) OpenOnDatabase();
    };
}

TDBConneInfoFrame::~TDBConneInfoFrame() = default;

void TDBConneInfoFrame::SetDataSource(const std::string& text) { ServerBox.SetText(text); }

void TDBConneInfoFrame::SetDBName(const std::string& text) {
    // Guards the assignment so that presetting a name does not open a connection.
    changing_ = true;
    DatabaseBox.SetText(text);
    changing_ = false;
}

std::string TDBConneInfoFrame::GetConnString() const {
    return LogonBox.Checked() ? "Persist Security Info=True;" : "Integrated Security=SSPI;Persist Security Info=False;";
}

void TDBConneInfoFrame::SetConnString(const std::string& text) {
    // Matches the exact text GetConnString returns for a checked box, so both literals must change
    // together. Any other text unchecks it.
    LogonBox.SetChecked(text == "Persist Security Info=True;");
}

std::string TDBConneInfoFrame::GetConnstr() const {
    return assets_client::GetConnstr(ConnType(), GetDataSource(), GetDBName(), GetUserName(), GetPassWord());
}

// The database is a parameter, so the same settings can also connect without a chosen one, as the
// database listing does. The driver comes from the CensusOdbcDriver setting when a UI context
// exists, otherwise it is the default.
std::string TDBConneInfoFrame::OdbcString(const std::string& database) const {
    std::string driver = kDefaultOdbcDriver;
    if (platform::TK8UIContext* ctx = platform::FindCurrentUIContext())
        driver = ctx->Settings().Get("CensusOdbcDriver", kDefaultOdbcDriver);
    return OdbcConnectionString(driver, ConnType(), GetDataSource(), database, GetUserName(), GetPassWord());
}

void TDBConneInfoFrame::CloseConnection() {
    // The object is kept for reopening; it is null until a first connection is attempted.
    if (conn_) conn_->Close();
}

void TDBConneInfoFrame::ChangedBeforeDatabase() {
    CloseConnection();
    changing_ = true;
    DatabaseBox.Clear();
    changing_ = false;
}

void TDBConneInfoFrame::OpenOnDatabase() {
    if (!conn_) conn_ = std::make_unique<platform::TK8ForeignDB>();
    // An exception from opening passes on to the caller here, whereas GetDataBaseList turns it
    // into a message.
    conn_->Open(OdbcString(platform::Trim(GetDBName())));
}

void TDBConneInfoFrame::GetSQLServerList(std::vector<std::string>& list) {
    try {
        // With no ListServers set, or when it raises, the list is simply empty and a server name
        // can still be typed.
        list = ListServers ? ListServers() : std::vector<std::string>();
    } catch (const std::exception&) {
        list.clear();
    }
}

void TDBConneInfoFrame::GetDataBaseList(std::vector<std::string>& list) {
    list.clear();
    std::string message = "正在获取数据库列表，请稍等...";
    if (OnExecuting) OnExecuting(this, message, 1);
    try {
        if (!conn_) conn_ = std::make_unique<platform::TK8ForeignDB>();
        // An open connection is reused; otherwise the empty name leads to master.
        if (!conn_->Connected()) conn_->Open(OdbcString(""));
        std::vector<std::string> names;
        auto rs = conn_->OpenRecordSet("select NAME from MASTER..SYSDATABASES");
        for (rs->First(); !rs->Eof(); rs->Next()) names.push_back(rs->Fields(0).AsString());
        list = FilterDatabaseNames(names, OrgType);
    } catch (const std::exception&) {
        list.clear();
        platform::ShowMessage("试图获得数据库列表失败，请确认连接信息是否正确！");
    }
    message = "正在获取数据库列表，请稍等...";
    // Reached after a failure too, since the handler above does not rethrow, so the caller's
    // progress display gets its closing state.
    if (OnExecuting) OnExecuting(this, message, 5);
}

void TDBConneInfoFrame::DropDownServers() {
    // A list that came back empty is fetched again at the next drop-down.
    if (ServerBox.Count() > 0) return;
    std::vector<std::string> list;
    GetSQLServerList(list);
    // The typed server is saved and put back, so filling the list does not lose it.
    const std::string text = ServerBox.Text();
    for (std::string& name : list) ServerBox.AddItem(std::move(name));
    ServerBox.SetText(text);
}

void TDBConneInfoFrame::DropDownDatabases() {
    if (DatabaseBox.Count() > 0) return;
    std::vector<std::string> list;
    GetDataBaseList(list);
    // Set after the fetch and held until the text is restored, so neither the added names nor the
    // restored text opens a connection.
    changing_ = true;
    const std::string text = DatabaseBox.Text();
    for (std::string& name : list) DatabaseBox.AddItem(std::move(name));
    DatabaseBox.SetText(text);
    changing_ = false;
}

}  // namespace assets_client
