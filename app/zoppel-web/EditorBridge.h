#pragma once

// What the level editor page (editor.html) and its web workers ask the
// game's code, as functions exported to the page's script. Level texts go in
// as a level file's text (any JSON layout); every answer is a JSON text that
// stays valid until the next call.
//
//   editor_palette()          the swatches in palette order: `code`, `overlay`,
//                             `name`, and `x`, `y`, their centre in the game's
//                             picture (design points, origin bottom left)
//   editor_goal_kinds()       every goal kind a slot may take: `kind`, `name`
//   editor_policies()         the automatic player's policy names
//   editor_check(TEXT, NUMBER)
//                             the level as `zoppel-level check` reads it:
//                             `loaded`, `fault` (why it does not load),
//                             `errors`, `warnings`, `cells` (the [row, column]
//                             each finding names, or null), `level` (steps,
//                             goals, colourRow, cells) and `file`, the level
//                             file's text in the game's format, entry 0 the
//                             NUMBER given
//   editor_generate(SHAPE, COLOURS, SEED, STEPS, NUMBER)
//                             a new board as `zoppel-level generate` makes it
//                             (`file`, or `fault`); shape "empty" is a board
//                             of empty cells
//   editor_command(TEXT, NUMBER, SEED, SHAPE, COLOURS)
//                             a `zoppel-level generate` command that makes the
//                             level exactly from that board (`command`), or
//                             null with `why`
//   editor_show(TEXT)         the editor's screen shows the level (1), or 0
//   editor_play(TEXT, NUMBER) opens the level in the level scene as level
//                             NUMBER (1), or 0
//   editor_frames()           frames drawn so far
//   editor_plays(TEXT, NUMBER, SEED, POLICY, FROM, TO)
//                             plays FROM to TO - 1 of the level as
//                             `zoppel-autoplay --levels NUMBER --seed SEED`
//                             plays them (in a web worker: the game's state is
//                             the module's): `plays`, each [won, stuck, stars,
//                             stepsLeft, goalCompletion, taps, steps], or `fault`
//   editor_summary(NUMBER, POLICY, PLAYS)
//                             the report line of those plays (a JSON array of
//                             what editor_plays answered, in play order), as
//                             `zoppel-autoplay --json` writes it
