#pragma once

/// `zoppel-level generate [OPTIONS]`: writes a new level file (see the usage
/// text); answers the exit code (0, 1 when the level cannot be made, 2 for a
/// bad option).
int generateCommand(int argc, char** argv);

/// The usage text of `generate`.
const char* generateUsage();
