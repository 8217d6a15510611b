#pragma once

#include <QIODevice>

namespace kelvarn {

class NameCollector;

// Reads a TXT or CSV list chunk by chunk: UTF-8 with malformed bytes replaced, a leading
// byte-order mark dropped, pieces separated by line breaks and runs of ",", ";" and tabs. Only
// the piece being read is held besides the collected names.
void readTextList(QIODevice& device, NameCollector& names);

} // namespace kelvarn
