// The first picture: the window as it opens.
#include "Tour.h"

#include "shell/AppRoot.h"

namespace kelvarn::tour {

namespace {

const StepRegistration steps{
    {QStringLiteral("01-login.png"),
     [](Tour& tour) {
         tour.require(QStringLiteral("loginPage"));
         tour.waitUntil([&] { return tour.window().size() == QSize(700, 450); },
                        QStringLiteral("the login size"));
     }},
};

} // namespace

} // namespace kelvarn::tour
