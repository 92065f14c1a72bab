/*
 * Runs the current test again in a child process started from /proc/self/exe, with a gtest filter
 * naming only that test and a marker variable naming a temporary file. The child drops its
 * privileges over files as main starts, writes "ran" to that file once the test begins, and runs
 * the test itself. The parent reports a failure when the file stays empty or the child does not
 * exit with 0.
 */
#include "without_file_privileges.h"

#include "file_privileges.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Set in the child's environment to a file that the child writes once its
// test began, so that a test the child's filter missed cannot pass unseen.
constexpr const char* Child_Variable = "ZUNA_TEST_WITHOUT_PRIVILEGES";

} // namespace

bool ran_without_file_privileges()
{
    // In the child: tells the parent the test began, then lets the test run here.
    if (const char* ran = std::getenv(Child_Variable)) {
        const int fd = ::open(ran, O_WRONLY | O_APPEND | O_CLOEXEC);
        EXPECT_TRUE(fd >= 0 && ::write(fd, "ran", 3) == 3) << "cannot tell the parent the test ran";
        ::close(fd);
        return false;
    }
    if (!holds_file_privileges())
        return false;

    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::string program = "/proc/self/exe";
    char* const arguments[] = {program.data(), filter.data(), nullptr};

    // mkstemp creates the file empty, so only the child's write can make it non-empty.
    char ran[] = "/tmp/zuna-test-ran-XXXXXX";
    const int ran_fd = ::mkstemp(ran);
    if (ran_fd < 0) {
        ADD_FAILURE() << "cannot make the file the child reports in";
        // True, so the test returns without running without the child.
        return true;
    }
    ::close(ran_fd);
    std::string marker = std::string(Child_Variable) + "=" + ran;
    std::vector<char*> environment;
    // Copies the whole environment and adds the marker, so the child differs only by that
    // variable.
    for (char** variable = environ; *variable; ++variable)
        environment.push_back(*variable);
    environment.push_back(marker.data());
    environment.push_back(nullptr);

    std::fflush(nullptr);
    pid_t child = 0;
    int status = -1;
    // If the spawn fails, the file stays empty and began is false.
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environment.data()) == 0) {
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    struct stat report {};
    const bool began = ::stat(ran, &report) == 0 && report.st_size > 0;
    ::unlink(ran);
    EXPECT_TRUE(began) << "the test did not run in the child without privileges over files";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the test failed in a child without privileges over files (status " << status << ")";
    return true;
}

void drop_privileges_when_asked()
{
    if (!std::getenv(Child_Variable))
        return;
    if (!give_up_privileges()) {
        std::perror("cannot give up the privileges over files");
        // _Exit skips exit handlers, and the non-zero code shows the parent that the child failed.
        std::_Exit(3);
    }
}
