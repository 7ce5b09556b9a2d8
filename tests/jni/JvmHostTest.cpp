// The host bridge in a real Java VM. The program starts the VM in process,
// loads a native library through the probe class (System.load, as the
// application does), and checks what reaches the host class and what reaches
// the handlers. Which tests apply depends on the library and class folder
// given on the command line (see tests/jni.cmake).
//
//   jni_host_test --classpath=DIR --library=FILE [gtest options]
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

// These five globals are the shared state behind every helper and test. main fills the two paths
// and startVm then sets vm, env and probe, all before RUN_ALL_TESTS, so the helpers use them
// without checking.
std::string classPath;
std::string libraryPath;
JavaVM* vm = nullptr;
// Valid only on the thread that created the VM. The tests run on that same thread; any other
// thread has to attach itself and use an environment of its own.
JNIEnv* env = nullptr;
jclass probe = nullptr;  // global reference to HostProbe

using Texts = std::vector<std::u16string>;

/// Fails the running test when a Java exception is pending (and prints it).
void expectNoPendingException(const char* after) {
    if (env->ExceptionCheck()) {
        // Describing comes first because it needs the exception still pending. Clearing it then
        // lets the test go on, since few JNI calls are allowed while an exception is pending.
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "a Java exception is pending after " << after;
    }
}

// Answers null after recording a failure, so callers must check before using the id. The failed
// look-up leaves a NoSuchMethodError pending, which is cleared here to keep the next JNI call
// legal.
jmethodID probeMethod(const char* name, const char* signature) {
    jmethodID method = env->GetStaticMethodID(probe, name, signature);
    if (!method) {
        env->ExceptionClear();
        ADD_FAILURE() << "HostProbe has no " << name << signature;
    }
    return method;
}

// Nothing checks the variadic arguments against the signature: each must already have the JNI type
// that the descriptor names, which is why callers cast to jint or jboolean. An exception from the
// probe method becomes a test failure.
void callProbe(const char* name, const char* signature, ...) {
    jmethodID method = probeMethod(name, signature);
    if (!method) return;
    va_list args;
    va_start(args, signature);
    env->CallStaticVoidMethodV(probe, method, args);
    va_end(args);
    expectNoPendingException(name);
}

// Passes the length explicitly, so embedded zeros and lone surrogates reach Java unchanged. The
// caller owns the local reference returned.
jstring javaText(const std::u16string& units) {
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::u16string unitsOf(jstring text) {
    // A marker instead of an empty text, so that a comparison can tell a null Java string from "".
    if (!text) return u"<null>";
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return units;
}

/// Calls a probe method answering String[] and reads the texts.
Texts takeTexts(const char* name) {
    jmethodID method = probeMethod(name, "()[Ljava/lang/String;");
    if (!method) return {};
    auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(probe, method));
    expectNoPendingException(name);
    Texts texts;
    if (!array) return texts;
    for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        texts.push_back(unitsOf(item));
        // Released on each turn, so that the loop holds one element reference at a time however
        // long the array is.
        env->DeleteLocalRef(item);
    }
    env->DeleteLocalRef(array);
    return texts;
}

// The tests count on a read emptying the list, for calls, log and handled values alike:
// AMissingHostMethodIsLoggedAndTheCallSkipped reads one log line and later expects an empty log.
Texts takeCalls() {
    return takeTexts("takeCalls");
}
Texts takeLog() {
    return takeTexts("takeLog");
}
Texts takeHandled() {
    return takeTexts("takeHandled");
}

std::string ascii(const std::u16string& units) {
    std::string out;
    for (char16_t u : units) out += u < 0x80 ? static_cast<char>(u) : '?';
    return out;
}

bool logHas(const Texts& log, const std::regex& pattern) {
    for (const auto& line : log) {
        // Searches anywhere in the line, so a pattern that must match from the start has to carry
        // its own "^".
        if (std::regex_search(ascii(line), pattern)) return true;
    }
    return false;
}

void showFullAd(const char16_t* tag) {
    // A null tag is handed to Java as a null reference, which is a different case from an empty
    // string.
    jstring text = tag ? javaText(tag) : nullptr;
    callProbe("callShowFullAd", "(Ljava/lang/String;)V", text);
    if (text) env->DeleteLocalRef(text);
}

// The number is left open, so the test does not depend on its value, while both anchors rule out
// any extra text in the line.
const std::regex kMethodInfoError("^HollinSDK\\.h [0-9]+: error to get methodInfo$");

// --- The probe library against the real host class ------------------------

TEST(HostCalls, WrappersCallTheHostMethodsInOrderWithTheirArguments) {
    // Drops lines left by earlier tests, so that the empty log expected at the end speaks for
    // these six calls alone.
    takeLog();
    showFullAd(u"start");
    callProbe("callShowBanner", "(I)V", static_cast<jint>(4));
    callProbe("callOnQuit", "()V");
    callProbe("callRate", "()V");
    showFullAd(u"passlevel \u2605 \U0001F389");
    // The null tag is expected to arrive as "showFullAd()", with nothing between the brackets.
    showFullAd(nullptr);
    EXPECT_EQ(takeCalls(), (Texts{u"showFullAd(start)", u"showBanner(4)", u"onQuit()", u"rate()",
                                  u"showFullAd(passlevel \u2605 \U0001F389)", u"showFullAd()"}));
    EXPECT_EQ(takeLog(), Texts{});
}

TEST(HostCalls, WrappersWorkFromANativeThreadAndDetachIt) {
    callProbe("callAllFromNewThread", "()V");
    // Read straight after the probe call, so callAllFromNewThread must not return before its
    // thread has made all four calls.
    EXPECT_EQ(takeCalls(), (Texts{u"showFullAd(thread)", u"showBanner(5)", u"onQuit()", u"rate()"}));
    jmethodID alive = probeMethod("threadAlive", "(Ljava/lang/String;)Z");
    ASSERT_TRUE(alive);
    jstring name = javaText(u"zoppel-native");
    EXPECT_FALSE(env->CallStaticBooleanMethod(probe, alive, name)) << "the native thread is still attached";
    env->DeleteLocalRef(name);
    expectNoPendingException("threadAlive");
}

TEST(HostCalls, AHostMethodThatThrowsIsReportedAndCleared) {
    takeLog();
    showFullAd(u"throw");  // expectNoPendingException fails if the exception reached the caller
    EXPECT_TRUE(logHas(takeLog(), std::regex("^HollinSDK showFullAd: a Java exception was thrown")));
    // A second call after the throwing one shows that the exception does not block later calls.
    // The host's list must hold both, the one that threw included.
    callProbe("callRate", "()V");
    EXPECT_EQ(takeCalls(), (Texts{u"showFullAd(throw)", u"rate()"}));
}

void fireCallbacks(bool nullStrings) {
    callProbe("fireCallbacks", "(Z)V", static_cast<jboolean>(nullStrings ? JNI_TRUE : JNI_FALSE));
}

TEST(HostCalls, CallbacksHandConvertedValuesToTheirHandlers) {
    // The tests use three modes: 1 installs handlers that record what they receive, 2 handlers
    // that throw, and 0 none.
    callProbe("setHandlers", "(I)V", static_cast<jint>(1));
    fireCallbacks(false);
    EXPECT_EQ(takeHandled(),
              (Texts{u"rr true 7", u"sns 3 false -2", u"lb false true [weekly] [Zo\u00eb \u2605 \U0001F389]",
                     u"sr 11 true [{\"ok\":1}]", u"url 12 false [cache/a.png]", u"awc 1 [custom]",
                     u"awd 2 [passlevel]", u"lar [start] true"}));
    // With null strings the numbers and flags must stay the same and only the texts turn empty:
    // "lar [start] true" becomes "lar [] true".
    fireCallbacks(true);
    EXPECT_EQ(takeHandled(), (Texts{u"rr true 7", u"sns 3 false -2", u"lb false true [] []", u"sr 11 true []",
                                    u"url 12 false []", u"awc 1 []", u"awd 2 []", u"lar [] true"}));
    // Removes the handlers so they do not carry over into later tests. The checks above are
    // EXPECTs, so this runs even when one of them fails.
    callProbe("setHandlers", "(I)V", static_cast<jint>(0));
}

TEST(HostCalls, CallbacksWithoutHandlersOrWithThrowingHandlersReturnQuietly) {
    callProbe("setHandlers", "(I)V", static_cast<jint>(0));
    fireCallbacks(false);
    fireCallbacks(true);
    EXPECT_EQ(takeHandled(), Texts{});

    takeLog();
    callProbe("setHandlers", "(I)V", static_cast<jint>(2));
    fireCallbacks(true);
    callProbe("setHandlers", "(I)V", static_cast<jint>(0));
    // Kept in a variable because reading empties the log, and the eight names below are all
    // searched for in the same lines.
    const Texts log = takeLog();
    for (const char* name : {"rr", "sns", "lb", "sr", "url", "awc", "awd", "lar"}) {
        EXPECT_TRUE(logHas(log, std::regex(std::string("^HollinSDK ") + name + ": the handler threw")))
            << name;
    }
}

TEST(HostCalls, StaticMethodLookUpAnswersNothingAndLeavesNoException) {
    struct Case {
        const char16_t* classPath;
        const char16_t* name;
        const char16_t* signature;
        int expected;
    };
    const std::string hostPath = ZOPPEL_HOST_CLASS;
    // Widens byte by byte, which is right for an ASCII class path. The cases hold pointers into
    // this string, so it has to outlive them.
    const std::u16string host(hostPath.begin(), hostPath.end());
    const Case cases[] = {
        {host.c_str(), u"rate", u"()V", 1},        {host.c_str(), u"showFullAd", u"(Ljava/lang/String;)V", 1},
        {host.c_str(), u"rate", u"(I)V", 0},        // wrong descriptor
        {host.c_str(), u"rateApp", u"()V", 0},      // no such method
        {host.c_str(), u"attach", u"()V", 0},       // overload that is not there
        {u"no/such/Host", u"rate", u"()V", 0},      // no such class
        {u"java/lang/String", u"rate", u"()V", 0},  // class without it
    };
    jmethodID lookUp = probeMethod("lookUp", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)I");
    ASSERT_TRUE(lookUp);
    for (const Case& c : cases) {
        jstring a = javaText(c.classPath), b = javaText(c.name), s = javaText(c.signature);
        const jint answer = env->CallStaticIntMethod(probe, lookUp, a, b, s);
        // Checked for each case, because a failed class or method look-up in JNI raises an
        // exception that the native side has to clear before it answers 0.
        expectNoPendingException("lookUp");
        EXPECT_EQ(answer, c.expected) << ascii(c.classPath) << "." << ascii(c.name) << ascii(c.signature);
        env->DeleteLocalRef(a);
        env->DeleteLocalRef(b);
        env->DeleteLocalRef(s);
    }
}

std::vector<unsigned char> utf8Of(jstring text) {
    jmethodID method = probeMethod("utf8Of", "(Ljava/lang/String;)[B");
    if (!method) return {};
    auto array = static_cast<jbyteArray>(env->CallStaticObjectMethod(probe, method, text));
    expectNoPendingException("utf8Of");
    // A null array and an empty one both give an empty vector, and the copy below is then skipped.
    std::vector<unsigned char> bytes(array ? static_cast<size_t>(env->GetArrayLength(array)) : 0);
    if (!bytes.empty()) {
        env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                reinterpret_cast<jbyte*>(bytes.data()));
    }
    if (array) env->DeleteLocalRef(array);
    return bytes;
}

TEST(HostCalls, JavaStringsBecomeStandardUtf8) {
    struct Case {
        std::u16string text;
        std::vector<unsigned char> utf8;
    };
    // Expected bytes are standard UTF-8, not the modified form JNI uses itself. U+1F389 is the
    // pair D83C DF89 in Java and must come out as the four bytes F0 9F 8E 89; a surrogate without
    // its partner becomes U+FFFD, which is EF BF BD.
    const Case cases[] = {
        {u"", {}},
        {u"custom1", {'c', 'u', 's', 't', 'o', 'm', '1'}},
        {u"\u00e9\u20ac", {0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
        {u"\U0001F389", {0xF0, 0x9F, 0x8E, 0x89}},       // a pair, not two three-byte halves
        {std::u16string(u"a\0b", 3), {'a', 0x00, 'b'}},  // a real zero byte, not C0 80
        {u"\xD800x", {0xEF, 0xBF, 0xBD, 'x'}},           // lone high surrogate
        {u"x\xDC00", {'x', 0xEF, 0xBF, 0xBD}},           // lone low surrogate at the end
    };
    for (const Case& c : cases) {
        jstring text = javaText(c.text);
        EXPECT_EQ(utf8Of(text), c.utf8) << ascii(c.text);
        env->DeleteLocalRef(text);
    }
    EXPECT_EQ(utf8Of(nullptr), std::vector<unsigned char>{});
}

TEST(HostCalls, Utf8BecomesJavaStrings) {
    struct Case {
        std::vector<unsigned char> utf8;
        std::u16string text;
    };
    // The number of U+FFFD matters. A sequence that starts validly and breaks off gives one for
    // the whole piece, so E2 82 gives one. Bytes that cannot continue give one each: A0 may not
    // follow ED, so ED A0 80 gives three.
    const Case cases[] = {
        {{}, u""},
        {{'h', 'o', 'm', 'e'}, u"home"},
        {{0xC3, 0xA9, 0xF0, 0x9F, 0x8E, 0x89}, u"\u00e9\U0001F389"},
        {{'a', 0x00, 'b'}, std::u16string(u"a\0b", 3)},
        {{0xFF, 'a'},
         u"\xFFFD"
         u"a"},                                                   // not a lead byte
        {{0xC0, 0x80}, u"\xFFFD\xFFFD"},                          // overlong zero
        {{0xED, 0xA0, 0x80}, u"\xFFFD\xFFFD\xFFFD"},              // an encoded surrogate
        {{0xF4, 0x90, 0x80, 0x80}, u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // above U+10FFFF
        {{'a', 0xE2, 0x82}, u"a\xFFFD"},                          // cut short
        {{0xE2, 0x82, 'b'},
         u"\xFFFD"
         u"b"},  // broken in the middle
    };
    jmethodID method = probeMethod("fromUtf8", "([B)Ljava/lang/String;");
    ASSERT_TRUE(method);
    for (const Case& c : cases) {
        jbyteArray bytes = env->NewByteArray(static_cast<jsize>(c.utf8.size()));
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(c.utf8.size()),
                                reinterpret_cast<const jbyte*>(c.utf8.data()));
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(probe, method, bytes));
        expectNoPendingException("fromUtf8");
        EXPECT_EQ(unitsOf(text), c.text) << "case of " << c.utf8.size() << " bytes";
        env->DeleteLocalRef(text);
        env->DeleteLocalRef(bytes);
    }
}

// --- The probe library against a host class without "rate" ----------------

TEST(MissingMethod, AMissingHostMethodIsLoggedAndTheCallSkipped) {
    takeLog();
    callProbe("callRate", "()V");  // a NoSuchMethodError left pending would show here
    const Texts log = takeLog();
    // Stops the test on any other count, because log[0] is read next.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(logHas(log, kMethodInfoError)) << ascii(log[0]);
    // The environment is still usable: the next calls arrive.
    showFullAd(u"custom");
    callProbe("callShowBanner", "(I)V", static_cast<jint>(4));
    // Only the two later calls may appear, which shows that the skipped one never reached the
    // host.
    EXPECT_EQ(takeCalls(), (Texts{u"showFullAd(custom)", u"showBanner(4)"}));
    EXPECT_EQ(takeLog(), Texts{});
}

// --- libzoppel.so itself -----------------------------------------------------

/// The standard JNI name of a native method: "Java_", the class path with
/// "_" as "_1" and "/" as "_", "_", the method name.
std::string jniName(const std::string& hostClass, const std::string& method) {
    std::string name = "Java_";
    for (char c : hostClass) {
        if (c == '_') {
            name += "_1";
        } else if (c == '/') {
            name += '_';
        } else {
            name += c;
        }
    }
    return name + "_" + method;
}

TEST(RealLibrary, EveryNativeCallbackResolvesAndTakesNullStrings) {
    // An UnsatisfiedLinkError here means the exported names do not match the host class.
    fireCallbacks(false);
    fireCallbacks(true);
}

TEST(RealLibrary, ExportsTheJniEntryPointsAndHidesTheRest) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so the symbols
    // checked are those of the copy the VM loaded and no second load can hide a failure.
    void* library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(library) << "the VM has not loaded " << libraryPath;
    EXPECT_TRUE(dlsym(library, "JNI_OnLoad"));
    for (const char* method : {"rr", "sns", "lb", "sr", "url", "awc", "awd", "lar"}) {
        EXPECT_TRUE(dlsym(library, jniName(ZOPPEL_HOST_CLASS, method).c_str())) << method;
    }
    // The mangled names of HollinSDK::rate() and engine::log(const char*, ...), one sample from
    // each side.
    EXPECT_FALSE(dlsym(library, "_ZN9HollinSDK4rateEv")) << "the game's symbols should stay inside";
    EXPECT_FALSE(dlsym(library, "_ZN6engine3logEPKcz")) << "the engine's symbols should stay inside";
    // Gives back only the reference taken by dlopen above; the VM still holds its own.
    dlclose(library);
}

bool startVm() {
    // The option below points into this string, so it must stay alive and unchanged until
    // JNI_CreateJavaVM returns.
    std::string classPathOption = "-Djava.class.path=" + classPath;
    JavaVMOption options[2];
    options[0].optionString = classPathOption.data();
    options[0].extraInfo = nullptr;
    // The VM checks every JNI call the library makes (pending exceptions,
    // bad references) and reports misuse.
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    options[1].extraInfo = nullptr;
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    // An option the VM does not know makes the start fail instead of being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    void* newEnv = nullptr;
    const jint started = JNI_CreateJavaVM(&vm, &newEnv, &args);
    if (started != JNI_OK) {
        std::fprintf(stderr, "jni_host_test: JNI_CreateJavaVM failed (%d)\n", static_cast<int>(started));
        return false;
    }
    env = static_cast<JNIEnv*>(newEnv);
    jclass local = env->FindClass("HostProbe");
    if (!local) {
        env->ExceptionDescribe();
        std::fprintf(stderr, "jni_host_test: HostProbe is not in %s\n", classPath.c_str());
        return false;
    }
    // A global reference stays valid until it is deleted, whereas a local one is tied to its
    // frame. main deletes it after the tests.
    probe = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    // System.load from Java code, as the application's activity does.
    jmethodID load = env->GetStaticMethodID(probe, "load", "(Ljava/lang/String;)V");
    jstring path = env->NewStringUTF(libraryPath.c_str());
    env->CallStaticVoidMethod(probe, load, path);
    env->DeleteLocalRef(path);
    // A failed load shows up as a pending Java exception. Returning false here makes main exit
    // before any test runs.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        std::fprintf(stderr, "jni_host_test: could not load %s\n", libraryPath.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already taken its own flags out of argv. The rest are matched by prefix,
    // and 12 and 10 are the prefix lengths: "--classpath=out" gives "out". Other arguments are
    // ignored, and a repeated one overrides the earlier value.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--classpath=", 0) == 0) classPath = arg.substr(12);
        if (arg.rfind("--library=", 0) == 0) libraryPath = arg.substr(10);
    }
    if (classPath.empty() || libraryPath.empty()) {
        std::fprintf(stderr, "usage: jni_host_test --classpath=DIR --library=FILE [gtest options]\n");
        // Wrong usage exits with 2, a VM or library that does not start with 1.
        return 2;
    }
    if (!startVm()) return 1;
    const int result = RUN_ALL_TESTS();
    // Has to come before DestroyJavaVM, after which env and probe may no longer be used.
    env->DeleteGlobalRef(probe);
    vm->DestroyJavaVM();
    return result;
}
