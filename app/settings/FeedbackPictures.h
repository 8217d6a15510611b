#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelvarn {

// The pictures chosen for one feedback, in the order they were chosen, each with the address its
// upload returned once it has one. Every picture carries a ticket, and an upload's address is
// joined to its picture by that ticket rather than by position: an address that comes back after
// its picture was removed, or after the form was emptied, finds nothing and is dropped, and
// removing a picture always takes its own address with it, whatever else is still uploading.
class FeedbackPictures {
public:
    static constexpr int maxPictures = 5;
    using Ticket = quint64;

    struct Picture {
        Ticket ticket = 0;
        QString localPath;
        std::optional<QString> address; // none while uploading
    };

    const QList<Picture>& pictures() const { return m_pictures; }
    bool isFull() const { return m_pictures.size() >= maxPictures; }
    // Some picture still waits for its address.
    bool isUploading() const;

    Ticket add(const QString& localPath);
    // Joins the address to its picture; nothing happens when the picture is gone.
    void setAddress(Ticket ticket, const QString& address);
    bool remove(Ticket ticket);
    void clear() { m_pictures.clear(); }

    // What the submission sends: the addresses of the uploaded pictures, in their order.
    QStringList addresses() const;

private:
    qsizetype indexOf(Ticket ticket) const;

    QList<Picture> m_pictures;
    Ticket m_nextTicket = 1;
};

} // namespace kelvarn
