package com.quorbit.games.tovrana;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

// Loads a class of the same name from another folder, past the class path's
// own copy: the loader's parent is the platform loader, not the application one.
public class VariantLoader {
    public static Class<?> load(String folder, String className) throws Exception {
        URL[] urls = {new File(folder).toURI().toURL()};
        // Never closed: the class stays in use for the whole run.
        URLClassLoader loader = new URLClassLoader(urls, ClassLoader.getPlatformClassLoader());
        return Class.forName(className, true, loader);
    }
}
