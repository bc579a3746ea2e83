#pragma once
// The Java VM the JNI tests share: started once per test program (a process
// can start only one), with the test classes on its class path and JNI
// checking on.
#include <jni.h>

#include <string>

namespace jni_test {

JavaVM* vm();
// The env of the thread that started the VM (the tests' main thread).
JNIEnv* mainEnv();
// The folder of a compiled Java test variant ("full" is the class path).
std::string classesDir(const std::string& variant);

// The platform class of a compiled variant, loaded past the class path's own
// copy; a global reference that lives for the run.
jclass loadPlatformVariant(const std::string& variant);
// Calls the full platform class's static boolean method of no arguments.
bool callFullClassBoolean(const char* method);
// How many complaints the VM's JNI checking has printed so far (a local
// reference table past its capacity, a call with an exception pending, ...).
size_t checkComplaints();

}  // namespace jni_test
