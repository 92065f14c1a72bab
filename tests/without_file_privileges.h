#pragma once
// Tests run as root on CI, and root reads and writes whatever a file's
// permissions say. A test of what permissions refuse therefore runs again in
// a child process of the test program that holds no privilege over files,
// so that the kernel really refuses.

// In a process with privileges over files: runs the current test again in
// such a child, reports a failure of the child as this test's, and returns
// true; the test then returns at once. Elsewhere (in that child, or for a
// user without such privileges) returns false, and the test runs here.
bool ran_without_file_privileges();

// Called first of all by the test program: in a child started by
// ran_without_file_privileges(), gives up every privilege.
void drop_privileges_when_asked();
