#pragma once

/// One goal slot of a level: what to collect and how many.
struct TaskData {
    /// Goal kind: a colour id (> 0), minus an add-id (< 0), or 0 for an empty slot.
    int id = 0;
    /// Count to collect.
    int num = 0;
};
