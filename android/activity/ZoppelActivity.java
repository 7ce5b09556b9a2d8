// Where the Android activity plugs into the host class. This file needs the
// Android SDK and the engine's activity, so it is not built here; it shows
// the wiring the application project copies.
package org.zoppel.game;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;

public class ZoppelActivity extends Activity implements ZoppelHost.Actions {
    static {
        // JNI_OnLoad of the library hands the VM to the native side and
        // routes the game's host calls to ZoppelHost.
        System.loadLibrary("zoppel");
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        ZoppelHost.attach(this);
        // ... the engine's GL view is created here ...
    }

    @Override
    protected void onDestroy() {
        ZoppelHost.detach(this);
        super.onDestroy();
    }

    // The library calls these on the GL thread: views and ads are touched on
    // the main thread only.

    @Override
    public void showFullAd(final String tag) {
        runOnUiThread(() -> {
            // Ask the ad network for an interstitial at placement `tag`;
            // report clicks, closes and loads through ZoppelHost.awc/awd/lar.
        });
    }

    @Override
    public void showBanner(final int position) {
        runOnUiThread(() -> {
            // Place the banner view at `position` (4: bottom centre).
        });
    }

    @Override
    public void onQuit() {
        runOnUiThread(this::finish);
    }

    @Override
    public void rate() {
        runOnUiThread(() -> {
            Uri page = Uri.parse("market://details?id=" + getPackageName());
            try {
                startActivity(new Intent(Intent.ACTION_VIEW, page));
            } catch (ActivityNotFoundException e) {
                startActivity(new Intent(Intent.ACTION_VIEW,
                        Uri.parse("https://play.google.com/store/apps/details?id=" + getPackageName())));
            }
        });
    }
}
