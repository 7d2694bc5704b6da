/*
 * Makes real faults strike the register file or the folder and file system it lives on, each
 * behind the FileFault interface and created by MakeFault. One object goes through Prepare, Apply
 * and Remove in that order, because Remove undoes the fault from what Apply stored: a path, the
 * former limit, a running child process. Prepare has work to do only where the environment may
 * refuse the fault, and reports the refusal as text. Immutable and SmallDiskFull also clean up in
 * their destructors.
 */
#include "FileFaults.h"

#include "Database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Must be called straight after the failing call, as the next library call may overwrite errno.
QString Errno()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Sets or clears the immutable attribute; empty on success, else the reason.
QString SetImmutable(const QString &path, bool on)
{
    // Reading rights are enough to change attributes, and an immutable file could not be opened
    // for writing, so clearing the attribute depends on O_RDONLY.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return Errno();
    int flags = 0;
    QString error;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        error = Errno();
    } else {
        // FS_IOC_SETFLAGS replaces the whole set, so the other attributes just read are carried
        // over.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            error = Errno();
    }
    ::close(fd);
    return error;
}

class Immutable : public FileFault {
public:
    QString Prepare() override
    {
        // The attribute needs a file system that keeps it and the right to set it.
        QTemporaryDir probe;
        const QString file = probe.filePath(u"probe"_s);
        QFile(file).open(QIODevice::WriteOnly);
        QString error = SetImmutable(file, true);
        // While the attribute is set nobody can delete the probe file, and the temporary folder
        // could not be removed at the end of this method.
        if (error.isEmpty())
            SetImmutable(file, false);
        return error.isEmpty() ? QString() : u"the immutable attribute cannot be set: "_s + error;
    }
    void Apply(const QString &folder) override
    {
        m_path = folder + u"/Dolvek.DB"_s;
        SetImmutable(m_path, true);
    }
    void Remove() override { SetImmutable(m_path, false); }
    // The refused store leaves its journal behind, and a reader must roll it back into the file
    // before reading, which the attribute forbids too, until it is lifted.
    bool FileReadable() const override { return false; }
    bool ReadsRefused() const override { return true; }
    ~Immutable() override
    {
        // An attribute left behind would keep the register and its folder from being deleted.
        // After Remove this merely clears it once more; an empty path means Apply never ran.
        if (!m_path.isEmpty())
            SetImmutable(m_path, false);
    }

private:
    QString m_path;
};

class ModeReadOnly : public FileFault {
public:
    void Apply(const QString &folder) override
    {
        m_path = folder + u"/Dolvek.DB"_s;
        // Permissions are checked when a file is opened, so a connection already open would keep
        // its write access; hence the Close below.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // The program meets the read-only file when it opens it next.
        TDatabase::Default().Close();
    }
    void Remove() override
    {
        // Sets a fixed mode, not the one found by Apply, and leaves an open connection as it is.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::ReadOther);
    }

private:
    QString m_path;
};

class Locked : public FileFault {
public:
    void Apply(const QString &folder) override
    {
        // The locker opens "Dolvek.DB" by its bare name, so the working directory decides which
        // register gets locked.
        m_locker.setWorkingDirectory(folder);
        m_locker.start(QStringLiteral(REGISTER_LOCKER), {});
        m_locker.waitForStarted();
        // Waits for a whole line, as output may arrive in pieces. Ten seconds of silence or an
        // early exit also end the loop, and the check below then aborts the test.
        while (!m_locker.canReadLine() && m_locker.waitForReadyRead(10000)) {
        }
        if (m_locker.readLine() != "locked\n")
            qFatal("the locker did not lock: %s", m_locker.readAllStandardError().constData());
    }
    void Remove() override
    {
        // The end of its input makes the locker roll back and exit; waiting for that means the
        // lock is gone when Remove returns.
        m_locker.closeWriteChannel();
        m_locker.waitForFinished();
    }
    bool FileReadable() const override { return false; }
    bool ReadsRefused() const override { return true; }

private:
    QProcess m_locker;
};

// The limit holds for the whole process, so files the test itself writes are capped too while the
// fault lasts.
class FileSizeLimit : public FileFault {
public:
    void Apply(const QString &) override
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // By default SIGXFSZ kills the process; ignored, the write fails with an error instead.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        // No write at or past the first kilobyte: a journal cannot take even one page.
        const rlimit limit{1024, m_previous.rlim_max};
        // Only the soft limit drops. The hard limit stays, so Remove can raise the soft one again.
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    void Remove() override
    {
        // The limit goes before the handler, so no write can meet the default signal action in
        // between.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_previous{};
    void (*m_handler)(int) = SIG_DFL;
};

// A file system of its own, a little larger than a fresh register, that holds the program's
// temporary folder; applying the fault fills it up.
class SmallDiskFull : public FileFault {
public:
    QString Prepare() override
    {
        if (!m_mount.isValid())
            return u"no temporary folder"_s;
        if (::mount("tmpfs", QFile::encodeName(m_mount.path()).constData(), "tmpfs", 0,
                    "size=1m") != 0)
            return u"a small file system cannot be mounted here: "_s + Errno();
        m_mounted = true;
        m_previousTmp = qgetenv("TMPDIR");
        // Qt takes its temporary path from TMPDIR, so only folders created from now on land on the
        // small file system.
        qputenv("TMPDIR", QFile::encodeName(m_mount.path()));
        return QString();
    }
    void Apply(const QString &) override
    {
        QFile filler(m_mount.filePath(u"filler"_s));
        filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        // Each size repeats until a write falls short, then a smaller one takes up the rest, down
        // to single bytes. An empty 1 MiB takes at most 16 blocks of 65536. Unbuffered writing
        // makes each result that of the disk.
        for (const int size : {65536, 4096, 512, 1}) {
            const QByteArray block(size, 'x');
            while (filler.write(block) == block.size()) {
            }
        }
    }
    // Frees the space only; the file system stays mounted until the destructor.
    void Remove() override { QFile::remove(m_mount.filePath(u"filler"_s)); }
    ~SmallDiskFull() override
    {
        if (!m_mounted)
            return;
        // This body runs before m_mount is destroyed, so the mount point is free when its folder
        // is deleted. MNT_DETACH works even with files still open there.
        qputenv("TMPDIR", m_previousTmp);
        ::umount2(QFile::encodeName(m_mount.path()).constData(), MNT_DETACH);
    }

private:
    QTemporaryDir m_mount;
    bool m_mounted = false;
    QByteArray m_previousTmp;
};

class FolderGone : public FileFault {
public:
    void Apply(const QString &folder) override
    {
        m_folder = folder;
        // Files already open survive the rename; lookups by the old path fail.
        QDir().rename(m_folder, m_folder + u"-away"_s);
    }
    void Remove() override { QDir().rename(m_folder + u"-away"_s, m_folder); }
    bool FileReadable() const override { return false; }

private:
    QString m_folder;
};

} // namespace

std::unique_ptr<FileFault> MakeFault(FaultKind kind)
{
    switch (kind) {
    case FaultKind::Immutable:
        return std::make_unique<Immutable>();
    case FaultKind::ModeReadOnly:
        return std::make_unique<ModeReadOnly>();
    case FaultKind::Locked:
        return std::make_unique<Locked>();
    case FaultKind::FileSizeLimit:
        return std::make_unique<FileSizeLimit>();
    case FaultKind::SmallDiskFull:
        return std::make_unique<SmallDiskFull>();
    case FaultKind::FolderGone:
        return std::make_unique<FolderGone>();
    }
    // Reached only by a value outside the enumeration.
    return nullptr;
}
