#pragma once
// The program's start, from its command line to the end of its event loop.

// One Zuna per user: a second start brings the running window to the front
// and ends; its command-line argument is not passed on. A program whose
// folder cannot be named says so and ends before it reads or writes a file.
// Returns the process's exit code.
int run_zuna(int argc, char** argv);
