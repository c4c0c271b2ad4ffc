// The panel in which the user names the SQL Server database of another
// system: server, logon and database. It lists the servers that answer the
// SQL Server browser and the databases of the chosen server, and hands its
// host the pieces of the connection.
//
// The connection texts are the ones the other system's servers are named
// by ("Provider=SQLOLEDB.1;..."); the connection itself is made over ODBC
// (FreeTDS's driver, named by the setting "CensusOdbcDriver"), from the same
// pieces: OdbcConnectionString.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/screens/controls.h"

namespace platform {
class TK8ForeignDB;
}

namespace assets_client {

enum TConnType { ctUserLogin = 0, ctWinLogin = 1 };
enum TDBOrgType { dotZCX = 0, dotOther = 1 };

// The connection text of the other system's servers for a logon kind; the
// catalogue is the database, or "master" when none is given.
std::string GetConnstr(TConnType type, const std::string& server, const std::string& database,
                       const std::string& user, const std::string& password);
// The ODBC connection string of the same pieces through the driver named;
// every value braced, so that no value can add an attribute. "." and
// "(local)" are the local server.
std::string OdbcConnectionString(const std::string& driver, TConnType type, const std::string& server,
                                 const std::string& database, const std::string& user, const std::string& password);
// The server names in SQL Server browser answers (host, or host\instance
// for a named instance), each once, in the order they came.
std::vector<std::string> ParseSqlBrowserAnswer(const std::string& answer);
// The servers that answer the SQL Server browser (UDP 1434) within the
// time-out; empty when none does.
std::vector<std::string> ListAvailableSQLServers(int timeoutMs = 400);
// The database names a list keeps: in census mode only names ending in
// "CARD" (any case).
std::vector<std::string> FilterDatabaseNames(const std::vector<std::string>& names, TDBOrgType orgType);

// Progress of the database listing: sender, message, state (1 start, 5 end).
using TOnExecutingExEvent = std::function<void(void* sender, std::string& message, int state)>;

class TDBConneInfoFrame : public platform::TPanel {
public:
    explicit TDBConneInfoFrame(platform::TComponent* parent = nullptr, std::string name = "DBConneInfoFrame");
    ~TDBConneInfoFrame() override;

    platform::TLabel TitleLabel{this, "Label_Title", "数据库信息设置"};
    platform::TLabel ServerLabel{this, "Label_Server", "服务器："};
    platform::TComboBox ServerBox{this, "ComboBox_Server"};
    platform::TCheckBox LogonBox{this, "CheckBox_SQLLogin", "SQL Server身份验证"};
    platform::TLabel UserLabel{this, "Label_User", "用户名："};
    platform::TEdit UserEdit{this, "Edit_User", "sa"};
    platform::TLabel PasswordLabel{this, "Label_Password", "密码："};
    platform::TEdit PasswordEdit{this, "Edit_Password", ""};
    platform::TLabel DatabaseLabel{this, "Label_DataBase", "数据库："};
    platform::TComboBox DatabaseBox{this, "ComboBox_DataBase"};

    TDBOrgType OrgType = dotOther;
    TOnExecutingExEvent OnExecuting;
    // The server list (a stand-in in tests).
    std::function<std::vector<std::string>()> ListServers = [] { return ListAvailableSQLServers(); };

    std::string GetDataSource() const { return ServerBox.Text(); }
    void SetDataSource(const std::string& text);
    std::string GetDBName() const { return DatabaseBox.Text(); }
    void SetDBName(const std::string& text);
    std::string GetUserName() const { return UserEdit.Text(); }
    void SetUserName(const std::string& text) { UserEdit.SetText(text); }
    std::string GetPassWord() const { return PasswordEdit.Text(); }
    void SetPassWord(const std::string& text) { PasswordEdit.SetText(text); }
    TConnType ConnType() const { return LogonBox.Checked() ? ctUserLogin : ctWinLogin; }
    static std::string GetProvider() { return "SQLOLEDB.1"; }
    std::string GetConnString() const;
    void SetConnString(const std::string& text);
    std::string GetConnstr() const;
    // The ODBC connection string of the fields (driver from the settings).
    std::string OdbcString(const std::string& database) const;
    void SetMsgTitle(const std::string& text) { TitleLabel.SetCaption(text); }

    // The lists, filled when empty (the drop-downs).
    void GetSQLServerList(std::vector<std::string>& list);
    void GetDataBaseList(std::vector<std::string>& list);
    void DropDownServers();
    void DropDownDatabases();

private:
    void CloseConnection();
    void ChangedBeforeDatabase();
    void OpenOnDatabase();

    std::unique_ptr<platform::TK8ForeignDB> conn_;
    bool changing_ = false;
};

}  // namespace assets_client
