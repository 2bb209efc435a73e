// Saves on a full disk and in a read-only folder: the caller and the log hear of the failure, the previous file
// stays whole, no temporary file is left, and the game goes on and saves again once there is room.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "core/XmlFactory.h"
#include "core/XmlTextChild.h"
#include "core/testing/LogRecorder.h"
#include "core/testing/ScopedFileSizeLimit.h"
#include "model/testing/GameTest.h"
#include "testing/ChildRun.h"

namespace CityCore {
namespace {

namespace fs = std::filesystem;

// Each condition makes the second save fail in its own way. The two file-size-limit cases use
// ScopedFileSizeLimit. FullTmpfs and ReadOnlyMount first mount a 256k tmpfs over the user data
// folder, which needs a mount namespace of the child's own.
enum class Condition { FileSizeLimitZero, FileSizeLimitPartWay, FullTmpfs, ReadOnlyMount };
// GameState calls SaveGameState directly. AutoSave instead leaves the save to UpdateCity under the
// one-unit AutoSaveInterval, and expects one SaveFailed event rather than an exception.
enum class Target { PlayerData, GameState, AutoSave };

// compressed is passed to SetCompressionEnabled before the first save, so all three saves of a
// case use the same setting.
struct SaveCase {
    Condition condition;
    Target target;
    bool compressed;
};

// Labels for the printed row of each case; "?" is returned only for a value outside the enum.
const char* Name(Condition condition) {
    switch (condition) {
    case Condition::FileSizeLimitZero:
        return "ulimit -f 0";
    case Condition::FileSizeLimitPartWay:
        return "ulimit -f 512 bytes";
    case Condition::FullTmpfs:
        return "full tmpfs";
    case Condition::ReadOnlyMount:
        return "read-only mount";
    }
    return "?";
}

const char* Name(Target target) {
    switch (target) {
    case Target::PlayerData:
        return "player data";
    case Target::GameState:
        return "game state";
    case Target::AutoSave:
        return "automatic save";
    }
    return "?";
}

// Small enough that a save stops part-way through its file: the player document holds 20000 random
// letters, about 4.7 bits each, so even compressed it is near 11.7 kB, far above 512 bytes.
constexpr std::size_t kPartWayLimit = 512;

// Reads the whole file as raw bytes, so compressed files compare exactly.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Random letters stay large when compressed.
vux::RefCounterPtr<vux::XmlNode> PlayerDocument(unsigned seed) {
    vux::RefCounterPtr<vux::XmlNode> root;
    vux::XmlFactory::CreateDocument(L"framework", root);
    // The seed is the save version, so save(1) and save(3) give different but repeatable
    // documents, and the check after save(3) can tell them apart.
    std::mt19937 random(seed);
    std::wstring noise;
    for (int i = 0; i < 20000; ++i) noise += static_cast<wchar_t>(L'A' + random() % 26);
    vux::SetChildElementText(*root, L"Noise", noise);
    return root;
}

// A mount namespace of this process's own, so that mounts stay in it.
bool EnterOwnMountNamespace(std::string& why) {
    // A plain unshare needs privilege; without it, a new user namespace is created together with
    // the mount namespace, with the caller mapped to root inside it, so the later mount calls are
    // allowed.
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            why = std::string("no mount namespace: ") + std::strerror(errno);
            return false;
        }
        // An unprivileged process must deny setgroups before the kernel accepts its gid_map.
        std::ofstream("/proc/self/setgroups") << "deny";
        // Maps id 0 inside the namespace to the caller's effective uid, a range of one id.
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Recursively private, so the tmpfs and the remounts made in this namespace do not propagate
    // to the mounts that the parent process sees.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("cannot make the mounts private: ") + std::strerror(errno);
        return false;
    }
    return true;
}

class SaveFailureTest : public test::GameTest {
protected:
    // Runs one case in a child process, where limits and mounts stay: empty
    // when it held, "skipped: ..." when the system cannot set it up, else
    // what went wrong.
    std::string RunInChild(const SaveCase& c) {
        // The lambda's string comes back as outcome.report; exceptions are turned into text so
        // that they end up in the report too.
        const bayvane::test::ChildOutcome outcome = bayvane::test::RunInChildWithReport([&](auto& report) {
            std::string result;
            try {
                result = RunCase(c);
            } catch (const std::exception& error) {
                result = std::string("unexpected exception: ") + error.what();
            }
            report.Write(result);
        });
        std::string result = outcome.report;
        // A nonzero exit or a signal appends a note, so a child that died with an empty report
        // still fails its row.
        if (!WIFEXITED(outcome.status) || WEXITSTATUS(outcome.status) != 0) result += " (the child process failed)";
        return result;
    }

    std::string RunCase(const SaveCase& c) {
        std::ostringstream failures;
        const fs::path userData = vux::WideToUtf8(vux::PlayerManager::Instance().GetUserDataFolder());
        const bool mounted = c.condition == Condition::FullTmpfs || c.condition == Condition::ReadOnlyMount;
        // The tmpfs is mounted before the first save, so save(1) already lands on it and the
        // filler later has only 256k to fill.
        if (mounted) {
            std::string why;
            if (!EnterOwnMountNamespace(why)) return "skipped: " + why;
            fs::create_directories(userData);
            if (::mount("tmpfs", userData.c_str(), "tmpfs", 0, "size=256k") != 0)
                return std::string("skipped: cannot mount a tmpfs: ") + std::strerror(errno);
        }
        // Written before NewCity so the city made next reads the interval that the AutoSave case
        // relies on.
        WriteProject("", "<AutoSaveInterval>1</AutoSaveInterval>");
        vux::PlayerManager::Instance().SetCompressionEnabled(c.compressed);
        vux::RefCounterPtr<PlayCity> city = NewCity();
        test::PlayCityRecorder recorder;
        city->AddEventSink(&recorder);
        // Eight huts, three tiles apart (x = 0, 3, … 21), give the game state content to write.
        for (int i = 0; i < 8; ++i) AddFinished(*city->GetCityModel(), L"hut", {3 * i, 0});

        const vux::Player& player = vux::PlayerManager::Instance().GetActivePlayerData();
        // Player data is saved as "framework". GameState and AutoSave both use "game", so every
        // later check reads the file the save under test writes.
        const std::wstring name = c.target == Target::PlayerData ? L"framework" : L"game";
        const fs::path file = vux::WideToUtf8(vux::GetPlayerDataPath(player, name));
        // For game states, the version sets the balance (1 gives 1001, 3 gives 1003), so each
        // version writes different bytes.
        auto save = [&](unsigned version) {
            if (c.target == Target::PlayerData) {
                vux::SavePlayerData(player, name, PlayerDocument(version));
            } else {
                city->GetBankAccount()->SetBalance(1000 + version, nullptr);
                city->SaveGameState(name);
            }
        };
        save(1);
        // The baseline is taken before any condition applies; the failed save must leave exactly
        // these bytes.
        const std::string previous = ReadBytes(file);

        // The condition, lifted when the pointer is reset or at the end.
        std::unique_ptr<vux::test::ScopedFileSizeLimit> limit;
        const fs::path filler = userData / "filler";
        switch (c.condition) {
        case Condition::FileSizeLimitZero:
            limit = std::make_unique<vux::test::ScopedFileSizeLimit>(0);
            break;
        case Condition::FileSizeLimitPartWay:
            limit = std::make_unique<vux::test::ScopedFileSizeLimit>(kPartWayLimit);
            break;
        case Condition::FullTmpfs: {
            // Writes 4096-byte blocks, flushing each one so that a full disk surfaces inside the
            // loop, until a write fails and less than one block of room is left.
            std::ofstream out(filler, std::ios::binary);
            const std::string block(4096, 'x');
            while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) out.flush();
            break;
        }
        case Condition::ReadOnlyMount:
            if (::mount(nullptr, userData.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return std::string("skipped: cannot remount read-only: ") + std::strerror(errno);
            break;
        }

        {
            // Scoped to the failing save alone, so only its messages are searched for the file
            // name.
            vux::test::LogRecorder log;
            if (c.target == Target::AutoSave) {
                try {
                    // The auto-save must report through the event, so a throw counts as a failure.
                    city->UpdateCity(61.0f);
                } catch (const vux::Exception& error) {
                    failures << " the automatic save threw: " << error.what() << ";";
                }
                if (recorder.Count("SaveFailed") != 1) failures << " no SaveFailed event;";
            } else {
                bool reported = false;
                try {
                    save(2);
                } catch (const vux::Exception& error) {
                    // A thrown error counts as reported only when its message contains the file
                    // name, e.g. "game" plus its extension.
                    reported = std::string(error.what()).find(file.filename().string()) != std::string::npos;
                    if (!reported) failures << " the message names no file: " << error.what() << ";";
                }
                // No throw and no other failure yet means the save claimed success; the second
                // condition keeps a nameless message from being counted twice.
                if (!reported && failures.str().empty()) failures << " the save reported success;";
            }
            if (!log.Contains(file.filename().string())) failures << " the log names no file;";
        }
        // The old file must be intact, and no ".tmp" sibling may remain beside it.
        if (ReadBytes(file) != previous) failures << " the previous file changed;";
        if (fs::exists(file.string() + ".tmp")) failures << " a temporary file was left;";

        // The game goes on, and saves again once there is room.
        try {
            city->UpdateCity(1.0f);
        } catch (const vux::Exception& error) {
            failures << " the game stopped: " << error.what() << ";";
        }
        // Lifted in turn: limit, then the read-write remount, then the filler, so save(3) has
        // room.
        limit.reset();
        if (c.condition == Condition::ReadOnlyMount) ::mount(nullptr, userData.c_str(), nullptr, MS_REMOUNT, nullptr);
        if (c.condition == Condition::FullTmpfs) fs::remove(filler);
        try {
            save(3);
            // save(3) differs from save(1) by seed or balance, so equal bytes mean nothing was
            // written.
            if (ReadBytes(file) == previous) failures << " the save after the failure wrote nothing;";
            if (c.target == Target::PlayerData) {
                // Loading back shows that the new file is whole.
                vux::RefCounterPtr<vux::XmlNode> root;
                vux::LoadPlayerData(player, name, root);
            } else {
                NewCity()->LoadGameState(name);
            }
        } catch (const vux::Exception& error) {
            failures << " the save after the failure failed: " << error.what() << ";";
        }
        // The recorder is a local and goes away on return.
        city->RemoveEventSink(&recorder);
        return failures.str();
    }
};

TEST_F(SaveFailureTest, FullDiskAndReadOnlyFolderKeepThePreviousSave) {
    // Fourteen chosen rows rather than every combination; compression alternates across them.
    const SaveCase cases[] = {
        {Condition::FileSizeLimitZero, Target::PlayerData, false},
        {Condition::FileSizeLimitZero, Target::GameState, true},
        {Condition::FileSizeLimitZero, Target::AutoSave, false},
        {Condition::FileSizeLimitPartWay, Target::PlayerData, true},
        {Condition::FileSizeLimitPartWay, Target::PlayerData, false},
        {Condition::FileSizeLimitPartWay, Target::GameState, false},
        {Condition::FileSizeLimitPartWay, Target::GameState, true},
        {Condition::FileSizeLimitPartWay, Target::AutoSave, true},
        {Condition::FullTmpfs, Target::PlayerData, true},
        {Condition::FullTmpfs, Target::GameState, false},
        {Condition::FullTmpfs, Target::AutoSave, false},
        {Condition::ReadOnlyMount, Target::PlayerData, false},
        {Condition::ReadOnlyMount, Target::GameState, true},
        {Condition::ReadOnlyMount, Target::AutoSave, true},
    };
    for (const SaveCase& c : cases) {
        // Each case runs in its own child, so limits, mounts and the namespace end with it.
        const std::string result = RunInChild(c);
        const std::string row = std::string(Name(c.condition)) + " | " + Name(c.target) + " | " +
                                (c.compressed ? "compressed" : "plain") + " | ";
        std::cout << "[ save case ] " << row << (result.empty() ? "held" : result) << "\n";
        // Rows the system cannot set up are printed but neither pass nor fail.
        if (result.rfind("skipped:", 0) == 0) continue;
        EXPECT_EQ("", result) << row;
    }
}

} // namespace
} // namespace CityCore
