// Usage: kelvarn-swdat WORDS.txt OUTPUT.dat
// Reads one word per line (UTF-8; blank lines and lines starting with '#' are skipped), and
// writes the raw ciphertext of the words joined by line feeds.
#include "settings/StoredTextCipher.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("usage: kelvarn-swdat WORDS.txt OUTPUT.dat\n", stderr);
        return 2;
    }
    QFile input(args[1]);
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QStringList words;
    const QStringList lines = QString::fromUtf8(input.readAll()).split(u'\n');
    for (const QString& line : lines) {
        const QString word = line.trimmed();
        if (!word.isEmpty() && !word.startsWith(u'#'))
            words.append(word);
    }
    QSaveFile output(args[2]);
    if (!output.open(QIODevice::WriteOnly) ||
        output.write(kelvarn::StoredTextCipher::encipher(words.join(u'\n').toUtf8())) < 0 ||
        !output.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
