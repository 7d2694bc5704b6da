#pragma once

#include <QString>

#include <memory>

class QProcess;

// Faults of the register file, made real for a process running as root, which file modes do not
// stop. Each is prepared before the program starts, applied while it runs and removed again.
class FileFault {
public:
    virtual ~FileFault() = default;
    // Before the program starts; empty when this fault can be made here, else why not.
    virtual QString Prepare() { return QString(); }
    // `folder` holds the program's register Dolvek.DB.
    virtual void Apply(const QString &folder) = 0;
    virtual void Remove() = 0;
    // Whether the test may read the file itself while the fault lasts.
    virtual bool FileReadable() const { return true; }
    // Whether the program's reads fail too while the fault lasts.
    virtual bool ReadsRefused() const { return false; }
};

enum class FaultKind {
    Immutable,     // the file's immutable attribute: writes through the open file fail
    ModeReadOnly,  // no write bits, the register opened anew: the program opens it read-only
    Locked,        // another process holds an exclusive lock
    FileSizeLimit, // the process may not write past a file size: the disk is full for it
    SmallDiskFull, // the register on a small file system that is filled up
    FolderGone,    // the register's folder renamed away while the program holds the file
};

std::unique_ptr<FileFault> MakeFault(FaultKind kind);
