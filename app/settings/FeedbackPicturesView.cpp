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
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // Every tile exists from the start, so that Tab meets the close marks in their order and
    // before the add tile; a tile without a picture is hidden.
    for (int i = 0; i < FeedbackPictures::maxPictures; ++i) {
        Tile tile = makeTile();
        layout->addWidget(tile.picture);
        m_tiles.append(tile);
    }
    m_add = new QPushButton(QStringLiteral("+"), this);
    m_add->setObjectName(QStringLiteral("feedbackAddPicture"));
    m_add->setFixedSize(kTileSide, kTileSide);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setToolTip(QStringLiteral("添加图片"));
    m_add->setAutoDefault(false);
    layout->addWidget(m_add);
    layout->addStretch(1);
    connect(m_add, &QPushButton::clicked, this, &FeedbackPicturesView::addClicked);
}

void FeedbackPicturesView::setPictures(const QList<FeedbackPictures::Picture>& pictures,
                                       bool addActive) {
    QHash<FeedbackPictures::Ticket, QPixmap> kept;
    for (const FeedbackPictures::Picture& picture : pictures) {
        if (m_thumbnails.contains(picture.ticket))
            kept.insert(picture.ticket, m_thumbnails.value(picture.ticket));
    }
    m_thumbnails = kept;

    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const Tile& tile = m_tiles.at(i);
        const bool used = i < pictures.size();
        tile.picture->setVisible(used);
        if (!used)
            continue;
        const FeedbackPictures::Picture& picture = pictures.at(i);
        tile.picture->setProperty("ticket", picture.ticket);
        tile.picture->setToolTip(picture.localPath);
        tile.picture->setPixmap(m_thumbnails.value(picture.ticket));
        tile.uploading->setVisible(!picture.address);
    }
    m_add->setVisible(pictures.size() < FeedbackPictures::maxPictures);
    m_add->setEnabled(addActive);

    // Read once the tiles carry their tickets: a small picture can be read before the await
    // would suspend, and its thumbnail must find its tile then.
    for (const FeedbackPictures::Picture& picture : pictures) {
        if (!m_thumbnails.contains(picture.ticket) && !m_reading.contains(picture.ticket))
            readThumbnail(picture.ticket, picture.localPath);
    }
}

FeedbackPicturesView::Tile FeedbackPicturesView::makeTile() {
    Tile tile;
    tile.picture = new QLabel(this);
    tile.picture->setObjectName(QStringLiteral("feedbackPicture"));
    tile.picture->setFixedSize(kTileSide, kTileSide);
    tile.picture->setAlignment(Qt::AlignCenter);
    tile.picture->hide();

    tile.uploading = new BusySpinner(24, Theme::primary, tile.picture);
    tile.uploading->setObjectName(QStringLiteral("feedbackPictureUploading"));
    tile.uploading->setToolTip(QStringLiteral("正在上传"));
    const QSize size = tile.uploading->sizeHint();
    tile.uploading->setGeometry(
        QRect(QPoint((kTileSide - size.width()) / 2, (kTileSide - size.height()) / 2), size));

    auto* close = new QToolButton(tile.picture);
    close->setObjectName(QStringLiteral("feedbackPictureRemove"));
    close->setText(QStringLiteral("×"));
    close->setToolTip(QStringLiteral("移除图片"));
    close->setCursor(Qt::PointingHandCursor);
    close->setFocusPolicy(Qt::TabFocus);
    close->setGeometry(kTileSide - kCloseSide, 0, kCloseSide, kCloseSide);
    QLabel* picture = tile.picture;
    connect(close, &QToolButton::clicked, this,
            [this, picture] { Q_EMIT removeClicked(picture->property("ticket").toULongLong()); });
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
    for (const Tile& tile : std::as_const(m_tiles)) {
        if (tile.picture->isVisibleTo(this) &&
            tile.picture->property("ticket").toULongLong() == ticket) {
            tile.picture->setPixmap(pixmap);
            m_thumbnails.insert(ticket, pixmap);
        }
    }
}

} // namespace kelvarn
