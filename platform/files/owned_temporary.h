#pragma once
// A file written under a temporary name beside its target before it takes
// the target's name. Every writer makes its own, under a name no other writer
// uses, and holds an exclusive lock on it while it lives, so two writers of
// one target never touch each other's bytes. A replacement's temporary of the
// target whose lock can be taken belongs to a writer that is gone (killed
// part-way) and is removed before a new one is made; a live one is never
// touched. A new file's temporary is never removed by another writer: a save
// cut short may leave there the only copy of its bytes.
#include "platform/files/unique_fd.h"

#include <QByteArray>

#include <sys/types.h>

// Whose bytes a temporary holds: a replacement's, whose old file stays whole
// beside it, or a new file's, which may be nowhere else once its writer is gone.
enum class Temporary_Of { Replacement, New_File };

class Owned_Temporary {
public:
    // `target` is the path the file will take; `mode` the permissions it is
    // made with (the umask may narrow them).
    Owned_Temporary(const QByteArray& target, mode_t mode, Temporary_Of kind);
    // Removes the temporary unless it was given its name.
    ~Owned_Temporary();
    Owned_Temporary(const Owned_Temporary&) = delete;
    Owned_Temporary& operator=(const Owned_Temporary&) = delete;

    bool made() const { return file_.valid(); }
    int error() const { return error_; }  // errno of a temporary that could not be made
    int fd() const { return file_.get(); }
    const QByteArray& name() const { return name_; }
    // The file now lives at its target's name: nothing to remove, and its
    // lock goes, so that a reader of the name need not wait for it.
    void given_name()
    {
        given_name_ = true;
        file_ = Unique_Fd();
    }

private:
    Unique_Fd file_;
    QByteArray name_;
    int error_ = 0;
    bool given_name_ = false;
};

