// Forked child processes for tests, with a report file shared between parent and child
#include "testing/ChildRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace bayvane::test {

namespace {

// An unnamed temporary file, closed (and so gone) at scope end.
class ReportFile {
public:
    // m_file is null when tmpfile fails; callers check IsOpen before Descriptor, since fileno
    // needs an open stream.
    ReportFile() : m_file(std::tmpfile()) {}
    ~ReportFile() {
        if (m_file != nullptr) std::fclose(m_file);
    }
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    int Descriptor() const { return ::fileno(m_file); }
    std::string ReadAll() const {
        std::string text;
        // After fork the child's descriptor shares this file's offset, so the child's writes leave
        // it at the end; rewinding to 0 reads from the first byte, and a failed seek gives an
        // empty text.
        if (::lseek(Descriptor(), 0, SEEK_SET) != 0) return text;
        char buffer[4096];
        // read returns 0 at end of file; a negative count other than EINTR ends the loop, keeping
        // what was read so far.
        for (ssize_t got; (got = ::read(Descriptor(), buffer, sizeof buffer)) != 0;) {
            if (got < 0) {
                if (errno == EINTR) continue;
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }

private:
    std::FILE* m_file;
};

} // namespace

int RunInChild(const std::function<void()>& body) {
    // Buffered output would be written twice, once by each process.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    // In the child, _exit skips atexit handlers, static destructors and stdio flushing, so the
    // child never tears down or re-flushes state the parent still owns; any exception becomes
    // kChildThrewExitCode.
    if (child == 0) {
        try {
            body();
        } catch (...) {
            ::_exit(kChildThrewExitCode);
        }
        ::_exit(0);
    }
    int status = 0;
    // EINTR means a signal broke the wait before the child ended, so wait again; any other error
    // gives -1, which DescribeWaitStatus shows as "no child process".
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

void ChildReport::Write(const std::string& text) {
    // Unbuffered: a kill right after loses nothing written.
    std::size_t done = 0;
    // write may take fewer bytes than asked: for 10 bytes of which 4 are taken, the next call
    // sends the last 6 from offset 4. A return of 0 or a non-EINTR error drops the rest.
    while (done < text.size()) {
        const ssize_t wrote = ::write(m_fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;
        done += static_cast<std::size_t>(wrote);
    }
}

ChildOutcome RunInChildWithReport(const std::function<void(ChildReport&)>& body) {
    ReportFile file;
    ChildOutcome outcome;
    // Without a file the child is never started: status stays -1 and report holds the reason.
    if (!file.IsOpen()) {
        outcome.report = std::string("no report file: ") + std::strerror(errno);
        return outcome;
    }
    // After fork the child has its own copy of this frame, so the references stay valid there, and
    // the inherited descriptor reaches the same file the parent reads.
    outcome.status = RunInChild([&file, &body] {
        ChildReport report(file.Descriptor());
        body(report);
    });
    // Read only after RunInChild has waited, so every write the child made before ending, by exit
    // or by signal, is in the file.
    outcome.report = file.ReadAll();
    return outcome;
}

std::string DescribeWaitStatus(int status) {
    if (status == -1) return "no child process";
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        // sigabbrev_np gives the name without its "SIG" prefix, or null for a number it does not
        // know, shown as "?".
        const char* name = sigabbrev_np(WTERMSIG(status));
        return "signal " + std::to_string(WTERMSIG(status)) + " (SIG" + (name ? name : "?") + ")";
    }
    // Neither exited nor signalled: the raw number.
    return "status " + std::to_string(status);
}

} // namespace bayvane::test
