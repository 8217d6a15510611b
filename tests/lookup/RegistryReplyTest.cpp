// Real replies of many registries (tests/lookup/registries, sources in SOURCES.md), read as a
// lookup reads them. A file's name says what the reply means: SUFFIX-STATUS[-NOTE].txt.
#include "RegistryReplyFiles.h"

#include "lookup/WhoisReplyClassifier.h"
#include "lookup/WhoisReplyReader.h"

#include <QDir>
#include <QMap>

#include <gtest/gtest.h>

#include <iostream>

using namespace kelvarn;

namespace {

QString registryReply(const QString& name) {
    // The bytes are decoded the same way a lookup decodes a reply, not read as plain UTF-8.
    return decodeWhoisReply(registryBytes(name));
}

// The expected reading of one reply file, taken from its name.
struct NamedReply {
    QString file;
    QString suffix;
    int status;
};

// Maps the STATUS word of a file name to a code; a misspelt name stops the run.
int statusNamed(QStringView word) {
    if (word == u"registered")
        return RegStatus::Registered;
    if (word == u"available")
        return RegStatus::Available;
    if (word == u"reserved")
        return RegStatus::Reserved;
    if (word == u"limited")
        return RegStatus::RateLimited;
    qFatal("unknown status in a reply file name: %s", qPrintable(word.toString()));
}

QList<NamedReply> namedReplies() {
    QList<NamedReply> replies;
    for (const QString& file :
         QDir(registryReplyPath(QString())).entryList({QStringLiteral("*.txt")})) {
        // chopped(4) drops ".txt". For example, "kr-registered.txt" gives ["kr", "registered"]. A
        // third NOTE part is ignored, and dotted suffixes such as co.uk survive because the split
        // is on '-'.
        const QStringList parts = file.chopped(4).split(u'-');
        replies.append({file, parts.at(0), statusNamed(parts.at(1))});
    }
    return replies;
}

} // namespace

// Every kept reply reads to what the registry said; a registered name is never "未注册". The
// figures of the fixed phrases alone beside the full reading are printed per registry.
TEST(RegistryReplies, ReadToTheirTrueStatus) {
    // before counts replies classified correctly by the fixed phrases alone, and after counts
    // those read correctly by the full reading. The falseAvailable pair counts replies that are
    // not Available but were read as Available.
    struct Figures {
        int replies = 0;
        int before = 0;
        int after = 0;
        int falseAvailableBefore = 0;
        int falseAvailableAfter = 0;
    };
    QMap<QString, Figures> byRegistry;
    for (const NamedReply& named : namedReplies()) {
        const QString reply = registryReply(named.file);
        const int before = classifyWhoisReply(reply, named.suffix);
        const int after = readWhoisReply(reply, named.suffix).regStatus;
        EXPECT_EQ(after, named.status) << qPrintable(named.file);

        // Groups by last label, so "co.uk" falls under "uk". With no dot, lastIndexOf gives -1, so
        // mid(0) keeps the whole suffix.
        Figures& figures = byRegistry[named.suffix.mid(named.suffix.lastIndexOf(u'.') + 1)];
        ++figures.replies;
        // Each bool adds 0 or 1.
        figures.before += before == named.status;
        figures.after += after == named.status;
        const bool notAvailable = named.status != RegStatus::Available;
        figures.falseAvailableBefore += notAvailable && before == RegStatus::Available;
        figures.falseAvailableAfter += notAvailable && after == RegStatus::Available;
    }
    Figures total;
    std::cout << "registry replies true-before true-after false-available-before/after\n";
    // QMap iterates in key order, so the printout is sorted by registry.
    for (auto it = byRegistry.cbegin(); it != byRegistry.cend(); ++it) {
        const Figures& f = it.value();
        std::cout << qPrintable(it.key()) << ' ' << f.replies << ' ' << f.before << ' ' << f.after
                  << ' ' << f.falseAvailableBefore << '/' << f.falseAvailableAfter << '\n';
        total.replies += f.replies;
        total.before += f.before;
        total.after += f.after;
        total.falseAvailableBefore += f.falseAvailableBefore;
        total.falseAvailableAfter += f.falseAvailableAfter;
    }
    std::cout << "all " << byRegistry.size() << " registries: " << total.replies << ' '
              << total.before << ' ' << total.after << ' ' << total.falseAvailableBefore << '/'
              << total.falseAvailableAfter << '\n';
    // Only the false-available total is asserted, since each file's exact status is already
    // checked in the loop above.
    EXPECT_EQ(total.falseAvailableAfter, 0);
}
