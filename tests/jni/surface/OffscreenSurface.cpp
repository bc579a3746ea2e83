// libtovranatestsurface.so: what a phone's GLSurfaceView does for the game,
// for the Java host test (java/host). OffscreenSurface.create makes an
// offscreen GLES 2 surface current on the calling thread (the drawing
// thread); savePixels reads the last frame back and writes it as a binary
// PPM, rows top to bottom.
#include <jni.h>

#include <cstdio>
#include <string>

#include "egl/EglOffscreen.h"

namespace {

testing_support::EglOffscreen& surface() {
    static testing_support::EglOffscreen s;
    return s;
}

}  // namespace

extern "C" JNIEXPORT jboolean JNICALL Java_com_quorbit_games_tovrana_OffscreenSurface_create(JNIEnv*, jclass,
                                                                                             jint width,
                                                                                             jint height) {
    return surface().open(width, height) ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT jboolean JNICALL
Java_com_quorbit_games_tovrana_OffscreenSurface_savePixels(JNIEnv* env, jclass, jstring path) {
    const int w = surface().width(), h = surface().height();
    if (w <= 0 || h <= 0 || !path) return JNI_FALSE;
    std::vector<uint8_t> rgba = surface().pixels();
    if (glGetError() != GL_NO_ERROR) return JNI_FALSE;
    const char* chars = env->GetStringUTFChars(path, nullptr);
    if (!chars) return JNI_FALSE;
    std::string file = chars;
    env->ReleaseStringUTFChars(path, chars);
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return JNI_FALSE;
    std::fprintf(out, "P6\n%d %d\n255\n", w, h);
    for (size_t i = 0; i < rgba.size(); i += 4) std::fwrite(&rgba[i], 1, 3, out);
    return std::fclose(out) == 0 ? JNI_TRUE : JNI_FALSE;
}
