package com.quorbit.games.tovrana;

// The platform class as a phone's app side has it, for the Java host test:
// it loads the game library, declares every native entry point, and answers
// the game's calls (device facts, store, sound) by writing them down.
public final class Tovrana {
    static {
        System.loadLibrary("tovrana");
    }

    private Tovrana() {}

    // ---- the purchase callbacks ----
    static native void nativePaySuccess(int coins, String orderId, String goodsId);

    static native void nativeWapGoodsItemNumber(int number);

    // ---- the hosting activity's entry points ----
    static native void nativeSetFolders(String dataDir, String assetDir);

    static native void nativeOnSurfaceCreated(int designWidth, int designHeight, int screenWidth,
                                              int screenHeight);

    static native void nativeOnDrawFrame();

    static native void nativeOnPause();

    static native void nativeOnResume();

    static native void nativeTouchesBegin(int id, float x, float y);

    static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    static native void nativeTouchesEnd(int id, float x, float y);

    static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    static native boolean nativeKeyDown(int keyCode);

    static native boolean nativeKeyUp(int keyCode);

    static native void nativeOnAccelerometer(float x, float y, float z, long timestamp);

    // ---- what the game calls ----
    private static final StringBuilder calls = new StringBuilder();

    private static synchronized void record(String call) {
        if (calls.length() > 0) calls.append('|');
        calls.append(call);
    }

    // What the game asked for since the last take, "|"-separated.
    static synchronized String takeCalls() {
        String s = calls.toString();
        calls.setLength(0);
        return s;
    }

    static volatile boolean musicPlaying = false;

    public static String getVersion() {
        return "2.3.1";
    }

    public static String getPackageId() {
        return "com.quorbit.games.tovrana";
    }

    public static String getDeviceId() {
        return "host-device";
    }

    public static void openURL(String url) {
        record("openURL " + url);
    }

    public static void setVisible() {
        record("setVisible");
    }

    public static void setGone() {
        record("setGone");
    }

    public static void buyChips() {
        record("buyChips");
    }

    public static int checkIntent() {
        return 1;
    }

    // The game's log lines, as an app would hand them to android.util.Log.
    public static void log(String line) {
        System.out.println("log: " + line);
    }

    // Sound: the file names arrive as paths, numbers and flags as texts.
    public static void preloadMusic(String path) {}

    public static void playMusic(String path, String loop) {
        musicPlaying = true;
        record("playMusic " + path.substring(path.lastIndexOf('/') + 1) + " " + loop);
    }

    public static void stopMusic(String releaseData) {
        musicPlaying = false;
        record("stopMusic");
    }

    public static void pauseMusic() {
        musicPlaying = false;
        record("pauseMusic");
    }

    public static void resumeMusic() {
        musicPlaying = true;
        record("resumeMusic");
    }

    public static int isMusicPlaying() {
        return musicPlaying ? 1 : 0;
    }

    public static void setMusicVolume(String volume) {
        Float.parseFloat(volume);
    }

    public static void preloadEffect(String path) {}

    public static void unloadEffect(String path) {}

    public static int playEffect(String id, String path, String loop, String pitch, String pan, String gain) {
        Integer.parseInt(id);
        Float.parseFloat(pitch);
        Float.parseFloat(pan);
        Float.parseFloat(gain);
        record("playEffect " + path.substring(path.lastIndexOf('/') + 1));
        return 1;
    }

    public static void stopEffect(String id) {}

    public static void stopAllEffects() {}

    public static void pauseAllEffects() {
        record("pauseAllEffects");
    }

    public static void resumeAllEffects() {
        record("resumeAllEffects");
    }

    public static void setEffectsVolume(String volume) {
        Float.parseFloat(volume);
    }
}
