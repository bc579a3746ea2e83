/*
 * Builds up display, config, context and pbuffer in that order, after which the caller draws with
 * plain GL calls and fetches the frame as bytes. Each handle is stored as soon as it is made, so
 * close() can also clear up after an open() that failed halfway. A context is current on one
 * thread, so opening, drawing, reading and closing belong on the same one.
 */
#pragma once
// An offscreen GLES 2 surface for tests: an EGL pbuffer on Mesa's surfaceless
// platform (its software driver; no display needed), made current on the
// calling thread, and the frame read back with glReadPixels. Header-only, so
// only the tests that draw link EGL.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testing_support {

// There is no destructor, so the context and surface last until the owner calls close().
class EglOffscreen {
public:
    // False when no GLES 2 pbuffer context could be made current.
    bool open(int width, int height) {
        // An extension function, so its address is looked up at run time; null leads to the
        // default display below.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        display_ = getPlatformDisplay
                       ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                       : EGL_NO_DISPLAY;
        if (display_ == EGL_NO_DISPLAY) display_ = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) return false;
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
        // The call can succeed with no match, so the count is checked too. The sizes asked for are
        // minimums.
        if (!eglChooseConfig(display_, configAttrs, &config, 1, &count) || count < 1) return false;
        // Selects the API that the eglCreateContext below makes a context for, so it has to come
        // first.
        if (!eglBindAPI(EGL_OPENGL_ES_API)) return false;
        // Without this attribute EGL would ask for a version 1 context.
        const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttrs);
        const EGLint surfaceAttrs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        surface_ = eglCreatePbufferSurface(display_, config, surfaceAttrs);
        // Tested after both calls, so if just one failed the other is already stored for close().
        if (context_ == EGL_NO_CONTEXT || surface_ == EGL_NO_SURFACE) return false;
        if (!eglMakeCurrent(display_, surface_, surface_, context_)) return false;
        width_ = width;
        height_ = height;
        return true;
    }

    void close() {
        // Makes a second close(), or one without an open display, do nothing.
        if (display_ == EGL_NO_DISPLAY) return;
        // Released first, because EGL puts off destroying a context or surface while it is
        // current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        surface_ = EGL_NO_SURFACE;
        context_ = EGL_NO_CONTEXT;
        display_ = EGL_NO_DISPLAY;
    }

    int width() const { return width_; }
    int height() const { return height_; }

    // The frame as R,G,B,A bytes, rows top to bottom (GL's run bottom up).
    std::vector<uint8_t> pixels() const {
        std::vector<uint8_t> gl(size_t(width_) * size_t(height_) * 4), out(gl.size());
        // Packs rows without padding whatever alignment was set before, so a row is exactly width
        // times 4 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
        const size_t row = size_t(width_) * 4;
        // With a height of 3, output rows 0, 1 and 2 come from GL rows 2, 1 and 0.
        for (int y = 0; y < height_; ++y)
            std::copy_n(&gl[size_t(height_ - 1 - y) * row], row, &out[size_t(y) * row]);
        return out;
    }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    // Stays 0 until open() succeeds, so pixels() gives an empty vector before that; close() keeps
    // the last size.
    int width_ = 0, height_ = 0;
};

}  // namespace testing_support
