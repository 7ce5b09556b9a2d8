package org.zoppel.game;

/**
 * The application's host class for the native game library (libzoppel.so).
 *
 * <p>The library calls the four static methods on its UI thread (the GL
 * thread on a phone) and exports the native callbacks declared at the end;
 * the ad, store and social code of the application calls those to hand
 * results back. The class touches no Android API, so it compiles and runs on
 * a plain JDK: the activity plugs its platform work in with {@link #attach}
 * (see android/activity/ZoppelActivity.java).
 */
public final class ZoppelHost {
    /** The platform work behind each call; the activity implements it. */
    public interface Actions {
        /** Shows a full-screen ad for the placement tag, if one is ready. */
        void showFullAd(String tag);

        /** Shows the banner at the given position. */
        void showBanner(int position);

        /** Closes the app. */
        void onQuit();

        /** Opens the store's rating page. */
        void rate();
    }

    private static volatile Actions actions;

    private ZoppelHost() {}

    /** Sends the library's calls to {@code a}; null stops sending them. */
    public static synchronized void attach(Actions a) {
        actions = a;
    }

    /** Stops sending the calls to {@code a} if it is the attached one. */
    public static synchronized void detach(Actions a) {
        if (actions == a) {
            actions = null;
        }
    }

    public static void showFullAd(String tag) {
        Actions a = actions;
        if (a != null) {
            a.showFullAd(tag);
        } else {
            unattached("showFullAd");
        }
    }

    public static void showBanner(int position) {
        Actions a = actions;
        if (a != null) {
            a.showBanner(position);
        } else {
            unattached("showBanner");
        }
    }

    public static void onQuit() {
        Actions a = actions;
        if (a != null) {
            a.onQuit();
        } else {
            unattached("onQuit");
        }
    }

    public static void rate() {
        Actions a = actions;
        if (a != null) {
            a.rate();
        } else {
            unattached("rate");
        }
    }

    private static void unattached(String method) {
        System.err.println("ZoppelHost: " + method + " called with no activity attached");
    }

    // Results handed back to the library. Each does nothing unless the
    // library has set a handler for it; null strings arrive as "".

    /** A rewarded ad ended: whether the reward was earned, and its amount. */
    public static native void rr(boolean rewarded, int amount);

    /** A social network request ended: request kind, success, value. */
    public static native void sns(int kind, boolean ok, int value);

    /** A leaderboard request ended: success, whether it was a submit, board and payload. */
    public static native void lb(boolean ok, boolean submitted, String board, String payload);

    /** A server request ended: request id, success, response body. */
    public static native void sr(int request, boolean ok, String body);

    /** A download to the cache ended: request id, success, the cached file. */
    public static native void url(int request, boolean ok, String path);

    /** The player tapped an ad: ad kind, placement. */
    public static native void awc(int kind, String placement);

    /** An ad was closed: ad kind, placement. */
    public static native void awd(int kind, String placement);

    /** An ad finished loading: placement, whether it is ready. */
    public static native void lar(String placement, boolean loaded);
}
