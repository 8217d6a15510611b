#include "ReleaseDelivery.h"

#include <httplib.h>

#include <chrono>
#include <memory>
#include <thread>

namespace kelvarn::devbackend {
namespace {

constexpr auto pollInterval = std::chrono::milliseconds(20);
const char archiveType[] = "application/zip";

void corrupt(QByteArray& archive, qsizetype from) {
    const qsizetype at = from + (archive.size() - from) / 2;
    if (at < archive.size())
        archive[at] = static_cast<char>(archive.at(at) ^ 0x5A);
}

} // namespace

void ReleaseDelivery::serveArchive(httplib::Response& response, QByteArray archive) {
    if (mode_ == ReleaseDeliveryMode::Corrupted)
        corrupt(archive, 0);
    if (mode_ != ReleaseDeliveryMode::HeldHalfway) {
        response.set_content(archive.constData(), static_cast<std::size_t>(archive.size()),
                             archiveType);
        return;
    }
    auto content = std::make_shared<QByteArray>(std::move(archive));
    const auto half = static_cast<std::size_t>(content->size() / 2);
    response.set_content_provider(
        static_cast<std::size_t>(content->size()), archiveType,
        [this, content, half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset < half)
                return sink.write(content->constData() + offset, half - offset);
            while (mode_ == ReleaseDeliveryMode::HeldHalfway) {
                if (!sink.is_writable())
                    return false;
                std::this_thread::sleep_for(pollInterval);
            }
            if (mode_ == ReleaseDeliveryMode::Corrupted)
                corrupt(*content, static_cast<qsizetype>(offset));
            return sink.write(content->constData() + offset, content->size() - offset);
        });
}

} // namespace kelvarn::devbackend
