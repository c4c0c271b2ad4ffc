// The HTTP side of the browser console: the page's files and the console's
// requests on an embedded HTTP server, with the checks every request goes
// through (the console's own host and origin, the body's size and fields).
#pragma once

#include <memory>
#include <string>

namespace k8shell::serve {

class TWebConsole;

class TConsoleHttp {
public:
    // Binds to the address and port (0: a free one); raises EQELException
    // when it cannot listen there. maxUpload: the largest upload taken.
    TConsoleHttp(TWebConsole& console, const std::string& address, int port, size_t maxUpload);
    ~TConsoleHttp();
    TConsoleHttp(const TConsoleHttp&) = delete;
    TConsoleHttp& operator=(const TConsoleHttp&) = delete;

    int Port() const;
    // "127.0.0.1:8270": what the page is opened at.
    const std::string& HostPort() const;
    // Serves until Stop (blocks).
    void Run();
    void Stop();
    bool Running() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

}  // namespace k8shell::serve
