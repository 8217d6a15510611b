#include "ui/DialogAwait.h"

#include <QCoro/QCoroSignal>
#include <QDialog>

#include <memory>

namespace kelvarn {

namespace {

// Says once how a dialog ended: its result code, or -1 when it was destroyed first.
class DialogEnd : public QObject {
    Q_OBJECT
public:
    explicit DialogEnd(QDialog& dialog) {
        connect(&dialog, &QDialog::finished, this, [this](int code) { Q_EMIT ended(code); });
        connect(&dialog, &QObject::destroyed, this, [this] { Q_EMIT ended(-1); });
    }

Q_SIGNALS:
    void ended(int code);
};

} // namespace

QCoro::Task<std::optional<int>> openAndAwait(QDialog& dialog) {
    auto end = std::make_unique<DialogEnd>(dialog);
    dialog.open();
    const std::optional<int> code = co_await qCoro(end.get(), &DialogEnd::ended);
    if (!code || *code < 0)
        co_return std::nullopt;
    co_return code;
}

} // namespace kelvarn

#include "DialogAwait.moc"
