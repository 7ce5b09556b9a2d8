#pragma once

namespace engine {

/// The save folder in the browser: a folder of emscripten's file system that
/// the page fills from the browser's storage (IndexedDB) before the program
/// starts, and that `persist()` writes back. Without storage for the page (a
/// private window that refuses it) the folder lives as long as the page, and
/// one log line says so.
class WebStorage {
public:
    /// The save folder, with a trailing '/'.
    static constexpr const char* FOLDER = "/save/";

    /// Writes the save folder to the browser's storage soon (the write runs in
    /// the background; writes asked for meanwhile follow in one go).
    static void persist();

    /// Writes finished and failed since the page opened, and whether one runs
    /// or waits.
    struct Writes {
        int done = 0;
        int failed = 0;
        bool busy = false;
    };
    static Writes writes();
};

}  // namespace engine
