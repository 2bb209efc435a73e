#pragma once
// The framework set up for a simulation outside the test fixture: the program
// placed in a temporary folder whose "data" links to a data directory, the
// player data in that folder (or in a folder of the caller's that outlives the
// run), English texts.

#include <memory>
#include <string>

namespace vux::test {
class ProgramSandbox;
}

namespace CityCore::sim {

class SimEnvironment {
public:
    // userDataHome, when not empty, stands for XDG_DATA_HOME: the player data
    // stays there after the environment is gone, for a later run to read. A
    // relative folder is taken from the current folder.
    explicit SimEnvironment(const std::string& dataDirectory, const std::string& userDataHome = "");
    ~SimEnvironment();
    SimEnvironment(const SimEnvironment&) = delete;
    SimEnvironment& operator=(const SimEnvironment&) = delete;

private:
    std::unique_ptr<vux::test::ProgramSandbox> m_sandbox;
};

} // namespace CityCore::sim
