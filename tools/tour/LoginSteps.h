#pragma once

namespace kelvarn::tour {

class Tour;

// From the agreement dialog that "05-agreement.png" leaves open: accepts it, logs in with the
// right password (answering the picture captcha and the SMS check as the stand-in asks) and
// returns once the login page has handed the user on (the workspace picker or the shell shows).
void finishLogin(Tour& tour);

} // namespace kelvarn::tour
