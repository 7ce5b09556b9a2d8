#pragma once

// What the page (and its browser test) may ask the running game, as
// functions exported to the page's script. Each answers a JSON text that
// stays valid until the next call:
//
//   zoppel_state()       the game now: `scene` (the running screen's class
//                        name, null before the first), `transition`,
//                        `overlays` (class names, bottom to top), `steps`
//                        (steps left while a level runs, else null), `lives`,
//                        `gate` (what stands between the level and a tap on
//                        its board, as the runner's `ready` names it),
//                        `lessonButton` (design point of a lesson's button
//                        once it can be tapped, or null), `level` (the board,
//                        as the runner's dump has it), `player` (the player
//                        data), `saveFiles` (how each save file was found at
//                        start: "read", "missing", ...), `saves` (writes to
//                        the browser's storage: done, failed, busy), `host`
//                        (the newest host calls), `frameTimes` (frames, last,
//                        mean and longest frame in ms), `running`
//   zoppel_find(PATH)    [x, y]: the design point at the centre of the
//                        front-most visible node named PATH ("NAME", or
//                        "SCOPE/NAME" for one inside a node named SCOPE or an
//                        overlay of class SCOPE; the topmost overlay first;
//                        found as the runner's `press` finds it), or null,
//                        also when its centre is off the screen or clipped
//   zoppel_cell(R, C)    [x, y]: the centre of board cell (R, C) of the
//                        running level, or null
//
// zoppel_reset_frame_times() starts the frame times anew.

class WebStandIn;

/// The host stand-in whose calls the state lists.
void setProbedHost(const WebStandIn* host);
