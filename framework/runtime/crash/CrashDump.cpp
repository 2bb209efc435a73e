// The text crash report: program, signal, registers, backtrace, build id and memory map, with signal-safe calls only
#include "runtime/crash/CrashDump.h"

#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>

#include "core/Conversions.h"
#include "runtime/crash/SignalSafeWriter.h"

namespace vux {
namespace {

// Sizes both the executable path read at preparation and the encoded report path in WriteMiniDump;
// longer paths are cut or, for the report, not written at all.
constexpr std::size_t kMaxPathBytes = 4096;
constexpr std::size_t kBannerCapacity = 2048;
// When backtrace fills all 128 slots, the report says the outermost frames are missing.
constexpr int kMaxFrames = 128;

// Known before any fault; the report only reads them.
struct ProgramFacts {
    // Filled by readlink in PrepareCrashReport, which leaves the last byte for the terminator;
    // empty when readlink fails, and then reported as "unknown".
    char executable[kMaxPathBytes] = {};
    // Hex text of the GNU build id note: up to 64 bytes.
    char buildId[129] = {};
    std::uintptr_t loadAddress = 0;
};

// Written once by PrepareCrashReport before any fault, so the handler reads it without locking.
ProgramFacts g_facts;
std::once_flag g_factsOnce;
char g_banner[kBannerCapacity];
std::atomic<std::size_t> g_bannerLength{0};

// Rounds up to a multiple of a nonzero alignment: 5 with alignment 4 gives (5 + 3) / 4 * 4 = 8.
std::size_t AlignUp(std::size_t value, std::size_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// Two digits per byte, stopping while a byte is still free for the terminator: with capacity 129,
// 64 bytes give 128 digits and the '\0', and a longer description is cut short.
void PutHexBytes(const unsigned char* bytes, std::size_t count, char* text, std::size_t capacity) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::size_t at = 0;
    for (std::size_t i = 0; i < count && at + 2 < capacity; ++i) {
        text[at++] = kDigits[bytes[i] >> 4];
        text[at++] = kDigits[bytes[i] & 0xF];
    }
    text[at] = '\0';
}

// The build id is a note of the program's own ELF image; the program is
// the first object the dynamic linker lists.
int ReadProgramImage(dl_phdr_info* info, std::size_t, void* data) {
    // Both returns give 1, which ends dl_iterate_phdr after the first object, so only the first
    // listed image is searched.
    ProgramFacts& facts = *static_cast<ProgramFacts*>(data);
    facts.loadAddress = info->dlpi_addr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) continue;
        // Note headers and their padded fields follow the segment's alignment: 8 when it is at
        // least 8, otherwise 4.
        const std::size_t alignment = segment.p_align >= 8 ? 8 : 4;
        const char* at = reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
        const char* const end = at + segment.p_memsz;
        // Each pass needs a whole note header inside the segment.
        while (end - at >= static_cast<std::ptrdiff_t>(sizeof(ElfW(Nhdr)))) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const char* const name = at + sizeof note;
            const std::size_t nameSize = AlignUp(note.n_namesz, alignment);
            const std::size_t descriptionSize = AlignUp(note.n_descsz, alignment);
            // A note whose padded name and description would run past the segment's end ends the
            // scan of this segment.
            if (static_cast<std::size_t>(end - name) < nameSize + descriptionSize) break;
            // A name size of 4 counts the three letters and the terminating NUL.
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                PutHexBytes(reinterpret_cast<const unsigned char*>(name + nameSize), note.n_descsz, facts.buildId,
                            sizeof facts.buildId);
                return 1;
            }
            at = name + nameSize + descriptionSize;
        }
    }
    // No build id found: buildId stays empty and the report shows "unknown".
    return 1;
}

// UTF-8 of the wide path into `out`, taken as written as the file system takes
// the per-user folder's paths ("\" is a character of a name); false when it
// does not fit.
bool EncodePath(const std::wstring& path, char* out, std::size_t capacity) noexcept {
    // put keeps one byte for the terminator; once the output is full the whole encoding fails
    // rather than giving a cut path.
    std::size_t at = 0;
    auto put = [&](unsigned value) {
        if (at + 1 >= capacity) return false;
        out[at++] = static_cast<char>(value);
        return true;
    };
    for (const wchar_t character : path) {
        const auto code = static_cast<unsigned>(character);
        bool fitted = true;
        if (code < 0x80) {
            fitted = put(code);
        } else if (code < 0x800) {
            // Two-byte form, e.g. 0xE9 becomes 0xC0 | 0x3 = 0xC3 and 0x80 | 0x29 = 0xA9.
            fitted = put(0xC0 | (code >> 6)) && put(0x80 | (code & 0x3F));
        } else if (code >= 0xD800 && code < 0xE000) {
            // A surrogate on its own cannot be encoded as UTF-8, so it is written as '?'.
            fitted = put('?');
        } else if (code < 0x10000) {
            fitted = put(0xE0 | (code >> 12)) && put(0x80 | ((code >> 6) & 0x3F)) && put(0x80 | (code & 0x3F));
        } else if (code < 0x110000) {
            fitted = put(0xF0 | (code >> 18)) && put(0x80 | ((code >> 12) & 0x3F)) &&
                     put(0x80 | ((code >> 6) & 0x3F)) && put(0x80 | (code & 0x3F));
        } else {
            fitted = put('?');
        }
        if (!fitted) return false;
    }
    out[at] = '\0';
    // An empty path counts as a failure, so nothing is opened.
    return at > 0;
}

// Every folder of the path's directory part, outermost first; failures show
// when the report itself cannot be opened.
void CreateParentFolders(char* path) noexcept {
    // Cuts the string at each '/' after the first character, creates that prefix and puts the '/'
    // back, so the path is unchanged on return; mkdir errors, such as an existing folder, are
    // ignored.
    char* const last = std::strrchr(path, '/');
    if (last == nullptr) return;
    for (char* at = path + 1; at <= last; ++at) {
        if (*at != '/') continue;
        *at = '\0';
        ::mkdir(path, 0777);
        *at = '/';
    }
}

const char* SignalName(int signal) noexcept {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    case SIGTRAP:
        return "SIGTRAP";
    default:
        return "other signal";
    }
}

// The codes a reader needs most; the number is always written as well.
const char* SignalCodeName(int signal, int code) noexcept {
    // The generic codes are checked for any signal; the signal-specific ones below are matched
    // together with their signal.
    switch (code) {
    case SI_USER:
        return "sent by a process";
    case SI_TKILL:
        return "sent to the thread";
    case SI_QUEUE:
        return "queued";
    case SI_KERNEL:
        return "sent by the kernel";
    default:
        break;
    }
    if (signal == SIGSEGV && code == SEGV_MAPERR) return "address not mapped";
    if (signal == SIGSEGV && code == SEGV_ACCERR) return "access not permitted";
    if (signal == SIGBUS && code == BUS_ADRERR) return "address does not exist";
    if (signal == SIGFPE && code == FPE_INTDIV) return "integer division by zero";
    if (signal == SIGILL && code == ILL_ILLOPN) return "illegal operand";
    // An empty name makes WriteSignal print the number alone.
    return "";
}

void WriteProgram(impl::SignalSafeWriter& out) noexcept {
    out.Text("== Program ==\n");
    // Acquire pairs with the release stores in SetCrashReportBanner; a length of 0 writes no
    // banner line.
    const std::size_t length = g_bannerLength.load(std::memory_order_acquire);
    if (length > 0) out.Text(std::string_view(g_banner, length)).Text("\n");
    out.Text("Process: ").Decimal(::getpid()).Text("\n");
}

void WriteSignal(impl::SignalSafeWriter& out, const impl::FaultInfo& info) noexcept {
    out.Text("== Signal ==\n");
    // No siginfo or context exists here; info.signal is only the signal that will end the process.
    if (info.kind == impl::FaultKind::UncaughtException) {
        out.Text("Signal: none, an uncaught C++ exception (the program ends with ")
            .Text(SignalName(info.signal))
            .Text(")\n");
        out.Text("Exception type: ").Text(info.exceptionType ? info.exceptionType : "unknown").Text("\n");
        if (info.exceptionMessage) out.Text("Exception message: ").Text(info.exceptionMessage).Text("\n");
    } else {
        out.Text("Signal: ").Decimal(info.signal).Text(" ").Text(SignalName(info.signal)).Text("\n");
        if (const siginfo_t* signalInfo = info.signalInfo) {
            out.Text("Code: ").Decimal(signalInfo->si_code);
            const char* codeName = SignalCodeName(info.signal, signalInfo->si_code);
            if (*codeName) out.Text(" ").Text(codeName);
            out.Text("\n");
            // Codes at or below zero come from a process, whose id is known; positive codes carry
            // the faulting address instead.
            if (signalInfo->si_code <= 0) {
                out.Text("Sender process: ").Decimal(signalInfo->si_pid).Text("\n");
            } else {
                out.Text("Address: ").Hex(reinterpret_cast<std::uintptr_t>(signalInfo->si_addr)).Text("\n");
            }
        }
    }
    // The kernel's thread id, taken by raw syscall.
    out.Text("Thread: ").Decimal(::syscall(SYS_gettid)).Text("\n");
}

// The interrupted instruction pointer, or 0 when there is no context or the architecture is not
// x86-64; 0 turns off the fault marker in WriteBacktrace.
std::uintptr_t FaultAddress(const impl::FaultInfo& info) noexcept {
#if defined(__x86_64__)
    if (info.context) return static_cast<std::uintptr_t>(info.context->uc_mcontext.gregs[REG_RIP]);
#else
    (void)info;
#endif
    return 0;
}

void WriteRegisters(impl::SignalSafeWriter& out, const impl::FaultInfo& info) noexcept {
    out.Text("== Registers ==\n");
    if (info.context == nullptr) {
        out.Text("none: no interrupted context\n");
        return;
    }
#if defined(__x86_64__)
    struct Register {
        const char* name;
        int index;
    };
    static constexpr Register kRegisters[] = {
        {"RIP", REG_RIP}, {"RSP", REG_RSP}, {"RBP", REG_RBP}, {"RAX", REG_RAX}, {"RBX", REG_RBX}, {"RCX", REG_RCX},
        {"RDX", REG_RDX}, {"RSI", REG_RSI}, {"RDI", REG_RDI}, {"R8", REG_R8},   {"R9", REG_R9},   {"R10", REG_R10},
        {"R11", REG_R11}, {"R12", REG_R12}, {"R13", REG_R13}, {"R14", REG_R14}, {"R15", REG_R15}, {"EFL", REG_EFL},
    };
    for (const Register& reg : kRegisters) {
        const greg_t value = info.context->uc_mcontext.gregs[reg.index];
        out.Text(reg.name).Text(" ").Hex(static_cast<std::uintptr_t>(value)).Text("\n");
    }
#else
    out.Text("not recorded on this processor architecture\n");
#endif
}

void WriteBacktrace(impl::SignalSafeWriter& out, int fd, const impl::FaultInfo& info) noexcept {
    out.Text("== Backtrace ==\n");
    void* frames[kMaxFrames];
    // The trace starts in this reporting code; the frame matching the interrupted RIP gets the
    // "fault" marker.
    const int count = ::backtrace(frames, kMaxFrames);
    const std::uintptr_t faultAddress = FaultAddress(info);
    out.Text("Frames: ").Decimal(count).Text(count == kMaxFrames ? " (the innermost only)\n" : "\n");
    for (int i = 0; i < count; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        out.Text("#").Unsigned(static_cast<unsigned>(i), 2).Text(" ").Hex(address);
        out.Text(faultAddress != 0 && address == faultAddress ? " fault " : " ");
        // backtrace_symbols_fd writes straight to the descriptor, so buffered text must go first
        // or it would land after the symbol line.
        out.Flush();
        // Names the module and the nearest exported symbol, and ends the line.
        ::backtrace_symbols_fd(&frames[i], 1, fd);
    }
}

void WriteBuildId(impl::SignalSafeWriter& out) noexcept {
    out.Text("== Build id ==\n");
    out.Text("Executable: ").Text(g_facts.executable[0] ? g_facts.executable : "unknown").Text("\n");
    out.Text("Load address: ").Hex(g_facts.loadAddress).Text("\n");
    out.Text("Build id: ").Text(g_facts.buildId[0] ? g_facts.buildId : "unknown").Text("\n");
}

void WriteMemoryMap(impl::SignalSafeWriter& out) noexcept {
    out.Text("== Memory map ==\n");
    // Copied raw in 4096-byte chunks; if the file cannot be opened the section stays empty.
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0) return;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(maps, chunk, sizeof chunk);
        // A read interrupted by a signal is retried; an error or end of file ends the copy.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        out.Text(std::string_view(chunk, static_cast<std::size_t>(got)));
    }
    ::close(maps);
}

} // namespace

namespace impl {

void PrepareCrashReport() {
    std::call_once(g_factsOnce, [] {
        // readlink neither terminates the text nor succeeds always: -1 becomes index 0, an empty
        // path.
        const ssize_t length = ::readlink("/proc/self/exe", g_facts.executable, sizeof g_facts.executable - 1);
        g_facts.executable[length > 0 ? length : 0] = '\0';
        ::dl_iterate_phdr(&ReadProgramImage, &g_facts);
        // The unwinder is loaded and set up on its first use, which allocates.
        void* frames[2];
        ::backtrace(frames, 2);
    });
}

void SetCrashReportBanner(const std::wstring& banner) {
    const std::string text = WideToUtf8(banner);
    // Cut to at most 2048 bytes.
    std::size_t length = text.size() < kBannerCapacity ? text.size() : kBannerCapacity;
    // Never ends inside a character.
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    // Zero first, so a report written during the copy shows no banner rather than half-copied
    // bytes.
    g_bannerLength.store(0, std::memory_order_release);
    std::memcpy(g_banner, text.data(), length);
    g_bannerLength.store(length, std::memory_order_release);
}

} // namespace impl

void WriteMiniDump(const std::wstring& path, const impl::FaultInfo& info) noexcept {
    char target[kMaxPathBytes];
    // A path that is empty or does not fit in 4096 bytes gives no report.
    if (!EncodePath(path, target, sizeof target)) return;
    CreateParentFolders(target);
    // O_TRUNC replaces a report left by an earlier crash; the mode is subject to the umask.
    const int fd = ::open(target, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return;
    {
        impl::SignalSafeWriter out(fd);
        WriteProgram(out);
        WriteSignal(out, info);
        WriteRegisters(out, info);
        // Also gets the raw descriptor, which backtrace_symbols_fd writes to directly.
        WriteBacktrace(out, fd, info);
        WriteBuildId(out);
        WriteMemoryMap(out);
        out.Text("== End ==\n");
    }
    ::close(fd);
}

} // namespace vux
