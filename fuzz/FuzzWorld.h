// FuzzWorld: the product's data and a per-user folder in a temporary folder, shared by every input of a harness.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/FrameworkSingleton.h"

namespace vux::test {
class ProgramSandbox;
}

namespace bayvane::fuzz {

class FuzzWorld {
public:
    // Made on first use and kept for the process: the data folder holds a copy
    // of the product's data/xml, the user folder is empty.
    static FuzzWorld& Instance();
    ~FuzzWorld();
    FuzzWorld(const FuzzWorld&) = delete;
    FuzzWorld& operator=(const FuzzWorld&) = delete;

    // Replaces one file below the data folder ("xml/levels.xml").
    void WriteDataFile(const std::string& relative, std::string_view bytes);
    // Puts the product's own copy of the file back.
    void RestoreDataFile(const std::string& relative);
    // Replaces a file in the program's folder ("Bayvane.ResourceLoader.xml").
    void WriteProgramFile(const std::string& relative, std::string_view bytes);
    // Writes a file below the per-user data folder of the program.
    void WriteUserFile(const std::string& relative, std::string_view bytes);
    // Empties the per-user data folder.
    void ClearUserData();
    // Drops every framework singleton and starts the framework again (English,
    // the program's own storage location), so that the next lookup reads the files.
    void Restart();
    // Keeps the framework running and empties the resource loader's caches, so
    // that the next lookup reads the files again (what a harness rewrote).
    void ReloadFiles();
    // Keeps the framework and every other cached file, and forgets the parsed
    // copy of one file ("xml/levels.xml"), so that its next lookup reads it again.
    // Whatever was built from the file (a factory) the harness drops itself.
    void ReloadFile(const std::string& relative);
    // Drops one framework singleton; the next use makes it afresh.
    template <class T>
    static void Drop() {
        vux::impl::UnregisterSingleton(vux::SingletonHolderT<T>::Holder());
    }

    std::filesystem::path DataDir() const;
    std::filesystem::path UserDataDir() const;
    // The product's data folder in the source tree.
    static std::filesystem::path SourceDataDir();
    static std::string ReadSourceFile(const std::string& relative);

private:
    FuzzWorld();

    std::unique_ptr<vux::test::ProgramSandbox> m_sandbox;
};

// The bytes of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file);

// A file below the fuzz folder of the source tree ("corpus/groundmap/varno-40.xml").
std::string ReadFuzzFile(const std::string& relative);

// An input broke a rule the harness checks beyond "no crash": reported as a crash.
[[noreturn]] void Fail(const char* what);

// The input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

} // namespace bayvane::fuzz
