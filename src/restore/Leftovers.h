#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

namespace restore {

class RootSession;
struct RestoreRun;

// The names whose restore was interrupted: a state file in the run folder
// that no run holds now, or that the caller holds (held). What a kill left
// half-written beside one is removed.
QByteArrayList interrupted(const QString &runDir, const QByteArray &held = {});

// The loading accounts of interrupted restores log in no more, and their
// sessions end: first of all, before anything else looks at what they left.
// The accounts of killed backups go too.
void loadersGone(RootSession &root, const QString &sqlDir, const QString &runDir);
void loadersGone(RootSession &root, const QString &sqlDir, const QString &runDir,
                 const QByteArrayList &names);

// Names (on stderr) what every interrupted restore left, and mends what
// needs it; the loading accounts go first, and those of killed backups.
// Also names the copies that restore dumped in versions before the swap.
// held: the name whose run the caller holds, named too.
void leftoversAll(RootSession &root, const QString &sqlDir, const QString &runDir,
                  const QString &demoList, const QByteArray &held = {});

// The databases that restores have made for their runs (loading, copy,
// reference), as a JSON array: they are no member databases, and the lists
// of start and upgrade leave them out.
QByteArray scratchNames(const QString &runDir);

// For remove: the folders of interrupted restores' states.
void removeAllFolders(const QString &runDir);

} // namespace restore
