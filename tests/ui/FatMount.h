#pragma once

#include <QString>
#include <QTemporaryDir>

namespace quorvel::test {

// A FAT file system in an image file, mounted through FUSE (fusefat) for the lifetime of the object: what a USB
// stick offers, without a kernel module or root rights. The tools are mkfs.vfat (dosfstools), fusefat and
// fusermount; a missing one makes `error()` say which.
class FatMount
{
public:
    explicit FatMount(int sizeMiB = 64);
    ~FatMount();
    FatMount(const FatMount&) = delete;
    FatMount& operator=(const FatMount&) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    // The mounted folder.
    QString path() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_error;
};

} // namespace quorvel::test
