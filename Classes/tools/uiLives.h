#pragma once

#include <cstdint>

/// The lives rules: at most five lives, one back for every 300 seconds of
/// countdown, all back on a new calendar day. The screens call these steps at
/// their moments and add only their display; all run on the UI thread except
/// `countDownOneSecond`, which the clock thread calls.
///
/// The main save file holds the lives and the countdown together with the
/// moment they were saved (`uiData::lastAllDays`, `uiData::lastSecs`): every
/// save of the game writes that moment, so the next start catches up from the
/// last save, whichever way the game ended. The moment never moves back: with
/// the clock set back the recorded one is kept and moved on by the seconds the
/// clock thread has counted since, so no time is counted twice and no calendar
/// day starts twice. The catch-up counts up to the clock's moment and records it.
class uiLives {
public:
    static constexpr int FULL_LIVES = 5;
    static constexpr int SECONDS_PER_LIFE = 300;

    /// The clock thread's step, once a second: lowers `uiData::onLineSecond`
    /// by 1 and stores 0 instead when the result is below 1. One compare-exchange
    /// loop, so a 300 stored meanwhile by the UI thread is counted down from 300
    /// and never overwritten with a value computed from the old one.
    static void countDownOneSecond();

    /// The seconds the clock thread counted so far are not added to the
    /// recorded moment (a new session: the moment was just read or set).
    static void forgetCountedTime();

    /// Start-up catch-up for the time since the last save (logo screen, first
    /// frame; saves nothing). Without a recorded moment nothing happens. On a
    /// later calendar day lives become full and the countdown stays as saved.
    /// On the same day every whole 300 seconds since the save gives a life (up
    /// to full) and restarts the countdown at 300; less than 300 seconds are
    /// taken off the countdown (not below 0). A clock that went back (earlier
    /// on the same day, or a recorded day after today) changes nothing; a
    /// recorded moment more than a year ahead is taken as damage and forgotten.
    /// Time counted becomes the recorded moment in memory (saved at the next save).
    static void startUpCatchUp();

    /// The level map's life tick, every frame: when the countdown has run out
    /// it restarts at 300, a life is added unless lives are full, and the main
    /// save file is written. Answers true when that happened.
    static bool lifeTick();

    /// The lives with the one that has come due (the countdown has run out but
    /// no map has turned it into a life yet), up to full: what a loss takes from.
    static int livesWithDueLife();

    /// A failed or abandoned level. A life that came due during the level (the
    /// countdown ran out while the map was not shown) is given first, as the
    /// map would have; then one life less (not below 0), the countdown
    /// restarts at 300, and the main save file is written.
    static void loseLife();

    /// The lives refill screen's heart reached the map: one life more unless
    /// lives are full, then the main save file is written. The countdown is
    /// not touched. Answers true when a life was added.
    static bool gainLife();

    /// Leaving the game (the back key, the window closed, the page hidden):
    /// the main save file written with the moment of leaving.
    static void recordExitTime();

    /// Every save of the main file the game makes: stores the moment (unless
    /// the clock went back since the recorded one), then `uiRms::writeRMS()`.
    /// Answers what the write answered.
    static bool saveMainFile();
};
