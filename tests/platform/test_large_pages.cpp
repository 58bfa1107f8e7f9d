// The program starts itself again once so that the C library maps its large blocks in huge pages,
// and gives the environment back as it was given (see platform/LargePages.h). A small program that
// starts as the program's main does tells what it saw.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QProcess>

namespace {

struct Started {
    int starts = 0;
    QMap<QString, QString> said;
};

Started startProbe(const QProcessEnvironment &env, const QStringList &args = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LARGE_PAGES_PROBE), args);
    Started s;
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return s;
    s.starts = int(p.readAllStandardError().count("start\n"));
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            s.said.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return s;
}

bool hugePagesOffered()
{
    QFile f(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = f.readAll();
    return line.contains("[always]") || line.contains("[madvise]");
}

QProcessEnvironment environmentWith(const QString &tunables)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    env.remove(QStringLiteral("OMBRIX_GIVEN_GLIBC_TUNABLES"));
    env.remove(QStringLiteral("LD_PRELOAD"));
    if (!tunables.isNull())
        env.insert(QStringLiteral("GLIBC_TUNABLES"), tunables);
    return env;
}

} // namespace

TEST(LargePages, TheProgramStartsAgainOnceInLargePagesAndGivesTheEnvironmentBack)
{
    const bool offered = hugePagesOffered();
    struct Case {
        const char *why;
        QString tunables; // null: none given
        bool restarts;     // when the system offers huge pages
    };
    const QList<Case> cases = {
        {"no tunables given", QString(), true},
        {"other tunables given", QStringLiteral("glibc.malloc.check=0"), true},
        {"tunables given empty", QStringLiteral(""), true},
        {"the huge page tunable chosen by the user", QStringLiteral("glibc.malloc.hugetlb=0"), false},
    };
    const QStringList args = {QStringLiteral("a b"), QString(), QStringLiteral("é|x")};
    for (const Case &c : cases) {
        const Started s = startProbe(environmentWith(c.tunables), args);
        const bool restarted = offered && c.restarts;
        EXPECT_EQ(s.starts, restarted ? 2 : 1) << c.why;
        EXPECT_EQ(s.said.value(QStringLiteral("tunables")), c.tunables.isNull() ? QStringLiteral("(none)") : c.tunables)
            << c.why;
        EXPECT_EQ(s.said.value(QStringLiteral("marker")), QStringLiteral("gone")) << c.why;
        EXPECT_EQ(s.said.value(QStringLiteral("args")), args.join(u'|')) << c.why;
        // The tunable took effect: a large block lies in memory advised for huge pages (the C library's
        // allocator only: a sanitizer's reads no tunable).
        ASSERT_TRUE(s.said.contains(QStringLiteral("allocator"))) << c.why;
        const bool cLibrary = s.said.value(QStringLiteral("allocator")) == u"c";
        EXPECT_EQ(s.said.value(QStringLiteral("advised")), restarted && cLibrary ? QStringLiteral("1") : QStringLiteral("0"))
            << c.why;
    }
}
