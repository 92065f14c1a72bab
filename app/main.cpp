// Program entry.
#include "app/program_entry.h"

// Passes the arguments to run_zuna and returns its result as the exit code.
int main(int argc, char** argv)
{
    return run_zuna(argc, argv);
}
