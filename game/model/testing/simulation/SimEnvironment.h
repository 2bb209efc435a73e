#pragma once
// The framework set up for a simulation outside the test fixture: the program
// placed in a temporary folder whose "data" links to a data directory, the
// player data in that folder, English texts.

#include <memory>
#include <string>

namespace vux::test {
class ProgramSandbox;
}

namespace CityCore::sim {

class SimEnvironment {
public:
    explicit SimEnvironment(const std::string& dataDirectory);
    ~SimEnvironment();
    SimEnvironment(const SimEnvironment&) = delete;
    SimEnvironment& operator=(const SimEnvironment&) = delete;

private:
    std::unique_ptr<vux::test::ProgramSandbox> m_sandbox;
};

} // namespace CityCore::sim
