#pragma once
// File systems that refuse writes, for tests run as root (root ignores permission bits): the calling
// thread enters a private mount namespace of its own, where a file or folder can be made read-only (a
// read-only bind mount of itself) or replaced by a small tmpfs that fills up. Nothing is seen outside
// the thread; leaving the scope undoes the mounts and returns the thread to the namespace it had
// (when threads started meanwhile share its context, it stays in a private copy of that view).
//
//     PrivateMounts mounts;
//     if (!mounts.active()) {
//         GTEST_SKIP() << mounts.why();
//     }
//     ASSERT_TRUE(mounts.makeReadOnly(folder)) << mounts.why();
//
// The test body must run on the thread that made the object (the mounts are that thread's view);
// child processes it starts inherit the view.
#include <QByteArray>
#include <QList>
#include <QString>

class PrivateMounts {
public:
    PrivateMounts();
    ~PrivateMounts();
    PrivateMounts(const PrivateMounts &) = delete;
    PrivateMounts &operator=(const PrivateMounts &) = delete;

    // False when the system does not allow a private mount namespace here (no privilege, a
    // sandbox): `why()` says why, for a skip message.
    bool active() const { return m_active; }
    // The reason of the last failure.
    const QString &why() const { return m_why; }

    // Makes `folder` (or a single file) read-only in this namespace: nothing in it can be created,
    // written or removed.
    bool makeReadOnly(const QString &folder);
    // Mounts an empty tmpfs of `bytes` bytes (rounded up to whole pages) over `folder`.
    bool mountSmallTmpfs(const QString &folder, qint64 bytes);

private:
    bool fail(const QString &what);

    QList<QByteArray> m_mounted; // in the order they were made
    int m_previous = -1; // the thread's previous mount namespace (an open descriptor)
    bool m_active = false;
    QString m_why;
};
