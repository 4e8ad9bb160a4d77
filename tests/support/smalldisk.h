#pragma once

// A small tmpfs mounted over a folder in a mount namespace of the test process's
// own, to meet a disk that is really full. Mounting needs root, as the test run
// has; isMounted() says whether it worked, and a test skips otherwise. The
// namespace is made once, before main() while the process has one thread: a
// namespace is a thread's own, and every thread (the project database's log
// threads among them) must see the disks mounted in it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sched.h>
#include <sys/mount.h>

// The process's own mount namespace, private to it; whether it could be made.
inline bool smallDiskNamespace()
{
    static const bool made =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return made;
}
inline const bool g_smallDiskNamespace = smallDiskNamespace();

class SmallDisk
{
public:
    // `inodes`, when given, is how many files and folders the disk holds at most.
    // The folder is made when missing.
    SmallDisk(const QString &folder, qint64 bytes, int inodes = 0)
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        const QByteArray path = QFile::encodeName(folder);
        QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        if (inodes > 0)
            options += ",nr_inodes=" + QByteArray::number(inodes);
        // Private, so the mount shows nowhere else, not even to the parent namespace.
        m_mounted = smallDiskNamespace() && ::mount("tmpfs", path.constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }

    // Fills the disk with a file of its own until `bytes` (whole pages) are left free.
    bool leaveFree(qint64 bytes)
    {
        QFile filler(QDir(m_folder).filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray page(4096, 'x');
        while (filler.write(page) == page.size()) {
        }
        return filler.resize(qMax<qint64>(0, filler.size() - bytes));
    }

    // Takes back what leaveFree filled.
    bool freeAgain() { return QFile::remove(QDir(m_folder).filePath(QStringLiteral(".filler"))); }

    // Makes empty files until no file more can be made (a journal cannot be made
    // then, while the space left lets every open file grow); how many it made.
    int useUpFiles()
    {
        int made = 0;
        while (QFile(QDir(m_folder).filePath(QStringLiteral(".file%1").arg(made))).open(QIODevice::WriteOnly))
            ++made;
        return made;
    }

private:
    QString m_folder;
    bool m_mounted = false;
};
