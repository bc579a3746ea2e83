package com.quorbit.games.tovrana;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

// Plays the activity's part for the game library, the way a phone's app
// hosts it: a drawing thread (the GLSurfaceView's) owns the GL context,
// creates the surface and draws frames; the main thread stands for the UI
// thread and sends touches and keys from there; lifecycle calls are queued to
// the drawing thread (queueEvent); the store answers on a thread of its own.
//
//   HostActivity DATA_DIR ASSET_DIR PLAY_X PLAY_Y FRAME.ppm
//
// PLAY_X and PLAY_Y are the play button's place in screen pixels. Prints what
// it saw and exits 0 when every step ran.
public final class HostActivity {
    static final int SCREEN_WIDTH = 360;
    static final int SCREEN_HEIGHT = 600;
    static final int KEYCODE_BACK = 4;
    static final int KEYCODE_MENU = 82;
    static final int KEYCODE_VOLUME_UP = 24;

    private final LinkedBlockingQueue<Runnable> events = new LinkedBlockingQueue<>();
    private volatile boolean paused = false;
    private volatile boolean running = true;
    private volatile boolean surfaceOk = false;
    private volatile boolean surfaceTried = false;
    private volatile long framesDrawn = 0;
    private volatile long firstFrameAt = 0;

    private HostActivity() {}

    // The drawing thread: events first, then a frame unless paused, 60 a second.
    private void drawLoop() {
        surfaceOk = OffscreenSurface.create(SCREEN_WIDTH, SCREEN_HEIGHT);
        surfaceTried = true;
        if (!surfaceOk) return;
        Tovrana.nativeOnSurfaceCreated(480, 800, SCREEN_WIDTH, SCREEN_HEIGHT);
        while (running) {
            try {
                Runnable event = events.poll(16, TimeUnit.MILLISECONDS);
                while (event != null) {
                    event.run();
                    event = events.poll();
                }
            } catch (InterruptedException e) {
                return;
            }
            if (!paused) {
                Tovrana.nativeOnDrawFrame();
                if (framesDrawn == 0) firstFrameAt = System.nanoTime();
                framesDrawn = framesDrawn + 1;
            }
        }
    }

    // Runs work on the drawing thread and waits for it.
    private void onDrawingThread(Runnable work) throws InterruptedException {
        CountDownLatch done = new CountDownLatch(1);
        events.add(() -> {
            work.run();
            done.countDown();
        });
        if (!done.await(30, TimeUnit.SECONDS)) throw new IllegalStateException("the drawing thread hangs");
    }

    // Waits for n more frames, and until the first one is at least
    // `seconds` old: however slow the machine, the game has seen that much
    // time go by (a frame counts at most a quarter second).
    private void awaitFrames(long n, double seconds) throws InterruptedException {
        long until = framesDrawn + n;
        long deadline = System.nanoTime() + 60_000_000_000L;
        while (framesDrawn < until || System.nanoTime() - firstFrameAt < (long) (seconds * 1e9)) {
            check(surfaceOk || !surfaceTried, "no offscreen GL surface");
            check(System.nanoTime() < deadline, "the drawing thread draws no frames");
            Thread.sleep(10);
        }
    }

    private static void check(boolean ok, String what) {
        if (!ok) {
            System.out.println("host: FAILED: " + what);
            System.exit(1);
        }
    }

    public static void main(String[] args) throws Exception {
        String dataDir = args[0], assetDir = args[1], framePath = args[4];
        float playX = Float.parseFloat(args[2]), playY = Float.parseFloat(args[3]);
        HostActivity activity = new HostActivity();

        Tovrana.nativeSetFolders(dataDir, assetDir);
        Thread gl = new Thread(activity::drawLoop, "GLThread");
        gl.start();
        // The splash (half a second) gives way to the home screen.
        activity.awaitFrames(20, 1.2);
        System.out.println("host: calls after launch: " + Tovrana.takeCalls());

        // A tap on the play button, from the UI thread.
        Tovrana.nativeTouchesBegin(0, playX, playY);
        Tovrana.nativeTouchesMove(new int[] {0}, new float[] {playX + 1}, new float[] {playY});
        Tovrana.nativeTouchesEnd(0, playX + 1, playY);
        activity.awaitFrames(20, 0);
        System.out.println("host: calls after the touch: " + Tovrana.takeCalls());

        check(Tovrana.nativeKeyDown(KEYCODE_BACK) && Tovrana.nativeKeyUp(KEYCODE_BACK), "the back key not taken");
        check(!Tovrana.nativeKeyDown(KEYCODE_VOLUME_UP), "a volume key taken");
        System.out.println("host: the back key is the game's, other keys the system's");
        Tovrana.nativeOnAccelerometer(0.0f, 0.0f, 9.81f, System.nanoTime());
        activity.awaitFrames(20, 0);

        // To the background and back, as onPause and onResume queue it.
        activity.onDrawingThread(() -> {
            Tovrana.nativeOnPause();
            activity.paused = true;
        });
        Thread.sleep(300);
        activity.onDrawingThread(() -> {
            activity.paused = false;
            Tovrana.nativeOnResume();
        });
        activity.awaitFrames(10, 0);
        System.out.println("host: calls over pause and resume: " + Tovrana.takeCalls());

        // The store answers on its own thread.
        Thread store = new Thread(() -> Tovrana.nativePaySuccess(500, "GPA.host", "coins_pack"), "store");
        store.start();
        store.join();
        activity.awaitFrames(10, 0);

        activity.onDrawingThread(() -> {
            Tovrana.nativeOnDrawFrame();
            check(OffscreenSurface.savePixels(framePath), "the frame could not be read back");
        });
        System.out.println("host: frame saved");
        activity.running = false;
        gl.join();
        System.out.println("host: done");
    }
}
