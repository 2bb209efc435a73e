// contentcheck: checks that a data directory holds everything its data and the code name.

#include <cstdio>
#include <exception>
#include <string>

#include "ContentCheck.h"
#include "core/Exception.h"

// Exit code 2 means wrong arguments, 0 no failures, 1 failures found or the check threw.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: contentcheck <data directory>\n");
        return 2;
    }
    try {
        const ContentCheck::Report report = ContentCheck::CheckDataDirectory(argv[1]);
        // Every failure line goes to stdout before the summary line.
        for (const ContentCheck::Failure& failure : report.GetFailures()) std::printf("%s\n", failure.Line().c_str());
        std::printf("contentcheck: %s\n", report.Summary().c_str());
        return report.Passed() ? 0 : 1;
    } catch (const vux::Exception& error) {
        // The vux::Exception message is a wide string, hence %ls.
        std::fprintf(stderr, "contentcheck: %ls\n", error.GetMessage().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "contentcheck: %s\n", error.what());
    }
    return 1;
}
