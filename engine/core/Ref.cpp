#include "engine/core/Ref.h"

#include <vector>

namespace engine {
namespace {

std::vector<Ref*>& pool() {
    // Never destroyed: objects may be released during static destruction.
    static auto* objects = new std::vector<Ref*>();
    return *objects;
}

}  // namespace

Ref::~Ref() = default;

void Ref::release() {
    if (--references_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* object) {
    pool().push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may delete objects whose destructors autorelease others; those
    // are queued for the next drain rather than this one.
    std::vector<Ref*> batch;
    batch.swap(pool());
    for (Ref* object : batch) object->release();
}

std::size_t AutoreleasePool::pending() {
    return pool().size();
}

}  // namespace engine
