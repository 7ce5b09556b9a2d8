#pragma once

#include <vector>

#include "engine/core/Node.h"

class ObjElement;

/// A copy of each element of a group (or of a set of tools) that shrinks into
/// the tool it becomes. The copies sit at the elements' positions relative to
/// the first element, so a node placed at the first element's position covers
/// the group exactly.
class ObjCollect : public engine::Node {
public:
    /// `toolId` plays no part in the display.
    static ObjCollect* create(int toolId, std::vector<ObjElement*>& elements);
    ~ObjCollect() override;
    bool init() override;
    virtual bool init(int toolId, std::vector<ObjElement*>& elements);

    const char* kindName() const override { return "ObjCollect"; }

    int toolID = 0;

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    ObjCollect() = default;
};
