// Writes one file the way the program writes its files, so that a test can
// kill the write part-way or limit the size of the files it may write. A
// process of its own: a fork of a test program that runs a QApplication may
// deadlock in the child.
//
//   zuna_file_writer new|new-named|replace PATH SIZE [FILE_SIZE_LIMIT]
//
// Writes SIZE bytes 'n'. Prints "writing" once it is about to write, and
// exits 0 when the write succeeded, 1 when it failed, 2 on a usage error.
//
//   zuna_file_writer read|append PATH
//
// Reads the file, or opens it for appending, as a session leader without a
// controlling terminal; exits 0 when the file did not become its terminal.
#include "file_size_limit.h"
#include "platform/file_io.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

int open_without_taking_a_terminal(const char* way, const QString& path)
{
    if (::setsid() < 0)
        return 2;
    if (std::strcmp(way, "read") == 0)
        read_file(path);
    else if (std::FILE* file = open_for_append(path))
        std::fclose(file);
    const int terminal = ::open("/dev/tty", O_RDONLY | O_NOCTTY);
    return terminal < 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && (std::strcmp(argv[1], "read") == 0 || std::strcmp(argv[1], "append") == 0))
        return open_without_taking_a_terminal(argv[1], QString::fromLocal8Bit(argv[2]));
    if (argc != 4 && argc != 5)
        return 2;
    const char* way = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    const QByteArray bytes(std::atoll(argv[3]), 'n');
    std::unique_ptr<File_Size_Limit> limit;
    if (argc == 5)
        limit = std::make_unique<File_Size_Limit>(rlim_t(std::atoll(argv[4])));

    std::puts("writing");
    std::fflush(stdout);
    bool written = false;
    if (std::strcmp(way, "new") == 0)
        written = write_new_file(path, bytes);
    else if (std::strcmp(way, "new-named") == 0)
        written = write_new_file_named(path, bytes);
    else if (std::strcmp(way, "replace") == 0)
        written = replace_file(path, bytes);
    else
        return 2;
    return written ? 0 : 1;
}
