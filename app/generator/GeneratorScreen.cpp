/*
 * Builds the prefix generator screen. Two word boxes feed generatePrefixes, whose results live in
 * a PrefixStore shown through a paged PrefixListModel, while the paste box or an imported list
 * supplies prefixes directly; the options column chooses suffixes and sends the prefixes to the
 * query list. User changes to the options go back to the shell through m_link, and the boxes are
 * saved to the page history after imports, clears and runs. The coroutines hold the store and the
 * control by shared_ptr and use QPointer to check that the screen still exists after each await;
 * settle wraps one awaited step with that check and with error handling. m_status.hasGenerated and
 * count decide whether copy and export use the store or the direct prefixes.
 */
#include "generator/GeneratorScreen.h"

#include "files/ExportFile.h"
#include "files/ExportFormat.h"
#include "files/ImportError.h"
#include "files/NameList.h"
#include "generator/BusyPanelView.h"
#include "generator/DictionaryPickerView.h"
#include "generator/DictionaryStore.h"
#include "generator/DirectPrefixes.h"
#include "generator/LinkButtonView.h"
#include "generator/PrefixColumnView.h"
#include "generator/PrefixListModel.h"
#include "generator/PrefixStore.h"
#include "generator/QueryOptionsView.h"
#include "generator/QueryPrefixes.h"
#include "generator/QuerySuffixes.h"
#include "generator/WordBoxView.h"
#include "query/QueryListStore.h"
#include "settings/SensitiveWordFilter.h"
#include "settings/UsageEvents.h"
#include "storage/GeneratorPageHistory.h"
#include "storage/WorkspaceDatabase.h"
#include "ui/ConfirmDialog.h"
#include "ui/FileChoiceDialog.h"
#include "ui/NoticeBar.h"

#include <QClipboard>
#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace kelvarn {

namespace {

// One filter is used in three places: as the control's isSensitive, in directPrefixes, and in
// ensurePrefixesForQuery.
bool isSensitive(QStringView text) {
    return containsSensitiveWord(text);
}

// A zero-length sleep suspends the coroutine for one pass of the event loop, so changes made just
// before it, such as showing the adding panel, can be painted before the long work starts.
QCoro::Task<void> yieldToEventLoop() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

// Saving the boxes is best effort: a failure must not interrupt what the user is doing.
QCoro::Task<void> storePageHistory(const WorkspaceDatabase& workspace,
                                   GeneratorPageHistory history) {
    try {
        co_await saveGeneratorPageHistory(workspace, std::move(history));
    } catch (const std::exception& error) {
        qDebug() << "Failed to save the generator page:" << error.what();
    }
}

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

} // namespace

// The order of steps matters: all widgets exist before connectActions, and open() starts last, so
// its callbacks find the picker, model and boxes already built. open's task is not awaited and
// goes on running after the constructor returns.
GeneratorScreen::GeneratorScreen(WorkspaceDatabase& workspace, GeneratorShellLink link,
                                 QWidget* parent)
    : QWidget(parent)
    , m_workspace(workspace)
    , m_link(std::move(link))
    , m_prefixes(std::make_shared<PrefixStore>(workspace.database()))
    , m_control(std::make_shared<GenerationControl>())
    , m_model(new PrefixListModel(m_prefixes, this)) {
    setObjectName(QStringLiteral("generatorScreen"));
    setAttribute(Qt::WA_StyledBackground);

    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("generatorInputs"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(16, 16, 16, 16);
    leftLayout->setSpacing(12);
    leftLayout->addWidget(buildTopBar());

    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(12);
    m_left = new WordBoxView(QStringLiteral("leftWords"),
                             QStringLiteral("每行一个词，例如 ai、cloud"), left);
    m_right =
        new WordBoxView(QStringLiteral("rightWords"), QStringLiteral("每行一个词，可留空"), left);
    m_generate = new QPushButton(QStringLiteral("开始生成"), left);
    m_generate->setObjectName(QStringLiteral("startGeneration"));
    m_generate->setProperty("primary", true);
    m_column = new PrefixColumnView(m_model, left);
    // Restores the paste box text kept in the shell link.
    m_column->pasteBox()->setPlainText(m_link.pasteBox);
    boxes->addWidget(m_left, 1);
    boxes->addWidget(m_right, 1);
    boxes->addWidget(m_generate, 0, Qt::AlignVCenter);
    boxes->addWidget(m_column, 1);
    leftLayout->addLayout(boxes, 1);

    m_options = new QueryOptionsView(m_link.commonSuffixes, this);
    m_options->setTicks(m_link.suffixTicks);
    m_options->setWhoisFields(m_link.whoisFields);
    m_options->setQueryTab(m_link.queryTabValue);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(left, 72);
    layout->addWidget(m_options, 28);

    m_addingPanel = new BusyPanelView(QStringLiteral("addingPanel"), this);
    m_addingPanel->setTexts(QStringLiteral("正在加入查询列表..."), {});

    // These callbacks capture this; the destructor replaces them with no-ops because the run holds
    // the control and may outlive the screen.
    m_control->onStatus = [this](const GenerationStatus& status) {
        showStatus(status);
    };
    m_control->onRowsChanged = [this] {
        // The model is sized from m_status.count, so it shows as many rows as the last status
        // stored there.
        m_model->reset(m_status.count);
    };
    m_control->isSensitive = isSensitive;
    m_control->onSample = [](const QString& sample) {
        reportUsageEvent(1, sample, 1, 2);
    };
    connectActions();
    refreshPrefixColumn();
    refreshEnabling();
    open();
}

GeneratorScreen::~GeneratorScreen() {
    // The run holds the control and the store; it sees the stop before its next candidate and
    // must not reach this screen again.
    m_control->stopRequested = true;
    m_control->onStatus = [](const GenerationStatus&) {
    };
    m_control->onRowsChanged = [] {
    };
    m_link.pasteBox = m_column->pasteBox()->toPlainText();
}

QWidget* GeneratorScreen::buildTopBar() {
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_picker = new DictionaryPickerView(bar);
    layout->addWidget(m_picker);
    auto* recall =
        new LinkButtonView(QStringLiteral("历史数据导入"), QStringLiteral("recallHistory"), bar);
    layout->addWidget(recall);
    auto* info = new QToolButton(bar);
    info->setObjectName(QStringLiteral("recallHistoryInfo"));
    info->setAutoRaise(true);
    // Falls back to a "?" label when the image resource cannot be loaded.
    const QPixmap infoIcon(QStringLiteral(":/assets/img/info.png"));
    if (infoIcon.isNull())
        info->setText(QStringLiteral("?"));
    else
        info->setIcon(infoIcon);
    info->setToolTip(QStringLiteral("点击可导出上次查询内容，退出软件后数据将清空。"));
    layout->addWidget(info);
    layout->addStretch();
    auto* title = new QLabel(QStringLiteral("域名前缀列表"), bar);
    title->setObjectName(QStringLiteral("prefixListTitle"));
    layout->addWidget(title);
    m_importFile = new QPushButton(QStringLiteral("Excel 导入"), bar);
    m_importFile->setObjectName(QStringLiteral("importPrefixFile"));
    layout->addWidget(m_importFile);
    connect(recall, &QPushButton::clicked, this, [this] { recallLastBatch(); });
    connect(m_importFile, &QPushButton::clicked, this, [this] { importPrefixFile(); });
    return bar;
}

void GeneratorScreen::connectActions() {
    connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
    // Only raises the flag and shows a stopping state; generatePrefixes reads the flag, and the
    // status it reports afterwards replaces this one.
    connect(m_column, &PrefixColumnView::stopRequested, this, [this] {
        m_control->stopRequested = true;
        m_status.status = QStringLiteral("正在停止");
        m_status.detail.clear();
        showStatus(m_status);
    });
    connect(m_left, &WordBoxView::importDictionaryClicked, this,
            [this] { importDictionary(m_left); });
    connect(m_right, &WordBoxView::importDictionaryClicked, this,
            [this] { importDictionary(m_right); });
    connect(m_left, &WordBoxView::cleared, this, &GeneratorScreen::savePageHistory);
    connect(m_right, &WordBoxView::cleared, this, &GeneratorScreen::savePageHistory);
    connect(m_column, &PrefixColumnView::importDictionaryClicked, this,
            &GeneratorScreen::importDictionaryIntoPasteBox);
    // A large paste is taken out of the text box and kept as the imported list, which the column
    // shows instead.
    connect(m_column, &PrefixColumnView::largePaste, this, [this](const QString& text) {
        m_column->pasteBox()->clear();
        showDirectPrefixes(boxWords(text));
    });
    connect(m_column, &PrefixColumnView::copyRequested, this, [this] { copyPrefixes(); });
    connect(m_column, &PrefixColumnView::exportRequested, this, [this] { exportPrefixes(); });
    connect(m_column, &PrefixColumnView::clearRequested, this, [this] { clearPrefixes(); });
    connect(m_model, &PrefixListModel::pageFailed, this,
            [this](const QString& error) { notify(error, true); });

    // Merges the ticks into the link's map instead of replacing it, so keys the options view does
    // not report keep their values.
    connect(m_options, &QueryOptionsView::ticksChangedByUser, this, [this] {
        const QMap<QString, bool> ticks = m_options->ticks();
        for (auto it = ticks.cbegin(); it != ticks.cend(); ++it)
            m_link.suffixTicks.insert(it.key(), it.value());
        m_link.ticksChanged();
    });
    connect(m_options, &QueryOptionsView::whoisFieldsChangedByUser, this, [this] {
        m_link.whoisFields = m_options->whoisFields();
        m_link.whoisFieldsChanged(m_link.whoisFields);
    });
    connect(m_options, &QueryOptionsView::queryTabChangedByUser, this,
            [this](const QString& value) {
                m_link.queryTabValue = value;
                m_link.queryTabChanged(value);
            });
    connect(m_options, &QueryOptionsView::customSuffixesEdited, this,
            &GeneratorScreen::savePageHistory);
    connect(m_options, &QueryOptionsView::guideRequested, this, [this] { showGuide(); });
    connect(m_options, &QueryOptionsView::addRequested, this, [this] { addToQuery(); });
}

// Each status update is stored in m_status, then the column and the enabled state of the controls
// are redrawn from it.
void GeneratorScreen::showStatus(const GenerationStatus& status) {
    m_status = status;
    m_column->showGeneration(status);
    refreshPrefixColumn();
    refreshEnabling();
}

// Clears hasGenerated, so copy, export and the column use the direct prefixes until open or a new
// run sets it again; the stored prefixes and count are left as they are.
void GeneratorScreen::showDirectPrefixes(QStringList imported) {
    m_imported = std::move(imported);
    m_column->setImported(m_imported);
    m_status.hasGenerated = false;
    refreshPrefixColumn();
}

void GeneratorScreen::refreshPrefixColumn() {
    m_column->showContent(m_status.hasGenerated, !m_imported.isEmpty());
}

// Generate is disabled while a run is going and the file import while importing; the adding panel
// is shown only while adding.
void GeneratorScreen::refreshEnabling() {
    m_generate->setEnabled(!m_status.generating);
    m_options->setAdding(m_adding, m_status.generating);
    m_importFile->setEnabled(!m_importing);
    m_importFile->setText(m_importing ? QStringLiteral("导入中...") : QStringLiteral("Excel 导入"));
    m_column->showImporting(m_importing);
    m_addingPanel->cover(m_adding);
}

void GeneratorScreen::notify(const QString& text, bool error) {
    NoticeBar::post(this, Notice{text, Notice::kHint, error, {}, {}});
}

// The returned task is not awaited: callers go on at once, and storePageHistory only logs a
// failure.
void GeneratorScreen::savePageHistory() {
    storePageHistory(m_workspace,
                     GeneratorPageHistory{m_left->text(), m_right->text(), m_link.suffixTicks,
                                          m_options->customSuffixes(), m_link.whoisFields,
                                          m_link.queryTabValue});
}

// A non-empty imported list takes priority over the paste box; in both cases sensitive entries are
// dropped, and the result is empty when both sources are empty.
QStringList GeneratorScreen::directPrefixes() const {
    const QStringList candidates =
        m_imported.isEmpty() ? boxWords(m_column->pasteBox()->toPlainText()) : m_imported;
    QStringList prefixes;
    for (const QString& candidate : candidates) {
        if (!isSensitive(candidate))
            prefixes.append(candidate);
    }
    return prefixes;
}

// Commas become line breaks, so comma-separated dictionary words are placed one per line.
void GeneratorScreen::importDictionary(WordBoxView* box) {
    QString content = m_picker->chosenContent();
    if (content.isEmpty()) {
        notify(QStringLiteral("请选择需要导入的字典"));
        return;
    }
    box->setText(content.replace(u',', u'\n'));
    savePageHistory();
}

void GeneratorScreen::importDictionaryIntoPasteBox() {
    QString content = m_picker->chosenContent();
    if (content.isEmpty()) {
        notify(QStringLiteral("请选择需要导入的字典"));
        return;
    }
    m_column->pasteBox()->setPlainText(content.replace(u',', u'\n'));
    // Clearing the imported list makes the new paste box text the source that directPrefixes
    // reads.
    showDirectPrefixes({});
    savePageHistory();
}

template <typename T, typename Apply>
QCoro::Task<bool> GeneratorScreen::settle(QCoro::Task<T> work, Apply apply, StepFailure failure) {
    QPointer<GeneratorScreen> self(this);
    try {
        // For a void task, apply takes no argument.
        if constexpr (std::is_void_v<T>) {
            co_await std::move(work);
            if (self)
                apply();
        } else {
            T result = co_await std::move(work);
            if (self)
                apply(std::move(result));
        }
    } catch (const std::exception& error) {
        if (failure.logOnly)
            qDebug().noquote() << failure.heading << error.what();
        else if (self)
            notify(failure.heading + errorText(error), true);
    }
    co_return !self.isNull();
}

// Three steps run in order: the dictionary tree, the stored prefix count and the saved boxes. Each
// stops the chain only if the screen is gone. Tree and history failures are only logged, while a
// failure of the count uses settle's default StepFailure.
QCoro::Task<void> GeneratorScreen::open() {
    const std::shared_ptr<PrefixStore> prefixes = m_prefixes;
    const DictionaryStore dictionaries(m_workspace.database());
    auto showTree = [this](const QList<DictionaryGroup>& tree) {
        m_picker->setTree(tree);
    };
    QCoro::Task<bool> tree = settle(dictionaries.dictionaryTree(), std::move(showTree),
                                    {QStringLiteral("Failed to load the dictionaries:"), true});
    if (!co_await std::move(tree))
        co_return;
    auto showCount = [this](qint64 count) {
        // A run that started in the meantime owns the count, so the stored count is ignored.
        if (m_status.generating)
            return;
        m_status.count = count;
        // hasGenerated follows the stored count: 0 stored prefixes leaves the column on the direct
        // prefixes.
        m_status.hasGenerated = count > 0;
        m_model->reset(count);
        refreshPrefixColumn();
    };
    QCoro::Task<bool> counted = settle(prefixes->count(), std::move(showCount));
    if (!co_await std::move(counted))
        co_return;
    auto showHistory = [this](const RestoredPageHistory& history) {
        // Only the fields present in the history overwrite what is on screen.
        if (history.leftWords)
            m_left->setText(*history.leftWords);
        if (history.rightWords)
            m_right->setText(*history.rightWords);
        if (history.customSuffixes)
            m_options->setCustomSuffixes(*history.customSuffixes);
    };
    QCoro::Task<bool> restored =
        settle(loadGeneratorPageHistory(m_workspace), std::move(showHistory),
               {QStringLiteral("Failed to restore the generator page:"), true});
    co_await std::move(restored);
}

QCoro::Task<void> GeneratorScreen::generate() {
    // A second click during a run does nothing.
    if (m_status.generating)
        co_return;
    QPointer<GeneratorScreen> self(this);
    const std::shared_ptr<GenerationControl> control = m_control;
    const std::shared_ptr<PrefixStore> prefixes = m_prefixes;
    const QString left = m_left->text();
    const QString right = m_right->text();
    savePageHistory();
    try {
        // The run gets copies of the box texts and holds the shared control and store, so it can
        // keep going after the screen closes; progress reaches the screen only through the
        // control's callbacks.
        QCoro::Task<GenerationOutcome> run = generatePrefixes(*prefixes, left, right, *control);
        const GenerationOutcome outcome = co_await std::move(run);
        if (!self)
            co_return;
        if (outcome.emptyInput)
            notify(QStringLiteral("请输入左字典或右字典内容"));
        else if (outcome.filtered > 0)
            notify(QStringLiteral("字段包含敏感词，系统已自动过滤"));
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        m_status.generating = false;
        showStatus(m_status);
        m_model->reset(m_status.count);
        notify(errorText(error), true);
    }
}

// Guarded by m_importing both here and after the file dialog, because another import can start
// while this one awaits the dialogs.
QCoro::Task<void> GeneratorScreen::importPrefixFile() {
    if (m_importing)
        co_return;
    QPointer<GeneratorScreen> self(this);
    const bool confirmed = co_await ConfirmDialog::ask(
        this, QStringLiteral("Excel 导入"),
        QStringLiteral("文件格式：支持 TXT、CSV、XLSX 格式，格式为每行一个域名，无需表头。"
                       "大文件会异步解析，导入后仅预览前 300 行。"),
        QStringLiteral("选择文件"));
    if (!self || !confirmed)
        co_return;
    FileChoice choice;
    choice.typeLabel = QStringLiteral("前缀或域名文件");
    choice.extensions = {QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("xlsx")};
    const std::optional<QString> path = co_await chooseFile(this, std::move(choice));
    if (!self || !path || m_importing)
        co_return;
    m_importing = true;
    refreshEnabling();
    try {
        const QStringList entries = co_await readNameList(*path, false);
        if (!self)
            co_return;
        const QStringList added = prefixesOfEntries(entries);
        if (added.isEmpty()) {
            notify(QStringLiteral("未在文件中找到有效前缀"));
        } else {
            // New prefixes go after the current direct ones, with sensitive entries dropped and
            // repeats removed. Example: current [a, b] and file [b, c] give [a, b, c], while the
            // notice reports 2 because it counts the file's prefixes.
            QStringList imported = joinImportedPrefixes(directPrefixes(), added);
            m_column->pasteBox()->clear();
            showDirectPrefixes(std::move(imported));
            savePageHistory();
            notify(QStringLiteral("成功导入 ") + QString::number(added.size()) +
                   QStringLiteral(" 个前缀"));
        }
    } catch (const ImportError& error) {
        if (!self)
            co_return;
        notify(QStringLiteral("导入失败: ") + error.message());
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        notify(QStringLiteral("导入失败: ") + errorText(error));
    }
    // Reached on success and after a caught error; returning early because the screen is gone
    // skips this, which is harmless since the flag belongs to the destroyed screen.
    m_importing = false;
    refreshEnabling();
}

QCoro::Task<void> GeneratorScreen::copyPrefixes() {
    QPointer<GeneratorScreen> self(this);
    const std::shared_ptr<PrefixStore> prefixes = m_prefixes;
    // Stored generated prefixes take priority, and the direct list is read only when there are
    // none.
    const bool stored = m_status.hasGenerated && m_status.count > 0;
    const QStringList direct = stored ? QStringList() : directPrefixes();
    if (!stored && direct.isEmpty()) {
        notify(QStringLiteral("没有可复制的前缀"));
        co_return;
    }
    // The number in the question and in the notice is either the stored count or the size of the
    // filtered direct list.
    const qint64 count = stored ? m_status.count : direct.size();
    const QString question = largeCopyQuestion(count);
    if (!question.isEmpty()) {
        const bool confirmed = co_await ConfirmDialog::ask(this, QStringLiteral("数据量较大"),
                                                           question, QStringLiteral("继续复制"));
        if (!self || !confirmed)
            co_return;
    }
    auto putOnClipboard = [this, count](const QString& text) {
        if (text.trimmed().isEmpty()) {
            notify(QStringLiteral("没有可复制的前缀"));
            return;
        }
        QGuiApplication::clipboard()->setText(text);
        notify(QStringLiteral("已复制 ") + QString::number(count) +
               QStringLiteral(" 条前缀到剪贴板"));
    };
    if (!stored) {
        // With no imported list, the paste box text goes to the clipboard as typed, while count
        // was taken from its filtered words.
        putOnClipboard(m_imported.isEmpty() ? m_column->pasteBox()->toPlainText()
                                            : m_imported.join(u'\n'));
        co_return;
    }
    // Stored prefixes are read in full and joined one per line before copying.
    auto joinAndCopy = [putOnClipboard](const QStringList& all) {
        putOnClipboard(all.join(u'\n'));
    };
    QCoro::Task<bool> copying = settle(prefixes->readAll(), std::move(joinAndCopy));
    co_await std::move(copying);
}

QCoro::Task<void> GeneratorScreen::exportPrefixes() {
    QPointer<GeneratorScreen> self(this);
    const std::shared_ptr<PrefixStore> prefixes = m_prefixes;
    const bool stored = m_status.hasGenerated && m_status.count > 0;
    const QStringList direct = stored ? QStringList() : directPrefixes();
    if (!stored && direct.isEmpty()) {
        notify(QStringLiteral("没有可导出的前缀"));
        co_return;
    }
    FileChoice choice;
    choice.save = true;
    choice.typeLabel = QStringLiteral("TXT 前缀列表");
    choice.extensions = {QStringLiteral("txt")};
    choice.suggestedName = QStringLiteral("whois_prefix_") +
                           exportStamp(QDateTime::currentDateTime()) + QStringLiteral(".txt");
    choice.confirmLabel = QStringLiteral("保存");
    const std::optional<QString> chosen = co_await chooseFile(this, std::move(choice));
    if (!self || !chosen)
        co_return;
    const QString path = withExtension(*chosen, ExportFormat::Txt);
    const StepFailure failure{QStringLiteral("导出失败: ")};
    // Direct prefixes are written as filtered, one per line, encoded in UTF-8.
    if (!stored) {
        auto announce = [this, path] {
            announceExport(this, path);
        };
        QCoro::Task<bool> writing = settle(writeExportFile(path, direct.join(u'\n').toUtf8()),
                                           std::move(announce), failure);
        co_await std::move(writing);
        co_return;
    }
    // The store reports how many prefixes it wrote; 0 gets the empty notice instead of the export
    // announcement.
    auto announceWritten = [this, path](qint64 written) {
        if (written == 0)
            notify(QStringLiteral("没有可导出的前缀"));
        else
            announceExport(this, path);
    };
    QCoro::Task<bool> writing =
        settle(prefixes->writePrefixesFile(path), std::move(announceWritten), failure);
    co_await std::move(writing);
}

// The store is cleared first, and the box, model, imported list and history are reset only if that
// succeeds.
QCoro::Task<void> GeneratorScreen::clearPrefixes() {
    const std::shared_ptr<PrefixStore> prefixes = m_prefixes;
    auto showCleared = [this] {
        m_column->pasteBox()->clear();
        m_status.count = 0;
        m_model->reset(0);
        showDirectPrefixes({});
        savePageHistory();
    };
    QCoro::Task<bool> clearing = settle(prefixes->clear(), std::move(showCleared));
    co_await std::move(clearing);
}

// Restores the last batch's words from the history_dicts_cache setting, a JSON object with
// leftWords and rightWords, and then the remembered prefixes as the imported list. A failed first
// step does not stop the second; only destruction of the screen does.
QCoro::Task<void> GeneratorScreen::recallLastBatch() {
    const std::shared_ptr<PrefixStore> prefixes = m_prefixes;
    auto showWords = [this](const QString& cache) {
        // Text that does not parse to a JSON object gives an empty object, which leaves the boxes
        // unchanged.
        const QJsonObject words = QJsonDocument::fromJson(cache.toUtf8()).object();
        if (!words.isEmpty()) {
            m_left->setText(words.value(QStringLiteral("leftWords")).toString());
            m_right->setText(words.value(QStringLiteral("rightWords")).toString());
        }
    };
    QCoro::Task<bool> words =
        settle(m_workspace.getSetting(QStringLiteral("history_dicts_cache")), std::move(showWords));
    if (!co_await std::move(words))
        co_return;
    auto showPrefixes = [this](QStringList history) {
        if (history.isEmpty())
            return;
        m_column->pasteBox()->clear();
        showDirectPrefixes(std::move(history));
    };
    QCoro::Task<bool> recalled = settle(prefixes->readHistoryPrefixes(), std::move(showPrefixes));
    co_await std::move(recalled);
}

QCoro::Task<void> GeneratorScreen::addToQuery() {
    // Refused while adding or generating, so the store is not filled twice at once.
    if (m_adding || m_status.generating)
        co_return;
    QPointer<GeneratorScreen> self(this);
    const std::shared_ptr<PrefixStore> prefixes = m_prefixes;
    const QStringList suffixes =
        querySuffixes(m_link.commonSuffixes, m_link.suffixTicks, m_options->customSuffixes());
    reportUsageEvent(1, suffixes.join(u','), 2, 1);
    m_adding = true;
    refreshEnabling();
    // Yields so the adding panel is painted before the prefix and query work starts.
    co_await yieldToEventLoop();
    if (!self)
        co_return;
    const auto finish = [this] {
        m_adding = false;
        refreshEnabling();
    };
    try {
        // Works on a copy of the status; the count that ensurePrefixesForQuery leaves in it is
        // copied back only when it differs or when nothing was generated before, and the model is
        // then resized.
        GenerationStatus status = m_status;
        const bool ready = co_await ensurePrefixesForQuery(
            *prefixes, status, m_imported, m_column->pasteBox()->toPlainText(), isSensitive);
        if (!self)
            co_return;
        if (!ready) {
            notify(QStringLiteral("查询域名为空"));
            finish();
            co_return;
        }
        if (status.count != m_status.count || !m_status.hasGenerated) {
            m_status.count = status.count;
            m_status.hasGenerated = status.hasGenerated;
            m_model->reset(status.count);
            refreshPrefixColumn();
        }
        savePageHistory();
        QueryListStore queryList(m_workspace.database());
        // The returned number says how many entries were added; 0 leaves the user on this screen
        // with a notice.
        const qint64 added = co_await queryList.fillQueryList(suffixes);
        if (!self)
            co_return;
        if (added == 0) {
            notify(QStringLiteral("没有可加入查询的域名"));
            finish();
            co_return;
        }
        // The box words are remembered only after something was added to the query list.
        co_await prefixes->rememberLastBatch(m_left->text(), m_right->text());
        if (!self)
            co_return;
        // finish runs before the page switch, so the adding panel is already gone when the query
        // page shows.
        finish();
        m_link.showQueryPage();
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        notify(errorText(error), true);
        finish();
    }
}

// Confirming opens the settings at the "Suffix" section, passed to the shell link.
QCoro::Task<void> GeneratorScreen::showGuide() {
    QPointer<GeneratorScreen> self(this);
    const bool confirmed = co_await ConfirmDialog::ask(
        this, QStringLiteral("指引"), QStringLiteral("自定义后缀请前往「系统设置」设置。"),
        QStringLiteral("前往设置"));
    if (self && confirmed)
        m_link.openSettings(QStringLiteral("Suffix"));
}

} // namespace kelvarn
