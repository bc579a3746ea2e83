package com.quorbit.games.tovrana;

// What the phone's GLSurfaceView gives the game: a GL context current on the
// drawing thread (here an offscreen EGL surface of the test's own library),
// and a way to read a frame back.
final class OffscreenSurface {
    static {
        System.loadLibrary("tovranatestsurface");
    }

    private OffscreenSurface() {}

    static native boolean create(int width, int height);

    // The last frame as a binary PPM, rows top to bottom.
    static native boolean savePixels(String path);
}
