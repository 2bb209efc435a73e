// Bare threads for tests of fault handling
#include "runtime/testing/ChildProcess.h"

#include <pthread.h>

namespace vux::test {
namespace {

void* RunBody(void* body) {
    (*static_cast<const std::function<void()>*>(body))();
    return nullptr;
}

} // namespace

void RunOnBareThread(const std::function<void()>& body) {
    pthread_t thread{};
    if (::pthread_create(&thread, nullptr, &RunBody, const_cast<std::function<void()>*>(&body)) != 0) return;
    ::pthread_join(thread, nullptr);
}

} // namespace vux::test
