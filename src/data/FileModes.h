#pragma once

#include <sys/types.h>

#include <QString>
#include <cstddef>
#include <vector>

// Who may read and write what the program keeps: the books of a client company are confidential,
// so its user alone, or the user and the group its DB folder was opened to on purpose. Modes are
// the Unix permission bits (0777 and below).
namespace FileModes {

// The bits a file or folder below the program folder may carry: the owner's always, the group's of
// the DB folder where that folder gives its group something it does not give everybody else (0750,
// 0770, 0775: someone opened it to a group; 0755 or 0777 is what an umask made for everybody).
// 0700 when the DB folder is not there yet.
mode_t AllowedBits(const QString& dbFolder);

// Sets the process's file creation mask so that everything made from now on carries no more than
// `allowed` (AllowedBits), whatever mask the program was started with.
void UseAllowedBits(mode_t allowed);

// The process's file creation mask, read without changing it.
mode_t CurrentMask();

// What a file made now gets when it was asked for with `requested` (0666 for a document): the
// requested bits less the mask.
mode_t NewFileMode(mode_t requested = 0666);

// The permission bits of the file or folder (a link's target's); -1 when there is none or they cannot be read.
int ModeOf(const QString& path);

// Sets the permission bits exactly. False, with the system's reason in *why, when they could not be set.
bool SetMode(const QString& path, mode_t mode, QString* why = nullptr);

// A file or folder whose others' access could not be taken away, and why.
struct Refusal {
  QString path;
  QString why;
};

// Takes from the file or folder, and with Reach::Below from everything below it, every permission
// bit outside `allowed`, giving none. Links are neither followed nor changed (their own bits mean
// nothing). Safe to run again at any time: what is already narrow is not touched. *changed, when
// given, counts what was.
enum class Reach { Itself, Below };
std::vector<Refusal> Narrow(const QString& path, mode_t allowed, Reach reach = Reach::Below,
                            std::size_t* changed = nullptr);

}  // namespace FileModes
