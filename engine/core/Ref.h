#pragma once

#include <cstddef>
#include <utility>

namespace engine {

/// Base of every engine object with shared ownership: an intrusive reference
/// count. A new object starts with one reference owned by its creator; a
/// static `create` hands that reference to the autorelease pool, which drops it
/// at the end of the frame, so the object lives on only if something retained it
/// (a parent node, an action runner, a RefPtr).
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    /// Adds one reference.
    void retain() { ++references_; }
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Hands one reference to the autorelease pool; returns this.
    Ref* autorelease();
    /// The current number of references.
    int referenceCount() const { return references_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    int references_ = 1;
};

/// The pool of references to drop at the end of the current frame.
class AutoreleasePool {
public:
    /// Queues one release of `object`.
    static void add(Ref* object);
    /// Releases everything queued (the director calls this once per frame).
    static void drain();
    /// Number of queued releases.
    static std::size_t pending();
};

/// A retaining smart pointer for Ref objects.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    /// Retains `object` (which may be null).
    RefPtr(T* object) : ptr_(object) {
        if (ptr_) ptr_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.ptr_) {}
    RefPtr(RefPtr&& o) noexcept : ptr_(o.ptr_) { o.ptr_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(ptr_, o.ptr_);
        return *this;
    }
    /// Drops the reference held.
    void reset() {
        T* old = ptr_;
        ptr_ = nullptr;
        if (old) old->release();
    }
    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const RefPtr& o) const { return ptr_ == o.ptr_; }
    bool operator!=(const RefPtr& o) const { return ptr_ != o.ptr_; }

private:
    T* ptr_ = nullptr;
};

/// Two-phase creation: allocates a T, runs its `init(args...)`, and hands back an
/// autoreleased object, or null (and deletes it) when `init` answers false.
template <class T, class... Args>
T* createObject(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
