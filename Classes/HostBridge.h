#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class DesktopStandIn;
class RecordingHost;

/// The receiver of the game's four calls to the application's host: the Java
/// host class on the phone, a stand-in on the desktop and in the headless
/// runner. `HollinSDK` hands every call to `current()`. UI thread only.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    /// A full-screen ad for the placement tag, if the host has one.
    virtual void showFullAd(const std::string& tag) = 0;
    /// A banner at the host's position.
    virtual void showBanner(int position) = 0;
    /// The host closes the app.
    virtual void onQuit() = 0;
    /// The host opens the store's rating page.
    virtual void rate() = 0;

    /// Where the calls go: the host set with `setCurrent`, else the platform's
    /// host (the Java host once a Java VM has loaded the library), else the
    /// desktop stand-in.
    static HostBridge& current();
    /// Sends the calls to `host` (not owned; it must outlive its use); null
    /// goes back to the platform's host or the desktop stand-in.
    static void setCurrent(HostBridge* host);
    /// The platform's own host; the shared library sets it when a Java VM
    /// loads it and clears it when the VM unloads it. Not owned.
    static void setPlatform(HostBridge* host);

    /// The desktop stand-in (one per process).
    static DesktopStandIn& desktop();
    /// The recording stand-in of the headless runner and the tests (one per
    /// process).
    static RecordingHost& recorder();
};

/// The desktop stand-in: "onQuit" calls the quit hook the desktop program
/// sets (it ends the program's loop), the other calls log one line each.
class DesktopStandIn : public HostBridge {
public:
    using QuitHook = std::function<void()>;

    /// Sets what "onQuit" does; an empty hook makes it only log.
    void setQuitHook(QuitHook hook) { quitHook_ = std::move(hook); }

    void showFullAd(const std::string& tag) override;
    void showBanner(int position) override;
    void onQuit() override;
    void rate() override;

private:
    QuitHook quitHook_;
};

/// One call to the host: the method name ("showFullAd", "showBanner",
/// "onQuit", "rate") and its arguments as text (the tag; the position in
/// decimal; none for the other two).
struct HostCall {
    std::string method;
    std::vector<std::string> args;

    bool operator==(const HostCall& other) const { return method == other.method && args == other.args; }
};

/// A stand-in that keeps every call in the order made, doing nothing else.
class RecordingHost : public HostBridge {
public:
    /// Every call since construction or the last `clear()`, oldest first; with a
    /// limit set, only the newest `limit` of them.
    const std::vector<HostCall>& calls() const { return calls_; }
    void clear() {
        calls_.clear();
        dropped_ = 0;
    }
    /// Keeps at most `limit` calls, dropping the oldest (0: keep all, the default).
    void setCallLimit(size_t limit) {
        limit_ = limit;
        trim();
    }
    /// Calls dropped by the limit since the last `clear()`.
    size_t droppedCalls() const { return dropped_; }

    void showFullAd(const std::string& tag) override { add({"showFullAd", {tag}}); }
    void showBanner(int position) override { add({"showBanner", {std::to_string(position)}}); }
    void onQuit() override { add({"onQuit", {}}); }
    void rate() override { add({"rate", {}}); }

private:
    void add(HostCall call) {
        calls_.push_back(std::move(call));
        trim();
    }
    void trim() {
        if (limit_ == 0 || calls_.size() <= limit_) return;
        const size_t extra = calls_.size() - limit_;
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(extra));
        dropped_ += extra;
    }

    std::vector<HostCall> calls_;
    size_t limit_ = 0;
    size_t dropped_ = 0;
};
