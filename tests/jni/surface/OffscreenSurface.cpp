// libtovranatestsurface.so: what a phone's GLSurfaceView does for the game,
// for the Java host test (java/host). OffscreenSurface.create makes an EGL
// pbuffer surface with a GLES 2 context (Mesa's software driver, no display
// needed) current on the calling thread; savePixels reads the last frame back
// with glReadPixels and writes it as a binary PPM, rows top to bottom.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

EGLDisplay g_display = EGL_NO_DISPLAY;
int g_width = 0, g_height = 0;

EGLDisplay openDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY) return d;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

extern "C" JNIEXPORT jboolean JNICALL Java_com_quorbit_games_tovrana_OffscreenSurface_create(JNIEnv*, jclass,
                                                                                           jint width,
                                                                                           jint height) {
    g_display = openDisplay();
    if (g_display == EGL_NO_DISPLAY || !eglInitialize(g_display, nullptr, nullptr)) return JNI_FALSE;
    const EGLint configAttrs[] = {EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_ES2_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_ALPHA_SIZE,
                                  8,
                                  EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(g_display, configAttrs, &config, 1, &count) || count < 1) return JNI_FALSE;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return JNI_FALSE;
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(g_display, config, EGL_NO_CONTEXT, contextAttrs);
    const EGLint surfaceAttrs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(g_display, config, surfaceAttrs);
    if (context == EGL_NO_CONTEXT || surface == EGL_NO_SURFACE) return JNI_FALSE;
    if (!eglMakeCurrent(g_display, surface, surface, context)) return JNI_FALSE;
    g_width = width;
    g_height = height;
    return JNI_TRUE;
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_quorbit_games_tovrana_OffscreenSurface_savePixels(JNIEnv* env,
                                                                                               jclass,
                                                                                               jstring path) {
    if (g_width <= 0 || g_height <= 0 || !path) return JNI_FALSE;
    std::vector<unsigned char> rgba(size_t(g_width) * size_t(g_height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, g_width, g_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return JNI_FALSE;
    const char* chars = env->GetStringUTFChars(path, nullptr);
    if (!chars) return JNI_FALSE;
    std::string file = chars;
    env->ReleaseStringUTFChars(path, chars);
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return JNI_FALSE;
    std::fprintf(out, "P6\n%d %d\n255\n", g_width, g_height);
    // GL's rows run bottom to top.
    for (int y = g_height - 1; y >= 0; --y) {
        const unsigned char* row = &rgba[size_t(y) * size_t(g_width) * 4];
        for (int x = 0; x < g_width; ++x) std::fwrite(row + x * 4, 1, 3, out);
    }
    bool ok = std::fclose(out) == 0;
    return ok ? JNI_TRUE : JNI_FALSE;
}
