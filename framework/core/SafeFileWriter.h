#pragma once
// Rewrites a file through a temporary one, so the previous good file is never destroyed

#include "core/RefCounter.h"
#include "core/Stream.h"

#include <functional>
#include <string>

namespace vux {

// Rewrites a file without ever destroying the previous good one: the new
// content goes to "<path>.tmp" in the same folder, which Commit flushes to the
// disk and renames over the target. Without Commit the temporary file is removed
// and the target stays as it was. A target noted as refused by its reader is kept
// aside first (KeepRefusedFileBeforeReplace).
class SafeFileWriter {
public:
    explicit SafeFileWriter(std::wstring targetPath);
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;
    ~SafeFileWriter();

    OutputRandomAccessStream& GetStream() { return *m_stream; }
    const std::wstring& GetTargetPath() const { return m_targetPath; }
    const std::wstring& GetTemporaryPath() const { return m_temporaryPath; }

    void Commit();
    // As Commit, with beforeReplace run once the new file is complete on the
    // disk and before it takes the target's place: a caller can move the old
    // file aside only when its successor is sure to follow.
    void Commit(const std::function<void()>& beforeReplace);

private:
    std::wstring m_targetPath;
    std::wstring m_temporaryPath;
    RefCounterPtr<OutputRandomAccessStream> m_stream;
    bool m_committed = false;
};

} // namespace vux
