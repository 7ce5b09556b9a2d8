#pragma once

#include <cstddef>
#include <string>

namespace engine {

class LayoutNode;
class Timeline;

/// Trees of layout files kept for reuse, each with a timeline of its file: a
/// tree whose use is over is given back and handed out again for the same file
/// instead of being built anew (a board makes its clear effects and beams by the
/// dozen). A reused tree shows exactly what a new one would, so reuse is only
/// done where that is sure: files of plain nodes and sprites whose timeline
/// keys every property it drives on frame 0 (so any play sets all of them on
/// its first frame) and changes no picture. A taker may change the root's own
/// properties (they are put back as a new tree has them) and plays the
/// timeline as it likes; the rest of the tree is its timeline's alone.
class LayoutPool {
public:
    /// A tree of layout `file` (its root) and a timeline of the file for it, not
    /// yet run, both autoreleased as `Layout::load` and `Timeline::createFor`
    /// answer them: a tree given back before or a new one. False, with both null,
    /// when the file cannot be loaded (logged by the loader).
    static bool take(const std::string& file, LayoutNode*& root, Timeline*& timeline);
    /// Gives back a tree `take` handed out, with its timeline, once it is out of
    /// the scene tree: it is cleaned up (actions, schedules and listeners stop)
    /// and the timeline loses its callbacks. A tree of a file that cannot be
    /// reused, one still in a parent or with other children than it was built
    /// with, and one beyond `kMostPerFile` are let go.
    static void give(LayoutNode* root, Timeline* timeline);
    /// Takes a tree `take` handed out from its parent (without clean-up) and
    /// gives it back with its timeline, then leaves both pointers null; nothing
    /// when `root` is null.
    static void giveBack(LayoutNode*& root, Timeline*& timeline);

    /// Switches reuse off (every `take` builds anew, `give` lets go and the kept
    /// trees go) or on again (the default).
    static void setEnabled(bool on);
    static bool isEnabled();
    /// Whether trees of `file` are reused (false also when it cannot be loaded).
    static bool reuses(const std::string& file);
    /// Trees kept for `file` now.
    static std::size_t kept(const std::string& file);
    /// Lets every kept tree go.
    static void clear();

    /// Most trees kept for one file: a whole board's clear effects.
    static constexpr std::size_t kMostPerFile = 81;
};

}  // namespace engine
