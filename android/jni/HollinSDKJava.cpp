// The JNI side of the host bridge, built only into the shared library that a
// Java VM loads: JNI_OnLoad, the Java host that calls the host class's static
// methods, and the native callbacks the host class declares.
//
// ZOPPEL_HOST_CLASS (the host's slash-separated class path) and
// ZOPPEL_HOST_JNI_PREFIX (the mangled "Java_<class>_" prefix of its native
// methods) come from the build setting of the same name.
#include <jni.h>

#include <exception>
#include <string>

#include "HollinSDK.h"
#include "HostBridge.h"
#include "engine/core/Log.h"
#include "engine/jni/JavaBridge.h"

#if !defined(ZOPPEL_HOST_CLASS) || !defined(ZOPPEL_HOST_JNI_PREFIX)
#error "ZOPPEL_HOST_CLASS and ZOPPEL_HOST_JNI_PREFIX must be defined by the build"
#endif

#define ZOPPEL_PASTE_TOKENS(a, b) a##b
#define ZOPPEL_PASTE(a, b) ZOPPEL_PASTE_TOKENS(a, b)
/// The exported name of the host class's native method `name`.
#define HOST_NATIVE(name) ZOPPEL_PASTE(ZOPPEL_HOST_JNI_PREFIX, name)

namespace {

using engine::java::StaticMethod;

/// The name the look-up failures are logged under.
constexpr const char* kHeaderName = "HollinSDK.h";

/// Calls the host class's static methods. A host method that throws leaves
/// a Java exception pending, and any later JNI call on that thread would
/// fail on it, so it is printed, cleared and logged after every call.
class JavaHost : public HostBridge {
public:
    void showFullAd(const std::string& tag) override {
        auto found = engine::java::findStaticMethod(ZOPPEL_HOST_CLASS, "showFullAd", "(Ljava/lang/String;)V");
        if (!found) {
            engine::log("%s %d: error to get methodInfo", kHeaderName, __LINE__);
            return;
        }
        jstring text = engine::java::newString(found->env, tag);
        if (text) {
            found->env->CallStaticVoidMethod(found->owner, found->method, text);
            engine::java::clearException(found->env, "HollinSDK showFullAd");
        } else {
            engine::log("%s %d: showFullAd skipped, no Java string for the tag", kHeaderName, __LINE__);
        }
        engine::java::deleteLocal(found->env, text);
        engine::java::deleteLocal(found->env, found->owner);
    }

    void showBanner(int position) override {
        auto found = engine::java::findStaticMethod(ZOPPEL_HOST_CLASS, "showBanner", "(I)V");
        if (!found) {
            engine::log("%s %d: error to get methodInfo", kHeaderName, __LINE__);
            return;
        }
        found->env->CallStaticVoidMethod(found->owner, found->method, static_cast<jint>(position));
        finish(*found, "HollinSDK showBanner");
    }

    void onQuit() override {
        auto found = engine::java::findStaticMethod(ZOPPEL_HOST_CLASS, "onQuit", "()V");
        if (!found) {
            engine::log("%s %d: error to get methodInfo", kHeaderName, __LINE__);
            return;
        }
        found->env->CallStaticVoidMethod(found->owner, found->method);
        finish(*found, "HollinSDK onQuit");
    }

    void rate() override {
        auto found = engine::java::findStaticMethod(ZOPPEL_HOST_CLASS, "rate", "()V");
        if (!found) {
            engine::log("%s %d: error to get methodInfo", kHeaderName, __LINE__);
            return;
        }
        found->env->CallStaticVoidMethod(found->owner, found->method);
        finish(*found, "HollinSDK rate");
    }

private:
    static void finish(const StaticMethod& call, const char* what) {
        engine::java::clearException(call.env, what);
        engine::java::deleteLocal(call.env, call.owner);
    }
};

JavaHost& javaHost() {
    static auto* host = new JavaHost();
    return *host;
}

bool isTrue(jboolean value) {
    return value != JNI_FALSE;
}

/// Runs a handler; a C++ exception must not unwind into the Java VM's frames.
template <typename Call>
void runHandler(const char* callback, Call&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::log("HollinSDK %s: the handler threw: %s", callback, e.what());
    } catch (...) {
        engine::log("HollinSDK %s: the handler threw", callback);
    }
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::java::useVm(vm);
    HostBridge::setPlatform(&javaHost());
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    HostBridge::setPlatform(nullptr);
    engine::java::useVm(nullptr);
}

JNIEXPORT void JNICALL HOST_NATIVE(rr)(JNIEnv*, jclass, jboolean a, jint b) {
    if (!HollinSDK::rewardAdCallback_) return;
    runHandler("rr", [&] { HollinSDK::rewardAdCallback_(isTrue(a), b); });
}

JNIEXPORT void JNICALL HOST_NATIVE(sns)(JNIEnv*, jclass, jint a, jboolean b, jint c) {
    if (!HollinSDK::snsCallback_) return;
    runHandler("sns", [&] { HollinSDK::snsCallback_(a, isTrue(b), c); });
}

JNIEXPORT void JNICALL HOST_NATIVE(lb)(JNIEnv* env, jclass, jboolean a, jboolean b, jstring c, jstring d) {
    if (!HollinSDK::leaderBoardCallback_) return;
    const std::string board = engine::java::toUtf8(env, c);
    const std::string payload = engine::java::toUtf8(env, d);
    runHandler("lb", [&] { HollinSDK::leaderBoardCallback_(isTrue(a), isTrue(b), board, payload); });
}

JNIEXPORT void JNICALL HOST_NATIVE(sr)(JNIEnv* env, jclass, jint a, jboolean b, jstring c) {
    if (!HollinSDK::serverCallback_) return;
    const std::string body = engine::java::toUtf8(env, c);
    runHandler("sr", [&] { HollinSDK::serverCallback_(a, isTrue(b), body); });
}

JNIEXPORT void JNICALL HOST_NATIVE(url)(JNIEnv* env, jclass, jint a, jboolean b, jstring c) {
    if (!HollinSDK::cacheCallback_) return;
    const std::string path = engine::java::toUtf8(env, c);
    runHandler("url", [&] { HollinSDK::cacheCallback_(a, isTrue(b), path); });
}

JNIEXPORT void JNICALL HOST_NATIVE(awc)(JNIEnv* env, jclass, jint a, jstring b) {
    if (!HollinSDK::adclickedCallback_) return;
    const std::string placement = engine::java::toUtf8(env, b);
    runHandler("awc", [&] { HollinSDK::adclickedCallback_(a, placement); });
}

JNIEXPORT void JNICALL HOST_NATIVE(awd)(JNIEnv* env, jclass, jint a, jstring b) {
    if (!HollinSDK::adclosedCallback_) return;
    const std::string placement = engine::java::toUtf8(env, b);
    runHandler("awd", [&] { HollinSDK::adclosedCallback_(a, placement); });
}

JNIEXPORT void JNICALL HOST_NATIVE(lar)(JNIEnv* env, jclass, jstring a, jboolean b) {
    if (!HollinSDK::adloadCallback_) return;
    const std::string placement = engine::java::toUtf8(env, a);
    runHandler("lar", [&] { HollinSDK::adloadCallback_(placement, isTrue(b)); });
}

}  // extern "C"
