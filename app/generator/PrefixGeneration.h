#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace kelvarn {

class PrefixStore;

// What the generator page shows of a run.
struct GenerationStatus {
    bool generating = false;
    qint64 count = 0; // stored prefixes
    bool hasGenerated = false;
    QString status;
    QString detail;
};

// The page's side of a run: it sets the stop flag (and shows "正在停止" itself), is told of every
// status change and of every change to the stored rows, and decides what counts as sensitive.
struct GenerationControl {
    bool stopRequested = false; // read before every candidate
    std::function<void(const GenerationStatus&)> onStatus = [](const GenerationStatus&) {
    };
    std::function<void()> onRowsChanged = [] {
    };
    std::function<bool(QStringView)> isSensitive = [](QStringView) {
        return false;
    };
    // The first accepted prefixes joined by ",", for the usage record; only when there are some.
    std::function<void(const QString&)> onSample = [](const QString&) {
    };
};

struct GenerationOutcome {
    bool emptyInput = false; // nothing to generate: "请输入左字典或右字典内容"
    bool stopped = false;
    qint64 count = 0;    // prefixes stored at the end
    qint64 filtered = 0; // candidates dropped for a sensitive word
};

// Every left word followed by every right word (or the words of the one box that is not empty),
// in normal form, stored in batches of 10,000 after the old prefixes are cleared. Runs on the
// calling thread and gives the event loop its turn after every status change and batch, so the
// page stays responsive and its stop button takes effect between candidates.
QCoro::Task<GenerationOutcome> generatePrefixes(PrefixStore& store, QString leftText,
                                                QString rightText, GenerationControl& control);

} // namespace kelvarn
