#pragma once
// Counted holders and typed handles for the shared objects that property values own

#include <memory>

namespace Kest {

// A counted holder of one owned object. The count starts at 1 and is a plain
// integer: every handle is copied and released under the audio lock, or on the
// loading thread while a project loads.
class cSharedRefCountBase {
public:
    virtual ~cSharedRefCountBase() = default;
    virtual void AddRef() = 0;
    // Deletes this holder, and with it the object, when the count reaches 0.
    virtual void Release() = 0;

protected:
    cSharedRefCountBase() = default;
    cSharedRefCountBase(const cSharedRefCountBase&) = delete;
    cSharedRefCountBase& operator=(const cSharedRefCountBase&) = delete;
};

template <class T>
class cSharedRefCount final : public cSharedRefCountBase {
public:
    explicit cSharedRefCount(std::unique_ptr<T> object) : mObject(std::move(object)) {}
    ~cSharedRefCount() override = default;

    void AddRef() override { ++mCount; }
    void Release() override {
        if (--mCount == 0) delete this;
    }

    T* Get() const { return mObject.get(); }
    int Count() const { return mCount; }

private:
    std::unique_ptr<T> mObject;
    int mCount = 1;
};

// A handle on one counted holder, or on nothing. Values of kind 7 own one
// handle through this base so that they need not know the held type.
class cSharedPtrBase {
public:
    virtual ~cSharedPtrBase() = default;
    // Shares the other handle's holder when it holds the same type; otherwise
    // this handle ends up holding nothing.
    virtual void Assign(const cSharedPtrBase& other) = 0;
    // A new heap handle on the same holder, counted once more.
    virtual std::unique_ptr<cSharedPtrBase> Clone() const = 0;

protected:
    cSharedPtrBase() = default;
    cSharedPtrBase(const cSharedPtrBase&) = default;
    cSharedPtrBase& operator=(const cSharedPtrBase&) = default;
};

template <class T>
class cSharedPtr final : public cSharedPtrBase {
public:
    cSharedPtr() = default;
    // Takes ownership of a new object with a count of 1; null holds nothing.
    explicit cSharedPtr(std::unique_ptr<T> object)
        : mCount(object ? new cSharedRefCount<T>(std::move(object)) : nullptr) {}
    cSharedPtr(const cSharedPtr& other) : cSharedPtrBase(), mCount(other.mCount) {
        if (mCount) mCount->AddRef();
    }
    cSharedPtr& operator=(const cSharedPtr& other) {
        Assign(other);
        return *this;
    }
    ~cSharedPtr() override { Reset(); }

    void Assign(const cSharedPtrBase& other) override {
        if (&other == this) return;
        auto* typed = dynamic_cast<const cSharedPtr*>(&other);
        cSharedRefCount<T>* taken = typed ? typed->mCount : nullptr;
        if (taken) taken->AddRef();
        Reset();
        mCount = taken;
    }

    std::unique_ptr<cSharedPtrBase> Clone() const override { return std::make_unique<cSharedPtr>(*this); }

    T* Get() const { return mCount ? mCount->Get() : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Number of handles sharing the object; 0 when empty.
    int UseCount() const { return mCount ? mCount->Count() : 0; }

    void Reset() {
        if (mCount) {
            cSharedRefCount<T>* count = mCount;
            mCount = nullptr;
            count->Release();
        }
    }

private:
    cSharedRefCount<T>* mCount = nullptr;
};

} // namespace Kest
