#pragma once

#include "engine/core/Node.h"

/// The small picture that flies from a cleared element to its goal: the
/// goal picture of the element, of its overlay, or both. A big clear sends
/// dozens at once, so each is one plain picture, not a whole element layout.
class ObjCollectTask : public engine::Node {
public:
    /// The goal picture of `colourId` when it is above 0 ("elements2/element_ID_<id>.png"),
    /// and over it that of `addId` when that is above 0 ("elements2/element_Add_ID_<id>.png").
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
