#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace kelvarn::icons {

// The pictures as one Windows icon file (.ico), one entry each, in the given order. Each must be
// square and at most 256 pixels wide. The 256-pixel entry is stored as PNG, as Windows expects of
// that size; smaller ones as 32-bit bitmaps with their transparency mask, which every reader of
// icons understands.
QByteArray icoFile(const QList<QImage>& pictures);

} // namespace kelvarn::icons
