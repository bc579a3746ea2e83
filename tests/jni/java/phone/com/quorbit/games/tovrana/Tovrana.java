package com.quorbit.games.tovrana;

// The platform class as the phone's app side has it: it loads the game
// library itself, and the VM finds the native methods by their exported
// names (nothing registers them).
public class Tovrana {
    static {
        System.loadLibrary("tovrana");
    }

    static native void nativePaySuccess(int coins, String orderId, String goodsId);

    static native void nativeWapGoodsItemNumber(int number);

    // Both answers, from a thread of the Java side's own.
    public static void answer() throws InterruptedException {
        Thread store = new Thread(() -> {
            nativePaySuccess(250, "GPA.phone", "coins_pack");
            nativeWapGoodsItemNumber(34);
        }, "store");
        store.start();
        store.join();
    }
}
