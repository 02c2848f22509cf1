#pragma once

#include "restore/DumpCheck.h"

#include <QByteArray>

#include <functional>

namespace restore {

// The file opened for reading, where it is a regular file (a pipe, whose
// opening could wait, is none); -1 otherwise.
int openFile(const char *path);

// The first place on the way to path (a folder, a link, or path itself)
// that another user of the machine can change, so that what path names
// could change under restore: a link or a folder not owned by root or
// this program's user, or one that others may write in, but for a sticky
// folder (/tmp) whose next entry is root's or this user's. Links are
// followed where they are root's or this user's. Empty where there is
// none; path itself where it cannot be looked at.
QByteArray placeOthersCanChange(const QByteArray &path);

// The check of the file at path for a restore under name, read to its end
// or to its refusal; finish() has been called.
DumpCheck checkFile(const QByteArray &name, const char *path);

// Called with a line's number before the line goes out, what went before
// it sent.
using LineHook = std::function<void(qint64 number)>;

// Takes each line as the load gets it (without "\n").
using LineSink = std::function<void(QByteArrayView line)>;

// The lines of the open file in, filtered for a restore into db of a dump
// of source, handed to out; the definers taken out to definers. With a
// check, every line goes through it too and none goes out once it refuses
// the file: what is loaded is what was checked, in the same read;
// finish() has been called. False when a read or write failed.
bool filterFile(int in, const QByteArray &db, const QByteArray &source, const LineSink &out,
                int definers, DumpCheck *check = nullptr, const LineHook &hook = {});
// The same, the lines written to the file descriptor out.
bool filterFile(int in, const QByteArray &db, const QByteArray &source, int out, int definers,
                DumpCheck *check = nullptr);

// After a filter with check: the refusal of the file as it was read, also
// where it is no longer the file of kind and source that was checked before
// the load (written to or replaced since); empty when it is that file.
QByteArray refusalAfterLoad(const DumpCheck &check, const QByteArray &file, const QByteArray &kind,
                            const QByteArray &source);

} // namespace restore
