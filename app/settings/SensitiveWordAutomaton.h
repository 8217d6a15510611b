#pragma once

#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace kelvarn {

// Aho–Corasick matcher over lower-cased code points: answers whether a text holds any listed
// word as a substring in time linear in the text, whatever the number of words. Built once per
// list and immutable afterwards, so a rebuilt one can replace it in one step.
class SensitiveWordAutomaton {
public:
    explicit SensitiveWordAutomaton(const QStringList& words);

    bool matches(QStringView text) const;
    // True when no non-empty word was given: such an automaton matches nothing.
    bool isEmpty() const { return nodes_.size() == 1; }

private:
    struct Node {
        std::int32_t failure = 0;
        bool terminal = false;
    };

    std::int32_t child(std::int32_t node, char32_t codePoint) const;
    void insertEdge(std::int32_t node, char32_t codePoint, std::int32_t target);
    void growEdges();
    void linkFailures(const std::vector<std::vector<std::pair<char32_t, std::int32_t>>>& children);

    std::vector<Node> nodes_;
    // Edges of all nodes in one open-addressing table keyed by (node, code point); the root's
    // ASCII edges also sit in a direct table since most steps of domain-name text start there.
    std::vector<std::uint64_t> edgeKeys_;
    std::vector<std::int32_t> edgeTargets_;
    std::uint64_t edgeMask_ = 0;
    int edgeShift_ = 64;
    std::size_t edgeCount_ = 0;
    std::int32_t rootAscii_[128] = {};
};

} // namespace kelvarn
