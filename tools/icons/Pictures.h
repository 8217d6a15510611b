#pragma once

#include <QImage>

namespace kelvarn::icons {

// The application logo: a rounded blue square with a white globe mark, side × side pixels.
QImage drawLogo(int side);

// The login page's left panel: a soft blue gradient with a globe, an orbit of name tags and a
// search field, all without text.
QImage drawLoginIllustration(QSize size);

// The user's picture: a person's outline on light blue, filling the square so that it can be
// cut round.
QImage drawAvatar(int side);

// The header of the update dialog: a blue gradient with an upward arrow on the right.
QImage drawUpdateBackground(QSize size);

// The head of the feedback page: a soft light-blue wash with pale circles and waves on the right,
// plain on the left where the page writes its text.
QImage drawSettingsBackground(QSize size);

} // namespace kelvarn::icons
