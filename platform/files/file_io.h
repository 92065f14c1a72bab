#pragma once
// The one way the program reads its files and writes new or replaced ones.
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <optional>

// Far above any file of the program (settings, protocols, results, templates).
// Nothing longer is read, and so nothing longer is written.
inline constexpr qint64 Max_Read_Size = 64 * 1024 * 1024;

// What reading a file found. A file that is there but could not be read (no
// permission, an input error, over the size limit, no regular file) is not
// missing: a caller that would write it anew must leave it alone.
struct File_Read {
    std::optional<QByteArray> bytes;  // the whole file; none when it could not be read
    bool missing = false;             // nothing at the name (or a link that leads nowhere)

    bool unreadable() const { return !bytes && !missing; }  // there, but not read
};

// Reads a regular file (after links are followed) of at most Max_Read_Size
// bytes. A FIFO or a device is never opened: the file read is the one the
// name was seen to lead to. A file that a save in place is writing is read
// once that save is over; one whose lock another holds longer than a couple
// of seconds counts as unreadable.
File_Read read_file(const QString& path);

// The whole file, or nothing when it is missing or cannot be read.
std::optional<QByteArray> read_whole_file(const QString& path);

// Writes the bytes under a temporary name of this writer's own beside the
// target, makes them durable and only then renames them over the target; a
// write of the same target at the same time never touches them. A link to a
// file is replaced at the file it leads to; a link that leads nowhere is
// itself replaced by the new file. The new file keeps the old one's owner,
// group, permission bits (never set-id or sticky bits) and access control
// list, and is never more open than the old file, not even while it is
// written. Where the folder takes no new file or name, or this user may not
// give the old owner, group or access control list, a target this user may
// read and write (of at most Max_Read_Size bytes) is written in place instead,
// which a crash part-way can leave mixed; that save fails when another holds
// the file's lock for more than a couple of seconds, or replaces the file
// while it is written. A target that exists but is no regular file (a folder,
// a FIFO, a device), that cannot be looked at (a loop of links), or that this
// user may not write is refused before anything is created, and so are bytes
// longer than Max_Read_Size. A new file is open to its owner alone until
// its bytes are whole on disk. On any other
// failure (a full disk, a write refused part-way) the old file stays byte for
// byte, no temporary is left and false is returned. A temporary that a killed
// earlier write left behind is removed by the target's next write.
bool replace_file(const QString& path, const QByteArray& bytes);

enum class New_File_Access { Writable, Read_Only };

// Creates the file with every byte on disk, or not at all: the bytes are
// written into a file without a name, open to its owner alone, made durable,
// given their access (what the folder's default access control list or the
// umask gives a new file; without write permissions for Read_Only), and only
// then linked to the path, so a crash never leaves a part of them there.
// Fails when the name is taken (by anything, even a link that leads nowhere)
// or the bytes are longer than Max_Read_Size, before anything is made or
// removed, and on any failure leaves nothing behind.
bool write_new_file(const QString& path, const QByteArray& bytes, New_File_Access access);

// The way write_new_file takes on a file system that makes no unnamed files:
// a temporary name of this writer's own, given the path only when the path is
// free. Where the file system can do that neither by a rename that refuses to
// replace nor by a hard link (FAT through FUSE), the path is reserved as an
// empty file first, which a crash may leave there, with the whole file
// beside it under its temporary name; a later save under that name is
// refused and leaves both as they are. A temporary that a save cut short
// left may hold the only copy of its bytes: no later save removes it.
bool write_new_file_named(const QString& path, const QByteArray& bytes, New_File_Access access);

// Opens a regular file for appending, creating it when nothing is at the
// name; nullptr for anything else (a FIFO, a device, a folder), which is
// never opened, and for a link that leads nowhere, which is not followed to
// make a file.
std::FILE* open_for_append(const QString& path);

// A write past a file-size limit (ulimit -f) then fails with EFBIG, which the
// save reports, instead of ending the program part-way through it. Called
// once at start-up.
void let_writes_past_file_size_limit_fail();
