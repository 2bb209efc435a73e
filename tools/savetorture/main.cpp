// savetorture --saver PROGRAM --data DIR [--rounds N] [--seed N] [--max-delay-ms N] [--work DIR]
// Starts the saver, kills it with SIGKILL at a random moment while it saves,
// and loads what it left: the player data and the game state must each be the
// last save the saver reported complete or the one it completed after that,
// whole and self-consistent, and at most one temporary file per saved file
// may be left behind. Prints a summary; exits 1 on any other outcome.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SaveSequence.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/SimEnvironment.h"
#include "testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Settings from the command line; saver and data are made absolute before use, and an empty work
// means main creates and owns a temporary folder.
struct Options {
    std::string saver, data, work;
    int rounds = 100;
    unsigned seed = 1;
    int maxDelayMs = 150;
};

// What one kind of save gave after the kills.
struct Tally {
    // Classify adds one to exactly one field per call, and main calls it once per round for each
    // kind of save.
    int lastReported = 0;
    int completedUnreported = 0;
    int noneYet = 0;
    int other = 0;
};

// Owns one forked saver child and the read end of the pipe carrying its stdout; leaving its scope
// by return or exception kills and reaps a child still running.
class SaverProcess {
public:
    SaverProcess(const Options& options, const fs::path& home, const fs::path& tmp, const fs::path& errors,
                 std::int64_t from) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
        const std::string fromText = std::to_string(from);
        m_pid = ::fork();
        if (m_pid < 0) throw std::runtime_error("fork failed");
        // In the child, stdout feeds the pipe, stderr goes to the errors file truncated each
        // round, and TMPDIR points at tmp so the saver's scratch folders land where main clears
        // them.
        if (m_pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            const int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (errorFile >= 0) ::dup2(errorFile, STDERR_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::setenv("TMPDIR", tmp.c_str(), 1);
            ::setenv("BAYVANE_HEADLESS", "1", 1);
            const char* args[] = {options.saver.c_str(), "--data", options.data.c_str(), "--home",
                                  home.c_str(),          "--from", fromText.c_str(),     nullptr};
            ::execv(options.saver.c_str(), const_cast<char* const*>(args));
            // Reached only when execv fails; _Exit skips the atexit handlers and stream flushes
            // the child inherited through fork.
            std::_Exit(127);
        }
        ::close(fds[1]);
        // Closing the parent's copy of the write end is what lets read return end-of-file once the
        // child exits.
        m_out = fds[0];
    }
    ~SaverProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            // Wait sets m_pid to -1, so a saver already reaped by Kill is not killed again here.
            Wait();
        }
        if (m_out >= 0) ::close(m_out);
    }
    // A copy would kill, wait for and close the same child twice.
    SaverProcess(const SaverProcess&) = delete;
    SaverProcess& operator=(const SaverProcess&) = delete;

    // Reads report lines until the deadline, the end of the output (false) or,
    // with untilFirst, the first line.
    bool ReadUntil(Clock::time_point deadline, std::vector<std::string>& lines, bool untilFirst = false) {
        for (;;) {
            if (untilFirst && !lines.empty()) return true;
            // The cast truncates, so a delay under one millisecond leaves 0 and returns at once: a
            // 700 µs delay means the kill follows immediately.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return true;
            pollfd poll{m_out, POLLIN, 0};
            const int ready = ::poll(&poll, 1, static_cast<int>(left));
            if (ready == 0) return true;
            // A failed poll, such as one interrupted by a signal, is retried until the deadline.
            if (ready < 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(m_out, buffer, sizeof buffer);
            // Zero bytes is end-of-file, meaning the child and its stdout are gone; a read error
            // also ends reading.
            if (got <= 0) return false;
            m_pending.append(buffer, static_cast<std::size_t>(got));
            // A trailing partial line stays in m_pending until a later read completes it.
            for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
                lines.push_back(m_pending.substr(0, end));
                m_pending.erase(0, end + 1);
            }
        }
    }

    // SIGKILL, then every line written before it; the wait status.
    int Kill(std::vector<std::string>& lines) {
        ::kill(m_pid, SIGKILL);
        // ReadUntil returns true on each 10-second timeout, so this loops until end-of-file,
        // collecting every report the saver flushed before it died.
        while (ReadUntil(Clock::now() + std::chrono::seconds(10), lines)) {
        }
        return Wait();
    }

private:
    int Wait() {
        int status = 0;
        // Retries only when interrupted by a signal; any other error leaves status 0.
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
        return status;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_pending;
};

int Usage(const std::string& why) {
    std::cerr << "savetorture: " << why << "\n"
              << "usage: savetorture --saver PROGRAM --data DIR [--rounds N] [--seed N] [--max-delay-ms N] "
                 "[--work DIR]\n";
    return 2;
}

// Reads the whole file; a file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Classifies the number a load gave against the last save reported complete
// (or found by the last load) and the save that was to follow it.
bool Classify(std::int64_t loaded, bool exists, std::int64_t reported, std::int64_t following, Tally& tally) {
    // No file and nothing reported or loaded before counts as none yet; a file missing after a
    // save was reported falls through to other, since loaded is then -1.
    if (!exists && reported < 0) {
        ++tally.noneYet;
        return true;
    }
    if (loaded >= 0 && loaded == reported) {
        ++tally.lastReported;
        return true;
    }
    // Reported P 5 makes following 6; a file holding 6 is a save that completed after its
    // predecessor's report but was killed before reporting itself.
    if (loaded >= 0 && loaded == following) {
        ++tally.completedUnreported;
        return true;
    }
    ++tally.other;
    return false;
}

void PrintTally(const char* what, const Tally& t) {
    std::cout << what << ": the last save reported complete " << t.lastReported
              << ", the save after it (complete, killed before reporting) " << t.completedUnreported
              << ", none saved yet " << t.noneYet << ", anything else " << t.other << "\n";
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so an option at the end of the arguments is an error.
        if (i + 1 >= argc) return Usage("missing value after " + arg);
        const std::string value = argv[++i];
        if (arg == "--saver")
            o.saver = value;
        else if (arg == "--data")
            o.data = value;
        else if (arg == "--work")
            o.work = value;
        else if (arg == "--rounds")
            o.rounds = std::atoi(value.c_str());
        else if (arg == "--seed")
            o.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        else if (arg == "--max-delay-ms")
            o.maxDelayMs = std::atoi(value.c_str());
        else
            return Usage("unknown option " + arg);
    }
    if (o.saver.empty() || o.data.empty()) return Usage("--saver and --data are required");
    if (o.rounds < 1 || o.maxDelayMs < 1) return Usage("bad --rounds or --max-delay-ms");
    o.saver = fs::absolute(o.saver).string();
    o.data = fs::absolute(o.data).string();

    std::unique_ptr<bayvane::test::TempFolder> ownWork;
    fs::path work = o.work;
    if (work.empty()) {
        ownWork = std::make_unique<bayvane::test::TempFolder>("savetorture");
        work = ownWork->Path();
    }
    const fs::path home = work / "home", tmp = work / "tmp", errors = work / "saver-stderr.txt";
    fs::create_directories(home);
    fs::create_directories(tmp);

    std::mt19937 random(o.seed);
    // Delays are in microseconds: the default 150 ms gives 0 to 150000, and the same seed repeats
    // the same sequence of kills.
    std::uniform_int_distribution<int> delay(0, o.maxDelayMs * 1000);
    Tally player, game;
    int rounds = 0, kills = 0, failures = 0;
    std::size_t mostTemporaries = 0;
    // next is the number the saver starts from each round; loadedP and loadedG are what the
    // previous round's loads proved, -1 for nothing.
    std::int64_t next = 0, completed = 0, loadedP = -1, loadedG = -1;
    try {
        // Built with the same home folder passed to the saver, so the loads below read the files
        // the saver writes.
        CityCore::sim::SimEnvironment environment(o.data, home.string());
        // Only the torture's own state is written: a game's level and decade states
        // are not its business, and a fresh game keeps copies of those it finds.
        vux::RefCounterPtr<CityCore::PlayCity> city(
            new CityCore::PlayCity(false, CityCore::PlayCity::StartMode::WithoutStates));
        const vux::Player& active = vux::PlayerManager::Instance().GetActivePlayerData();
        const fs::path folder = vux::WideToUtf8(vux::GetPlayerFolder(active));
        // The run stops after the first round that records any trouble.
        for (int round = 1; round <= o.rounds && failures == 0; ++round) {
            rounds = round;
            // The saver starts both kinds at `next`; until it reports, the files hold what the last load found.
            std::int64_t lastP = loadedP, lastG = loadedG, followingP = next, followingG = next;
            std::vector<std::string> lines;
            int status = 0;
            {
                SaverProcess saver(o, home, tmp, errors, next);
                // Waits up to 120 seconds for the saver's first line, which must be "ready" before
                // the random delay starts.
                bool alive = saver.ReadUntil(Clock::now() + std::chrono::seconds(120), lines, true);
                const bool ready = !lines.empty() && lines.front() == "ready";
                if (alive && ready)
                    alive = saver.ReadUntil(Clock::now() + std::chrono::microseconds(delay(random)), lines);
                // End-of-file before the kill means the saver ended by itself, which fails the
                // whole run and shows its stderr.
                if (!ready || !alive) {
                    std::cerr << "savetorture: round " << round << ": the saver stopped on its own:\n"
                              << ReadText(errors);
                    return 1;
                }
                // The kill returns the wait status; leaving the block closes the pipe without a
                // second kill.
                status = saver.Kill(lines);
            }
            // Only deaths by SIGKILL count; the exit code requires one for every round.
            if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++kills;
            for (const std::string& line : lines) {
                if (line.size() < 3) continue;
                // Reports are "P n" or "G n" with the number from index 2; "G 7" sets lastG 7,
                // followingG 8, and a later line overrides an earlier one.
                const std::int64_t n = std::strtoll(line.c_str() + 2, nullptr, 10);
                if (line[0] == 'P') lastP = n, followingP = n + 1;
                if (line[0] == 'G') lastG = n, followingG = n + 1, ++completed;
            }
            // The kill leaves the saver's own scratch folders; they are not saves.
            for (const auto& entry : fs::directory_iterator(tmp)) fs::remove_all(entry.path());

            std::ostringstream trouble;
            std::size_t temporaries = 0;
            if (fs::is_directory(folder)) {
                for (const auto& entry : fs::directory_iterator(folder)) {
                    const std::string name = entry.path().filename().string();
                    // Names ending in .tmp are counted as temporaries; any name containing .bad
                    // marks a save set aside as damaged.
                    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
                        ++temporaries;
                    else if (name.find(".bad") != std::string::npos)
                        trouble << " a damaged save was set aside: " << name << ";";
                }
            }
            mostTemporaries = std::max(mostTemporaries, temporaries);
            // One temporary file per saved file at most: the saver writes two.
            if (temporaries > 2) trouble << " " << temporaries << " temporary files left;";

            // Reset before loading, so an absent file or a failed load leaves -1 for Classify.
            loadedP = loadedG = -1;
            const bool hasP = vux::PlayerDataExists(active, savetorture::kDataName);
            // A load that throws becomes trouble for this round rather than ending the run.
            try {
                if (hasP) {
                    vux::RefCounterPtr<vux::XmlNode> root;
                    vux::LoadPlayerData(active, savetorture::kDataName, root);
                    loadedP = savetorture::CheckPlayerDocument(*root);
                }
            } catch (const vux::Exception& error) {
                trouble << " player data: " << vux::WideToUtf8(error.GetMessage()) << ";";
            }
            const bool hasG = CityCore::PlayCity::HasGameState(savetorture::kStateId);
            try {
                if (hasG) {
                    city->LoadGameState(savetorture::kStateId);
                    loadedG = savetorture::CheckGame(*city);
                }
            } catch (const vux::Exception& error) {
                trouble << " game state: " << vux::WideToUtf8(error.GetMessage()) << ";";
            }
            if (!Classify(loadedP, hasP, lastP, followingP, player))
                trouble << " player data holds save " << loadedP << " after save " << lastP << " was reported;";
            if (!Classify(loadedG, hasG, lastG, followingG, game))
                trouble << " game state holds save " << loadedG << " after save " << lastG << " was reported;";
            // Any trouble counts one failure, which also stops the loop.
            if (!trouble.str().empty()) {
                ++failures;
                std::cerr << "savetorture: round " << round << ":" << trouble.str() << "\n";
            }
            // Continues one past the higher number found: loads of 6 and 5 make next 7, and no
            // load at all makes max(-1, -1) + 1 = 0.
            next = std::max(loadedP, loadedG) + 1;
        }
    } catch (const vux::Exception& error) {
        std::cerr << "savetorture: " << vux::WideToUtf8(error.GetMessage()) << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "savetorture: " << error.what() << "\n";
        return 1;
    }
    std::cout << "savetorture: rounds " << rounds << ", kills " << kills << ", game saves completed " << completed
              << ", seed " << o.seed << "\n";
    PrintTally("player data", player);
    PrintTally("game state ", game);
    std::cout << "temporary files left after a kill: at most " << mostTemporaries << " (one per saved file)\n";
    // Success needs no failing round and every round ending in a SIGKILL.
    return failures == 0 && kills == o.rounds ? 0 : 1;
}
