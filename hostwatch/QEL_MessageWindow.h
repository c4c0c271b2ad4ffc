// Message endpoints ("windows") of the watch service and its hosts.
//
// A window is a datagram socket in the abstract Unix namespace; its handle is
// a positive number that names the socket, so a handle can travel in an
// environment variable or a message. Posted messages are queued at the
// receiver; sent messages wait for the receiver's result, and while waiting
// the sender answers messages sent to it (so a reply can reach a sender that
// is waiting). The kernel tells the receiver which process sent a message and
// from which window. Timers belong to a window and arrive as WM_TIMER.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hostwatch {

using THandle = uint32_t;

constexpr uint32_t WM_COPYDATA = 0x004A;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_USER = 0x0400;

// Largest data block a message may carry; larger blocks are refused.
constexpr size_t kMaxMessageData = 64 * 1024;

struct TQELMessage {
    uint32_t Msg = 0;
    int64_t WParam = 0;
    int64_t LParam = 0;
    std::string Data;
    pid_t SenderPid = 0;        // from the kernel; 0 for timers
    THandle SenderWindow = 0;   // the window the message came from; 0 when none
    bool Sent = false;          // the sender waits for the result
};

class TQELMessageWindow {
public:
    // Returns the message result (only sent messages pass it back).
    using TProcedure = std::function<int64_t(const TQELMessage&)>;

    TQELMessageWindow();  // throws std::system_error when no endpoint can be made
    ~TQELMessageWindow();
    TQELMessageWindow(const TQELMessageWindow&) = delete;
    TQELMessageWindow& operator=(const TQELMessageWindow&) = delete;

    THandle Handle() const { return FHandle; }
    void SetProcedure(TProcedure proc) { FProcedure = std::move(proc); }

    void SetTimer(uint32_t id, uint32_t ms);
    void KillTimer(uint32_t id);

    // Once fd becomes readable, the procedure gets the message msg with
    // wParam fd and the lParam given (once; watch it again for more). The
    // descriptor stays the caller's, who unwatches it before closing it.
    void WatchFd(int fd, uint32_t msg, int64_t lParam);
    void UnwatchFd(int fd);

    // Readable while messages or timers wait; for an outer poll loop.
    int PollFd() const { return FEpoll; }
    // True when messages were queued while this window waited for a result;
    // they do not show on PollFd.
    bool HasQueued() const { return !FQueue.empty(); }

    // Waits up to timeoutMs (0: not at all, -1: without end) for something to
    // handle, then handles every due timer and at most maxMessages messages.
    void ProcessMessages(int timeoutMs, int maxMessages = 64);

    // Queues a message at the target; false when the target is gone, its
    // queue stays full or the data is too large.
    bool Post(THandle to, uint32_t msg, int64_t wParam, int64_t lParam, std::string_view data = {});
    // Sends a message and waits up to timeoutMs for its result; nothing when
    // the target is gone or does not answer in time.
    std::optional<int64_t> Send(THandle to, uint32_t msg, int64_t wParam, int64_t lParam, std::string_view data,
                                int timeoutMs);

    // Whether a window with that handle exists.
    static bool IsWindow(THandle handle);

    // Datagrams refused since the last call (malformed, too large, foreign
    // user); the counter restarts at zero.
    uint64_t TakeRefused();

private:
    struct TRaw;
    bool Transmit(THandle to, uint8_t kind, uint32_t seq, uint32_t msg, int64_t w, int64_t l, std::string_view data);
    // Reads one datagram without waiting; false when none is there.
    bool Receive(TRaw& raw);
    void Dispatch(TRaw& raw);

    int FSocket = -1;
    int FEpoll = -1;
    THandle FHandle = 0;
    uint32_t FNextSeq = 0;
    uid_t FUid = 0;
    uint64_t FRefused = 0;
    std::vector<char> FBuffer;
    std::deque<TQELMessage> FQueue;
    std::map<uint32_t, int> FTimers;  // id -> timerfd
    std::map<int, std::pair<uint32_t, int64_t>> FWatches;  // fd -> message, lParam
    TProcedure FProcedure;
};

// Address bytes of a window (abstract name); used by tests that speak the
// wire by hand.
std::string WindowAddress(THandle handle);

}  // namespace hostwatch
