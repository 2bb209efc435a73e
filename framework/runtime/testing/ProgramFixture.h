#pragma once
// A program folder with its own data and a per-user folder in a temporary place, for runs of the engine.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/FrameworkSingleton.h"
#include "core/ResourceLoader.h"
#include "core/testing/ProgramSandbox.h"
#include "core/testing/UserDataSandbox.h"

namespace vux::test {

// The program lives at <temp>/bin/Bayvane and is its own data folder; the
// per-user data goes below <temp>/share. Message boxes are recorded.
class ProgramFixture : public ::testing::Test {
protected:
    ProgramFixture() {
        impl::UnregisterSingleton(SingletonHolderT<ResourceLoader>::Holder());
        SetMessageBoxHook(
            [this](const std::wstring& caption, const std::wstring& text) {
                Boxes.push_back(caption + L": " + text);
                return static_cast<int>(MessageBoxOk);
            },
            false);
    }
    ~ProgramFixture() override {
        DestroyAllSingletons();
        ResetMessageBoxHook();
    }

    std::filesystem::path ProgramFolder() const { return m_sandbox.dir.Path("bin"); }
    std::filesystem::path UserFolder() const { return m_sandbox.dir.Path("share"); }

    // Writes a file of the data folder ("xml/framework.xml").
    void WriteData(const std::string& relative, const std::string& text) const {
        WriteFileBytes(ProgramFolder() / relative, text);
    }

    // Every file of the run's current log folder, wherever the configuration put it.
    std::vector<std::filesystem::path> CurrentLogFiles() const {
        std::vector<std::filesystem::path> files;
        if (!std::filesystem::exists(UserFolder())) return files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(UserFolder())) {
            if (entry.is_regular_file() && entry.path().parent_path().filename() == "Current" &&
                entry.path().extension() == ".log")
                files.push_back(entry.path());
        }
        return files;
    }

    // The lines of the default channel's log file, without their prefixes up to the level tag.
    std::vector<std::string> DebugLogLines() const {
        std::vector<std::string> lines;
        for (const auto& file : CurrentLogFiles()) {
            if (file.filename() != "vux1-debug.log") continue;
            std::string text = ReadFileBytes(file);
            std::size_t start = 0;
            while (start < text.size()) {
                std::size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                lines.push_back(text.substr(start, end - start));
                start = end + 1;
            }
        }
        return lines;
    }

    std::vector<std::wstring> Boxes;

private:
    ProgramSandbox m_sandbox;
};

// The index of the first line at or after `from` that holds `fragment`; -1 when none.
inline int FindLine(const std::vector<std::string>& lines, const std::string& fragment, int from = 0) {
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < lines.size(); ++i) {
        if (lines[i].find(fragment) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
}

} // namespace vux::test
