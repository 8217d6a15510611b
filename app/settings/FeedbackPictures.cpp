/*
 * Keeps the chosen feedback pictures in a list and finds each one by its ticket, never by
 * position. Tickets come from a counter that starts at 1 and only grows, and clear() leaves it
 * untouched, so an address from an earlier upload never matches a later picture.
 */
#include "settings/FeedbackPictures.h"

#include <algorithm>

namespace kelvarn {

FeedbackPictures::Ticket FeedbackPictures::add(const QString& localPath) {
    // Post-increment: the first picture gets ticket 1 and the counter moves to 2.
    const Ticket ticket = m_nextTicket++;
    m_pictures.append({ticket, localPath, std::nullopt});
    return ticket;
}

void FeedbackPictures::setAddress(Ticket ticket, const QString& address) {
    const qsizetype index = indexOf(ticket);
    // An unknown ticket, from a removed picture or a cleared list, leaves every picture as it was.
    if (index >= 0)
        m_pictures[index].address = address;
}

bool FeedbackPictures::remove(Ticket ticket) {
    const qsizetype index = indexOf(ticket);
    if (index < 0)
        return false;
    m_pictures.removeAt(index);
    return true;
}

bool FeedbackPictures::isUploading() const {
    // An empty list gives false.
    return std::any_of(m_pictures.cbegin(), m_pictures.cend(),
                       [](const Picture& picture) { return !picture.address; });
}

QStringList FeedbackPictures::addresses() const {
    QStringList addresses;
    for (const Picture& picture : m_pictures) {
        // A picture that is still uploading is left out, so the list can be shorter than
        // pictures().
        if (picture.address)
            addresses.append(*picture.address);
    }
    return addresses;
}

qsizetype FeedbackPictures::indexOf(Ticket ticket) const {
    for (qsizetype index = 0; index < m_pictures.size(); ++index) {
        if (m_pictures.at(index).ticket == ticket)
            return index;
    }
    // -1 is the "not found" value that setAddress and remove test for.
    return -1;
}

} // namespace kelvarn
