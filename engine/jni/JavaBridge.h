#pragma once

#include <jni.h>

#include <optional>
#include <string>

namespace engine {
namespace java {

/// Remembers the process's Java VM (the library's JNI_OnLoad does, or a test);
/// null forgets it.
void useVm(JavaVM* vm);
/// The remembered Java VM, or null.
JavaVM* vm();

/// The JNI environment of the calling thread. A thread the VM does not know
/// yet is attached, and detached again when it ends. Null without a VM or when
/// attaching fails.
JNIEnv* threadEnv();

/// A static method found on a class: the calling thread's environment, the
/// class (a local reference the caller deletes) and the method.
struct StaticMethod {
    JNIEnv* env = nullptr;
    jclass owner = nullptr;
    jmethodID method = nullptr;
};

/// Finds a static method by slash-separated class path, method name and JNI
/// descriptor. Nothing when there is no VM or the class or method is missing;
/// the Java exception a failed lookup raises is cleared, so the caller may go
/// on using the environment.
std::optional<StaticMethod> findStaticMethod(const char* classPath, const char* name, const char* signature);

/// The text of a Java string as UTF-8; a null string is empty. Characters
/// outside the basic plane come out as four-byte sequences, and a surrogate
/// without its partner as U+FFFD.
std::string toUtf8(JNIEnv* env, jstring text);

/// A new local Java string holding UTF-8 text; bytes that are not UTF-8 become
/// U+FFFD, an embedded zero byte stays a character. Null (with the exception
/// cleared) when the VM cannot make the string.
jstring newString(JNIEnv* env, const std::string& utf8);

/// Deletes a local reference; null is ignored.
void deleteLocal(JNIEnv* env, jobject ref);

/// When a Java exception is pending, prints it the VM's way, clears it and logs
/// one line naming `where`. Answers whether one was pending.
bool clearException(JNIEnv* env, const char* where);

}  // namespace java
}  // namespace engine
