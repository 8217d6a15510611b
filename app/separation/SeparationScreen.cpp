/*
 * Builds the separation page and drives its flows as coroutines. Names come from the input box, or
 * from m_importedNames once an import or large paste has filled it. A run copies the names with
 * the current conditions into a SeparationRequest for a worker thread, and keeps the answer in
 * m_resultNames. Each box shows only previewText of its list. Imports and large pastes append to
 * the names already there and leave the input box read-only on the preview, until clearAll empties
 * both lists and unlocks it. After each suspension, every coroutine checks a QPointer to the page
 * and stops if the page is gone.
 */
#include "separation/SeparationScreen.h"

#include "files/ExportFile.h"
#include "files/NameList.h"
#include "separation/SeparateDomains.h"
#include "separation/SeparationConditionsView.h"
#include "separation/SeparationExampleDialog.h"
#include "separation/SeparationInput.h"
#include "separation/SeparationInputView.h"
#include "settings/SensitiveWordFilter.h"
#include "storage/TextLines.h"
#include "ui/ConfirmDialog.h"
#include "ui/DialogAwait.h"
#include "ui/FileChoiceDialog.h"
#include "ui/NoticeBar.h"

#include <QCoro/QCoroFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvarn {

namespace {

const QString kInputLabel = QStringLiteral("输入域名");
const QString kResultLabel = QStringLiteral("分离结果");

// Every page message is posted as a hint notice; error only sets its error flag, and the last two
// members stay empty.
void notify(QWidget* context, const QString& text, bool error = false) {
    NoticeBar::post(context, Notice{text, Notice::kHint, error, {}, {}});
}

// Hands the card's header row and body layout back through the references. The stretch after the
// title pushes any widget the caller adds to the header to the right edge.
QWidget* card(QWidget* parent, const QString& title, QHBoxLayout*& header, QVBoxLayout*& body) {
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("separationCard"));
    frame->setAttribute(Qt::WA_StyledBackground, true);
    body = new QVBoxLayout(frame);
    body->setContentsMargins(20, 14, 20, 16);
    body->setSpacing(10);
    header = new QHBoxLayout;
    auto* label = new QLabel(title, frame);
    label->setObjectName(QStringLiteral("separationCardTitle"));
    header->addWidget(label);
    header->addStretch(1);
    body->addLayout(header);
    return frame;
}

// A template so the input card can build a SeparationInputView with the same setup; no wrapping
// keeps each name on one visual line.
template <typename Box = QPlainTextEdit>
Box* listBox(QWidget* parent, const QString& name, const QString& hint) {
    auto* box = new Box(parent);
    box->setObjectName(name);
    box->setPlaceholderText(hint);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    return box;
}

// The names, except those whose text before the first dot holds a listed word.
QStringList withoutSensitive(const QStringList& names, bool& dropped) {
    QStringList kept;
    kept.reserve(names.size());
    for (const QString& name : names) {
        // indexOf gives -1 for a name without a dot, and left(-1) yields the whole view, so "abc"
        // is checked whole while "abc.def.com" checks only "abc". dropped is only ever set to
        // true, so the caller must start it at false.
        if (containsSensitiveWord(QStringView(name).left(name.indexOf(u'.'))))
            dropped = true;
        else
            kept.append(name);
    }
    return kept;
}

// Lets a list go on a worker thread: freeing a million strings would hold up the window.
void releaseOnWorker(QStringList names) {
    // A list of at most kPreviewLines is simply freed here. A larger one is moved into an empty
    // task, so its strings are destroyed on a pool thread when that task ends.
    if (names.size() > kPreviewLines)
        QThreadPool::globalInstance()->start([names = std::move(names)] {});
}

} // namespace

SeparationScreen::SeparationScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("separationScreen"));
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(14);
    auto* lists = new QHBoxLayout;
    lists->setSpacing(14);
    // buildInputCard creates m_clear and m_input, so it must run before the showClear call at the
    // end of the constructor.
    lists->addWidget(buildInputCard(), 1);
    lists->addWidget(buildResultCard(), 1);
    layout->addLayout(lists, 1);
    m_conditions = new SeparationConditionsView(this);
    connect(m_conditions, &SeparationConditionsView::runRequested, this, [this] { run(); });
    layout->addWidget(m_conditions);
    layout->addWidget(buildHelpCard());
    showClear();
}

QWidget* SeparationScreen::buildInputCard() {
    QHBoxLayout* header = nullptr;
    QVBoxLayout* body = nullptr;
    QWidget* frame = card(this, kInputLabel, header, body);
    m_clear = new QPushButton(QStringLiteral("清空"), frame);
    m_clear->setObjectName(QStringLiteral("separationClear"));
    connect(m_clear, &QPushButton::clicked, this, &SeparationScreen::clearAll);
    m_import = new QPushButton(QStringLiteral("Excel 导入"), frame);
    m_import->setObjectName(QStringLiteral("separationImport"));
    connect(m_import, &QPushButton::clicked, this, [this] { import(); });
    header->addWidget(m_clear);
    header->addWidget(m_import);
    auto* input = listBox<SeparationInputView>(frame, QStringLiteral("separationInput"),
                                               QStringLiteral("请输入域名，一行一个"));
    // A paste over the preview size never reaches the box; takeLargePaste merges it into the kept
    // list instead.
    connect(input, &SeparationInputView::largePaste, this,
            [this](QString text) { takeLargePaste(std::move(text)); });
    connect(input, &QPlainTextEdit::textChanged, this, &SeparationScreen::showClear);
    m_input = input;
    body->addWidget(m_input, 1);
    return frame;
}

QWidget* SeparationScreen::buildResultCard() {
    QHBoxLayout* header = nullptr;
    QVBoxLayout* body = nullptr;
    QWidget* frame = card(this, QStringLiteral("结果展示"), header, body);
    auto* exportButton = new QPushButton(QStringLiteral("CSV 导出"), frame);
    exportButton->setObjectName(QStringLiteral("separationExport"));
    connect(exportButton, &QPushButton::clicked, this, [this] { exportResult(); });
    header->addWidget(exportButton);
    m_result =
        listBox(frame, QStringLiteral("separationResult"), QStringLiteral("分离结果将展示在此处"));
    m_result->setReadOnly(true);
    body->addWidget(m_result, 1);
    return frame;
}

QWidget* SeparationScreen::buildHelpCard() {
    QHBoxLayout* header = nullptr;
    QVBoxLayout* body = nullptr;
    QWidget* frame = card(this, QStringLiteral("功能说明"), header, body);
    body->setSpacing(4);
    for (const char16_t* line :
         {u"域名分离工具用于按照指定条件从批量域名中找出目标域名。",
          u"目前支持指定域名分类、排除字符、长度、后缀4个条件，条件间为且关系；",
          u"分类及后缀支持不同选项，选项间为或关系。"}) {
        auto* label = new QLabel(QString::fromUtf16(line), frame);
        label->setProperty("role", QStringLiteral("hint"));
        body->addWidget(label);
    }
    auto* link = new QPushButton(QStringLiteral("查看操作举例"), frame);
    link->setObjectName(QStringLiteral("separationExampleLink"));
    link->setProperty("link", true);
    link->setCursor(Qt::PointingHandCursor);
    connect(link, &QPushButton::clicked, this, [this] {
        auto* dialog = new SeparationExampleDialog(this);
        openAndAwait(*dialog);
    });
    body->addWidget(link, 0, Qt::AlignLeft);
    return frame;
}

// Once a list is kept aside, the box shows only its preview, and reading the box would return just
// those lines. The kept list therefore wins.
QStringList SeparationScreen::inputNames() const {
    if (!m_importedNames.isEmpty())
        return m_importedNames;
    return trimmedLines(m_input->toPlainText());
}

void SeparationScreen::showClear() {
    m_clear->setVisible(!m_input->document()->isEmpty());
}

void SeparationScreen::clearAll() {
    // std::exchange empties both lists at once and hands their old contents to releaseOnWorker.
    // Read-only is lifted because imports and large pastes set it.
    releaseOnWorker(std::exchange(m_importedNames, {}));
    releaseOnWorker(std::exchange(m_resultNames, {}));
    m_input->setReadOnly(false);
    m_input->clear();
    m_result->clear();
}

QCoro::Task<void> SeparationScreen::run() {
    // The page may be destroyed while the worker runs. self then becomes null, so every use after
    // the co_await goes through it.
    QPointer<SeparationScreen> self = this;
    SeparationRequest request = m_conditions->conditions();
    request.domains = inputNames();
    // With no names there is nothing to send, so only a notice is shown and the busy state is
    // never set.
    if (request.domains.isEmpty()) {
        notify(this, QStringLiteral("请输入域名"));
        co_return;
    }
    m_separating = true;
    m_conditions->setSeparating(true);
    QStringList result;
    QString failure;
    try {
        // The worker gets its own copy of the request and hands back its own list.
        auto job = [request = std::move(request)] {
            return separateDomains(request);
        };
        // An std::exception reaching this co_await is kept as failure text. The busy state of the
        // page and the conditions card is then still cleared below.
        result = co_await QtConcurrent::run(std::move(job));
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (failure.isEmpty()) {
        // The new list replaces the old one, which is freed on a worker when large. The box shows
        // only the preview, but the notice counts the whole list, so a 5000-name result is
        // announced as 5000.
        releaseOnWorker(std::exchange(self->m_resultNames, std::move(result)));
        self->m_result->setPlainText(previewText(self->m_resultNames, kResultLabel));
        notify(self, QStringLiteral("分离完成，共 ") + QString::number(self->m_resultNames.size()) +
                         QStringLiteral(" 个域名"));
    } else {
        notify(self, QStringLiteral("分离失败: ") + failure, true);
    }
    self->m_separating = false;
    self->m_conditions->setSeparating(false);
}

QCoro::Task<void> SeparationScreen::takeLargePaste(QString text) {
    QPointer<SeparationScreen> self = this;
    // The lines are taken apart and joined to the names already there on a worker, as a
    // separation is: a million strings take the window's thread too long to copy.
    auto join = [names = inputNames(), text = std::move(text)]() mutable {
        // The names captured at the call come first. With "a.com" and "b.com" already present and
        // a pasted "c.com", the joined list reads a.com, b.com, c.com.
        names += trimmedLines(text);
        return names;
    };
    QStringList joined = co_await QtConcurrent::run(std::move(join));
    if (!self)
        co_return;
    // The joined list already holds the old names, so it replaces m_importedNames outright. The
    // box becomes a read-only preview, so typed text cannot drift from the kept list.
    releaseOnWorker(std::exchange(self->m_importedNames, std::move(joined)));
    self->m_input->setPlainText(previewText(self->m_importedNames, kInputLabel));
    self->m_input->setReadOnly(true);
}

QCoro::Task<void> SeparationScreen::import() {
    QPointer<SeparationScreen> self = this;
    const bool choose = co_await ConfirmDialog::ask(
        this, QStringLiteral("Excel 导入"),
        QStringLiteral(
            "文件格式：支持 TXT、CSV、XLSX 格式，格式为每行一个域名，无需表头。大文件会异步"
            "解析，导入后仅预览前 300 行。"),
        QStringLiteral("选择文件"));
    // Declining the explanation dialog, or the page going away meanwhile, ends the import with
    // nothing changed.
    if (!self || !choose)
        co_return;
    FileChoice choice{
        false, QStringLiteral("域名文件"), {u"txt"_qs, u"csv"_qs, u"xlsx"_qs}, {}, {}};
    const std::optional<QString> path = co_await chooseFile(self, std::move(choice));
    if (!self || !path)
        co_return;
    // isImporting reports true and the button is disabled and relabelled while reading. All three
    // are restored at the end, whatever the outcome, as long as the page still exists.
    self->m_importing = true;
    self->m_import->setEnabled(false);
    self->m_import->setText(QStringLiteral("导入中..."));
    QStringList names;
    QString failure;
    try {
        names = co_await readNameList(*path, true);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        notify(self, QStringLiteral("导入失败: ") + failure, true);
    } else if (names.isEmpty()) {
        notify(self, QStringLiteral("未在文件中找到有效域名"), true);
    } else {
        bool dropped = false;
        // Names whose part before the first dot holds a listed word are dropped, and the user is
        // told once if any were.
        const QStringList kept = withoutSensitive(names, dropped);
        if (dropped)
            notify(self, QStringLiteral("字段包含敏感词，系统已自动过滤"));
        // inputNames gives the kept list or the box lines, so the file's names are appended after
        // the ones already there. The notice counts only the names this file added.
        self->m_importedNames = self->inputNames() + kept;
        self->m_input->setPlainText(previewText(self->m_importedNames, kInputLabel));
        self->m_input->setReadOnly(true);
        notify(self, QStringLiteral("成功导入 ") + QString::number(kept.size()) +
                         QStringLiteral(" 个域名"));
    }
    self->m_importing = false;
    self->m_import->setEnabled(true);
    self->m_import->setText(QStringLiteral("Excel 导入"));
}

QCoro::Task<void> SeparationScreen::exportResult() {
    QPointer<SeparationScreen> self = this;
    // The kept result list is exported when there is one; otherwise the lines shown or typed in
    // the result box are used.
    const QStringList rows =
        m_resultNames.isEmpty() ? trimmedLines(m_result->toPlainText()) : m_resultNames;
    if (rows.isEmpty()) {
        notify(this, QStringLiteral("没有可导出的结果"), true);
        co_return;
    }
    FileChoice choice{
        true, QStringLiteral("CSV"), {u"csv"_qs}, QStringLiteral("域名分离结果.csv"), {}};
    const std::optional<QString> path = co_await chooseFile(this, std::move(choice));
    if (!self || !path)
        co_return;
    QString failure;
    try {
        // An std::exception from building the CSV bytes or from writing them becomes the failure
        // notice.
        co_await writeExportFile(*path, separationCsvBytes(rows));
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        notify(self, QStringLiteral("导出失败: ") + failure, true);
        co_return;
    }
    const QString written = *path;
    announceExport(self, written);
}

} // namespace kelvarn
