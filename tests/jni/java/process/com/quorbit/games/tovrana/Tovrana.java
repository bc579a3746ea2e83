package com.quorbit.games.tovrana;

// The platform class in a Java program of its own, loading the game library
// the phone's way. No game application runs in this process: the purchase
// answers must still bind, return and leave nothing pending, from the main
// thread and from a thread of the Java side's own. Exits 0 only then.
public class Tovrana {
    static {
        System.loadLibrary("tovrana");
    }

    static native void nativePaySuccess(int coins, String orderId, String goodsId);

    static native void nativeWapGoodsItemNumber(int number);

    public static void main(String[] args) throws InterruptedException {
        nativePaySuccess(250, "GPA.main", "coins_pack");
        nativePaySuccess(-20, null, null);
        nativeWapGoodsItemNumber(34);
        Thread store = new Thread(() -> {
            for (int i = 0; i < 200; i++) {
                nativePaySuccess(i, "GPA.store." + i, "coins_pack");
                nativeWapGoodsItemNumber(i);
            }
        }, "store");
        store.start();
        store.join();
        System.out.println("native methods bound and returned");
    }
}
