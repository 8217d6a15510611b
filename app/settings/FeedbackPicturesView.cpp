#include "settings/FeedbackPicturesView.h"

#include "ui/BusySpinner.h"
#include "ui/Theme.h"

#include <QCoro/QCoroFuture>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvarn {

namespace {

constexpr int kTileSide = 80;
constexpr int kCloseSide = 18;
constexpr qreal kCornerRadius = 4;

// The middle square of the picture at side × side pixels with rounded corners, or a null image
// when the file cannot be read. Decoding asks the reader for a picture near the tile size, so a
// large photograph is never decoded at full size.
QImage squareThumbnail(const QString& path, int side) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && (full.width() > side || full.height() > side))
        reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    const QImage read = reader.read();
    if (read.isNull())
        return read;
    const QImage filled =
        read.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    const qreal radius = kCornerRadius * side / kTileSide;
    rounded.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
    painter.setClipPath(rounded);
    painter.drawImage(QPointF((side - filled.width()) / 2.0, (side - filled.height()) / 2.0),
                      filled);
    return tile;
}

} // namespace

FeedbackPicturesView::FeedbackPicturesView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("feedbackPictures"));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(10);
    m_add = new QPushButton(QStringLiteral("+"), this);
    m_add->setObjectName(QStringLiteral("feedbackAddPicture"));
    m_add->setFixedSize(kTileSide, kTileSide);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setToolTip(QStringLiteral("添加图片"));
    m_add->setAutoDefault(false);
    m_layout->addWidget(m_add);
    m_layout->addStretch(1);
    connect(m_add, &QPushButton::clicked, this, &FeedbackPicturesView::addClicked);
}

void FeedbackPicturesView::setPictures(const QList<FeedbackPictures::Picture>& pictures,
                                       bool addActive) {
    QHash<FeedbackPictures::Ticket, QPixmap> kept;
    for (const FeedbackPictures::Picture& picture : pictures) {
        if (m_thumbnails.contains(picture.ticket))
            kept.insert(picture.ticket, m_thumbnails.value(picture.ticket));
        else if (!m_reading.contains(picture.ticket))
            readThumbnail(picture.ticket, picture.localPath);
    }
    m_thumbnails = kept;

    qDeleteAll(m_tiles);
    m_tiles.clear();
    for (const FeedbackPictures::Picture& picture : pictures) {
        QLabel* tile = makeTile(picture);
        m_layout->insertWidget(static_cast<int>(m_tiles.size()), tile);
        m_tiles.append(tile);
    }
    m_add->setVisible(pictures.size() < FeedbackPictures::maxPictures);
    m_add->setEnabled(addActive);
}

bool FeedbackPicturesView::hasThumbnail(FeedbackPictures::Ticket ticket) const {
    return m_thumbnails.contains(ticket);
}

QLabel* FeedbackPicturesView::makeTile(const FeedbackPictures::Picture& picture) {
    auto* tile = new QLabel(this);
    tile->setObjectName(QStringLiteral("feedbackPicture"));
    tile->setProperty("ticket", picture.ticket);
    tile->setFixedSize(kTileSide, kTileSide);
    tile->setAlignment(Qt::AlignCenter);
    tile->setToolTip(picture.localPath);
    tile->setPixmap(m_thumbnails.value(picture.ticket));

    if (!picture.address) {
        auto* spinner = new BusySpinner(24, Theme::primary, tile);
        spinner->setObjectName(QStringLiteral("feedbackPictureUploading"));
        spinner->setToolTip(QStringLiteral("正在上传"));
        const QSize size = spinner->sizeHint();
        spinner->setGeometry(
            QRect(QPoint((kTileSide - size.width()) / 2, (kTileSide - size.height()) / 2), size));
    }

    auto* close = new QToolButton(tile);
    close->setObjectName(QStringLiteral("feedbackPictureRemove"));
    close->setText(QStringLiteral("×"));
    close->setToolTip(QStringLiteral("移除图片"));
    close->setCursor(Qt::PointingHandCursor);
    close->setGeometry(kTileSide - kCloseSide, 0, kCloseSide, kCloseSide);
    const FeedbackPictures::Ticket ticket = picture.ticket;
    connect(close, &QToolButton::clicked, this, [this, ticket] { Q_EMIT removeClicked(ticket); });
    return tile;
}

QCoro::Task<void> FeedbackPicturesView::readThumbnail(FeedbackPictures::Ticket ticket,
                                                      QString path) {
    QPointer<FeedbackPicturesView> self(this);
    m_reading.insert(ticket);
    const int side = qRound(kTileSide * devicePixelRatioF());
    auto job = [path, side] {
        return squareThumbnail(path, side);
    };
    const QImage image = co_await QtConcurrent::run(std::move(job));
    if (!self)
        co_return;
    m_reading.remove(ticket);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    // A picture removed meanwhile has no tile, and its thumbnail is not kept.
    for (QLabel* tile : std::as_const(m_tiles)) {
        if (tile->property("ticket").toULongLong() == ticket) {
            tile->setPixmap(pixmap);
            m_thumbnails.insert(ticket, pixmap);
        }
    }
}

} // namespace kelvarn
