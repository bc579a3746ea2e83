package com.quorbit.games.tovrana;

// A class whose initialiser fails the first time anything touches it.
public class Broken {
    static final int VALUE = compute();

    private static int compute() {
        throw new IllegalStateException("broken on purpose");
    }

    public static String getVersion() {
        return "never";
    }
}
