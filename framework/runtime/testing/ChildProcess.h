#pragma once
// Running test code in a forked child process (the helper every suite shares), and on a thread with no exception
// handler above it.

#include <functional>

#include "testing/ChildRun.h"

namespace vux::test {

using bayvane::test::DescribeWaitStatus;
using bayvane::test::kChildThrewExitCode;
using bayvane::test::RunInChild;

// Runs `body` on a new thread and waits for it. Nothing above `body` catches:
// an exception it lets out reaches std::terminate unwound, as one leaving main
// would, instead of the test framework's handler.
void RunOnBareThread(const std::function<void()>& body);

} // namespace vux::test
