#pragma once

// What the page (and its browser test) may ask the running game, as
// functions exported to the page's script. Each answers a JSON text that
// stays valid until the next call:
//
//   zoppel_state()       the game now: `scene` (the running screen's class
//                        name, null before the first), `transition`,
//                        `overlays` (bottom to top, each as the runner's
//                        dump has it: `class` and what it shows), `steps`
//                        (steps left while a level runs, else null), `lives`,
//                        `gate` (what stands between the level and a tap on
//                        its board, as the runner's `ready` names it),
//                        `lessonButton` (design point of a lesson's button
//                        once it can be tapped, or null), `level` (the board,
//                        as the runner's dump has it), `flights` (pictures
//                        of cleared elements on their way to the goals),
//                        `hud` (the level's
//                        HUD: goals, steps, buttons; null off a level),
//                        `map` (what the level
//                        map shows, as the runner's dump has it; null off
//                        the map), `player` (the player
//                        data), `saveFiles` (how each save file was found at
//                        start: "read", "missing", ...), `saves` (writes to
//                        the browser's storage: done, failed, busy), `host`
//                        (the newest host calls), `frameTimes` (frames, last,
//                        mean and longest frame in ms, the mean of showing
//                        the picture, each frame's time), `running`
//   zoppel_find(PATH)    [x, y]: the design point at the centre of the
//                        front-most visible node named PATH ("NAME", or
//                        "SCOPE/NAME" for one inside a node named SCOPE or an
//                        overlay of class SCOPE; the topmost overlay first;
//                        found as the runner's `press` finds it), or null,
//                        also when its centre is off the screen or clipped
//   zoppel_save_files()  the two save files as they lie in the page's save
//                        folder (which a reload fills from the browser's
//                        storage): {"engine_ui_rms_db": {...},
//                        "engine_ui_rms_v2_db": {...}}, each with `present`,
//                        `readable`, `size`, `expectedSize` and `fields`
//                        (every value by its player-data member's name, as
//                        `zoppel-save dump` shows them)
//   zoppel_cell(R, C)    [x, y]: the centre of board cell (R, C) of the
//                        running level, or null
//
// zoppel_reset_frame_times() starts the frame times anew.

class WebStandIn;

/// The host stand-in whose calls the state lists.
void setProbedHost(const WebStandIn* host);
