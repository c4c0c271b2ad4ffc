/*
 * Passes numbered messages between processes over Unix datagram sockets, with a window's handle
 * forming its socket name. Post and Send go out through Transmit; the target's Receive checks and
 * decodes the datagram, Dispatch calls FProcedure, and for a Send the return value travels back as
 * a result datagram. ProcessMessages is one turn of the owner's loop, covering watched
 * descriptors, messages and timers through one epoll set. Posts that arrive while Send waits are
 * parked in FQueue for the next turn.
 */
#include "QEL_MessageWindow.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <system_error>

namespace hostwatch {

namespace {

constexpr uint32_t kMagic = 0x4D575659;  // "YVWM"
// Layout of the head, integers little-endian: magic at 0, kind at 4, sequence at 8, message at 12,
// wParam at 16, lParam at 24, data length at 32. Bytes not named here are sent as zero.
constexpr size_t kHeadSize = 40;
// Receive accepts kinds by the range kPost to kResult, so a new kind has to fall inside the range
// tested there.
constexpr uint8_t kPost = 1, kSend = 2, kResult = 3;
constexpr char kNamePrefix[] = "yvwatch.window.";
constexpr int kSendTimeoutMs = 1000;  // a target whose queue stays full this long misses the message

void Put32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = char(v >> (8 * i));
}
void Put64(char* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = char(v >> (8 * i));
}
uint32_t Get32(const char* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(p[i]);
    return v;
}
uint64_t Get64(const char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(p[i]);
    return v;
}

// The name starts with a NUL, which puts it in Linux's abstract namespace: no file is created and
// the name goes with the socket. Every byte within the length counts there, so the length must end
// exactly at the last digit.
socklen_t MakeAddress(THandle handle, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::string name = WindowAddress(handle);
    std::memcpy(addr.sun_path, name.data(), name.size());
    return socklen_t(offsetof(sockaddr_un, sun_path) + name.size());
}

// The reverse of MakeAddress; gives 0 for a sender without a name or with a name of another form.
THandle HandleFromAddress(const sockaddr_un& addr, socklen_t len) {
    const size_t prefix = sizeof kNamePrefix - 1;
    if (len <= offsetof(sockaddr_un, sun_path) + 1 + prefix || addr.sun_path[0] != '\0') return 0;
    std::string_view name(addr.sun_path + 1, len - offsetof(sockaddr_un, sun_path) - 1);
    if (name.substr(0, prefix) != kNamePrefix) return 0;
    uint64_t v = 0;
    for (char c : name.substr(prefix)) {
        // Testing v before multiplying keeps the sum far inside 64 bits, however many digits
        // follow.
        if (c < '0' || c > '9' || v > 0xFFFFFFFFu) return 0;
        v = v * 10 + uint64_t(c - '0');
    }
    return v > 0 && v <= 0x7FFFFFFF ? THandle(v) : 0;
}

// Milliseconds left until the deadline, rounded up; 0 once it has passed.
int MsLeft(std::chrono::steady_clock::time_point deadline) {
    auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return 0;
    // Rounding up matters to the waits: with 0.3 ms left, rounding down would give 0 and end them
    // early.
    return int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// Reads errno, so nothing that may change it can run between the failed call and this one. Paths
// that must close a descriptor first save errno themselves.
[[noreturn]] void ThrowSystem(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

struct TQELMessageWindow::TRaw {
    uint8_t Kind = 0;
    uint32_t Seq = 0;
    TQELMessage Message;
};

std::string WindowAddress(THandle handle) { return std::string(1, '\0') + kNamePrefix + std::to_string(handle); }

TQELMessageWindow::TQELMessageWindow() : FBuffer(kHeadSize + kMaxMessageData + 1) {
    FUid = geteuid();
    FSocket = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (FSocket < 0) ThrowSystem("window socket");
    int on = 1;
    // Makes the kernel attach the sender's process and user IDs to each datagram; without them
    // Receive refuses everything. Set before bind, so no message can arrive ahead of it.
    setsockopt(FSocket, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
    // Tries random handles until one is free. Zero is passed over because it stands for no window,
    // and an error other than a taken address ends the search.
    for (int attempt = 0; attempt < 64 && !FHandle; ++attempt) {
        uint32_t r = 0;
        // Without random bytes the handle comes from the process ID, and adding the attempt makes
        // each retry try another one.
        if (getrandom(&r, sizeof r, 0) != sizeof r) r = uint32_t(getpid()) * 2654435761u + uint32_t(attempt);
        THandle h = r & 0x7FFFFFFF;
        if (!h) continue;
        sockaddr_un addr;
        socklen_t len = MakeAddress(h, addr);
        if (bind(FSocket, reinterpret_cast<sockaddr*>(&addr), len) == 0)
            FHandle = h;
        else if (errno != EADDRINUSE)
            break;
    }
    if (!FHandle) {
        int e = errno;
        close(FSocket);
        throw std::system_error(e, std::generic_category(), "window address");
    }
    FEpoll = epoll_create1(EPOLL_CLOEXEC);
    if (FEpoll < 0) {
        int e = errno;
        close(FSocket);
        throw std::system_error(e, std::generic_category(), "window poll");
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = 0;
    epoll_ctl(FEpoll, EPOLL_CTL_ADD, FSocket, &ev);
}

// Watched descriptors are left open, as they belong to whoever passed them in; timer descriptors
// were made here and are closed.
TQELMessageWindow::~TQELMessageWindow() {
    for (auto& [id, fd] : FTimers) close(fd);
    if (FEpoll >= 0) close(FEpoll);
    if (FSocket >= 0) close(FSocket);
}

// Starts a repeating timer, replacing one with the same id. The first tick comes after a full
// period: 1500 ms becomes 1 s and 500000000 ns. A period of 0 leaves the timer disarmed.
void TQELMessageWindow::SetTimer(uint32_t id, uint32_t ms) {
    KillTimer(id);
    int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) ThrowSystem("timer");
    itimerspec period{};
    period.it_interval.tv_sec = ms / 1000;
    period.it_interval.tv_nsec = long(ms % 1000) * 1000000L;
    period.it_value = period.it_interval;
    if (timerfd_settime(fd, 0, &period, nullptr) < 0) {
        int e = errno;
        close(fd);
        throw std::system_error(e, std::generic_category(), "timer");
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    // Widened before adding 1, so that even id 0xFFFFFFFF gets a tag of its own and does not wrap
    // to 0, the socket's.
    ev.data.u64 = uint64_t(id) + 1;
    epoll_ctl(FEpoll, EPOLL_CTL_ADD, fd, &ev);
    FTimers[id] = fd;
}

void TQELMessageWindow::KillTimer(uint32_t id) {
    auto it = FTimers.find(id);
    if (it == FTimers.end()) return;
    epoll_ctl(FEpoll, EPOLL_CTL_DEL, it->second, nullptr);
    close(it->second);
    FTimers.erase(it);
}

namespace {

// Poll tags: 0 the socket, a timer's id + 1, a watched descriptor with this bit.
constexpr uint64_t kWatchTag = uint64_t(1) << 63;

}  // namespace

// Reports fd once: msg arrives with the descriptor as WParam and lParam as given, and the watch is
// then over until WatchFd is called again. Calling it for a descriptor still watched replaces the
// message.
void TQELMessageWindow::WatchFd(int fd, uint32_t msg, int64_t lParam) {
    if (fd < 0) return;
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLONESHOT;
    ev.data.u64 = kWatchTag | uint32_t(fd);
    // A descriptor that fired is still registered, disarmed: armed again.
    if (epoll_ctl(FEpoll, EPOLL_CTL_ADD, fd, &ev) != 0 && (errno != EEXIST || epoll_ctl(FEpoll, EPOLL_CTL_MOD, fd, &ev) != 0))
        ThrowSystem("watch");
    FWatches[fd] = {msg, lParam};
}

void TQELMessageWindow::UnwatchFd(int fd) {
    if (fd < 0) return;
    epoll_ctl(FEpoll, EPOLL_CTL_DEL, fd, nullptr);
    // This also cancels an event epoll has already handed over, since ProcessMessages looks the
    // descriptor up before reporting it.
    FWatches.erase(fd);
}

bool TQELMessageWindow::Transmit(THandle to, uint8_t kind, uint32_t seq, uint32_t msg, int64_t w, int64_t l,
                                 std::string_view data) {
    // Handles have 31 bits and 0 is none, so a value outside that range fails before anything is
    // sent.
    if (!to || to > 0x7FFFFFFF || data.size() > kMaxMessageData) return false;
    char head[kHeadSize] = {};
    Put32(head, kMagic);
    head[4] = char(kind);
    Put32(head + 8, seq);
    Put32(head + 12, msg);
    Put64(head + 16, uint64_t(w));
    Put64(head + 24, uint64_t(l));
    Put32(head + 32, uint32_t(data.size()));
    // Head and data leave as one datagram, so the target gets both or neither.
    iovec iov[2] = {{head, kHeadSize}, {const_cast<char*>(data.data()), data.size()}};
    sockaddr_un addr;
    msghdr mh{};
    mh.msg_name = &addr;
    mh.msg_namelen = MakeAddress(to, addr);
    mh.msg_iov = iov;
    mh.msg_iovlen = data.empty() ? 1 : 2;
    // The socket does not block; a full queue at the target is waited for a
    // little, so a burst is delivered but a stuck target cannot hold us.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSendTimeoutMs);
    for (;;) {
        if (sendmsg(FSocket, &mh, MSG_NOSIGNAL) >= 0) return true;
        if (errno == EINTR) continue;
        // Any other error, such as no socket being bound to that name, will not pass by waiting.
        if (errno != EAGAIN) return false;
        if (MsLeft(deadline) == 0) return false;
        poll(nullptr, 0, 1);  // the target's queue gives no readiness signal
    }
}

// True means the message reached the target's queue, not that it was handled.
bool TQELMessageWindow::Post(THandle to, uint32_t msg, int64_t wParam, int64_t lParam, std::string_view data) {
    return Transmit(to, kPost, 0, msg, wParam, lParam, data);
}

// Reads the next acceptable datagram into raw; false when none is waiting, on a receive error, or
// after 256 refusals in one call.
bool TQELMessageWindow::Receive(TRaw& raw) {
    // A stream of refused datagrams ends the read too, so that timers and
    // the rest of the loop still get their turn.
    for (int refused = 0; refused < 256;) {
        sockaddr_un addr{};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec iov{FBuffer.data(), FBuffer.size()};
        // Set up anew for each attempt, because recvmsg overwrites the lengths and flags in it.
        msghdr mh{};
        mh.msg_name = &addr;
        mh.msg_namelen = sizeof addr;
        mh.msg_iov = &iov;
        mh.msg_iovlen = 1;
        mh.msg_control = control;
        mh.msg_controllen = sizeof control;
        ssize_t n = recvmsg(FSocket, &mh, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        ucred cred{};
        bool haveCred = false;
        for (cmsghdr* c = CMSG_FIRSTHDR(&mh); c; c = CMSG_NXTHDR(&mh, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS && c->cmsg_len >= CMSG_LEN(sizeof cred)) {
                std::memcpy(&cred, CMSG_DATA(c), sizeof cred);
                haveCred = true;
            } else if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
                // Nobody passes descriptors to a window; close what arrives.
                size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
                for (size_t i = 0; i < count; ++i) {
                    int fd;
                    std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
                    // The kernel has already opened these in this process, so each would stay open
                    // if not closed here.
                    close(fd);
                }
            }
        }
        const char* b = FBuffer.data();
        // The sender must run as this user or as root, and the datagram must be whole. The size
        // test comes before the reads of the head, since the buffer may still hold bytes of an
        // earlier message. The stated length must match too: 45 bytes received have to declare 5
        // of data.
        bool valid = haveCred && (cred.uid == FUid || cred.uid == 0) && !(mh.msg_flags & MSG_TRUNC) &&
                     size_t(n) >= kHeadSize && Get32(b) == kMagic && b[4] >= kPost && b[4] <= kResult &&
                     Get32(b + 32) == size_t(n) - kHeadSize;
        if (!valid) {
            ++FRefused;
            ++refused;
            continue;
        }
        raw.Kind = uint8_t(b[4]);
        raw.Seq = Get32(b + 8);
        raw.Message.Msg = Get32(b + 12);
        raw.Message.WParam = int64_t(Get64(b + 16));
        raw.Message.LParam = int64_t(Get64(b + 24));
        raw.Message.Data.assign(b + kHeadSize, size_t(n) - kHeadSize);
        raw.Message.SenderPid = cred.pid;
        raw.Message.SenderWindow = HandleFromAddress(addr, mh.msg_namelen);
        raw.Message.Sent = raw.Kind == kSend;
        return true;
    }
    return false;
}

// Runs the procedure and, for a Send, returns its value in lParam under the sender's sequence
// number. Without a procedure the answer is 0, so the sender is not left to its timeout.
void TQELMessageWindow::Dispatch(TRaw& raw) {
    if (raw.Kind == kResult) return;  // a result nobody waits for any more
    int64_t result = FProcedure ? FProcedure(raw.Message) : 0;
    if (raw.Kind == kSend && raw.Message.SenderWindow)
        Transmit(raw.Message.SenderWindow, kResult, raw.Seq, raw.Message.Msg, 0, result, {});
}

// Waits for the procedure's result at the target; empty when the message cannot be delivered or no
// answer comes in time. The timeout starts after Transmit, which may itself have waited for a full
// queue.
std::optional<int64_t> TQELMessageWindow::Send(THandle to, uint32_t msg, int64_t wParam, int64_t lParam,
                                               std::string_view data, int timeoutMs) {
    const uint32_t seq = ++FNextSeq;
    if (!Transmit(to, kSend, seq, msg, wParam, lParam, data)) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        TRaw raw;
        while (Receive(raw)) {
            if (raw.Kind == kResult) {
                // An answer to an earlier Send that timed out carries an older number and is
                // dropped here.
                if (raw.Seq == seq && raw.Message.SenderWindow == to) return raw.Message.LParam;
            } else if (raw.Kind == kSend) {
                // Answered at once, so two windows sending to each other do not both wait in vain.
                // The procedure can therefore run in the middle of a Send.
                Dispatch(raw);
            } else {
                FQueue.push_back(std::move(raw.Message));
            }
        }
        const int left = MsLeft(deadline);
        if (left == 0) return std::nullopt;
        // Only the socket is polled, so timers and watched descriptors wait until Send returns.
        pollfd p{FSocket, POLLIN, 0};
        poll(&p, 1, left);
    }
}

void TQELMessageWindow::ProcessMessages(int timeoutMs, int maxMessages) {
    // Parked posts raise no epoll event, so waiting would hold them back.
    if (!FQueue.empty()) timeoutMs = 0;
    epoll_event events[8];
    const int n = epoll_wait(FEpoll, events, 8, timeoutMs);
    // Watched descriptors first: what they tell (a host's end) comes before
    // what the next messages and timers do about it.
    for (int i = 0; i < n; ++i) {
        // Socket and timer events merely end the wait; both sources are read further down whether
        // listed here or not.
        if (!(events[i].data.u64 & kWatchTag)) continue;
        const int fd = int(uint32_t(events[i].data.u64));
        auto it = FWatches.find(fd);
        if (it == FWatches.end()) continue;
        TQELMessage m;
        m.Msg = it->second.first;
        m.WParam = fd;
        m.LParam = it->second.second;
        // Erased before the call, so that a handler may watch the same descriptor again without
        // losing its new entry.
        FWatches.erase(it);
        if (FProcedure) FProcedure(m);
    }
    int handled = 0;
    // These were taken off the socket earlier than what is still in it, so they go first. Both
    // loops share the maxMessages limit.
    while (handled < maxMessages && !FQueue.empty()) {
        TRaw raw;
        raw.Kind = kPost;
        raw.Message = std::move(FQueue.front());
        FQueue.pop_front();
        Dispatch(raw);
        ++handled;
    }
    TRaw raw;
    while (handled < maxMessages && Receive(raw)) {
        Dispatch(raw);
        ++handled;
    }
    // Timers last, and always: a stream of messages cannot starve them.
    std::vector<uint32_t> due;
    // Ids are gathered before any handler runs, as a handler may set or kill timers and so change
    // FTimers during the walk.
    for (auto& [id, fd] : FTimers) {
        uint64_t expirations = 0;
        // The read yields the number of periods passed and resets it, so a late turn gives one
        // WM_TIMER, not one per period.
        if (read(fd, &expirations, sizeof expirations) == sizeof expirations && expirations) due.push_back(id);
    }
    for (uint32_t id : due) {
        if (!FTimers.count(id)) continue;  // killed by an earlier handler
        TQELMessage m;
        m.Msg = WM_TIMER;
        m.WParam = id;
        if (FProcedure) FProcedure(m);
    }
}

namespace {

// The socket the window probes connect with: one per thread, kept, since the
// watcher asks after every host's window on every tick and a socket made and
// closed per question cost most of its idle time. A datagram socket may be
// connected again and again, to any address.
struct ProbeSocket {
    int Fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ~ProbeSocket() {
        if (Fd >= 0) close(Fd);
    }
};

}  // namespace

bool TQELMessageWindow::IsWindow(THandle handle) {
    if (!handle || handle > 0x7FFFFFFF) return false;
    thread_local ProbeSocket probe;
    if (probe.Fd < 0) return false;
    sockaddr_un addr;
    socklen_t len = MakeAddress(handle, addr);
    // Connecting a datagram socket sends nothing, so the window asked about is not woken; it fails
    // when no socket is bound to the name.
    return connect(probe.Fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
}

// Reading resets the count, so each call reports the refusals since the one before.
uint64_t TQELMessageWindow::TakeRefused() {
    uint64_t n = FRefused;
    FRefused = 0;
    return n;
}

}  // namespace hostwatch

