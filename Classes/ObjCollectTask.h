#pragma once

#include "engine/core/Node.h"

/// The small picture that flies from a cleared element to its goal: a copy of
/// the element, its overlay, or both.
class ObjCollectTask : public engine::Node {
public:
    /// An element of `colourId` when it is above 0, and the overlay layout of
    /// `addId` when that is above 0.
    static ObjCollectTask* create(int colourId, int addId);
    ~ObjCollectTask() override;
    bool init() override;
    virtual bool init(int colourId, int addId);

    const char* kindName() const override { return "ObjCollectTask"; }

    int colorID = 0;
    int addID = 0;

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    ObjCollectTask() = default;
};
