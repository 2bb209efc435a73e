// Forked child processes and bare threads for tests of fault handling
#include "runtime/testing/ChildProcess.h"

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace vux::test {
namespace {

void* RunBody(void* body) {
    (*static_cast<const std::function<void()>*>(body))();
    return nullptr;
}

} // namespace

int RunInChild(const std::function<void()>& body) {
    // Buffered output would be written twice, once by each process.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        try {
            body();
        } catch (...) {
            ::_exit(kChildThrewExitCode);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

void RunOnBareThread(const std::function<void()>& body) {
    pthread_t thread{};
    if (::pthread_create(&thread, nullptr, &RunBody, const_cast<std::function<void()>*>(&body)) != 0) return;
    ::pthread_join(thread, nullptr);
}

std::string DescribeWaitStatus(int status) {
    if (status == -1) return "no child process";
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        const char* name = sigabbrev_np(WTERMSIG(status));
        return "signal " + std::to_string(WTERMSIG(status)) + " (SIG" + (name ? name : "?") + ")";
    }
    return "status " + std::to_string(status);
}

} // namespace vux::test
