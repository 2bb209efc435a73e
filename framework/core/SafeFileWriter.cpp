// Writing to "<path>.tmp", flushing it to disk and renaming it over the target on commit
#include "core/SafeFileWriter.h"

#include "core/DamagedFileKeeper.h"
#include "core/Exception.h"
#include "core/FileStreamStdIO.h"
#include "core/FileSystem.h"

#include <utility>

namespace vux {

SafeFileWriter::SafeFileWriter(std::wstring targetPath)
    : m_targetPath(std::move(targetPath)), m_temporaryPath(m_targetPath + L".tmp") {
    FileSystem::Instance().OpenWrite(m_temporaryPath, true, m_stream);
}

SafeFileWriter::~SafeFileWriter() {
    if (m_committed) return;
    m_stream.Reset();
    try {
        FileSystem::Instance().RemoveFile(m_temporaryPath);
    } catch (const Exception&) {
        // The exception has logged itself; a stale temporary file harms nothing.
    }
}

void SafeFileWriter::Commit() { Commit({}); }

void SafeFileWriter::Commit(const std::function<void()>& beforeReplace) {
    if (auto* file = dynamic_cast<impl::FileStreamStdIO*>(m_stream.Get())) file->Flush(true);
    m_stream.Reset();
    if (beforeReplace) beforeReplace();
    // What the program refused of the old file is kept, whichever writer replaces it.
    KeepRefusedFileBeforeReplace(m_targetPath);
    FileSystem::Instance().ReplaceFile(m_temporaryPath, m_targetPath);
    m_committed = true;
}

} // namespace vux
