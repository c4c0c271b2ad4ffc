/*
 * Passes queries for a server's accessible instances to an installed function and resolves host
 * names to IPv4 text.
 */
#include "platform/datapack/remoteinfo.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include "platform/core/errors.h"
#include "platform/core/registry.h"

namespace platform {

K8_REGISTER_CLASSES(TK8DataPackageRemoteInfo, TK8DataPackageRemoteInfos);

namespace {
// No lock guards this, so install the query before other threads use it.
TAccessibleInstQuery& Query() {
    static TAccessibleInstQuery query;
    return query;
}
}  // namespace

void InstallAccessibleInstQuery(TAccessibleInstQuery query) { Query() = std::move(query); }

int GetAccessibleInstInfos(const std::string& address, const std::string& user, const std::string& password,
                           int port) {
    if (!Query()) throw EQELException("无法连接服务器 " + address + "。");
    return Query()(address, user, password, port);
}

std::string ResolveHostIPv4(const std::string& host) {
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the sockaddr_in cast below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        throw EQELException("无法解析服务器地址 " + host + "。");
    char text[INET_ADDRSTRLEN] = {};
    // The first address found is used, and it must be copied to text before freeaddrinfo releases
    // the list.
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(found);
    return text;
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TK8DataPackageRemoteInfoData);

}  // namespace platform
