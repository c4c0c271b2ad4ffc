// A client on one kept-alive connection, as a browser keeps one.
//
// The server closes a connection left idle for its keep-alive time. A
// request sent just as it closes reaches a socket nobody reads: the
// connection ends before any byte of an answer, and the server never saw
// the request. A browser sends such a request again on a new connection;
// this client does the same, and besides opens a new connection by itself
// before sending on one idle for nearly the time the server announced
// ("Keep-Alive: timeout=N"), so the race is rare in the first place.
#pragma once

#include <httplib.h>

#include <chrono>
#include <regex>
#include <string>

namespace k8shell::serve::testing {

class TKeptClient {
public:
    TKeptClient(const std::string& host, int port) : cli_(host, port) { cli_.set_keep_alive(true); }

    void SetReadTimeout(time_t seconds) { cli_.set_read_timeout(seconds, 0); }

    httplib::Result Post(const std::string& path, const httplib::Headers& headers, const std::string& body,
                         const char* contentType) {
        using Clock = std::chrono::steady_clock;
        // A connection idle for nearly the server's time is closed here,
        // not left for the server to close while a request is on its way.
        if (cli_.is_socket_open() && announced_.count() > 0) {
            const auto margin = std::min<Clock::duration>(std::chrono::seconds(1), announced_ / 2);
            if (Clock::now() - lastAnswer_ >= announced_ - margin) cli_.stop();
        }
        const bool reused = cli_.is_socket_open();
        auto r = cli_.Post(path, headers, body, contentType);
        // Closed before any byte of the answer on a connection used before:
        // the request never reached the server; sent once more on a new one.
        if (!r && reused && (r.error() == httplib::Error::Read || r.error() == httplib::Error::Write)) {
            ++resent_;
            cli_.stop();
            r = cli_.Post(path, headers, body, contentType);
        }
        if (r) {
            lastAnswer_ = Clock::now();
            announced_ = AnnouncedIdle(r->get_header_value("Keep-Alive"));
        }
        return r;
    }

    // How many requests were sent a second time (for the soak's figures).
    int Resent() const { return resent_; }

private:
    static std::chrono::steady_clock::duration AnnouncedIdle(const std::string& keepAlive) {
        std::smatch m;
        if (!std::regex_search(keepAlive, m, std::regex(R"(timeout\s*=\s*(\d+))"))) return {};
        return std::chrono::seconds(std::stoi(m[1]));
    }

    httplib::Client cli_;
    std::chrono::steady_clock::time_point lastAnswer_{};
    std::chrono::steady_clock::duration announced_{};
    int resent_ = 0;
};

}  // namespace k8shell::serve::testing
