// FuzzWorld: the sandboxed program, data and user folders of the harnesses.
#include "FuzzWorld.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/ApplicationDataStorage.h"
#include "core/Conversions.h"
#include "core/FrameworkSingleton.h"
#include "core/ResourceLoader.h"
#include "core/ResourceLocator.h"
#include "core/XmlResourceCache.h"
#include "core/testing/ProgramSandbox.h"

namespace bayvane::fuzz {

// Aborting makes the fuzzer report the broken rule as a crash.
void Fail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

FuzzWorld& FuzzWorld::Instance() {
    // A function-local static, made on the first call and destroyed at process exit.
    static FuzzWorld world;
    return world;
}

FuzzWorld::FuzzWorld() {
    // Nothing may wait for a person, and no sound device is opened.
    ::setenv("BAYVANE_HEADLESS", "1", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("TAVO_AUDIO_OUTPUT", "null", 1);
    // Singletons made before the sandbox exists are dropped, so each one is made afresh on its
    // next use.
    vux::DestroyAllSingletons();
    m_sandbox = std::make_unique<vux::test::ProgramSandbox>();
    // The loader's settings file goes under bin; it names the data directory that the loop below
    // fills.
    m_sandbox->dir.Write("bin/Bayvane.ResourceLoader.xml",
                         "<ResourceLoader><DataDirectory>/../data</DataDirectory></ResourceLoader>");
    const std::filesystem::path root = SourceDataDir() / "xml";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        // Each regular file below the source data/xml is copied to the same relative path below
        // data/xml, with forward slashes.
        const std::string relative = "xml/" + entry.path().lexically_relative(root).generic_string();
        m_sandbox->dir.Write("data/" + relative, ReadSourceFile(relative));
    }
    // Restart runs once the data files are in place.
    Restart();
}

FuzzWorld::~FuzzWorld() {
    // The singletons go before the sandbox folder is removed.
    vux::DestroyAllSingletons();
    m_sandbox.reset();
}

void FuzzWorld::WriteDataFile(const std::string& relative, std::string_view bytes) {
    m_sandbox->dir.Write("data/" + relative, bytes);
}

void FuzzWorld::WriteProgramFile(const std::string& relative, std::string_view bytes) {
    m_sandbox->dir.Write("bin/" + relative, bytes);
}

// The file is read again from the source tree, so RestoreDataFile undoes an earlier WriteDataFile.
void FuzzWorld::RestoreDataFile(const std::string& relative) { WriteDataFile(relative, ReadSourceFile(relative)); }

void FuzzWorld::WriteUserFile(const std::string& relative, std::string_view bytes) {
    // The per-user folder comes from the storage location that Restart sets.
    const std::filesystem::path file = UserDataDir() / relative;
    std::filesystem::create_directories(file.parent_path());
    // Missing parent folders are made first, and an existing file is truncated.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void FuzzWorld::ClearUserData() {
    // Errors are ignored, so a missing folder removes nothing; the folder itself stays and only
    // its contents go.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(UserDataDir(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

void FuzzWorld::Restart() {
    vux::DestroyAllSingletons();
    // The language and storage location are set on the fresh singletons, and the user folder is
    // made for them.
    vux::ResourceLoader::Instance().SetLanguageId(L"EN");
    vux::ApplicationDataStorage::Instance().SetLocation(L"Bayvane", L"Fuzz");
    std::filesystem::create_directories(UserDataDir());
}

// Every cached file is forgotten, so rewritten data files are read on their next lookup.
void FuzzWorld::ReloadFiles() { vux::ResourceLoader::Instance().ClearCache(); }

void FuzzWorld::ReloadFile(const std::string& relative) {
    // The game names a file with its extension or without it ("xml/levels"); both forms are forgotten.
    vux::XmlResourceCache& cache = vux::ResourceLoader::Instance().GetXmlResourceCache();
    const std::filesystem::path file(relative);
    // For "xml/levels.xml", both "xml/levels.xml" and "xml/levels" are forgotten.
    cache.Forget(vux::ResourceLocator(vux::Utf8ToWide(file.generic_string())));
    cache.Forget(
        vux::ResourceLocator(vux::Utf8ToWide(std::filesystem::path(file).replace_extension().generic_string())));
}

std::filesystem::path FuzzWorld::DataDir() const { return m_sandbox->dir.Path("data"); }

std::filesystem::path FuzzWorld::UserDataDir() const {
    // The storage reports the path as a wide string, which is converted to UTF-8 for
    // filesystem::path.
    return std::filesystem::path(vux::WideToUtf8(vux::ApplicationDataStorage::Instance().GetPath(L"UserData")));
}

std::filesystem::path FuzzWorld::SourceDataDir() { return std::filesystem::path(BAYVANE_SOURCE_DATA_DIR); }

std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened streams nothing, so the result is empty.
    text << in.rdbuf();
    return text.str();
}

std::string FuzzWorld::ReadSourceFile(const std::string& relative) { return ReadWholeFile(SourceDataDir() / relative); }

std::string ReadFuzzFile(const std::string& relative) {
    return ReadWholeFile(std::filesystem::path(BAYVANE_FUZZ_DIR) / relative);
}

} // namespace bayvane::fuzz
