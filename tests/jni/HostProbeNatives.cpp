// Natives of the JVM test's probe class (HostProbe, unnamed package). They
// live in the probe library next to the host bridge, make the game's host
// calls through HollinSDK, and report what the handlers and the log saw.
#include <jni.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "HollinSDK.h"
#include "engine/core/Log.h"
#include "engine/jni/JavaBridge.h"

namespace {

/// What the probe saw; never destroyed, as the VM may call in during exit.
struct Seen {
    // Guards both lists, because log lines and handler calls can come from different threads.
    std::mutex lock;
    std::vector<std::string> logLines;
    std::vector<std::string> handled;
};

Seen& seen() {
    // Built on first use, so it exists even when logCollector below needs it while the library is
    // still being loaded. The pointer is never deleted, so no destructor runs at exit.
    static auto* state = new Seen();
    return *state;
}

/// Collects the library's log lines from the moment it is loaded.
struct LogCollector {
    LogCollector() {
        // Runs on whichever thread logs, hence the lock around the append.
        engine::setLogSink([](const std::string& line) {
            std::lock_guard<std::mutex> guard(seen().lock);
            seen().logLines.push_back(line);
        });
    }
} logCollector;

// The recording handlers all end here, so the list keeps the order in which they were called.
void handle(std::string what) {
    std::lock_guard<std::mutex> guard(seen().lock);
    seen().handled.push_back(std::move(what));
}

const char* text(bool value) {
    return value ? "true" : "false";
}

// Hands the collected lines to Java and empties the list, so each take returns only what came
// since the last one. The argument must be one of the lists in seen(), since that is what the lock
// covers.
jobjectArray toJavaArray(JNIEnv* env, std::vector<std::string>& lines) {
    std::vector<std::string> taken;
    {
        std::lock_guard<std::mutex> guard(seen().lock);
        // The swap keeps the lock short. The JNI calls below run without it, so a line logged
        // meanwhile can still enter the sink; with the lock held, logging on this thread would
        // block on its own mutex.
        taken.swap(lines);
    }
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(taken.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    // A null array means an OutOfMemoryError is pending, which Java throws once the native
    // returns.
    if (!array) return nullptr;
    for (size_t i = 0; i < taken.size(); ++i) {
        jstring s = engine::java::newString(env, taken[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), s);
        // Released in each pass, so a long list does not pile up local references until the native
        // returns.
        env->DeleteLocalRef(s);
    }
    return array;
}

// Each handler records one line: the short name of the native callback, then the arguments in
// order, with strings in brackets. An empty string therefore shows as [], and (true, 7) for the
// reward handler becomes "rr true 7". JvmHostTest compares these lines word for word.
void setRecordingHandlers() {
    HollinSDK::rewardAdCallback_ = [](bool a, int b) {
        handle("rr " + std::string(text(a)) + " " + std::to_string(b));
    };
    HollinSDK::snsCallback_ = [](int a, bool b, int c) {
        handle("sns " + std::to_string(a) + " " + text(b) + " " + std::to_string(c));
    };
    HollinSDK::leaderBoardCallback_ = [](bool a, bool b, const std::string& c, const std::string& d) {
        handle("lb " + std::string(text(a)) + " " + text(b) + " [" + c + "] [" + d + "]");
    };
    HollinSDK::serverCallback_ = [](int a, bool b, const std::string& c) {
        handle("sr " + std::to_string(a) + " " + text(b) + " [" + c + "]");
    };
    HollinSDK::cacheCallback_ = [](int a, bool b, const std::string& c) {
        handle("url " + std::to_string(a) + " " + text(b) + " [" + c + "]");
    };
    HollinSDK::adclickedCallback_ = [](int a, const std::string& b) {
        handle("awc " + std::to_string(a) + " [" + b + "]");
    };
    HollinSDK::adclosedCallback_ = [](int a, const std::string& b) {
        handle("awd " + std::to_string(a) + " [" + b + "]");
    };
    HollinSDK::adloadCallback_ = [](const std::string& a, bool b) { handle("lar [" + a + "] " + text(b)); };
}

// Installs handlers that all fail, to show that a C++ exception is stopped before it could unwind
// into the Java frames above the native callback.
void setThrowingHandlers() {
    const auto fail = [] { throw std::runtime_error("handler failure for the test"); };
    HollinSDK::rewardAdCallback_ = [fail](bool, int) { fail(); };
    HollinSDK::snsCallback_ = [fail](int, bool, int) { fail(); };
    HollinSDK::leaderBoardCallback_ = [fail](bool, bool, const std::string&, const std::string&) { fail(); };
    HollinSDK::serverCallback_ = [fail](int, bool, const std::string&) { fail(); };
    HollinSDK::cacheCallback_ = [fail](int, bool, const std::string&) { fail(); };
    HollinSDK::adclickedCallback_ = [fail](int, const std::string&) { fail(); };
    HollinSDK::adclosedCallback_ = [fail](int, const std::string&) { fail(); };
    // Throws an int on purpose: a catch for std::exception alone would let it through.
    HollinSDK::adloadCallback_ = [](const std::string&, bool) { throw 42; };
}

// Empty handlers give the state in which the game has registered nothing; a callback must then do
// nothing.
void clearHandlers() {
    HollinSDK::rewardAdCallback_ = nullptr;
    HollinSDK::snsCallback_ = nullptr;
    HollinSDK::leaderBoardCallback_ = nullptr;
    HollinSDK::serverCallback_ = nullptr;
    HollinSDK::cacheCallback_ = nullptr;
    HollinSDK::adclickedCallback_ = nullptr;
    HollinSDK::adclosedCallback_ = nullptr;
    HollinSDK::adloadCallback_ = nullptr;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_HostProbe_callShowFullAd(JNIEnv* env, jclass, jstring tag) {
    // A Java null is passed on as a null pointer instead of being converted, so the wrapper's own
    // handling of null is what gets tested.
    if (!tag) {
        HollinSDK::showFullAd(nullptr);
        return;
    }
    // Kept in a named string because the pointer from c_str() has to stay valid for the whole
    // call.
    const std::string utf8 = engine::java::toUtf8(env, tag);
    HollinSDK::showFullAd(utf8.c_str());
}

JNIEXPORT void JNICALL Java_HostProbe_callShowBanner(JNIEnv*, jclass, jint position) {
    HollinSDK::showBanner(position);
}

JNIEXPORT void JNICALL Java_HostProbe_callOnQuit(JNIEnv*, jclass) {
    HollinSDK::onQuit();
}

JNIEXPORT void JNICALL Java_HostProbe_callRate(JNIEnv*, jclass) {
    HollinSDK::rate();
}

JNIEXPORT void JNICALL Java_HostProbe_callAllFromNewThread(JNIEnv*, jclass) {
    // The VM does not know a thread made by std::thread, so the wrappers have to attach it before
    // they can call Java.
    std::thread worker([] {
        HollinSDK::showFullAd("thread");
        HollinSDK::showBanner(5);
        HollinSDK::onQuit();
        HollinSDK::rate();
    });
    // Joined before returning, so all four calls are over and the thread has ended when the Java
    // caller looks at the results.
    worker.join();
}

// Chooses the handler set: 1 records, 2 throws, and every other value clears. The handlers are
// static members and stay in place until the next call.
JNIEXPORT void JNICALL Java_HostProbe_setHandlers(JNIEnv*, jclass, jint kind) {
    if (kind == 1) {
        setRecordingHandlers();
    } else if (kind == 2) {
        setThrowingHandlers();
    } else {
        clearHandlers();
    }
}

JNIEXPORT jobjectArray JNICALL Java_HostProbe_takeHandled(JNIEnv* env, jclass) {
    return toJavaArray(env, seen().handled);
}

JNIEXPORT jobjectArray JNICALL Java_HostProbe_takeLog(JNIEnv* env, jclass) {
    return toJavaArray(env, seen().logLines);
}

// Runs the bridge's static method look-up and reduces the result to a number: 1 for a complete
// answer, 0 for none, -1 when a Java exception was left pending, -2 when an answer came with a
// wrong environment or an empty field.
JNIEXPORT jint JNICALL Java_HostProbe_lookUp(JNIEnv* env, jclass, jstring classPath, jstring name,
                                             jstring signature) {
    const std::string c = engine::java::toUtf8(env, classPath);
    const std::string n = engine::java::toUtf8(env, name);
    const std::string s = engine::java::toUtf8(env, signature);
    auto found = engine::java::findStaticMethod(c.c_str(), n.c_str(), s.c_str());
    if (env->ExceptionCheck()) {
        // Cleared here so that the caller gets the -1 and not the exception.
        env->ExceptionClear();
        if (found) env->DeleteLocalRef(found->owner);
        return -1;
    }
    if (!found) return 0;
    // Worked out before the reference is deleted, as owner must not be used afterwards.
    const bool complete = found->env == env && found->owner && found->method;
    env->DeleteLocalRef(found->owner);
    return complete ? 1 : -2;
}

// Returns the converted bytes as they are. A Java string as the result would need a second
// conversion, which could hide an error in the first.
JNIEXPORT jbyteArray JNICALL Java_HostProbe_utf8Of(JNIEnv* env, jclass, jstring text) {
    const std::string utf8 = engine::java::toUtf8(env, text);
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(utf8.size()));
    // On null an OutOfMemoryError is pending, and the Java caller sees that instead of an array.
    if (!bytes) return nullptr;
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()),
                            reinterpret_cast<const jbyte*>(utf8.data()));
    return bytes;
}

JNIEXPORT jstring JNICALL Java_HostProbe_fromUtf8(JNIEnv* env, jclass, jbyteArray bytes) {
    const jsize length = env->GetArrayLength(bytes);
    // Sized by the array length and not by a terminator, so zero bytes inside the text are kept.
    std::string utf8(static_cast<size_t>(length), '\0');
    if (length > 0) env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(utf8.data()));
    return engine::java::newString(env, utf8);
}

}  // extern "C"
