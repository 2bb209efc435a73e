// tavpack: packs a project XML and its resource files into a sound archive
// (.TAV), or checks an archive.
//
//   tavpack pack -o <archive.TAV> <project.xml> [<name>=<file> ...]
//   tavpack check <archive.TAV>
//
// <name> is the resource's "Url" text as written in the project; a bare
// <file> is packed under its own file name. Exit code 0 on success, 1 when the
// project or archive has errors, 2 on wrong usage.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/TavPack.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: tavpack pack -o <archive.TAV> <project.xml> [<name>=<file> ...]\n"
                 "       tavpack check <archive.TAV>\n");
    return 2;
}

int PrintReport(const TavPack::Report& report) {
    for (const std::string& line : report.table) std::printf("%s\n", line.c_str());
    for (const std::string& warning : report.warnings) std::fprintf(stderr, "warning: %s\n", warning.c_str());
    for (const std::string& error : report.errors) std::fprintf(stderr, "error: %s\n", error.c_str());
    return report.Ok() ? 0 : 1;
}

int Pack(int argc, char** argv) {
    std::string output;
    std::string projectPath;
    std::vector<TavPack::Resource> resources;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (projectPath.empty()) {
            projectPath = arg;
        } else {
            TavPack::Resource resource;
            std::string file = arg;
            std::size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                resource.name = arg.substr(0, eq);
                file = arg.substr(eq + 1);
            } else {
                resource.name = std::filesystem::path(arg).filename().string();
            }
            std::string error;
            if (!TavPack::ReadWholeFile(file, resource.bytes, error)) {
                std::fprintf(stderr, "error: %s\n", error.c_str());
                return 1;
            }
            resources.push_back(std::move(resource));
        }
    }
    if (output.empty() || projectPath.empty()) return Usage();

    std::string xml;
    std::string error;
    if (!TavPack::ReadWholeFile(projectPath, xml, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    std::string archive;
    TavPack::Report report;
    const std::string archiveName = std::filesystem::path(output).filename().string();
    if (!TavPack::PackArchive(archiveName, xml, resources, archive, report)) return PrintReport(report);
    if (!TavPack::WriteFileAtomically(output, archive, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    return PrintReport(report);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "pack") return Pack(argc - 2, argv + 2);
    if (command == "check" && argc == 3) return PrintReport(TavPack::CheckArchive(argv[2]));
    return Usage();
}
