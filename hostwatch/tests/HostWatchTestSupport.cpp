/*
 * Gives the tests scratch files, polling helpers and in-memory replacements for processes,
 * services and the event log. A started fake process holds just a pid and a reference to its
 * FakeSystem; its state sits in that system's Processes map. A test can therefore change or
 * inspect a process by pid while the code under test owns the process object. The FakeSystem must
 * outlive the processes it hands out. RecordingEventLog guards its events with a mutex, while the
 * maps of the other fakes have no lock.
 */
#include "HostWatchTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "QEL_TextUtil.h"

namespace hostwatch::test {

TempDir::TempDir() {
    // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds the
    // real path.
    std::string templ = (std::filesystem::temp_directory_path() / "hostwatch_test.XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed in " + templ);
    FPath = templ;
}

TempDir::~TempDir() {
    // With an error code given, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
}

void WriteFile(const std::string& path, const std::string& content) {
    // Written under a second name and then renamed, so a reader polling path never meets a
    // half-written file. The inner block closes the stream, flushing it, before the rename.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << content;
    }
    std::filesystem::rename(temp, path);
}

std::string ReadFile(const std::string& path) {
    // A file that cannot be opened reads as empty text, which Living and the polling tests rely
    // on.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Living(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // The program name stands in parentheses and may contain ')' itself, so the last one counts:
    // in "42 (a) b) Z" it is at 8 and the state letter at 10.
    const size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] != 'Z' && stat[paren + 2] != 'X';
}

bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

namespace {

class FakeProcess : public IQELProcess {
public:
    FakeProcess(FakeSystem& system, pid_t pid) : FSystem(system), FPid(pid) {}
    pid_t ProcessID() const override { return FPid; }
    // Looked up on each call, so a change made by the test shows at once. An erased entry would
    // come back as a running one.
    bool IsRunning() override { return FSystem.Processes[FPid].Running; }
    void Stop(uint32_t ms) override {
        auto& p = FSystem.Processes[FPid];
        ++p.Stops;
        p.StopMs = ms;
        p.Running = false;
    }
    std::string EndText() const override {
        const auto& p = FSystem.Processes[FPid];
        return p.Running ? std::string() : p.End;
    }
    std::string EndGroup(uint32_t) override {
        auto& p = FSystem.Processes[FPid];
        ++p.GroupEnds;
        return std::exchange(p.Group, std::string());
    }

private:
    FakeSystem& FSystem;
    pid_t FPid;
};

}  // namespace

std::unique_ptr<IQELProcess> FakeSystem::StartProcess(const TQELProcessEnvironments& environments) {
    // Thrown before a pid is taken, so a failed start leaves no trace in Processes or Started.
    if (!StartError.empty()) throw EQELProcess(StartError);
    pid_t pid = NextPid++;
    Processes[pid] = {};
    Started.push_back(environments.ApplicationName);
    return std::make_unique<FakeProcess>(*this, pid);
}

int FakeSystem::GetServiceState(const std::string& name) {
    ++ServiceQueries;
    auto it = Services.find(name);
    return it == Services.end() ? 0 : it->second;
}

int FakeServiceControl::GetServiceState(const std::string& unit) {
    auto it = States.find(unit);
    return it == States.end() ? 0 : it->second;
}

std::optional<int> FakeServiceControl::GetStartType(const std::string& unit) {
    auto it = StartTypes.find(unit);
    if (it == StartTypes.end()) return std::nullopt;
    return it->second;
}

std::optional<std::vector<std::string>> FakeServiceControl::GetDependencies(const std::string& unit) {
    auto it = Dependencies.find(unit);
    if (it == Dependencies.end()) return std::nullopt;
    return it->second;
}

void RecordingEventLog::Write(const TQELEvent& event) {
    std::lock_guard<std::mutex> lock(FLock);
    FEvents.push_back(event);
}

std::vector<TQELEvent> RecordingEventLog::Events() const {
    std::lock_guard<std::mutex> lock(FLock);
    return FEvents;
}

std::vector<TQELEvent> RecordingEventLog::Matching(const std::string& text) const {
    std::vector<TQELEvent> out;
    // Events() takes the lock and returns a copy; holding FLock here as well would deadlock.
    for (auto& e : Events())
        if (e.Message.find(text) != std::string::npos) out.push_back(e);
    return out;
}

TGUID GuidOf(const std::string& sectionName) {
    TGUID g;
    if (!TextToGUID(toGbk(sectionName), g)) throw std::runtime_error("no GUID for " + sectionName);
    return g;
}

std::string GuidBytes(const TGUID& guid) {
    uint8_t b[16];
    GUIDToBytes(guid, b);
    return std::string(reinterpret_cast<char*>(b), 16);
}

}  // namespace hostwatch::test
