/*
 * Builds an Aho–Corasick automaton from a word list and answers substring queries against it. The
 * constructor inserts each word as a path of nodes, then linkFailures fills the failure links
 * breadth-first. Edges live in an open-addressing hash table keyed by node and code point, plus a
 * direct array for the root's ASCII edges. matches walks the text once, follows failure links on a
 * missing edge, and stops at the first terminal node.
 */
#include "settings/SensitiveWordAutomaton.h"

#include <QChar>

#include <bit>
#include <deque>

namespace kelvarn {

namespace {

constexpr std::int32_t root = 0;
constexpr std::int32_t noNode = -1;
// No real key equals this: edgeKey puts a non-negative node in the top 32 bits, so the top bit of
// a key is always clear.
constexpr std::uint64_t emptyKey = ~std::uint64_t{0};

std::uint64_t edgeKey(std::int32_t node, char32_t codePoint) {
    return (static_cast<std::uint64_t>(node) << 32) | codePoint;
}

// Fibonacci hashing: the top bits of the product mix every bit of node and code point.
std::uint64_t slotOf(std::uint64_t key, int shift) {
    return (key * 0x9E3779B97F4A7C15ull) >> shift;
}

int shiftFor(std::size_t capacity) {
    // Lets slotOf keep exactly log2(capacity) top bits: a capacity of 1024 gives 54, so slots fall
    // in 0…1023. The capacity must be a power of two.
    return 64 - std::countr_zero(capacity);
}

// Walks the text as lower-cased code points. Word and text go through the same function, so the
// case folding on both sides always agrees.
template <typename Visit> bool forEachFoldedCodePoint(QStringView text, Visit visit) {
    const QChar* data = text.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t codePoint = data[i].unicode();
        if (codePoint < 0x80) {
            // Unsigned wrap-around turns code points below 'A' into huge values, so one comparison
            // accepts only 'A'…'Z'.
            if (codePoint - U'A' < 26u)
                codePoint += U'a' - U'A';
        } else {
            // A valid pair is joined into one code point and both units are consumed; an unpaired
            // surrogate is folded as it stands.
            if (QChar::isHighSurrogate(codePoint) && i + 1 < size && data[i + 1].isLowSurrogate()) {
                codePoint = QChar::surrogateToUcs4(data[i], data[i + 1]);
                ++i;
            }
            codePoint = QChar::toLower(codePoint);
        }
        if (visit(codePoint))
            return true;
    }
    return false;
}

} // namespace

SensitiveWordAutomaton::SensitiveWordAutomaton(const QStringList& words) {
    nodes_.emplace_back();
    edgeKeys_.assign(1024, emptyKey);
    edgeTargets_.assign(1024, noNode);
    edgeMask_ = 1023;
    edgeShift_ = shiftFor(1024);
    std::fill(std::begin(rootAscii_), std::end(rootAscii_), noNode);

    // Child lists per node, kept only for the breadth-first pass, because child() can look up an
    // edge but cannot list a node's edges.
    std::vector<std::vector<std::pair<char32_t, std::int32_t>>> children(1);
    for (const QString& word : words) {
        // Empty words are skipped so the root never becomes terminal, which would make every text
        // match.
        if (word.isEmpty())
            continue;
        std::int32_t node = root;
        forEachFoldedCodePoint(word, [&](char32_t codePoint) {
            // Words with a shared folded prefix share nodes; a repeated word marks the same node
            // again.
            std::int32_t next = child(node, codePoint);
            if (next == noNode) {
                next = static_cast<std::int32_t>(nodes_.size());
                nodes_.emplace_back();
                children.emplace_back();
                insertEdge(node, codePoint, next);
                children[static_cast<std::size_t>(node)].emplace_back(codePoint, next);
            }
            node = next;
            return false;
        });
        nodes_[static_cast<std::size_t>(node)].terminal = true;
    }
    linkFailures(children);
}

void SensitiveWordAutomaton::linkFailures(
    const std::vector<std::vector<std::pair<char32_t, std::int32_t>>>& children) {
    std::deque<std::int32_t> queue{root};
    while (!queue.empty()) {
        const std::int32_t node = queue.front();
        queue.pop_front();
        for (const auto& [codePoint, target] : children[static_cast<std::size_t>(node)]) {
            std::int32_t fallback =
                node == root ? root : nodes_[static_cast<std::size_t>(node)].failure;
            // Follows failure links from the parent's failure until a node has an edge on this
            // code point or the root is reached.
            while (fallback != root && child(fallback, codePoint) == noNode)
                fallback = nodes_[static_cast<std::size_t>(fallback)].failure;
            const std::int32_t candidate = child(fallback, codePoint);
            Node& reached = nodes_[static_cast<std::size_t>(target)];
            // A child of the root would find itself as the candidate, so it falls back to the
            // root.
            reached.failure = candidate != noNode && candidate != target ? candidate : root;
            // Parents are visited first, so the failure node's flag is already final here.
            reached.terminal =
                reached.terminal || nodes_[static_cast<std::size_t>(reached.failure)].terminal;
            queue.push_back(target);
        }
    }
}

std::int32_t SensitiveWordAutomaton::child(std::int32_t node, char32_t codePoint) const {
    // The root's ASCII edges live only in rootAscii_ and never enter the hash table.
    if (node == root && codePoint < 128)
        return rootAscii_[codePoint];
    const std::uint64_t key = edgeKey(node, codePoint);
    // Linear probing. It ends because the table is kept at most half full, so an empty slot always
    // exists.
    for (std::uint64_t slot = slotOf(key, edgeShift_);; slot = (slot + 1) & edgeMask_) {
        const std::uint64_t found = edgeKeys_[slot];
        if (found == key)
            return edgeTargets_[slot];
        if (found == emptyKey)
            return noNode;
    }
}

void SensitiveWordAutomaton::insertEdge(std::int32_t node, char32_t codePoint,
                                        std::int32_t target) {
    if (node == root && codePoint < 128) {
        rootAscii_[codePoint] = target;
        return;
    }
    // Grows before the load passes one half: with 1024 slots and 512 edges, the next insert
    // doubles the table to 2048.
    if ((edgeCount_ + 1) * 2 > edgeKeys_.size())
        growEdges();
    const std::uint64_t key = edgeKey(node, codePoint);
    std::uint64_t slot = slotOf(key, edgeShift_);
    while (edgeKeys_[slot] != emptyKey)
        slot = (slot + 1) & edgeMask_;
    edgeKeys_[slot] = key;
    edgeTargets_[slot] = target;
    ++edgeCount_;
}

void SensitiveWordAutomaton::growEdges() {
    std::vector<std::uint64_t> oldKeys(edgeKeys_.size() * 2, emptyKey);
    std::vector<std::int32_t> oldTargets(edgeTargets_.size() * 2, noNode);
    oldKeys.swap(edgeKeys_);
    oldTargets.swap(edgeTargets_);
    edgeMask_ = edgeKeys_.size() - 1;
    edgeShift_ = shiftFor(edgeKeys_.size());
    for (std::size_t i = 0; i < oldKeys.size(); ++i) {
        if (oldKeys[i] == emptyKey)
            continue;
        std::uint64_t slot = slotOf(oldKeys[i], edgeShift_);
        while (edgeKeys_[slot] != emptyKey)
            slot = (slot + 1) & edgeMask_;
        edgeKeys_[slot] = oldKeys[i];
        edgeTargets_[slot] = oldTargets[i];
    }
}

bool SensitiveWordAutomaton::matches(QStringView text) const {
    if (isEmpty())
        return false;
    std::int32_t node = root;
    return forEachFoldedCodePoint(text, [&](char32_t codePoint) {
        std::int32_t next = child(node, codePoint);
        // On a missing edge it falls back along failure links. At the root, a missing edge means
        // staying at the root.
        while (next == noNode && node != root) {
            node = nodes_[static_cast<std::size_t>(node)].failure;
            next = child(node, codePoint);
        }
        node = next == noNode ? root : next;
        // terminal already includes words that end at any failure-link suffix, so checking this
        // one node catches every word ending here.
        return nodes_[static_cast<std::size_t>(node)].terminal;
    });
}

} // namespace kelvarn
