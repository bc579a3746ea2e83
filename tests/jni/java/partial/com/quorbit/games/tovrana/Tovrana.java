package com.quorbit.games.tovrana;

// A platform class from an older or broken app side: most methods missing,
// some with another shape, some throwing. Every call the game makes must fall
// back without leaving the VM with an exception.
public class Tovrana {
    // Throws instead of answering.
    public static String getVersion() {
        throw new IllegalStateException("no version here");
    }

    public static int checkSupportIAB() {
        throw new UnsupportedOperationException("no billing");
    }

    public static void buyChips() {
        throw new IllegalStateException("store closed");
    }

    // Another return type than the game asks for.
    public static int getCountry() {
        return 49;
    }

    // Not static.
    public void rate() {}

    // The one method that works.
    public static String getBrand() {
        return "Small Phone";
    }
}
