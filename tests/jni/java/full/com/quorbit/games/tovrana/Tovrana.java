package com.quorbit.games.tovrana;

import java.lang.ref.WeakReference;

// The platform class as the tests' VM offers it: every method the game calls,
// recording the void ones, and a coin shop whose purchases come back on a
// thread of its own.
public class Tovrana {
    static native void nativePaySuccess(int coins, String orderId, String goodsId);

    static native void nativeWapGoodsItemNumber(int number);

    private static final StringBuilder calls = new StringBuilder();
    // The last text handed out by getBrand and the last one openURL received:
    // collectable once the native side has let go of its references.
    private static WeakReference<String> lastBrand = new WeakReference<>(null);
    private static WeakReference<String> lastUrl = new WeakReference<>(null);
    static volatile int connected = 1;

    private static synchronized void record(String call) {
        if (calls.length() > 0) calls.append('|');
        calls.append(call);
    }

    // What the native side asked for since the last take, "|"-separated.
    public static synchronized String takeCalls() {
        String s = calls.toString();
        calls.setLength(0);
        return s;
    }

    public static void openURL(String url) {
        lastUrl = new WeakReference<>(url);
        record("openURL " + url);
    }

    public static String getVersion() {
        return "2.3.1";
    }

    public static void setVisible() {
        record("setVisible");
    }

    public static void setGone() {
        record("setGone");
    }

    public static void rate() {
        record("rate");
    }

    public static void moreGame() {
        record("moreGame");
    }

    public static void startCoinCarAct() {
        record("startCoinCarAct");
    }

    public static int checkSupportIAB() {
        return 3;
    }

    // The answers come from the store's thread; both have been delivered when
    // these return.
    public static void getGoodsItemNumber() throws InterruptedException {
        record("getGoodsItemNumber");
        onStoreThread(() -> nativeWapGoodsItemNumber(12));
    }

    public static void buyChips() throws InterruptedException {
        record("buyChips");
        onStoreThread(() -> {
            nativePaySuccess(500, "GPA.1", "coins_pack");
            nativePaySuccess(-20, "GPA.2", null);
        });
    }

    private static void onStoreThread(Runnable work) throws InterruptedException {
        Thread store = new Thread(work, "store");
        store.start();
        store.join();
    }

    public static String getDeviceId() {
        return "id 42/\u00fc";
    }

    public static String getPackageId() {
        return "com.quorbit.games.tovrana";
    }

    public static String getCountry() {
        return "DE";
    }

    // Outside the basic plane too: U+1F600 must reach the native side as four
    // UTF-8 bytes, not as two encoded surrogates.
    public static String getLanguage() {
        return "\u4e2d\u6587\ud83d\ude00";
    }

    public static String getBrand() {
        String brand = new String("Big Phone");
        lastBrand = new WeakReference<>(brand);
        return brand;
    }

    public static String getOSVersion() {
        return null;
    }

    public static int checkIntent() {
        return connected;
    }

    public static void dropConnection() {
        connected = 0;
    }

    public static void restoreConnection() {
        connected = 1;
    }

    // True when nothing holds the texts last passed either way any more.
    public static boolean textsCollected() {
        for (int i = 0; i < 10 && (lastBrand.get() != null || lastUrl.get() != null); ++i) {
            System.gc();
        }
        return lastBrand.get() == null && lastUrl.get() == null;
    }

    // Live threads of that name, for watching native threads come and go.
    public static int threadsNamed(String name) {
        int n = 0;
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name)) ++n;
        }
        return n;
    }
}
