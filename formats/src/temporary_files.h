#pragma once

namespace lumora {

// The whole-file writer's temporaries, removed when SIGTERM, SIGINT or SIGHUP
// ends the process, so that an interrupted write leaves no hidden file behind.
// Only signals whose action is still the default are watched; a program that
// ignores or handles one keeps its choice.

// Remembers the temporary `path`, just created. Returns its place in the
// table, or -1 when the table is full (that file is then not removed).
int remember_temporary(const char* path);

// Forgets the temporary at `place` (-1: none) once it was renamed or removed.
void forget_temporary(int place);

}  // namespace lumora
