#pragma once

// A small file system of its own mounted over a folder, for the tests of a
// full or read-only disk; unmounted again with the object.

#include <QString>

namespace dalvoria::test {

class SmallDisk {
public:
    SmallDisk() = default;
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk();

    // Mounts a tmpfs with options ("size=64k") and mount flags at path; false
    // where that is not permitted (not root, or no mount rights in this container).
    bool mount(const QString& path, const char* options, unsigned long flags = 0);
    bool mounted() const { return !path_.isEmpty(); }
    // Fills the disk with the file "filler" until about bytes are free (a
    // few pages: short of what a write needs, so that it is cut off part-way).
    bool fillLeaving(qint64 bytes);
    void unfill();

private:
    QString path_;
};

} // namespace dalvoria::test
