#pragma once

#include <QList>
#include <QString>

// Replies shaped so that a reader whose expressions backtrack across lines would take time
// growing with the square (or cube) of their size: a head, one piece repeated, a tail.
struct AdversarialShape {
    const char* name;
    QString head;
    QString piece;
    QString tail;

    QString reply(qsizetype pieces) const { return head + piece.repeated(pieces) + tail; }
    // As many pieces as keep the reply within `size` characters.
    qsizetype piecesWithin(qsizetype size) const {
        return (size - head.size() - tail.size()) / piece.size();
    }
};

inline const QList<AdversarialShape>& adversarialShapes() {
    const QString created = QStringLiteral("Creation Date: 2020-01-01\n");
    static const QList<AdversarialShape> shapes = {
        {"date-keys-without-line-end", {}, QStringLiteral("Registration Time: x "), {}},
        {"registrar-keys-without-line-end", created, QStringLiteral("Registrar: x "), {}},
        {"registrant-keys-without-line-end", created, QStringLiteral("Registrant: x "), {}},
        {"email-of-many-at-signs", created + QStringLiteral("Registrant Email: "),
         QStringLiteral("a@b."), QStringLiteral(" x\n")},
        {"email-of-long-local-part", created + QStringLiteral("Registrant Email: "),
         QStringLiteral("a"), QStringLiteral("@b.c\n")},
        {"registrar-of-unclosed-urls", created + QStringLiteral("Registrar: "),
         QStringLiteral("(http://a "), QStringLiteral("\n")},
        {"registrar-key-of-many-letters", created + QStringLiteral("registr"), QStringLiteral("a"),
         QStringLiteral("\n")},
    };
    return shapes;
}
