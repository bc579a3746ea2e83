#pragma once
// The VM handle of the calling thread, and the clean-up of what a call left
// pending in it.
#include <jni.h>

namespace eng {
namespace jni {

// The calling thread's env. A thread the VM has not seen is attached on first
// use (as "tovrana-native") and detached again when it ends; threads the VM
// attached itself are left as they are. Null (logged) when attaching fails.
JNIEnv* currentEnv(JavaVM* vm);

// When an exception is pending: clears it, logs one line naming `what` and
// the exception, and returns true. The env is always left with none pending.
bool clearPendingException(JNIEnv* env, const char* what);

}  // namespace jni
}  // namespace eng
