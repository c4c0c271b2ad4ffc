// Remote servers of the data exchange, and the reachability question the
// client asks of an application server at an address.
//
//     platform::TK8DataPackageRemoteInfo server;
//     server.Data.Host = "10.0.0.8"; server.Data.Port = 9750;
//     int n = platform::GetAccessibleInstInfos(address, user, password, port);   // raises when unreachable
//
// The query itself is the connection layer's: the shell and tests install
// it (InstallAccessibleInstQuery); without one every server is unreachable.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/collection.h"
#include "platform/core/persist.h"

namespace platform {

struct TK8DataPackageRemoteInfoData {
    std::string Host;
    uint16_t Port = 0;
    std::string UserName;
    std::string Password;  // never logged or shown
    std::string Caption;
    int32_t Kind = 0;      // 1 or 2
    std::string CodeText;  // system code, region code and data type joined by "/"
};
K8_RECORD(TK8DataPackageRemoteInfoData, Host, Port, UserName, Password, Caption, Kind, CodeText);

class TK8DataPackageRemoteInfo : public TQELRecordObj<TQELCollectionItem, TK8DataPackageRemoteInfoData> {
public:
    K8_CLASS(TK8DataPackageRemoteInfo, 0x11610030);
};

class TK8DataPackageRemoteInfos : public TQELCollection {
public:
    K8_CLASS(TK8DataPackageRemoteInfos, 0x11610031);
    TK8DataPackageRemoteInfo& GetItems(int index) const { return ItemAs<TK8DataPackageRemoteInfo>(index); }
    std::unique_ptr<TQELBase> CreateItem() const override { return std::make_unique<TK8DataPackageRemoteInfo>(); }
};

// Answers the number of service instances reachable at the address.
using TAccessibleInstQuery =
    std::function<int(const std::string& address, const std::string& user, const std::string& password, int port)>;
void InstallAccessibleInstQuery(TAccessibleInstQuery query);
// Raises EQELException when the server cannot be reached (or no query is installed).
int GetAccessibleInstInfos(const std::string& address, const std::string& user, const std::string& password, int port);
// The IPv4 address text of a host name or address; raises EQELException
// naming the host when it cannot be resolved.
std::string ResolveHostIPv4(const std::string& host);

}  // namespace platform
