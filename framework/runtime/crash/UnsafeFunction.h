#pragma once
// vux::UnsafeFunction: the body that UnsafeRun guards against faults.

namespace vux {

// One guarded body: UnsafeRun calls Call under the fault guard, the tear-down
// runs the deletion of the framework singletons through it.
class UnsafeFunction {
public:
    virtual ~UnsafeFunction() = default;
    virtual void Call() = 0;
};

} // namespace vux
